// The shutdown history's store: what the recording rule writes, the three
// orders, the list's cells, the help pair of a stored text, the export file
// and the clear.
#include "warnings/shutdown_history.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "history_fixture.h"
#include "lang/string_table.h"
#include "link/frame_processing.h"
#include "link/screen_hooks.h"
#include "link/status_frame.h"
#include "platform/calendar.h"
#include "warnings/history_plug_in.h"
#include "warnings/warning_tables.h"

namespace {

using warnings::HistoryOrder;
using warnings::HistoryRow;
using warnings_test::At;

class ShutdownHistoryTest : public warnings_test::HistoryFixture {
 protected:
  std::vector<std::u16string> Texts(HistoryOrder order, std::size_t count = 100) {
    std::vector<std::u16string> texts;
    for (const HistoryRow& row : warnings::ReadHistory(order, count)) texts.push_back(row.text);
    return texts;
  }
  // Three shutdowns written out of time order.
  void RecordThree() {
    warnings::RecordShutdownEntry(1, 2, At(9));
    warnings::RecordShutdownEntry(14, 5, At(10));
    warnings::RecordShutdownEntry(15, 3, At(8));
  }
  std::u16string dio_ = Text(1, 2, u"DISPLAY WATCHDOG TRIPPED");
  std::u16string mio_ = Text(14, 5, u"MAIN I/O EMERGENCY STOP");
  std::u16string mc_ = Text(15, 3, u"MOISTURE SENSOR FAILED");
};

// Frame processing hands shutdowns to the history as the program's hooks
// do; nothing else of the screens matters here.
class HistoryHooks : public dryer_link::ScreenHooks {
 public:
  void Redraw(dryer_link::Screen) override {}
  void RecordShutdown(std::uint8_t node) override { history.RecordShutdown(node); }
  void ApplyViewRule() override {}
  void ApplyBatchButtons() override {}
  bool MeterRollScreenVisible() const override { return false; }
  bool MeterRollKnobMode() const override { return false; }
  bool ViewRefreshPermitted() const override { return false; }
  bool DefaultsPromptDismissed() const override { return true; }
  warnings::PanelShutdownHistory history;
};

struct Shutdown {
  int seconds_before;  // since the step before, counted by the second tick
  int node;
  int warning;
};

struct RuleCase {
  const char* name;
  std::vector<Shutdown> frames;
  std::size_t records;
  int last_recorded_at;  // seconds after the first frame
};

TEST_F(ShutdownHistoryTest, TheSameShutdownIsRecordedAgainOnlyAfterItsHoldOff) {
  const RuleCase cases[] = {
      {"back after 30 s", {{0, 14, 5}, {1, 0, 0}, {29, 14, 5}}, 1, 0},
      {"back after 120 s", {{0, 14, 5}, {1, 0, 0}, {119, 14, 5}}, 2, 120},
      {"another one at once", {{0, 14, 5}, {0, 1, 2}}, 2, 0},
      {"back after exactly 100 s", {{0, 14, 5}, {1, 0, 0}, {99, 14, 5}}, 2, 100},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(warnings::ClearShutdownHistory());
    shell::ShellState state;
    shell::SetState(&state);
    HistoryHooks hooks;
    const std::int64_t start = platform::ToCalendarMs(clock_.Local());
    std::array<std::uint8_t, dryer_link::kFrameSize> frame{};
    for (const Shutdown& s : c.frames) {
      for (int i = 0; i < s.seconds_before; ++i) {
        clock_.Advance(1000);
        state.link.CountDownSecond();
      }
      frame[dryer_link::kShutdownNodeId.offset] = static_cast<std::uint8_t>(s.node);
      frame[dryer_link::kShutdownWarningId.offset] = static_cast<std::uint8_t>(s.warning);
      dryer_link::ProcessStatusFrame(state.link, frame.data(), hooks);
    }
    EXPECT_EQ(warnings::ReadHistoryCount(), c.records);
    // The last record holds the text, the node's name and the time it was
    // made (the shutdowns of one moment come in the order of their texts).
    const std::vector<HistoryRow> rows = warnings::ReadHistory(HistoryOrder::kByDateTime, 10);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().text, mio_);
    EXPECT_EQ(rows.back().node, u"MAIN I/O");
    EXPECT_EQ(platform::ToCalendarMs(rows.back().time), start + c.last_recorded_at * 1000);
    shell::SetState(&state_);
  }
}

