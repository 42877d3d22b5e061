// The drying mode selection: which settings a choice sends at once, which
// wait for ACCEPT, and how the dialog starts from what the dryer reports or
// from a request still on its way.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "lang/string_table.h"
#include "link/command_items.h"
#include "link/setting_editor.h"
#include "setup/drying_mode_dialog.h"
#include "setup/menu_targets.h"
#include "setup_fixture.h"

namespace setup_test {
namespace {

// Controls of the dialog.
constexpr int kContinuous = 1298;
constexpr int kBatch = 1299;
constexpr int kContinuousMark = 1297;
constexpr int kBatchMark = 1046;
constexpr int kMoistureSetup = 1300;
constexpr int kHelp = 1009;
constexpr int kAccept = 1008;

class DryingModeTest : public SetupFixture {
 protected:
  // The dialog opened from the setup menu over a dryer that reports
  // `mode`, `flags` and `switches`.
  void Open(int mode, int flags, int switches = 0) {
    ASSERT_TRUE(root_.InstallEnglish());  // the help caption and the picture
    StartPanel();
    SetStatus(f::kDryingMode, mode);
    SetStatus(f::kMcModeFlags, flags);
    SetStatus(f::kMcState, mode == 0 ? 4 : 6);
    SetStatus(f::kMcConfig, 0x81);
    SetStatus(f::kDryerTypeSwitches, switches);
    OpenSetupMenu();
    Reopen();
  }
  void Reopen() {
    Press(setup::kDryingModeButton);
    ASSERT_EQ(TopDialogTemplate(), setup::kDryingModeTemplate);
  }
};

struct ChoiceCase {
  std::string name;
  int reported_mode;
  int reported_flags;
  int button;
  int scheme;      // mc_state sent at once
  int flags;       // mc_mode_flags sent at once
  int mode;        // drying_mode after ACCEPT
  bool mode_sent;  // only when it differs from the dryer's
};

class ChoiceTest : public DryingModeTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoiceTest, SchemeAndFlagsGoAtOnceTheModeOnlyOnAccept) {
  const ChoiceCase& c = GetParam();
  Open(c.reported_mode, c.reported_flags);
  Press(c.button);
  EXPECT_TRUE(Pending(kMcStateItem));
  EXPECT_EQ(Requested(f::kMcState.offset), c.scheme);
  EXPECT_TRUE(Pending(kMcModeFlagsItem));
  EXPECT_EQ(Requested(f::kMcModeFlags.offset), c.flags);
  EXPECT_FALSE(Pending(kDryingModeItem)) << "the mode waits for ACCEPT";
  EXPECT_EQ(ItemChecked(kContinuousMark), c.mode == 0);
  EXPECT_EQ(ItemChecked(kBatchMark), c.mode == 1);

