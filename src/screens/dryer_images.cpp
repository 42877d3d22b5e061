/*
 * Draws the dryer picture's images from polygons and rectangles and hands them out by number. A
 * request goes through DryerImage, which looks in a cache and on a miss calls Paint. Paint finds
 * the table row or constant that covers the number, makes a surface of that size and runs the
 * matching painter with the phase. Slanted and round shapes go through FillPolygon, which fills
 * row by row. The number functions read the same tables the other way round, so a number they give
 * leads back to the intended image. The cache is guarded by a mutex and keeps its entries.
 */
#include "screens/dryer_images.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <optional>
#include <vector>

#include "platform/draw/canvas.h"

namespace screens {

namespace draw = platform::draw;
using draw::Canvas;
using draw::Color;
using draw::Rgb;
using draw::Surface;

namespace {

// --- Colours of the artwork ---
constexpr Color kBlack = Rgb(0, 0, 0);
constexpr Color kSteel = Rgb(150, 150, 150);       // tower sheet metal
constexpr Color kSteelLight = Rgb(200, 200, 200);  // lit edges
constexpr Color kSteelDark = Rgb(95, 95, 95);      // shadowed faces, columns
constexpr Color kPerforation = Rgb(60, 60, 60);
constexpr Color kPlenum = Rgb(45, 45, 50);
constexpr Color kFanOff = Rgb(235, 235, 235);
constexpr Color kFanBlue = Rgb(40, 110, 255);
constexpr Color kFanBlueDark = Rgb(0, 40, 150);
constexpr Color kFlameRed = Rgb(255, 30, 0);
constexpr Color kFlameOrange = Rgb(255, 140, 0);
constexpr Color kFlameYellow = Rgb(255, 240, 60);
constexpr Color kGrain = Rgb(230, 190, 60);
constexpr Color kLampGreen = Rgb(0, 230, 0);
constexpr Color kLampRed = Rgb(240, 0, 0);
constexpr Color kMarkGold = Rgb(220, 180, 40);

// A corner in pixel units, y growing downwards. Fractions matter, because the centre of pixel k
// lies at k + 0.5.
struct PointF {
  double x;
  double y;
};

// Even-odd fill of a polygon, sampling each pixel at its centre.
void FillPolygon(Canvas& c, const std::vector<PointF>& points, Color color) {
  // Fewer than three corners enclose nothing; the return also keeps points[0] from being read on
  // an empty list.
  if (points.size() < 3) return;
  double top = points[0].y;
  double bottom = points[0].y;
  for (const PointF& p : points) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  // The range is rounded outwards, so a row at either end may miss the shape; it then finds no
  // crossings and draws nothing.
  for (int y = static_cast<int>(std::floor(top)); y <= static_cast<int>(std::ceil(bottom)); ++y) {
    const double sy = y + 0.5;
    std::vector<double> xs;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const PointF& a = points[i];
      const PointF& b = points[(i + 1) % points.size()];
      // An edge counts when one end is at or above the sample line and the other is below it. With
      // this half-open test a corner exactly on the line is not counted twice where the outline
      // passes through, the crossings stay even in number, and level edges drop out, so the
      // division by b.y - a.y never meets zero.
      if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) {
        xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
      }
    }
    // Crossings are found in outline order. Once sorted, each pair bounds one filled span and the
    // gap between pairs stays unpainted, which is how Ring keeps its hole.
    std::sort(xs.begin(), xs.end());
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
      // Only pixels whose centre lies within the span are filled. Crossings at 2.0 and 5.0 give
      // from = 2 and to = 4, so pixels 2, 3 and 4; crossings at 2.6 and 3.4 give from = 3 and to =
      // 2, so none.
      const int from = static_cast<int>(std::ceil(xs[i] - 0.5));
      const int to = static_cast<int>(std::floor(xs[i + 1] - 0.5));
      if (to >= from) c.FillRect({from, y, to + 1, y + 1}, color);
    }
  }
}

