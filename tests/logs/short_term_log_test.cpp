/*
 * Checks how the short-term log spreads its samples over at most two files and reads them back as
 * one sequence. The fixture lays down files with consecutively numbered records, a test then
 * appends, counts, reads or clears, and the outcome is judged by file names, sizes and record
 * numbers. A full file holds 144 records of 18 bytes, 2592 in all. Three files are a state of
 * their own: an append writes nothing, and the next read deletes them.
 */
#include "logs/short_term_log.h"

#include <gtest/gtest.h>

#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "logs/log_fixture.h"

namespace logs_test {
namespace {

using logs::Sample;

constexpr char kFolder[] = "\\Hard Disk\\ShortTermDataLog";
constexpr char kPattern[] = "\\Hard Disk\\ShortTermDataLog\\DATA_LOG_24HR*.DAT";
// Later than the days 10 to 12 that MakeFiles puts in the names of up to three files, so a file
// made by an append also sorts last by name.
const platform::LocalTime kNow{2026, 12, 16, 14, 5, 9};

Sample Numbered(int k) {
  Sample s{};
  s[0] = static_cast<std::uint8_t>(k >> 8);
  s[1] = static_cast<std::uint8_t>(k);
  return s;
}

class ShortTermLogTest : public LogFixture {
 protected:
  // The number is the second digit of the day, so 0 gives 26_12_10; it must stay a single digit
  // for the name to keep its form.
  std::string FileName(int n) const {
    return std::string(kFolder) + "\\DATA_LOG_24HR26_12_1" + std::to_string(n) + "_00_00_00.DAT";
  }
  // Files of the given record counts, oldest first.
  void MakeFiles(const std::vector<int>& counts, int first = 0) {
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(fs_.CreateFolder(kFolder).ok());
    for (std::size_t i = 0; i < counts.size(); ++i) {
      WriteRecords(FileName(static_cast<int>(i)), counts[i], logs::kSampleBytes, first);
      // Carries the numbering over to the next file: counts {144, 3} give records 0 to 143 and
      // then 144 to 146, so a read across both files can be checked as one run.
      first += counts[i];
    }
  }
  std::vector<std::uint64_t> Sizes() const {
    std::vector<std::uint64_t> sizes;
    for (const auto& f : Files(kPattern)) sizes.push_back(f.size);
    return sizes;
  }
  // Returns the numbers of the records read, in the order ReadSamples delivered them. The raw
  // result goes to `returned`, because an error and an empty log both give an empty list here.
  std::vector<int> Read(int count, int skip, int* returned = nullptr) {
    std::vector<Sample> out(count);
    const int got = logs::ReadSamples(fs_, out, skip);
    if (returned) *returned = got;
    // Keeps the span below inside `out`: a negative or too large result would make it cover memory
    // outside the buffer.
    if (got < 0 || got > count) return {};
    std::span<const std::uint8_t> bytes(out.data()->data(), got * logs::kSampleBytes);
    return Numbers(bytes, logs::kSampleBytes);
  }
};

TEST_F(ShortTermLogTest, FirstSampleMakesTheFolderAndAFileNamedForNow) {
  ASSERT_FALSE(fs_.IsFolder(kFolder));
  ASSERT_TRUE(logs::AppendSample(fs_, Numbered(7), kNow));
  const auto files = Files(kPattern);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].name, "DATA_LOG_24HR26_12_16_14_05_09.DAT");
  EXPECT_EQ(Read(8, 0), std::vector<int>{7});
}

// Which file takes the next sample, by the records the files hold (oldest
// first): sizes after the append.
struct RotationCase {
  const char* name;
  std::vector<int> before;
  std::vector<std::uint64_t> after;
};

void PrintTo(const RotationCase& c, std::ostream* os) {
  *os << c.name;
}

class ShortTermRotation : public ShortTermLogTest,
                          public ::testing::WithParamInterface<RotationCase> {};

TEST_P(ShortTermRotation, NextSampleGoesWhereTheRulesSay) {
  MakeFiles(GetParam().before);
  const bool written = logs::AppendSample(fs_, Numbered(999), kNow);
  // Three files are the one state in which the append is expected to report failure.
  EXPECT_EQ(written, GetParam().before.size() < 3);
  EXPECT_EQ(Sizes(), GetParam().after);
}

