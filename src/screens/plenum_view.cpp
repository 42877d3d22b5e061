/*
 * Draws the plenum window afresh from one status snapshot on each paint and keeps nothing between
 * paints. PlenumViewProc takes the snapshot, PaintPlenumView picks the layout from it, and a
 * Painter carries snapshot, units and texts to the function that draws that layout. The layout
 * functions hold fixed rectangles and fill them through PlenumSetpoint, PlenumTemperature and
 * BurnerStateOf, which find a plenum's bytes by counting down from plenum 1. Values stay in
 * degrees F until the text is formed, so the choices made here don't depend on the units shown.
 */
#include "screens/plenum_view.h"

#include "lang/string_table.h"
#include "look/temperature_text.h"
#include "look/text.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "shell/shell_state.h"

namespace screens {

namespace ui = platform::ui;
namespace draw = platform::draw;
using draw::Rect;

namespace {

constexpr look::Color kOrange{200, 100, 0};
constexpr look::Color kSetpointYellow{200, 200, 0};
constexpr int kCaptionText = 328;
constexpr int kSetpointCaption = 312;
constexpr int kAirSwitchText = 313;
constexpr int kHeatingText = 318;
// Layouts 4 and 6 judge the sensor by its raw reading in degrees F.
constexpr int kHighLimit = 260;
// Both limits are strict: 260 and -35 still pass, 261 gives text 316 and -36 gives text 317.
constexpr int kLowLimit = -35;

constexpr unsigned kCentred = draw::kTextCenter | draw::kTextVCenter;

// Valid for 1 to 6 only: 0 would give 328, the window's own caption.
int LabelOf(int n) {
  return 328 - n;  // plenum 1: 327 ... plenum 6: 322
}

// Lives for one paint and holds references, so the canvas, snapshot and texts must outlive it.
// `layout` is kept because the burner state depends on it too.
struct Painter {
  draw::Canvas& c;
  const Snapshot& s;
  look::Units units;
  const Texts& texts;
  int layout;

