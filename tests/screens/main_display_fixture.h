// The dryer screens in the running shell, headless on the virtual clock:
// the shell started with the screens' procedures, and the view selection's
// buttons pressed as an operator would.
#pragma once

#include <gtest/gtest.h>

#include "link/setting_editor.h"
#include "screens/dryer_picture.h"
#include "screens/plenum_view.h"
#include "screens/status_bars.h"
#include "screens/unload_status.h"
#include "screens/view_selection.h"
#include "shell/panel_fixture.h"

namespace screens_test {

namespace ui = platform::ui;
namespace f = dryer_link;
using shell::WindowId;

inline shell::PlugIns ScreensPlugIns() {
  shell::PlugIns p;
  p.windows[WindowId::kDryerPicture] =
      ui::ServeWithData<screens::DryerPictureData, screens::DryerPictureProc>;
  p.windows[WindowId::kViewSelection] =
      ui::ServeWithData<screens::ViewSelectionData, screens::ViewSelectionProc>;
  p.windows[WindowId::kCustomView] = screens::PlenumViewProc;
  p.windows[WindowId::kUnloadStatus] = screens::UnloadStatusProc;
  p.windows[WindowId::kDryerLeftStatusBar] =
      ui::ServeWithData<screens::LeftBarData, screens::LeftStatusBarProc>;
  p.windows[WindowId::kDryerRightStatusBar] = screens::RightStatusBarProc;
  return p;
}

class MainDisplayTest : public shell_test::PanelFixture {
 protected:
  int BoxesOpen() {
    return H().Gui([] { return static_cast<int>(ui::ModalStack().size()); });
  }
  void Click(int id) {
    H().Start([id] { ui::SendCommand(shell::WindowOf(WindowId::kViewSelection), id); });
    H().Settle();
  }
  std::uint8_t RequestedPanelOptions() {
    return static_cast<std::uint8_t>(f::StartValue(state_.link, f::kPanelOptions));
  }
  bool PanelOptionsPending() { return state_.link.pending.IsSet(f::ItemFor(f::kPanelOptions)); }

  // The state block of a second start of the program.
  shell::ShellState restarted_;
};

}  // namespace screens_test
