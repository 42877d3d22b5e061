/*
 * Drives a simulated display node by hand and checks the frames it answers with. The tests share a
 * fixture that holds the node, its log lines and a clock: Exchange passes a message to Receive,
 * gathers what TakeOutput returns and moves the clock on by one panel cycle, while Control injects
 * faults or changes the dryer between exchanges. Settings and uncounted faults persist in the
 * node, so the order of calls within a test matters.
 */
#include "nodesim/display_node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/crc16.h"
#include "link/status_frame.h"

namespace nodesim {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace f = dryer_link;

// Room for the CRC is added first, and Crc16Append gets the length without it. A command's leading
// length byte must already count those two bytes: six bytes starting with 0x08 become eight.
Bytes WithCrc(Bytes b) {
  b.resize(b.size() + 2);
  common::Crc16Append(b.data(), b.size() - 2);
  return b;
}

// Length 7, no items, two zero bytes and the CRC.
const Bytes kIdle = {0x07, 0x00, 0x00, 0x00, 0x00, 0x91, 0xC0};

// A node fed by hand: messages in, frames out, time advanced by the test.
class NodeFixture : public testing::Test {
 protected:
  NodeFixture()
      : node_(
            Scenario{}, [this](const std::string& l) { log_.push_back(l); }, 0) {}

  // Sends `message` at the current time and returns what the node put on
  // the line within the next 50 ms.
  Bytes Exchange(const Bytes& message) {
    node_.Receive(message, now_);
    Bytes out;
    // Polling once per millisecond collects an answer that comes out in pieces, since TakeOutput
    // hands over each byte once.
    for (int i = 0; i < 50; ++i) {
      const Bytes part = node_.TakeOutput(now_);
      out.insert(out.end(), part.begin(), part.end());
      ++now_;
    }
    now_ += 300;  // the rest of the panel's 350 ms cycle
    // Picks up bytes that came due after the 50 ms window, so they count towards this exchange and
    // cannot leak into the next one.
    const Bytes late = node_.TakeOutput(now_);
    out.insert(out.end(), late.begin(), late.end());
    return out;
  }

  std::string Control(const std::string& line) { return node_.Control(line, now_); }

  static bool GoodFrame(const Bytes& b) {
    return b.size() == f::kFrameSize && common::Crc16Check(b.data(), b.size());
  }