  void Text(const std::u16string& text, Rect box, int height, int weight, look::Color color,
            unsigned align = kCentred) {
    look::WriteLine(c, look::Tahoma(height, weight), text, box, color, align);
  }
  void Separator(int x0, int y0, int x1, int y1) {
    c.Line({x0, y0}, {x1, y1}, {look::kLineGrey, 2});
  }
  std::u16string Temperature(const char* pattern, int fahrenheit) const {
    return look::FormatTemperature(pattern, look::ShowTemperature(fahrenheit, units));
  }
  void State(int n, Rect box, int height, int weight, unsigned align = kCentred) {
    const BurnerState state = BurnerStateOf(s, n, layout);
    Text(texts(state.text), box, height, weight, state.color, align);
  }
};

// Byte 8 is the test BatchMode makes; bit 1 of byte 257 must be set as well, or the second
// setpoint isn't shown at all.
bool TwoSetpointBatch(const Snapshot& s) {
  return s.Byte(8) == 1 && Bit(s, 257, 1);
}
// Byte 148 is also plenum 1's `c` byte in BurnerStateOf, which uses bits 0 and 1 of it.
bool SecondSetpointInForce(const Snapshot& s) {
  return Bit(s, 148, 4);
}
int SecondSetpoint(const Snapshot& s) {
  return Le16Signed(s, 260);
}

void OnePlenum(Painter& p) {
  const Snapshot& s = p.s;
  p.Text(p.texts(kSetpointCaption), {0, 0, 150, 20}, 14, 600, kSetpointYellow);
  const std::uint8_t state_a = s.Byte(130);
  const std::uint8_t state_c = s.Byte(148);
  // These are the two bits BurnerStateOf tests first, and both places let bit 0 win. So the two
  // lines agree: 0x01 or 0x03 gives green with text 314, 0x02 gives red with text 315.
  if ((state_c & 0x03) != 0) {
    p.Text(p.texts(kAirSwitchText), {0, 90, 100, 110}, 14, 600,
           (state_c & 0x01) != 0 ? look::kGreen : look::kRed);
    p.State(1, {0, 110, 150, 130}, 14, 600);
  } else {
    const BurnerState state = BurnerStateOf(s, 1, 1);
    // With those bits clear the cascade can return only 316, 317, 319, 320 or 321. The first two
    // are taken here, so the heating text can't hide them.
    if (state.text == 316 || state.text == 317) {
      p.Text(p.texts(state.text), {0, 110, 150, 130}, 14, 600, state.color);
    } else if ((state_a & 0x02) != 0 && (s.Byte(225) & 0x22) == 0x22) {
      // Needs bits 5 and 1 of byte 225 together. It stands in for text 320 or 321, as bit 1 of
      // `state_a` rules out 319.
      p.Text(p.texts(kHeatingText), {0, 100, 150, 120}, 14, 600, look::kRed);
    } else {
      p.Text(p.texts(state.text), {0, 100, 150, 120}, 14, 600, state.color);
    }
  }
  const int second_setpoint = SecondSetpoint(s);
  const int setpoint = PlenumSetpoint(s, 1);
  if (TwoSetpointBatch(s)) {
    // The large figure is the setpoint in force; the small ones keep both in view. Its colour
    // comes from the same bit ShownSetpoint reads, so number and colour must change together.
    p.Text(p.Temperature("%d %cF ", ShownSetpoint(s, 1, 1)), {0, 15, 150, 75}, 40, 700,
           SecondSetpointInForce(s) ? look::kBlue : look::kRed);
    p.Text(p.Temperature(" %d %cF ", setpoint), {0, 50, 150, 70}, 16, 400, look::kRed,
           draw::kTextLeft);
    p.Text(p.Temperature(" %d %cF ", second_setpoint), {0, 50, 150, 70}, 16, 400, look::kBlue,
           draw::kTextRight);
  } else {
    p.Text(p.Temperature("%d %cF ", setpoint), {0, 15, 150, 75}, 40, 700, kSetpointYellow);
  }
  p.Text(p.Temperature("%d %cF ", PlenumTemperature(s, 1)), {150, 0, 400, 120}, 80, 700,
         look::kRed);
  p.Separator(0, 70, 150, 70);
  p.Separator(150, 0, 150, 175);
}

// One plenum's place in a multi-plenum layout.
struct Cell {
  int n;
  Rect label;
  Rect state;
  Rect setpoint;
  Rect temperature;
};

// Plenum 2 is the upper row and plenum 1 the lower. The table's order doesn't affect position, as
// each cell carries its own rectangles.
void TwoPlenums(Painter& p) {
  static constexpr Cell kCells[] = {
      {2, {0, 0, 150, 20}, {0, 53, 150, 70}, {0, 15, 150, 55}, {150, 0, 400, 70}},
      {1, {0, 75, 150, 95}, {0, 125, 150, 140}, {0, 90, 150, 130}, {150, 70, 400, 145}},
  };
  for (const Cell& cell : kCells) {
    p.Text(p.texts(LabelOf(cell.n)), cell.label, 14, 700, look::kBlue);
    p.State(cell.n, cell.state, 14, 700);
    p.Text(p.Temperature("SP:  %d %cF", PlenumSetpoint(p.s, cell.n)), cell.setpoint, 30, 700,
           kSetpointYellow);
    p.Text(look::TemperatureText(PlenumTemperature(p.s, cell.n), p.units), cell.temperature, 80,
           700, look::kRed);
  }
  p.Separator(0, 70, 400, 70);
  p.Separator(150, 10, 150, 60);
  p.Separator(150, 80, 150, 135);
}

// Plenum 1 is the left column and 3 the right. The separators at 133 and 266 repeat the cells'
// edges and must move with them.
void ThreePlenums(Painter& p) {
  static constexpr Cell kCells[] = {
      {3, {266, 0, 400, 20}, {266, 50, 400, 70}, {266, 20, 400, 60}, {266, 70, 400, 140}},
      {2, {133, 0, 266, 20}, {133, 50, 266, 70}, {133, 20, 266, 60}, {133, 70, 266, 140}},
      {1, {0, 0, 133, 20}, {0, 50, 133, 70}, {0, 20, 133, 60}, {0, 70, 133, 140}},
  };
  for (const Cell& cell : kCells) {
    p.Text(p.texts(LabelOf(cell.n)), cell.label, 12, 100, look::kBlue);
    p.State(cell.n, cell.state, 12, 100);
    p.Text(p.Temperature("SP:  %d %cF", PlenumSetpoint(p.s, cell.n)), cell.setpoint, 25, 700,
           kSetpointYellow);
    p.Text(look::TemperatureText(PlenumTemperature(p.s, cell.n), p.units), cell.temperature, 40,
           700, look::kRed);
  }
  p.Separator(133, 0, 133, 170);
  p.Separator(266, 0, 266, 170);
}

// Four and six plenums also caption the setpoint apart from its value.
struct GridCell {
  int n;
  Rect label;
  Rect state;
  Rect caption;
  Rect setpoint;
  Rect temperature;
};

// Even plenums sit in the upper row and odd ones below, with 1 and 2 on the left. The lower
// temperature boxes are the upper ones moved down by 73.
void FourPlenums(Painter& p) {
  static constexpr GridCell kCells[] = {
      {4,
       {205, 0, 300, 20},
       {290, 0, 400, 20},
       {200, 25, 270, 45},
       {200, 35, 270, 65},
       {200, 10, 385, 70}},
      {3,
       {205, 73, 300, 90},
       {290, 73, 400, 90},
       {200, 100, 270, 120},
       {200, 110, 270, 140},
       {200, 83, 385, 143}},
      {2, {5, 0, 100, 20}, {100, 0, 200, 20}, {0, 25, 70, 45}, {0, 35, 70, 65}, {0, 10, 195, 70}},
      {1,
       {5, 73, 100, 90},
       {100, 73, 200, 90},
       {0, 100, 70, 120},
       {0, 110, 70, 140},
       {0, 83, 195, 143}},
  };
  for (const GridCell& cell : kCells) {
    p.Text(p.texts(LabelOf(cell.n)), cell.label, 16, 600, look::kBlue, draw::kTextLeft);
    p.State(cell.n, cell.state, 16, 600);
    p.Text(p.texts(kSetpointCaption), cell.caption, 12, 100, kSetpointYellow);
    p.Text(p.Temperature("%d %cF", PlenumSetpoint(p.s, cell.n)), cell.setpoint, 25, 300,
           kSetpointYellow);
    // This box starts at the same x as the setpoint's, so the figure is aligned right to leave the
    // setpoint its room.
    p.Text(look::TemperatureText(PlenumTemperature(p.s, cell.n), p.units), cell.temperature, 40,
           600, look::kRed, draw::kTextRight | draw::kTextVCenter);
  }
  p.Separator(0, 70, 400, 70);
  p.Separator(200, 0, 200, 170);
  for (int x : {270, 70}) {
    p.Separator(x, 25, x, 60);
    p.Separator(x, 100, x, 135);
  }
}

// Three columns of two, again with even plenums above odd ones.
void SixPlenums(Painter& p) {
  static constexpr GridCell kCells[] = {
      {6,
       {270, 0, 320, 20},
       {310, 20, 385, 35},
       {270, 28, 295, 58},
       {270, 45, 295, 75},
       {280, 35, 385, 70}},
      {5,
       {270, 73, 320, 90},
       {310, 90, 385, 105},
       {270, 103, 295, 133},
       {270, 120, 295, 150},
       {280, 110, 385, 145}},
      {4,
       {135, 0, 190, 20},
       {175, 20, 250, 35},
       {135, 28, 160, 58},
       {135, 45, 160, 75},
       {175, 35, 260, 70}},
      {3,
       {135, 73, 190, 90},
       {175, 90, 250, 105},
       {135, 103, 160, 133},
       {135, 120, 160, 150},
       {175, 110, 260, 145}},
      {2, {3, 0, 55, 20}, {40, 20, 120, 35}, {0, 28, 25, 58}, {0, 45, 25, 75}, {40, 35, 125, 70}},
      {1,
       {3, 73, 55, 90},
       {40, 90, 120, 105},
       {0, 103, 25, 133},
       {0, 120, 25, 150},
       {40, 110, 125, 145}},
  };
  for (const GridCell& cell : kCells) {
    p.Text(p.texts(LabelOf(cell.n)), cell.label, 12, 100, look::kBlue);
    p.State(cell.n, cell.state, 12, 100);
    p.Text(u"SP", cell.caption, 16, 400, look::kYellow);
    // The box is only 25 wide, and the pattern carries the number without its unit.
    p.Text(p.Temperature("%d", PlenumSetpoint(p.s, cell.n)), cell.setpoint, 16, 400,
           kSetpointYellow, draw::kTextRight | draw::kTextVCenter);
    p.Text(look::TemperatureText(PlenumTemperature(p.s, cell.n), p.units), cell.temperature, 30,
           600, look::kRed, draw::kTextRight | draw::kTextVCenter);
  }
  p.Separator(0, 70, 400, 70);
  p.Separator(133, 0, 133, 170);
  p.Separator(266, 0, 266, 170);
  for (int x : {30, 163, 300}) {
    p.Separator(x, 25, x, 60);
    p.Separator(x, 100, x, 135);
  }
}

}  // namespace

// Bit 5 of byte 225 forces the single layout whatever byte 3 says. Otherwise byte 3 is an index,
// not a count: 1 gives two plenums and 4 gives six. From 5 upwards the result is 0, which paints
// as a plain black window.
int PlenumLayout(const Snapshot& s) {
  if (Bit(s, 225, 5)) return 1;
  static constexpr int kLayouts[] = {1, 2, 3, 4, 6};
  const int code = s.Byte(3);
  return code < 5 ? kLayouts[code] : 0;
}

// Plenum 1 is at bytes 69 and 70, plenum 6 at 59 and 60. `n` isn't checked, and 0 would read
// plenum 6's temperature at 71.
int PlenumSetpoint(const Snapshot& s, int n) {
  return Le16Signed(s, 71 - 2 * n);
}

// Plenum 1 is at bytes 81 and 82, plenum 6 at 71 and 72, right behind the setpoints. The value
// must stay signed for kLowLimit to work.
int PlenumTemperature(const Snapshot& s, int n) {
  return Le16Signed(s, 83 - 2 * n);
}

// The second setpoint is a single field, not one per plenum, so every other plenum or layout gets
// its ordinary setpoint.
int ShownSetpoint(const Snapshot& s, int n, int layout) {
  if (layout == 1 && n == 1 && TwoSetpointBatch(s) && SecondSetpointInForce(s)) {
    return SecondSetpoint(s);
  }
  return PlenumSetpoint(s, n);
}

// The order of the tests is the priority: the first match hides the later ones. Plenum 1 reads
// bytes 130, 136 and 148, plenum 6 reads 125, 131 and 143.
BurnerState BurnerStateOf(const Snapshot& s, int n, int layout) {
  const std::uint8_t a = s.Byte(131 - n);
  const std::uint8_t b = s.Byte(137 - n);
  const std::uint8_t c = s.Byte(149 - n);
  if ((c & 0x01) != 0) return {314, look::kGreen};
  if ((c & 0x02) != 0) return {315, look::kRed};
  const bool by_temperature = layout == 4 || layout == 6;
  const int temperature = PlenumTemperature(s, n);
  // Layouts 4 and 6 ignore `b`, the rest ignore the limits. At 300 degrees with `b` zero, layout 6
  // gives 316 while layout 3 goes on to the burner bits.
  if (by_temperature ? temperature > kHighLimit : (b & 0x20) != 0) return {316, kOrange};
  if (by_temperature ? temperature < kLowLimit : (b & 0x10) != 0) return {317, kOrange};
  // Bit 2 counts only once bit 1 is set: 0x04 gives 319, 0x02 gives 320 and 0x06 gives the
  // burner-on text.
  if ((a & 0x02) == 0) return {319, look::kGreen};
  if ((a & 0x04) != 0) return {kBurnerOnText, look::kRed};
  return {320, look::kBlue};
}

void PaintPlenumView(draw::Canvas& canvas, const Snapshot& s, look::Units units,
                     const Texts& texts) {
  // The layouts draw only text and lines, so old figures would show through without this fill.
  canvas.FillRect(canvas.Clip(), look::kBlack);
  Painter p{canvas, s, units, texts, PlenumLayout(s)};
  switch (p.layout) {
    case 1:
      OnePlenum(p);
      break;
    case 2:
      TwoPlenums(p);
      break;
    case 3:
      ThreePlenums(p);
      break;
    case 4:
      FourPlenums(p);
      break;
    case 6:
      SixPlenums(p);
      break;
    default:
      break;
  }
}

ui::LResult PlenumViewProc(ui::Window window, const ui::Message& message) {
  switch (message.id) {
    case ui::MessageId::kPaint: {
      if (!message.canvas) return 0;
      const std::u16string caption = lang::GetText(kCaptionText);
      // Compared first so that a repaint doesn't set the same title again; an empty text leaves
      // the title alone.
      if (!caption.empty() && ui::GetWindowText(window) != caption)
        ui::SetWindowText(window, caption);
      shell::ShellState& state = shell::State();
      PaintPlenumView(*message.canvas, state.link.status.Snapshot(), look::PanelUnits(state.link),
                      [](int id) { return lang::GetText(id); });
      return 0;
    }
    case ui::MessageId::kEraseBackground:
      // Reports the erase as done, since the paint fills its clip itself.
      return 1;
    default:
      return ui::DefWindowProc(window, message);
  }
}

}  // namespace screens
