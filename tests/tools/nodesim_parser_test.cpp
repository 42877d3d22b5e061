/*
 * Checks how the simulated node cuts a byte stream into messages and how it takes a command
 * message apart into items. The stream tests hand MessageParser both the bytes and the time in
 * milliseconds, so no real clock is involved: Feed brings bytes, Poll only lets time pass, and
 * both append to the caller's event list. Events turns that list into a short string to compare.
 * The decoder tests work on single whole messages, without the parser.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "common/crc16.h"
#include "nodesim/command_decoder.h"
#include "nodesim/message_parser.h"

namespace nodesim {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Room for the CRC is made first, because Crc16Append gets only a pointer and the length of the
// data before it.
Bytes WithCrc(Bytes b) {
  b.resize(b.size() + 2);
  common::Crc16Append(b.data(), b.size() - 2);
  return b;
}
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

const Bytes kIdle = {0x07, 0x00, 0x00, 0x00, 0x00, 0x91, 0xC0};
const Bytes kResync = {0x06, 0x00, 0x02, 0x10};
// The first byte is the length of the whole message: 7 bytes here plus 2 of CRC make 9. The offset
// is high byte first (0x0045 = 69), the value low byte first (0xB4, 0x00 = 180).
const Bytes kPlenumSp1 = WithCrc({0x09, 0x01, 0x00, 0x45, 0x02, 0xB4, 0x00});  // 180 at 69
const Bytes kLoaderScan = WithCrc({0x05, 0x00});

// What the parser made of a byte stream, one letter per event:
// C command, I idle, R resync, L loader request, x discarded run.
std::string Events(const std::vector<ParseEvent>& events) {
  std::string s;
  for (const ParseEvent& e : events) {
    // A discarded run is one x however many bytes it dropped, and its kind is not looked at.
    if (e.type == ParseEvent::Type::kDiscard) {
      s += 'x';
      continue;
    }
    switch (e.kind) {
      case MessageKind::kCommand:
        s += 'C';
        break;
      case MessageKind::kIdle:
        s += 'I';
        break;
      case MessageKind::kResync:
        s += 'R';
        break;
      case MessageKind::kLoaderRequest:
        s += 'L';
        break;
    }
  }
  return s;
}

struct StreamCase {
  const char* name;
  Bytes stream;
  std::string events;     // right after the bytes arrive
  std::string after_gap;  // further events once the line has been quiet
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of StreamCase;
// failures then show the name.
void PrintTo(const StreamCase& c, std::ostream* os) {
  *os << c.name;
}

class ParserStreamTest : public testing::TestWithParam<StreamCase> {};

TEST_P(ParserStreamTest, FramesTheStream) {
  const StreamCase& c = GetParam();
  MessageParser parser;
  std::vector<ParseEvent> events;
  parser.Feed(c.stream.data(), c.stream.size(), 1000, events);
  EXPECT_EQ(Events(events), c.events);
  events.clear();
  // Exactly kStaleMs after the last byte: reaching the limit must already count as stale.
  parser.Poll(1000 + MessageParser::kStaleMs, events);
  EXPECT_EQ(Events(events), c.after_gap);
  EXPECT_EQ(parser.Pending(), 0u);
}

Bytes BadCrcIdle() {
  Bytes b = kIdle;
  std::swap(b[5], b[6]);
  return b;
}

// In truncated_then_good the 4 leftover bytes claim a length of 9, which would end at the 0x02
// inside the second copy. The parser must drop only those 4 and start again at the good message,
// not throw away all 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParserStreamTest,
    testing::Values(
        StreamCase{"command", kPlenumSp1, "C", ""}, StreamCase{"idle", kIdle, "I", ""},
        StreamCase{"resync", kResync, "R", ""}, StreamCase{"loader_request", kLoaderScan, "L", ""},
        StreamCase{"back_to_back", Cat({kIdle, kPlenumSp1, kResync, kIdle}), "ICRI", ""},
        // A short message waits for its rest and is given up when none comes.
        StreamCase{"short", Bytes(kPlenumSp1.begin(), kPlenumSp1.end() - 1), "", "x"},
        StreamCase{"bad_crc", BadCrcIdle(), "x", ""},
        StreamCase{"garbage_then_good", Cat({{0xFF, 0x00, 0xA5, 0x13}, kIdle}), "xI", ""},
        // 0x64 claims a 100-byte command; the whole idle message after it
        // shows that it never will be one.
        StreamCase{"false_length_then_good", Cat({{0x64, 0x01}, kIdle}), "xI", ""},
        StreamCase{"truncated_then_good",
                   Cat({Bytes(kPlenumSp1.begin(), kPlenumSp1.begin() + 4), kPlenumSp1}), "xC", ""},
        StreamCase{"resync_needs_zero", Cat({{0x06, 0x01}, kResync}), "xR", ""},
        StreamCase{"loader_count_checked", Cat({{0x04, 0x05}, kIdle}), "xI", ""}),
    [](const testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

TEST(ParserTest, MessageSplitAcrossReadsIsJoined) {
  MessageParser parser;
  std::vector<ParseEvent> events;
  parser.Feed(kPlenumSp1.data(), 3, 0, events);
  parser.Feed(kPlenumSp1.data() + 3, kPlenumSp1.size() - 3, 20, events);
  ASSERT_EQ(Events(events), "C");
  EXPECT_EQ(events[0].bytes, kPlenumSp1);
}

// The 7 bytes arrive as 3, 1 and 3 at 0, 90 and 180 ms. The poll at 150 would give the message up
// if the quiet time ran from the first byte.
TEST(ParserTest, QuietTimeCountsFromTheLastByte) {
  MessageParser parser;
  std::vector<ParseEvent> events;
  parser.Feed(kIdle.data(), 3, 0, events);
  parser.Feed(kIdle.data() + 3, 1, 90, events);
  parser.Poll(150, events);  // 60 ms after the last byte: still waiting
  EXPECT_EQ(Events(events), "");
  parser.Feed(kIdle.data() + 4, 3, 180, events);
  EXPECT_EQ(Events(events), "I");
}

struct DecodeCase {
  const char* name;
  Bytes message;  // CRC appended by the test
  bool ok;
  std::size_t items;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
  *os << c.name;
}

class CommandDecodeTest : public testing::TestWithParam<DecodeCase> {};

// The CRC is always valid here, so a refusal comes from the content. A refused message must leave
// no items and an error text.
TEST_P(CommandDecodeTest, ChecksTheItems) {
  const DecodeCase& c = GetParam();
  const Bytes msg = WithCrc(c.message);
  std::vector<CommandItem> items;
  std::string error;
  EXPECT_EQ(DecodeCommandMessage(msg, items, error), c.ok) << error;
  EXPECT_EQ(items.size(), c.items);
  EXPECT_EQ(error.empty(), c.ok);
}

// The limits are tried from both sides. An item of 5 bytes passes and one of 6 fails, though its
// length byte is right (11 + 2 = 13 = 0x0D). Offset 0x0148 = 328 takes one byte, but two would
// reach 329, past the data.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandDecodeTest,
    testing::Values(
        DecodeCase{"one_item", {0x08, 0x01, 0x00, 0x03, 0x01, 0x03}, true, 1},
        DecodeCase{
            "clock_item", {0x0C, 0x01, 0x00, 0x35, 0x05, 0x1E, 0x08, 0x0F, 0x01, 0x1A}, true, 1},
        DecodeCase{"two_items_high_offset",
                   {0x0D, 0x02, 0x00, 0x45, 0x02, 0xB4, 0x00, 0x01, 0x0A, 0x01, 0x80},
                   true,
                   2},
        DecodeCase{"count_too_high", {0x08, 0x02, 0x00, 0x03, 0x01, 0x03}, false, 0},
        DecodeCase{"count_zero", {0x08, 0x00, 0x00, 0x03, 0x01, 0x03}, false, 0},
        DecodeCase{"length_byte_wrong", {0x09, 0x01, 0x00, 0x03, 0x01, 0x03}, false, 0},
        DecodeCase{"item_length_zero", {0x08, 0x01, 0x00, 0x03, 0x00, 0x03}, false, 0},
        DecodeCase{"item_length_six", {0x0D, 0x01, 0x00, 0x03, 0x06, 1, 2, 3, 4, 5, 6}, false, 0},
        DecodeCase{"item_cut_off", {0x08, 0x01, 0x00, 0x03, 0x02, 0x03}, false, 0},
        DecodeCase{"past_the_data", {0x09, 0x01, 0x01, 0x48, 0x02, 0x01, 0x02}, false, 0},
        DecodeCase{"last_data_byte", {0x08, 0x01, 0x01, 0x48, 0x01, 0x01}, true, 1}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace nodesim
