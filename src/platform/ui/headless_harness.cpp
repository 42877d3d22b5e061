/*
 * Runs a desktop and its message loop on a separate thread while the calling thread drives it.
 * Input is posted to the desktop and followed by a wait for idle, so its effects can be read
 * afterwards; pixel reads run on the GUI thread. Shutdown goes in order: quit the loop, release
 * the desktop, join the thread, then reset the program clock.
 */
#include "platform/ui/headless_harness.h"

#include <stdexcept>

#include "platform/ui/message_loop.h"

namespace platform::ui {

HeadlessHarness::HeadlessHarness(std::function<void()> setup) {
  SetProgramClock(&clock_);
  std::promise<Desktop*> started;
  std::future<Desktop*> ready = started.get_future();
  std::promise<int> ended;
  exit_code_ = ended.get_future().share();
  gui_ =
      std::thread([this, setup = std::move(setup), &started, ended = std::move(ended)]() mutable {
        // Constructed on this thread because the desktop takes its constructing thread as the GUI
        // thread.
        Desktop desktop(display_, clock_);
        if (setup) setup();
        started.set_value(&desktop);
        ended.set_value(RunMessageLoop());
        // The desktop outlives its loop until the harness goes: the test (or an
        // automation server on it) may still ask it things.
        std::unique_lock<std::mutex> lock(release_mu_);
        release_cv_.wait(lock, [this] { return release_; });
      });
  desktop_ = ready.get();
  Settle();
}

HeadlessHarness::~HeadlessHarness() {
  if (gui_.joinable()) {
    PostQuitMessage(0);
    {
      std::lock_guard<std::mutex> lock(release_mu_);
      release_ = true;
    }
    release_cv_.notify_all();
    gui_.join();
  }
  SetProgramClock(nullptr);
}

void HeadlessHarness::RunOnGui(std::function<void()> fn) {
  // False means `fn` never ran, so throwing keeps Gui from returning a default value as if it were
  // the answer.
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
  // Blocks until the loop has ended; the shared future lets it be asked repeatedly.
  return exit_code_.get();
}

}  // namespace platform::ui
