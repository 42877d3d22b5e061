// Typed calls on the standard controls: thin wrappers over the control
// messages of message.h, so screens read as what they do. GUI thread; a
// call on a closed or null control does nothing and returns the neutral
// value.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/draw/canvas.h"
#include "platform/draw/surface.h"
#include "platform/ui/message.h"
#include "platform/ui/window.h"

namespace platform::ui {

// --- Buttons ---
inline void CheckButton(Window button, bool checked) {
  SendMessage(button, SimpleMessage(MessageId::kSetCheck, checked ? kChecked : kUnchecked));
}
inline bool IsButtonChecked(Window button) {
  return SendMessage(button, SimpleMessage(MessageId::kGetCheck)) == kChecked;
}
// The pushed-in look of a push-like toggle (any push button shows it).
inline void SetButtonPushed(Window button, bool pushed) {
  SendMessage(button, SimpleMessage(MessageId::kSetState, pushed ? 1 : 0));
}
// Whether a finger holds the button down right now (hold-to-repeat).
inline bool IsButtonHeld(Window button) {
  return (SendMessage(button, SimpleMessage(MessageId::kGetState)) & kStatePressed) != 0;
}

// --- List boxes and list views ---
// List box: appends (or, sorted, inserts in order) and returns the index;
// a line is cut at kMaxListLine characters. List view: inserts a row at
// the top with `text` in its first column.
inline int ListAdd(Window list, std::u16string_view text) {
  Message m = SimpleMessage(MessageId::kListAdd);
  m.payload = std::u16string(text);
  return static_cast<int>(SendMessage(list, m));
}
// Deletes line `index` (-1: the last); returns the count left, -1 when
// there was no such line.
inline int ListDelete(Window list, int index = -1) {
  return static_cast<int>(SendMessage(list, SimpleMessage(MessageId::kListDelete, index)));
}
inline void ListClear(Window list) {
  SendMessage(list, SimpleMessage(MessageId::kListClear));
}
inline int ListCount(Window list) {
  return static_cast<int>(SendMessage(list, SimpleMessage(MessageId::kListCount)));
}
// The text of a line (list view: of a cell); empty when there is none.
inline std::u16string ListText(Window list, int index, int column = 0) {
  std::u16string text;
  Message m = SimpleMessage(MessageId::kListGetText, index, column);
  m.text_out = &text;
  SendMessage(list, m);
  return text;
}
// The selected line, or -1.
inline int ListSelection(Window list) {
  return static_cast<int>(SendMessage(list, SimpleMessage(MessageId::kListGetSel)));
}
// Selects line `index` (-1: none) and scrolls it into view.
inline void ListSetSelection(Window list, int index) {
  SendMessage(list, SimpleMessage(MessageId::kListSetSel, index));
}
inline void ListScrollTo(Window list, int index) {
  SendMessage(list, SimpleMessage(MessageId::kListScrollTo, index));
}

// The longest line a list keeps; longer ones are cut.
inline constexpr int kMaxListLine = 999;

// --- Scroll bars ---
// Sets range, page and position together; returns the position as kept
// (clamped to min .. max - page + 1).
inline int SetScrollInfo(Window bar, const ScrollInfo& info) {
  Message m = SimpleMessage(MessageId::kScrollSetInfo);
  m.payload = info;
  return static_cast<int>(SendMessage(bar, m));
}
inline int GetScrollPos(Window bar) {
  return static_cast<int>(SendMessage(bar, SimpleMessage(MessageId::kScrollGetPos)));
}

// --- Progress bars ---
inline void SetProgressRange(Window bar, int low, int high) {
  SendMessage(bar, SimpleMessage(MessageId::kProgressSetRange, low, high));
}
inline void SetProgressPos(Window bar, int pos) {
  SendMessage(bar, SimpleMessage(MessageId::kProgressSetPos, pos));
}
inline void SetProgressStep(Window bar, int step) {
  SendMessage(bar, SimpleMessage(MessageId::kProgressSetStep, step));
}
inline void StepProgress(Window bar) {
  SendMessage(bar, SimpleMessage(MessageId::kProgressStep));
}

// --- Dialog items ---
// The controls of a dialog (or any window) by control id, so a handler
// reads as what it means: SetItemNumber(dialog, kMinutesBox, minutes). An id
// that names no control does nothing and reads as empty, unchecked and not
// a number.
void SetItemText(Window dialog, int id, std::u16string_view text);
std::u16string GetItemText(Window dialog, int id);
void SetItemNumber(Window dialog, int id, int value);
// The item's text as a whole decimal number, blanks around it and a leading
// minus allowed. Anything else, or a number beyond int, reads as 0 with
// `*ok` false.
int GetItemNumber(Window dialog, int id, bool* ok = nullptr);
// Check boxes and radio buttons.
void CheckItem(Window dialog, int id, bool checked);
bool IsItemChecked(Window dialog, int id);
// Checks `id` and clears every other item whose id lies in first .. last.
void CheckRadioButton(Window dialog, int first, int last, int id);
void ShowItem(Window dialog, int id, bool show);
void EnableItem(Window dialog, int id, bool enable);

// --- Static pictures ---
// Shows `picture` at the control's top-left corner (null: none). A static
// picture created with the text "#N" shows picture resource N.
void SetStaticPicture(Window control, std::shared_ptr<const draw::Surface> picture);

// --- Picture buttons ---
// The usual answer to kDrawItem: the picture copied over the button, its
// top-left corner at the button's, cut to the button's size.
inline void DrawPictureItem(const DrawItem& item, const draw::Surface* picture) {
  if (!item.canvas || !picture) return;
  item.canvas->Blit(
      {item.rect.left, item.rect.top}, *picture,
      draw::Rect{0, 0, item.rect.Width(), item.rect.Height()}.Intersect(picture->Bounds()));
}

}  // namespace platform::ui
