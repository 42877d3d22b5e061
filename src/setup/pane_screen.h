// A setup screen split into captioned panes, each pane a window of its own
// with picture buttons, and an EXIT button below them: the timer and the
// temperature selection screens. The screen and its panes answer alike;
// what differs lives in a `Screen` type of static members:
//   Panes()                      the table of panes; each row has
//                                `class_name`, `caption` (the text before
//                                the language is read) and `rect`
//   kCaptionText, kExitId, kExitPicture, kExitRect
//   AddButtons(row, pane, buttons)      on the pane's creation
//   Paint(row, pane, canvas)
//   Command(row, pane, control_id)      a pane's button pressed
//   Exit(screen)                        EXIT pressed
//   Destroyed(row)                      optional: the pane is going away
#pragma once

#include <string>
#include <type_traits>

#include "lang/string_table.h"
#include "platform/ui/message.h"
#include "platform/ui/window.h"
#include "platform/ui/window_handle.h"
#include "setup/picture_buttons.h"

namespace setup {

template <typename Screen>
using PaneRow = std::remove_cvref_t<decltype(Screen::Panes()[0])>;

// The row of `Screen::Panes()` whose window class `pane` is.
template <typename Screen>
const PaneRow<Screen>* PaneRowOf(platform::ui::Window pane) {
  const std::string name = platform::ui::GetClassName(pane);
  for (const PaneRow<Screen>& row : Screen::Panes()) {
    if (row.class_name == name) return &row;
  }
  return nullptr;
}

template <typename Screen>
platform::ui::LResult ServePane(platform::ui::Window window, PictureButtons& buttons,
                                const platform::ui::Message& m) {
  namespace ui = platform::ui;
  const auto* row = PaneRowOf<Screen>(window);
  if (!row) return ui::DefWindowProc(window, m);
  if constexpr (requires { Screen::Destroyed(*row); }) {
    if (m.id == ui::MessageId::kDestroy) Screen::Destroyed(*row);
  }
  ui::LResult result = 0;
  if (AnswerPictureWindow(window, buttons, m, result)) return result;
  switch (m.id) {
    case ui::MessageId::kCreate:
      Screen::AddButtons(*row, window, buttons);
      return 0;
    case ui::MessageId::kPaint:
      if (m.canvas) Screen::Paint(*row, window, *m.canvas);
      return 0;
    case ui::MessageId::kCommand:
      Screen::Command(*row, window, m.param1);
      return 0;
    default:
      return ui::DefWindowProc(window, m);
  }
}

// The procedure of the screen itself: it creates the panes and its EXIT
// button, and takes its caption from the language.
template <typename Screen>
platform::ui::LResult ServePaneScreen(platform::ui::Window window, PictureButtons& buttons,
                                      const platform::ui::Message& m) {
  namespace ui = platform::ui;
  ui::LResult result = 0;
  if (AnswerPictureWindow(window, buttons, m, result)) return result;
  switch (m.id) {
    case ui::MessageId::kCreate:
      for (const auto& row : Screen::Panes()) {
        CreatePane<ServePane<Screen>>(window, row.class_name, row.caption, row.rect);
      }
      buttons.Add(window, Screen::kExitId, Screen::kExitPicture, Screen::kExitRect);
      return 0;
    case ui::MessageId::kPaint:
      ui::SetWindowText(window, lang::GetText(Screen::kCaptionText));
      return 0;
    case ui::MessageId::kCommand:
      if (m.param1 == Screen::kExitId) Screen::Exit(window);
      return 0;
    default:
      return ui::DefWindowProc(window, m);
  }
}

}  // namespace setup
