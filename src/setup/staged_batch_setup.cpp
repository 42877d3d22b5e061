/*
 * Runs the modal dialog that sets when a staged batch counts as dry, with its safety limits,
 * plenum choice and heat split. A BatchSetup holds the working bytes; OnCommand passes a press to
 * a handler that changes them, and Show sets the controls from them. Changes leave in three ways:
 * the scheme and the heat split are sent at the press, the two limits are committed by their
 * keypads, and the criteria, plenum and safety bits wait for ACCEPT. There is no cancel button,
 * and what a press has sent stays sent. Choosing moisture excludes time and temperature, while
 * those two may be combined.
 */
#include "setup/staged_batch_setup.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "lang/help_button.h"
#include "lang/string_table.h"
#include "link/command_items.h"
#include "link/setting_editor.h"
#include "link/status_frame.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"
#include "setup/commit_change.h"
#include "setup/dialog_items.h"
#include "setup/dialog_place.h"
#include "setup/dialog_texts.h"
#include "setup/drying_mode_dialog.h"
#include "shell/shell_state.h"
#include "shell/timer_request.h"

namespace setup {

namespace ui = platform::ui;
namespace f = dryer_link;

namespace {

enum Control : int {
  kCriteriaBox = 1396,
  kSafetyBox = 1397,
  kPlenumBox = 1323,
  kHeatBox = 1324,
  kTimeButton = 1311,
  kTemperatureButton = 1312,
  kMoistureButton = 1045,
  kTimeMark = 1046,
  kTemperatureMark = 1047,
  kMoistureMark = 1048,
  kCriteriaText = 1148,
  kSafetyButton = 1321,
  kMaxTimeButton = 1319,
  kMaxTimeValue = 1146,
  kMaxGrainButton = 1320,
  kMaxGrainValue = 1147,
  kSingleButton = 1313,
  kDualButton = 1314,
  kSingleMark = 1049,
  kDualMark = 1050,
  kNoteLine1 = 1398,
  kNoteLine2 = 1399,
  kFullButton = 1315,
  kTwoThirdsButton = 1316,
  kHalfButton = 1317,
  kFullMark = 1051,
  kTwoThirdsMark = 1052,
  kHalfMark = 1053,
  kHelp = 1009,
  kAccept = 1008,
};

constexpr int kCaptionString = 222;
// Left out are the texts Show picks by state, the ACCEPT caption it sets by itself, and the 2/3
// and 1/2 heat buttons, whose figures stay as the template has them.
constexpr std::array<ItemText, 23> kTexts = {{
    {kCriteriaBox, 223},
    {kSafetyBox, 232},
    {kPlenumBox, 235},
    {kHeatBox, 242},
    {kTimeButton, 106},
    {kTemperatureButton, 39},
    {kMoistureButton, 38},
    {kTimeMark, 224},
    {kTemperatureMark, 225},
    {kMoistureMark, 226},
    {kMaxTimeButton, 233},
    {kMaxGrainButton, 234},
    {kSingleButton, 236},
    {kDualButton, 237},
    {kSingleMark, 238},
    {kDualMark, 239},
    {kNoteLine1, 240},
    {kNoteLine2, 241},
    {kFullButton, 243},
    {kFullMark, 244},
    {kTwoThirdsMark, 245},
    {kHalfMark, 246},
    {kHelp, 3},
}};
constexpr int kAcceptString = 4;
constexpr int kSafetyOnString = 247;  // the button turns the safety off
constexpr int kSafetyOffString = 73;  // the button turns it on

// `mc_mode_flags`
constexpr std::uint8_t kModeChoiceBit = 0x08;
constexpr std::uint8_t kCriteria =
    f::kCriterionTime | f::kCriterionTemperature | f::kCriterionMoisture;
// `mc_state`: bits 1 and 2 make the staged batch scheme under moisture
// control (bit 7, automatic, is the link's `kMcAutomatic`).
constexpr std::uint8_t kBatchScheme = 0x06;
// `mc_config`: the heat split.
constexpr std::uint8_t kHeat =
    f::kMcConfigFullHeat | f::kMcConfigTwoThirdsHeat | f::kMcConfigHalfHeat;
// `panel_options`
constexpr std::uint8_t kSafetyBits = f::kBatchTimeLimit | f::kGrainTempLimit | f::kSafetyParameters;

constexpr shell::MinutesSeconds kMaxTimeMaximum{255, 255};
constexpr int kGrainMinimum = 100;
constexpr int kGrainMaximum = 200;
constexpr int kGrainDefault = 150;

// The requested values the dialog edits, taken from the setting editor's
// start value when it opens: a request of another screen still on its way
// is the one edited, never sent back to the dryer's old value.
struct BatchSetup {
  // The only byte of the four that CommitChanges leaves out, because SendState has already sent
  // each change to it.
  std::uint8_t mc_state = 0;
  std::uint8_t mc_config = 0;
  std::uint8_t mc_mode_flags = 0;
  std::uint8_t panel_options = 0;
  ui::Window outer;  // the drying mode selection, when opened from it
};

bool SeveralFans() {
  // A code of 0 stands for a single fan. It is read from the dryer's status at each call, so the
  // plenum rules follow the current status and not the state at opening.
  return shell::State().link.status.Snapshot().Byte(f::kFhCountCode) != 0;
}

void Check(ui::Window d, int id, bool on) {
  ui::CheckItem(d, id, on);
}

void EnableAll(ui::Window d, std::initializer_list<int> ids, bool on) {
  for (int id : ids) ui::EnableItem(d, id, on);
}

// A dryer with more than one fan/heater has one plenum only.
void SingleFanRule(ui::Window d, BatchSetup& s) {
  // With several fans this changes the working byte as well as the marks, so showing the dialog is
  // enough to take a dual choice away before ACCEPT.
  if (!SeveralFans()) return;
  Check(d, kSingleMark, true);
  Check(d, kDualMark, false);
  s.mc_mode_flags = static_cast<std::uint8_t>(s.mc_mode_flags & ~f::kMcModeDualPlenum);
}

void EnablePlenumOptions(ui::Window d, BatchSetup& s, bool on) {
  EnableAll(d, {kSingleButton, kDualButton, kSingleMark, kDualMark, kPlenumBox}, on);
  SingleFanRule(d, s);
}

void EnableHeatOptions(ui::Window d, bool on) {
  EnableAll(
      d,
      {kFullButton, kTwoThirdsButton, kHalfButton, kFullMark, kTwoThirdsMark, kHalfMark, kHeatBox},
      on);
}

int CriteriaString(std::uint8_t flags) {
  const bool time = flags & f::kCriterionTime;
  const bool temperature = flags & f::kCriterionTemperature;
  // The combined case is tested first, or it would be reported as temperature alone. Moisture
  // comes after both, and 231 is left for no criterion at all.
  if (time && temperature) return 227;
  if (temperature) return 228;
  if (time) return 229;
  if (flags & f::kCriterionMoisture) return 230;
  return 231;
}

void ShowCriteriaText(ui::Window d, const BatchSetup& s) {
  SetItemString(d, kCriteriaText, CriteriaString(s.mc_mode_flags));
}

// The two limits the keypads edit and commit themselves: the maximum time
// (minutes, seconds) and the maximum grain temperature (LE16). Shown and
// sent again on ACCEPT from the same start bytes.
enum Limit : std::size_t { kMaxTime, kMaxGrain };
constexpr std::array<f::Field, 2> kLimitFields = {f::kDryingSetup, f::kDryingSetup2};
using LimitBytes = std::array<std::array<std::uint8_t, 2>, kLimitFields.size()>;

LimitBytes LimitStartBytes(const f::LinkState& link) {
  LimitBytes bytes = {};
  for (std::size_t i = 0; i < kLimitFields.size(); ++i) {
    // The call gets a bare pointer without a length, so a field added to kLimitFields must have an
    // item of two bytes at most. Its place in the list must match Limit, which indexes the result.
    f::ItemStartBytes(link, f::ItemFor(kLimitFields[i]), bytes[i].data());
  }
  return bytes;
}

void ShowText(ui::Window d, int id, const char* pattern, int a, int b = 0) {
  char text[16];
  // snprintf cuts the text to the buffer and ends it with a null. A pattern with one number
  // ignores the extra `b`. The copy below widens char by char, which is right for ASCII patterns
  // only.
  std::snprintf(text, sizeof text, pattern, a, b);
  ui::SetItemText(d, id, std::u16string(text, text + std::char_traits<char>::length(text)));
}

void ShowValues(ui::Window d) {
  const LimitBytes limits = LimitStartBytes(shell::State().link);
  ShowText(d, kMaxTimeValue, "%03d:%02d", limits[kMaxTime][0], limits[kMaxTime][1]);
  // Low byte first: 0x96 and 0x00 make 150. The cast brings back the sign, so 0xFF and 0xFF show
  // as -1 and not 65535.
  ShowText(d, kMaxGrainValue, "%d F",
           static_cast<std::int16_t>(limits[kMaxGrain][0] | limits[kMaxGrain][1] << 8));
}

// Every indicator and enable state again from the requested values.
void Show(ui::Window d, BatchSetup& s) {
  // Runs at opening, at each paint and after most commands, so it has to bear repetition: it sends
  // nothing to the dryer, and a second run on the same bytes and status gives the same face.
  SetItemTexts(d, kCaptionString, kTexts);
  SetItemString(d, kAccept, kAcceptString);
  // With the choice bit set and the lowest bit of the drying mode's start value set, the dual
  // plenum bit is dropped from the working byte itself, so ACCEPT commits it cleared.
  if ((s.mc_mode_flags & kModeChoiceBit) && (StartByte(shell::State().link, f::kDryingMode) & 1)) {
    s.mc_mode_flags = static_cast<std::uint8_t>(s.mc_mode_flags & ~f::kMcModeDualPlenum);
  }
  const bool dual = (s.mc_mode_flags & f::kMcModeDualPlenum) && !SeveralFans();
  Check(d, kDualMark, dual);
  Check(d, kSingleMark, !dual);
  for (auto [bit, mark] : {std::pair{f::kMcConfigFullHeat, kFullMark},
                           std::pair{f::kMcConfigTwoThirdsHeat, kTwoThirdsMark},
                           std::pair{f::kMcConfigHalfHeat, kHalfMark}}) {
    // Without a heat bit the marks stay as they are. If more than one is set, the last in the list
    // wins: full and half together end with the half mark.
    if (!(s.mc_config & bit)) continue;
    Check(d, kFullMark, mark == kFullMark);
    Check(d, kTwoThirdsMark, mark == kTwoThirdsMark);
    Check(d, kHalfMark, mark == kHalfMark);
  }
  const bool safety = s.panel_options & f::kSafetyParameters;
  // The grain limit goes with time or moisture, the time limit with temperature. Time and
  // temperature together enable both; with safety off neither is enabled.
  const bool grain = safety && (s.mc_mode_flags & (f::kCriterionTime | f::kCriterionMoisture));
  const bool time_limit = safety && (s.mc_mode_flags & f::kCriterionTemperature);
  EnableAll(d, {kMaxGrainButton, kMaxGrainValue}, grain);
  EnableAll(d, {kMaxTimeButton, kMaxTimeValue}, time_limit);
  SetItemString(d, kSafetyButton, safety ? kSafetyOnString : kSafetyOffString);
  if (s.mc_mode_flags & (f::kCriterionTime | f::kCriterionTemperature)) {
    // The time and temperature marks are only switched on in this block; switching one off is done
    // by the handler of the press. With no criterion at all neither this block nor the next runs,
    // and the marks and option groups stay as they were.
    if (s.mc_mode_flags & f::kCriterionTime) Check(d, kTimeMark, true);
    if (s.mc_mode_flags & f::kCriterionTemperature) Check(d, kTemperatureMark, true);
    Check(d, kMoistureMark, false);
    EnablePlenumOptions(d, s, true);
    EnableHeatOptions(d, false);
  }
  // Tested after the block above, so moisture has the last word on marks and option groups if the
  // start byte held it along with another criterion.
  if (s.mc_mode_flags & f::kCriterionMoisture) {
    Check(d, kTimeMark, false);
    Check(d, kTemperatureMark, false);
    Check(d, kMoistureMark, true);
    EnablePlenumOptions(d, s, false);
    EnableHeatOptions(d, true);
  }
  ShowCriteriaText(d, s);
  ShowValues(d);
}

void SetBits(std::uint8_t& byte, std::uint8_t set, std::uint8_t cleared) {
  // Clearing comes first, so a bit in both masks ends up set. From 0x0E, setting 0x01 and clearing
  // 0x06 gives 0x08 and then 0x09.
  byte = static_cast<std::uint8_t>((byte & ~cleared) | set);
}

// The scheme and the heat split go to the dryer at once.
void SendState(BatchSetup& s, std::uint8_t set, std::uint8_t cleared) {
  SetBits(s.mc_state, set, cleared);
  f::CommitValue(shell::State().link, f::kMcState, s.mc_state);
}
void SendHeat(ui::Window d, BatchSetup& s, std::uint8_t heat) {
  // Clearing all of kHeat first leaves one heat bit. The marks are set here because OnCommand
  // returns after a heat button without calling Show.
  SetBits(s.mc_config, heat, kHeat);
  f::CommitValue(shell::State().link, f::kMcConfig, s.mc_config);
  Check(d, kFullMark, heat == f::kMcConfigFullHeat);
  Check(d, kTwoThirdsMark, heat == f::kMcConfigTwoThirdsHeat);
  Check(d, kHalfMark, heat == f::kMcConfigHalfHeat);
}

void ChooseTime(ui::Window d, BatchSetup& s) {
  // A press toggles time and leaves temperature alone, so the two can be combined. The grain limit
  // follows: it goes when time is switched off and comes when time is switched on with safety
  // enabled.
  if (s.mc_mode_flags & f::kCriterionTime) {
    Check(d, kTimeMark, false);
    SetBits(s.mc_mode_flags, 0, f::kCriterionTime);
    SetBits(s.panel_options, 0, f::kGrainTempLimit);
  } else {
    Check(d, kTimeMark, true);
    SetBits(s.mc_mode_flags, f::kCriterionTime, 0);
    if (s.panel_options & f::kSafetyParameters) SetBits(s.panel_options, f::kGrainTempLimit, 0);
  }
  Check(d, kMoistureMark, false);
  SetBits(s.mc_mode_flags, 0, f::kCriterionMoisture);
  // This clears bits 7, 2 and 1, so 0x86 becomes 0x00.
  SendState(s, 0, f::kMcAutomatic | kBatchScheme);
}

void ChooseTemperature(ui::Window d, BatchSetup& s) {
  // This test must come before moisture is cleared below. It drops the grain limit that moisture
  // brought; when time is selected instead, its grain limit stays.
  if (s.mc_mode_flags & f::kCriterionMoisture) SetBits(s.panel_options, 0, f::kGrainTempLimit);
  if (s.mc_mode_flags & f::kCriterionTemperature) {
    SetBits(s.panel_options, 0, f::kBatchTimeLimit);
    Check(d, kTemperatureMark, false);
    SetBits(s.mc_mode_flags, 0, f::kCriterionTemperature);
  } else {
    Check(d, kTemperatureMark, true);
    SetBits(s.mc_mode_flags, f::kCriterionTemperature, 0);
    if (s.panel_options & f::kSafetyParameters) SetBits(s.panel_options, f::kBatchTimeLimit, 0);
  }
  Check(d, kMoistureMark, false);
  SetBits(s.mc_mode_flags, 0, f::kCriterionMoisture);
  // Unlike ChooseTime this turns the automatic bit on: 0x86 becomes 0x80. With time and
  // temperature both chosen, the later press decides the bit.
  SendState(s, f::kMcAutomatic, kBatchScheme);
}

void ChooseMoisture(ui::Window d, BatchSetup& s) {
  // Moisture does not toggle: a second press selects it again. The batch time limit is set whether
  // or not safety is on, while the grain limit follows the safety bit.
  SetBits(s.panel_options, f::kBatchTimeLimit, 0);
  if (s.panel_options & f::kSafetyParameters) {
    SetBits(s.panel_options, f::kGrainTempLimit, 0);
  } else {
    SetBits(s.panel_options, 0, f::kGrainTempLimit);
  }
  Check(d, kTimeMark, false);
  Check(d, kTemperatureMark, false);
  Check(d, kMoistureMark, true);
  SetBits(s.mc_mode_flags, f::kCriterionMoisture,
          f::kMcModeDualPlenum | f::kCriterionTime | f::kCriterionTemperature);
  SendState(s, f::kMcAutomatic | kBatchScheme, 0);
  // Each press also puts the heat split back to full and sends it, whatever was chosen before.
  SendHeat(d, s, f::kMcConfigFullHeat);
}

void ChooseDual(ui::Window d, BatchSetup& s) {
  if (SeveralFans()) {
    // The answer changes nothing: the selection stays single.
    ui::MessageBox(
        d, u"Dual-Plenum Temperature Mode is only available on single fan/heater models.",
        u"INVALID SELECTION", {ui::MessageBoxButtons::kRetryCancel, ui::MessageBoxIcon::kNone});
    Check(d, kSingleMark, true);
    Check(d, kDualMark, false);
    SetBits(s.mc_mode_flags, 0, f::kMcModeDualPlenum);
    return;
  }
  Check(d, kSingleMark, false);
  Check(d, kDualMark, true);
  SetBits(s.mc_mode_flags, f::kMcModeDualPlenum, 0);
}

void ToggleSafety(BatchSetup& s) {
  // Switching off clears the safety bit alone and leaves the two limit bits. Switching on works
  // both out again from the criteria: with time alone, the grain limit is set and the batch time
  // limit cleared.
  if (s.panel_options & f::kSafetyParameters) {
    SetBits(s.panel_options, 0, f::kSafetyParameters);
    return;
  }
  SetBits(s.panel_options, f::kSafetyParameters, 0);
  const bool grain = s.mc_mode_flags & (f::kCriterionTime | f::kCriterionMoisture);
  SetBits(s.panel_options, grain ? f::kGrainTempLimit : 0, grain ? 0 : f::kGrainTempLimit);
  const bool time = s.mc_mode_flags & f::kCriterionTemperature;
  SetBits(s.panel_options, time ? f::kBatchTimeLimit : 0, time ? 0 : f::kBatchTimeLimit);
}

// The keypads commit their own item on an accepted entry.
void EditMaxTime(ui::Window d) {
  // The dialog keeps no copy of the limits. OnCommand calls Show after the keypad, and ShowValues
  // reads the start bytes anew, which brings an accepted entry into view.
  shell::DialogRequest request;
  request.owner = d;
  request.timer = shell::TimerPresetRequest(f::kDryingSetup, {0, 0}, kMaxTimeMaximum, {0, 0});
  shell::OpenShellDialog(shell::ShellDialog::kTimerKeypad, request);
}

void EditMaxGrain(ui::Window d) {
  shell::DialogRequest request;
  request.owner = d;
  request.temperature.item = f::ItemFor(f::kDryingSetup2);
  request.temperature.current =
      static_cast<int>(f::StartValue(shell::State().link, f::kDryingSetup2));
  request.temperature.minimum = kGrainMinimum;
  request.temperature.maximum = kGrainMaximum;
  request.temperature.default_value = kGrainDefault;
  shell::OpenShellDialog(shell::ShellDialog::kTemperatureKeypad, request);
}

void CommitChanges(const BatchSetup& s) {
  f::LinkState& link = shell::State().link;
  CommitIfChanged(link, f::kMcModeFlags, s.mc_mode_flags);
  CommitIfChanged(link, f::kMcConfig, s.mc_config);
  CommitBitsIfChanged(link, f::kPanelOptions, kSafetyBits, s.panel_options);
  // The limits were committed by their keypads; a value that still
  // differs from the dryer's is sent again.
  const LimitBytes limits = LimitStartBytes(link);
  const auto status = link.status.Snapshot();
  for (std::size_t i = 0; i < kLimitFields.size(); ++i) {
    const int offset = kLimitFields[i].At(0);
    // One differing byte is enough to send both: 12:30 requested against 12:00 in the dryer sends
    // 12 and 30.
    if (limits[i][0] != status.Byte(offset) || limits[i][1] != status.Byte(offset + 1)) {
      f::CommitItem(link, f::ItemFor(kLimitFields[i]), limits[i]);
    }
  }
}

bool OnCommand(ui::Window d, BatchSetup& s, int control) {
  // Cases that break get the full refresh at the end. Those that return have set their own marks,
  // shown a help text or ended the dialog.
  switch (control) {
    case kTimeButton:
      ChooseTime(d, s);
      break;
    case kTemperatureButton:
      ChooseTemperature(d, s);
      break;
    case kMoistureButton:
      ChooseMoisture(d, s);
      break;
    case kSingleButton:
      Check(d, kSingleMark, true);
      Check(d, kDualMark, false);
      SetBits(s.mc_mode_flags, 0, f::kMcModeDualPlenum);
      return true;
    case kDualButton:
      ChooseDual(d, s);
      return true;
    case kFullButton:
      SendHeat(d, s, f::kMcConfigFullHeat);
      return true;
    case kTwoThirdsButton:
      SendHeat(d, s, f::kMcConfigTwoThirdsHeat);
      return true;
    case kHalfButton:
      SendHeat(d, s, f::kMcConfigHalfHeat);
      return true;
    case kSafetyButton:
      ToggleSafety(s);
      break;
    case kMaxTimeButton:
      EditMaxTime(d);
      break;
    case kMaxGrainButton:
      EditMaxGrain(d);
      break;
    case kHelp:
      lang::ShowHelpText(d, "AvailableDryingModesHelp.txt");
      return true;
    case kAccept:
      // Without a criterion the help text is shown and the dialog stays open, before CommitChanges
      // has run.
      if (!(s.mc_mode_flags & kCriteria)) {
        lang::ShowHelpText(d, "NoDryingCriteriaSelectedHelp.txt");
        return true;
      }
      CommitChanges(s);
      // The selection it was opened from ends first, then this dialog.
      if (!s.outer.IsNull()) ui::EndDialog(s.outer, kAccept);
      ui::EndDialog(d, kAccept);
      return true;
    default:
      return false;
  }
  Show(d, s);
  ui::InvalidateWindow(d);
  return true;
}

const ui::DialogTemplate& BatchTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kStagedBatchTemplate;
    d.caption = u"STAGED BATCH SETUP - 09";
    d.width = 337;
    d.height = 256;
    d.items = {
        GroupBox(u"Staged Batch Drying Criteria", kCriteriaBox, 6, 7, 330, 95),
        GroupBox(u"Safety Parameters", kSafetyBox, 5, 106, 331, 41),
        GroupBox(u"Temperature Based Options", kPlenumBox, 7, 149, 175, 76),
        GroupBox(u"Moisture Based Options", kHeatBox, 187, 149, 149, 76),
        PushButton(u"TIME", kTimeButton, 15, 18, 68, 14),
        PushButton(u"TEMPERATURE", kTemperatureButton, 103, 18, 108, 14),
        PushButton(u"MOISTURE", kMoistureButton, 216, 18, 100, 14),
        CheckIndicator(u"TIME - Dry Timer(s) must expire before drying is complete", kTimeMark, 26,
                       34, 310, 10),
        CheckIndicator(u"TEMPERATURE - Grain Temp must reach setpoint before drying is complete",
                       kTemperatureMark, 26, 45, 310, 10),
        CheckIndicator(u"MOISTURE - Batch automatic moisture control selected", kMoistureMark, 26,
                       57, 310, 10),
        ValueField(kCriteriaText, 13, 71, 312, 25),
        PushButton(u"DISABLE", kSafetyButton, 14, 121, 82, 23),
        PushButton(u"MAX TIME", kMaxTimeButton, 104, 112, 101, 14),
        ValueField(kMaxTimeValue, 104, 130, 102, 12),
        PushButton(u"MAX GRAIN TEMP", kMaxGrainButton, 215, 112, 102, 14),
        ValueField(kMaxGrainValue, 215, 129, 101, 12),
        PushButton(u"SINGLE", kSingleButton, 12, 165, 62, 14),
        PushButton(u"DUAL *", kDualButton, 12, 186, 62, 14),
        CheckIndicator(u"Single Plenum", kSingleMark, 78, 167, 96, 10),
        CheckIndicator(u"Dual Plenum", kDualMark, 77, 186, 98, 10),
        Label(u"*Dual mode only available", kNoteLine1, 17, 205, 157, 8),
        Label(u"on single fan model", kNoteLine2, 20, 213, 156, 8),
        PushButton(u"FULL", kFullButton, 192, 162, 40, 14),
        PushButton(u"1/3 - 2/3", kTwoThirdsButton, 193, 181, 40, 14),
        PushButton(u"1/2 - 1/2", kHalfButton, 193, 202, 40, 14),
        CheckIndicator(u"FULL HEAT", kFullMark, 240, 162, 80, 10),
        CheckIndicator(u"2/3 HEAT", kTwoThirdsMark, 240, 183, 80, 10),
        CheckIndicator(u"1/2 HEAT", kHalfMark, 240, 205, 79, 10),
        PushButton(u"HELP", kHelp, 149, 232, 72, 17),
        PushButton(u"ACCEPT", kAccept, 250, 231, 72, 17),
    };
    return d;
  }();
  return t;
}

}  // namespace

int ServeStagedBatchSetup(const shell::DialogRequest& request) {
  BatchSetup s;
  s.mc_state = StartByte(shell::State().link, f::kMcState);
  s.mc_config = StartByte(shell::State().link, f::kMcConfig);
  s.mc_mode_flags = StartByte(shell::State().link, f::kMcModeFlags);
  s.panel_options = StartByte(shell::State().link, f::kPanelOptions);
  // The null test comes first so that the template id is asked only of a real window. An owner of
  // another kind is left open at ACCEPT.
  if (!request.owner.IsNull() && ui::GetDialogTemplateId(request.owner) == kDryingModeTemplate) {
    s.outer = request.owner;
  }
  return ui::DialogBox(BatchTemplate(), request.owner, [&s](ui::Window d, const ui::Message& m) {
    switch (m.id) {
      case ui::MessageId::kInitDialog:
        PlaceAboveCentre(d);
        Show(d, s);
        return true;
      case ui::MessageId::kPaint:
        // Returning false lets the platform go on with its own painting after the controls are
        // set.
        Show(d, s);
        return false;
      case ui::MessageId::kCommand:
        return OnCommand(d, s, m.param1);
      default:
        return false;
    }
  });
}

}  // namespace setup
