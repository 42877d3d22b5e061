// Other threads: posting copies of data and asking for repaints, never
// touching a window themselves.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/ui/headless_harness.h"
#include "platform/ui/message_box.h"
#include "test_windows.h"

namespace platform::ui {
namespace {

using testing::MakeWindow;
using testing::ProbeOf;

// One above kUser, which lets the hook tell the worker's posts from everything else the window
// receives.
constexpr auto kProgress = static_cast<MessageId>(static_cast<int>(MessageId::kUser) + 1);

TEST(ThreadTest, WorkerPostsCopiesAndInvalidatesWhileTheGuiRuns) {
  Window list;
  // Filled by the hook and read through h.Gui, both on the GUI thread, so it needs no lock.
  std::vector<std::u16string> lines;  // GUI thread
  HeadlessHarness h([&] {
    testing::RegisterTestClass();
    list = MakeWindow({0, 0, 100, 100}, {0, 0, 255});
    ProbeOf(list).on_message = [&](Window, const Message& m) {
      if (m.id == kProgress) lines.push_back(std::any_cast<std::u16string>(m.payload));
    };
  });
  // Drops the paints from the window's creation, so the check at the end counts only repaints the
  // worker asked for.
  h.Gui([&] { ProbeOf(list).paints = 0; });
  constexpr int kLines = 500;
  std::thread worker([&] {
    for (int i = 0; i < kLines; ++i) {
      std::u16string line = u"Copying file ";
      line += static_cast<char16_t>(u'0' + i % 10);
      Message m = SimpleMessage(kProgress);
      m.payload = line;  // the message carries its own copy
      line.clear();
      ASSERT_TRUE(PostMessage(list, std::move(m)));
      InvalidateWindow(list);
    }
  });
  worker.join();
  // After the join all 500 posts have been made; settling lets the GUI thread work through them
  // before the list is read.
  h.Settle();
  h.Gui([&] {
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kLines));
    EXPECT_EQ(lines[0], u"Copying file 0");
    EXPECT_EQ(lines[kLines - 1], u"Copying file 9");
    // Only a lower bound: several invalidations may be answered by a single paint, so 500 requests
    // need not give 500 paints.
    EXPECT_GE(ProbeOf(list).paints, 1);
  });
}

TEST(ThreadTest, PostsReachWindowsWhileAMessageBoxIsOpen) {
  Window target;
  int commands = 0;
  HeadlessHarness h([&] {
    testing::RegisterTestClass();
    target = MakeWindow({0, 0, 100, 100}, {0, 0, 255});
    ProbeOf(target).on_message = [&](Window, const Message& m) {
      commands += m.id == MessageId::kCommand;
    };
  });
  int answer = 0;
  // The box gives its answer only once it closes, so this call is started and not waited for;
  // answer is read at the very end.
  h.Start([&] { answer = MessageBox(target, u"Busy", u" COPY", {}); });
  std::thread worker([&] { PostCommand(target, 8002); });
  worker.join();
  h.Settle();
  EXPECT_EQ(h.Gui([&] { return commands; }), 1);
  // A message for a window that has closed by then is dropped.
  h.Gui([&] { DestroyWindow(target); });
  // The thread still holds the old handle. The count staying at 1 shows that its command reached
  // nobody.
  std::thread late([&] { PostCommand(target, 8002); });
  late.join();
  h.Settle();
  EXPECT_EQ(h.Gui([&] { return commands; }), 1);
  EXPECT_EQ(h.Gui([&] { return answer; }), kBoxClosed);  // closed with its owner
}

}  // namespace
}  // namespace platform::ui
