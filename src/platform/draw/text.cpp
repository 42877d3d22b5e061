/*
 * Draws and measures UTF-16 text. For both, the text is decoded to code points and LayoutText
 * splits it into lines, each a range of indices with a width; measuring stops there, while drawing
 * paints line by line and glyph by glyph. Logical positions become device ones by adding the
 * canvas origin before a line is painted. Font only holds a shared SizedFont, which supplies the
 * cell metrics and the rendered glyphs.
 */
#include "platform/draw/text.h"

#include <algorithm>

#include "platform/draw/sized_font.h"
#include "platform/draw/text_layout.h"
#include "platform/utf.h"

namespace platform::draw {

namespace {

constexpr int kBoldWeight = 600;

// Mixes src over dst by coverage a, 0 to 255. Adding 127 rounds to the nearest: a channel of 10
// over 0 at coverage 200 gives 2127 / 255 = 8, where 2000 / 255 would be cut to 7.
inline Pixel Blend(Pixel dst, Pixel src, unsigned a) {
  if (a == 255) return src;
  const unsigned na = 255 - a;
  const unsigned r = (((src >> 16) & 0xFF) * a + ((dst >> 16) & 0xFF) * na + 127) / 255;
  const unsigned g = (((src >> 8) & 0xFF) * a + ((dst >> 8) & 0xFF) * na + 127) / 255;
  const unsigned b = ((src & 0xFF) * a + (dst & 0xFF) * na + 127) / 255;
  return (r << 16) | (g << 8) | b;
}

// Blends `glyph` with its pen position at device (x, baseline).
void PaintGlyph(Surface& target, const Rect& clip, const Glyph& glyph, int x, int baseline,
                Pixel color) {
  const Rect box = Rect::FromSize(x + glyph.left, baseline - glyph.top, glyph.width, glyph.height);
  // The clip must lie within the target, since Row() and row[px] check nothing.
  const Rect visible = box.Intersect(clip);
  for (int y = visible.top; y < visible.bottom; ++y) {
    // Skips the hidden rows and columns: for a glyph 8 wide with its box at (10, 20) and a visible
    // part from (12, 23), reading starts at 3 * 8 + 2 = 26.
    const std::uint8_t* cov = glyph.coverage.data() +
                              static_cast<std::size_t>(y - box.top) * glyph.width +
                              (visible.left - box.left);
    Pixel* row = target.Row(y);
    for (int px = visible.left; px < visible.right; ++px, ++cov) {
      if (*cov != 0) row[px] = Blend(row[px], color, *cov);
    }
  }
}

// Draws one laid-out line with its cell's top-left at device (x, y).
void PaintLine(Surface& target, const Rect& clip, const SizedFont& font, const std::u32string& text,
               const TextLine& line, int x, int y, const TextStyle& style) {
  if (style.opaque) {
    const Rect extent = Rect::FromSize(x, y, line.width, font.Height()).Intersect(clip);
    const Pixel bg = PackColor(style.background);
    for (int row = extent.top; row < extent.bottom; ++row) {
      std::fill(target.Row(row) + extent.left, target.Row(row) + extent.right, bg);
    }
  }
  // Lines wholly outside the clip cost only their layout.
  if (y >= clip.bottom || y + font.Height() <= clip.top) return;
  const Pixel color = PackColor(style.color);
  const int baseline = y + font.Ascent();
  TextPen pen(font);
  for (std::size_t i = line.begin; i < line.end; ++i) {
    const char32_t c = text[i];
    // Tabs and line ends go through the pen too, before they are skipped, so it sees each
    // character in turn.
    const int at = pen.Move(c);
    if (c == U'\r' || c == U'\n' || c == U'\t') continue;
    // The glyph's pixel and the quarter pixel beyond it, to the nearest.
    const int quarters = (at + kSubpixel / kGlyphPhases / 2) / (kSubpixel / kGlyphPhases);
    // A pen at 61/64 pixel gives (61 + 8) / 16 = 4 quarters: one pixel right, phase 0. At 30/64 it
    // gives 2: the same pixel, phase 2.
    const int left = x + quarters / kGlyphPhases;
    if (left >= clip.right) break;
    PaintGlyph(target, clip, font.GetGlyph(c, quarters % kGlyphPhases), left, baseline, color);
  }
}

}  // namespace

Font::Font() : Font("Tahoma", 16, 400) {}

// The weight is reduced to bold or not, so 600 and 900 at one height share a SizedFont, and 599
// gets the regular one.
Font::Font(std::string_view /*face*/, int height, int weight)
    : sized_(GetSizedFont(weight >= kBoldWeight, height)) {}

int Font::Height() const {
  return sized_->Height();
}
int Font::Ascent() const {
  return sized_->Ascent();
}
int Font::Descent() const {
  return sized_->Height() - sized_->Ascent();
}
int Font::AverageCharWidth() const {
  return sized_->AverageCharWidth();
}
bool Font::Bold() const {
  return sized_->Bold();
}

int DrawText(Canvas& canvas, const Font& font, std::u16string_view text, const Rect& box,
             unsigned flags, const TextStyle& style) {
  const SizedFont& sized = font.Sized();
  // The lines' begin and end index this string, not the UTF-16 text, so painting needs both from
  // the same decoding.
  const std::u32string decoded = DecodeUtf16(text);
  const std::vector<TextLine> lines = LayoutText(sized, decoded, box.Width(), flags);
  const int block_height = static_cast<int>(lines.size()) * sized.Height();
  const Point origin = canvas.Origin();
  const Rect device_box = box.Offset(origin.x, origin.y);
  const Rect clip =
      (flags & kTextNoClip) ? canvas.DeviceClip() : canvas.DeviceClip().Intersect(device_box);
  if (clip.IsEmpty() && !(flags & kTextNoClip)) return block_height;

  int y = device_box.top;
  if (flags & kTextVCenter) {
    // A block taller than the box starts above it: 48 pixels of lines in a 40-pixel box give -4,
    // so the overflow is split between top and bottom.
    y += (box.Height() - block_height) / 2;
  } else if (flags & kTextBottom) {
    y = device_box.bottom - block_height;
  }
  for (const TextLine& line : lines) {
    int x = device_box.left;
    if (flags & kTextCenter) {
      x += (box.Width() - line.width) / 2;
    } else if (flags & kTextRight) {
      x = device_box.right - line.width;
    }
    PaintLine(canvas.Target(), clip, sized, decoded, line, x, y, style);
    y += sized.Height();
  }
  return block_height;
}

void DrawTextAt(Canvas& canvas, const Font& font, std::u16string_view text, Point at,
                const TextStyle& style) {
  const SizedFont& sized = font.Sized();
  const std::u32string decoded = DecodeUtf16(text);
  const std::vector<TextLine> lines = LayoutText(sized, decoded, 0, kTextSingleLine);
  if (lines.empty()) return;
  const Point origin = canvas.Origin();
  PaintLine(canvas.Target(), canvas.DeviceClip(), sized, decoded, lines.front(), at.x + origin.x,
            at.y + origin.y, style);
}

Size MeasureText(const Font& font, std::u16string_view text) {
  const std::vector<TextLine> lines =
      LayoutText(font.Sized(), DecodeUtf16(text), 0, kTextSingleLine);
  if (lines.empty()) return {0, font.Height()};
  return {lines.front().width, font.Height()};
}

Size MeasureTextBlock(const Font& font, std::u16string_view text, int width, unsigned flags) {
  const std::vector<TextLine> lines = LayoutText(font.Sized(), DecodeUtf16(text), width, flags);
  // The same height that DrawText returns; the width is that of the widest line, not the width
  // passed in.
  Size size{0, static_cast<int>(lines.size()) * font.Height()};
  for (const TextLine& line : lines) size.width = std::max(size.width, line.width);
  return size;
}

std::u32string MissingGlyphs(const Font& font, std::u16string_view text) {
  std::u32string missing;
  for (const char32_t c : DecodeUtf16(text)) {
    if (c == U'\r' || c == U'\n' || c == U'\t') continue;
    if (!font.Sized().HasGlyph(c) && missing.find(c) == std::u32string::npos) missing += c;
  }
  return missing;
}

}  // namespace platform::draw
