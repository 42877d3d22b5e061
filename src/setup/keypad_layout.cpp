/*
 * Builds and runs a modal keypad from parts its callers share. The item builders fill a template's
 * item list in dialog units, while the painters work in client pixels on the canvas of the paint
 * message. The entry itself stays with the caller: RunKeypad offers each command to the press
 * handler, a handled key invalidates the value box, and the paint that follows shows the new entry
 * through the paint handler.
 */
#include "setup/keypad_layout.h"

#include <cstdint>
#include <string>

#include "look/palette.h"
#include "look/text.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"
#include "setup/numeric_entry_texts.h"

namespace setup {

namespace ui = platform::ui;
namespace draw = platform::draw;

namespace {

constexpr int kKeyWidth = 34;
constexpr int kKeyHeight = 30;
constexpr int kKeyGap = 4;
constexpr int kCommandX = 250;
constexpr int kCommandWidth = 100;
constexpr int kCommandHeight = 38;
constexpr draw::Color kValueBlue{50, 0, 250};

ui::DialogItem Key(int id, std::u16string text, int x, int y, int width, int height) {
  return {ui::kButtonClass, std::move(text), id, x, y, width, height, ui::kStyleVisible};
}

}  // namespace

void PaintKeypadValue(draw::Canvas& canvas, std::u16string_view text) {
  canvas.FillRect(kValueBox, look::kBlack);
  look::WriteLine(canvas, look::Tahoma(60, 900), text, kValueBox, kValueBlue,
                  draw::kTextRight | draw::kTextVCenter);
}

void PaintInfoLine(draw::Canvas& canvas, int y, std::u16string_view text) {
  draw::DrawTextAt(canvas, look::Tahoma(15, 400), text, {kInfoColumnX, y},
                   {look::kBlack, true, look::kGrey});
}

void AddKeyGrid(std::vector<ui::DialogItem>& items, const std::array<int, 10>& digit_ids,
                int bottom_left, std::u16string bottom_left_text, int bottom_right,
                std::u16string bottom_right_text, int x, int y) {
  // Turns a grid cell into dialog units. Cells are 38 units apart across and 34 down, so column 2,
  // row 1 lies at x + 76, y + 34.
  const auto at = [&](int column, int row, int id, std::u16string text) {
    if (id == 0) return;
    items.push_back(Key(id, std::move(text), x + column * (kKeyWidth + kKeyGap),
                        y + row * (kKeyHeight + kKeyGap), kKeyWidth, kKeyHeight));
  };
  for (int digit = 1; digit <= 9; ++digit) {
    // Counting from zero puts three digits in each row: 6 gives column 5 % 3 = 2 and row 5 / 3 =
    // 1. The 0 does not fit this rule and is placed separately in row 3.
    at((digit - 1) % 3, (digit - 1) / 3, digit_ids[digit], std::u16string(1, u'0' + digit));
  }
  at(0, 3, bottom_left, std::move(bottom_left_text));
  at(1, 3, digit_ids[0], u"0");
  at(2, 3, bottom_right, std::move(bottom_right_text));
}

void AddCommandKeys(std::vector<ui::DialogItem>& items, int default_id, int accept_id,
                    int cancel_id) {
  // 46 units per key: the tops fall at 78, 124 and 170, and the last key ends at 208, inside
  // kKeypadHeight.
  const int step = kCommandHeight + 2 * kKeyGap;
  items.push_back(Key(default_id, u"DEFAULT", kCommandX, kGridTop, kCommandWidth, kCommandHeight));
  items.push_back(
      Key(accept_id, u"ACCEPT", kCommandX, kGridTop + step, kCommandWidth, kCommandHeight));
  items.push_back(
      Key(cancel_id, u"CANCEL", kCommandX, kGridTop + 2 * step, kCommandWidth, kCommandHeight));
}

ui::DialogItem GridHeading(int id, int x, int y) {
  return {ui::kStaticClass,
          u"",
          id,
          x,
          y,
          3 * kKeyWidth + 2 * kKeyGap,
          10,
          std::uint32_t{ui::kStyleVisible} | ui::kStaticCenter};
}

int RunKeypad(const ui::DialogTemplate& keypad, ui::Window owner, int accept_id, int cancel_id,
              const KeypadHandlers& handlers) {
  return ui::DialogBox(keypad, owner, [&](ui::Window dialog, const ui::Message& m) {
    switch (m.id) {
      case ui::MessageId::kInitDialog:
        handlers.set_texts(dialog);
        ui::CenterWindow(dialog, ui::GetOwner(dialog));
        return true;
      case ui::MessageId::kPaint:
        handlers.set_texts(dialog);
        if (m.canvas) handlers.paint(*m.canvas);
        return true;
      case ui::MessageId::kCommand: {
        const int id = m.param1;
        // The press handler is asked first, so it must return false for accept_id and cancel_id; a
        // true here skips EndDialog and leaves the keypad open.
        if (handlers.press(id)) {
          ui::InvalidateRect(dialog, kValueBox, false);
        } else if (id == accept_id || id == cancel_id) {
          // Runs while the dialog still exists, so the handler can use it as the owner of a
          // message box. It returns nothing and so cannot hold the keypad open.
          if (id == accept_id) handlers.accept(dialog);
          ui::EndDialog(dialog, id);
        }
        return true;
      }
      default:
        return false;
    }
  });
}

void ShowOutOfRange(ui::Window keypad) {
  ui::MessageBox(keypad, u"The value entered is out of range.", u"WARNING!",
                 {ui::MessageBoxButtons::kOk, ui::MessageBoxIcon::kNone});
}

}  // namespace setup
