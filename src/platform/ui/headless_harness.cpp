#include "platform/ui/headless_harness.h"

#include <future>
#include <stdexcept>

#include "platform/ui/message_loop.h"

namespace platform::ui {

HeadlessHarness::HeadlessHarness(std::function<void()> setup) {
  SetProgramClock(&clock_);
  std::promise<Desktop*> started;
  std::future<Desktop*> ready = started.get_future();
  gui_ = std::thread([this, setup = std::move(setup), &started] {
    Desktop desktop(display_, clock_);
    if (setup) setup();
    started.set_value(&desktop);
    exit_code_ = RunMessageLoop();
  });
  desktop_ = ready.get();
  Settle();
}

HeadlessHarness::~HeadlessHarness() {
  if (gui_.joinable()) {
    PostQuitMessage(0);
    gui_.join();
  }
  SetProgramClock(nullptr);
}

void HeadlessHarness::RunOnGui(std::function<void()> fn) {
  if (!desktop_->RunOnGui(std::move(fn))) {
    throw std::runtime_error("the GUI thread did not run the call (blocked in a handler?)");
  }
  Settle();
}

void HeadlessHarness::Start(std::function<void()> fn) {
  desktop_->PostToGui(std::move(fn));
  Settle();
}

void HeadlessHarness::Settle() {
  desktop_->WaitIdle();
}

void HeadlessHarness::Advance(Millis ms) {
  AdvanceVirtualTime(*desktop_, clock_, ms);
}

void HeadlessHarness::Input(int kind, int x, int y) {
  desktop_->PostInput({static_cast<InputEvent::Kind>(kind), {x, y}});
  Settle();
}

void HeadlessHarness::Down(int x, int y) {
  Input(static_cast<int>(InputEvent::Kind::kDown), x, y);
}
void HeadlessHarness::Move(int x, int y) {
  Input(static_cast<int>(InputEvent::Kind::kMove), x, y);
}
void HeadlessHarness::Up(int x, int y) {
  Input(static_cast<int>(InputEvent::Kind::kUp), x, y);
}

void HeadlessHarness::Tap(int x, int y) {
  Down(x, y);
  Up(x, y);
}

draw::Color HeadlessHarness::Pixel(int x, int y) {
  return Gui([&] { return display_.Frame().At(x, y); });
}

draw::Surface HeadlessHarness::Screenshot() {
  return Gui([&] { return display_.Frame(); });
}

int HeadlessHarness::ExitCode() {
  if (gui_.joinable()) gui_.join();
  return exit_code_;
}

}  // namespace platform::ui
