/*
 * Turns a table of button descriptions into visible owner-drawn child windows of one parent,
 * created in table order, each with its own id, text and rectangle.
 */
#include "screens/child_buttons.h"

#include <string>

#include "platform/ui/control_classes.h"
#include "platform/ui/window.h"

namespace screens {

namespace ui = platform::ui;

void CreateChildButtons(ui::Window parent, std::span<const ChildButton> buttons) {
  for (const ChildButton& b : buttons) {
    ui::CreateParams p;
    p.class_name = std::string(ui::kButtonClass);
    p.text = b.name;
    p.rect = b.rect;
    p.style = std::uint32_t{ui::kButtonOwnerDraw} | ui::kStyleVisible;
    p.parent = parent;
    p.id = b.id;
    ui::CreateWindow(p);
  }
}

}  // namespace screens
