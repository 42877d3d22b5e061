// Window classes: a name, the procedure that serves every window of the
// class, and the background the default erase paints.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/draw/surface.h"
#include "platform/ui/message.h"

namespace platform::ui {

// The procedure of a window class: switches on the message and returns its
// answer; messages it does not handle go to DefWindowProc.
using WindowProc = std::function<LResult(Window, const Message&)>;

struct WindowClass {
  std::string name;  // compared exactly, case included
  WindowProc proc;
  // What the default erase fills the client area with; none leaves it as
  // it was (the window paints everything itself).
  std::optional<draw::Color> background;
};

// Registers (or replaces) a class on the running desktop. False when the
// name is empty, the procedure is missing or no desktop runs.
bool RegisterWindowClass(WindowClass window_class);
bool IsClassRegistered(std::string_view name);

// The default handling of every message: erase fills the class background,
// close destroys the window, paint draws nothing, the control queries
// answer 0.
LResult DefWindowProc(Window window, const Message& message);

}  // namespace platform::ui
