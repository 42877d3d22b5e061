/*
 * Paints the live dryer picture from one status snapshot and raises the batch notice. On a paint
 * message OnPaint takes the snapshot and calls PaintDryerPicture, which clears the canvas, picks
 * one of four variants and runs its image function and then its text function, so that texts and
 * leaders lie over the artwork. Both work through a Painter, which carries the canvas, snapshot,
 * units, phases and texts. After painting, OnPaint posts the notice message when it is due, and
 * the window procedure shows the box later, outside the paint.
 */
#include "screens/dryer_picture.h"

#include "lang/string_table.h"
#include "look/temperature_text.h"
#include "look/text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "screens/dryer_images.h"

namespace screens {

namespace ui = platform::ui;
namespace draw = platform::draw;
using draw::Canvas;
using draw::Color;
using draw::Rect;
using look::Tahoma;

namespace {

// Ids in the language string table, like the bare numbers 293 and 294 passed to texts() further
// down.
constexpr int kBatchNoticeText = 451;
constexpr int kBatchNoticeCaption = 452;
constexpr int kCompText = 295;
constexpr int kSetpointLabel = 288;
constexpr int kLowSetpointLabel = 297;
constexpr int kHighSetpointLabel = 298;

// Everything one paint needs.
struct Painter {
  // The references belong to the caller of PaintDryerPicture, so a Painter must not be kept beyond
  // that call.
  Canvas& c;
  const Snapshot& s;
  look::Units units;
  const PicturePhases& phases;
  const Texts& texts;