// Zero degrees points right and, as y grows downwards, larger angles turn clockwise: 90 degrees
// lies straight below the centre.
PointF Polar(PointF centre, double radius, double degrees) {
  const double a = degrees * std::numbers::pi / 180.0;
  return {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
}

// A polygon of 48 corners, 7.5 degrees apart; FillPolygon joins the last corner to the first.
void Disc(Canvas& c, PointF centre, double radius, Color color) {
  std::vector<PointF> points;
  for (int i = 0; i < 48; ++i) points.push_back(Polar(centre, radius, i * 7.5));
  FillPolygon(c, points, color);
}

// One outline runs round the outer circle and back along the inner one. Both runs include step 48,
// which repeats step 0; without it the last 7.5 degrees of the band would be missing.
void Ring(Canvas& c, PointF centre, double outer, double inner, Color color) {
  std::vector<PointF> points;
  for (int i = 0; i <= 48; ++i) points.push_back(Polar(centre, outer, i * 7.5));
  for (int i = 48; i >= 0; --i) points.push_back(Polar(centre, inner, i * 7.5));
  FillPolygon(c, points, color);
}

// A blade from the hub outwards, swept a little, as on an axial fan.
void Blade(Canvas& c, PointF centre, double hub, double tip, double degrees, double spread,
           Color color) {
  // The tip reaches further round than the hub, which gives the sweep. With a spread of 38 the hub
  // edge runs from -15.2 to 22.8 degrees about the blade's angle and the tip edge from -7.6 to 38.
  FillPolygon(
      c,
      {Polar(centre, hub, degrees - spread * 0.4), Polar(centre, tip, degrees - spread * 0.2),
       Polar(centre, tip, degrees + spread), Polar(centre, hub, degrees + spread * 0.6)},
      color);
}

// A flame of three tongues, red outside, yellow in the core; its height and
// lean change with the phase so that it flickers.
void Flame(Canvas& c, PointF base, double width, double height, int phase) {
  // One row per phase, one column per tongue from left to right. The phase is used as an index
  // unchecked, so callers must pass 0, 1 or 2.
  static constexpr double kHeight[3][3] = {{0.85, 1.0, 0.7}, {0.7, 0.9, 1.0}, {1.0, 0.75, 0.85}};
  static constexpr double kLean[3] = {-0.08, 0.06, 0.0};
  const auto tongue = [&](double dx, double w, double h, Color color) {
    // The lean is taken from the height of the whole flame, not of the tongue, so all tongues of a
    // phase shift by the same distance: -3.2 px for a height of 40 in phase 0.
    const double lean = kLean[phase] * height;
    FillPolygon(c,
                {{base.x + dx - w / 2, base.y},
                 {base.x + dx - w / 3, base.y - h * 0.5},
                 {base.x + dx + lean, base.y - h},
                 {base.x + dx + w / 3, base.y - h * 0.5},
                 {base.x + dx + w / 2, base.y}},
                color);
  };
  // The order matters: orange is laid over red and yellow over both. Each red tongue is 1.6 thirds
  // wide and overlaps its neighbours, so the foot of the flame has no gaps.
  const double third = width / 3;
  for (int i = 0; i < 3; ++i)
    tongue((i - 1) * third, third * 1.6, height * kHeight[phase][i], kFlameRed);
  for (int i = 0; i < 3; ++i)
    tongue((i - 1) * third * 0.8, third, height * kHeight[phase][i] * 0.7, kFlameOrange);
  // Only the middle tongue gets a yellow core, hence column 1 of the heights.
  tongue(0, third * 1.2, height * kHeight[phase][1] * 0.45, kFlameYellow);
}

// --- Fans ---

void PaintFan(Surface& out, FanImage image, int phase) {
  Canvas c(out);
  const double w = out.Width();
  const double h = out.Height();
  const PointF centre{w / 2 - 0.5, h / 2 - 0.5};
  // The smaller side sets the radius, less a pixel of margin, because the fan images are not quite
  // square: 83 by 85 gives 40.5.
  const double r = std::min(w, h) / 2 - 1;
  const Color housing = image == FanImage::kOff     ? kFanOff
                        : image == FanImage::kFlame ? kFlameRed
                                                    : kFanBlue;
  Ring(c, centre, r, r * 0.82, housing);
  Disc(c, centre, r * 0.82, kBlack);
  // Three blades: a turn of 40 degrees per phase reads as steady rotation.
  const Color blade = image == FanImage::kOff   ? Rgb(170, 170, 170)
                      : image == FanImage::kFan ? kFanBlue
                                                : kFanBlueDark;
  // The blades stand 120 degrees apart, so the step from phase 2 back to 0 is again 40 degrees and
  // the loop shows no jump.
  for (int i = 0; i < 3; ++i)
    Blade(c, centre, r * 0.18, r * 0.76, phase * 40.0 + i * 120.0, 38, blade);
  Disc(c, centre, r * 0.2,
       image == FanImage::kOff   ? kFanOff
       : image == FanImage::kFan ? kFanBlueDark
                                 : kFlameRed);
  if (image == FanImage::kBurnerOn) {
    // The burner is lit but not firing hard: a red core in the blue fan.
    Disc(c, centre, r * 0.34, kFlameRed);
    // These two discs must follow the hub: the red one, at 0.34 of the radius, covers the hub's
    // 0.2 and the inner ends of the blades.
    Disc(c, centre, r * 0.16, kFlameOrange);
  }
  // The flame goes on last, in front of the blades. Its foot is 0.62 r below the centre and its
  // tallest tongue 1.35 r high, so the tip ends 0.73 r above the centre, inside the black disc.
  if (image == FanImage::kFlame)
    Flame(c, {centre.x, centre.y + r * 0.62}, r * 1.25, r * 1.35, phase);
}

// --- Rotors and meter rolls ---

void PaintRotor(Surface& out, int phase) {
  Canvas c(out);
  // Only the width is read, so the surface must be square.
  const double s = out.Width();
  const PointF centre{s / 2 - 0.5, s / 2 - 0.5};
  const double r = s / 2 - 0.5;
  Ring(c, centre, r, r - std::max(1.0, s / 12), kSteelLight);
  // Four paddles; 30 degrees per phase.
  for (int i = 0; i < 4; ++i) {
    // Three phases of 30 degrees make 90, the distance between paddles, so phase 0 follows phase 2
    // smoothly.
    const double a = phase * 30.0 + i * 90.0;
    FillPolygon(c,
                {Polar(centre, r * 0.15, a - 25), Polar(centre, r * 0.85, a - 8),
                 Polar(centre, r * 0.85, a + 8), Polar(centre, r * 0.15, a + 25)},
                kGrain);
  }
  Disc(c, centre, std::max(1.0, r * 0.18), kSteelLight);
}

void PaintMeterRoll(Surface& out, int phase) {
  Canvas c(out);
  const double s = out.Width();
  const PointF centre{s / 2 - 0.5, s / 2 - 0.5};
  const double r = s / 2 - 0.5;
  Disc(c, centre, r, kSteelLight);
  // Three flutes; 40 degrees per phase.
  for (int i = 0; i < 3; ++i) {
    // Three steps of 40 degrees make 120, the distance between flutes, so this loop closes too.
    const double a = phase * 40.0 + i * 120.0;
    FillPolygon(c,
                {Polar(centre, r * 0.1, a - 20), Polar(centre, r * 0.95, a - 14),
                 Polar(centre, r * 0.95, a + 14), Polar(centre, r * 0.1, a + 20)},
                kSteelDark);
  }
}

// --- Towers ---

// A screen column of the tower: a shaded band with rows of perforations.
void Column(Canvas& c, int left, int top, int right, int bottom) {
  c.FillRect({left, top, right, bottom}, kSteelDark);
  c.FillRect({left, top, left + 1, bottom}, kSteelLight);
  c.FillRect({right - 1, top, right, bottom}, Rgb(70, 70, 70));
  // The limits keep each 2 px hole inside the band and clear of the shadow line on its right edge.
  for (int y = top + 3; y < bottom - 2; y += 4) {
    // Rows are 4 px apart, so y / 4 is odd and even by turns and every other row moves 2 px right:
    // y = 46 gives 11 and a shift of 2, y = 50 gives 12 and none.
    for (int x = left + 2 + (y / 4) % 2 * 2; x < right - 2; x += 4)
      c.FillRect({x, y, x + 2, y + 2}, kPerforation);
  }
}

// The tower: roof with garner, modules of two columns round a plenum, the
// hopper and the legs. `modules` sections share the height between `top`
// and `bottom`.
void PaintTower(Surface& out, int modules, int body_left, int body_right, int body_top,
                int body_bottom, int column_width) {
  Canvas c(out);
  // The roof's tip lies column_width + 6 above body_top, so body_top must be at least that much:
  // 40 - 26 - 6 = 8 for the single module, 26 - 20 - 6 = 0 for two modules.
  const int cx = (body_left + body_right) / 2;
  // Roof and garner.
  FillPolygon(c,
              {{double(body_left - 4), double(body_top)},
               {double(cx), double(body_top - column_width - 6)},
               {double(body_right + 4), double(body_top)}},
              kSteel);
  c.FillRect({body_left - 4, body_top - 2, body_right + 4, body_top + 1}, kSteelLight);
  // Body.
  c.FillRect({body_left, body_top, body_right, body_bottom}, kSteel);
  c.FillRect({body_left + column_width, body_top + 4, body_right - column_width, body_bottom - 4},
             kPlenum);
  // Whole pixels only; what the division leaves over stays as plain steel at the foot. Three
  // modules in 364 px get 121 px each and leave 1.
  const int module_height = (body_bottom - body_top) / modules;
  for (int m = 0; m < modules; ++m) {
    const int top = body_top + m * module_height + 3;
    const int bottom = body_top + (m + 1) * module_height - 3;
    Column(c, body_left + 2, top, body_left + column_width, bottom);
    Column(c, body_right - column_width, top, body_right - 2, bottom);
    // A 2 px seam across the boundary between two modules: top is the boundary plus 3, so the seam
    // covers the row above the boundary and the boundary row itself.
    if (m > 0) c.FillRect({body_left, top - 4, body_right, top - 2}, kSteelLight);
  }
  // Hopper and legs.
  const int hopper_bottom = out.Height() - 6;
  FillPolygon(c,
              {{double(body_left), double(body_bottom)},
               {double(body_right), double(body_bottom)},
               {double(cx + 10), double(hopper_bottom - 8)},
               {double(cx - 10), double(hopper_bottom - 8)}},
              kSteel);
  // The legs run to the last row of the surface, as hopper_bottom + 6 is its height, while the
  // hopper ends 14 px above that.
  c.FillRect({body_left + 2, body_bottom, body_left + 6, hopper_bottom + 6}, kSteelDark);
  c.FillRect({body_right - 6, body_bottom, body_right - 2, hopper_bottom + 6}, kSteelDark);
}

// --- Bin dryer ---

void PaintBin(Surface& out) {
  // All coordinates are fixed for a surface of 150 by 360.
  Canvas c(out);
  // Roof cone, bin wall with its rings, heater chamber, legs.
  FillPolygon(c, {{8, 62}, {75, 28}, {142, 62}}, kSteel);
  c.FillRect({8, 60, 142, 64}, kSteelLight);
  c.FillRect({12, 64, 138, 300}, kSteel);
  for (int y = 80; y < 300; y += 18) c.FillRect({12, y, 138, y + 2}, kSteelDark);
  // The edge lines follow the wall rings so that they run unbroken over the rings' ends.
  c.FillRect({12, 64, 14, 300}, kSteelLight);
  c.FillRect({136, 64, 138, 300}, kSteelDark);
  // The heater chamber under the perforated floor.
  c.FillRect({40, 165, 110, 268}, kPlenum);
  c.FillRect({20, 160, 130, 164}, kPerforation);
  FillPolygon(c, {{12, 300}, {138, 300}, {92, 318}, {58, 318}}, kSteel);
  for (int x : {18, 52, 94, 128}) c.FillRect({x, 300, x + 4, 356}, kSteelDark);
}

// The bin's moving parts and lamps sit on the bin: each is painted over
// the part of the bin picture it covers, so no black box shows round it.
// `at` is where the screen places the part over the bin.
void OverBin(Surface& out, draw::Point at) {
  // The bin is painted once, on the first call, and then serves as the background of each part.
  static const Surface bin = [] {
    Surface s(150, 360);
    PaintBin(s);
    return s;
  }();
  Canvas c(out);
  // The bin is shifted up and left so that its pixel at `at` lands on (0, 0) of the part. The
  // point must equal the place where BinImages draws the part, or the background will not line up;
  // moving a part means changing both.
  c.Blit({-at.x, -at.y}, bin);
}

// The ribs stand 9 px apart and move 3 px a phase, so after three phases each rib is where the
// next one was.
void PaintBinDrum(Surface& out, int phase) {
  OverBin(out, {51, 232});
  Canvas c(out);
  c.FillRect({0, 2, 46, 26}, kSteelDark);
  c.FillRect({0, 2, 46, 4}, kSteelLight);
  c.FillRect({0, 24, 46, 26}, Rgb(60, 60, 60));
  // Ribs that travel round as the drum turns.
  for (int x = phase * 3; x < 46; x += 9) c.FillRect({x, 4, x + 3, 24}, kSteel);
  // The end caps come after the ribs and cover those that start or finish at the drum's ends.
  c.FillRect({0, 0, 3, 28}, kSteelLight);
  c.FillRect({43, 0, 46, 28}, kSteelLight);
}

// Grain falling through a spout or a hopper: dots that move down a step per
// phase.
void GrainStream(Canvas& c, int left, int right, int top, int bottom, int phase) {
  for (int y = top + phase * 2; y < bottom; y += 6) {
    // The shift follows the row's own y: rows at 24 and 30 give y / 6 = 4 and 5, so the second
    // starts 2 px further right.
    for (int x = left + (y / 6) % 2 * 2; x < right; x += 5)
      c.FillRect({x, y, x + 2, y + 2}, kGrain);
  }
}

void PaintBinSpout(Surface& out, int phase) {
  OverBin(out, {43, 10});
  Canvas c(out);
  FillPolygon(c, {{0, 0}, {43, 0}, {27, 16}, {16, 16}}, kSteel);
  c.FillRect({16, 16, 27, 24}, kSteel);
  // The stream starts at 24, where the chute ends, and runs to the bottom of the 40 px surface.
  GrainStream(c, 17, 27, 24, 40, phase);
}

void PaintBinHopper(Surface& out, int phase) {
  OverBin(out, {55, 308});
  Canvas c(out);
  FillPolygon(c, {{0, 0}, {38, 0}, {24, 18}, {14, 18}}, kSteel);
  // Here the grain falls in front of the steel, so it must be drawn after the hopper.
  GrainStream(c, 12, 27, 2, 14, phase);
}

void PaintBinPipe(Surface& out, int phase) {
  OverBin(out, {66, 326});
  Canvas c(out);
  c.FillRect({0, 2, 71, 14}, kSteelDark);
  c.FillRect({0, 2, 71, 3}, kSteelLight);
  // Arrows are 18 px apart and move 6 px a phase. Starting at -18 lets one enter from the left: in
  // phase 2 it stands at -6 and its tip already shows at 2.
  for (int x = phase * 6 - 18; x < 71; x += 18) {
    FillPolygon(c, {{double(x), 4}, {double(x + 8), 8}, {double(x), 12}}, kGrain);
  }
}

void PaintLamp(Surface& out, Color color) {
  OverBin(out, {118, 80});
  Canvas c(out);
  // The larger dark disc stays visible as a rim of 0.8 px round the lamp.
  Disc(c, {3, 4}, 3.6, kPerforation);
  Disc(c, {3, 4}, 2.8, color);
}

void PaintArrowLamp(Surface& out, Color color) {
  OverBin(out, {93, 53});
  Canvas c(out);
  FillPolygon(c, {{0, 2}, {6, 2}, {6, 0}, {11, 4.5}, {6, 9}, {6, 7}, {0, 7}}, color);
}

// --- Marks ---

// The panel's own neutral marks: a grain kernel over a field line.
void PaintLogoOne(Surface& out, Color background) {
  out.Fill(background);
  Canvas c(out);
  Disc(c, {15.5, 14}, 13, Rgb(30, 60, 30));
  std::vector<PointF> kernel;
  for (int i = 0; i < 36; ++i) {
    const double a = i * 10.0 * std::numbers::pi / 180.0;
    kernel.push_back({15.5 + 5 * std::cos(a), 12 + 9 * std::sin(a)});
  }
  FillPolygon(c, kernel, kMarkGold);
  c.FillRect({15, 5, 16, 20}, Rgb(150, 110, 20));
  c.FillRect({5, 22, 27, 24}, kMarkGold);
}

void PaintLogoTwo(Surface& out, Color background) {
  out.Fill(background);
  Canvas c(out);
  // Three rising chevrons: warm air through grain.
  for (int i = 0; i < 3; ++i) {
    // The chevrons are 3 px thick and 5 px apart, so 2 px of background remain between them; their
    // peaks lie at 11, 6 and 1.
    const double y = 14 - i * 5;
    FillPolygon(c, {{2, y + 3}, {16, y - 3}, {30, y + 3}, {30, y + 6}, {16, y}, {2, y + 6}},
                i == 1 ? kFlameOrange : kMarkGold);
  }
}

void PaintTelephone(Surface& out) {
  Canvas c(out);
  Disc(c, {12, 12}, 12, kFlameYellow);
  // Handset: ear and mouth pieces joined by the grip.
  FillPolygon(
      c,
      {{5, 8}, {9, 5}, {11, 8}, {9, 10}, {14, 15}, {16, 13}, {19, 15}, {16, 19}, {12, 18}, {6, 12}},
      kBlack);
}

// --- The catalogue ---

struct FanFamily {
  FanSize size;
  int width;
  int height;
  // First numbers of the four states, in the order off, fan, burner-on, flame.
  int first[4];
};
// The column in `first` is the numeric value of FanImage, both here and in FanImageNumber, so the
// enumerators must keep the order off, fan, burner-on, flame.
constexpr FanFamily kFanFamilies[] = {
    {FanSize::kLarge, 83, 85, {292, 295, 304, 301}},
    {FanSize::kMedium, 56, 57, {341, 344, 350, 347}},
    // The small fans' burner-on and flame come in the other order.
    {FanSize::kSmall, 44, 45, {325, 328, 331, 334}},
};

struct PhasedRow {
  int first;  // phases 0, 1, 2 are first, first + 1, first + 2
  int size;
};
// Row 0 belongs to the two-module tower and row 1 to the three-module tower; RotorImageNumber
// picks them by position.
constexpr PhasedRow kRotors[] = {{360, 19}, {354, 15}};
// Indexed by the value of Tower, so the rows must stay in the order of that enum.
constexpr PhasedRow kMeterRolls[] = {{317, 17}, {363, 12}, {357, 9}};
// These numbers are not consecutive, so each phase is listed and no PhasedRow can describe them.
constexpr int kSingleRotors[3] = {310, 311, 316};

// The number ranges do not overlap, so the order of the searches has no effect: spout 422 to 424,
// hopper 425 to 427, lamps 428 and 429, pipe 430 to 432. A new image must keep clear of the ranges
// in use.
Surface Paint(int number) {
  for (const FanFamily& family : kFanFamilies) {
    for (int state = 0; state < 4; ++state) {
      // For 305 in the large family, off gives 13 and fan gives 10, both rejected; burner-on gives
      // 305 - 304 = 1, so its phase 1 is painted.
      const int phase = number - family.first[state];
      if (phase < 0 || phase > 2) continue;
      Surface out(family.width, family.height);
      PaintFan(out, static_cast<FanImage>(state), phase);
      return out;
    }
  }
  for (int phase = 0; phase < 3; ++phase) {
    if (number == kSingleRotors[phase]) {
      Surface out(29, 29);
      PaintRotor(out, phase);
      return out;
    }
  }
  for (const PhasedRow& row : kRotors) {
    if (number >= row.first && number < row.first + 3) {
      Surface out(row.size, row.size);
      PaintRotor(out, number - row.first);
      return out;
    }
  }
  for (const PhasedRow& row : kMeterRolls) {
    if (number >= row.first && number < row.first + 3) {
      Surface out(row.size, row.size);
      PaintMeterRoll(out, number - row.first);
      return out;
    }
  }
  // Gives no surface when the number is outside the three phases from `first`, so that the search
  // goes on with the next image.
  const auto phased = [&](int first, int width, int height, auto paint) -> std::optional<Surface> {
    if (number < first || number >= first + 3) return std::nullopt;
    Surface out(width, height);
    paint(out, number - first);
    return out;
  };
  // With its foot at 41 and a height of 40, the tallest tongue ends at y = 1, just inside the 42
  // px surface.
  if (auto s = phased(kBinFlameImage, 42, 42, [](Surface& out, int phase) {
        Canvas c(out);
        Flame(c, {20.5, 41}, 30, 40, phase);
      })) {
    return *s;
  }
  if (auto s = phased(kBinDrumImage, 46, 28, PaintBinDrum)) return *s;
  if (auto s = phased(kBinSpoutImage, 43, 40, PaintBinSpout)) return *s;
  if (auto s = phased(kBinHopperImage, 38, 18, PaintBinHopper)) return *s;
  if (auto s = phased(kBinPipeImage, 71, 16, PaintBinPipe)) return *s;
  Surface out;
  switch (number) {
    case kSingleTowerImage:
      out = Surface(180, 315);
      PaintTower(out, 1, 28, 152, 40, 262, 26);
      break;
    case kTwoModuleTowerImage:
      out = Surface(122, 420);
      PaintTower(out, 2, 14, 108, 26, 362, 20);
      break;
    case kThreeModuleTowerImage:
      out = Surface(86, 420);
      PaintTower(out, 3, 10, 76, 20, 384, 14);
      break;
    case kBinImage:
      out = Surface(150, 360);
      PaintBin(out);
      break;
    case kGreenLampImage:
    case kRedLampImage:
      out = Surface(7, 9);
      PaintLamp(out, number == kGreenLampImage ? kLampGreen : kLampRed);
      break;
    case kGreenArrowLampImage:
    case kRedArrowLampImage:
      out = Surface(11, 9);
      PaintArrowLamp(out, number == kGreenArrowLampImage ? kLampGreen : kLampRed);
      break;
    case kLogoOneGreyImage:
    case kLogoOneBlackImage:
      out = Surface(32, 29);
      PaintLogoOne(out, number == kLogoOneGreyImage ? kSteel : kBlack);
      break;
    case kLogoTwoGreyImage:
    case kLogoTwoBlackImage:
      out = Surface(32, 18);
      PaintLogoTwo(out, number == kLogoTwoGreyImage ? kSteel : kBlack);
      break;
    case kTelephoneImage:
      out = Surface(25, 25);
      PaintTelephone(out);
      break;
    // An unknown number leaves `out` empty, which callers test before drawing.
    default:
      break;
  }
  return out;
}

}  // namespace

