#include "shell/button_repeat.h"

#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window.h"

namespace shell {

namespace ui = platform::ui;

namespace {

ui::Window OpenDialog(int dialog_template) {
  for (ui::Window w : ui::ModalStack()) {
    if (ui::GetDialogTemplateId(w) == dialog_template && ui::IsWindowVisible(w)) return w;
  }
  return {};
}

}  // namespace

void RepeatHeldButtons(std::array<int, 3>& delays) {
  for (std::size_t i = 0; i < kRepeatDialogs.size(); ++i) {
    const ui::Window dialog = OpenDialog(kRepeatDialogs[i].dialog_template);
    if (!dialog) continue;
    int held = 0;
    for (int id : kRepeatDialogs[i].buttons) {
      if (id == 0) break;
      const ui::Window button = ui::GetControl(dialog, id);
      if (ui::IsWindowVisible(button) && ui::IsButtonHeld(button)) {
        held = id;
        break;
      }
    }
    if (held == 0) {
      delays[i] = kRepeatDelayTicks;
    } else if (delays[i] > 0) {
      --delays[i];
    } else {
      ui::SendCommand(dialog, held);
    }
  }
}

}  // namespace shell
