#include "setup/timer_entry.h"

namespace setup {

namespace {

// What a pad's state 0 does first: the dialog's first key clears the value.
void FirstKey(TimerEntry& entry, int& value) {
  if (!entry.first_key) {
    entry.first_key = true;
    value = 0;
  }
}

void PressSecondsKey(TimerEntry& entry, int key) {
  int& seconds = entry.value.seconds;
  int& state = entry.seconds_state;
  if (key == kDeleteKey) {
    if (state == 0) FirstKey(entry, seconds);
    seconds /= 10;
    state = state > 0 ? state - 1 : 0;
    return;
  }
  switch (state) {
    case 0:
      FirstKey(entry, seconds);
      seconds = key;
      if (key != 0) state = 1;
      break;
    case 1:
      // A second digit only while the tens stay below 6: no 75 seconds.
      if (seconds < 6) seconds = seconds * 10 + key;
      state = 2;
      break;
    default:
      break;
  }
}

void PressMinutesKey(TimerEntry& entry, int key) {
  int& minutes = entry.value.minutes;
  int& state = entry.minutes_state;
  if (key == kDeleteKey) {
    if (state == 0) FirstKey(entry, minutes);
    minutes /= 10;
    state = state > 0 ? state - 1 : 0;
    return;
  }
  switch (state) {
    case 0:
      FirstKey(entry, minutes);
      minutes = key;
      if (key != 0) state = 1;
      break;
    case 1:
      minutes = minutes * 10 + key;
      state = 2;
      break;
    case 2:
      // A third digit only below 25, so the minutes fit the dryer's byte
      // and stop at 249.
      if (minutes < 25) minutes = minutes * 10 + key;
      state = 3;
      break;
    default:
      break;
  }
}

}  // namespace

TimerEntry StartTimerEntry(MinutesSeconds current) {
  TimerEntry entry;
  entry.value = current;
  return entry;
}

void PressTimerKey(TimerEntry& entry, TimerPad pad, int key) {
  if (key < 0 || key > kDeleteKey) return;
  if (pad == TimerPad::kMinutes) {
    PressMinutesKey(entry, key);
  } else {
    PressSecondsKey(entry, key);
  }
}

void PressTimerDefault(TimerEntry& entry, MinutesSeconds default_value) {
  entry.value = default_value;
  const int minutes = default_value.minutes;
  entry.minutes_state = minutes >= 100 ? 3 : minutes >= 10 ? 2 : 1;
  entry.seconds_state = default_value.seconds >= 10 ? 1 : 0;
}

bool TimerInRange(MinutesSeconds value, MinutesSeconds minimum, MinutesSeconds maximum) {
  const int total = value.TotalSeconds();
  return total >= minimum.TotalSeconds() && total <= maximum.TotalSeconds();
}

}  // namespace setup
