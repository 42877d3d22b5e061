// The settings every program of the panel shares: where the panel's disk and
// the flash drive live on this machine, which device is "COM1:", and how the
// screens run. Environment variables set them, command-line options override
// them, and a program started through the platform inherits them (they are
// written into its environment).
//
//   variable             option               default
//   PANEL_ROOT           --root DIR           <source tree>/var/panel
//   PANEL_USB            --usb DIR            <source tree>/var/usb
//   PANEL_COM1           --port DEVICE        /dev/ttyS0
//   PANEL_FILE_MANAGER   --file-manager CMD   xdg-open
//   PANEL_AUTOMATION     --automation PATH    (none: no automation channel)
//   PANEL_HEADLESS       --headless           off (variable: 1/yes/true/on)
//
// The automation channel of a program started by another: a program that
// finds PANEL_AUTOMATION=P in its environment and has no --automation of its
// own serves "P.<its name in lower case>", and that path is what it passes on
// to its own children in turn. So under a script driving CopyTellanFiles on
// /tmp/panel.sock, the Nodeflash it starts listens on
// /tmp/panel.sock.nodeflash, and a program Nodeflash started would listen on
// /tmp/panel.sock.nodeflash.<name>. `automation_socket` is always the
// program's own channel.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace platform {

struct Settings {
  // Host directory that stands for the panel's file-system root "\".
  std::string panel_root;
  // Host directory that stands for the flash drive ("\Hard Disk2" and
  // "USB Storage"); it may come and go, like a real mount point.
  std::string usb_dir;
  // Device path opened for the panel's "COM1:".
  std::string com1_device;
  // Command run for "\windows\explorer.exe"; split like a command line.
  std::string file_manager;
  // Unix socket path of this program's automation channel; empty: none.
  std::string automation_socket;
  // True: draw into memory only, with no window on a display.
  bool headless = false;

  friend bool operator==(const Settings&, const Settings&) = default;
};

// Environment variable names, also used to hand the settings to children.
inline constexpr const char* kEnvPanelRoot = "PANEL_ROOT";
inline constexpr const char* kEnvUsbDir = "PANEL_USB";
inline constexpr const char* kEnvCom1 = "PANEL_COM1";
inline constexpr const char* kEnvFileManager = "PANEL_FILE_MANAGER";
inline constexpr const char* kEnvAutomation = "PANEL_AUTOMATION";
inline constexpr const char* kEnvHeadless = "PANEL_HEADLESS";

// The built-in defaults (before environment and options).
Settings DefaultSettings();

struct ParsedOptions {
  Settings settings;
  // Arguments that are not common options, in their order (a program's own
  // words, such as the loader's start-up word).
  std::vector<std::string> rest;
  bool help = false;
  // kErrorInvalidParameter when an option was malformed (e.g. --root
  // without a value).
  Status status;
};

// Reads the environment through `get_env` (returns nullptr for unset), then
// applies the options of `args` (args[0] is the program and is skipped).
// Options take "--root DIR" or "--root=DIR"; "--" ends option parsing.
// `program_name` names the inherited automation channel (empty: the last
// part of args[0]).
ParsedOptions ParseCommonOptions(const std::vector<std::string>& args,
                                 const std::function<const char*(const char*)>& get_env,
                                 std::string_view program_name = {});
// The same from main()'s arguments and the process environment.
ParsedOptions ParseCommonOptions(int argc, char** argv, std::string_view program_name = {});

// A program's main() typically does:
//   ParsedOptions options = ParseCommonOptions(argc, argv);
//   if (options.help) { print CommonOptionsHelp(); return 0; }
//   SetSettings(options.settings);
// so that every later service (files, serial port, started programs) sees
// the same settings.

// Text for --help: one line per option with its variable and default.
std::string CommonOptionsHelp();

// The process-wide settings; DefaultSettings() overridden by the environment
// (the inherited automation channel named after the executable) until
// SetSettings() is called. Safe from any thread.
Settings CurrentSettings();
void SetSettings(const Settings& settings);

// "NAME=value" entries that carry `settings` to a child process.
std::vector<std::string> SettingsEnvironment(const Settings& settings);

// Creates the panel root (with its "Hard Disk" folder, so the development
// panel is an "ICOP" panel) and the flash-drive directory when the settings
// still name the built-in defaults and they are missing. A root chosen by the
// user is never created or changed.
Status PrepareDefaultFolders(const Settings& settings);

}  // namespace platform
