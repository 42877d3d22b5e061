/*
 * Lets the operator change two bands around the setpoint and two metering speed offsets on a
 * working copy, which goes to the dryer only on ACCEPT. Serving the dialog reads the scheme and
 * the four offsets once; the buttons then change the copy through the step functions, and the
 * texts and red marks are redrawn. Setpoint and base speed are not edited here: they come from a
 * new status snapshot whenever the values are shown. Stepping, defaults and text building work
 * without a window. The pair being edited is held in a file-wide variable that outlives the
 * dialog.
 */
#include "setup/five_speed_setup.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "lang/string_table.h"
#include "link/setting_editor.h"
#include "link/status_frame.h"
#include "platform/draw/canvas.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "platform/utf.h"
#include "setup/commit_change.h"
#include "setup/dialog_items.h"
#include "setup/dialog_place.h"
#include "setup/dialog_texts.h"
#include "shell/shell_state.h"

namespace setup {

namespace ui = platform::ui;
namespace f = dryer_link;

namespace {

enum Control : int {
  kBandGroup = 1276,
  kSpeedGroup = 1444,
  kBandInc = 1242,
  kBandDec = 2,
  kSpeedInc = 1243,
  kSpeedDec = 3,
  kSelect = 1244,
  kDefaults = 1246,
  kAccept = 1245,
};

// Rows top to bottom: positive outer, positive inner, setpoint, negative
// inner, negative outer.
constexpr std::array<int, 5> kRowLabels = {1448, 1449, 1452, 1450, 1451};
// Listed in the same top to bottom order as `kRowLabels`, so one row index finds a row's label and
// its fields; the ids themselves follow no such order.
constexpr std::array<int, 5> kBandFields = {1151, 1152, 1153, 1154, 1155};
constexpr std::array<int, 5> kOffsetFields = {1150, 1149, 1148, 1147, 1146};
// One entry fewer than there are rows, because the setpoint row has no separate actual speed.
constexpr std::array<int, 4> kActualFields = {1160, 1159, 1158, 1156};

// Top of a row's fields in dialog units; the label sits in the middle of it.
constexpr int RowTop(int row) {
  // Rows 0 to 4 start at 34, 59, 84, 109 and 134.
  return 34 + row * 25;
}
constexpr int kLabelTop = 3;  // a shorter label than the fields, inside the red mark
constexpr int kLabelHeight = 8;
constexpr int kFieldHeight = 13;

// The red marks of the selected rows, in pixels of the client area.
constexpr platform::draw::Color kSelectionRed{250, 0, 0};
constexpr int kSelectionPen = 3;
// Fixed pixels, unlike the dialog units of the template; only the vertical position is converted
// from the row.
constexpr int kSelectionLeft = 155;
constexpr int kSelectionRight = 412;
constexpr int kSelectionHeight = 20;

constexpr int kCaptionString = 395;
constexpr int kMoistureGroupString = 38;
constexpr int kTemperatureGroupString = 39;
// Pairs of control and string table number that replace the template's built-in texts.
// `kBandGroup` is not among them because its title depends on the scheme.
constexpr std::array<ItemText, 15> kTexts = {{{kSpeedGroup, 396},
                                              {1448, 399},
                                              {1449, 400},
                                              {1452, 401},
                                              {1450, 402},
                                              {1451, 403},
                                              {1445, 397},
                                              {1446, 397},
                                              {1447, 398},
                                              {kBandInc, 8},
                                              {kBandDec, 9},
                                              {kSpeedInc, 8},
                                              {kSpeedDec, 9},
                                              {kSelect, 404},
                                              {kDefaults, 405}}};
constexpr ItemText kAcceptText{kAccept, 4};

// Bounds kept by INC and DEC.
constexpr int kOuterBandMax[2] = {5, 30};  // temperature, moisture
// Indexed like the maximum, 0 for temperature in whole degrees and 1 for moisture in tenths of a
// percent: the outer moisture band runs from 0.3 to 3.0 %.
constexpr int kOuterBandMin[2] = {2, 3};
constexpr int kInnerBandMax[2] = {2, 6};
constexpr int kBandMin = 1;
// The speed limits are the same in both schemes and count in tens of the displayed figure, so 30
// is shown as 300.
constexpr int kOuterSpeedMax = 30;
constexpr int kOuterSpeedMin = 3;
constexpr int kInnerSpeedMax = 10;
constexpr int kSpeedMin = 1;

// Kept outside `FiveSpeedData`, so a reopened dialog goes on with the pair selected last.
FiveSpeedSelection g_selection = FiveSpeedSelection::kOuter;

// Built on the first call and shared by later ones, so nothing that depends on the scheme or the
// language may be fixed in here.
const ui::DialogTemplate& FiveSpeedTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kFiveSpeedTemplate;
    d.caption = u"BRACKETED 5 SPEED MOISTURE CONTROL SETUP - 23";
    d.width = 325;
    d.height = 214;
    d.items = {
        GroupBox(u"", kBandGroup, 7, 7, 78, 154),
        GroupBox(u"METERING SPEED", kSpeedGroup, 239, 7, 78, 154),
        Label(u"Offset", 1445, 15, 20, 62, 9, ui::kStaticCenter),
        Label(u"Offset", 1446, 244, 20, 34, 9, ui::kStaticCenter),
        Label(u"Actual", 1447, 279, 20, 34, 9, ui::kStaticCenter),
        PushButton(u"INC", kBandInc, 7, 166, 38, 20),
        PushButton(u"DEC", kBandDec, 47, 166, 38, 20),
        PushButton(u"INC", kSpeedInc, 239, 166, 38, 20),
        PushButton(u"DEC", kSpeedDec, 279, 166, 38, 20),
        PushButton(u"SELECT", kSelect, 125, 166, 75, 20),
        PushButton(u"SELECT DEFAULTS", kDefaults, 7, 190, 110, 18),
        PushButton(u"ACCEPT / EXIT", kAccept, 207, 190, 110, 18),
    };
    constexpr std::array<const char16_t*, 5> labels = {
        u"POSITIVE OUTER LIMIT", u"POSITIVE INNER LIMIT", u"SETPOINT", u"NEGATIVE INNER LIMIT",
        u"NEGATIVE OUTER LIMIT"};
    for (int row = 0; row < 5; ++row) {
      const int y = RowTop(row);
      d.items.push_back(Label(labels[row], kRowLabels[row], 92, y + kLabelTop, 140, kLabelHeight,
                              ui::kStaticCenter));
      d.items.push_back(ValueField(kBandFields[row], 15, y, 62, kFieldHeight));
      if (row == 2) {
        // A single field spans both columns here: 244 + 69 ends at 313, the same edge as 280 + 33
        // in the other rows.
        d.items.push_back(ValueField(kOffsetFields[row], 244, y, 69, kFieldHeight));
      } else {
        d.items.push_back(ValueField(kOffsetFields[row], 244, y, 33, kFieldHeight));
        d.items.push_back(
            ValueField(kActualFields[row < 2 ? row : row - 1], 280, y, 33, kFieldHeight));
      }
    }
    return d;
  }();
  return t;
}

