// The command-line switches every program of this layer understands, and
// the rule by which a program started by another one finds its automation
// channel.
//
//   --headless          no window: frames stay in memory
//   --automation PATH   serve the automation channel on Unix socket PATH
//
// A program started by another finds its channel by the naming rule of
// platform/settings.h: PANEL_AUTOMATION=P inherited, no --automation of its
// own: it listens on "P.<its name in lower case>" and passes that on. The
// switches and variables are read by the one parser there
// (ParseCommonOptions), so PANEL_HEADLESS takes 1/yes/true/on here too.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/settings.h"
#include "platform/ui/automation.h"
#include "platform/ui/desktop.h"
#include "platform/ui/display.h"

namespace platform::ui {

struct UiOptions {
  bool headless = false;
  std::string automation_path;  // empty: no channel
};

// Reads the switches from `args` (the program's arguments without argv[0];
// others are left to the program) and, failing those, the inherited
// environment, as the rule above says.
UiOptions ParseUiOptions(std::span<const std::string_view> args, std::string_view program_name);
// The same from settings a program has parsed already.
UiOptions UiOptionsFrom(const Settings& settings);

// Puts the options into this process's environment for the programs it
// starts.
void ExportUiOptions(const UiOptions& options);

// Display, desktop and automation channel of one program, made on the GUI
// thread. When no window can be opened the program says so on stderr and
// runs headless.
class UiHost {
 public:
  UiHost(const UiOptions& options, const std::string& title);
  ~UiHost();
  Desktop& GetDesktop() { return *desktop_; }
  Display& GetDisplay() { return *display_; }

 private:
  std::unique_ptr<Display> display_;
  std::unique_ptr<Desktop> desktop_;
  std::unique_ptr<AutomationServer> automation_;
};

}  // namespace platform::ui