  void Image(int number, int x, int y) {
    const draw::Surface& image = DryerImage(number);
    // A number outside the catalogue gives an empty surface, and nothing is drawn.
    if (!image.IsEmpty()) c.Blit({x, y}, image);
  }
  // Fans are counted from 1, as on the dryer, while the phases are stored from 0, hence n - 1.
  void Fan(FanSize size, int n, int x, int y) {
    Image(FanImageNumber(size, FanImageOf(s, n), phases.fan[n - 1]), x, y);
  }
  void Text(const std::u16string& text, Rect box, int height, int weight, Color color,
            unsigned align = draw::kTextLeft) {
    look::WriteLine(c, Tahoma(height, weight), text, box, color, align);
  }
  void Text(const Line& line, Rect box, int height, int weight, Color color) {
    // A colour carried by the line itself wins over the one the layout asks for.
    Text(line.text, box, height, weight, line.color.value_or(color));
  }
  void Leader(int x0, int y0, int x1, int y1, Color color = look::kPenGrey, int width = 1) {
    c.Line({x0, y0}, {x1, y1}, {color, width});
  }
  // The tall towers' leaders are 2 px wide.
  void ThickLeader(int x0, int y0, int x1, int y1) { Leader(x0, y0, x1, y1, look::kPenGrey, 2); }
  // The mark: the grey-background set over the tower, the black set beside
  // it; byte 183 bit 1 chooses the second mark.
  void Logo(bool over_tower, int x, int y) {
    const bool two = Bit(s, 183, 1);
    if (over_tower) {
      Image(two ? kLogoTwoGreyImage : kLogoOneGreyImage, x, y);
    } else {
      Image(two ? kLogoTwoBlackImage : kLogoOneBlackImage, x, y);
    }
  }
  // Fill and discharge rotors, left and right meter rolls.
  void MovingParts(Tower tower, draw::Point fill, draw::Point discharge, draw::Point roll_a,
                   draw::Point roll_b) {
    Image(RotorImageNumber(tower, phases.fill_rotor), fill.x, fill.y);
    Image(RotorImageNumber(tower, phases.discharge_rotor), discharge.x, discharge.y);
    Image(MeterRollImageNumber(tower, phases.meter_roll_a), roll_a.x, roll_a.y);
    Image(MeterRollImageNumber(tower, phases.meter_roll_b), roll_b.x, roll_b.y);
  }
  // The temperature with its degree sign and unit, as the figures beside
  // the picture show it.
  std::u16string Temperature(int fahrenheit) const {
    return look::TemperatureText(fahrenheit, units);
  }
  std::u16string DryerTemperatureOrComp(int offset) const {
    // While bit 2 of byte 225 is set, a fixed text takes the place of the reading, whichever
    // offset was asked for.
    return Bit(s, 225, 2) ? texts(kCompText) : Temperature(Le16Signed(s, offset));
  }
  // The dryer temperature reading named by `temp_source`; a code out of
  // range reads as the last one.
  int ReadingInForce() const {
    // Returns the offset of the reading within the status, not the temperature;
    // DryerTemperatureOrComp does the reading.
    switch (s.Byte(184)) {
      case 0:
        return 93;
      case 1:
        return 91;
      default:
        return 89;
    }
  }
  // Moistures are read with Be16 and temperatures with Le16Signed: the two kinds have opposite
  // byte orders in the status, so a new field needs the matching reader.
  std::u16string MoistureIn() const { return Tenths(Be16(s, 191)) + u"%"; }
  std::u16string LabelledTemperature(int label, int fahrenheit, const char* pattern) const {
    // The temperature is converted to the panel's units before it is formatted. The patterns used
    // by the pictures differ only in the colon and the blank before the degree sign.
    return look::FormatTemperature(pattern, look::ShowTemperature(fahrenheit, units), texts(label));
  }
};

// --- Single-module tower ---

void SingleModuleImages(Painter& p) {
  const Snapshot& s = p.s;
  p.Image(kSingleTowerImage, 0, 25);
  // With code 0 the single fan starts at y = 145 and leaves room for the mark on the tower at 100.
  // The other known layouts have a fan at 100 or 95, so there the mark goes beside the tower.
  if (s.Byte(3) == 0) {
    p.Logo(true, 75, 100);
  } else {
    p.Logo(false, 185, 100);
  }
  // Byte 3 is the fan layout: 0, 1 and 2 stand for one, two and three fans, fan 1 lowest. Any
  // other code shows the tower without fans.
  switch (s.Byte(3)) {
    case 0:
      p.Fan(FanSize::kLarge, 1, 48, 145);
      break;
    case 1:
      p.Fan(FanSize::kLarge, 2, 48, 100);
      p.Fan(FanSize::kLarge, 1, 48, 190);
      break;
    case 2:
      p.Fan(FanSize::kMedium, 3, 63, 95);
      p.Fan(FanSize::kMedium, 2, 63, 155);
      p.Fan(FanSize::kMedium, 1, 63, 215);
      break;
    default:
      break;
  }
  p.MovingParts(Tower::kSingle, {75, 35}, {75, 292}, {55, 282}, {107, 282});
}

// The comb of leaders to the status lines: teeth every 10 px.
void Comb(Painter& p, int top, int bottom, int long_tooth_from) {
  // The upright runs one pixel past `bottom` so that it meets the last tooth.
  p.Leader(170, top, 170, bottom + 1);
  for (int y = top; y <= bottom; y += 10) p.Leader(170, y, 178, y);
  // This tooth has a fixed row. With `top` at 285 it is the third tooth, beside the stage line,
  // and it starts further left to reach the tower.
  p.Leader(long_tooth_from, 305, 178, 305);
}

void SingleModuleTexts(Painter& p) {
  const Snapshot& s = p.s;
  const bool batch = BatchMode(s);
  const int type = McType(s);
  p.Leader(135, 48, 190, 48);
  p.Leader(175, 208, 190, 208);
  if (batch) {
    p.Text(p.texts(293), {1, 30, 80, 50}, 12, 500, look::kDarkBlue);
    p.Text(p.texts(294), {1, 55, 80, 75}, 12, 500, look::kDarkBlue);
    p.Text(Tenths(Be16(s, 247)) + u"%", {1, 40, 80, 70}, 18, 500, look::kBrightGreen);
    p.Text(Tenths(Be16(s, 249)) + u"%", {1, 65, 80, 95}, 18, 500, look::kBrightGreen);
  }
  p.Text(p.MoistureIn(), {192, 40, 250, 60}, 16, 500, look::kMidGreen);
  p.Text(p.DryerTemperatureOrComp(93), {195, 200, 250, 220}, 16, 500, look::kYellow);
  // Seven teeth from 285 to 345 serve the seven fixed lines; types 1 and 5 add the outgoing
  // moisture and so get an eighth tooth at 355.
  Comb(p, 285, type == 1 || type == 5 ? 355 : 345, 157);

  std::vector<std::pair<Line, Color>> lines = {
      {ModeLine(s, p.texts), look::kGreen},
      {StateLine(s, p.texts), look::kWhite},
      {StageLine(s, p.texts), look::kRed},
      {MeterRollLine(s, p.texts), look::kWhite},
      {UnloadRateLine(s, p.texts, p.units), look::kWhite},
      {TotalLine(s, p.texts, p.units), look::kWhite},
      {GrainTemperatureLine(s, p.units), look::kYellow},
  };
  // Optional lines go after the fixed ones, so those keep their teeth. The notice takes whichever
  // place is next: top 350 without the moisture line, 360 with it.
  if (type == 1 || type == 5 || Bit(s, 257, 4)) lines.push_back({MoistureOutLine(s), look::kGreen});
  if (Bit(s, 293, 7)) lines.push_back({NoticeLine(s, p.texts), look::kBlue});
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Line i starts 5 px above its tooth at 285 + 10 * i. The boxes are 20 px high on a 10 px
    // pitch, so neighbours overlap and a line needs to stay small.
    const int top = 280 + static_cast<int>(i) * 10;
    p.Text(lines[i].first, {180, top, 250, top + 20}, 12, 500, lines[i].second);
  }

