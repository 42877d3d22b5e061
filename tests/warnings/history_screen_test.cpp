// The shutdown history screen as the service technician uses it: the list
// newest first, the three sorts, the help of a stored shutdown, COPY TO USB
// and the clear behind a held EXIT, on the virtual clock.
#include "warnings/history_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "reference_image.h"
#include "warnings/shutdown_history.h"
#include "warnings/warning_tables.h"
#include "warnings_panel.h"

namespace {

namespace ui = platform::ui;
namespace draw = platform::draw;

// Only the hour varies, so the records of these tests differ in time by whole hours.
platform::LocalTime At(int hour) {
  return {2026, 1, 15, hour, 0, 0, 0, 4};
}

// Starts the panel with three stored shutdowns, one for each of three nodes. OpenScreen() must
// come before Rows(), Indicators() and HoldExit(), which all work on the window it leaves in
// screen_.
class HistoryScreenTest : public warnings_test::WarningsPanel {
 protected:
  void SetUp() override {
    WarningsPanel::SetUp();
    StartPanel();
    // Out of time order: 09:00, 10:00, 08:00.
    warnings::RecordShutdownEntry(1, 2, At(9));
    warnings::RecordShutdownEntry(14, 5, At(10));
    warnings::RecordShutdownEntry(15, 3, At(8));
    // The expected texts are fetched from the warning lookup rather than spelled out, so the tests
    // check which record stands in which row and not the wording.
    dio_ = H().Gui([] { return warnings::GetWarningText(1, 2); });
    mio_ = H().Gui([] { return warnings::GetWarningText(14, 5); });
    mc_ = H().Gui([] { return warnings::GetWarningText(15, 3); });
  }

  // Opens the screen through the installed plug-in, not by calling its code directly, so the
  // plug-in's registration is tested along the way.
  void OpenScreen() {
    H().Start([] {
      shell::InstalledPlugIns().shutdown_history->OpenHistoryScreen(
          shell::WindowOf(shell::WindowId::kViewSelection));
    });
    ASSERT_EQ(TopDialogTemplate(), warnings::kHistoryTemplate);
    screen_ = TopDialog();
  }

  // Reads one column from the top row down: 0 is the warning text, 1 the node's name, 2 the date
  // and 3 the time.
  std::vector<std::u16string> Rows(int column = 0) {
    std::vector<std::u16string> rows;
    const int n = ItemCount(screen_, warnings::kHistoryList);
    for (int i = 0; i < n; ++i)
      rows.push_back(ItemText(screen_, warnings::kHistoryList, i, column));
    return rows;
  }
  // The order is warning, date and time, node, so {false, true, false} means that the list is
  // sorted by time.
  std::vector<bool> Indicators() {
    return H().Gui([this] {
      return std::vector<bool>{ui::IsItemChecked(screen_, warnings::kWarningIndicator),
                               ui::IsItemChecked(screen_, warnings::kDateTimeIndicator),
                               ui::IsItemChecked(screen_, warnings::kNodeIndicator)};
    });
  }
  // Presses the middle of EXIT, lets `ms` pass on the virtual clock with the button down, then
  // releases at the same point.
  void HoldExit(platform::Millis ms) {
    const draw::Point p =
        CentreOf(H().Gui([this] { return ui::GetControl(screen_, warnings::kHistoryExit); }));
    H().Down(p.x, p.y);
    H().Advance(ms);
    H().Up(p.x, p.y);
  }

