/*
 * Builds and runs the system diagnostics dialog and the windows opened from it: two live views of
 * lights and switches, the meter roll voltage setup and the yes / no / cancel questions. A struct
 * for each dialog supplies Paint and Command, some also Open, and is passed to RunDialog with a
 * layout that is built once. The views and the main dialog read the shared shell state again at
 * each paint, so their handlers ask for a repaint instead of correcting controls one by one. The
 * voltage dialog differs: it keeps its limits in its own object and rewrites the fields when they
 * change.
 */
#include "setup/diagnostics_dialogs.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "lang/help_button.h"
#include "lang/string_table.h"
#include "link/status_frame.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window.h"
#include "platform/utf.h"
#include "setup/diagnostics_rules.h"
#include "setup/dialog_texts.h"
#include "setup/setup_dialog.h"
#include "shell/screen_windows.h"
#include "shell/shell_state.h"

namespace setup {

namespace ui = platform::ui;
namespace f = dryer_link;

namespace {

// ---------------------------------------------------------------------------
// The three yes / no / cancel questions (606, 607, 608): two text lines and
// three buttons.

struct QuestionIds {
  int template_id;
  int line_1;
  int line_2;  // 0: one tall line
  int yes, no, cancel;
};
constexpr QuestionIds kScreenSpeedIds{kScreenSpeedTemplate, 1456, 1457, 1453, 1454, 1455};
// Ids need to be unique only within one template: 1457 is the second line of the question above
// and the first line of this one.
constexpr QuestionIds kSensorShutdownIds{kSensorShutdownTemplate, 1457, 1461, 1458, 1459, 1460};
constexpr QuestionIds kAirSwitchIds{kAirSwitchTemplate, 1465, 0, 1462, 1463, 1464};

// Only places and ids are set here; SetQuestionTexts supplies the wording. The three buttons are
// 64 wide with gaps of 10, from 14 to 226, which leaves 14 free on both sides of the 240. A
// question without a second line gives its first line a height of 30 instead of 12, so that longer
// text has room to wrap.
ui::DialogTemplate QuestionTemplate(const QuestionIds& ids) {
  ui::DialogTemplate d;
  d.id = ids.template_id;
  d.width = 240;
  d.height = 86;
  if (ids.line_2 != 0) {
    d.items.push_back(Text(ids.line_1, 8, 8, 224, 12, ui::kStaticCenter));
    d.items.push_back(Text(ids.line_2, 8, 24, 224, 12, ui::kStaticCenter));
  } else {
    d.items.push_back(Text(ids.line_1, 8, 8, 224, 30, ui::kStaticCenter));
  }
  d.items.push_back(Button(ids.yes, 14, 52, 64, 24));
  d.items.push_back(Button(ids.no, 88, 52, 64, 24));
  d.items.push_back(Button(ids.cancel, 162, 52, 64, 24));
  return d;
}

// Sets the question's texts: caption, the two lines (0: empty), buttons.
void SetQuestionTexts(ui::Window dialog, const QuestionIds& ids, int caption, int line_1,
                      int line_2) {
  ui::SetWindowText(dialog, lang::GetText(caption));
  ui::SetItemText(dialog, ids.line_1, lang::GetText(line_1));
  // A zero string id writes an empty text instead of skipping the line. If the state changes while
  // the question is open, the next paint may go from two lines to one, and the old second line
  // would otherwise stay on the screen.
  if (ids.line_2 != 0) ui::SetItemText(dialog, ids.line_2, line_2 ? lang::GetText(line_2) : u"");
  ui::SetItemText(dialog, ids.yes, lang::GetText(134));
  ui::SetItemText(dialog, ids.no, lang::GetText(135));
  ui::SetItemText(dialog, ids.cancel, lang::GetText(10));
}

// The on-screen meter roll question: Yes flips the meter-roll-knob mode.
struct ScreenSpeedDialog {
  // The stored number counts as on for anything but zero, and a Yes writes back exactly 0 or 1.
  static bool KnobMode() { return shell::State().meter_roll_knob_mode.load() != 0; }
  static void Paint(ui::Window dialog) {
    if (KnobMode()) {
      SetQuestionTexts(dialog, kScreenSpeedIds, 410, 409, 0);
    } else {
      SetQuestionTexts(dialog, kScreenSpeedIds, 408, 406, 407);
    }
  }
  static void Command(ui::Window dialog, int id) {
    // The mode is read again at the press, so Yes flips the value of that moment and not the one
    // last painted. All three buttons then close the question with their own id as the result.
    if (id == kScreenSpeedIds.yes) shell::State().meter_roll_knob_mode.store(KnobMode() ? 0 : 1);
    ui::EndDialog(dialog, id);
  }
};

struct SensorShutdownDialog {
  static void Paint(ui::Window dialog) {
    // The wording follows the dryer's reported byte, not a request that may still be on its way.
    // The flag is stored as "disabled", so a set bit selects the texts of the switched-off state.
    const std::uint8_t options = shell::State().link.status.Byte(f::kOptionFlags.offset);
    if ((options & kSensorShutdownDisabled) != 0) {
      SetQuestionTexts(dialog, kSensorShutdownIds, 412, 414, 0);
    } else {
      SetQuestionTexts(dialog, kSensorShutdownIds, 411, 413, 415);
    }
  }
  static void Command(ui::Window dialog, int id) {
    if (id == kSensorShutdownIds.yes) ToggleSensorShutdown(shell::State().link);
    ui::EndDialog(dialog, id);
  }
};

struct AirSwitchDialog {
  // Belongs to this one run of the question. It is handed to both AirSwitchText and AirSwitchYes,
  // so the wording and the effect of Yes go by the same stage, and a newly opened question starts
  // at false.
  bool confirmed = false;

