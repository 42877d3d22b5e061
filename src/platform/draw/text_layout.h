// Breaking a text into lines: line breaks, word wrap, tab stops and the pen
// that places letters along a line, on code points (platform/utf.h
// decodes). Internal to the drawing library.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/sized_font.h"

namespace platform::draw {

struct TextLine {
  std::size_t begin = 0;  // code points [begin, end) of the decoded text
  std::size_t end = 0;
  int width = 0;  // pixels, from the line's start
};

// The pen moving along one line, in 1/64 pixel: each letter moves it by its
// own advance, kerned against the letter before; tabs run to the next stop
// (every 8 average character widths from the line's start); CR and LF do
// not move it. Measuring and drawing walk the same pen, so a measured width
// is the drawn one.
class TextPen {
 public:
  explicit TextPen(const SizedFont& font) : font_(&font) {}
  // Moves over `c` and returns where its glyph goes.
  int Move(char32_t c);
  int X() const { return x_; }
  // Pixels from the line's start up to the pen, rounded up.
  int Width() const { return (x_ + kSubpixel - 1) / kSubpixel; }

 private:
  const SizedFont* font_;
  int x_ = 0;
  char32_t previous_ = 0;  // 0 at the line's start and after a tab
};

// The lines of `text` for a box `width` pixels wide under the flags of
// text.h (kTextSingleLine, kTextWordBreak).
std::vector<TextLine> LayoutText(const SizedFont& font, const std::u32string& text, int width,
                                 unsigned flags);

}  // namespace platform::draw
