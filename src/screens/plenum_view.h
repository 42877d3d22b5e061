// CUSTOM_VIEW_WINDOW: for each plenum its setpoint, its temperature in
// large figures and a one-line state of its burner, in one of five layouts
// by the dryer's fan/heater count.
#pragma once

#include "look/palette.h"
#include "look/units.h"
#include "platform/draw/canvas.h"
#include "platform/ui/message.h"
#include "screens/status_lines.h"

namespace screens {

// The number of plenums the layout shows (1, 2, 3, 4 or 6), 0 for none.
int PlenumLayout(const Snapshot& s);

// The state a lit burner shows ("BURNER ON").
inline constexpr int kBurnerOnText = 321;

struct BurnerState {
  int text = 0;  // string id
  look::Color color;
  friend bool operator==(const BurnerState&, const BurnerState&) = default;
};
// The state cascade of plenum `n` (1..6) in layout `layout`.
BurnerState BurnerStateOf(const Snapshot& s, int n, int layout);

int PlenumSetpoint(const Snapshot& s, int n);
// The setpoint in force that the view shows for plenum `n` in `layout`: the
// single plenum of a two-setpoint batch shows the second one while the
// dryer works to it.
int ShownSetpoint(const Snapshot& s, int n, int layout);
int PlenumTemperature(const Snapshot& s, int n);

void PaintPlenumView(platform::draw::Canvas& canvas, const Snapshot& s, look::Units units,
                     const Texts& texts);

platform::ui::LResult PlenumViewProc(platform::ui::Window window,
                                     const platform::ui::Message& message);

}  // namespace screens
