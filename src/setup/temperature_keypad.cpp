/*
 * Runs the modal keypad that edits one temperature setpoint. The request supplies the starting
 * value, limits, default and item; the callbacks handed to RunKeypad share one Keypad, turning
 * control ids into entry changes and painting the working value. On accept the entry is checked,
 * converted to degrees Fahrenheit and committed as two bytes, or an out-of-range message appears
 * and nothing is committed.
 */
#include "setup/temperature_keypad.h"

#include <cstdint>
#include <optional>
#include <string>

#include "lang/string_table.h"
#include "link/setting_editor.h"
#include "look/temperature_text.h"
#include "look/units.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"
#include "setup/keypad_layout.h"
#include "setup/numeric_entry_texts.h"
#include "setup/temperature_entry.h"
#include "shell/shell_state.h"

namespace setup {

namespace ui = platform::ui;
namespace draw = platform::draw;

namespace {

constexpr int kPadX = 68;

const ui::DialogTemplate& KeypadTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kTemperatureKeypadTemplate;
    // SetTexts replaces this caption and the key labels with string table entries.
    d.caption = u"Modifying Temperature Setpoint - 22";
    d.width = kKeypadWidth;
    d.height = kKeypadHeight;
    AddKeyGrid(d.items, kTemperatureDigits, kTemperatureDeleteKey, u"DELETE", kTemperatureClear,
               u"CLEAR", kPadX, kGridTop);
    AddCommandKeys(d.items, kTemperatureDefault, kTemperatureAccept, kTemperatureCancel);
    return d;
  }();
  return t;
}

// The state of one open keypad. The units are read once at opening, so the figure is converted
// back in the unit it was started in even if the panel's unit changes meanwhile.
struct Keypad {
  shell::TemperatureEntryRequest request;
  look::Units units;
  TemperatureEntry entry;
};

void SetTexts(ui::Window dialog) {
  ui::SetWindowText(dialog, lang::GetText(kTemperatureCaptionText));
  ui::SetItemText(dialog, kTemperatureDeleteKey, lang::GetText(kDeleteText));
  ui::SetItemText(dialog, kTemperatureClear, lang::GetText(kClearText));
  ui::SetItemText(dialog, kTemperatureDefault, lang::GetText(kDefaultText));
  ui::SetItemText(dialog, kTemperatureAccept, lang::GetText(kAcceptText));
  ui::SetItemText(dialog, kTemperatureCancel, lang::GetText(kCancelText));
}

void Paint(const Keypad& k, draw::Canvas& canvas) {
  // The working value is already in the display unit.
  const look::ShownTemperature shown{k.entry.value, k.units};
  PaintKeypadValue(canvas, look::FormatTemperature(" %03d %cF ", shown));
}

void Accept(const Keypad& k, ui::Window dialog) {
  const std::optional<int> fahrenheit =
      AcceptTemperature(k.entry.value, k.units, k.request.minimum, k.request.maximum);
  if (!fahrenheit) {
    ShowOutOfRange(dialog);
    return;
  }
  // Temperature setpoints travel low byte first.
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(*fahrenheit & 0xFF),
                                 static_cast<std::uint8_t>((*fahrenheit >> 8) & 0xFF)};
  // For 250 the bytes are 0xFA, 0x00.
  dryer_link::CommitItem(shell::State().link, k.request.item, bytes);
}

// The position in kTemperatureDigits is the digit, as the ids are not in numeric order: 1007 gives
// 2 and 1004 gives 4. An id that is neither a digit nor DELETE gives -1.
int DigitOf(int id) {
  for (int digit = 0; digit < 10; ++digit) {
    if (id == kTemperatureDigits[digit]) return digit;
  }
  return id == kTemperatureDeleteKey ? kTemperatureDelete : -1;
}

// Returns whether the id was an editing key; accept and cancel give false, as RunKeypad is told
// those ids separately.
bool Press(Keypad& k, int id) {
  if (const int key = DigitOf(id); key >= 0) {
    PressTemperatureKey(k.entry, key);
  } else if (id == kTemperatureClear) {
    ClearTemperature(k.entry);
  } else if (id == kTemperatureDefault) {
    PressTemperatureDefault(k.entry, k.request.default_value, k.units);
  } else {
    return false;
  }
  return true;
}

}  // namespace

int ServeTemperatureKeypad(const shell::DialogRequest& request) {
  const look::Units units = look::PanelUnits(shell::State().link);
  Keypad k{request.temperature, units, StartTemperatureEntry(request.temperature.current, units)};
  // The callbacks hold k by reference, which works because the keypad is modal: k outlives the
  // RunKeypad call.
  return RunKeypad(
      KeypadTemplate(), request.owner, kTemperatureAccept, kTemperatureCancel,
      {SetTexts, [&k](draw::Canvas& canvas) { Paint(k, canvas); },
       [&k](int id) { return Press(k, id); }, [&k](ui::Window dialog) { Accept(k, dialog); }});
}

}  // namespace setup
