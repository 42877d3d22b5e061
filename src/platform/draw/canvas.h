// Drawing onto a surface. A canvas is a view of a surface with an origin
// and a clip rectangle, so a window paints in its own coordinates and never
// outside its own area. Every primitive clips; nothing here can write
// outside the surface, whatever the coordinates.
//
// Edge rules, as the panel's screens were laid out for them:
// - rectangles cover left .. right-1 and top .. bottom-1;
// - a line leaves out its last point, so a polyline draws each joint once;
// - a pen wider than one pixel has flat ends: a horizontal line of width w
//   from (x0, y) to (x1, y) covers columns x0 .. x1-1 and rows
//   y - w/2 .. y - w/2 + w - 1.
#pragma once

#include <span>

#include "platform/draw/geometry.h"
#include "platform/draw/surface.h"

namespace platform::draw {

struct Pen {
  Color color;
  int width = 1;      // below 1 counts as 1
  bool none = false;  // draws nothing (an outline-less rectangle)
};

struct Brush {
  Color color;
  bool none = false;  // leaves the inside untouched (an outline only)
};

inline constexpr Pen kNoPen{{}, 1, true};
inline constexpr Brush kNoBrush{{}, true};

class Canvas {
 public:
  // The whole surface, origin at its top-left corner.
  explicit Canvas(Surface& target);
  // `area` of the surface (in surface pixels) seen with its top-left corner
  // as (0, 0): drawing is clipped to `area`.
  Canvas(Surface& target, const Rect& area);

  Surface& Target() { return *target_; }
  const Surface& Target() const { return *target_; }

  // Logical (0, 0) lies at surface pixel Origin().
  Point Origin() const { return origin_; }
  void SetOrigin(Point origin) { origin_ = origin; }

  // The clip rectangle in logical coordinates.
  Rect Clip() const { return clip_.Offset(-origin_.x, -origin_.y); }
  // Sets the clip (logical coordinates), never beyond the canvas's area.
  void SetClip(const Rect& clip);
  // Narrows the clip to its common part with `r` (logical coordinates).
  void IntersectClip(const Rect& r);

  void SetPixel(int x, int y, Color c);
  // Black outside the clip.
  Color GetPixel(int x, int y) const;

  void FillRect(const Rect& r, Color c);
  // Outline with `pen` inside the rectangle's edge (a wider pen grows
  // inward), the inside filled with `brush`.
  void Rectangle(const Rect& r, const Pen& pen, const Brush& brush);
  // From `from` to `to`, `to` itself left out (for a one-pixel pen).
  void Line(Point from, Point to, const Pen& pen);
  // Line from each point to the next; the last point is left out.
  void Polyline(std::span<const Point> points, const Pen& pen);
  // Every pixel whose centre lies within `radius` of `center`'s centre.
  void FillCircle(Point center, int radius, Color c);
  // The disc inscribed in the square `box` with a smooth edge: each pixel is
  // blended with `c` by how much of it the disc covers.
  void FillSmoothDisc(const Rect& box, Color c);

  // Copies `src_rect` of `src` with its top-left corner at `dest`. Parts
  // outside `src` or outside the clip are left out.
  void Blit(Point dest, const Surface& src, const Rect& src_rect);
  // The whole of `src` at `dest`.
  void Blit(Point dest, const Surface& src) { Blit(dest, src, src.Bounds()); }

  // Clip in surface pixels, for the text and blit code.
  const Rect& DeviceClip() const { return clip_; }

 private:
  void FillDevice(Rect r, Pixel p);  // surface coordinates, clipped here

  Surface* target_;
  Rect area_;  // surface pixels this canvas may touch
  Rect clip_;  // surface pixels, always inside area_
  Point origin_;
};

}  // namespace platform::draw
