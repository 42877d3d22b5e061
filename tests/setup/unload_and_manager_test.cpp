// The unload rate limits with their bushels-per-hour figures, and the
// plenum temperature manager.
#include <gtest/gtest.h>

#include <ostream>

#include "link/setting_editor.h"
#include "setup/plenum_manager.h"
#include "setup/unload_rates.h"
#include "setup_fixture.h"

namespace setup_test {
namespace {

using setup::MeteringCapacity;

// The capacity texts are checked by calling the functions directly with made-up dryers. The
// dialogs are worked through their controls instead: the reported bytes are written first, the
// setup menu opens the dialog, and presses edit its own copy. Only ACCEPT may turn that copy into
// requests, which the tests read from the link by item for the pending flag and by byte offset for
// the value.
struct BushelsCase {
  std::string name;
  MeteringCapacity capacity;
  int percent;
  std::u16string bushels;
  std::u16string note;
};

void PrintTo(const BushelsCase& c, std::ostream* os) {
  *os << c.name;
}

class BushelsTest : public ::testing::TestWithParam<BushelsCase> {};

// The note is worked out from the capacity alone, while the figure also needs the percentage.
TEST_P(BushelsTest, FigureAndNoteFollowTheDryer) {
  const BushelsCase& c = GetParam();
  EXPECT_EQ(setup::BushelsPerHourText(c.capacity, c.percent), c.bushels);
  EXPECT_EQ(setup::CapacityNote(c.capacity), c.note);
}

// Without the 0x20 and 0x80 bits the figure is feet x percent / 100 x a factor for the roll size,
// rounded to the nearest: 2332.8 gives 2333. With 0x20 it is a share of a fixed capacity picked by
// the length code, so 80 percent of 6400 is 5120. An unknown length shows dashes in place of a
// number.
INSTANTIATE_TEST_SUITE_P(
    Dryers, BushelsTest,
    ::testing::Values(
        // 20 x 0.1 x 140.62021 = 281.24
        BushelsCase{"20 ft seven inch rolls", {6, 0x00, false}, 10, u"281", u""},
        // 24 x 0.75 x 129.6 = 2332.8
        BushelsCase{"24 ft four inch rolls", {8, 0x00, true}, 75, u"2333", u""},
        BushelsCase{
            "qx length 6", {6, 0x20, false}, 80, u"5120", u"*Based upon 6400 BPH capacity."},
        BushelsCase{"qx length 3", {3, 0x20, true}, 50, u"1500", u"*Based upon 3000 BPH capacity."},
        BushelsCase{
            "qx length 5", {5, 0x20, false}, 100, u"4000", u"*Based upon 4000 BPH capacity."},
        BushelsCase{"qx length 8", {8, 0x20, false}, 10, u"700", u"*Based upon 7000 BPH capacity."},
        BushelsCase{
            "qx length 14", {14, 0x20, false}, 10, u"800", u"*Based upon 8000 BPH capacity."},
        // 40 x 0.5 x 140.62021 = 2812.4
        BushelsCase{
            "port 40 ft", {14, 0x80, false}, 50, u"2812", u"*Based upon 40ft dryer @ 17.5 RPM."},
        BushelsCase{"port with an unknown length",
                    {15, 0x80, false},
                    50,
                    u"--",
                    u"*Based upon --ft dryer @ 17.5 RPM."}),
    shell_test::CaseName{});

// --- The unload parameters dialog ---

class UnloadDialogTest : public SetupFixture {
 protected:
  // Both limits are 16-bit values with the high byte first: the maximum at 206 and 207, the
  // minimum at 208 and 209.
  void Open(int maximum, int minimum) {
    StartPanel();
    state_.link.status.WriteByte(206, static_cast<std::uint8_t>(maximum >> 8));
    state_.link.status.WriteByte(207, static_cast<std::uint8_t>(maximum));
    state_.link.status.WriteByte(208, static_cast<std::uint8_t>(minimum >> 8));
    state_.link.status.WriteByte(209, static_cast<std::uint8_t>(minimum));
    SetStatus(f::kDryerLengthCode, 6);  // 20 ft
    OpenSetupMenu();
    Press(36974);
    ASSERT_EQ(TopDialogTemplate(), setup::kUnloadParametersTemplate);
  }
};

TEST_F(UnloadDialogTest, LimitsStayWithin0And100) {
  Open(100, 0);
  EXPECT_EQ(ItemText(1147), u"100");
  // 20 x 1.00 x 140.62 = 2812.4; control 1146 holds the maximum's bushels, 1148 the minimum's.
  EXPECT_EQ(ItemText(1146), u"2812");
  EXPECT_EQ(ItemText(1148), u"0");
  // Both limits already stand at their ends, so these two presses must change nothing.
  Press(1300);  // maximum INCREASE
  Press(1046);  // minimum DECREASE
  EXPECT_EQ(ItemText(1147), u"100");
  EXPECT_EQ(ItemText(1149), u"0");
  Press(1301);
  Press(1045);
  EXPECT_EQ(ItemText(1147), u"99");
  EXPECT_EQ(ItemText(1149), u"1");
  EXPECT_EQ(ItemText(1148), u"28");  // 20 x 0.01 x 140.62
  Press(1010);                       // CANCEL
  EXPECT_EQ(TopDialogTemplate(), 0);
  // Item 57 is the maximum and 58 the minimum; the edits to 99 and 1 are dropped with the dialog.
  EXPECT_FALSE(Pending(57));
  EXPECT_FALSE(Pending(58));
}

TEST_F(UnloadDialogTest, TheButtonsWarnOnceAProgramRun) {
  Open(11, 10);
  // The warning comes when the step makes the limits meet. Answering No to it still leaves the
  // maximum at 10.
  Press(1301);  // 10 and 10
  ui::MessageBoxInfo box;
  ASSERT_TRUE(OpenBox(box));
  EXPECT_EQ(box.caption, u" ERROR SETTING MAX / MIN UNLOAD RATES");
  Answer(u"No");
  EXPECT_EQ(ItemText(1147), u"10");
  // The maximum is now below the minimum, and the button still lets it through without a box.
  Press(1301);  // 9 and 10: no second warning
  EXPECT_FALSE(OpenBox(box));
  EXPECT_EQ(ItemText(1147), u"9");
}

TEST_F(UnloadDialogTest, AcceptWithEqualLimitsAnsweredNoSendsNothing) {
  // Equal limits are already there on opening, so it is ACCEPT and not a step that raises the
  // question.
  Open(50, 50);
  Press(1008);
  ui::MessageBoxInfo box;
  ASSERT_TRUE(OpenBox(box));
  EXPECT_NE(box.text.find(u"Pressing NO will not change the previous settings."),
            std::u16string::npos);
  Answer(u"No");
  EXPECT_EQ(TopDialogTemplate(), 0);
  EXPECT_FALSE(Pending(57));
  EXPECT_FALSE(Pending(58));
}

TEST_F(UnloadDialogTest, AcceptWithEqualLimitsAnsweredYesSendsTheDefaults) {
  Open(50, 50);
  Press(1008);
  Answer(u"Yes");
  EXPECT_EQ(TopDialogTemplate(), 0);
  EXPECT_TRUE(Pending(57));
  EXPECT_TRUE(Pending(58));
  // The defaults replace both limits: 0x0050 is 80 percent and 0x000A is 10.
  EXPECT_EQ(Requested(206), 0x00);
  EXPECT_EQ(Requested(207), 0x50);
  EXPECT_EQ(Requested(208), 0x00);
  EXPECT_EQ(Requested(209), 0x0A);
}

TEST_F(UnloadDialogTest, AcceptSendsOnlyTheLimitThatChanged) {
  Open(80, 10);
  Press(1300);
  Press(1008);
  EXPECT_TRUE(Pending(57));
  EXPECT_EQ(Requested(207), 81);
  // The minimum is still the 10 it opened with, so no request is made for it.
  EXPECT_FALSE(Pending(58));
}

// --- The plenum temperature manager ---

TEST(ManagerStepTest, IndexesWrapBothWays) {
  // Bits 3 to 5 of the mode byte hold the time index and bits 0 to 2 the step index; bit 7 is the
  // on switch. 0xB8 has time index 7, which wraps to 0 and leaves 0x80. Each function must leave
  // the other's bits as they are: 0x13 becomes 0x14 with time index 2 kept.
  EXPECT_EQ(setup::StepTimeIndex(0xB8, 1), 0x80);   // 240 -> 15, on kept
  EXPECT_EQ(setup::StepTimeIndex(0x05, -1), 0x3D);  // 15 -> 240, step kept
  EXPECT_EQ(setup::StepStepIndex(0x00, -1), 0x07);  // Select -> 25
  EXPECT_EQ(setup::StepStepIndex(0x87, 1), 0x80);
  EXPECT_EQ(setup::StepStepIndex(0x13, 1), 0x14);
}

class ManagerDialogTest : public SetupFixture {
 protected:
  void Open(int mode) {
    StartPanel();
    SetStatus(f::kPlenumManagerMode, mode);
    OpenSetupMenu();
    Press(36975);
    ASSERT_EQ(TopDialogTemplate(), setup::kPlenumManagerTemplate);
  }
};

TEST_F(ManagerDialogTest, ButtonsEditTheModeAndAcceptSendsIt) {
  Open(0x38);  // off, 240 minutes, Select
  EXPECT_EQ(ItemText(1146), u"240 " + lang::GetText(17));
  EXPECT_EQ(ItemText(1147), u"Select   \u00B0F");
  EXPECT_TRUE(ItemChecked(1306));
  Press(1307);  // time INCREASE: 15
  Press(1046);  // step DECREASE: 25
  Press(1304);  // on
  EXPECT_EQ(ItemText(1146), u"15  " + lang::GetText(17));
  EXPECT_EQ(ItemText(1147), u"25       \u00B0F");
  EXPECT_TRUE(ItemChecked(1305));
  EXPECT_FALSE(ItemChecked(1306));
  Press(1008);
  EXPECT_TRUE(Pending(20));
  // Time index 0, step index 7 and the on bit: 0x00 + 0x07 + 0x80.
  EXPECT_EQ(Requested(50), 0x87);
}

TEST_F(ManagerDialogTest, CancelAndAnUnchangedAcceptSendNothing) {
  Open(0x9A);
  Press(1304);
  Press(1010);  // CANCEL
  EXPECT_FALSE(Pending(20));
  // The setup menu is still open beneath, so its button opens the dialog again without a new start
  // of the panel.
  Press(36975);
  Press(1008);  // ACCEPT, nothing changed
  // ACCEPT makes no request when the mode is the one the dialog opened with.
  EXPECT_FALSE(Pending(20));
}

}  // namespace
}  // namespace setup_test
