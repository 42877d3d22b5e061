// The command bar: a strip along the top of a window's client area with a
// few menus ("File", "Help"). Touching a menu title opens its menu over the
// screen; touching an item closes the menu and posts kCommand with the
// item's command to the bar's parent; touching anywhere else only closes it.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/window_handle.h"

namespace platform::ui {

struct MenuItem {
  std::u16string text;
  int command = 0;
};

struct Menu {
  std::u16string title;
  std::vector<MenuItem> items;
};

inline constexpr int kCommandBarHeight = 28;

// Creates the bar, visible, across the top of `parent`'s client area
// (kCommandBarHeight high); its control id is `id`. Null when `parent`
// is not a window.
Window CreateCommandBar(Window parent, std::vector<Menu> menus, int id = 0);

// The open menu of any command bar (its window), or a null handle.
Window OpenCommandMenu();

}  // namespace platform::ui
