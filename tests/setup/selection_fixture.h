// The panel on a headless desktop (tests/shell's fixture) with the
// keypads and the timer and temperature selections plugged in, and the
// operator's moves on them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "link/command_items.h"
#include "link/setting_editor.h"
#include "setup/temperature_keypad.h"
#include "setup/temperature_setup.h"
#include "setup/timer_keypad.h"
#include "setup/timer_setup.h"
#include "shell/panel_fixture.h"

namespace setup_test {

namespace ui = platform::ui;
namespace draw = platform::draw;

class SelectionFixture : public shell_test::PanelFixture {
 protected:
  // The panel with the English language folder, so that screens show their
  // texts.
  void Start() {
    ASSERT_TRUE(root_.InstallEnglish());
    shell::PlugIns plug_ins;
    plug_ins.windows[shell::WindowId::kTimerSelect] = setup::TimerScreenProc;
    plug_ins.windows[shell::WindowId::kTempSelect] = setup::TempScreenProc;
    plug_ins.dialogs[shell::ShellDialog::kTimerKeypad] = setup::ServeTimerKeypad;
    plug_ins.dialogs[shell::ShellDialog::kTemperatureKeypad] = setup::ServeTemperatureKeypad;
    PanelFixture::Start(std::move(plug_ins));
  }

  void MainCommand(int command) {
    H().Gui([command] { ui::SendCommand(shell::MainWindow(), command); });
  }

  // The control `id` of the innermost dialog, else of any window of the
  // screen (the panes' buttons).
  ui::Window Control(int id) {
    return H().Gui([id] {
      const std::vector<ui::Window> stack = ui::ModalStack();
      if (!stack.empty()) return ui::GetControl(stack.back(), id);
      for (ui::Window top : ui::TopLevelWindows()) {
        if (ui::Window found = Find(top, id)) return found;
      }
      return ui::Window{};
    });
  }
  // The operator's finger on control `id`.
  void Tap(int id) {
    const ui::Window control = Control(id);
    ASSERT_TRUE(control) << "no control " << id;
    const draw::Point p = CentreOf(control);
    H().Tap(p.x, p.y);
  }
  void TapAll(const std::vector<int>& ids) {
    for (int id : ids) Tap(id);
  }
  bool Shown(int id) {
    const ui::Window control = Control(id);
    return control && Visible(control);
  }

  std::array<std::uint8_t, 2> Requested(int item) {
    const int from = dryer_link::Item(item).from;
    return {state_.link.requested.Get(from), state_.link.requested.Get(from + 1)};
  }
  bool Pending(int item) { return state_.link.pending.AnySet(item); }

  // The out-of-range box, if one is open: answered, and its text returned.
  std::u16string AnswerBox() {
    ui::MessageBoxInfo info;
    if (!OpenBox(info)) return {};
    Answer(u"OK");
    H().Settle();
    return info.text;
  }

 private:
  static ui::Window Find(ui::Window parent, int id) {
    for (ui::Window child : ui::GetChildren(parent)) {
      if (ui::GetControlId(child) == id) return child;
      if (ui::Window found = Find(child, id)) return found;
    }
    return {};
  }
};

}  // namespace setup_test