  void Paint(ui::Window dialog) const {
    SetQuestionTexts(dialog, kAirSwitchIds, 417,
                     AirSwitchText(shell::State().link.status.Snapshot(), confirmed), 0);
  }
  void Command(ui::Window dialog, int id) {
    // NO and CANCEL close at once, and the short-circuit keeps AirSwitchYes from being called for
    // them. For YES its result decides: true closes the question, false keeps it open and repaints
    // it, so that the text is chosen again.
    if (id != kAirSwitchIds.yes || AirSwitchYes(shell::State().link, confirmed)) {
      ui::EndDialog(dialog, id);
    } else {
      ui::InvalidateWindow(dialog);
    }
  }
};

// ---------------------------------------------------------------------------
// Light output view (202).

struct LightOutput {
  std::u16string_view label;
  int activated_box;
  int shorted_box;
  // Both offsets count bytes in the status frame. One bit number serves both bytes, so an output's
  // activated and shorted flags must sit at the same position.
  int offset_activated;
  int offset_shorted;
  int bit;
};

// J1-01 to J1-08 are bits 0 to 7; J2-01 to J2-08 bits 7 down to 0 (the
// second connector is wired the other way round).
constexpr std::array<LightOutput, 16> kLightOutputs = {{
    {u"J1-01 / SPARE", 1047, 1045, 239, 177, 0},
    {u"J1-02 / BURNER 6", 1062, 1046, 239, 177, 1},
    {u"J1-03 / FAN 6", 1063, 1048, 239, 177, 2},
    {u"J1-04 / BURNER 5", 1064, 1049, 239, 177, 3},
    {u"J1-05 / FAN 5", 1065, 1050, 239, 177, 4},
    {u"J1-06 / BURNER 4", 1066, 1051, 239, 177, 5},
    {u"J1-07 / FAN 4", 1067, 1052, 239, 177, 6},
    {u"J1-08 / BURNER 3", 1068, 1053, 239, 177, 7},
    {u"J2-01 / FAN 3", 1069, 1054, 240, 178, 7},
    {u"J2-02 / BURNER 2", 1070, 1055, 240, 178, 6},
    {u"J2-03 / FAN 2", 1071, 1056, 240, 178, 5},
    {u"J2-04 / BURNER 1", 1072, 1057, 240, 178, 4},
    {u"J2-05 / FAN 1", 1073, 1058, 240, 178, 3},
    {u"J2-06 / LOAD", 1074, 1059, 240, 178, 2},
    {u"J2-07 / UNLOAD", 1075, 1060, 240, 178, 1},
    {u"J2-08 / START", 1076, 1061, 240, 178, 0},
}};
constexpr int kLightHelp = 1044;
constexpr int kLightExit = 1124;

const ui::DialogTemplate& LightOutputsTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kLightOutputsTemplate;
    d.caption = u"Display I/O Switch Light Outputs - 28";
    d.width = 331;
    d.height = 250;
    for (int i = 0; i < 16; ++i) {
      const LightOutput& o = kLightOutputs[i];
      // Fills the grid column by column, four to a column. Index 6, J1-07, lands in column 1, row
      // 2, at x = 4 + 81 = 85 and y = 4 + 2 * 53 = 110. The last row ends at 213, just above the
      // buttons at 220.
      const int x = 4 + (i / 4) * 81;
      const int y = 4 + (i % 4) * 53;
      d.items.push_back(Group(-1, std::u16string(o.label), x, y, 78, 50));
      d.items.push_back(Button(o.activated_box, x + 6, y + 14, 68, 13, ui::kButtonCheckBox));
      d.items.push_back(Button(o.shorted_box, x + 6, y + 31, 68, 13, ui::kButtonCheckBox));
    }
    d.items.push_back(Button(kLightHelp, 170, 220, 74, 24));
    d.items.push_back(Button(kLightExit, 250, 220, 74, 24));
    return d;
  }();
  return t;
}

