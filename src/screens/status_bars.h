// The three strips round the main screen: the left status bar (clock, date
// and version, or the blinking airflow notice), the right status bar (the
// most urgent running state of the dryer in one line) and the button bar
// (a grey backdrop for the main buttons).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "look/palette.h"
#include "look/units.h"
#include "platform/draw/text.h"
#include "platform/ui/message.h"
#include "screens/status_lines.h"

namespace screens {

// What the right bar writes: one line, its colour, where and how large.
struct RightBarText {
  std::u16string text;
  look::Color color;
  unsigned align = platform::draw::kTextCenter;
  int height = 28;
  int weight = 700;
  friend bool operator==(const RightBarText&, const RightBarText&) = default;
};
// The first rule that applies; `blink_on` is the fast tick's blink phase.
RightBarText RightBarTextOf(const Snapshot& s, bool blink_on, look::Units units,
                            const Texts& texts);

// Whether the left bar shows the airflow notice instead of the clock.
bool AirflowTestingDisabled(const Snapshot& s);

platform::ui::LResult RightStatusBarProc(platform::ui::Window window,
                                         const platform::ui::Message& message);

struct LeftBarData {
  // What the bar showed at its last paint; a change of any repaints it.
  std::int64_t second = -1;
  bool blink_on = false;
  std::array<std::uint8_t, 6> airflow_bytes{};
};
platform::ui::LResult LeftStatusBarProc(platform::ui::Window window, LeftBarData& data,
                                        const platform::ui::Message& message);

// Its own watch: the shell's ticks do not repaint the left bar.
inline constexpr int kLeftBarTimerId = 0x1301;
inline constexpr int kLeftBarTimerMs = 100;

platform::ui::LResult ButtonBarProc(platform::ui::Window window,
                                    const platform::ui::Message& message);

}  // namespace screens
