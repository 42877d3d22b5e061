/*
 * Creates owner-drawn buttons, keeps each one's picture beside its control id and answers the
 * window messages they depend on. Drawing looks the picture up by id, and destroying the window
 * frees the pictures. A window procedure calls AnswerPictureWindow first and handles the message
 * itself only when that returns false.
 */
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
  // Stored before the window is created, so a draw request sent during creation already finds its
  // picture.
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

bool AnswerPictureWindow(ui::Window window, PictureButtons& buttons, const ui::Message& m,
                         ui::LResult& result) {
  switch (m.id) {
    case ui::MessageId::kDestroy:
      buttons.Free();
      result = 0;
      return true;
    case ui::MessageId::kDrawItem:
      if (m.draw_item) buttons.Draw(*m.draw_item);
      result = 1;
      return true;
    case ui::MessageId::kEraseBackground:
      if (m.canvas) m.canvas->FillRect(ui::GetClientRect(window), look::kGrey);
      // A nonzero result reports the background as erased, which keeps default erasing away.
      result = 1;
      return true;
    default:
      return false;
  }
}

}  // namespace setup
