// The burner mode dialog (177): one group of three marks and a SELECT
// button per fan/heater, laid out as on the control panel (left column
// fan/heaters 3, 2, 1 from the top, right column 6, 5, 4).
#include <array>

#include "lang/string_table.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window.h"
#include "setup/burner_settings.h"
#include "setup/setup_dialog.h"
#include "shell/shell_state.h"

namespace setup {

namespace ui = platform::ui;

namespace {

constexpr int kBurnerModeTemplate = 177;
// The three ALL buttons must keep consecutive ids in the order of kMarkModes, because Command uses
// the distance from this id as an index.
constexpr int kAllHiLo = 1064;
constexpr int kAllOnOff = 1065;
constexpr int kAllAuto = 1066;
constexpr int kAccept = 1044;
constexpr int kCancel = 1063;

// Column and row are grid places, with row 0 at the top. `hi_lo` is the first of three consecutive
// ids, which the template, Mark and Command all count on.
struct FanHeaterGroup {
  int group;
  int select;
  int hi_lo;  // then ON / OFF and AUTO at the next two ids
  int column;
  int row;
};

// By fan/heater, 1 first.
constexpr std::array<FanHeaterGroup, kFanHeaters> kGroups = {{
    {1370, 1090, 1045, 0, 2},
    {1369, 1091, 1048, 0, 1},
    {1368, 1092, 1051, 0, 0},
    {1367, 1093, 1054, 1, 2},
    {1366, 1094, 1057, 1, 1},
    {1365, 1095, 1060, 1, 0},
}};

// Turns a mark's place, left to right, into its mode. A cast would not do: AUTO is the third mark,
// at index 2, but its stored value is 3.
constexpr std::array<BurnerMode, 3> kMarkModes = {BurnerMode::kHiLo, BurnerMode::kOnOff,
                                                  BurnerMode::kAuto};

const ui::DialogTemplate& BurnerModeTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kBurnerModeTemplate;
    d.caption = u"Select Burner Mode - 10";
    d.width = 310;
    d.height = 210;
    for (const FanHeaterGroup& g : kGroups) {
      // Grid place to dialog units: fan/heater 4, in column 1 and row 2, lands at x = 158, y =
      // 110.
      const int x = 5 + g.column * 153;
      const int y = 4 + g.row * 53;
      d.items.push_back(Group(g.group, u"", x, y, 147, 50));
      // ON / OFF is the longest label.
      constexpr int kLeft[] = {4, 47, 103};
      constexpr int kWidth[] = {42, 55, 42};
      for (int m = 0; m < 3; ++m) {
        // The checkboxes are only a display. Mark sets them from the working modes, and no code
        // here reads them back.
        d.items.push_back(
            Button(g.hi_lo + m, x + kLeft[m], y + 12, kWidth[m], 12, ui::kButtonCheckBox));
      }
      d.items.push_back(Button(g.select, x + 40, y + 28, 66, 17));
    }
    const auto button = [](int id, int x, int w) { return Button(id, x, 168, w, 34); };
    d.items.push_back(button(kAllHiLo, 5, 60));
    d.items.push_back(button(kAllOnOff, 69, 60));
    d.items.push_back(button(kAllAuto, 133, 60));
    d.items.push_back(button(kAccept, 200, 50));
    d.items.push_back(button(kCancel, 255, 50));
    return d;
  }();
  return t;
}

// Every press changes `modes` first and the checkboxes are then redrawn from it. The working modes
// reach the request slots only through Accept.
struct BurnerModeDialog {
  BurnerModes modes{shell::State().link};

  void SetTexts(ui::Window dialog) {
    ui::SetWindowText(dialog, lang::GetText(22));
    for (int n = 1; n <= kFanHeaters; ++n) {
      // The strings run against the fan/heater numbers: fan/heater 1 takes string 28 and
      // fan/heater 6 takes 23.
      const FanHeaterGroup& g = kGroups[n - 1];
      // Strings 23 to 28 name the groups 1365 to 1370, fan/heater 6 first.
      ui::SetItemText(dialog, g.group, lang::GetText(23 + (6 - n)));
      for (int m = 0; m < 3; ++m) ui::SetItemText(dialog, g.hi_lo + m, lang::GetText(32 + m));
      ui::SetItemText(dialog, g.select, lang::GetText(20));
    }
    ui::SetItemText(dialog, kAllHiLo, lang::GetText(29));
    ui::SetItemText(dialog, kAllOnOff, lang::GetText(30));
    ui::SetItemText(dialog, kAllAuto, lang::GetText(31));
    ui::SetItemText(dialog, kCancel, lang::GetText(10));
    ui::SetItemText(dialog, kAccept, lang::GetText(4));
  }

  // Sets all 18 marks, not just the changed one, so choosing a mode also clears the mark it
  // replaces. A mode of kNone equals no entry of kMarkModes and leaves its three marks empty.
  void Mark(ui::Window dialog) {
    for (int n = 1; n <= kFanHeaters; ++n) {
      for (int m = 0; m < 3; ++m) {
        ui::CheckItem(dialog, kGroups[n - 1].hi_lo + m, modes.Mode(n) == kMarkModes[m]);
      }
    }
  }

  void Command(ui::Window dialog, int id) {
    switch (id) {
      case kAllHiLo:
      case kAllOnOff:
      case kAllAuto:
        // Id 1066 is two past kAllHiLo and so picks index 2, AUTO.
        modes.SetAll(kMarkModes[id - kAllHiLo]);
        break;
      case kAccept:
        modes.Accept();
        ui::EndDialog(dialog, id);
        return;
      case kCancel:
        // Leaves without Accept, so the working modes are dropped with the dialog object and no
        // item is sent.
        ui::EndDialog(dialog, id);
        return;
      default:
        // Finds the group an id belongs to. For example, 1058 lies in fan/heater 5's range of 1057
        // to 1059, and its offset of 1 means ON / OFF.
        for (int n = 1; n <= kFanHeaters; ++n) {
          const FanHeaterGroup& g = kGroups[n - 1];
          if (id == g.select) modes.Select(n);
          if (id >= g.hi_lo && id < g.hi_lo + 3) modes.Press(n, kMarkModes[id - g.hi_lo]);
        }
        break;
    }
    // Needed after each change, since the marks follow `modes` only when they are set here. Accept
    // and cancel have returned by now.
    Mark(dialog);
  }

  // Takes no canvas because the dialog draws nothing of its own; its controls show everything.
  void Paint(ui::Window dialog) {
    SetTexts(dialog);
    Mark(dialog);
  }
};

}  // namespace

// The working modes live in this local object, so they last for one opening of the dialog.
int ServeBurnerMode(const shell::DialogRequest& request) {
  BurnerModeDialog dialog;
  return RunDialog(BurnerModeTemplate(), request.owner, dialog);
}

}  // namespace setup
