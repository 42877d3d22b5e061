/*
 * Runs the modal dialog that switches the dryer's long-term logger and deletes or copies its file.
 * Opening it stores the handle in g_open_dialog, fills the texts and shows the state; commands
 * then go through OnCommand. The logger's state is read from the link's status frame but changed
 * through CommitBits, so the marks are brought back in line with the dryer by the next ShowState.
 * RefreshDataLoggerSetup reaches the open dialog through the stored handle, which is cleared once
 * the dialog has returned.
 */
#include "logs/data_logger_setup.h"

#include <string>

#include "lang/string_table.h"
#include "link/setting_editor.h"
#include "link/status_frame.h"
#include "logs/long_term_log.h"
#include "platform/clock.h"
#include "platform/panel_fs.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/utf.h"
#include "shell/shell_state.h"

namespace logs {

namespace ui = platform::ui;
namespace f = dryer_link;

namespace {

// Set while handling kInitDialog and emptied after DialogBox returns; empty means there is no
// dialog to refresh.
ui::Window g_open_dialog;

// Built once, on the first call, and shared by later openings. FillTexts overwrites the captions
// given here; the percentage stays blank until ShowState.
const ui::DialogTemplate& SetupTemplate() {
  static const ui::DialogTemplate t = [] {
    constexpr std::uint32_t kVisible = ui::kStyleVisible;
    ui::DialogTemplate d;
    d.id = kDataLoggerSetupTemplate;
    d.caption = u"DAY DATA LOGGER SETUP - 19";
    d.width = 200;
    d.height = 126;
    d.items = {
        {ui::kButtonClass, u"", kLoggerOffMark, 10, 10, 14, 14, kVisible | ui::kButtonRadio},
        {ui::kButtonClass, u"OFF", kLoggerOffButton, 28, 8, 54, 18, kVisible},
        {ui::kButtonClass, u"", kLoggerOnMark, 10, 32, 14, 14, kVisible | ui::kButtonRadio},
        {ui::kButtonClass, u"ON", kLoggerOnButton, 28, 30, 54, 18, kVisible},
        {ui::kStaticClass, u"", kFillLabel, 100, 12, 90, 12, kVisible | ui::kStaticCenter},
        {ui::kStaticClass, u"", kFillPercent, 100, 30, 90, 14, kVisible | ui::kStaticCenter},
        {ui::kButtonClass, u"DELETE", kDeleteLogButton, 10, 60, 85, 22, kVisible},
        {ui::kButtonClass, u"SEND", kSendLogButton, 105, 60, 85, 22, kVisible},
        {ui::kButtonClass, u"EXIT", kLoggerExit, 60, 96, 80, 22, kVisible},
    };
    return d;
  }();
  return t;
}

bool LoggerOn() {
  return (shell::State().link.status.Snapshot().Byte(f::kLogFlags) & f::kLongTermLogOn) != 0;
}

void FillTexts(ui::Window dialog) {
  ui::SetWindowText(dialog, lang::GetText(376));
  ui::SetItemText(dialog, kLoggerOffButton, lang::GetText(15));
  ui::SetItemText(dialog, kLoggerOnButton, lang::GetText(14));
  ui::SetItemText(dialog, kFillLabel, lang::GetText(377));
  ui::SetItemText(dialog, kDeleteLogButton, lang::GetText(378));
  ui::SetItemText(dialog, kSendLogButton, lang::GetText(379));
  ui::SetItemText(dialog, kLoggerExit, lang::GetText(145));
}

// The marks follow the dryer's answer; the percentage the last measure.
void ShowState(ui::Window dialog) {
  ui::CheckRadioButton(dialog, kLoggerOffMark, kLoggerOnMark,
                       LoggerOn() ? kLoggerOnMark : kLoggerOffMark);
  const int percent = shell::InstalledPlugIns().data_logs->LongTermPercentFull();
  ui::SetItemText(dialog, kFillPercent, platform::Utf8ToUtf16(std::to_string(percent) + " %"));
}

void SwitchLogger(ui::Window dialog, bool on) {
  // The marks move at once, before the dryer has confirmed. If its status still shows the old bit,
  // the next ShowState puts them back.
  ui::CheckRadioButton(dialog, kLoggerOffMark, kLoggerOnMark, on ? kLoggerOnMark : kLoggerOffMark);
  (void)dryer_link::CommitBits(shell::State().link, f::kLogFlags, f::kLongTermLogOn,
                               on ? f::kLongTermLogOn : 0);
}

// Ignores the result of the delete, so a missing file raises no message. The repaint does not
// recompute the percentage; ShowState does that.
void DeleteLog(ui::Window dialog) {
  (void)platform::ProgramFs().DeleteFile(kLongTermFile);
  ui::InvalidateWindow(dialog, true, true);
}

void AskDelete(ui::Window dialog) {
  if (ui::MessageBox(dialog, kDeleteQuestion, kDeleteCaption,
                     {ui::MessageBoxButtons::kYesNo, ui::MessageBoxIcon::kQuestion}) ==
      ui::kIdYes) {
    DeleteLog(dialog);
  }
}

void SendToFlashDrive(ui::Window dialog) {
  const platform::PanelFs fs = platform::ProgramFs();
  // Asks again for as long as the drive's folder is absent; any answer but Retry leaves with
  // nothing copied.
  while (!fs.IsFolder(kFlashDrive)) {
    if (ui::MessageBox(dialog, kNoDriveText, kNoDriveCaption,
                       {ui::MessageBoxButtons::kRetryCancel, ui::MessageBoxIcon::kStop}) !=
        ui::kIdRetry) {
      return;
    }
  }
  // No and Cancel end alike: only Yes goes on to the copy.
  if (ui::MessageBox(dialog, kCopyQuestion, kCopyCaption,
                     {ui::MessageBoxButtons::kYesNoCancel, ui::MessageBoxIcon::kInformation}) !=
      ui::kIdYes) {
    return;
  }
  const std::string name = LongTermCopyName(platform::ProgramClock().Local());
  // A file of the same name on the drive makes the copy fail instead of being overwritten. The
  // failure path returns before the delete question, so this function offers deletion only after a
  // successful copy.
  const platform::Status copied =
      fs.CopyFile(kLongTermFile, std::string(kFlashDrive) + "\\" + name, /*fail_if_exists=*/true);
  if (!copied.ok()) {
    ui::MessageBox(dialog, kCopyFailedText, kCopyFailedCaption,
                   {ui::MessageBoxButtons::kOk, ui::MessageBoxIcon::kStop});
    return;
  }
  ui::MessageBox(dialog, platform::Utf8ToUtf16(name), kCopiedCaption);
  if (ui::MessageBox(dialog, kDeleteAfterCopy, kDeleteCaption,
                     {ui::MessageBoxButtons::kYesNo, ui::MessageBoxIcon::kQuestion}) ==
      ui::kIdYes) {
    DeleteLog(dialog);
  }
}

bool OnCommand(ui::Window dialog, int id) {
  switch (id) {
    // A button and the mark beside it act alike.
    case kLoggerOnButton:
    case kLoggerOnMark:
      SwitchLogger(dialog, true);
      return true;
    case kLoggerOffButton:
    case kLoggerOffMark:
      SwitchLogger(dialog, false);
      return true;
    case kDeleteLogButton:
      AskDelete(dialog);
      return true;
    case kSendLogButton:
      SendToFlashDrive(dialog);
      return true;
    case kLoggerExit:
      ui::EndDialog(dialog, kLoggerExit);
      return true;
    default:
      return false;
  }
}

bool SetupProc(ui::Window dialog, const ui::Message& m) {
  switch (m.id) {
    case ui::MessageId::kInitDialog:
      g_open_dialog = dialog;
      ui::CenterWindow(dialog, {}, 0, -20);
      FillTexts(dialog);
      ShowState(dialog);
      return true;
    case ui::MessageId::kCommand:
      return OnCommand(dialog, m.param1);
    default:
      return false;
  }
}

}  // namespace

int ServeDataLoggerSetup(const shell::DialogRequest& request) {
  // DialogBox does not return until the dialog has ended, so the handle stays valid for refreshes
  // until then. EXIT makes the result kLoggerExit.
  const int result = ui::DialogBox(SetupTemplate(), request.owner, SetupProc);
  g_open_dialog = {};
  return result;
}

void RefreshDataLoggerSetup() {
  if (g_open_dialog) ShowState(g_open_dialog);
}

}  // namespace logs
