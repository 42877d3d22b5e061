/*
 * Fills a surface's pixels and gives bounds-checked access to single ones, converting between
 * Color and the packed pixel.
 */
#include "platform/draw/surface.h"

#include <algorithm>

namespace platform::draw {

Surface::Surface(int width, int height, Color fill) {
  // Width and height both stay 0, so IsEmpty() holds.
  if (width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<std::size_t>(width) * height, PackColor(fill));
}

Color Surface::At(int x, int y) const {
  if (!Bounds().Contains(x, y)) return {};
  return UnpackColor(Row(y)[x]);
}

void Surface::Set(int x, int y, Color c) {
  if (Bounds().Contains(x, y)) Row(y)[x] = PackColor(c);
}

void Surface::Fill(Color c) {
  std::fill(pixels_.begin(), pixels_.end(), PackColor(c));
}

}  // namespace platform::draw
