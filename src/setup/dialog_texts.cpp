/*
 * Fetches a string by id and sets it on a control or caption, unless the lookup comes back empty;
 * the window then keeps the text it has.
 */
#include "setup/dialog_texts.h"

#include <string>

#include "lang/string_table.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/window.h"

namespace setup {

namespace ui = platform::ui;

void SetItemString(ui::Window dialog, int id, int string_id) {
  const std::u16string text = lang::GetText(string_id);
  if (!text.empty()) ui::SetItemText(dialog, id, text);
}

void SetCaptionString(ui::Window window, int string_id) {
  const std::u16string text = lang::GetText(string_id);
  if (!text.empty()) ui::SetWindowText(window, text);
}

}  // namespace setup
