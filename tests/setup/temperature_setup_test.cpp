// The temperature selection and its keypad: which setpoint buttons the
// dryer's configuration shows, and what an entry in each unit leaves in
// the setpoint's requested value.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <set>
#include <vector>

#include "selection_fixture.h"

namespace setup_test {
namespace {

namespace f = dryer_link;

// The tests write the bytes a dryer reports into the link's status, open a screen by its command,
// then look at the buttons or work the keypad. The status goes in before the screen is opened, so
// that the buttons are chosen from it. An accepted entry is read back from the link as two
// requested bytes and a pending flag, a refused one as a message box with no flag set.
class TemperatureScreenTest : public SelectionFixture {
 protected:
  void Configure(int drying_mode, int fh_count, int mc_mode_flags, int type_switches) {
    SetStatus(f::kDryingMode, drying_mode);
    SetStatus(f::kFhCountCode, fh_count);
    SetStatus(f::kMcModeFlags, mc_mode_flags);
    SetStatus(f::kDryerTypeSwitches, type_switches);
  }
  void ShowTemps() {
    MainCommand(shell::kCmdTemps);
    H().Settle();
  }
  // Walks the setup's own button table, so a control missing from that table goes unnoticed here.
  // A set makes the comparison independent of the table's order.
  std::set<int> ShownButtons() {
    std::set<int> shown;
    for (const setup::SetpointButton& b : setup::kSetpointButtons) {
      if (Shown(b.control_id)) shown.insert(b.control_id);
    }
    return shown;
  }
};

// fh_count is the reported code, not the number of fan heaters: without the QX bit, 0 stands for
// one, 1 for two and 2 for three.
struct VisibilityCase {
  const char* name;
  int drying_mode, fh_count, mc_mode_flags, type_switches;
  std::set<int> shown;
};

// GoogleTest finds this overload by argument type and prints the name when a case fails, instead
// of a dump of the struct.
void PrintTo(const VisibilityCase& c, std::ostream* os) {
  *os << c.name;
}

// The plenum ids run downwards: plenum 1 has the highest, 34853, and plenum 6 the lowest, 34848.
constexpr int kP1 = 34853, kP2 = 34852, kP3 = 34851, kP4 = 34850, kP5 = 34849, kP6 = 34848;
constexpr int kPHigh = 36970, kPLow = 36969, kP2High = 36972, kP2Low = 36971;
constexpr int kGrain = 34854, kGrainHigh = 36966, kGrainLow = 36967;
// Bit of the type switches; kDualPlenum below is a bit of the moisture control mode flags. The two
// go into different status bytes.
constexpr int kQx = 0x20;
constexpr int kDualPlenum = 0x02;

// In mode 1 with the dual plenum bit set, each plenum has a high and a low button, and so has the
// grain. With that bit clear, mode 1 shows the single buttons, so the last row expects the same
// set as the first. The QX row skips plenums 2 and 3.
const VisibilityCase kVisibilityCases[] = {
    {"continuous flow, three fan heaters", 0, 2, 0, 0, {kP1, kP2, kP3, kGrain}},
    {"continuous flow, QX series, six", 0, 4, 0, kQx, {kP1, kP4, kP5, kP6, kGrain}},
    {"one fan heater", 0, 0, 0, 0, {kP1, kGrain}},
    {"moisture batch, one fan heater",
     1,
     0,
     kDualPlenum,
     0,
     {kPHigh, kPLow, kGrainHigh, kGrainLow}},
    {"moisture batch, two",
     1,
     1,
     kDualPlenum,
     0,
     {kPHigh, kPLow, kP2High, kP2Low, kGrainHigh, kGrainLow}},
    {"batch ignores the QX bit", 1, 2, 0, kQx, {kP1, kP2, kP3, kGrain}},
};

class VisibilityTest : public TemperatureScreenTest,
                       public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(VisibilityTest, ButtonsFollowCountAndMode) {
  const VisibilityCase& c = GetParam();
  Start();
  Configure(c.drying_mode, c.fh_count, c.mc_mode_flags, c.type_switches);
  ShowTemps();
  // Whole sets are compared, so a button shown too many fails the case just as a missing one does.
  EXPECT_EQ(ShownButtons(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Configurations, VisibilityTest, ::testing::ValuesIn(kVisibilityCases),
                         shell_test::CaseName());

TEST_F(TemperatureScreenTest, ModesOutsideZeroAndOneKeepTheButtonsAsTheyWere) {
  Start();
  Configure(0, 3, 0, 0);
  ShowTemps();
  const std::set<int> before = ShownButtons();
  // Both the count code and the dual plenum bit change here, and either would alter the plenum
  // buttons in mode 0 or 1. An unchanged set therefore shows that mode 2 left them alone.
  Configure(2, 0, kDualPlenum, 0);
  // The screen is already open, so it is told to repaint under the new status instead of being
  // opened again.
  H().Gui([] { ui::InvalidateWindow(shell::WindowOf(shell::WindowId::kTempSelect), true, true); });
  H().Settle();
  std::set<int> plenum_buttons = ShownButtons();
  // The grain button is taken out of both sets, as the test makes no claim about it in mode 2.
  plenum_buttons.erase(kGrain);
  std::set<int> plenum_before = before;
  plenum_before.erase(kGrain);
  EXPECT_EQ(plenum_buttons, plenum_before);
}

TEST_F(TemperatureScreenTest, TheHiddenPlenumFourPlaceDoesNothing) {
  Start();
  Configure(0, 2, 0, 0);
  ShowTemps();
  ASSERT_FALSE(Shown(kP4));
  // The place of plenum 4's button, on the plenum pane.
  const ui::Window plenum_1 = Control(kP1);
  const ui::Window pane = H().Gui([plenum_1] { return ui::GetParent(plenum_1); });
  // The point below is in this pane's client coordinates, so a different parent window would send
  // the tap to the wrong place.
  ASSERT_EQ(H().Gui([pane] { return ui::GetClassName(pane); }), "PLENUM_SETPOINT_CHILD_WINDOW");
  // Tap takes screen coordinates, hence the conversion of (413, 160).
  const draw::Point p = H().Gui([pane] { return ui::ClientToScreen(pane, {323 + 90, 135 + 25}); });
  H().Tap(p.x, p.y);
  EXPECT_EQ(TopDialogTemplate(), 0);
  // Even a command for it (a stale press) opens nothing.
  H().Start([] { ui::SendCommand(ui::FindWindowByClass("PLENUM_SETPOINT_CHILD_WINDOW"), kP4); });
  H().Settle();
  // The command went straight to the pane, past the hidden button, so hiding alone is not enough:
  // the pane's handling must turn it down too.
  EXPECT_EQ(TopDialogTemplate(), 0);
}

// item is the number under which the link keeps the setpoint's request and its pending flag.
struct EntryCase {
  const char* name;
  int drying_mode, mc_mode_flags;
  bool celsius;
  int button;
  std::vector<int> keys;  // control ids, before ACCEPT
  int item;
  std::optional<int> stored;  // degrees Fahrenheit; nothing: refused
};

void PrintTo(const EntryCase& c, std::ostream* os) {
  *os << c.name;
}

using setup::kTemperatureDigits;
const int kDefault = setup::kTemperatureDefault;
const int kClear = setup::kTemperatureClear;

// The digit is the index into the keypad's id table, so it must be 0 to 9.
std::vector<int> Digits(std::initializer_list<int> digits) {
  std::vector<int> ids;
  for (int d : digits) ids.push_back(kTemperatureDigits[d]);
  return ids;
}

// Celsius entries are converted before the range check and the request: 85 x 1.8 + 32 = 185, while
// 9 C gives 48.2 F and falls below 50. The grain button's target depends on the mode: item 40 in
// mode 0, where 170 is refused, and item 41 in mode 3, where 180 is taken.
const EntryCase kEntryCases[] = {
    {"plenum 1 in F", 0, 0, false, kP1, Digits({1, 8, 0}), 27, 180},
    {"plenum 1 past 250", 0, 0, false, kP1, Digits({2, 5, 1}), 27, std::nullopt},
    {"82 C stores 181 F", 0, 0, true, kP1, Digits({8, 2}), 27, 181},
    {"85 C stores 185 F", 0, 0, true, kP1, Digits({8, 5}), 27, 185},
    {"DEFAULT in C stores 181 F", 0, 0, true, kP1, {kDefault}, 27, 181},
    {"CLEAR then 9 C is below 50 F",
     0,
     0,
     true,
     kP1,
     {kClear, kTemperatureDigits[9]},
     27,
     std::nullopt},
    {"plenum 3", 0, 0, false, kP3, Digits({1, 5, 0}), 25, 150},
    {"grain edits temp_sp up to 160", 0, 0, false, kGrain, Digits({1, 6, 0}), 40, 160},
    {"grain temp_sp refuses 170", 0, 0, false, kGrain, Digits({1, 7, 0}), 40, std::nullopt},
    {"grain in mode 3 edits temp_sp_2 up to 180", 3, 0, false, kGrain, Digits({1, 8, 0}), 41, 180},
    {"plenum low is offset 260", 1, kDualPlenum, false, kPLow, Digits({1, 2, 0}), 77, 120},
    {"plenum 2 low is offset 258", 1, kDualPlenum, false, kP2Low, Digits({1, 3, 0}), 76, 130},
    {"grain low", 1, kDualPlenum, false, kGrainLow, {kDefault}, 42, 105},
};

class EntryTest : public TemperatureScreenTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(EntryTest, AcceptedEntryBecomesTheRequest) {
  const EntryCase& c = GetParam();
  Start();
  // Count code 2 gives the dryer three fan heaters, so that the buttons of plenums 2 and 3 used in
  // the table are on the screen.
  Configure(c.drying_mode, 2, c.mc_mode_flags, 0);
  state_.link.units_flag.store(c.celsius ? 1 : 0);
  ShowTemps();
  Tap(c.button);
  ASSERT_EQ(TopDialogTemplate(), setup::kTemperatureKeypadTemplate);
  TapAll(c.keys);
  Tap(setup::kTemperatureAccept);
  if (!c.stored) {
    EXPECT_EQ(AnswerBox(), u"The value entered is out of range.");
    EXPECT_EQ(TopDialogTemplate(), 0);
    EXPECT_FALSE(Pending(c.item));
    // A refused case has no stored value, so the checks below must not dereference it.
    return;
  }
  EXPECT_EQ(TopDialogTemplate(), 0);
  EXPECT_TRUE(Pending(c.item));
  // The request holds the low byte first: 181 is {181, 0}.
  EXPECT_EQ(Requested(c.item),
            (std::array<std::uint8_t, 2>{static_cast<std::uint8_t>(*c.stored),
                                         static_cast<std::uint8_t>(*c.stored >> 8)}));
}

INSTANTIATE_TEST_SUITE_P(Entries, EntryTest, ::testing::ValuesIn(kEntryCases),
                         shell_test::CaseName());

TEST_F(TemperatureScreenTest, EntryStartsFromTheRequestStillOnItsWay) {
  Start();
  Configure(0, 1, 0, 0);
  // The reported 150 and the requested 200 differ on purpose: had the keypad opened on the
  // reported value, ACCEPT would leave 150 as the request.
  state_.link.status.WriteByte(f::kPlenumSp1.offset, 150);
  ASSERT_TRUE(f::CommitValue(state_.link, f::kPlenumSp1, 200));
  ShowTemps();
  Tap(kP1);
  // ACCEPT at once: what the keypad opened on goes back unchanged.
  Tap(setup::kTemperatureAccept);
  EXPECT_EQ(Requested(27), (std::array<std::uint8_t, 2>{200, 0}));
  EXPECT_TRUE(Pending(27));
}

}  // namespace
}  // namespace setup_test

namespace setup_test {
namespace {

// MISC's setpoint entry opens the same keypad, on the setpoint's request
// while it is on its way to the dryer.
TEST_F(SelectionFixture, MiscEntryStartsFromTheRequestStillOnItsWay) {
  Start();
  SetStatus(dryer_link::kMcState, dryer_link::kSchemeBasic);
  // Again the two values differ, 100 reported and 120 requested, so the result tells which one the
  // keypad opened on.
  state_.link.status.WriteByte(dryer_link::kTempSp.offset, 100);
  ASSERT_TRUE(dryer_link::CommitValue(state_.link, dryer_link::kTempSp, 120));
  H().Start([] { ui::SendCommand(shell::MainWindow(), shell::kCmdMisc); });
  H().Settle();
  ASSERT_EQ(TopDialogTemplate(), setup::kTemperatureKeypadTemplate);
  Tap(setup::kTemperatureAccept);
  EXPECT_EQ(TopDialogTemplate(), 0);
  // Item 40 is the one the grain button edits in mode 0.
  EXPECT_EQ(Requested(40), (std::array<std::uint8_t, 2>{120, 0}));
}

}  // namespace
}  // namespace setup_test