struct LightOutputsDialog {
  static constexpr int kPlacedRight = 20;
  // Held in the dialog object, so it lives as long as the view runs.
  shell::TrackedScreen tracked{f::Screen::kLightOutputs};

  void Open(ui::Window dialog) { tracked.Opened(dialog); }
  static void Command(ui::Window dialog, int id) {
    // Help does not end the handling: its id also reaches the else branch below, so the view is
    // repainted once the help call returns.
    if (id == kLightHelp) lang::ShowHelpText(dialog, "CheckLightOutputsHelp.txt");
    if (id == kLightExit) {
      ui::EndDialog(dialog, id);
    } else {
      ui::InvalidateWindow(dialog);  // a box the operator tapped is set right again
    }
  }

  static void Paint(ui::Window dialog) {
    static constexpr ItemText kTexts[] = {{kLightHelp, 3}, {kLightExit, 145}};
    SetItemTexts(dialog, 380, kTexts);
    // One snapshot serves all 32 boxes, so they show the same status frame even if a new one
    // arrives during the loop.
    const f::StatusSnapshot s = shell::State().link.status.Snapshot();
    for (const LightOutput& o : kLightOutputs) {
      ui::SetItemText(dialog, o.activated_box, lang::GetText(381));
      ui::SetItemText(dialog, o.shorted_box, lang::GetText(382));
      // Shifts the wanted bit down to position 0 and masks off the rest. With 0x06 in byte 239,
      // bits 1 and 2 are set, and the BURNER 6 and FAN 6 boxes are checked.
      ui::CheckItem(dialog, o.activated_box, (s.Byte(o.offset_activated) >> o.bit) & 1);
      ui::CheckItem(dialog, o.shorted_box, (s.Byte(o.offset_shorted) >> o.bit) & 1);
    }
  }
};

// ---------------------------------------------------------------------------
// Switch test view (203).

struct SwitchInput {
  int offset;
  int bit;
  int box;
  std::u16string_view label;
  int group;  // its group box
};

