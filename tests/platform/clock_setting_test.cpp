/*
 * Checks a clock setting that tries the system clock first and falls back to an offset kept in a
 * file. The system clock is a plain number in the fixture, reached through two callbacks, so every
 * ClockSetting made in one test sees the same time. A restart is played by making a second object
 * and giving it the same offset file. UseOffsetFile comes before Set in each test, since Set needs
 * a place to keep the offset.
 */
#include "platform/clock_setting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/calendar.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A system clock standing still at a known time, whose setting is either
// permitted (it then moves) or refused, as without CAP_SYS_TIME. The
// machine's own clock is never touched.
class ClockSettingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the name must be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/clock_setting_test_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
    offset_file_ = (dir_ / "ClockOffset").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The callbacks hold the fixture's address, not a copy of the time: a change to system_ms_ or
  // may_set_ shows at once in settings already made.
  ClockSetting MakeSetting() {
    return ClockSetting([this] { return system_ms_; },
                        [this](std::int64_t ms) {
                          // Counted before the permission check, so refused attempts are counted
                          // too.
                          ++set_calls_;
                          if (!may_set_) return false;
                          system_ms_ = ms;
                          return true;
                        });
  }

  fs::path dir_;
  std::string offset_file_;
  std::int64_t system_ms_ = ToCalendarMs({2026, 3, 1, 12, 0, 0, 0, 0});
  bool may_set_ = false;
  int set_calls_ = 0;
};

constexpr LocalTime kWanted{2027, 2, 28, 0, 30, 15, 0, 0};

TEST_F(ClockSettingTest, WithoutTheRightAnOffsetIsKeptAcrossRestarts) {
  {
    ClockSetting setting = MakeSetting();
    ASSERT_TRUE(setting.UseOffsetFile(offset_file_));
    ASSERT_TRUE(setting.Set(kWanted));
    EXPECT_EQ(set_calls_, 1) << "the system clock is tried first";
    EXPECT_EQ(ToCalendarMs(setting.Local()), ToCalendarMs(kWanted));
  }
  system_ms_ += 90'000;  // the program restarts a minute and a half later
  ClockSetting restarted = MakeSetting();
  ASSERT_TRUE(restarted.UseOffsetFile(offset_file_));
  const LocalTime now = restarted.Local();
  // The offset is a fixed difference, so the 90 seconds added to the system clock show up in full:
  // 00:30:15 becomes 00:31:45.
  EXPECT_EQ(ToCalendarMs(now), ToCalendarMs(kWanted) + 90'000);
  EXPECT_EQ(now.day_of_week, 0);  // 2027-02-28 is a Sunday
  EXPECT_EQ(now.minute, 31);
}

TEST_F(ClockSettingTest, WithTheRightTheSystemClockIsSetAndNoOffsetKept) {
  {
    ClockSetting setting = MakeSetting();
    ASSERT_TRUE(setting.UseOffsetFile(offset_file_));
    ASSERT_TRUE(setting.Set(kWanted));  // refused: kept as an offset
  }
  // From here the system clock accepts settings, while the offset file from the refused attempt is
  // still on disk.
  may_set_ = true;
  ClockSetting setting = MakeSetting();
  ASSERT_TRUE(setting.UseOffsetFile(offset_file_));
  // The weekday, 2 for Tuesday, must be right because the whole struct is compared below.
  const LocalTime later{2027, 6, 1, 8, 0, 0, 0, 2};
  ASSERT_TRUE(setting.Set(later));
  EXPECT_EQ(system_ms_, ToCalendarMs(later));
  EXPECT_EQ(setting.offset(), 0);
  EXPECT_EQ(setting.Local(), later);
  // The old offset must not come back on top of the set system clock.
  ClockSetting restarted = MakeSetting();
  (void)restarted.UseOffsetFile(offset_file_);
  EXPECT_EQ(restarted.Local(), later);
}

TEST_F(ClockSettingTest, InvalidDateIsRefusedAndChangesNothing) {
  ClockSetting setting = MakeSetting();
  ASSERT_TRUE(setting.UseOffsetFile(offset_file_));
  ASSERT_TRUE(setting.Set(kWanted));
  // The temporary stream lives until the end of the full expression, long enough for the iterators
  // to read its buffer.
  const std::string kept =
      std::string(std::istreambuf_iterator<char>(std::ifstream(offset_file_).rdbuf()), {});
  const LocalTime invalid[] = {
      {2026, 2, 30, 10, 0, 0, 0, 0},
      {2026, 13, 1, 10, 0, 0, 0, 0},
      {2026, 4, 31, 10, 0, 0, 0, 0},
      {2026, 1, 1, 24, 0, 0, 0, 0},
  };
  for (const LocalTime& t : invalid) EXPECT_EQ(setting.Set(t).code(), kErrorInvalidParameter);
  // Still the one attempt made for kWanted: an invalid date must be turned away before the system
  // clock is tried.
  EXPECT_EQ(set_calls_, 1);
  EXPECT_EQ(ToCalendarMs(setting.Local()), ToCalendarMs(kWanted));
  std::ifstream in(offset_file_);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kept);
}

TEST_F(ClockSettingTest, OffsetThatCannotBeKeptIsRefused) {
  ClockSetting setting = MakeSetting();
  (void)setting.UseOffsetFile((dir_ / "missing" / "ClockOffset").string());
  // The parent folder does not exist, so the offset cannot be written. Set must then fail and
  // leave the time alone, as the setting would be lost at the next restart.
  EXPECT_EQ(setting.Set(kWanted).code(), kErrorFileNotFound);
  EXPECT_EQ(setting.offset(), 0);
  EXPECT_EQ(ToCalendarMs(setting.Local()), system_ms_);
}

TEST_F(ClockSettingTest, DamagedOffsetFileMeansSystemTime) {
  // Nothing at all, digits with a letter behind them, no digits, and a number too large for 64
  // bits.
  for (const char* content : {"", "12x\n", "abc", "99999999999999999999999\n"}) {
    std::ofstream(offset_file_, std::ios::trunc) << content;
    ClockSetting setting = MakeSetting();
    EXPECT_EQ(setting.UseOffsetFile(offset_file_).code(), kErrorInvalidData) << content;
    EXPECT_EQ(setting.offset(), 0) << content;
  }
  // A negative offset is valid: 3600000 ms is one hour, which takes 12:00 back to 11:00.
  std::ofstream(offset_file_, std::ios::trunc) << "-3600000\n";
  ClockSetting setting = MakeSetting();
  EXPECT_TRUE(setting.UseOffsetFile(offset_file_));
  EXPECT_EQ(setting.Local().hour, 11);
}

}  // namespace
}  // namespace platform
