// The scroll bar class, horizontal or vertical (kScrollVertical). Range,
// page and position are set together and the position is kept within
// min .. max - page + 1. The bar does not move itself: touches become
// kHScroll / kVScroll to the parent (line, page, thumb track and position,
// end), and the parent sets the new position.
#include <any>
#include <memory>

#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_registry.h"
#include "platform/ui/controls/scroll_track.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"

namespace platform::ui {
namespace {

struct ScrollBarData {
  ScrollInfo info;
  ScrollTrack::Part pressed = ScrollTrack::Part::kNone;
  int drag_from = 0;   // position when the thumb was taken
  int drag_coord = 0;  // finger coordinate along the bar then
  int track_pos = 0;   // where the dragged thumb is shown
};

bool Vertical(Window w) {
  return (GetWindowStyle(w) & kScrollVertical) != 0;
}

// The info as drawn: a dragged thumb shows where the finger has it.
ScrollInfo Shown(const ScrollBarData& d) {
  ScrollInfo shown = d.info;
  if (d.pressed == ScrollTrack::Part::kThumb) shown.pos = d.track_pos;
  return shown;
}

ScrollTrack TrackOf(Window w, const ScrollBarData& d) {
  return ScrollTrack(GetClientRect(w), Vertical(w), Shown(d));
}

void Notify(Window w, int code, int pos) {
  Message m = SimpleMessage(Vertical(w) ? MessageId::kVScroll : MessageId::kHScroll, code, pos);
  m.source = w;
  SendMessage(GetParent(w), m);
}

void OnTouchDown(Window w, ScrollBarData& d, draw::Point p) {
  d.pressed = TrackOf(w, d).HitTest(p);
  switch (d.pressed) {
    case ScrollTrack::Part::kLowArrow:
      InvalidateWindow(w, false);
      Notify(w, kScrollLineUp, d.info.pos);
      break;
    case ScrollTrack::Part::kHighArrow:
      InvalidateWindow(w, false);
      Notify(w, kScrollLineDown, d.info.pos);
      break;
    case ScrollTrack::Part::kPageLow:
      Notify(w, kScrollPageUp, d.info.pos);
      break;
    case ScrollTrack::Part::kPageHigh:
      Notify(w, kScrollPageDown, d.info.pos);
      break;
    case ScrollTrack::Part::kThumb:
      d.drag_from = d.info.pos;
      d.track_pos = d.info.pos;
      d.drag_coord = Vertical(w) ? p.y : p.x;
      break;
    case ScrollTrack::Part::kNone:
      break;
  }
}

void OnTouchMove(Window w, ScrollBarData& d, draw::Point p) {
  if (d.pressed != ScrollTrack::Part::kThumb) return;
  ScrollInfo at_start = d.info;
  at_start.pos = d.drag_from;
  const int offset = (Vertical(w) ? p.y : p.x) - d.drag_coord;
  const int pos =
      ScrollTrack(GetClientRect(w), Vertical(w), at_start).PosForDrag(d.drag_from, offset);
  if (pos == d.track_pos) return;
  d.track_pos = pos;
  InvalidateWindow(w, false);
  Notify(w, kScrollThumbTrack, pos);
}

void OnTouchUp(Window w, ScrollBarData& d) {
  const ScrollTrack::Part was = d.pressed;
  if (was == ScrollTrack::Part::kNone) return;
  d.pressed = ScrollTrack::Part::kNone;
  InvalidateWindow(w, false);
  if (was == ScrollTrack::Part::kThumb) Notify(w, kScrollThumbPosition, d.track_pos);
  Notify(w, kScrollEnd, d.info.pos);
}

LResult SetInfo(Window w, ScrollBarData& d, const Message& m) {
  const ScrollInfo* given = std::any_cast<ScrollInfo>(&m.payload);
  if (!given) return d.info.pos;
  ScrollInfo info = *given;
  info.page = std::max(0, info.page);
  info.pos = ClampScrollPos(info, info.pos);
  if (info.min == d.info.min && info.max == d.info.max && info.page == d.info.page &&
      info.pos == d.info.pos) {
    return info.pos;
  }
  d.info = info;
  InvalidateWindow(w, false);
  return info.pos;
}

LResult ScrollBarProc(Window w, ScrollBarData& d, const Message& m) {
  switch (m.id) {
    case MessageId::kEraseBackground:
      return 1;
    case MessageId::kPaint:
      TrackOf(w, d).Draw(*m.canvas, IsWindowEnabled(w), d.pressed);
      return 0;
    case MessageId::kTouchDown:
      OnTouchDown(w, d, m.point);
      return 0;
    case MessageId::kTouchMove:
      OnTouchMove(w, d, m.point);
      return 0;
    case MessageId::kTouchUp:
      OnTouchUp(w, d);
      return 0;
    case MessageId::kEnable:
    case MessageId::kShow:
      if (m.param1 == 0 && d.pressed != ScrollTrack::Part::kNone) {
        d.pressed = ScrollTrack::Part::kNone;
        InvalidateWindow(w, false);
      }
      return 0;
    case MessageId::kScrollSetInfo:
      return SetInfo(w, d, m);
    case MessageId::kScrollGetPos:
      return d.info.pos;
    default:
      return DefWindowProc(w, m);
  }
}

}  // namespace

void RegisterScrollBarClass() {
  RegisterWindowClass<ScrollBarData, ScrollBarProc>(std::string(kScrollBarClass));
}

}  // namespace platform::ui
