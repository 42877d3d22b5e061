// The panel program's entry: one instance per panel root, the main window,
// the panel settings, the window set, the dryer link, the three timers, the
// language configuration, and the message loop that turns the link's two
// requests into main-window commands.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "link/exchange_thread.h"
#include "platform/settings.h"
#include "platform/ui/ui_options.h"
#include "platform/ui/window_handle.h"
#include "shell/plug_ins.h"
#include "shell/shell_state.h"

namespace shell {

inline constexpr char kProgramName[] = "dryer";

// Opens the dryer link on the shared state; null when there is no link (the
// panel then runs on and shows the connection lost after about 10 s).
using LinkOpener = std::function<std::unique_ptr<dryer_link::DryerLink>(
    dryer_link::LinkState& state, dryer_link::ScreenHooks& hooks)>;

// What start-up made and the loop keeps.
struct Panel {
  platform::ui::Window main_window;
  std::unique_ptr<dryer_link::DryerLink> link;  // null: running without a link
};

// The start-up after the single-instance test, on the GUI thread of a
// running desktop: installs `state` and `plug_ins`, creates the main window
// (nothing when that fails), prepares the history volume, loads the panel
// settings from the program registry, creates the window set, opens the
// link, sets the reference grain temperature, starts the timers, opens the
// history, paints and raises the main window, marks `status_flags_a` as
// 0xA0 until the first frame and reads the language configuration.
std::optional<Panel> StartPanel(ShellState& state, PlugIns plug_ins, const LinkOpener& open_link);

// The step after every message of the loop: an open-meter-roll request
// becomes command 34822, then a defaults-switch prompt request (unless the
// prompt was dismissed) command 34823, each sent to the main window.
void ServeLinkRequests(ShellState& state);

// The message loop with the step above; returns the quit message's code.
int RunPanelLoop(ShellState& state);

// The whole program: 0 at once when another instance runs on the same panel
// root (that one is asked to come to the front), else the loop's code.
int RunDryer(const platform::Settings& settings, const platform::ui::UiOptions& ui_options,
             PlugIns plug_ins);

// Where the program registry lives for a panel root.
std::string RegistryFolder(const platform::Settings& settings);

}  // namespace shell
