// dryer-logs on panel roots whose logs the panel's own logging code wrote:
// the exact CSV of each log, a record cut by a power loss, a history text
// that needs quoting, missing logs, a flash-drive copy and the plot.
#include "dryer_logs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "link/status_frame.h"
#include "logs/graph_log.h"
#include "logs/long_term_log.h"
#include "logs/short_term_log.h"
#include "platform/calendar.h"
#include "platform/panel_fs.h"
#include "platform/record_store.h"
#include "reference_image.h"
#include "shell/log_records.h"
#include "temp_panel_root.h"
#include "warnings/shutdown_history.h"

namespace {

namespace f = dryer_link;
namespace fs = std::filesystem;
using platform::LocalTime;

// What the panel measured at one moment; the temperature in force comes
// from reading 0.
struct Measured {
  int dryer_f;
  int grain_in_tenths;
  int moisture_in_tenths;
  int grain_out_tenths;
  int moisture_out_tenths;
  int mr_speed_tenths;
  int mc_aux_4;
  int log_aux;
};

f::StatusSnapshot Snapshot(const Measured& m) {
  f::StatusSnapshot s;
  f::EncodeField(s.bytes.data(), f::kTempSource, 0);
  f::EncodeField(s.bytes.data(), f::kTempReading0, m.dryer_f);
  f::EncodeField(s.bytes.data(), f::kGrainTempIn, m.grain_in_tenths);
  f::EncodeField(s.bytes.data(), f::kMoistureIn, m.moisture_in_tenths);
  f::EncodeField(s.bytes.data(), f::kGrainTempOut, m.grain_out_tenths);
  f::EncodeField(s.bytes.data(), f::kMoistureOut, m.moisture_out_tenths);
  f::EncodeField(s.bytes.data(), f::kMrSpeed, m.mr_speed_tenths);
  f::EncodeField(s.bytes.data(), f::kMcAux4, m.mc_aux_4);
  f::EncodeField(s.bytes.data(), f::kLogAux, m.log_aux);
  return s;
}

// Two samples across a new year, the first with grain colder than 0 F.
const Measured kFirst{182, -52, 224, 951, 155, 473, 61, 3};
const Measured kSecond{-7, 600, 219, 1002, 149, 480, 64, 0};
const LocalTime kBeforeNewYear{2026, 12, 31, 23, 50, 0, 0, 4};
const LocalTime kAfterNewYear{2027, 1, 1, 0, 0, 1, 0, 5};

struct Outcome {
  int code;
  std::string out;
  std::string err;
};

Outcome DryerLogs(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int code = dryerlogs::RunDryerLogs(args, out, err);
  return {code, out.str(), err.str()};
}

// Appends `extra` bytes to every file of a log's folder, as a write cut by
// a power loss leaves them.
void CutTail(const platform::PanelFs& panel, const std::string& panel_folder, std::size_t extra) {
  auto host = panel.HostPath(panel_folder + "\\x");
  ASSERT_TRUE(host);
  ASSERT_FALSE(fs::is_empty(host->parent_path()));
  for (const fs::directory_entry& entry : fs::directory_iterator(host->parent_path())) {
    std::ofstream(entry.path(), std::ios::binary | std::ios::app) << std::string(extra, '\x5A');
  }
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DryerLogsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(root_.Ok()); }

  // Stores one shutdown record with exactly these texts.
  void PutHistory(const std::string& text, const std::string& node, const LocalTime& t) {
    root_.UseInThisProcess();
    warnings::PrepareShutdownHistory();
    auto host = fs_.HostPath(warnings::kHistoryVolume);
    ASSERT_TRUE(host);
    platform::RecordStore store(host->string(), warnings::HistoryDatabaseInfo());
    ASSERT_TRUE(store.Append({
        platform::Property::Text(warnings::kTextProperty, text),
        platform::Property::Text(warnings::kNodeProperty, node),
        platform::Property::FileTime(warnings::kTimeProperty, platform::ToFileTime(t)),
    }));
  }

