// The missing-file warning window shown before an upload.
#include "loader/nodeflash.h"
#include "loader/upload_sequence.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window.h"
#include "platform/utf.h"

namespace loader {

namespace {

constexpr int kWarningTemplate = 106;

// Built on the first call and kept for the rest of the run, so the reference given to DialogBox
// stays valid.
const ui::DialogTemplate& WarningTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kWarningTemplate;
    d.caption = u" Warning / Error Messages";
    d.width = 313;
    d.height = 143;
    d.items = {
        {ui::kListBoxClass, u"", kWarningList, 7, 7, 299, 83},
        {ui::kButtonClass, u"OK / EXIT", kWarningOk, 97, 104, 127, 32},
    };
    return d;
  }();
  return t;
}

// Only kWarningOk ends the dialog; other commands are reported as handled and change nothing.
bool WarningProc(ui::Window dialog, const ui::Message& m) {
  switch (m.id) {
    case ui::MessageId::kInitDialog: {
      ui::CenterWindow(dialog, ui::GetOwner(dialog));
      const ui::Window list = ui::GetControl(dialog, kWarningList);
      for (const std::string& line : MissingFileWarnings(Program().state.upload)) {
        ui::ListAdd(list, platform::Utf8ToUtf16(line));
      }
      return true;
    }
    case ui::MessageId::kCommand:
      if (m.param1 == kWarningOk) ui::EndDialog(dialog, kWarningOk);
      return true;
    default:
      return false;
  }
}

}  // namespace

// MissingFileWarnings runs here to decide whether to open the window and again in WarningProc to
// fill it, so present and file_present must be up to date before the call. With no lines the
// upload goes on without a stop.
void OpenWarningWindow(ui::Window owner) {
  if (MissingFileWarnings(Program().state.upload).empty()) return;
  ui::DialogBox(WarningTemplate(), owner, WarningProc);
}

}  // namespace loader
