/*
 * Picks the SDL video drivers to try from environment variables read through get_env, so a caller
 * can supply an environment of its own. A driver list set by the user wins. Otherwise the
 * variables of the display servers decide, and the console driver is left when both are empty.
 */
#include "platform/ui/video_driver.h"

#include <string_view>

namespace platform::ui {
namespace {

std::string_view Value(const std::function<const char*(const char*)>& get_env, const char* name) {
  const char* value = get_env(name);
  return value ? std::string_view(value) : std::string_view();
}

std::string_view Trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// "wayland, ,x11" gives "wayland" and "x11": blanks around a name are cut and empty items are
// dropped.
std::vector<std::string> SplitList(std::string_view list) {
  std::vector<std::string> names;
  while (!list.empty()) {
    const auto comma = list.find(',');
    const std::string_view name = Trimmed(list.substr(0, comma));
    if (!name.empty()) names.emplace_back(name);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return names;
}

}  // namespace

VideoDriverChoice ChooseVideoDrivers(const std::function<const char*(const char*)>& get_env) {
  // A value of nothing but blanks and commas yields no names and so counts as unset.
  if (auto user = SplitList(Value(get_env, "SDL_VIDEODRIVER")); !user.empty()) {
    return {std::move(user), "SDL_VIDEODRIVER is set"};
  }
  const bool x11 = !Value(get_env, "DISPLAY").empty();
  if (!Value(get_env, "WAYLAND_DISPLAY").empty()) {
    if (x11) return {{"wayland", "x11"}, "WAYLAND_DISPLAY and DISPLAY are set"};
    return {{"wayland"}, "WAYLAND_DISPLAY is set"};
  }
  if (x11) return {{"x11"}, "DISPLAY is set"};
  return {{"kmsdrm"}, "neither WAYLAND_DISPLAY nor DISPLAY is set"};
}

}  // namespace platform::ui
