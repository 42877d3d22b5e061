// The controls the log windows create with themselves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/draw/geometry.h"
#include "platform/ui/window.h"

namespace logs {

// Builds one child control of a log window from its class, text, rectangle, style and id. No style
// bits are added here, so the caller passes each one it needs, visibility included.
inline platform::ui::Window CreateChild(platform::ui::Window parent, std::string_view class_name,
                                        std::u16string text, const platform::draw::Rect& rect,
                                        std::uint32_t style, int id) {
  platform::ui::CreateParams p;
  p.class_name = std::string(class_name);
  p.text = std::move(text);
  p.rect = rect;
  p.style = style;
  p.parent = parent;
  p.id = id;
  return platform::ui::CreateWindow(p);
}

}  // namespace logs
