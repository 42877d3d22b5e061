/*
 * Edits the description of the dryer's hardware in a local copy and sends it to the dryer on
 * ACCEPT/EXIT. Opening the dialog fills the copy from the link; a SELECT button steps one code,
 * and the display is then redrawn from the copy. The fan choices depend on the modules, so a
 * module step may move the fan code too. Two smaller dialogs belong to it: the sampler
 * confirmation changes only the copy, while the sensor selection sends its own bits on its own
 * Accept. The QX series changes texts, visibility and the fan cycle, and is looked up again at
 * each command and redraw.
 */
#include "setup/hardware_setup.h"

#include <array>
#include <span>
#include <string>

#include "lang/string_table.h"
#include "link/setting_editor.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "setup/commit_change.h"
#include "setup/dialog_items.h"
#include "setup/dialog_texts.h"
#include "setup/dryer_build.h"
#include "shell/shell_state.h"

namespace setup {

namespace ui = platform::ui;
namespace f = dryer_link;

namespace {

// Serves two unrelated flags: the cycled sampler in `kHwAux` and the grain inverters in
// `kAutoStartFlags`.
constexpr std::uint8_t kBit7 = 0x80;
constexpr int kCaptionString = 146;
constexpr int kSelectString = 20;
constexpr int kNotUsedString = 147;

// An indicator of a group: the code it stands for is its place in the group.
struct Indicator {
  int id;
  // Number of the text in the string table.
  int string;
};

// The position is the code, so reordering entries would name and check the wrong choice. The order
// on screen is made separately by `Reversed`.
constexpr std::array<Indicator, 3> kModuleIndicators = {{{1056, 153}, {1055, 152}, {1054, 151}}};
// Codes 0 to 4 stand for one, two, three, four and six fan/heaters, so the code is not the count.
constexpr std::array<Indicator, 5> kFanIndicators = {
    {{1050, 163}, {1049, 162}, {1048, 161}, {1053, 160}, {1051, 159}}};
constexpr std::array<Indicator, 3> kLoadIndicators = {{{1057, 157}, {1058, 156}, {1059, 155}}};
constexpr std::array<Indicator, 4> kFuelIndicators = {
    {{1060, 168}, {1061, 167}, {1062, 166}, {1063, 165}}};
// Codes 0 to 14. The size of this table also decides where `SelectLength` wraps.
constexpr std::array<Indicator, 15> kLengthIndicators = {{{1045, 170},
                                                          {1046, 171},
                                                          {1047, 172},
                                                          {1064, 173},
                                                          {1065, 174},
                                                          {1066, 175},
                                                          {1067, 176},
                                                          {1068, 177},
                                                          {1069, 178},
                                                          {1073, 179},
                                                          {1074, 180},
                                                          {1075, 181},
                                                          {1076, 182},
                                                          {1077, 183},
                                                          {1078, 184}}};
// On a QX-series dryer the four longest lengths do not exist.
constexpr int kFirstQxUnusedLength = 11;

enum Control : int {
  kModulesBox = 1268,
  kModulesSelect = 1009,
  kFansBox = 1269,
  kFansSelect = 1008,
  kLoadBox = 1267,
  kLoadSelect = 1010,
  kFuelBox = 1270,
  kFuelSelect = 1011,
  kLengthBox = 1266,
  kLengthSelect = 1012,
  kMeterRollBox = 1290,
  kFourInch = 1052,
  kSevenInch = 1294,
  kSamplerBox = 1291,
  kSamplerSelect = 1014,
  kSamplerCycledMode = 1070,
  kGrainInverters = 1480,
  kCycledSampler = 1481,
  kSensorSetup = 1482,
  kAcceptExit = 1013,
};

// A group of indicators with its box and SELECT button; the QX series
// renames some boxes and hides others.
struct Group {
  // Box, button and indicators of a group are named and, where `hidden_on_qx` is set, hidden
  // together by `ShowGroup`.
  int box;
  int box_string;
  int qx_box_string;  // 0: the same text
  bool hidden_on_qx;
  int select;
  std::span<const Indicator> indicators;
  // Points to the field of the build that holds this group's code, so one function can show all
  // the groups.
  int HardwareBuild::*code;
};

const std::array<Group, 5> kGroups = {{
    {kModulesBox, 150, 0, true, kModulesSelect, kModuleIndicators, &HardwareBuild::modules},
    {kFansBox, 158, 192, false, kFansSelect, kFanIndicators, &HardwareBuild::fans},
    {kLoadBox, 154, 0, true, kLoadSelect, kLoadIndicators, &HardwareBuild::load_system},
    {kFuelBox, 164, 0, false, kFuelSelect, kFuelIndicators, &HardwareBuild::fuel},
    {kLengthBox, 169, 191, false, kLengthSelect, kLengthIndicators, &HardwareBuild::length},
}};

// Fan/heater codes hidden on the QX series: Two, Four and Six.
constexpr std::array<int, 3> kQxHiddenFans = {1, 3, 4};

// Steps through 0 to `last` and wraps. A code outside that range also restarts at 0: with `last`
// 2, both 2 and 9 give 0, and so does -1.
int NextCode(int code, int last) {
  return code >= 0 && code < last ? code + 1 : 0;
}

// --- The template ---

constexpr int kIndicatorWidth = 70;
// Two units less than `kRow`, which leaves a gap between neighbouring indicators.
constexpr int kIndicatorHeight = 10;
constexpr int kRow = 12;

// Boxes start without a title; the hardware dialog sets it from the string table, the sensor
// dialog directly in its template.
ui::DialogItem Box(int id, int x, int y, int w, int h, std::uint32_t style = kShown) {
  return GroupBox(u"", id, x, y, w, h, style);
}
ui::DialogItem BuildIndicator(int id, int x, int y) {
  return CheckIndicator(u"", id, x, y, kIndicatorWidth, kIndicatorHeight);
}
// A column of indicators from (x, y) down.
void AddIndicators(std::vector<ui::DialogItem>& items, std::span<const Indicator> indicators, int x,
                   int y) {
  // The order of the span becomes the order on screen, so callers reverse it beforehand where the
  // highest code belongs on top.
  for (const Indicator& i : indicators) {
    items.push_back(BuildIndicator(i.id, x, y));
    y += kRow;
  }
}
// Top-down order of the indicators in a box: the largest first.
template <std::size_t N>
std::array<Indicator, N> Reversed(const std::array<Indicator, N>& a) {
  std::array<Indicator, N> r{};
  // For the three module codes the result runs 2, 1, 0.
  for (std::size_t i = 0; i < N; ++i) r[i] = a[N - 1 - i];
  return r;
}

// Built once and reused, so it holds only the common layout; what depends on the series or the
// build is applied by `ShowBuild`.
const ui::DialogTemplate& HardwareTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kHardwareSetupTemplate;
    d.caption = u"DRYER HARDWARE SETUP - 05 ";
    d.width = 350;
    d.height = 246;
    auto& items = d.items;
    items.push_back(Box(kModulesBox, 5, 4, 82, 72));
    AddIndicators(items, Reversed(kModuleIndicators), 12, 16);
    items.push_back(PushButton(u"SELECT", kModulesSelect, 12, 54, 68, 18));
    items.push_back(Box(kFansBox, 5, 80, 82, 96));
    AddIndicators(items, Reversed(kFanIndicators), 12, 92);
    items.push_back(PushButton(u"SELECT", kFansSelect, 12, 154, 68, 18));
    items.push_back(Box(kLoadBox, 92, 4, 82, 72));
    AddIndicators(items, Reversed(kLoadIndicators), 99, 16);
    items.push_back(PushButton(u"SELECT", kLoadSelect, 99, 54, 68, 18));
    items.push_back(Box(kFuelBox, 92, 80, 82, 96));
    AddIndicators(items, Reversed(kFuelIndicators), 99, 92);
    items.push_back(PushButton(u"SELECT", kFuelSelect, 99, 154, 68, 18));
    items.push_back(Box(kLengthBox, 179, 4, 166, 172));
    // Fifteen lengths do not fit in one column: codes 0 to 7 go on the left and 8 to 14 on the
    // right. Unlike the other groups they are not reversed, so the lowest code is on top.
    AddIndicators(items, std::span(kLengthIndicators).first(8), 186, 16);
    AddIndicators(items, std::span(kLengthIndicators).subspan(8), 264, 16);
    items.push_back(PushButton(u"SELECT", kLengthSelect, 186, 154, 68, 18));
    items.push_back(Box(kMeterRollBox, 5, 180, 82, 40));
    items.push_back(BuildIndicator(kFourInch, 12, 192));
    items.push_back(BuildIndicator(kSevenInch, 12, 205));
    // The sampler's own group stays in the template, hidden: the cycled
    // sampler box below took its place.
    items.push_back(Box(kSamplerBox, 92, 180, 82, 40, 0));
    items.push_back(PushButton(u"SELECT", kSamplerSelect, 99, 200, 68, 16, 0));
    items.push_back(PushButton(u"Enable Cycled Mode", kSamplerCycledMode, 99, 190, 68, 10,
                               ui::kButtonCheckBox));
    // Check boxes that look like buttons and stay pressed while the option is on. The multi-line
    // style is needed for the two-line texts that `ShowOptions` sets.
    constexpr std::uint32_t kPushLikeBox =
        kShown | ui::kButtonCheckBox | ui::kButtonPushLike | ui::kButtonMultiLine;
    items.push_back(PushButton(u"", kGrainInverters, 92, 184, 82, 30, kPushLikeBox));
    items.push_back(PushButton(u"", kCycledSampler, 179, 184, 82, 30, kPushLikeBox));
    items.push_back(PushButton(u"SENSOR SETUP", kSensorSetup, 266, 184, 79, 30));
    items.push_back(PushButton(u"ACCEPT/EXIT", kAcceptExit, 266, 220, 79, 22));
    return d;
  }();
  return t;
}

