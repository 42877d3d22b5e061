/*
 * Lets the operator edit one packed mode byte in a modal dialog and sends it only on ACCEPT.
 * ServePlenumManager reads the start byte once into a local, and the dialog's handler holds that
 * local by reference. The buttons change the local through the StepIndexAt wrappers or a bit flip,
 * and ShowMode then sets the texts and marks again from it, so the byte is the only state and the
 * controls are not read back. CANCEL ends the dialog without a commit, which drops the edits.
 */
#include "setup/plenum_manager.h"

#include <array>
#include <string_view>

#include "lang/help_button.h"
#include "lang/string_table.h"
#include "link/setting_editor.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "setup/commit_change.h"
#include "setup/dialog_items.h"
#include "setup/dialog_place.h"
#include "setup/dialog_texts.h"
#include "shell/shell_state.h"

namespace setup {

namespace ui = platform::ui;
namespace f = dryer_link;

namespace {

// Both index fields are three bits wide, so a masked index runs from 0 to 7 and cannot leave the
// eight-entry tables below. A table of another length would need another mask.
constexpr std::uint8_t kIndexMask = 0x07;

constexpr std::array<std::u16string_view, 8> kTimes = {u"15 ", u"30 ", u"45 ", u"60 ",
                                                       u"90 ", u"120", u"180", u"240"};
// Entry 0 is a word, not a size, and takes part in the wrap: an increase from "25" (index 7) lands
// on it. The padding gives the entries one width of eight characters.
constexpr std::array<std::u16string_view, 8> kSteps = {u"Select  ", u"2       ", u"3       ",
                                                       u"5       ", u"10      ", u"15      ",
                                                       u"20      ", u"25      "};

// Ids count only within this dialog; the staged batch dialog uses 1045 and 1046 for other
// controls. kAccept and kCancel are also the results handed to EndDialog.
enum Control : int {
  kSelectOnOff = 1304,
  kOnIndicator = 1305,
  kOffIndicator = 1306,
  kTimeGroup = 1364,
  kTimeIncrease = 1307,
  kTimeDecrease = 1045,
  kTimeValue = 1146,
  kStepIncrease = 1308,
  kStepDecrease = 1046,
  kStepValue = 1147,
  kCancel = 1010,
  kHelp = 1011,
  kAccept = 1008,
};

constexpr int kCaptionString = 13;
constexpr int kMinutesString = 17;

// Control id and the language string that replaces its template text.
constexpr std::array<std::array<int, 2>, 11> kTexts = {{{kSelectOnOff, 21},
                                                        {kOnIndicator, 14},
                                                        {kOffIndicator, 15},
                                                        {kTimeGroup, 16},
                                                        {kTimeIncrease, 8},
                                                        {kTimeDecrease, 9},
                                                        {kStepIncrease, 8},
                                                        {kStepDecrease, 9},
                                                        {kCancel, 10},
                                                        {kHelp, 3},
                                                        {kAccept, 4}}};

// Moves one three-bit field inside the byte. With mode 0xB8, shift 3 and delta 1 the index is 7,
// the sum 8 masks to 0 and the result is 0x80: the on bit survives. Going down from 0 gives -1,
// whose low three bits are 7, so the same mask wraps both ways.
std::uint8_t StepIndexAt(std::uint8_t mode, int shift, int delta) {
  const int index = ((mode >> shift) & kIndexMask) + delta;
  const auto wrapped = static_cast<std::uint8_t>(index & kIndexMask);
  // The old field is cleared before the new one is put in; an OR alone would mix the bits of both
  // indices.
  return static_cast<std::uint8_t>((mode & ~(kIndexMask << shift)) | (wrapped << shift));
}

const ui::DialogTemplate& ManagerTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kPlenumManagerTemplate;
    d.caption = u"PLENUM TEMPERATURE MANAGER - 12";
    d.width = 185;
    d.height = 210;
    d.items = {
        GroupBox(u"Time Between Steps", kTimeGroup, 7, 38, 171, 70),
        GroupBox(u"Size of Temperature Steps", -1, 7, 112, 171, 65),
        PushButton(u"SELECT ON / OFF", kSelectOnOff, 7, 7, 108, 25),
        CheckIndicator(u"ON", kOnIndicator, 126, 7, 26, 10),
        CheckIndicator(u"OFF", kOffIndicator, 126, 21, 29, 10),
        PushButton(u"INCREASE", kTimeIncrease, 18, 55, 50, 20),
        PushButton(u"DECREASE", kTimeDecrease, 18, 81, 50, 20),
        ValueField(kTimeValue, 87, 71, 81, 14),
        PushButton(u"INCREASE", kStepIncrease, 18, 129, 50, 19),
        PushButton(u"DECREASE", kStepDecrease, 18, 153, 50, 19),
        ValueField(kStepValue, 87, 142, 81, 14),
        PushButton(u"CANCEL", kCancel, 7, 181, 38, 22),
        PushButton(u"HELP", kHelp, 51, 181, 35, 22),
        PushButton(u"ACCEPT", kAccept, 121, 181, 57, 22),
    };
    return d;
  }();
  return t;
}

