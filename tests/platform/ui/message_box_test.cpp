// Message boxes: buttons, answers, layout on the screen, and a box opened
// from a paint.
#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

#include "platform/ui/dialog.h"
#include "platform/ui/headless_harness.h"
#include "test_windows.h"

namespace platform::ui {
namespace {

using testing::MakeWindow;
using testing::ProbeOf;

// Show leaves a box open on the GUI thread; the tests then inspect it and answer it through
// separate Gui calls, and result_ receives the answer once MessageBox returns.
class MessageBoxTest : public ::testing::Test {
 protected:
  MessageBoxTest()
      : h_([this] {
          testing::RegisterTestClass();
          main_ = MakeWindow({0, 0, 640, 480}, {0, 0, 0});
        }) {}

  void Show(std::u16string text, std::u16string caption, MessageBoxStyle style) {
    // MessageBox returns only after an answer, so it is started without waiting. result_ is not
    // reset here: -100 means unanswered only until the first answer in a test.
    h_.Start([=, this] { result_ = MessageBox(main_, text, caption, style); });
  }
  int Result() {
    return h_.Gui([&] { return result_; });
  }
  // The innermost open dialog, or a null Window when none is open.
  Window Box() {
    return h_.Gui([] { return ModalStack().empty() ? Window() : ModalStack().back(); });
  }

  Window main_;
  int result_ = -100;
  // Last member, so main_ and result_ outlive the harness that writes to them.
  HeadlessHarness h_;
};

TEST_F(MessageBoxTest, EachButtonSetAnswersWithThePressedButton) {
  struct Case {
    MessageBoxButtons buttons;
    std::vector<std::u16string> labels;
    std::u16string press;
    int result;
  };
  // Some answers are spelled in another case than their label, "ok" for OK and "NO" for No, to
  // show that matching ignores case.
  const Case cases[] = {
      {MessageBoxButtons::kOk, {u"OK"}, u"ok", kIdOk},
      {MessageBoxButtons::kOkCancel, {u"OK", u"Cancel"}, u"Cancel", kIdCancel},
      {MessageBoxButtons::kYesNo, {u"Yes", u"No"}, u"NO", kIdNo},
      {MessageBoxButtons::kYesNoCancel, {u"Yes", u"No", u"Cancel"}, u"Yes", kIdYes},
      {MessageBoxButtons::kRetryCancel, {u"Retry", u"Cancel"}, u"Retry", kIdRetry},
  };
  for (const Case& c : cases) {
    Show(u"Reload DRY TIMER?", u"RELOAD TIMER REQUEST", {c.buttons, MessageBoxIcon::kQuestion});
    MessageBoxInfo info;
    ASSERT_TRUE(h_.Gui([&] { return GetOpenMessageBox(info); }));
    EXPECT_EQ(info.caption, u"RELOAD TIMER REQUEST");
    EXPECT_EQ(info.text, u"Reload DRY TIMER?");
    EXPECT_EQ(info.buttons, c.labels);
    // An unknown label is refused and must leave the box open, or the real answer on the next line
    // would fail.
    EXPECT_FALSE(h_.Gui([] { return AnswerMessageBox(u"Maybe"); }));
    EXPECT_TRUE(h_.Gui([&] { return AnswerMessageBox(c.press); }));
    EXPECT_EQ(Result(), c.result);
    EXPECT_FALSE(h_.Gui([&] { return GetOpenMessageBox(info); }));
  }
}

TEST_F(MessageBoxTest, TappingAButtonAnswersOnRelease) {
  Show(u"Exit to windows?", u" EXITING TO WINDOWS",
       {MessageBoxButtons::kYesNo, MessageBoxIcon::kExclamation});
  const Window box = Box();
  // Buttons sit along the bottom of the client area, Yes left of No.
  const draw::Rect client = h_.Gui([&] { return GetClientRect(box); });
  const draw::Point bottom_right = h_.Gui([&] {
    return ClientToScreen(box, {client.right, client.bottom});
  });
  const int y = bottom_right.y - 20;
  // Halfway between the client's left and right edges in screen coordinates. With two buttons, No
  // lies to the right of it, so 40 pixels further is on No.
  const int mid = (h_.Gui([&] { return ClientToScreen(box, {0, 0}); }).x + bottom_right.x) / 2;
  h_.Down(mid + 40, y);  // on No
  // Pressing alone must not answer: result_ still has its starting value.
  EXPECT_EQ(Result(), -100);
  h_.Up(mid + 40, y);
  EXPECT_EQ(Result(), kIdNo);
  EXPECT_TRUE(h_.Gui([&] { return IsWindowEnabled(main_) && ModalStack().empty(); }));
}

TEST_F(MessageBoxTest, LongTextsStayOnTheScreenAndEmptyCaptionsAreAllowed) {
  // Eighty lines plus a last one with tabs, far more than a box would need, so its size has to be
  // limited by the screen.
  std::u16string help;
  for (int i = 0; i < 80; ++i) help += u"A line of a help file that goes on and on.\r\n";
  help += u"Tabs\t\t\tspace things out.";
  Show(help, u"", {MessageBoxButtons::kOk, MessageBoxIcon::kInformation});
  h_.Gui([&] {
    const Window box = ModalStack().back();
    const draw::Rect r = GetWindowRect(box);
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.right, kScreenWidth);
    EXPECT_LE(r.bottom, kScreenHeight);
    EXPECT_EQ(GetWindowText(box), u"");
    // The OK button must still be there to answer with, however long the text is.
    EXPECT_TRUE(AnswerMessageBox(u"OK"));
  });
  EXPECT_EQ(Result(), kIdOk);
}

TEST_F(MessageBoxTest, AWindowClosedWhileItsPaintWaitsOnABoxGoesAfterThePaint) {
  Window painter;
  bool shown = false;
  h_.Gui([&] {
    painter = MakeWindow({10, 10, 100, 100}, {0, 255, 0});
    ProbeOf(painter).on_message = [&](Window w, const Message& m) {
      // Without the shown flag, each further paint of this window would open another box.
      if (m.id != MessageId::kPaint || shown) return;
      shown = true;
      result_ = MessageBox(w, u"From a paint", u" PAINT", {});
    };
    // Only marks the window. The paint comes later from the loop, so this Gui call is not held up
    // by the box.
    InvalidateWindow(painter);
  });
  ASSERT_FALSE(Box().IsNull());
  h_.Gui([&] { DestroyWindow(painter); });
  // The paint handler is still waiting inside MessageBox, so the window has to outlast the
  // DestroyWindow call; it goes once the answer lets the handler return.
  EXPECT_TRUE(h_.Gui([&] { return IsWindow(painter); }));
  h_.Gui([] { AnswerMessageBox(u"OK"); });
  EXPECT_EQ(Result(), kIdOk);
  EXPECT_FALSE(h_.Gui([&] { return IsWindow(painter); }));
}

}  // namespace
}  // namespace platform::ui
