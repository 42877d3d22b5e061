// A control whose parent closes it while handling what the control just
// reported: the control finishes its own call on its data without touching
// freed memory (run these under the ASan preset).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/controls/list_view.h"
#include "platform/ui/headless_harness.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"

namespace platform::ui {
namespace {

constexpr char kClosingParent[] = "CLOSING_PARENT";

struct ParentData {
  int reports = 0;
};

// Closes whichever control reports anything.
LResult ClosingParentProc(Window w, ParentData& d, const Message& m) {
  switch (m.id) {
    case MessageId::kCommand:
    case MessageId::kVScroll:
      ++d.reports;
      DestroyWindow(m.source);
      return 0;
    default:
      return DefWindowProc(w, m);
  }
}

struct Case {
  const char* name;
  std::string_view class_name;
  std::uint32_t style;
  std::function<void(Window)> fill;
};

TEST(ControlLifetimeTest, AControlClosedByItsParentDuringItsReportFinishesSafely) {
  const Case cases[] = {
      {"push button", kButtonClass, kButtonPush, {}},
      {"owner-drawn button", kButtonClass, kButtonOwnerDraw, {}},
      {"auto check box", kButtonClass, kButtonAutoCheckBox, {}},
      {"auto radio", kButtonClass, kButtonAutoRadio, {}},
      {"list box", kListBoxClass, 0, [](Window c) { ListAdd(c, u"FIRST LINE"); }},
      {"list view", kListViewClass, 0,
       [](Window c) {
         ListViewAddColumn(c, u"NAME", 150);
         ListAdd(c, u"FIRST ROW");
       }},
      {"scroll bar", kScrollBarClass, kScrollVertical, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window parent;
    HeadlessHarness h([&] {
      RegisterWindowClass<ParentData, ClosingParentProc>(kClosingParent, draw::Color{0, 0, 0});
      CreateParams p;
      p.class_name = kClosingParent;
      p.rect = {0, 0, kScreenWidth, kScreenHeight};
      p.style = kStyleVisible;
      parent = CreateWindow(p);
    });
    const Window control = h.Gui([&] {
      const Window made = CreateWindow({.class_name = std::string(c.class_name),
                                        .text = u"X",
                                        .rect = {100, 100, 300, 200},
                                        .style = kStyleVisible | c.style,
                                        .parent = parent,
                                        .owner = {},
                                        .id = 5});
      if (c.fill) c.fill(made);
      return made;
    });
    // The top of each control: a button's face, a list's first row (below
    // a list view's header), a vertical scroll bar's up arrow.
    const int y = c.class_name == kListViewClass ? 130 : 108;
    h.Tap(110, y);
    EXPECT_FALSE(h.Gui([&] { return IsWindow(control); }));
    EXPECT_EQ(h.Gui([&] { return WindowData<ParentData>(parent)->reports; }), 1);
  }
}

}  // namespace
}  // namespace platform::ui
