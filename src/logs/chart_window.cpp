/*
 * Paints the short-term log as a table of up to eight samples, with a scroll bar, a sample-time
 * button and a logger indicator. Each paint reads the samples again, so only the scroll position
 * and status_chart_countdown carry the view from one paint to the next. Scroll sets both; while
 * the countdown is above zero UpdateScrollBar keeps the operator's position, and at zero it goes
 * back to the newest samples.
 */
#include "logs/chart_window.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "lang/string_table.h"
#include "link/status_frame.h"
#include "logs/child_controls.h"
#include "logs/log_text.h"
#include "logs/short_term_log.h"
#include "look/palette.h"
#include "look/text.h"
#include "look/units.h"
#include "platform/draw/canvas.h"
#include "platform/panel_fs.h"
#include "platform/registry.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "shell/panel_settings.h"
#include "shell/plug_ins.h"
#include "shell/shell_state.h"
#include "shell/window_set.h"

namespace logs {

namespace ui = platform::ui;
namespace draw = platform::draw;
namespace f = dryer_link;
using draw::Color;
using draw::Rect;

namespace {

// Rows on one page. They start at y 40 and lie 16 pixels apart, so the eighth ends at 167, inside
// the 205 pixels that are painted.
constexpr int kRows = 8;
constexpr Color kIndicatorBlue{0, 0, 255};

shell::ShellState& S() {
  return shell::State();
}

int SampleMinutes() {
  return S().panel_settings.sample_time_minutes;
}

void RefreshSampleButton(ui::Window chart) {
  ui::SetItemText(chart, kSampleTimeButton,
                  lang::GetText(286) + Format(" %d ", SampleMinutes()) + lang::GetText(342));
}

// One column of the table: its x range, colour and two header lines.
struct Column {
  int left;
  int right;
  Color color;
  int header_1;  // string ids; 0 for none
  int header_2;
};

// The x ranges are repeated as plain numbers in DrawRow and DrawGrid, so a column that moves must
// move in all three.
constexpr std::array<Column, 5> kValueColumns = {{
    {100, 150, look::kYellow, 341, 265},
    {150, 200, look::kMagenta, 267, 345},
    {200, 250, look::kGreen, 267, 344},
    {250, 300, look::kCyan, 265, 344},
    {300, 350, look::kRed, 346, 0},
}};

void DrawHeaders(draw::Canvas& c) {
  const draw::Font font = look::DefaultFace(14, 500);
  const unsigned centre = draw::kTextCenter | draw::kTextVCenter;
  for (const Column& col : kValueColumns) {
    look::WriteLine(c, font, lang::GetText(col.header_1), {col.left, 0, col.right, 15}, col.color,
                    centre);
    if (col.header_2 != 0) {
      look::WriteLine(c, font, lang::GetText(col.header_2), {col.left, 15, col.right, 30},
                      col.color, centre);
    }
  }
  look::WriteLine(c, font, lang::GetText(286), {0, 0, 100, 15}, look::kGreen, centre);
  look::WriteLine(c, font, Format("%d ", SampleMinutes()) + lang::GetText(342), {60, 15, 98, 30},
                  look::kGreen, centre);
}

// The fill level is asked for and drawn only while drying is active; from 100 percent up a text
// takes the place of the figure.
void DrawLoggerIndicator(draw::Canvas& c) {
  const draw::Font font = look::Tahoma(12, 300);
  const unsigned centre = draw::kTextCenter | draw::kTextVCenter;
  if (!S().ticks.drying_active) {
    look::WriteLine(c, font, lang::GetText(15), {363, 0, 391, 15}, look::kDarkRed, centre);
    return;
  }
  look::WriteLine(c, font, lang::GetText(14), {363, 0, 391, 15}, kIndicatorBlue, centre);
  const int percent = shell::InstalledPlugIns().data_logs->LongTermPercentFull();
  look::WriteLine(c, font, percent >= 100 ? lang::GetText(243) : Format("%d%%", percent),
                  {363, 15, 391, 30}, kIndicatorBlue, centre);
}

// Joins two bytes, high byte first, and reads them as two's complement: 0xFF and 0x38 give 0xFF38,
// which is -200.
int Signed16(const Sample& s, int at) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>((s[at] << 8) | s[at + 1]));
}

// The suffix follows the units ShowTemperature returns, not the ones asked for, so it matches the
// figure beside it.
std::u16string TemperatureCell(int fahrenheit, look::Units units) {
  const look::ShownTemperature t = look::ShowTemperature(fahrenheit, units);
  return Format(t.units == look::Units::kCelsius ? "%d°C" : "%d°F", t.degrees);
}

// Takes tenths of a percent: 125 gives 12.5%. Without abs the remainder of -125 would put a second
// minus sign after the point.
std::u16string MoistureCell(int tenths) {
  return Format("%d.%d%%", tenths / 10, std::abs(tenths % 10));
}

// The byte offsets fix the layout of a stored sample. Two-byte values start at 0, 4, 6 and 8; the
// temperature at 0 is in whole degrees, but the one at 6 is in tenths and is converted first.
// Offset 13 holds the hour on a 24-hour clock.
void DrawRow(draw::Canvas& c, int r, const Sample& s, look::Units units) {
  const draw::Font font = look::DefaultFace(14, 500);
  const unsigned centre = draw::kTextCenter | draw::kTextVCenter;
  const int top = 40 + 16 * r;
  const auto cell = [&](int left, int right, const std::u16string& text, Color color) {
    look::WriteLine(c, font, text, {left, top, right, top + 15}, color, centre);
  };
  const int hour = s[13];
  cell(0, 100, Format("%2d:%0.2d%s %d/%d", TwelveHour(hour), s[14], AmPm(hour), s[16], s[17]),
       look::kGreen);
  cell(100, 150, TemperatureCell(Signed16(s, 0), units), look::kYellow);
  cell(150, 200, MoistureCell(Signed16(s, 4)), look::kMagenta);
  cell(200, 250, MoistureCell(Signed16(s, 8)), look::kGreen);
  cell(250, 300, TemperatureCell(look::TenthsToWholeDegrees(Signed16(s, 6)), units), look::kCyan);
  cell(300, 350, Format("%d %%", s[11]), look::kRed);
}