  ui::Window screen_;
  std::u16string dio_, mio_, mc_;
};

TEST_F(HistoryScreenTest, OpensNewestFirstAndEachSortReordersTheList) {
  OpenScreen();
  EXPECT_EQ(Rows(), (std::vector{mio_, dio_, mc_}));  // 10:00, 09:00, 08:00
  EXPECT_EQ(Rows(1), (std::vector<std::u16string>{u"MAIN I/O", u"DISPLAY I/O", u"MOISTURE CONT"}));
  EXPECT_EQ(Rows(3), (std::vector<std::u16string>{u"10:00 AM", u"9:00 AM", u"8:00 AM"}));
  EXPECT_EQ(Rows(2).front(), u"Jan 15, 2026");
  EXPECT_EQ(Indicators(), (std::vector{false, true, false}));
  // Taken while the list still has its three rows; the record added below would change the
  // picture.
  EXPECT_TRUE(test_support::MatchesReference(H().Screenshot(),
                                             "warnings/references/history_screen.png", 16));

  struct Case {
    int button;
    std::vector<std::u16string> rows;  // the store's order, reversed
    std::vector<bool> indicators;
  };
  // A shutdown recorded while the screen is open shows at the next sort.
  warnings::RecordShutdownEntry(1, 1, At(11));
  const std::u16string dio_1 = H().Gui([] { return warnings::GetWarningText(1, 1); });
  // By warning and by node the rows come out the same, so only the indicators tell these two sorts
  // apart. The two Display I/O rows tie on the node and the text decides: warning 1 sorts before
  // 2, and the reversed list shows 2 above 1.
  const Case cases[] = {
      {warnings::kSortByWarning, {mc_, mio_, dio_, dio_1}, {true, false, false}},
      {warnings::kSortByNode, {mc_, mio_, dio_, dio_1}, {false, false, true}},
      {warnings::kSortByDateTime, {dio_1, mio_, dio_, mc_}, {false, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    TapControl(screen_, c.button);
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(Indicators(), c.indicators);
  }
}

// With no row selected the button only explains itself and the list stays open. With a row
// selected it opens the help for the node and warning in that row's text.
TEST_F(HistoryScreenTest, ShowHelpFileOpensTheHelpOfTheSelectedRowsWarning) {
  OpenScreen();
  TapControl(screen_, warnings::kShowHelpFile);
  ui::MessageBoxInfo box;
  ASSERT_TRUE(OpenBox(box));
  EXPECT_EQ(box.caption, u"NO ITEM SELECTED");
  EXPECT_EQ(box.text, u"Select an item, then press \"Show Help File\".");
  Answer(u"OK");
  EXPECT_EQ(TopDialogTemplate(), warnings::kHistoryTemplate);

  // The row of "0E05 ...": Main I/O warning 5, whose help is its animation.
  H().Gui([this] { ui::ListSetSelection(ui::GetControl(screen_, warnings::kHistoryList), 0); });
  TapControl(screen_, warnings::kShowHelpFile);
  ASSERT_EQ(TopDialogTemplate(), warnings::kShutdownHelpTemplate);
  // Marks the help as opened from the history, where no shutdown need be live.
  EXPECT_EQ(state_.history_help_flag, 1);
  // Its pictures step every tenth of a second though the warning is not live.
  const int phase = state_.ticks.warning_animation_phase;
  H().Advance(300);
  // 300 ms make three steps, and the phase wraps after 6: from 5 it would go to 6, 0 and then 1.
  EXPECT_EQ(state_.ticks.warning_animation_phase, (phase + 3) % 7);
  EXPECT_FALSE(OpenBox(box));  // the common picture loaded
  const ui::Window help = TopDialog();
  // The row's four hex digits are the node and the warning: 0E is 14 and 05 is 5.
  EXPECT_EQ(ItemText(help, warnings::kHelpList, 0).substr(0, 4), u"0E05");
  // No live shutdown: the help opened from the history stays open.
  H().Advance(1000);
  EXPECT_EQ(TopDialogTemplate(), warnings::kShutdownHelpTemplate);
  Press(warnings::kHelpClose);
  EXPECT_EQ(TopDialogTemplate(), warnings::kHistoryTemplate);
}

TEST_F(HistoryScreenTest, ExitHeldFiveSecondsAsksToClearAShortPressLeaves) {
  OpenScreen();
  // Set by hand so that the check below can see the long press put it back to 0.
  state_.history_help_flag = 1;
  // A little over the five seconds, so the count of whole seconds is surely reached.
  HoldExit(5200);
  ASSERT_EQ(TopDialogTemplate(), warnings::kClearQuestion);
  EXPECT_EQ(state_.history_help_flag, 0);
  Press(warnings::kQuestionNo);
  EXPECT_EQ(TopDialogTemplate(), warnings::kHistoryTemplate);
  // NO leaves every record in the list.
  EXPECT_EQ(Rows().size(), 3u);

  // The question left the counter high; a second with EXIT up resets it.
  H().Advance(1000);
  HoldExit(5200);
  ASSERT_EQ(TopDialogTemplate(), warnings::kClearQuestion);
  Press(warnings::kQuestionYes);
  EXPECT_EQ(TopDialogTemplate(), warnings::kHistoryTemplate);
  EXPECT_TRUE(Rows().empty());
  // The store is checked as well as the list, since an emptied list alone would not prove that the
  // records are gone.
  EXPECT_EQ(warnings::ReadHistoryCount(), 0u);
  EXPECT_EQ(Indicators(), (std::vector{false, true, false}));

  HoldExit(3000);  // not long enough
  // 0 means that no dialog is open: the short press closed the screen without asking.
  EXPECT_EQ(TopDialogTemplate(), 0);
}

TEST_F(HistoryScreenTest, CopyToUsbAsksThenWritesOrLooksForTheDriveAgain) {
  OpenScreen();
  // The folder stands for the flash drive: creating it plugs the drive in, and removing it further
  // down pulls it out.
  std::filesystem::create_directories(root_.Usb());
  TapControl(screen_, warnings::kCopyToUsb);
  ASSERT_EQ(TopDialogTemplate(), warnings::kExportQuestion);
  Press(warnings::kQuestionYes);
  EXPECT_EQ(TopDialogTemplate(), warnings::kHistoryTemplate);
  std::ifstream file(root_.Usb() + "/DryerShutdownHistory.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u);
  // The file runs oldest first, the opposite of the screen, so the 8:00 record leads. Only the end
  // of the line is compared, because it begins with the warning's text.
  EXPECT_TRUE(lines[0].ends_with(";MOISTURE CONT;Jan 15, 2026;8:00 AM;")) << lines[0];

  std::filesystem::remove_all(root_.Usb());
  TapControl(screen_, warnings::kCopyToUsb);
  ASSERT_EQ(TopDialogTemplate(), warnings::kNoDriveQuestion);
  // YES repeats the search, so without a drive the same question returns until it is cancelled.
  Press(warnings::kQuestionYes);  // looks again: still no drive
  ASSERT_EQ(TopDialogTemplate(), warnings::kNoDriveQuestion);
  Press(warnings::kQuestionCancel);
  EXPECT_EQ(TopDialogTemplate(), warnings::kHistoryTemplate);
}

}  // namespace