TEST_F(ShutdownHistoryTest, EachOrderSortsByItsFirstKey) {
  RecordThree();
  EXPECT_EQ(Texts(HistoryOrder::kByDateTime), (std::vector{mc_, dio_, mio_}));  // 8, 9, 10
  EXPECT_EQ(Texts(HistoryOrder::kByWarning), (std::vector{dio_, mio_, mc_}));   // 01.., 0E.., 0F..
  // "DISPLAY I/O" < "MAIN I/O" < "MOISTURE CONT"
  EXPECT_EQ(Texts(HistoryOrder::kByNode), (std::vector{dio_, mio_, mc_}));
  // A second Display I/O shutdown: the node ties, the text decides.
  warnings::RecordShutdownEntry(1, 1, At(7));
  const std::u16string dio_1 = Text(1, 1, u"DISPLAY WATCHDOG TRIPPED");
  EXPECT_EQ(Texts(HistoryOrder::kByNode), (std::vector{dio_1, dio_, mio_, mc_}));
  EXPECT_EQ(Texts(HistoryOrder::kByDateTime).front(), dio_1);
}

TEST_F(ShutdownHistoryTest, ListingReadsNoMoreThanTheCountItWasGiven) {
  RecordThree();
  // The count is read when the screen opens; a later record waits for the
  // next opening.
  const std::size_t count = warnings::ReadHistoryCount();
  warnings::RecordShutdownEntry(14, 1, At(11));
  EXPECT_EQ(Texts(HistoryOrder::kByDateTime, count), (std::vector{mc_, dio_, mio_}));
  EXPECT_EQ(warnings::ReadHistory(HistoryOrder::kByDateTime, 100).size(), 4u);
  EXPECT_TRUE(warnings::ReadHistory(HistoryOrder::kByDateTime, 0).empty());
}

TEST_F(ShutdownHistoryTest, ListCellsCutTheTextAndFormatDateAndTime) {
  struct Case {
    platform::LocalTime time;
    std::u16string date;
    std::u16string clock;
  };
  const Case cases[] = {
      {{2026, 1, 15, 8, 0, 0, 0, 4}, u"Jan 15, 2026", u"8:00 AM"},
      {{2026, 12, 3, 15, 7, 0, 0, 4}, u"Dec 03, 2026", u"3:07 PM"},
      {{2027, 6, 1, 0, 5, 0, 0, 2}, u"Jun 01, 2027", u"12:05 AM"},
  };
  for (const Case& c : cases) {
    const std::vector<std::u16string> cells =
        warnings::ListCells({std::u16string(149, u'w'), std::u16string(30, u'n'), c.time});
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0], std::u16string(99, u'w'));
    EXPECT_EQ(cells[1], std::u16string(24, u'n'));
    EXPECT_EQ(cells[2], c.date);
    EXPECT_EQ(cells[3], c.clock);
  }
}

