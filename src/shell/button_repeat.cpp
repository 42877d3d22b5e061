#include "shell/button_repeat.h"

#include <vector>

#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window.h"

namespace shell {

namespace ui = platform::ui;

namespace {

// The dialog when it is open, visible and the innermost modal window: a
// box it opened over itself (at a limit, say) stops its repeat, so repeats
// never pile up behind a question.
ui::Window OpenDialog(int dialog_template) {
  const std::vector<ui::Window> stack = ui::ModalStack();
  if (stack.empty()) return {};
  const ui::Window w = stack.back();
  if (ui::GetDialogTemplateId(w) == dialog_template && ui::IsWindowVisible(w)) return w;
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
      // Posted: the dialog's handler may ask a question, and a modal loop
      // inside the tick would stop the warning window and the animation.
      ui::PostCommand(dialog, held);
    }
  }
}

}  // namespace shell
