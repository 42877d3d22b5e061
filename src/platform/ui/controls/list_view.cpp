// The list view class, report style only: a header row of column titles
// over rows of cells, a scroll strip when the rows do not fit, single
// selection. Touching a row selects it and tells the parent
// (kNotifySelChange).
#include "platform/ui/controls/list_view.h"

#include <algorithm>
#include <any>
#include <memory>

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

// Pixels kept free on both sides of a cell's text; a column title uses two fewer, and only on its
// left.
constexpr int kPadding = 4;

struct Column {
  std::u16string header;
  int width = 0;
};

// `selection` is an index into `rows`, or -1 for none, so each change to `rows` has to adjust it.
// A row may hold fewer or more cells than there are columns. `layout` keeps its own row count and
// goes stale when `rows` changes, until the next Relayout.
struct ListViewData {
  std::vector<Column> columns;
  std::vector<std::vector<std::u16string>> rows;
  int selection = -1;
  ListRows layout;
};

// The font height plus 4 pixels of air: a 16 pixel font gives rows of 20.
int RowHeight() {
  return look::TextFont().Height() + 4;
}
// Relayout and PaintHeader both take the height from here; if they differed, the header would
// overlap the first row or leave a gap above it.
int HeaderHeight() {
  return look::LabelFont().Height() + 6;
}

// Brings the layout up to date with the window's size and the number of rows. Inserting and
// deleting only invalidate the window, so whatever reads positions from `layout` calls this first.
// The area is inset by the one pixel outline: a client area of 200 by 100 gives {1, 1, 199, 99}.
void Relayout(Window w, ListViewData& d) {
  const draw::Rect r = GetClientRect(w);
  d.layout.Layout({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, HeaderHeight(), RowHeight(),
                  static_cast<int>(d.rows.size()));
}

// Draws one raised button face per column, from the left. `x` advances by the same widths as in
// Paint, which keeps titles above their cells.
void PaintHeader(ListViewData& d, draw::Canvas& c, const draw::Rect& inside, bool enabled) {
  const draw::Rect header{inside.left, inside.top, inside.right, inside.top + HeaderHeight()};
  c.FillRect(header, kSystemFace);
  int x = header.left;
  for (const Column& col : d.columns) {
    const draw::Rect cell{x, header.top, x + col.width, header.bottom};
    const draw::Rect label = look::DrawButtonFace(c, cell, false, kSystemFace);
    look::DrawLine(c, look::LabelFont(), col.header,
                   {label.left + kPadding - 2, label.top, label.right, label.bottom},
                   draw::kTextLeft, look::Ink(enabled));
    x += col.width;
  }
}

// Lays out first, because rows may have come or gone since the last paint. The header is drawn
// before the clip is narrowed to the rows' area, since it lies above that area.
void Paint(Window w, ListViewData& d, draw::Canvas& c) {
  Relayout(w, d);
  const bool enabled = IsWindowEnabled(w);
  const draw::Rect inside =
      look::DrawField(c, GetClientRect(w), enabled ? look::kField : kSystemFace);
  PaintHeader(d, c, inside, enabled);
  const int count = static_cast<int>(d.rows.size());
  // One row more than fits whole, for the part of a row showing at the bottom. With 10 rows, Top()
  // 3 and Visible() 4, rows 3 to 7 are drawn, and the body clip cuts the last.
  const int last = std::min(count, d.layout.Top() + d.layout.Visible() + 1);
  c.IntersectClip(d.layout.Body());
  for (int i = d.layout.Top(); i < last; ++i) {
    const draw::Rect row = d.layout.RowRect(i);
    draw::Color ink = enabled ? look::kText : look::kTextDisabled;
    if (i == d.selection) {
      c.FillRect(row, enabled ? look::kSelection : look::kShadow);
      ink = look::kSelectionText;
    }
    int x = row.left;
    for (std::size_t col = 0; col < d.columns.size(); ++col) {
      const int width = d.columns[col].width;
      // A short row leaves its remaining columns blank, but `x` must still advance past them.
      if (col < d.rows[i].size()) {
        look::DrawLine(c, look::TextFont(), d.rows[i][col],
                       {x + kPadding, row.top, x + width - kPadding, row.bottom}, draw::kTextLeft,
                       {ink, false, {}});
      }
      x += width;
    }
  }
  // The strip lies outside Body(), so the row clip would cut it away.
  c.SetClip(GetClientRect(w));
  d.layout.DrawStrip(c, enabled);
}

// Clamps the index, cuts overlong cells and returns the index really used. The selection follows
// its row: with row 2 selected, an insert at 1 or 2 makes it 3, while one at 3 leaves it. With no
// selection, -1 is below any clamped index and stays.
int InsertRow(Window w, ListViewData& d, int index, std::vector<std::u16string> cells) {
  const int count = static_cast<int>(d.rows.size());
  index = std::clamp(index, 0, count);
  for (std::u16string& cell : cells) {
    if (cell.size() > static_cast<std::size_t>(kMaxListLine)) cell.resize(kMaxListLine);
  }
  d.rows.insert(d.rows.begin() + index, std::move(cells));
  if (d.selection >= index) ++d.selection;
  InvalidateWindow(w, false);
  return index;
}

// The pointer form of any_cast gives null for another type instead of throwing, so the payload
// types are tried in turn. Any other payload adds a row without cells. The cells are copied, as
// the message is const.
LResult Add(Window w, ListViewData& d, const Message& m) {
  if (const auto* text = std::any_cast<std::u16string>(&m.payload)) {
    return InsertRow(w, d, 0, {*text});
  }
  if (const auto* cells = std::any_cast<std::vector<std::u16string>>(&m.payload)) {
    return InsertRow(w, d, 0, *cells);
  }
  return InsertRow(w, d, 0, {});
}

// An index of -1 means the last row. Returns the number of rows left, or -1 when there is no such
// row, which covers an empty list too. Deleting the selected row clears the selection; deleting
// one above it moves the index down by one.
LResult Delete(Window w, ListViewData& d, int index) {
  const int count = static_cast<int>(d.rows.size());
  if (index == -1) index = count - 1;
  if (index < 0 || index >= count) return -1;
  d.rows.erase(d.rows.begin() + index);
  if (d.selection == index) {
    d.selection = -1;
  } else if (d.selection > index) {
    --d.selection;
  }
  InvalidateWindow(w, false);
  return count - 1;
}

// Removes the rows and keeps the columns. An already empty list is not repainted.
LResult Clear(Window w, ListViewData& d) {
  if (d.rows.empty()) return 0;
  d.rows.clear();
  d.selection = -1;
  d.layout.SetTop(0);
  InvalidateWindow(w, false);
  return 0;
}

// Returns 1 when the row and column exist, even if the row has no cell there; the text is then
// empty. Joining all columns goes by the row's own cells, so cells beyond the last column are
// included.
LResult GetText(const ListViewData& d, const Message& m) {
  if (m.param1 < 0 || m.param1 >= static_cast<int>(d.rows.size())) return 0;
  const std::vector<std::u16string>& cells = d.rows[m.param1];
  std::u16string text;
  if (m.param2 == kListAllColumns) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) text += u'\t';
      text += cells[i];
    }
  } else if (m.param2 < 0 || m.param2 >= static_cast<int>(d.columns.size())) {
    return 0;
  } else if (m.param2 < static_cast<int>(cells.size())) {
    text = cells[m.param2];
  }
  if (m.text_out) *m.text_out = std::move(text);
  return 1;
}

