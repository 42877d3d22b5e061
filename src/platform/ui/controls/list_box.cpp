// The list box class: lines of text, unsorted (in the order added) or
// sorted, one selected line or none, a scroll strip when they do not fit.
// Touching a line selects it and tells the parent (kNotifySelChange).
#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/text.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/controls/control_look.h"
#include "platform/ui/controls/control_registry.h"
#include "platform/ui/controls/list_rows.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"

namespace platform::ui {
namespace {

constexpr int kPadding = 3;

// The lines are the source of truth; rows holds the scroll position and a layout that Relayout
// derives from them.
struct ListBoxData {
  std::vector<std::u16string> lines;
  // Index into lines, or -1. Add and Delete shift it so that it stays on the same line of text.
  int selection = -1;
  ListRows rows;
};

int RowHeight() {
  return look::TextFont().Height() + 4;
}

// Brings rows up to date with the window size and line count, leaving out the one pixel outline.
// Add and Delete change lines without touching rows, so this must run before rows is used for
// painting, touches or scrolling.
void Relayout(Window w, ListBoxData& d) {
  const draw::Rect r = GetClientRect(w);
  d.rows.Layout({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, 0, RowHeight(),
                static_cast<int>(d.lines.size()));
}

// Folds a to z only; accented letters compare by their code. Because letters fold to capitals, '_'
// sorts after them.
char16_t Fold(char16_t c) {
  return c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c;
}

// Case does not count; equal lines keep the order they were added in.
bool SortsBefore(const std::u16string& a, const std::u16string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char16_t x, char16_t y) { return Fold(x) < Fold(y); });
}

void Paint(Window w, ListBoxData& d, draw::Canvas& c) {
  Relayout(w, d);
  const bool enabled = IsWindowEnabled(w);
  look::DrawField(c, GetClientRect(w), enabled ? look::kField : kSystemFace);
  const int count = static_cast<int>(d.lines.size());
  // One row beyond the full ones is drawn, to fill a remainder at the bottom: a body 100 high with
  // rows of 18 shows 5 full rows and 10 pixels of a sixth.
  const int last = std::min(count, d.rows.Top() + d.rows.Visible() + 1);
  // Keeps that cut-off row and long text from painting over the outline or the scroll strip. The
  // clip is widened again below because the strip lies outside the body.
  c.IntersectClip(d.rows.Body());
  for (int i = d.rows.Top(); i < last; ++i) {
    const draw::Rect row = d.rows.RowRect(i);
    draw::Color ink = enabled ? look::kText : look::kTextDisabled;
    if (i == d.selection) {
      c.FillRect(row, enabled ? look::kSelection : look::kShadow);
      ink = look::kSelectionText;
    }
    look::DrawLine(c, look::TextFont(), d.lines[i],
                   {row.left + kPadding, row.top, row.right - kPadding, row.bottom},
                   draw::kTextLeft, {ink, false, {}});
  }
  c.SetClip(GetClientRect(w));
  d.rows.DrawStrip(c, enabled);
}

LResult Add(Window w, ListBoxData& d, const Message& m) {
  // The pointer form of any_cast gives null when the payload is not a u16string; an empty line is
  // added then.
  const std::u16string* text = std::any_cast<std::u16string>(&m.payload);
  std::u16string line = text ? *text : std::u16string();
  if (line.size() > static_cast<std::size_t>(kMaxListLine)) line.resize(kMaxListLine);
  auto at = d.lines.end();
  if (GetWindowStyle(w) & kListSorted) {
    // upper_bound finds the place after equal lines, which keeps them in the order added: "APPLE"
    // added to "apple", "Pear" goes to index 1.
    at = std::upper_bound(d.lines.begin(), d.lines.end(), line, SortsBefore);
  }
  // Worked out before the insert, which invalidates `at`.
  const int index = static_cast<int>(at - d.lines.begin());
  d.lines.insert(at, std::move(line));
  if (d.selection >= index) ++d.selection;
  InvalidateWindow(w, false);
  return index;
}

LResult Delete(Window w, ListBoxData& d, int index) {
  const int count = static_cast<int>(d.lines.size());
  // On an empty list this leaves -1, which the range check below rejects.
  if (index == -1) index = count - 1;
  if (index < 0 || index >= count) return -1;
  d.lines.erase(d.lines.begin() + index);
  if (d.selection == index) {
    // Deleting the selected line leaves none selected, and the parent is not told; only a touch
    // sends kNotifySelChange.
    d.selection = -1;
  } else if (d.selection > index) {
    --d.selection;
  }
  InvalidateWindow(w, false);
  return count - 1;
}

LResult Clear(Window w, ListBoxData& d) {
  if (d.lines.empty()) return 0;
  d.lines.clear();
  d.selection = -1;
  // Lines added after a clear are then shown from the first one on.
  d.rows.SetTop(0);
  InvalidateWindow(w, false);
  return 0;
}

// Returns 1 or 0, so a caller can tell an empty line from a missing one. The column is not looked
// at.
LResult GetText(const ListBoxData& d, const Message& m) {
  if (m.param1 < 0 || m.param1 >= static_cast<int>(d.lines.size())) return 0;
  if (m.text_out) *m.text_out = d.lines[m.param1];
  return 1;
}

// Returns the new selection, or -1 for an index out of range, which changes nothing. Selecting the
// line already selected returns early and does not scroll to it.
LResult SetSelection(Window w, ListBoxData& d, int index) {
  if (index < -1 || index >= static_cast<int>(d.lines.size())) return -1;
  if (index == d.selection) return index;
  d.selection = index;
  Relayout(w, d);
  // Needs the fresh layout above to know the line count. An index of -1 scrolls nothing.
  d.rows.ScrollTo(index);
  InvalidateWindow(w, false);
  return index;
}

LResult ScrollTo(Window w, ListBoxData& d, int index) {
  Relayout(w, d);
  if (d.rows.ScrollTo(index)) InvalidateWindow(w, false);
  return 0;
}

LResult ListBoxProc(Window w, ListBoxData& d, const Message& m) {
  switch (m.id) {
    case MessageId::kEraseBackground:
      return 1;
    case MessageId::kPaint:
      Paint(w, d, *m.canvas);
      return 0;
    case MessageId::kTouchDown:
    case MessageId::kTouchMove:
    case MessageId::kTouchUp:
    case MessageId::kEnable:
    case MessageId::kShow:
      // Lines may have been added or deleted since the last paint, so the layout is renewed before
      // a touch is matched to a row.
      Relayout(w, d);
      HandleListTouch(w, d.rows, d.selection, m);
      return 0;
    case MessageId::kListAdd:
      return Add(w, d, m);
    case MessageId::kListDelete:
      return Delete(w, d, m.param1);
    case MessageId::kListClear:
      return Clear(w, d);
    case MessageId::kListCount:
      return static_cast<LResult>(d.lines.size());
    case MessageId::kListGetText:
      return GetText(d, m);
    case MessageId::kListGetSel:
      return d.selection;
    case MessageId::kListSetSel:
      return SetSelection(w, d, m.param1);
    case MessageId::kListScrollTo:
      return ScrollTo(w, d, m.param1);
    default:
      return DefWindowProc(w, m);
  }
}

}  // namespace

void RegisterListBoxClass() {
  RegisterWindowClass<ListBoxData, ListBoxProc>(std::string(kListBoxClass));
}

}  // namespace platform::ui