// The group ids also sort the inputs: SwitchTestTemplate places an input in the frame whose id it
// carries. An input with an id that is not in kSwitchGroups would get no box at all, though Paint
// would still try to check it.
constexpr int kJ3 = 1429, kJ4 = 1430, kJ5 = 1432, kJ6 = 1431;
constexpr int kControlGroup = 1433, kSafetyGroup = 1434, kSensorGroup = 1435;

// The switch bit map of the status frame, by byte and bit.
constexpr std::array<SwitchInput, 46> kSwitchInputs = {{
    {179, 0, 1067, u"STOP (J6-08)", kJ6},
    {179, 1, 1066, u"UNLOAD 1 SPEED (J6-07)", kJ6},
    {179, 2, 1065, u"UNLOAD 2 SPEED (J6-06)", kJ6},
    {179, 3, 1064, u"LOAD ON (J6-05)", kJ6},
    {179, 4, 1063, u"LOAD AUTO (J6-04)", kJ6},
    {179, 5, 1075, u"FAN 1 AUTO (J6-03)", kJ6},
    {179, 6, 1076, u"FAN 1 ON (J6-02)", kJ6},
    {179, 7, 1077, u"SPARE #1 (J6-01)", kJ6},
    {180, 0, 1062, u"BURNER 1 AUTO (J5-09)", kJ5},
    {180, 1, 1061, u"BURNER 1 ON (J5-08)", kJ5},
    {180, 2, 1060, u"FAN 2 AUTO (J5-07)", kJ5},
    {180, 3, 1059, u"FAN 2 ON (J5-06)", kJ5},
    {180, 4, 1058, u"BURNER 2 AUTO (J5-05)", kJ5},
    {180, 5, 1057, u"BURNER 2 ON (J5-04)", kJ5},
    {180, 6, 1072, u"FAN 3 AUTO (J5-03)", kJ5},
    {180, 7, 1073, u"FAN 3 ON (J5-02)", kJ5},
    {181, 0, 1074, u"SPARE #2 (J5-01)", kJ5},
    {181, 1, 1056, u"BURNER 3 AUTO (J4-09)", kJ4},
    {181, 2, 1055, u"BURNER 3 ON (J4-08)", kJ4},
    {181, 3, 1054, u"FAN 4 AUTO (J4-07)", kJ4},
    {181, 4, 1053, u"FAN 4 ON (J4-06)", kJ4},
    {181, 5, 1052, u"BURNER 4 AUTO (J4-05)", kJ4},
    {181, 6, 1051, u"BURNER 4 ON (J4-04)", kJ4},
    {181, 7, 1069, u"FAN 5 AUTO (J4-03)", kJ4},
    {182, 0, 1045, u"BURNER 6 ON (J3-04)", kJ3},
    {182, 1, 1070, u"FAN 5 ON (J4-02)", kJ4},
    {182, 2, 1071, u"SPARE #3 (J4-01)", kJ4},
    {182, 3, 1050, u"BURNER 5 AUTO (J3-09)", kJ3},
    {182, 4, 1049, u"BURNER 5 ON (J3-08)", kJ3},
    {182, 5, 1048, u"FAN 6 AUTO (J3-07)", kJ3},
    {182, 6, 1047, u"FAN 6 ON (J3-06)", kJ3},
    {182, 7, 1046, u"BURNER 6 AUTO (J3-05)", kJ3},
    {183, 0, 1068, u"START (J6-09)", kJ6},
    {183, 1, 1130, u"MANUAL", kControlGroup},
    {183, 2, 1131, u"AUX", kControlGroup},
    {183, 3, 1132, u"DEFAULTS", kControlGroup},
    {183, 4, 1127, u"MR PUSH BUTON", kControlGroup},
    {183, 5, 1128, u"MR LEFT", kControlGroup},
    {183, 6, 1129, u"MR RIGHT", kControlGroup},
    {225, 0, 1140, u"AUX 2", kSafetyGroup},
    {225, 1, 1139, u"AUX 1", kSafetyGroup},
    {225, 2, 1138, u"COMP", kSafetyGroup},
    {225, 3, 1137, u"M/C", kSafetyGroup},
    {225, 4, 1136, u"TOWER", kSensorGroup},
    {225, 5, 1135, u"QX SERIES", kSensorGroup},
    {225, 6, 1134, u"AF", kSensorGroup},
}};
// Bit 7 of 225 (PORT) has its box too; kept apart so the table above stays
// the 46 inputs laid out in the connector groups.
constexpr SwitchInput kPortInput{225, 7, 1133, u"PORT", kSensorGroup};
constexpr int kSwitchExit = 1126;