void DrawGrid(draw::Canvas& c) {
  const draw::Pen pen{look::kLineGrey};
  for (int x : {100, 150, 200, 250, 300}) c.Line({x, 0}, {x, 205}, pen);
  c.Line({0, 33}, {400, 33}, pen);
  c.Line({0, 35}, {400, 35}, pen);
  c.Line({361, 0}, {361, 33}, pen);
}

// Shows or hides the scroll bar by the samples stored and returns the
// number of newest samples to leave out.
int UpdateScrollBar(ui::Window chart) {
  const ui::Window bar = ui::GetControl(chart, kChartScrollBar);
  const int count = SampleCount(platform::ProgramFs());
  if (count < kRows + 1) {
    ui::ShowWindow(bar, false);
    return 0;
  }
  ui::ShowWindow(bar, true);
  // Without a running hold the bar is sent to its end, where the newest samples are.
  const int position = S().status_chart_countdown > 0 ? ui::GetScrollPos(bar) : count;
  const int kept = ui::SetScrollInfo(bar, {0, count, kRows, position});
  // With a page of 8 the bar's last position is count - 7. For 20 samples, position 13 skips 20 -
  // 8 - 13 + 1 = 0 and position 5 skips 8.
  return std::max(count - kRows - kept + 1, 0);
}

void PaintChart(ui::Window chart, draw::Canvas& c) {
  c.FillRect({0, 0, 400, 205}, look::kBlack);
  RefreshSampleButton(chart);
  DrawHeaders(c);
  DrawLoggerIndicator(c);
  const int skip = UpdateScrollBar(chart);
  std::array<Sample, kRows> samples{};
  const int got = ReadSamples(platform::ProgramFs(), samples, skip);
  // Any other count draws no rows, but the headers and grid still appear.
  if (got >= 1 && got <= kRows) {
    const look::Units units = look::PanelUnits(S().link);
    for (int r = 0; r < got; ++r) DrawRow(c, r, samples[r], units);
  }
  DrawGrid(c);
}

void CreateChildren(ui::Window chart) {
  // The style leaves out kStyleVisible; UpdateScrollBar shows the bar at a paint once there are
  // more samples than rows.
  CreateChild(chart, ui::kScrollBarClass, u"", Rect::FromSize(361, 37, 30, 135),
              ui::kScrollVertical, kChartScrollBar);
  CreateChild(chart, ui::kButtonClass, u"", Rect::FromSize(1, 1, 98, 31),
              std::uint32_t{ui::kStyleVisible} | ui::kButtonMultiLine, kSampleTimeButton);
  RefreshSampleButton(chart);
}

void Scroll(ui::Window chart, int code, int thumb) {
  const ui::Window bar = ui::GetControl(chart, kChartScrollBar);
  const int count = SampleCount(platform::ProgramFs());
  int position = ui::GetScrollPos(bar);
  switch (code) {
    case ui::kScrollLineUp:
      position -= 1;
      break;
    case ui::kScrollLineDown:
      position += 1;
      break;
    case ui::kScrollPageUp:
      position -= kRows;
      break;
    case ui::kScrollPageDown:
      position += kRows;
      break;
    case ui::kScrollThumbTrack:
    case ui::kScrollThumbPosition:
      position = thumb;
      break;
    default:
      return;
  }
  position = ui::SetScrollInfo(bar, {0, count, kRows, std::clamp(position, 0, count)});
  // Reaching the last page ends the hold, so the chart follows new samples again; with 20 samples
  // that is position 13 or above. Anywhere else the hold starts over at kChartHoldSeconds.
  S().status_chart_countdown = position >= count - kRows + 1 ? 0 : kChartHoldSeconds;
  ui::InvalidateWindow(chart, true);
}

ui::LResult ChartProc(ui::Window chart, const ui::Message& m) {
  switch (m.id) {
    case ui::MessageId::kCreate:
      CreateChildren(chart);
      return 0;
    case ui::MessageId::kEraseBackground:
      // Nonzero reports the background as erased. PaintChart fills the whole area itself, and a
      // separate erase would flicker.
      return 1;
    case ui::MessageId::kPaint:
      if (m.canvas) PaintChart(chart, *m.canvas);
      return 0;
    case ui::MessageId::kVScroll:
      Scroll(chart, m.param1, m.param2);
      return 0;
    case ui::MessageId::kCommand:
      if (m.param1 == kSampleTimeButton) {
        shell::OpenShellDialog(shell::ShellDialog::kSampleTime, chart);
      }
      return 0;
    default:
      return ui::DefWindowProc(chart, m);
  }
}

}  // namespace

ui::LResult ChartWindowProc(ui::Window window, const ui::Message& message) {
  return ChartProc(window, message);
}

void RefreshStatusChart() {
  const ui::Window chart = shell::WindowOf(shell::WindowId::kAverageValues);
  RefreshSampleButton(chart);
  ui::InvalidateWindow(chart, true);
}

}  // namespace logs
