// The simulator's firmware-loader side, request by request.
#include "nodesim/loader_node.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "../loader/loader_fixture.h"
#include "common/crc16.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

using loader_test::WithCrc;

// Sends loader requests to a simulated node and compares its replies byte by byte. The node keeps
// its link, erase state and flash between requests, so a test has to follow the loading order:
// open a link, erase, give the start address, send blocks in number order, close. Each test gets a
// fresh node from the fixture. One test puts a display node in front to check delivery over time,
// and the last covers the text form of scan records.
class LoaderNodeTest : public ::testing::Test {
 protected:
  Bytes Ask(Bytes request) { return node_.Answer(WithCrc(std::move(request)), 0); }
  Bytes Block(std::uint8_t number, std::uint8_t fill) {
    // The second byte counts the payload in the other requests; here it is 0 although the block
    // number and 256 data bytes follow.
    Bytes r = {4, 0, number};
    r.resize(3 + 256, fill);
    return Ask(r);
  }
  std::string dir_ = testing::TempDir();
  std::vector<std::string> log_;
  // Declared after dir_ and log_ because members are built in that order and the constructor takes
  // dir_.
  nodesim::LoaderNode node_{nodesim::LoaderNode::DefaultRecords(2), dir_,
                            [this](const std::string& l) { log_.push_back(l); }};
};

TEST_F(LoaderNodeTest, RepliesAreByteExact) {
  EXPECT_EQ(Ask({1, 2, 14, 1}), WithCrc({0x81, 2, 14, 1}));
  EXPECT_EQ(Ask({2, 2, 0, 0xFF}), WithCrc({0x82, 3, 0, 0, 1}));
  EXPECT_EQ(Ask({3, 1, 0}), WithCrc({0x83, 2, 0, 1}));
  EXPECT_EQ(Block(0, 0x12), WithCrc({0x84, 1, 1}));
  EXPECT_EQ(Ask({1, 2, 14, 0}), WithCrc({0x81, 2, 14, 0}));
  // 164 bytes are 2 of header, 0xA0 = 160 of records and 2 of CRC.
  const Bytes scan = Ask({5, 0});
  ASSERT_EQ(scan.size(), 164u);
  EXPECT_EQ(scan[0], 0x85);
  EXPECT_EQ(scan[1], 0xA0);
  EXPECT_TRUE(common::Crc16Check(scan.data(), scan.size()));
  // The first record is the Display I/O node; the Moisture Control node is
  // second generation.
  EXPECT_EQ(Bytes(scan.begin() + 2, scan.begin() + 7), (Bytes{201, 201, 1, 8, 1}));
  bool mc_found = false;
  // Records are 5 bytes long from offset 2, with the node number third and the status fifth.
  // Fifteen of them end at 2 + 75 = 77, and from there to the CRC the reply must be zero.
  for (int k = 0; k < 15; ++k) {
    if (scan[4 + 5 * k] == 15) mc_found = scan[6 + 5 * k] == 0x11;
  }
  EXPECT_TRUE(mc_found);
  EXPECT_TRUE(std::all_of(scan.begin() + 77, scan.end() - 2, [](auto b) { return b == 0; }));
}

TEST_F(LoaderNodeTest, StepsOutOfOrderFail) {
  EXPECT_EQ(Ask({1, 2, 12, 1}), WithCrc({0x81, 2, 12, 2})) << "node 12 is not on the network";
  EXPECT_EQ(Ask({2, 2, 0, 0xFF}), WithCrc({0x82, 3, 0, 0, 0})) << "erase without a link";
  Ask({1, 2, 2, 1});
  EXPECT_EQ(Ask({3, 1, 0}), WithCrc({0x83, 2, 0, 0})) << "start before the erase";
  Ask({2, 2, 0, 0xFF});
  EXPECT_EQ(Block(0, 0), WithCrc({0x84, 1, 0})) << "write before the start address";
  Ask({3, 1, 0});
  EXPECT_EQ(Block(1, 0), WithCrc({0x84, 1, 0})) << "block 1 first";
  EXPECT_EQ(Block(0, 0x0F), WithCrc({0x84, 1, 1}));
  // The repeat carries different data on purpose: had it been written, the flash would no longer
  // read 0x0F.
  EXPECT_EQ(Block(0, 0x00), WithCrc({0x84, 1, 1})) << "a repeat is acknowledged";
  EXPECT_EQ(node_.Flash(2)[0], 0x0F) << "and not written again";
}

