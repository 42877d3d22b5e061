#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/crc16.h"
#include "link/command_items.h"
#include "link/link_state.h"
#include "link/setting_editor.h"
#include "link/wire_fields.h"
#include "platform/clock.h"

namespace dryer_link {
namespace {

using Bytes = std::vector<std::uint8_t>;

class BuilderTest : public testing::Test {
 protected:
  // Builds one message; returns its bytes without the CRC (empty when the
  // builder placed nothing).
  Bytes Build() {
    std::uint8_t buffer[kTransmitBufferSize] = {};
    if (!BuildCommandMessage(state_, buffer)) {
      EXPECT_EQ(buffer[1], 0);
      return {};
    }
    return Bytes(buffer, buffer + buffer[0] - 2);
  }
  // Item numbers of a built message, in message order.
  static std::vector<int> ItemsIn(const Bytes& m) {
    std::vector<int> numbers;
    for (std::size_t pos = 2; pos < m.size();) {
      const int offset = m[pos] * 256 + m[pos + 1];
      const int n = m[pos + 2];
      int found = 0;
      for (const CommandItem& item : kCommandItems) {
        if (item.offset == offset && item.length == n && found == 0) found = item.number;
      }
      numbers.push_back(found);
      pos += 3 + n;
    }
    return numbers;
  }
  void Commit(int item, Bytes bytes, int flag = 0) {
    ASSERT_TRUE(CommitItem(state_, item, bytes, flag));
  }

