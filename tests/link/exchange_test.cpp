/*
 * Tests the exchange with the dryer at several levels: single cycles run directly against a
 * scripted port, the link's own thread released by signals, the reopening of a lost line, and
 * finally a pseudo-terminal behind a symbolic link. In a cycle a reply may be taken into
 * `LinkState`, and an idle, resync or command message is written. Pending requests and the
 * hold-off after a resync carry over from cycle to cycle, so the order of commits, requests and
 * cycles decides what each one sends. Tests with a thread install a virtual program clock before
 * opening the link and remove it only after the link is gone.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "link/exchange_thread.h"
#include "link/link_fakes.h"
#include "link/setting_editor.h"
#include "platform/serial_port.h"
#include "platform/virtual_clock.h"

namespace dryer_link {
namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes kIdle(kIdleMessage.begin(), kIdleMessage.end());
const Bytes kResync(kResyncMessage.begin(), kResyncMessage.end());

// Runs cycles on the test's own thread, so results can be read without waiting. `state_` and
// `exchange_` last for the whole test, which lets a hold-off begun in one `Cycle()` shape the next
// ones.
class ExchangeTest : public testing::Test {
 protected:
  // One cycle; returns the message it wrote.
  Bytes Cycle() {
    RunExchangeCycle(state_, exchange_, port_, hooks_);
    // Taking the last write relies on every cycle sending something; `back()` on an empty list
    // would be undefined.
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
  // Four bytes in all with the CRC, although the first byte is 6; unlike in the idle message, it
  // does not equal the message's size.
  std::uint8_t resync[4] = {0x06, 0x00};
  common::Crc16Append(resync, 2);
  EXPECT_EQ(Bytes(resync, resync + 4), kResync);
}

TEST_F(ExchangeTest, OnlyWholeFramesWithAGoodCrcAreAccepted) {
  Frame good{};
  good[3] = 4;
  good = WithCrc(good);
  Frame swapped = good;
  // Bytes 329 and 330 are the CRC, the last two of the 331. The case needs them to differ, since
  // swapping equal bytes would leave a good frame.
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
    // Starting from 3 tells the outcomes apart: an accepted frame reloads the counter to 10, while
    // a rejected one must leave it at 3.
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
  // The three cycles send one message of each kind: idle, then a command, then a resync.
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
  // Two header bytes, two of offset, one of length, one of data and two of CRC make 8.
  ASSERT_EQ(m.size(), 8u);
  EXPECT_EQ(Bytes(m.begin(), m.begin() + 6), (Bytes{0x08, 0x01, 0x00, 0x03, 0x01, 0x03}));
  EXPECT_TRUE(common::Crc16Check(m.data(), m.size()));
}

TEST_F(ExchangeTest, ResyncThenEightIdleCyclesThenCommands) {
  // Committed before the resync, this request must outlast the hold-off and go out in the ninth
  // cycle without being committed again.
  ASSERT_TRUE(CommitValue(state_, kPlenumSp1, 180));
  state_.resync_request = 1;
  EXPECT_EQ(Cycle(), kResync);
  EXPECT_EQ(state_.resync_request.load(), 0);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(Cycle(), kIdle) << "cycle " << i << " after the resync";
  const Bytes ninth = Cycle();
  EXPECT_EQ(ninth.size(), 9u);
  // Low byte of the item's frame offset, 69. With two data bytes the message is 2 + 3 + 2 + 2 = 9
  // long.
  EXPECT_EQ(ninth[3], 69);
}

TEST_F(ExchangeTest, ResyncRequestWaitsForTheHoldOff) {
  state_.resync_request = 1;
  EXPECT_EQ(Cycle(), kResync);
  for (int i = 0; i < 5; ++i) Cycle();
  ASSERT_EQ(exchange_.hold_off, 5u);
  state_.resync_request = 1;
  // The counter drops from 5 to 1 over these four cycles and the request stays raised. The second
  // resync thus leaves in the tenth cycle after the first, one later than commands may resume.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Cycle(), kIdle);
  EXPECT_EQ(Cycle(), kResync);  // the counter reached 0 in this cycle
}

TEST_F(ExchangeTest, OnceItemsBuiltDuringTheHoldOffAreLost) {
  state_.resync_request = 1;
  Cycle();
  // The clock is sent once and its flag drops when a message is built, not when one is written. A
  // hold-off cycle sends idle instead, so this clock never reaches the line; items that wait for
  // an echo stay pending.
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
    // The link takes ownership of the port, so this pointer is good only until `link.reset()`.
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
    // Waiting for the first write keeps the commit below out of the first message; otherwise the
    // expected idle message could become a command.
    ASSERT_TRUE(line->WaitForWrites(1));
    ASSERT_TRUE(CommitValue(state, kPlenumSp1, 180));
    link->SignalExchange();
    ASSERT_TRUE(line->WaitForWrites(2));
    // Copied out before the reset, because the port goes away with the link. The hooks are read
    // only after the join, when the thread can no longer change them.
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
  std::vector<std::string> log;
  EXPECT_EQ(OpenDryerLink(state, hooks, "/nonexistent/ttyDryer",
                          [&log](const std::string& line) { log.push_back(line); }),
            nullptr);
  EXPECT_EQ(state.good_frame_counter.load(), kGoodFrameReload);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("/nonexistent/ttyDryer"), std::string::npos) << log[0];
}

// A line that goes away is closed with one log line and opened again on the
// program clock; attempts that fail in between are quiet.
TEST(LineKeeperTest, ALostLineIsReopenedEveryIntervalUntilItIsBack) {
  platform::VirtualClock clock;
  platform::SetProgramClock(&clock);
  {
    int attempts = 0;
    bool device_back = false;
    std::vector<std::string> log;
    LineSource source;
    source.device = "/dev/ttyUSB0";
    // Stands in for opening the device, so the path in `source.device` serves only the log lines.
    // The lambda refers to `attempts` and `device_back`, which are declared before the keeper and
    // so outlive it.
    source.reopen = [&]() -> platform::Result<std::unique_ptr<platform::BytePort>> {
      ++attempts;
      if (!device_back) return platform::Status(platform::kErrorFileNotFound, "cannot open");
      return std::unique_ptr<platform::BytePort>(std::make_unique<ScriptedPort>());
    };
    source.log = [&log](const std::string& line) { log.push_back(line); };
    auto first = std::make_unique<ScriptedPort>();
    ScriptedPort* line = first.get();
    LineKeeper keeper(std::move(first), source);

    EXPECT_EQ(keeper.Port(), line);
    keeper.CheckLost();
    EXPECT_TRUE(log.empty());

    line->lost_error = EIO;
    keeper.CheckLost();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("/dev/ttyUSB0"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find(std::strerror(EIO)), std::string::npos) << log[0];
    EXPECT_EQ(keeper.Port(), nullptr);

    // One millisecond short of the interval there must be no attempt; the next millisecond
    // completes it, and asking for the port then makes exactly one.
    clock.Advance(LineKeeper::kReopenIntervalMs - 1);
    EXPECT_EQ(keeper.Port(), nullptr);
    EXPECT_EQ(attempts, 0) << "opened again before the interval";
    clock.Advance(1);
    EXPECT_EQ(keeper.Port(), nullptr);
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(keeper.Port(), nullptr);
    EXPECT_EQ(attempts, 1) << "a failed attempt waits a whole interval again";
    EXPECT_EQ(log.size(), 1u) << "a device still missing is logged once";

    device_back = true;
    clock.Advance(LineKeeper::kReopenIntervalMs);
    platform::BytePort* again = keeper.Port();
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(attempts, 2);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[1].find("/dev/ttyUSB0"), std::string::npos) << log[1];
    keeper.CheckLost();
    EXPECT_EQ(keeper.Port(), again);
  }
  platform::SetProgramClock(nullptr);
}

// A pseudo-terminal stands for the USB serial adapter: the link opens it
// through a stable name, the adapter is unplugged (the pseudo-terminal
// closed, the name removed) and plugged back in (a new pseudo-terminal
// behind the same name). The exchange resumes once the program clock has
// passed the reopen interval.
class UnpluggedAdapterTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::SetProgramClock(&clock_);
    // A writable array, because `mkdtemp` replaces the X characters in place.
    char dir[] = "/tmp/dryer_link_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    name_ = dir_ + "/ttyDryer";
  }
  void TearDown() override {
    // The link goes first, so its thread has ended before the terminal is closed and the clock
    // removed. The name must be unlinked before `rmdir`, which accepts only an empty directory.
    link_.reset();
    if (master_ >= 0) close(master_);
    unlink(name_.c_str());
    rmdir(dir_.c_str());
    platform::SetProgramClock(nullptr);
  }

  // The far side can be opened only after `grantpt` and `unlockpt`. `symlink` fails if the name
  // exists, so `Unplug` has to come between two calls.
  void PlugIn() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    ASSERT_EQ(symlink(ptsname(master_), name_.c_str()), 0);
  }
  void Unplug() {
    close(master_);
    // Keeps `TearDown` from closing the same descriptor a second time.
    master_ = -1;
    ASSERT_EQ(unlink(name_.c_str()), 0);
  }

  // Signals cycles until the node's side of the line has `want` bytes (the
  // pty and the thread run in real time); what arrived.
  Bytes CycleUntilReceived(std::size_t want) {
    Bytes got;
    // Real time, since the virtual program clock moves only when a test advances it and would
    // never reach a deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (got.size() < want && std::chrono::steady_clock::now() < deadline) {
      link_->SignalExchange();
      pollfd p{master_, POLLIN, 0};
      // After 50 ms without data, another cycle is signalled rather than waiting longer on this
      // one.
      if (poll(&p, 1, 50) <= 0) continue;
      std::uint8_t buf[64];
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n > 0) got.insert(got.end(), buf, buf + n);
    }
    return got;
  }
  // Signals cycles until `done` holds; false if it never does.
  bool CycleUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      link_->SignalExchange();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  std::vector<std::string> Log() {
    // The link's thread appends to the log, so callers get a copy made under the lock.
    std::lock_guard<std::mutex> lock(log_mu_);
    return log_;
  }

  platform::VirtualClock clock_;
  std::string dir_;
  std::string name_;
  int master_ = -1;
  LinkState state_;
  RecordingHooks hooks_;
  std::mutex log_mu_;
  std::vector<std::string> log_;
  // Declared last and therefore destroyed first, before the state, hooks and log its thread uses.
  std::unique_ptr<DryerLink> link_;
};

TEST_F(UnpluggedAdapterTest, TheExchangeResumesWhenTheAdapterIsBack) {
  PlugIn();
  link_ = OpenDryerLink(state_, hooks_, name_, [this](const std::string& line) {
    std::lock_guard<std::mutex> lock(log_mu_);
    log_.push_back(line);
  });
  ASSERT_NE(link_, nullptr);
  EXPECT_EQ(CycleUntilReceived(kIdle.size()), kIdle);

  Unplug();
  // The loss must be noticed before the clock moves, because the reopen interval counts from then.
  ASSERT_TRUE(CycleUntil([&] { return !Log().empty(); })) << "the lost line was not logged";
  EXPECT_NE(Log()[0].find(name_), std::string::npos) << Log()[0];

  // The name is back before the clock advances, so the first attempt finds it; a failed one would
  // cost another whole interval.
  PlugIn();
  clock_.Advance(LineKeeper::kReopenIntervalMs);
  const Bytes after = CycleUntilReceived(kIdle.size());
  ASSERT_EQ(after, kIdle) << "no message after the adapter came back";
  const std::vector<std::string> log = Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[1].find("open again"), std::string::npos) << log[1];

  // The node answers; the frame is taken as before.
  Frame frame{};
  frame[3] = 4;
  frame = WithCrc(frame);
  ASSERT_EQ(write(master_, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
  EXPECT_TRUE(CycleUntil([&] { return state_.status.Byte(3) == 4; }));
  // Opened again for this process alone, as at start.
  EXPECT_EQ(platform::SerialPort::Open(name_).code(), platform::kErrorAccessDenied);
}

}  // namespace
}  // namespace dryer_link
