// The button class: push buttons (single or multi-line label), owner-drawn
// buttons, check boxes (toggling, or indicators only the program marks),
// radio buttons, push-like toggles and group boxes.
//
// A button that takes touches is pressed while a finger holds it inside its
// area; lifting the finger inside it sends kCommand to the parent, after the
// button has been drawn released. Owner-drawn buttons ask the parent to draw
// them (kDrawItem) at touch-down and at release, and only then send their
// command. Plain check boxes and radio buttons that are not automatic are
// indicators: touching them does nothing.
#include <algorithm>
#include <memory>

#include "platform/draw/text.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_look.h"
#include "platform/ui/controls/control_registry.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"

namespace platform::ui {
namespace {

// Width of the inverted frame that marks a held picture button.
constexpr int kPressedMarkWidth = 3;
constexpr int kMarkGap = 6;  // between a check square and its label
constexpr int kLargestMark = 26;

struct ButtonData {
  bool held = false;   // a finger went down on it and has not lifted
  bool inside = true;  // ... and is inside it now
  int check = kUnchecked;
  bool pushed = false;  // the pushed-in look the program asked for (kSetState)
};

std::uint32_t Kind(Window w) {
  return GetWindowStyle(w) & kButtonKindMask;
}
bool PushLike(Window w) {
  return (GetWindowStyle(w) & kButtonPushLike) != 0;
}
bool MultiLine(Window w) {
  return (GetWindowStyle(w) & kButtonMultiLine) != 0;
}

bool IsCheckKind(std::uint32_t kind) {
  return kind == kButtonCheckBox || kind == kButtonAutoCheckBox || kind == kButtonRadio ||
         kind == kButtonAutoRadio;
}
bool IsRadioKind(std::uint32_t kind) {
  return kind == kButtonRadio || kind == kButtonAutoRadio;
}

// Whether touches do anything: indicators and group boxes ignore them; a
// push-like indicator is a toggle whose look the program sets on command.
bool TakesTouch(Window w) {
  const std::uint32_t kind = Kind(w);
  if (kind == kButtonGroupBox) return false;
  if (kind == kButtonCheckBox || kind == kButtonRadio) return PushLike(w);
  return true;
}

bool IsPressed(const ButtonData& d) {
  return d.held && d.inside;
}

void Repaint(Window w) {
  InvalidateWindow(w, false);
  UpdateWindow(w);
}

// Clears the other radio buttons of the run of radio buttons around `w`
// among its siblings (a group ends at the first control of another kind).
void UncheckRadioGroup(Window w) {
  const std::vector<Window> siblings = GetChildren(GetParent(w));
  const auto self = std::find(siblings.begin(), siblings.end(), w);
  if (self == siblings.end()) return;
  auto is_radio = [](Window s) {
    return GetClassName(s) == kButtonClass && IsRadioKind(GetWindowStyle(s) & kButtonKindMask);
  };
  for (auto it = self; it != siblings.begin() && is_radio(*(it - 1)); --it) {
    SendMessage(*(it - 1), SimpleMessage(MessageId::kSetCheck, kUnchecked));
  }
  for (auto it = self + 1; it != siblings.end() && is_radio(*it); ++it) {
    SendMessage(*it, SimpleMessage(MessageId::kSetCheck, kUnchecked));
  }
}

void PaintPushButton(Window w, const ButtonData& d, draw::Canvas& c, const draw::Rect& r) {
  const bool enabled = IsWindowEnabled(w);
  const bool pushed_in = PushLike(w) && (d.check == kChecked || d.pushed);
  const bool sunken = IsPressed(d) || pushed_in || d.pushed;
  const draw::Color face =
      pushed_in ? look::kFacePushedIn : (sunken ? look::kFacePressed : kSystemFace);
  const draw::Rect label = look::DrawButtonFace(c, r, sunken, face);
  draw::Color ink = pushed_in ? look::kLight : look::kText;
  if (!enabled) ink = pushed_in ? draw::Color{176, 176, 176} : look::kTextDisabled;
  const unsigned flags = draw::kTextCenter | draw::kTextVCenter |
                         (MultiLine(w) ? draw::kTextWordBreak : draw::kTextSingleLine);
  draw::DrawText(c, look::LabelFont(), GetWindowText(w), label, flags, {ink, false, {}});
}

void PaintOwnerDrawn(Window w, const ButtonData& d, draw::Canvas& c, const draw::Rect& r) {
  // What shows when the parent draws nothing (a picture file missing):
  // a plain button with the window text.
  PaintPushButton(w, d, c, r);
  DrawItem item;
  item.control_id = GetControlId(w);
  item.canvas = &c;
  item.rect = r;
  item.pressed = IsPressed(d);
  item.disabled = !IsWindowEnabled(w);
  Message m = SimpleMessage(MessageId::kDrawItem, item.control_id);
  m.draw_item = &item;
  m.source = w;
  SendMessage(GetParent(w), m);
  // Pictures carry no pressed state of their own; the mark shows over any.
  if (item.pressed) look::InvertFrame(c, r, kPressedMarkWidth);
}

void PaintCheckMark(draw::Canvas& c, const draw::Rect& box, bool radio, bool checked,
                    bool enabled) {
  const draw::Color ink = enabled ? look::kText : look::kTextDisabled;
  const draw::Color inside = enabled ? look::kField : kSystemFace;
  if (radio) {
    const auto inset = [&](int by) {
      return draw::Rect{box.left + by, box.top + by, box.right - by, box.bottom - by};
    };
    c.FillSmoothDisc(box, ink);
    c.FillSmoothDisc(inset(2), inside);
    if (checked) c.FillSmoothDisc(inset(box.Width() / 4 + 1), ink);
    return;
  }
  look::DrawField(c, box, inside);
  if (!checked) return;
  const int s = box.Width();
  const draw::Point tick[] = {{box.left + 3, box.top + s / 2},
                              {box.left + s / 2 - 1, box.bottom - 4},
                              {box.right - 3, box.top + 3}};
  c.Polyline(tick, {ink, std::max(2, s / 7), false});
}

void PaintCheckBox(Window w, const ButtonData& d, draw::Canvas& c, const draw::Rect& r) {
  const bool enabled = IsWindowEnabled(w);
  c.FillRect(r, kSystemFace);
  // As large as the control allows, up to a size a gloved finger sees
  // clearly; the whole control answers the touch.
  const int size = std::clamp(r.Height() - 2, 9, kLargestMark);
  const int top = r.top + (r.Height() - size) / 2;
  const draw::Rect box = draw::Rect::FromSize(r.left + 1, top, size, size);
  PaintCheckMark(c, box, IsRadioKind(Kind(w)), d.check == kChecked, enabled);
  const draw::Rect label{box.right + kMarkGap, r.top, r.right, r.bottom};
  const unsigned flags = draw::kTextLeft | draw::kTextVCenter |
                         (MultiLine(w) ? draw::kTextWordBreak : draw::kTextSingleLine);
  draw::DrawText(c, look::LabelFont(), GetWindowText(w), label, flags, look::Ink(enabled));
}

void PaintGroupBox(Window w, draw::Canvas& c, const draw::Rect& r) {
  const bool enabled = IsWindowEnabled(w);
  c.FillRect(r, kSystemFace);
  const draw::Font& font = look::LabelFont();
  const int line = r.top + font.Height() / 2;
  c.Rectangle({r.left, line, r.right, r.bottom}, {look::kOutline, 1, false}, draw::kNoBrush);
  const std::u16string text = GetWindowText(w);
  if (text.empty()) return;
  const int width = std::min(draw::MeasureText(font, text).width, r.Width() - 16);
  const draw::Rect label = draw::Rect::FromSize(r.left + 6, r.top, width + 4, font.Height());
  c.FillRect(label, kSystemFace);
  look::DrawLine(c, font, text, {label.left + 2, label.top, label.right - 2, label.bottom},
                 draw::kTextLeft, look::Ink(enabled));
}

// A group box lies beneath the controls it frames and lets their touches
// through, whichever was created first (dialog templates list it after
// them); inside its frame, below the label, the parent shows.
void UpdateBackdrop(Window w) {
  const draw::Rect r = GetClientRect(w);
  const int label_height = look::LabelFont().Height();
  const draw::Rect inside{r.left + 1, r.top + label_height, r.right - 1, r.bottom - 1};
  SetBackdrop(w, Kind(w) == kButtonGroupBox, inside.IsEmpty() ? draw::Rect() : inside);
}

void Paint(Window w, const ButtonData& d, draw::Canvas& c) {
  UpdateBackdrop(w);
  const draw::Rect r = GetClientRect(w);
  const std::uint32_t kind = Kind(w);
  if (kind == kButtonOwnerDraw) {
    PaintOwnerDrawn(w, d, c, r);
  } else if (kind == kButtonGroupBox) {
    PaintGroupBox(w, c, r);
  } else if (IsCheckKind(kind) && !PushLike(w)) {
    PaintCheckBox(w, d, c, r);
  } else {
    PaintPushButton(w, d, c, r);
  }
}

void OnTouchDown(Window w, ButtonData& d) {
  if (!TakesTouch(w)) return;
  d.held = true;
  d.inside = true;
  Repaint(w);
}

void OnTouchMove(Window w, ButtonData& d, draw::Point p) {
  if (!d.held) return;
  const bool inside = GetClientRect(w).Contains(p.x, p.y);
  if (inside == d.inside) return;
  d.inside = inside;
  Repaint(w);
}

void OnTouchUp(Window w, ButtonData& d, draw::Point p) {
  if (!d.held) return;
  const bool clicked = GetClientRect(w).Contains(p.x, p.y);
  const bool was_pressed = IsPressed(d);
  const int was_checked = d.check;
  d.held = false;
  d.inside = true;
  const std::uint32_t kind = Kind(w);
  if (clicked && kind == kButtonAutoCheckBox) {
    d.check = d.check == kChecked ? kUnchecked : kChecked;
  } else if (clicked && kind == kButtonAutoRadio && d.check != kChecked) {
    UncheckRadioGroup(w);
    d.check = kChecked;
  }
  // A finger lifted away from the button left it drawn up already.
  if (was_pressed || d.check != was_checked) Repaint(w);
  if (!clicked) return;
  Message m = CommandMessage(GetControlId(w), kNotifyClicked);
  m.source = w;
  SendMessage(GetParent(w), m);
}

// A button that loses its finger without a release (hidden or disabled
// while held) goes back up without sending anything.
void DropHold(Window w, ButtonData& d) {
  if (!d.held) return;
  d.held = false;
  d.inside = true;
  InvalidateWindow(w, false);
}

LResult SetCheck(Window w, ButtonData& d, int check) {
  check = check == kChecked ? kChecked : kUnchecked;
  if (!IsCheckKind(Kind(w)) || d.check == check) return 0;
  d.check = check;
  InvalidateWindow(w, false);
  return 0;
}

LResult SetPushed(Window w, ButtonData& d, bool pushed) {
  if (d.pushed == pushed) return 0;
  d.pushed = pushed;
  InvalidateWindow(w, false);
  return 0;
}

LResult ButtonProc(Window w, ButtonData& d, const Message& m) {
  switch (m.id) {
    case MessageId::kCreate:
      UpdateBackdrop(w);
      return 0;
    case MessageId::kEraseBackground:
      return 1;
    case MessageId::kPaint:
      Paint(w, d, *m.canvas);
      return 0;
    case MessageId::kTouchDown:
      OnTouchDown(w, d);
      return 0;
    case MessageId::kTouchMove:
      OnTouchMove(w, d, m.point);
      return 0;
    case MessageId::kTouchUp:
      OnTouchUp(w, d, m.point);
      return 0;
    case MessageId::kEnable:
    case MessageId::kShow:
      if (m.param1 == 0) DropHold(w, d);
      return 0;
    case MessageId::kGetCheck:
      return d.check;
    case MessageId::kSetCheck:
      return SetCheck(w, d, m.param1);
    case MessageId::kSetState:
      return SetPushed(w, d, m.param1 != 0);
    case MessageId::kGetState: {
      int state = 0;
      if (IsPressed(d)) state |= kStatePressed;
      if (d.check == kChecked || (PushLike(w) && d.pushed)) state |= kStateChecked;
      return state;
    }
    default:
      return DefWindowProc(w, m);
  }
}

}  // namespace

void RegisterButtonClass() {
  RegisterWindowClass<ButtonData, ButtonProc>(std::string(kButtonClass));
}

}  // namespace platform::ui