  // Under moisture control the large figure is the moisture at 189 with the setpoint at 199, and
  // the return skips the temperature figures, which use the same boxes.
  if (!TemperatureRegulation(s)) {
    p.Text(u"SP " + Tenths(Be16(s, 199)) + u"%", {165, 395, 250, 415}, 16, 500, look::kOlive);
    p.Text(Tenths(Be16(s, 189)), {0, 335, 140, 415}, 75, 900, look::kGreen, draw::kTextRight);
    p.Text(u"%", {140, 345, 230, 385}, 30, 700, look::kGreen);
    return;
  }
  // Batch mode with bit 1 of byte 257 works between two setpoints, low at the bottom and high 15
  // px above it; otherwise the single setpoint at 149 takes the bottom place.
  if (batch && Bit(s, 257, 1)) {
    p.Text(p.LabelledTemperature(kLowSetpointLabel, Le16Signed(s, 153), "%s %d%cF"),
           {160, 395, 250, 415}, 16, 500, look::kOlive);
    p.Text(p.LabelledTemperature(kHighSetpointLabel, Le16Signed(s, 151), "%s %d%cF"),
           {160, 380, 250, 400}, 16, 500, look::kOlive);
  } else {
    p.Text(p.LabelledTemperature(kSetpointLabel, Le16Signed(s, 149), "%s %d%cF"),
           {160, 395, 250, 415}, 16, 500, look::kOlive);
  }
  // The figure is asked for with both flags off because the unit is drawn separately below, in a
  // smaller size.
  p.Text(look::TemperatureText(Le16Signed(s, 93), p.units, {false, false}), {0, 335, 140, 415}, 75,
         700, look::kGreen, draw::kTextRight);
  p.Text(look::UnitText(p.units), {140, 345, 230, 385}, 30, 700, look::kGreen);
}

// --- Bin dryer ---

void BinImages(Painter& p) {
  const Snapshot& s = p.s;
  // The bin comes first, as the parts are laid on it. Their positions must equal the points given
  // to OverBin in dryer_images.cpp, or the piece of bin behind each part will be out of line.
  p.Image(kBinImage, 0, 0);
  // ShownPhase is needed wherever a phase is added to a bare number, since a stray phase would
  // name another image: the hopper's 425 + 3 is the green lamp, 428. The drum turns with the phase
  // of fan 1.
  p.Image(kBinDrumImage + ShownPhase(p.phases.fan[0]), 51, 232);
  // The flame appears only while bit 1 of byte 136 is set, and flickers in step with the drum.
  if (Bit(s, 136, 1)) p.Image(kBinFlameImage + ShownPhase(p.phases.fan[0]), 52, 175);
  p.Image(kBinSpoutImage + ShownPhase(p.phases.fill_rotor), 43, 10);
  p.Image(kBinPipeImage + ShownPhase(p.phases.discharge_rotor), 66, 326);
  p.Image(kBinHopperImage + ShownPhase(p.phases.hopper), 55, 308);
  p.Image(Bit(s, 168, 3) ? kRedLampImage : kGreenLampImage, 118, 80);
  p.Image(Bit(s, 169, 2) ? kRedArrowLampImage : kGreenArrowLampImage, 93, 53);
}

void BinTexts(Painter& p) {
  const Snapshot& s = p.s;
  const int type = McType(s);
  p.Leader(135, 48, 190, 48, look::kRed);
  p.Leader(135, 208, 190, 208, look::kRed);
  p.Text(p.MoistureIn(), {192, 40, 250, 60}, 16, 500, look::kMidGreen);
  p.Text(p.Temperature(Le16Signed(s, 93)), {195, 200, 250, 220}, 16, 500, look::kYellow);
  p.Leader(170, 295, 170, (type == 1 ? 355 : 345) + 1);
  // Teeth start at 295 here, one step lower than on the single-module picture, because this list
  // has no mode line.
  for (int y = 295; y <= (type == 1 ? 355 : 345); y += 10) p.Leader(170, y, 178, y);
  p.Leader(135, 305, 178, 305);
  std::vector<std::pair<Line, Color>> lines = {
      {StateLine(s, p.texts), look::kWhite},
      {StageLine(s, p.texts), look::kRed},
      {MeterRollLine(s, p.texts), look::kWhite},
      {UnloadRateLine(s, p.texts, p.units, UnloadForm::kBin), look::kWhite},
      {TotalLine(s, p.texts, p.units, UnloadForm::kBin), look::kWhite},
      {GrainTemperatureLine(s, p.units), look::kYellow},
  };
  if (type == 1 || type == 5) lines.push_back({MoistureOutLine(s), look::kGreen});
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Line i sits beside the tooth at 295 + 10 * i, so the stage line, second here, again meets
    // the long tooth at 305.
    const int top = 290 + static_cast<int>(i) * 10;
    p.Text(lines[i].first, {180, top, 250, top + 20}, 12, 500, lines[i].second);
  }
  // The low six bits hold the control scheme, and the upper two must be masked off before
  // comparing: 0x45 counts as 5. Schemes 1 and 5 show temperature as the large figure, the others
  // moisture.
  const int scheme = s.Byte(187) & 0x3F;
  if (scheme == 1 || scheme == 5) {
    p.Text(p.LabelledTemperature(kSetpointLabel, Le16Signed(s, 149), "%s %d%cF"),
           {165, 395, 250, 415}, 16, 500, look::kOlive);
    p.Text(look::TemperatureText(Le16Signed(s, 93), p.units, {false, false}), {0, 355, 120, 420},
           60, 800, look::kGreen, draw::kTextRight);
    p.Text(look::UnitText(p.units), {125, 365, 215, 405}, 30, 900, look::kGreen);
  } else {
    p.Text(p.texts(kSetpointLabel) + u" " + Tenths(Be16(s, 199)) + u"%", {165, 395, 250, 415}, 16,
           500, look::kOlive);
    p.Text(Tenths(Be16(s, 189)), {0, 355, 120, 420}, 60, 800, look::kGreen, draw::kTextRight);
    p.Text(u"%", {125, 365, 215, 405}, 25, 900, look::kGreen);
  }
}

