/*
 * Blocks in a yes/no box over the main window and opens the data logger setup only on Yes; any
 * other answer returns with nothing changed.
 */
#include "shell/data_log_question.h"

#include "platform/ui/message_box.h"
#include "shell/main_window.h"
#include "shell/plug_ins.h"
#include "shell/window_set.h"

namespace shell {

namespace ui = platform::ui;

void AskDataLogNearFull() {
  const int answer =
      ui::MessageBox(MainWindow(), kDataLogWarningText, kDataLogWarningCaption,
                     {ui::MessageBoxButtons::kYesNo, ui::MessageBoxIcon::kExclamation});
  if (answer == ui::kIdYes) {
    OpenShellDialog(ShellDialog::kDataLoggerSetup, WindowOf(WindowId::kSetupSelection));
  }
}

}  // namespace shell
