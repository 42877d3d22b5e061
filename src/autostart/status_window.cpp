/*
 * Shows the auto-start sequence as bars on a common time line and lets the operator cancel it or
 * close the window. On each paint ReadSequence turns a status snapshot into a Sequence whose times
 * are limited to the total, and the drawing functions work from that Sequence alone. They draw on
 * an off-screen picture that is copied to the window at the end, with the marker last so that it
 * lies over the bars. A sequence of length zero still gets its title, names, states and axis, but
 * no bars or marker. Cancelling goes the other way, through RequestCancel into the link's
 * requested values.
 */
#include "autostart/status_window.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "link/setting_editor.h"
#include "link/status_frame.h"
#include "look/palette.h"
#include "look/text.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"
#include "platform/utf.h"
#include "shell/screen_windows.h"
#include "shell/shell_state.h"

namespace autostart {

namespace ui = platform::ui;
namespace draw = platform::draw;
namespace f = dryer_link;

namespace {

// Indexed by the code after ReadSequence has limited it to 4, so a code of 4 or more means six
// rows; no code gives five.
constexpr int kRowsByCode[] = {1, 2, 3, 4, 6};  // fan/heater rows by `fh_count_code`

constexpr draw::Color kBackground{40, 40, 40};
constexpr draw::Color kOutline{96, 96, 96};
constexpr draw::Color kOrange{255, 165, 0};
constexpr int kBarRight = kBarLeft + kBarLength;
constexpr int kUnloadTop = 275;
constexpr int kUnloadBottom = 300;

// Two status bytes, low byte first: 0x2C followed by 0x01 gives 300.
int Word(const f::StatusSnapshot& s, int offset) {
  return s.Byte(offset) | s.Byte(offset + 1) << 8;
}

// Minutes are not carried into hours: 605 gives "10:05" and 3725 gives "62:05".
std::u16string Clock(int seconds) {
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
  return platform::Utf8ToUtf16(text);
}

// Made on first use and kept, so that repeated paints do not create the font again.
const draw::Font& LabelFont() {
  static const draw::Font font = look::DefaultFace(18, 700);
  return font;
}
const draw::Font& AxisFont() {
  static const draw::Font font = look::DefaultFace(16, 700);
  return font;
}

// The row names and states in the label font, the times in the axis font:
// "10:00" must fit left of the window's right edge.
void Label(draw::Canvas& c, std::u16string_view text, const draw::Rect& box, draw::Color color,
           unsigned align) {
  look::WriteLine(c, LabelFont(), text, box, color, align | draw::kTextVCenter);
}
void Time(draw::Canvas& c, int seconds, const draw::Rect& box, draw::Color color, unsigned align) {
  look::WriteLine(c, AxisFont(), Clock(seconds), box, color, align | draw::kTextVCenter);
}

// One part of a bar, outlined; an empty part draws nothing.
void Part(draw::Canvas& c, int left, int right, int top, int bottom, draw::Color fill) {
  if (right <= left) return;
  c.Rectangle({left, top, right, bottom}, {kOutline, 1}, {fill, false});
}

// More than one state bit may be set, so the order of the tests decides: finished wins over
// paused, and paused over counting. With none of the three set the white default text stays.
void DrawTitle(draw::Canvas& c, std::uint8_t state) {
  std::u16string_view text = u"Auto-Start Status Unkown";
  draw::Color color = look::kWhite;
  if ((state & kSequenceFinished) != 0) {
    text = u"Auto-Start is Finished";
    color = look::kBlue;
  } else if ((state & kSequencePaused) != 0) {
    text = u"Auto-Start is Paused";
    color = look::kYellow;
  } else if ((state & kSequenceCounting) != 0) {
    text = u"Auto-Start in Progress";
    color = look::kGreen;
  }
  look::WriteLine(c, look::DefaultFace(40, 900), text, {0, 0, 640, 50}, color,
                  draw::kTextCenter | draw::kTextVCenter);
}

void DrawRows(draw::Canvas& c, const Sequence& q) {
  for (int n = 1; n <= q.rows; ++n) {
    const auto i = static_cast<std::size_t>(n - 1);
    const int top = RowTop(n);
    const int bottom = RowBottom(n);
    // The total is a divisor below, so a zero must not get past this test. The name and the ON or
    // OFF text are drawn either way.
    if (q.total > 0) {
      const int heat_from = TimelineX(q.heat_start[i], q.total);
      // An end at or before the start, zero included, means heating until the end of the bar.
      // Otherwise the red part takes its share of the length: with a total of 600, a start of 120
      // and an end of 480 it is 360/600, three fifths of the bar. Multiplying before dividing
      // matters, as 360 / 600 in whole numbers would be 0.
      const int heat_to = q.heat_end[i] > q.heat_start[i]
                              ? heat_from + (q.heat_end[i] - q.heat_start[i]) * kBarLength / q.total
                              : kBarRight;
      Part(c, kBarLeft, heat_from, top, bottom, look::kBlue);
      Part(c, heat_from, heat_to, top, bottom, look::kRed);
      Part(c, heat_to, kBarRight, top, bottom, look::kBlue);
    }
    char name[16];
    std::snprintf(name, sizeof name, "FH #%d", n);
    Label(c, platform::Utf8ToUtf16(name), {0, top, 65, bottom}, look::kWhite, draw::kTextRight);
    Label(c, q.running[i] ? u"ON" : u"OFF", {575, top, 640, bottom}, look::kYellow,
          draw::kTextLeft);
  }
}

void DrawUnload(draw::Canvas& c, const Sequence& q) {
  if (q.total > 0) {
    // The bar is grey up to the unload start and orange from there to its end. A start equal to
    // the total leaves the orange part empty.
    const int split = TimelineX(q.unload_start, q.total);
    Part(c, kBarLeft, split, kUnloadTop, kUnloadBottom, kOutline);
    Part(c, split, kBarRight, kUnloadTop, kUnloadBottom, kOrange);
  }
  Label(c, u"Unload", {0, kUnloadTop, 65, kUnloadBottom}, look::kWhite, draw::kTextRight);
  Label(c, q.unload_running ? u"ON" : u"OFF", {575, kUnloadTop, 640, kUnloadBottom}, look::kYellow,
        draw::kTextLeft);
}

void DrawAxis(draw::Canvas& c, int total) {
  const draw::Pen white{look::kWhite, 1};
  c.Line({kBarLeft, kAxisY}, {kBarRight, kAxisY}, white);
  c.Line({kBarLeft, 306}, {kBarLeft, 314}, white);
  c.Line({kBarRight, 306}, {kBarRight, 314}, white);
  // These ticks are fixed numbers 125 apart. They mark the quarters only on a bar from 70 to 570,
  // so a change to kBarLeft or kBarLength has to move them and the time boxes below as well.
  for (int x : {195, 320, 445}) c.Line({x, 307}, {x, 313}, white);
  Time(c, 0, {0, 300, 65, 320}, look::kWhite, draw::kTextRight);
  Time(c, total, {575, 300, 640, 320}, look::kWhite, draw::kTextLeft);
  // The quarter times are rounded down to whole seconds: a total of 605 gives 151, 302 and 453,
  // shown as 2:31, 5:02 and 7:33.
  Time(c, total / 4, {180, 315, 220, 335}, look::kWhite, draw::kTextCenter);
  Time(c, total / 2, {300, 315, 340, 335}, look::kWhite, draw::kTextCenter);
  Time(c, total * 3 / 4, {425, 315, 465, 335}, look::kWhite, draw::kTextCenter);
}

// Needs a total above zero, which DrawStatusWindow checks. The remaining time was limited to the
// total, so the elapsed time lies between 0 and the total and the marker stays on the bar. With a
// total of 600 and 150 remaining it stands at 450 and reads "7:30".
void DrawMarker(draw::Canvas& c, const Sequence& q) {
  const int elapsed = q.total - q.remaining;
  const int x = TimelineX(elapsed, q.total);
  const int top = q.marker_top;
  const draw::Pen yellow{look::kYellow, 1};
  c.Line({x, top}, {x, kAxisY}, yellow);
  c.Line({x, kAxisY}, {x - 4, kAxisY - 7}, yellow);
  c.Line({x, kAxisY}, {x + 4, kAxisY - 7}, yellow);
  c.Line({x, top}, {50, top}, yellow);
  // The time sits on its own ground: the leader ends where the text does
  // instead of striking through its last digit.
  const draw::Rect box{0, top - 10, 60, top + 10};
  c.FillRect(box, kBackground);
  Time(c, elapsed, box, look::kYellow, draw::kTextRight);
}

// Lives on the stack of ServeAutoStartStatus, so the tracked screen lasts as long as the dialog
// and ends after it.
struct StatusWindow {
  shell::TrackedScreen tracked{f::Screen::kAutoStartStatus};

