/*
 * Turns an area and a ScrollInfo into the rectangles of a scroll track, and back from touches and
 * drags to parts and positions. Lengths are worked out along the track, and Along turns them into
 * rectangles for either direction. Drawing and hit testing use the same rectangles, so what is
 * seen is what is touched. The object keeps only the values it was built with, so callers make a
 * new one when the range, position or area changes.
 */
#include "platform/ui/controls/scroll_track.h"

#include <algorithm>

#include "platform/ui/controls/control_look.h"

namespace platform::ui {
namespace {

// A thumb a finger can hold: about 6 mm on the panel, or half the track
// where the track is short.
constexpr int kMinThumb = 32;

// Swaps x and y for a horizontal track, so the arithmetic is written once.
draw::Rect Along(bool vertical, const draw::Rect& area, int from, int to) {
  if (vertical) return {area.left, area.top + from, area.right, area.top + to};
  return {area.left + from, area.top, area.left + to, area.bottom};
}

}  // namespace

// `max` is the last item, not a count: 0 .. 99 with a page of 10 gives 90, which shows items 90 to
// 99.
int ScrollMaxPos(const ScrollInfo& info) {
  return std::max(info.min, info.max - std::max(info.page, 1) + 1);
}

// std::clamp needs its low bound not above its high one; ScrollMaxPos ensures that by never going
// below min.
int ClampScrollPos(const ScrollInfo& info, int pos) {
  return std::clamp(pos, info.min, ScrollMaxPos(info));
}

ScrollTrack::ScrollTrack(const draw::Rect& area, bool vertical, const ScrollInfo& info)
    : area_(area), vertical_(vertical), info_(info) {}

int ScrollTrack::Thickness() const {
  return vertical_ ? area_.Width() : area_.Height();
}

// Arrows are square until the two would meet, then each takes half. A strip 20 wide and 200 high
// has arrows of 20 and a track of 160; at 30 high they are 15 and no track is left.
int ScrollTrack::ArrowLength() const {
  const int length = vertical_ ? area_.Height() : area_.Width();
  return std::max(0, std::min(Thickness(), length / 2));
}

int ScrollTrack::TrackLength() const {
  const int length = vertical_ ? area_.Height() : area_.Width();
  return std::max(0, length - 2 * ArrowLength());
}

// The page's share of the track, but not below the holdable minimum: a track of 160 with range 0
// .. 99 and page 10 gives 16, raised to 32. 0 means no thumb, either because nothing scrolls or
// because it would fill the track.
int ScrollTrack::ThumbLength() const {
  const int track = TrackLength();
  const long long range = static_cast<long long>(info_.max) - info_.min + 1;
  if (range <= 0 || ScrollMaxPos(info_) <= info_.min) return 0;
  int length = info_.page > 0 ? static_cast<int>(track * static_cast<long long>(info_.page) / range)
                              : Thickness();
  length = std::max(length, std::min(kMinThumb, track / 2));
  return length >= track ? 0 : length;
}

draw::Rect ScrollTrack::LowArrow() const {
  return Along(vertical_, area_, 0, ArrowLength());
}

draw::Rect ScrollTrack::HighArrow() const {
  const int length = vertical_ ? area_.Height() : area_.Width();
  return Along(vertical_, area_, length - ArrowLength(), length);
}

// With that thumb of 32, 128 pixels are free for 90 positions, so position 45 puts it 64 past the
// arrow. `span` cannot be 0 here, as ThumbLength returns 0 in that case.
draw::Rect ScrollTrack::Thumb() const {
  const int thumb = ThumbLength();
  if (thumb == 0) return {};
  const int free = TrackLength() - thumb;
  const int span = ScrollMaxPos(info_) - info_.min;
  const int pos = ClampScrollPos(info_, info_.pos) - info_.min;
  const int at = ArrowLength() + static_cast<int>(static_cast<long long>(free) * pos / span);
  return Along(vertical_, area_, at, at + thumb);
}

ScrollTrack::Part ScrollTrack::HitTest(draw::Point p) const {
  if (!area_.Contains(p.x, p.y)) return Part::kNone;
  if (LowArrow().Contains(p.x, p.y)) return Part::kLowArrow;
  if (HighArrow().Contains(p.x, p.y)) return Part::kHighArrow;
  const draw::Rect thumb = Thumb();
  // Without a thumb there is nothing to page, so the bare track does not react.
  if (thumb.IsEmpty()) return Part::kNone;
  if (thumb.Contains(p.x, p.y)) return Part::kThumb;
  const bool before = vertical_ ? p.y < thumb.top : p.x < thumb.left;
  return before ? Part::kPageLow : Part::kPageHigh;
}

int ScrollTrack::PosForDrag(int start_pos, int offset) const {
  const int free = TrackLength() - ThumbLength();
  const int span = ScrollMaxPos(info_) - info_.min;
  if (free <= 0 || span <= 0) return ClampScrollPos(info_, start_pos);
  // Rounded to the nearest position so the thumb follows the finger.
  const long long scaled = static_cast<long long>(offset) * span;
  // Half the divisor is added away from zero, as division truncates: with 128 free and a span of
  // 90, an offset of 10 gives 7 and -10 gives -7.
  const int delta = static_cast<int>((scaled + (scaled >= 0 ? free / 2 : -free / 2)) / free);
  return ClampScrollPos(info_, start_pos + delta);
}

void ScrollTrack::Draw(draw::Canvas& c, bool enabled, Part pressed) const {
  if (area_.IsEmpty()) return;
  c.FillRect(area_, look::kOutline);
  const draw::Rect inside{area_.left + 1, area_.top + 1, area_.right - 1, area_.bottom - 1};
  c.FillRect(inside, look::kFacePressed);
  const draw::Color ink = enabled ? look::kText : look::kTextDisabled;
  for (const bool low : {true, false}) {
    const draw::Rect r = low ? LowArrow() : HighArrow();
    const bool sunken = pressed == (low ? Part::kLowArrow : Part::kHighArrow);
    const draw::Rect face = look::DrawButtonFace(c, r, sunken, kSystemFace);
    // A solid triangle pointing away from the track's middle.
    const int cx = (face.left + face.right) / 2;
    const int cy = (face.top + face.bottom) / 2;
    const int half = std::max(2, std::min(face.Width(), face.Height()) / 3);
    // Each step is two pixels wider than the last, starting from a tip of one. A `half` of 5 gives
    // widths 1, 3, 5, 7, 9.
    for (int i = 0; i < half; ++i) {
      const int row = low ? -half / 2 + i : half / 2 - i;
      if (vertical_) {
        c.FillRect({cx - i, cy + row, cx + i + 1, cy + row + 1}, ink);
      } else {
        c.FillRect({cx + row, cy - i, cx + row + 1, cy + i + 1}, ink);
      }
    }
  }
  const draw::Rect thumb = Thumb();
  // A disabled track shows no thumb, though Thumb() and HitTest still report one.
  if (!thumb.IsEmpty() && enabled) look::DrawButtonFace(c, thumb, false, kSystemFace);
}

}  // namespace platform::ui
