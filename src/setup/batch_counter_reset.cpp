/*
 * Asks whether the batch counter should go to zero and, on Yes alone, commits two zero bytes to
 * its item on the dryer link. The template supplies layout and English captions, which the init
 * message replaces with strings from the table after centring the dialog on its owner. Yes, No and
 * CANCEL each end the dialog with their own id.
 */
#include "setup/batch_counter_reset.h"

#include <array>
#include <cstdint>

#include "lang/string_table.h"
#include "link/command_items.h"
#include "link/setting_editor.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "setup/dialog_items.h"
#include "setup/dialog_texts.h"
#include "shell/shell_state.h"

namespace setup {

namespace ui = platform::ui;
namespace f = dryer_link;

namespace {

// `mc_values`: both bytes of the batch counter in one item.
constexpr int kBatchCounterItem = 61;

enum Control : int { kText = 1392, kYes = kBatchCounterYes, kNo = 1394, kCancel = 1395 };

// Built on the first call and kept, so later openings get the same object by reference.
const ui::DialogTemplate& ResetTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kBatchCounterResetTemplate;
    d.caption = u"Clear Batch Counter";
    d.width = 300;
    d.height = 90;
    d.items = {
        Label(u"Do you wish to clear the batch counter?", kText, 10, 14, 280, 20,
              ui::kStaticCenter),
        PushButton(u"Yes", kYes, 15, 52, 80, 28),
        PushButton(u"No", kNo, 110, 52, 80, 28),
        PushButton(u"CANCEL", kCancel, 205, 52, 80, 28),
    };
    return d;
  }();
  return t;
}

void ShowTexts(ui::Window d) {
  SetCaptionString(d, 221);
  SetItemString(d, kText, 220);
  SetItemString(d, kYes, 134);
  SetItemString(d, kNo, 135);
  SetItemString(d, kCancel, 10);
}

}  // namespace

int ServeBatchCounterReset(const shell::DialogRequest& request) {
  return ui::DialogBox(ResetTemplate(), request.owner, [](ui::Window d, const ui::Message& m) {
    switch (m.id) {
      case ui::MessageId::kInitDialog:
        ui::CenterWindow(d, ui::GetOwner(d));
        ShowTexts(d);
        return true;
      case ui::MessageId::kCommand:
        if (m.param1 == kYes) {
          constexpr std::array<std::uint8_t, 2> kZero = {0, 0};
          // The commit comes before the dialog ends. Closing on Yes means the reset was requested,
          // not that the counter already reads zero.
          f::CommitItem(shell::State().link, kBatchCounterItem, kZero);
        }
        if (m.param1 == kYes || m.param1 == kNo || m.param1 == kCancel) {
          ui::EndDialog(d, m.param1);
          return true;
        }
        // Other command ids stay unhandled and leave the dialog open.
        return false;
      default:
        return false;
    }
  });
}

}  // namespace setup
