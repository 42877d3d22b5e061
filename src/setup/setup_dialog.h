// What every setup dialog shares: the template items it is built from, and
// one procedure for the usual shape of a modal setup dialog, so that each
// dialog is its template plus named handlers.
//
// A dialog type provides `Command(Window, int id)` and either
// `Paint(Window)` (a dialog whose face is its controls: the texts and marks
// are set again at every paint, from the string table and the status copy)
// or `Paint(Window, Canvas&)` (a dialog that draws its own face). Optional:
// `Open(Window)` at kInitDialog, `kPlacedRight` (pixels right of the
// centred place), `kOnlyButtonsClose` (the caption's close does nothing).
#pragma once

#include <string>

#include "platform/draw/canvas.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window.h"

namespace setup {

inline platform::ui::DialogItem Button(int id, int x, int y, int w, int h, std::uint32_t style = 0,
                                       std::u16string text = u"") {
  return {platform::ui::kButtonClass,         std::move(text), id, x, y, w, h,
          platform::ui::kStyleVisible | style};
}
inline platform::ui::DialogItem Group(int id, std::u16string text, int x, int y, int w, int h) {
  return Button(id, x, y, w, h, platform::ui::kButtonGroupBox, std::move(text));
}
inline platform::ui::DialogItem Text(int id, int x, int y, int w, int h,
                                     std::uint32_t style = platform::ui::kStaticLeft) {
  return {platform::ui::kStaticClass, u"", id, x, y, w, h, platform::ui::kStyleVisible | style};
}

template <typename Dialog>
bool SetupDialogProc(Dialog& d, platform::ui::Window w, const platform::ui::Message& m) {
  namespace ui = platform::ui;
  constexpr bool kPainted = requires(Dialog & x, platform::draw::Canvas & c) {
    x.Paint(w, c);
  };
  switch (m.id) {
    case ui::MessageId::kInitDialog: {
      if constexpr (requires { d.Open(w); }) d.Open(w);
      int right = 0;
      if constexpr (requires { Dialog::kPlacedRight; }) right = Dialog::kPlacedRight;
      ui::CenterWindow(w, ui::GetOwner(w), right);
      if constexpr (!kPainted) d.Paint(w);
      return true;
    }
    case ui::MessageId::kEraseBackground:
      return kPainted;  // a painted face covers the whole client area
    case ui::MessageId::kPaint:
      if constexpr (kPainted) {
        if (m.canvas) d.Paint(w, *m.canvas);
        return true;
      } else {
        d.Paint(w);
        return false;  // the platform paints the face beneath the controls
      }
    case ui::MessageId::kCommand:
      d.Command(w, m.param1);
      return true;
    case ui::MessageId::kClose:
      return requires {
        Dialog::kOnlyButtonsClose;
      };
    default:
      return false;
  }
}

// Runs `dialog` modally from template `t` over `owner`; its result.
template <typename Dialog>
int RunDialog(const platform::ui::DialogTemplate& t, platform::ui::Window owner, Dialog& dialog) {
  return platform::ui::DialogBox(t, owner,
                                 [&dialog](platform::ui::Window w, const platform::ui::Message& m) {
                                   return SetupDialogProc(dialog, w, m);
                                 });
}

}  // namespace setup
