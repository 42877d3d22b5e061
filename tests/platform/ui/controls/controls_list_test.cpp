// List box and list view: the operations the programs use, touch
// selection, scrolling to an entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls_fixture.h"
#include "platform/ui/controls/control_look.h"
#include "platform/ui/controls/list_view.h"

namespace platform::ui::testing {
namespace {

// Drives list boxes and list views through the shared List calls and checks indices, texts,
// selection and touches. A test fills its control inside h_.Gui, taps at a height worked out from
// the font, then reads back the selection or the events the parent recorded. The tap positions
// depend on RowHeight and a one-pixel border, which must agree with the controls' own layout or
// the tap lands on another row.
constexpr draw::Rect kList{20, 20, 300, 220};

// Calls the list directly, so use it inside an h_.Gui block as the tests do.
std::vector<std::u16string> Lines(Window list) {
  std::vector<std::u16string> out;
  for (int i = 0; i < ListCount(list); ++i) out.push_back(ListText(list, i));
  return out;
}

int RowHeight() {
  // A font 16 pixels high gives rows of 20. An error here grows with each row a tap position
  // skips.
  return look::TextFont().Height() + 4;
}

using ListBoxTest = ControlsTest;

TEST_F(ListBoxTest, UnsortedKeepsOrderAndDeleteAdjustsTheSelection) {
  const Window list = Make(kListBoxClass, u"", kList, 0, 1006);
  h_.Gui([&] {
    for (const char16_t* line : {u"Scanning...", u"Display I/O", u"Main I/O", u"Done"}) {
      const int index = ListAdd(list, line);
      // Without sorting, a new line goes to the end, so its index is the new count less one.
      EXPECT_EQ(index, ListCount(list) - 1);
    }
    ListSetSelection(list, 2);
    EXPECT_EQ(ListDelete(list, 0), 3);  // a line above the selection
    EXPECT_EQ(ListSelection(list), 1);
    EXPECT_EQ(ListDelete(list, -1), 2);  // the last
    EXPECT_EQ(Lines(list), (std::vector<std::u16string>{u"Display I/O", u"Main I/O"}));
    EXPECT_EQ(ListDelete(list, 1), 1);  // the selected line
    EXPECT_EQ(ListSelection(list), -1);
    // One line is left, so index 5 is out of range: the delete returns -1 instead of a remaining
    // count.
    EXPECT_EQ(ListDelete(list, 5), -1);
    EXPECT_EQ(ListText(list, 5), u"");
    // Sent as a message to check its result: a selection out of range is refused and leaves
    // nothing selected.
    EXPECT_EQ(SendMessage(list, SimpleMessage(MessageId::kListSetSel, 9)), -1);
    EXPECT_EQ(ListSelection(list), -1);
    ListClear(list);
    EXPECT_EQ(ListCount(list), 0);
    // -1 means the last line, but an empty list has none, so the delete fails.
    EXPECT_EQ(ListDelete(list, -1), -1);
  });
}

TEST_F(ListBoxTest, SortedInsertsInOrderIgnoringCaseAndKeepsTheSelectedLine) {
  const Window list = Make(kListBoxClass, u"", kList, kListSorted, 1006);
  h_.Gui([&] {
    ListAdd(list, u"CAN_DRYER_P120");
    ListAdd(list, u"CAN_DRYER_P200");
    ListSetSelection(list, 1);
    // A comparison that minded case would put the lower-case line after both others, at index 2.
    EXPECT_EQ(ListAdd(list, u"can_dryer_p150"), 1);
    EXPECT_EQ(ListAdd(list, u"CAN_DRYER_P100"), 0);
    EXPECT_EQ(ListAdd(list, u"CAN_DRYER_P999"), 4);
    EXPECT_EQ(Lines(list),
              (std::vector<std::u16string>{u"CAN_DRYER_P100", u"CAN_DRYER_P120", u"can_dryer_p150",
                                           u"CAN_DRYER_P200", u"CAN_DRYER_P999"}));
    // The selected line began at index 1, and the two lines inserted before it moved it to 3; the
    // one added after it changed nothing.
    EXPECT_EQ(ListText(list, ListSelection(list)), u"CAN_DRYER_P200");
  });
}

TEST_F(ListBoxTest, KeepsLinesOf999CharactersAndCutsLongerOnes) {
  const Window list = Make(kListBoxClass, u"", kList, 0, 1);
  const std::u16string full(999, u'x');
  h_.Gui([&] {
    ListAdd(list, full);
    // 1001 characters go in and the first 999 stay, so the "yz" is lost.
    ListAdd(list, full + u"yz");
    EXPECT_EQ(ListText(list, 0), full);
    EXPECT_EQ(ListText(list, 1), full);
  });
  h_.Settle();  // and it paints without trouble
}

TEST_F(ListBoxTest, TouchSelectsAndTellsTheParentOnce) {
  const Window list = Make(kListBoxClass, u"", kList, 0, 1009);
  h_.Gui([&] {
    for (int i = 0; i < 5; ++i) ListAdd(list, u"node " + std::u16string(1, u'0' + i));
  });
  // Skips the border and two rows, then goes half a row down: with rows of 20 this is 20 + 1 + 40
  // + 10 = 71.
  const int y = kList.top + 1 + 2 * RowHeight() + RowHeight() / 2;  // line 2
  h_.Tap(60, y);
  // This tap hits the line already selected, so it must add no second event.
  h_.Tap(60, y);
  EXPECT_EQ(TakeEvents(), (std::vector<Event>{Command(1009, kNotifySelChange)}));
  EXPECT_EQ(h_.Gui([&] { return ListSelection(list); }), 2);
  // Empty space keeps the selection and does not clear it.
  h_.Tap(60, kList.bottom - 5);  // below the last line
  EXPECT_EQ(h_.Gui([&] { return ListSelection(list); }), 2);
}

TEST_F(ListBoxTest, ScrollToAnEntryBringsItIntoView) {
  const Window list = Make(kListBoxClass, u"", kList, 0, 1002);
  h_.Gui([&] {
    for (int i = 0; i < 60; ++i) ListAdd(list, u"line " + std::u16string(1, u'A' + i % 26));
    ListScrollTo(list, 45);
  });
  h_.Settle();
  // Line 45 is now the lowest whole line: a tap just above the part-line
  // at the bottom selects it.
  const int body = kList.Height() - 2;
  // With rows of 20 the body of 198 holds 9 whole rows, so y = 20 + 1 + 180 - 10 = 191, the middle
  // of the ninth.
  const int y = kList.top + 1 + (body / RowHeight()) * RowHeight() - RowHeight() / 2;
  h_.Tap(60, y);
  EXPECT_EQ(h_.Gui([&] { return ListSelection(list); }), 45);
  // Setting the selection scrolls too: line 0 goes back to the top.
  h_.Gui([&] { ListSetSelection(list, 0); });
  h_.Settle();
  EXPECT_EQ(h_.Pixel(kList.left + 3, kList.top + 1 + RowHeight() / 2), look::kSelection);
}

using ListViewTest = ControlsTest;

TEST_F(ListViewTest, RowsGoInAtTheTopAndCellsReadBack) {
  const Window view = Make(kListViewClass, u"", {5, 5, 635, 300}, 0, 1105);
  h_.Gui([&] {
    EXPECT_EQ(ListViewAddColumn(view, u"Shutdown ID", 325), 0);
    ListViewAddColumn(view, u"Node ID", 90);
    ListViewAddColumn(view, u"Date", 90);
    ListViewAddColumn(view, u"Time", 90);
    ListViewInsertRow(view, 0, {u"AIR SWITCH", u"Fan/Heater #1", u"03/14/2024", u"10:15"});
    ListViewInsertRow(view, 0, {u"HIGH LIMIT", u"Fan/Heater #2", u"03/15/2024", u"08:02"});
    // The plain add message, given a whole row of cells, also inserts at the top and returns row
    // 0.
    Message m = SimpleMessage(MessageId::kListAdd);
    m.payload = std::vector<std::u16string>{u"OUT OF GRAIN", u"Main I/O"};
    EXPECT_EQ(SendMessage(view, m), 0);
    // A position past the end is cut back to it: three rows exist, so the new one gets index 3.
    EXPECT_EQ(ListViewInsertRow(view, 99, {u"LAST"}), 3);
  });
  struct Cell {
    int row, column;
    std::u16string text;
  };
  // Each insert at 0 pushed the older rows down, so AIR SWITCH, added first, is now row 2.
  // kListAllColumns joins a row's cells with tabs.
  const Cell cells[] = {
      {0, 0, u"OUT OF GRAIN"},
      {0, 1, u"Main I/O"},
      {0, 2, u""},  // missing cell
      {1, 0, u"HIGH LIMIT"},
      {1, 3, u"08:02"},
      {2, 1, u"Fan/Heater #1"},
      {3, 0, u"LAST"},
      {2, kListAllColumns, u"AIR SWITCH\tFan/Heater #1\t03/14/2024\t10:15"},
  };
  h_.Gui([&] {
    EXPECT_EQ(ListCount(view), 4);
    for (const Cell& c : cells) {
      EXPECT_EQ(ListText(view, c.row, c.column), c.text) << c.row << "," << c.column;
    }
    // A marker text that both failed reads below must leave alone.
    std::u16string out = u"unchanged";
    Message m = SimpleMessage(MessageId::kListGetText, 0, 4);  // no such column
    m.text_out = &out;
    EXPECT_EQ(SendMessage(view, m), 0);
    m.param1 = 4;  // no such row
    m.param2 = 0;
    EXPECT_EQ(SendMessage(view, m), 0);
    EXPECT_EQ(out, u"unchanged");
  });
}

TEST_F(ListViewTest, SingleSelectionByTouchAndDeleteAll) {
  const Window view = Make(kListViewClass, u"", {5, 5, 635, 300}, 0, 1105);
  h_.Gui([&] {
    ListViewAddColumn(view, u"Shutdown ID", 325);
    // The rows end up as A, B, C, so row 1 is B.
    for (const char16_t* t : {u"C", u"B", u"A"}) ListAdd(view, t);  // each at the top
    EXPECT_EQ(ListSelection(view), -1);
  });
  const int header = look::LabelFont().Height() + 6;
  // Top of the view, border, header and one full row, then half a row down to the middle of row 1.
  const int row1 = 5 + 1 + header + RowHeight() + RowHeight() / 2;
  h_.Tap(100, row1);
  EXPECT_EQ(h_.Gui([&] { return ListSelection(view); }), 1);
  EXPECT_EQ(h_.Gui([&] { return ListText(view, ListSelection(view)); }), u"B");
  h_.Tap(100, row1 - RowHeight());
  EXPECT_EQ(h_.Gui([&] { return ListSelection(view); }), 0);
  // Two events, because each tap moved the selection: first to row 1, then to row 0.
  EXPECT_EQ(TakeEvents(),
            (std::vector<Event>{Command(1105, kNotifySelChange), Command(1105, kNotifySelChange)}));
  h_.Gui([&] {
    // Row 0 is still selected here, so clearing must drop the selection along with the rows.
    ListClear(view);
    EXPECT_EQ(ListCount(view), 0);
    EXPECT_EQ(ListSelection(view), -1);
  });
}

}  // namespace
}  // namespace platform::ui::testing