void ShowMode(ui::Window dialog, std::uint8_t mode) {
  SetCaptionString(dialog, kCaptionString);
  for (const auto& [id, string] : kTexts) {
    SetItemString(dialog, id, string);
  }
  ui::SetItemText(dialog, kTimeValue, ManagerTimeText(mode));
  ui::SetItemText(dialog, kStepValue, ManagerStepText(mode));
  // Both marks come from the same bit, so exactly one of them is checked.
  ui::CheckItem(dialog, kOnIndicator, (mode & kManagerOn) != 0);
  ui::CheckItem(dialog, kOffIndicator, (mode & kManagerOn) == 0);
}

// The byte the dialog edits: the request still on its way, else what the
// dryer reports.
std::uint8_t StartMode() {
  return static_cast<std::uint8_t>(f::StartValue(shell::State().link, f::kPlenumManagerMode));
}

void Accept(std::uint8_t mode) {
  CommitIfChanged(shell::State().link, f::kPlenumManagerMode, mode);
}

}  // namespace

std::uint8_t StepTimeIndex(std::uint8_t mode, int delta) {
  return StepIndexAt(mode, kTimeShift, delta);
}
std::uint8_t StepStepIndex(std::uint8_t mode, int delta) {
  return StepIndexAt(mode, 0, delta);
}

std::u16string ManagerTimeText(std::uint8_t mode) {
  // Shifting 0x98 right by 3 gives 0x13, and the mask drops the moved on bit to leave 3, which is
  // "60 ".
  return std::u16string(kTimes[(mode >> kTimeShift) & kIndexMask]) + u" " +
         lang::GetText(kMinutesString);
}

std::u16string ManagerStepText(std::uint8_t mode) {
  // The step field sits in the lowest bits and needs no shift. The escape takes exactly four hex
  // digits, so the F after it is a plain letter.
  return std::u16string(kSteps[mode & kIndexMask]) + u" \u00B0F";
}

int ServePlenumManager(const shell::DialogRequest& request) {
  std::uint8_t mode = StartMode();
  // The handler may keep a reference to the local because DialogBox runs the dialog modally and
  // returns after it has ended.
  return ui::DialogBox(ManagerTemplate(), request.owner,
                       [&mode](ui::Window d, const ui::Message& m) {
                         switch (m.id) {
                           case ui::MessageId::kInitDialog:
                             PlaceAboveCentre(d);
                             ShowMode(d, mode);
                             return true;
                           case ui::MessageId::kCommand:
                             switch (m.param1) {
                               case kSelectOnOff:
                                 mode ^= kManagerOn;
                                 break;
                               case kTimeIncrease:
                               case kTimeDecrease:
                                 mode = StepTimeIndex(mode, m.param1 == kTimeIncrease ? 1 : -1);
                                 break;
                               case kStepIncrease:
                               case kStepDecrease:
                                 mode = StepStepIndex(mode, m.param1 == kStepIncrease ? 1 : -1);
                                 break;
                               case kHelp:
                                 lang::ShowHelpText(d, "PlenumTempManagerHelp.txt");
                                 return true;
                               case kAccept:
                                 Accept(mode);
                                 ui::EndDialog(d, kAccept);
                                 return true;
                               case kCancel:
                                 ui::EndDialog(d, kCancel);
                                 return true;
                               default:
                                 return false;
                             }
                             // Only the cases that changed the byte break out to here; help,
                             // ACCEPT and CANCEL return earlier.
                             ShowMode(d, mode);
                             return true;
                           default:
                             return false;
                         }
                       });
}

}  // namespace setup
