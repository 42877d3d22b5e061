// The dryer screens in the running shell (headless, virtual clock): the
// batch notice, the view selection's chart and graph buttons, the graph
// choice across a restart, the system information, the left bar's blink.
#include <gtest/gtest.h>

#include <optional>

#include "main_display_fixture.h"
#include "platform/registry.h"
#include "screens/software_info.h"
#include "shell/telemetry_status.h"

namespace screens_test {
namespace {

namespace draw = platform::draw;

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

// The fleet telemetry's line shows only while it runs, with its count.
TEST_F(MainDisplayTest, SystemInformationShowsTheTelemetryDropsOnlyWhileItRuns) {
  struct Telemetry final : shell::TelemetryStatus {
    std::uint64_t DroppedMessages() const override { return 5000000000ull; }
  } telemetry;
  Start(ScreensPlugIns());
  const auto open_and_read = [this] {
    H().Gui([] { ui::ShowWindow(shell::WindowOf(WindowId::kViewSelection), true); });
    Click(screens::kSystemInfoButton);
    EXPECT_EQ(TopDialogTemplate(), screens::kSystemInfoDialog);
    const auto line = H().Gui([] {
      const ui::Window item = ui::GetControl(ui::ModalStack().back(), 1251);
      return item ? std::optional(ui::GetWindowText(item)) : std::nullopt;
    });
    H().Start([] { ui::SendCommand(ui::ModalStack().back(), 1244); });
    H().Settle();
    return line;
  };
  EXPECT_EQ(open_and_read(), std::nullopt);
  shell::SetTelemetryStatus(&telemetry);
  EXPECT_EQ(open_and_read(), u"MQTT messages dropped: 5000000000");
  shell::SetTelemetryStatus(nullptr);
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

TEST(SoftwareInfoTest, MemoryFiguresAreNotCutTo32Bits) {
  EXPECT_EQ(screens::MemoryLine(u"Total Memory", 5'000'000'000ull),
            u"Total Memory: 5000000000 Bytes");
}

}  // namespace
}  // namespace screens_test
