// Painting windows into their own pictures, and composing the pictures into
// the display's frame.
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/draw/canvas.h"
#include "platform/draw/text.h"
#include "platform/ui/desktop_state.h"
#include "platform/ui/system_colors.h"
#include "platform/ui/window.h"

namespace platform::ui {
namespace {

constexpr draw::Color kDesktopColor{0, 0, 0};
constexpr draw::Color kCaptionColor{0, 0, 128};
constexpr draw::Color kCaptionTextColor{255, 255, 255};
constexpr draw::Color kEdgeLight{255, 255, 255};
constexpr draw::Color kEdgeShadow{128, 128, 128};
constexpr draw::Color kEdgeDark{0, 0, 0};

const draw::Font& CaptionFont() {
  static const draw::Font font("Tahoma", 14, 700);
  return font;
}

// A raised outer edge: light top and left, dark bottom and right.
void DrawEdges(draw::Canvas& c, int width, int height) {
  // Right and bottom are exclusive, so each strip is one pixel thick. The dark strips are filled
  // after the light ones and therefore own the corners they share at bottom left and top right.
  c.FillRect({0, 0, width, 1}, kSystemFace);
  c.FillRect({0, 0, 1, height}, kSystemFace);
  c.FillRect({1, 1, width - 1, 2}, kEdgeLight);
  c.FillRect({1, 1, 2, height - 1}, kEdgeLight);
  c.FillRect({0, height - 1, width, height}, kEdgeDark);
  c.FillRect({width - 1, 0, width, height}, kEdgeDark);
  c.FillRect({1, height - 2, width - 1, height - 1}, kEdgeShadow);
  c.FillRect({width - 2, 1, width - 1, height - 1}, kEdgeShadow);
}

void DrawFrame(WindowRecord& w) {
  draw::Canvas c(w.surface);
  const int width = w.surface.Width();
  const int height = w.surface.Height();
  DrawEdges(c, width, height);
  if (w.style & kStyleCaption) {
    const draw::Rect bar{kEdgeWidth, kEdgeWidth, width - kEdgeWidth, kEdgeWidth + kCaptionHeight};
    c.FillRect(bar, kCaptionColor);
    draw::DrawText(c, CaptionFont(), w.text, {bar.left + 3, bar.top, bar.right - 2, bar.bottom},
                   draw::kTextLeft | draw::kTextVCenter | draw::kTextSingleLine,
                   {kCaptionTextColor, false, {}});
  }
}

// Searches depth first, a window before its children. A hidden window ends the search of its whole
// subtree, while one that is already being painted is passed over but its children still count.
// `which` is written only when the result is true.
bool FindPaintable(DesktopState& s, Window window, Window* which) {
  WindowRecord* w = s.Find(window);
  if (!w || !(w->style & kStyleVisible)) return false;
  if (w->paint_depth == 0 && (!w->invalid.IsEmpty() || w->frame_invalid)) {
    *which = window;
    return true;
  }
  for (Window c : w->children) {
    if (FindPaintable(s, c, which)) return true;
  }
  return false;
}

// Copies the window's stored picture, then recurses into its children, so a child lies over its
// parent. `clip` is in screen coordinates and shrinks on the way down.
void ComposeWindow(DesktopState& s, draw::Canvas& frame, const WindowRecord& w,
                   const draw::Rect& clip) {
  if (!(w.style & kStyleVisible)) return;
  const draw::Rect screen = ScreenRectOf(s, w);
  const draw::Rect visible = clip.Intersect(screen);
  if (visible.IsEmpty()) return;
  if (w.see_through.IsEmpty()) {
    frame.SetClip(visible);
    frame.Blit({screen.left, screen.top}, w.surface);
  } else {
    // Only the parts around the hole: inside it the parent's picture stays.
    const draw::Rect client = ClientScreenRect(s, w);
    const draw::Rect hole = w.see_through.Offset(client.left, client.top);
    // Strips above and below the hole span the full width; the two beside it fill the rows
    // between. With visible {0, 0, 100, 80} and hole {20, 10, 60, 50} they are {0, 0, 100, 10},
    // {0, 50, 100, 80}, {0, 10, 20, 50} and {60, 10, 100, 50}.
    const draw::Rect around[] = {
        {visible.left, visible.top, visible.right, std::min(visible.bottom, hole.top)},
        {visible.left, std::max(visible.top, hole.bottom), visible.right, visible.bottom},
        {visible.left, hole.top, std::min(visible.right, hole.left), hole.bottom},
        {std::max(visible.left, hole.right), hole.top, visible.right, hole.bottom},
    };
    for (const draw::Rect& part : around) {
      const draw::Rect r = part.Intersect(visible);
      if (r.IsEmpty()) continue;
      frame.SetClip(r);
      frame.Blit({screen.left, screen.top}, w.surface);
    }
  }
  const draw::Rect child_clip = visible.Intersect(ClientScreenRect(s, w));
  if (child_clip.IsEmpty()) return;
  // Backdrops (group boxes) first, so the controls inside them show
  // whatever order the windows were created in.
  for (const bool backdrops : {true, false}) {
    for (Window c : w.children) {
      const WindowRecord* cw = s.Find(c);
      if (cw && cw->backdrop == backdrops) ComposeWindow(s, frame, *cw, child_clip);
    }
  }
}

}  // namespace

bool AnythingToPaint(DesktopState& s, Window* which) {
  for (Window z : s.z_order) {
    if (FindPaintable(s, z, which)) return true;
  }
  return false;
}

void PaintWindow(DesktopState& s, Window window) {
  // The held pointer keeps the record valid although a procedure called below may destroy the
  // window. A window already in a paint is refused, so a paint cannot start again inside its own
  // messages.
  std::shared_ptr<WindowRecord> held = s.Hold(window);
  if (!held || !held->alive || held->paint_depth > 0) return;
  WindowRecord& w = *held;
  const draw::Rect screen = ScreenRectOf(s, w);
  ++w.paint_depth;
  if (w.frame_invalid) {
    w.frame_invalid = false;
    DrawFrame(w);
    MarkScreenDirty(s, screen);
  }
  if (!w.invalid.IsEmpty()) {
    const draw::Rect update = w.invalid;
    const bool erase = w.erase;
    // Cleared first: whatever is invalidated during the paint paints next time.
    w.invalid = {};
    w.erase = false;
    const draw::Rect client = ClientRectInWindow(w);
    draw::Canvas canvas(w.surface, client);
    canvas.IntersectClip(update);
    Message m;
    m.canvas = &canvas;
    m.update = update;
    if (erase) {
      m.id = MessageId::kEraseBackground;
      SendMessage(window, m);
    }
    m.id = MessageId::kPaint;
    SendMessage(window, m);
    // `update` is relative to the client area, the dirty region to the screen: with the window at
    // 100, its client at 4 and the update at 10, the left edge becomes 114.
    MarkScreenDirty(s, update.Offset(screen.left + client.left, screen.top + client.top));
  }
  w.ever_painted = true;
  --w.paint_depth;
  // A close asked for during the paint (of this window or of one that
  // contains it) happens now; DestroyWindow defers again while any part of
  // the tree is still painting.
  std::vector<Window> chain;
  // Handles are collected from the window outwards and walked backwards, so the outermost pending
  // close is found first, and at most one is carried out per paint.
  for (WindowRecord* p = s.Find(window); p; p = s.Find(p->parent)) chain.push_back(p->handle);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    WindowRecord* p = s.Find(*it);
    if (p && p->destroy_pending) {
      p->destroy_pending = false;
      DestroyWindow(*it);
      break;
    }
  }
}

// Works from the stored pictures alone and calls no window procedure. The desktop colour goes down
// first, so areas no window covers show it; later entries of `z_order` are drawn over earlier
// ones.
void ComposeScreen(DesktopState& s) {
  const draw::Rect dirty = s.screen_dirty;
  if (dirty.IsEmpty()) return;
  s.screen_dirty = {};
  draw::Canvas frame(s.display.Frame());
  frame.SetClip(dirty);
  frame.FillRect(dirty, kDesktopColor);
  for (Window z : s.z_order) {
    if (const WindowRecord* w = s.Find(z)) ComposeWindow(s, frame, *w, dirty);
  }
  s.display.Present(dirty);
}

}  // namespace platform::ui