const Surface& DryerImage(int number) {
  // Painted on first use and kept: the picture is drawn ten times a second.
  static std::mutex mu;
  static std::map<int, Surface> images;
  // The lock is held while painting too, so two threads cannot paint the same image twice. The
  // mutex is not recursive: a painter that called DryerImage would lock it again and hang.
  const std::lock_guard lock(mu);
  auto it = images.find(number);
  // The returned reference outlives the lock because a std::map does not move its elements on
  // insertion and none is erased. Unknown numbers are kept as well, as empty surfaces.
  if (it == images.end()) it = images.emplace(number, Paint(number)).first;
  return it->second;
}

// A small fan with flame in phase 2 gives 334 + 2 = 336; phase 7 counts as 0 and gives 334.
int FanImageNumber(FanSize size, FanImage image, int phase) {
  for (const FanFamily& family : kFanFamilies) {
    if (family.size == size) return family.first[static_cast<int>(image)] + ShownPhase(phase);
  }
  // No image has the number 0, so DryerImage answers it with an empty surface.
  return 0;
}

// The single module reads its three numbers from a list; the other two towers add the phase to the
// first number of their row.
int RotorImageNumber(Tower tower, int phase) {
  switch (tower) {
    case Tower::kSingle:
      return kSingleRotors[ShownPhase(phase)];
    case Tower::kTwo:
      return kRotors[0].first + ShownPhase(phase);
    case Tower::kThree:
      return kRotors[1].first + ShownPhase(phase);
  }
  return 0;
}

int MeterRollImageNumber(Tower tower, int phase) {
  return kMeterRolls[static_cast<int>(tower)].first + ShownPhase(phase);
}

}  // namespace screens
