// The panel's link against the simulated node over a real pseudo-terminal:
// the exchange thread on one end, the node's loop on the other.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "link/exchange_thread.h"
#include "link/link_state.h"
#include "link/screen_hooks.h"
#include "link/setting_editor.h"
#include "link/status_frame.h"
#include "nodesim/display_node.h"
#include "nodesim/node_runner.h"
#include "nodesim/pseudo_terminal.h"

namespace nodesim {
namespace {

namespace link = dryer_link;

class RecordingHooks : public link::ScreenHooks {
 public:
  void Redraw(link::Screen) override {}
  void RecordShutdown(std::uint8_t node) override {
    last_node.store(node);
    records.fetch_add(1);
  }
  void ApplyViewRule() override {}
  void ApplyBatchButtons() override {}
  bool MeterRollScreenVisible() const override { return false; }
  bool MeterRollKnobMode() const override { return false; }
  bool ViewRefreshPermitted() const override { return false; }
  bool DefaultsPromptDismissed() const override { return false; }

  std::atomic<int> records{0};
  std::atomic<int> last_node{0};
};

constexpr int kPlenumSp1Item = 27;

class NodeLinkTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    pty_ = PseudoTerminal::Open(error);
    ASSERT_TRUE(pty_) << error;
    node_ = std::make_unique<DisplayNode>(Scenario{}, nullptr, platform::ProgramClock().NowMs());
    runner_ = std::make_unique<NodeRunner>(*node_, pty_->Fd());
    loop_ = std::thread([this] { runner_->Run(); });
    link_ = link::OpenDryerLink(state_, hooks_, pty_->DevicePath());
    ASSERT_TRUE(link_);
  }
  void TearDown() override {
    link_.reset();
    if (runner_) runner_->Stop();
    if (loop_.joinable()) loop_.join();
  }

  std::uint64_t Received() {
    return runner_->WithNode([](const DisplayNode& n) {
      return n.MessagesReceived(MessageKind::kIdle) + n.MessagesReceived(MessageKind::kCommand) +
             n.MessagesReceived(MessageKind::kResync);
    });
  }
  std::uint64_t Resyncs() {
    return runner_->WithNode(
        [](const DisplayNode& n) { return n.MessagesReceived(MessageKind::kResync); });
  }

  // Polls a condition on the real clock: the pty and both threads run in
  // real time.
  static bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // One exchange cycle: the link reads the answer to its previous message
  // and writes a new one; the node takes it and (unless told to keep quiet)
  // has its answer waiting on the line before the next cycle.
  void Cycle(bool expect_answer = true) {
    const std::uint64_t before = Received();
    link_->SignalExchange();
    ASSERT_TRUE(WaitFor([&] { return Received() > before; })) << "the node got no message";
    if (expect_answer) {
      ASSERT_TRUE(WaitFor([&] { return pty_->QueuedForPanel() >= int{link::kFrameSize}; }))
          << "no whole frame on the line";
    }
  }

  std::unique_ptr<PseudoTerminal> pty_;
  std::unique_ptr<DisplayNode> node_;
  std::unique_ptr<NodeRunner> runner_;
  std::thread loop_;
  link::LinkState state_;
  RecordingHooks hooks_;
  std::unique_ptr<link::DryerLink> link_;
};

TEST_F(NodeLinkTest, PlenumSetpointIsSentEchoedAndRetired) {
  Cycle();
  Cycle();
  ASSERT_EQ(state_.status.Value(link::kPlenumSp1), 180) << "the scenario's setpoint arrived";
  ASSERT_TRUE(link::CommitValue(state_, link::kPlenumSp1, 195));
  ASSERT_TRUE(state_.pending.IsSet(kPlenumSp1Item));
  int cycles = 0;
  while (state_.pending.IsSet(kPlenumSp1Item) && cycles < 5) {
    Cycle();
    ++cycles;
  }
  EXPECT_FALSE(state_.pending.IsSet(kPlenumSp1Item)) << "still pending after 5 cycles";
  EXPECT_EQ(state_.status.Value(link::kPlenumSp1), 195);
  EXPECT_EQ(runner_->WithNode([](const DisplayNode& n) { return n.Image()[69]; }), 195);
}

TEST_F(NodeLinkTest, InjectedShutdownIsRecordedOnce) {
  Cycle();
  Cycle();
  EXPECT_EQ(runner_->Control("shutdown 14 5").rfind("ok", 0), 0u);
  for (int i = 0; i < 6; ++i) Cycle();
  EXPECT_EQ(hooks_.records.load(), 1);
  EXPECT_EQ(hooks_.last_node.load(), 14);
  EXPECT_EQ(state_.status.Byte(185), 5);
  EXPECT_EQ(state_.status.Byte(186), 14);
}

TEST_F(NodeLinkTest, SilenceLosesTheConnectionAndResyncMessagesGoOut) {
  Cycle();
  Cycle();
  ASSERT_EQ(state_.good_frame_counter.load(), link::kGoodFrameReload);
  runner_->Control("silent");
  Cycle(false);  // the last answer before the silence is read here
  for (int second = 0; second < 10; ++second) {
    Cycle(false);
    state_.CountDownSecond();  // the 1 s tick
  }
  EXPECT_EQ(state_.good_frame_counter.load(), 0u);
  // The warning window asks for a resync while it shows the lost connection.
  EXPECT_EQ(Resyncs(), 0u);
  state_.resync_request.store(1);
  Cycle(false);
  EXPECT_EQ(Resyncs(), 1u);

  runner_->Control("normal");
  Cycle();
  Cycle();
  EXPECT_EQ(state_.good_frame_counter.load(), link::kGoodFrameReload);
}

}  // namespace
}  // namespace nodesim
