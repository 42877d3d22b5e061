/*
 * Runs the modal dialog that picks the graph's horizontal zoom. Opening it ticks the mark of the
 * current setting; clicks only move the tick, and nothing is stored until ACCEPT. ACCEPT reads the
 * tick back, updates the shared panel settings, saves the value to the registry, redraws the graph
 * and closes. The index z ties together a mark, its button, its text and the stored scale.
 */
#include "logs/graph_setup_dialog.h"

#include <algorithm>

#include "lang/string_table.h"
#include "logs/graph_log.h"
#include "logs/graph_window.h"
#include "platform/registry.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window.h"
#include "shell/panel_settings.h"
#include "shell/shell_state.h"

namespace logs {

namespace ui = platform::ui;

namespace {

shell::PanelSettings& Settings() {
  return shell::State().panel_settings;
}

const ui::DialogTemplate& SetupTemplate() {
  static const ui::DialogTemplate t = [] {
    constexpr std::uint32_t kVisible = ui::kStyleVisible;
    ui::DialogTemplate d;
    d.id = kGraphSetupTemplate;
    d.caption = u"GRAPH SETUP - 25";
    d.width = 150;
    d.height = 128;
    for (int z = 0; z < 4; ++z) {
      const int y = 8 + z * 22;
      d.items.push_back(
          {ui::kButtonClass, u"", kZoomMarkIds[z], 12, y + 3, 14, 12, kVisible | ui::kButtonRadio});
      d.items.push_back({ui::kButtonClass, u"", kZoomButtonIds[z], 32, y, 106, 18, kVisible});
    }
    d.items.push_back({ui::kButtonClass, u"ACCEPT", kGraphSetupAccept, 40, 100, 70, 20, kVisible});
    return d;
  }();
  return t;
}

// The last zoom needs no test: if none of the first three marks is ticked, the answer is 3.
int TickedZoom(ui::Window dialog) {
  for (int z = 0; z < 3; ++z) {
    if (ui::IsItemChecked(dialog, kZoomMarkIds[z])) return z;
  }
  return 3;
}

bool SetupProc(ui::Window dialog, const ui::Message& m) {
  switch (m.id) {
    case ui::MessageId::kInitDialog: {
      ui::CenterWindow(dialog, ui::GetOwner(dialog));
      ui::SetWindowText(dialog, lang::GetText(453));
      for (int z = 0; z < 4; ++z)
        ui::SetItemText(dialog, kZoomButtonIds[z], lang::GetText(454 + z));
      ui::SetItemText(dialog, kGraphSetupAccept, lang::GetText(4));
      // The stored number indexes a four-entry array, so a value above 3 is held to 3.
      const int zoom = std::min<int>(Settings().graph_horizontal_scale, kMaxScale);
      ui::CheckRadioButton(dialog, kZoomMarkIds[0], kZoomMarkIds[3], kZoomMarkIds[zoom]);
      return true;
    }
    case ui::MessageId::kCommand:
      for (int z = 0; z < 4; ++z) {
        // The button ids are not in sequence, so z is found by comparing each entry in turn.
        if (m.param1 == kZoomButtonIds[z] || m.param1 == kZoomMarkIds[z]) {
          ui::CheckRadioButton(dialog, kZoomMarkIds[0], kZoomMarkIds[3], kZoomMarkIds[z]);
          return true;
        }
      }
      if (m.param1 == kGraphSetupAccept) {
        // The tick is read before EndDialog, while the marks still exist, and the setting changes
        // first because the save below passes it on.
        Settings().graph_horizontal_scale = static_cast<std::uint8_t>(TickedZoom(dialog));
        shell::SavePanelSetting(platform::ProgramRegistry(), shell::kGraphHorizontalScale,
                                Settings().graph_horizontal_scale);
        RedrawGraphWindow();
        ui::EndDialog(dialog, kGraphSetupAccept);
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace

int ServeGraphSetup(const shell::DialogRequest& request) {
  return ui::DialogBox(SetupTemplate(), request.owner, SetupProc);
}

}  // namespace logs
