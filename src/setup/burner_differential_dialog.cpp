// The burner differential dialog (170): pick a plenum, then its
// differential of 1 to 5 degrees.
#include <array>
#include <cstdio>

#include "lang/help_button.h"
#include "lang/string_table.h"
#include "look/palette.h"
#include "look/text.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/system_colors.h"
#include "platform/ui/window.h"
#include "platform/utf.h"
#include "setup/burner_settings.h"
#include "setup/setup_dialog.h"
#include "shell/shell_state.h"

namespace setup {

namespace ui = platform::ui;
namespace draw = platform::draw;

namespace {

constexpr int kBurnerDifferentialTemplate = 170;
constexpr int kHelp = 1094;
constexpr int kAccept = 1108;
// The ids fall as the degrees rise, so loops over these buttons count down from here.
constexpr int kOneDegree = 1102;  // down to 1098 for five degrees
constexpr int kFiveDegrees = 1098;

// Ties a plenum to its button and to the painted line above that button. `line` is in pixels of
// the painted picture, while the template places buttons in dialog units.
struct PlenumRow {
  int button;
  int label;  // string id of the plenum's name
  draw::Point line;
};

// By plenum, 1 first.
constexpr std::array<PlenumRow, kPlenums> kPlenumRows = {{
    {1092, 91, {15, 205}},
    {1090, 90, {15, 112}},
    {1088, 89, {15, 20}},
    {1105, 88, {197, 205}},
    {1104, 87, {197, 112}},
    {1103, 86, {197, 20}},
}};

const ui::DialogTemplate& DifferentialTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kBurnerDifferentialTemplate;
    d.caption = u"MODIFYING BURNER DIFFERENTIAL SETTINGS - 15";
    d.width = 333;
    d.height = 222;
    for (const PlenumRow& row : kPlenumRows) {
      // The button sits under its line: 15 px is 9 dialog units, 197 px 113.
      const int x = row.line.x == 15 ? 8 : 113;
      // Seven pixels make four dialog units, and 12 more units clear the text: a line at 112 px
      // gives 64 + 12 = 76.
      const int y = row.line.y * 4 / 7 + 12;
      d.items.push_back(Button(row.button, x, y, 96, 24));
    }
    // One degree comes out at y = 8 and five degrees at 8 + 4 * 28 = 120.
    for (int id = kOneDegree; id >= kFiveDegrees; --id) {
      d.items.push_back(Button(id, 228, 8 + (kOneDegree - id) * 28, 98, 24));
    }
    d.items.push_back(Button(kHelp, 228, 152, 98, 24));
    d.items.push_back(Button(kAccept, 228, 186, 98, 28));
    return d;
  }();
  return t;
}

// Edits go straight to the request slots through `differentials`, and painting reads them back
// from there, so the dialog holds no second copy of the values.
struct DifferentialDialog {
  BurnerDifferentials differentials{shell::State().link};

  static void SetTexts(ui::Window dialog) {
    ui::SetWindowText(dialog, lang::GetText(85));
    for (const PlenumRow& row : kPlenumRows) {
      ui::SetItemText(dialog, row.button, lang::GetText(row.label));
    }
    for (int id = kOneDegree; id >= kFiveDegrees; --id) {
      // Strings 92 to 96 stand for one to five degrees.
      ui::SetItemText(dialog, id, lang::GetText(92 + (kOneDegree - id)));
    }
    ui::SetItemText(dialog, kHelp, lang::GetText(3));
    ui::SetItemText(dialog, kAccept, lang::GetText(4));
  }

  // Draws all six lines into an off-screen picture of the client area's size and copies it over in
  // one step, so no trace of the former text or colour remains.
  void Paint(ui::Window dialog, draw::Canvas& canvas) {
    SetTexts(dialog);
    const draw::Rect client = ui::GetClientRect(dialog);
    draw::Surface picture(client.Width(), client.Height(), ui::kSystemFace);
    draw::Canvas c(picture);
    for (int plenum = 1; plenum <= kPlenums; ++plenum) {
      const PlenumRow& row = kPlenumRows[plenum - 1];
      char number[16];
      // The number is padded to three places: a differential of 3 gives ":   3 ". It comes from
      // one byte, so it has at most three digits and fits the buffer.
      std::snprintf(number, sizeof number, ": %3d ", differentials.Differential(plenum));
      // The unit is always degrees Fahrenheit: the nodes work in them.
      const std::u16string line =
          lang::GetText(row.label) + platform::Utf8ToUtf16(number) + u"\u00B0F ";
      // Red is the dialog's only sign of which plenum the degree buttons will change.
      look::WriteLine(c, look::Tahoma(15, 700), line,
                      {row.line.x, row.line.y, row.line.x + 180, row.line.y + 18},
                      plenum == differentials.selected() ? look::kRed : look::kBlue);
    }
    canvas.Blit({0, 0}, picture);
  }

  void Command(ui::Window dialog, int id) {
    // Worked through for id 1100: 1102 - 1100 + 1 = 3 degrees, stored for the selected plenum.
    if (id <= kOneDegree && id >= kFiveDegrees) {
      // Stored here, not at the next paint: a paint may come late, after
      // another plenum was picked.
      differentials.SetDifferential(kOneDegree - id + 1);
    } else if (id == kHelp) {
      lang::ShowHelpText(dialog, "PlenumDiffHelp.txt");
      return;
    } else if (id == kAccept) {
      // Until this call the picks sit only in the request slots; here the changed ones are sent.
      differentials.Accept();
      ui::EndDialog(dialog, id);
      return;
    } else {
      for (int plenum = 1; plenum <= kPlenums; ++plenum) {
        // The plenum button ids follow no usable sequence, so the table is searched. An id found
        // in no row changes nothing.
        if (kPlenumRows[plenum - 1].button == id) differentials.SelectPlenum(plenum);
      }
    }
    // Reached after a degree or plenum button: the new number or the moved red line shows only
    // once Paint runs again.
    ui::InvalidateWindow(dialog, false);
  }
};

}  // namespace

// The dialog object is made anew for each opening, so plenum 1 is selected again each time.
int ServeBurnerDifferential(const shell::DialogRequest& request) {
  DifferentialDialog dialog;
  return RunDialog(DifferentialTemplate(), request.owner, dialog);
}

}  // namespace setup
