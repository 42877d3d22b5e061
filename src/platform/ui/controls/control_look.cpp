/*
 * Draws the frames, faces and text lines that the controls share, and supplies their two fonts.
 * Frames are built from nested filled rectangles, each covering all but the edge of the one
 * before. The drawing functions return the area left inside, which callers use to place their
 * content.
 */
#include "platform/ui/controls/control_look.h"

namespace platform::ui::look {

const draw::Font& LabelFont() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const draw::Font font("Tahoma", 14, 700);
  return font;
}

const draw::Font& TextFont() {
  static const draw::Font font("Tahoma", 14, 400);
  return font;
}

draw::Rect DrawButtonFace(draw::Canvas& c, const draw::Rect& r, bool sunken, draw::Color face) {
  if (r.IsEmpty()) return r;
  c.FillRect(r, kOutline);
  const draw::Rect in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  if (in.IsEmpty()) return in;
  if (sunken) {
    c.FillRect(in, kShadow);
    c.FillRect({in.left + 1, in.top + 1, in.right, in.bottom}, face);
  } else {
    c.FillRect(in, kShadow);
    // Leaves shadow showing on the right and bottom edges; the next fill leaves light on the left
    // and top.
    c.FillRect({in.left, in.top, in.right - 1, in.bottom - 1}, kLight);
    c.FillRect({in.left + 1, in.top + 1, in.right - 1, in.bottom - 1}, face);
  }
  // For a 100 x 30 button at 0,0 the label area is 3,2 to 97,28, or 4,3 to 98,29 when sunken.
  const draw::Rect label{in.left + 2, in.top + 1, in.right - 2, in.bottom - 1};
  return sunken ? label.Offset(1, 1) : label;
}

draw::Rect DrawField(draw::Canvas& c, const draw::Rect& r, draw::Color inside) {
  if (r.IsEmpty()) return r;
  c.FillRect(r, kOutline);
  const draw::Rect in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  if (!in.IsEmpty()) c.FillRect(in, inside);
  return in;
}

void DrawLine(draw::Canvas& c, const draw::Font& font, std::u16string_view text,
              const draw::Rect& box, unsigned align, const draw::TextStyle& style) {
  draw::DrawText(c, font, text, box, align | draw::kTextVCenter | draw::kTextSingleLine, style);
}

void InvertFrame(draw::Canvas& c, const draw::Rect& r, int width) {
  for (int y = r.top; y < r.bottom; ++y) {
    const bool band = y < r.top + width || y >= r.bottom - width;
    for (int x = r.left; x < r.right; ++x) {
      if (!band && x >= r.left + width && x < r.right - width) {
        // Skips the untouched middle. With r from 0 to 100 and width 3, x goes from 3 to 96, and
        // the loop's increment lands on 97, the first pixel of the right band.
        x = r.right - width - 1;
        continue;
      }
      const draw::Color p = c.GetPixel(x, y);
      c.SetPixel(x, y, draw::Rgb(255 - p.r, 255 - p.g, 255 - p.b));
    }
  }
}

}  // namespace platform::ui::look