struct GroupPlace {
  int id;
  std::u16string_view label;
  int x, y, w, h;
};
// The heights are matched to the number of rows. A connector frame of 106 takes nine rows, since
// 11 + 9 * 10 = 101; the control frame holds six in 76, and the last two hold four each in 56. One
// more input in a full frame would run over its edge.
constexpr std::array<GroupPlace, 7> kSwitchGroups = {{
    {kJ6, u"J6", 4, 4, 113, 106},
    {kJ5, u"J5", 120, 4, 113, 106},
    {kJ4, u"J4", 4, 114, 113, 106},
    {kJ3, u"J3", 120, 114, 113, 106},
    {kControlGroup, u"", 236, 4, 107, 76},
    {kSafetyGroup, u"", 236, 84, 107, 56},
    {kSensorGroup, u"", 236, 144, 107, 56},
}};

const ui::DialogTemplate& SwitchTestTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kSwitchTestTemplate;
    d.caption = u"Display I/O Switch Test - 31";
    d.width = 347;
    d.height = 258;
    for (const GroupPlace& g : kSwitchGroups) {
      d.items.push_back(Group(g.id, std::u16string(g.label), g.x, g.y, g.w, g.h));
      int row = 0;
      // Skips inputs of other groups and counts only the rows it places, so the order within a
      // frame is the order in the table. START comes after the inputs of byte 179 and so takes row
      // 8 of J6, at y = 4 + 11 + 80 = 95.
      const auto add = [&](const SwitchInput& in) {
        if (in.group != g.id) return;
        d.items.push_back(Button(in.box, g.x + 4, g.y + 11 + row * 10, g.w - 6, 10,
                                 ui::kButtonCheckBox, std::u16string(in.label)));
        ++row;
      };
      for (const SwitchInput& in : kSwitchInputs) add(in);
      // Added after the table, so PORT takes the fourth row of the sensor frame, at y = 144 + 11 +
      // 30 = 185. It has to be named here and again in Paint, because neither loop reaches it.
      add(kPortInput);
    }
    d.items.push_back(Button(kSwitchExit, 268, 232, 74, 22));
    return d;
  }();
  return t;
}

struct SwitchTestDialog {
  static constexpr int kPlacedRight = 40;
  shell::TrackedScreen tracked{f::Screen::kSwitchTest};

  void Open(ui::Window dialog) { tracked.Opened(dialog); }
  static void Command(ui::Window dialog, int id) {
    if (id == kSwitchExit) {
      ui::EndDialog(dialog, id);
    } else {
      ui::InvalidateWindow(dialog);  // a box the operator tapped is set right again
    }
  }

  static void Paint(ui::Window dialog) {
    static constexpr ItemText kTexts[] = {
        {kSwitchExit, 145}, {kControlGroup, 384}, {kSafetyGroup, 385}, {kSensorGroup, 386}};
    SetItemTexts(dialog, 146, kTexts);
    for (const GroupPlace& g : kSwitchGroups) {
      // The frames with an empty label got their captions from kTexts just above. Without this
      // skip they would be overwritten with a blank followed by string 383.
      if (g.label.empty()) continue;
      ui::SetItemText(dialog, g.id, std::u16string(g.label) + u" " + lang::GetText(383));
    }
    const f::StatusSnapshot s = shell::State().link.status.Snapshot();
    // A set bit checks the box. With 0x09 in byte 182, bits 0 and 3 are set, which marks BURNER 6
    // ON and BURNER 5 AUTO. The one snapshot above keeps the whole view to a single status frame.
    const auto mark = [&](const SwitchInput& in) {
      ui::CheckItem(dialog, in.box, (s.Byte(in.offset) >> in.bit) & 1);
    };
    for (const SwitchInput& in : kSwitchInputs) mark(in);
    mark(kPortInput);
  }
};

