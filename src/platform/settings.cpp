/*
 * Builds a Settings value in layers: built-in defaults, then environment variables, then
 * command-line options, each overwriting the one before. ParseCommonOptions returns the result
 * without storing it; SetSettings stores it, and CurrentSettings hands out copies. If
 * CurrentSettings comes first, it builds and keeps a value from defaults and environment alone.
 * SettingsEnvironment writes the same variables that ApplyEnvironment reads, which is how a
 * parent's settings reach a child.
 */
#include "platform/settings.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

#ifndef PANEL_DEFAULT_ROOT
#define PANEL_DEFAULT_ROOT "var/panel"
#endif
#ifndef PANEL_DEFAULT_USB
#define PANEL_DEFAULT_USB "var/usb"
#endif

namespace platform {
namespace {

constexpr const char* kDefaultCom1 = "/dev/ttyS0";
constexpr const char* kDefaultFileManager = "xdg-open";

std::string DefaultRoot() {
  return PANEL_DEFAULT_ROOT;
}
std::string DefaultUsb() {
  return PANEL_DEFAULT_USB;
}

// The match is exact and case-sensitive: "on" is true, while "On", "TRUE" and the empty string are
// false.
bool IsTrueWord(std::string_view value) {
  return value == "1" || value == "yes" || value == "true" || value == "on";
}

// The last part of a path, in lower case: the name the naming rule uses.
std::string ProgramName(std::string_view path) {
  const auto slash = path.rfind('/');
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  std::string name;
  // tolower() is undefined for negative values other than EOF, so a byte above 127 has to pass
  // through unsigned char first.
  for (char c : path) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // A path that is empty or ends in a slash leaves no name; the fallback keeps the channel suffix
  // from being empty.
  return name.empty() ? "program" : name;
}

// Changes only the fields whose variable is set, so `s` must already hold the defaults.
void ApplyEnvironment(Settings& s, const std::function<const char*(const char*)>& get_env,
                      std::string_view program_name) {
  auto take = [&](const char* name, std::string& field) {
    const char* value = get_env(name);
    // An empty variable counts as unset here. SettingsEnvironment writes "PANEL_AUTOMATION=" for a
    // program without a channel, and the automation test below likewise reads that as none.
    if (value != nullptr && *value != '\0') field = value;
  };
  take(kEnvPanelRoot, s.panel_root);
  take(kEnvUsbDir, s.usb_dir);
  take(kEnvCom1, s.com1_device);
  take(kEnvFileManager, s.file_manager);
  // The parent's own channel: this program serves one beside it.
  if (const char* parent = get_env(kEnvAutomation); parent != nullptr && *parent != '\0') {
    s.automation_socket = std::string(parent) + "." + ProgramName(program_name);
  }
  // Unlike the text fields, a variable that is set but empty does take effect: it turns headless
  // off, as "0" does.
  if (const char* value = get_env(kEnvHeadless); value != nullptr) {
    s.headless = IsTrueWord(value);
  }
}

// A relative folder is taken from the directory the program was started in,
// once, so that a child started elsewhere still finds the same folders.
void MakeFoldersAbsolute(Settings& s) {
  std::error_code ec;
  for (std::string* dir : {&s.panel_root, &s.usb_dir}) {
    // An empty path names no folder and stays empty.
    if (dir->empty()) continue;
    // Started in /srv, "var/panel" becomes "/srv/var/panel". The folder need not exist, and "."
    // and ".." are removed from the text alone, without following links. On an error the field
    // keeps its old text.
    std::filesystem::path absolute = std::filesystem::absolute(*dir, ec);
    if (!ec) *dir = absolute.lexically_normal().string();
  }
}

// Ties an option name to the Settings member it fills, so one loop handles both spellings of every
// option in the table. A new text option needs only a new row.
struct ValueOption {
  const char* name;
  std::string Settings::*field;
};

constexpr ValueOption kValueOptions[] = {
    {"--root", &Settings::panel_root},
    {"--usb", &Settings::usb_dir},
    {"--port", &Settings::com1_device},
    {"--file-manager", &Settings::file_manager},
    {"--automation", &Settings::automation_socket},
};

// Guards g_settings, which stays empty until the first call of CurrentSettings or SetSettings.
std::mutex g_mu;
std::optional<Settings> g_settings;

}  // namespace

// The automation channel stays empty and headless stays false, as the struct initialises them.
// Folders are returned as the build gave them, not yet made absolute.
Settings DefaultSettings() {
  Settings s;
  s.panel_root = DefaultRoot();
  s.usb_dir = DefaultUsb();
  s.com1_device = kDefaultCom1;
  s.file_manager = kDefaultFileManager;
  return s;
}

ParsedOptions ParseCommonOptions(const std::vector<std::string>& args,
                                 const std::function<const char*(const char*)>& get_env,
                                 std::string_view program_name) {
  ParsedOptions out;
  out.settings = DefaultSettings();
  // Must come before ApplyEnvironment, which builds the inherited channel's path from this name.
  if (program_name.empty() && !args.empty()) program_name = args[0];
  ApplyEnvironment(out.settings, get_env, program_name);

  bool options_ended = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_ended) {
      // Everything after "--" is kept for the program, even a word such as "--root"; the "--"
      // itself is dropped.
      out.rest.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on after --help, so the other fields are still filled in.
      out.help = true;
      continue;
    }
    if (arg == "--headless") {
      out.settings.headless = true;
      continue;
    }
    bool matched = false;
    for (const ValueOption& option : kValueOptions) {
      const std::string name = option.name;
      if (arg == name) {
        matched = true;
        // Only the last argument can lack a value. The field then keeps its default or environment
        // value, and the status reports the option.
        if (i + 1 >= args.size()) {
          out.status = Status(kErrorInvalidParameter, name + " needs a value");
        } else {
          // Stepping `i` consumes the value, so the outer loop does not parse it as an argument of
          // its own.
          out.settings.*option.field = args[++i];
        }
      } else if (arg.starts_with(name + "=")) {
        matched = true;
        // Only the name and the first "=" are cut off: "--root=/a=b" gives "/a=b", and "--root="
        // gives an empty value. "--rootfs" matches neither form and ends up in `rest`.
        out.settings.*option.field = arg.substr(name.size() + 1);
      }
      if (matched) break;
    }
    if (!matched) out.rest.push_back(arg);
  }
  // Runs last so that folders from any of the three layers are made absolute.
  MakeFoldersAbsolute(out.settings);
  return out;
}

