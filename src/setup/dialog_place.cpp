/*
 * Centres a setup dialog over its owner, the negative vertical offset moving it up.
 */
#include "setup/dialog_place.h"

#include "platform/ui/dialog.h"
#include "platform/ui/window.h"

namespace setup {

namespace ui = platform::ui;

void PlaceAboveCentre(ui::Window dialog) {
  constexpr int kRaise = 20;
  ui::CenterWindow(dialog, ui::GetOwner(dialog), 0, -kRaise, true);
}

}  // namespace setup