  test_support::TempPanelRoot root_{"dryer_logs_test"};
  platform::PanelFs fs_{root_.PanelRoot(), root_.Usb()};
};

// One row per log written by its own append code: the log's name, the
// folder of its files, and the exact CSV of kFirst and kSecond.
struct LogCase {
  const char* log;
  const char* folder;
  void (*write)(const platform::PanelFs&);
  std::string csv;
};

void WriteShortTerm(const platform::PanelFs& fs) {
  for (const auto& [m, t] : {std::pair{kFirst, kBeforeNewYear}, {kSecond, kAfterNewYear}}) {
    shell::ShortTermRecord r{};
    shell::FillShortTermRecord(Snapshot(m), t, r);
    ASSERT_TRUE(logs::AppendSample(fs, r, t));
  }
}

void WriteGraph(const platform::PanelFs& fs) {
  for (const auto& [m, t] : {std::pair{kFirst, kBeforeNewYear}, {kSecond, kAfterNewYear}}) {
    shell::ShortTermRecord r{};
    shell::FillShortTermRecord(Snapshot(m), t, r);
    ASSERT_TRUE(logs::GraphAppend(fs, r, t));
  }
}

void WriteLongTerm(const platform::PanelFs& fs) {
  for (const auto& [m, t] : {std::pair{kFirst, kBeforeNewYear}, {kSecond, kAfterNewYear}}) {
    int percent = 0;
    ASSERT_EQ(logs::LongTermAppend(fs, shell::BuildLongTermRecord(Snapshot(m), t), true, percent),
              logs::AppendResult::kWritten);
  }
}

const std::string kSampleHeader =
    "time,dryer_temperature_F,grain_temperature_in_F,moisture_in_percent,"
    "grain_temperature_out_F,moisture_out_percent,meter_rolls_percent\r\n";
const std::string kLongHeader =
    "time_of_day,dryer_temperature_F,grain_temperature_in_F,moisture_in_percent,"
    "grain_temperature_out_F,moisture_out_percent,meter_roll_speed,log_aux\r\n";
const std::string kSampleCsv = kSampleHeader +
                               "2026-12-31T23:50:00,182,-5.2,22.4,95.1,15.5,61\r\n"
                               "2027-01-01T00:00:01,-7,60.0,21.9,100.2,14.9,64\r\n";

const LogCase kLogCases[] = {
    {"short", "\\Hard Disk\\ShortTermDataLog", WriteShortTerm, kSampleCsv},
    {"graph", "\\Hard Disk\\GraphDataLog", WriteGraph, kSampleCsv},
    {"long", "\\Hard Disk\\DataLog", WriteLongTerm,
     kLongHeader + "23:50:00,182,-5.2,22.4,95.1,15.5,47.3,3\r\n"
                   "00:00:01,-7,60.0,21.9,100.2,14.9,48.0,0\r\n"},
};

TEST(DryerLogs, EachLogBecomesExactCsvAndACutRecordIsLeftOutWithAWarning) {
  for (const LogCase& c : kLogCases) {
    SCOPED_TRACE(c.log);
    const test_support::TempPanelRoot root("dryer_logs_case");
    ASSERT_TRUE(root.Ok());
    const platform::PanelFs panel(root.PanelRoot(), root.Usb());
    c.write(panel);
    const Outcome whole = DryerLogs({"--root", root.PanelRoot(), "--log", c.log, "--out", "-"});
    EXPECT_EQ(whole.code, dryerlogs::kExitWhole) << whole.err;
    EXPECT_EQ(whole.out, c.csv);
    EXPECT_EQ(whole.err, "");

    CutTail(panel, c.folder, 7);
    const Outcome cut = DryerLogs({"--root", root.PanelRoot(), "--log", c.log, "--out", "-"});
    EXPECT_EQ(cut.code, dryerlogs::kExitRefused);
    EXPECT_EQ(cut.out, c.csv);
    EXPECT_NE(cut.err.find("cut record (7 bytes left out)"), std::string::npos) << cut.err;
  }
}

