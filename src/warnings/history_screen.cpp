/*
 * Runs the shutdown history as a modal dialog whose handler routes the sort, help, copy and clear
 * commands. The list is never edited in place: each sort or clear empties it and reads the store
 * again in the wanted order. The open dialog's handle sits in a file-wide variable, set at
 * initialization and reset once the dialog has returned. The three confirmations share one table
 * and one function, which the screen table's servers call too.
 */
#include "warnings/history_screen.h"

#include <array>
#include <iostream>
#include <memory>
#include <string>

#include "lang/string_table.h"
#include "platform/panel_fs.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/controls/list_view.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"
#include "shell/shell_state.h"
#include "warnings/shutdown_help.h"
#include "warnings/shutdown_history.h"

namespace warnings {

namespace ui = platform::ui;

namespace {

constexpr std::uint32_t kVisible = ui::kStyleVisible;
constexpr int kQuestionText = 1001;
constexpr std::uint32_t kIndicator = kVisible | ui::kButtonCheckBox;
// The counter the second tick lowers while EXIT is held; 0 after five
// seconds. Set high again after the clear question so the next short
// press leaves.
constexpr int kExitHeldAgain = 10;

// Ties a sort button to the order it asks of the store and to the indicator that is checked while
// that order is shown.
struct Sort {
  int button;
  HistoryOrder order;
  int indicator;
  int label;  // string id of the button and its indicator
};
constexpr std::array<Sort, 3> kSorts = {{
    {kSortByWarning, HistoryOrder::kByWarning, kWarningIndicator, 429},
    {kSortByDateTime, HistoryOrder::kByDateTime, kDateTimeIndicator, 430},
    {kSortByNode, HistoryOrder::kByNode, kNodeIndicator, 431},
}};

struct Column {
  std::u16string_view header;
  int width;
};
// The order must match the cells `ListCells` returns: warning text, node, date, time. Column 0 is
// also the one `ShowHelpFile` reads.
constexpr std::array<Column, 4> kColumns = {{
    {u"Shutdown ID", 325},
    {u"Node ID", 90},
    {u"Date", 90},
    {u"Time", 90},
}};

struct Question {
  int number;
  std::u16string_view title;  // the template's own caption
  int caption;
  int question;
};
// `QuestionTemplate` finds its template by the position in this table, and `QuestionOf` falls back
// on the first entry.
constexpr std::array<Question, 3> kQuestions = {{
    {kClearQuestion, u"Clear History - 609", 437, 436},
    {kExportQuestion, u"Copy To USB - 610", 439, 438},
    {kNoDriveQuestion, u"No USB Drive - 611", 441, 440},
}};

// Set by `InitHistory` and reset by `RunHistoryScreen`; read it through `OpenHistoryWindow`, which
// checks that the window still exists.
ui::Window g_history_window;

// The store is read to its last record (or its first unreadable one) at
// every listing, so a record made while the screen is open shows at the
// next sort; the list view holds no more than kMaxHistoryRows.
struct HistoryScreen {
  std::size_t rows = kMaxHistoryRows;
};

// Built on the first call and reused afterwards. The English texts are replaced by `InitHistory`
// with those of the string table.
const ui::DialogTemplate& HistoryTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kHistoryTemplate;
    d.caption = u"Shutdown History - 197";
    d.width = 350;
    d.height = 250;
    // CLEAR HISTORY has no visible style, so the operator does not see it; its command is still
    // served by `OnCommand`.
    d.items = {
        {ui::kListViewClass, u"", kHistoryList, 3, 3, 344, 170, kVisible},
        {ui::kButtonClass, u"SORT BY WARNING", kSortByWarning, 3, 178, 87, 22, kVisible},
        {ui::kButtonClass, u"SORT BY DATE/TIME", kSortByDateTime, 92, 178, 87, 22, kVisible},
        {ui::kButtonClass, u"SORT BY NODE ID", kSortByNode, 181, 178, 87, 22, kVisible},
        {ui::kButtonClass, u"SORT BY WARNING", kWarningIndicator, 3, 203, 88, 12, kIndicator},
        {ui::kButtonClass, u"SORT BY DATE/TIME", kDateTimeIndicator, 92, 203, 88, 12, kIndicator},
        {ui::kButtonClass, u"SORT BY NODE ID", kNodeIndicator, 181, 203, 88, 12, kIndicator},
        {ui::kButtonClass, u"Show Help File", kShowHelpFile, 273, 178, 74, 22, kVisible},
        {ui::kButtonClass, u"COPY TO USB", kCopyToUsb, 273, 203, 74, 22, kVisible},
        {ui::kButtonClass, u"CLEAR HISTORY", kHistoryClear, 181, 228, 87, 20, 0},
        {ui::kButtonClass, u"EXIT", kHistoryExit, 273, 228, 74, 20, kVisible},
    };
    return d;
  }();
  return t;
}

