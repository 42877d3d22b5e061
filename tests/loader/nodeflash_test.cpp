// Nodeflash itself, driven through its automation channel as an operator
// would, against nodesim on a pseudo-terminal: scan, select the program
// set, upload. Firmware files are made by srecord from random binaries;
// every programmed node's flash dump must be its binary padded with 0xFF,
// and the node whose file is damaged must never be erased.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <thread>

#include "automation_client.h"
#include "child_process.h"
#include "dryer_session.h"
#include "loader_fixture.h"
#include "reference_image.h"
#include "temp_panel_root.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// Shared by all screenshot comparisons here, so raising it loosens the check of each reference
// picture.
constexpr int kChannelTolerance = 8;

// Each test gets its own panel root with one program set, CAN_DRYER_P001. A test first puts its
// files in place, then calls Launch, waits for the splash to go, and from there on works through
// client_. Launch may be called again in the same test once the earlier pair of programs has
// ended.
class NodeflashTest : public testing::Test {
 protected:
  void SetUp() override {
    // A skip or a failed ASSERT in SetUp keeps the test body from running, but TearDown still
    // runs. It copes with that because resetting an empty pointer does nothing.
    if (!loader_test::HaveSrecord()) GTEST_SKIP() << "no srec_cat";
    ASSERT_TRUE(root_.Ok());
    folder_ = root_.Disk() + "/CAN_DRYER_P001";
    fs::create_directories(folder_);
    fs::create_directories(root_.Path("dumps"));
  }
  void TearDown() override {
    // Nodeflash goes first, so that it does not lose its line while still running.
    nodeflash_.reset();
    simulator_.reset();
  }

  // Returns the binary to compare with a flash dump later. The helper also leaves the binary in
  // the program set, as DI.HEX.bin beside DI.HEX.
  Bytes MakeHex(const std::string& name, std::size_t size, unsigned seed) {
    return loader_test::MakeSrecordHex(folder_ + "/" + name, size, seed);
  }

  // nodesim with the given scan records (empty: its own), then Nodeflash
  // on its line with the start-up word `word` (empty: none).
  void Launch(const std::string& records, const std::string& word = "") {
    // The simulator creates this path and Nodeflash opens it, so both command lines must name the
    // same one.
    const std::string port = root_.Path("com1");
    std::vector<std::string> sim = {test_support::SimulatorProgram(),
                                    "--link",
                                    port,
                                    "--flash-dir",
                                    root_.Path("dumps"),
                                    "--no-stdin"};
    if (!records.empty()) sim.insert(sim.end(), {"--scan-records", records});
    simulator_ = std::make_unique<test_support::ChildProcess>(sim, std::vector<std::string>{},
                                                              root_.Path("nodesim.log"));
    // Nodeflash is given the port on its command line, so the path has to exist before it starts.
    // A failing ASSERT here leaves only Launch; the calling test carries on.
    ASSERT_TRUE(test_support::Eventually([&] { return fs::exists(port); }, 10s));
    std::vector<std::string> args = {NODEFLASH_BINARY, "--headless",
                                     "--automation",   root_.Path("nodeflash.sock"),
                                     "--port",         port};
    const auto root_args = root_.ProgramArgs();
    args.insert(args.end(), root_args.begin(), root_args.end());
    // An empty word is left out altogether, as pushing it would still hand the program an extra,
    // empty argument.
    if (!word.empty()) args.push_back(word);
    nodeflash_ = std::make_unique<test_support::ChildProcess>(args, std::vector<std::string>{},
                                                              root_.Path("nodeflash.log"));
    client_ = std::make_unique<test_support::AutomationClient>();
    ASSERT_TRUE(client_->Connect(root_.Path("nodeflash.sock"), 10s));
  }