// --- Painting ---

void ShowGroup(ui::Window dialog, const Group& g, const HardwareBuild& b, bool qx) {
  const int box_string = qx && g.qx_box_string != 0 ? g.qx_box_string : g.box_string;
  SetItemString(dialog, g.box, box_string);
  SetItemString(dialog, g.select, kSelectString);
  // Fetches the code this group stands for from the working copy, not from the dryer's status.
  const int value = b.*g.code;
  for (std::size_t code = 0; code < g.indicators.size(); ++code) {
    const Indicator& i = g.indicators[code];
    // On the QX series, length codes 11 to 14 stay visible but carry the "not used" text.
    const bool unused = qx && g.box == kLengthBox && static_cast<int>(code) >= kFirstQxUnusedLength;
    SetItemString(dialog, i.id, unused ? kNotUsedString : i.string);
    // A code the panel does not know checks none.
    ui::CheckItem(dialog, i.id, static_cast<int>(code) == value);
  }
  // Visibility is set for both cases, so the items come back if a later redraw no longer finds a
  // QX dryer.
  if (g.hidden_on_qx) {
    ui::ShowItem(dialog, g.box, !qx);
    ui::ShowItem(dialog, g.select, !qx);
    for (const Indicator& i : g.indicators) ui::ShowItem(dialog, i.id, !qx);
  }
}

