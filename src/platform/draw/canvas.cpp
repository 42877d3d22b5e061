/*
 * Draws shapes and copies pictures by shifting logical coordinates by the origin and cutting the
 * result to a clip held in surface pixels. Solid rectangles, outlines, wide lines and circles are
 * all reduced to spans or boxes for FillDevice, which does their clipping. Single pixels, thin
 * lines, smooth discs and blits write to the rows directly and apply clip_ themselves. A new
 * primitive must do one or the other, because the row pointers are used without a further check
 * here.
 */
#include "platform/draw/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace platform::draw {

Canvas::Canvas(Surface& target) : Canvas(target, target.Bounds()) {}

// The origin comes from the uncut area. If the area starts at x = -10, logical columns 0 to 9 are
// off the surface and the content keeps its place instead of sliding right.
Canvas::Canvas(Surface& target, const Rect& area)
    : target_(&target),
      area_(area.Intersect(target.Bounds())),
      clip_(area_),
      origin_{area.left, area.top} {}

// Starts from area_ and not from the current clip, so it can widen a clip that IntersectClip
// narrowed. The result is kept in surface pixels, so a later SetOrigin does not move it.
void Canvas::SetClip(const Rect& clip) {
  clip_ = clip.Offset(origin_.x, origin_.y).Intersect(area_);
}

void Canvas::IntersectClip(const Rect& r) {
  clip_ = clip_.Intersect(r.Offset(origin_.x, origin_.y));
}

void Canvas::SetPixel(int x, int y, Color c) {
  x += origin_.x;
  y += origin_.y;
  if (clip_.Contains(x, y)) target_->Row(y)[x] = PackColor(c);
}

Color Canvas::GetPixel(int x, int y) const {
  x += origin_.x;
  y += origin_.y;
  if (!clip_.Contains(x, y)) return {};
  return UnpackColor(target_->Row(y)[x]);
}

void Canvas::FillDevice(Rect r, Pixel p) {
  r = r.Intersect(clip_);
  for (int y = r.top; y < r.bottom; ++y) {
    Pixel* row = target_->Row(y);
    std::fill(row + r.left, row + r.right, p);
  }
}

void Canvas::FillRect(const Rect& r, Color c) {
  FillDevice(r.Offset(origin_.x, origin_.y), PackColor(c));
}

void Canvas::Rectangle(const Rect& r, const Pen& pen, const Brush& brush) {
  if (r.IsEmpty()) return;
  const Rect d = r.Offset(origin_.x, origin_.y);
  if (pen.none) {
    // Without a pen the brush covers the whole rectangle, edge included.
    if (!brush.none) FillDevice(d, PackColor(brush.color));
    return;
  }
  // A pen as wide as half the rectangle leaves no inside.
  const int w = std::min({std::max(pen.width, 1), (d.Width() + 1) / 2, (d.Height() + 1) / 2});
  const Pixel p = PackColor(pen.color);
  // The top and bottom bands take the full width and the side bands only the rows between them.
  // For a 10 by 6 rectangle and width 2 these are rows 0-1, rows 4-5, and sides on rows 2-3.
  FillDevice({d.left, d.top, d.right, d.top + w}, p);
  FillDevice({d.left, d.bottom - w, d.right, d.bottom}, p);
  FillDevice({d.left, d.top + w, d.left + w, d.bottom - w}, p);
  FillDevice({d.right - w, d.top + w, d.right, d.bottom - w}, p);
  if (!brush.none) {
    FillDevice({d.left + w, d.top + w, d.right - w, d.bottom - w}, PackColor(brush.color));
  }
}

