// Window messages: what a window procedure receives.
//
// Messages are either sent (the procedure runs at once, on the GUI thread)
// or posted (queued, delivered by the message loop). Paint and timer
// messages are never queued: the loop makes them when nothing else waits,
// so an invalidated window is painted once however often it was
// invalidated, and a late timer ticks once.
#pragma once

#include <any>
#include <cstdint>
#include <string>

#include "platform/draw/canvas.h"
#include "platform/draw/geometry.h"
#include "platform/ui/window_handle.h"

namespace platform::ui {

using LResult = std::intptr_t;

enum class MessageId : std::uint32_t {
  kNull = 0,
  kCreate,           // after the window exists, before it is first shown
  kDestroy,          // the window is going away; its children already went
  kPaint,            // canvas: the client area, clipped to the update rectangle
  kEraseBackground,  // canvas as for kPaint; return non-zero when handled
  kCommand,          // param1: control id (or command number), param2: notification
  kDrawItem,         // owner-drawn control; draw_item says what and how
  kTimer,            // param1: timer id
  kTouchDown,        // point: client coordinates
  kTouchMove,        // point: client coordinates (only to the window that got the down)
  kTouchUp,          // point: client coordinates
  kHScroll,          // param1: scroll code, param2: position; source: the scroll bar
  kVScroll,          // as kHScroll
  kInitDialog,       // a dialog's controls exist; sent before it is shown
  kClose,            // a request to close; the default destroys the window
  kShow,             // param1: 1 shown, 0 hidden
  kEnable,           // param1: 1 enabled, 0 disabled
  kSetText,          // the window's text changed (already stored)

  // Controls. Each control class answers the ones that concern it; the
  // default for any other window is 0.
  kGetCheck = 0x100,  // returns kUnchecked, kChecked
  kSetCheck,          // param1: kUnchecked, kChecked
  kGetState,          // returns a set of kStatePressed, kStateChecked, kStateFocus
  kSetState,          // param1: 1 shows the button pushed in (push-like toggle), 0 not
  kListAdd,           // payload: std::u16string; returns the index
  kListDelete,        // param1: index (-1: the last line); returns the count left
  kListClear,
  kListCount,         // returns the number of lines (list view: rows)
  kListGetText,       // param1: index, param2: column; returns 1 and fills *text_out
  kListGetSel,        // returns the selected index or -1
  kListSetSel,        // param1: index or -1
  kListScrollTo,      // param1: index made visible
  kScrollSetInfo,     // payload: ScrollInfo; returns the clamped position
  kScrollGetPos,      // returns the position
  kProgressSetRange,  // param1: low, param2: high
  kProgressSetPos,    // param1: position
  kProgressStep,      // advances by the step set with kProgressSetStep
  kProgressSetStep,   // param1: step

  // Numbers from here on are free for programs' own messages.
  kUser = 0x400,
};

// Notifications in param2 of kCommand.
inline constexpr int kNotifyClicked = 0;
inline constexpr int kNotifySelChange = 1;
inline constexpr int kNotifyDoubleClick = 2;

// Check and button states.
inline constexpr int kUnchecked = 0;
inline constexpr int kChecked = 1;
inline constexpr int kStateChecked = 1 << 0;
inline constexpr int kStatePressed = 1 << 2;
inline constexpr int kStateFocus = 1 << 3;

// Scroll codes in param1 of kHScroll and kVScroll.
enum ScrollCode : int {
  kScrollLineUp = 0,  // also line left
  kScrollLineDown,
  kScrollPageUp,
  kScrollPageDown,
  kScrollThumbTrack,  // param2: the position being dragged to
  kScrollThumbPosition,
  kScrollEnd,
};

// Range, page and position of a scroll bar, set together.
struct ScrollInfo {
  int min = 0;
  int max = 100;
  int page = 0;
  int pos = 0;
};

// What an owner-drawn control asks its parent to draw.
struct DrawItem {
  int control_id = 0;
  draw::Canvas* canvas = nullptr;  // the control's whole area, origin at its corner
  draw::Rect rect;                 // the control's area in canvas coordinates
  bool pressed = false;            // held down right now
  bool disabled = false;
};

struct Message {
  MessageId id = MessageId::kNull;
  int param1 = 0;
  int param2 = 0;
  draw::Point point;               // touch messages
  draw::Canvas* canvas = nullptr;  // kPaint, kEraseBackground
  draw::Rect update;               // kPaint: the part to be drawn, client coordinates
  const DrawItem* draw_item = nullptr;
  Window source;  // the control that sent it, when one did
  // A copy of data that travels with a posted message (a worker thread's
  // progress line, for instance). Owned by the message.
  std::any payload;
  // kListGetText: where to put the text. Only for sent messages.
  std::u16string* text_out = nullptr;
};

// Shorthands for the common messages.
inline Message CommandMessage(int id, int notification = kNotifyClicked) {
  Message m;
  m.id = MessageId::kCommand;
  m.param1 = id;
  m.param2 = notification;
  return m;
}
inline Message SimpleMessage(MessageId id, int param1 = 0, int param2 = 0) {
  Message m;
  m.id = id;
  m.param1 = param1;
  m.param2 = param2;
  return m;
}

}  // namespace platform::ui

namespace platform::ui {

// Calls the window's procedure now and returns its answer; 0 for a closed
// or null window. GUI thread only.
LResult SendMessage(Window window, const Message& message);
// Queues the message for the window and returns at once. Any thread; a
// message for a window that has closed by the time it comes up is dropped.
// Returns false only when no desktop is running.
bool PostMessage(Window window, Message message);
// Sends kCommand with `id` (the form the screens use for buttons and menus).
LResult SendCommand(Window window, int id, int notification = kNotifyClicked);
bool PostCommand(Window window, int id, int notification = kNotifyClicked);

}  // namespace platform::ui
