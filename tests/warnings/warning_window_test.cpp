// The warning window as the operator meets it on the panel: the shutdown
// scene and the lost connection against their references, the headline's
// colours and blinking, and the help dialog with its picture and text.
#include "warnings/warning_window.h"

#include <gtest/gtest.h>

#include <string>

#include "lang/string_table.h"
#include "platform/ui/message_box.h"
#include "reference_image.h"
#include "warnings_panel.h"

namespace {

using warnings_test::CountColour;
namespace ui = platform::ui;
namespace draw = platform::draw;

// Antialiased edges may round a little differently with another FreeType
// build; a changed text, colour or place moves whole pixels by far more.
constexpr int kChannelTolerance = 16;
// The window's client area on the screen: (10, 20) plus its frame.
constexpr draw::Point kClient{10 + ui::kEdgeWidth, 20 + ui::kEdgeWidth + ui::kCaptionHeight};
// Five of the eight 175 ms phases show the headline; phase 3 lights it.
constexpr int kHeadlineLit = 600;
constexpr int kHeadlineDark = 1450;

draw::Rect OnScreen(draw::Rect r) {
  return {r.left + kClient.x, r.top + kClient.y, r.right + kClient.x, r.bottom + kClient.y};
}

class WarningWindowTest : public warnings_test::WarningsPanel {};

TEST(DashTest, RestsOneStepAtEachEnd) {
  warnings::Dash dash;
  std::vector<int> seen;
  for (int i = 0; i < 30; ++i) {
    seen.push_back(dash.position);
    dash.Step();
  }
  const std::vector<int> expected = {0,  1,  2,  3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 13,
                                     12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2,  1,  0,  0,  1};
  EXPECT_EQ(seen, expected);
}

TEST_F(WarningWindowTest, AShutdownShowsItsTextUnderTheBlinkingHeadline) {
  StartPanel();
  Shutdown(14, 5);
  H().Advance(kHeadlineLit);
  ASSERT_TRUE(Visible(shell::WindowId::kWarning));
  EXPECT_EQ(H().Gui([this] { return ui::GetWindowText(Warning()); }), lang::GetText(329));
  const draw::Surface shot = H().Screenshot();
  EXPECT_TRUE(test_support::MatchesReference(shot, "warnings/references/warning_scene.png",
                                             kChannelTolerance));
  // The headline is red without a run flag, and gone in the dark phases.
  EXPECT_GT(CountColour(shot, OnScreen({50, 0, 575, 50}), {255, 0, 0}), 200);
  H().Advance(kHeadlineDark - kHeadlineLit);
  EXPECT_EQ(CountColour(H().Screenshot(), OnScreen({50, 0, 575, 48}), {255, 0, 0}), 0);
}

TEST_F(WarningWindowTest, RunFlagsTurnTheHeadlineBlue) {
  struct Case {
    const char* name;
    int run_flags;
    std::u16string headline;
  };
  StartPanel();
  Shutdown(15, 2);
  H().Advance(kHeadlineLit);
  SetStatus(dryer_link::kMcTimer, 3);                                // 3 minutes...
  state_.link.status.WriteByte(dryer_link::kMcTimer.offset + 1, 7);  // ...and 7 seconds
  const Case cases[] = {
      {"grain temperature limit", 1 << 4, lang::GetText(339)},
      {"moisture control timer", 1 << 1, lang::GetText(462) + u": 3:07"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetStatus(dryer_link::kRunFlags, c.run_flags);
    H().Gui([this] { ui::InvalidateWindow(Warning(), true); });
    H().Advance(100);
    const draw::Surface shot = H().Screenshot();
    EXPECT_GT(CountColour(shot, OnScreen({50, 0, 575, 48}), {0, 0, 255}), 100);
    EXPECT_EQ(CountColour(shot, OnScreen({50, 0, 575, 48}), {255, 0, 0}), 0);
  }
}

TEST_F(WarningWindowTest, ALostConnectionShowsTheCableAndAsksForAResync) {
  StartPanel();
  Shutdown(14, 5);  // the lost connection wins over a shutdown
  state_.link.good_frame_counter.store(0);
  H().Advance(kHeadlineLit);
  ASSERT_TRUE(Visible(shell::WindowId::kWarning));
  EXPECT_EQ(H().Gui([this] { return ui::GetWindowText(Warning()); }),
            std::u16string(u" CONNECTION TO DRYER LOST!"));
  EXPECT_EQ(state_.link.resync_request.load(), 1);
  const draw::Surface shot = H().Screenshot();
  EXPECT_TRUE(test_support::MatchesReference(shot, "warnings/references/connection_lost.png",
                                             kChannelTolerance));
  // The dash has moved on: after 600 ms, two steps (one every third tenth).
  EXPECT_GT(CountColour(shot, OnScreen({125, 67, 140, 73}), {0, 0, 150}), 40);
  EXPECT_EQ(CountColour(shot, OnScreen({105, 67, 120, 73}), {0, 0, 150}), 0);
}

TEST_F(WarningWindowTest, WarningHelpOpensThePictureAndTheStepsOfTheLiveWarning) {
  StartPanel();
  Shutdown(1, 1);
  H().Advance(200);
  TapControl(Warning(), warnings::kWarningHelpButton);
  ASSERT_EQ(TopDialogTemplate(), warnings::kShutdownHelpTemplate);
  const ui::Window help = TopDialog();
  H().Advance(100);
  ui::MessageBoxInfo box;
  EXPECT_FALSE(OpenBox(box));  // the picture loaded
  // The help text's lines in file order: its title, a blank line, the steps.
  ASSERT_EQ(ItemCount(help, warnings::kHelpList), 6);
  EXPECT_EQ(ItemText(help, warnings::kHelpList, 0), u"0101 EMERGENCY STOP PRESSED");
  EXPECT_EQ(ItemText(help, warnings::kHelpList, 1), u"");
  EXPECT_EQ(ItemText(help, warnings::kHelpList, 5),
            u"3. Restart the dryer from the control panel.");
  EXPECT_EQ(H().Gui([&] { return ui::GetItemText(help, warnings::kHelpClose); }),
            lang::GetText(145));
  EXPECT_TRUE(test_support::MatchesReference(
      H().Screenshot(), "warnings/references/shutdown_help.png", kChannelTolerance));

  // The shutdown clears: the help opened from the warning window goes too.
  Shutdown(0, 0);
  H().Advance(200);
  EXPECT_EQ(TopDialogTemplate(), 0);
}

TEST_F(WarningWindowTest, AMissingPictureAsksRetryOrCancelAndAMissingTextSaysSo) {
  StartPanel();
  Shutdown(9, 4);  // a Fan/Heater Interface: no help files at all
  H().Advance(200);
  TapControl(Warning(), warnings::kWarningHelpButton);
  // The box is asked from a posted command, over the help dialog.
  ui::MessageBoxInfo box;
  ASSERT_TRUE(OpenBox(box));
  const ui::Window help = H().Gui([] { return ui::ModalStack().front(); });
  ASSERT_EQ(H().Gui([help] { return ui::GetDialogTemplateId(help); }),
            warnings::kShutdownHelpTemplate);
  EXPECT_EQ(box.caption, lang::GetText(468));
  EXPECT_EQ(box.text, lang::GetText(467));
  EXPECT_EQ(box.buttons, (std::vector<std::u16string>{u"Retry", u"Cancel"}));
  EXPECT_EQ(ItemCount(help, warnings::kHelpList), 1);
  EXPECT_EQ(ItemText(help, warnings::kHelpList, 0), warnings::kNoHelpText);

  Answer(u"Retry");  // the next paint tries again, and asks again
  H().Advance(100);
  ASSERT_TRUE(OpenBox(box));
  Answer(u"Cancel");
  EXPECT_EQ(TopDialogTemplate(), 0);
}

TEST(HelpPathTest, FanHeatersShareOnePictureAndMainIoWarningFiveIsAnimated) {
  struct Case {
    warnings::HelpPair shown;
    int phase;
    std::string ends;
  };
  const Case cases[] = {
      {{3, 7}, 0, "Languages\\EN\\WarningBitmaps\\NID_02_WARNING_ID_07.bmp"},
      {{7, 1}, 0, "\\NID_02_WARNING_ID_01.bmp"},
      {{8, 1}, 0, "\\NID_08_WARNING_ID_01.bmp"},
      {{14, 4}, 2, "\\NID_14_WARNING_ID_04.bmp"},
      {{14, 5}, 0, "\\Hard Disk\\CommonBitmaps\\IMG_0141.bmp"},
      {{14, 5}, 1, "\\Hard Disk\\CommonBitmaps\\IMG_0142.bmp"},
      {{14, 5}, 2, "\\Hard Disk\\CommonBitmaps\\IMG_0143.bmp"},
      {{14, 5}, 3, "\\Hard Disk\\CommonBitmaps\\IMG_0144.bmp"},
      {{14, 5}, 6, "\\Hard Disk\\CommonBitmaps\\IMG_0144.bmp"},
  };
  for (const Case& c : cases) {
    const std::string path = warnings::HelpPicturePath(c.shown, c.phase);
    EXPECT_TRUE(path.ends_with(c.ends)) << path;
  }
  EXPECT_TRUE(warnings::HelpTextPath({4, 9}).ends_with("\\NID_02_WARNING_ID_09.txt"));
}

}  // namespace