namespace {

// Fills the convex quadrilateral q (pixel-centre coordinates: pixel (x, y)
// has its centre at x + 0.5, y + 0.5) with the half-open rule, so shapes
// that meet along an edge share no pixel.
template <typename Plot>
void FillConvexQuad(const double (&qx)[4], const double (&qy)[4], Plot plot) {
  double top = qy[0], bottom = qy[0];
  for (int i = 1; i < 4; ++i) {
    top = std::min(top, qy[i]);
    bottom = std::max(bottom, qy[i]);
  }
  // First row whose centre is at or below the top edge. A shape from 9.0 to 12.0 gives rows 9 to
  // 11; the columns further down follow the same rule.
  const int row_first = static_cast<int>(std::ceil(top - 0.5));
  const int row_end = static_cast<int>(std::ceil(bottom - 0.5));
  for (int row = row_first; row < row_end; ++row) {
    const double yc = row + 0.5;
    double xmin = 1e300, xmax = -1e300;
    for (int i = 0; i < 4; ++i) {
      const int j = (i + 1) % 4;
      const double y0 = qy[i], y1 = qy[j];
      // A level edge has no single crossing and would divide by zero; the edges joined to it
      // supply the limits.
      if (y0 == y1) continue;
      // Half-open in y: the edge covers yc in [min, max).
      if (yc < std::min(y0, y1) || yc >= std::max(y0, y1)) continue;
      const double x = qx[i] + (yc - y0) * (qx[j] - qx[i]) / (y1 - y0);
      xmin = std::min(xmin, x);
      xmax = std::max(xmax, x);
    }
    // No edge crossed this row, so the starting values are still in place.
    if (xmin > xmax) continue;
    const int col_first = static_cast<int>(std::ceil(xmin - 0.5));
    const int col_end = static_cast<int>(std::ceil(xmax - 0.5));
    plot(row, col_first, col_end);
  }
}

}  // namespace

void Canvas::Line(Point from, Point to, const Pen& pen) {
  if (pen.none || from == to) return;
  const Pixel p = PackColor(pen.color);
  const int x0 = from.x + origin_.x, y0 = from.y + origin_.y;
  const int x1 = to.x + origin_.x, y1 = to.y + origin_.y;
  if (pen.width <= 1) {
    // Bresenham, stopping before the end point.
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // The error term picks the steps without division. From (0,0) to (3,1) it starts at 2 and the
    // loop plots (0,0), (1,0) and (2,1). Points outside the clip are stepped over, not drawn.
    int err = dx + dy;
    int x = x0, y = y0;
    while (x != x1 || y != y1) {
      if (clip_.Contains(x, y)) target_->Row(y)[x] = p;
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y += sy;
      }
    }
    return;
  }
  // A wide pen: the segment swept sideways by half the width each way, cut
  // square at both ends.
  const double ax = x0 + 0.5, ay = y0 + 0.5, bx = x1 + 0.5, by = y1 + 0.5;
  // Cannot be zero, since equal end points returned at the top.
  const double len = std::hypot(bx - ax, by - ay);
  const double h = pen.width / 2.0;
  // The segment's normal, scaled to half the width. From (0,10) to (4,10) with width 3 it is (0,
  // 1.5), so the quad spans y 9 to 12 and fills rows 9-11, columns 0-3.
  const double nx = -(by - ay) / len * h, ny = (bx - ax) / len * h;
  const double qx[4] = {ax + nx, bx + nx, bx - nx, ax - nx};
  const double qy[4] = {ay + ny, by + ny, by - ny, ay - ny};
  FillConvexQuad(qx, qy, [&](int row, int first, int end) {
    FillDevice({first, row, end, row + 1}, p);
  });
}

void Canvas::Polyline(std::span<const Point> points, const Pen& pen) {
  for (std::size_t i = 1; i < points.size(); ++i) Line(points[i - 1], points[i], pen);
}

// Fills one centred span per row. Radius 2 gives widths 1, 3, 5, 3, 1, and radius 0 a single
// pixel.
void Canvas::FillCircle(Point center, int radius, Color c) {
  if (radius < 0) return;
  const Pixel p = PackColor(c);
  const int cx = center.x + origin_.x, cy = center.y + origin_.y;
  const long long r2 = static_cast<long long>(radius) * radius;
  for (int dy = -radius; dy <= radius; ++dy) {
    int dx = static_cast<int>(std::sqrt(static_cast<double>(r2 - static_cast<long long>(dy) * dy)));
    // Guard the square root against rounding either way.
    while (static_cast<long long>(dx + 1) * (dx + 1) + static_cast<long long>(dy) * dy <= r2) ++dx;
    while (dx > 0 && static_cast<long long>(dx) * dx + static_cast<long long>(dy) * dy > r2) --dx;
    FillDevice({cx - dx, cy + dy, cx + dx + 1, cy + dy + 1}, p);
  }
}