// A pattern with one number simply ignores `b`, which the printf rules allow. Text longer than 31
// characters would be cut.
std::string Format(const char* pattern, int a, int b = 0) {
  char text[32];
  std::snprintf(text, sizeof text, pattern, a, b);
  return text;
}

struct FiveSpeedData {
  FiveSpeedOffsets offsets;
  // Set once at opening; the buttons change only the offsets.
  bool moisture = true;
};

void ShowValues(ui::Window dialog, const FiveSpeedData& data) {
  const f::StatusSnapshot s = shell::State().link.status.Snapshot();
  // The unit follows the scheme, tenths of a percent or whole degrees, and `FiveSpeedTexts` must
  // get the same `moisture` flag to format it correctly.
  const int setpoint =
      static_cast<int>(data.moisture ? s.Value(f::kMoistureSp) : s.Value(f::kTempSp));
  // Entries 0 to 3 of `kMcStatus` are the offsets themselves; entry 4 is the speed at the setpoint
  // to which they are applied.
  const FiveSpeedRows rows = FiveSpeedTexts(data.offsets, data.moisture, setpoint,
                                            s.Byte(f::kMcStatus, 4), s.Byte(f::kMrSpeedMed));
  for (int row = 0; row < 5; ++row) {
    ui::SetItemText(dialog, kBandFields[row], platform::Utf8ToUtf16(rows.band[row]));
    ui::SetItemText(dialog, kOffsetFields[row], platform::Utf8ToUtf16(rows.offset[row]));
  }
  for (int i = 0; i < 4; ++i) {
    ui::SetItemText(dialog, kActualFields[i], platform::Utf8ToUtf16(rows.actual[i]));
  }
}

