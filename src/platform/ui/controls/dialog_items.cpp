/*
 * Reads and changes a dialog's controls by id, looking the control up anew on each call and
 * passing it to the general window and button calls. Numbers travel as the control's text, so
 * GetItemNumber has to parse whatever that text holds.
 */
#include <limits>
#include <string>

#include "platform/ui/controls/control_calls.h"
#include "platform/ui/window.h"

namespace platform::ui {

void SetItemText(Window dialog, int id, std::u16string_view text) {
  SetWindowText(GetControl(dialog, id), text);
}

std::u16string GetItemText(Window dialog, int id) {
  return GetWindowText(GetControl(dialog, id));
}

void SetItemNumber(Window dialog, int id, int value) {
  const std::string digits = std::to_string(value);
  SetItemText(dialog, id, std::u16string(digits.begin(), digits.end()));
}

int GetItemNumber(Window dialog, int id, bool* ok) {
  // Set to false up front so that each early return reports failure; only the last step sets it to
  // true.
  if (ok) *ok = false;
  const std::u16string text = GetItemText(dialog, id);
  std::size_t i = text.find_first_not_of(u' ');
  // One past the last non-blank: " -42 " gives i = 1 and end = 4. For blank text npos + 1 wraps to
  // 0, and the next check returns before end is used.
  const std::size_t end = text.find_last_not_of(u' ') + 1;
  if (i == std::u16string::npos) return 0;
  const bool negative = text[i] == u'-';
  if (negative) ++i;
  // A minus sign with no digits after it is not a number.
  if (i == end) return 0;
  long long value = 0;
  for (; i < end; ++i) {
    if (text[i] < u'0' || text[i] > u'9') return 0;
    value = value * 10 + (text[i] - u'0');
    // One past int's largest value is still an int when negative.
    if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return 0;
  }
  if (negative) value = -value;
  // With a 32-bit int, 2147483648 gets through the loop but is accepted only as -2147483648.
  if (value > std::numeric_limits<int>::max()) return 0;
  if (ok) *ok = true;
  return static_cast<int>(value);
}

void CheckItem(Window dialog, int id, bool checked) {
  CheckButton(GetControl(dialog, id), checked);
}

bool IsItemChecked(Window dialog, int id) {
  return IsButtonChecked(GetControl(dialog, id));
}

void CheckRadioButton(Window dialog, int first, int last, int id) {
  for (Window item : GetChildren(dialog)) {
    const int item_id = GetControlId(item);
    // Items outside the range keep their state, so one dialog can hold several radio groups with
    // separate id ranges.
    if (item_id >= first && item_id <= last) CheckButton(item, item_id == id);
  }
}

void ShowItem(Window dialog, int id, bool show) {
  ShowWindow(GetControl(dialog, id), show);
}

void EnableItem(Window dialog, int id, bool enable) {
  EnableWindow(GetControl(dialog, id), enable);
}

}  // namespace platform::ui
