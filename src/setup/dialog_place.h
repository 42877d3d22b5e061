// Where the setup dialogs open.
#pragma once

#include "platform/ui/window_handle.h"

namespace setup {

// Centred on the owner's client area and 20 pixels higher, never off the
// screen: the dialog then leaves the owner's bottom row of buttons in view.
void PlaceAboveCentre(platform::ui::Window dialog);

}  // namespace setup