// `q` must be an element of `kQuestions` itself, never a copy: the index is the distance of its
// address from the table's start. The export question, for example, gives 1.
const ui::DialogTemplate& QuestionTemplate(const Question& q) {
  static std::array<ui::DialogTemplate, kQuestions.size()> templates = [] {
    std::array<ui::DialogTemplate, kQuestions.size()> all;
    for (std::size_t i = 0; i < kQuestions.size(); ++i) {
      ui::DialogTemplate& d = all[i];
      d.id = kQuestions[i].number;
      d.caption = std::u16string(kQuestions[i].title);
      d.width = 200;
      d.height = 70;
      d.items = {
          {ui::kStaticClass, u"", kQuestionText, 5, 6, 190, 32, kVisible | ui::kStaticCenter},
          {ui::kButtonClass, u"Yes", kQuestionYes, 10, 45, 55, 18, kVisible},
          {ui::kButtonClass, u"No", kQuestionNo, 72, 45, 55, 18, kVisible},
          {ui::kButtonClass, u"CANCEL", kQuestionCancel, 134, 45, 55, 18, kVisible},
      };
    }
    return all;
  }();
  return templates[static_cast<std::size_t>(&q - kQuestions.data())];
}

// Opens one confirmation; its answer (kQuestionYes, kQuestionNo,
// kQuestionCancel, or 0 when it closed otherwise).
int Ask(ui::Window owner, const Question& q) {
  // Capturing `q` by reference holds because the dialog is modal and the questions live in a
  // constant table.
  return ui::DialogBox(QuestionTemplate(q), owner, [&q](ui::Window dialog, const ui::Message& m) {
    switch (m.id) {
      case ui::MessageId::kInitDialog: {
        ui::SetWindowText(dialog, lang::GetText(q.caption));
        ui::SetItemText(dialog, kQuestionText, lang::GetText(q.question));
        ui::SetItemText(dialog, kQuestionYes, lang::GetText(134));
        ui::SetItemText(dialog, kQuestionNo, lang::GetText(135));
        ui::SetItemText(dialog, kQuestionCancel, lang::GetText(10));
        ui::CenterWindow(dialog, ui::GetOwner(dialog));
        return true;
      }
      case ui::MessageId::kCommand:
        // Only the three answers close the dialog, each with its own id as the result; other
        // commands are consumed without effect.
        if (m.param1 == kQuestionYes || m.param1 == kQuestionNo || m.param1 == kQuestionCancel) {
          ui::EndDialog(dialog, m.param1);
        }
        return true;
      default:
        return false;
    }
  });
}

// An unknown number yields the clear question, so the reference returned is valid for any input.
const Question& QuestionOf(int number) {
  for (const Question& q : kQuestions) {
    if (q.number == number) return q;
  }
  return kQuestions[0];
}

// Each order occurs once in `kSorts`, so checking one indicator unchecks the other two.
void ShowSort(ui::Window dialog, HistoryOrder order) {
  for (const Sort& s : kSorts) ui::CheckItem(dialog, s.indicator, s.order == order);
}

// The list is emptied before the store is read; when the store cannot be opened, `ReadHistory`
// returns no rows and the list stays empty.
void FillHistoryList(ui::Window dialog, const HistoryScreen& screen, HistoryOrder order) {
  const ui::Window list = ui::GetControl(dialog, kHistoryList);
  ui::ListClear(list);
  // Each row goes to the top: the list shows the store's order reversed,
  // the newest shutdown first when sorted by date and time.
  for (const HistoryRow& row : ReadHistory(order, screen.rows)) {
    ui::ListViewInsertRow(list, 0, ListCells(row));
  }
}

// The columns are added before the first fill, because each row inserted there brings one cell per
// column. The screen starts sorted by date and time, with the indicator set to match.
void InitHistory(ui::Window dialog, HistoryScreen& screen) {
  g_history_window = dialog;
  ui::SetWindowText(dialog, lang::GetText(427));
  for (const Sort& s : kSorts) {
    ui::SetItemText(dialog, s.button, lang::GetText(s.label));
    ui::SetItemText(dialog, s.indicator, lang::GetText(s.label));
  }
  ui::SetItemText(dialog, kCopyToUsb, lang::GetText(434) + u" " + lang::GetText(435));
  ui::SetItemText(dialog, kShowHelpFile, lang::GetText(3));
  ui::SetItemText(dialog, kHistoryExit, lang::GetText(145));
  const ui::Window list = ui::GetControl(dialog, kHistoryList);
  for (const Column& c : kColumns) ui::ListViewAddColumn(list, std::u16string(c.header), c.width);
  FillHistoryList(dialog, screen, HistoryOrder::kByDateTime);
  ShowSort(dialog, HistoryOrder::kByDateTime);
  ui::CenterWindow(dialog, ui::GetOwner(dialog));
}

