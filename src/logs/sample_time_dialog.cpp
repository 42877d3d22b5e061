/*
 * Serves two modal dialogs: the choice of the sample time and the question before the data table
 * is cleared. A touched choice is stored at once in the panel settings and the registry, and
 * ACCEPT stores the marked one again, resets the countdown and closes. The clear button leads from
 * the first dialog to the second, where just Yes empties the short-term log. The status chart is
 * refreshed after the changes it has to show.
 */
#include "logs/sample_time_dialog.h"

#include <algorithm>
#include <iterator>

#include "lang/string_table.h"
#include "logs/chart_window.h"
#include "logs/short_term_log.h"
#include "platform/panel_fs.h"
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

shell::ShellState& S() {
  return shell::State();
}

int SampleMinutes() {
  return S().panel_settings.sample_time_minutes;
}

const ui::DialogTemplate& SampleTimeTemplate() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid. The English captions are replaced by the loaded language when the dialog opens.
  static const ui::DialogTemplate t = [] {
    constexpr std::uint32_t kVisible = ui::kStyleVisible;
    ui::DialogTemplate d;
    d.id = kSampleTimeTemplate;
    d.caption = u"Select Data Log Sample Time - 35";
    d.width = 190;
    d.height = 150;
    d.items.push_back({ui::kButtonClass, u"Sample Time", kSampleTimeGroup, 6, 4, 178, 102,
                       kVisible | ui::kButtonGroupBox});
    for (int i = 0; i < 4; ++i) {
      // Rows are 20 units apart, with the mark 3 units lower than its button: row 2 has its button
      // at y 56 and its mark at 59.
      const int y = 16 + i * 20;
      d.items.push_back({ui::kButtonClass, u"", kMinuteMarkIds[i], 14, y + 3, 14, 12,
                         kVisible | ui::kButtonRadio});
      d.items.push_back({ui::kButtonClass, u"", kMinuteButtonIds[i], 32, y, 80, 17, kVisible});
    }
    d.items.push_back({ui::kButtonClass, u"ACCEPT", kSampleTimeAccept, 120, 46, 58, 22, kVisible});
    d.items.push_back({ui::kButtonClass, u"Data Table", kDataTableGroup, 6, 110, 178, 34,
                       kVisible | ui::kButtonGroupBox});
    d.items.push_back(
        {ui::kButtonClass, u"CLEAR TABLE", kClearTableButton, 50, 121, 90, 18, kVisible});
    return d;
  }();
  return t;
}

// Changes the running setting and the saved one together, so the choice takes effect now and
// survives a restart. The value is narrowed to 8 bits.
void StoreSampleTime(int minutes) {
  S().panel_settings.sample_time_minutes = static_cast<std::uint8_t>(minutes);
  shell::SavePanelSetting(platform::ProgramRegistry(), shell::kTempDataLogSampleTime,
                          static_cast<std::uint8_t>(minutes));
}

// Marks one choice and clears the others between the first and last id, so the mark ids must form
// an unbroken range.
void Tick(ui::Window dialog, int choice) {
  ui::CheckRadioButton(dialog, kMinuteMarkIds[0], kMinuteMarkIds[3], kMinuteMarkIds[choice]);
}

void InitSampleTime(ui::Window dialog) {
  ui::CenterWindow(dialog, {}, 0, -20);
  ui::SetWindowText(dialog, lang::GetText(366));
  ui::SetItemText(dialog, kSampleTimeGroup, lang::GetText(367));
  // The four captions are consecutive texts, 368 to 371, in the order of kMinuteChoices.
  for (int i = 0; i < 4; ++i) ui::SetItemText(dialog, kMinuteButtonIds[i], lang::GetText(368 + i));
  ui::SetItemText(dialog, kSampleTimeAccept, lang::GetText(350));
  ui::SetItemText(dialog, kDataTableGroup, lang::GetText(372));
  ui::SetItemText(dialog, kClearTableButton, lang::GetText(373));
  const int* found =
      std::find(std::begin(kMinuteChoices), std::end(kMinuteChoices), SampleMinutes());
  if (found == std::end(kMinuteChoices)) {
    // Any other stored value becomes 5 minutes, and the mark says so.
    StoreSampleTime(5);
    // Index 1 has to be the place of 5 in kMinuteChoices, or the mark and the stored value would
    // differ.
    Tick(dialog, 1);
  } else {
    Tick(dialog, static_cast<int>(found - std::begin(kMinuteChoices)));
  }
  RefreshStatusChart();
}

