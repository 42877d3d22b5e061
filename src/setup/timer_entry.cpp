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

// A pad's digit rule: how many digits it takes, and the value below which
// its last digit is still taken.
struct PadRule {
  int digits;
  int last_digit_below;
};

// Seconds: the second digit only while the tens stay below 6 (no 75
// seconds). Minutes: the third digit only below 25, so the minutes fit the
// dryer's byte and stop at 249.
constexpr PadRule kSecondsRule{2, 6};
constexpr PadRule kMinutesRule{3, 25};

void PressPadKey(TimerEntry& entry, int& value, int& state, PadRule rule, int key) {
  if (key == kDeleteKey) {
    if (state == 0) FirstKey(entry, value);
    value /= 10;
    state = state > 0 ? state - 1 : 0;
    return;
  }
  if (state == 0) {
    FirstKey(entry, value);
    value = key;
    if (key != 0) state = 1;
    return;
  }
  if (state >= rule.digits) return;
  const bool last = state == rule.digits - 1;
  if (!last || value < rule.last_digit_below) value = value * 10 + key;
  ++state;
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
    PressPadKey(entry, entry.value.minutes, entry.minutes_state, kMinutesRule, key);
  } else {
    PressPadKey(entry, entry.value.seconds, entry.seconds_state, kSecondsRule, key);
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