// The two rows being edited (outer or inner, above and below the setpoint)
// framed in red around their labels, so the operator sees what INC and DEC
// will move before pressing them.
void PaintSelection(platform::draw::Canvas& canvas) {
  namespace draw = platform::draw;
  const std::array<int, 2> rows = g_selection == FiveSpeedSelection::kOuter
                                      ? std::array<int, 2>{0, 4}
                                      : std::array<int, 2>{1, 3};
  for (const int row : rows) {
    // Both edges are converted to pixels before averaging, and the mark then reaches 10 pixels
    // above and below the middle of the fields.
    const int middle = (ui::DialogUnitsToPixels(RowTop(row)) +
                        ui::DialogUnitsToPixels(RowTop(row) + kFieldHeight)) /
                       2;
    const int top = middle - kSelectionHeight / 2;
    canvas.Rectangle({kSelectionLeft, top, kSelectionRight, top + kSelectionHeight},
                     {kSelectionRed, kSelectionPen}, draw::kNoBrush);
  }
}

// Runs at opening and again on each paint message; the values and the title of the band group are
// not touched here.
void ShowTexts(ui::Window dialog) {
  SetItemTexts(dialog, kCaptionString, kTexts);
  SetItemString(dialog, kAcceptText.control, kAcceptText.string);
}

// Only ACCEPT sends: each of the four offsets that differs from the
// dryer's, or whose earlier request is still on its way.
void Commit(const FiveSpeedOffsets& o) {
  f::LinkState& link = shell::State().link;
  // This order must match the indexes 0 to 3 that `ServeFiveSpeedSetup` reads, or an offset would
  // be written to another one's place.
  const std::array<int, 4> values = {o.outer_band, o.inner_band, o.outer_speed, o.inner_speed};
  for (int i = 0; i < 4; ++i) CommitIfChanged(link, f::kMcStatus, values[i], i);
}

// Editing buttons leave the switch and share the redraw at the end. ACCEPT returns early because
// the dialog has ended, and an unknown control is reported as not handled.
bool OnCommand(ui::Window dialog, FiveSpeedData& data, int control) {
  switch (control) {
    case kBandInc:
    case kBandDec:
      StepBand(data.offsets, g_selection, data.moisture, control == kBandInc);
      break;
    case kSpeedInc:
    case kSpeedDec:
      StepSpeed(data.offsets, g_selection, control == kSpeedInc);
      break;
    case kSelect:
      g_selection = g_selection == FiveSpeedSelection::kOuter ? FiveSpeedSelection::kInner
                                                              : FiveSpeedSelection::kOuter;
      break;
    case kDefaults:
      // Replaces all four offsets in the copy, whichever pair is selected.
      data.offsets = FiveSpeedDefaults(data.moisture);
      break;
    case kAccept:
      Commit(data.offsets);
      ui::EndDialog(dialog, kAccept);
      return true;
    default:
      return false;
  }
  ShowValues(dialog, data);
  // The red marks are drawn only while painting, so SELECT would leave them on the old rows
  // without this.
  ui::InvalidateWindow(dialog);
  return true;
}

}  // namespace

bool IsMoistureScheme(std::uint8_t mc_state) {
  // Higher bits are ignored: 0x0C still counts as moisture, while 5 does not.
  return (mc_state & 0x07) == 4;
}

// The inner band may reach the outer one but not pass it: from 3 and 3 in the moisture scheme,
// neither DEC on the outer nor INC on the inner does anything.
void StepBand(FiveSpeedOffsets& o, FiveSpeedSelection s, bool moisture, bool up) {
  const int scheme = moisture ? 1 : 0;
  if (s == FiveSpeedSelection::kOuter) {
    if (up && o.outer_band < kOuterBandMax[scheme]) ++o.outer_band;
    // In the temperature scheme, an outer band of 3 over an inner band of 1 steps down to 2 and
    // stays there, held by the minimum.
    if (!up && o.outer_band > o.inner_band && o.outer_band > kOuterBandMin[scheme]) --o.outer_band;
  } else {
    if (up && o.inner_band < o.outer_band && o.inner_band < kInnerBandMax[scheme]) ++o.inner_band;
    if (!up && o.inner_band > kBandMin) --o.inner_band;
  }
}

void StepSpeed(FiveSpeedOffsets& o, FiveSpeedSelection s, bool up) {
  if (s == FiveSpeedSelection::kOuter) {
    if (up && o.outer_speed < kOuterSpeedMax) ++o.outer_speed;
    // The outer speed stops one above the inner: with an inner speed of 5 it goes down to 6 and no
    // further.
    if (!up && o.outer_speed > o.inner_speed + 1 && o.outer_speed > kOuterSpeedMin) {
      --o.outer_speed;
    }
  } else {
    // The inner speed may end one above the outer speed: the test is made
    // before the step.
    if (up && o.inner_speed <= o.outer_speed && o.inner_speed < kInnerSpeedMax) ++o.inner_speed;
    if (!up && o.inner_speed > kSpeedMin) --o.inner_speed;
  }
}

