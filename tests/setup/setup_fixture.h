// The panel with the setup screens plugged in, on a headless desktop with a
// virtual clock, touched as an operator would: tap a button of a menu or
// of the open dialog.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../shell/panel_fixture.h"
#include "link/command_items.h"
#include "link/setting_editor.h"
#include "platform/ui/controls/control_calls.h"
#include "setup/batch_counter_reset.h"
#include "setup/continuous_flow_setup.h"
#include "setup/drying_mode_dialog.h"
#include "setup/hardware_setup.h"
#include "setup/language_selection.h"
#include "setup/plenum_manager.h"
#include "setup/setup_menus.h"
#include "setup/staged_batch_setup.h"
#include "setup/switch_notice.h"
#include "setup/temperature_keypad.h"
#include "setup/timer_keypad.h"
#include "setup/unload_parameters.h"

namespace setup_test {

namespace ui = platform::ui;
namespace f = dryer_link;
using shell::WindowId;

// Command items of the drying mode and moisture control settings.
constexpr int kDryingModeItem = 6;
constexpr int kMcStateItem = 51;
constexpr int kMcConfigItem = 62;
constexpr int kMcModeFlagsItem = 75;
constexpr int kPanelOptionsItem = 78;
constexpr int kDryingSetupItem = 80;   // batch maximum time
constexpr int kDryingSetup2Item = 81;  // maximum grain temperature

// The items of the next command message by frame offset.
using shell_test::NextMessage;

class SetupFixture : public shell_test::PanelFixture {
 protected:
  // `more` adds a test's own plug-ins to the setup screens.
  void StartPanel(const std::function<void(shell::PlugIns&)>& more = {}) {
    setup::ResetUnloadRateWarning();
    shell::PlugIns p;
    p.windows[WindowId::kSetupSelection] = ui::ServeWithData<setup::MenuData, setup::SetupMenuProc>;
    p.windows[WindowId::kExtendedSetupSelection] =
        ui::ServeWithData<setup::MenuData, setup::ExtendedMenuProc>;
    p.dialogs[shell::ShellDialog::kAutoStartSwitchNotice] = setup::ServeSwitchNotice;
    p.dialogs[shell::ShellDialog::kBatchCounterReset] = setup::ServeBatchCounterReset;
    p.dialogs[shell::ShellDialog::kLanguageSelection] = setup::ServeLanguageSelection;
    p.dialogs[shell::ShellDialog::kHardwareSetup] = setup::ServeHardwareSetup;
    p.dialogs[shell::ShellDialog::kUnloadParameters] = setup::ServeUnloadParameters;
    p.dialogs[shell::ShellDialog::kPlenumManager] = setup::ServePlenumManager;
    p.dialogs[shell::ShellDialog::kDryingModeSelection] = setup::ServeDryingModeSelection;
    p.dialogs[shell::ShellDialog::kContinuousFlowSetup] = setup::ServeContinuousFlowSetup;
    p.dialogs[shell::ShellDialog::kStagedBatchSetup] = setup::ServeStagedBatchSetup;
    p.dialogs[shell::ShellDialog::kTimerKeypad] = setup::ServeTimerKeypad;
    p.dialogs[shell::ShellDialog::kTemperatureKeypad] = setup::ServeTemperatureKeypad;
    if (more) more(p);
    Start(std::move(p));
  }

  // The setup menu as SETUP shows it.
  void OpenSetupMenu() {
    H().Gui([] { ui::SendCommand(shell::MainWindow(), shell::kCmdSetup); });
    H().Settle();
  }
  void OpenExtendedMenu() {
    OpenSetupMenu();
    Press(36977);
  }

  // The innermost open dialog, else the visible menu.
  ui::Window Surface() {
    return H().Gui([] {
      const auto stack = ui::ModalStack();
      if (!stack.empty()) return stack.back();
      const ui::Window setup = shell::WindowOf(WindowId::kSetupSelection);
      return ui::IsWindowVisible(setup) ? setup
                                        : shell::WindowOf(WindowId::kExtendedSetupSelection);
    });
  }
  ui::Window Control(int id) {
    const ui::Window surface = Surface();
    return H().Gui([surface, id] { return ui::GetControl(surface, id); });
  }
  // Taps control `id` of the innermost dialog or the visible menu.
  void Press(int id) {
    const ui::Window control = Control(id);
    ASSERT_FALSE(control.IsNull()) << "no control " << id;
    ASSERT_TRUE(Visible(control)) << "control " << id << " is hidden";
    const platform::draw::Point p = CentreOf(control);
    H().Tap(p.x, p.y);
  }
  bool ControlVisible(ui::Window surface, int id) {
    return H().Gui([surface, id] { return ui::IsWindowVisible(ui::GetControl(surface, id)); });
  }
  std::u16string ItemText(int id) {
    const ui::Window surface = Surface();
    return H().Gui([surface, id] { return ui::GetItemText(surface, id); });
  }
  bool ItemChecked(int id) {
    const ui::Window surface = Surface();
    return H().Gui([surface, id] { return ui::IsItemChecked(surface, id); });
  }
  bool ItemEnabled(int id) {
    const ui::Window control = Control(id);
    return H().Gui([control] { return ui::IsWindowEnabled(control); });
  }

  bool Pending(int item) { return state_.link.pending.AnySet(item); }
  int Requested(int offset) { return state_.link.requested.Get(offset); }
};

}  // namespace setup_test
