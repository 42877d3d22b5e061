/*
 * Runs two nested modal dialogs that edit one moisture value, kept as whole tenths of a percent.
 * The request's mode selects the target field; the window shows its start value and passes the
 * same mode on when MODIFY opens the keypad. The keypad works on a local MoistureEntry and writes
 * each change into the value field of its owner, the window. The link state is left alone until
 * ACCEPT, which commits through the setting editor. The key rules, the text formats and the commit
 * are plain functions that need no dialog.
 */
#include "autostart/moisture_setpoint.h"

#include <algorithm>
#include <cstdio>

#include "lang/string_table.h"
#include "link/setting_editor.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window.h"
#include "shell/shell_state.h"

namespace autostart {

namespace ui = platform::ui;
namespace f = dryer_link;

namespace {

constexpr int kTitleText = 143;
constexpr int kModifyText = 144;
constexpr int kExitText = 145;
constexpr int kDeleteText = 141;
constexpr int kAcceptText = 4;
// The window sits right of centre so that, opened over the full-screen
// auto-start window, the keypad at the top left of the screen leaves its
// value in sight.
constexpr int kWindowShift = 200;

ui::DialogItem Button(std::u16string text, int id, int x, int y, int width, int height) {
  return {ui::kButtonClass, std::move(text), id, x, y, width, height, ui::kStyleVisible};
}

// Built on the first call and kept for later ones. The English button texts and the caption are
// placeholders that kInitDialog replaces from the string table.
const ui::DialogTemplate& WindowTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kMoistureSetpointTemplate;
    d.caption = u" MOISTURE SETPOINT - 26";
    d.width = 125;
    d.height = 113;
    d.items = {
        {ui::kEditClass, u"", kMoistureValueField, 42, 17, 48, 14, ui::kStyleVisible},
        Button(u"MODIFY M/C SETPOINT", kMoistureModify, 10, 42, 105, 28),
        Button(u"EXIT", kMoistureExit, 10, 76, 105, 28),
    };
    return d;
  }();
  return t;
}

const ui::DialogTemplate& KeypadTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kPercentageKeypadTemplate;
    d.caption = u" MODIFY M/C SETPOINT";
    d.width = 181;
    d.height = 156;
    // 7 8 9 / 4 5 6 / 1 2 3 / DELETE 0 ACCEPT, keys 50 x 29.
    constexpr int kDigitRows[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 3; ++col) {
        const int digit = kDigitRows[row][col];
        // Keys step 55 across and 35 down: digit 6 is row 1, column 2, so it lands at x = 120, y =
        // 43. The id comes from kPercentDigits by digit, since the ids do not follow digit order.
        d.items.push_back(Button(std::u16string(1, static_cast<char16_t>(u'0' + digit)),
                                 kPercentDigits[digit], 10 + col * 55, 8 + row * 35, 50, 29));
      }
    }
    d.items.push_back(Button(u"DELETE", kPercentDelete, 10, 113, 50, 29));
    d.items.push_back(Button(u"0", kPercentDigits[0], 65, 113, 50, 29));
    d.items.push_back(Button(u"ACCEPT", kPercentAccept, 120, 113, 50, 29));
    return d;
  }();
  return t;
}

// Copies char by char, which is right for ASCII text such as the formatted numbers here, but not
// for UTF-8 beyond it.
std::u16string Widen(const char* text) {
  return {text, text + std::char_traits<char>::length(text)};
}

// The position in kPercentDigits is the digit: id 1160 is at index 4, so it means 4. Id 1157 is
// digit 7 here and MODIFY in the window; the two do not clash because each dialog handles its own
// commands.
int DigitOf(int id) {
  const auto it = std::find(kPercentDigits.begin(), kPercentDigits.end(), id);
  return it == kPercentDigits.end() ? -1 : static_cast<int>(it - kPercentDigits.begin());
}

}  // namespace

// The window's field follows every key.
int ServePercentageKeypad(const shell::DialogRequest& request) {
  const ui::Window window = request.owner;
  const MoistureTarget target = TargetOfMode(request.mode);
  // The handler below holds this entry by reference, which works because DialogBox returns only
  // after the pad has closed.
  MoistureEntry entry = StartMoistureEntry(StartMoisture(shell::State().link, target));
  return ui::DialogBox(KeypadTemplate(), window, [&](ui::Window pad, const ui::Message& m) {
    switch (m.id) {
      case ui::MessageId::kInitDialog: {
        ui::SetWindowText(pad, lang::GetText(kModifyText));
        ui::SetItemText(pad, kPercentDelete, lang::GetText(kDeleteText));
        ui::SetItemText(pad, kPercentAccept, lang::GetText(kAcceptText));
        const auto r = ui::GetWindowRect(pad);
        ui::MoveWindow(pad,
                       platform::draw::Rect::FromSize(0, 0, r.right - r.left, r.bottom - r.top));
        return true;
      }
      case ui::MessageId::kCommand: {
        const int id = m.param1;
        if (const int digit = DigitOf(id); digit >= 0) {
          PressMoistureDigit(entry, digit);
        } else if (id == kPercentDelete) {
          PressMoistureDelete(entry);
        } else if (id == kPercentAccept) {
          // The entry is already between 0 and kMaxMoistureTenths, so the range check in
          // CommitMoisture passes. ACCEPT without any digit commits the start value as it stands.
          // The field then goes back from the keypad's format to the window's, "01.5 %" to "1.5
          // %".
          CommitMoisture(shell::State().link, target, entry.value);
          ui::SetItemText(window, kMoistureValueField, WindowMoistureText(entry.value));
          ui::EndDialog(pad, id);
          return true;
        } else {
          return false;
        }
        ui::SetItemText(window, kMoistureValueField, KeypadMoistureText(entry.value));
        return true;
      }
      default:
        return false;
    }
  });
}

