/*
 * Runs whole firmware uploads against simulated nodes, from the files on a temporary disk to the
 * bytes in each node's flash. A test writes HEX files, marks nodes present and starts the upload;
 * RunTick then moves it on, sending requests through the scripted port and handling the replies.
 * For each node the link is opened, the flash erased and the blocks written, in that order. The
 * tests read the result from the recorded requests, the flash, the view's log and the shared
 * loader state, and some swap the port's answers to bring about refusals or silence.
 */
#include "loader/upload_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>

#include "loader/link_protocol.h"
#include "loader/loader_tick.h"
#include "loader_fixture.h"
#include "temp_panel_root.h"

namespace {

using loader_test::FlashNodes;
using loader_test::HexText;
using loader_test::RecordingView;
using loader_test::ScriptedPort;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* kFolder = "CAN_DRYER_P007";

// The port passes each request to nodes_, which answers and keeps the flash contents. A test
// replaces port_.answer to make a single step fail and can still hand the other requests on to
// nodes_.
class UploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.Ok());
    std::filesystem::create_directories(root_.Disk() + "/" + kFolder);
    port_.answer = [this](const Bytes& r) { return nodes_.Answer(r); };
    state_.programs.selected = true;
    state_.programs.selected_name = kFolder;
  }

  void WriteFile(const std::string& name, const std::string& text) {
    std::ofstream(root_.Disk() + "/" + kFolder + "/" + name, std::ios::binary) << text;
  }
  // A fixed seed gives the same bytes on each run, so a failure can be repeated; different seeds
  // keep the files of one test apart, so that data sent to the wrong node shows up.
  static Bytes Random(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    Bytes data(size);
    for (auto& b : data) b = static_cast<std::uint8_t>(random());
    return data;
  }
  // Marks nodes present (as a scan would) and starts the upload.
  void Start(std::initializer_list<int> present) {
    for (int n : present) state_.upload.present[n] = true;
    // The listing comes before the start so that file_present already matches the files on disk
    // when the upload begins.
    loader::ListFirmwareFiles(fs_, state_.programs, state_.upload.file_present);
    loader::StartUpload(state_, view_);
  }
  // Ticks until `done` or `limit` ticks; returns the ticks run.
  int RunUntil(const std::function<bool()>& done, int limit = 100000) {
    int ticks = 0;
    // The condition is tested before each tick, so it also runs once before anything has happened.
    // Reaching the limit is not a failure in itself; the checks after the call have to notice it.
    while (!done() && ticks < limit) {
      loader::RunTick(state_, view_, fs_, &port_);
      ++ticks;
    }
    return ticks;
  }
  int RunToEnd() {
    return RunUntil([this] { return !state_.upload.running; });
  }
  // The first byte of a request is its command: 1 opens a link, 2 erases and 4 writes a block.
  std::vector<Bytes> RequestsOf(std::uint8_t command) const {
    std::vector<Bytes> out;
    for (const auto& r : port_.requests) {
      if (r[0] == command) out.push_back(r);
    }
    return out;
  }
  // The node's flash must hold `data` padded with 0xFF to whole blocks and
  // nothing else.
  void ExpectFlash(int node, const Bytes& data) {
    const auto& flash = nodes_.flash[node];
    ASSERT_TRUE(std::equal(data.begin(), data.end(), flash.begin()));
    // The search starts right behind the data, so it covers both the padding of the last block and
    // the flash that should stay untouched.
    const auto first_other = std::find_if(flash.begin() + static_cast<long>(data.size()),
                                          flash.end(), [](std::uint8_t b) { return b != 0xFF; });
    EXPECT_EQ(first_other, flash.end()) << "stray byte at " << (first_other - flash.begin());
  }

  // Has to be declared before fs_, which takes its paths from it, since members are constructed in
  // this order.
  test_support::TempPanelRoot root_{"upload_test"};
  platform::PanelFs fs_{root_.PanelRoot(), root_.Usb()};
  loader::LoaderState state_;
  RecordingView view_;
  ScriptedPort port_;
  FlashNodes nodes_;
};