FiveSpeedOffsets FiveSpeedDefaults(bool moisture) {
  // Shown as 0.6 and 0.3 % for moisture or 3 and 1 °F for temperature, with speed offsets of 60
  // and 30 in both schemes.
  return moisture ? FiveSpeedOffsets{6, 3, 6, 3} : FiveSpeedOffsets{3, 1, 6, 3};
}

FiveSpeedRows FiveSpeedTexts(const FiveSpeedOffsets& o, bool moisture, int setpoint, int base,
                             int medium) {
  FiveSpeedRows r;
  const std::array<int, 5> bands = {o.outer_band, o.inner_band, 0, o.inner_band, o.outer_band};
  for (int row = 0; row < 5; ++row) {
    if (row == 2) continue;
    const char sign = row < 2 ? '+' : '-';
    // Moisture bands are split into whole percent and tenths, so 6 becomes "+0.6 %" above the
    // setpoint and "-0.6 %" below it.
    r.band[row] = moisture ? Format(sign == '+' ? "+%01d.%d %%" : "-%01d.%d %%", bands[row] / 10,
                                    bands[row] % 10)
                           : Format(sign == '+' ? "+%01d" : "-%01d", bands[row]) + " \u00B0F";
  }
  r.band[2] = moisture ? Format("%d.%d %%", setpoint / 10, setpoint % 10)
                       : Format("%d", setpoint) + " \u00B0F";
  // A higher moisture slows the dryer, a higher temperature speeds it up:
  // the upper rows subtract in the moisture scheme and add in the other.
  const std::array<int, 4> speeds = {o.outer_speed, o.inner_speed, o.inner_speed, o.outer_speed};
  const std::array<int, 4> rows = {0, 1, 3, 4};
  for (int i = 0; i < 4; ++i) {
    // With a base of 50 and an outer speed of 6, the top row of the moisture scheme shows -60 and
    // 440, the bottom row +60 and 560. The temperature scheme swaps the two rows.
    const bool slower = (i < 2) == moisture;
    const int speed = speeds[i];
    int actual = slower ? base - speed : base + speed;
    // On the slowing side, an offset larger than `medium` is shown as an actual speed of 0.
    if (slower && speed > medium) actual = 0;
    r.offset[rows[i]] = Format(slower ? "-%d" : "+%d", speed * 10);
    r.actual[i] = Format("%d", actual * 10);
  }
  r.offset[2] = Format("%d", base * 10);
  return r;
}

void ResetFiveSpeedSelection() {
  g_selection = FiveSpeedSelection::kOuter;
}

int ServeFiveSpeedSetup(const shell::DialogRequest& request) {
  f::LinkState& link = shell::State().link;
  FiveSpeedData data;
  // The scheme the continuous flow setup chose, still on its way or as
  // the dryer runs it.
  RefreshRequested(link, f::kMcState);
  data.moisture = IsMoistureScheme(static_cast<std::uint8_t>(f::StartValue(link, f::kMcState)));
  data.offsets = {static_cast<int>(f::StartValue(link, f::kMcStatus, 0)),
                  static_cast<int>(f::StartValue(link, f::kMcStatus, 1)),
                  static_cast<int>(f::StartValue(link, f::kMcStatus, 2)),
                  static_cast<int>(f::StartValue(link, f::kMcStatus, 3))};
  // The handler refers to `data` on this stack frame, which works because the call is modal and
  // returns only once the dialog has ended.
  return ui::DialogBox(
      FiveSpeedTemplate(), request.owner, [&data](ui::Window d, const ui::Message& m) {
        switch (m.id) {
          case ui::MessageId::kInitDialog:
            PlaceAboveCentre(d);
            ShowTexts(d);
            SetItemString(d, kBandGroup,
                          data.moisture ? kMoistureGroupString : kTemperatureGroupString);
            ShowValues(d, data);
            return true;
          case ui::MessageId::kPaint:
            ShowTexts(d);
            if (m.canvas) PaintSelection(*m.canvas);
            return true;
          case ui::MessageId::kCommand:
            return OnCommand(d, data, m.param1);
          default:
            return false;
        }
      });
}

}  // namespace setup
