#include "platform/draw/text_layout.h"

#include "platform/draw/text.h"

namespace platform::draw {

int TextPen::Move(char32_t c) {
  if (c == U'\r' || c == U'\n') return x_;
  if (c == U'\t') {
    const int stop = 8 * font_->AverageCharWidth() * kSubpixel;
    x_ = (x_ / stop + 1) * stop;
    previous_ = 0;
    return x_;
  }
  x_ += font_->Kerning(previous_, c);
  const int start = x_;
  x_ += font_->GetGlyph(c).advance;
  previous_ = c;
  return start;
}

namespace {

// Appends the lines of one paragraph (no line breaks inside) [begin, end).
void WrapParagraph(const SizedFont& font, const std::u32string& text, std::size_t begin,
                   std::size_t end, int width, bool wrap, std::vector<TextLine>& lines) {
  std::size_t start = begin;
  while (true) {
    TextPen pen(font);
    std::size_t i = start;
    // The last place a line may end (after a word, before its spaces) and
    // where the next line then starts (after those spaces).
    std::size_t break_end = start, break_next = start;
    int break_width = 0;
    bool broke = false;
    while (i < end) {
      const char32_t c = text[i];
      const bool space = c == U' ' || c == U'\t';
      TextPen next = pen;
      next.Move(c);
      if (wrap && !space && next.Width() > width && i > start) {
        if (break_next > start) {
          lines.push_back({start, break_end, break_width});
          start = break_next;
        } else {
          // One word wider than the box: break inside it.
          lines.push_back({start, i, pen.Width()});
          start = i;
        }
        broke = true;
        break;
      }
      if (space && (i == start || !(text[i - 1] == U' ' || text[i - 1] == U'\t'))) {
        break_end = i;
        break_width = pen.Width();
      }
      pen = next;
      ++i;
      if (space) break_next = i;
    }
    if (!broke) {
      lines.push_back({start, end, pen.Width()});
      return;
    }
  }
}

}  // namespace

std::vector<TextLine> LayoutText(const SizedFont& font, const std::u32string& text, int width,
                                 unsigned flags) {
  std::vector<TextLine> lines;
  if (text.empty()) return lines;
  if (flags & kTextSingleLine) {
    TextPen pen(font);
    for (char32_t c : text) pen.Move(c);
    lines.push_back({0, text.size(), pen.Width()});
    return lines;
  }
  const bool wrap = (flags & kTextWordBreak) != 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != U'\r' && text[i] != U'\n') continue;
    WrapParagraph(font, text, start, i, width, wrap, lines);
    if (i < text.size() && text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
    start = i + 1;
    if (start == text.size()) break;  // a closing line break opens no empty line
  }
  return lines;
}

}  // namespace platform::draw
