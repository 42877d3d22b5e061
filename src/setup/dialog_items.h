// The kinds of control the setup dialogs' templates are made of, so a
// template reads as its list of controls.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/control_classes.h"
#include "platform/ui/dialog.h"

namespace setup {

inline constexpr std::uint32_t kShown = platform::ui::kStyleVisible;

inline platform::ui::DialogItem PushButton(std::u16string text, int id, int x, int y, int width,
                                           int height, std::uint32_t style = kShown) {
  return {platform::ui::kButtonClass, std::move(text), id, x, y, width, height, style};
}
inline platform::ui::DialogItem GroupBox(std::u16string text, int id, int x, int y, int width,
                                         int height, std::uint32_t style = kShown) {
  return {platform::ui::kButtonClass,           std::move(text), id, x, y, width, height,
          style | platform::ui::kButtonGroupBox};
}
// A check box that only the program marks: touching it does nothing.
inline platform::ui::DialogItem CheckIndicator(std::u16string text, int id, int x, int y, int width,
                                               int height) {
  return {platform::ui::kButtonClass,
          std::move(text),
          id,
          x,
          y,
          width,
          height,
          kShown | platform::ui::kButtonCheckBox};
}
// A read-only field that shows a value.
inline platform::ui::DialogItem ValueField(int id, int x, int y, int width, int height) {
  return {platform::ui::kEditClass, u"", id, x, y, width, height, kShown};
}
inline platform::ui::DialogItem Label(std::u16string text, int id, int x, int y, int width,
                                      int height, std::uint32_t align = platform::ui::kStaticLeft) {
  return {platform::ui::kStaticClass, std::move(text), id, x, y, width, height, kShown | align};
}

}  // namespace setup