ParsedOptions ParseCommonOptions(int argc, char** argv, std::string_view program_name) {
  std::vector<std::string> args(argv, argv + argc);
  return ParseCommonOptions(
      args, [](const char* name) { return std::getenv(name); }, program_name);
}

std::string CommonOptionsHelp() {
  // The help shows built-in defaults, not values taken from the environment.
  const Settings d = DefaultSettings();
  std::string text;
  text += "Common options (each overrides its environment variable):\n";
  text += "  --root DIR          panel file-system root \"\\\" (PANEL_ROOT; default " +
          d.panel_root + ")\n";
  text += "  --usb DIR           flash drive, seen as \"\\Hard Disk2\" and \"USB Storage\"\n";
  text += "                      (PANEL_USB; default " + d.usb_dir + ")\n";
  text += "  --port DEVICE       serial device used as \"COM1:\" (PANEL_COM1; default " +
          d.com1_device + ")\n";
  text += "  --file-manager CMD  program that opens folders for \\windows\\explorer.exe\n";
  text += "                      (PANEL_FILE_MANAGER; default " + d.file_manager + ")\n";
  text += "  --automation PATH   Unix socket of the automation channel, made with mode\n";
  text += "                      0600; only this user's processes may connect (default\n";
  text += "                      none; an inherited PANEL_AUTOMATION=P gives P.<name>)\n";
  text += "  --headless          draw into memory, no window (PANEL_HEADLESS=1/yes/true/on)\n";
  text += "  --help              this text\n";
  return text;
}

Settings CurrentSettings() {
  std::lock_guard lock(g_mu);
  // Built once under the lock. Later changes to the environment or the working directory have no
  // effect; only SetSettings replaces the value.
  if (!g_settings) {
    Settings s = DefaultSettings();
    ApplyEnvironment(
        s, [](const char* name) { return std::getenv(name); }, program_invocation_short_name);
    MakeFoldersAbsolute(s);
    g_settings = s;
  }
  return *g_settings;
}

void SetSettings(const Settings& settings) {
  std::lock_guard lock(g_mu);
  g_settings = settings;
}

// Headless is written as "0" rather than left out, so a child gets an explicit off.
std::vector<std::string> SettingsEnvironment(const Settings& s) {
  return {
      std::string(kEnvPanelRoot) + "=" + s.panel_root,
      std::string(kEnvUsbDir) + "=" + s.usb_dir,
      std::string(kEnvCom1) + "=" + s.com1_device,
      std::string(kEnvFileManager) + "=" + s.file_manager,
      std::string(kEnvAutomation) + "=" + s.automation_socket,
      std::string(kEnvHeadless) + "=" + (s.headless ? "1" : "0"),
  };
}

Status PrepareDefaultFolders(const Settings& settings) {
  namespace fs = std::filesystem;
  std::error_code ec;
  Status status;
  auto create = [&](const fs::path& folder) {
    std::error_code made;
    // create_directories also returns false when the folder already exists, so the error code
    // decides. Testing `status` keeps the first failure, while the second folder is still tried.
    if (!fs::create_directories(folder, made) && made && status) {
      status = ErrnoStatus(made.value(), folder.string());
    }
  };
  if (settings.panel_root == DefaultRoot() && !fs::exists(settings.panel_root, ec)) {
    create(fs::path(settings.panel_root) / "Hard Disk");
  }
  if (settings.usb_dir == DefaultUsb() && !fs::exists(settings.usb_dir, ec)) {
    create(settings.usb_dir);
  }
  return status;
}

}  // namespace platform
