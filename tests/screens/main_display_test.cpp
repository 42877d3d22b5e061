// The dryer screens in the running shell (headless, virtual clock): the
// batch notice, the view selection's chart and graph buttons, the graph
// choice across a restart.
#include <gtest/gtest.h>

#include "link/setting_editor.h"
#include "platform/registry.h"
#include "reference_image.h"
#include "screens/dryer_picture.h"
#include "screens/plenum_view.h"
#include "screens/software_info.h"
#include "screens/status_bars.h"
#include "screens/unload_status.h"
#include "screens/view_selection.h"
#include "shell/panel_fixture.h"

// The view selection loads its button pictures through SDL's BMP decoder,
// which keeps a pixel format it allocated until SDL_Quit; the program quits
// SDL with its display, this test process never starts SDL. Only SDL's own
// allocations are excused; the panel's code keeps the leak check.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libSDL2";
}

namespace {

namespace ui = platform::ui;
namespace draw = platform::draw;
namespace f = dryer_link;
using shell::WindowId;

shell::PlugIns ScreensPlugIns() {
  shell::PlugIns p;
  p.windows[WindowId::kDryerPicture] =
      ui::ServeWithData<screens::DryerPictureData, screens::DryerPictureProc>;
  p.windows[WindowId::kViewSelection] =
      ui::ServeWithData<screens::ViewSelectionData, screens::ViewSelectionProc>;
  p.windows[WindowId::kCustomView] = screens::PlenumViewProc;
  p.windows[WindowId::kUnloadStatus] = screens::UnloadStatusProc;
  p.windows[WindowId::kDryerLeftStatusBar] =
      ui::ServeWithData<screens::LeftBarData, screens::LeftStatusBarProc>;
  p.windows[WindowId::kDryerRightStatusBar] = screens::RightStatusBarProc;
  return p;
}

class MainDisplayTest : public shell_test::PanelFixture {
 protected:
  int BoxesOpen() {
    return H().Gui([] { return static_cast<int>(ui::ModalStack().size()); });
  }
  void Click(int id) {
    H().Start([id] { ui::SendCommand(shell::WindowOf(WindowId::kViewSelection), id); });
    H().Settle();
  }
  std::uint8_t RequestedPanelOptions() {
    return static_cast<std::uint8_t>(f::StartValue(state_.link, f::kPanelOptions));
  }
  bool PanelOptionsPending() { return state_.link.pending.IsSet(f::ItemFor(f::kPanelOptions)); }