// ---------------------------------------------------------------------------
// Meter roll output voltage dialog (252).

constexpr int kMinimumGroup = 1440, kMaximumGroup = 1441;
constexpr int kMinimumUp = 1215, kMinimumDown = 1216;
constexpr int kMaximumUp = 1045, kMaximumDown = 1046;
constexpr int kMinimumPercent = 1146, kMaximumPercent = 1147;
constexpr int kMinimumVolts = 1148, kMaximumVolts = 1149;
constexpr int kMinimumNote = 1442, kMaximumNote = 1443;
constexpr int kDefault = 1217, kVoltsAccept = 1219, kVoltsCancel = 1220;

const ui::DialogTemplate& OutputVoltageTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kOutputVoltageTemplate;
    d.caption = u"Meter Rolls Output Voltage Setup - 27";
    d.width = 292;
    d.height = 145;
    // Lays out one half of the dialog, so both halves keep the same arrangement and differ only in
    // ids and left edge. At 138 wide they span 5 to 143 and 149 to 287, inside the width of 292.
    const auto side = [&d](int group, int x, int up, int down, int percent, int volts, int note) {
      d.items.push_back(Group(group, u"", x, 4, 138, 100));
      d.items.push_back(Button(up, x + 7, 16, 56, 22));
      d.items.push_back(Button(down, x + 7, 42, 56, 22));
      d.items.push_back(Text(percent, x + 70, 20, 64, 14));
      d.items.push_back(Text(volts, x + 70, 46, 64, 14));
      d.items.push_back(Text(note, x + 7, 72, 124, 24, ui::kStaticCenter));
    };
    side(kMinimumGroup, 5, kMinimumUp, kMinimumDown, kMinimumPercent, kMinimumVolts, kMinimumNote);
    side(kMaximumGroup, 149, kMaximumUp, kMaximumDown, kMaximumPercent, kMaximumVolts,
         kMaximumNote);
    d.items.push_back(Button(kDefault, 5, 112, 80, 26));
    d.items.push_back(Button(kVoltsAccept, 120, 112, 80, 26));
    d.items.push_back(Button(kVoltsCancel, 207, 112, 80, 26));
    return d;
  }();
  return t;
}

struct OutputVoltageDialog {
  // Built from the link together with this object, so the dialog begins with new limits each time
  // it is opened.
  OutputLimits limits{shell::State().link};

  // After an UP or DOWN the fields carry a leading blank, as the dryer's
  // panels always showed them.
  void ShowSide(ui::Window dialog, bool minimum, std::string_view lead) {
    // Percent and volts are two views of the same value, so they are written together from one
    // reading and cannot drift apart.
    const int value = minimum ? limits.minimum() : limits.maximum();
    ui::SetItemText(dialog, minimum ? kMinimumPercent : kMaximumPercent,
                    platform::Utf8ToUtf16(std::string(lead) + OutputPercentText(value)));
    ui::SetItemText(dialog, minimum ? kMinimumVolts : kMaximumVolts,
                    platform::Utf8ToUtf16(std::string(lead) + OutputVoltText(value)));
  }

  // The numbers are filled in here and after button presses, not in Paint. A repaint therefore
  // leaves them alone, along with the leading blank that an UP or DOWN has given them.
  void Open(ui::Window dialog) {
    ShowSide(dialog, true, "");
    ShowSide(dialog, false, "");
  }

