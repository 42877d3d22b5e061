#include "platform/ui/ui_options.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/ui/headless_display.h"
#include "platform/ui/sdl_display.h"

namespace platform::ui {
namespace {

constexpr char kAutomationVariable[] = "PANEL_AUTOMATION";
constexpr char kHeadlessVariable[] = "PANEL_HEADLESS";

}  // namespace

UiOptions ParseUiOptions(std::span<const std::string_view> args, std::string_view program_name) {
  UiOptions options;
  bool from_command_line = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--headless") {
      options.headless = true;
    } else if (args[i] == "--automation" && i + 1 < args.size()) {
      options.automation_path = std::string(args[++i]);
      from_command_line = true;
    }
  }
  if (!from_command_line) {
    if (const char* inherited = std::getenv(kAutomationVariable); inherited && *inherited) {
      std::string name;
      for (char c : program_name)
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      options.automation_path = std::string(inherited) + "." + name;
    }
  }
  if (const char* headless = std::getenv(kHeadlessVariable); headless && *headless == '1') {
    options.headless = true;
  }
  return options;
}

void ExportUiOptions(const UiOptions& options) {
  if (!options.automation_path.empty()) {
    setenv(kAutomationVariable, options.automation_path.c_str(), 1);
  }
  if (options.headless) setenv(kHeadlessVariable, "1", 1);
}

UiHost::UiHost(const UiOptions& options, const std::string& title) {
  if (!options.headless) {
    auto sdl = std::make_unique<SdlDisplay>(title);
    if (sdl->Ok()) {
      display_ = std::move(sdl);
    } else {
      std::fprintf(stderr, "%s: no display (%s); running headless\n", title.c_str(),
                   sdl->Error().c_str());
    }
  }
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
