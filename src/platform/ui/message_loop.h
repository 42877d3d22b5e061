// The message loop: takes the next thing to do (a posted message, a touch,
// a window to paint, a timer that is due), or sleeps until there is one.
// Nothing busy-waits: with nothing to do the thread sleeps on the program
// clock until the next timer, a touch or a posted message.
//
// Order of service: work handed over from other threads (invalidation,
// automation requests), posted messages and touches, paints, timers.
// Modal dialogs and message boxes run nested loops of the same kind, so
// timers, paints and posted messages keep reaching every window.
#pragma once

#include "platform/ui/message.h"

namespace platform::ui {

struct QueuedMessage {
  Window window;  // null for the quit message
  Message message;
};

// Waits for the next message. False when the quit message came up (its
// exit code is in message.param1) or no desktop runs.
bool GetMessage(QueuedMessage& out);
// Sends it to its window's procedure (paint and timer messages included).
void DispatchMessage(const QueuedMessage& queued);
// Dispatches everything due now (posted messages, touches, paints, due
// timers) without waiting, and brings the display up to date. False when
// the quit message came up.
bool DispatchPending();
// GetMessage and DispatchMessage until the quit message; returns its code.
int RunMessageLoop();
// Asks the outermost loop to end with `exit_code`. Nested loops end first,
// as if their dialogs had been cancelled. Any thread.
void PostQuitMessage(int exit_code);

}  // namespace platform::ui
