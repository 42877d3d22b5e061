// Breaking a text into lines: UTF-16 decoding, line breaks, word wrap and
// tab stops. Internal to the drawing library.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/sized_font.h"

namespace platform::draw {

// Code points of a UTF-16 text; a lone surrogate becomes U+FFFD.
std::u32string DecodeUtf16(std::u16string_view text);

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
