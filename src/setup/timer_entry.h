// The timer keypad's working copy: minutes and seconds typed on two pads,
// each pad with a digit state that decides what the next digit does. The
// pads cap what a finger can produce (minutes at 249, seconds at 59), the
// range check on ACCEPT does the rest.
#pragma once

#include "shell/plug_ins.h"

namespace setup {

using shell::MinutesSeconds;

inline constexpr int kDeleteKey = 10;  // the pads' DELETE, after the digits 0 to 9

enum class TimerPad { kMinutes, kSeconds };

struct TimerEntry {
  MinutesSeconds value;
  int minutes_state = 0;  // 0 to 3
  int seconds_state = 0;  // 0 to 2
  // Set by the dialog's first key on either pad: that key replaces the
  // value the keypad opened with instead of adding to it.
  bool first_key = false;
};

// A new entry on the preset the keypad opens with.
TimerEntry StartTimerEntry(MinutesSeconds current);
// A digit (0 to 9) or kDeleteKey on one pad.
void PressTimerKey(TimerEntry& entry, TimerPad pad, int key);
// DEFAULT: the default value, with the digit states of its length.
void PressTimerDefault(TimerEntry& entry, MinutesSeconds default_value);
bool TimerInRange(MinutesSeconds value, MinutesSeconds minimum, MinutesSeconds maximum);

}  // namespace setup
