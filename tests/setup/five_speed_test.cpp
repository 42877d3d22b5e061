// The five-speed moisture control setup: the steps of the bands and speeds
// in both schemes, the rows the operator reads, and that only ACCEPT sends
// the offsets that changed.
#include <gtest/gtest.h>

#include <string>

#include "link/setting_editor.h"
#include "setup/five_speed_setup.h"
#include "setup/menu_targets.h"
#include "setup_fixture.h"

namespace setup_test {
namespace {

using setup::FiveSpeedOffsets;
using setup::FiveSpeedSelection;
constexpr auto kOuter = FiveSpeedSelection::kOuter;
constexpr auto kInner = FiveSpeedSelection::kInner;

// The four offsets stand in the order outer band, inner band, outer speed, inner speed, in both
// the from and to lists. StepSpeed takes no scheme, so the moisture field has no effect in rows
// where band is false.
struct StepCase {
  std::string name;
  bool band;  // left column, else right
  FiveSpeedSelection selection;
  bool moisture;
  bool up;
  FiveSpeedOffsets from;
  FiveSpeedOffsets to;
};

class StepTest : public ::testing::TestWithParam<StepCase> {};

// The whole set of offsets is compared, not just the one being stepped, so a step that drags a
// neighbouring value along fails too. A refused step is written as a row whose from and to are
// equal.
TEST_P(StepTest, OneStepKeepsTheBounds) {
  const StepCase& c = GetParam();
  FiveSpeedOffsets o = c.from;
  if (c.band) {
    setup::StepBand(o, c.selection, c.moisture, c.up);
  } else {
    setup::StepSpeed(o, c.selection, c.up);
  }
  EXPECT_EQ(o, c.to);
}

// The two speeds limit each other differently. Going down, the outer speed stops one above the
// inner: with an inner speed of 4 it goes from 6 to 5 and then stays. Going up, the inner speed
// may end one above the outer: with an outer speed of 5 it goes from 5 to 6 and then stays. At 10
// and 10 the inner speed stays as well, so its own maximum of 10 wins over that allowance.
INSTANTIATE_TEST_SUITE_P(
    Steps, StepTest,
    ::testing::Values(
        // Outer band: up to 30 (moisture) or 5 (temperature).
        StepCase{"outer_band_up_moisture", true, kOuter, true, true, {29, 3, 6, 3}, {30, 3, 6, 3}},
        StepCase{"outer_band_top_moisture", true, kOuter, true, true, {30, 3, 6, 3}, {30, 3, 6, 3}},
        StepCase{
            "outer_band_top_temperature", true, kOuter, false, true, {5, 1, 6, 3}, {5, 1, 6, 3}},
        StepCase{
            "outer_band_up_temperature", true, kOuter, false, true, {4, 1, 6, 3}, {5, 1, 6, 3}},
        // Outer band down: only above the inner band and above 3 / 2.
        StepCase{"outer_band_equal_inner", true, kOuter, true, false, {5, 5, 6, 3}, {5, 5, 6, 3}},
        StepCase{"outer_band_down", true, kOuter, true, false, {6, 5, 6, 3}, {5, 5, 6, 3}},
        StepCase{
            "outer_band_floor_moisture", true, kOuter, true, false, {3, 1, 6, 3}, {3, 1, 6, 3}},
        StepCase{
            "outer_band_floor_temperature", true, kOuter, false, false, {2, 1, 6, 3}, {2, 1, 6, 3}},
        StepCase{
            "outer_band_down_temperature", true, kOuter, false, false, {3, 1, 6, 3}, {2, 1, 6, 3}},
        // Inner band up: below the outer band and below 6 / 2.
        StepCase{"inner_band_up", true, kInner, true, true, {6, 3, 6, 3}, {6, 4, 6, 3}},
        StepCase{"inner_band_reaches_outer", true, kInner, true, true, {4, 4, 6, 3}, {4, 4, 6, 3}},
        StepCase{"inner_band_top_moisture", true, kInner, true, true, {10, 6, 6, 3}, {10, 6, 6, 3}},
        StepCase{
            "inner_band_top_temperature", true, kInner, false, true, {5, 2, 6, 3}, {5, 2, 6, 3}},
        StepCase{"inner_band_floor", true, kInner, true, false, {6, 1, 6, 3}, {6, 1, 6, 3}},
        // A value from the dryer beyond the bounds is not corrected.
        StepCase{"outer_band_beyond_stays", true, kOuter, true, true, {40, 3, 6, 3}, {40, 3, 6, 3}},
        StepCase{"outer_band_beyond_comes_down",
                 true,
                 kOuter,
                 true,
                 false,
                 {40, 3, 6, 3},
                 {39, 3, 6, 3}},
        // Speeds.
        StepCase{"outer_speed_top", false, kOuter, true, true, {6, 3, 30, 3}, {6, 3, 30, 3}},
        StepCase{"outer_speed_up", false, kOuter, false, true, {6, 3, 29, 3}, {6, 3, 30, 3}},
        StepCase{
            "outer_speed_one_above_inner", false, kOuter, true, false, {6, 3, 5, 4}, {6, 3, 5, 4}},
        StepCase{"outer_speed_down", false, kOuter, true, false, {6, 3, 6, 4}, {6, 3, 5, 4}},
        StepCase{"outer_speed_floor", false, kOuter, true, false, {6, 3, 3, 1}, {6, 3, 3, 1}},
        StepCase{"inner_speed_at_max", false, kInner, true, true, {6, 3, 10, 10}, {6, 3, 10, 10}},
        StepCase{
            "inner_speed_ends_one_above", false, kInner, true, true, {6, 3, 5, 5}, {6, 3, 5, 6}},
        StepCase{"inner_speed_above_outer", false, kInner, true, true, {6, 3, 5, 6}, {6, 3, 5, 6}},
        StepCase{"inner_speed_down", false, kInner, true, false, {6, 3, 5, 2}, {6, 3, 5, 1}},
        StepCase{"inner_speed_floor", false, kInner, true, false, {6, 3, 5, 1}, {6, 3, 5, 1}}),
    shell_test::CaseName{});

// Bands and the setpoint count in tenths of a percent here, so 6 reads 0.6 and 185 reads 18.5.
// Speeds count in tens: 25 reads 250, and the lower actual values are 250 - 60 = 190 and 250 - 30
// = 220. The last argument is the medium speed that the offsets are checked against. An outer
// offset of 6 equals it and still gives a real value, not zero.
TEST(FiveSpeedTextsTest, MoistureDefaultsSlowTheDryerAboveTheSetpoint) {
  const setup::FiveSpeedRows r =
      setup::FiveSpeedTexts(setup::FiveSpeedDefaults(true), true, 185, 25, 6);
  EXPECT_EQ(r.band, (std::array<std::string, 5>{"+0.6 %", "+0.3 %", "18.5 %", "-0.3 %", "-0.6 %"}));
  EXPECT_EQ(r.offset, (std::array<std::string, 5>{"-60", "-30", "250", "+30", "+60"}));
  EXPECT_EQ(r.actual, (std::array<std::string, 4>{"190", "220", "280", "310"}));
}

// Temperature bands are whole degrees, so the default outer band of 3 reads 3 and the setpoint 110
// is not divided. The speed signs are the mirror image of the moisture scheme: the band above the
// setpoint speeds the roll up by 60, and the actual row therefore runs from 310 down to 190.
TEST(FiveSpeedTextsTest, TemperatureDefaultsReverseTheSigns) {
  const setup::FiveSpeedRows r =
      setup::FiveSpeedTexts(setup::FiveSpeedDefaults(false), false, 110, 25, 6);
  EXPECT_EQ(r.band, (std::array<std::string, 5>{"+3 \u00B0F", "+1 \u00B0F", "110 \u00B0F",
                                                "-1 \u00B0F", "-3 \u00B0F"}));
  EXPECT_EQ(r.offset, (std::array<std::string, 5>{"+60", "+30", "250", "-30", "-60"}));
  EXPECT_EQ(r.actual, (std::array<std::string, 4>{"310", "280", "220", "190"}));
}

// The zero is decided by the last argument, while the other numbers are still worked out from the
// fourth, 25. With an offset of 8 against 7 the outer slow value becomes 0 instead of 250 - 80 =
// 170, and the inner one stays 250 - 30 = 220. The upper side is not affected: 250 + 80 = 330.
TEST(FiveSpeedTextsTest, AnOffsetAboveTheMediumSpeedShowsZeroForTheLowerActual) {
  const FiveSpeedOffsets o{6, 3, 8, 3};
  // medium 7: the outer speed 8 exceeds it, the inner 3 does not.
  const setup::FiveSpeedRows moisture = setup::FiveSpeedTexts(o, true, 185, 25, 7);
  EXPECT_EQ(moisture.actual, (std::array<std::string, 4>{"0", "220", "280", "330"}));
  // The slow side is the last column in this scheme, so the zero has to move there with it.
  const setup::FiveSpeedRows temperature = setup::FiveSpeedTexts(o, false, 110, 25, 7);
  EXPECT_EQ(temperature.actual, (std::array<std::string, 4>{"330", "280", "220", "0"}));
}

// The code shares its byte with other bits: 0x84 has the top bit set and must still count as code
// 4. Comparing the whole byte with 4 would take such a dryer for a temperature one.
TEST(FiveSpeedSchemeTest, OnlyCodeFourIsTheMoistureScheme) {
  EXPECT_TRUE(setup::IsMoistureScheme(4));
  EXPECT_TRUE(setup::IsMoistureScheme(0x84));
  EXPECT_FALSE(setup::IsMoistureScheme(5));
  EXPECT_FALSE(setup::IsMoistureScheme(1));
}

// Items and controls of the dialog.
constexpr int kOuterBandItem = 63;
// Items 63 to 66 belong to the request bytes 226 to 229 in the same order: outer band, inner band,
// outer speed, inner speed. The tests check an item for whether something is sent and its byte for
// what is sent.
constexpr int kInnerBandItem = 64;
constexpr int kOuterSpeedItem = 65;
constexpr int kInnerSpeedItem = 66;
// From here on the numbers are dialog controls, not link items. The step buttons act on whichever
// pair is selected, which is why there is no separate button for outer and inner.
constexpr int kBandInc = 1242;
constexpr int kSpeedDec = 3;
constexpr int kSpeedInc = 1243;
constexpr int kSelect = 1244;
constexpr int kDefaults = 1246;
constexpr int kAccept = 1245;
constexpr int kPositiveOuterBand = 1151;
constexpr int kPositiveInnerBand = 1152;

class FiveSpeedDialogTest : public SetupFixture {
 protected:
  // The dialog opened through the menus' opener over a dryer that reports
  // `scheme` and the offsets {8, 2, 7, 4}.
  void Open(int scheme) {
    // An ASSERT in a helper leaves only the helper. The test body goes on after a failure here, so
    // later failures in the same test may just follow from this one.
    ASSERT_TRUE(root_.InstallEnglish());
    // The selection outlives the dialog, so an earlier test could leave the inner pair selected.
    // Without the reset, the first band press of a test might then move the wrong offset.
    setup::ResetFiveSpeedSelection();
    shell::PlugIns p;
    p.dialogs[shell::ShellDialog::kFiveSpeedSetup] = setup::ServeFiveSpeedSetup;
    Start(std::move(p));
    SetStatus(f::kMcState, scheme);
    // The four offsets lie side by side in the status block, followed by a fifth byte, here 25.
    // The loop relies on that layout and writes them from the start of the block onwards.
    const std::array<int, 5> band = {8, 2, 7, 4, 25};
    for (int i = 0; i < 5; ++i) {
      state_.link.status.WriteByte(f::kMcStatus.offset + i, static_cast<std::uint8_t>(band[i]));
    }
    SetStatus(f::kMrSpeedMed, 10);
    Reopen();
  }
  // Opened as the continuous flow setup opens it: through the menus'
  // opener.
  void Reopen() {
    H().Start([] { setup::OpenMenuDialog(setup::kFiveSpeedSetup, shell::MainWindow()); });
    H().Settle();
    ASSERT_EQ(TopDialogTemplate(), setup::kFiveSpeedSetup);
  }
  // ACCEPT must also close the dialog, where 0 means that none is open. Tests that call Reopen
  // afterwards depend on this.
  void Accept() {
    Press(kAccept);
    H().Settle();
    ASSERT_EQ(TopDialogTemplate(), 0);
  }
  bool AnyPending() {
    for (int item : {kOuterBandItem, kInnerBandItem, kOuterSpeedItem, kInnerSpeedItem}) {
      if (Pending(item)) return true;
    }
    return false;
  }
};

// The dialog works on its own copy, which starts at {8, 2, 7, 4}. The two presses make it {9, 2,
// 6, 4}, and the text follows at once while the link stays untouched. ACCEPT then compares each
// offset with its start, so only items 63 and 65 go out.
TEST_F(FiveSpeedDialogTest, NothingGoesOutBeforeAcceptAndOnlyTheChangedOffsetsThen) {
  Open(4);
  EXPECT_EQ(ItemText(kPositiveOuterBand), u"+0.8 %");
  Press(kBandInc);   // outer band 9
  Press(kSpeedDec);  // outer speed 6
  EXPECT_EQ(ItemText(kPositiveOuterBand), u"+0.9 %");
  EXPECT_FALSE(AnyPending()) << "nothing is sent before ACCEPT";
  Accept();
  EXPECT_TRUE(Pending(kOuterBandItem));
  EXPECT_EQ(Requested(226), 9);
  EXPECT_TRUE(Pending(kOuterSpeedItem));
  EXPECT_EQ(Requested(228), 6);
  EXPECT_FALSE(Pending(kInnerBandItem));
  EXPECT_FALSE(Pending(kInnerSpeedItem));
}

TEST_F(FiveSpeedDialogTest, AcceptWithoutChangesSendsNothing) {
  Open(5);
  Accept();
  EXPECT_FALSE(AnyPending());
}

TEST_F(FiveSpeedDialogTest, DefaultsOfTheTemperatureSchemeGoOutOnAccept) {
  Open(5);
  // The defaults replace the working values only. The text changes from the reported 8 to 3
  // straight away, but the dryer hears nothing until ACCEPT.
  Press(kDefaults);
  EXPECT_EQ(ItemText(kPositiveOuterBand), u"+3 \u00B0F");
  EXPECT_FALSE(AnyPending());
  Accept();
  // {3, 1, 6, 3} against the dryer's {8, 2, 7, 4}: all four differ.
  for (int item : {kOuterBandItem, kInnerBandItem, kOuterSpeedItem, kInnerSpeedItem}) {
    EXPECT_TRUE(Pending(item)) << "item " << item;
  }
  EXPECT_EQ(Requested(226), 3);
  EXPECT_EQ(Requested(227), 1);
  EXPECT_EQ(Requested(228), 6);
  EXPECT_EQ(Requested(229), 3);
}

TEST_F(FiveSpeedDialogTest, TheSelectionSurvivesReopening) {
  Open(4);
  Press(kSelect);  // the inner pair
  Accept();
  Reopen();
  // The press shows which pair is selected: had the selection gone back to the outer pair, the
  // outer band would now read 0.9 and the inner one still 0.2.
  Press(kBandInc);  // inner band 3, the outer stays 8
  EXPECT_EQ(ItemText(kPositiveInnerBand), u"+0.3 %");
  EXPECT_EQ(ItemText(kPositiveOuterBand), u"+0.8 %");
  Press(kSpeedInc);  // inner speed 5
  Accept();
  EXPECT_FALSE(Pending(kOuterBandItem));
  EXPECT_TRUE(Pending(kInnerBandItem));
  EXPECT_EQ(Requested(227), 3);
  EXPECT_TRUE(Pending(kInnerSpeedItem));
  EXPECT_EQ(Requested(229), 5);
}

TEST_F(FiveSpeedDialogTest, APendingRequestIsTheStartNotTheDryersOldValue) {
  Open(4);
  Accept();
  // Another request for the outer band is on its way; the dryer still
  // reports 8.
  f::CommitValue(state_.link, f::kMcStatus, 12, 0);
  Reopen();
  EXPECT_EQ(ItemText(kPositiveOuterBand), u"+1.2 %");
  // No button was pressed, so this ACCEPT must leave the waiting 12 in place. Falling back on the
  // reported 8 would undo a request that the dryer has not answered yet.
  Accept();
  EXPECT_TRUE(Pending(kOuterBandItem));
  EXPECT_EQ(Requested(226), 12);
}

TEST_F(FiveSpeedDialogTest, TheSchemeChosenButNotYetEchoedDecidesTheUnits) {
  Open(4);
  Accept();
  // The status byte still says 4 and only the request says 5. The same band value of 8 must
  // therefore change from +0.8 % to +8 degrees on reopening.
  f::CommitValue(state_.link, f::kMcState, 5);  // the continuous flow setup's choice
  Reopen();
  EXPECT_EQ(ItemText(kPositiveOuterBand), u"+8 \u00B0F");
}

}  // namespace
}  // namespace setup_test
