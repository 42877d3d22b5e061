// Touches: the window under the finger gets the down, and keeps getting the
// moves and the release (the capture) wherever the finger goes.
#include "platform/ui/desktop_state.h"
#include "platform/ui/window.h"

namespace platform::ui {
namespace {

bool EnabledChain(DesktopState& s, const WindowRecord& w) {
  for (const WindowRecord* p = &w; p; p = s.Find(p->parent)) {
    if (p->style & kStyleDisabled) return false;
  }
  return true;
}

// The deepest visible window under the screen point, starting at `window`.
Window HitChild(DesktopState& s, const WindowRecord& w, draw::Point p) {
  const draw::Rect client = ClientScreenRect(s, w);
  if (!client.Contains(p.x, p.y)) return w.handle;
  for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
    const WindowRecord* c = s.Find(*it);
    // Backdrops (group boxes) let touches through to what lies below.
    if (!c || !(c->style & kStyleVisible) || c->backdrop) continue;
    if (ScreenRectOf(s, *c).Contains(p.x, p.y)) return HitChild(s, *c, p);
  }
  return w.handle;
}

Window HitTest(DesktopState& s, draw::Point p) {
  for (auto it = s.z_order.rbegin(); it != s.z_order.rend(); ++it) {
    const WindowRecord* w = s.Find(*it);
    if (w && (w->style & kStyleVisible) && w->rect.Contains(p.x, p.y)) return HitChild(s, *w, p);
  }
  return {};
}

}  // namespace

bool RouteInput(DesktopState& s, const InputEvent& event, QueuedMessage& out) {
  Window target;
  MessageId id = MessageId::kTouchMove;
  switch (event.kind) {
    case InputEvent::Kind::kDown: {
      s.capture = Window();
      const Window hit = HitTest(s, event.point);
      const WindowRecord* w = s.Find(hit);
      if (!w || !EnabledChain(s, *w)) return false;
      // A touch on the caption bar or the edges does nothing: windows of the
      // panel are never dragged.
      if (!ClientScreenRect(s, *w).Contains(event.point.x, event.point.y)) return false;
      s.capture = hit;
      target = hit;
      id = MessageId::kTouchDown;
      break;
    }
    case InputEvent::Kind::kMove:
      target = s.capture;
      break;
    case InputEvent::Kind::kUp:
      target = s.capture;
      s.capture = Window();
      id = MessageId::kTouchUp;
      break;
    case InputEvent::Kind::kQuit:
      return false;
  }
  const WindowRecord* w = s.Find(target);
  if (!w) return false;
  const draw::Rect client = ClientScreenRect(s, *w);
  Message m = SimpleMessage(id);
  m.point = {event.point.x - client.left, event.point.y - client.top};
  out = {target, std::move(m)};
  return true;
}

}  // namespace platform::ui