  static bool Handle(StatusWindow& w, ui::Window dialog, const ui::Message& m) {
    switch (m.id) {
      case ui::MessageId::kInitDialog:
        w.tracked.Opened(dialog);
        ui::CenterWindow(dialog, ui::GetOwner(dialog), 0);
        return true;
      case ui::MessageId::kEraseBackground:
        return true;  // the painted face covers the client area
      case ui::MessageId::kPaint:
        if (m.canvas) Paint(dialog, *m.canvas);
        return true;
      case ui::MessageId::kCommand:
        Command(dialog, m.param1);
        return true;
      default:
        return false;
    }
  }

  static void Paint(ui::Window dialog, draw::Canvas& canvas) {
    const draw::Rect client = ui::GetClientRect(dialog);
    // The drawing code uses fixed coordinates up to x = 640, so the picture is at least that wide
    // even if the client area is narrower. Drawing off-screen keeps half-finished bars from
    // showing.
    draw::Surface picture(std::max(client.Width(), 640), client.Height(), kBackground);
    draw::Canvas c(picture);
    DrawStatusWindow(c, shell::State().link.status.Snapshot());
    canvas.Blit({0, 0}, picture);
  }

  static void Command(ui::Window dialog, int id) {
    // Closes the dialog without sending anything, so the sequence goes on in the dryer.
    if (id == kMinimize) {
      ui::EndDialog(dialog, id);
    } else if (id == kCancelAutoStart) {
      const int answer = ui::MessageBox(
          dialog, u"Do you wish to cancel Auto-Start?", u" AUTO-START IS IN PROGRESS...",
          {ui::MessageBoxButtons::kYesNoCancel, ui::MessageBoxIcon::kQuestion});
      // No and Cancel both leave the window open and the sequence untouched.
      if (answer != ui::kIdYes) return;
      RequestCancel(shell::State().link);
      ui::EndDialog(dialog, id);
    }
  }
};

const ui::DialogTemplate& StatusTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kStatusTemplate;
    d.caption = u"Auto-Start Status";
    d.width = 352;
    d.height = 243;
    d.items = {
        // Its text is wider than the button: it wraps to two lines.
        {ui::kButtonClass, u"Cancel   Auto-Start", kCancelAutoStart, 193, 210, 66, 26,
         std::uint32_t{ui::kStyleVisible} | ui::kButtonMultiLine},
        {ui::kButtonClass, u"Minimize", kMinimize, 279, 211, 66, 25},
    };
    return d;
  }();
  return t;
}

}  // namespace

