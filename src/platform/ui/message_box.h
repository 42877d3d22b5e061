// Message boxes: a caption, a text and a row of buttons; modal, with the
// same nested loop as dialogs. Line breaks ("\n") and tabs in the text are
// kept; a long text (a whole help file) is wrapped, and the box grows to
// the screen and no further: what does not fit is cut at the bottom. An
// empty caption is allowed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/window_handle.h"

namespace platform::ui {

enum class MessageBoxButtons { kOk, kOkCancel, kYesNo, kYesNoCancel, kRetryCancel };
enum class MessageBoxIcon { kNone, kInformation, kQuestion, kExclamation, kStop };

struct MessageBoxStyle {
  MessageBoxButtons buttons = MessageBoxButtons::kOk;
  MessageBoxIcon icon = MessageBoxIcon::kNone;
};

// Results: the button pressed. kBoxClosed when the box was closed without a
// button (the program quitting), kBoxFailed when it could not be shown.
enum BoxResult : int {
  kBoxFailed = -1,
  kBoxClosed = 0,
  kIdOk = 1,
  kIdCancel = 2,
  kIdRetry = 4,
  kIdYes = 6,
  kIdNo = 7,
};

// Shows the box centred on the screen, over everything, and returns the
// pressed button. `owner` is disabled meanwhile (its top-level window).
int MessageBox(Window owner, std::u16string_view text, std::u16string_view caption,
               MessageBoxStyle style = {});

// What the automation channel reads of an open box.
struct MessageBoxInfo {
  std::u16string caption;
  std::u16string text;
  std::vector<std::u16string> buttons;  // labels, left to right
};
// Whether two button labels are the same for a script: ASCII letters match
// in either case ("yes" presses "Yes").
bool SameLabel(std::u16string_view a, std::u16string_view b);
// The innermost open message box, if any.
bool GetOpenMessageBox(MessageBoxInfo& info);
// Presses the button of the innermost box whose label matches `label`
// (case-insensitive). False when there is no box or no such button.
bool AnswerMessageBox(std::u16string_view label);

}  // namespace platform::ui
