// Modal dialogs from templates written in code.
//
// A template gives the dialog's client size and its controls in dialog
// units; one fixed base turns them into pixels: 7/4 pixel per unit across
// and down (the 7 x 14 pixel average cell of the panel's dialog font; the
// screens' pixel drawings fit their templates at this scale).
//
// DialogBox runs a nested message loop until EndDialog. Timers, paints and
// posted messages keep reaching every window meanwhile; the owner's
// top-level window is disabled for the duration, other windows are not.
// Dialogs nest; an inner dialog may end an outer one, which then closes as
// soon as the inner one has returned.
//
// Ids 1, 2 and 3 are ordinary buttons: nothing in the layer sends command
// 1 or 2 on its own, and closing a dialog sends no command at all.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/geometry.h"
#include "platform/draw/surface.h"
#include "platform/ui/message.h"
#include "platform/ui/window.h"

namespace platform::ui {

inline constexpr int kDialogUnitPixelsNum = 7;
inline constexpr int kDialogUnitPixelsDen = 4;

// Dialog units to pixels, rounded to the nearest pixel.
constexpr int DialogUnitsToPixels(int units) {
  const int scaled = units * kDialogUnitPixelsNum;
  return scaled >= 0 ? (scaled + kDialogUnitPixelsDen / 2) / kDialogUnitPixelsDen
                     : -((-scaled + kDialogUnitPixelsDen / 2) / kDialogUnitPixelsDen);
}
// A rectangle given as x, y, width, height in dialog units.
constexpr draw::Rect DialogRect(int x, int y, int width, int height) {
  const int left = DialogUnitsToPixels(x);
  const int top = DialogUnitsToPixels(y);
  return {left, top, DialogUnitsToPixels(x + width), DialogUnitsToPixels(y + height)};
}

struct DialogItem {
  std::string_view class_name;  // kButtonClass, kStaticClass, ... (control_classes.h)
  std::u16string text;
  int id = 0;
  int x = 0, y = 0, width = 0, height = 0;  // dialog units, client coordinates
  std::uint32_t style = kStyleVisible;      // layer bits and control style bits
};

struct DialogTemplate {
  int id = 0;  // the resource number, for the record and for automation
  std::u16string caption;
  int x = 0, y = 0;           // dialog units from the owner's client origin
  int width = 0, height = 0;  // client size in dialog units
  bool captioned = true;
  std::vector<DialogItem> items;
};

// The dialog's own procedure: true when it handled the message. kInitDialog
// comes after the controls exist and before the dialog shows; the usual
// place to fill texts and to centre the dialog.
using DialogProc = std::function<bool(Window dialog, const Message& message)>;

// Shows the dialog and returns the result given to EndDialog; 0 when it
// closed otherwise (kClose, the program quitting) and -1 when it could not
// be created.
int DialogBox(const DialogTemplate& dialog_template, Window owner, DialogProc proc);
// Ends the dialog with `result`: it hides at once and closes when its loop
// regains control. Later calls keep the first result.
void EndDialog(Window dialog, int result);
bool IsDialog(Window window);
int GetDialogTemplateId(Window dialog);
// The open modal dialogs and message boxes, innermost last.
std::vector<Window> ModalStack();

// Centres `window` over `over` (its whole window, or only its client area
// with `on_client`; a null `over`: the screen), moved by dx, dy, and keeps
// it on the screen.
void CenterWindow(Window window, Window over, int dx = 0, int dy = 0, bool on_client = false);
// Moves the window the least needed to lie inside the 640 x 480 screen (its
// top-left corner wins when it is larger than the screen).
void KeepOnScreen(Window window);

}  // namespace platform::ui
