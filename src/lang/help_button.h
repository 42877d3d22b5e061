// The Help buttons of the setup screens: the help text of the selected
// language, whole, in a message box with its caption, OK and Cancel.
#pragma once

#include <string_view>

#include "platform/ui/window_handle.h"

namespace lang {

// Shows help file `file` (a name of the help table) over `owner`. A missing
// file shows an empty box with its caption. Both buttons only close it.
void ShowHelpText(platform::ui::Window owner, std::string_view file);

}  // namespace lang
