#include "setup/burner_settings.h"

#include <gtest/gtest.h>

#include <vector>

namespace setup {
namespace {

namespace f = dryer_link;

class BurnerSettingsTest : public testing::Test {
 protected:
  void Status(int offset, std::uint8_t value) { state_.status.WriteByte(offset, value); }
  // The items raised, in item order.
  std::vector<int> PendingItems(int first, int last) const {
    std::vector<int> items;
    for (int n = first; n <= last; ++n) {
      if (state_.pending.IsSet(n)) items.push_back(n);
    }
    return items;
  }

  f::LinkState state_;
};

TEST_F(BurnerSettingsTest, ModesRunInReverseOrderOfTheBytes) {
  // Fan/heater 1 is offset 106 (item 39), fan/heater 6 offset 101 (item 34).
  Status(106, 0x01);
  Status(105, 0x03);
  Status(101, 0xF2);
  BurnerModes modes(state_);
  EXPECT_EQ(modes.Mode(1), BurnerMode::kOnOff);
  EXPECT_EQ(modes.Mode(2), BurnerMode::kAuto);
  EXPECT_EQ(modes.Mode(6), BurnerMode::kNone);
  modes.Select(1);  // ON / OFF -> AUTO
  modes.Accept();
  EXPECT_EQ(PendingItems(34, 39), (std::vector<int>{34, 39}));
  EXPECT_EQ(state_.requested.Get(106), 0x03);
  // None marked goes out as HI / LO; the other bits stay.
  EXPECT_EQ(state_.requested.Get(101), 0xF0);
}

TEST_F(BurnerSettingsTest, SelectCyclesAndTheMarksStayExclusive) {
  BurnerModes modes(state_);
  const std::vector<BurnerMode> cycle = {BurnerMode::kOnOff, BurnerMode::kAuto, BurnerMode::kHiLo,
                                         BurnerMode::kOnOff};
  for (BurnerMode expected : cycle) {
    modes.Select(3);
    EXPECT_EQ(modes.Mode(3), expected);
  }
  // A mark pressed takes over from the one marked; pressed again it clears,
  // and SELECT then leaves the fan/heater without a mode.
  modes.Press(3, BurnerMode::kAuto);
  EXPECT_EQ(modes.Mode(3), BurnerMode::kAuto);
  modes.Press(3, BurnerMode::kAuto);
  EXPECT_EQ(modes.Mode(3), BurnerMode::kNone);
  modes.Select(3);
  EXPECT_EQ(modes.Mode(3), BurnerMode::kNone);
  modes.SetAll(BurnerMode::kAuto);
  for (int n = 1; n <= kFanHeaters; ++n) EXPECT_EQ(modes.Mode(n), BurnerMode::kAuto) << n;
}

TEST_F(BurnerSettingsTest, AcceptSendsOnlyTheFanHeatersThatChanged) {
  for (int offset = 101; offset <= 106; ++offset) Status(offset, 0x04);
  BurnerModes modes(state_);
  modes.Accept();
  EXPECT_TRUE(PendingItems(34, 39).empty());
  modes.Press(4, BurnerMode::kOnOff);  // offset 103, item 36
  modes.Accept();
  EXPECT_EQ(PendingItems(34, 39), (std::vector<int>{36}));
  EXPECT_EQ(state_.requested.Get(103), 0x05);
}

TEST_F(BurnerSettingsTest, DifferentialIsStoredForThePlenumSelectedWhenPressed) {
  for (int offset = 95; offset <= 100; ++offset) Status(offset, 2);
  BurnerDifferentials diffs(state_);
  EXPECT_EQ(diffs.selected(), 1);
  diffs.SelectPlenum(4);
  diffs.SetDifferential(3);
  diffs.SelectPlenum(1);  // a later pick does not move the stored value
  EXPECT_EQ(state_.requested.Get(97), 3);
  EXPECT_EQ(diffs.Differential(4), 3);
  EXPECT_EQ(diffs.Differential(1), 2);
  diffs.SetDifferential(5);
  EXPECT_EQ(state_.requested.Get(100), 5);  // plenum 1 is offset 100
  diffs.Accept();
  // Plenum 4 is item 30, plenum 1 item 33.
  EXPECT_EQ(PendingItems(28, 33), (std::vector<int>{30, 33}));
}

}  // namespace
}  // namespace setup