// Any mode other than kAutoStartMoistureMode selects the moisture setpoint, not just mode 3.
MoistureTarget TargetOfMode(int mode) {
  return mode == kAutoStartMoistureMode ? MoistureTarget::kAutoStartMoisture
                                        : MoistureTarget::kMoistureSetpoint;
}

f::Field FieldOf(MoistureTarget target) {
  return target == MoistureTarget::kAutoStartMoisture ? f::kAutoStartMoisture : f::kMoistureSp;
}

// A start value outside the range is pulled to its nearest end, so the key functions can rely on 0
// to 999 from the beginning.
MoistureEntry StartMoistureEntry(int shown_tenths) {
  return {std::clamp(shown_tenths, 0, kMaxMoistureTenths), true};
}

void PressMoistureDigit(MoistureEntry& entry, int digit) {
  if (digit < 0 || digit > 9) return;
  const int base = entry.first_key ? 0 : entry.value;
  const int next = base * 10 + digit;
  if (next > kMaxMoistureTenths) return;
  entry.value = next;
  entry.first_key = false;
}

// Drops the last digit: 155 becomes 15, then 1, then 0, where it stays.
void PressMoistureDelete(MoistureEntry& entry) {
  entry.value /= 10;
  entry.first_key = false;
}

// Expects zero or more; a negative value would put a minus sign in the decimal part.
std::u16string WindowMoistureText(int tenths) {
  char text[32];
  std::snprintf(text, sizeof text, "%d.%01d %%", tenths / 10, tenths % 10);
  return Widen(text);
}

std::u16string KeypadMoistureText(int tenths) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%01d %%", tenths / 10, tenths % 10);
  return Widen(text);
}

int StartMoisture(const f::LinkState& state, MoistureTarget target) {
  return static_cast<int>(f::StartValue(state, FieldOf(target)));
}

// An out-of-range value returns false before the link state is touched; otherwise the result is
// that of CommitValue.
bool CommitMoisture(f::LinkState& state, MoistureTarget target, int tenths) {
  if (tenths < 0 || tenths > kMaxMoistureTenths) return false;
  return f::CommitValue(state, FieldOf(target), tenths);
}

int ServeMoistureSetpoint(const shell::DialogRequest& request) {
  const MoistureTarget target = TargetOfMode(request.mode);
  const int mode = request.mode;
  return ui::DialogBox(
      WindowTemplate(), request.owner, [target, mode](ui::Window d, const ui::Message& m) {
        switch (m.id) {
          case ui::MessageId::kInitDialog: {
            ui::SetWindowText(d, lang::GetText(kTitleText));
            ui::SetItemText(d, kMoistureModify, lang::GetText(kModifyText));
            ui::SetItemText(d, kMoistureExit, lang::GetText(kExitText));
            ui::SetItemText(d, kMoistureValueField,
                            WindowMoistureText(StartMoisture(shell::State().link, target)));
            // Centring has to come before the rectangle is read, so that the shift is counted from
            // the centred position.
            ui::CenterWindow(d, ui::GetOwner(d));
            auto r = ui::GetWindowRect(d);
            r.left += kWindowShift;
            r.right += kWindowShift;
            ui::MoveWindow(d, r);
            return true;
          }
          case ui::MessageId::kCommand:
            if (m.param1 == kMoistureModify) {
              shell::DialogRequest keypad;
              keypad.owner = d;
              keypad.mode = mode;
              // No refresh is needed afterwards, because the keypad has written the value field
              // itself.
              shell::OpenShellDialog(shell::ShellDialog::kPercentageKeypad, keypad);
              return true;
            }
            // EXIT just closes the window; a value accepted in the keypad has already been
            // committed and is not taken back.
            if (m.param1 == kMoistureExit) {
              ui::EndDialog(d, m.param1);
              return true;
            }
            return false;
          default:
            return false;
        }
      });
}

}  // namespace autostart
