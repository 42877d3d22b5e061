// The look shared by the standard controls: a plain, high-contrast panel
// style for a 640 x 480 touch screen. Black outlines, the system face
// (system_colors.h), bold labels, navy for selections and progress, grey
// text when disabled.
#pragma once

#include <string_view>

#include "platform/draw/canvas.h"
#include "platform/draw/geometry.h"
#include "platform/draw/surface.h"
#include "platform/draw/text.h"
#include "platform/ui/system_colors.h"

namespace platform::ui::look {

inline constexpr draw::Color kFacePressed{160, 160, 160};
inline constexpr draw::Color kFacePushedIn{96, 96, 96};  // a toggle that stays in
inline constexpr draw::Color kLight{255, 255, 255};
inline constexpr draw::Color kShadow{128, 128, 128};
inline constexpr draw::Color kOutline{0, 0, 0};
inline constexpr draw::Color kText{0, 0, 0};
inline constexpr draw::Color kTextDisabled{128, 128, 128};
inline constexpr draw::Color kField{255, 255, 255};  // list, value field, check square
inline constexpr draw::Color kSelection{0, 0, 128};
inline constexpr draw::Color kSelectionText{255, 255, 255};

// Bold labels of buttons, check boxes, radio buttons and group boxes.
const draw::Font& LabelFont();
// Regular text of static texts, value fields and lists.
const draw::Font& TextFont();

// A push button's frame and face: raised, or sunken while held down.
// Returns the area left for the label.
draw::Rect DrawButtonFace(draw::Canvas& c, const draw::Rect& r, bool sunken, draw::Color face);
// A field (list, value field, progress bar): black outline, white inside.
// Returns the inside.
draw::Rect DrawField(draw::Canvas& c, const draw::Rect& r, draw::Color inside = kField);

inline draw::TextStyle Ink(bool enabled, draw::Color color = kText) {
  return {enabled ? color : kTextDisabled, false, {}};
}

// One line clipped to `box`, vertically centred.
void DrawLine(draw::Canvas& c, const draw::Font& font, std::u16string_view text,
              const draw::Rect& box, unsigned align, const draw::TextStyle& style);

// Inverts the colours of a frame `width` pixels wide inside `r`: the
// pressed mark of picture buttons, visible over any picture.
void InvertFrame(draw::Canvas& c, const draw::Rect& r, int width);

}  // namespace platform::ui::look
