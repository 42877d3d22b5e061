// Breaking a text into lines: line breaks, word wrap and tab stops, on
// code points (platform/utf.h decodes). Internal to the drawing library.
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

// The width `c` adds at `x` pixels from the line's start (tabs run to the
// next stop, every 8 average character widths).
int AdvanceAt(const SizedFont& font, char32_t c, int x);

// The lines of `text` for a box `width` pixels wide under the flags of
// text.h (kTextSingleLine, kTextWordBreak).
std::vector<TextLine> LayoutText(const SizedFont& font, const std::u32string& text, int width,
                                 unsigned flags);

}  // namespace platform::draw
