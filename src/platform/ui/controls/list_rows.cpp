/*
 * Does the row layout, scrolling and touch handling for a list whose lines belong to the control
 * using it. Layout comes first: it sets the body, the strip and the number of visible rows that
 * the other methods work from, and must be repeated when the size or count changes.
 * HandleListTouch offers a touch to the strip first and then to the rows. Changes of the top row
 * go through SetTop, whose result tells the caller whether to repaint.
 */
#include "platform/ui/controls/list_rows.h"

#include <algorithm>

#include "platform/ui/window.h"

namespace platform::ui {

void ListRows::Layout(const draw::Rect& inside, int header_height, int row_height, int count) {
  row_height_ = std::max(1, row_height);
  count_ = std::max(0, count);
  const draw::Rect rows{inside.left, std::min(inside.bottom, inside.top + header_height),
                        inside.right, inside.bottom};
  // Counts whole rows, but at least 1, so paging moves and ScrollTo works even in a very low list.
  visible_ = std::max(1, rows.Height() / row_height_);
  body_ = rows;
  strip_ = {};
  // A list too narrow to spare the strip's width gets none, even when its rows do not fit.
  if (count_ > visible_ && rows.Width() > 2 * kStripWidth) {
    body_.right = rows.right - kStripWidth;
    strip_ = {body_.right, rows.top, rows.right, rows.bottom};
  }
  // Pulls the top row back after the list shrinks: with 8 rows left and 5 visible, a top of 15
  // becomes 3.
  top_ = std::clamp(top_, 0, std::max(0, count_ - visible_));
}

ScrollInfo ListRows::Info() const {
  return ScrollInfo{0, std::max(0, count_ - 1), visible_, top_};
}

ScrollTrack ListRows::Strip() const {
  return ScrollTrack(strip_, true, Info());
}

draw::Rect ListRows::RowRect(int index) const {
  const int y = body_.top + (index - top_) * row_height_;
  return {body_.left, y, body_.right, y + row_height_};
}

int ListRows::RowAt(draw::Point p) const {
  if (!body_.Contains(p.x, p.y)) return -1;
  // The space below the last row is inside the body but gives an index past the end, hence the
  // check.
  const int index = top_ + (p.y - body_.top) / row_height_;
  return index < count_ ? index : -1;
}

bool ListRows::SetTop(int top) {
  top = std::clamp(top, 0, std::max(0, count_ - visible_));
  if (top == top_) return false;
  top_ = top;
  return true;
}

bool ListRows::ScrollTo(int index) {
  if (index < 0 || index >= count_) return false;
  if (index < top_) return SetTop(index);
  // Scrolls just far enough to make the row the last full one: index 9 with 5 visible gives top 5,
  // showing 5..9.
  if (index >= top_ + visible_) return SetTop(index - visible_ + 1);
  return false;
}

// Returns whether the touch was on the strip, while `*changed` tells whether the rows moved.
bool ListRows::StripDown(draw::Point p, bool* changed) {
  *changed = false;
  if (!strip_.Contains(p.x, p.y)) return false;
  const ScrollTrack track = Strip();
  pressed_ = track.HitTest(p);
  switch (pressed_) {
    case ScrollTrack::Part::kLowArrow:
      *changed = SetTop(top_ - 1);
      break;
    case ScrollTrack::Part::kHighArrow:
      *changed = SetTop(top_ + 1);
      break;
    case ScrollTrack::Part::kPageLow:
      *changed = SetTop(top_ - visible_);
      // A page step is done at once and is not held, whereas an arrow or the thumb stays in
      // pressed_ until release and is drawn pressed.
      pressed_ = ScrollTrack::Part::kNone;
      break;
    case ScrollTrack::Part::kPageHigh:
      *changed = SetTop(top_ + visible_);
      pressed_ = ScrollTrack::Part::kNone;
      break;
    case ScrollTrack::Part::kThumb:
      drag_top_ = top_;
      drag_y_ = p.y;
      break;
    case ScrollTrack::Part::kNone:
      break;
  }
  return true;
}

bool ListRows::StripMove(draw::Point p) {
  if (pressed_ != ScrollTrack::Part::kThumb) return false;
  // The drag is measured from the top row and the finger position at the start, not from the last
  // move, so rounding does not add up.
  ScrollInfo at_start = Info();
  at_start.pos = drag_top_;
  return SetTop(ScrollTrack(strip_, true, at_start).PosForDrag(drag_top_, p.y - drag_y_));
}

void ListRows::DrawStrip(draw::Canvas& c, bool enabled) const {
  if (HasStrip()) Strip().Draw(c, enabled, pressed_);
}

bool HandleListTouch(Window w, ListRows& rows, int& selection, const Message& m) {
  switch (m.id) {
    case MessageId::kTouchDown: {
      bool moved = false;
      if (rows.StripDown(m.point, &moved)) {
        InvalidateWindow(w, false);
        return true;
      }
      const int index = rows.RowAt(m.point);
      if (index < 0 || index == selection) return true;
      // Stored before the parent is told, so a handler that asks for the selection gets the new
      // line. The handler may also change the list, so nothing after SendMessage uses rows or
      // selection.
      selection = index;
      InvalidateWindow(w, false);
      Message notice = CommandMessage(GetControlId(w), kNotifySelChange);
      notice.source = w;
      SendMessage(GetParent(w), notice);
      return true;
    }
    case MessageId::kTouchMove:
      if (rows.StripMove(m.point)) InvalidateWindow(w, false);
      return true;
    case MessageId::kTouchUp:
      if (rows.PressedPart() != ScrollTrack::Part::kNone) {
        rows.StripUp();
        InvalidateWindow(w, false);
      }
      return true;
    case MessageId::kEnable:
    case MessageId::kShow:
      // Ends a hold on the strip when the control is enabled, disabled, shown or hidden, as its
      // release may not arrive.
      rows.StripUp();
      return true;
    default:
      return false;
  }
}

}  // namespace platform::ui
