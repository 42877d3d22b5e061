/*
 * Draws primitives through a Canvas onto small in-memory surfaces and compares single pixels with
 * the colours expected there. The surface is read directly with At, in its own coordinates, so an
 * origin or clipping mistake in the canvas cannot hide itself. Surfaces start out in a background
 * colour that no draw call uses, which makes an untouched pixel recognisable. The tests go from
 * edge rules on a whole surface to canvases limited to an area, then clips, and finally copies
 * between surfaces.
 */
#include "platform/draw/canvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace platform::draw {
namespace {

constexpr Color kBack{10, 20, 30};
constexpr Color kRed{255, 0, 0};
constexpr Color kBlue{0, 0, 255};

struct PixelCheck {
  int x, y;
  Color expected;
};

// One row of the table: draw runs once on a fresh background, then each check is read back. Pixels
// expected to be kBack matter as much as the painted ones, since they catch a shape that is one
// pixel too large.
struct PrimitiveCase {
  std::string name;
  std::function<void(Canvas&)> draw;
  std::vector<PixelCheck> checks;
};

// Each primitive's edge rules, checked at the pixels just inside and just
// outside its edges.
TEST(CanvasTest, PrimitivesKeepTheirEdgeRules) {
  const std::vector<PrimitiveCase> cases = {
      {"fill excludes right and bottom",
       [](Canvas& c) {
         // Right and bottom are exclusive: columns 2 to 5 and rows 3 to 7 are painted, so (5,7) is
         // the last red pixel.
         c.FillRect({2, 3, 6, 8}, kRed);
       },
       {{2, 3, kRed}, {5, 7, kRed}, {6, 7, kBack}, {5, 8, kBack}, {1, 3, kBack}, {2, 2, kBack}}},
      {"rectangle, one-pixel pen",
       [](Canvas& c) {
         c.Rectangle({0, 0, 10, 10}, {kRed, 1}, {kBlue});
       },
       {{0, 0, kRed},
        {9, 9, kRed},
        {9, 5, kRed},
        {5, 9, kRed},
        {1, 1, kBlue},
        {8, 8, kBlue},
        {10, 5, kBack},
        {5, 10, kBack}}},
      {"rectangle, wide pen grows inward",
       [](Canvas& c) {
         // The three pen pixels lie inside the rectangle: columns 0 to 2 on the left and 17 to 19
         // on the right, leaving 3 to 16 for the brush.
         c.Rectangle({0, 0, 20, 20}, {kRed, 3}, {kBlue});
       },
       {{2, 2, kRed},
        {3, 3, kBlue},
        {17, 10, kRed},
        {16, 10, kBlue},
        {10, 19, kRed},
        {20, 10, kBack}}},
      {"rectangle, no brush leaves the inside",
       [](Canvas& c) {
         c.Rectangle({0, 0, 10, 10}, {kRed, 1}, kNoBrush);
       },
       {{0, 5, kRed}, {5, 5, kBack}}},
      {"rectangle, no pen is all brush",
       [](Canvas& c) {
         c.Rectangle({0, 0, 10, 10}, kNoPen, {kBlue});
       },
       {{0, 0, kBlue}, {9, 9, kBlue}, {10, 9, kBack}}},
      {"horizontal line leaves out its end",
       [](Canvas& c) {
         c.Line({2, 5}, {8, 5}, {kRed, 1});
       },
       {{2, 5, kRed}, {7, 5, kRed}, {8, 5, kBack}, {1, 5, kBack}, {5, 4, kBack}}},
      {"line drawn backwards leaves out its end too",
       [](Canvas& c) {
         // The point left out is the second argument, not the larger coordinate, so this covers
         // columns 8 down to 3.
         c.Line({8, 5}, {2, 5}, {kRed, 1});
       },
       {{8, 5, kRed}, {3, 5, kRed}, {2, 5, kBack}}},
      {"diagonal line",
       [](Canvas& c) {
         c.Line({0, 0}, {5, 5}, {kRed, 1});
       },
       {{0, 0, kRed}, {4, 4, kRed}, {5, 5, kBack}, {1, 0, kBack}}},
      {"six-pixel pen has flat ends",
       [](Canvas& c) {
         // An even width cannot be centred on a pixel row. The extra row goes above: rows 7 to 12
         // are painted, three above y = 10 and two below.
         c.Line({5, 10}, {20, 10}, {kRed, 6});
       },
       {{5, 7, kRed},
        {19, 12, kRed},
        {5, 12, kRed},
        {4, 10, kBack},
        {20, 10, kBack},
        {10, 6, kBack},
        {10, 13, kBack}}},
      {"odd-width vertical pen is centred",
       [](Canvas& c) {
         c.Line({10, 2}, {10, 12}, {kRed, 5});
       },
       {{8, 2, kRed},
        {12, 11, kRed},
        {7, 5, kBack},
        {13, 5, kBack},
        {10, 12, kBack},
        {10, 1, kBack}}},
      {"polyline draws each joint once and leaves out the last point",
       [](Canvas& c) {
         // The first segment stops before (5,0), and the second paints it as its own start.
         const Point points[] = {{0, 0}, {5, 0}, {5, 5}};
         c.Polyline(points, {kRed, 1});
       },
       {{0, 0, kRed}, {4, 0, kRed}, {5, 0, kRed}, {5, 4, kRed}, {5, 5, kBack}}},
      {"filled circle",
       [](Canvas& c) {
         // A pixel belongs to the disc when dx*dx + dy*dy is at most 9 here: (12,12) gives 8 and
         // is filled, (13,11) gives 10 and is not.
         c.FillCircle({10, 10}, 3, kBlue);
       },
       {{10, 10, kBlue},
        {13, 10, kBlue},
        {10, 7, kBlue},
        {12, 12, kBlue},
        {14, 10, kBack},
        {13, 11, kBack},
        {6, 10, kBack}}},
      {"circle of radius 0 is one pixel",
       [](Canvas& c) {
         c.FillCircle({4, 4}, 0, kBlue);
       },
       {{4, 4, kBlue}, {5, 4, kBack}, {4, 3, kBack}}},
      {"single pixel", [](Canvas& c) { c.SetPixel(3, 4, kRed); }, {{3, 4, kRed}, {4, 4, kBack}}},
  };
  for (const PrimitiveCase& tc : cases) {
    Surface s(32, 32, kBack);
    Canvas canvas(s);
    tc.draw(canvas);
    for (const PixelCheck& check : tc.checks) {
      EXPECT_EQ(s.At(check.x, check.y), check.expected)
          << tc.name << " at (" << check.x << "," << check.y << ")";
    }
  }
}

// A window's canvas: its own coordinates, and nothing drawn outside it,
// whatever the primitive is asked to do.
TEST(CanvasTest, AreaCanvasClipsEveryPrimitiveToItsArea) {
  const std::vector<std::function<void(Canvas&)>> draws = {
      [](Canvas& c) {
        c.FillRect({-100, -100, 100, 100}, kRed);
      },
      [](Canvas& c) {
        // The pen lies wholly outside the 10 by 10 area, so only the brush can reach visible
        // pixels.
        c.Rectangle({-5, -5, 50, 50}, {kRed, 4}, {kRed});
      },
      [](Canvas& c) {
        c.Line({-50, 5}, {50, 5}, {kRed, 1});
      },
      [](Canvas& c) {
        c.Line({-50, -50}, {60, 60}, {kRed, 9});
      },
      [](Canvas& c) {
        c.FillCircle({5, 5}, 40, kRed);
      },
      [](Canvas& c) {
        Surface big(100, 100, kRed);
        c.Blit({-20, -20}, big);
      },
      [](Canvas& c) {
        for (int y = -5; y < 20; ++y) {
          for (int x = -5; x < 20; ++x) c.SetPixel(x, y, kRed);
        }
      },
  };
  for (std::size_t i = 0; i < draws.size(); ++i) {
    // The surface is larger than the area on all four sides, so a stray pixel lands where the loop
    // below can see it.
    Surface s(40, 40, kBack);
    Canvas canvas(s, Rect{10, 10, 20, 20});
    draws[i](canvas);
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        const bool inside = x >= 10 && x < 20 && y >= 10 && y < 20;
        if (!inside) {
          // ASSERT ends the test at the first stray pixel; EXPECT could print a message for every
          // pixel outside the area.
          ASSERT_EQ(s.At(x, y), kBack) << "draw " << i << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(CanvasTest, OriginAndClipAreInLogicalCoordinates) {
  Surface s(40, 40, kBack);
  Canvas canvas(s, Rect{10, 10, 30, 30});
  canvas.SetPixel(0, 0, kRed);
  EXPECT_EQ(s.At(10, 10), kRed);
  EXPECT_EQ(canvas.GetPixel(0, 0), kRed);

  // Clip coordinates count from the area's corner, so 2 to 6 here means surface pixels 12 to 15.
  canvas.SetClip({2, 2, 6, 6});
  EXPECT_EQ(canvas.Clip(), (Rect{2, 2, 6, 6}));
  canvas.FillRect({0, 0, 20, 20}, kBlue);
  EXPECT_EQ(s.At(12, 12), kBlue);
  EXPECT_EQ(s.At(15, 15), kBlue);
  EXPECT_EQ(s.At(16, 16), kBack);
  EXPECT_EQ(s.At(11, 11), kBack);

  // A clip can never widen the canvas beyond its area.
  canvas.SetClip({-100, -100, 100, 100});
  // The full area is back although the previous clip was smaller: SetClip replaces the clip,
  // whereas IntersectClip below narrows the current one.
  EXPECT_EQ(canvas.Clip(), (Rect{0, 0, 20, 20}));
  canvas.IntersectClip({5, 5, 8, 100});
  EXPECT_EQ(canvas.Clip(), (Rect{5, 5, 8, 20}));
}

TEST(CanvasTest, BlitCopiesTheVisiblePartOfTheSource) {
  Surface src(4, 3);
  // Each source pixel encodes its own position, so a copied colour tells which pixel it came from.
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) src.Set(x, y, Rgb(x * 10, y * 10, 1));
  }
  Surface dst(10, 10, kBack);
  Canvas canvas(dst);
  canvas.Blit({-1, -1}, src);  // hangs over the top-left corner
  // With the source shifted by -1, destination (0,0) shows source (1,1), hence Rgb(10, 10, 1).
  EXPECT_EQ(dst.At(0, 0), Rgb(10, 10, 1));
  EXPECT_EQ(dst.At(2, 1), Rgb(30, 20, 1));
  EXPECT_EQ(dst.At(3, 0), kBack);

  // A source rectangle partly outside the source copies only what exists,
  // at the place it would have had.
  canvas.Blit({5, 5}, src, {2, 1, 8, 8});
  // Only source columns 2 to 3 and rows 1 to 2 exist, so a 2 by 2 block lands at (5,5) and its
  // neighbours keep the background.
  EXPECT_EQ(dst.At(5, 5), Rgb(20, 10, 1));
  EXPECT_EQ(dst.At(6, 6), Rgb(30, 20, 1));
  EXPECT_EQ(dst.At(7, 5), kBack);
  EXPECT_EQ(dst.At(5, 7), kBack);

  // Copying a surface onto itself, overlapping, keeps the source intact.
  Surface self(1, 6);
  for (int y = 0; y < 6; ++y) self.Set(0, y, Rgb(y, 0, 0));
  Canvas self_canvas(self);
  // Rows 0 to 3 move down by two. A plain top-down copy would overwrite row 2 before reading it,
  // leaving 0 instead of 2 in row 4.
  self_canvas.Blit({0, 2}, self, {0, 0, 1, 4});
  for (int y = 2; y < 6; ++y) EXPECT_EQ(self.At(0, y), Rgb(y - 2, 0, 0)) << y;
}

}  // namespace
}  // namespace platform::draw
