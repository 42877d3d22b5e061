// The command bar class and its drop-down menu. The open menu is a topmost
// window over the whole screen showing a still picture of the screen as it
// was with the menu drawn on it, so that a touch anywhere reaches it: on an
// item it chooses, elsewhere it closes the menu.
#include "platform/ui/controls/command_bar.h"

#include <algorithm>
#include <memory>

#include "platform/draw/text.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_look.h"
#include "platform/ui/controls/control_registry.h"
#include "platform/ui/desktop.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"

namespace platform::ui {
namespace {

// Ties a menu window to the MenuData and MenuProc registered for it below, and lets
// OpenCommandMenu check what a kept handle refers to.
constexpr char kMenuClass[] = "commandbar_menu";
constexpr int kTitlePadding = 10;
constexpr int kItemHeight = 30;
constexpr int kItemPadding = 12;
constexpr int kMinMenuWidth = 120;

struct BarData {
  std::vector<Menu> menus;
  // Index into menus, and so into the result of TitleRects; -1 when no title is held.
  int pressed = -1;  // title held down
};

// The state of one open menu. It holds its own copy of the menu and of the screen picture, so
// painting and hit testing do not go back to the bar.
struct MenuData {
  Window target;  // gets the command
  Menu menu;
  draw::Surface under;  // the screen when the menu opened
  draw::Rect title;     // the title on the screen, drawn pushed in
  draw::Rect box;       // the menu on the screen
  int pressed = -1;     // item held down
};

Window g_open_menu;  // GUI thread only

// Lays the titles out from x = 2, each as wide as its text plus 10 on both sides, with a gap of 2.
// A text 30 wide gives 2..52, and the next title starts at 54. Painting and both touch handlers
// use this one layout, so an index means the same title in all of them.
std::vector<draw::Rect> TitleRects(const BarData& d, int height) {
  std::vector<draw::Rect> rects;
  int x = 2;
  for (const Menu& m : d.menus) {
    const int width = draw::MeasureText(look::LabelFont(), m.title).width + 2 * kTitlePadding;
    rects.push_back({x, 2, x + width, height - 3});
    x += width + 2;
  }
  return rects;
}

void PaintTitle(draw::Canvas& c, const draw::Rect& r, std::u16string_view text, bool pushed,
                bool enabled) {
  draw::Rect label = r;
  // The pushed face returns a label area shifted by one pixel, so the text moves in with it. A
  // title that is not pushed gets no face, just its text on the bar.
  if (pushed) label = look::DrawButtonFace(c, r, true, look::kFacePressed);
  look::DrawLine(c, look::LabelFont(), text, label, draw::kTextCenter, look::Ink(enabled));
}

void PaintBar(Window w, const BarData& d, draw::Canvas& c) {
  const draw::Rect r = GetClientRect(w);
  c.FillRect(r, kSystemFace);
  c.FillRect({r.left, r.bottom - 1, r.right, r.bottom}, look::kOutline);
  const std::vector<draw::Rect> titles = TitleRects(d, r.Height());
  for (std::size_t i = 0; i < titles.size(); ++i) {
    const bool pushed = d.pressed == static_cast<int>(i);
    PaintTitle(c, titles[i], d.menus[i].title, pushed, IsWindowEnabled(w));
  }
}

void PaintMenu(const MenuData& d, draw::Canvas& c) {
  // The whole picture is copied back first, which also wipes the highlight of an item that is no
  // longer pressed.
  c.Blit({0, 0}, d.under);
  PaintTitle(c, d.title, d.menu.title, true, true);
  const draw::Rect inside = look::DrawButtonFace(c, d.box, false, kSystemFace);
  for (std::size_t i = 0; i < d.menu.items.size(); ++i) {
    // Rows start 2 pixels inside the box. With the box top at 100, item 1 covers 132 up to 162.
    // ItemAt must use the same offsets.
    const draw::Rect row =
        draw::Rect::FromSize(d.box.left + 2, d.box.top + 2 + static_cast<int>(i) * kItemHeight,
                             d.box.Width() - 4, kItemHeight);
    draw::Color ink = look::kText;
    if (d.pressed == static_cast<int>(i)) {
      c.FillRect(row.Intersect(inside), look::kSelection);
      ink = look::kSelectionText;
    }
    look::DrawLine(c, look::LabelFont(), d.menu.items[i].text,
                   {row.left + kItemPadding, row.top, row.right - kItemPadding, row.bottom},
                   draw::kTextLeft, {ink, false, {}});
  }
}

// Returns the item under a screen point, or -1. Division rounds toward zero, so the 2 border
// pixels at the top count as item 0. With three items the box is 94 high: offsets 0..91 give items
// 0..2, and 92 and 93 give index 3, which is turned into -1.
int ItemAt(const MenuData& d, draw::Point p) {
  if (!d.box.Contains(p.x, p.y)) return -1;
  const int index = (p.y - d.box.top - 2) / kItemHeight;
  return index >= 0 && index < static_cast<int>(d.menu.items.size()) ? index : -1;
}

// Builds the popup hidden, fills in its data and shows it last. A menu without items opens
// nothing. `title` is in the bar's client coordinates.
void OpenMenu(Window bar, const BarData& d, int index, const draw::Rect& title) {
  Desktop* desktop = Desktop::Current();
  if (!desktop || d.menus[index].items.empty()) return;
  CreateParams p;
  p.class_name = kMenuClass;
  p.rect = {0, 0, kScreenWidth, kScreenHeight};
  p.style = kStyleTopmost;
  p.owner = GetTopLevel(bar);
  const Window popup = CreateWindow(p);
  MenuData* menu = WindowData<MenuData>(popup);
  if (!menu) return;
  // Commands go to the bar's parent, not to the bar.
  menu->target = GetParent(bar);
  menu->menu = d.menus[index];
  // Must be taken before ShowWindow, or the picture would include the menu's own window.
  menu->under = desktop->GetDisplay().Frame();
  const draw::Point origin = ClientToScreen(bar, {0, 0});
  menu->title = title.Offset(origin.x, origin.y);
  int width = kMinMenuWidth;
  for (const MenuItem& item : menu->menu.items) {
    // The 4 extra pixels are the 2 on each side that the rows leave free. A text 130 wide needs
    // 130 + 24 + 4 = 158.
    width = std::max(width,
                     draw::MeasureText(look::LabelFont(), item.text).width + 2 * kItemPadding + 4);
  }
  const int height = static_cast<int>(menu->menu.items.size()) * kItemHeight + 4;
  // Moves the menu left when it would run off the right edge: on a 640 wide screen a title at 600
  // with a menu 120 wide opens at 520. Clamping to 0 comes second, so a menu wider than the screen
  // keeps its left edge visible.
  int left = std::min(menu->title.left, kScreenWidth - width);
  left = std::max(0, left);
  menu->box = draw::Rect::FromSize(left, origin.y + GetClientRect(bar).Height(), width, height);
  g_open_menu = popup;
  ShowWindow(popup, true);
}

// Forgets the handle before destroying the window, so OpenCommandMenu no longer reports a menu
// that is going away.
void CloseMenu(Window popup) {
  if (g_open_menu == popup) g_open_menu = Window();
  DestroyWindow(popup);
}

LResult MenuProc(Window w, MenuData& d, const Message& m) {
  switch (m.id) {
    case MessageId::kEraseBackground:
      return 1;
    case MessageId::kPaint:
      PaintMenu(d, *m.canvas);
      return 0;
    // Pressing only highlights an item; the choice is made on release. A press that hits no item
    // closes the menu at once.
    case MessageId::kTouchDown:
      d.pressed = ItemAt(d, m.point);
      if (d.pressed < 0) {
        CloseMenu(w);
      } else {
        InvalidateWindow(w, false);
      }
      return 0;
    case MessageId::kTouchUp: {
      const int chosen = d.pressed;
      if (chosen < 0) return 0;
      // Sliding off the pressed item before release cancels the choice but leaves the menu open.
      if (ItemAt(d, m.point) != chosen) {
        d.pressed = -1;
        InvalidateWindow(w, false);
        return 0;
      }
      // `d` belongs to the window that CloseMenu destroys, so the target and command are copied
      // out first.
      const Window target = d.target;
      const int command = d.menu.items[chosen].command;
      CloseMenu(w);
      PostCommand(target, command);
      return 0;
    }
    default:
      return DefWindowProc(w, m);
  }
}

LResult BarProc(Window w, BarData& d, const Message& m) {
  switch (m.id) {
    case MessageId::kEraseBackground:
      return 1;
    case MessageId::kPaint:
      PaintBar(w, d, *m.canvas);
      return 0;
    case MessageId::kTouchDown: {
      const std::vector<draw::Rect> titles = TitleRects(d, GetClientRect(w).Height());
      for (std::size_t i = 0; i < titles.size(); ++i) {
        // A touch between or beside the titles matches none and leaves pressed at -1.
        if (titles[i].Contains(m.point.x, m.point.y)) d.pressed = static_cast<int>(i);
      }
      if (d.pressed >= 0) {
        InvalidateWindow(w, false);
        UpdateWindow(w);
      }
      return 0;
    }
    case MessageId::kTouchUp: {
      const int pressed = d.pressed;
      if (pressed < 0) return 0;
      // The title is released and the bar repainted before OpenMenu copies the screen, so the
      // still picture shows the title at rest. PaintMenu then draws the pushed title over it.
      d.pressed = -1;
      InvalidateWindow(w, false);
      UpdateWindow(w);
      const draw::Rect title = TitleRects(d, GetClientRect(w).Height())[pressed];
      if (title.Contains(m.point.x, m.point.y)) OpenMenu(w, d, pressed, title);
      return 0;
    }
    case MessageId::kEnable:
    case MessageId::kShow:
      // A bar that is disabled or hidden drops its press, so a later release opens no menu.
      if (m.param1 == 0 && d.pressed >= 0) {
        d.pressed = -1;
        InvalidateWindow(w, false);
      }
      return 0;
    default:
      return DefWindowProc(w, m);
  }
}

}  // namespace

Window CreateCommandBar(Window parent, std::vector<Menu> menus, int id) {
  if (!IsWindow(parent)) return {};
  CreateParams p;
  p.class_name = std::string(kCommandBarClass);
  // The width is read from the parent once, at creation.
  p.rect = {0, 0, GetClientRect(parent).Width(), kCommandBarHeight};
  p.style = 0;
  p.parent = parent;
  p.id = id;
  const Window bar = CreateWindow(p);
  // The menus go in before the bar is shown, so its first paint already has the titles.
  if (auto* d = WindowData<BarData>(bar)) d->menus = std::move(menus);
  ShowWindow(bar, true);
  return bar;
}

// A closed menu's handle is never given out again on its desktop; the class
// check covers a handle left over from an earlier desktop.
Window OpenCommandMenu() {
  return GetClassName(g_open_menu) == kMenuClass ? g_open_menu : Window();
}

// Registers both classes together because OpenMenu creates its popup by class name; this has to
// run before a bar is created.
void RegisterCommandBarClass() {
  RegisterWindowClass<BarData, BarProc>(std::string(kCommandBarClass));
  RegisterWindowClass<MenuData, MenuProc>(kMenuClass);
}

}  // namespace platform::ui