void Canvas::FillSmoothDisc(const Rect& box, Color c) {
  const Rect d = box.Offset(origin_.x, origin_.y);
  // In a box that is not square the shorter side sets the diameter, and the disc sits at the
  // top-left.
  const double radius = std::min(d.Width(), d.Height()) / 2.0;
  if (radius <= 0) return;
  const double cx = d.left + radius, cy = d.top + radius;
  const Rect visible =
      Rect::FromSize(d.left, d.top, static_cast<int>(2 * radius), static_cast<int>(2 * radius))
          .Intersect(clip_);
  // Coverage from a 4 x 4 grid of samples in each pixel.
  constexpr int kSamples = 4;
  const Pixel p = PackColor(c);
  for (int y = visible.top; y < visible.bottom; ++y) {
    Pixel* row = target_->Row(y);
    for (int x = visible.left; x < visible.right; ++x) {
      int inside = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const double dx = x + (sx + 0.5) / kSamples - cx;
          const double dy = y + (sy + 0.5) / kSamples - cy;
          if (dx * dx + dy * dy <= radius * radius) ++inside;
        }
      }
      if (inside == 0) continue;
      // Scales the sample count to 0..255: 8 of 16 gives 127, and all 16 give 255, which replaces
      // the old colour. Because edge pixels mix with what is there, drawing the same disc twice
      // makes its edge heavier.
      const unsigned a = static_cast<unsigned>(inside * 255 / (kSamples * kSamples));
      const Pixel dst = row[x];
      const auto mix = [&](int shift) {
        // Adding 127 rounds the division to nearest: 200 over 0 at weight 127 gives 25527 / 255 =
        // 100.
        return ((((p >> shift) & 0xFF) * a + ((dst >> shift) & 0xFF) * (255 - a) + 127) / 255)
               << shift;
      };
      row[x] = mix(16) | mix(8) | mix(0);
    }
  }
}

void Canvas::Blit(Point dest, const Surface& src, const Rect& src_rect) {
  Rect s = src_rect.Intersect(src.Bounds());
  if (s.IsEmpty()) return;
  // Where the visible part of the source lands on the target.
  const int dx = dest.x + origin_.x + (s.left - src_rect.left);
  const int dy = dest.y + origin_.y + (s.top - src_rect.top);
  const Rect d = Rect::FromSize(dx, dy, s.Width(), s.Height()).Intersect(clip_);
  if (d.IsEmpty()) return;
  // Carries the clip's cut back to the source. With origin 0, dest.x 10 and src_rect.left -3,
  // source column 0 lands at 13; a clip starting at 15 then makes sx 2.
  const int sx = s.left + (d.left - dx), sy = s.top + (d.top - dy);
  const std::size_t bytes = static_cast<std::size_t>(d.Width()) * sizeof(Pixel);
  if (&src == target_ && sy < d.top) {
    // Copying a surface onto itself downwards: go bottom-up so no source
    // row is overwritten before it is read.
    for (int y = d.Height() - 1; y >= 0; --y) {
      std::memmove(target_->Row(d.top + y) + d.left, src.Row(sy + y) + sx, bytes);
    }
    return;
  }
  // Top-down order also suits a copy upwards within one surface, as each row is read before it is
  // overwritten. memmove is needed for a sideways copy, where source and target overlap in the
  // same row.
  for (int y = 0; y < d.Height(); ++y) {
    std::memmove(target_->Row(d.top + y) + d.left, src.Row(sy + y) + sx, bytes);
  }
}

}  // namespace platform::draw
