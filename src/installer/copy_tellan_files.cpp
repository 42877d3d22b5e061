/*
 * Holds the program-wide state and runs the installer from creating the start menu to the end of
 * its message loop.
 */
#include "installer/copy_tellan_files.h"

#include "platform/ui/message_loop.h"
#include "platform/ui/window.h"

namespace installer {

CopyTellanFiles& Program() {
  // The program-wide state lives until the process ends.
  static CopyTellanFiles program;
  return program;
}

int RunCopyTellanFiles(const ui::UiOptions& ui_options) {
  ui::UiHost host(ui_options, "CopyTellanFiles");
  if (!CreateStartMenu()) return 1;
  ui::InvalidateWindow(Program().start_menu, true);
  ui::UpdateWindow(Program().start_menu);
  const int code = ui::RunMessageLoop();
  CopyTellanFiles& program = Program();
  // Destroying a joinable std::thread calls std::terminate, so the worker must be joined before
  // the static state goes.
  if (program.stop) program.stop->Stop();
  if (program.worker.joinable()) program.worker.join();
  return code;
}

}  // namespace installer
