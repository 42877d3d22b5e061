// The setup dialogs take their texts from the string table at every paint
// (a language change shows at once): one table of control and string id per
// dialog, applied here.
#pragma once

#include <span>

#include "lang/string_table.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/window.h"

namespace setup {

struct ItemText {
  int control;
  int string;
};

inline void SetItemTexts(platform::ui::Window dialog, int caption,
                         std::span<const ItemText> texts) {
  platform::ui::SetWindowText(dialog, lang::GetText(caption));
  for (const ItemText& t : texts) {
    platform::ui::SetItemText(dialog, t.control, lang::GetText(t.string));
  }
}

}  // namespace setup
