// The upload window: the upload log, the node list and EXIT. The upload
// starts as the window opens; the tick runs it.
#include "common/node_numbers.h"
#include "loader/link_protocol.h"
#include "loader/nodeflash.h"
#include "loader/upload_sequence.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"
#include "platform/utf.h"

namespace loader {

namespace {

constexpr int kUploadTemplate = 107;

const ui::DialogTemplate& UploadTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kUploadTemplate;
    d.caption = u" UPLOAD PROGRESS...";
    d.width = 333;
    d.height = 236;
    d.items = {
        {ui::kListBoxClass, u"", kUploadLog, 7, 7, 222, 222},
        {ui::kListBoxClass, u"", kUploadNodeList, 245, 7, 81, 147},
        {ui::kButtonClass, u"START UPLOAD", kUploadStart, 244, 163, 82, 27, 0},
        {ui::kButtonClass, u"EXIT", kUploadExit, 245, 202, 81, 27},
    };
    return d;
  }();
  return t;
}

// Leaving while a node is erased and not yet closed leaves that node with
// no program: the operator confirms, and the link is closed on the way out.
bool ConfirmLeave(ui::Window dialog) {
  Nodeflash& program = Program();
  if (!NodeErasedInProgress(program.state)) return true;
  const std::string node(common::NodeName(program.state.upload.active_node));
  const int answer = ui::MessageBox(
      dialog,
      platform::Utf8ToUtf16("The flash of " + node +
                            " has been erased and is not yet programmed. Leaving now leaves " +
                            node + " without a program. Leave anyway?"),
      u" UPLOAD NOT FINISHED", {ui::MessageBoxButtons::kYesNo, ui::MessageBoxIcon::kExclamation});
  if (answer != ui::kIdYes) return false;
  LinkState& link = program.state.link;
  SendCloseLink(link, program.view, link.link_node);
  TransmitRequest(link, program.view, program.port.get());
  return true;
}

bool UploadProc(ui::Window dialog, const ui::Message& m) {
  Nodeflash& program = Program();
  switch (m.id) {
    case ui::MessageId::kInitDialog: {
      ui::CenterWindow(dialog, ui::GetOwner(dialog));
      program.view.upload = dialog;
      const ui::Window nodes = ui::GetControl(dialog, kUploadNodeList);
      for (const std::string& line : UploadNodeList(program.state.upload)) {
        ui::ListAdd(nodes, platform::Utf8ToUtf16(line));
      }
      ui::EnableItem(dialog, kUploadStart, false);
      StartUpload(program.state, program.view);
      return true;
    }
    case ui::MessageId::kCommand:
      if (m.param1 == kUploadExit && ConfirmLeave(dialog)) {
        StopUpload(program.state);
        ui::EnableItem(dialog, kUploadStart, true);
        ui::EndDialog(dialog, kUploadExit);
      }
      return true;
    default:
      return false;
  }
}

}  // namespace

void OpenUploadWindow(ui::Window owner) {
  Nodeflash& program = Program();
  const platform::PanelFs fs = platform::ProgramFs();
  // The set may have changed on the disk since it was chosen.
  ListProgramFolders(fs, program.state.programs);
  ListFirmwareFiles(fs, program.state.programs, program.state.upload.file_present);
  if (!program.state.programs.selected) return;
  OpenWarningWindow(owner);
  ui::DialogBox(UploadTemplate(), owner, UploadProc);
  program.view.upload = {};
  StopUpload(program.state);
}

}  // namespace loader
