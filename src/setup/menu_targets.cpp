/*
 * Decides which dialog a setup menu button opens, and opens it. A control id leads to a button row
 * through MenuButtonOf, DialogOfButton turns that row and the dryer's status into a dialog number,
 * and OpenMenuDialog looks the number up and calls its opener. The number 0 means no dialog and
 * has no row, so the last step answers it with false.
 */
#include "setup/menu_targets.h"

#include "setup/option_dialogs.h"
#include "shell/plug_ins.h"

namespace setup {

namespace f = dryer_link;
namespace ui = platform::ui;

namespace {

// The setup dialogs are served through the shell's dialog servers, so the
// program's screen table says in one place which of them are built.
template <shell::ShellDialog D>
void OpenShell(ui::Window menu) {
  // D is a template argument so that each instance is a plain function fitting DialogOpener, which
  // has no parameter for a dialog number.
  shell::OpenShellDialog(D, menu);
}

// The one-choice option dialogs live in this folder and open directly.
template <int (*Open)(ui::Window)>
void OpenOption(ui::Window menu) {
  // Drops the dialog's result, because a DialogOpener returns nothing.
  Open(menu);
}

}  // namespace

// The size is part of the type declared in the header, so a new row needs the 18 raised in both
// places.
const std::array<MenuDialog, 18> kMenuDialogs = {{
    {512, "drying mode selection", OpenShell<shell::ShellDialog::kDryingModeSelection>},
    {kContinuousFlowSetup, "continuous flow setup",
     OpenShell<shell::ShellDialog::kContinuousFlowSetup>},
    {kStagedBatchSetup, "staged batch setup", OpenShell<shell::ShellDialog::kStagedBatchSetup>},
    {kFiveSpeedSetup, "five-speed moisture control setup",
     OpenShell<shell::ShellDialog::kFiveSpeedSetup>},
    {513, "unload parameters", OpenShell<shell::ShellDialog::kUnloadParameters>},
    {514, "plenum temperature manager", OpenShell<shell::ShellDialog::kPlenumManager>},
    {177, "burner mode", OpenShell<shell::ShellDialog::kBurnerMode>},
    {223, "moisture sensor calibration", OpenShell<shell::ShellDialog::kSensorCalibration>},
    {168, "system diagnostics", OpenShell<shell::ShellDialog::kDiagnostics>},
    {170, "burner differential", OpenShell<shell::ShellDialog::kBurnerDifferential>},
    {598, "metering roll reverse option", OpenOption<OpenMeteringRollReverse>},
    {226, "unload bushels setup", OpenShell<shell::ShellDialog::kBushelsSetup>},
    {199, "time and date", OpenShell<shell::ShellDialog::kTimeAndDate>},
    {597, "units of measure", OpenOption<OpenUnitsDialog>},
    {164, "hardware setup", OpenShell<shell::ShellDialog::kHardwareSetup>},
    {258, "data logger setup (served by the logs)",
     OpenShell<shell::ShellDialog::kDataLoggerSetup>},
    {479, "user settings", OpenOption<OpenUserSettings>},
    {599, "batch counter reset", OpenShell<shell::ShellDialog::kBatchCounterReset>},
}};

int DialogOfButton(const MenuButton& button, const f::StatusSnapshot& s) {
  if (button.action != MenuAction::kOpenDialog) return 0;
  switch (button.id) {
    // Chosen from the status on each call: the dialog in the button's row is ignored, and a mode
    // other than continuous flow gets the staged batch setup.
    case kMoistureSetupButton:
      return s.Byte(f::kDryingMode) == f::kContinuousFlow ? kContinuousFlowSetup
                                                          : kStagedBatchSetup;
    case kBurnerModeButton:
      return (s.Byte(f::kDryerTypeSwitches) & f::kTypeQxSeries) != 0 ? 0 : button.dialog;
    default:
      return button.dialog;
  }
}

const MenuDialog* MenuDialogOf(int number) {
  for (const MenuDialog& d : kMenuDialogs) {
    if (d.number == number) return &d;
  }
  return nullptr;
}

bool OpenMenuDialog(int number, ui::Window menu) {
  const MenuDialog* d = MenuDialogOf(number);
  // False covers both an unknown number and a row with a null opener.
  if (!d || !d->open) return false;
  d->open(menu);
  return true;
}

const MenuButton* MenuButtonOf(int id) {
  // The tables hold 9 and 12 buttons and so differ in type; spans let one loop search both.
  for (std::span<const MenuButton> table : {std::span<const MenuButton>(kSetupMenuButtons),
                                            std::span<const MenuButton>(kExtendedMenuButtons)}) {
    for (const MenuButton& b : table) {
      if (b.id == id) return &b;
    }
  }
  return nullptr;
}

}  // namespace setup