// Disabling and hiding are independent. Codes that the module count rules out are disabled but
// stay visible; on the QX series codes 1, 3 and 4 disappear, which leaves 0 and 2, the two that
// `SelectFans` switches between there.
void ShowFanChoices(ui::Window dialog, const HardwareBuild& b, bool qx) {
  for (std::size_t code = 0; code < kFanIndicators.size(); ++code) {
    const int id = kFanIndicators[code].id;
    ui::EnableItem(dialog, id, FanChoiceEnabled(b.modules, static_cast<int>(code)));
    bool hidden = false;
    for (int hidden_code : kQxHiddenFans) hidden = hidden || hidden_code == static_cast<int>(code);
    ui::ShowItem(dialog, id, !(qx && hidden));
  }
}

void ShowOptions(ui::Window dialog, const HardwareBuild& b, const f::StatusSnapshot& s, bool qx) {
  // Depends on the module count in the dryer's status, not on the one being edited, so stepping
  // the modules in this dialog does not by itself show or hide the button.
  ui::ShowItem(dialog, kGrainInverters, s.Byte(f::kModuleCountCode) != 0 && !qx);
  ui::CheckItem(dialog, kGrainInverters, b.grain_inverters);
  // Check mark and wording both follow the copy, so the operator sees the new state before
  // anything is sent.
  ui::SetItemText(
      dialog, kGrainInverters,
      b.grain_inverters ? u"Grain Inverters\nPresent" : u"Grain Inverters\nNOT Present");
  ui::CheckItem(dialog, kCycledSampler, b.cycled_sampler);
  ui::SetItemText(dialog, kCycledSampler,
                  b.cycled_sampler ? u"Cycled Sampler\nEnabled" : u"Cycled Sampler\nNOT Enabled");
  SetItemString(dialog, kMeterRollBox, 185);
  SetItemString(dialog, kFourInch, 186);
  SetItemString(dialog, kSevenInch, 187);
  // Taken from the status and not part of the build: no command changes the meter roll size, and
  // exactly one of the two indicators is checked.
  const bool four_inch = HasFourInchMeterRolls(s);
  ui::CheckItem(dialog, kFourInch, four_inch);
  ui::CheckItem(dialog, kSevenInch, !four_inch);
  for (int id : {kMeterRollBox, kFourInch, kSevenInch}) ui::ShowItem(dialog, id, !qx);
  SetItemString(dialog, kSamplerBox, 188);
  SetItemString(dialog, kAcceptExit, 190);
}

