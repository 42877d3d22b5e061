#include "shell/warning_window_frame.h"

#include "lang/string_table.h"
#include "look/palette.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "shell/shell_state.h"

namespace shell {

namespace ui = platform::ui;

namespace {

void PaintWarningFrame(ui::Window window, platform::draw::Canvas& canvas) {
  ShellState& state = State();
  canvas.FillRect(canvas.Clip(), look::kDarkGrey);
  if (state.link.good_frame_counter.load() == 0) {
    // The link answers this with one resync message, then at most one more
    // every ten cycles while the window keeps asking.
    state.link.resync_request.store(1);
    ui::SetWindowText(window, kConnectionLostCaption);
  } else {
    ui::SetWindowText(window, lang::GetText(kWarningCaptionString));
  }
}

}  // namespace

bool ShutdownShown(const dryer_link::StatusSnapshot& s) {
  return s.Byte(dryer_link::kShutdownNodeId) != 0 || s.Byte(dryer_link::kShutdownWarningId) != 0;
}

ui::LResult WarningWindowFrameProc(ui::Window window, const ui::Message& message) {
  switch (message.id) {
    case ui::MessageId::kEraseBackground:
      return 1;  // the paint covers the whole client area
    case ui::MessageId::kPaint:
      if (message.canvas) PaintWarningFrame(window, *message.canvas);
      return 0;
    default:
      return ui::DefWindowProc(window, message);
  }
}

}  // namespace shell
