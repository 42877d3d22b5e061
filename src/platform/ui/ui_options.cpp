/*
 * Turns switches and the inherited environment into options, and builds a program's display,
 * desktop and automation channel from them. The desktop is made on the display and the channel on
 * the desktop, so the constructor goes up this chain and the destructor comes back down. The
 * options are exported last, for programs started afterwards.
 */
#include "platform/ui/ui_options.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/ui/headless_display.h"
#include "platform/ui/sdl_display.h"

namespace platform::ui {

UiOptions ParseUiOptions(std::span<const std::string_view> args, std::string_view program_name) {
  // The program name takes the first place, where argv[0] would stand, because args comes without
  // it.
  std::vector<std::string> all = {std::string(program_name)};
  all.insert(all.end(), args.begin(), args.end());
  return UiOptionsFrom(ParseCommonOptions(
                           all, [](const char* name) { return std::getenv(name); }, program_name)
                           .settings);
}

UiOptions UiOptionsFrom(const Settings& settings) {
  return {settings.headless, settings.automation_socket};
}

void ExportUiOptions(const UiOptions& options) {
  // An empty path or a false headless leaves the inherited variable alone; a set option overwrites
  // it.
  if (!options.automation_path.empty()) {
    setenv(kEnvAutomation, options.automation_path.c_str(), 1);
  }
  if (options.headless) setenv(kEnvHeadless, "1", 1);
}

UiHost::UiHost(const UiOptions& options, const std::string& title) {
  if (!options.headless) {
    auto sdl = std::make_unique<SdlDisplay>(title);
    if (sdl->Ok()) {
      // A panel at the console logs to the journal: say how it draws.
      std::fprintf(stderr, "%s: display on SDL video driver %s\n", title.c_str(),
                   sdl->Driver().c_str());
      display_ = std::move(sdl);
    } else {
      std::fprintf(stderr, "%s: no display (%s); running headless\n", title.c_str(),
                   sdl->Error().c_str());
    }
  }
  // Still empty when headless was asked for or when SDL failed; the desktop needs a display to
  // refer to either way.
  if (!display_) display_ = std::make_unique<HeadlessDisplay>();
  desktop_ = std::make_unique<Desktop>(*display_);
  if (!options.automation_path.empty()) {
    automation_ = std::make_unique<AutomationServer>(*desktop_, options.automation_path);
    if (!automation_->Listening()) {
      std::fprintf(stderr, "%s: automation channel: %s\n", title.c_str(),
                   automation_->Error().c_str());
    }
  }
  ExportUiOptions(options);
}

UiHost::~UiHost() {
  automation_.reset();  // its thread may be waiting on the desktop
  desktop_.reset();
  display_.reset();
}

}  // namespace platform::ui