TEST_F(ShutdownHistoryTest, HelpPairIsReadFromFourUppercaseHexDigits) {
  struct Case {
    std::u16string_view text;
    warnings::HelpPair pair;
  };
  const Case cases[] = {
      {u"0E05 MAIN I/O EMERGENCY STOP", {14, 5}},
      {u"0e05 lower case is no digit", {0, 5}},
      {u"0F1A", {15, 26}},
      {u"02G7", {2, 7}},
      {u"01", {1, 0}},
      {u"", {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(warnings::HelpPairOf(c.text), c.pair) << std::string(c.text.begin(), c.text.end());
  }
}

TEST_F(ShutdownHistoryTest, ExportWritesOneLinePerRecordOldestFirstOverAnOlderFile) {
  RecordThree();
  std::filesystem::create_directories(root_.Usb());
  PutText(UsbFile(), std::string(5000, 'x') + "\n");
  const warnings::ExportOutcome outcome = warnings::ExportShutdownHistory(3);
  EXPECT_TRUE(outcome.written);
  EXPECT_EQ(outcome.message, u"");
  EXPECT_EQ(Slurp(UsbFile()),
            "0F03 MOISTURE SENSOR FAILED 3;MOISTURE CONT;Jan 15, 2026;8:00 AM;\n"
            "0102 DISPLAY WATCHDOG TRIPPED 2;DISPLAY I/O;Jan 15, 2026;9:00 AM;\n"
            "0E05 MAIN I/O EMERGENCY STOP 5;MAIN I/O;Jan 15, 2026;10:00 AM;\n");
  // Nothing but the export is left on the drive.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(root_.Usb())) {
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST_F(ShutdownHistoryTest, ExportIsInTheCodePageOfTheSelectedLanguage) {
  std::filesystem::create_directories(root_.Usb());
  struct Case {
    int language;
    std::u16string letter;
    std::string byte;  // the letter in the language's code page
  };
  const Case cases[] = {
      {0, u"\u00e9", "\xE9"},   // é, Windows-1252
      {6, u"\u00df", "\xDF"},   // ß, Windows-1252 (German)
      {8, u"\u0142", "\xB3"},   // ł, Windows-1250 (Polish)
      {7, u"\u0151", "\xF5"},   // ő, Windows-1250 (Hungarian)
      {11, u"\u0416", "\xC6"},  // Ж, Windows-1251 (Russian)
      {1, u"\u044f", "\xFF"},   // я, Windows-1251 (Bulgarian)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    // The languages have no warnings files of their own: English is read.
    PutWarnings("WarningsDIO.txt", 1, u"A" + c.letter);
    lang::SelectLanguage(c.language);
    ASSERT_TRUE(warnings::ClearShutdownHistory());
    warnings::RecordShutdownEntry(1, 1, At(9));
    ASSERT_TRUE(warnings::ExportShutdownHistory(1).written);
    EXPECT_EQ(Slurp(UsbFile()), "0101 A" + c.byte + " 1;DISPLAY I/O;Jan 15, 2026;9:00 AM;\n");
  }
  // A letter the code page lacks does not stop the line.
  PutWarnings("WarningsDIO.txt", 1, u"\u0416");
  lang::SelectLanguage(0);
  warnings::RecordShutdownEntry(1, 1, At(10));
  ASSERT_TRUE(warnings::ExportShutdownHistory(2).written);
  EXPECT_NE(Slurp(UsbFile()).find(";DISPLAY I/O;Jan 15, 2026;10:00 AM;\n"), std::string::npos);
}

TEST_F(ShutdownHistoryTest, AFailedExportLeavesThePreviousOneAndSaysWhy) {
  RecordThree();
  std::filesystem::create_directories(root_.Usb());
  PutText(UsbFile(), "the previous export\n");
  // A damaged volume: the store cannot be mounted.
  PutText(Disk() / "ShutdownHistoryDB", std::string(4096, '\x5a'));
  const warnings::ExportOutcome damaged = warnings::ExportShutdownHistory(3);
  EXPECT_FALSE(damaged.written);
  EXPECT_EQ(damaged.message, u"ERROR: CeMountDBVol failed (1392)");
  EXPECT_EQ(Slurp(UsbFile()), "the previous export\n");

  // No flash drive at all: nothing to say here (the screen asked first).
  std::filesystem::remove_all(root_.Usb());
  ASSERT_TRUE(warnings::ClearShutdownHistory());
  const warnings::ExportOutcome no_drive = warnings::ExportShutdownHistory(3);
  EXPECT_FALSE(no_drive.written);
  EXPECT_EQ(no_drive.message, u"");
}

TEST_F(ShutdownHistoryTest, ClearingEmptiesTheHistoryAndKeepsWhatComesAfter) {
  RecordThree();
  ASSERT_TRUE(warnings::ClearShutdownHistory());
  EXPECT_EQ(warnings::ReadHistoryCount(), 0u);
  warnings::RecordShutdownEntry(14, 5, At(12));
  EXPECT_EQ(Texts(HistoryOrder::kByDateTime), (std::vector{mio_}));
}

TEST_F(ShutdownHistoryTest, RecordsWrittenFromAnotherThreadWhileTheScreenReads) {
  ASSERT_EQ(warnings::GetWarningText(14, 5), mio_);  // the tables are loaded at start-up
  constexpr int kRecords = 60;
  std::atomic<bool> done{false};
  std::thread link([&] {
    for (int i = 0; i < kRecords; ++i) warnings::RecordShutdownEntry(14, 5, At(8, i));
    done = true;
  });
  std::size_t reads = 0;
  while (!done || reads == 0) {
    const std::size_t count = warnings::ReadHistoryCount();
    const std::vector<HistoryRow> rows = warnings::ReadHistory(HistoryOrder::kByDateTime, count);
    ASSERT_LE(rows.size(), count);
    for (const HistoryRow& row : rows) ASSERT_EQ(row.node, u"MAIN I/O");
    ++reads;
  }
  link.join();
  EXPECT_EQ(warnings::ReadHistoryCount(), static_cast<std::size_t>(kRecords));
  EXPECT_EQ(warnings::ReadHistory(HistoryOrder::kByDateTime, kRecords).back().time.minute,
            kRecords - 1);
}

TEST_F(ShutdownHistoryTest, WithoutItsDiskTheHistoryIsQuietlyEmpty) {
  std::filesystem::remove_all(Disk());
  warnings::RecordShutdownEntry(14, 5, At(9));
  EXPECT_EQ(warnings::ReadHistoryCount(), 0u);
  EXPECT_TRUE(warnings::ReadHistory(HistoryOrder::kByDateTime, 10).empty());
  EXPECT_FALSE(warnings::ClearShutdownHistory());
}

}  // namespace