Sequence ReadSequence(const f::StatusSnapshot& s) {
  Sequence q;
  // The limit protects the kRowsByCode lookup from a larger status byte, and MarkerTop gets the
  // same limited code.
  const int code = std::min<int>(s.Byte(f::kFhCountCode), 4);
  q.rows = kRowsByCode[code];
  q.marker_top = MarkerTop(code);
  // Has to be set before the lambda below is used, since the lambda reads the total through its
  // reference to q. Two unsigned bytes cannot give a negative total, so the limits are in order; a
  // total of 0 turns the times into 0.
  q.total = Word(s, kSequenceLengthOffset);
  const auto clamp = [&q](int value) { return std::clamp(value, 0, q.total); };
  q.remaining = clamp(Word(s, kTimeLeftOffset));
  q.unload_start = clamp(Word(s, kUnloadStartOffset));
  // Reads the six possible rows whatever q.rows says; DrawRows then uses the first q.rows of them.
  for (int n = 1; n <= 6; ++n) {
    const auto i = static_cast<std::size_t>(n - 1);
    q.heat_start[i] = clamp(Word(s, HeatStartOffset(n)));
    q.heat_end[i] = clamp(Word(s, HeatEndOffset(n)));
    // These status bytes run backwards: row 1 is byte 136 and row 6 is byte 131, with the running
    // state in bit 0x02.
    q.running[i] = (s.Byte(137 - n) & 0x02) != 0;
  }
  q.unload_running = (s.Byte(f::kStatusFlagsB) & 0x01) != 0;
  q.state = s.Byte(f::kAutoStartState);
  return q;
}

void DrawStatusWindow(draw::Canvas& c, const f::StatusSnapshot& s) {
  const Sequence q = ReadSequence(s);
  DrawTitle(c, q.state);
  DrawRows(c, q);
  DrawUnload(c, q);
  DrawAxis(c, q.total);
  // A sequence without a length has no place for the marker.
  if (q.total > 0) DrawMarker(c, q);
}

// Works from one snapshot, so both values come from the same status. The aux byte is requested
// unchanged, and before the flags are committed, so it already matches the dryer's own value when
// they are. In the flags only the in-progress bit is cleared; the other bits keep what the dryer
// reported.
void RequestCancel(f::LinkState& link) {
  const f::StatusSnapshot s = link.status.Snapshot();
  link.requested.Set(f::kAutoStartAux.offset, s.Byte(f::kAutoStartAux));
  f::CommitValue(link, f::kAutoStartFlags, s.Byte(f::kAutoStartFlags) & ~f::kAutoStartInProgress);
}

// The handler refers to the local window object, which is still there because DialogBox returns
// only once the dialog has ended.
int ServeAutoStartStatus(const shell::DialogRequest& request) {
  StatusWindow window;
  return ui::DialogBox(
      StatusTemplate(), request.owner,
      [&window](ui::Window w, const ui::Message& m) { return StatusWindow::Handle(window, w, m); });
}

}  // namespace autostart
