// The geometry of a scroll track: two arrow buttons, the track between them
// and the thumb, for the scroll bar control and for the strips the list
// controls draw at their right edge.
#pragma once

#include "platform/draw/canvas.h"
#include "platform/draw/geometry.h"
#include "platform/ui/message.h"

namespace platform::ui {

// The highest position a scroll bar takes: max - page + 1 (a page of 0
// counts as 1), never below min.
int ScrollMaxPos(const ScrollInfo& info);
// `pos` kept inside min .. ScrollMaxPos.
int ClampScrollPos(const ScrollInfo& info, int pos);

class ScrollTrack {
 public:
  enum class Part { kNone, kLowArrow, kHighArrow, kPageLow, kPageHigh, kThumb };

  ScrollTrack(const draw::Rect& area, bool vertical, const ScrollInfo& info);

  draw::Rect LowArrow() const;   // up or left
  draw::Rect HighArrow() const;  // down or right
  draw::Rect Thumb() const;      // empty when nothing can scroll
  Part HitTest(draw::Point p) const;
  // The position that puts the thumb's leading edge `offset` pixels from
  // where it lies now (for dragging), clamped.
  int PosForDrag(int start_pos, int offset) const;

  // Pressed: the part held down (drawn sunken).
  void Draw(draw::Canvas& c, bool enabled, Part pressed) const;

 private:
  int Thickness() const;
  int ArrowLength() const;
  int TrackLength() const;
  int ThumbLength() const;

  draw::Rect area_;
  bool vertical_;
  ScrollInfo info_;
};

}  // namespace platform::ui