  // While the splash is open the main window's buttons are out of reach;
  // it closes by itself 2.5 s after the tick started.
  static bool SplashGone(test_support::AutomationClient& client) {
    // Two waits in this order: control 1017 has to answer at all, then 34817 has to be visible and
    // enabled. Each has its own 20 s, so the call can take up to 40 s before it returns false.
    // Comparing rfind with position 0 tests for a prefix, which leaves the rest of the answer
    // open.
    return test_support::Eventually([&] { return client.Ask("state 1017").rfind("ok", 0) == 0; },
                                    20s) &&
           test_support::Eventually(
               [&] { return client.Ask("state 34817").rfind("ok visible=1 enabled=1", 0) == 0; },
               20s);
  }

  // Polls list box `id` until one of its lines is `line`.
  bool ListShows(int id, const std::string& line, std::chrono::seconds timeout) {
    // A line that appears and is replaced between two polls can be missed, so wait for lines that
    // stay in the list.
    return test_support::Eventually(
        [&] {
          // An answer looks like "ok 0|first|second", with the highlighted index in front, or -1
          // for none. The added bar closes the last line, so searching for the text between two
          // bars matches whole lines only: "CAN_DRYER_P00" is not found in "ok 0|CAN_DRYER_P001|".
          const std::string answer = client_->Ask("list " + std::to_string(id));
          return (answer + "|").find("|" + line + "|") != std::string::npos;
        },
        timeout);
  }

  // The same file is written anew for each picture. As in Launch, a failed ASSERT ends only this
  // helper.
  void ExpectShot(const std::string& reference) {
    const std::string file = root_.Path("shot.png");
    ASSERT_EQ(client_->Ask("shot " + file), "ok");
    const auto picture = test_support::ReadPng(file);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(test_support::MatchesReference(*picture, reference, kChannelTolerance));
  }

  // The number has two digits, so node 1 is read from dumps/node_01.bin. A missing file gives an
  // empty result, which the tests use to tell that a node has no dump.
  Bytes Dump(int node) {
    char name[32];
    std::snprintf(name, sizeof name, "dumps/node_%02d.bin", node);
    std::ifstream in(root_.Path(name), std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(in), {}};
  }
  static Bytes Padded(Bytes binary) {
    // The full flash is 512 KiB: a binary of 3000 bytes is followed by 521288 bytes of 0xFF, the
    // value of erased flash.
    binary.resize(524288, 0xFF);
    return binary;
  }

  // Declared first and so destroyed last: the directory outlives the programs and the client that
  // use paths in it.
  test_support::TempPanelRoot root_{"nodeflash_test"};
  std::string folder_;
  std::unique_ptr<test_support::ChildProcess> simulator_, nodeflash_;
  std::unique_ptr<test_support::AutomationClient> client_;
};

