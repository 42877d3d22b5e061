#include "link/setting_editor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "link/frame_processing.h"
#include "link/link_fakes.h"

namespace dryer_link {
namespace {

class SettingEditorTest : public testing::Test {
 protected:
  void Process() { ProcessStatusFrame(state_, frame_.data(), hooks_); }

  LinkState state_;
  RecordingHooks hooks_;
  Frame frame_{};
};

TEST_F(SettingEditorTest, EditorStartsFromTheRequestWhilePendingElseTheDryer) {
  EncodeField(frame_.data(), kPlenumSp1, 170);
  Process();
  EXPECT_EQ(StartValue(state_, kPlenumSp1), 170);
  ASSERT_TRUE(CommitValue(state_, kPlenumSp1, 185));
  // Not echoed yet: the editor shows the operator's value, not the dryer's.
  Process();
  EXPECT_EQ(StartValue(state_, kPlenumSp1), 185);
  EncodeField(frame_.data(), kPlenumSp1, 185);
  Process();
  EXPECT_FALSE(state_.pending.IsSet(27));
  EncodeField(frame_.data(), kPlenumSp1, 160);  // changed at the dryer
  Process();
  EXPECT_EQ(StartValue(state_, kPlenumSp1), 160);
}

TEST_F(SettingEditorTest, CommitWritesTheSlotInTheFieldsByteOrder) {
  const struct {
    Field field;
    int index;
    std::int64_t value;
    int item;
    std::uint8_t first, second;
  } cases[] = {{kPlenumSp6, 0, 300, 22, 0x2C, 0x01},
               {kMoistureSp, 0, 153, 54, 0x00, 0x99},
               {kUnloadRateLimits, 1, 40, 58, 0x00, 0x28},
               {kFanDelay2, 0, 90, 79, 1, 30},
               {kSensorCalA, 0, -5, 67, 0xFF, 0xFB}};
  for (const auto& c : cases) {
    LinkState state;
    ASSERT_TRUE(CommitValue(state, c.field, c.value, c.index)) << c.field.name;
    const CommandItem& item = Item(c.item);
    EXPECT_TRUE(state.pending.IsSet(c.item)) << c.field.name;
    EXPECT_EQ(state.requested.Get(item.from), c.first) << c.field.name;
    EXPECT_EQ(state.requested.Get(item.from + 1), c.second) << c.field.name;
  }
  EXPECT_FALSE(CommitValue(state_, kPlenumTemp1, 100));  // a reading, not a setting
}

TEST_F(SettingEditorTest, BitCommitsKeepTheOtherBits) {
  frame_[266] = 0x60;  // graph view, safety parameters
  Process();
  ASSERT_TRUE(CommitBits(state_, kPanelOptions, 0x80, 0x80));  // Celsius
  EXPECT_EQ(state_.requested.Get(266), 0xE0);
  // A second change before the first is echoed builds on the request.
  ASSERT_TRUE(CommitBits(state_, kPanelOptions, 0x01, 0x01));
  EXPECT_EQ(state_.requested.Get(266), 0xE1);
  ASSERT_TRUE(CommitBits(state_, kAutoStartFlags, 0x01, 0x01));
  EXPECT_EQ(state_.requested.Get(279), 0x01);
}

// The GUI thread commits whole two-byte setpoints while the communication
// thread builds messages: a built item never mixes bytes of two commits.
TEST(SettingEditorThreadTest, BuilderNeverSendsAHalfWrittenRequest) {
  LinkState state;
  std::atomic<int> started{0};
  std::atomic<bool> done{false};
  std::thread gui([&] {
    ++started;
    while (started.load() < 2) {
    }
    for (int i = 0; i < 50000; ++i) {
      const std::uint8_t v = static_cast<std::uint8_t>(i % 2 == 0 ? 0x11 : 0x22);
      const std::uint8_t bytes[2] = {v, v};
      CommitItem(state, 27, bytes);
    }
    done = true;
  });
  ++started;
  while (started.load() < 2) {
  }
  std::uint8_t buffer[kTransmitBufferSize];
  for (bool last = false; !last;) {
    last = done.load();
    if (BuildCommandMessage(state, buffer)) {
      ASSERT_EQ(buffer[5], buffer[6]) << "torn request " << int(buffer[5]) << " " << int(buffer[6]);
    }
  }
  gui.join();
  // Once the screen is done the last request goes out whole.
  ASSERT_TRUE(BuildCommandMessage(state, buffer));
  EXPECT_EQ(buffer[5], 0x22);
  EXPECT_EQ(buffer[6], 0x22);
}

// Screens read the status copy while frames are published: a plenum
// temperature passing between -1 and 0 never reads as -256 or 255.
TEST(StatusCopyThreadTest, ReadersNeverSeeAHalfPublishedFrame) {
  LinkState state;
  RecordingHooks hooks;
  std::atomic<bool> done{false};
  std::thread comm([&] {
    Frame frame{};
    for (int i = 0; i < 20000; ++i) {
      EncodeField(frame.data(), kPlenumTemp1, i % 2 == 0 ? -1 : 0);
      ProcessStatusFrame(state, frame.data(), hooks);
    }
    done = true;
  });
  while (!done.load()) {
    const std::int64_t t = state.status.Value(kPlenumTemp1);
    ASSERT_TRUE(t == -1 || t == 0) << t;
    const StatusSnapshot s = state.status.Snapshot();
    ASSERT_TRUE(s.Value(kPlenumTemp1) == -1 || s.Value(kPlenumTemp1) == 0);
  }
  comm.join();
}

}  // namespace
}  // namespace dryer_link
