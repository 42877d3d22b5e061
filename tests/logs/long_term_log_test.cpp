/*
 * Checks appending to and measuring the long-term log through the file system held by the fixture.
 * Each appended record carries its number in its first two bytes, so reading the file back shows
 * which records are stored and in what order. Cases that need an existing file create the folder
 * first, write the file, then compare the call's result, the reported percentage and the stored
 * contents.
 */
#include "logs/long_term_log.h"

#include <gtest/gtest.h>

#include <ostream>

#include "logs/log_fixture.h"

namespace logs_test {
namespace {

using logs::AppendResult;

// The number goes in high byte first, so 258 becomes 1, 2; the other bytes stay zero.
shell::LongTermRecord Numbered(int k) {
  shell::LongTermRecord r{};
  r[0] = static_cast<std::uint8_t>(k >> 8);
  r[1] = static_cast<std::uint8_t>(k);
  return r;
}

struct FillCase {
  std::uint64_t size;
  int percent;
};

// GoogleTest finds this overload by argument-dependent lookup and shows its text for a parameter
// instead of the struct's raw bytes.
void PrintTo(const FillCase& c, std::ostream* os) {
  *os << c.size << " bytes";
}

class FillLevel : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillLevel, IsTheTruncatedShareOfFiveMebibytes) {
  EXPECT_EQ(logs::FillPercent(GetParam().size), GetParam().percent);
}

// One percent of 5242880 bytes is 52428.8, so 52428 still truncates to 0 and 52429 is the first
// size to give 1. In the same way 71 % begins at 3722444.8. The 6000000 row expects sizes past the
// limit to be held at 100.
INSTANTIATE_TEST_SUITE_P(Sizes, FillLevel,
                         ::testing::Values(FillCase{0, 0}, FillCase{52428, 0}, FillCase{52429, 1},
                                           FillCase{3670016, 70},  // exactly 70 %: no warning
                                           FillCase{3722444, 70}, FillCase{3722445, 71},
                                           FillCase{5242879, 99}, FillCase{5242880, 100},
                                           FillCase{6000000, 100}));

class LongTermLogTest : public LogFixture {
 protected:
  // A file that cannot be read gives an empty list, not a failure, so tests that care whether it
  // exists check that separately.
  std::vector<int> Stored() {
    auto bytes = fs_.ReadWholeFile(logs::kLongTermFile);
    return bytes ? Numbers(*bytes, 16) : std::vector<int>{};
  }
};

TEST_F(LongTermLogTest, AppendMakesFolderAndFileAndAddsRecords) {
  // Starts at a value that is no fill level, so the check at the end shows that the call filled it
  // in.
  int percent = -1;
  EXPECT_EQ(logs::LongTermAppend(fs_, Numbered(1), true, percent), AppendResult::kWritten);
  EXPECT_EQ(logs::LongTermAppend(fs_, Numbered(2), true, percent), AppendResult::kWritten);
  EXPECT_EQ(Stored(), Consecutive(1, 2));
  EXPECT_EQ(percent, 0);
}

TEST_F(LongTermLogTest, NothingIsWrittenWhileTheDryerDoesNotDischarge) {
  ASSERT_TRUE(fs_.CreateFolder(logs::kLongTermFolder).ok());
  WriteRecords(logs::kLongTermFile, 2, 16);
  int percent = -1;
  EXPECT_EQ(logs::LongTermAppend(fs_, Numbered(9), false, percent), AppendResult::kNotActive);
  // The level is reported even when the record is refused: 32 bytes truncate to 0 %.
  EXPECT_EQ(percent, 0);
  EXPECT_EQ(Stored(), Consecutive(0, 2));
}

TEST_F(LongTermLogTest, AFileOfFiveMebibytesIsFull) {
  ASSERT_TRUE(fs_.CreateFolder(logs::kLongTermFolder).ok());
  ASSERT_TRUE(
      fs_.WriteWholeFile(logs::kLongTermFile, std::vector<std::uint8_t>(logs::kLongTermLimit))
          .ok());
  int percent = -1;
  EXPECT_EQ(logs::LongTermAppend(fs_, Numbered(9), true, percent), AppendResult::kFull);
  EXPECT_EQ(percent, 100);
  EXPECT_EQ(SizeOf(logs::kLongTermFile), logs::kLongTermLimit);
}

TEST_F(LongTermLogTest, ACutRecordIsOverwritten) {
  ASSERT_TRUE(fs_.CreateFolder(logs::kLongTermFolder).ok());
  // Three records and 5 stray bytes make 53 bytes. The new record must start at 48, the last whole
  // boundary, so the file ends at 64 bytes and not at 69.
  WriteRecords(logs::kLongTermFile, 3, 16, 0, /*extra=*/5);
  int percent = -1;
  EXPECT_EQ(logs::LongTermAppend(fs_, Numbered(3), true, percent), AppendResult::kWritten);
  EXPECT_EQ(Stored(), Consecutive(0, 4));
  EXPECT_EQ(SizeOf(logs::kLongTermFile), 64u);
}

TEST_F(LongTermLogTest, WithoutTheDiskTheFileCannotBeOpened) {
  ASSERT_TRUE(fs_.RemoveFolderTree("\\Hard Disk").ok());
  int percent = -1;
  EXPECT_EQ(logs::LongTermAppend(fs_, Numbered(1), true, percent), AppendResult::kOpenFailed);
  // -1 keeps a failed measurement apart from 0, the result for an empty file.
  EXPECT_EQ(logs::MeasureLongTerm(fs_), -1);
}

TEST_F(LongTermLogTest, MeasuringMakesTheFolderAndTheFileWhenMissing) {
  EXPECT_EQ(logs::MeasureLongTerm(fs_), 0);
  EXPECT_TRUE(fs_.Exists(logs::kLongTermFile));
  EXPECT_EQ(SizeOf(logs::kLongTermFile), 0u);
}

TEST(LongTermCopyName, CarriesTheDateAndTime) {
  EXPECT_EQ(logs::LongTermCopyName({2026, 3, 7, 9, 4, 2}), "LongTermDataLog26_03_07_09_04_02.DAT");
}

}  // namespace
}  // namespace logs_test