// An append adds 18 bytes to a file with room: 3 records are 54 bytes and become 72, 10 records
// are 180 and become 198. When no file has room, a new one starts at 18 bytes, and with two full
// files the older is removed first.
INSTANTIATE_TEST_SUITE_P(
    Files, ShortTermRotation,
    ::testing::Values(RotationCase{"OneShortFileTakesIt", {3}, {72}},
                      RotationCase{"AFileOf2592BytesIsFull", {144}, {2592, 18}},
                      RotationCase{"TheFirstOfTwoWithRoom", {10, 144}, {198, 2592}},
                      RotationCase{"TheSecondWhenTheFirstIsFull", {144, 10}, {2592, 198}},
                      RotationCase{"BothFullTheOlderGoes", {144, 144}, {2592, 18}},
                      RotationCase{"ThreeFilesNothingIsWritten", {1, 1, 1}, {18, 18, 18}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShortTermLogTest, BothFullDeletesTheOlderByCreationTime) {
  MakeFiles({144, 144});
  ASSERT_TRUE(logs::AppendSample(fs_, Numbered(999), kNow));
  // Both files hold 2592 bytes, so sizes cannot tell which one went; the names can.
  EXPECT_FALSE(fs_.Exists(FileName(0)));
  EXPECT_TRUE(fs_.Exists(FileName(1)));
}

TEST_F(ShortTermLogTest, SampleCountSumsTwoFilesAndCapsAt144) {
  EXPECT_EQ(logs::SampleCount(fs_), 0);
  MakeFiles({144, 50});  // 2592 and 900 bytes
  // 144 and 50 records add up to 194, which is held at 144.
  EXPECT_EQ(logs::SampleCount(fs_), 144);
}

TEST_F(ShortTermLogTest, SampleCountOfOneFile) {
  MakeFiles({50});
  EXPECT_EQ(logs::SampleCount(fs_), 50);
}

// Reads across the two files: older then newer, numbered consecutively.
struct ReadCase {
  const char* name;
  std::vector<int> files;  // records, oldest first
  int count;
  int skip;
  std::vector<int> expected;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.name;
}

class ShortTermRead : public ShortTermLogTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ShortTermRead, ReturnsTheNewestRecordsOldestFirst) {
  MakeFiles(GetParam().files);
  // Starts at a value that a correct read never gives, so the NoFile row also needs a real 0.
  int returned = -1;
  EXPECT_EQ(Read(GetParam().count, GetParam().skip, &returned), GetParam().expected);
  EXPECT_EQ(returned, static_cast<int>(GetParam().expected.size()));
}

// The first record expected is the total less skip less count, not below 0. {144, 3} with skip 2
// gives 147 - 2 - 8 = 137, taking seven records from the older file and one from the newer. With
// skip 5 the window is 134 to 141 and lies wholly in the older file. A skip of 30 in 20 records is
// held so that the window starts at 0.
INSTANTIATE_TEST_SUITE_P(
    Windows, ShortTermRead,
    ::testing::Values(ReadCase{"NoFile", {}, 8, 0, {}},
                      ReadCase{"OneFileNewest", {20}, 8, 0, Consecutive(12, 8)},
                      ReadCase{"OneFileSkipped", {20}, 8, 3, Consecutive(9, 8)},
                      ReadCase{"OneFileSkipHeldToTheStart", {20}, 8, 30, Consecutive(0, 8)},
                      ReadCase{"ShortFileReadWhole", {5}, 8, 2, Consecutive(0, 5)},
                      ReadCase{"FivePlusThreeAcrossFiles", {144, 3}, 8, 0, Consecutive(139, 8)},
                      ReadCase{"AcrossFilesSkipped", {144, 3}, 8, 2, Consecutive(137, 8)},
                      ReadCase{"AllFromTheOlder", {144, 3}, 8, 5, Consecutive(134, 8)},
                      ReadCase{"AllFromTheNewer", {144, 30}, 8, 4, Consecutive(162, 8)},
                      ReadCase{"ShortOlderPackedTogether", {2, 3}, 8, 0, Consecutive(0, 5)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShortTermLogTest, ThreeFilesAreDeletedByTheNextRead) {
  MakeFiles({4, 4, 4});
  // The read that finds three files returns nothing and clears them away, which leaves the log
  // ready for a fresh start.
  EXPECT_EQ(Read(8, 0), std::vector<int>{});
  EXPECT_TRUE(Files(kPattern).empty());
}

TEST_F(ShortTermLogTest, ACutRecordIsOverwrittenAndNeverRead) {
  ASSERT_TRUE(fs_.CreateFolder(kFolder).ok());
  WriteRecords(FileName(0), 3, logs::kSampleBytes, 0, /*extra=*/7);
  EXPECT_EQ(Read(8, 0), Consecutive(0, 3));
  ASSERT_TRUE(logs::AppendSample(fs_, Numbered(3), kNow));
  // The file began with 54 bytes of whole records and 7 stray ones. Writing at 54 gives 72 bytes;
  // writing at the end would give 79 and shift every later record.
  EXPECT_EQ(SizeOf(FileName(0)), 4 * logs::kSampleBytes);
  EXPECT_EQ(Read(8, 0), Consecutive(0, 4));
}

TEST_F(ShortTermLogTest, ClearDeletesBothFiles) {
  MakeFiles({144, 3});
  logs::ClearShortTermLog(fs_);
  EXPECT_TRUE(Files(kPattern).empty());
  EXPECT_EQ(logs::SampleCount(fs_), 0);
}

}  // namespace
}  // namespace logs_test
