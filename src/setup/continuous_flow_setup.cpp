/*
 * Runs the modal dialog that chooses a continuous flow scheme and edits the grain temperature
 * safety, auto centering and upper sensor settings. The scheme and the grain temperature live in
 * the setting editor and are read back for display, while the two option bytes are edited in a
 * local FlowSetup and go out on ACCEPT. ServeContinuousFlowSetup fills that record first; its
 * message handler then passes painting to Paint and buttons to OnCommand. Painting can itself send
 * a command, when the dryer reports a scheme this dialog does not offer.
 */
#include "setup/continuous_flow_setup.h"

#include <array>
#include <cstdint>
#include <string>

#include "lang/help_button.h"
#include "link/setting_editor.h"
#include "link/status_frame.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "setup/commit_change.h"
#include "setup/dialog_items.h"
#include "setup/dialog_place.h"
#include "setup/dialog_texts.h"
#include "setup/drying_mode_dialog.h"
#include "setup/menu_targets.h"
#include "shell/shell_state.h"

namespace setup {

namespace ui = platform::ui;
namespace f = dryer_link;

namespace {

// These ids tie the template, the text table and the command switch together. Two of them also
// leave this dialog: kFiveSpeedSetup names the target for OpenMenuDialog, and kAccept is the
// result handed to EndDialog.
enum Control : int {
  kSchemesGroup = 1375,
  kSafetyGroup = 1376,
  kTemperatureGroup = 1320,
  kMoistureGroup = 1321,
  kFiveSpeedGroup = 1322,
  kUpperSensorGroup = 1323,
  kTemperatureButton = 1308,
  kMoistureButton = 1309,
  kTemperatureMark = 1310,
  kMoistureMark = 1311,
  kSafetyButton = 1326,
  kMaxGrainTemp = 1325,
  kGrainTempValue = 1330,
  kTwoSpeed = 1312,
  kTemperatureFiveSpeed = 1313,
  kTwoSpeedMark = 1046,
  kTemperatureFiveSpeedMark = 1047,
  kVariable = 1314,
  kMoistureFiveSpeed = 1315,
  kVariableMark = 1048,
  kMoistureFiveSpeedMark = 1050,
  kAutoCentering = 1316,
  kAutoCenteringMark = 1051,
  kFiveSpeedSetup = 1317,
  kSensorSelect = 1333,
  kSensorEnabled = 1334,
  kSensorDisabled = 1049,
  kHelp = 1009,
  kAccept = 1008,
};

constexpr int kCaptionString = 70;
constexpr int kSafetyOnString = 84;   // "DISABLE": the safety is on
constexpr int kSafetyOffString = 73;  // "ENABLE"
// The safety button and the grain temperature value are left out because their texts depend on
// state; Paint sets them separately. The size is written out, so a row taken away without lowering
// the 24 leaves a default entry at the end.
constexpr std::array<ItemText, 24> kTexts = {{
    {kSchemesGroup, 71},
    {kSafetyGroup, 72},
    {kTemperatureGroup, 75},
    {kMoistureGroup, 78},
    {kFiveSpeedGroup, 80},
    {kUpperSensorGroup, 84},
    {kTemperatureButton, 39},
    {kMoistureButton, 38},
    {kTemperatureMark, 39},
    {kMoistureMark, 38},
    {kMaxGrainTemp, 74},
    {kTwoSpeed, 76},
    {kTemperatureFiveSpeed, 77},
    {kTwoSpeedMark, 76},
    {kTemperatureFiveSpeedMark, 77},
    {kVariable, 79},
    {kMoistureFiveSpeed, 77},
    {kVariableMark, 79},
    {kMoistureFiveSpeedMark, 77},
    {kAutoCentering, 81},
    {kAutoCenteringMark, 83},
    {kFiveSpeedSetup, 82},
    {kSensorSelect, 20},
    {kSensorEnabled, 83},
}};
constexpr ItemText kSensorDisabledText{kSensorDisabled, 84};
constexpr ItemText kHelpText{kHelp, 3};
constexpr ItemText kAcceptText{kAccept, 4};

// This bit and the auto centering bit belong to `mc_config`, the next two to `panel_options` and
// the scheme mask to `mc_state`. The sensor bit is the inverted one: set means disabled.
constexpr std::uint8_t kUpperSensorDisabledBit = 0x01;
constexpr std::uint8_t kAutoCenteringBit = 0x80;
constexpr std::uint8_t kGrainTempLimitBit = 0x10;
constexpr std::uint8_t kSafetyBit = 0x20;
constexpr std::uint8_t kSchemeBits = 0x07;

// The keypad's limits for the maximum grain temperature, degrees F.
constexpr int kGrainTempMinimum = 100;
constexpr int kGrainTempMaximum = 200;
constexpr int kGrainTempDefault = 150;

// The TEMPERATURE and MOISTURE buttons are in neither option list, so they stay usable under both
// kinds of scheme. If they were greyed with their options, the operator could not change over to
// the other kind.
constexpr std::array<int, 5> kTemperatureOptions = {
    kTemperatureGroup, kTwoSpeed, kTwoSpeedMark, kTemperatureFiveSpeed, kTemperatureFiveSpeedMark};
constexpr std::array<int, 5> kMoistureOptions = {kMoistureGroup, kVariable, kVariableMark,
                                                 kMoistureFiveSpeed, kMoistureFiveSpeedMark};
constexpr std::array<int, 3> kFiveSpeedControls = {kAutoCentering, kAutoCenteringMark,
                                                   kFiveSpeedSetup};

// What the setup edits, taken when it opens: the operator's request while
// it is still on its way, otherwise what the dryer reports. The scheme is
// read back from the requested `mc_state`, which every scheme button
// commits at once.
struct FlowSetup {
  std::uint8_t mc_config = 0;
  std::uint8_t panel_options = 0;
  // Kept after opening because ACCEPT may have to close this window too. It can be empty, so it is
  // tested before its template id is asked for.
  ui::Window owner;
};

const ui::DialogTemplate& FlowTemplate() {
  // Built on the first call and kept. The English texts are only a start; Paint replaces them from
  // the string table.
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kContinuousFlowTemplate;
    d.caption = u"CONTINUOUS FLOW SETUP";
    d.width = 347;
    d.height = 225;
    d.items = {
        GroupBox(u"Continuous Flow Control Schemes", kSchemesGroup, 7, 7, 332, 40),
        GroupBox(u"Safety Parameters", kSafetyGroup, 7, 49, 331, 33),
        GroupBox(u"Temp Based Options", kTemperatureGroup, 7, 85, 186, 59),
        GroupBox(u"Moisture Based Options", kMoistureGroup, 200, 84, 141, 59),
        GroupBox(u"5 Speed Setup", kFiveSpeedGroup, 7, 147, 187, 53),
        GroupBox(u"Upper Moisture Sensor", kUpperSensorGroup, 200, 147, 144, 53),
        PushButton(u"TEMPERATURE", kTemperatureButton, 18, 22, 74, 14),
        PushButton(u"MOISTURE", kMoistureButton, 97, 22, 63, 14),
        CheckIndicator(u"TEMPERATURE", kTemperatureMark, 249, 14, 84, 10),
        CheckIndicator(u"MOISTURE", kMoistureMark, 249, 34, 83, 10),
        PushButton(u"DISABLE", kSafetyButton, 15, 63, 68, 14),
        PushButton(u"MAX GRAIN TEMP", kMaxGrainTemp, 98, 63, 134, 14),
        ValueField(kGrainTempValue, 240, 64, 68, 12),
        PushButton(u"2 SPEED", kTwoSpeed, 18, 101, 95, 14),
        PushButton(u"5 SPEED", kTemperatureFiveSpeed, 18, 124, 96, 14),
        CheckIndicator(u"2 SPEED", kTwoSpeedMark, 135, 103, 43, 10),
        CheckIndicator(u"5 SPEED", kTemperatureFiveSpeedMark, 135, 125, 43, 10),
        PushButton(u"VARIABLE", kVariable, 209, 100, 63, 14),
        PushButton(u"5 SPEED", kMoistureFiveSpeed, 209, 123, 63, 14),
        CheckIndicator(u"VARIABLE", kVariableMark, 283, 102, 48, 10),
        CheckIndicator(u"5 SPEED", kMoistureFiveSpeedMark, 283, 124, 43, 10),
        PushButton(u"AUTO CENTERING", kAutoCentering, 12, 160, 116, 14),
        CheckIndicator(u"ENABLED", kAutoCenteringMark, 134, 162, 45, 10),
        PushButton(u"5 SPEED SETUP", kFiveSpeedSetup, 12, 181, 116, 14),
        PushButton(u"SELECT", kSensorSelect, 215, 165, 50, 22),
        CheckIndicator(u"ENABLED", kSensorEnabled, 280, 164, 45, 10),
        CheckIndicator(u"DISABLED", kSensorDisabled, 280, 178, 48, 10),
        PushButton(u"HELP", kHelp, 105, 204, 98, 18),
        PushButton(u"ACCEPT", kAccept, 218, 204, 98, 18),
    };
    return d;
  }();
  return t;
}

// The scheme and the grain temperature are committed as soon as they are
// chosen or entered, so they are read back from the setting editor.
std::uint8_t CurrentMcState() {
  return StartByte(shell::State().link, f::kMcState);
}
int CurrentGrainTemp() {
  return static_cast<int>(f::StartValue(shell::State().link, f::kDryingSetup2));
}

template <std::size_t N>
void EnableGroup(ui::Window dialog, const std::array<int, N>& ids, bool enable) {
  for (int id : ids) ui::EnableItem(dialog, id, enable);
}

// The marks and enable states of a scheme, after a scheme button and at
// every paint.
void ShowScheme(ui::Window dialog, std::uint8_t scheme) {
  // A code other than 3 or 4 counts as temperature based here, so the callers pass a code that
  // ShownScheme or a button has settled. Code 4, for example, checks MOISTURE and its 5 SPEED
  // mark, greys the temperature options and enables the auto centering and five-speed setup
  // controls.
  const bool moisture = scheme == kSchemeMoistureVariable || scheme == kSchemeMoistureFiveSpeed;
  const bool five_speed =
      scheme == kSchemeTemperatureFiveSpeed || scheme == kSchemeMoistureFiveSpeed;
  ui::CheckItem(dialog, kTemperatureMark, !moisture);
  ui::CheckItem(dialog, kMoistureMark, moisture);
  ui::CheckItem(dialog, kTwoSpeedMark, scheme == kSchemeTemperatureTwoSpeed);
  ui::CheckItem(dialog, kTemperatureFiveSpeedMark, scheme == kSchemeTemperatureFiveSpeed);
  ui::CheckItem(dialog, kVariableMark, scheme == kSchemeMoistureVariable);
  ui::CheckItem(dialog, kMoistureFiveSpeedMark, scheme == kSchemeMoistureFiveSpeed);
  EnableGroup(dialog, kTemperatureOptions, !moisture);
  EnableGroup(dialog, kMoistureOptions, moisture);
  EnableGroup(dialog, kFiveSpeedControls, five_speed);
}

// A scheme button sends the whole `mc_state` byte at once.
void ChooseScheme(ui::Window dialog, std::uint8_t scheme) {
  // The marks follow the choice straight away, without waiting for the dryer to report the new
  // scheme.
  f::CommitValue(shell::State().link, f::kMcState, scheme);
  ShowScheme(dialog, scheme);
}

// Reads the local copy, so a toggle that has not been sent yet already shows. The wording of the
// button is left to the callers, because Paint takes it from the string table and ToggleSafety
// does not.
void ShowSafety(ui::Window dialog, const FlowSetup& setup) {
  const bool on = (setup.panel_options & kSafetyBit) != 0;
  ui::EnableItem(dialog, kMaxGrainTemp, on);
  ui::EnableItem(dialog, kGrainTempValue, on);
}

void ShowSensor(ui::Window dialog, const FlowSetup& setup) {
  const bool disabled = (setup.mc_config & kUpperSensorDisabledBit) != 0;
  ui::CheckItem(dialog, kSensorEnabled, !disabled);
  ui::CheckItem(dialog, kSensorDisabled, disabled);
}

void ShowGrainTemp(ui::Window dialog) {
  // Copying char by char into UTF-16 is right only while the text is plain ASCII, as in "150 F". A
  // degree sign in UTF-8 would come out as two wrong characters.
  const std::string text = std::to_string(CurrentGrainTemp()) + " F";
  ui::SetItemText(dialog, kGrainTempValue, std::u16string(text.begin(), text.end()));
}

void Paint(ui::Window dialog, const FlowSetup& setup) {
  SetItemTexts(dialog, kCaptionString, kTexts);
  SetItemTexts(dialog, kCaptionString, std::array{kSensorDisabledText, kHelpText, kAcceptText});
  ShowSensor(dialog, setup);
  ShowSafety(dialog, setup);
  SetItemString(dialog, kSafetyButton,
                (setup.panel_options & kSafetyBit) != 0 ? kSafetyOnString : kSafetyOffString);
  // Read once, so that the comparison, the command and the marks below all rest on the same byte.
  // Only its low three bits are compared: 0x0C already holds code 4, so its higher bit alone does
  // not cause a command.
  const std::uint8_t mc_state = CurrentMcState();
  const std::uint8_t scheme = ShownScheme(mc_state);
  // A dryer left on another mode's scheme is put on the plain temperature
  // scheme the moment the setup shows it.
  if (scheme != (mc_state & kSchemeBits)) f::CommitValue(shell::State().link, f::kMcState, scheme);
  ShowScheme(dialog, scheme);
  ui::CheckItem(dialog, kAutoCenteringMark, (setup.mc_config & kAutoCenteringBit) != 0);
  ShowGrainTemp(dialog);
}

void ToggleSafety(ui::Window dialog, FlowSetup& setup) {
  // The safety bit alone decides the direction, then both bits move together. Switching on turns
  // 0x05 into 0x35 and switching off turns it back; 0x25, with the limit bit missing, counts as on
  // and also becomes 0x05. The casts are needed because the bit operators widen their operands to
  // int.
  const bool on = (setup.panel_options & kSafetyBit) != 0;
  const auto both = static_cast<std::uint8_t>(kSafetyBit | kGrainTempLimitBit);
  setup.panel_options =
      static_cast<std::uint8_t>(on ? setup.panel_options & ~both : setup.panel_options | both);
  ShowSafety(dialog, setup);
  // Until the next paint the button names what it will do next, in the
  // template's English.
  ui::SetItemText(dialog, kSafetyButton, on ? u"ENABLE" : u"DISABLE");
}

void EnterMaxGrainTemp(ui::Window dialog) {
  shell::DialogRequest request;
  request.owner = dialog;
  // The limits are only handed to the keypad; nothing here clamps a value, so a reported
  // temperature outside them is shown as it is. The entry does not come back through the request
  // either: ShowGrainTemp reads the setting again afterwards.
  request.temperature.current = CurrentGrainTemp();
  request.temperature.minimum = kGrainTempMinimum;
  request.temperature.maximum = kGrainTempMaximum;
  request.temperature.default_value = kGrainTempDefault;
  request.temperature.item = f::ItemFor(f::kDryingSetup2);
  shell::OpenShellDialog(shell::ShellDialog::kTemperatureKeypad, request);
  ShowGrainTemp(dialog);
}

// The two option bytes get their first chance to go out here. The scheme and the grain temperature
// are passed from the setting editor once more: a settled value that matches the status sends
// nothing, while one still pending is committed again.
void Commit(const FlowSetup& setup) {
  f::LinkState& link = shell::State().link;
  CommitIfChanged(link, f::kMcState, CurrentMcState());
  CommitIfChanged(link, f::kMcConfig, setup.mc_config);
  CommitIfChanged(link, f::kPanelOptions, setup.panel_options);
  CommitIfChanged(link, f::kDryingSetup2, CurrentGrainTemp());
}

// Returns true for the controls it serves and false for others, such as a tapped indicator, which
// have no action of their own.
bool OnCommand(ui::Window dialog, FlowSetup& setup, int control) {
  switch (control) {
    // Going back to the temperature side picks two speed, while the MOISTURE button below picks
    // five speed. Neither button remembers the option last used on its side.
    case kTemperatureButton:
    case kTwoSpeed:
      ChooseScheme(dialog, kSchemeTemperatureTwoSpeed);
      return true;
    case kTemperatureFiveSpeed:
      ChooseScheme(dialog, kSchemeTemperatureFiveSpeed);
      return true;
    case kMoistureButton:
    case kMoistureFiveSpeed:
      ChooseScheme(dialog, kSchemeMoistureFiveSpeed);
      return true;
    case kVariable:
      ChooseScheme(dialog, kSchemeMoistureVariable);
      return true;
    case kAutoCentering:
      // Flips one bit of the local copy and leaves its neighbours alone: 0x81 becomes 0x01, with
      // auto centering off and the upper sensor still disabled. The dryer hears of it on ACCEPT.
      setup.mc_config ^= kAutoCenteringBit;
      ui::CheckItem(dialog, kAutoCenteringMark, (setup.mc_config & kAutoCenteringBit) != 0);
      return true;
    case kFiveSpeedSetup:
      OpenMenuDialog(kFiveSpeedSetup, dialog);
      return true;
    case kSensorSelect:
      setup.mc_config ^= kUpperSensorDisabledBit;
      ShowSensor(dialog, setup);
      return true;
    case kSafetyButton:
      ToggleSafety(dialog, setup);
      return true;
    case kMaxGrainTemp:
      EnterMaxGrainTemp(dialog);
      return true;
    case kHelp:
      lang::ShowHelpText(dialog, "SelectDryingCriteriaHelp.txt");
      return true;
    case kAccept:
      Commit(setup);
      // Opened from the drying mode selection, ACCEPT ends the choice too:
      // this dialog first, then its owner, through the window layer.
      ui::EndDialog(dialog, kAccept);
      // The dialog can have other owners, so the template id is checked first. Without the check,
      // ACCEPT could end a window that has nothing to do with the choice of drying mode.
      if (setup.owner && ui::GetDialogTemplateId(setup.owner) == kDryingModeTemplate) {
        ui::EndDialog(setup.owner, kAccept);
      }
      return true;
    default:
      return false;
  }
}

}  // namespace

