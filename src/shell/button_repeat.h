// Hold-to-repeat for the dialogs whose buttons step a value: while a button
// is held, its command goes to the dialog again every 100 ms once the
// dialog's delay has run out (about half a second).
#pragma once

#include <array>

namespace shell {

inline constexpr int kRepeatDelayTicks = 5;

struct RepeatDialog {
  int dialog_template;         // the dialog's resource number
  std::array<int, 8> buttons;  // in order of precedence; 0 ends the list
};

inline constexpr std::array<RepeatDialog, 3> kRepeatDialogs = {{
    {223, {1149, 1150, 1045, 1046, 1154, 1155, 1047, 1048}},  // moisture sensor calibration
    {166, {1047, 1046, 0, 0, 0, 0, 0, 0}},                    // meter roll speeds
    {226, {1171, 1172, 0, 0, 0, 0, 0, 0}},                    // unload bushels setup
}};

// One tenth tick of the engine: for each of the dialogs above that is open,
// visible and the innermost modal window, finds the first held button and
// counts the dialog's delay down or posts the command; with none held the
// delay goes back to 5.
void RepeatHeldButtons(std::array<int, 3>& delays);

}  // namespace shell
