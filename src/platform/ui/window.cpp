/*
 * Keeps the window tree in the desktop state and serves calls on handles by looking up the record
 * anew. Children hang on their parent's list, top-level windows stand in z_order from bottom to
 * top, and owners are linked by handle. Most changes do not draw: they mark a client area or frame
 * for painting and a screen area for composing, and UpdateWindow hands a marked window to
 * PaintWindow. A window procedure may close its own window, so code here sends messages last,
 * holds the record, or looks the handle up again afterwards.
 */
#include "platform/ui/window.h"

#include <algorithm>

#include "platform/ui/desktop_state.h"
#include "platform/ui/window_class.h"

namespace platform::ui {
namespace {

bool HasFrame(const WindowRecord& w) {
  return (w.style & (kStyleCaption | kStyleBorder)) != 0;
}

// The style counts on the window itself or on an owner up the chain, so a plain dialog owned by a
// topmost window belongs to the upper band too.
bool IsTopBand(DesktopState& s, const WindowRecord& w) {
  for (const WindowRecord* p = &w; p; p = s.Find(p->owner)) {
    if (p->style & kStyleTopmost) return true;
  }
  return false;
}

bool OwnedBy(DesktopState& s, const WindowRecord& w, Window owner) {
  for (const WindowRecord* p = s.Find(w.owner); p; p = s.Find(p->owner)) {
    if (p->handle == owner) return true;
  }
  return false;
}

// Closing a window takes its children with it, so a paint in progress anywhere below must hold it
// back as well.
bool SubtreePainting(DesktopState& s, const WindowRecord& w) {
  if (w.paint_depth > 0) return true;
  for (Window c : w.children) {
    if (const WindowRecord* cw = s.Find(c); cw && SubtreePainting(s, *cw)) return true;
  }
  return false;
}

bool InSubtree(DesktopState& s, Window candidate, Window root) {
  for (const WindowRecord* p = s.Find(candidate); p; p = s.Find(p->parent)) {
    if (p->handle == root) return true;
  }
  return false;
}

void InvalidateSubtree(DesktopState& s, WindowRecord& w) {
  // Sent without with_children because the loop below visits the children itself: their frames
  // need marking too, which ApplyInvalidate does not do.
  ApplyInvalidate(s, {w.handle, {}, true, true, false});
  w.frame_invalid = HasFrame(w);
  for (Window c : w.children) {
    if (WindowRecord* cw = s.Find(c)) InvalidateSubtree(s, *cw);
  }
}

void RemoveFromTree(DesktopState& s, WindowRecord& w) {
  // The parent is taken straight from the map because DestroyTree has already marked it closed
  // when it removes the children.
  if (w.parent.IsNull()) {
    std::erase(s.z_order, w.handle);
  } else if (auto p = s.windows.find(w.parent.Value()); p != s.windows.end()) {
    std::erase(p->second->children, w.handle);
  }
}

void DestroyTree(DesktopState& s, Window window) {
  // This share keeps the record valid through the handlers and past the erase at the end. A second
  // call made from a handler stops at the alive check.
  std::shared_ptr<WindowRecord> w = s.Hold(window);
  if (!w || !w->alive) return;
  if (IsVisibleChain(s, *w)) MarkScreenDirty(s, ScreenRectOf(s, *w));
  w->alive = false;  // from here every call on it does nothing
  SendMessageToClosing(s, *w, SimpleMessage(MessageId::kDestroy));
  // A copy, because RemoveFromTree erases the children from w->children while the loop runs.
  const std::vector<Window> children = w->children;
  for (Window c : children) DestroyTree(s, c);
  ForgetWindowTimers(s, window);
  if (s.capture == window) s.capture = Window();
  if (w->is_dialog && !w->dialog_ended) w->dialog_ended = true;
  RemoveFromTree(s, *w);
  s.windows.erase(window.Value());
}

draw::Rect UnionRect(const draw::Rect& a, const draw::Rect& b) {
  // Empty rectangles must not count: joining (0, 0, 0, 0) with (100, 100, 120, 120) would
  // otherwise stretch the result to the origin.
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

}  // namespace

// kDestroy goes to a window already marked closed, so its procedure can no
// longer reach itself through the handle functions but still runs once.
LResult SendMessageToClosing(DesktopState& s, WindowRecord& w, const Message& m) {
  (void)s;
  // Holding a share of the class keeps it alive until the procedure returns.
  std::shared_ptr<const WindowClass> cls = w.window_class;
  return cls->proc(w.handle, m);
}

// A captioned window of 200 x 100 gives (2, 20, 198, 98). The std::max calls make the client area
// of a window smaller than its frame empty instead of negative.
draw::Rect ClientRectInWindow(const WindowRecord& w) {
  const int width = w.rect.Width();
  const int height = w.rect.Height();
  if (w.style & kStyleCaption) {
    return {kEdgeWidth, kEdgeWidth + kCaptionHeight, std::max(kEdgeWidth, width - kEdgeWidth),
            std::max(kEdgeWidth + kCaptionHeight, height - kEdgeWidth)};
  }
  if (w.style & kStyleBorder) {
    return {kEdgeWidth, kEdgeWidth, std::max(kEdgeWidth, width - kEdgeWidth),
            std::max(kEdgeWidth, height - kEdgeWidth)};
  }
  return {0, 0, width, height};
}

// Climbs to the top-level window by turns with ClientScreenRect. A child at (10, 10) in a
// captioned window at (100, 50) lies at (112, 80), since that client area starts at (102, 70). The
// result is not clipped to the parent.
draw::Rect ScreenRectOf(DesktopState& s, const WindowRecord& w) {
  if (const WindowRecord* p = s.Find(w.parent)) {
    const draw::Rect pc = ClientScreenRect(s, *p);
    return w.rect.Offset(pc.left, pc.top);
  }
  return w.rect;
}

draw::Rect ClientScreenRect(DesktopState& s, const WindowRecord& w) {
  const draw::Rect screen = ScreenRectOf(s, w);
  return ClientRectInWindow(w).Offset(screen.left, screen.top);
}

// True when the walk reaches a window without a parent and found the style set all the way; a
// parent that is no longer found gives false.
bool IsVisibleChain(DesktopState& s, const WindowRecord& w) {
  for (const WindowRecord* p = &w; p; p = s.Find(p->parent)) {
    if (!(p->style & kStyleVisible)) return false;
    if (p->parent.IsNull()) return true;
  }
  return false;
}

void MarkScreenDirty(DesktopState& s, const draw::Rect& r) {
  // The dirty area is one bounding rectangle: (0, 0, 10, 10) and (100, 100, 110, 110) become (0,
  // 0, 110, 110). Clipping first keeps parts outside the screen from enlarging it.
  const draw::Rect clipped = r.Intersect({0, 0, kScreenWidth, kScreenHeight});
  s.screen_dirty = UnionRect(s.screen_dirty, clipped);
}

void ApplyInvalidate(DesktopState& s, const InvalidateRequest& request) {
  WindowRecord* w = s.Find(request.window);
  if (!w) return;
  const draw::Rect client = ClientRectInWindow(*w);
  const draw::Rect bounds{0, 0, client.Width(), client.Height()};
  const draw::Rect r = request.whole ? bounds : request.rect.Intersect(bounds);
  // Marks add up: the area grows, and a request without erase does not cancel an earlier one with
  // it. An empty area skips this window but still lets the request reach the children.
  if (!r.IsEmpty()) {
    w->invalid = UnionRect(w->invalid, r);
    w->erase = w->erase || request.erase;
  }
  if (request.with_children) {
    for (Window c : w->children) ApplyInvalidate(s, {c, {}, true, request.erase, true});
  }
}

// Moves the window and all it owns, directly or through other owners, to the end of z_order, which
// is the top, keeping their order among themselves. With A owning D, raising A turns [A, D, B]
// into [B, A, D]. If B is topmost, the partition then gives [A, D, B], because it lifts the upper
// band without reordering either band. Child windows are ignored, as they are not in z_order.
void PlaceInZOrder(DesktopState& s, Window window) {
  WindowRecord* w = s.Find(window);
  if (!w || !w->parent.IsNull()) return;
  std::vector<Window> group{window};
  for (Window z : s.z_order) {
    const WindowRecord* zw = s.Find(z);
    if (z != window && zw && OwnedBy(s, *zw, window)) group.push_back(z);
  }
  std::erase_if(s.z_order,
                [&](Window z) { return std::find(group.begin(), group.end(), z) != group.end(); });
  s.z_order.insert(s.z_order.end(), group.begin(), group.end());
  // Topmost windows (and what they own) stay above all others.
  std::stable_partition(s.z_order.begin(), s.z_order.end(), [&](Window z) {
    const WindowRecord* zw = s.Find(z);
    return zw && !IsTopBand(s, *zw);
  });
  for (Window g : group) {
    if (const WindowRecord* gw = s.Find(g); gw && IsVisibleChain(s, *gw)) {
      MarkScreenDirty(s, gw->rect);
    }
  }
}

Window CreateWindow(const CreateParams& params) {
  DesktopState* s = State();
  if (!s) return {};
  auto cls = s->classes.find(params.class_name);
  if (cls == s->classes.end()) return {};
  if (!params.parent.IsNull() && !s->Find(params.parent)) return {};

  auto w = std::make_shared<WindowRecord>();
  w->handle = Window(s->next_handle++);
  w->window_class = cls->second;
  w->text = params.text;
  w->rect = params.rect;
  if (w->rect.right < w->rect.left) w->rect.right = w->rect.left;
  if (w->rect.bottom < w->rect.top) w->rect.bottom = w->rect.top;
  w->style = params.style;
  w->parent = params.parent;
  w->owner = params.parent.IsNull() ? params.owner : Window();
  w->id = params.id;
  w->surface = draw::Surface(w->rect.Width(), w->rect.Height());
  w->frame_invalid = HasFrame(*w);
  const Window handle = w->handle;
  s->windows.emplace(handle.Value(), w);
  if (WindowRecord* p = s->Find(params.parent)) {
    p->children.push_back(handle);
  } else {
    s->z_order.push_back(handle);
    // The new handle was added at the very top; this call puts it beneath the topmost windows if
    // it is not one of them.
    PlaceInZOrder(*s, handle);
  }
  ApplyInvalidate(*s, {handle, {}, true, true, false});

  SendMessage(handle, SimpleMessage(MessageId::kCreate));
  // The kCreate handler may have closed or moved the window, so the record is looked up again and
  // its place is read only now.
  WindowRecord* created = s->Find(handle);
  if (!created) return {};
  if (IsVisibleChain(*s, *created)) MarkScreenDirty(*s, ScreenRectOf(*s, *created));
  return handle;
}

void DestroyWindow(Window window) {
  DesktopState* s = State();
  WindowRecord* w = s ? s->Find(window) : nullptr;
  if (!w || !w->alive) return;
  // The mark goes on the window asked to close, not on the child that is painting. Nothing is sent
  // yet, and its owned windows stay open for now.
  if (SubtreePainting(*s, *w)) {
    w->destroy_pending = true;
    return;
  }
  if (w->parent.IsNull()) {
    // Collected first, because closing a window erases it from z_order. Owned windows get kDestroy
    // before this one, which in turn gets it before its children.
    std::vector<Window> owned;
    for (Window z : s->z_order) {
      if (const WindowRecord* zw = s->Find(z); zw && zw->owner == window) owned.push_back(z);
    }
    for (Window o : owned) DestroyWindow(o);
  }
  DestroyTree(*s, window);
}

bool IsWindow(Window window) {
  DesktopState* s = State();
  return s && s->Find(window) != nullptr;
}

void ShowWindow(Window window, bool show) {
  DesktopState* s = State();
  WindowRecord* w = s ? s->Find(window) : nullptr;
  if (!w || ((w->style & kStyleVisible) != 0) == show) return;
  if (show) {
    w->style |= kStyleVisible;
    // Showing a top-level window puts it in front, as activating it would.
    if (w->parent.IsNull()) PlaceInZOrder(*s, window);
    InvalidateSubtree(*s, *w);
  } else {
    // Must come before the style bit is cleared: afterwards IsVisibleChain is false and the
    // uncovered area would not be composed again.
    if (IsVisibleChain(*s, *w)) MarkScreenDirty(*s, ScreenRectOf(*s, *w));
    w->style &= ~kStyleVisible;
    if (InSubtree(*s, s->capture, window)) s->capture = Window();
  }
  if (w->style & kStyleVisible && IsVisibleChain(*s, *w)) {
    MarkScreenDirty(*s, ScreenRectOf(*s, *w));
  }
  // Sent last, because the handler may close the window and w must not be used after that.
  SendMessage(window, SimpleMessage(MessageId::kShow, show ? 1 : 0));
}

bool IsWindowVisible(Window window) {
  DesktopState* s = State();
  WindowRecord* w = s ? s->Find(window) : nullptr;
  return w && IsVisibleChain(*s, *w);
}

void EnableWindow(Window window, bool enable) {
  DesktopState* s = State();
  WindowRecord* w = s ? s->Find(window) : nullptr;
  if (!w || ((w->style & kStyleDisabled) == 0) == enable) return;
  if (enable) {
    w->style &= ~kStyleDisabled;
  } else {
    w->style |= kStyleDisabled;
    // A touch held by the window or by anything inside it loses its receiver, so a disabled window
    // gets no further moves or release.
    if (InSubtree(*s, s->capture, window)) s->capture = Window();
  }
  // A control shows its greyed look; a top-level window looks the same.
  if (!w->parent.IsNull()) ApplyInvalidate(*s, {window, {}, true, true, false});
  SendMessage(window, SimpleMessage(MessageId::kEnable, enable ? 1 : 0));
}

bool IsWindowEnabled(Window window) {
  DesktopState* s = State();
  WindowRecord* w = s ? s->Find(window) : nullptr;
  return w && (w->style & kStyleDisabled) == 0;
}

void SetWindowText(Window window, std::u16string_view text) {
  DesktopState* s = State();
  WindowRecord* w = s ? s->Find(window) : nullptr;
  if (!w || w->text == text) return;
  w->text = std::u16string(text);
  if (!w->parent.IsNull()) {
    ApplyInvalidate(*s, {window, {}, true, true, false});
  } else if (w->style & kStyleCaption) {
    w->frame_invalid = true;
  }
  SendMessage(window, SimpleMessage(MessageId::kSetText));
}

std::u16string GetWindowText(Window window) {
  DesktopState* s = State();
  WindowRecord* w = s ? s->Find(window) : nullptr;
  return w ? w->text : std::u16string();
}

draw::Rect GetWindowRect(Window window) {
  DesktopState* s = State();
  WindowRecord* w = s ? s->Find(window) : nullptr;
  return w ? w->rect : draw::Rect();
}

draw::Rect GetClientRect(Window window) {
  DesktopState* s = State();
  WindowRecord* w = s ? s->Find(window) : nullptr;
  if (!w) return {};
  const draw::Rect c = ClientRectInWindow(*w);
  return {0, 0, c.Width(), c.Height()};
}

draw::Point ClientToScreen(Window window, draw::Point p) {
  DesktopState* s = State();
  WindowRecord* w = s ? s->Find(window) : nullptr;
  if (!w) return p;
  const draw::Rect c = ClientScreenRect(*s, *w);
  return {p.x + c.left, p.y + c.top};
}

void MoveWindow(Window window, const draw::Rect& rect) {
  DesktopState* s = State();
  WindowRecord* w = s ? s->Find(window) : nullptr;
  if (!w || w->rect == rect) return;
  const bool visible = IsVisibleChain(*s, *w);
  // The old place is marked here and the new one at the end, so that both the uncovered and the
  // covered area are composed again.
  if (visible) MarkScreenDirty(*s, ScreenRectOf(*s, *w));
  const bool resized = rect.Width() != w->rect.Width() || rect.Height() != w->rect.Height();
  w->rect = rect;
  if (w->rect.right < w->rect.left) w->rect.right = w->rect.left;
  if (w->rect.bottom < w->rect.top) w->rect.bottom = w->rect.top;
  // A mere move keeps the picture. A new size needs a new surface with nothing painted on it yet,
  // so the client area and frame are marked.
  if (resized) {
    w->surface = draw::Surface(w->rect.Width(), w->rect.Height());
    // Dropped first, since an old mark may reach beyond a client area that has shrunk, and
    // ApplyInvalidate only adds to it.
    w->invalid = {};
    ApplyInvalidate(*s, {window, {}, true, true, false});
    w->frame_invalid = HasFrame(*w);
  }
  if (visible) MarkScreenDirty(*s, ScreenRectOf(*s, *w));
}

Window GetParent(Window window) {
  DesktopState* s = State();
  WindowRecord* w = s ? s->Find(window) : nullptr;
  return w ? w->parent : Window();
}

Window GetOwner(Window window) {
  DesktopState* s = State();
  WindowRecord* w = s ? s->Find(window) : nullptr;
  return w ? w->owner : Window();
}

Window GetTopLevel(Window window) {
  DesktopState* s = State();
  WindowRecord* w = s ? s->Find(window) : nullptr;
  while (w && !w->parent.IsNull()) w = s->Find(w->parent);
  return w ? w->handle : Window();
}

int GetControlId(Window window) {
  DesktopState* s = State();
  WindowRecord* w = s ? s->Find(window) : nullptr;
  return w ? w->id : 0;
}

Window GetControl(Window parent, int id) {
  DesktopState* s = State();
  WindowRecord* w = s ? s->Find(parent) : nullptr;
  if (!w) return {};
  for (Window c : w->children) {
    if (const WindowRecord* cw = s->Find(c); cw && cw->id == id) return c;
  }
  return {};
}

std::vector<Window> GetChildren(Window window) {
  DesktopState* s = State();
  WindowRecord* w = s ? s->Find(window) : nullptr;
  return w ? w->children : std::vector<Window>();
}

std::string GetClassName(Window window) {
  DesktopState* s = State();
  WindowRecord* w = s ? s->Find(window) : nullptr;
  return w ? w->window_class->name : std::string();
}

std::uint32_t GetWindowStyle(Window window) {
  DesktopState* s = State();
  WindowRecord* w = s ? s->Find(window) : nullptr;
  return w ? w->style : 0;
}

void SetControlStyle(Window window, std::uint32_t control_style) {
  DesktopState* s = State();
  WindowRecord* w = s ? s->Find(window) : nullptr;
  if (!w) return;
  // Only the upper half is replaced: 0x00030001 with control_style 0x00050008 becomes 0x00050001,
  // so the visible bit stays and the stray low bit is ignored.
  const std::uint32_t style = (w->style & ~kStyleControlMask) | (control_style & kStyleControlMask);
  if (style == w->style) return;
  w->style = style;
  ApplyInvalidate(*s, {window, {}, true, true, false});
}

Window FindWindowByClass(std::string_view class_name) {
  DesktopState* s = State();
  if (!s) return {};
  // Walked backwards because the topmost window is last. Child windows are not in z_order and so
  // are not found.
  for (auto it = s->z_order.rbegin(); it != s->z_order.rend(); ++it) {
    if (const WindowRecord* w = s->Find(*it); w && w->window_class->name == class_name) return *it;
  }
  return {};
}

std::vector<Window> TopLevelWindows() {
  DesktopState* s = State();
  std::vector<Window> out;
  if (!s) return out;
  for (auto it = s->z_order.rbegin(); it != s->z_order.rend(); ++it) {
    if (const WindowRecord* w = s->Find(*it); w && (w->style & kStyleVisible)) out.push_back(*it);
  }
  return out;
}

void BringWindowToTop(Window window) {
  DesktopState* s = State();
  if (!s) return;
  PlaceInZOrder(*s, GetTopLevel(window));
}

void InvalidateWindow(Window window, bool erase, bool with_children) {
  if (window.IsNull()) return;
  const InvalidateRequest request{window, {}, true, erase, with_children};
  WithDesktop([&](DesktopState& s) {
    // Off the GUI thread the tree is left alone and a copy of the request is queued. It names the
    // window by handle, so ApplyInvalidate skips one that has closed in the meantime.
    if (std::this_thread::get_id() == s.gui_thread) {
      ApplyInvalidate(s, request);
    } else {
      s.Handover([&] { s.invalidations.push_back(request); });
    }
  });
}

void InvalidateRect(Window window, const draw::Rect& rect, bool erase) {
  if (window.IsNull()) return;
  const InvalidateRequest request{window, rect, false, erase, false};
  WithDesktop([&](DesktopState& s) {
    if (std::this_thread::get_id() == s.gui_thread) {
      ApplyInvalidate(s, request);
    } else {
      s.Handover([&] { s.invalidations.push_back(request); });
    }
  });
}

void UpdateWindow(Window window) {
  DesktopState* s = State();
  WindowRecord* w = s ? s->Find(window) : nullptr;
  // A hidden window keeps its marks, so an update after it is shown still paints it.
  if (!w || !IsVisibleChain(*s, *w)) return;
  if (!w->invalid.IsEmpty() || w->frame_invalid) PaintWindow(*s, window);
}

bool IsPainting(Window window) {
  DesktopState* s = State();
  WindowRecord* w = s ? s->Find(window) : nullptr;
  return w && w->paint_depth > 0;
}

Window GetCapture() {
  DesktopState* s = State();
  return s ? s->capture : Window();
}

void SetBackdrop(Window window, bool backdrop, const draw::Rect& see_through) {
  DesktopState* s = State();
  WindowRecord* w = s ? s->Find(window) : nullptr;
  if (!w) return;
  // The area counts only for a backdrop; emptying it otherwise lets a repeated call that turns the
  // backdrop off compare as unchanged.
  const draw::Rect hole = backdrop ? see_through : draw::Rect();
  if (w->backdrop == backdrop && w->see_through == hole) return;
  w->backdrop = backdrop;
  w->see_through = hole;
  // What lies above or below it changed: the screen there is composed again.
  if (IsVisibleChain(*s, *w)) MarkScreenDirty(*s, ScreenRectOf(*s, *w));
}

bool IsBackdrop(Window window) {
  DesktopState* s = State();
  WindowRecord* w = s ? s->Find(window) : nullptr;
  return w && w->backdrop;
}

namespace window_data {

void Attach(Window window, std::shared_ptr<void> data, const void* type_tag) {
  DesktopState* s = State();
  if (WindowRecord* w = s ? s->Find(window) : nullptr) {
    w->data = std::move(data);
    // Null data clears the tag too, so no type matches a window that holds nothing.
    w->data_type = w->data ? type_tag : nullptr;
  }
}

// Held, not found: a closing window still has its data during kDestroy.
std::shared_ptr<void> Find(Window window, const void* type_tag) {
  DesktopState* s = State();
  const std::shared_ptr<WindowRecord> w = s ? s->Hold(window) : nullptr;
  // Tags are compared by address, one per type, so HoldWindowData casts back only what was stored
  // as that type.
  return w && w->data_type == type_tag ? w->data : nullptr;
}

}  // namespace window_data

}  // namespace platform::ui
