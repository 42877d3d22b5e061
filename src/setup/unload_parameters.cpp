/*
 * Lets the user move the maximum and minimum unload rate in steps of one percent and sends them on
 * ACCEPT. Both rates live in a local UnloadLimits that the dialog procedure changes through a
 * reference; after each button press ShowLimits rewrites the dialog from it. The rates may cross
 * while being adjusted, so the rule that the maximum lies above the minimum is checked twice: as a
 * warning at the buttons and as a condition in Accept. A single flag, kept for the program run,
 * limits the warning at the buttons.
 */
#include "setup/unload_parameters.h"

#include <array>
#include <string>

#include "lang/help_button.h"
#include "lang/string_table.h"
#include "link/setting_editor.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "setup/commit_change.h"
#include "setup/dialog_items.h"
#include "setup/dialog_place.h"
#include "setup/dialog_texts.h"
#include "setup/unload_rates.h"
#include "shell/shell_state.h"

namespace setup {

namespace ui = platform::ui;
namespace f = dryer_link;

namespace {

// Ids need to be unique only within this dialog: 1046 is also a digit key of the timer keypad. The
// enum is unscoped so that its values pass as plain ints.
enum Control : int {
  kMaximumGroup = 1362,
  kMaximumBushels = 1146,
  kMaximumPercent = 1147,
  kMaximumIncrease = 1300,
  kMaximumDecrease = 1301,
  kMaximumBph = 1426,
  kMaximumNote = 1302,
  kMinimumGroup = 1363,
  kMinimumBushels = 1148,
  kMinimumPercent = 1149,
  kMinimumIncrease = 1045,
  kMinimumDecrease = 1046,
  kMinimumBph = 1427,
  kMinimumNote = 1303,
  kHelp = 1009,
  kCancel = 1010,
  kAccept = 1008,
};

constexpr int kCaptionString = 6;
// Pairs of control id and string number. The INCREASE, DECREASE and BPH strings each serve both
// groups.
constexpr std::array<std::array<int, 2>, 11> kTexts = {{{kMaximumGroup, 11},
                                                        {kMaximumIncrease, 8},
                                                        {kMaximumDecrease, 9},
                                                        {kMaximumBph, 7},
                                                        {kMinimumGroup, 12},
                                                        {kMinimumIncrease, 8},
                                                        {kMinimumDecrease, 9},
                                                        {kMinimumBph, 7},
                                                        {kHelp, 3},
                                                        {kCancel, 10},
                                                        {kAccept, 4}}};

constexpr char16_t kWarningCaption[] = u" ERROR SETTING MAX / MIN UNLOAD RATES";
constexpr char16_t kButtonWarning[] =
    u"The MAXIMUM unload rate must be greater than MINIMUM unload rate.  Set defaults?.";

// The ACCEPT question lines its sentences up with tabs, as the panel's
// message box shows them.
std::u16string AcceptWarning() {
  // The parentheses matter: they ask for eleven tabs, whereas braces would make a string of two
  // characters.
  const std::u16string tabs(11, u'\t');
  // The percentages are written out in the sentence, while Accept assigns kDefaultUnloadLimits, so
  // the two have to be changed together.
  return u"The MAXIMUM unload rate must be greater than MINIMUM unload rate.  " + tabs +
         u"Set defaults?  Pressing YES will set defaults (Hi = 80% and Low = 10%).   " + tabs +
         u"Pressing NO will not change the previous settings.";
}

// Set by the first warning of a program run, never cleared.
bool g_rate_warning_shown = false;

// Built once and reused. The percent signs have id -1 because no code addresses them, and the two
// notes start empty until ShowLimits fills them.
const ui::DialogTemplate& UnloadTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kUnloadParametersTemplate;
    d.caption = u"Unload Parameters - 11";
    d.width = 227;
    d.height = 211;
    // The notes run across their group: the sentence is far wider than the
    // template's 19 units.
    d.items = {
        GroupBox(u"Set Maximum Unload Rate", kMaximumGroup, 8, 7, 214, 81),
        ValueField(kMaximumBushels, 18, 24, 50, 14),
        ValueField(kMaximumPercent, 18, 46, 50, 14),
        PushButton(u"INCREASE", kMaximumIncrease, 115, 19, 67, 20),
        PushButton(u"DECREASE", kMaximumDecrease, 115, 44, 67, 21),
        Label(u"BPH", kMaximumBph, 72, 26, 14, 8),
        Label(u"%", -1, 72, 49, 10, 8),
        Label(u"", kMaximumNote, 16, 76, 200, 8),
        GroupBox(u"Set Minimum Unload Rate", kMinimumGroup, 8, 94, 213, 76),
        ValueField(kMinimumBushels, 19, 111, 50, 14),
        ValueField(kMinimumPercent, 19, 135, 50, 14),
        PushButton(u"INCREASE", kMinimumIncrease, 115, 108, 67, 20),
        PushButton(u"DECREASE", kMinimumDecrease, 116, 135, 67, 20),
        Label(u"BPH", kMinimumBph, 73, 114, 14, 8),
        Label(u"%", -1, 73, 138, 10, 8),
        Label(u"", kMinimumNote, 16, 159, 200, 8),
        PushButton(u"HELP", kHelp, 8, 178, 40, 26),
        PushButton(u"CANCEL", kCancel, 56, 178, 40, 26),
        PushButton(u"ACCEPT", kAccept, 151, 177, 70, 26),
    };
    return d;
  }();
  return t;
}

