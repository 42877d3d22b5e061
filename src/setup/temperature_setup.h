// The temperature selection screen (TEMP_SELECT_WINDOW): a plenum pane and
// a grain pane whose buttons open the temperature keypad for one setpoint
// each; which buttons show depends on the fan/heater count and the drying
// mode.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "link/status_frame.h"
#include "platform/draw/geometry.h"
#include "platform/ui/message.h"
#include "platform/ui/window_handle.h"
#include "shell/plug_ins.h"

namespace setup {

enum class SetpointPane : std::uint8_t { kPlenum, kGrain };

// Which drying modes a button belongs to.
enum class SetpointMode : std::uint8_t {
  kSingle,   // one setpoint per plenum (or the grain)
  kHighLow,  // the moisture-control batch mode's high and low setpoints
};

struct SetpointLimits {
  int minimum, maximum, default_value;  // degrees Fahrenheit
};

struct SetpointButton {
  int control_id;
  int picture;
  SetpointPane pane;
  platform::draw::Rect rect;  // in its pane
  dryer_link::Field field;
  int index;  // element of `field`
  platform::draw::Point value_at;
  int needs_count;  // lowest `fh_count_code` that has this plenum
  SetpointMode mode;
  SetpointLimits limits;
  int plenum;  // 1 to 6; 0 for the grain
};

inline constexpr SetpointLimits kPlenumLimits{50, 250, 180};
inline constexpr SetpointLimits kGrainLimits{50, 160, 105};      // `temp_sp`
inline constexpr SetpointLimits kGrainHighLimits{50, 180, 120};  // `temp_sp_2`
inline constexpr SetpointLimits kGrainLowLimits{50, 180, 105};   // `temp_sp_3`

inline constexpr int kGrainButton = 34854;
inline constexpr int kTempScreenExit = 34837;

namespace detail {
constexpr platform::draw::Rect Box(int x, int y, int w, int h) {
  return platform::draw::Rect::FromSize(x, y, w, h);
}
}  // namespace detail

// The plenum buttons' low setpoints are the two words of `mc_setpoints`:
// element 0 (offsets 258, 259) for plenum 2, element 1 (260, 261) for
// plenum 1.
inline constexpr std::array<SetpointButton, 13> kSetpointButtons = {{
    {34853,
     17,
     SetpointPane::kPlenum,
     detail::Box(3, 135, 180, 50),
     dryer_link::kPlenumSp1,
     0,
     {180, 140},
     0,
     SetpointMode::kSingle,
     kPlenumLimits,
     1},
    {34852,
     16,
     SetpointPane::kPlenum,
     detail::Box(3, 70, 180, 50),
     dryer_link::kPlenumSp2,
     0,
     {180, 75},
     1,
     SetpointMode::kSingle,
     kPlenumLimits,
     2},
    {34851,
     15,
     SetpointPane::kPlenum,
     detail::Box(3, 5, 180, 50),
     dryer_link::kPlenumSp3,
     0,
     {180, 10},
     2,
     SetpointMode::kSingle,
     kPlenumLimits,
     3},
    {34850,
     14,
     SetpointPane::kPlenum,
     detail::Box(323, 135, 180, 50),
     dryer_link::kPlenumSp4,
     0,
     {500, 140},
     3,
     SetpointMode::kSingle,
     kPlenumLimits,
     4},
    {34849,
     13,
     SetpointPane::kPlenum,
     detail::Box(323, 70, 180, 50),
     dryer_link::kPlenumSp5,
     0,
     {500, 75},
     4,
     SetpointMode::kSingle,
     kPlenumLimits,
     5},
    {34848,
     12,
     SetpointPane::kPlenum,
     detail::Box(323, 5, 180, 50),
     dryer_link::kPlenumSp6,
     0,
     {500, 10},
     4,
     SetpointMode::kSingle,
     kPlenumLimits,
     6},
    {36970,
     19,
     SetpointPane::kPlenum,
     detail::Box(3, 70, 180, 50),
     dryer_link::kPlenumSp1,
     0,
     {180, 75},
     0,
     SetpointMode::kHighLow,
     kPlenumLimits,
     1},
    {36969,
     20,
     SetpointPane::kPlenum,
     detail::Box(3, 135, 180, 50),
     dryer_link::kMcSetpoints,
     1,
     {180, 140},
     0,
     SetpointMode::kHighLow,
     kPlenumLimits,
     1},
    {36972,
     71,
     SetpointPane::kPlenum,
     detail::Box(323, 70, 180, 50),
     dryer_link::kPlenumSp2,
     0,
     {500, 75},
     1,
     SetpointMode::kHighLow,
     kPlenumLimits,
     2},
    {36971,
     70,
     SetpointPane::kPlenum,
     detail::Box(323, 135, 180, 50),
     dryer_link::kMcSetpoints,
     0,
     {500, 140},
     1,
     SetpointMode::kHighLow,
     kPlenumLimits,
     2},
    {kGrainButton,
     18,
     SetpointPane::kGrain,
     detail::Box(3, 35, 200, 50),
     dryer_link::kTempSp,
     0,
     {200, 42},
     0,
     SetpointMode::kSingle,
     kGrainLimits,
     0},
    {36966,
     21,
     SetpointPane::kGrain,
     detail::Box(3, 25, 127, 25),
     dryer_link::kTempSp2,
     0,
     {200, 25},
     0,
     SetpointMode::kHighLow,
     kGrainHighLimits,
     0},
    {36967,
     22,
     SetpointPane::kGrain,
     detail::Box(3, 75, 127, 25),
     dryer_link::kTempSp3,
     0,
     {200, 75},
     0,
     SetpointMode::kHighLow,
     kGrainLowLimits,
     0},
}};

// What a button edits with the dryer in its present state: in drying mode
// 3 the grain button edits `temp_sp_2` with that setpoint's limits.
struct EditedSetpoint {
  dryer_link::Field field;
  int index;
  SetpointLimits limits;
};
EditedSetpoint EditedBy(const SetpointButton& button, std::uint8_t drying_mode);

// The keypad request for a button: limits, default, item, and the value the
// setting editor starts from.
shell::TemperatureEntryRequest SetpointRequest(const SetpointButton& button,
                                               std::uint8_t drying_mode);

// The procedure of TEMP_SELECT_WINDOW.
platform::ui::LResult TempScreenProc(platform::ui::Window window,
                                     const platform::ui::Message& message);

}  // namespace setup

namespace setup {

// What the button rules read from the status copy.
struct SetpointView {
  std::uint8_t drying_mode = 0;
  std::uint8_t fh_count_code = 0;
  std::uint8_t mc_mode_flags = 0;
  std::uint8_t dryer_type_switches = 0;
};
SetpointView ViewOf(const dryer_link::StatusSnapshot& status);

// Whether a button shows; nothing when the drying mode leaves it as it is.
std::optional<bool> SetpointButtonShown(const SetpointButton& button, const SetpointView& view);
// Whether a shown button's value is drawn beside it.
bool SetpointValueShown(const SetpointButton& button, const SetpointView& view);

}  // namespace setup