  Press(kAccept);
  EXPECT_EQ(TopDialogTemplate(), 0);
  EXPECT_EQ(Pending(kDryingModeItem), c.mode_sent);
  if (c.mode_sent) {
    EXPECT_EQ(Requested(f::kDryingMode.offset), c.mode);
  }
  EXPECT_FALSE(Pending(kMcConfigItem)) << "unchanged: never sent";
}

INSTANTIATE_TEST_SUITE_P(
    Choices, ChoiceTest,
    ::testing::Values(
        // Staged batch keeps the dual plenum bit 1 and loses bit 3 only.
        ChoiceCase{"batch from continuous", 0, 0xFF, kBatch, 6, 0xF7, 1, true},
        // Continuous flow loses bits 1 and 3.
        ChoiceCase{"continuous from batch", 1, 0xFF, kContinuous, 1, 0xF5, 0, true},
        // The same mode again still sends its scheme and flags at once.
        ChoiceCase{"continuous again", 0, 0x00, kContinuous, 1, 0x00, 0, false},
        ChoiceCase{"batch again", 1, 0x0A, kBatch, 6, 0x02, 1, false}),
    shell_test::CaseName{});

TEST_F(DryingModeTest, TheCommandMessageCarriesTheChoiceThenTheMode) {
  Open(0, 0x0A);
  Press(kBatch);
  using Items = std::map<int, std::vector<std::uint8_t>>;
  EXPECT_EQ(NextMessage(state_.link), (Items{{187, {6}}, {257, {0x02}}}));
  Press(kAccept);
  const Items after = NextMessage(state_.link);
  ASSERT_EQ(after.count(8), 1u);
  EXPECT_EQ(after.at(8), std::vector<std::uint8_t>{1});
  EXPECT_EQ(after.count(224), 0u);  // the configuration did not change
}

TEST_F(DryingModeTest, TheLastChoiceIsTheOneSent) {
  Open(0, 0xFF);
  Press(kBatch);
  Press(kContinuous);
  EXPECT_EQ(Requested(f::kMcState.offset), 1);
  EXPECT_EQ(Requested(f::kMcModeFlags.offset), 0xF5);
  Press(kAccept);
  EXPECT_FALSE(Pending(kDryingModeItem));  // back to what the dryer runs
  EXPECT_TRUE(Pending(kMcModeFlagsItem));
}

TEST_F(DryingModeTest, AcceptWithoutAChoiceSendsNothing) {
  Open(1, 0x5A);
  EXPECT_FALSE(ItemChecked(kContinuousMark));
  EXPECT_TRUE(ItemChecked(kBatchMark));
  Press(kAccept);
  EXPECT_EQ(TopDialogTemplate(), 0);
  for (int item : {kDryingModeItem, kMcStateItem, kMcConfigItem, kMcModeFlagsItem}) {
    EXPECT_FALSE(Pending(item)) << "item " << item;
  }
}

TEST_F(DryingModeTest, TheSelectionSurvivesReopeningWhileOnItsWay) {
  Open(0, 0x00);
  Press(kBatch);
  Press(kAccept);
  ASSERT_TRUE(Pending(kDryingModeItem));
  Reopen();  // the dryer still reports continuous flow
  EXPECT_TRUE(ItemChecked(kBatchMark));
  EXPECT_FALSE(ItemChecked(kContinuousMark));
  Press(kAccept);
  EXPECT_TRUE(Pending(kDryingModeItem));
  EXPECT_EQ(Requested(f::kDryingMode.offset), 1);
}

TEST_F(DryingModeTest, AnotherScreensPendingConfigurationIsKeptNotUndone) {
  Open(0, 0x00);
  Press(kAccept);
  // Another screen asks for the upper sensor off; the dryer has not
  // echoed it yet when the selection opens and closes again.
  f::CommitValue(state_.link, f::kMcConfig, 0x80);
  Reopen();
  Press(kAccept);
  EXPECT_TRUE(Pending(kMcConfigItem));
  EXPECT_EQ(Requested(f::kMcConfig.offset), 0x80);
}

TEST_F(DryingModeTest, AQxSeriesDryerHasNoStagedBatch) {
  Open(1, 0x00, f::kTypeQxSeries);
  EXPECT_FALSE(ItemEnabled(kBatch));
  EXPECT_FALSE(ItemEnabled(kBatchMark));
  EXPECT_TRUE(ItemChecked(kContinuousMark));
  EXPECT_FALSE(ItemChecked(kBatchMark));
  Press(kAccept);
  EXPECT_TRUE(Pending(kDryingModeItem));  // forced back to continuous flow
  EXPECT_EQ(Requested(f::kDryingMode.offset), 0);
}

TEST_F(DryingModeTest, OtherDryersMayChooseStagedBatch) {
  Open(0, 0x00, static_cast<std::uint8_t>(~f::kTypeQxSeries));
  EXPECT_TRUE(ItemEnabled(kBatch));
  EXPECT_TRUE(ItemEnabled(kBatchMark));
}

TEST_F(DryingModeTest, MoistureSetupCommitsTheModeAndOpensTheBatchSetup) {
  Open(0, 0x00);
  Press(kBatch);
  Press(kMoistureSetup);
  EXPECT_TRUE(Pending(kDryingModeItem));
  EXPECT_EQ(Requested(f::kDryingMode.offset), 1);
  EXPECT_EQ(TopDialogTemplate(), setup::kStagedBatchTemplate);
}

TEST_F(DryingModeTest, HelpShowsItsTextUnderItsCaption) {
  Open(0, 0x00);
  Press(kHelp);
  ui::MessageBoxInfo box;
  ASSERT_TRUE(OpenBox(box));
  EXPECT_FALSE(box.caption.empty());
  EXPECT_EQ(box.caption, lang::GetText(358));
  Answer(u"OK");
  EXPECT_EQ(TopDialogTemplate(), setup::kDryingModeTemplate);
  EXPECT_FALSE(Pending(kDryingModeItem));
}

TEST(MoistureSetupOfTest, ContinuousFlowOnlyForModeZero) {
  EXPECT_EQ(setup::MoistureSetupOf(0), setup::kContinuousFlowSetup);
  EXPECT_EQ(setup::MoistureSetupOf(1), setup::kStagedBatchSetup);
  EXPECT_EQ(setup::MoistureSetupOf(3), setup::kStagedBatchSetup);
}

}  // namespace
}  // namespace setup_test
