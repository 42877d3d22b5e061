// The list view in report style: columns with headers and widths, rows of
// cells, one selected row or none. The common list messages (kListAdd,
// kListDelete, kListClear, kListCount, kListGetText with the column in
// param2, kListGetSel, kListSetSel, kListScrollTo) work on it too; kListAdd
// inserts a row at the top, its payload a std::u16string (the first cell)
// or a std::vector<std::u16string> (the cells).
#pragma once

#include <string>
#include <vector>

#include "platform/ui/window_handle.h"

namespace platform::ui {

// Adds a column at the right; returns its index (-1: not a list view).
int ListViewAddColumn(Window list_view, std::u16string header, int width);
// Inserts a row before row `index` (0: at the top; at or past the count:
// at the bottom); returns its index (-1: not a list view). Missing cells
// are empty; cells are cut at 999 characters.
int ListViewInsertRow(Window list_view, int index, std::vector<std::u16string> cells);

// kListGetText with this column gives the row's cells joined by tabs.
inline constexpr int kListAllColumns = -1;

}  // namespace platform::ui
