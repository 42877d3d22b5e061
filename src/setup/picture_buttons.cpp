#include "setup/picture_buttons.h"

#include <cstdint>
#include <string>

#include "look/picture_button.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/window.h"

namespace setup {

namespace ui = platform::ui;

ui::Window PictureButtons::Add(ui::Window parent, int id, int picture,
                               const platform::draw::Rect& rect, bool visible) {
  auto slot = std::make_unique<lang::PictureSlot>(picture);
  slot->Load();
  slots_.emplace_back(id, std::move(slot));
  ui::CreateParams p;
  p.class_name = std::string(ui::kButtonClass);
  p.rect = rect;
  p.style = ui::kButtonOwnerDraw | (visible ? std::uint32_t{ui::kStyleVisible} : 0u);
  p.parent = parent;
  p.id = id;
  return ui::CreateWindow(p);
}

void PictureButtons::Draw(const ui::DrawItem& item) const {
  for (const auto& [id, slot] : slots_) {
    if (id == item.control_id) look::DrawPictureButton(item, slot->Picture());
  }
}

void PictureButtons::Free() {
  for (auto& [id, slot] : slots_) slot->Free();
}

}  // namespace setup
