/*
 * Lets the user switch the program's language from a modal list of toggles. The dialog holds no
 * choice of its own: a press goes straight to the string table, and the marks are then set again
 * from the current language, so they show what is in force. Accept therefore only closes the
 * dialog, with nothing left to commit.
 */
#include "setup/language_selection.h"

#include "lang/string_table.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window.h"
#include "setup/commit_change.h"
#include "shell/shell_state.h"
#include "shell/window_set.h"

namespace setup {

namespace ui = platform::ui;
namespace f = dryer_link;

namespace {

const ui::DialogTemplate& SelectionTemplate() {
  static const ui::DialogTemplate t = [] {
    constexpr int kRows = 7;
    // Only the program marks the toggles: a press selects, it never clears.
    constexpr std::uint32_t kToggle =
        ui::kStyleVisible | static_cast<std::uint32_t>(ui::kButtonCheckBox | ui::kButtonPushLike);
    ui::DialogTemplate d;
    d.id = kLanguageSelectionTemplate;
    d.width = 257;
    d.height = 201;
    d.captioned = false;
    for (std::size_t i = 0; i < kLanguageButtons.size(); ++i) {
      // Fills downwards, seven to a column: index 9 gives column 1, row 2, at x 137, y 56.
      const int column = static_cast<int>(i) / kRows;
      const int row = static_cast<int>(i) % kRows;
      d.items.push_back({ui::kButtonClass, std::u16string(kLanguageButtons[i].name),
                         kLanguageButtons[i].id, 12 + column * 125, 8 + row * 24, 108, 20,
                         kToggle});
    }
    // Takes the cell after the thirteenth toggle, column 1, row 6; a fourteenth language would
    // land on top of it.
    d.items.push_back({ui::kButtonClass, u"Accept", kLanguageAccept, 137, 8 + 6 * 24, 108, 20,
                       ui::kStyleVisible});
    return d;
  }();
  return t;
}

void MarkLanguage(ui::Window d) {
  const int current = lang::CurrentLanguage();
  for (const LanguageButton& b : kLanguageButtons) {
    // Sets and clears in one pass, so the previous language loses its mark.
    ui::CheckItem(d, b.id, b.language == current);
  }
}

bool PressLanguage(ui::Window d, int control) {
  for (const LanguageButton& b : kLanguageButtons) {
    if (b.id != control) continue;
    lang::SelectLanguage(b.language);
    MarkLanguage(d);
    // Asks the extended setup window to paint again, after SelectLanguage so that the paint finds
    // the new language.
    ui::InvalidateWindow(shell::WindowOf(shell::WindowId::kExtendedSetupSelection));
    return true;
  }
  return false;
}

}  // namespace

int ServeLanguageSelection(const shell::DialogRequest& request) {
  return ui::DialogBox(SelectionTemplate(), request.owner, [](ui::Window d, const ui::Message& m) {
    switch (m.id) {
      case ui::MessageId::kInitDialog:
        RefreshRequested(shell::State().link, f::kSetupAux);
        ui::CenterWindow(d, ui::GetOwner(d));
        MarkLanguage(d);
        return true;
      case ui::MessageId::kCommand:
        if (m.param1 == kLanguageAccept) {
          ui::EndDialog(d, kLanguageAccept);
          return true;
        }
        return PressLanguage(d, m.param1);
      default:
        return false;
    }
  });
}

}  // namespace setup
