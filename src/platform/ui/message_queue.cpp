/*
 * Delivers messages in two ways: sending calls the window's procedure directly on the caller's
 * stack, posting hands the message to the desktop's queue for the loop to take.
 */
#include "platform/ui/desktop_state.h"
#include "platform/ui/message.h"

namespace platform::ui {

LResult SendMessage(Window window, const Message& message) {
  DesktopState* s = State();
  if (!s) return 0;
  // Held for the call: the window may close inside its own procedure.
  std::shared_ptr<WindowRecord> w = s->Hold(window);
  if (!w || !w->alive) return 0;
  // Keeps the class, and with it the procedure being run, alive until the call returns.
  std::shared_ptr<const WindowClass> cls = w->window_class;
  return cls->proc(window, message);
}

bool PostMessage(Window window, Message message) {
  return WithDesktop([&](DesktopState& s) {
    s.Handover([&] { s.posted.push_back({window, std::move(message)}); });
  });
}

LResult SendCommand(Window window, int id, int notification) {
  return SendMessage(window, CommandMessage(id, notification));
}

bool PostCommand(Window window, int id, int notification) {
  return PostMessage(window, CommandMessage(id, notification));
}

}  // namespace platform::ui
