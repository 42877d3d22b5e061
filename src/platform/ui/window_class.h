// Window classes: a name, the procedure that serves every window of the
// class, and the background the default erase paints.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/draw/surface.h"
#include "platform/ui/message.h"
#include "platform/ui/window.h"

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

// The procedure of a class whose windows each own a `Data`: it gets the
// window's data as a typed reference with every message.
template <typename Data>
using DataWindowProc = LResult (*)(Window window, Data& data, const Message& message);

// Serves such a class: each window gets a value-initialised `Data` just
// before its kCreate and keeps it until after its kDestroy. The data stays
// alive for the whole call even when a command handled inside it closes
// the window, so a procedure may go on using it after a SendMessage.
template <typename Data, DataWindowProc<Data> Proc>
LResult ServeWithData(Window window, const Message& message);

// Registers (or replaces) a class served by ServeWithData<Data, Proc>.
template <typename Data, DataWindowProc<Data> Proc>
bool RegisterWindowClass(std::string name, std::optional<draw::Color> background = std::nullopt) {
  return RegisterWindowClass({std::move(name), ServeWithData<Data, Proc>, background});
}

// The default handling of every message: erase fills the class background,
// close destroys the window, paint draws nothing, the control queries
// answer 0.
LResult DefWindowProc(Window window, const Message& message);

template <typename Data, DataWindowProc<Data> Proc>
LResult ServeWithData(Window window, const Message& message) {
  if (message.id == MessageId::kCreate) SetWindowData(window, std::make_shared<Data>());
  const std::shared_ptr<Data> data = HoldWindowData<Data>(window);
  if (!data) return DefWindowProc(window, message);
  return Proc(window, *data, message);
}

}  // namespace platform::ui