  // Declared before node_, whose log callback writes here, so it is constructed first and
  // destroyed last.
  std::vector<std::string> log_;
  DisplayNode node_;
  platform::Millis now_ = 0;
};

TEST_F(NodeFixture, AnswersEachMessageWithOneGoodFrame) {
  // The second message is four bytes long although it starts with 6, so its first byte is not a
  // length.
  for (const Bytes& msg : {kIdle, Bytes{0x06, 0x00, 0x02, 0x10}}) {
    const Bytes frame = Exchange(msg);
    EXPECT_TRUE(GoodFrame(frame));
  }
  EXPECT_EQ(node_.MessagesAnswered(), 2u);
}

TEST_F(NodeFixture, CommandItemsShowInTheEcho) {
  // plenum_sp_1 = 180 (LE16 at 69), moisture_sp = 0x0099 (BE16 at 199), the
  // clock at 53-57 and a byte above 255 (panel_options, 266).
  const Bytes msg = WithCrc({0x1A, 0x04,                                      //
                             0x00, 0x45, 0x02, 0xB4, 0x00,                    //
                             0x00, 0xC7, 0x02, 0x00, 0x99,                    //
                             0x00, 0x35, 0x05, 0x1E, 0x08, 0x0F, 0x01, 0x1A,  //
                             0x01, 0x0A, 0x01, 0x80});
  // Each item is a high-first offset, a byte count and the data: 00 45 02 B4 00 writes two bytes
  // at 69. Items of 5, 5, 8 and 4 bytes plus the two-byte head and the CRC make 26, or 0x1A.
  ASSERT_EQ(msg.size(), 0x1Au);
  const Bytes frame = Exchange(msg);
  ASSERT_TRUE(GoodFrame(frame));
  EXPECT_EQ(f::DecodeField(frame.data(), f::kPlenumSp1), 180);
  EXPECT_EQ(f::DecodeField(frame.data(), f::kMoistureSp), 153);
  EXPECT_EQ(Bytes(frame.begin() + 53, frame.begin() + 58), (Bytes{0x1E, 0x08, 0x0F, 0x01, 0x1A}));
  EXPECT_EQ(frame[266], 0x80);
  // The dryer keeps the setting: later frames still carry it.
  EXPECT_EQ(f::DecodeField(Exchange(kIdle).data(), f::kPlenumSp1), 180);
}

TEST_F(NodeFixture, MalformedMessagesGetNoAnswerAndALogLine) {
  const std::uint8_t before = node_.Image()[3];
  // The CRC is good, but the message announces two items and holds one, which would write 4 to
  // byte 3. Comparing that byte before and after shows that the item was not applied.
  const Bytes wrong_count = WithCrc({0x08, 0x02, 0x00, 0x03, 0x01, 0x04});
  const Bytes bad_idle = WithCrc({0x07, 0x00, 0x01, 0x00, 0x00});
  for (const Bytes& msg : {wrong_count, bad_idle, Bytes{0x55, 0xAA, 0x00}}) {
    log_.clear();
    EXPECT_TRUE(Exchange(msg).empty());
    EXPECT_FALSE(log_.empty());
  }
  EXPECT_EQ(node_.Image()[3], before);
  EXPECT_TRUE(GoodFrame(Exchange(kIdle)));  // and the line still works
}

TEST_F(NodeFixture, ShutdownInjectionShowsInBytes185And186) {
  // The command takes the node first and the warning second, while the frame carries the warning
  // at 185 and the node at 186.
  EXPECT_EQ(Control("shutdown 14 5").rfind("ok", 0), 0u);
  Bytes frame = Exchange(kIdle);
  EXPECT_EQ(frame[185], 5);
  EXPECT_EQ(frame[186], 14);
  frame = Exchange(kIdle);
  EXPECT_EQ(frame[185], 5);
  EXPECT_EQ(frame[188] & 0x40, 0) << "a shutdown stops the dryer";
  Control("clear");
  frame = Exchange(kIdle);
  EXPECT_EQ(frame[185], 0);
  EXPECT_EQ(frame[186], 0);
  EXPECT_EQ(Control("shutdown 16 5").rfind("error", 0), 0u);
}

TEST_F(NodeFixture, ReplyFaultsBendTheAnswers) {
  Control("short 100 1");
  EXPECT_EQ(Exchange(kIdle).size(), 100u);
  EXPECT_TRUE(GoodFrame(Exchange(kIdle))) << "a counted fault ends by itself";

  // Without a count the fault lasts until another command replaces it, hence two bad frames in a
  // row.
  Control("badcrc");
  for (int i = 0; i < 2; ++i) {
    const Bytes frame = Exchange(kIdle);
    EXPECT_EQ(frame.size(), f::kFrameSize);
    EXPECT_FALSE(common::Crc16Check(frame.data(), frame.size()));
  }
  Control("garbage 1");
  EXPECT_FALSE(GoodFrame(Exchange(kIdle)));
  Control("silent");
  EXPECT_TRUE(Exchange(kIdle).empty());
  EXPECT_TRUE(Exchange(kIdle).empty());
  Control("normal");
  EXPECT_TRUE(GoodFrame(Exchange(kIdle)));
}

TEST_F(NodeFixture, DelayedAnswerLeavesLater) {
  Control("delay 200");
  node_.Receive(kIdle, now_);
  EXPECT_TRUE(node_.TakeOutput(now_ + 199).empty());
  EXPECT_EQ(node_.TakeOutput(now_ + 200).size(), f::kFrameSize);
}

TEST_F(NodeFixture, LineTimingPacesTheFrame) {
  Control("linetiming on");
  node_.Receive(kIdle, now_);
  // 331 characters of 11 bits at 38400 baud take about 95 ms.
  EXPECT_LT(node_.TakeOutput(now_ + 50).size(), 200u);
  // TakeOutput returns only the bytes that came due since the call at 50 ms. The call at 100 ms
  // must still yield something, which shows that the frame had not finished at 90 ms.
  EXPECT_LT(node_.TakeOutput(now_ + 90).size(), f::kFrameSize);
  EXPECT_GT(node_.TakeOutput(now_ + 100).size(), 0u);
  EXPECT_EQ(node_.AnswersSent(), 1u);
}

TEST_F(NodeFixture, ForcedBytesStayUntilReleasedAndKeepTheCrcGood) {
  Control("force 184 2");
  Control("set 3 4");  // six fan/heaters, as if the panel had written it
  for (int i = 0; i < 3; ++i) {
    const Bytes frame = Exchange(kIdle);
    ASSERT_TRUE(GoodFrame(frame));
    EXPECT_EQ(frame[184], 2);
    EXPECT_EQ(frame[3], 4);
  }
  Control("release all");
  EXPECT_EQ(Exchange(kIdle)[184], 0);
  // With 331 bytes in a frame, 329 is the first CRC byte, so forcing it is refused.
  EXPECT_EQ(Control("force 329 1").rfind("error", 0), 0u);
}

TEST_F(NodeFixture, LoaderRequestIsRecognisedButNotAnsweredWithoutAPartner) {
  log_.clear();
  EXPECT_TRUE(Exchange(WithCrc({0x05, 0x00})).empty());
  ASSERT_FALSE(log_.empty());
  EXPECT_NE(log_.back().find("loader request"), std::string::npos);
}

}  // namespace
TEST_F(NodeFixture, VariantCommandChoosesTheDryerThePanelDraws) {
  struct Case {
    const char* name;
    int modules_code;
    int fh_code;
    int qx_series;
  };
  const Case cases[] = {
      {"bin", 0, 0, 0x20}, {"three", 2, 4, 0}, {"two", 1, 3, 0}, {"single", 0, 2, 0}};
  // One node goes through all the cases, so each variant must also undo the one before: "three"
  // has to clear the 0x20 that "bin" set.
  for (const Case& c : cases) {
    EXPECT_EQ(Control(std::string("variant ") + c.name), std::string("ok variant ") + c.name);
    const Bytes frame = Exchange(kIdle);
    EXPECT_EQ(frame[4], c.modules_code) << c.name;
    EXPECT_EQ(frame[3], c.fh_code) << c.name;
    EXPECT_EQ(frame[225] & 0xA0, c.qx_series) << c.name;
    EXPECT_EQ(frame[225] & 0x08, 0x08) << c.name << ": the other type switches stay";
  }
  EXPECT_EQ(Control("variant four").rfind("error", 0), 0u);
  EXPECT_EQ(Control("variant").rfind("error", 0), 0u);
}

}  // namespace nodesim