// --- Two-module tower ---

void TwoModuleImages(Painter& p) {
  const Snapshot& s = p.s;
  const int code = s.Byte(3);
  p.Image(kTwoModuleTowerImage, 15, 0);
  if (code == 2) {
    p.Logo(true, 60, 65);
  } else {
    p.Logo(false, 175, 65);
  }
  if (code == 3) p.Fan(FanSize::kMedium, 4, 48, 60);
  // The tower's seam is at y = 194, and a fan alone in its module stands midway between the places
  // of a pair. Code 3 has pairs at 60 and 125 above and 245 and 310 below; code 2 has one at 92
  // above the lower pair; code 1 has one in each module, at 92 and 277.
  if (code == 2 || code == 3) p.Fan(FanSize::kMedium, 3, 48, code == 2 ? 92 : 125);
  p.Fan(FanSize::kMedium, 2, 48, code == 1 ? 92 : 245);
  p.Fan(FanSize::kMedium, 1, 48, code == 1 ? 277 : 310);
  p.MovingParts(Tower::kTwo, {63, 12}, {67, 380}, {49, 368}, {91, 368});
}

void TwoModuleTexts(Painter& p) {
  const Snapshot& s = p.s;
  const auto leader = [&p](int x0, int y0, int x1, int y1) { p.ThickLeader(x0, y0, x1, y1); };
  leader(143, 280, 143, 392);
  leader(125, 392, 153, 392);
  leader(105, 20, 153, 20);
  leader(140, 145, 153, 145);
  // Eight teeth, 12 px apart, for the six lines of the table, the grain temperature and the
  // setpoint.
  for (int y = 280; y <= 364; y += 12) leader(143, y, 153, y);

  p.Text(p.MoistureIn(), {155, 12, 255, 32}, 16, 500, look::kMidGreen);
  p.Text(p.DryerTemperatureOrComp(p.ReadingInForce()), {155, 136, 255, 156}, 16, 500,
         look::kMidGreen);
  if (Bit(s, 293, 7)) p.Text(NoticeLine(s, p.texts), {155, 240, 250, 260}, 16, 500, look::kBlue);
  // The order is the order on screen. The loop below counts to 6, so a line added here needs a new
  // limit there and a free tooth.
  const std::pair<Line, Color> lines[] = {
      {ModeLine(s, p.texts), look::kGreen},
      {StateLine(s, p.texts), look::kRed},
      {StageLine(s, p.texts), look::kRed},
      {MeterRollLine(s, p.texts), look::kWhite},
      {UnloadRateLine(s, p.texts, p.units), look::kWhite},
      {TotalLine(s, p.texts, p.units, UnloadForm::kTwoModule), look::kWhite},
  };
  for (int i = 0; i < 6; ++i)
    p.Text(lines[i].first, {155, 272 + 12 * i, 255, 292 + 12 * i}, 16, 500, lines[i].second);
  p.Text(GrainTemperatureLine(s, p.units), {155, 344, 255, 364}, 16, 500, look::kOlive);
  // The temperature form carries no colour of its own and so is drawn in the olive passed below;
  // the moisture form may bring its own.
  const Line setpoint =
      TemperatureRegulation(s)
          ? Line{p.LabelledTemperature(kSetpointLabel, Le16Signed(s, 149), "%s: %d %cF"), {}}
          : MoistureSetpointLine(s, p.texts);
  p.Text(setpoint, {155, 356, 255, 376}, 16, 500, look::kOlive);
  p.Text(MoistureOutLine(s), {155, 376, 255, 406}, 30, 600, look::kGreen);
}