TEST_F(UploadTest, ThreeHundredBytesGoAsTwoBlocksPaddedWithFF) {
  const Bytes data = Random(300, 1);
  WriteFile("DI.HEX", HexText(data));
  Start({1});
  RunToEnd();
  const auto writes = RequestsOf(4);
  ASSERT_EQ(writes.size(), 2u);
  // In a write request byte 2 is the block number, the 256 data bytes start at byte 3, and two
  // more bytes follow them.
  EXPECT_TRUE(std::equal(data.begin(), data.begin() + 256, writes[0].begin() + 3));
  EXPECT_TRUE(std::equal(data.begin() + 256, data.end(), writes[1].begin() + 3));
  // The second block carries 300 - 256 = 44 bytes of the file, so its other 212 must be padding.
  EXPECT_TRUE(std::all_of(writes[1].begin() + 3 + 44, writes[1].end() - 2,
                          [](std::uint8_t b) { return b == 0xFF; }));
  ExpectFlash(1, data);
  EXPECT_EQ(view_.Count(" >> File Upload Progress:  100.0 %"), 1);
  EXPECT_EQ(view_.upload_closed, 1);
  EXPECT_EQ(view_.Count("PROGRAM UPLOAD TO DRYER COMPLETE."), 1);
  EXPECT_EQ(view_.Count("Dryer.exe successfully copied to Hard Disk."), 0);
  EXPECT_EQ(view_.messages.size(), 4u);  // Dryer.exe's two boxes, then one per other program
}

TEST_F(UploadTest, DataAboveOffsetZeroStillGoesFromZeroAndBlockNumbersWrap) {
  const std::size_t offset = 600;
  // The image ends at 257 * 256 = 65792, which takes one block more than a one-byte number can
  // count, so block 256 is sent as 0. Blocks 0 and 1 and the first 88 bytes of block 2 lie in the
  // gap below offset 600 and go out as 0xFF.
  const Bytes data = Random(257 * 256 - offset, 2);
  WriteFile("FH.HEX", HexText(data, offset));
  Start({3});
  RunToEnd();
  ASSERT_EQ(nodes_.block_numbers.size(), 257u);
  EXPECT_EQ(nodes_.block_numbers[255], 255);
  EXPECT_EQ(nodes_.block_numbers[256], 0);
  Bytes expected(offset, 0xFF);
  expected.insert(expected.end(), data.begin(), data.end());
  ExpectFlash(3, expected);
}

TEST_F(UploadTest, NodesGoInOrderEachWithItsOwnLogAndTheProgramsAreCopied) {
  const Bytes di = Random(512, 3), fh = Random(700, 4), mc = Random(100, 5);
  WriteFile("DI.HEX", HexText(di));
  WriteFile("FH.HEX", HexText(fh));
  WriteFile("MC_GEN2.HEX", HexText(mc));
  WriteFile("MC.HEX", "not for this generation");
  for (const char* p : {"Dryer.exe", "Kickoff.exe", "TellanDryer.exe"}) WriteFile(p, p);
  // Generation 1 selects MC_GEN2.HEX. The text in MC.HEX is not valid HEX, so picking that file
  // would leave node 15 unprogrammed.
  state_.upload.moisture_generation = 1;
  // The nodes are given out of order on purpose. Node 9 is present but has no firmware file, so it
  // must appear neither in the list nor among the opened links.
  Start({15, 5, 1, 9});
  EXPECT_EQ(loader::UploadNodeList(state_.upload),
            (std::vector<std::string>{"Display I/O (Gen 1)", "Fan/Heater #4 (Gen 1)",
                                      "Moisture Control (Gen 2)"}));
  std::vector<int> opened;
  // The condition doubles as a recorder: after each tick it notes the linked node if it differs
  // from the last one noted.
  RunUntil([&] {
    if (state_.link.steps.link_open && state_.link.link_node != 0 &&
        (opened.empty() || opened.back() != state_.link.link_node))
      opened.push_back(state_.link.link_node);
    // Whenever a node is taken, its log starts with its banner.
    if (state_.upload.node_active && !view_.upload.empty()) {
      EXPECT_EQ(view_.upload.front().rfind("***** UPLOADING PROGRAM TO ", 0), 0u);
    }
    return !state_.upload.running;
  });
  EXPECT_EQ(opened, (std::vector<int>{1, 5, 15}));
  EXPECT_EQ(view_.highlighted, (std::vector<int>{0, 1, 2}));
  ExpectFlash(1, di);
  ExpectFlash(5, fh);
  ExpectFlash(15, mc);
  EXPECT_FALSE(nodes_.erased[9]);
  EXPECT_EQ(view_.Count(" - Reading MC_GEN2.HEX File..."), 1);
  EXPECT_TRUE(view_.messages.empty());
  EXPECT_EQ(view_.Count("Kickoff.exe successfully copied to Hard Disk."), 1);
  std::ifstream copied(root_.Disk() + "/TellanDryer.exe");
  std::string content;
  copied >> content;
  EXPECT_EQ(content, "TellanDryer.exe");
}