// A text with a comma and quotes is one quoted field; rows come oldest
// first whatever order they were stored in.
TEST_F(DryerLogsTest, HistoryTextsAreQuotedAndRowsComeOldestFirst) {
  PutHistory("0E05 MAIN \"E-STOP\", PRESSED", "Main I/O", {2026, 1, 15, 8, 5, 9, 0, 4});
  PutHistory("0103 WATCHDOG", "Display I/O", {2025, 11, 3, 17, 0, 0, 0, 1});

  const Outcome run = DryerLogs({"--root", root_.PanelRoot(), "--log", "history", "--out", "-"});
  EXPECT_EQ(run.code, dryerlogs::kExitWhole) << run.err;
  EXPECT_EQ(run.out,
            "time,node,warning\r\n"
            "2025-11-03T17:00:00,Display I/O,0103 WATCHDOG\r\n"
            "2026-01-15T08:05:09,Main I/O,\"0E05 MAIN \"\"E-STOP\"\", PRESSED\"\r\n");
}

// A store that is not a store is refused, with a header row and no crash.
TEST_F(DryerLogsTest, ADamagedHistoryIsRefused) {
  ASSERT_TRUE(
      fs_.WriteWholeFile(warnings::kHistoryVolume, std::vector<std::uint8_t>(4096, 0x5A)).ok());
  const Outcome run = DryerLogs({"--root", root_.PanelRoot(), "--log", "history", "--out", "-"});
  EXPECT_EQ(run.code, dryerlogs::kExitRefused);
  EXPECT_EQ(run.out, "time,node,warning\r\n");
  EXPECT_NE(run.err.find("not a database"), std::string::npos) << run.err;
}

// Missing logs and empty files give a header row each; a missing history
// is not made on the root that is read.
TEST_F(DryerLogsTest, MissingAndEmptyLogsGiveHeaderRowsOnly) {
  fs::create_directories(root_.Disk() + "/DataLog");
  ASSERT_TRUE(fs_.WriteWholeFile(logs::kLongTermFile, {}).ok());
  const std::string out = root_.Path("csv");
  fs::create_directories(out);

  const Outcome run = DryerLogs({"--root", root_.PanelRoot(), "--out", out});
  EXPECT_EQ(run.code, dryerlogs::kExitWhole) << run.err;
  EXPECT_EQ(ReadText(out + "/short_term_log.csv"), kSampleHeader);
  EXPECT_EQ(ReadText(out + "/graph_log.csv"), kSampleHeader);
  EXPECT_EQ(ReadText(out + "/long_term_log.csv"), kLongHeader);
  EXPECT_EQ(ReadText(out + "/shutdown_history.csv"), "time,node,warning\r\n");
  EXPECT_FALSE(fs_.Exists(warnings::kHistoryVolume));
  EXPECT_NE(run.err.find("no file \\Hard Disk\\ShutdownHistoryDB"), std::string::npos);
}

// Every file below `dir` with its size, to see that a read left it alone.
std::map<std::string, std::uintmax_t> Listing(const fs::path& dir) {
  std::map<std::string, std::uintmax_t> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
    files[entry.path().string()] = entry.is_regular_file() ? entry.file_size() : 0;
  }
  return files;
}