std::uint8_t ShownScheme(std::uint8_t mc_state) {
  // The higher bits are dropped before the comparison, so 0x0B gives 3, moisture variable. The
  // result therefore always fits in the scheme bits, which Paint relies on when it compares it
  // with the masked byte.
  const std::uint8_t code = mc_state & kSchemeBits;
  switch (code) {
    case kSchemeTemperatureTwoSpeed:
    case kSchemeTemperatureFiveSpeed:
    case kSchemeMoistureVariable:
    case kSchemeMoistureFiveSpeed:
      return code;
    default:
      return kSchemeTemperatureTwoSpeed;
  }
}

int ServeContinuousFlowSetup(const shell::DialogRequest& request) {
  FlowSetup setup;
  setup.owner = request.owner;
  // Both bytes are taken once, before the window exists, because the first Paint already reads
  // them. Status frames that arrive while the dialog is open do not change these copies, so a
  // repaint keeps the operator's edits.
  setup.mc_config = StartByte(shell::State().link, f::kMcConfig);
  setup.panel_options = StartByte(shell::State().link, f::kPanelOptions);
  // The handler holds `setup` by reference, which works because DialogBox is modal and returns
  // before the record goes out of scope. A modeless window would need the record to live longer.
  return ui::DialogBox(FlowTemplate(), request.owner, [&setup](ui::Window d, const ui::Message& m) {
    switch (m.id) {
      case ui::MessageId::kInitDialog:
        PlaceAboveCentre(d);
        Paint(d, setup);
        return true;
      case ui::MessageId::kPaint:
        Paint(d, setup);
        return false;
      case ui::MessageId::kCommand:
        return OnCommand(d, setup, m.param1);
      default:
        return false;
    }
  });
}

}  // namespace setup
