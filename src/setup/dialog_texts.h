// The texts of the setup screens come from the language's string table; a
// string the table lacks (a damaged or short string file) leaves the
// template's English text in place rather than a blank control.
#pragma once

#include <span>

#include "platform/ui/window_handle.h"

namespace setup {

void SetItemString(platform::ui::Window dialog, int id, int string_id);
void SetCaptionString(platform::ui::Window window, int string_id);

// A dialog's texts at every paint (a language change shows at once): one
// table of control and string id per dialog.
struct ItemText {
  int control;
  int string;
};
inline void SetItemTexts(platform::ui::Window dialog, int caption,
                         std::span<const ItemText> texts) {
  SetCaptionString(dialog, caption);
  for (const ItemText& t : texts) SetItemString(dialog, t.control, t.string);
}

}  // namespace setup
