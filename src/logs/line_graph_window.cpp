/*
 * Paints the moisture and temperature view from the dryer's latest status. PaintView draws the
 * frame, unit signs, labels, setpoint and control line, while the two large figures are
 * owner-drawn buttons filled in by DrawButton. ViewData holds the two selections and is shared by
 * both paths, so a change of selection has to repaint the labels as well as the figure. The two
 * buttons change their selection at different moments: moisture while it is drawn pressed,
 * temperature on the click.
 */
#include "logs/line_graph_window.h"

#include <array>
#include <string>

#include "link/status_frame.h"
#include "logs/child_controls.h"
#include "logs/log_text.h"
#include "look/palette.h"
#include "look/text.h"
#include "platform/draw/canvas.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "shell/log_records.h"
#include "shell/shell_state.h"

namespace logs {

namespace ui = platform::ui;
namespace draw = platform::draw;
namespace f = dryer_link;
using draw::Color;
using draw::Rect;

namespace {

constexpr Color kMoistureColor{100, 250, 250};
constexpr Color kMoistureLabel{80, 200, 200};
constexpr Color kMcGreen{0, 255, 0};
// Both buttons start just right of the vertical line at x 52 and end where the unit signs begin,
// at x 170 for % and 162 for °F. DrawFigure blackens its whole button, so a wider one would cover
// the sign.
constexpr Rect kMoistureButtonRect = Rect::FromSize(53, 0, 117, 65);
constexpr Rect kTempButtonRect = Rect::FromSize(53, 76, 107, 59);
// Encloses the three temperature labels, which lie between y 80 and 135, so a new selection can
// repaint them without the rest of the window.
constexpr Rect kTempLabelArea{0, 80, 50, 135};

// The values are also the order in which touches step through the temperatures. DrawTempLabels
// compares with the bare numbers 0, 1 and 2, so keep the two in step.
enum class TempView : int { kDryer, kGrainIn, kGrainOut };

// What the view shows: moisture in or out, which temperature.
struct ViewData {
  int moisture_view = 0;  // 0 in, 1 out
  int temp_view = 0;      // TempView
};

// Takes one copy of the link's status. Callers fetch it once per drawing and read their values
// from that copy.
f::StatusSnapshot Status() {
  return shell::State().link.status.Snapshot();
}

// The moisture-control line by scheme: manual, automatic, and the text when
// bits 1-2 of byte 179 are both clear (the scheme alone, in green).
struct McLine {
  int scheme;
  const char16_t* manual;
  const char16_t* automatic;
  const char16_t* plain;
};
constexpr std::array<McLine, 3> kMcLines = {{
    {f::kSchemeBasic, u"BASIC MC : MANUAL", u"BASIC MC : AUTO : 2SP", u"BASIC MC"},
    {f::kSchemeThreeSpeed, u"3-SPEED MC : MANUAL", u"3-SPEED MC : AUTO", u"3-SPEED MC"},
    {f::kSchemeAdvanced, u"ADVANCED MC : MANUAL", u"ADVANCED MC : AUTO", u"ADVANCED MC"},
}};

// Starts from the red "no selection" text, which stays when the scheme matches no entry of
// kMcLines. For a matching scheme, clear unload switches give the plain text in green; otherwise
// the automatic bit picks between two texts in blue.
void DrawMcLine(draw::Canvas& c, const f::StatusSnapshot& s) {
  const std::uint8_t mc = s.Byte(f::kMcState);
  const bool switches_clear = (s.Byte(f::kDioSwitches, f::kSwitchByte179) &
                               (f::kSwitchUnload1Speed | f::kSwitchUnload2Speed)) == 0;
  std::u16string text = u"NO MC SELECTED";
  Color color = look::kRed;
  for (const McLine& line : kMcLines) {
    if (f::McScheme(mc) != line.scheme) continue;
    if (switches_clear) {
      text = line.plain;
      color = kMcGreen;
    } else {
      const bool automatic = (mc & f::kMcAutomatic) != 0;
      text = automatic ? line.automatic : line.manual;
      // The basic scheme has two automatic texts but the table has room for one, so the 1SP text
      // is put in here.
      if (automatic && line.scheme == f::kSchemeBasic && (mc & f::kMcTwoSpeeds) != 0) {
        text = u"BASIC MC : AUTO : 1SP";
      }
      color = look::kBlue;
    }
  }
  look::WriteLine(c, look::DefaultFace(22, 500), text, {0, 145, 235, 170}, color,
                  draw::kTextCenter | draw::kTextVCenter);
}

// A label: black on its band when selected, else in its colour.
struct LabelLook {
  Color text;
  Color band;
};
constexpr LabelLook kMoistureLabels{kMoistureLabel, kMoistureLabel};
constexpr LabelLook kTempLabels{look::kOlive, look::kYellow};

// The selected label gets an opaque band behind black text; the others are drawn transparent,
// straight on the black background.
void DrawLabel(draw::Canvas& c, std::u16string_view text, const Rect& box, LabelLook style,
               bool selected) {
  const draw::Font font = look::DefaultFace(14, 500);
  const unsigned align = draw::kTextCenter | draw::kTextVCenter | draw::kTextSingleLine;
  if (selected) {
    draw::DrawText(c, font, text, box, align, {look::kBlack, true, style.band});
  } else {
    draw::DrawText(c, font, text, box, align, {style.text, false, {}});
  }
}

void DrawTempLabels(draw::Canvas& c, const ViewData& view) {
  DrawLabel(c, u"   IN   ", {0, 80, 50, 95}, kTempLabels, view.temp_view == 1);
  DrawLabel(c, u"  OUT  ", {0, 100, 50, 115}, kTempLabels, view.temp_view == 2);
  DrawLabel(c, u" DRYER ", {0, 120, 50, 135}, kTempLabels, view.temp_view == 0);
}

// The black fill has to come first, since everything after it is drawn on top. The setpoint
// depends on the scheme: advanced shows one beside the moisture figure, basic shows one beside the
// temperature, and other schemes show none.
void PaintView(const ViewData& view, draw::Canvas& c) {
  const f::StatusSnapshot s = Status();
  c.FillRect({0, 0, 240, 205}, look::kBlack);
  const draw::Pen grey{look::kLineGrey};
  c.Line({235, 0}, {235, 190}, grey);
  c.Line({0, 75}, {235, 75}, grey);
  c.Line({0, 140}, {235, 140}, grey);
  for (int x : {200, 52}) {
    c.Line({x, 5}, {x, 70}, grey);
    c.Line({x, 80}, {x, 135}, grey);
  }
  const unsigned centre = draw::kTextCenter | draw::kTextVCenter;
  const draw::Font big = look::DefaultFace(35, 900);
  look::WriteLine(c, big, u"%", {170, 0, 200, 40}, kMoistureColor, centre);
  look::WriteLine(c, big, u"°F", {162, 76, 200, 110}, look::kYellow, centre);
  DrawMcLine(c, s);

  const int scheme = f::McScheme(s.Byte(f::kMcState));
  const draw::Font small = look::DefaultFace(14, 200);
  if (scheme == f::kSchemeAdvanced) {
    const int sp = static_cast<int>(s.Value(f::kMoistureSp));
    look::WriteLine(c, small, u"SP", {198, 25, 235, 45}, kMoistureLabel, centre);
    // The setpoint is held in tenths, so 155 is shown as 15.5.
    look::WriteLine(c, small, Format("%d.%01d", sp / 10, sp % 10), {197, 40, 235, 60},
                    kMoistureLabel, centre);
  }
  DrawLabel(c, u"   IN   ", {0, 10, 50, 40}, kMoistureLabels, view.moisture_view == 0);
  DrawLabel(c, u"  OUT  ", {0, 50, 50, 80}, kMoistureLabels, view.moisture_view == 1);
  if (scheme == f::kSchemeBasic) {
    look::WriteLine(c, small, u"SP", {200, 95, 235, 115}, look::kOlive, centre);
    look::WriteLine(c, small, Format("%d", static_cast<int>(s.Value(f::kTempSp))),
                    {197, 110, 235, 130}, look::kOlive, centre);
  }
  DrawTempLabels(c, view);
}

// Blackens the whole button before writing, so digits of the previous value do not remain. The
// text is right-aligned and the last digit stays beside the unit sign.
void DrawFigure(const ui::DrawItem& item, const std::u16string& text, Color color) {
  item.canvas->FillRect(item.rect, look::kBlack);
  look::WriteLine(*item.canvas, look::DefaultFace(70, 900), text, item.rect, color,
                  draw::kTextRight | draw::kTextVCenter);
}

void DrawButton(ViewData& view, const ui::DrawItem& item) {
  // DrawFigure uses the canvas without a check of its own, so a missing one has to end the drawing
  // here.
  if (!item.canvas) return;
  const f::StatusSnapshot s = Status();
  if (item.control_id == kMoistureViewButton) {
    if (item.pressed) {
      // Flips between 0 and 1. Nothing is drawn in the pressed state; the new figure appears with
      // the repaint.
      view.moisture_view ^= 1;  // the click that follows repaints the window
      return;
    }
    const int tenths =
        static_cast<int>(s.Value(view.moisture_view == 0 ? f::kMoistureIn : f::kMoistureOut));
    DrawFigure(item, Format("%d.%01d", tenths / 10, tenths % 10), kMoistureColor);
    return;
  }
  int degrees = shell::DryerTemperatureInForce(s);
  if (view.temp_view == static_cast<int>(TempView::kGrainIn)) {
    // Grain temperatures come in tenths and lose the fraction: 1257 shows as 125. The dryer
    // temperature above is used without this division.
    degrees = static_cast<int>(s.Value(f::kGrainTempIn)) / 10;
  } else if (view.temp_view == static_cast<int>(TempView::kGrainOut)) {
    degrees = static_cast<int>(s.Value(f::kGrainTempOut)) / 10;
  }
  DrawFigure(item, Format("%d", degrees), look::kYellow);
}

// Owner-drawn, so the button's look comes entirely from DrawButton through the kDrawItem message.
void CreateButton(ui::Window view, int id, const Rect& rect, const char16_t* name) {
  CreateChild(view, ui::kButtonClass, name, rect,
              std::uint32_t{ui::kStyleVisible} | ui::kButtonOwnerDraw, id);
}

ui::LResult ViewProc(ui::Window window, ViewData& view, const ui::Message& m) {
  switch (m.id) {
    case ui::MessageId::kCreate:
      CreateButton(window, kMoistureViewButton, kMoistureButtonRect,
                   u"MOISTURE_VIEW_SELECT_BUTTON");
      CreateButton(window, kGrainTempButton, kTempButtonRect, u"GRAIN_TEMP_SELECT_BUTTON");
      return 0;
    case ui::MessageId::kEraseBackground:
      // PaintView fills the background itself, so erasing it first would just add flicker.
      return 1;
    case ui::MessageId::kPaint:
      if (m.canvas) PaintView(view, *m.canvas);
      return 0;
    case ui::MessageId::kDrawItem:
      if (m.draw_item) DrawButton(view, *m.draw_item);
      return 1;
    case ui::MessageId::kCommand:
      // The selection was already flipped in DrawButton, so just a repaint is due here. Flipping
      // it again would undo the touch.
      if (m.param1 == kMoistureViewButton) ui::InvalidateWindow(window, true, true);
      if (m.param1 == kGrainTempButton) {
        // Steps from dryer to grain in to grain out and back to dryer. The label area and the
        // button are invalidated, and the rest of the window stays as painted.
        view.temp_view = (view.temp_view + 1) % 3;
        ui::InvalidateRect(window, kTempLabelArea, true);
        ui::InvalidateWindow(ui::GetControl(window, kGrainTempButton), true);
      }
      return 0;
    default:
      return ui::DefWindowProc(window, m);
  }
}

}  // namespace

ui::LResult LineGraphWindowProc(ui::Window window, const ui::Message& message) {
  return ui::ServeWithData<ViewData, ViewProc>(window, message);
}

}  // namespace logs