void ShowLimits(ui::Window dialog, const UnloadLimits& limits) {
  // The capacity is read once per call, so the note and both bushel figures agree with each other.
  // A change in the dryer's status shows up at the next button press, not by itself.
  const MeteringCapacity capacity = CapacityOf(shell::State().link.status.Snapshot());
  SetCaptionString(dialog, kCaptionString);
  for (const auto& [id, string] : kTexts) SetItemString(dialog, id, string);
  const std::u16string note = CapacityNote(capacity);
  ui::SetItemText(dialog, kMaximumNote, note);
  ui::SetItemText(dialog, kMinimumNote, note);
  ui::SetItemNumber(dialog, kMaximumPercent, limits.maximum);
  ui::SetItemText(dialog, kMaximumBushels, BushelsPerHourText(capacity, limits.maximum));
  ui::SetItemNumber(dialog, kMinimumPercent, limits.minimum);
  ui::SetItemText(dialog, kMinimumBushels, BushelsPerHourText(capacity, limits.minimum));
}

bool AskDefaults(ui::Window dialog, std::u16string_view text) {
  // Set before the box opens and for both callers, so a question asked by ACCEPT also silences the
  // later warnings at the buttons.
  g_rate_warning_shown = true;
  // The text is only viewed, not copied here; the temporary string from AcceptWarning lives until
  // this call has returned.
  return ui::MessageBox(dialog, text, kWarningCaption,
                        {ui::MessageBoxButtons::kYesNo, ui::MessageBoxIcon::kStop}) == ui::kIdYes;
}

// The four rate buttons move their value by one within 0..100.
void Adjust(UnloadLimits& limits, int control) {
  switch (control) {
    case kMaximumIncrease:
      if (limits.maximum < kMostUnloadPercent) ++limits.maximum;
      break;
    case kMaximumDecrease:
      if (limits.maximum > 0) --limits.maximum;
      break;
    case kMinimumIncrease:
      if (limits.minimum < kMostUnloadPercent) ++limits.minimum;
      break;
    case kMinimumDecrease:
      if (limits.minimum > 0) --limits.minimum;
      break;
    default:
      break;
  }
}

// ACCEPT: a maximum not above the minimum is either replaced by the
// defaults or, answered No, nothing is sent.
void Accept(ui::Window dialog, UnloadLimits& limits) {
  // Equal rates count as a conflict too: 40 and 40 brings the question, 41 and 40 does not. The
  // flag is not consulted, so ACCEPT asks each time.
  if (limits.minimum >= limits.maximum) {
    if (!AskDefaults(dialog, AcceptWarning())) return;
    limits = kDefaultUnloadLimits;
  }
  f::LinkState& link = shell::State().link;
  // Index 0 is the maximum and index 1 the minimum, as in the start values read by
  // ServeUnloadParameters.
  CommitIfChanged(link, f::kUnloadRateLimits, limits.maximum, 0);
  CommitIfChanged(link, f::kUnloadRateLimits, limits.minimum, 1);
}

bool OnCommand(ui::Window dialog, UnloadLimits& limits, int control) {
  switch (control) {
    case kMaximumIncrease:
    case kMaximumDecrease:
    case kMinimumIncrease:
    case kMinimumDecrease:
      Adjust(limits, control);
      // Shown before the question, so the dialog already displays the rates it is about.
      ShowLimits(dialog, limits);
      // With 11 and 10, a DECREASE of the maximum gives 10 and 10 and asks, if no warning has been
      // given yet. Yes loads the defaults and shows them; No keeps 10 and 10, later presses stay
      // silent, and ACCEPT asks again. The flag and the comparison come first because AskDefaults
      // opens the box as soon as it is evaluated.
      if (!g_rate_warning_shown && limits.maximum <= limits.minimum &&
          AskDefaults(dialog, kButtonWarning)) {
        limits = kDefaultUnloadLimits;
        ShowLimits(dialog, limits);
      }
      return true;
    case kHelp:
      lang::ShowHelpText(dialog, "McExtendedSetupHelp.txt");
      return true;
    case kCancel:
      // The edited rates are local to the call, so ending the dialog is enough to drop them.
      ui::EndDialog(dialog, kCancel);
      return true;
    case kAccept:
      // Accept runs while the dialog still exists, because its question box is owned by it. The
      // dialog closes whatever the answer, so after a No the result is still kAccept although
      // nothing was sent.
      Accept(dialog, limits);
      ui::EndDialog(dialog, kAccept);
      return true;
    default:
      return false;
  }
}

}  // namespace

int ServeUnloadParameters(const shell::DialogRequest& request) {
  const f::LinkState& link = shell::State().link;
  // The procedure below changes limits by reference, so it must stay in this frame until the modal
  // call returns.
  UnloadLimits limits{static_cast<int>(f::StartValue(link, f::kUnloadRateLimits, 0)),
                      static_cast<int>(f::StartValue(link, f::kUnloadRateLimits, 1))};
  return ui::DialogBox(UnloadTemplate(), request.owner,
                       [&limits](ui::Window d, const ui::Message& m) {
                         switch (m.id) {
                           case ui::MessageId::kInitDialog:
                             // Placing and filling happen on initialisation, when the controls
                             // exist to receive their texts. Messages that are not handled return
                             // false.
                             PlaceAboveCentre(d);
                             ShowLimits(d, limits);
                             return true;
                           case ui::MessageId::kCommand:
                             return OnCommand(d, limits, m.param1);
                           default:
                             return false;
                         }
                       });
}

void ResetUnloadRateWarning() {
  g_rate_warning_shown = false;
}

}  // namespace setup
