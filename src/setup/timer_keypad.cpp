/*
 * Runs the timer keypad as a modal dialog over one Keypad object, which holds the request with its
 * limits and default next to the entry being typed. A pressed control goes through Press and
 * PadKey to the entry functions, which change that entry alone, and Paint draws from it. Accept is
 * the one place that hands a value to the setting editor, and it does so only after the range
 * check.
 */
#include "setup/timer_keypad.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "lang/string_table.h"
#include "link/setting_editor.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"
#include "platform/utf.h"
#include "setup/keypad_layout.h"
#include "setup/numeric_entry_texts.h"
#include "setup/timer_entry.h"
#include "shell/shell_state.h"

namespace setup {

namespace ui = platform::ui;
namespace draw = platform::draw;

namespace {

constexpr int kMinutesHeading = 1091;
constexpr int kSecondsHeading = 1092;
constexpr int kMinutePadX = 8;
constexpr int kSecondPadX = 128;

// Built on the first call and reused afterwards. SetTexts overwrites the English captions given
// here, so a control added with a caption needs a line there too.
const ui::DialogTemplate& KeypadTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kTimerKeypadTemplate;
    d.caption = u"MODIFYING TIMER SETPOINT - 21";
    d.width = kKeypadWidth;
    d.height = kKeypadHeight;
    AddKeyGrid(d.items, kMinuteDigits, kMinuteDelete, u"DELETE", 0, u"", kMinutePadX, kGridTop);
    AddKeyGrid(d.items, kSecondDigits, kSecondDelete, u"DELETE", 0, u"", kSecondPadX, kGridTop);
    d.items.push_back(GridHeading(kMinutesHeading, kMinutePadX, kGridTop - 12));
    d.items.push_back(GridHeading(kSecondsHeading, kSecondPadX, kGridTop - 12));
    AddCommandKeys(d.items, kTimerDefault, kTimerAccept, kTimerCancel);
    return d;
  }();
  return t;
}

struct Keypad {
  shell::TimerEntryRequest request;
  TimerEntry entry;
};

// The %02d sets a minimum width: 8 minutes 0 seconds gives " = 08:00" after the label, while 100
// minutes would take three digits.
std::u16string LimitLine(int label, MinutesSeconds value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, " = %02d:%02d", value.minutes, value.seconds);
  return lang::GetText(label) + platform::Utf8ToUtf16(digits);
}

void SetTexts(ui::Window dialog) {
  ui::SetWindowText(dialog, lang::GetText(kTimerCaptionText));
  ui::SetItemText(dialog, kTimerDefault, lang::GetText(kDefaultText));
  ui::SetItemText(dialog, kTimerAccept, lang::GetText(kAcceptText));
  ui::SetItemText(dialog, kTimerCancel, lang::GetText(kCancelText));
  ui::SetItemText(dialog, kMinuteDelete, lang::GetText(kDeleteText));
  ui::SetItemText(dialog, kSecondDelete, lang::GetText(kDeleteText));
  ui::SetItemText(dialog, kMinutesHeading, lang::GetText(kMinutesText));
  ui::SetItemText(dialog, kSecondsHeading, lang::GetText(kSecondsText));
}

void Paint(const Keypad& k, draw::Canvas& canvas) {
  PaintInfoLine(canvas, 50, LimitLine(kDefaultText, k.request.default_value));
  PaintInfoLine(canvas, 65, LimitLine(kMaximumText, k.request.maximum));
  PaintInfoLine(canvas, 80, LimitLine(kMinimumText, k.request.minimum));
  char value[24];
  std::snprintf(value, sizeof value, " %03d : %02d ", k.entry.value.minutes, k.entry.value.seconds);
  PaintKeypadValue(canvas, platform::Utf8ToUtf16(value));
}

// Both limits are themselves allowed: with a maximum of 10:00, 10:00 is committed, while 10:01
// brings the message and returns before the commit.
void Accept(const Keypad& k, ui::Window dialog) {
  const MinutesSeconds v = k.entry.value;
  if (!TimerInRange(v, k.request.minimum, k.request.maximum)) {
    ShowOutOfRange(dialog);
    return;
  }
  // Minutes go first and seconds second, the order in which the timer panes read a preset. Typed
  // minutes stop at 249, so they fit the byte.
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(v.minutes),
                                 static_cast<std::uint8_t>(v.seconds)};
  dryer_link::CommitItem(shell::State().link, k.request.item, bytes);
}

// Which pad and key a control id is; false for the other controls.
bool PadKey(int id, TimerPad& pad, int& key) {
  // The ids do not rise with the digits, so the position in the array is the digit: 1071 stands at
  // index 2 of kMinuteDigits and gives the minutes pad with key 2.
  for (int digit = 0; digit < 10; ++digit) {
    if (id == kMinuteDigits[digit] || id == kSecondDigits[digit]) {
      pad = id == kMinuteDigits[digit] ? TimerPad::kMinutes : TimerPad::kSeconds;
      key = digit;
      return true;
    }
  }
  if (id == kMinuteDelete || id == kSecondDelete) {
    pad = id == kMinuteDelete ? TimerPad::kMinutes : TimerPad::kSeconds;
    key = kDeleteKey;
    return true;
  }
  return false;
}

bool Press(Keypad& k, int id) {
  TimerPad pad;
  int key;
  // PadKey fills pad and key only when it returns true, so the other branches must not read them.
  if (PadKey(id, pad, key)) {
    PressTimerKey(k.entry, pad, key);
  } else if (id == kTimerDefault) {
    PressTimerDefault(k.entry, k.request.default_value);
  } else {
    return false;
  }
  return true;
}

}  // namespace

// The callbacks hold k by reference, so it has to outlive the modal call.
int ServeTimerKeypad(const shell::DialogRequest& request) {
  Keypad k{request.timer, StartTimerEntry(request.timer.current)};
  return RunKeypad(
      KeypadTemplate(), request.owner, kTimerAccept, kTimerCancel,
      {SetTexts, [&k](draw::Canvas& canvas) { Paint(k, canvas); },
       [&k](int id) { return Press(k, id); }, [&k](ui::Window dialog) { Accept(k, dialog); }});
}

}  // namespace setup
