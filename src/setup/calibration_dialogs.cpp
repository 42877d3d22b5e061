/*
 * Runs the sensor calibration, unload bushels and time/date dialogs, each as a template function
 * plus a dialog object handed to RunDialog. The object's rules member holds or reaches the values
 * being edited; Paint shows them and Command turns button ids into steps on them. Sensor offsets
 * and the bushel multiplier go to the dryer on ACCEPT, while ACCEPT in the time dialog sets the
 * program's clock. Zeroing the bushel total is the exception: it is committed as soon as the
 * operator confirms it.
 */
#include "setup/calibration_dialogs.h"

#include <array>
#include <string>

#include "lang/help_button.h"
#include "lang/string_table.h"
#include "link/status_frame.h"
#include "look/palette.h"
#include "look/text.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/system_colors.h"
#include "platform/ui/window.h"
#include "platform/utf.h"
#include "setup/calibration_rules.h"
#include "setup/dialog_texts.h"
#include "setup/setup_dialog.h"
#include "shell/screen_windows.h"
#include "shell/shell_state.h"

namespace setup {

namespace ui = platform::ui;
namespace draw = platform::draw;
namespace f = dryer_link;

namespace {

// For text built here as a byte string, mostly numbers; strings from the table are already UTF-16
// and go to SetItemText directly.
void SetText(ui::Window dialog, int id, const std::string& text) {
  ui::SetItemText(dialog, id, platform::Utf8ToUtf16(text));
}

// ---------------------------------------------------------------------------
// Moisture sensor calibration (223).

struct OffsetRow {
  // One row joins an offset to its label, value field and two step buttons. The order of the rows
  // is the order on screen, while the offset itself is found through `offset`, not through the
  // row's place.
  SensorOffset offset;
  int field;
  int label;
  int label_text;
  int up;
  int down;
};
constexpr std::array<OffsetRow, kSensorOffsetCount> kOffsetRows = {{
    {SensorOffset::kWetMoisture, 1146, 1371, 40, 1149, 1150},
    {SensorOffset::kDryMoisture, 1148, 1372, 41, 1045, 1046},
    {SensorOffset::kWetTemperature, 1156, 1373, 42, 1154, 1155},
    {SensorOffset::kDryTemperature, 1153, 1374, 43, 1047, 1048},
}};
constexpr int kCalibrationHelp = 1151;
constexpr int kCalibrationAccept = 1147;

const ui::DialogTemplate& CalibrationTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kCalibrationTemplate;
    d.caption = u" MOISTURE SENSOR CALIBRATION - 13";
    d.width = 280;
    d.height = 183;
    for (int i = 0; i < kSensorOffsetCount; ++i) {
      const OffsetRow& r = kOffsetRows[i];
      // Rows start at 4, 38, 72 and 106. The last one ends at 136, which leaves room for the
      // buttons at 148.
      const int y = 4 + i * 34;
      d.items.push_back(Text(r.label, 190, y, 86, 10));
      // The arrows come from the template and are the same in all languages, so Paint sets no text
      // for them.
      d.items.push_back(Button(r.down, 190, y + 12, 26, 18, 0, u"<<<"));
      d.items.push_back(Text(r.field, 220, y + 15, 28, 12));
      d.items.push_back(Button(r.up, 250, y + 12, 26, 18, 0, u">>>"));
    }
    d.items.push_back(Button(kCalibrationHelp, 10, 148, 80, 28));
    d.items.push_back(Button(kCalibrationAccept, 190, 148, 86, 28));
    return d;
  }();
  return t;
}

// Shows live readings painted on the left and editable offsets in controls on the right. The
// readings come from the status copy and the offsets from the request slots, so stepping an offset
// does not alter the reading beside it.
struct CalibrationDialog {
  static constexpr bool kOnlyButtonsClose = true;  // there is no cancel: only ACCEPT closes it
  SensorCalibration calibration{shell::State().link};
  // A member, so the tracking object lasts exactly as long as the dialog object.
  shell::TrackedScreen tracked{f::Screen::kSensorCalibration};

  // The tracker is made before there is a window, so it gets the window here.
  void Open(ui::Window dialog) { tracked.Opened(dialog); }

  // Shared by Paint and Command, so a step can refresh its one field without repainting the
  // picture.
  void ShowOffset(ui::Window dialog, const OffsetRow& r) {
    SetText(dialog, r.field, OffsetText(calibration.Offset(r.offset)));
  }

