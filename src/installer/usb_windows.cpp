// Copy from USB on the window thread: the choice, the search window, the
// program list window, and the message boxes of the installer's questions.
#include "installer/cleanup.h"
#include "installer/copy_tellan_files.h"
#include "installer/program_sets.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"
#include "platform/utf.h"

namespace installer {

namespace {

// The lambda builds the template on the first call and the function-local static keeps it, so
// every later call returns the same object. The bar and the button carry named ids because the
// handlers below look for them.
const ui::DialogTemplate& SearchTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = 104;
    d.caption = u"Searching for USB flash drive...";
    d.width = 186;
    d.height = 95;
    d.items = {
        {ui::kStaticClass, u"Searching... Please wait.", 1003, 7, 7, 170, 9},
        {ui::kProgressBarClass, u"", kSearchBar, 15, 18, 157, 9},
        {ui::kStaticClass, u"Make sure drive is plugged into display.  If not,", -1, 7, 38, 175, 8},
        {ui::kStaticClass, u"please insert drive and wait.", -1, 7, 46, 175, 8},
        {ui::kButtonClass, u"CANCEL SEARCH", kSearchCancel, 98, 68, 81, 20},
    };
    return d;
  }();
  return t;
}

// Built once, like SearchTemplate. The list box starts empty and OpenListWindow fills it. The
// "(Bottom File)" label holds only while SortedForList puts the newest name last, since NEWEST
// simply selects the last row.
const ui::DialogTemplate& ListTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = 105;
    d.caption = u"Select file to copy from USB to Dryer";
    d.width = 207;
    d.height = 204;
    d.items = {
        {ui::kListBoxClass, u"", kListBox, 7, 7, 113, 190},
        {ui::kButtonClass, u"NEWEST", kListNewest, 138, 14, 50, 22},
        {ui::kStaticClass, u"(Bottom File)", -1, 143, 38, 50, 8},
        {ui::kButtonClass, u"UP", kListUp, 138, 65, 50, 22},
        {ui::kButtonClass, u"DOWN", kListDown, 138, 93, 50, 22},
        {ui::kButtonClass, u"COPY TO DRYER", kListCopy, 128, 146, 72, 22},
        {ui::kButtonClass, u"CANCEL", kListCancel, 128, 175, 72, 22},
    };
    return d;
  }();
  return t;
}

// Runs when the window opens and again on Retry, so a new search starts with an empty bar. The
// range ends at kSearchSeconds, which lets OnSecondsTick use the elapsed seconds as the position
// without scaling.
void ResetSearchBar(ui::Window dialog) {
  const ui::Window bar = ui::GetControl(dialog, kSearchBar);
  ui::SetProgressRange(bar, 0, kSearchSeconds);
  ui::SetProgressStep(bar, 1);
  ui::SetProgressPos(bar, 0);
}

// DialogBox runs its own message loop and returns only after EndDialog, so the caller waits here
// while OnSecondsTick drives the search. Its result is ignored: a timeout or a found drive reaches
// the owner as a posted command instead.
void OpenSearchWindow(ui::Window owner) {
  Program().search.Start();
  ui::DialogBox(SearchTemplate(), owner, [](ui::Window dialog, const ui::Message& m) {
    switch (m.id) {
      case ui::MessageId::kInitDialog:
        // Published so that OnSecondsTick and OnSearchTimedOut, which run outside this handler,
        // can move the bar and close the window.
        Program().search_window = dialog;
        ui::CenterWindow(dialog, ui::GetOwner(dialog));
        ResetSearchBar(dialog);
        return true;
      case ui::MessageId::kCommand:
        if (m.param1 == kSearchCancel) {
          // Closing the window does not end the search state by itself, so the flag is cleared as
          // well.
          Program().search.searching = false;
          ui::EndDialog(dialog, kSearchCancel);
        }
        return true;
      default:
        return false;
    }
  });
  // The window is gone once DialogBox returns, so its handle must not be kept.
  Program().search_window = {};
}

// A step past either end leaves the highlight where it is. With 3 rows and row 2 selected, a step
// of 1 gives 3, which is not below the count, so nothing changes.
void MoveHighlight(ui::Window dialog, int step) {
  const ui::Window list = ui::GetControl(dialog, kListBox);
  const int at = ui::ListSelection(list) + step;
  if (at >= 0 && at < ui::ListCount(list)) ui::ListSetSelection(list, at);
}

void OpenListWindow(ui::Window owner, const std::vector<std::string>& listed) {
  const std::vector<std::string> sorted = SortedForList(listed);
  // The handler captures its own copy of the sorted names, because Copy turns the selected row
  // number back into a name. Row i must therefore stay sorted[i]: add the rows in this order and
  // do not let the list box reorder them.
  ui::DialogBox(ListTemplate(), owner, [sorted](ui::Window dialog, const ui::Message& m) {
    if (m.id == ui::MessageId::kInitDialog) {
      ui::CenterWindow(dialog, ui::GetOwner(dialog));
      const ui::Window list = ui::GetControl(dialog, kListBox);
      for (const std::string& name : sorted) ui::ListAdd(list, platform::Utf8ToUtf16(name));
      // The highlight starts on the bottom row, the same one NEWEST selects.
      ui::ListSetSelection(list, ui::ListCount(list) - 1);
      return true;
    }
    if (m.id != ui::MessageId::kCommand) return false;
    const ui::Window list = ui::GetControl(dialog, kListBox);
    switch (m.param1) {
      case kListUp:
        MoveHighlight(dialog, -1);
        break;
      case kListDown:
        MoveHighlight(dialog, 1);
        break;
      case kListNewest:
        ui::ListSetSelection(list, ui::ListCount(list) - 1);
        break;
      case kListCopy: {
        const int at = ui::ListSelection(list);
        // The row is checked before the cast to an unsigned index; a negative selection would
        // otherwise become a huge one.
        if (at >= 0 && at < static_cast<int>(sorted.size())) {
          // The list stays open behind the progress window.
          CopySet(dialog, sorted[static_cast<std::size_t>(at)]);
        }
        break;
      }
      case kListCancel:
        ui::EndDialog(dialog, kListCancel);
        break;
      default:
        break;
    }
    return true;
  });
}

