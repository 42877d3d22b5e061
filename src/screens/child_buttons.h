// The owner-drawn buttons the dryer screens lay on their windows: the
// window draws them (kDrawItem) and hears their clicks (kCommand).
#pragma once

#include <span>

#include "platform/draw/geometry.h"
#include "platform/ui/window_handle.h"

namespace screens {

struct ChildButton {
  int id;
  platform::draw::Rect rect;  // the parent's client pixels
  const char16_t* name;
};

void CreateChildButtons(platform::ui::Window parent, std::span<const ChildButton> buttons);

}  // namespace screens
