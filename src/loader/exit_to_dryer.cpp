// Leaving Nodeflash for the dryer program, or for the installer when no
// language is installed yet.
#include "common/disk_path.h"
#include "loader/nodeflash.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "platform/ui/message_box.h"
#include "platform/utf.h"

namespace loader {

namespace {

// The port must be free before the dryer program opens it.
constexpr int kPortReleaseMs = 2500;

}  // namespace

void StartInstaller() {
  const std::string installer = common::DiskPath("TellanDryer.exe");
  if (auto started = platform::StartProgram(installer, ""); !started) {
    std::fprintf(stderr, "Nodeflash: cannot start %s: %s\n", installer.c_str(),
                 started.status().message().c_str());
  }
}

void ExitToDryer(ui::Window owner) {
  Program().port.reset();
  platform::ProgramClock().Sleep(kPortReleaseMs);
  if (platform::ProgramFs().IsFolder(common::DiskPath("Languages"))) {
    if (!platform::StartProgram(common::DiskPath("Kickoff.exe"), "")) {
      const std::string caption =
          " Could not execute Dryer Program (" + std::string(common::PanelTypeName()) + ")!       ";
      ui::MessageBox(
          owner, u"Make sure Kickoff.exe file is properly installed in directory \"Hard Disk\".",
          platform::Utf8ToUtf16(caption), {});
    }
    return;
  }
  ui::MessageBox(owner,
                 u"A language must be installed first... Restarting system.  Select and install "
                 u"a language.",
                 u" MUST INSTALL LANGUAGE FIRST...", {});
  StartInstaller();
}

}  // namespace loader
