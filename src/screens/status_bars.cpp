/*
 * Draws the left and right status strips from the dryer's status bytes and answers the window
 * messages of all three strips. For the right strip, RightBarTextOf walks a ladder of tests in
 * which the first match returns, so the order of the tests is the priority of the messages. The
 * left strip runs on its own timer: a tick compares the clock, blink phase and airflow bytes with
 * LeftBarData and invalidates the window on a difference, and the paint that follows reads the
 * state again. Each paint works from one snapshot, so its tests all see the same bytes.
 */
#include "screens/status_bars.h"

#include "lang/string_table.h"
#include "look/temperature_text.h"
#include "look/text.h"
#include "platform/calendar.h"
#include "platform/clock.h"
#include "platform/time_format.h"
#include "platform/ui/timers.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "screens/program_version.h"
#include "shell/shell_state.h"

namespace screens {

namespace ui = platform::ui;
namespace draw = platform::draw;

namespace {

constexpr look::Color kLearningRed{200, 0, 0};
constexpr look::Color kLearningGreen{100, 255, 0};
constexpr look::Color kNearWhite{250, 250, 250};
constexpr int kSecondsPerHour = 3600;
// The last three minutes of a moisture-control hour are counted down.
constexpr int kHourEndWarning = 180;

// Bits 7 and 5 of byte 171 must both be set: 0xE0 passes, 0x80 alone does not.
bool Loaded(const Snapshot& s) {
  return (s.Byte(171) & 0xA0) == 0xA0;
}

// A blinking line: the text while the blink is on, blanks otherwise.
RightBarText Blinking(std::u16string text, look::Color color, bool blink_on) {
  if (blink_on) return {std::move(text), color};
  return {std::u16string(16, u' '), color, draw::kTextLeft};
}

// The pattern must take exactly two ints, minutes first: 185 seconds become 3 and 5, which
// "%d:%02d" writes as 3:05.
std::u16string MinutesSeconds(const char* pattern, int seconds) {
  return Format(pattern, seconds / 60, seconds % 60);
}

// Setpoint minus the dryer temperature reading in force, whole degrees F.
int WarmUpGap(const Snapshot& s) {
  // Byte 184 picks which of three readings is subtracted. The result is signed: a setpoint of 200
  // against a reading of 150 gives 50, the reverse gives -50.
  switch (s.Byte(184)) {
    case 0: {
      int setpoint = Le16Signed(s, 149);
      // Here alone the setpoint can be replaced: bit 1 of byte 257 moves it from offset 149 to 151
      // or 153, as bit 4 of byte 148 says.
      if (Bit(s, 257, 1)) setpoint = Bit(s, 148, 4) ? Le16Signed(s, 151) : Le16Signed(s, 153);
      return setpoint - Le16Signed(s, 93);
    }
    case 1:
      return Le16Signed(s, 149) - Le16Signed(s, 91);
    default:
      // 2, and any code the dryer does not send: the last reading.
      return Le16Signed(s, 149) - Le16Signed(s, 89);
  }
}

RightBarText OutOfGrainTimer(const Snapshot& s, const Texts& texts) {
  const int elapsed = s.Byte(24) * 60 + s.Byte(25);
  const int preset = s.Byte(26) * 60 + s.Byte(27);
  look::Color color = look::kRed;
  // A preset of 0 is a timer with nothing left: red, and no division.
  if (preset != 0) {
    // The cast keeps the fraction: 200 of 300 seconds is 0.67, where integer division would give
    // 0. Both limits are strict, so exactly 0.5 is yellow.
    const double ratio = static_cast<double>(elapsed) / preset;
    if (ratio > 0.5) {
      color = look::kGreen;
    } else if (ratio > 0.25) {
      color = look::kYellow;
    }
  }
  std::u16string text = texts(307);
  // With bit 0 of byte 28 clear the label stands without a time, still in the colour found above.
  if (Bit(s, 28, 0)) text += MinutesSeconds("  %d:%02d", preset - elapsed);
  return {text, color};
}

void PaintRightBar(draw::Canvas& canvas) {
  shell::ShellState& state = shell::State();
  const Snapshot s = state.link.status.Snapshot();
  const bool blink_on = (state.ticks.blink_bits & shell::kBlinkOn) != 0;
  const RightBarText line = RightBarTextOf(s, blink_on, look::PanelUnits(state.link),
                                           [](int id) { return lang::GetText(id); });
  // The erase message is answered without drawing, so this fill is what removes the previous line.
  canvas.FillRect(canvas.Clip(), look::kBlack);
  look::WriteLine(canvas, look::Tahoma(line.height, line.weight), line.text, {5, 0, 390, 45},
                  line.color, line.align | draw::kTextVCenter);
}

void PaintLeftBar(draw::Canvas& canvas) {
  shell::ShellState& state = shell::State();
  const Snapshot s = state.link.status.Snapshot();
  canvas.FillRect(canvas.Clip(), look::kBlack);
  const draw::Font font = look::DefaultFace(13, 500);
  if (AirflowTestingDisabled(s)) {
    constexpr draw::Rect kNotice{2, 2, 229, 29};
    const bool on = (state.ticks.blink_bits & shell::kBlinkOn) != 0;
    // Both blink phases keep the notice readable: black on red, then near-white on the black
    // already filled.
    if (on) canvas.FillRect(kNotice, look::kRed);
    look::WriteLine(canvas, font, u"AIRFLOW TESTING DISABLED", kNotice,
                    on ? look::kBlack : kNearWhite, draw::kTextCenter | draw::kTextVCenter);
    // The clock, date and version share this area and would be drawn over the notice.
    return;
  }
  const platform::LocalTime now = platform::ProgramClock().Local();
  look::WriteLine(canvas, font, Ascii(platform::FormatLocalTime(now, "h':'mm tt")), {5, 0, 80, 20},
                  look::kWhite);
  look::WriteLine(canvas, font, Ascii(platform::FormatLocalTime(now, "dddd  MMM dd',' yyy")),
                  {65, 0, 240, 20}, look::kWhite, draw::kTextCenter);
  look::WriteLine(canvas, font, Format("VER: %d.%02d", kProgramMajor, kProgramMinor),
                  {5, 15, 240, 30}, look::kWhite);
}

// The left bar repaints when what it shows would change: the clock's
// second, the blink phase (for the notice) and the airflow bytes.
void WatchLeftBar(ui::Window window, LeftBarData& data) {
  // A hidden bar is painted afresh when it is shown.
  if (!ui::IsWindowVisible(window)) return;
  shell::ShellState& state = shell::State();
  const Snapshot s = state.link.status.Snapshot();
  // Whole seconds, because the timer ticks every 100 ms: about ten ticks share one value and the
  // clock is redrawn once for them.
  const std::int64_t second = platform::ToCalendarMs(platform::ProgramClock().Local()) / 1000;
  const bool blink_on = (state.ticks.blink_bits & shell::kBlinkOn) != 0;
  std::array<std::uint8_t, 6> airflow{};
  // The same six bytes AirflowTestingDisabled reads, so a notice that appears or clears always
  // shows up as a difference.
  for (int i = 0; i < 6; ++i) airflow[i] = s.Byte(143 + i);
  const bool notice = AirflowTestingDisabled(s);
  // The blink phase counts only while the notice is up; otherwise the clock would be redrawn at
  // each blink.
  if (second != data.second || airflow != data.airflow_bytes ||
      (notice && blink_on != data.blink_on)) {
    ui::InvalidateWindow(window, false);
  }
  data.second = second;
  data.blink_on = blink_on;
  data.airflow_bytes = airflow;
}

}  // namespace

bool AirflowTestingDisabled(const Snapshot& s) {
  for (int offset = 143; offset <= 148; ++offset) {
    if (Bit(s, offset, 2)) return true;
  }
  return false;
}

RightBarText RightBarTextOf(const Snapshot& s, bool blink_on, look::Units units,
                            const Texts& texts) {
  const int type = McType(s);
  if (Bit(s, 118, 5)) return Blinking(texts(311), look::kRed, blink_on);

  // Every path in this block returns, so while bit 0 of byte 279 is set no later rule is reached.
  if (Bit(s, 279, 0)) {
    if (!Loaded(s)) {
      // Left alignment in both phases keeps the heading still while only the word after it blinks.
      return {blink_on ? std::u16string(u"AUTO-START: LOADING")
                       : u"AUTO-START:" + std::u16string(10, u' '),
              look::kWhite, draw::kTextLeft};
    }
    if (Bit(s, 280, 2)) return {u"AUTO-START: PAUSED", look::kWhite, draw::kTextLeft};
    if (Bit(s, 280, 1)) {
      // Low byte first: 0x2C and 0x01 make 300, shown as 5:00.
      const int countdown = s.Byte(320) | (s.Byte(321) << 8);
      return {u"AUTO-START: " + MinutesSeconds("%d:%02d", countdown), look::kWhite,
              draw::kTextLeft};
    }
    return {u"AUTO-START", look::kWhite};
  }

  const int hour_count = s.Byte(290) | (s.Byte(291) << 8);
  const int remaining = kSecondsPerHour - hour_count;
  // A count of 3420 leaves exactly 180 seconds and does not show yet; 3450 leaves 150 and shows
  // [02:30].
  if (remaining < kHourEndWarning && Bit(s, 188, 6) && Bit(s, 224, 7) && (type == 4 || type == 5)) {
    return Blinking(texts(310) + MinutesSeconds(" [%02d:%02d]", remaining), look::kRed, blink_on);
  }

  const int learning = s.Byte(52);
  if (learning != 0 && Bit(s, 179, 2) && Bit(s, 171, 3) && type == 3) {
    const std::u16string text = texts(309) + Format(" %d Minutes", learning);
    // One to five minutes blink in red; from six up the line is steady green.
    if (learning < 6) return {blink_on ? text : u"", kLearningRed, draw::kTextCenter, 25, 500};
    return {text, kLearningGreen, draw::kTextCenter, 25, 500};
  }

  if (Bit(s, 224, 3) && Bit(s, 188, 6)) {
    // A difference converts without the offset of 32: a gap of 90 degrees F is 50 degrees C.
    return {look::FormatTemperature("%s [- %d %cF]", look::ShowDifference(WarmUpGap(s), units),
                                    texts(308)),
            look::kGreen};
  }

  // Below this line both bits tested by Loaded are known to be set.
  if (!Loaded(s)) return OutOfGrainTimer(s, texts);

  if (Bit(s, 172, 0) || Bit(s, 171, 6)) {
    std::u16string text = texts(306);
    // Bytes 39 and 40 already hold the two parts of the time, so nothing is divided.
    if (Bit(s, 43, 0)) text += Format("  %d:%02d", s.Byte(39), s.Byte(40));
    return {text, look::kBlue};
  }

  if (!Bit(s, 188, 6)) {
    // The two low bits must equal 1; a value of 3 falls through to the red text.
    if ((s.Byte(271) & 0x03) == 1) return {texts(304), look::kBlue};
    return {texts(302), look::kRed};
  }
  // Red remains for one combination: bit 0 of byte 257 set and byte 8 equal to 1.
  if (!Bit(s, 257, 0) || s.Byte(8) != 1) return {texts(303), look::kGreen};
  return {texts(305), look::kRed};
}

ui::LResult RightStatusBarProc(ui::Window window, const ui::Message& message) {
  switch (message.id) {
    case ui::MessageId::kPaint:
      if (message.canvas) PaintRightBar(*message.canvas);
      return 0;
    case ui::MessageId::kEraseBackground:
      // Nonzero reports the background as erased. The paint fills the clip area itself, so a
      // separate erase would only add flicker.
      return 1;
    default:
      return ui::DefWindowProc(window, message);
  }
}

ui::LResult LeftStatusBarProc(ui::Window window, LeftBarData& data, const ui::Message& message) {
  switch (message.id) {
    case ui::MessageId::kCreate:
      // Paired with KillTimer in kDestroy; this timer is what drives WatchLeftBar.
      ui::SetTimer(window, kLeftBarTimerId, kLeftBarTimerMs);
      return 0;
    case ui::MessageId::kDestroy:
      ui::KillTimer(window, kLeftBarTimerId);
      return 0;
    case ui::MessageId::kTimer:
      if (message.param1 == kLeftBarTimerId) WatchLeftBar(window, data);
      return 0;
    case ui::MessageId::kPaint:
      if (message.canvas) PaintLeftBar(*message.canvas);
      return 0;
    case ui::MessageId::kEraseBackground:
      return 1;
    default:
      return ui::DefWindowProc(window, message);
  }
}

ui::LResult ButtonBarProc(ui::Window window, const ui::Message& message) {
  return ui::DefWindowProc(window, message);
}

}  // namespace screens
