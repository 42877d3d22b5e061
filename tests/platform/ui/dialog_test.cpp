// Modal dialogs: templates in dialog units, nested loops that keep the rest
// of the program running, and ending from inside.
#include "platform/ui/dialog.h"

#include <gtest/gtest.h>

#include "platform/ui/headless_harness.h"
#include "platform/ui/timers.h"
#include "test_windows.h"

namespace platform::ui {
namespace {

using testing::MakeWindow;
using testing::ProbeOf;

TEST(DialogUnitsTest, OneFixedBaseOfSevenQuartersPixel) {
  struct Case {
    int units, pixels;
  };
  for (const Case c : {Case{0, 0}, Case{4, 7}, Case{10, 18}, Case{125, 219}, Case{235, 411},
                       Case{315, 551}, Case{352, 616}, Case{-4, -7}}) {
    EXPECT_EQ(DialogUnitsToPixels(c.units), c.pixels) << c.units;
  }
  // Takes x, y, width and height but answers edges: 40 by 20 units are 70 by 35 pixels, so right
  // is 18 + 70 = 88 and bottom 18 + 35 = 53.
  EXPECT_EQ(DialogRect(10, 10, 40, 20), (draw::Rect{18, 18, 88, 53}));
}

// The 100 by 60 units give a client area of 175 by 105 pixels. Control 2 is the one that starts
// disabled.
DialogTemplate TestTemplate(int id, int x = 20, int y = 20) {
  DialogTemplate t;
  t.id = id;
  t.caption = u" TEST DIALOG";
  t.x = x;
  t.y = y;
  t.width = 100;
  t.height = 60;
  t.items = {{testing::kTestClass, u"ONE", 1, 10, 10, 40, 20},
             {testing::kTestClass, u"TWO", 2, 50, 10, 40, 20, kStyleVisible | kStyleDisabled}};
  return t;
}

// Tests start a dialog on the GUI thread, reach into it with further Gui calls while its nested
// loop runs, and read what its procedure left in the maps, keyed by template id.
class DialogTest : public ::testing::Test {
 protected:
  DialogTest()
      : h_([this] {
          testing::RegisterTestClass();
          main_ = MakeWindow({0, 0, 640, 480}, {0, 0, 0});
        }) {}

  // Opens a dialog from the GUI thread without waiting for it to end.
  void Open(int id, Window owner, DialogProc proc = {}, int x = 20, int y = 20) {
    // Captures by copy, because Open returns while the dialog still runs and its parameters are
    // gone by then.
    h_.Start([=, this] {
      // The right side of an assignment is evaluated first, so results_ has no entry for id until
      // DialogBox returns. Result relies on that.
      results_[id] =
          DialogBox(TestTemplate(id, x, y), owner, [=, this](Window d, const Message& m) {
            seen_[id].push_back(m.id);
            if (m.id == MessageId::kInitDialog) dialogs_[id] = d;
            return proc ? proc(d, m) : false;
          });
    });
  }
  // Answers -100 for a dialog that has not ended yet.
  int Result(int id) {
    return h_.Gui([&] { return results_.count(id) ? results_[id] : -100; });
  }

