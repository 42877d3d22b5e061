/*
 * Checks how a network scan is started, timed and turned into text. Hand-built replies go through
 * BuildScanReport, which writes the report lines to the view and the nodes found, with the
 * moisture control generation, to the upload state. The later tests start a scan with StartScan
 * and then call RunScanTrigger once per tick, watching the link flags that the two share.
 */
#include "loader/scan_report.h"

#include <gtest/gtest.h>

#include "loader_fixture.h"

namespace {

using loader_test::RecordingView;

// One record, its five bytes in reply order. Versions count hundredths, so boot 105 prints as
// 1.05. In status, 0x10 marks the second generation and the low digit is the result: 1 for nothing
// to report, 2 for an invalid address, 0 for a slot to skip.
struct Rec {
  std::uint8_t boot, dryer, address, type, status;
};

// Builds a reply of 2 header bytes, 160 record bytes and 2 trailing bytes left at zero. Record k
// starts at 2 + 5k, so record 1 sits at byte 7, and at most 32 records fit. Unused slots keep
// status 0 and so give no line.
std::vector<std::uint8_t> ScanReply(const std::vector<Rec>& records) {
  std::vector<std::uint8_t> reply(164, 0);
  reply[0] = 0x85;
  reply[1] = 160;
  for (std::size_t k = 0; k < records.size(); ++k) {
    const Rec& r = records[k];
    const std::uint8_t bytes[5] = {r.boot, r.dryer, r.address, r.type, r.status};
    std::copy(bytes, bytes + 5, reply.begin() + 2 + static_cast<long>(k) * 5);
  }
  return reply;
}

// The node lines of the report (after its five heading lines; each line is
// followed by a blank one).
std::vector<std::string> NodeLines(const RecordingView& view) {
  std::vector<std::string> lines;
  for (std::size_t i = 5; i < view.scan.size(); i += 2) {
    lines.push_back(view.scan[i]);
    EXPECT_EQ(view.scan[i + 1], "  ");
  }
  return lines;
}

TEST(ScanReportTest, HeadingThenOneLinePerRecordFound) {
  RecordingView view;
  loader::UploadState upload;
  loader::BuildScanReport(ScanReply({}), upload, view);
  ASSERT_EQ(view.scan.size(), 5u);
  EXPECT_EQ(view.scan[0], "Scan Complete... Results Listed Below.");
  EXPECT_EQ(view.scan[2],
            "BOOT    DRYER     SLAVE           NODE                               STATUS /");
  EXPECT_EQ(view.scan[4], std::string(107, '-'));
}

TEST(ScanReportTest, LinesPresenceAndGeneration) {
  struct Case {
    const char* what;
    std::vector<Rec> records;
    std::vector<std::string> lines;
    std::vector<int> present;
    int generation;
  };
  // The slave column shows the address less one (3 prints as 02, 0x10 as 15) for fan/heaters and
  // their interface, and NA for the other types here. In the conflict case the same record comes
  // twice: only the second line reports it, and that line reads GEN1 although its status is 0x11.
  const Case cases[] = {
      {"fan/heater versions and slave address",
       {{105, 7, 3, 10, 1}},
       {"1.05 .... 0.07 ........ 02 ....... FAN/HEATER (GEN1) ......... NOTHING TO REPORT"},
       {3},
       0},
      {"second fan/heater on the same address conflicts",
       {{100, 200, 4, 10, 0x11}, {100, 200, 4, 10, 0x11}},
       {"1.00 .... 2.00 ........ 03 ....... FAN/HEATER (GEN2) ......... NOTHING TO REPORT",
        "1.00 .... 2.00 ........ 03 ....... FAN/HEATER (GEN1) ......... ** CONFLICTING ADDRESS"},
       {4},
       0},
      {"interface on address 9 compared with nobody",
       {{1, 2, 9, 11, 1}, {1, 2, 9, 11, 1}},
       {"0.01 .... 0.02 ........ 08 ....... F/H INT (GEN1) ................ NOTHING TO REPORT",
        "0.01 .... 0.02 ........ 08 ....... F/H INT (GEN1) ................ NOTHING TO REPORT"},
       {9},
       0},
      {"second-generation moisture control",
       {{250, 251, 15, 0, 0x11}},
       {"2.50 .... 2.51 ........ NA ....... MOISTURE CON (GEN2) ..... NOTHING TO REPORT"},
       {15},
       1},
      {"invalid address marks no node",
       {{1, 1, 0x10, 10, 2}},
       {"0.01 .... 0.01 ........ 15 ....... FAN/HEATER (GEN1) ......... ** INVALID ADDRESS"},
       {},
       0},
      {"unnamed type, status 0 skipped",
       {{0, 0, 1, 8, 0}, {12, 34, 14, 3, 1}},
       {"0.12 .... 0.34 ........ NA..... NOTHING TO REPORT"},
       {14},
       0},
      {"display and main I/O",
       {{201, 202, 1, 8, 1}, {201, 202, 14, 9, 1}},
       {"2.01 .... 2.02 ........ NA ....... DISPLAY IO (GEN1) .......... NOTHING TO REPORT",
        "2.01 .... 2.02 ........ NA ....... MAIN IO (GEN1) ............... NOTHING TO REPORT"},
       {1, 14},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingView view;
    loader::UploadState upload;
    upload.present[7] = true;  // from an earlier scan: cleared
    loader::BuildScanReport(ScanReply(c.records), upload, view);
    EXPECT_EQ(NodeLines(view), c.lines);
    std::vector<int> present;
    for (int n = 0; n < 16; ++n) {
      if (upload.present[n]) present.push_back(n);
    }
    EXPECT_EQ(present, c.present);
    // Only the moisture control record moves this to 1; the fan/heaters with status 0x11 leave it
    // at 0.
    EXPECT_EQ(upload.moisture_generation, c.generation);
  }
}

TEST(ScanTest, StartUpWordsAreExactAndAnnounceTheSearch) {
  EXPECT_TRUE(loader::IsWarningWord("MAIN_IO_MISSING"));
  EXPECT_FALSE(loader::IsWarningWord("main_io_missing"));
  EXPECT_FALSE(loader::IsWarningWord("MAIN_IO_MISSING "));
  RecordingView view;
  // Text left from before must be replaced, not added to.
  view.scan = {"old"};
  loader::LoaderState state;
  loader::StartScan(state, view, "CONFLICTING_FH_ADDRESS");
  EXPECT_EQ(view.scan,
            (std::vector<std::string>{"More than one Fan/Heater has same address setting.", " ",
                                      "    Searching for it now...", " "}));
  EXPECT_TRUE(state.scan.scan_mode);
}

TEST(ScanTest, TheRequestGoesOnceAndSilenceFreesTheLinkAfterTenSeconds) {
  RecordingView view;
  loader::LoaderState state;
  loader::StartScan(state, view, "");
  int sent = 0;
  // Ten seconds are 200 ticks here, so a tick stands for 50 ms. Running on to tick 599 shows that
  // freeing the link does not send the request again.
  for (int tick = 0; tick < 600; ++tick) {
    loader::RunScanTrigger(state, view);
    if (state.link.send_pending) {
      ++sent;
      // The test takes the request as a port would; if the flag rose again, it would count as a
      // second send.
      state.link.send_pending = false;
    }
    if (tick == 0 || tick == 200) {
      EXPECT_TRUE(state.link.busy) << "freed too early, tick " << tick;
    }
    if (tick == 201) {
      EXPECT_FALSE(state.link.busy) << "not freed after 10 s";
    }
  }
  EXPECT_EQ(sent, 1);
  EXPECT_EQ(view.scan.front(), "Scan of Network in Progress...");
}

}  // namespace