TEST_F(UploadTest, ABadFileIsNeverEraseAndTheSummarySaysSo) {
  const Bytes fh = Random(256, 6);
  std::string damaged = HexText(Random(100, 7));
  damaged[20] = damaged[20] == 'A' ? 'B' : 'A';  // a data digit: the checksum fails
  WriteFile("DI.HEX", damaged);
  WriteFile("FH.HEX", HexText(fh));
  WriteFile("MI.HEX", HexText(Random(100, 8)).substr(0, 100));  // cut short
  Start({1, 2, 14, 15});                                        // no MC file at all
  RunToEnd();
  EXPECT_FALSE(nodes_.erased[1]);
  EXPECT_FALSE(nodes_.erased[14]);
  // An open request names its node in byte 2. Of the four nodes only node 2 has a usable file, so
  // no other link may be opened, which also keeps the others from being erased.
  for (const auto& r : port_.requests) {
    if (r[0] == 1) {
      EXPECT_EQ(r[2], 2) << "a link opened to a node with a bad file";
    }
  }
  ExpectFlash(2, fh);
  EXPECT_EQ(view_.upload_closed, 0);  // the summary stays up
  EXPECT_EQ(view_.Count("PROGRAM UPLOAD TO DRYER COMPLETE."), 0);
  const auto& log = view_.upload;
  auto has = [&log](const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
  };
  EXPECT_TRUE(has("PROGRAM UPLOAD TO DRYER NOT COMPLETE:"));
  EXPECT_TRUE(has("   Display I/O NOT PROGRAMMED - program file missing or invalid."));
  EXPECT_TRUE(has("   Fan/Heater #1 programmed."));
  EXPECT_TRUE(has("   Main I/O NOT PROGRAMMED - program file missing or invalid."));
  EXPECT_EQ(loader::MissingFileWarnings(state_.upload),
            std::vector<std::string>{
                "Moisture Control Program File not present... M/C will not be programmed!"});
}

TEST_F(UploadTest, SevenFailuresGiveUpTheNodeAndTheNextOneIsProgrammed) {
  WriteFile("DI.HEX", HexText(Random(10, 9)));
  WriteFile("MI.HEX", HexText(Random(10, 10)));
  port_.answer = [this](const Bytes& r) -> Bytes {
    // A reply repeats the command with the top bit set, then gives the number of data bytes. Here
    // three zeros refuse the erase, but only while node 1 is linked, so node 14 is answered
    // normally.
    if (r[0] == 2 && nodes_.link == 1) return loader_test::WithCrc({0x82, 3, 0, 0, 0});
    return nodes_.Answer(r);
  };
  Start({1, 14});
  RunToEnd();
  EXPECT_EQ(view_.Count(" >> Erasing of Display I/O Failed."), 7);
  EXPECT_EQ(view_.Count("PROGRAMMING TERMINATED... MOVING ON TO NEXT NODE."), 1);
  EXPECT_TRUE(nodes_.erased[14]);
  EXPECT_EQ(state_.upload.result[1], loader::NodeResult::kGivenUp);
  EXPECT_EQ(state_.upload.result[14], loader::NodeResult::kProgrammed);
}