  // Sets only the fixed captions, which need nothing from the object; that is why it can be static
  // while Command cannot.
  static void Paint(ui::Window dialog) {
    static constexpr ItemText kTexts[] = {
        {kMinimumGroup, 392}, {kMaximumGroup, 393}, {kMinimumUp, 111},   {kMaximumUp, 111},
        {kMinimumDown, 112},  {kMaximumDown, 112},  {kMinimumNote, 394}, {kMaximumNote, 394},
        {kDefault, 55},       {kVoltsAccept, 4},    {kVoltsCancel, 10}};
    SetItemTexts(dialog, 391, kTexts);
  }

  void Command(ui::Window dialog, int id) {
    switch (id) {
      case kMinimumUp:
      case kMinimumDown:
        // The two cases share one step, and the id gives its direction. Only the minimum side is
        // rewritten afterwards.
        limits.StepMinimum(id == kMinimumUp ? 1 : -1);
        ShowSide(dialog, true, " ");
        break;
      case kMaximumUp:
      case kMaximumDown:
        limits.StepMaximum(id == kMaximumUp ? 1 : -1);
        ShowSide(dialog, false, " ");
        break;
      case kDefault:
        // Both sides are rewritten, this time without the blank, so the fields look as they do on
        // opening.
        limits.Default();
        ShowSide(dialog, true, "");
        ShowSide(dialog, false, "");
        break;
      case kVoltsAccept:
      case kVoltsCancel:
        limits.Finish();
        ui::EndDialog(dialog, id);
        break;
      default:
        break;
    }
  }
};

// ---------------------------------------------------------------------------
// The system diagnostics dialog (168).

constexpr int kTestingGroup = 1387, kAirGroup = 1388, kRollsGroup = 1389;
constexpr int kLightsButton = 1048, kSwitchesButton = 1049;
// These numbers also occur in the dialogs opened from here; 1045 is the maximum's UP button in the
// voltage setup. They do not clash because each Command receives only the ids of its own window.
constexpr int kAirSwitchButton = 1045, kAirSwitchMark = 1047;
constexpr int kOutputsButton = 1044, kScreenSpeedButton = 1046, kSensorShutdownButton = 1052;
constexpr int kCalibrationButton = 1138, kDiagnosticsHelp = 1050, kDiagnosticsExit = 1043;

const ui::DialogTemplate& DiagnosticsTemplate() {
  // Only the group frames carry English text here; the buttons start empty and get their wording
  // from the first Paint.
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kDiagnosticsTemplate;
    d.caption = u"System Diagnostics - 14";
    d.width = 355;
    d.height = 236;
    d.items = {
        Group(kTestingGroup, u"Display I/O Testing", 5, 4, 170, 66),
        Button(kLightsButton, 12, 16, 156, 22),
        Button(kSwitchesButton, 12, 42, 156, 22),
        Group(kAirGroup, u"Airswitch", 5, 76, 170, 66),
        Button(kAirSwitchButton, 12, 88, 156, 22),
        Button(kAirSwitchMark, 12, 116, 156, 14, ui::kButtonCheckBox),
        Group(kRollsGroup, u"Metering Rolls", 180, 4, 170, 138),
        Button(kOutputsButton, 187, 16, 156, 24),
        Button(kScreenSpeedButton, 187, 46, 156, 24),
        Button(kSensorShutdownButton, 187, 76, 156, 34, ui::kButtonMultiLine),
        Button(kCalibrationButton, 5, 152, 170, 30),
        Button(kDiagnosticsHelp, 180, 200, 80, 28),
        Button(kDiagnosticsExit, 268, 200, 82, 28),
    };
    return d;
  }();
  return t;
}

struct DiagnosticsDialog {
  shell::TrackedScreen tracked{f::Screen::kDiagnostics};