  Window main_;
  std::map<int, int> results_;
  std::map<int, Window> dialogs_;
  std::map<int, std::vector<MessageId>> seen_;
  // Declared last, so main_ and the maps are built before the setup callback can use them and are
  // destroyed after the harness.
  HeadlessHarness h_;
};

TEST_F(DialogTest, ControlsComeFromTheTemplateInDialogUnits) {
  Open(100, main_);
  h_.Gui([&] {
    const Window d = dialogs_[100];
    ASSERT_TRUE(IsWindowVisible(d));
    EXPECT_EQ(GetDialogTemplateId(d), 100);
    EXPECT_EQ(GetClientRect(d), (draw::Rect{0, 0, 175, 105}));
    // Placed at its template position from the owner's client origin.
    EXPECT_EQ(ClientToScreen(d, {0, 0}), (draw::Point{35, 35}));
    const Window one = GetControl(d, 1);
    EXPECT_EQ(GetWindowRect(one), (draw::Rect{18, 18, 88, 53}));
    EXPECT_EQ(GetWindowText(one), u"ONE");
    EXPECT_FALSE(IsWindowEnabled(GetControl(d, 2)));
    // The owner takes no touches while the dialog runs.
    EXPECT_FALSE(IsWindowEnabled(main_));
    EndDialog(d, 5);
    EndDialog(d, 6);  // the first result stands
  });
  EXPECT_EQ(Result(100), 5);
  EXPECT_TRUE(h_.Gui([&] { return IsWindowEnabled(main_) && ModalStack().empty(); }));
}

TEST_F(DialogTest, ClosingEndsWithZeroAndSendsNoCommand) {
  Open(101, main_);
  h_.Gui([&] { SendMessage(dialogs_[101], SimpleMessage(MessageId::kClose)); });
  EXPECT_EQ(Result(101), 0);
  for (MessageId id : h_.Gui([&] { return seen_[101]; })) EXPECT_NE(id, MessageId::kCommand);
}

TEST_F(DialogTest, KeptInsideTheScreenAndCentredWithOffsets) {
  // 400 and 300 units are 700 and 525 pixels, beyond the 640 by 480 main window, so the dialog has
  // to be pulled back to the edges.
  Open(102, main_, {}, 400, 300);  // far off the bottom right
  h_.Gui([&] {
    const draw::Rect r = GetWindowRect(dialogs_[102]);
    EXPECT_EQ(r.right, kScreenWidth);
    EXPECT_EQ(r.bottom, kScreenHeight);
    Window owner = MakeWindow({100, 100, 400, 300}, {0, 0, 0});
    // The owner's centre is 250, 200; the offset of -20 moves the target to 180. The checks allow
    // one pixel for halving odd sizes.
    CenterWindow(dialogs_[102], owner, 0, -20);
    const draw::Rect c = GetWindowRect(dialogs_[102]);
    EXPECT_NEAR(c.left + c.Width() / 2, 250, 1);
    EXPECT_NEAR(c.top + c.Height() / 2, 180, 1);
    CenterWindow(dialogs_[102], owner, 0, -500);  // never above the screen
    EXPECT_EQ(GetWindowRect(dialogs_[102]).top, 0);
    EndDialog(dialogs_[102], 1);
  });
  EXPECT_EQ(Result(102), 1);
}

TEST_F(DialogTest, AnInnerDialogCanEndTheOuterOne) {
  // The outer procedure opens dialog 2 from inside its handler for command 50, so two DialogBox
  // calls are nested on the GUI thread and the outer one can return only after the inner one.
  Open(1, main_, [this](Window d, const Message& m) {
    if (m.id == MessageId::kCommand && m.param1 == 50) {
      results_[2] = DialogBox(TestTemplate(2), d, [this](Window inner, const Message& im) {
        if (im.id == MessageId::kInitDialog) dialogs_[2] = inner;
        if (im.id == MessageId::kCommand && im.param1 == 60) {
          // The outer dialog is ended first, while its procedure is still waiting in the inner
          // DialogBox. Its 7 must survive until that call has unwound.
          EndDialog(dialogs_[1], 7);
          EndDialog(inner, 3);
        }
        return true;
      });
      return true;
    }
    return false;
  });
  // Start and not Gui, because the handler stays in the inner dialog until command 60 ends it.
  h_.Start([&] { SendCommand(dialogs_[1], 50); });
  EXPECT_EQ(h_.Gui([] { return ModalStack().size(); }), 2u);
  h_.Gui([&] { SendCommand(dialogs_[2], 60); });
  EXPECT_EQ(Result(2), 3);
  EXPECT_EQ(Result(1), 7);
  h_.Gui([&] {
    EXPECT_TRUE(ModalStack().empty());
    EXPECT_FALSE(IsWindow(dialogs_[1]));
    EXPECT_FALSE(IsWindow(dialogs_[2]));
  });
}

TEST_F(DialogTest, ADialogOpenedFromATimerKeepsOtherTimersRunning) {
  int slow_ticks = 0, fast_ticks = 0;
  h_.Gui([&] {
    ProbeOf(main_).on_message = [&](Window w, const Message& m) {
      if (m.id != MessageId::kTimer) return;
      if (m.param1 == 2) ++fast_ticks;
      // Only timer 1 reaches the increment, and only its first tick opens a dialog; later ticks
      // are just counted.
      if (m.param1 == 1 && ++slow_ticks == 1) {
        results_[9] = DialogBox(TestTemplate(9), w, [&](Window d, const Message& dm) {
          if (dm.id == MessageId::kInitDialog) dialogs_[9] = d;
          return false;
        });
      }
    };
    SetTimer(main_, 1, 100);
    SetTimer(main_, 2, 50);
  });
  h_.Advance(1000);
  h_.Gui([&] {
    // The dialog opens at 100 ms and holds timer 1 from then on, while timer 2 ticks through the
    // nested loop: 1000 / 50 = 20.
    EXPECT_EQ(slow_ticks, 1);  // its handler is still in the dialog: no re-entry
    EXPECT_EQ(fast_ticks, 20);
    EXPECT_TRUE(IsWindowVisible(dialogs_[9]));
    EndDialog(dialogs_[9], 4);
  });
  EXPECT_EQ(Result(9), 4);
  // Overdue while its handler ran: exactly one tick now, then its period.
  EXPECT_EQ(h_.Gui([&] { return slow_ticks; }), 2);
  h_.Advance(99);
  EXPECT_EQ(h_.Gui([&] { return slow_ticks; }), 2);
  h_.Advance(1);
  EXPECT_EQ(h_.Gui([&] { return slow_ticks; }), 3);
}

}  // namespace
}  // namespace platform::ui