  // The state block of a second start of the program.
  shell::ShellState restarted_;
};

TEST_F(MainDisplayTest, BatchNoticeOncePerOccurrence) {
  Start(ScreensPlugIns());
  state_.link.status.WriteByte(179, 0x02);
  state_.link.status.WriteByte(8, 1);
  state_.link.status.WriteByte(188, 0x40);
  H().Advance(1000);  // ten repaints of the picture
  ui::MessageBoxInfo box;
  ASSERT_TRUE(OpenBox(box));
  EXPECT_EQ(BoxesOpen(), 1);
  Answer(u"OK");
  H().Advance(1000);
  EXPECT_EQ(BoxesOpen(), 0) << "the condition still holds: no second box";

  // The condition ends and starts again: one more box.
  state_.link.status.WriteByte(188, 0x00);
  H().Advance(300);
  state_.link.status.WriteByte(188, 0x40);
  H().Advance(300);
  EXPECT_EQ(BoxesOpen(), 1);
  Answer(u"OK");
  H().Settle();
}

TEST_F(MainDisplayTest, BatchDryingRefusesTheChartButSendsTheViewBit) {
  Start(ScreensPlugIns());
  // The dryer reports Celsius and the safety bits; the panel has asked for
  // nothing yet.
  state_.link.status.WriteByte(f::kPanelOptions.offset, f::kCelsius | f::kSafetyParameters);
  state_.link.status.WriteByte(f::kDryingMode.offset, 1);
  H().Gui([] { ui::ShowWindow(shell::WindowOf(WindowId::kViewSelection), true); });
  const bool graph_shown = Visible(WindowId::kGraph);

  Click(screens::kGraphViewButton);
  ui::MessageBoxInfo box;
  ASSERT_TRUE(OpenBox(box));
  EXPECT_EQ(box.text, u"Graph is not available in Batch Drying.");
  EXPECT_EQ(box.caption, u" REQUESTED FUNCTION NOT PERMITTED");
  Answer(u"OK");
  H().Settle();
  EXPECT_TRUE(PanelOptionsPending());
  EXPECT_EQ(RequestedPanelOptions(), f::kCelsius | f::kSafetyParameters | f::kGraphView);
  EXPECT_TRUE(Visible(WindowId::kViewSelection));
  EXPECT_EQ(Visible(WindowId::kGraph), graph_shown);
}

TEST_F(MainDisplayTest, GraphChoiceSurvivesARestart) {
  Start(ScreensPlugIns());
  H().Gui([] { ui::ShowWindow(shell::WindowOf(WindowId::kViewSelection), true); });
  Click(screens::kGraphViewButton);
  EXPECT_FALSE(Visible(WindowId::kViewSelection));
  EXPECT_TRUE(Visible(WindowId::kGraph));
  EXPECT_FALSE(Visible(WindowId::kCustomView));
  EXPECT_EQ(RequestedPanelOptions() & f::kGraphView, f::kGraphView);

  // A new start of the program reads the registry.
  harness_.reset();
  shell::SetState(nullptr);
  shell::ResetWindowSet();
  shell::ResetMainWindow();
  registry_ =
      std::make_unique<platform::Registry>(shell::RegistryFolder(platform::CurrentSettings()));
  platform::SetProgramRegistry(registry_.get());
  shell::ShellState& restarted = restarted_;
  // The dryer keeps the requested view bit through the panel's restart.
  restarted.link.status.WriteByte(f::kPanelOptions.offset, f::kGraphView);
  harness_ = std::make_unique<ui::HeadlessHarness>([&restarted] {
    ASSERT_TRUE(shell::StartPanel(restarted, ScreensPlugIns(), {}).has_value());
  });
  harness_->Start([&restarted] { shell::RunPanelLoop(restarted); });
  EXPECT_EQ(restarted.panel_settings.screen_view_selection, 1);
  EXPECT_TRUE(Visible(WindowId::kGraph));
  EXPECT_FALSE(Visible(WindowId::kCustomView));
  harness_.reset();
}

TEST_F(MainDisplayTest, SystemInformationShowsVersionAndMemoryThenCloses) {
  Start(ScreensPlugIns());
  H().Gui([] { ui::ShowWindow(shell::WindowOf(WindowId::kViewSelection), true); });
  Click(screens::kSystemInfoButton);
  ASSERT_EQ(TopDialogTemplate(), screens::kSystemInfoDialog);
  EXPECT_FALSE(Visible(WindowId::kViewSelection));
  const auto item = [this](int id) {
    return H().Gui([id] { return ui::GetWindowText(ui::GetControl(ui::ModalStack().back(), id)); });
  };
  EXPECT_EQ(item(1245).substr(item(1245).size() - 6), u": 2.02");
  const std::u16string memory = item(1248);
  EXPECT_EQ(memory.substr(memory.size() - 6), u" Bytes");
  H().Start([] { ui::SendCommand(ui::ModalStack().back(), 1244); });
  H().Settle();
  EXPECT_EQ(TopDialogTemplate(), 0);
}

// The whole main display from one fixed frame on the virtual clock: the
// picture, the right bar, the unload status and the plenum view in their
// places; then the view selection over it.
TEST_F(MainDisplayTest, MainDisplayAndViewSelectionLookAsTheirReferences) {
  std::string error;
  ASSERT_TRUE(root_.InstallEnglish(&error)) << error;
  Start(ScreensPlugIns());
  const auto set = [this](int offset, int value) {
    state_.link.status.WriteByte(offset, static_cast<std::uint8_t>(value));
  };
  // A two-module tower, four fan/heaters, drying and unloading.
  for (const auto& [offset, value] : std::vector<std::pair<int, int>>{
           {3, 3},     {4, 1},      {187, 0x83}, {188, 0x40}, {171, 0xE0}, {172, 1},
           {58, 0x08}, {191, 0},    {192, 221},  {189, 0},    {190, 154},  {199, 0},
           {200, 155}, {193, 4},    {194, 61},   {197, 2},    {198, 0},    {173, 3},
           {174, 74},  {165, 0x1A}, {166, 0x41}, {93, 108},   {155, 1},    {156, 8},
           {157, 5},   {158, 3},    {245, 3},    {201, 3},    {225, 0x08}}) {
    set(offset, value);
  }
  for (int n = 1; n <= 4; ++n) {
    set(131 - n, n == 1 ? 0x07 : 0x03);
    set(137 - n, 0x03);
    set(71 - 2 * n, 180);
    set(83 - 2 * n, 170 + n);
  }
  H().Gui([] {
    ui::ShowWindow(shell::WindowOf(WindowId::kUnloadStatus), true);
    for (WindowId id : {WindowId::kCustomView, WindowId::kUnloadStatus}) {
      ui::InvalidateWindow(shell::WindowOf(id), false, true);
    }
  });
  H().Advance(1000);
  constexpr int kTolerance = 16;
  EXPECT_TRUE(test_support::MatchesReference(H().Screenshot(),
                                             "screens/references/main_display.png", kTolerance));

  H().Gui([] { ui::ShowWindow(shell::WindowOf(WindowId::kViewSelection), true); });
  H().Advance(300);
  EXPECT_TRUE(test_support::MatchesReference(H().Screenshot(),
                                             "screens/references/view_selection.png", kTolerance));
}

// The left bar repaints by itself: its notice blinks with the fast tick's
// phase, and a change of the airflow bytes shows at once.
TEST_F(MainDisplayTest, LeftBarNoticeBlinksWithTheBlinkPhase) {
  Start(ScreensPlugIns());
  H().Gui([] {
    ui::ShowWindow(shell::WindowOf(WindowId::kDryerPicture), false);
    ui::ShowWindow(shell::WindowOf(WindowId::kDryerLeftStatusBar), true);
  });
  H().Advance(500);
  EXPECT_NE(H().Pixel(10, 10), (draw::Color{255, 0, 0})) << "no notice yet";
  state_.link.status.WriteByte(145, 0x04);
  int red = 0;
  int dark = 0;
  for (int step = 0; step < 16; ++step) {
    H().Advance(175);
    const bool on = H().Gui([this] { return (state_.ticks.blink_bits & shell::kBlinkOn) != 0; });
    const bool shows_red = H().Pixel(10, 10) == draw::Color{255, 0, 0};
    EXPECT_EQ(shows_red, on) << "step " << step;
    (shows_red ? red : dark)++;
  }
  EXPECT_GT(red, 0);
  EXPECT_GT(dark, 0);
}

TEST_F(MainDisplayTest, ReleaseNotesOpenOverTheScreenAndClose) {
  Start(ScreensPlugIns());
  H().Gui([] { ui::ShowWindow(shell::WindowOf(WindowId::kViewSelection), true); });
  Click(screens::kReleaseNotesButton);
  ASSERT_EQ(TopDialogTemplate(), screens::kReleaseNotesDialog);
  EXPECT_TRUE(
      test_support::MatchesReference(H().Screenshot(), "screens/references/release_notes.png", 16));
  H().Start([] { ui::SendCommand(ui::ModalStack().back(), 1332); });
  H().Settle();
  EXPECT_EQ(TopDialogTemplate(), 0);
  EXPECT_FALSE(Visible(WindowId::kViewSelection));
}

TEST(SoftwareInfoTest, MemoryFiguresAreNotCutTo32Bits) {
  EXPECT_EQ(screens::MemoryLine(u"Total Memory", 5'000'000'000ull),
            u"Total Memory: 5000000000 Bytes");
}

}  // namespace