TEST_F(NodeflashTest, ScanSelectAndUploadProgramExactlyTheFilesAndSpareADamagedOne) {
  // The seeds differ, so a file sent to the wrong node cannot match by chance.
  const Bytes di = MakeHex("DI.HEX", 3000, 1);
  const Bytes fh = MakeHex("FH.HEX", 700, 2);
  MakeHex("MI.HEX", 2000, 3);
  // A cut MI.HEX: no end record, so its node must stay as it is.
  fs::resize_file(folder_ + "/MI.HEX", fs::file_size(folder_ + "/MI.HEX") / 2);
  // Each file holds its own name as its content, which later identifies the copy of Kickoff.exe on
  // the disk.
  for (const char* program : {"Dryer.exe", "Kickoff.exe", "TellanDryer.exe"}) {
    std::ofstream(folder_ + "/" + program) << program;
  }
  // Display I/O, two fan/heaters, Main I/O and a second-generation
  // moisture control node that has no file in the set.
  Launch("201,201,1,8,1;105,201,2,10,1;105,201,3,10,1;201,201,14,9,1;201,201,15,0,0x11");
  ASSERT_TRUE(SplashGone(*client_));
  ASSERT_EQ(client_->Ask("press SCAN NETWORK"), "ok");

  ASSERT_TRUE(ListShows(1002, "Scan Complete... Results Listed Below.", 10s));
  ExpectShot("loader/references/scan_window.png");
  ASSERT_EQ(client_->Ask("press EXIT"), "ok");
  // The scan alone is not enough to enable this control; no program set has been chosen yet.
  ASSERT_EQ(client_->Ask("state 34819"), "ok visible=1 enabled=0 checked=0 pressed=0");

  ASSERT_EQ(client_->Ask("press SELECT PROGRAM"), "ok");
  EXPECT_EQ(client_->Ask("list 1004"), "ok 0|CAN_DRYER_P001");
  ExpectShot("loader/references/program_selection.png");
  ASSERT_EQ(client_->Ask("press ACCEPT / EXIT"), "ok");
  ExpectShot("loader/references/main_window.png");

  ASSERT_EQ(client_->Ask("press START UPLOAD"), "ok");
  // The warning comes from node 15, which the scan found but the set has no file for. It has to be
  // acknowledged before the same list box shows the nodes to program.
  EXPECT_EQ(client_->Ask("list 1009"),
            "ok -1|Moisture Control Program File not present... M/C will not be programmed!");
  ExpectShot("loader/references/warning_window.png");
  ASSERT_EQ(client_->Ask("press OK / EXIT"), "ok");
  // Node 15 is gone from the list, but Main I/O is still in it: its file is present, and the
  // damage counts only when the upload gets to that node.
  EXPECT_EQ(
      client_->Ask("list 1009"),
      "ok 0|Display I/O (Gen 1)|Fan/Heater #1 (Gen 1)|Fan/Heater #2 (Gen 1)|Main I/O (Gen 1)");

  // Four nodes are handled in this time. On failure the upload log and any open message box are
  // printed, since a waiting box would also stop the upload.
  ASSERT_TRUE(ListShows(1006, "PROGRAM UPLOAD TO DRYER NOT COMPLETE:", 90s))
      << client_->Ask("list 1006") << client_->Ask("box");
  ExpectShot("loader/references/upload_summary.png");
  EXPECT_TRUE(ListShows(1006, "   Main I/O NOT PROGRAMMED - program file missing or invalid.", 1s));
  // One FH.HEX serves both fan/heaters, so nodes 2 and 3 must hold the same image.
  EXPECT_TRUE(Dump(1) == Padded(di));
  EXPECT_TRUE(Dump(2) == Padded(fh));
  EXPECT_TRUE(Dump(3) == Padded(fh));
  EXPECT_TRUE(Dump(14).empty()) << "the Main I/O node was erased";
  // The upload also brought the program from the set to the root of the disk.
  EXPECT_EQ(test_support::ReadTextFile(root_.Disk() + "/Kickoff.exe"), "Kickoff.exe");

  ASSERT_EQ(client_->Ask("press EXIT"), "ok");
  EXPECT_EQ(client_->Ask("visible NODEFLASH"), "ok 1");
}

TEST_F(NodeflashTest, AStartUpWordOpensTheScanAtOnceOnlyInItsExactCase) {
  for (const char* word : {"MAIN_IO_MISSING", "main_io_missing"}) {
    SCOPED_TRACE(word);
    Launch("", word);
    test_support::AutomationClient& client = *client_;
    if (word[0] == 'M') {
      std::string list;
      EXPECT_TRUE(test_support::Eventually(
          [&] {
            // Kept outside the lambda so that a failure can print the last answer. Only the start
            // is compared, because the scan adds further lines below it.
            list = client.Ask("list 1002");
            return list.rfind(
                       "ok -1|Could not locate Main I/O.| |    Searching for it now...| |"
                       "Scan of Network in Progress...",
                       0) == 0;
          },
          20s))
          << list;
    } else {
      // Waiting comes first here: right after the start the scan list would be missing in any
      // case, and its absence would prove nothing.
      ASSERT_TRUE(SplashGone(client));
      EXPECT_EQ(client.Ask("list 1002"), "err no control 1002");
    }
    // The next round starts both programs again on the same port and socket paths.
    nodeflash_.reset();
    simulator_.reset();
  }
}

}  // namespace