// --- Three-module tower ---

void ThreeModuleImages(Painter& p) {
  const Snapshot& s = p.s;
  const int code = s.Byte(3);
  p.Image(kThreeModuleTowerImage, 25, 0);
  if (code == 3) {
    p.Logo(true, 52, 165);
  } else {
    p.Logo(false, 152, 165);
  }
  struct Placement {
    int code;
    int count;
    int y[6];  // fan/heater 1 first
  };
  // Fan 1 is the lowest, and the modules meet at y = 141 and 262. Code 4 puts a pair in each
  // module; code 3 keeps the pair only in the lowest one. A lone fan stands midway in its module,
  // as (343 + 295) / 2 = 319 for code 2. A code not listed shows no fans.
  static constexpr Placement kPlacements[] = {
      {4, 6, {343, 295, 215, 167, 87, 39}},
      {3, 4, {343, 295, 191, 63}},
      {2, 3, {319, 191, 63}},
  };
  for (const Placement& placement : kPlacements) {
    if (placement.code != code) continue;
    // The count ends the loop because shorter rows are filled up with zeros, which would put fans
    // at the top of the picture.
    for (int n = 1; n <= placement.count; ++n) p.Fan(FanSize::kSmall, n, 46, placement.y[n - 1]);
  }
  p.MovingParts(Tower::kThree, {60, 5}, {62, 395}, {52, 388}, {77, 388});
}

