/*
 * Lays out, paints and runs a modal box whose buttons are plain rectangles inside one window, not
 * child controls. MessageBox measures the text, fixes all rectangles in a BoxData, attaches that
 * to a new window and enters the modal loop. During the loop BoxProc reads the same BoxData to
 * paint and to match touches to buttons, and ends the dialog with the chosen result. The script
 * functions find the innermost box through the desktop's modal stack and end it through the same
 * EndDialog call, without simulating a touch.
 */
#include "platform/ui/message_box.h"

#include <algorithm>
#include <memory>

#include "platform/draw/canvas.h"
#include "platform/draw/text.h"
#include "platform/ui/controls/control_look.h"
#include "platform/ui/desktop_state.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window.h"

namespace platform::ui {
namespace {

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 34;
constexpr int kButtonGap = 12;
constexpr int kMinClientWidth = 180;

const draw::Font& TextFont() {
  static const draw::Font font("Tahoma", 16, 400);
  return font;
}
const draw::Font& ButtonFont() {
  static const draw::Font font("Tahoma", 16, 700);
  return font;
}
const draw::Font& IconFont() {
  static const draw::Font font("Tahoma", 26, 700);
  return font;
}

struct BoxButton {
  std::u16string label;
  int result = 0;
  draw::Rect rect;  // client coordinates
};

// Everything BoxProc needs between messages. The rectangles are computed once, before the window
// exists, and stay fixed; `pressed` is what changes afterwards.
struct BoxData {
  std::u16string text;
  MessageBoxIcon icon = MessageBoxIcon::kNone;
  draw::Rect text_rect;
  std::vector<BoxButton> buttons;
  int pressed = -1;  // index of the button held down
};

// The order here is the order on screen from left to right, and also the order GetOpenMessageBox
// reports. The rectangles stay empty until MessageBox places them. The last return covers a value
// outside the enum.
std::vector<BoxButton> ButtonsFor(MessageBoxButtons kind) {
  switch (kind) {
    case MessageBoxButtons::kOk:
      return {{u"OK", kIdOk, {}}};
    case MessageBoxButtons::kOkCancel:
      return {{u"OK", kIdOk, {}}, {u"Cancel", kIdCancel, {}}};
    case MessageBoxButtons::kYesNo:
      return {{u"Yes", kIdYes, {}}, {u"No", kIdNo, {}}};
    case MessageBoxButtons::kYesNoCancel:
      return {{u"Yes", kIdYes, {}}, {u"No", kIdNo, {}}, {u"Cancel", kIdCancel, {}}};
    case MessageBoxButtons::kRetryCancel:
      return {{u"Retry", kIdRetry, {}}, {u"Cancel", kIdCancel, {}}};
  }
  return {{u"OK", kIdOk, {}}};
}

// `at` is the top left corner of the icon's square. kNone leaves before drawing, matching the zero
// icon space MessageBox reserves for it.
void PaintIcon(draw::Canvas& c, MessageBoxIcon icon, draw::Point at) {
  draw::Color disc;
  draw::Color mark{255, 255, 255};
  const char16_t* symbol = u"";
  switch (icon) {
    case MessageBoxIcon::kNone:
      return;
    case MessageBoxIcon::kInformation:
      disc = {0, 0, 200};
      symbol = u"i";
      break;
    case MessageBoxIcon::kQuestion:
      disc = {0, 0, 200};
      symbol = u"?";
      break;
    case MessageBoxIcon::kExclamation:
      disc = {240, 200, 0};
      mark = {0, 0, 0};
      symbol = u"!";
      break;
    case MessageBoxIcon::kStop:
      disc = {200, 0, 0};
      symbol = u"X";
      break;
  }
  // Half of 32 is 16, so an icon at (12, 12) gets a disc centred on (28, 28).
  const int r = kIconSize / 2;
  c.FillCircle({at.x + r, at.y + r}, r, disc);
  draw::DrawText(c, IconFont(), symbol, draw::Rect::FromSize(at.x, at.y, kIconSize, kIconSize),
                 draw::kTextCenter | draw::kTextVCenter | draw::kTextSingleLine, {mark, false, {}});
}

// Three nested fills, each one pixel further in, leave a black outline, a one-pixel inner ring and
// the face. A pressed button also moves its label one pixel right and down.
void PaintButton(draw::Canvas& c, const BoxButton& b, bool pressed) {
  const draw::Rect r = b.rect;
  c.FillRect(r, {0, 0, 0});
  c.FillRect({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1},
             pressed ? draw::Color{128, 128, 128} : draw::Color{255, 255, 255});
  c.FillRect({r.left + 2, r.top + 2, r.right - 2, r.bottom - 2},
             pressed ? look::kFacePressed : kSystemFace);
  const draw::Rect label = pressed ? r.Offset(1, 1) : r;
  draw::DrawText(c, ButtonFont(), b.label, label,
                 draw::kTextCenter | draw::kTextVCenter | draw::kTextSingleLine,
                 {{0, 0, 0}, false, {}});
}

// Returns -1 for the margins and the gaps between buttons; BoxProc treats that as no button.
int ButtonAt(const BoxData& box, draw::Point p) {
  for (std::size_t i = 0; i < box.buttons.size(); ++i) {
    if (box.buttons[i].rect.Contains(p.x, p.y)) return static_cast<int>(i);
  }
  return -1;
}

bool BoxProc(Window box_window, const Message& m) {
  // There is no data yet for messages that arrive while CreateModalWindow is still running, so
  // these are left unhandled.
  BoxData* box = WindowData<BoxData>(box_window);
  if (!box) return false;
  switch (m.id) {
    case MessageId::kPaint: {
      draw::Canvas& c = *m.canvas;
      PaintIcon(c, box->icon, {kMargin, kMargin});
      draw::DrawText(c, TextFont(), box->text, box->text_rect,
                     draw::kTextLeft | draw::kTextWordBreak, {{0, 0, 0}, false, {}});
      for (std::size_t i = 0; i < box->buttons.size(); ++i) {
        PaintButton(c, box->buttons[i], box->pressed == static_cast<int>(i));
      }
      return true;
    }
    case MessageId::kTouchDown:
      box->pressed = ButtonAt(*box, m.point);
      // Repaints just the touched button; -1 must not be used as an index.
      if (box->pressed >= 0) InvalidateRect(box_window, box->buttons[box->pressed].rect, false);
      return true;
    case MessageId::kTouchUp: {
      // Taken out and reset before anything else, so the repaint shows the button up and the next
      // touch starts afresh.
      const int pressed = box->pressed;
      box->pressed = -1;
      if (pressed < 0) return true;
      InvalidateRect(box_window, box->buttons[pressed].rect, false);
      // The release counts only on the button that got the down. Because of the capture it also
      // arrives from outside the box, so sliding off a button before lifting the finger cancels
      // the press.
      if (ButtonAt(*box, m.point) == pressed) EndDialog(box_window, box->buttons[pressed].result);
      return true;
    }
    default:
      return false;
  }
}

// Folds A to Z and leaves other characters as they are, so accented letters must match exactly.
char16_t Fold(char16_t c) {
  return c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c;
}

// Walks the stack from the newest entry down. A box already marked as ended may still be on the
// stack while its loop unwinds; skipping it keeps a second answer from going to the same box.
Window InnermostBox(DesktopState& s) {
  for (auto it = s.modal_stack.rbegin(); it != s.modal_stack.rend(); ++it) {
    const WindowRecord* w = s.Find(*it);
    if (w && w->is_message_box && !w->dialog_ended) return *it;
  }
  return {};
}

}  // namespace

int MessageBox(Window owner, std::u16string_view text, std::u16string_view caption,
               MessageBoxStyle style) {
  DesktopState* s = State();
  if (!s) return kBoxFailed;
  auto box = std::make_shared<BoxData>();
  box->text = std::u16string(text);
  box->icon = style.icon;
  box->buttons = ButtonsFor(style.buttons);

  const int n = static_cast<int>(box->buttons.size());
  // Gaps lie between buttons only: three buttons take 3 * 88 + 2 * 12 = 288.
  const int row_width = n * kButtonWidth + (n - 1) * kButtonGap;
  const int icon_space = style.icon == MessageBoxIcon::kNone ? 0 : kIconSize + kMargin;
  // Client limits leave room for the edges and the caption, so the whole frame fits on the screen.
  const int max_client_width = kScreenWidth - 2 * kEdgeWidth;
  const int max_client_height = kScreenHeight - 2 * kEdgeWidth - kCaptionHeight;
  const int max_text_width = max_client_width - 2 * kMargin - icon_space;
  const draw::Size block =
      draw::MeasureTextBlock(TextFont(), box->text, max_text_width, draw::kTextWordBreak);
  const draw::Size caption_size = draw::MeasureText(draw::Font("Tahoma", 14, 700), caption);

  // The widest need wins. With a short text and caption, a lone OK needs 88 + 24 = 112 and gets
  // the minimum of 180, while three buttons need 288 + 24 = 312.
  int width = std::max({block.width + 2 * kMargin + icon_space, row_width + 2 * kMargin,
                        caption_size.width + 16, kMinClientWidth});
  // Must follow the maximum: the caption is measured without wrapping and could otherwise push the
  // box past the screen.
  width = std::min(width, max_client_width);
  // At least the icon's height, so that the buttons never overlap the icon under a one-line text.
  const int text_height =
      std::max(block.height, style.icon == MessageBoxIcon::kNone ? 0 : kIconSize);
  // A text taller than the screen is cut at the bottom; the buttons stay.
  const int height =
      std::min(kMargin + text_height + kMargin + kButtonHeight + kMargin, max_client_height);
  // The bottom is derived from the final height, so a clamped box shortens the text area and not
  // the button row. Without an icon, a text 20 high gives a height of 12 + 20 + 12 + 34 + 12 = 90
  // and a text bottom of 90 - 24 - 34 = 32.
  box->text_rect = {kMargin + icon_space, kMargin, width - kMargin,
                    height - 2 * kMargin - kButtonHeight};
  // Centres the row: a width of 180 with one button starts it at (180 - 88) / 2 = 46.
  int x = (width - row_width) / 2;
  for (BoxButton& b : box->buttons) {
    b.rect = draw::Rect::FromSize(x, height - kMargin - kButtonHeight, kButtonWidth, kButtonHeight);
    x += kButtonWidth + kButtonGap;
  }

  // This is the client area, so its top moves down by half the caption height to centre caption
  // and client together.
  const draw::Rect client = draw::Rect::FromSize(
      (kScreenWidth - width) / 2, (kScreenHeight - height + kCaptionHeight) / 2, width, height);
  const Window window = CreateModalWindow(client, caption, true, owner, BoxProc, 0, true);
  if (window.IsNull()) return kBoxFailed;
  // Must come before RunModal: without the data BoxProc neither paints nor answers touches.
  SetWindowData(window, box);
  return RunModal(window, owner);
}

// The sizes are compared first because std::equal reads as many characters from `b` as `a` has.
bool SameLabel(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char16_t x, char16_t y) { return Fold(x) == Fold(y); });
}

// `info` is left untouched when the result is false.
bool GetOpenMessageBox(MessageBoxInfo& info) {
  DesktopState* s = State();
  if (!s) return false;
  const Window box_window = InnermostBox(*s);
  BoxData* box = WindowData<BoxData>(box_window);
  if (!box) return false;
  info.caption = GetWindowText(box_window);
  info.text = box->text;
  info.buttons.clear();
  for (const BoxButton& b : box->buttons) info.buttons.push_back(b.label);
  return true;
}

// Uses the result stored with the button, so the caller of MessageBox gets the same value as from
// a touch.
bool AnswerMessageBox(std::u16string_view label) {
  DesktopState* s = State();
  if (!s) return false;
  const Window box_window = InnermostBox(*s);
  BoxData* box = WindowData<BoxData>(box_window);
  if (!box) return false;
  for (const BoxButton& b : box->buttons) {
    if (SameLabel(b.label, label)) {
      EndDialog(box_window, b.result);
      return true;
    }
  }
  return false;
}

}  // namespace platform::ui
