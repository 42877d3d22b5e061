/*
 * Checks the graph log: where an appended record goes, how many pages are on disk, and which
 * records a window of the graph reads. The fixture writes files of 18-byte records numbered on
 * from one file to the next, so a gap, a repeat or a shift in a window shows up as a wrong number.
 * Appending and reading share the same files, and the last test uses both to show that a cut
 * record does no harm.
 */
#include "logs/graph_log.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "logs/log_fixture.h"

namespace logs_test {
namespace {

constexpr char kFolder[] = "\\Hard Disk\\GraphDataLog";
constexpr char kPattern[] = "\\Hard Disk\\GraphDataLog\\GRAPH_DATA_LOG_24HR*.DAT";
// This is 24 pages of 360 records, or 155520 bytes at 18 bytes a record.
constexpr int kFull = 8640;  // records of a full file
const platform::LocalTime kNow{2026, 12, 16, 14, 5, 9};

class GraphLogTest : public LogFixture {
 protected:
  // n becomes the last digit of the day, 10 to 19 December, so it must stay within 0 to 9, and a
  // higher n means a newer file. kNow, on the 16th, is later than the files made here, whose n
  // goes up to 2.
  std::string FileName(int n) const {
    return std::string(kFolder) + "\\GRAPH_DATA_LOG_24HR26_12_1" + std::to_string(n) +
           "_00_00_00.DAT";
  }
  // Files of the given record counts, oldest first, numbered on from 0.
  void MakeFiles(const std::vector<int>& counts) {
    ASSERT_TRUE(fs_.CreateFolder(kFolder).ok());
    int first = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
      WriteRecords(FileName(static_cast<int>(i)), counts[i], 18, first);
      first += counts[i];
    }
  }
  std::vector<std::uint64_t> Records() const {
    std::vector<std::uint64_t> records;
    // The division drops a cut record at the end of a file.
    for (const auto& f : Files(kPattern)) records.push_back(f.size / 18);
    return records;
  }
};

// Record counts of the files (oldest first) before and after one append.
struct RotationCase {
  const char* name;
  std::vector<int> before;
  std::vector<std::uint64_t> after;
};

// googletest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes.
void PrintTo(const RotationCase& c, std::ostream* os) {
  *os << c.name;
}

class GraphRotation : public GraphLogTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(GraphRotation, NextRecordGoesWhereTheRulesSay) {
  // Without files the folder is not created either, so the append has to make it.
  if (!GetParam().before.empty()) MakeFiles(GetParam().before);
  EXPECT_TRUE(logs::GraphAppend(fs_, shell::ShortTermRecord{}, kNow));
  EXPECT_EQ(Records(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Files, GraphRotation,
    ::testing::Values(RotationCase{"NoFileStartsOne", {}, {1}},
                      RotationCase{"OneWithRoom", {kFull - 1}, {kFull}},
                      RotationCase{"OneFullStartsASecond", {kFull}, {kFull, 1}},
                      RotationCase{"TheNewerWithRoom", {kFull, 100}, {kFull, 101}},
                      RotationCase{"BothFullTheOlderGoes", {kFull, kFull}, {kFull, 1}},
                      // A full newer file beside a short older one must not
                      // grow past its size.
                      RotationCase{"NewerFullOlderShort", {5, kFull}, {kFull, 1}},
                      RotationCase{"ThreeFilesDownToTheNewest", {1, 2, 3}, {4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GraphLogTest, PageCountSumsTwoFilesAndCapsAt24) {
  EXPECT_EQ(logs::GraphPageCount(fs_), 0);
  // 359 + 721 = 1080 records are exactly 3 pages; counting each file by itself would give only 0 +
  // 2.
  MakeFiles({359, 721});
  EXPECT_EQ(logs::GraphPageCount(fs_), 3);
  ASSERT_TRUE(fs_.RemoveFolderTree(kFolder).ok());
  MakeFiles({kFull, kFull});
  // 17280 records would make 48 pages without the cap.
  EXPECT_EQ(logs::GraphPageCount(fs_), 24);
}

TEST_F(GraphLogTest, LessThanAPageLandsRightAlignedAfterZeros) {
  MakeFiles({100});
  logs::GraphWindow w;
  ASSERT_TRUE(logs::LoadGraphWindow(fs_, 0, 0, w));
  ASSERT_EQ(w.bytes.size(), 6480u);
  const std::vector<int> numbers = Numbers(w.bytes, 18);
  // A page has 360 slots, so 100 records leave 260 of them zero at the front.
  EXPECT_EQ(std::vector<int>(numbers.begin(), numbers.begin() + 260), std::vector<int>(260, 0));
  EXPECT_EQ(std::vector<int>(numbers.begin() + 260, numbers.end()), Consecutive(0, 100));
  EXPECT_EQ(w.max_offset, 0);
  EXPECT_EQ(w.page_count, 0);
}

// Windows over an older file of 8640 records and a newer of 1000 (records
// numbered 0 .. 9639): the first and last record of the window.
struct WindowCase {
  const char* name;
  int scale;
  int offset;
  int first;
  int last;
  int kept_offset;
};

void PrintTo(const WindowCase& c, std::ostream* os) {
  *os << c.name;
}

class GraphWindowRead : public GraphLogTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(GraphWindowRead, IsContinuousAcrossTheFiles) {
  MakeFiles({kFull, 1000});
  logs::GraphWindow w;
  ASSERT_TRUE(logs::LoadGraphWindow(fs_, GetParam().scale, GetParam().offset, w));
  const std::vector<int> numbers = Numbers(w.bytes, 18);
  ASSERT_EQ(numbers.size(), 360u << GetParam().scale);
  EXPECT_EQ(numbers.front(), GetParam().first);
  EXPECT_EQ(numbers.back(), GetParam().last);
  EXPECT_EQ(numbers, Consecutive(GetParam().first, static_cast<int>(numbers.size())));
  EXPECT_EQ(w.page_offset, GetParam().kept_offset);
  // 9640 / 360 gives 26 whole pages, so max_offset is 25 at scale 0 and 18 at scale 3, although
  // page_count stops at 24.
  EXPECT_EQ(w.max_offset, 26 - (1 << GetParam().scale));
  EXPECT_EQ(w.page_count, 24);
}

// Zoom 3 shows 360 << 3 = 2880 records, so the newest window starts at 9640 - 2880 = 6760, and two
// pages back moves it by 720 to 6040. Offset 40 is held at 24, which is 8640 records back and ends
// at 999.
INSTANTIATE_TEST_SUITE_P(Zooms, GraphWindowRead,
                         ::testing::Values(WindowCase{"Zoom0Newest", 0, 0, 9280, 9639, 0},
                                           WindowCase{"Zoom3SpansBothFiles", 3, 0, 6760, 9639, 0},
                                           WindowCase{"Zoom3TwoPagesBack", 3, 2, 6040, 8919, 2},
                                           // The offset stops at the page count (24 of 26 pages).
                                           WindowCase{"OffsetHeldAtThePageCount", 0, 40, 640, 999,
                                                      24}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GraphLogTest, ACutRecordIsOverwrittenAndNeverRead) {
  ASSERT_TRUE(fs_.CreateFolder(kFolder).ok());
  // The file is 359 * 18 + 11 = 6473 bytes long. The new record has to start at byte 6462, over
  // the cut one; put at the end of the file, it would be 11 bytes out of step and read back wrong.
  WriteRecords(FileName(0), 359, 18, 0, /*extra=*/11);
  shell::ShortTermRecord r{};
  r[1] = 103;  // record 359 carries 359 = 0x0167
  r[0] = 1;
  ASSERT_TRUE(logs::GraphAppend(fs_, r, kNow));
  logs::GraphWindow w;
  ASSERT_TRUE(logs::LoadGraphWindow(fs_, 0, 0, w));
  EXPECT_EQ(Numbers(w.bytes, 18), Consecutive(0, 360));
}

}  // namespace
}  // namespace logs_test
