/*
 * Builds a keypad request by asking the setting editor for the preset's start bytes and passing
 * the caller's limits and default on unchecked.
 */
#include "shell/timer_request.h"

#include <cstdint>

#include "link/command_items.h"
#include "link/setting_editor.h"
#include "shell/shell_state.h"

namespace shell {

TimerEntryRequest TimerPresetRequest(dryer_link::Field preset, MinutesSeconds minimum,
                                     MinutesSeconds maximum, MinutesSeconds default_value) {
  TimerEntryRequest request;
  request.item = dryer_link::ItemFor(preset);
  std::uint8_t start[2] = {};
  dryer_link::ItemStartBytes(State().link, request.item, start);
  // Start bytes 5 and 30 give a current value of 5 minutes 30 seconds.
  request.current = {start[0], start[1]};
  request.minimum = minimum;
  request.maximum = maximum;
  request.default_value = default_value;
  return request;
}

}  // namespace shell
