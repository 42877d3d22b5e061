// The picture buttons of a setup window: owner-drawn buttons that show a
// picture of the selected language, which the window keeps from its
// creation to its destruction (a language change reloads the slots).
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "lang/picture_slots.h"
#include "platform/draw/geometry.h"
#include "platform/ui/message.h"
#include "platform/ui/window_handle.h"

namespace setup {

class PictureButtons {
 public:
  // Creates button `id` on `parent` (visible unless told otherwise) and
  // loads its picture.
  platform::ui::Window Add(platform::ui::Window parent, int id, int picture,
                           const platform::draw::Rect& rect, bool visible = true);
  // The answer to the parent's kDrawItem for one of these buttons.
  void Draw(const platform::ui::DrawItem& item) const;
  void Free();

 private:
  std::vector<std::pair<int, std::unique_ptr<lang::PictureSlot>>> slots_;  // control id, picture
};

}  // namespace setup
