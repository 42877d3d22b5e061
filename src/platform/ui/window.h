// Windows: creation, the tree of owners, parents and children, z-order,
// visibility, rectangles, texts, and invalidation.
//
// Top-level windows are placed in screen pixels; a child window (a control)
// in the client coordinates of its parent and is clipped to that client
// area. Each window keeps its own picture, so a parent's paint can never
// draw over its children and uncovering a window does not make it paint
// again. Captioned windows get a caption bar and edges drawn by the layer;
// their client area lies inside.
//
// Everything here runs on the GUI thread, except InvalidateWindow and
// InvalidateRect, which any thread may call. Every call on a closed or null
// window does nothing and returns the neutral value.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/geometry.h"
#include "platform/ui/message.h"
#include "platform/ui/window_handle.h"

namespace platform::ui {

// Window styles, combined with |.
enum WindowStyle : std::uint32_t {
  kStyleVisible = 1u << 0,
  kStyleDisabled = 1u << 1,
  kStyleCaption = 1u << 2,  // caption bar and edges
  kStyleBorder = 1u << 3,   // edges only
  kStyleTopmost = 1u << 4,  // above every window that is not topmost
  // Control-specific styles live in the upper half (see control_classes.h).
  kStyleControlMask = 0xFFFF0000u,
};

// The look of the frames drawn by the layer.
inline constexpr int kCaptionHeight = 18;
inline constexpr int kEdgeWidth = 2;

// The screen every window lives on.
inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

struct CreateParams {
  std::string class_name;
  std::u16string text;  // the caption of a top-level window, a control's label
  draw::Rect rect;      // the whole window: screen pixels, or parent's client pixels
  std::uint32_t style = 0;
  Window parent;  // set: a child window inside the parent's client area
  Window owner;   // top-level windows only: kept above the owner, closed with it
  int id = 0;     // control id, sent as param1 of its commands
};

// Creates the window and sends it kCreate; then shows it when kStyleVisible
// is set. Returns a null handle when the class is unknown, the parent is
// closed, or no desktop runs.
Window CreateWindow(const CreateParams& params);
// Sends kDestroy to the window's children, the windows it owns and the
// window itself, and then closes them. A window in the middle of painting
// closes only when its paint returns.
void DestroyWindow(Window window);
bool IsWindow(Window window);

// Visibility. ShowWindow does nothing when the window already is as asked.
// Hiding uncovers what lay below it without repainting it.
void ShowWindow(Window window, bool show);
bool IsWindowVisible(Window window);  // itself and every parent shown

// Enable state: a disabled window gets no touches; controls draw greyed.
void EnableWindow(Window window, bool enable);
bool IsWindowEnabled(Window window);

// Texts. Setting the same text again does nothing; otherwise a control
// repaints itself only, a captioned window its caption bar only.
void SetWindowText(Window window, std::u16string_view text);
std::u16string GetWindowText(Window window);

// The whole window (screen pixels for top-level windows, parent client
// pixels for children).
draw::Rect GetWindowRect(Window window);
// The client area in its own coordinates: (0, 0, width, height).
draw::Rect GetClientRect(Window window);
// Where the client area's (0, 0) lies on the screen.
draw::Point ClientToScreen(Window window, draw::Point p);
// Moves and sizes the window; the uncovered and the new area repaint.
void MoveWindow(Window window, const draw::Rect& rect);

// The tree.
Window GetParent(Window window);
Window GetOwner(Window window);
Window GetTopLevel(Window window);  // the window itself or its top-level ancestor
int GetControlId(Window window);
Window GetControl(Window parent, int id);        // the first child with that id
std::vector<Window> GetChildren(Window window);  // bottom to top
std::string GetClassName(Window window);
std::uint32_t GetWindowStyle(Window window);
// Sets style bits that describe a control's kind or look (the upper half);
// the layer's own bits change only through the calls above.
void SetControlStyle(Window window, std::uint32_t control_style);

// The first top-level window of the class, topmost first (hidden ones too).
Window FindWindowByClass(std::string_view class_name);
// The visible top-level windows, top to bottom.
std::vector<Window> TopLevelWindows();

// Z-order. Raises the top-level window (a child: its top-level window) to
// the top of its band, the windows it owns with it.
void BringWindowToTop(Window window);

// Marks the client area (or `rect` of it, client coordinates) for painting.
// With `erase` the background is erased first (kEraseBackground). Children
// are not repainted unless `with_children`. Any thread.
void InvalidateWindow(Window window, bool erase = true, bool with_children = false);
void InvalidateRect(Window window, const draw::Rect& rect, bool erase = true);
// Paints the window now if anything of it is marked (GUI thread).
void UpdateWindow(Window window);

// Whether the window is in the middle of its kPaint.
bool IsPainting(Window window);

// The window that gets the moves and the release of the touch in progress.
Window GetCapture();

// Makes the window a backdrop, as group boxes are: it lies beneath its
// sibling windows whatever order they were created in, touches pass through
// it to what lies below, and inside `see_through` (client coordinates;
// empty: nowhere) the parent's picture shows instead of its own. Setting it
// as it already is does nothing.
void SetBackdrop(Window window, bool backdrop, const draw::Rect& see_through = {});
bool IsBackdrop(Window window);

// Per-window data for a window procedure's own use (a control's state).
// A window holds at most one object, found again only as the type it was
// stored as: WindowData<Other> on it is null, never a wrong cast. The window
// keeps it until after its kDestroy, so the procedure still has it there.
// A class whose every window owns one registers with
// RegisterWindowClass<Data, Proc> (window_class.h) instead of storing it.
namespace window_data {
// One address per type names the type of the stored object.
template <typename T>
inline constexpr char kTypeTag = 0;
void Attach(Window window, std::shared_ptr<void> data, const void* type_tag);
std::shared_ptr<void> Find(Window window, const void* type_tag);
}  // namespace window_data

template <typename T>
void SetWindowData(Window window, std::shared_ptr<T> data) {
  window_data::Attach(window, std::move(data), &window_data::kTypeTag<T>);
}
// A share of the data, for a caller that must keep it over a call that may
// close the window.
template <typename T>
std::shared_ptr<T> HoldWindowData(Window window) {
  return std::static_pointer_cast<T>(window_data::Find(window, &window_data::kTypeTag<T>));
}
template <typename T>
T* WindowData(Window window) {
  return HoldWindowData<T>(window).get();
}

}  // namespace platform::ui
