// The two setup menus: `SETUP_SELECTION_WINDOW` behind the SETUP button and
// `EXTENDED_SETUP_SELECTION_WINDOW_NEW` behind its extended-setup button.
// Full-screen windows of picture buttons (menu_targets.h), each button
// opening one setup screen; the menus decide from the status copy which
// buttons the operator may see, and the setup menu's EXIT brings the main
// display back.
#pragma once

#include <memory>
#include <vector>

#include "lang/picture_slots.h"
#include "platform/draw/surface.h"
#include "platform/ui/message.h"
#include "platform/ui/window_handle.h"

namespace setup {

// What a menu window holds from its creation to its destruction: one
// picture slot per catalogue picture of its buttons (a language change
// reloads them) and the built-in language picture.
struct MenuData {
  std::vector<std::unique_ptr<lang::PictureSlot>> slots;
  std::shared_ptr<const platform::draw::Surface> language_picture;
};

platform::ui::LResult SetupMenuProc(platform::ui::Window window, MenuData& data,
                                    const platform::ui::Message& message);
platform::ui::LResult ExtendedMenuProc(platform::ui::Window window, MenuData& data,
                                       const platform::ui::Message& message);

// The setup menu's EXIT: hides the menus, refreshes the requested
// `mc_config` from the dryer (unless it is on its way) and brings the main
// display back.
void LeaveSetupMenu();

}  // namespace setup
