// An off-screen picture of 32-bit pixels: what windows paint into, what
// bitmaps decode to and what the displays show.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw/geometry.h"

namespace platform::draw {

// A colour as (red, green, blue).
struct Color {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

constexpr Color Rgb(int r, int g, int b) {
  return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
}

// A stored pixel: 0x00RRGGBB. The top byte is always 0, so a row can be
// handed to a display as XRGB8888 without conversion.
using Pixel = std::uint32_t;

constexpr Pixel PackColor(Color c) {
  return (static_cast<Pixel>(c.r) << 16) | (static_cast<Pixel>(c.g) << 8) | c.b;
}
constexpr Color UnpackColor(Pixel p) {
  return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
          static_cast<std::uint8_t>(p)};
}

class Surface {
 public:
  Surface() = default;
  // A width x height surface filled with `fill`. Negative sizes give an
  // empty surface.
  Surface(int width, int height, Color fill = {});

  int Width() const { return width_; }
  int Height() const { return height_; }
  Size Dimensions() const { return {width_, height_}; }
  Rect Bounds() const { return {0, 0, width_, height_}; }
  bool IsEmpty() const { return width_ == 0 || height_ == 0; }

  // Row y (0 = top), Width() pixels; y must lie inside the surface.
  Pixel* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const Pixel* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const std::vector<Pixel>& Pixels() const { return pixels_; }

  // Black outside the surface.
  Color At(int x, int y) const;
  // Does nothing outside the surface.
  void Set(int x, int y, Color c);
  void Fill(Color c);

  friend bool operator==(const Surface&, const Surface&) = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Pixel> pixels_;
};

}  // namespace platform::draw