void ShowHelpFile(ui::Window dialog) {
  // Set whether or not a row is selected; `OnExit` puts it back to 0.
  shell::State().history_help_flag = 1;
  const ui::Window list = ui::GetControl(dialog, kHistoryList);
  const int row = ui::ListSelection(list);
  if (row < 0) {
    ui::MessageBox(dialog, u"Select an item, then press \"Show Help File\".", u"NO ITEM SELECTED",
                   {ui::MessageBoxButtons::kOkCancel, ui::MessageBoxIcon::kInformation});
    return;
  }
  // The stored text begins with the node and the warning as hex digits, so the pair is recovered
  // from the cell and no number has to be kept beside the row.
  OpenShutdownHelp(dialog, HelpPairOf(ui::ListText(list, row, 0)));
}

// Any answer but Yes leaves the store alone. After a failed clear the list is read again all the
// same, so it shows what the store really holds.
void ClearHistory(ui::Window dialog, HistoryScreen& screen) {
  if (Ask(dialog, QuestionOf(kClearQuestion)) != kQuestionYes) return;
  if (const platform::Status cleared = ClearShutdownHistory(); !cleared) {
    std::cerr << "dryer: shutdown history not cleared: " << cleared << "\n";
  }
  FillHistoryList(dialog, screen, HistoryOrder::kByDateTime);
  ShowSort(dialog, HistoryOrder::kByDateTime);
}

void CopyToUsb(ui::Window dialog, const HistoryScreen& screen) {
  if (!platform::ProgramFs().IsFolder(kHistoryUsbFolder)) {
    // Yes looks for the drive again, as if COPY TO USB were pressed anew.
    if (Ask(dialog, QuestionOf(kNoDriveQuestion)) == kQuestionYes) {
      // Posted instead of called, so this handler returns first and repeated Yes answers do not
      // nest ever deeper.
      ui::PostCommand(dialog, kCopyToUsb);
    }
    return;
  }
  if (Ask(dialog, QuestionOf(kExportQuestion)) != kQuestionYes) return;
  const ExportOutcome outcome = ExportShutdownHistory(screen.rows);
  if (!outcome.message.empty()) ui::MessageBox(dialog, outcome.message, u"");
}

// Leaves the screen, or asks the clear question when the hold counter has run down to 0. The
// counter is raised before the question opens; left at 0, it would send the next EXIT here again
// instead of closing.
void OnExit(ui::Window dialog, HistoryScreen& screen) {
  shell::ShellState& state = shell::State();
  state.history_help_flag = 0;
  if (state.history_scroll_repeat == 0) {
    // EXIT held for five seconds: the clear question instead of leaving.
    state.history_scroll_repeat = kExitHeldAgain;
    ClearHistory(dialog, screen);
    return;
  }
  ui::EndDialog(dialog, kHistoryExit);
}

// The sort buttons are looked up in the table first, then the rest by id. The indicators have no
// case, so a command from one is reported as not handled.
bool OnCommand(ui::Window dialog, HistoryScreen& screen, int id) {
  for (const Sort& s : kSorts) {
    if (id == s.button) {
      FillHistoryList(dialog, screen, s.order);
      ShowSort(dialog, s.order);
      return true;
    }
  }
  switch (id) {
    case kHistoryExit:
      OnExit(dialog, screen);
      return true;
    case kHistoryClear:
      ClearHistory(dialog, screen);
      return true;
    case kCopyToUsb:
      CopyToUsb(dialog, screen);
      return true;
    case kShowHelpFile:
      ShowHelpFile(dialog);
      return true;
    default:
      return false;
  }
}

}  // namespace

int RunHistoryScreen(ui::Window owner) {
  // The handler holds its own share of the state, which therefore lives as long as either the
  // handler or this function needs it.
  auto screen = std::make_shared<HistoryScreen>();
  const int result =
      ui::DialogBox(HistoryTemplate(), owner, [screen](ui::Window dialog, const ui::Message& m) {
        switch (m.id) {
          case ui::MessageId::kInitDialog:
            InitHistory(dialog, *screen);
            return true;
          case ui::MessageId::kCommand:
            return OnCommand(dialog, *screen, m.param1);
          default:
            return false;
        }
      });
  // Reset only after the modal dialog has returned, whichever way it was closed.
  g_history_window = {};
  return result;
}

// The check covers the moment when the dialog is already destroyed but `RunHistoryScreen` has not
// yet reset the handle.
ui::Window OpenHistoryWindow() {
  return ui::IsWindow(g_history_window) ? g_history_window : ui::Window{};
}

int ServeHistoryScreen(const shell::DialogRequest& request) {
  return RunHistoryScreen(request.owner);
}
// Returns the answer alone; the clearing itself is done by `ClearHistory`, not here.
int ServeClearQuestion(const shell::DialogRequest& request) {
  return Ask(request.owner, QuestionOf(kClearQuestion));
}
int ServeExportQuestion(const shell::DialogRequest& request) {
  return Ask(request.owner, QuestionOf(kExportQuestion));
}
// Yes is only reported to the caller; the new look for the drive belongs to `CopyToUsb`.
int ServeNoDriveQuestion(const shell::DialogRequest& request) {
  return Ask(request.owner, QuestionOf(kNoDriveQuestion));
}

}  // namespace warnings
