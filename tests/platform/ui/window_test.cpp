// Window tree, handles, z-order and touches.
#include <gtest/gtest.h>

#include "platform/ui/headless_harness.h"
#include "platform/ui/timers.h"
#include "test_windows.h"

namespace platform::ui {
namespace {

using testing::MakeWindow;
using testing::ProbeOf;

constexpr draw::Color kRed{255, 0, 0};
constexpr draw::Color kBlue{0, 0, 255};
constexpr draw::Color kGreen{0, 255, 0};

// Runs each call against a handle that was once valid and against one that never was; both must
// give the same harmless results.
TEST(WindowTest, CallsOnClosedOrNullWindowsDoNothingAndHandlesAreNotReused) {
  HeadlessHarness h([] { testing::RegisterTestClass(); });
  h.Gui([] {
    const Window first = MakeWindow({0, 0, 10, 10}, kRed);
    DestroyWindow(first);
    // Made right after the first window is destroyed, when a recycled handle would be most likely
    // to show up.
    const Window second = MakeWindow({0, 0, 10, 10}, kRed);
    EXPECT_NE(first, second);
    for (Window dead : {first, Window()}) {
      ShowWindow(dead, true);
      SetWindowText(dead, u"x");
      InvalidateWindow(dead);
      MoveWindow(dead, {1, 1, 5, 5});
      DestroyWindow(dead);
      EXPECT_FALSE(IsWindow(dead));
      EXPECT_FALSE(IsWindowVisible(dead));
      EXPECT_EQ(GetWindowText(dead), u"");
      EXPECT_EQ(SendCommand(dead, 5), 0);
      EXPECT_FALSE(SetTimer(dead, 1, 100));
      EXPECT_TRUE(GetWindowRect(dead).IsEmpty());
    }
    EXPECT_TRUE(IsWindow(second));
    // A child of a closed window cannot be made.
    EXPECT_TRUE(MakeWindow({0, 0, 5, 5}, kRed, kStyleVisible, first).IsNull());
  });
}

// Covers the two ways a window can depend on another: the child lives inside its parent, while the
// owned window is linked only through the owner field.
TEST(WindowTest, DestroyingAWindowTakesItsChildrenAndOwnedWindows) {
  HeadlessHarness h([] { testing::RegisterTestClass(); });
  h.Gui([] {
    const Window owner = MakeWindow({0, 0, 100, 100}, kRed);
    const Window child = MakeWindow({0, 0, 10, 10}, kRed, kStyleVisible, owner);
    // MakeWindow has no owner argument, so owned windows are built from CreateParams directly.
    CreateParams p;
    p.class_name = testing::kTestClass;
    p.rect = {10, 10, 50, 50};
    p.owner = owner;
    const Window owned = CreateWindow(p);
    EXPECT_EQ(GetOwner(owned), owner);
    EXPECT_EQ(GetParent(child), owner);
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(owned));
  });
}

// The three windows overlap at the top left corner, so a pixel's colour tells which one is in
// front. (25, 25) lies in all three, (75, 75) in top and plain, and (150, 150) in plain alone.
TEST(WindowTest, TopmostWindowsAndOwnedWindowsStayAbove) {
  HeadlessHarness h([] { testing::RegisterTestClass(); });
  Window top, plain, owned;
  h.Gui([&] {
    top = MakeWindow({0, 0, 100, 100}, kRed, kStyleVisible | kStyleTopmost);
    plain = MakeWindow({0, 0, 200, 200}, kBlue);
    CreateParams p;
    p.class_name = testing::kTestClass;
    p.rect = {0, 0, 50, 50};
    p.owner = plain;
    p.style = kStyleVisible;
    owned = CreateWindow(p);
    // CreateWindow alone attaches no probe, and without one TestProc leaves painting to
    // DefWindowProc instead of filling with the colour.
    auto probe = std::make_shared<testing::Probe>();
    probe->color = kGreen;
    SetWindowData(owned, probe);
    InvalidateWindow(owned);
  });
  EXPECT_EQ(h.Pixel(75, 75), kRed);  // topmost stays above the later window
  EXPECT_EQ(h.Pixel(150, 150), kBlue);
  EXPECT_EQ(h.Pixel(25, 25), kRed);
  h.Gui([&] {
    SetWindowText(plain, u"PLAIN");
    // Raising plain must not lift it over the topmost window, nor over the window it owns.
    BringWindowToTop(plain);
  });
  EXPECT_EQ(h.Pixel(75, 75), kRed);
  // The list runs from front to back.
  EXPECT_EQ(h.Gui([&] { return TopLevelWindows(); }), (std::vector<Window>{top, owned, plain}));
  // All three windows share the class, and the frontmost one is the one found.
  EXPECT_EQ(h.Gui([] { return FindWindowByClass(testing::kTestClass); }), top);
  EXPECT_TRUE(h.Gui([] { return FindWindowByClass("NO_SUCH_CLASS").IsNull(); }));
}

// The button takes the touch at the press and keeps it until the release, even when the finger
// leaves it. The frame around it hears nothing of that touch.
TEST(WindowTest, TouchGoesToTheDeepestEnabledWindowAndFollowsTheFinger) {
  HeadlessHarness h([] { testing::RegisterTestClass(); });
  Window frame, button;
  h.Gui([&] {
    frame = MakeWindow({100, 100, 300, 300}, kRed, kStyleVisible | kStyleCaption);
    button = MakeWindow({10, 10, 60, 40}, kBlue, kStyleVisible, frame, 1001);
  });
  // Asked from the window system, so the case need not know how far the frame's caption shifts its
  // children.
  const draw::Point origin = h.Gui([&] { return ClientToScreen(button, {0, 0}); });
  h.Down(origin.x + 5, origin.y + 6);
  h.Move(origin.x + 200, origin.y + 6);  // off the button: still its touch
  EXPECT_EQ(h.Gui([] { return GetCapture(); }), button);
  h.Up(origin.x + 200, origin.y + 7);
  h.Gui([&] {
    const auto& got = ProbeOf(button).received;
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].id, MessageId::kTouchDown);
    EXPECT_EQ(got[0].point, (draw::Point{5, 6}));
    EXPECT_EQ(got[1].id, MessageId::kTouchMove);
    EXPECT_EQ(got[2].id, MessageId::kTouchUp);
    // Still measured from the button's own corner, although 200 is far outside its width.
    EXPECT_EQ(got[2].point, (draw::Point{200, 7}));
    EXPECT_EQ(ProbeOf(frame).Count(MessageId::kTouchDown), 0);
    EXPECT_TRUE(GetCapture().IsNull());
    // Empties the record, so the zero counts below speak only of the taps that follow.
    ProbeOf(button).received.clear();
    EnableWindow(frame, false);
  });
  // A disabled window and everything inside it get no touches; nor does the
  // caption bar.
  h.Tap(origin.x + 5, origin.y + 6);
  h.Gui([&] { EnableWindow(frame, true); });
  // The frame is enabled again by now, so only the caption, 5 pixels below the frame's top edge,
  // can be what keeps this tap away.
  h.Tap(150, 105);
  h.Gui([&] {
    EXPECT_EQ(ProbeOf(button).Count(MessageId::kTouchDown), 0);
    EXPECT_EQ(ProbeOf(frame).Count(MessageId::kTouchDown), 0);
  });
}

}  // namespace
}  // namespace platform::ui
