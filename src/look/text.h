// The screens' fonts and their one way of writing a line of text.
//
// Screens give a font as a face, a character height in pixels and a weight
// (500 normal ... 900 heavy). Both faces they name, "Tahoma" and the
// system's default face, are served by the drawing layer's Tahoma-metric
// face; the two functions keep the name a screen was laid out with.
#pragma once

#include <string_view>

#include "platform/draw/canvas.h"
#include "platform/draw/geometry.h"
#include "platform/draw/surface.h"
#include "platform/draw/text.h"

namespace look {

inline platform::draw::Font Tahoma(int height, int weight) {
  return platform::draw::Font("Tahoma", height, weight);
}
inline platform::draw::Font DefaultFace(int height, int weight) {
  return platform::draw::Font("System", height, weight);
}

// One line of text on a transparent background, clipped to `box`.
// `align` combines the drawing layer's kTextLeft / kTextCenter / kTextRight
// and kTextTop / kTextVCenter / kTextBottom.
inline void WriteLine(platform::draw::Canvas& canvas, const platform::draw::Font& font,
                      std::u16string_view text, const platform::draw::Rect& box,
                      platform::draw::Color color, unsigned align = platform::draw::kTextLeft) {
  platform::draw::DrawText(canvas, font, text, box, align | platform::draw::kTextSingleLine,
                           {color, false, {}});
}

}  // namespace look
