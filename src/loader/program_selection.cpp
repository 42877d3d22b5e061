// The program selection window: the program sets on the disk, MOVE UP,
// MOVE DOWN and ACCEPT / EXIT.
#include "loader/nodeflash.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window.h"
#include "platform/utf.h"

namespace loader {

namespace {

constexpr int kSelectionTemplate = 105;

// Built on first use and kept for the rest of the run; each opening of the dialog shares it.
const ui::DialogTemplate& SelectionTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kSelectionTemplate;
    d.caption = u" SELECT DRYER PROGRAM...";
    d.width = 217;
    d.height = 154;
    d.items = {
        {ui::kListBoxClass, u"", kSelectionList, 7, 7, 127, 140},
        {ui::kButtonClass, u"MOVE UP", kSelectionUp, 142, 7, 68, 23},
        {ui::kButtonClass, u"MOVE DOWN", kSelectionDown, 142, 42, 68, 23},
        {ui::kButtonClass, u"ACCEPT / EXIT", kSelectionAccept, 142, 124, 68, 23},
    };
    return d;
  }();
  return t;
}

// The order matters: listing the folders may deselect a vanished one, and the firmware listing
// reads that result to decide whether to fill the inventory and flags.
void Rebuild() {
  Nodeflash& program = Program();
  const platform::PanelFs fs = platform::ProgramFs();
  ListProgramFolders(fs, program.state.programs);
  ListFirmwareFiles(fs, program.state.programs, program.state.upload.file_present);
}

void Move(ui::Window dialog, int step) {
  const ui::Window list = ui::GetControl(dialog, kSelectionList);
  const int at = ui::ListSelection(list) + step;
  // A step past either end is ignored rather than wrapped: with three entries and the last one
  // chosen, MOVE DOWN gives 3, which is not below the count.
  if (at >= 0 && at < ui::ListCount(list)) ui::ListSetSelection(list, at);
}

// Turns the highlighted row into the stored selection. The row number is valid only for the
// `folders` the list box was filled from, so the name is copied out before Rebuild replaces that
// list. If the folder has disappeared meanwhile, Rebuild deselects it. The dialog closes in either
// case.
void Accept(ui::Window dialog) {
  Nodeflash& program = Program();
  const ui::Window list = ui::GetControl(dialog, kSelectionList);
  const int at = ui::ListSelection(list);
  const auto& folders = program.state.programs.folders;
  if (at >= 0 && at < static_cast<int>(folders.size())) {
    program.state.programs.selected = true;
    program.state.programs.selected_name = folders[static_cast<std::size_t>(at)];
  }
  Rebuild();
  ui::EndDialog(dialog, kSelectionAccept);
}

bool SelectionProc(ui::Window dialog, const ui::Message& m) {
  switch (m.id) {
    case ui::MessageId::kInitDialog: {
      ui::CenterWindow(dialog, ui::GetOwner(dialog));
      // Runs before the list box is filled, so rows and `folders` have the same order and Accept
      // can use one index for both.
      Rebuild();
      const ui::Window list = ui::GetControl(dialog, kSelectionList);
      for (const std::string& name : Program().state.programs.folders) {
        ui::ListAdd(list, platform::Utf8ToUtf16(name));
      }
      const int selected = Program().state.programs.SelectedIndex();
      // With no earlier selection the first row is highlighted. This is only a proposal: the
      // program state changes when ACCEPT / EXIT is pressed.
      ui::ListSetSelection(list, selected < 0 ? 0 : selected);
      return true;
    }
    case ui::MessageId::kCommand:
      if (m.param1 == kSelectionUp) Move(dialog, -1);
      if (m.param1 == kSelectionDown) Move(dialog, 1);
      if (m.param1 == kSelectionAccept) Accept(dialog);
      return true;
    default:
      return false;
  }
}

}  // namespace

// Looks for folders before opening the dialog, which may already clear a selection whose folder is
// gone. With none found it starts the installer and destroys `owner`, so the caller must check
// that its window still exists before using it again.
void OpenProgramSelection(ui::Window owner) {
  ListProgramFolders(platform::ProgramFs(), Program().state.programs);
  if (Program().state.programs.folders.empty()) {
    ui::MessageBox(owner, u"No Dryer Installations found... Starting Nodeflash.",
                   u"NO DRYER FILES FOUND", {});
    StartInstaller();
    ui::DestroyWindow(owner);
    return;
  }
  ui::DialogBox(SelectionTemplate(), owner, SelectionProc);
}

}  // namespace loader
