// Painting: each window keeps its own picture, repaints stay local, and a
// window closed during its own paint goes away only afterwards.
#include <gtest/gtest.h>

#include "platform/ui/headless_harness.h"
#include "test_windows.h"

namespace platform::ui {
namespace {

using testing::MakeWindow;
using testing::ProbeOf;

constexpr draw::Color kRed{255, 0, 0};
constexpr draw::Color kBlue{0, 0, 255};
constexpr draw::Color kGreen{0, 255, 0};
constexpr draw::Color kBlack{0, 0, 0};

struct Scene {
  Window parent, child, cover;
};

// A parent with one child, and a second top-level window partly over it.
class PaintTest : public ::testing::Test {
 protected:
  // The cover is created after the parent and overlaps it from x 200 to 300, which puts it on top
  // there. The child lies at 50, 50 to 150, 100, clear of the cover.
  PaintTest()
      : h_([this] {
          testing::RegisterTestClass();
          scene_.parent = MakeWindow({0, 0, 300, 200}, kRed);
          scene_.child = MakeWindow({50, 50, 150, 100}, kBlue, kStyleVisible, scene_.parent, 7);
          scene_.cover = MakeWindow({200, 0, 400, 100}, kGreen);
        }) {}

  // Clears paint counts and recorded messages, so that a test sees only what its next steps cause.
  // Windows already destroyed are skipped.
  void ResetCounts() {
    h_.Gui([&] {
      for (Window w : {scene_.parent, scene_.child, scene_.cover}) {
        if (IsWindow(w)) {
          ProbeOf(w).paints = 0;
          ProbeOf(w).received.clear();
        }
      }
    });
  }
  // Answers -1 for a window that is gone, which cannot be mistaken for zero paints. Call it after
  // the Gui call that marks the window, not inside it, since painting waits for the loop.
  int Paints(Window w) {
    return h_.Gui([&] { return IsWindow(w) ? ProbeOf(w).paints : -1; });
  }