void ThreeModuleTexts(Painter& p) {
  const Snapshot& s = p.s;
  const auto leader = [&p](int x0, int y0, int x1, int y1) { p.ThickLeader(x0, y0, x1, y1); };
  leader(100, 15, 138, 15);
  p.Text(p.MoistureIn(), {142, 0, 242, 40}, 30, 800, look::kMidGreen);
  leader(115, 215, 138, 215);
  p.Text(p.DryerTemperatureOrComp(p.ReadingInForce()), {142, 200, 242, 240}, 30, 800, look::kCyan);
  p.Text(MoistureOutLine(s), {142, 380, 242, 420}, 30, 800, look::kGreen);

  if (TemperatureRegulationThreeModule(s)) {
    // Modes 0 and 1 have one setpoint and mode 3 has a high and a low one, drawn above and below
    // the dryer temperature and joined to its leader at y = 215. Other modes show no setpoint.
    const int mode = s.Byte(8);
    if (mode == 0 || mode == 1) {
      leader(125, 215, 125, 240);
      leader(125, 240, 138, 240);
      p.Text(p.LabelledTemperature(kSetpointLabel, Le16Signed(s, 149), "%s: %d%cF"),
             {145, 230, 245, 250}, 16, 600, look::kYellow);
    } else if (mode == 3) {
      leader(125, 190, 125, 240);
      leader(125, 190, 138, 190);
      leader(125, 240, 138, 240);
      p.Text(p.LabelledTemperature(kHighSetpointLabel, Le16Signed(s, 151), "%s: %d%cF"),
             {145, 180, 245, 200}, 16, 600, look::kYellow);
      p.Text(p.LabelledTemperature(kLowSetpointLabel, Le16Signed(s, 153), "%s: %d%cF"),
             {145, 230, 245, 250}, 16, 600, look::kYellow);
    }
  } else {
    leader(125, 374, 138, 374);
    p.Text(MoistureSetpointLine(s, p.texts), {145, 365, 245, 385}, 16, 800, look::kYellow);
  }
  if (Bit(s, 293, 7)) p.Text(NoticeLine(s, p.texts), {145, 240, 245, 260}, 16, 500, look::kBlue);
  // Unload rate comes before the meter roll here, unlike on the other pictures.
  const std::pair<Line, Color> lines[] = {
      {ModeLine(s, p.texts), look::kGreen},
      {StateLine(s, p.texts), look::kRed},
      {StageLine(s, p.texts), look::kRed},
      {UnloadRateLine(s, p.texts, p.units), look::kWhite},
      {MeterRollLine(s, p.texts), look::kWhite},
      {TotalLine(s, p.texts, p.units), look::kWhite},
      {GrainTemperatureLine(s, p.units), look::kYellow},
  };
  for (int i = 0; i < 7; ++i)
    p.Text(lines[i].first, {145, 260 + 15 * i, 245, 280 + 15 * i}, 16, 500, lines[i].second);
  // Each tooth lies 8 px below the top of its line, give or take a pixel: the tops run 260, 275,
  // 290 and so on to 350. Changing the 15 px pitch above means changing this list.
  for (int y : {268, 283, 298, 313, 327, 344, 358}) leader(125, y, 138, y);
  leader(125, 268, 125, 375);
  leader(125, 347, 125, 395);
  leader(105, 395, 138, 395);
}