void ShowBuild(ui::Window dialog, const HardwareBuild& b) {
  // One snapshot serves the whole redraw, so the series, the module count and the meter rolls are
  // judged from the same status.
  const f::StatusSnapshot s = shell::State().link.status.Snapshot();
  const bool qx = IsQxSeries(s.Byte(f::kDryerTypeSwitches));
  SetCaptionString(dialog, kCaptionString);
  for (const Group& g : kGroups) ShowGroup(dialog, g, b, qx);
  ShowFanChoices(dialog, b, qx);
  ShowOptions(dialog, b, s, qx);
}

// --- The cycled sampler's confirmation (605) ---

enum ConfirmControl : int {
  kConfirmText = 1200,
  kConfirmYes = 1201,
  kConfirmNo = 1202,
  kConfirmCancel = 1203
};

// The question has no text here; it is filled in from the string table when the dialog opens.
const ui::DialogTemplate& ConfirmTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kSamplerConfirmTemplate;
    d.caption = u" CYCLED SAMPLER";
    d.width = 200;
    d.height = 70;
    d.items = {
        Label(u"", kConfirmText, 8, 8, 184, 24, ui::kStaticCenter),
        PushButton(u"Yes", kConfirmYes, 8, 42, 56, 20),
        PushButton(u"No", kConfirmNo, 72, 42, 56, 20),
        PushButton(u"CANCEL", kConfirmCancel, 136, 42, 56, 20),
    };
    return d;
  }();
  return t;
}

// Yes or No answers the question; CANCEL leaves the bit as it was.
void ConfirmCycledSampler(ui::Window owner, HardwareBuild& b) {
  // The dialog ends with the id of the pressed button, which is the answer tested below.
  const int answer =
      ui::DialogBox(ConfirmTemplate(), owner, [](ui::Window d, const ui::Message& m) {
        if (m.id == ui::MessageId::kInitDialog) {
          ui::CenterWindow(d, ui::GetOwner(d));
          SetCaptionString(d, 388);
          SetItemString(d, kConfirmText, 389);
          SetItemString(d, kConfirmYes, 134);
          SetItemString(d, kConfirmNo, 135);
          SetItemString(d, kConfirmCancel, 10);
          return true;
        }
        // Only these three buttons end the dialog; other controls are reported as not handled.
        if (m.id == ui::MessageId::kCommand &&
            (m.param1 == kConfirmYes || m.param1 == kConfirmNo || m.param1 == kConfirmCancel)) {
          ui::EndDialog(d, m.param1);
          return true;
        }
        return false;
      });
  if (answer == kConfirmYes) b.cycled_sampler = true;
  // `OnCommand` asks only while the sampler is off, so from there No keeps it off just as CANCEL
  // does.
  if (answer == kConfirmNo) b.cycled_sampler = false;
}

// --- The moisture sensor selection (613) ---

