// Inside the desktop: the window table, z-order, queues and timers. Only the
// layer's own files include this.
//
// Threads: everything but the block under `mu` belongs to the GUI thread.
// Other threads hand work over through the queues under `mu` and never touch
// a window directly.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/draw/surface.h"
#include "platform/ui/display.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window_class.h"

namespace platform::ui {

struct WindowRecord {
  Window handle;
  std::shared_ptr<const WindowClass> window_class;
  std::u16string text;
  draw::Rect rect;  // screen pixels, or parent client pixels
  std::uint32_t style = 0;
  Window parent;
  Window owner;
  int id = 0;
  std::vector<Window> children;  // bottom to top
  std::shared_ptr<void> data;
  const void* data_type = nullptr;  // the type `data` was stored as

  draw::Surface surface;  // the whole window as last painted
  draw::Rect invalid;     // client coordinates; empty: nothing to paint
  bool erase = false;
  bool frame_invalid = false;  // caption bar and edges
  bool ever_painted = false;

  // A backdrop (a group box) lies beneath its siblings and takes no
  // touches; inside `see_through` (client coordinates) what lies below shows.
  bool backdrop = false;
  draw::Rect see_through;

  int paint_depth = 0;
  bool destroy_pending = false;
  bool alive = true;

  // Modal dialogs and message boxes.
  bool is_dialog = false;
  bool is_message_box = false;
  bool dialog_ended = false;
  int dialog_result = 0;
  int template_id = 0;
  std::function<bool(Window, const Message&)> dialog_proc;
};

struct TimerEntry {
  Window window;
  int id = 0;
  Millis period = 1;
  Millis due = 0;
  bool in_handler = false;
};

struct InvalidateRequest {
  Window window;
  draw::Rect rect;  // empty with whole = true: the client area
  bool whole = true;
  bool erase = true;
  bool with_children = false;
};

class DesktopState {
 public:
  DesktopState(Display& display, Clock& clock);

  Display& display;
  Clock& clock;
  std::thread::id gui_thread;

  // --- GUI thread ---
  std::unordered_map<std::uint32_t, std::shared_ptr<WindowRecord>> windows;
  std::vector<Window> z_order;  // top-level windows, bottom to top
  std::unordered_map<std::string, std::shared_ptr<const WindowClass>> classes;
  std::uint32_t next_handle = 1;
  std::vector<TimerEntry> timers;
  Window capture;
  std::vector<Window> modal_stack;
  draw::Rect screen_dirty;  // screen pixels still to compose
  int paint_pending = 0;    // windows with something marked, a hint only

  WindowRecord* Find(Window w);  // null when closed or closing
  std::shared_ptr<WindowRecord> Hold(Window w);

  // --- Shared with other threads, under mu ---
  std::mutex mu;
  std::condition_variable cv;
  std::deque<QueuedMessage> posted;
  std::deque<InputEvent> input;
  std::deque<std::function<void()>> gui_tasks;
  std::vector<InvalidateRequest> invalidations;
  bool wake = false;
  bool quit = false;
  int quit_code = 0;
  // Set when a message loop has taken the quit: from then on no loop runs
  // again, so waiting for idle or for a GUI task would only time out.
  bool loop_ended = false;
  std::uint64_t idle_seq = 0;
  Millis idle_next_timer = kInfinite;
  std::condition_variable idle_cv;

  // True when other threads have handed something over (mu held).
  bool HasHandover() const {
    return wake || quit || !posted.empty() || !input.empty() || !gui_tasks.empty() ||
           !invalidations.empty();
  }
  // Hands work over: runs `add` under mu, then wakes the GUI thread.
  void Handover(const std::function<void()>& add);
};

// The current desktop's state, or null. GUI thread only: other threads go
// through WithDesktop.
DesktopState* State();

// Runs `fn` with the current desktop's state while the desktop cannot go
// away; false when there is none. For calls from any thread.
bool WithDesktop(const std::function<void(DesktopState&)>& fn);

// Calls the procedure of a window that is closing (kDestroy).
LResult SendMessageToClosing(DesktopState& s, WindowRecord& w, const Message& m);

// Internal operations shared by the layer's files (GUI thread).
void MarkScreenDirty(DesktopState& s, const draw::Rect& screen_rect);
draw::Rect ScreenRectOf(DesktopState& s, const WindowRecord& w);      // whole window
draw::Rect ClientScreenRect(DesktopState& s, const WindowRecord& w);  // client area
draw::Rect ClientRectInWindow(const WindowRecord& w);  // client area in window pixels
bool IsVisibleChain(DesktopState& s, const WindowRecord& w);
void ApplyInvalidate(DesktopState& s, const InvalidateRequest& request);
bool AnythingToPaint(DesktopState& s, Window* which);
void PaintWindow(DesktopState& s, Window window);
void ComposeScreen(DesktopState& s);
// Turns a touch into a message for the window under it (false: nobody).
bool RouteInput(DesktopState& s, const InputEvent& event, QueuedMessage& out);
bool DueTimer(DesktopState& s, Millis now, QueuedMessage& out);
Millis NextTimerDue(DesktopState& s);
void DispatchTimer(DesktopState& s, const QueuedMessage& queued);
void ForgetWindowTimers(DesktopState& s, Window window);
void PlaceInZOrder(DesktopState& s, Window window);  // top of its band, owned ones above
// A hidden top-level dialog window whose client area lies at
// `client_on_screen`, owned by `owner`'s top-level window.
Window CreateModalWindow(const draw::Rect& client_on_screen, std::u16string_view caption,
                         bool captioned, Window owner,
                         std::function<bool(Window, const Message&)> proc, int template_id,
                         bool message_box);
// Shows the dialog, disables the owner and runs a nested loop until the
// dialog ends or the program quits; then closes it. Returns its result.
int RunModal(Window dialog, Window owner);

}  // namespace platform::ui
