// The auto-start window (AUTO_START_CONFIG_WINDOW): the grain the dryer is
// about to dry and the two moisture values it aims at, chosen on two pages,
// then INITIATE (ask the dryer to start itself) or EXIT (send only the
// grain). It also runs the setup menu's auto-start opening sequence, which
// the menu hands it as command kCmdOpenAutoStart.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/draw/geometry.h"
#include "platform/draw/surface.h"
#include "platform/ui/message.h"
#include "platform/ui/window_handle.h"

namespace autostart {

// The grains by index (the value sent in `auto_start_aux`): the command id
// of the grain's picture button, its place (100 x 40) and its picture.
struct Grain {
  int index;
  int id;
  platform::draw::Point at;
  int picture;
};

inline constexpr std::array<Grain, 12> kGrains = {{
    {0, 37018, {180, 20}, 578},    // Corn
    {1, 37019, {180, 70}, 579},    // Soy Beans
    {2, 37020, {180, 120}, 580},   // Wheat
    {3, 37021, {180, 170}, 581},   // Barley
    {4, 37022, {180, 220}, 582},   // Rice
    {5, 37023, {180, 270}, 583},   // Canola
    {6, 37024, {330, 20}, 584},    // Flax
    {7, 37025, {330, 70}, 585},    // Hemp
    {8, 37026, {330, 120}, 586},   // Milo
    {9, 37027, {330, 170}, 587},   // Pistachios
    {10, 37028, {330, 220}, 588},  // Rye
    {11, 37029, {330, 270}, 589},  // Oats
}};

// The window's other buttons.
inline constexpr int kGrainSelectButton = 37014;
inline constexpr int kMoistureSettingsButton = 37017;
inline constexpr int kInitiateButton = 37038;
inline constexpr int kExitButton = 37012;
inline constexpr int kContinueUpperButton = 37042;  // the auto-start moisture
inline constexpr int kContinueLowerButton = 37043;  // the moisture setpoint

enum class AutoStartPage : std::uint8_t { kNone, kGrain, kMoisture };

// Which page a button belongs to; kNone for the buttons always shown.
AutoStartPage PageOfButton(int id);

// The top-left corner of the 10 x 10 red circle beside grain `index`.
platform::draw::Point GrainMarker(int index);

// "15.5%": tenths of a percent as the moisture page shows them.
std::u16string PageMoistureText(int tenths);

struct AutoStartWindowData {
  AutoStartPage page = AutoStartPage::kNone;
  // The button pictures, held from creation to destruction.
  std::array<std::shared_ptr<const platform::draw::Surface>, 18> pictures;
};

platform::ui::LResult AutoStartWindowProc(platform::ui::Window window, AutoStartWindowData& data,
                                          const platform::ui::Message& message);

// The setup menu's auto-start command: the switch notice while auto-start
// is not active, then the status window when the dryer reports it active,
// the refusal while the dryer runs, else this window over the dryer screens.
void OpenAutoStart();

}  // namespace autostart
