// Typed window data: a class names its data type once, each window gets
// its own from creation to after kDestroy, and the data outlives a call in
// which the window closes itself.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/headless_harness.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"

namespace platform::ui {
namespace {

constexpr char kCounterClass[] = "COUNTER_WINDOW";
constexpr int kCloseYourself = 7;

// Tells the test what happened to each window's data after the window is
// gone; the data itself goes with its window.
struct Journal {
  std::vector<int> created_with;  // the count each kCreate found
  std::vector<int> destroyed_with;
  std::vector<int> after_close;  // the count after DestroyWindow inside a command
};
// Global: the windows still open when a case ends close with its desktop.
Journal g_journal;

struct Counter {
  int messages = 0;
  std::vector<int> big = std::vector<int>(1000, 1);  // a freed buffer ASan would catch
};

LResult CounterProc(Window w, Counter& c, const Message& m) {
  ++c.messages;
  switch (m.id) {
    case MessageId::kCreate:
      g_journal.created_with.push_back(c.messages);
      return 0;
    case MessageId::kDestroy:
      g_journal.destroyed_with.push_back(c.messages);
      return 0;
    case MessageId::kCommand:
      if (m.param1 == kCloseYourself) {
        DestroyWindow(w);
        // The window and its record are gone; its data must not be.
        c.big.assign(2000, c.messages);
        g_journal.after_close.push_back(c.big.back());
      }
      return 0;
    default:
      return DefWindowProc(w, m);
  }
}

class WindowDataTest : public ::testing::Test {
 protected:
  WindowDataTest()
      : h_([] {
          g_journal = {};
          RegisterWindowClass<Counter, CounterProc>(kCounterClass, draw::Color{});
        }) {}

  Window Make() {
    return h_.Gui([] {
      CreateParams p;
      p.class_name = kCounterClass;
      p.rect = {0, 0, 100, 100};
      return CreateWindow(p);
    });
  }

  HeadlessHarness h_;
};

TEST_F(WindowDataTest, EachWindowOwnsItsDataFromCreationToAfterDestroy) {
  const Window a = Make();
  const Window b = Make();
  std::weak_ptr<Counter> gone = h_.Gui([&] {
    SendCommand(a, 1);
    SendCommand(a, 1);
    EXPECT_EQ(WindowData<Counter>(a)->messages, 3);
    EXPECT_EQ(WindowData<Counter>(b)->messages, 1);
    // Found only as the type it was stored as.
    EXPECT_EQ(WindowData<int>(a), nullptr);
    return std::weak_ptr<Counter>(HoldWindowData<Counter>(a));
  });
  EXPECT_EQ(g_journal.created_with, (std::vector<int>{1, 1}));

  h_.Gui([&] { DestroyWindow(a); });
  EXPECT_EQ(g_journal.destroyed_with, (std::vector<int>{4}));
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(h_.Gui([&] { return WindowData<Counter>(a); }), nullptr);
}

TEST_F(WindowDataTest, ACommandThatClosesItsOwnWindowKeepsTheDataForTheRestOfTheCall) {
  const Window w = Make();
  std::weak_ptr<Counter> data = h_.Gui([&] { return std::weak_ptr(HoldWindowData<Counter>(w)); });
  h_.Gui([&] { SendCommand(w, kCloseYourself); });
  EXPECT_FALSE(h_.Gui([&] { return IsWindow(w); }));
  // kDestroy arrived inside the command (message 3), the command went on
  // with the same data, and the data went when the call returned.
  EXPECT_EQ(g_journal.destroyed_with, (std::vector<int>{3}));
  EXPECT_EQ(g_journal.after_close, (std::vector<int>{3}));
  EXPECT_TRUE(data.expired());
}

}  // namespace
}  // namespace platform::ui
