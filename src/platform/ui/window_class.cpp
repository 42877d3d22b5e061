/*
 * Keeps window classes by name in the running desktop's state and supplies the default answers to
 * messages. Without a desktop, registration fails, lookups find nothing and the default procedure
 * answers 0.
 */
#include "platform/ui/window_class.h"

#include "platform/draw/canvas.h"
#include "platform/ui/desktop_state.h"
#include "platform/ui/window.h"

namespace platform::ui {

bool RegisterWindowClass(WindowClass window_class) {
  DesktopState* s = State();
  if (!s || window_class.name.empty() || !window_class.proc) return false;
  // Copied out first: the assignment below moves from `window_class`, whose own name could then no
  // longer serve as the key.
  std::string name = window_class.name;
  s->classes[name] = std::make_shared<const WindowClass>(std::move(window_class));
  return true;
}

bool IsClassRegistered(std::string_view name) {
  DesktopState* s = State();
  return s && s->classes.count(std::string(name)) > 0;
}

LResult DefWindowProc(Window window, const Message& message) {
  DesktopState* s = State();
  WindowRecord* w = s ? s->Find(window) : nullptr;
  if (!w) return 0;
  switch (message.id) {
    case MessageId::kEraseBackground:
      if (message.canvas && w->window_class->background) {
        message.canvas->FillRect(message.canvas->Clip(), *w->window_class->background);
      }
      return 1;
    case MessageId::kClose:
      DestroyWindow(window);
      return 0;
    default:
      return 0;
  }
}

}  // namespace platform::ui