enum SensorControl : int {
  kWetAnalog = 1490,
  kWetNetwork = 1491,
  kWetAnalogButton = 1492,
  kWetNetworkButton = 1493,
  kDryAnalog = 1494,
  kDryNetwork = 1495,
  kDryAnalogButton = 1496,
  kDryNetworkButton = 1497,
  kSensorAccept = 1483,
  kSensorCancel = 1484,
};
// Each sensor has two bits of the `kSetupAux` byte: bits 0-1 for the wet sensor, bits 2-3 for the
// dry one.
constexpr std::uint8_t kWetSensorBits = 0x03;
constexpr std::uint8_t kDrySensorBits = 0x0C;
// Both network codes are already in the position of their sensor's bits, so they can be compared
// with the masked byte without shifting.
constexpr std::uint8_t kWetNetworkCode = 0x01;
constexpr std::uint8_t kDryNetworkCode = 0x04;

const ui::DialogTemplate& SensorTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kSensorSelectionTemplate;
    d.caption = u"Moisture Sensor Selection";
    d.width = 250;
    d.height = 150;
    const auto indicator = [](std::u16string text, int id, int x, int y) {
      return CheckIndicator(std::move(text), id, x, y, 100, 10);
    };
    d.items = {
        Box(-1, 5, 4, 240, 56),
        indicator(u"Analog (DMC Style)", kWetAnalog, 12, 16),
        indicator(u"Network", kWetNetwork, 12, 30),
        PushButton(u"Analog Interace", kWetAnalogButton, 130, 14, 105, 16),
        PushButton(u"Network Interface", kWetNetworkButton, 130, 36, 105, 16),
        Box(-2, 5, 64, 240, 56),
        indicator(u"Analog (DMC Style)", kDryAnalog, 12, 76),
        indicator(u"Network", kDryNetwork, 12, 90),
        PushButton(u"Analog Interace", kDryAnalogButton, 130, 74, 105, 16),
        PushButton(u"Network Interface", kDryNetworkButton, 130, 96, 105, 16),
        PushButton(u"Accept", kSensorAccept, 130, 126, 60, 18),
        PushButton(u"Cancel", kSensorCancel, 195, 126, 50, 18),
    };
    // `Box` takes no title, so the two boxes are found by position. An item inserted before either
    // of them would shift these indexes and put the title on another control.
    d.items[0].text = u"Wet Moisture Sensor Selection (Incoming Grain)";
    d.items[5].text = u"Dry Moisture Sensor Selection (Exiting Grain)";
    return d;
  }();
  return t;
}

// Only the exact network code counts as network, and any other value shows as analog. 0x05 marks
// both sensors as network; 0x02 marks both as analog. One indicator of each pair is checked.
void ShowSensors(ui::Window d, std::uint8_t sensors) {
  const bool wet_network = (sensors & kWetSensorBits) == kWetNetworkCode;
  const bool dry_network = (sensors & kDrySensorBits) == kDryNetworkCode;
  ui::CheckItem(d, kWetNetwork, wet_network);
  ui::CheckItem(d, kWetAnalog, !wet_network);
  ui::CheckItem(d, kDryNetwork, dry_network);
  ui::CheckItem(d, kDryAnalog, !dry_network);
}

// Clears the bits under `mask` before setting the new ones: 0xF5 with mask 0x03 and bits 0 gives
// 0xF4. `bits` must lie within `mask`, or neighbouring bits would be set as well.
std::uint8_t WithBits(std::uint8_t byte, std::uint8_t mask, std::uint8_t bits) {
  return static_cast<std::uint8_t>((byte & ~mask) | bits);
}

void OpenSensorSelection(ui::Window owner) {
  f::LinkState& link = shell::State().link;
  // A local copy of the whole byte that the buttons change; Cancel simply drops it.
  auto sensors = static_cast<std::uint8_t>(f::StartValue(link, f::kSetupAux));
  ui::DialogBox(SensorTemplate(), owner, [&](ui::Window d, const ui::Message& m) {
    if (m.id == ui::MessageId::kInitDialog) {
      ui::CenterWindow(d, ui::GetOwner(d));
      ShowSensors(d, sensors);
      return true;
    }
    // Other messages are left unhandled, so closing is done here only by Accept or Cancel.
    if (m.id != ui::MessageId::kCommand) return false;
    switch (m.param1) {
      case kWetAnalogButton:
        sensors = WithBits(sensors, kWetSensorBits, 0);
        break;
      case kWetNetworkButton:
        sensors = WithBits(sensors, kWetSensorBits, kWetNetworkCode);
        break;
      case kDryAnalogButton:
        sensors = WithBits(sensors, kDrySensorBits, 0);
        break;
      case kDryNetworkButton:
        sensors = WithBits(sensors, kDrySensorBits, kDryNetworkCode);
        break;
      case kSensorAccept:
        // The mask 0x0F covers both sensors, so the two choices go out together and the upper four
        // bits are left out of the change.
        CommitBitsIfChanged(link, f::kSetupAux, kWetSensorBits | kDrySensorBits, sensors);
        ui::EndDialog(d, kSensorAccept);
        return true;
      case kSensorCancel:
        ui::EndDialog(d, kSensorCancel);
        return true;
      default:
        return false;
    }
    // Reached only after one of the four choice buttons, since Accept, Cancel and unknown controls
    // have already returned.
    ShowSensors(d, sensors);
    return true;
  });
}

