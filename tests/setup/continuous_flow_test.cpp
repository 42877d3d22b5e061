// The continuous flow setup: the scheme buttons send `mc_state` at once,
// the sensor, centering and safety choices and the maximum grain
// temperature wait for ACCEPT, and the setup starts from a request still
// on its way.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "lang/string_table.h"
#include "setup/continuous_flow_setup.h"
#include "setup/drying_mode_dialog.h"
#include "setup/menu_targets.h"
#include "setup/temperature_keypad.h"
#include "setup_fixture.h"

namespace setup_test {
namespace {

// Controls.
constexpr int kTemperature = 1308;
constexpr int kMoisture = 1309;
// Each choice has a button to press and a separate mark that shows the state, so the cases press
// one id and read another.
constexpr int kTemperatureMark = 1310;
constexpr int kMoistureMark = 1311;
constexpr int kSafety = 1326;
constexpr int kMaxGrainTemp = 1325;
constexpr int kGrainTempValue = 1330;
constexpr int kTwoSpeed = 1312;
constexpr int kTempFiveSpeed = 1313;
constexpr int kTwoSpeedMark = 1046;
constexpr int kTempFiveSpeedMark = 1047;
constexpr int kVariable = 1314;
constexpr int kMoistFiveSpeed = 1315;
constexpr int kVariableMark = 1048;
constexpr int kMoistFiveSpeedMark = 1050;
constexpr int kAutoCentering = 1316;
constexpr int kAutoCenteringMark = 1051;
constexpr int kFiveSpeedSetup = 1317;
constexpr int kSensorSelect = 1333;
constexpr int kSensorEnabled = 1334;
constexpr int kSensorDisabled = 1049;
constexpr int kHelp = 1009;
constexpr int kAccept = 1008;
constexpr int kModeContinuous = 1298;
constexpr int kModeMoistureSetup = 1300;

// Holds what the cases share: opening the setup over chosen status bytes, forcing a paint and
// reading back the requests.
class ContinuousFlowTest : public SetupFixture {
 protected:
  // The setup opened from the setup menu's moisture control button over a
  // continuous flow dryer that reports these bytes.
  void Open(int mc_state, int mc_config = 0x00, int panel_options = 0x20, int grain_temp = 140) {
    ASSERT_TRUE(root_.InstallEnglish());
    StartPanel();
    // The status bytes have to be in place before the menu opens, because the setup takes its
    // starting values from them and may send a scheme as it opens.
    SetStatus(f::kDryingMode, 0);
    SetStatus(f::kMcState, mc_state);
    SetStatus(f::kMcConfig, mc_config);
    SetStatus(f::kPanelOptions, panel_options);
    // The temperature is two bytes, low byte first: 140 goes in as 0x8C and 0x00.
    state_.link.status.WriteByte(f::kDryingSetup2.offset, static_cast<std::uint8_t>(grain_temp));
    state_.link.status.WriteByte(f::kDryingSetup2.offset + 1,
                                 static_cast<std::uint8_t>(grain_temp >> 8));
    OpenSetupMenu();
    Reopen();
  }
  // Kept apart from Open so that a case can prepare its own status bytes and requests and still
  // enter the setup the same way.
  void Reopen() {
    Press(setup::kMoistureSetupButton);
    ASSERT_EQ(TopDialogTemplate(), setup::kContinuousFlowTemplate);
  }
  // Forces a fresh paint, so that the checks after it see the controls as the paint code leaves
  // them and not as the last press did.
  void Repaint() {
    const ui::Window dialog = Surface();
    H().Gui([dialog] {
      ui::InvalidateWindow(dialog);
      ui::UpdateWindow(dialog);
    });
  }
  int GrainTempRequested() {
    // Shifting binds tighter than the bitwise or, so this is the low byte joined with the high
    // byte times 256.
    return Requested(f::kDryingSetup2.offset) | Requested(f::kDryingSetup2.offset + 1) << 8;
  }
  // Nothing but the scheme may have gone out before ACCEPT.
  void ExpectOptionsWaiting() {
    for (int item : {kMcConfigItem, kPanelOptionsItem, kDryingSetup2Item}) {
      EXPECT_FALSE(Pending(item)) << "item " << item << " went out before ACCEPT";
    }
  }
};

// What a scheme shows: its marks and which groups the operator may use.
struct SchemeCase {
  std::string name;
  int reported;              // mc_state the dryer reports
  std::vector<int> presses;  // scheme buttons, in order
  int scheme;                // mc_state pending at once
  bool moisture;             // basis marks and which options are enabled
  int speed_mark;            // the one speed mark checked
  bool five_speed;           // AUTO CENTERING and 5 SPEED SETUP enabled
};

// Each case is a reported scheme, a series of presses, and the request and controls that must
// follow.
class SchemeTest : public ContinuousFlowTest, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(SchemeTest, SchemeGoesAtOnceAndSetsMarksAndGroups) {
  const SchemeCase& c = GetParam();
  Open(c.reported);
  for (int button : c.presses) Press(button);
  Repaint();  // the paint must agree with what the buttons showed
  EXPECT_TRUE(Pending(kMcStateItem));
  EXPECT_EQ(Requested(f::kMcState.offset), c.scheme);
  ExpectOptionsWaiting();
  // Exactly one of the two basis marks may be checked, so both are compared with the same flag.
  EXPECT_EQ(ItemChecked(kTemperatureMark), !c.moisture);
  EXPECT_EQ(ItemChecked(kMoistureMark), c.moisture);
  // All four speed marks are checked and not just the expected one, since a mark left over from
  // the scheme before would otherwise go unnoticed.
  for (int mark : {kTwoSpeedMark, kTempFiveSpeedMark, kVariableMark, kMoistFiveSpeedMark}) {
    EXPECT_EQ(ItemChecked(mark), mark == c.speed_mark) << "mark " << mark;
  }
  // The speed buttons of the other basis are disabled, which is why a case that changes basis
  // presses the basis button before a speed button.
  for (int id : {kTwoSpeed, kTempFiveSpeed}) EXPECT_EQ(ItemEnabled(id), !c.moisture) << id;
  for (int id : {kVariable, kMoistFiveSpeed}) EXPECT_EQ(ItemEnabled(id), c.moisture) << id;
  for (int id : {kAutoCentering, kAutoCenteringMark, kFiveSpeedSetup}) {
    EXPECT_EQ(ItemEnabled(id), c.five_speed) << id;
  }
}

// A basis button also picks a scheme: MOISTURE leads to 4 and TEMPERATURE to 1. The speed buttons
// then move between 4 and 3, or between 1 and 5. In the last case 0x84 goes to 1 and then to 5,
// and the request is 5, not 0x85.
INSTANTIATE_TEST_SUITE_P(
    Schemes, SchemeTest,
    ::testing::Values(
        SchemeCase{"moisture from temperature", 1, {kMoisture}, 4, true, kMoistFiveSpeedMark, true},
        SchemeCase{"variable", 1, {kMoisture, kVariable}, 3, true, kVariableMark, false},
        SchemeCase{"moisture five speed back from variable",
                   3,
                   {kMoistFiveSpeed},
                   4,
                   true,
                   kMoistFiveSpeedMark,
                   true},
        SchemeCase{"temperature from moisture", 4, {kTemperature}, 1, false, kTwoSpeedMark, false},
        SchemeCase{
            "temperature five speed", 1, {kTempFiveSpeed}, 5, false, kTempFiveSpeedMark, true},
        SchemeCase{"two speed back from five", 5, {kTwoSpeed}, 1, false, kTwoSpeedMark, false},
        // The whole byte is written: the automatic bit 7 goes.
        SchemeCase{"whole byte",
                   0x84,
                   {kTemperature, kTempFiveSpeed},
                   5,
                   false,
                   kTempFiveSpeedMark,
                   true}),
    shell_test::CaseName{});

TEST_F(ContinuousFlowTest, AnotherModesSchemeIsReplacedWithoutAPress) {
  // Scheme 6 does not belong to continuous flow, so opening the setup is enough to request scheme
  // 1.
  Open(6);  // left on the staged batch scheme
  EXPECT_TRUE(Pending(kMcStateItem));
  EXPECT_EQ(Requested(f::kMcState.offset), 1);
  EXPECT_TRUE(ItemChecked(kTemperatureMark));
  EXPECT_TRUE(ItemChecked(kTwoSpeedMark));
  EXPECT_FALSE(ItemEnabled(kAutoCentering));
  using Items = std::map<int, std::vector<std::uint8_t>>;
  // The whole message is compared, so a second item sent along with the scheme would fail the
  // case.
  EXPECT_EQ(NextMessage(state_.link), (Items{{187, {1}}}));
}

TEST_F(ContinuousFlowTest, AContinuousSchemeIsShownAndNotSent) {
  // Scheme 5 is already a continuous one. Neither opening nor ACCEPT may raise an item when
  // nothing was changed.
  Open(5);
  EXPECT_FALSE(Pending(kMcStateItem));
  EXPECT_TRUE(ItemChecked(kTempFiveSpeedMark));
  Press(kAccept);
  // Template 0 means that no dialog is left open.
  EXPECT_EQ(TopDialogTemplate(), 0);
  for (int item : {kMcStateItem, kMcConfigItem, kPanelOptionsItem, kDryingSetup2Item}) {
    EXPECT_FALSE(Pending(item)) << "item " << item;
  }
}

// The toggles change the requested bytes only on ACCEPT.
struct ToggleCase {
  std::string name;
  int mc_state;
  int mc_config;
  int panel_options;
  std::vector<int> presses;
  // Zero is a byte that can really be sent, so "not sent" needs a value outside the byte range.
  int sent_config;   // -1: not sent
  int sent_options;  // -1: not sent
};

class ToggleTest : public ContinuousFlowTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ToggleTest, TogglesGoOnlyOnAccept) {
  const ToggleCase& c = GetParam();
  Open(c.mc_state, c.mc_config, c.panel_options);
  for (int button : c.presses) Press(button);
  // Checked after the presses and before ACCEPT, because afterwards it could no longer be told
  // when an item was raised.
  ExpectOptionsWaiting();
  Press(kAccept);
  EXPECT_EQ(TopDialogTemplate(), 0);
  // Compares both ways: an expected item has to be pending, and an item marked -1 must not be.
  EXPECT_EQ(Pending(kMcConfigItem), c.sent_config >= 0);
  if (c.sent_config >= 0) {
    EXPECT_EQ(Requested(f::kMcConfig.offset), c.sent_config);
  }
  EXPECT_EQ(Pending(kPanelOptionsItem), c.sent_options >= 0);
  if (c.sent_options >= 0) {
    EXPECT_EQ(Requested(f::kPanelOptions.offset), c.sent_options);
  }
  EXPECT_FALSE(Pending(kDryingSetup2Item));
}

// SELECT flips bit 0 of the configuration, where a set bit means the sensor is off, and AUTO
// CENTERING flips bit 7; each leaves the other's bit alone. The centering cases use schemes 4 and
// 5 because the button is disabled under 1 and 3. Safety counts as on with bit 5 alone but is
// switched on with both bits, so two presses take 0x20 to 0x00 and then to 0x30, which differs
// from the report and is sent. Two sensor presses come back to the same byte and send nothing.
INSTANTIATE_TEST_SUITE_P(
    Toggles, ToggleTest,
    ::testing::Values(
        ToggleCase{"upper sensor off", 1, 0x80, 0x20, {kSensorSelect}, 0x81, -1},
        ToggleCase{"upper sensor back on", 1, 0x81, 0x20, {kSensorSelect}, 0x80, -1},
        ToggleCase{
            "sensor twice sends nothing", 1, 0x00, 0x20, {kSensorSelect, kSensorSelect}, -1, -1},
        ToggleCase{"auto centering on", 4, 0x01, 0x00, {kAutoCentering}, 0x81, -1},
        ToggleCase{"auto centering off", 5, 0x81, 0x00, {kAutoCentering}, 0x01, -1},
        ToggleCase{"safety off clears bits 4 and 5", 1, 0x00, 0x3F, {kSafety}, -1, 0x0F},
        ToggleCase{"safety on sets bits 4 and 5", 1, 0x00, 0x81, {kSafety}, -1, 0xB1},
        ToggleCase{"safety twice from bit 5 alone", 1, 0x00, 0x20, {kSafety, kSafety}, -1, 0x30}),
    shell_test::CaseName{});

TEST_F(ContinuousFlowTest, SensorMarksFollowSelect) {
  // Bit 0 of the configuration is clear, which means the sensor is enabled.
  Open(1, 0x00);
  EXPECT_TRUE(ItemChecked(kSensorEnabled));
  EXPECT_FALSE(ItemChecked(kSensorDisabled));
  Press(kSensorSelect);
  EXPECT_FALSE(ItemChecked(kSensorEnabled));
  EXPECT_TRUE(ItemChecked(kSensorDisabled));
}

TEST_F(ContinuousFlowTest, SafetyButtonNamesItsNextActionAndGatesTheGrainLimit) {
  // 0x20 means that safety is on, so the button offers to disable it.
  Open(1, 0x00, 0x20);
  EXPECT_EQ(ItemText(kSafety), lang::GetText(84));
  EXPECT_TRUE(ItemEnabled(kMaxGrainTemp));
  Press(kSafety);
  EXPECT_EQ(ItemText(kSafety), u"ENABLE");
  // The grain limit can be edited only while safety is on, so its button and its value are
  // disabled together.
  EXPECT_FALSE(ItemEnabled(kMaxGrainTemp));
  EXPECT_FALSE(ItemEnabled(kGrainTempValue));
  Press(kSafety);
  EXPECT_EQ(ItemText(kSafety), u"DISABLE");
  EXPECT_TRUE(ItemEnabled(kMaxGrainTemp));
  // The paint code must arrive at the same caption as the press did.
  Repaint();
  EXPECT_EQ(ItemText(kSafety), lang::GetText(84));
}

// The maximum grain temperature on the temperature keypad, 100 to 200 F.
struct GrainTempCase {
  std::string name;
  std::vector<int> keys;
  int stored;  // -1: refused
};

// Turns digits into the keypad's control ids, so that a case can be written as the number an
// operator types.
std::vector<int> Digits(std::initializer_list<int> digits) {
  std::vector<int> ids;
  for (int d : digits) ids.push_back(setup::kTemperatureDigits[static_cast<std::size_t>(d)]);
  return ids;
}

class GrainTempTest : public ContinuousFlowTest,
                      public ::testing::WithParamInterface<GrainTempCase> {};

TEST_P(GrainTempTest, KeypadEntryBecomesTheRequest) {
  const GrainTempCase& c = GetParam();
  // Both safety bits are set, since the button for the grain limit is disabled otherwise. The
  // limit starts at 140, a value no case enters, so a refused entry can be told from a stored one.
  Open(1, 0x00, 0x30, 140);
  EXPECT_EQ(ItemText(kGrainTempValue), u"140 F");
  Press(kMaxGrainTemp);
  ASSERT_EQ(TopDialogTemplate(), setup::kTemperatureKeypadTemplate);
  for (int key : c.keys) Press(key);
  Press(setup::kTemperatureAccept);
  // A refused value brings up a message box, which has to be answered before the dialogs below it
  // can be checked.
  if (c.stored < 0) {
    ui::MessageBoxInfo box;
    ASSERT_TRUE(OpenBox(box));
    EXPECT_EQ(box.text, u"The value entered is out of range.");
    Answer(u"OK");
    H().Settle();
  }
  // The keypad is closed in both outcomes, so after a refusal the setup is on top again, with no
  // request raised and 140 still shown.
  ASSERT_EQ(TopDialogTemplate(), setup::kContinuousFlowTemplate);
  EXPECT_EQ(Pending(kDryingSetup2Item), c.stored >= 0) << "the keypad commits at once";
  const int shown = c.stored >= 0 ? c.stored : 140;
  if (c.stored >= 0) {
    EXPECT_EQ(GrainTempRequested(), c.stored);
  }
  const std::string text = std::to_string(shown) + " F";
  // Copying char by char into UTF-16 is enough here because the text is only digits, a space and
  // F.
  EXPECT_EQ(ItemText(kGrainTempValue), std::u16string(text.begin(), text.end()));
}

// Both limits are tried with their nearest neighbour outside: 100 and 200 are stored, 99 and 201
// are refused. The default key enters 150 without any digit.
INSTANTIATE_TEST_SUITE_P(
    GrainTemps, GrainTempTest,
    ::testing::Values(GrainTempCase{"180", Digits({1, 8, 0}), 180},
                      GrainTempCase{"200 is the top", Digits({2, 0, 0}), 200},
                      GrainTempCase{"100 is the bottom", Digits({1, 0, 0}), 100},
                      GrainTempCase{"201 refused", Digits({2, 0, 1}), -1},
                      GrainTempCase{"99 refused", Digits({9, 9}), -1},
                      GrainTempCase{"default 150", {setup::kTemperatureDefault}, 150}),
    shell_test::CaseName{});

TEST_F(ContinuousFlowTest, EditorsStartFromTheRequestsStillOnTheirWay) {
  // Open is not used because the requests have to be made after the status bytes are set and
  // before the setup opens.
  ASSERT_TRUE(root_.InstallEnglish());
  StartPanel();
  SetStatus(f::kDryingMode, 0);
  SetStatus(f::kMcState, 1);
  SetStatus(f::kMcConfig, 0x00);
  SetStatus(f::kPanelOptions, 0x20);
  // Another screen's requests, not yet echoed by the dryer.
  f::CommitValue(state_.link, f::kMcState, 3);
  f::CommitValue(state_.link, f::kMcConfig, 0x80);
  f::CommitValue(state_.link, f::kDryingSetup2, 170);
  OpenSetupMenu();
  Reopen();
  // The dryer still reports scheme 1 and configuration 0x00, so these marks can only come from the
  // requests 3 and 0x80.
  EXPECT_TRUE(ItemChecked(kVariableMark));
  EXPECT_TRUE(ItemChecked(kAutoCenteringMark));
  EXPECT_EQ(ItemText(kGrainTempValue), u"170 F");
  Press(kMaxGrainTemp);
  // No digit is typed, so the keypad hands back the value it opened with. Starting from the
  // reported bytes would replace the 170 that is waiting.
  Press(setup::kTemperatureAccept);  // the keypad opened on the request
  EXPECT_EQ(GrainTempRequested(), 170);
  Press(kAccept);
  EXPECT_EQ(Requested(f::kMcState.offset), 3);
  EXPECT_EQ(Requested(f::kMcConfig.offset), 0x80);
  EXPECT_TRUE(Pending(kMcConfigItem)) << "the other screen's request is kept, not undone";
  EXPECT_EQ(GrainTempRequested(), 170);
}

TEST_F(ContinuousFlowTest, TheCommandMessageCarriesSchemeAtOnceOptionsOnAccept) {
  Open(1, 0x00, 0x20);
  // MOISTURE comes first because it selects scheme 4, and only a five-speed scheme enables AUTO
  // CENTERING.
  Press(kMoisture);
  Press(kAutoCentering);
  Press(kSafety);
  using Items = std::map<int, std::vector<std::uint8_t>>;
  // Three choices have been made, but only the scheme is in the message; the other two still wait
  // in the dialog.
  EXPECT_EQ(NextMessage(state_.link), (Items{{187, {4}}}));
  Press(kAccept);
  // The scheme is in the message again because the dryer has not echoed it yet. Entry 224 carries
  // the centering bit 0x80, and entry 266 is 0x20 with the safety bits 4 and 5 cleared, which is
  // 0x00.
  EXPECT_EQ(NextMessage(state_.link), (Items{{187, {4}}, {224, {0x80}}, {266, {0x00}}}));
}

TEST_F(ContinuousFlowTest, HelpShowsItsTextUnderItsCaption) {
  Open(1);
  Press(kHelp);
  ui::MessageBoxInfo box;
  ASSERT_TRUE(OpenBox(box));
  // Two empty strings would compare equal, so the caption is first shown to have a text.
  EXPECT_FALSE(box.caption.empty());
  EXPECT_EQ(box.caption, lang::GetText(359));
  Answer(u"OK");
  H().Settle();
  EXPECT_EQ(TopDialogTemplate(), setup::kContinuousFlowTemplate);
}

// From the drying mode selection: the choice, then the setup, and one
// ACCEPT ends both.
TEST_F(ContinuousFlowTest, AcceptEndsTheDryingModeSelectionToo) {
  ASSERT_TRUE(root_.InstallEnglish());
  StartPanel();
  // The dryer starts in batch mode with scheme 6, so both the mode and the scheme have to change
  // on the way.
  SetStatus(f::kDryingMode, 1);
  SetStatus(f::kMcState, 6);
  OpenSetupMenu();
  Press(setup::kDryingModeButton);
  ASSERT_EQ(TopDialogTemplate(), setup::kDryingModeTemplate);
  Press(kModeContinuous);
  Press(kModeMoistureSetup);
  ASSERT_EQ(TopDialogTemplate(), setup::kContinuousFlowTemplate);
  // Choosing the mode sends it at once, before the setup is accepted.
  EXPECT_TRUE(Pending(kDryingModeItem));
  EXPECT_EQ(Requested(f::kDryingMode.offset), 0);
  EXPECT_TRUE(ItemChecked(kTwoSpeedMark)) << "the choice's scheme, still on its way";
  Press(kMoisture);
  Press(kVariable);
  Press(kAccept);
  H().Settle();
  EXPECT_EQ(TopDialogTemplate(), 0);
  EXPECT_TRUE(Visible(WindowId::kSetupSelection));
  // MOISTURE requested 4 and VARIABLE then 3; the last choice has to survive the closing of both
  // dialogs.
  EXPECT_EQ(Requested(f::kMcState.offset), 3);
}

TEST(ShownSchemeTest, OnlyContinuousSchemesShowAsThemselves) {
  struct Case {
    std::uint8_t mc_state;
    std::uint8_t shown;
  };
  // Bit 7 is dropped before the comparison, so 0x85 shows as 5, while 0x86 becomes 6 and, like 0,
  // 2, 6 and 7, falls back to scheme 1.
  for (const Case c : {Case{1, 1}, Case{3, 3}, Case{4, 4}, Case{5, 5}, Case{0x85, 5}, Case{0, 1},
                       Case{2, 1}, Case{6, 1}, Case{7, 1}, Case{0x86, 1}}) {
    // The conversion to int matters for the failure message, since a std::uint8_t would be printed
    // as a character.
    EXPECT_EQ(setup::ShownScheme(c.mc_state), c.shown) << int{c.mc_state};
  }
}

}  // namespace
}  // namespace setup_test