  void Paint(ui::Window dialog, draw::Canvas& canvas) {
    static constexpr ItemText kTexts[] = {{1371, 40},
                                          {1372, 41},
                                          {1373, 42},
                                          {1374, 43},
                                          {kCalibrationHelp, 3},
                                          {kCalibrationAccept, 4}};
    SetItemTexts(dialog, 35, kTexts);
    for (const OffsetRow& r : kOffsetRows) ShowOffset(dialog, r);
    const draw::Rect client = ui::GetClientRect(dialog);
    draw::Surface picture(client.Width(), client.Height(), ui::kSystemFace);
    draw::Canvas c(picture);
    // Taken once per paint, so all four readings come from the same status.
    const f::StatusSnapshot s = shell::State().link.status.Snapshot();
    const draw::Font font = look::Tahoma(16, 500);
    // Writes one line, 25 pixels high and 5 from the left edge; the callers below choose only
    // text, top and colour.
    const auto line = [&](const std::u16string& text, int top, draw::Color color) {
      look::WriteLine(c, font, text, {5, top, 325, top + 25}, color);
    };
    // Readings as unsigned tenths; the nodes report them in degrees F.
    const auto readings = [&](int top, f::Field moisture, f::Field temperature) {
      // A moisture of 153 tenths reads "15.3 %". The width of 2 pads a whole part below ten, so 87
      // gives " 8.7 %".
      line(lang::GetText(38) + u":  " +
               platform::Utf8ToUtf16(TenthsText(static_cast<int>(s.Value(moisture)), 2) + " %"),
           top, look::kNavy);
      // The temperature goes one line below the moisture, 25 pixels further down.
      line(lang::GetText(39) + u": " +
               platform::Utf8ToUtf16(TenthsText(static_cast<int>(s.Value(temperature))) + " F"),
           top + 25, look::kNavy);
    };
    // Each block is a heading with two readings under it: the first at 0, 25 and 50, the second at
    // 130, 155 and 180.
    line(lang::GetText(36), 0, look::kBlack);
    readings(25, f::kMoistureIn, f::kGrainTempIn);
    line(lang::GetText(37), 130, look::kBlack);
    readings(155, f::kMoistureOut, f::kGrainTempOut);
    // The picture reaches the window only when complete, so no half-drawn state is seen.
    canvas.Blit({0, 0}, picture);
  }

  void Command(ui::Window dialog, int id) {
    if (id == kCalibrationHelp) {
      lang::ShowHelpText(dialog, "MoistSensorCalibHelp.txt");
      return;
    }
    if (id == kCalibrationAccept) {
      // Sends the changed offsets before the dialog ends; the steps before this only wrote to the
      // request slots.
      calibration.Accept();
      ui::EndDialog(dialog, id);
      return;
    }
    for (const OffsetRow& r : kOffsetRows) {
      if (id == r.up || id == r.down) {
        // An offset is kept in tenths, so one press moves it by 0.1. Step also holds it within its
        // limits, so pressing on at a limit shows the same value again.
        calibration.Step(r.offset, id == r.up ? 1 : -1);
        ShowOffset(dialog, r);
      }
    }
  }
};

// ---------------------------------------------------------------------------
// Unload bushels setup (226).

constexpr int kMultiplierGroup = 1377, kTotalGroup = 1378;
// Control ids are unique only within one dialog: 1147 is the total here but ACCEPT in the
// calibration dialog.
constexpr int kMultiplierField = 1146, kTotalField = 1147;
constexpr int kBushelsIncrease = 1171, kBushelsDecrease = 1172, kBushelsAccept = 1173;
constexpr int kBushelsClear = 1174, kBushelsHelp = 1175;

const ui::DialogTemplate& BushelsTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kBushelsTemplate;
    d.caption = u" UNLOAD BUSHELS SETUP SCREEN - 17";
    d.width = 186;
    d.height = 159;
    d.items = {
        Group(kMultiplierGroup, u"", 5, 4, 176, 58), Text(kMultiplierField, 12, 26, 60, 14),
        Button(kBushelsIncrease, 80, 14, 96, 20),    Button(kBushelsDecrease, 80, 37, 96, 20),
        Group(kTotalGroup, u"", 5, 66, 176, 44),     Text(kTotalField, 12, 84, 80, 14),
        Button(kBushelsClear, 100, 79, 76, 22),      Button(kBushelsHelp, 5, 120, 84, 30),
        Button(kBushelsAccept, 97, 120, 84, 30)};
    return d;
  }();
  return t;
}