// Neither switch has a default, so a new Buttons or Icon value needs its own case here, or the
// field keeps the value MessageBoxStyle starts with.
ui::MessageBoxStyle StyleOf(const Question& q) {
  ui::MessageBoxStyle style;
  switch (q.buttons) {
    case Buttons::kOk:
      style.buttons = ui::MessageBoxButtons::kOk;
      break;
    case Buttons::kYesNo:
      style.buttons = ui::MessageBoxButtons::kYesNo;
      break;
    case Buttons::kYesNoCancel:
      style.buttons = ui::MessageBoxButtons::kYesNoCancel;
      break;
    case Buttons::kRetryCancel:
      style.buttons = ui::MessageBoxButtons::kRetryCancel;
      break;
  }
  switch (q.icon) {
    case Icon::kNone:
      style.icon = ui::MessageBoxIcon::kNone;
      break;
    case Icon::kInformation:
      style.icon = ui::MessageBoxIcon::kInformation;
      break;
    case Icon::kQuestion:
      style.icon = ui::MessageBoxIcon::kQuestion;
      break;
    case Icon::kWarning:
      style.icon = ui::MessageBoxIcon::kExclamation;
      break;
  }
  return style;
}

}  // namespace

Answer WindowAsker::Ask(const Question& question) {
  switch (ui::MessageBox(owner_, platform::Utf8ToUtf16(question.text),
                         platform::Utf8ToUtf16(question.caption), StyleOf(question))) {
    case ui::kIdOk:
      return Answer::kOk;
    case ui::kIdYes:
      return Answer::kYes;
    case ui::kIdNo:
      return Answer::kNo;
    case ui::kIdCancel:
      return Answer::kCancel;
    case ui::kIdRetry:
      return Answer::kRetry;
    // Any other result, such as a box that could not be shown, becomes kClosed, which the callers
    // in this code treat like a refusal.
    default:
      return Answer::kClosed;
  }
}

// Yes copies the most recent set at once. No opens the list only when there is another set to
// choose: with 1 entry it ends the copy, with 2 it shows both. Every other answer ends without
// copying.
void CopyFromUsb(ui::Window owner) {
  WindowAsker asker(owner);
  const std::vector<std::string> listed = UsbProgramList(platform::ProgramFs());
  if (listed.empty()) {
    // Nothing is copied after the search window closes. A successful search comes back through
    // OnSearchFound, which calls this function again with a fresh list.
    if (asker.Ask(DriveNotFoundQuestion()) == Answer::kYes) OpenSearchWindow(owner);
    return;
  }
  const Answer answer = asker.Ask(CopySetQuestion(listed));
  if (answer == Answer::kYes) {
    CopySet(owner, MostRecent(listed));
  } else if (answer == Answer::kNo && listed.size() > 1) {
    OpenListWindow(owner, listed);
  }
}

// Advances the search by one tick and turns the step into window actions. The search counts as
// successful once UsbProgramList returns at least one entry, so a drive without a listed program
// does not end it.
void OnSecondsTick(ui::Window owner) {
  CopyTellanFiles& program = Program();
  const SearchStep step =
      TickSearch(program.search, [] { return !UsbProgramList(platform::ProgramFs()).empty(); });
  // The boxes open from commands: no modal loop inside a timer.
  switch (step) {
    case SearchStep::kIdle:
      return;
    case SearchStep::kWaiting:
      ui::SetProgressPos(ui::GetControl(program.search_window, kSearchBar), program.search.seconds);
      return;
    case SearchStep::kTimedOut:
      // The search window stays open under the question, since Retry goes on using it.
      ui::PostCommand(owner, kCmdSearchTimedOut);
      return;
    case SearchStep::kFound:
      // Ends the modal loop in OpenSearchWindow before the question is posted, so the owner is
      // free to show it. The kSearchCancel result does not mean the operator cancelled; nobody
      // reads it.
      ui::EndDialog(program.search_window, kSearchCancel);
      ui::PostCommand(owner, kCmdSearchFound);
      return;
  }
}

void OnSearchTimedOut(ui::Window owner) {
  CopyTellanFiles& program = Program();
  WindowAsker asker(owner);
  // Retry restarts the count and the bar together, because the next tick sets the bar from the
  // count. Any other answer closes the window, which lets OpenSearchWindow return.
  if (asker.Ask(SearchTimedOutQuestion()) == Answer::kRetry) {
    program.search.Start();
    ResetSearchBar(program.search_window);
  } else {
    ui::EndDialog(program.search_window, kSearchCancel);
  }
}

void OnSearchFound(ui::Window owner) {
  WindowAsker asker(owner);
  // CopyFromUsb reads the drive again, so a drive pulled out while the question was open leads
  // back to the not-found question.
  if (asker.Ask(DriveFoundQuestion()) == Answer::kYes) CopyFromUsb(owner);
}

}  // namespace installer
