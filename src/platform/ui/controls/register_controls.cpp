/*
 * Registers the eight standard control classes in one call, each through its own function declared
 * in the control registry header.
 */
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_registry.h"

namespace platform::ui {

void RegisterStandardControls() {
  RegisterButtonClass();
  RegisterStaticClass();
  RegisterEditClass();
  RegisterListBoxClass();
  RegisterListViewClass();
  RegisterScrollBarClass();
  RegisterProgressBarClass();
  RegisterCommandBarClass();
}

}  // namespace platform::ui