bool OnCommand(ui::Window dialog, HardwareBuild& b, int control) {
  // Looked up for each command because the series decides how the fan code steps.
  const bool qx = IsQxSeries(shell::State().link.status.Byte(f::kDryerTypeSwitches.offset));
  switch (control) {
    case kModulesSelect:
      SelectModules(b);
      break;
    case kFansSelect:
      SelectFans(b, qx);
      break;
    case kLoadSelect:
      SelectLoadSystem(b);
      break;
    case kFuelSelect:
      SelectFuel(b);
      break;
    case kLengthSelect:
      SelectLength(b);
      break;
    case kGrainInverters:
      b.grain_inverters = !b.grain_inverters;
      break;
    case kCycledSampler:
      // Switching the sampler off needs no confirmation; switching it on asks first.
      if (b.cycled_sampler) {
        b.cycled_sampler = false;
      } else {
        ConfirmCycledSampler(dialog, b);
      }
      break;
    case kSensorSetup:
      // The sensor dialog is owned by this dialog's owner. It does not touch the build, so there
      // is nothing to redraw, and what it sends does not wait for ACCEPT/EXIT.
      OpenSensorSelection(ui::GetOwner(dialog));
      return true;
    case kAcceptExit:
      // The 1 s tick redraws the screens that show the build, a little later.
      shell::State().ticks.hardware_redraw_request = true;
      CommitBuild(shell::State().link, b);
      ui::EndDialog(dialog, kAcceptExit);
      return true;
    default:
      return false;
  }
  // Redraws all groups, because one step can affect others: a new module count changes which fan
  // choices are enabled and perhaps the fan code itself.
  ShowBuild(dialog, b);
  return true;
}

}  // namespace

// Fills the copy through `StartValue`, as the sensor dialog does for its byte. Codes are taken as
// they come: an unknown one is kept, checks no indicator, and changes only when a button steps it.
HardwareBuild StartBuild(const f::LinkState& link) {
  const auto value = [&link](f::Field field) {
    return static_cast<int>(f::StartValue(link, field));
  };
  HardwareBuild b;
  b.modules = value(f::kModuleCountCode);
  b.fans = value(f::kFhCountCode);
  b.load_system = value(f::kLoadSystemCode);
  b.fuel = value(f::kFuelCode);
  b.length = value(f::kDryerLengthCode);
  // Only bit 7 is taken from each of these two bytes; `CommitBuild` writes back with the same
  // mask.
  b.grain_inverters = (value(f::kAutoStartFlags) & kBit7) != 0;
  b.cycled_sampler = (value(f::kHwAux) & kBit7) != 0;
  return b;
}

// Steps the modules and then moves the fan code, if needed, to one the new count allows. From
// modules 0 and fans 0, the first press gives 1 and 2, the second 2 and 3, the third 0 and 2.
void SelectModules(HardwareBuild& b) {
  b.modules = NextCode(b.modules, 2);
  constexpr int kThree = 2, kFour = 3;
  // At most one of these three cases applies, since `modules` is not changed again. A fan code
  // that already fits is kept: code 3 survives the step from modules 1 to 2.
  if (b.modules == 2 && b.fans < kFour) b.fans = kFour;
  if (b.modules == 1 && b.fans != kThree && b.fans != kFour) b.fans = kThree;
  if (b.modules == 0 && b.fans > kThree) b.fans = kThree;
}

