// The panel on a headless desktop with the warnings' screens plugged in as
// the program plugs them, the English language folder installed.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window_class.h"
#include "shell/panel_fixture.h"
#include "warnings/history_plug_in.h"
#include "warnings/history_screen.h"
#include "warnings/shutdown_help.h"
#include "warnings/warning_window.h"

namespace warnings_test {

namespace ui = platform::ui;
namespace draw = platform::draw;

// SetUp only installs the language folder. A test calls StartPanel itself before it uses a window,
// then sets a shutdown and advances the clock so that the panel can react to it.
class WarningsPanel : public shell_test::PanelFixture {
 protected:
  void SetUp() override {
    shell_test::PanelFixture::SetUp();
    std::string error;
    ASSERT_TRUE(root_.InstallEnglish(&error)) << error;
  }

  // The plug-ins must be complete before Start, which takes them over by move.
  void StartPanel() {
    shell::PlugIns p;
    p.windows[shell::WindowId::kWarning] =
        ui::ServeWithData<warnings::WarningWindowData, warnings::WarningWindowProc>;
    p.dialogs[shell::ShellDialog::kShutdownHelp] = warnings::ServeShutdownHelp;
    p.dialogs[shell::ShellDialog::kShutdownHistory] = warnings::ServeHistoryScreen;
    p.shutdown_history = std::make_shared<warnings::PanelShutdownHistory>();
    Start(std::move(p));
  }

  ui::Window Warning() { return shell::WindowOf(shell::WindowId::kWarning); }

  // Writes the node and then the warning into the simulated link status; Shutdown(0, 0) clears the
  // shutdown again.
  void Shutdown(int node, int warning) {
    SetStatus(dryer_link::kShutdownNodeId, node);
    SetStatus(dryer_link::kShutdownWarningId, warning);
  }

  // The innermost modal dialog is the last on the stack; with none open the result is an empty
  // window.
  ui::Window TopDialog() {
    return H().Gui([] {
      const auto stack = ui::ModalStack();
      return stack.empty() ? ui::Window{} : stack.back();
    });
  }
  // Presses a button of the innermost dialog as its tap would.
  void Press(int id) {
    const ui::Window dialog = TopDialog();
    H().Start([dialog, id] { ui::SendCommand(dialog, id); });
  }
  // Goes through a tap at the control's centre, where Press sends the command straight to the
  // dialog.
  void TapControl(ui::Window parent, int id) {
    const draw::Point p = CentreOf(H().Gui([&] { return ui::GetControl(parent, id); }));
    H().Tap(p.x, p.y);
  }
  std::u16string ItemText(ui::Window dialog, int id, int row, int column = 0) {
    return H().Gui([&] { return ui::ListText(ui::GetControl(dialog, id), row, column); });
  }
  int ItemCount(ui::Window dialog, int id) {
    return H().Gui([&] { return ui::ListCount(ui::GetControl(dialog, id)); });
  }
};

// Pixels of `colour` within `box` of a screenshot.
inline int CountColour(const draw::Surface& shot, const draw::Rect& box, draw::Color colour) {
  // The right and bottom edges are excluded, so a box {105, 67, 120, 73} covers 15 by 6 pixels.
  // Only exact matches count; blended edge pixels of a text do not, so tests compare with a lower
  // bound rather than an exact number.
  int n = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) n += shot.At(x, y) == colour ? 1 : 0;
  }
  return n;
}

}  // namespace warnings_test
