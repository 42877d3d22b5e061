// The network scan window: the scan list, SCAN AGAIN and EXIT.
#include "loader/nodeflash.h"
#include "loader/scan_report.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window.h"

namespace loader {

namespace {

constexpr int kScanTemplate = 104;

const ui::DialogTemplate& ScanTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kScanTemplate;
    d.caption = u" SCANNING NETWORK...";
    d.width = 349;
    d.height = 229;
    d.items = {
        {ui::kListBoxClass, u"", kScanList, 7, 7, 277, 215},
        {ui::kButtonClass, u"SCAN AGAIN", kScanAgain, 288, 166, 54, 23},
        {ui::kButtonClass, u"EXIT", kScanExit, 289, 199, 53, 23},
    };
    return d;
  }();
  return t;
}

bool ScanProc(ui::Window dialog, const ui::Message& m) {
  Nodeflash& program = Program();
  switch (m.id) {
    case ui::MessageId::kInitDialog:
      ui::CenterWindow(dialog, ui::GetOwner(dialog));
      program.view.scan = dialog;
      StartScan(program.state, program.view,
                program.auto_scan ? std::string_view(program.startup_word) : std::string_view());
      // The word asks for one scan only.
      program.auto_scan = false;
      return true;
    case ui::MessageId::kCommand:
      if (m.param1 == kScanAgain) StartScan(program.state, program.view, {});
      if (m.param1 == kScanExit) ui::EndDialog(dialog, kScanExit);
      return true;
    default:
      return false;
  }
}

}  // namespace

void OpenScanWindow(ui::Window owner) {
  Nodeflash& program = Program();
  ListProgramFolders(platform::ProgramFs(), program.state.programs);
  ui::EnableItem(owner, kCmdSelectProgram, true);
  program.state.scan.scan_done = false;
  ui::DialogBox(ScanTemplate(), owner, ScanProc);
  program.view.scan = {};
  // A scan still waiting for its answer must not hold the line once its
  // window is gone.
  EndScan(program.state);
}

}  // namespace loader
