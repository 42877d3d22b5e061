// Which SDL video driver the panel opens its display with. A panel PC boots
// to the console with no display server, where only SDL's KMS/DRM driver
// can draw; a development machine or a panel with a desktop has Wayland or
// X11. SDL's own order would try X11 and Wayland first and, on a console,
// report the last failure rather than the driver that should have worked, so
// the program chooses from its environment and says what it chose.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform::ui {

struct VideoDriverChoice {
  std::vector<std::string> drivers;  // SDL driver names, to try in this order
  std::string reason;                // why these, for the log line
};

// The drivers for an environment (`get_env` answers like std::getenv; an
// empty value counts as unset):
//  - SDL_VIDEODRIVER set: the user's drivers (a comma-separated list), only;
//  - WAYLAND_DISPLAY set: "wayland", then "x11" when DISPLAY is set too
//    (XWayland);
//  - only DISPLAY set: "x11";
//  - neither: "kmsdrm", the console.
VideoDriverChoice ChooseVideoDrivers(const std::function<const char*(const char*)>& get_env);

}  // namespace platform::ui
