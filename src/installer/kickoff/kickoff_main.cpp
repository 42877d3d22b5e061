// Kickoff: the starter of the dryer program. Nodeflash and the installer
// run it by its panel path with an empty command line and end right after;
// all they rely on is that the dryer program comes up. It replaces itself
// with "Dryer.exe" under the disk prefix ("\Hard Disk\Dryer.exe" on an ICOP
// panel, "\Dryer.exe" on an AB panel), so nothing of the starter stays
// running beside the dryer.
//
// The starter is transparent: the dryer program gets the starter's own
// arguments and environment unchanged, so it reads the same panel settings
// and names its automation channel beside the channel of whoever started
// the starter ("P.dryer" under a parent serving P).
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <string>
#include <vector>

#include "common/disk_path.h"
#include "platform/panel_fs.h"
#include "platform/settings.h"
#include "platform/status.h"

namespace {

constexpr int kCannotStart = 1;
constexpr int kBadOptions = 2;

void PrintHelp() {
  std::cout << "Usage: Kickoff [options]\n\n"
               "Starts the dryer program \"Dryer.exe\" from the panel's disk (\\Hard Disk\\ when\n"
               "the panel root has that folder, else the root) in place of itself, handing it\n"
               "these arguments and the environment unchanged. Exits 1 with a message when the\n"
               "program is missing or cannot be run.\n\n"
               "Options (read only to find the panel root; the dryer program reads them too):\n"
            << platform::CommonOptionsHelp() << "  --help               this text\n";
}

// The host file of the dryer program, or why it cannot be run.
platform::Result<std::string> DryerProgram(const platform::PanelFs& fs,
                                           const std::string& panel_path) {
  auto host = fs.HostPath(panel_path);
  if (!host) return host.status();
  struct stat st;
  if (::stat(host->c_str(), &st) != 0) return platform::ErrnoStatus(errno, host->string());
  // A folder of that name is not a program (exec would say "permission
  // denied", which sends a person looking for the wrong fault).
  if (!S_ISREG(st.st_mode)) return platform::Status(platform::kErrorAccessDenied, "not a file");
  return host->string();
}

}  // namespace

int main(int argc, char** argv) {
  const platform::ParsedOptions options = platform::ParseCommonOptions(argc, argv, "Kickoff");
  if (options.help) {
    PrintHelp();
    return 0;
  }
  if (!options.status) {
    std::cerr << "Kickoff: " << options.status.message() << " (see --help)\n";
    return kBadOptions;
  }
  platform::SetSettings(options.settings);
  const platform::PanelFs fs = platform::ProgramFs();
  const std::string panel_path = common::DiskPath(fs, "Dryer.exe");
  auto program = DryerProgram(fs, panel_path);
  if (program) {
    std::vector<char*> args;
    args.push_back(program->data());
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    ::execv(program->c_str(), args.data());
    program = platform::ErrnoStatus(errno, *program);
  }
  // On an AB panel the disk prefix is empty; the message names the root.
  const std::string shown = panel_path.starts_with('\\') ? panel_path : "\\" + panel_path;
  std::cerr << "Kickoff: cannot start the dryer program " << shown << " ("
            << common::PanelTypeName(fs) << " panel, root " << options.settings.panel_root
            << "): " << program.status().message() << "\n";
  return kCannotStart;
}