// The two numbers have different sources: the multiplier is the value being edited, and the total
// is what the dryer last reported.
struct BushelsDialog {
  BushelsSetup setup{shell::State().link};

  void Show(ui::Window dialog) {
    SetText(dialog, kMultiplierField, "  " + std::to_string(setup.multiplier()) + " %");
    SetText(dialog, kTotalField, " " + std::to_string(setup.TotalBushels()));
  }

  void Paint(ui::Window dialog) {
    static constexpr ItemText kTexts[] = {
        {kMultiplierGroup, 98}, {kTotalGroup, 100},  {kBushelsClear, 99}, {kBushelsIncrease, 8},
        {kBushelsDecrease, 9},  {kBushelsAccept, 4}, {kBushelsHelp, 3}};
    SetItemTexts(dialog, 97, kTexts);
    Show(dialog);
  }

  void Command(ui::Window dialog, int id) {
    switch (id) {
      case kBushelsIncrease:
      case kBushelsDecrease:
        // Changes the request only; nothing is sent before ACCEPT.
        setup.Step(id == kBushelsIncrease ? 1 : -1);
        Show(dialog);
        break;
      case kBushelsAccept:
        setup.Accept();
        ui::EndDialog(dialog, id);
        break;
      case kBushelsClear:
        // Only Yes zeroes the counter; No and Cancel both leave it alone. This does not wait for
        // ACCEPT and cannot be taken back by leaving the dialog.
        if (ui::MessageBox(dialog, u"Do you wish to ZERO total bushels?", u" TOTAL BUSHEL COUNTER",
                           {ui::MessageBoxButtons::kYesNoCancel, ui::MessageBoxIcon::kQuestion}) ==
            ui::kIdYes) {
          setup.ZeroCounter();
        }
        // Repaints after any answer. The total is read from the status copy again, so it shows
        // zero only once the dryer has reported it.
        ui::InvalidateWindow(dialog);
        break;
      case kBushelsHelp:
        lang::ShowHelpText(dialog, "BphCalibHelp.txt");
        break;
      default:
        break;
    }
  }
};

// ---------------------------------------------------------------------------
// Time and date (199).

struct ClockRow {
  // One row per value that is stepped. `step` points to the ClockEdit method for that value, which
  // lets a single loop in Command serve all twelve buttons.
  int label;
  int label_text;
  int field;
  int up;
  int down;
  void (ClockEdit::*step)(int);
};
// The first four rows belong to the date group and the last two to the time group. The template
// splits them at index 4, so a row added or moved needs that split changed too.
constexpr std::array<ClockRow, 6> kClockRows = {{
    {1418, 103, 1146, 1056, 1055, &ClockEdit::StepMonth},
    {1419, 102, 1147, 1058, 1057, &ClockEdit::StepDay},
    {1420, 104, 1148, 1060, 1059, &ClockEdit::StepYear},
    {1421, 105, 1149, 1062, 1061, &ClockEdit::StepDayOfWeek},
    {1423, 107, 1150, 1210, 1211, &ClockEdit::StepHour},
    {1424, 108, 1151, 1046, 1045, &ClockEdit::StepMinute},
}};
constexpr int kDateGroup = 1417, kTimeGroup = 1422, kAmPmLabel = 1425, kAmPmField = 1152;
constexpr int kAm = 1048, kPm = 1047, kClockCancel = 1009, kClockAccept = 1008;

const ui::DialogTemplate& TimeDateTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kTimeDateTemplate;
    d.caption = u"Set Time / Date - 18";
    d.width = 233;
    d.height = 223;
    d.items.push_back(Group(kDateGroup, u"", 4, 2, 225, 108));
    d.items.push_back(Group(kTimeGroup, u"", 4, 112, 225, 78));
    for (int i = 0; i < static_cast<int>(kClockRows.size()); ++i) {
      const ClockRow& r = kClockRows[i];
      // Date rows fall at 14, 38, 62 and 86, and time rows at 124 and 146. The next step of 22
      // gives 168, where the AM / PM buttons are placed below.
      const int y = i < 4 ? 14 + i * 24 : 124 + (i - 4) * 22;
      d.items.push_back(Text(r.label, 10, y + 3, 44, 12));
      d.items.push_back(Text(r.field, 56, y + 3, 78, 12));
      d.items.push_back(Button(r.up, 138, y, 42, 18));
      d.items.push_back(Button(r.down, 183, y, 42, 18));
    }
    d.items.push_back(Text(kAmPmLabel, 10, 171, 44, 12));
    d.items.push_back(Text(kAmPmField, 56, 171, 78, 12));
    d.items.push_back(Button(kAm, 138, 168, 42, 18));
    d.items.push_back(Button(kPm, 183, 168, 42, 18));
    d.items.push_back(Button(kClockCancel, 4, 195, 108, 24));
    d.items.push_back(Button(kClockAccept, 121, 195, 108, 24));
    return d;
  }();
  return t;
}