bool SampleTimeProc(ui::Window dialog, const ui::Message& m) {
  switch (m.id) {
    case ui::MessageId::kInitDialog:
      InitSampleTime(dialog);
      return true;
    case ui::MessageId::kCommand:
      for (int i = 0; i < 4; ++i) {
        // A row answers to its button and to its radio mark alike; a touch on the button moves the
        // mark too.
        if (m.param1 == kMinuteButtonIds[i] || m.param1 == kMinuteMarkIds[i]) {
          Tick(dialog, i);
          StoreSampleTime(kMinuteChoices[i]);
          return true;
        }
      }
      if (m.param1 == kSampleTimeAccept) {
        // The fourth choice is the starting value and the loop tests the first three, so it is
        // also taken when no mark is set.
        int choice = 3;
        for (int i = 0; i < 3; ++i) {
          if (ui::IsItemChecked(dialog, kMinuteMarkIds[i])) {
            choice = i;
            break;
          }
        }
        StoreSampleTime(kMinuteChoices[choice]);
        // Drops what is left of the countdown for the old interval, which could otherwise be
        // longer than the new one.
        S().ticks.short_term_countdown = 0;
        ui::EndDialog(dialog, kSampleTimeAccept);
        RefreshStatusChart();
        return true;
      }
      if (m.param1 == kClearTableButton) {
        // The question is opened with this dialog as its owner, so that call has to come before
        // EndDialog.
        shell::OpenShellDialog(shell::ShellDialog::kClearTable, dialog);
        ui::EndDialog(dialog, kClearTableButton);
        return true;
      }
      return false;
    default:
      return false;
  }
}

// --- The clear-table question ---

const ui::DialogTemplate& ClearTableTemplate() {
  // Built once, like the sample time template. Id 1417 is the question's text line, and the dialog
  // procedure fills it by the same number.
  static const ui::DialogTemplate t = [] {
    constexpr std::uint32_t kVisible = ui::kStyleVisible;
    ui::DialogTemplate d;
    d.id = kClearTableTemplate;
    d.caption = u" CLEAR DATA TABLE";
    d.width = 180;
    d.height = 64;
    d.items = {
        {ui::kStaticClass, u"", 1417, 6, 8, 168, 12, kVisible | ui::kStaticCenter},
        {ui::kButtonClass, u"Yes", kClearTableYes, 8, 34, 50, 20, kVisible},
        {ui::kButtonClass, u"No", kClearTableNo, 65, 34, 50, 20, kVisible},
        {ui::kButtonClass, u"Cancel", kClearTableCancel, 122, 34, 50, 20, kVisible},
    };
    return d;
  }();
  return t;
}

bool ClearTableProc(ui::Window dialog, const ui::Message& m) {
  switch (m.id) {
    case ui::MessageId::kInitDialog:
      ui::CenterWindow(dialog, {});
      ui::SetWindowText(dialog, lang::GetText(374));
      ui::SetItemText(dialog, 1417, lang::GetText(375));
      ui::SetItemText(dialog, kClearTableYes, lang::GetText(134));
      ui::SetItemText(dialog, kClearTableNo, lang::GetText(135));
      ui::SetItemText(dialog, kClearTableCancel, lang::GetText(10));
      return true;
    case ui::MessageId::kCommand:
      // Yes does its work and then falls through to the shared closing code below. No and Cancel
      // close without touching the log.
      if (m.param1 == kClearTableYes) {
        ClearShortTermLog(platform::ProgramFs());
        RefreshStatusChart();
      }
      if (m.param1 == kClearTableYes || m.param1 == kClearTableNo ||
          m.param1 == kClearTableCancel) {
        // The id of the touched button becomes the dialog's result, which ServeClearTable returns
        // to its caller.
        ui::EndDialog(dialog, m.param1);
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace

// DialogBox is modal: this returns once EndDialog has been called, with the id given there.
int ServeSampleTime(const shell::DialogRequest& request) {
  return ui::DialogBox(SampleTimeTemplate(), request.owner, SampleTimeProc);
}

int ServeClearTable(const shell::DialogRequest& request) {
  return ui::DialogBox(ClearTableTemplate(), request.owner, ClearTableProc);
}

}  // namespace logs
