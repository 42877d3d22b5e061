/*
 * Shows a modal notice of fixed text lines with a single OK button. The dialog template is built
 * from a table of positioned lines on the first call and reused afterwards. The handler asks for a
 * refresh and centres the window over its owner as it opens, then ends the dialog when the OK
 * command arrives.
 */
#include "setup/switch_notice.h"

#include <array>
#include <string_view>

#include "platform/ui/control_classes.h"
#include "platform/ui/dialog.h"
#include "setup/commit_change.h"
#include "shell/shell_state.h"

namespace setup {

namespace ui = platform::ui;
namespace f = dryer_link;

namespace {

// One static text placed by its upper left corner; a sentence too long for one line is split over
// entries.
struct Line {
  std::u16string_view text;
  int x;
  int y;
};

// The notice is fixed English: it names the switches as the panel's
// labels print them.
constexpr std::array<Line, 8> kLines = {{
    {u"Panel Switch Requirements:", 12, 10},
    {u"1.  Cooling fans must have their respective HEATER switches", 20, 30},
    {u"in the OFF position.", 36, 42},
    {u"2.  All other control panel switches should be in the AUTO position.", 20, 60},
    {u"(Fan, heater, load and unload switches.)", 36, 72},
    {u"3.  All cooling fans must be below any active heater.", 20, 90},
    {u"(No heater switch in the OFF position may be above any heater", 36, 102},
    {u"switch in either the ON or AUTO position.)", 36, 114},
}};

const ui::DialogTemplate& NoticeTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kSwitchNoticeTemplate;
    d.caption = u"Auto-Start Control Panel Switch Requirements";
    d.width = 326;
    d.height = 178;
    for (const Line& line : kLines) {
      // The width leaves 8 units free at the right edge: a line at x = 36 gets 326 - 36 - 8 = 282.
      d.items.push_back({ui::kStaticClass, std::u16string(line.text), -1, line.x, line.y,
                         326 - line.x - 8, 10, ui::kStyleVisible});
    }
    d.items.push_back(
        {ui::kButtonClass, u"OK", shell::kSwitchNoticeOk, 133, 144, 60, 24, ui::kStyleVisible});
    return d;
  }();
  return t;
}

}  // namespace

int ServeSwitchNotice(const shell::DialogRequest& request) {
  return ui::DialogBox(NoticeTemplate(), request.owner, [](ui::Window d, const ui::Message& m) {
    switch (m.id) {
      case ui::MessageId::kInitDialog:
        RefreshRequested(shell::State().link, f::kSetupAux);
        ui::CenterWindow(d, ui::GetOwner(d));
        return true;
      case ui::MessageId::kCommand:
        // Other command ids stay unhandled, so OK alone ends the dialog here.
        if (m.param1 != shell::kSwitchNoticeOk) return false;
        ui::EndDialog(d, shell::kSwitchNoticeOk);
        return true;
      default:
        return false;
    }
  });
}

}  // namespace setup
