// The progress bar class: a range (0 .. 100 at first), a step (10) and a
// position shown as a solid bar from the left. Stepping past the top of
// the range starts again from the bottom, so a bar stepped without a known
// end keeps showing that work goes on.
#include <algorithm>
#include <memory>

#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_look.h"
#include "platform/ui/controls/control_registry.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"

namespace platform::ui {
namespace {

struct ProgressData {
  int low = 0;
  int high = 100;
  int step = 10;
  int pos = 0;
};

void Paint(Window w, const ProgressData& d, draw::Canvas& c) {
  const bool enabled = IsWindowEnabled(w);
  const draw::Rect in = look::DrawField(c, GetClientRect(w));
  if (d.high <= d.low || in.IsEmpty()) return;
  const draw::Rect bar{in.left + 1, in.top + 1, in.right - 1, in.bottom - 1};
  const long long done = static_cast<long long>(bar.Width()) * (d.pos - d.low) / (d.high - d.low);
  c.FillRect({bar.left, bar.top, bar.left + static_cast<int>(done), bar.bottom},
             enabled ? look::kSelection : look::kShadow);
}

// Changes the position; repaints only when it moved. Returns the old one.
LResult MoveTo(Window w, ProgressData& d, int pos) {
  const int old = d.pos;
  pos = d.high >= d.low ? std::clamp(pos, d.low, d.high) : d.low;
  if (pos != old) {
    d.pos = pos;
    InvalidateWindow(w, false);
  }
  return old;
}

LResult SetRange(Window w, ProgressData& d, int low, int high) {
  if (low == d.low && high == d.high) return 0;
  d.low = low;
  d.high = high;
  d.pos = high >= low ? std::clamp(d.pos, low, high) : low;
  InvalidateWindow(w, false);
  return 0;
}

LResult Step(Window w, ProgressData& d) {
  long long next = static_cast<long long>(d.pos) + d.step;
  if (next > d.high) next = d.low;
  if (next < d.low) next = d.low;
  return MoveTo(w, d, static_cast<int>(next));
}

LResult ProgressProc(Window w, ProgressData& d, const Message& m) {
  switch (m.id) {
    case MessageId::kEraseBackground:
      return 1;
    case MessageId::kPaint:
      Paint(w, d, *m.canvas);
      return 0;
    case MessageId::kProgressSetRange:
      return SetRange(w, d, m.param1, m.param2);
    case MessageId::kProgressSetPos:
      return MoveTo(w, d, m.param1);
    case MessageId::kProgressSetStep: {
      const int old = d.step;
      d.step = m.param1;
      return old;
    }
    case MessageId::kProgressStep:
      return Step(w, d);
    default:
      return DefWindowProc(w, m);
  }
}

}  // namespace

void RegisterProgressBarClass() {
  RegisterWindowClass<ProgressData, ProgressProc>(std::string(kProgressBarClass));
}

}  // namespace platform::ui