// Sends the parent no notification itself, unlike a touch on a row. Choosing the row already
// selected returns at once, without scrolling to it.
LResult SetSelection(Window w, ListViewData& d, int index) {
  if (index < -1 || index >= static_cast<int>(d.rows.size())) return -1;
  if (index == d.selection) return index;
  d.selection = index;
  // ScrollTo needs the current row count; the row may have been inserted after the last layout.
  Relayout(w, d);
  d.layout.ScrollTo(index);
  InvalidateWindow(w, false);
  return index;
}

LResult ListViewProc(Window w, ListViewData& d, const Message& m) {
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
      // Rows may have changed since the last paint, and a stale layout would match the touch to
      // the wrong row.
      Relayout(w, d);
      HandleListTouch(w, d.layout, d.selection, m);
      return 0;
    case MessageId::kListAdd:
      return Add(w, d, m);
    case MessageId::kListDelete:
      return Delete(w, d, m.param1);
    case MessageId::kListClear:
      return Clear(w, d);
    case MessageId::kListCount:
      return static_cast<LResult>(d.rows.size());
    case MessageId::kListGetText:
      return GetText(d, m);
    case MessageId::kListGetSel:
      return d.selection;
    case MessageId::kListSetSel:
      return SetSelection(w, d, m.param1);
    case MessageId::kListScrollTo:
      Relayout(w, d);
      if (d.layout.ScrollTo(m.param1)) InvalidateWindow(w, false);
      return 0;
    default:
      return DefWindowProc(w, m);
  }
}

}  // namespace

// A negative width is stored as 0. Existing rows are not touched: cells they already hold at this
// index begin to show.
int ListViewAddColumn(Window list_view, std::u16string header, int width) {
  ListViewData* d = WindowData<ListViewData>(list_view);
  if (!d) return -1;
  d->columns.push_back({std::move(header), std::max(0, width)});
  InvalidateWindow(list_view, false);
  return static_cast<int>(d->columns.size()) - 1;
}

int ListViewInsertRow(Window list_view, int index, std::vector<std::u16string> cells) {
  ListViewData* d = WindowData<ListViewData>(list_view);
  return d ? InsertRow(list_view, *d, index, std::move(cells)) : -1;
}

void RegisterListViewClass() {
  RegisterWindowClass<ListViewData, ListViewProc>(std::string(kListViewClass));
}

}  // namespace platform::ui