  Scene scene_;
  HeadlessHarness h_;
};

TEST_F(PaintTest, ComposesWindowsInZOrderWithChildrenOverParents) {
  EXPECT_EQ(h_.Pixel(10, 10), kRed);
  EXPECT_EQ(h_.Pixel(60, 60), kBlue);    // the child, not the parent's fill
  EXPECT_EQ(h_.Pixel(250, 50), kGreen);  // the later window lies above
  // Right of the parent, which ends at x 300, and below the cover, which ends at y 100: no window
  // is here.
  EXPECT_EQ(h_.Pixel(350, 150), kBlack);
}

TEST_F(PaintTest, RepaintsStayWithTheWindowAsked) {
  ResetCounts();
  h_.Gui([&] {
    // Several marks before the loop comes round paint once.
    InvalidateWindow(scene_.parent);
    InvalidateRect(scene_.parent, {0, 0, 10, 10});
    InvalidateWindow(scene_.parent);
  });
  EXPECT_EQ(Paints(scene_.parent), 1);
  EXPECT_EQ(Paints(scene_.child), 0);
  EXPECT_EQ(Paints(scene_.cover), 0);
  EXPECT_EQ(h_.Pixel(60, 60), kBlue);

  // With the last argument true the children are repainted too. The counts were not reset, so the
  // parent goes from 1 to 2 and the child from 0 to 1.
  h_.Gui([&] { InvalidateWindow(scene_.parent, true, true); });
  EXPECT_EQ(Paints(scene_.parent), 2);
  EXPECT_EQ(Paints(scene_.child), 1);
}

TEST_F(PaintTest, UnchangedStateDoesNothingAndNewTextRepaintsOnlyTheControl) {
  // Set before the counts are cleared, so that the same text below is no change.
  h_.Gui([&] { SetWindowText(scene_.child, u"ON"); });
  ResetCounts();
  h_.Gui([&] {
    SetWindowText(scene_.child, u"ON");
    ShowWindow(scene_.child, true);
    EnableWindow(scene_.child, true);
    ShowWindow(scene_.parent, true);
  });
  EXPECT_EQ(Paints(scene_.parent), 0);
  EXPECT_EQ(Paints(scene_.child), 0);
  // Stricter than the paint count: setting a state the child already has must not send it any
  // message.
  EXPECT_TRUE(h_.Gui([&] { return ProbeOf(scene_.child).received.empty(); }));

  h_.Gui([&] { SetWindowText(scene_.child, u"OFF"); });
  EXPECT_EQ(Paints(scene_.parent), 0);
  EXPECT_EQ(Paints(scene_.child), 1);
  EXPECT_EQ(h_.Gui([&] { return GetWindowText(scene_.child); }), u"OFF");
}

TEST_F(PaintTest, NewCaptionRedrawsOnlyTheCaptionBar) {
  Window captioned;
  h_.Gui([&] {
    captioned =
        MakeWindow({300, 200, 500, 400}, kBlue, kStyleVisible | kStyleCaption, {}, 0, u" FIRST");
  });
  const draw::Surface before = h_.Screenshot();
  // Cleared after the first screenshot, so paints from creating the window do not count.
  h_.Gui([&] { ProbeOf(captioned).paints = 0; });
  h_.Gui([&] { SetWindowText(captioned, u" SECOND CAPTION"); });
  EXPECT_EQ(Paints(captioned), 0);
  const draw::Surface after = h_.Screenshot();
  bool caption_changed = false;
  for (int x = 300; x < 500; ++x) {
    // Covers just the caption strip, below the top edge; one differing pixel is enough to show
    // that the new text was drawn.
    for (int y = 200 + kEdgeWidth; y < 200 + kEdgeWidth + kCaptionHeight; ++y) {
      caption_changed = caption_changed || before.At(x, y) != after.At(x, y);
    }
  }
  EXPECT_TRUE(caption_changed);
  // The client area starts below the caption bar and inside the edges.
  EXPECT_EQ(h_.Gui([&] {
    return ClientToScreen(captioned, {0, 0});
  }),
            (draw::Point{300 + kEdgeWidth, 200 + kEdgeWidth + kCaptionHeight}));
  EXPECT_EQ(h_.Pixel(300 + kEdgeWidth, 200 + kEdgeWidth + kCaptionHeight), kBlue);
}

TEST_F(PaintTest, HidingUncoversWithoutRepaintingWhatLayBelow) {
  ResetCounts();
  h_.Gui([&] { ShowWindow(scene_.cover, false); });
  EXPECT_EQ(h_.Pixel(250, 50), kRed);
  // No paint was asked of the parent, so the red at 250, 50 comes from the picture it kept while
  // covered.
  EXPECT_EQ(Paints(scene_.parent), 0);
  // Showing again puts it in front and repaints it.
  h_.Gui([&] { ShowWindow(scene_.cover, true); });
  EXPECT_EQ(h_.Pixel(250, 50), kGreen);
  EXPECT_EQ(Paints(scene_.cover), 1);
}

TEST_F(PaintTest, WindowClosedInItsOwnPaintGoesAwayAfterThePaint) {
  bool alive_inside = false;
  h_.Gui([&] {
    ProbeOf(scene_.cover).on_message = [&](Window w, const Message& m) {
      if (m.id != MessageId::kPaint) return;
      DestroyWindow(w);
      // Read straight after DestroyWindow, while the paint handler is still running: the handle
      // must stay valid until it returns.
      alive_inside = IsWindow(w);
    };
    InvalidateWindow(scene_.cover);
  });
  EXPECT_TRUE(alive_inside);
  EXPECT_FALSE(h_.Gui([&] { return IsWindow(scene_.cover); }));
  EXPECT_EQ(h_.Pixel(250, 50), kRed);
  // This point lay under the cover alone, since the parent ends at x 300, so the background shows
  // again.
  EXPECT_EQ(h_.Pixel(350, 50), kBlack);
}

}  // namespace
}  // namespace platform::ui
