// Starting other programs, the way the panel starts them: a program named by
// its panel path and one command-line string, no shell, not waited for. The
// started program is detached (its own session; it outlives us and never
// becomes our zombie) and inherits the platform settings through its
// environment.
//
// Our Linux programs keep the panel's ".exe" names ("\Hard Disk\Kickoff.exe"
// is an executable file of that name under the panel root). The panel's file
// explorer "\windows\explorer.exe" is served by the settings' file-manager
// command instead, given the host path of the folder named on the command
// line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/panel_fs.h"
#include "platform/settings.h"
#include "platform/status.h"

namespace platform {

// Starts `panel_path` with `command_line` on the program's file system and
// settings; gives the started process's id. A program that cannot be started
// is reported at once: kErrorFileNotFound when it is missing,
// kErrorAccessDenied when it is not a runnable file or its path is refused.
Result<int> StartProgram(std::string_view panel_path, std::string_view command_line);
Result<int> StartProgram(const PanelFs& fs, const Settings& settings, std::string_view panel_path,
                         std::string_view command_line);

// Splits a command line into arguments without a shell:
//  - blanks (space, tab) separate arguments;
//  - double quotes group: "\hard disk\x" is one argument, the quotes dropped;
//  - inside quotes, two double quotes stand for one literal quote;
//  - a backslash is always an ordinary character (panel paths are full of
//    them, and "\hard disk\" must keep its last one);
//  - "" alone is an empty argument.
std::vector<std::string> SplitCommandLine(std::string_view command_line);

// True for the panel's file explorer path (any case, either separator).
bool IsFileExplorerPath(std::string_view panel_path);

}  // namespace platform
