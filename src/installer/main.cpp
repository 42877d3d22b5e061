// CopyTellanFiles: the installer and launcher ("TellanDryer.exe").
#include <iostream>

#include "installer/copy_tellan_files.h"
#include "platform/settings.h"
#include "platform/ui/ui_options.h"

namespace {

void PrintHelp() {
  std::cout << "Usage: CopyTellanFiles [options]\n\n"
               "The panel's start menu: starts the dryer program (Kickoff.exe), starts\n"
               "Nodeflash, copies a program set (a CAN_DRYER_Pnnn folder) from the flash drive\n"
               "given by --usb to the panel's disk, or leaves to the desktop.\n\n"
               "Options:\n"
            << platform::CommonOptionsHelp() << "  --help               this text\n";
}

}  // namespace

int main(int argc, char** argv) {
  platform::ParsedOptions options = platform::ParseCommonOptions(argc, argv, "CopyTellanFiles");
  // Help is looked at before the parse status, so a command line that asks for help gets the text
  // and exit code 0 even when another option is bad.
  if (options.help) {
    PrintHelp();
    return 0;
  }
  if (!options.status) {
    std::cerr << "CopyTellanFiles: " << options.status.message() << " (see --help)\n";
    return 2;
  }
  platform::SetSettings(options.settings);
  // A failure here is reported but doesn't end the program: the start menu still opens, so the
  // operator can reach its keys.
  if (const platform::Status prepared = platform::PrepareDefaultFolders(options.settings);
      !prepared) {
    std::cerr << "CopyTellanFiles: cannot create the panel folders under "
              << options.settings.panel_root << ": " << prepared << "\n";
  }
  const platform::ui::UiOptions ui_options = platform::ui::UiOptionsFrom(options.settings);
  platform::ui::ExportUiOptions(ui_options);
  // The exit code from here on is the one the start menu run returns; 2 is what this function
  // itself returns for bad options.
  return installer::RunCopyTellanFiles(ui_options);
}
