// Text: fonts by face, cell height and weight, UTF-16 texts drawn into
// rectangles, and text measurement.
//
// The screens were laid out for Tahoma, so "Tahoma" (and any other face
// name, including the system face) is served by a Tahoma-metric TrueType
// face; characters it lacks come from DejaVu Sans. Weights of 600 and above
// are bold: heavier strokes, about a pixel wider at 16 pixels. Letters are
// placed at fractions of a pixel with the face's kerning. A font's height
// is its cell height in pixels (ascent plus descent), the line pitch of
// multi-line text.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/draw/canvas.h"
#include "platform/draw/geometry.h"
#include "platform/draw/surface.h"

namespace platform::draw {

class SizedFont;  // the rendered face at one size, with its glyph cache

class Font {
 public:
  // The default font: Tahoma, 16 pixels, regular.
  Font();
  // `height` below 1 counts as 1. Fonts are cheap to copy; fonts with the
  // same face, height and boldness share one glyph cache for the life of
  // the program.
  Font(std::string_view face, int height, int weight);

  int Height() const;   // cell height in pixels
  int Ascent() const;   // baseline, from the top of the cell
  int Descent() const;  // Height() - Ascent()
  int AverageCharWidth() const;
  bool Bold() const;

  const SizedFont& Sized() const { return *sized_; }

 private:
  std::shared_ptr<const SizedFont> sized_;
};

// Text layout flags, combined with |.
enum TextFlags : unsigned {
  kTextLeft = 0,
  kTextCenter = 1u << 0,  // each line centred horizontally
  kTextRight = 1u << 1,
  kTextTop = 0,
  kTextVCenter = 1u << 2,  // the block of lines centred vertically
  kTextBottom = 1u << 3,
  // Breaks lines between words so that they fit the rectangle's width (a
  // word wider than the rectangle is broken between characters). Line
  // breaks (CR, LF or CR LF) always start a new line unless kTextSingleLine.
  kTextWordBreak = 1u << 4,
  // One line: CR and LF draw nothing and break nothing.
  kTextSingleLine = 1u << 5,
  // Draws beyond the rectangle (still inside the canvas clip).
  kTextNoClip = 1u << 8,
};

struct TextStyle {
  Color color;
  // Opaque text first fills each line's own extent (its width times the
  // cell height) with `background`; the rest of the rectangle is untouched.
  bool opaque = false;
  Color background{255, 255, 255};
};

// Draws `text` into `box` (logical coordinates of `canvas`). Tabs advance to
// the next stop (every 8 average character widths from the line's start);
// U+FEFF and other zero-width marks draw nothing. Returns the height of the
// drawn block of lines.
int DrawText(Canvas& canvas, const Font& font, std::u16string_view text, const Rect& box,
             unsigned flags, const TextStyle& style);

// One line with the top-left of its cell at `at`, unclipped but for the
// canvas clip.
void DrawTextAt(Canvas& canvas, const Font& font, std::u16string_view text, Point at,
                const TextStyle& style);

// Width and height of `text` as one line (CR and LF draw nothing).
Size MeasureText(const Font& font, std::u16string_view text);

// The size of the block DrawText would draw into a rectangle `width` wide
// with these flags: the widest line and the lines' total height.
Size MeasureTextBlock(const Font& font, std::u16string_view text, int width, unsigned flags);

// The characters of `text` that no face has and that would show as the
// missing-glyph box, in order of first appearance (line ends, tabs and
// zero-width marks draw nothing and are never missing).
std::u32string MissingGlyphs(const Font& font, std::u16string_view text);

// The files in use, for the record: the main face (bold is made from the
// regular outline) and the fallback face ("" when none was found).
std::string_view MainFontFile(bool bold);
std::string_view FallbackFontFile(bool bold);

}  // namespace platform::draw
