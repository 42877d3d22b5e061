#include <gtest/gtest.h>

#include <vector>

#include "link/exchange_thread.h"
#include "link/link_fakes.h"
#include "link/setting_editor.h"
#include "platform/virtual_clock.h"

namespace dryer_link {
namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes kIdle(kIdleMessage.begin(), kIdleMessage.end());
const Bytes kResync(kResyncMessage.begin(), kResyncMessage.end());

class ExchangeTest : public testing::Test {
 protected:
  // One cycle; returns the message it wrote.
  Bytes Cycle() {
    RunExchangeCycle(state_, exchange_, port_, hooks_);
    return port_.Writes().back();
  }
  static Bytes FrameBytes(Frame f) { return Bytes(f.begin(), f.end()); }

  LinkState state_;
  ExchangeState exchange_;
  ScriptedPort port_;
  RecordingHooks hooks_;
};

TEST_F(ExchangeTest, FixedMessagesCarryTheirCrc) {
  std::uint8_t idle[7] = {0x07, 0, 0, 0, 0};
  common::Crc16Append(idle, 5);
  EXPECT_EQ(Bytes(idle, idle + 7), kIdle);
  std::uint8_t resync[4] = {0x06, 0x00};
  common::Crc16Append(resync, 2);
  EXPECT_EQ(Bytes(resync, resync + 4), kResync);
}

TEST_F(ExchangeTest, OnlyWholeFramesWithAGoodCrcAreAccepted) {
  Frame good{};
  good[3] = 4;
  good = WithCrc(good);
  Frame swapped = good;
  std::swap(swapped[329], swapped[330]);
  Bytes longer = FrameBytes(good);
  longer.push_back(0);

  const struct {
    const char* what;
    Bytes reply;
    bool accepted;
  } cases[] = {
      {"330 bytes", Bytes(good.begin(), good.end() - 1), false},
      {"CRC bytes swapped", FrameBytes(swapped), false},
      {"nothing", {}, false},
      {"good frame", FrameBytes(good), true},
      {"good frame followed by more", longer, true},
  };
  for (const auto& c : cases) {
    LinkState state;
    state.good_frame_counter = 3;
    ExchangeState exchange;
    ScriptedPort port;
    port.Reply(c.reply);
    RunExchangeCycle(state, exchange, port, hooks_);
    EXPECT_EQ(state.status.Byte(3), c.accepted ? 4 : 0) << c.what;
    EXPECT_EQ(state.good_frame_counter.load(), c.accepted ? 10u : 3u) << c.what;
    // A message goes out whatever arrived.
    ASSERT_EQ(port.Writes().size(), 1u) << c.what;
    EXPECT_EQ(port.Writes()[0], kIdle) << c.what;
  }
}

TEST_F(ExchangeTest, EveryWriteFollowsAPurge) {
  Cycle();
  ASSERT_TRUE(CommitValue(state_, kFhCountCode, 3));
  Cycle();
  state_.resync_request = 1;
  Cycle();
  for (bool purged : port_.PurgedBeforeWrite()) EXPECT_TRUE(purged);
}

TEST_F(ExchangeTest, PendingItemsGoOutAsACommandMessage) {
  ASSERT_TRUE(CommitValue(state_, kFhCountCode, 3));
  const Bytes m = Cycle();
  ASSERT_EQ(m.size(), 8u);
  EXPECT_EQ(Bytes(m.begin(), m.begin() + 6), (Bytes{0x08, 0x01, 0x00, 0x03, 0x01, 0x03}));
  EXPECT_TRUE(common::Crc16Check(m.data(), m.size()));
}

TEST_F(ExchangeTest, ResyncThenEightIdleCyclesThenCommands) {
  ASSERT_TRUE(CommitValue(state_, kPlenumSp1, 180));
  state_.resync_request = 1;
  EXPECT_EQ(Cycle(), kResync);
  EXPECT_EQ(state_.resync_request.load(), 0);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(Cycle(), kIdle) << "cycle " << i << " after the resync";
  const Bytes ninth = Cycle();
  EXPECT_EQ(ninth.size(), 9u);
  EXPECT_EQ(ninth[3], 69);
}

TEST_F(ExchangeTest, ResyncRequestWaitsForTheHoldOff) {
  state_.resync_request = 1;
  EXPECT_EQ(Cycle(), kResync);
  for (int i = 0; i < 5; ++i) Cycle();
  ASSERT_EQ(exchange_.hold_off, 5u);
  state_.resync_request = 1;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Cycle(), kIdle);
  EXPECT_EQ(Cycle(), kResync);  // the counter reached 0 in this cycle
}

TEST_F(ExchangeTest, OnceItemsBuiltDuringTheHoldOffAreLost) {
  state_.resync_request = 1;
  Cycle();
  CommitPanelClock(state_, platform::LocalTime{});
  EXPECT_EQ(Cycle(), kIdle);
  EXPECT_FALSE(state_.pending.IsSet(21));
}

// The thread itself: each signal releases exactly one cycle, and the waits
// go through the program clock, so nothing here sleeps.
TEST(DryerLinkThreadTest, OneCyclePerSignal) {
  platform::VirtualClock clock;
  platform::SetProgramClock(&clock);
  {
    LinkState state;
    RecordingHooks hooks;
    auto port = std::make_unique<ScriptedPort>();
    ScriptedPort* line = port.get();
    Frame frame{};
    frame[185] = 5;
    frame[186] = 14;
    const Frame sent = WithCrc(frame);
    line->Reply(Bytes(sent.begin(), sent.end()));

    std::unique_ptr<DryerLink> link = OpenDryerLink(state, hooks, std::move(port));
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(line->Writes().empty());
    link->SignalExchange();
    ASSERT_TRUE(line->WaitForWrites(1));
    ASSERT_TRUE(CommitValue(state, kPlenumSp1, 180));
    link->SignalExchange();
    ASSERT_TRUE(line->WaitForWrites(2));
    const auto writes = line->Writes();
    link.reset();  // joins the thread and closes its port

    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0], kIdle);
    EXPECT_EQ(writes[1][3], 69);
    EXPECT_EQ(hooks.shutdowns, std::vector<std::uint8_t>{14});
    EXPECT_EQ(state.status.Byte(186), 14);
  }
  platform::SetProgramClock(nullptr);
}

TEST(DryerLinkThreadTest, MissingDeviceGivesNoLink) {
  LinkState state;
  RecordingHooks hooks;
  EXPECT_EQ(OpenDryerLink(state, hooks, "/nonexistent/ttyDryer"), nullptr);
  EXPECT_EQ(state.good_frame_counter.load(), kGoodFrameReload);
}

}  // namespace
}  // namespace dryer_link
