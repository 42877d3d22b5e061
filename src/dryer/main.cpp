// dryer: the operator-panel program.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "dryer/screen_table.h"
#include "platform/settings.h"
#include "platform/ui/ui_options.h"
#include "shell/startup.h"

namespace {

void PrintHelp() {
  std::cout << "Usage: dryer [options]\n\n"
               "The grain dryer's operator panel. It talks to the dryer's Display I/O node\n"
               "on the serial device given by --port (or PANEL_COM1), every 350 ms.\n\n"
               "Options:\n"
            << platform::CommonOptionsHelp() << "  --help               this text\n";
}

}  // namespace

int main(int argc, char** argv) {
  platform::ParsedOptions options = platform::ParseCommonOptions(argc, argv);
  if (options.help) {
    PrintHelp();
    return 0;
  }
  if (!options.error.empty()) {
    std::cerr << "dryer: " << options.error << " (see --help)\n";
    return 2;
  }
  if (!options.rest.empty()) {
    std::cerr << "dryer: unknown argument " << options.rest.front() << " (see --help)\n";
    return 2;
  }
  platform::SetSettings(options.settings);
  if (!platform::PrepareDefaultFolders(options.settings)) {
    std::cerr << "dryer: cannot create the panel folders under " << options.settings.panel_root
              << "\n";
  }

  // A channel named on the command line is used as given; one inherited
  // from the program that started this one follows the naming rule.
  bool automation_on_command_line = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (arg == "--automation" || arg.starts_with("--automation="))
      automation_on_command_line = true;
  }
  const std::vector<std::string_view> no_args;
  platform::ui::UiOptions ui_options = platform::ui::ParseUiOptions(no_args, shell::kProgramName);
  if (automation_on_command_line) ui_options.automation_path = options.settings.automation_socket;
  ui_options.headless = ui_options.headless || options.settings.headless;
  platform::ui::ExportUiOptions(ui_options);
  return shell::RunDryer(options.settings, ui_options, dryer::PanelPlugIns());
}