  void Open(ui::Window dialog) {
    tracked.Opened(dialog);
    // Belongs to the opening and not to Paint, so the repaint after each button does not run it
    // again.
    OpenDiagnostics(shell::State().link);
  }

  static void Paint(ui::Window dialog) {
    static constexpr ItemText kTexts[] = {
        {kTestingGroup, 203},      {kLightsButton, 204},      {kSwitchesButton, 205},
        {kAirGroup, 206},          {kAirSwitchMark, 209},     {kRollsGroup, 210},
        {kOutputsButton, 211},     {kScreenSpeedButton, 212}, {kSensorShutdownButton, 213},
        {kCalibrationButton, 214}, {kDiagnosticsHelp, 3},     {kDiagnosticsExit, 145}};
    SetItemTexts(dialog, 202, kTexts);
    // The check mark and the button wording come from one result, so they agree even if the status
    // changes in the middle of the paint.
    const AirSwitchMark mark = PaintAirSwitchMark(shell::State().link);
    ui::CheckItem(dialog, kAirSwitchMark, mark.disabled_marked);
    ui::SetItemText(dialog, kAirSwitchButton, lang::GetText(mark.button_text));
  }

  static void Command(ui::Window dialog, int id) {
    switch (id) {
      case kLightsButton: {
        // The view is made anew for each press and lives only for the duration of the call, so
        // nothing carries over to the next time it is opened.
        LightOutputsDialog view;
        RunDialog(LightOutputsTemplate(), dialog, view);
        break;
      }
      case kSwitchesButton: {
        SwitchTestDialog view;
        RunDialog(SwitchTestTemplate(), dialog, view);
        break;
      }
      case kAirSwitchButton: {
        AirSwitchDialog question;
        // Built on the first press and then kept. The layout holds no wording, so it stays valid
        // whichever texts the question paints.
        static const ui::DialogTemplate t = QuestionTemplate(kAirSwitchIds);
        RunDialog(t, dialog, question);
        break;
      }
      case kOutputsButton: {
        OutputVoltageDialog outputs;
        RunDialog(OutputVoltageTemplate(), dialog, outputs);
        break;
      }
      case kScreenSpeedButton: {
        ScreenSpeedDialog question;
        static const ui::DialogTemplate t = QuestionTemplate(kScreenSpeedIds);
        RunDialog(t, dialog, question);
        break;
      }
      case kSensorShutdownButton:
        // This question and the calibration are opened by name through the shell, with this dialog
        // as owner, while the cases above run their windows directly.
        shell::OpenShellDialog(shell::ShellDialog::kSensorShutdown, dialog);
        break;
      case kCalibrationButton:
        shell::OpenShellDialog(shell::ShellDialog::kSensorCalibration, dialog);
        break;
      case kDiagnosticsHelp:
        lang::ShowHelpText(dialog, "DiagnosticScreenHelp.txt");
        break;
      case kDiagnosticsExit:
        ui::EndDialog(dialog, id);
        // Leaves before the repaint below, because the dialog has just been ended.
        return;
      default:
        break;
    }
    // The window just closed may have changed what this dialog shows, such as the air switch
    // state, so it is painted again. This also undoes a tap on the air switch mark, which reaches
    // here through the default case.
    ui::InvalidateWindow(dialog);
  }
};

}  // namespace

// The dialog object stays on the stack while the dialog runs, and the caller gets RunDialog's
// result.
int ServeDiagnostics(const shell::DialogRequest& request) {
  DiagnosticsDialog dialog;
  return RunDialog(DiagnosticsTemplate(), request.owner, dialog);
}

// Serves the question over the owner named in the request, so it does not depend on the
// diagnostics dialog being open. The result is the id of the button pressed, since Command ends
// the dialog with it.
int ServeSensorShutdown(const shell::DialogRequest& request) {
  SensorShutdownDialog dialog;
  static const ui::DialogTemplate t = QuestionTemplate(kSensorShutdownIds);
  return RunDialog(t, request.owner, dialog);
}

}  // namespace setup