TEST_F(UploadTest, AWriteFailureResendsTheSameBlockNumber) {
  WriteFile("DI.HEX", HexText(Random(600, 11)));
  int fail_once = 1;
  port_.answer = [&](const Bytes& r) -> Bytes {
    // The counter drops only when a write of block 1 arrives, because the tests before it fail for
    // other requests. The first try is refused and the second reaches the nodes.
    if (r[0] == 4 && r[2] == 1 && fail_once-- > 0) return loader_test::WithCrc({0x84, 1, 0});
    return nodes_.Answer(r);
  };
  Start({1});
  RunToEnd();
  const auto writes = RequestsOf(4);
  // 600 bytes make blocks 0, 1 and 2; with block 1 sent twice the order is 0, 1, 1, 2.
  ASSERT_EQ(writes.size(), 4u);
  EXPECT_EQ(writes[1], writes[2]);
  EXPECT_EQ(writes[3][2], 2);
}

TEST_F(UploadTest, SilenceResendsTenTimesThenNoResponse) {
  WriteFile("DI.HEX", HexText(Random(10, 12)));
  port_.answer = nullptr;
  Start({1});
  // Ticks at which each request left, and when "No Response" came.
  std::vector<int> sent_at;
  int no_response_at = -1;
  // The first send and ten repeats 50 ticks apart span 500 ticks, and the message follows 101
  // ticks after the last, so 1000 ticks cover it all and would show an extra send.
  for (int tick = 0; tick < 1000; ++tick) {
    const std::size_t before = port_.requests.size();
    loader::RunTick(state_, view_, fs_, &port_);
    if (port_.requests.size() > before) sent_at.push_back(tick);
    if (no_response_at < 0 && view_.Count("No Response From Display I/O.") > 0) {
      no_response_at = tick;
    }
  }
  ASSERT_EQ(sent_at.size(), 11u);
  for (std::size_t i = 1; i < sent_at.size(); ++i) {
    EXPECT_EQ(sent_at[i] - sent_at[i - 1], 50);
  }
  EXPECT_EQ(view_.Count("No Response... Trying Again."), 10);
  EXPECT_EQ(no_response_at - sent_at.back(), 101);
  for (const auto& r : port_.requests) {
    EXPECT_EQ(r, port_.requests.front());
  }
  EXPECT_TRUE(state_.upload.running);  // waits for the operator
}

TEST_F(UploadTest, AReplyIsDispatchedInItsTickAndTheNextStepGoesOneTickLater) {
  WriteFile("DI.HEX", HexText(Random(10, 13)));
  Start({1});
  RunUntil([this] { return !port_.requests.empty(); });
  ASSERT_EQ(port_.requests.size(), 1u);  // the open, answered at once
  // This tick takes in the reply and sets link_open but sends nothing; the erase leaves on the
  // tick after it.
  loader::RunTick(state_, view_, fs_, &port_);
  EXPECT_TRUE(state_.link.steps.link_open);
  EXPECT_EQ(port_.requests.size(), 1u);
  loader::RunTick(state_, view_, fs_, &port_);
  ASSERT_EQ(port_.requests.size(), 2u);
  EXPECT_EQ(port_.requests[1][0], 2);
}

TEST_F(UploadTest, LeavingAfterTheEraseIsFlagged) {
  WriteFile("DI.HEX", HexText(Random(10, 14)));
  Start({1});
  RunUntil([this] { return state_.link.steps.link_open; });
  // An open link alone has not touched the flash. The flag rises once the erase is done, when
  // leaving would cost the node its old program, and StopUpload clears it.
  EXPECT_FALSE(loader::NodeErasedInProgress(state_));
  RunUntil([this] { return state_.link.steps.erase_done; });
  EXPECT_TRUE(loader::NodeErasedInProgress(state_));
  loader::StopUpload(state_);
  EXPECT_FALSE(loader::NodeErasedInProgress(state_));
}

TEST(LoaderTickTest, TheSplashClosesOnceAfterFiftyTicks) {
  RecordingView view;
  loader::LoaderState state;
  state.splash_shown = true;
  platform::PanelFs fs("/nonexistent", "");
  // The splash stays through 50 ticks, closes on the 51st, and the 52nd shows that it is not
  // closed twice. With no port passed, a tick also has to cope with nullptr.
  for (int tick = 0; tick < 50; ++tick) loader::RunTick(state, view, fs, nullptr);
  EXPECT_EQ(view.splash_closed, 0);
  loader::RunTick(state, view, fs, nullptr);
  loader::RunTick(state, view, fs, nullptr);
  EXPECT_EQ(view.splash_closed, 1);
}

}  // namespace
