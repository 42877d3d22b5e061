// The staged batch setup: which settings a criterion or a heat split sends
// at once, which wait for ACCEPT, the refusals, and the way out through the
// drying mode selection.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "lang/string_table.h"
#include "setup/menu_targets.h"
#include "setup/staged_batch_setup.h"
#include "setup_fixture.h"

namespace setup_test {
namespace {

constexpr int kTime = 1311;
constexpr int kTemperature = 1312;
constexpr int kMoisture = 1045;
constexpr int kTimeMark = 1046;
constexpr int kTemperatureMark = 1047;
constexpr int kMoistureMark = 1048;
constexpr int kCriteriaText = 1148;
constexpr int kSafety = 1321;
constexpr int kMaxTime = 1319;
constexpr int kMaxGrain = 1320;
constexpr int kMaxTimeValue = 1146;
constexpr int kMaxGrainValue = 1147;
constexpr int kDual = 1314;
constexpr int kSingleMark = 1049;
constexpr int kDualMark = 1050;
constexpr int kFull = 1315;
constexpr int kTwoThirds = 1316;
constexpr int kHalf = 1317;
constexpr int kFullMark = 1051;
constexpr int kTwoThirdsMark = 1052;
constexpr int kHalfMark = 1053;
constexpr int kAccept = 1008;

// What the dryer reports when the setup opens.
struct Reported {
  int mc_state = 0x41;
  int mc_config = 0x81;
  int mc_mode_flags = 0x02;  // dual plenum, no criterion
  int panel_options = 0x20;  // safety on
  int fh_count_code = 0;
};

class StagedBatchTest : public SetupFixture {
 protected:
  // The setup opened by the setup menu's moisture-control button over a
  // staged batch dryer.
  void Open(const Reported& r = {}) {
    ASSERT_TRUE(root_.InstallEnglish());
    StartPanel();
    SetStatus(f::kDryingMode, 1);
    SetStatus(f::kMcState, r.mc_state);
    SetStatus(f::kMcConfig, r.mc_config);
    SetStatus(f::kMcModeFlags, r.mc_mode_flags);
    SetStatus(f::kPanelOptions, r.panel_options);
    SetStatus(f::kFhCountCode, r.fh_count_code);
    OpenSetupMenu();
    Press(setup::kMoistureSetupButton);
    ASSERT_EQ(TopDialogTemplate(), setup::kStagedBatchTemplate);
  }
};

struct CriterionCase {
  std::string name;
  int button;
  int mc_state;       // sent at once
  bool config_sent;   // at once: only the moisture criterion sets FULL HEAT
  int mc_mode_flags;  // sent on ACCEPT
  int panel_options;  // sent on ACCEPT
  int mark;
};

class CriterionTest : public StagedBatchTest,
                      public ::testing::WithParamInterface<CriterionCase> {};

TEST_P(CriterionTest, SchemeAndHeatAtOnceTheRestOnAccept) {
  const CriterionCase& c = GetParam();
  Open();
  Press(c.button);
  EXPECT_TRUE(Pending(kMcStateItem));
  EXPECT_EQ(Requested(f::kMcState.offset), c.mc_state);
  EXPECT_EQ(Pending(kMcConfigItem), c.config_sent);
  if (c.config_sent) {
    EXPECT_EQ(Requested(f::kMcConfig.offset), 0x91);  // FULL HEAT, the other bits kept
  }
  EXPECT_FALSE(Pending(kMcModeFlagsItem)) << "the criteria wait for ACCEPT";
  EXPECT_FALSE(Pending(kPanelOptionsItem));
  for (int mark : {kTimeMark, kTemperatureMark, kMoistureMark}) {
    EXPECT_EQ(ItemChecked(mark), mark == c.mark) << "mark " << mark;
  }

  Press(kAccept);
  EXPECT_EQ(TopDialogTemplate(), 0);
  EXPECT_TRUE(Pending(kMcModeFlagsItem));
  EXPECT_EQ(Requested(f::kMcModeFlags.offset), c.mc_mode_flags);
  EXPECT_TRUE(Pending(kPanelOptionsItem));
  EXPECT_EQ(Requested(f::kPanelOptions.offset) & 0x38, c.panel_options);
  EXPECT_FALSE(Pending(kDryingModeItem));
}

INSTANTIATE_TEST_SUITE_P(
    Criteria, CriterionTest,
    ::testing::Values(
        // Bits 1, 2 and 7 of the scheme byte set, FULL HEAT, no dual plenum,
        // both limits on.
        CriterionCase{"moisture", kMoisture, 0xC7, true, 0x40, 0x38, kMoistureMark},
        // Bits 1, 2 and 7 cleared; the grain temperature limit.
        CriterionCase{"time", kTime, 0x41, false, 0x12, 0x30, kTimeMark},
        // Bit 7 set, bits 1 and 2 cleared; the time limit.
        CriterionCase{"temperature", kTemperature, 0xC1, false, 0x22, 0x28, kTemperatureMark}),
    shell_test::CaseName{});

// The bit table of the criteria, read off the command messages: what goes
// out at once, then what ACCEPT adds. The reported bytes have the bits set
// that a criterion must clear, and the other bits that it must keep.
struct BitCase {
  std::string name;
  int mc_state;       // reported
  int mc_mode_flags;  // reported
  int button;
  int sent_state;   // at once, with the heat split for MOISTURE
  int sent_config;  // -1: not sent
  int sent_flags;   // on ACCEPT
};

class BitTableTest : public StagedBatchTest, public ::testing::WithParamInterface<BitCase> {};

TEST_P(BitTableTest, TheMessagesCarryTheCriterionBits) {
  const BitCase& c = GetParam();
  Reported r;
  r.mc_state = c.mc_state;
  r.mc_mode_flags = c.mc_mode_flags;
  r.mc_config = 0x61;  // 2/3 and 1/2 both set, upper sensor off
  r.panel_options = 0x00;
  Open(r);
  Press(c.button);
  using Items = std::map<int, std::vector<std::uint8_t>>;
  Items at_once = {{187, {static_cast<std::uint8_t>(c.sent_state)}}};
  if (c.sent_config >= 0) at_once[224] = {static_cast<std::uint8_t>(c.sent_config)};
  EXPECT_EQ(NextMessage(state_.link), at_once);
  Press(kAccept);
  ASSERT_EQ(TopDialogTemplate(), 0);
  const Items after = NextMessage(state_.link);
  ASSERT_EQ(after.count(257), 1u);
  EXPECT_EQ(after.at(257), std::vector<std::uint8_t>{static_cast<std::uint8_t>(c.sent_flags)});
}

INSTANTIATE_TEST_SUITE_P(Bits, BitTableTest,
                         ::testing::Values(
                             // mc_state | 0x86; flags lose bits 1, 4, 5 and gain 6; FULL HEAT.
                             BitCase{"moisture", 0x01, 0x3A, kMoisture, 0x87, 0x11, 0x48},
                             // Bits 1, 2, 7 cleared; bit 4 toggled on, bit 6 cleared.
                             BitCase{"time_on", 0xFF, 0x42, kTime, 0x79, -1, 0x12},
                             // ... and toggled off, the temperature criterion kept.
                             BitCase{"time_off", 0x86, 0x30, kTime, 0x00, -1, 0x20},
                             // Bit 7 set, bits 1 and 2 cleared; bit 5 toggled on, bit 6 cleared.
                             BitCase{"temperature_on", 0x06, 0x48, kTemperature, 0x80, -1, 0x28},
                             BitCase{"temperature_off", 0x07, 0x30, kTemperature, 0x81, -1, 0x10}),
                         shell_test::CaseName{});

TEST_F(StagedBatchTest, TheSchemeStartsFromTheDryerNotFromAnOldRequest) {
  // An old requested scheme byte, no longer on its way.
  state_.link.requested.Set(f::kMcState.offset, 0xFF);
  Open();
  Press(kTime);
  EXPECT_EQ(Requested(f::kMcState.offset), 0x41);
}

TEST_F(StagedBatchTest, TheCriteriaTextFollowsTheCriteria) {
  Open();
  EXPECT_EQ(ItemText(kCriteriaText), lang::GetText(231));
  Press(kTime);
  EXPECT_EQ(ItemText(kCriteriaText), lang::GetText(229));
  Press(kTemperature);
  EXPECT_EQ(ItemText(kCriteriaText), lang::GetText(227));
  Press(kTime);
  EXPECT_EQ(ItemText(kCriteriaText), lang::GetText(228));
  EXPECT_FALSE(ItemChecked(kTimeMark));
  EXPECT_TRUE(ItemChecked(kTemperatureMark));
  Press(kMoisture);
  EXPECT_EQ(ItemText(kCriteriaText), lang::GetText(230));
  EXPECT_FALSE(ItemChecked(kTemperatureMark));
}

TEST_F(StagedBatchTest, TheLimitsFollowTheCriteriaAndTheSafety) {
  Open();
  Press(kMoisture);
  EXPECT_FALSE(ItemEnabled(kMaxTime));
  EXPECT_TRUE(ItemEnabled(kMaxGrain));
  EXPECT_FALSE(ItemEnabled(kDual));
  EXPECT_TRUE(ItemEnabled(kHalf));
  Press(kTemperature);
  EXPECT_TRUE(ItemEnabled(kMaxTime));
  EXPECT_FALSE(ItemEnabled(kMaxGrain));
  EXPECT_TRUE(ItemEnabled(kDual));
  EXPECT_FALSE(ItemEnabled(kHalf));
  Press(kSafety);  // off
  EXPECT_FALSE(ItemEnabled(kMaxTime));
  EXPECT_FALSE(ItemEnabled(kMaxGrain));
  EXPECT_EQ(ItemText(kSafety), lang::GetText(73));
  Press(kAccept);
  EXPECT_EQ(Requested(f::kPanelOptions.offset) & 0x20, 0);
}

struct HeatCase {
  std::string name;
  int button;
  int mc_config;
  int mark;
};

class HeatTest : public StagedBatchTest, public ::testing::WithParamInterface<HeatCase> {};

TEST_P(HeatTest, AHeatSplitGoesAtOnce) {
  const HeatCase& c = GetParam();
  Open();
  Press(kMoisture);
  Press(c.button);
  EXPECT_TRUE(Pending(kMcConfigItem));
  EXPECT_EQ(Requested(f::kMcConfig.offset), c.mc_config);
  for (int mark : {kFullMark, kTwoThirdsMark, kHalfMark}) {
    EXPECT_EQ(ItemChecked(mark), mark == c.mark) << "mark " << mark;
  }
}

INSTANTIATE_TEST_SUITE_P(Splits, HeatTest,
                         ::testing::Values(HeatCase{"full", kFull, 0x91, kFullMark},
                                           HeatCase{"two_thirds", kTwoThirds, 0xA1, kTwoThirdsMark},
                                           HeatCase{"half", kHalf, 0xC1, kHalfMark}),
                         shell_test::CaseName{});

TEST_F(StagedBatchTest, AcceptWithoutACriterionShowsHelpAndStays) {
  Open();
  Press(kAccept);
  ui::MessageBoxInfo box;
  ASSERT_TRUE(OpenBox(box));
  EXPECT_FALSE(box.caption.empty());
  EXPECT_EQ(box.caption, lang::GetText(450));
  Answer(u"OK");
  EXPECT_EQ(TopDialogTemplate(), setup::kStagedBatchTemplate);
  for (int item : {kMcStateItem, kMcConfigItem, kMcModeFlagsItem, kPanelOptionsItem}) {
    EXPECT_FALSE(Pending(item)) << "item " << item;
  }
}

TEST_F(StagedBatchTest, TwoFansHaveNoDualPlenum) {
  Reported r;
  r.fh_count_code = 1;
  Open(r);
  EXPECT_TRUE(ItemChecked(kSingleMark));
  Press(kTime);
  Press(kDual);
  ui::MessageBoxInfo box;
  ASSERT_TRUE(OpenBox(box));
  EXPECT_EQ(box.caption, u"INVALID SELECTION");
  EXPECT_EQ(box.text,
            u"Dual-Plenum Temperature Mode is only available on single fan/heater models.");
  Answer(u"Retry");
  EXPECT_TRUE(ItemChecked(kSingleMark));
  EXPECT_FALSE(ItemChecked(kDualMark));
  Press(kAccept);
  EXPECT_EQ(Requested(f::kMcModeFlags.offset) & 0x02, 0);
}

TEST_F(StagedBatchTest, OneFanMayChooseDualPlenum) {
  Reported r;
  r.mc_mode_flags = 0x00;
  Open(r);
  Press(kTime);
  Press(kDual);
  EXPECT_TRUE(ItemChecked(kDualMark));
  EXPECT_FALSE(ItemChecked(kSingleMark));
  Press(kAccept);
  EXPECT_EQ(Requested(f::kMcModeFlags.offset), 0x12);
}

TEST_F(StagedBatchTest, MaxTimeGoesThroughTheTimerKeypad) {
  Open();
  Press(kTemperature);
  Press(kMaxTime);
  ASSERT_EQ(TopDialogTemplate(), setup::kTimerKeypadTemplate);
  for (int key : {1, 2, 0}) Press(setup::kMinuteDigits[key]);
  for (int key : {3, 0}) Press(setup::kSecondDigits[key]);
  Press(setup::kTimerAccept);
  ASSERT_EQ(TopDialogTemplate(), setup::kStagedBatchTemplate);
  EXPECT_TRUE(Pending(kDryingSetupItem)) << "the keypad commits its own item";
  EXPECT_EQ(Requested(f::kDryingSetup.offset), 120);
  EXPECT_EQ(Requested(f::kDryingSetup.offset + 1), 30);
  EXPECT_EQ(ItemText(kMaxTimeValue), u"120:30");
  EXPECT_FALSE(Pending(kMcModeFlagsItem));
  Press(kAccept);
  EXPECT_TRUE(Pending(kMcModeFlagsItem));
  EXPECT_TRUE(Pending(kDryingSetupItem));
}

struct GrainCase {
  std::string name;
  std::string typed;
  bool accepted;
};

class GrainTest : public StagedBatchTest, public ::testing::WithParamInterface<GrainCase> {};

TEST_P(GrainTest, MaxGrainTemperatureWithinItsRange) {
  const GrainCase& c = GetParam();
  Open();
  Press(kTime);
  Press(kMaxGrain);
  ASSERT_EQ(TopDialogTemplate(), setup::kTemperatureKeypadTemplate);
  Press(setup::kTemperatureClear);
  for (char digit : c.typed) Press(setup::kTemperatureDigits[digit - '0']);
  Press(setup::kTemperatureAccept);
  if (!c.accepted) {
    ui::MessageBoxInfo box;
    ASSERT_TRUE(OpenBox(box));
    EXPECT_EQ(box.text, u"The value entered is out of range.");
    Answer(u"OK");  // the keypad closes on the refusal
  }
  ASSERT_EQ(TopDialogTemplate(), setup::kStagedBatchTemplate);
  EXPECT_EQ(Pending(kDryingSetup2Item), c.accepted);
  if (c.accepted) {
    EXPECT_EQ(Requested(f::kDryingSetup2.offset), std::stoi(c.typed));
    EXPECT_EQ(ItemText(kMaxGrainValue),
              u"" + std::u16string(c.typed.begin(), c.typed.end()) + u" F");
  }
}

INSTANTIATE_TEST_SUITE_P(Limits, GrainTest,
                         ::testing::Values(GrainCase{"below", "99", false},
                                           GrainCase{"lowest", "100", true},
                                           GrainCase{"highest", "200", true},
                                           GrainCase{"above", "201", false}),
                         shell_test::CaseName{});

TEST_F(StagedBatchTest, AcceptOverTheModeSelectionEndsBoth) {
  ASSERT_TRUE(root_.InstallEnglish());
  StartPanel();
  SetStatus(f::kDryingMode, 0);
  SetStatus(f::kMcModeFlags, 0);
  SetStatus(f::kMcState, 0x41);
  OpenSetupMenu();
  Press(setup::kDryingModeButton);
  Press(1299);  // STAGED BATCH
  Press(1300);  // MOISTURE CONTROL SETUP
  ASSERT_EQ(TopDialogTemplate(), setup::kStagedBatchTemplate);
  Press(kMoisture);
  Press(kAccept);
  EXPECT_EQ(TopDialogTemplate(), 0);
  EXPECT_TRUE(Pending(kDryingModeItem));
  EXPECT_EQ(Requested(f::kDryingMode.offset), 1);
  // From the scheme the selection just sent, not the dryer's 0x41.
  EXPECT_EQ(Requested(f::kMcState.offset), 0x86);
  EXPECT_EQ(Requested(f::kMcModeFlags.offset), 0x40);
}

}  // namespace
}  // namespace setup_test