// Edits a private copy of the time; the clock itself changes only through SetPanelClock on ACCEPT.
struct TimeDateDialog {
  // The clock is read once, when the dialog object is made. The values then change only by the
  // buttons, so time spent in the dialog is not added to them.
  ClockEdit edit{platform::ProgramClock().Local()};

  void Show(ui::Window dialog) {
    // Months count from 1, so January takes string 113 and December 124.
    ui::SetItemText(dialog, 1146, lang::GetText(113 + edit.month() - 1));
    SetText(dialog, 1147, " " + std::to_string(edit.day()));
    SetText(dialog, 1148, " " + std::to_string(edit.year()));
    // Days of the week count from 0, so they use strings 125 to 131 with no correction.
    ui::SetItemText(dialog, 1149, lang::GetText(125 + edit.day_of_week()));
    SetText(dialog, 1150, " " + std::to_string(edit.hour12()));
    // Minutes are not padded with a zero: five past shows as " 5".
    SetText(dialog, 1151, " " + std::to_string(edit.minute()));
    ui::SetItemText(dialog, kAmPmField, lang::GetText(edit.am() ? 109 : 110));
  }

  // Sets the fixed texts and then the values, so a change of language reaches both at the next
  // paint.
  void Paint(ui::Window dialog) {
    static constexpr ItemText kTexts[] = {{kDateGroup, 102}, {kTimeGroup, 106},  {kAm, 109},
                                          {kPm, 110},        {kClockCancel, 10}, {kClockAccept, 4}};
    SetItemTexts(dialog, 97, kTexts);
    for (const ClockRow& r : kClockRows) {
      ui::SetItemText(dialog, r.label, lang::GetText(r.label_text));
      ui::SetItemText(dialog, r.up, lang::GetText(111));
      ui::SetItemText(dialog, r.down, lang::GetText(112));
    }
    ui::SetItemText(dialog, kAmPmLabel, lang::GetText(109) + u"/" + lang::GetText(110));
    Show(dialog);
  }

  void Command(ui::Window dialog, int id) {
    for (const ClockRow& r : kClockRows) {
      // Calls the row's method on `edit`, with 1 for up and -1 for down. An id that matches no row
      // falls through to the checks below.
      if (id == r.up) (edit.*r.step)(1);
      if (id == r.down) (edit.*r.step)(-1);
    }
    if (id == kAm || id == kPm) edit.SetAm(id == kAm);
    // Returns before the clock is touched, so the edits are simply dropped.
    if (id == kClockCancel) {
      ui::EndDialog(dialog, id);
      return;
    }
    if (id == kClockAccept) {
      // The dialog closes only if this succeeds. On failure the status message goes into the box,
      // and the operator can try again or cancel.
      const platform::Status set = SetPanelClock(edit);
      if (set.ok()) {
        ui::EndDialog(dialog, id);
        return;
      }
      // The dialog stays open with the operator's values: a clock that was
      // not set must not look as if it had been.
      ui::MessageBox(dialog, u"The clock could not be set: " + platform::Utf8ToUtf16(set.message()),
                     u" SET TIME / DATE", {ui::MessageBoxButtons::kOk, ui::MessageBoxIcon::kStop});
    }
    // Shows the result of a step or an AM / PM choice, and after a failed ACCEPT the same values
    // as before.
    Show(dialog);
  }
};

}  // namespace

// Making the dialog object loads the request slots, so the first paint already finds valid
// offsets.
int ServeSensorCalibration(const shell::DialogRequest& request) {
  CalibrationDialog dialog;
  return RunDialog(CalibrationTemplate(), request.owner, dialog);
}

int ServeBushelsSetup(const shell::DialogRequest& request) {
  BushelsDialog dialog;
  return RunDialog(BushelsTemplate(), request.owner, dialog);
}

int ServeTimeAndDate(const shell::DialogRequest& request) {
  TimeDateDialog dialog;
  return RunDialog(TimeDateTemplate(), request.owner, dialog);
}

}  // namespace setup