  LinkState state_;
};

TEST_F(BuilderTest, NothingPendingBuildsNothing) {
  EXPECT_TRUE(Build().empty());
}

TEST_F(BuilderTest, SingleItemsAreLaidOutByteForByte) {
  const struct {
    int item;
    Bytes value;
    Bytes message;
  } cases[] = {
      {1, {3}, {0x08, 0x01, 0x00, 0x03, 0x01, 0x03}},
      {21, {7, 14, 15, 1, 26}, {0x0C, 0x01, 0x00, 0x35, 0x05, 7, 14, 15, 1, 26}},
      {27, {0xB4, 0x00}, {0x09, 0x01, 0x00, 0x45, 0x02, 0xB4, 0x00}},
      {78, {0x80}, {0x08, 0x01, 0x01, 0x0A, 0x01, 0x80}},
      {50, {0x45, 0x23, 0x01, 0x00}, {0x0B, 0x01, 0x00, 0xA4, 0x04, 0x45, 0x23, 0x01, 0x00}},
  };
  for (const auto& c : cases) {
    LinkState fresh;
    ASSERT_TRUE(CommitItem(fresh, c.item, c.value));
    std::uint8_t buffer[kTransmitBufferSize] = {};
    ASSERT_TRUE(BuildCommandMessage(fresh, buffer)) << c.item;
    EXPECT_EQ(Bytes(buffer, buffer + buffer[0] - 2), c.message) << "item " << c.item;
  }
}

TEST_F(BuilderTest, ClockOnlyMessageWithCrcIsTwelveBytes) {
  platform::LocalTime now{2026, 3, 9, 17, 42, 5};
  CommitPanelClock(state_, now);
  std::uint8_t buffer[kTransmitBufferSize] = {};
  ASSERT_TRUE(BuildCommandMessage(state_, buffer));
  ASSERT_EQ(buffer[0], 12);
  common::Crc16Append(buffer, buffer[0] - 2);
  EXPECT_EQ(Bytes(buffer, buffer + 10), (Bytes{0x0C, 0x01, 0x00, 0x35, 0x05, 42, 17, 9, 3, 26}));
  EXPECT_TRUE(common::Crc16Check(buffer, 12));
  // Sent once: the next cycle is idle.
  EXPECT_TRUE(Build().empty());
}

TEST_F(BuilderTest, ThirtyTwoByteItemsSpreadOverCyclesInTableOrder) {
  // Items with two-byte data, in table order; every one stays pending (no
  // echo in this test), so each cycle starts over from the top.
  std::vector<int> two_byte;
  for (const CommandItem& item : kCommandItems) {
    if (item.length == 2 && item.source == Source::kRequested && item.retire == Retire::kEcho &&
        two_byte.size() < 30) {
      two_byte.push_back(item.number);
    }
  }
  ASSERT_EQ(two_byte.size(), 30u);
  for (int n : two_byte) Commit(n, {1, 2});

  const Bytes first = Build();
  // Placed while the write position is below 100: 2 + 5k < 100 gives 20.
  const std::vector<int> placed = ItemsIn(first);
  ASSERT_EQ(placed.size(), 20u);
  EXPECT_EQ(placed, std::vector<int>(two_byte.begin(), two_byte.begin() + 20));
  EXPECT_EQ(first[0], 2 + 20 * 5 + 2);

  // Once the first twenty are echoed (their flags cleared), the rest follow.
  for (int i = 0; i < 20; ++i) state_.pending.Clear(two_byte[i]);
  EXPECT_EQ(ItemsIn(Build()), std::vector<int>(two_byte.begin() + 20, two_byte.end()));
}

TEST_F(BuilderTest, ClockAndAutoStartGrainIgnoreThePositionLimit) {
  for (const CommandItem& item : kCommandItems) {
    if (item.source == Source::kRequested) {
      Commit(item.number, Bytes(item.length, 0x11));
    } else {
      state_.pending.Raise(item.number);
    }
    for (int f = 1; f < item.flags; ++f) state_.pending.Raise(item.number, f);
  }
  const Bytes m = Build();
  const std::vector<int> placed = ItemsIn(m);
  EXPECT_EQ(placed.front(), 1);
  EXPECT_NE(std::find(placed.begin(), placed.end(), 21), placed.end());
  EXPECT_EQ(placed.back(), 85);
  EXPECT_LE(m.size() + 2, kLongestCommandMessage);
  // Without the three exceptions the last placed item began below 100.
  EXPECT_GE(m.size(), 100u);
}

TEST_F(BuilderTest, AWriteThroughOneFlagHoldsBackTheWholeItem) {
  // Item 59 carries offsets 216 and 217 under two flags. With the byte-216
  // flag pending, a screen rewrites the item through its bit-6 flag: a
  // message built half-way must not pair the new 216 with the old 217, and
  // an echo compared before the write must not retire the new request.
  Commit(59, {0x01, 0x00}, kItem59ByteFlag);
  const std::uint8_t seen = state_.pending.Load(59, kItem59ByteFlag);
  const auto write = state_.pending.BeginWrite(59);
  state_.requested.Set(216, 0x02);
  EXPECT_TRUE(Build().empty()) << "a half-written item went out";
  state_.requested.Set(217, 0x40);
  state_.pending.EndWrite(59, kItem59Bit6Flag, write);

  EXPECT_FALSE(state_.pending.Retire(59, kItem59ByteFlag, seen));
  EXPECT_EQ(Build(), (Bytes{0x09, 0x01, 0x00, 0xD8, 0x02, 0x02, 0x40}));
  EXPECT_TRUE(state_.pending.IsSet(59, kItem59ByteFlag));
  EXPECT_TRUE(state_.pending.IsSet(59, kItem59Bit6Flag));
}

TEST_F(BuilderTest, PanelOptionsLowBitsGoOutOnce) {
  Commit(78, {0x83});
  EXPECT_EQ(Build(), (Bytes{0x08, 0x01, 0x01, 0x0A, 0x01, 0x83}));
  EXPECT_FALSE(state_.pending.IsSet(78));
  EXPECT_EQ(state_.requested.Get(266), 0x80);
  EXPECT_TRUE(Build().empty());
}

TEST_F(BuilderTest, ItemSixtyDropsOnlyItsOnceFlag) {
  Commit(60, {0x0C, 0x98}, kItem60OnceFlag);
  state_.pending.Raise(60, kItem60Bits23Flag);
  EXPECT_EQ(ItemsIn(Build()), std::vector<int>{60});
  EXPECT_FALSE(state_.pending.IsSet(60, kItem60OnceFlag));
  EXPECT_TRUE(state_.pending.IsSet(60, kItem60Bits23Flag));
  EXPECT_EQ(ItemsIn(Build()), std::vector<int>{60});
}

TEST_F(BuilderTest, EchoItemsStayPendingAcrossCycles) {
  Commit(41, {0x10, 0x01});
  Commit(87, {0x01});
  for (int cycle = 0; cycle < 3; ++cycle) EXPECT_EQ(ItemsIn(Build()), (std::vector<int>{41, 87}));
}

TEST_F(BuilderTest, StatusCopyItemsSendTheDryersOwnBytes) {
  for (int offset = 155; offset <= 158; ++offset) {
    state_.status.WriteByte(offset, static_cast<std::uint8_t>(offset - 150));
  }
  state_.status.WriteByte(230, 42);
  state_.pending.Raise(47);
  state_.pending.Raise(48);
  state_.pending.Raise(52);
  EXPECT_EQ(Build(), (Bytes{21, 3,                         //
                            0x00, 0x9F, 0x04, 5, 6, 7, 8,  // 47: 155..158 to 159
                            0x00, 0xA1, 0x01, 42,          // 48: 230 to 161
                            0x00, 0xA0, 0x03, 6, 7, 8}));  // 52: 156..158 to 160
}

// Each item of the independent item list alone: the message carries it at
// its frame offset with its length and its data (the request, or the status
// copy bytes it re-sends).
TEST(WireItemsTest, EveryItemGoesOutAtItsOffsetWithItsLengthAndData) {
  for (const wire::CommandItem& w : wire::kCommandItems) {
    SCOPED_TRACE(w.number);
    LinkState state;
    Bytes data(w.length);
    for (int i = 0; i < w.length; ++i) data[i] = static_cast<std::uint8_t>(0xA0 + w.number + i);
    if (w.from == wire::From::kRequest) {
      ASSERT_TRUE(CommitItem(state, w.number, data));
    } else {
      for (int i = 0; i < w.length; ++i) state.status.WriteByte(w.status_offset + i, data[i]);
      state.pending.Raise(w.number);
    }
    // Bit 7 of `mr_control` is the dryer's knob marker, sent back as the
    // status copy has it (clear here).
    const int marker = 159 - w.offset;
    if (marker >= 0 && marker < w.length) data[marker] &= 0x7F;
    std::uint8_t buffer[kTransmitBufferSize] = {};
    ASSERT_TRUE(BuildCommandMessage(state, buffer));
    EXPECT_EQ(buffer[0], 2 + 3 + w.length + 2);
    EXPECT_EQ(buffer[1], 1);
    EXPECT_EQ(buffer[2] * 256 + buffer[3], w.offset);
    EXPECT_EQ(buffer[4], w.length);
    EXPECT_EQ(Bytes(buffer + 5, buffer + 5 + w.length), data);
  }
}

// An item met with the write position exactly at 100 waits for the next
// cycle; only the items without the position test still go.
TEST_F(BuilderTest, AnItemMetAtPositionHundredWaits) {
  // Seventeen one-byte and six two-byte items, all before item 37 in the
  // table: 2 + 17 x 4 + 6 x 5 = 100.
  const std::vector<int> filling = {1,  2,  3,  4,  5,  6,  19, 20, 22, 23, 24, 25,
                                    26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36};
  int position = 2;
  for (int n : filling) {
    const wire::CommandItem& w = wire::kCommandItems[n - 1];
    Commit(n, Bytes(w.length, 0x01));
    position += 3 + w.length;
  }
  ASSERT_EQ(position, 100);
  Commit(37, {0x02});
  Commit(85, {0x03});

  std::vector<int> expected = filling;
  expected.push_back(85);
  EXPECT_EQ(ItemsIn(Build()), expected);
  for (int n : filling) state_.pending.Clear(n);
  EXPECT_EQ(ItemsIn(Build()), (std::vector<int>{37, 85}));
}

}  // namespace
}  // namespace dryer_link
