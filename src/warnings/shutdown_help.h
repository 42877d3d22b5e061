// The shutdown help dialog: the picture of one warning of one node, the
// steps of its help text in a list, and CLOSE. Opened by the warning
// window's WARNING_HELP for the live shutdown and by the history's Show
// Help File for a stored one; the tenth tick closes one opened from the
// warning window when the shutdown clears.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/window_handle.h"
#include "shell/plug_ins.h"
#include "warnings/shutdown_history.h"

namespace warnings {

inline constexpr int kShutdownHelpTemplate = 169;
inline constexpr int kHelpClose = 1224;
inline constexpr int kHelpList = 1225;
inline constexpr std::u16string_view kNoHelpText = u"NO TEXT FILE AVAILABLE.";

// The picture shown for `shown` (the pair the dialog was opened for): the
// Main I/O's warning 5 is an animation of the four common pictures, chosen
// by `animation_phase` (0..6; the last picture holds for phases 3 to 6);
// every other pair has a picture of its own, the Fan/Heaters 2..7 sharing
// node 2's.
std::string HelpPicturePath(HelpPair shown, int animation_phase);
// The help text of `shown`.
std::string HelpTextPath(HelpPair shown);

// The list entries of a help text file (UTF-16 little-endian after a
// two-byte mark; CR LF lines; a TAB widened to four spaces; at most 16384
// bytes read, 999 characters kept per line); nothing when it cannot be read.
std::optional<std::vector<std::u16string>> ReadWarningHelpLines(std::string_view panel_path);

// Opens the dialog modally over `owner` for `shown`; its result.
int OpenShutdownHelp(platform::ui::Window owner, HelpPair shown);
// For the live shutdown pair of the status copy (WARNING_HELP).
int OpenLiveShutdownHelp(platform::ui::Window owner);
// The screen table's server of the dialog: the live pair over the owner.
int ServeShutdownHelp(const shell::DialogRequest& request);

}  // namespace warnings
