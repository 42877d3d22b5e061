// The edit class as the screens use it: a read-only value field, a white
// box with its text on one line.
#include "platform/draw/text.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_look.h"
#include "platform/ui/controls/control_registry.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"

namespace platform::ui {
namespace {

constexpr int kPadding = 3;

LResult EditProc(Window w, const Message& m) {
  switch (m.id) {
    case MessageId::kEraseBackground:
      return 1;
    case MessageId::kPaint: {
      const bool enabled = IsWindowEnabled(w);
      const draw::Rect in =
          look::DrawField(*m.canvas, GetClientRect(w), enabled ? look::kField : kSystemFace);
      look::DrawLine(*m.canvas, look::TextFont(), GetWindowText(w),
                     {in.left + kPadding, in.top, in.right - kPadding, in.bottom}, draw::kTextLeft,
                     look::Ink(enabled));
      return 0;
    }
    default:
      return DefWindowProc(w, m);
  }
}

}  // namespace

void RegisterEditClass() {
  RegisterWindowClass({std::string(kEditClass), EditProc, std::nullopt});
}

}  // namespace platform::ui
