// The ways out of the start menu: the dryer program through its starter,
// the firmware loader, the desktop; and the About window.
#include <cstdio>

#include "common/disk_path.h"
#include "installer/copy_tellan_files.h"
#include "platform/process.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"
#include "platform/utf.h"

namespace installer {

namespace {

// Starts disk prefix + `file`; a program that cannot start is told by
// panel type. The start menu closes either way.
void StartAndEnd(ui::Window owner, const std::string& file, const std::string& program_name) {
  // Both starters lie directly under the disk prefix, so the bare file name is enough here and
  // also serves in the message text.
  const std::string path = common::DiskPath(file);
  if (auto started = platform::StartProgram(path, ""); !started) {
    std::fprintf(stderr, "CopyTellanFiles: cannot start %s: %s\n", path.c_str(),
                 started.status().message().c_str());
    const std::string caption = " Could not execute " + program_name + " Program (" +
                                std::string(common::PanelTypeName()) + ")!       ";
    // The box is owned by the start menu, so it has to be shown before the menu is destroyed
    // below.
    ui::MessageBox(owner,
                   platform::Utf8ToUtf16("Make sure " + file +
                                         " file is properly installed in directory \"Hard "
                                         "Disk\"."),
                   platform::Utf8ToUtf16(caption), {});
  }
  // The start menu answers its destruction by posting the quit message, so this call also ends the
  // program's message loop.
  ui::DestroyWindow(owner);
}

}  // namespace

// Kickoff replaces itself with Dryer.exe. A failure seen here therefore means that the starter
// didn't run; a missing Dryer.exe is reported by Kickoff on its own error output.
void StartDryer(ui::Window owner) {
  StartAndEnd(owner, "Kickoff.exe", "Kickoff");
}

void StartNodeflash(ui::Window owner) {
  StartAndEnd(owner, "Nodeflash.exe", "Nodeflash");
}

void ExitToDesktop(ui::Window owner) {
  const int answer = ui::MessageBox(
      owner,
      u"Exit to windows? (Dryer Program will not Start.)\n \t\t\t\t\t\t\t\t\t\t  To start dryer "
      u"later, either: \n\t\t\t\t\t\t\t\t\t\t      1. Cycle power, or,\n "
      u"\t\t\t\t\t\t\t\t\t\t\t  2. Use Dryer Icon on desktop.",
      u" EXITING TO WINDOWS", {ui::MessageBoxButtons::kYesNo, ui::MessageBoxIcon::kExclamation});
  // No, or any answer other than Yes, leaves the start menu open and starts nothing.
  if (answer != ui::kIdYes) return;
  // Passed to the explorer as its argument: the hard disk folder where the panel has one,
  // otherwise the root.
  const char* folder = common::HasHardDisk() ? "\\hard disk\\" : "\\";
  // Unlike the two starters above, a failure here goes to the error output without a message box,
  // and the menu closes all the same.
  if (auto started = platform::StartProgram("\\windows\\explorer.exe", folder); !started) {
    std::fprintf(stderr, "CopyTellanFiles: cannot start the file explorer: %s\n",
                 started.status().message().c_str());
  }
  ui::DestroyWindow(owner);
}

void ShowAbout(ui::Window owner) {
  // Built on the first call and kept for later ones.
  static const ui::DialogTemplate about = [] {
    ui::DialogTemplate d;
    d.id = 103;
    d.caption = u"About CopyTellanFiles";
    d.width = 158;
    d.height = 55;
    d.items = {
        {ui::kStaticClass, u"Copy Dryer Files Ver 2.00", -1, 38, 10, 110, 10},
        {ui::kButtonClass, u"OK", ui::kIdOk, 55, 32, 48, 16},
    };
    return d;
  }();
  // The return value tells the dialog code whether the message was handled here. Centering waits
  // for the init message, when the dialog window exists.
  ui::DialogBox(about, owner, [](ui::Window dialog, const ui::Message& m) {
    if (m.id == ui::MessageId::kInitDialog) {
      ui::CenterWindow(dialog, ui::GetOwner(dialog));
      return true;
    }
    if (m.id == ui::MessageId::kCommand && m.param1 == ui::kIdOk) {
      ui::EndDialog(dialog, ui::kIdOk);
      return true;
    }
    return false;
  });
}

}  // namespace installer
