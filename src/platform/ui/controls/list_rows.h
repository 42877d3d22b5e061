// The rows of a list control (list box, list view): which rows show, a
// vertical scroll strip at the right when they do not all fit, and what a
// touch on that strip does.
#pragma once

#include "platform/draw/canvas.h"
#include "platform/draw/geometry.h"
#include "platform/ui/controls/scroll_track.h"
#include "platform/ui/message.h"
#include "platform/ui/window_handle.h"

namespace platform::ui {

class ListRows {
 public:
  static constexpr int kStripWidth = 20;

  // `inside`: the area within the list's outline; the rows start
  // `header_height` below its top.
  void Layout(const draw::Rect& inside, int header_height, int row_height, int count);

  int Top() const { return top_; }
  int Visible() const { return visible_; }   // whole rows that fit (at least 1)
  draw::Rect Body() const { return body_; }  // the rows' area, strip excluded
  bool HasStrip() const { return !strip_.IsEmpty(); }
  ScrollTrack Strip() const;
  draw::Rect RowRect(int index) const;  // may lie outside Body()
  int RowAt(draw::Point p) const;       // -1: no row there

  // Changes the first row shown; false when it stays as it was.
  bool SetTop(int top);
  // Scrolls the least needed to show row `index`.
  bool ScrollTo(int index);

  // Touches on the strip. Down returns false when the point is not on it.
  bool StripDown(draw::Point p, bool* changed);
  bool StripMove(draw::Point p);  // true when the rows moved
  void StripUp() { pressed_ = ScrollTrack::Part::kNone; }
  ScrollTrack::Part PressedPart() const { return pressed_; }

  void DrawStrip(draw::Canvas& c, bool enabled) const;

 private:
  ScrollInfo Info() const;

  int top_ = 0;
  int count_ = 0;
  int visible_ = 1;
  int row_height_ = 1;
  draw::Rect body_;
  draw::Rect strip_;
  ScrollTrack::Part pressed_ = ScrollTrack::Part::kNone;
  int drag_top_ = 0;
  int drag_y_ = 0;
};

// The touch and visibility messages both list controls answer alike: the
// scroll strip takes a touch first, otherwise a touch on another row selects
// it and tells the parent (kNotifySelChange). `rows` must be laid out for the
// control as it is now. Returns false for any other message.
bool HandleListTouch(Window w, ListRows& rows, int& selection, const Message& m);

}  // namespace platform::ui