namespace {

// A stand-in for a program Nodeflash starts: it leaves its name in
// "started" beside the panel root.
void InstallMarkerProgram(const std::string& path, const std::string& name) {
  // The name is appended and not written over, so a program started twice leaves two lines and
  // fails the exact comparisons below. PANEL_ROOT is read from the environment when the script
  // runs.
  std::ofstream(path) << "#!/bin/sh\necho " << name << " >> \"$PANEL_ROOT/../started\"\n";
  fs::permissions(path, fs::perms::owner_all);
}

TEST_F(NodeflashTest, ExitStartsTheDryerOrAsksForALanguageFirst) {
  // The order matters: both rounds share one disk, and the Languages directory made in the second
  // would still be there for a round without it.
  for (const bool languages : {false, true}) {
    SCOPED_TRACE(languages ? "languages installed" : "no languages");
    // Otherwise the name left by the first round would satisfy the wait in the second.
    fs::remove(root_.Path("started"));
    InstallMarkerProgram(root_.Disk() + "/Kickoff.exe", "Kickoff");
    InstallMarkerProgram(root_.Disk() + "/TellanDryer.exe", "TellanDryer");
    if (languages) fs::create_directories(root_.Disk() + "/Languages");
    Launch("");
    ASSERT_TRUE(SplashGone(*client_));
    ASSERT_EQ(client_->Ask("press EXIT TO DRYER"), "ok");
    // Without languages Nodeflash puts up a message and goes on to TellanDryer once it is
    // answered; with them it starts Kickoff without asking.
    if (!languages) {
      ASSERT_TRUE(test_support::Eventually(
          [&] { return client_->Ask("box").rfind("ok  MUST INSTALL LANGUAGE FIRST...|", 0) == 0; },
          10s));
      ASSERT_EQ(client_->Ask("answer OK"), "ok");
    }
    EXPECT_EQ(nodeflash_->Wait(10s), 0);
    // The started program runs on its own and may write its name after Nodeflash has already
    // ended, so the test waits for the text before comparing it.
    EXPECT_TRUE(test_support::Eventually(
        [&] { return test_support::ReadTextFile(root_.Path("started")) != ""; }, 10s));
    EXPECT_EQ(test_support::ReadTextFile(root_.Path("started")),
              languages ? "Kickoff\n" : "TellanDryer\n");
    simulator_.reset();
  }
}

TEST_F(NodeflashTest, LeavingAnErasedNodeAsksAndThenClosesItsLink) {
  // 60000 bytes make 235 blocks of 256, which keeps the upload busy long enough to be interrupted
  // twice.
  MakeHex("DI.HEX", 60000, 4);
  Launch("201,201,1,8,1");
  ASSERT_TRUE(SplashGone(*client_));
  ASSERT_EQ(client_->Ask("press SCAN NETWORK"), "ok");
  ASSERT_TRUE(ListShows(1002, "Scan Complete... Results Listed Below.", 10s));
  ASSERT_EQ(client_->Ask("press EXIT"), "ok");
  ASSERT_EQ(client_->Ask("press SELECT PROGRAM"), "ok");
  ASSERT_EQ(client_->Ask("press ACCEPT / EXIT"), "ok");
  ASSERT_EQ(client_->Ask("press START UPLOAD"), "ok");
  // From here on the node's old program is gone, so leaving now would abandon it without a
  // complete one.
  ASSERT_TRUE(ListShows(1006, " >> Erasing of Display I/O Done.", 30s));

  // Staying: the upload goes on.
  ASSERT_EQ(client_->Ask("press EXIT"), "ok");
  EXPECT_EQ(client_->Ask("box").rfind("ok  UPLOAD NOT FINISHED|", 0), 0u);
  ASSERT_EQ(client_->Ask("answer No"), "ok");
  // The node list still answers, so the upload window has stayed open.
  EXPECT_EQ(client_->Ask("list 1009"), "ok 0|Display I/O (Gen 1)");

  // Leaving: the node's link is closed on the way out, so the node has
  // its flash dumped while the image is still incomplete.
  ASSERT_EQ(client_->Ask("press EXIT"), "ok");
  ASSERT_EQ(client_->Ask("answer Yes"), "ok");
  // The window closes as soon as the question is answered; the dump follows later and is therefore
  // polled for.
  EXPECT_EQ(client_->Ask("list 1006"), "err no control 1006");
  EXPECT_TRUE(test_support::Eventually([&] { return !Dump(1).empty(); }, 10s));
}

TEST_F(NodeflashTest, SelectionMovesWithinTheListAndAnEmptyListHandsOverToTheInstaller) {
  fs::create_directories(root_.Disk() + "/CAN_DRYER_P002");
  InstallMarkerProgram(root_.Disk() + "/TellanDryer.exe", "TellanDryer");
  Launch("");
  ASSERT_TRUE(SplashGone(*client_));
  ASSERT_EQ(client_->Ask("press SCAN NETWORK"), "ok");
  ASSERT_EQ(client_->Ask("press EXIT"), "ok");
  ASSERT_EQ(client_->Ask("press SELECT PROGRAM"), "ok");
  ASSERT_EQ(client_->Ask("list 1004"), "ok 0|CAN_DRYER_P001|CAN_DRYER_P002");
  // Each pair is a button and the index expected after it. The first MOVE UP at 0 and the second
  // MOVE DOWN at 1 must stay where they are, as the list does not wrap around. The moves end on 1,
  // so the accepted set differs from the one highlighted at first.
  const std::pair<const char*, int> moves[] = {
      {"MOVE UP", 0}, {"MOVE DOWN", 1}, {"MOVE DOWN", 1}, {"MOVE UP", 0}, {"MOVE DOWN", 1}};
  for (const auto& [button, highlighted] : moves) {
    ASSERT_EQ(client_->Ask(std::string("press ") + button), "ok");
    // Four characters cover "ok " and a one-digit index, enough for a list of two.
    EXPECT_EQ(client_->Ask("list 1004").substr(0, 4), "ok " + std::to_string(highlighted))
        << button;
  }
  ASSERT_EQ(client_->Ask("press ACCEPT / EXIT"), "ok");
  // The selection is kept by name: the set is chosen again when the list
  // is rebuilt, and an empty disk hands over to the installer.
  ASSERT_EQ(client_->Ask("press SELECT PROGRAM"), "ok");
  EXPECT_EQ(client_->Ask("list 1004"), "ok 1|CAN_DRYER_P001|CAN_DRYER_P002");
  ASSERT_EQ(client_->Ask("press ACCEPT / EXIT"), "ok");
  // Both sets are deleted while Nodeflash is running, so it can notice only by reading the disk
  // again when the selection is opened.
  fs::remove_all(folder_);
  fs::remove_all(root_.Disk() + "/CAN_DRYER_P002");
  ASSERT_EQ(client_->Ask("press SELECT PROGRAM"), "ok");
  EXPECT_EQ(client_->Ask("box"),
            "ok NO DRYER FILES FOUND|No Dryer Installations found... Starting Nodeflash.|OK");
  ASSERT_EQ(client_->Ask("answer OK"), "ok");
  EXPECT_EQ(nodeflash_->Wait(10s), 0);
  // An exact match: the installer must have been started once, and nothing else.
  EXPECT_TRUE(test_support::Eventually(
      [&] { return test_support::ReadTextFile(root_.Path("started")) == "TellanDryer\n"; }, 10s));
}

}  // namespace
