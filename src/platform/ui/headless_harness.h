// A test bench for windows: a GUI thread with a headless desktop on a
// virtual clock. The test thread drives it as an operator would (taps,
// time passing) and reads back window state and pixels.
//
//   HeadlessHarness h([] { RegisterWindowClass(...); CreateWindow(...); });
//   h.Tap(100, 200);
//   h.Advance(2000);  // every timer ticks at its time on the way
//   EXPECT_EQ(h.Pixel(10, 10), draw::Rgb(255, 0, 0));
//   EXPECT_TRUE(h.Gui([] { return IsWindowVisible(FindWindowByClass("X")); }));
#pragma once

#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

#include "platform/draw/surface.h"
#include "platform/ui/desktop.h"
#include "platform/ui/headless_display.h"
#include "platform/virtual_clock.h"

namespace platform::ui {

class HeadlessHarness {
 public:
  // Installs a virtual clock as the program clock, starts the GUI thread,
  // runs `setup` there and then the message loop.
  explicit HeadlessHarness(std::function<void()> setup = {});
  // Quits the loop (open dialogs end), joins the thread, restores the clock.
  ~HeadlessHarness();
  HeadlessHarness(const HeadlessHarness&) = delete;
  HeadlessHarness& operator=(const HeadlessHarness&) = delete;

  VirtualClock& Clock() { return clock_; }
  Desktop& GetDesktop() { return *desktop_; }
  HeadlessDisplay& Display() { return display_; }

  // Runs `fn` on the GUI thread and returns what it returns.
  template <typename F>
  auto Gui(F&& fn) -> std::invoke_result_t<F> {
    using R = std::invoke_result_t<F>;
    if constexpr (std::is_void_v<R>) {
      RunOnGui([&] { fn(); });
    } else {
      R result{};
      RunOnGui([&] { result = fn(); });
      return result;
    }
  }
  // Hands `fn` to the GUI thread without waiting (for work that opens a
  // modal dialog), then waits until the GUI thread is idle.
  void Start(std::function<void()> fn);

  // Waits until the GUI thread has done everything due now.
  void Settle();
  // Moves the clock forward by `ms`, stopping at each timer on the way.
  void Advance(Millis ms);

  void Down(int x, int y);
  void Move(int x, int y);
  void Up(int x, int y);
  void Tap(int x, int y);

  // The composed screen.
  draw::Color Pixel(int x, int y);
  draw::Surface Screenshot();

  // The message loop's exit code once it has ended (after PostQuitMessage).
  // The desktop stays until the harness goes, so the windows, the frame and
  // an automation channel on it can still be reached.
  int ExitCode();

 private:
  void RunOnGui(std::function<void()> fn);
  void Input(int kind, int x, int y);

  VirtualClock clock_;
  HeadlessDisplay display_;
  Desktop* desktop_ = nullptr;
  std::thread gui_;
  std::shared_future<int> exit_code_;
  std::mutex release_mu_;
  std::condition_variable release_cv_;
  bool release_ = false;  // the GUI thread may close the desktop
};

}  // namespace platform::ui