void OnPaint(ui::Window window, DryerPictureData& data, Canvas& canvas) {
  shell::ShellState& state = shell::State();
  // One snapshot serves both the picture and the notice test, so the two cannot disagree within a
  // paint.
  const Snapshot s = state.link.status.Snapshot();
  const Texts texts = [](int id) { return lang::GetText(id); };
  PaintDryerPicture(canvas, s, look::PanelUnits(state.link), PhasesOf(state.ticks), texts);
  // The notice is a modal box: the paint only raises it, the window's own
  // handler shows it.
  const bool due =
      ChoosePictureVariant(s) == PictureVariant::kSingleModule && BatchNoticeCondition(s);
  // The notice is raised once each time the condition begins. If successive paints find it off,
  // on, on, off, on, the second and the fifth post a message; the third does not, because the flag
  // is still set.
  if (!due) {
    data.batch_notice_shown = false;
  } else if (!data.batch_notice_shown) {
    // Set at posting, not when the box is shown, so paints that run before or during the box do
    // not post another.
    data.batch_notice_shown = true;
    ui::PostMessage(window, ui::SimpleMessage(static_cast<ui::MessageId>(kMsgBatchNotice)));
  }
}

}  // namespace

PicturePhases PhasesOf(const shell::TickState& ticks) {
  // The values are matched to the fields of PicturePhases by position, so reordering that struct
  // would silently swap the moving parts.
  return {ticks.fan_heater_phase, ticks.phase_a, ticks.phase_b,
          ticks.phase_c,          ticks.phase_d, ticks.phase_e};
}

void PaintDryerPicture(Canvas& canvas, const Snapshot& s, look::Units units,
                       const PicturePhases& phases, const Texts& texts) {
  // Background erasing is turned off in the window procedure, so this fill is what removes the
  // previous picture and its texts.
  canvas.FillRect(canvas.Clip(), look::kBlack);
  Painter p{canvas, s, units, phases, texts};
  switch (ChoosePictureVariant(s)) {
    case PictureVariant::kSingleModule:
      SingleModuleImages(p);
      SingleModuleTexts(p);
      break;
    case PictureVariant::kTwoModule:
      TwoModuleImages(p);
      TwoModuleTexts(p);
      break;
    case PictureVariant::kThreeModule:
      ThreeModuleImages(p);
      ThreeModuleTexts(p);
      break;
    case PictureVariant::kBin:
      BinImages(p);
      BinTexts(p);
      break;
  }
  // Drawn last, in the top left corner, so that it lies over whichever variant was painted.
  if (Bit(s, 188, 7)) p.Image(kTelephoneImage, 0, 0);
}

ui::LResult DryerPictureProc(ui::Window window, DryerPictureData& data,
                             const ui::Message& message) {
  switch (message.id) {
    case ui::MessageId::kPaint:
      // A paint message without a canvas is taken as handled and draws nothing.
      if (message.canvas) OnPaint(window, data, *message.canvas);
      return 0;
    case ui::MessageId::kEraseBackground:
      return 1;  // the paint covers everything; erasing would flicker at 10 Hz
    default:
      // The notice id is a plain number and not a MessageId enumerator, so it is compared here
      // rather than in a case of its own. The box opens without testing the condition again.
      if (static_cast<int>(message.id) == kMsgBatchNotice) {
        ui::MessageBox(window, lang::GetText(kBatchNoticeText), lang::GetText(kBatchNoticeCaption));
        return 0;
      }
      return ui::DefWindowProc(window, message);
  }
}

}  // namespace screens