// The QX series ignores the module count and switches between one and three. Otherwise the cycle
// stays within the codes that `FanChoiceEnabled` allows for the current modules.
void SelectFans(HardwareBuild& b, bool qx_series) {
  constexpr int kOne = 0, kThree = 2, kFour = 3, kSix = 4;
  if (qx_series) {
    b.fans = b.fans == kOne ? kThree : kOne;
  } else if (b.modules == 0) {
    // Runs 0, 1, 2 and back to 0; a code outside this range also returns to 0.
    b.fans = b.fans >= kOne && b.fans < kThree ? b.fans + 1 : kOne;
  } else if (b.modules == 1) {
    // Any code other than three leads to three, so a fan code that does not fit this module count
    // is put right by one press. The next case does the same with four.
    b.fans = b.fans == kThree ? kFour : kThree;
  } else if (b.modules == 2) {
    b.fans = b.fans == kFour ? kSix : kFour;
  }
}

void SelectLoadSystem(HardwareBuild& b) {
  b.load_system = NextCode(b.load_system, 2);
}
void SelectFuel(HardwareBuild& b) {
  b.fuel = NextCode(b.fuel, 3);
}
void SelectLength(HardwareBuild& b) {
  // The last code comes from the table, so 14 wraps to 0 and an added length would join the cycle
  // without a change here.
  b.length = NextCode(b.length, static_cast<int>(kLengthIndicators.size()) - 1);
}

// Holds the same pairs that `SelectModules` and the non-QX part of `SelectFans` produce, so the
// three must be changed together. It decides only what is enabled on screen and corrects nothing.
bool FanChoiceEnabled(int modules, int fans) {
  switch (modules) {
    case 0:
      return fans <= 2;
    case 1:
      return fans == 2 || fans == 3;
    case 2:
      return fans == 3 || fans == 4;
    default:
      // An unknown module count disables all fan choices, and `SelectFans` then leaves the code
      // alone unless the dryer is a QX.
      return false;
  }
}

// Called once, on ACCEPT/EXIT. The dual-plenum bit is cleared before the new fan count is handed
// over, and it is left as it is when the fan code is 0, a single heater.
void CommitBuild(f::LinkState& link, const HardwareBuild& b) {
  // More than one fan/heater: the dryer must not stay in the dual-plenum
  // moisture mode that only a single heater allows.
  if (b.fans != 0) f::CommitBits(link, f::kMcModeFlags, f::kMcModeDualPlenum, 0);
  // From here on the helpers that compare first are used, unlike the unconditional clearing above.
  CommitIfChanged(link, f::kFhCountCode, b.fans);
  CommitIfChanged(link, f::kModuleCountCode, b.modules);
  CommitIfChanged(link, f::kFuelCode, b.fuel);
  CommitIfChanged(link, f::kLoadSystemCode, b.load_system);
  CommitIfChanged(link, f::kDryerLengthCode, b.length);
  // Masked to bit 7, so the other settings in the byte are not part of the change; the inverter
  // flag below is handled the same way.
  CommitBitsIfChanged(link, f::kHwAux, kBit7, b.cycled_sampler ? kBit7 : 0);
  CommitBitsIfChanged(link, f::kAutoStartFlags, kBit7, b.grain_inverters ? kBit7 : 0);
}

int ServeHardwareSetup(const shell::DialogRequest& request) {
  // Lives on this stack frame for the whole modal call, so each opening starts again from the
  // link's values and not from an earlier edit.
  HardwareBuild build = StartBuild(shell::State().link);
  return ui::DialogBox(HardwareTemplate(), request.owner,
                       [&build](ui::Window d, const ui::Message& m) {
                         switch (m.id) {
                           case ui::MessageId::kInitDialog:
                             ui::CenterWindow(d, ui::GetOwner(d));
                             ShowBuild(d, build);
                             return true;
                           case ui::MessageId::kCommand:
                             // The handler works on `build` by reference, so steps add up from one
                             // command to the next until ACCEPT/EXIT commits them.
                             return OnCommand(d, build, m.param1);
                           case ui::MessageId::kClose:
                             return true;  // ACCEPT/EXIT is the only way out
                           default:
                             return false;
                         }
                       });
}

}  // namespace setup