// A copy on a flash drive, of the whole root or of its Hard Disk folder,
// reads as the panel does and is left as it was.
TEST_F(DryerLogsTest, AFlashDriveCopyReadsLikeThePanelAndIsLeftAsItWas) {
  WriteGraph(fs_);
  WriteLongTerm(fs_);
  PutHistory("0103 WATCHDOG", "Display I/O", kBeforeNewYear);
  auto long_term = fs_.HostPath(logs::kLongTermFile);
  ASSERT_TRUE(long_term);
  const struct {
    const char* name;
    std::string source;
  } copies[] = {{"root copy", root_.PanelRoot()}, {"disk copy", root_.Disk()}};
  for (const auto& c : copies) {
    SCOPED_TRACE(c.name);
    const fs::path copy = fs::path(root_.Usb()) / c.name;
    fs::copy(c.source, copy, fs::copy_options::recursive);
    // SEND's copy of the long-term log on the drive's root: an older part.
    fs::copy_file(*long_term, copy / logs::LongTermCopyName(kAfterNewYear));
    const auto before = Listing(copy);
    const fs::path out = root_.Path(std::string(c.name) + " csv");
    fs::create_directories(out);

    const Outcome run = DryerLogs({"--from", copy.string(), "--out", out.string()});
    EXPECT_EQ(run.code, dryerlogs::kExitWhole) << run.err;
    EXPECT_EQ(ReadText(out / "graph_log.csv"), kSampleCsv);
    const std::string long_rows = kLogCases[2].csv.substr(kLongHeader.size());
    EXPECT_EQ(ReadText(out / "long_term_log.csv"), kLongHeader + long_rows + long_rows);
    EXPECT_EQ(ReadText(out / "shutdown_history.csv"),
              "time,node,warning\r\n2026-12-31T23:50:00,Display I/O,0103 WATCHDOG\r\n");
    EXPECT_EQ(Listing(copy), before);
  }
}

// The plot is the panel's graph picture, readable as a PNG, with the
// dryer temperature trace (yellow) drawn.
TEST_F(DryerLogsTest, PlotIsWrittenAsADecodablePng) {
  for (int k = 0; k < 500; ++k) {
    LocalTime t = kBeforeNewYear;
    t.hour = 20 + k / 360;
    t.minute = k / 6 % 60;
    t.second = k % 6 * 10;
    Measured m = kFirst;
    m.dryer_f = 150 + k % 40;
    shell::ShortTermRecord r{};
    shell::FillShortTermRecord(Snapshot(m), t, r);
    ASSERT_TRUE(logs::GraphAppend(fs_, r, t));
  }
  const std::string png = root_.Path("graph.png");
  const Outcome run = DryerLogs(
      {"--root", root_.PanelRoot(), "--log", "graph", "--out", root_.Dir(), "--plot", png});
  ASSERT_EQ(run.code, dryerlogs::kExitWhole) << run.err;
  std::string why;
  const auto picture = test_support::ReadPng(png, &why);
  ASSERT_TRUE(picture) << why;
  EXPECT_EQ(picture->Width(), 380);
  EXPECT_EQ(picture->Height(), 220);
  int yellow = 0;
  for (int y = 0; y < picture->Height(); ++y) {
    for (int x = 0; x < picture->Width(); ++x) {
      yellow += picture->At(x, y) == platform::draw::Color{255, 255, 0};
    }
  }
  EXPECT_GT(yellow, 300);
}

TEST_F(DryerLogsTest, OutputsThatCannotBeWrittenAreRefused) {
  const std::string missing = root_.Path("no such folder");
  const Outcome run = DryerLogs({"--root", root_.PanelRoot(), "--log", "graph", "--out", missing,
                                 "--plot", missing + "/graph.png"});
  EXPECT_EQ(run.code, dryerlogs::kExitRefused);
  EXPECT_NE(run.err.find("graph_log.csv: cannot be written"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("graph.png: cannot be written"), std::string::npos) << run.err;
}

struct UsageCase {
  std::vector<std::string> args;
  const char* message;
};

TEST(DryerLogs, BadCommandLinesAreRefusedWithUsage) {
  const UsageCase cases[] = {
      {{"--log", "weekly"}, "unknown log weekly"},
      {{"--out", "-"}, "--out - writes one log"},
      {{"--root", "/nonexistent/panel"}, "no such folder"},
      {{"--root", "/", "--from", "/"}, "one of --root and --from"},
      {{"--plot"}, "--plot: needs a value"},
      {{"--verbose", "1"}, "unknown option --verbose"},
  };
  for (const UsageCase& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome run = DryerLogs(c.args);
    EXPECT_EQ(run.code, dryerlogs::kExitUsage);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
