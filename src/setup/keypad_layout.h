// What the two keypads share: the value box and its big figures, the
// information column, and our key layout. The keys are a phone-style grid
// sized for a gloved finger (about 60 x 52 pixels each), with DEFAULT,
// ACCEPT and CANCEL as a column of wide keys on the right.
#pragma once

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/draw/canvas.h"
#include "platform/draw/geometry.h"
#include "platform/ui/dialog.h"

namespace setup {

// Pixels of the dialog's client area.
inline constexpr platform::draw::Rect kValueBox{150, 40, 398, 110};
inline constexpr int kInfoColumnX = 410;

// Dialog units: the grids start below the value box.
inline constexpr int kKeypadWidth = 360;
inline constexpr int kKeypadHeight = 218;
inline constexpr int kGridTop = 78;

// The figures in the value box: right-aligned, blue on black. Drawn over
// the box only, so a key press repaints it without erasing the dialog.
void PaintKeypadValue(platform::draw::Canvas& canvas, std::u16string_view text);
// One line of the information column, 15 pixels high, opaque on the
// dialog's grey.
void PaintInfoLine(platform::draw::Canvas& canvas, int y, std::u16string_view text);

// A 3 x 4 grid at (x, y) in dialog units: 1 2 3 / 4 5 6 / 7 8 9 /
// `bottom_left` 0 `bottom_right` (an id of 0 leaves its place empty).
// `digit_ids` are the ids of the digits 0 to 9.
void AddKeyGrid(std::vector<platform::ui::DialogItem>& items, const std::array<int, 10>& digit_ids,
                int bottom_left, std::u16string bottom_left_text, int bottom_right,
                std::u16string bottom_right_text, int x, int y);
// DEFAULT, ACCEPT and CANCEL down the right of the dialog.
void AddCommandKeys(std::vector<platform::ui::DialogItem>& items, int default_id, int accept_id,
                    int cancel_id);
// What makes one keypad different from the other: its texts (set when it
// opens and at every paint, so a language change shows at once), how it
// paints its value and information, the keys that change the entry, and
// what ACCEPT commits.
struct KeypadHandlers {
  std::function<void(platform::ui::Window)> set_texts;
  std::function<void(platform::draw::Canvas&)> paint;
  // Digits, DELETE, CLEAR, DEFAULT...: true when `id` is one of the
  // keypad's keys (it has changed the entry, so the value box repaints).
  std::function<bool(int)> press;
  // ACCEPT: checks and commits the entry; the keypad closes after it.
  std::function<void(platform::ui::Window)> accept;
};
// Runs a keypad modally over `owner`, centred on it, until ACCEPT or
// CANCEL (`accept_id`, `cancel_id`) closes it; returns the id that did.
int RunKeypad(const platform::ui::DialogTemplate& keypad, platform::ui::Window owner, int accept_id,
              int cancel_id, const KeypadHandlers& handlers);

// A heading over a grid, in dialog units.
platform::ui::DialogItem GridHeading(int id, int x, int y);

}  // namespace setup
