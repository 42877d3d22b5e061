/*
 * Paints the batch timers from the dryer status and opens the timer keypad for the stage buttons.
 * A paint takes one status snapshot, derives the layout from it and passes that same snapshot to
 * the timer painters, so figures and layout belong together. The cool and unload columns are
 * painted in the three layouts alike; the left column is what changes. A command runs the other
 * way: control id to stage button, stage button to its kStageTimers entry, entry to keypad
 * request. Nothing is stored here, so a new value shows at the next paint.
 */
#include "autostart/batch_window.h"

#include <cstdio>
#include <string>

#include "lang/string_table.h"
#include "look/palette.h"
#include "look/text.h"
#include "platform/ui/window.h"
#include "platform/utf.h"
#include "shell/shell_state.h"
#include "shell/timer_request.h"

namespace autostart {

namespace ui = platform::ui;
namespace draw = platform::draw;
namespace f = dryer_link;

namespace {

constexpr int kCaptionText = 442;
constexpr int kSecondsText = 448;
constexpr int kMinutesText = 449;

// The stage buttons' texts, as the window shows them.
constexpr std::array<std::pair<shell::StageButton, int>, shell::kStageButtonCount> kButtonTexts = {{
    {shell::StageButton::kDry, 443},
    {shell::StageButton::kCool, 444},
    {shell::StageButton::kUnload, 445},
    {shell::StageButton::kHiHeat, 446},
    {shell::StageButton::kLoHeat, 447},
}};

constexpr draw::Color kHeatYellow{200, 200, 0};
constexpr draw::Color kCoolBlue{0, 0, 250};
constexpr draw::Color kUnloadGreen{0, 250, 0};
constexpr draw::Color kLineGrey{150, 150, 150};

// One running timer: its minutes and seconds figures and its preset line.
struct TimerFigures {
  f::Field left;
  f::Field preset;
  draw::Color color;
  int minutes_height;
  draw::Rect minutes_box;
  int seconds_height;
  draw::Rect seconds_box;
  draw::Rect preset_box;
};

// Boxes are in client coordinates. The preset boxes meet at x = 126 and x = 259, where Paint draws
// the vertical lines, so a column and its line have to move together.
constexpr TimerFigures kCool{
    f::kCoolTimerLeft,   f::kCoolTimerPreset, kCoolBlue, 66, {120, 15, 220, 90}, 32,
    {220, 55, 280, 135}, {126, 0, 259, 20}};
constexpr TimerFigures kUnload{
    f::kUnloadTimerLeft, f::kUnloadTimerPreset, kUnloadGreen, 66, {220, 15, 350, 90}, 32,
    {350, 55, 410, 135}, {259, 0, 400, 20}};
constexpr TimerFigures kDry{
    f::kDryTimerLeft,   f::kDryTimerPreset, kHeatYellow, 66, {0, 15, 90, 90}, 32,
    {90, 55, 150, 135}, {0, 0, 126, 20}};
// Reads the same fields as kDry but in smaller figures, so that two timers fit in the left column.
// kLoHeat repeats these boxes 87 lower, which puts its preset between the lines Paint draws at 87
// and 107.
constexpr TimerFigures kHiHeat{
    f::kDryTimerLeft,  f::kDryTimerPreset, kHeatYellow, 32, {0, 20, 70, 60}, 20,
    {75, 30, 150, 60}, {0, 0, 126, 20}};
constexpr TimerFigures kLoHeat{
    f::kLoHeatTimerLeft, f::kLoHeatTimerPreset, kHeatYellow, 32, {0, 107, 70, 147}, 20,
    {75, 117, 150, 147}, {0, 87, 126, 107}};

constexpr std::u16string_view kAveragingWords[] = {u"AVERAGING", u"INCOMING", u"MOISTURE"};
constexpr int kAveragingTop = 25;
constexpr int kAveragingStep = 15;

// The pattern must take exactly one int. A result longer than 15 characters is cut off, not
// written past the buffer.
std::u16string Format(const char* pattern, int value) {
  char text[16];
  std::snprintf(text, sizeof text, pattern, value);
  return platform::Utf8ToUtf16(text);
}

// "12 MIN 30 SEC", centred above the timer's figures.
void PaintPreset(draw::Canvas& canvas, const TimerFigures& t, const f::StatusSnapshot& s) {
  const std::u16string preset = Format("%02d ", s.Minutes(t.preset)) + lang::GetText(kMinutesText) +
                                Format(" %02d ", s.Seconds(t.preset)) + lang::GetText(kSecondsText);
  look::WriteLine(canvas, look::Tahoma(18, 300), preset, t.preset_box, t.color, draw::kTextCenter);
}

// Minutes are right-aligned and seconds left-aligned so the two meet between their boxes whatever
// the number of digits: 7 minutes 5 seconds gives a large "7" with a smaller "05" beside it.
void PaintTimer(draw::Canvas& canvas, const TimerFigures& t, const f::StatusSnapshot& s) {
  look::WriteLine(canvas, look::Tahoma(t.minutes_height, 900), Format("%d", s.Minutes(t.left)),
                  t.minutes_box, t.color, draw::kTextRight);
  look::WriteLine(canvas, look::Tahoma(t.seconds_height, 900), Format("%02d", s.Seconds(t.left)),
                  t.seconds_box, t.color, draw::kTextLeft);
  PaintPreset(canvas, t, s);
}

// The words start at 25, 40 and 55; each box is 5 higher than the step, so neighbouring boxes
// overlap slightly.
void PaintAveraging(draw::Canvas& canvas) {
  int top = kAveragingTop;
  for (std::u16string_view word : kAveragingWords) {
    look::WriteLine(canvas, look::Tahoma(16, 400), word, {0, top, 130, top + kAveragingStep + 5},
                    kHeatYellow, draw::kTextCenter);
    top += kAveragingStep;
  }
}

void Line(draw::Canvas& canvas, draw::Point from, draw::Point to, int width) {
  canvas.Line(from, to, draw::Pen{kLineGrey, width});
}

// Texts change only with the language; setting them only when they differ
// keeps a paint from asking for another paint.
void SetTextOnce(ui::Window window, const std::u16string& text) {
  if (window && ui::GetWindowText(window) != text) ui::SetWindowText(window, text);
}

// The caption and button texts are looked up again on each paint, so a change of language reaches
// them without a message of its own.
void Paint(ui::Window window, draw::Canvas& canvas) {
  SetTextOnce(window, lang::GetText(kCaptionText));
  for (const auto& [button, text] : kButtonTexts) {
    SetTextOnce(shell::StageButtonOf(button), lang::GetText(text));
  }
  const f::StatusSnapshot s = shell::State().link.status.Snapshot();
  const BatchLayout layout = BatchLayoutOf(s);
  canvas.FillRect(ui::GetClientRect(window), look::kBlack);
  Line(canvas, {126, 0}, {126, 170}, 3);
  Line(canvas, {259, 0}, {259, 170}, 3);
  Line(canvas, {0, 20}, {400, 20}, 1);
  if (layout == BatchLayout::kDual) {
    Line(canvas, {0, 87}, {126, 87}, 3);
    Line(canvas, {0, 107}, {126, 107}, 1);
  }
  PaintTimer(canvas, kCool, s);
  PaintTimer(canvas, kUnload, s);
  switch (layout) {
    case BatchLayout::kDual:
      PaintTimer(canvas, kHiHeat, s);
      PaintTimer(canvas, kLoHeat, s);
      break;
    case BatchLayout::kAveraging:
      PaintAveraging(canvas);
      PaintPreset(canvas, kDry, s);
      break;
    case BatchLayout::kSingle:
      PaintTimer(canvas, kDry, s);
      break;
  }
}

// Matches by stage button and not by position, so kStageButtons and kStageTimers need not be in
// the same order. An id that is no stage button gives nullptr, and the window procedure then opens
// nothing.
const StageTimer* StageTimerOf(int control_id) {
  for (const shell::StageButtonSpec& spec : shell::kStageButtons) {
    if (spec.id != control_id) continue;
    for (const StageTimer& timer : kStageTimers) {
      if (timer.button == spec.button) return &timer;
    }
  }
  return nullptr;
}

}  // namespace

// The dual bit is tested first and wins over the rest. Averaging needs its four conditions
// together: mode flags 0x40, state 0x0E (low three bits 6), flags A 0x00 and both timer bits clear
// give kAveraging, while a set bit 0 in either timer's flags turns that into kSingle.
BatchLayout BatchLayoutOf(const f::StatusSnapshot& s) {
  if ((s.Byte(f::kMcModeFlags) & 0x02) != 0) return BatchLayout::kDual;
  const bool moisture_controlled = (s.Byte(f::kMcModeFlags) & 0x40) != 0;
  const bool averaging_state = (s.Byte(f::kMcState) & 0x07) == 6;
  const bool flag_a_clear = (s.Byte(f::kStatusFlagsA) & 0x80) == 0;
  const bool timers_idle =
      (s.Byte(f::kDryTimerFlags) & 0x01) == 0 && (s.Byte(f::kLoHeatTimerFlags) & 0x01) == 0;
  if (moisture_controlled && averaging_state && flag_a_clear && timers_idle) {
    return BatchLayout::kAveraging;
  }
  return BatchLayout::kSingle;
}

// The maximum counts as total seconds, so {200, 60} allows 200 * 60 + 60 = 12060 seconds, or
// 201:00.
shell::TimerEntryRequest StageTimerRequest(const StageTimer& timer) {
  return shell::TimerPresetRequest(timer.preset, {0, 0}, timer.maximum, {0, 0});
}

ui::LResult BatchWindowProc(ui::Window window, BatchWindowData& /*data*/, const ui::Message& m) {
  switch (m.id) {
    case ui::MessageId::kPaint:
      if (m.canvas) Paint(window, *m.canvas);
      return 0;
    case ui::MessageId::kEraseBackground:
      // Reports the background as erased, because Paint fills the whole client area itself;
      // erasing first would only add flicker.
      return 1;
    case ui::MessageId::kCommand:
      if (const StageTimer* timer = StageTimerOf(m.param1)) {
        shell::DialogRequest request;
        request.owner = window;
        request.timer = StageTimerRequest(*timer);
        shell::OpenShellDialog(shell::ShellDialog::kTimerKeypad, request);
        // The preset line may have changed while the keypad was open, so a repaint is asked for
        // after the call returns.
        ui::InvalidateWindow(window, false);
      }
      return 0;
    default:
      return ui::DefWindowProc(window, m);
  }
}

}  // namespace autostart
