// The texts of the setup screens come from the language's string table; a
// string the table lacks (a damaged or short string file) leaves the
// template's English text in place rather than a blank control.
#pragma once

#include "platform/ui/window_handle.h"

namespace setup {

void SetItemString(platform::ui::Window dialog, int id, int string_id);
void SetCaptionString(platform::ui::Window window, int string_id);

}  // namespace setup