TEST_F(LoaderNodeTest, BlockNumbersWrapAndTheFlashIsDumpedAtClose) {
  Ask({1, 2, 3, 1});
  Ask({2, 2, 0, 0xFF});
  Ask({3, 1, 0});
  // The last pass, i = 256, casts to number 0 and fill 0. The node must take it as the block after
  // 255, so its zeros land at 256 * 256, and the block after it still reads 0xFF.
  for (int i = 0; i < 257; ++i) {
    ASSERT_EQ(Block(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i)),
              WithCrc({0x84, 1, 1}))
        << i;
  }
  // Closing the link writes the dump, so the file is read only after this.
  Ask({1, 2, 3, 0});
  std::ifstream in(dir_ + "/node_03.bin", std::ios::binary);
  const Bytes dump{std::istreambuf_iterator<char>(in), {}};
  ASSERT_EQ(dump.size(), nodesim::LoaderNode::kFlashSize);
  EXPECT_EQ(dump[255 * 256], 255);
  EXPECT_EQ(dump[256 * 256], 0) << "block 256 went out as number 0";
  EXPECT_EQ(dump[257 * 256], 0xFF);
}

TEST_F(LoaderNodeTest, InjectedFaults) {
  EXPECT_EQ(node_.Control({"loaderfail", "2", "2"}), "ok");
  EXPECT_EQ(node_.Control({"wrongnode"}), "ok");
  EXPECT_EQ(node_.Control({"stray", "3"}), "ok");
  EXPECT_EQ(node_.Control({"loaderfail", "9"}).rfind("error", 0), 0u);
  EXPECT_EQ(node_.Control({"nothing"}), "");
  const Bytes open = Ask({1, 2, 14, 1});
  // Three stray bytes precede a 6-byte reply, which names node 15 although 14 was asked for.
  ASSERT_EQ(open.size(), 9u);
  EXPECT_EQ(Bytes(open.begin() + 3, open.end()), WithCrc({0x81, 2, 15, 1}));
  // "loaderfail 2 2" makes request 2 fail twice; the third erase succeeds, so the link was opened
  // despite the wrong node in the reply.
  EXPECT_EQ(Ask({2, 2, 0, 0xFF}), WithCrc({0x82, 3, 0, 0, 0}));
  EXPECT_EQ(Ask({2, 2, 0, 0xFF}), WithCrc({0x82, 3, 0, 0, 0}));
  EXPECT_EQ(Ask({2, 2, 0, 0xFF}), WithCrc({0x82, 3, 0, 0, 1}));
}

// The line faults of the Display I/O node apply to loader replies too; a
// split reply comes in two halves with a pause between them.
TEST_F(LoaderNodeTest, ASplitReplyComesInTwoHalves) {
  nodesim::DisplayNode display(
      nodesim::Scenario{}, [](const std::string&) {}, 0);
  display.SetLoaderPartner(&node_);
  EXPECT_EQ(display.Control("split 120 1", 0).rfind("ok", 0), 0u);
  EXPECT_EQ(display.Control("split", 0).rfind("error", 0), 0u);
  display.Receive(WithCrc({5, 0}), 1000);
  Bytes got = display.TakeOutput(1000);
  EXPECT_EQ(got.size(), 82u);
  // The pause is 120, so the second half is due at 1000 + 120 = 1120 and not one tick earlier.
  EXPECT_TRUE(display.TakeOutput(1119).empty());
  const Bytes rest = display.TakeOutput(1120);
  got.insert(got.end(), rest.begin(), rest.end());
  // Ask goes straight to the node, past the display and its faults, which gives the unsplit reply
  // to compare with and leaves the display's answer count at 1.
  EXPECT_EQ(got, Ask({5, 0}));
  EXPECT_EQ(display.AnswersSent(), 1u);
  display.Receive(WithCrc({5, 0}), 2000);
  EXPECT_EQ(display.TakeOutput(2000).size(), 164u) << "the fault was for one answer";
}

TEST(LoaderNodeRecordsTest, ScanRecordsParse) {
  std::vector<nodesim::ScanRecord> records;
  std::string error;
  // Semicolons separate records and commas their five fields, in decimal or 0x hex. Four fields
  // are refused, and so is 256, which exceeds a byte.
  ASSERT_TRUE(nodesim::LoaderNode::ParseRecords("1,2,3,10,1;0x10,0,4,10,0x11", records, error));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].boot, 16);
  EXPECT_EQ(records[1].status, 0x11);
  EXPECT_FALSE(nodesim::LoaderNode::ParseRecords("1,2,3,10", records, error));
  EXPECT_FALSE(nodesim::LoaderNode::ParseRecords("1,2,3,10,256", records, error));
}

}  // namespace
