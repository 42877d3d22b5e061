// Nodeflash: the node firmware loader.
#include <iostream>
#include <string>

#include "loader/nodeflash.h"
#include "platform/settings.h"
#include "platform/ui/ui_options.h"

namespace {

// The shared options supply their own help lines, so only --help is spelled out here. The text
// goes to standard output, while errors in main go to standard error.
void PrintHelp() {
  std::cout
      << "Usage: Nodeflash [options] [WORD]\n\n"
         "Scans the dryer's node network and uploads node firmware from a program set\n"
         "(a CAN_DRYER_Pnnn folder) through the Display I/O node on the serial device given by\n"
         "--port (or PANEL_COM1). WORD, one of MAIN_IO_MISSING, DISPLAY_IO_MISSING,\n"
         "NO_FAN_HEATER_PRESENT, INVALID_FH_ADDRESS, CONFLICTING_FH_ADDRESS or\n"
         "DIFFERING_SW_VERSIONS, starts a network scan at once.\n\n"
         "Options:\n"
      << platform::CommonOptionsHelp() << "  --help               this text\n";
}

}  // namespace

int main(int argc, char** argv) {
  platform::ParsedOptions options = platform::ParseCommonOptions(argc, argv, "Nodeflash");
  // Tested before the status, so help wins if both are set.
  if (options.help) {
    PrintHelp();
    return 0;
  }
  if (!options.status) {
    std::cerr << "Nodeflash: " << options.status.message() << " (see --help)\n";
    return 2;
  }
  // The command line is the start-up word, whole.
  std::string word;
  // Joins the remaining arguments with single spaces: A and B give "A B", and no arguments leave
  // the word empty.
  for (const std::string& part : options.rest) word += (word.empty() ? "" : " ") + part;
  platform::SetSettings(options.settings);
  // A failure here is reported but does not stop the program, so RunNodeflash must not count on
  // the folders being there. A bad command line, by contrast, has already ended it with code 2.
  if (const platform::Status prepared = platform::PrepareDefaultFolders(options.settings);
      !prepared) {
    std::cerr << "Nodeflash: cannot create the panel folders under " << options.settings.panel_root
              << ": " << prepared << "\n";
  }
  const platform::ui::UiOptions ui_options = platform::ui::UiOptionsFrom(options.settings);
  platform::ui::ExportUiOptions(ui_options);
  return loader::RunNodeflash(options.settings, ui_options, std::move(word));
}
