/*
 * Shows three small modal dialogs and turns the button pressed into a bit change committed to the
 * dryer. Each opening function supplies one lambda for the language texts and one for the choice,
 * and hands both to a shared runner with a template that is built once. The runner sets the texts
 * at opening and again at paint, then passes a listed button's id to the choice before closing.
 * The units and reverse dialogs read the present setting once, before opening, so the question
 * shown and the change made on Yes agree even if the status changes meanwhile.
 */
#include "setup/option_dialogs.h"

#include <cstdint>
#include <string>

#include "lang/string_table.h"
#include "link/setting_editor.h"
#include "link/status_frame.h"
#include "look/units.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window.h"
#include "shell/shell_state.h"

namespace setup {

namespace ui = platform::ui;
namespace f = dryer_link;

namespace {

constexpr int kCancelText = 10;
constexpr int kYesText = 134;
constexpr int kNoText = 135;
constexpr int kUserSettingsCaption = 215;
constexpr int kUserSettingsSaveLine = 216;
constexpr int kUserSettingsRestoreLine = 217;
constexpr int kSaveText = 218;
constexpr int kRestoreText = 219;
constexpr int kToMetricCaption = 132;
constexpr int kToMetricQuestion = 133;
constexpr int kToEnglishCaption = 136;
constexpr int kToEnglishQuestion = 137;
constexpr int kReverseCaption = 138;
constexpr int kReverseOnQuestion = 139;
constexpr int kReverseOffQuestion = 140;
// These two are control ids of the static lines, unlike the language text numbers above.
constexpr int kUserSettingsLine1 = 1390;
constexpr int kUserSettingsLine2 = 1391;
// The user settings sit a little above the middle of their owner.
constexpr int kUserSettingsRaise = -20;

constexpr std::uint32_t kCentredText = std::uint32_t{ui::kStyleVisible} | ui::kStaticCenter;

ui::DialogItem Button(int id, std::u16string text, int x, int y, int width) {
  return {ui::kButtonClass, std::move(text), id, x, y, width, 30, ui::kStyleVisible};
}

// A question over three buttons: Yes, No, CANCEL.
ui::DialogTemplate QuestionTemplate(int number, std::u16string caption, int width, int question,
                                    std::u16string question_text, int yes, int no, int cancel) {
  ui::DialogTemplate d;
  d.id = number;
  d.caption = std::move(caption);
  d.width = width;
  d.height = 90;
  // The 40 units are four gaps of 10: one at each edge and two between the buttons. A width of 308
  // gives buttons of 89 at x 10, 109 and 208; the division's remainder widens the right margin.
  const int button_width = (width - 40) / 3;
  d.items = {
      {ui::kStaticClass, std::move(question_text), question, 10, 12, width - 20, 24, kCentredText},
      Button(yes, u"Yes", 10, 50, button_width),
      Button(no, u"No", 20 + button_width, 50, button_width),
      Button(cancel, u"CANCEL", 30 + 2 * button_width, 50, button_width),
  };
  return d;
}

// Built on the first call and reused afterwards, so the reference stays valid for as long as the
// dialog runs. The English wording only stands until the language texts replace it at
// initialization.
const ui::DialogTemplate& UserSettingsTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kUserSettingsTemplate;
    d.caption = u"USER SETTINGS - 20";
    d.width = 345;
    d.height = 86;
    d.items = {
        {ui::kStaticClass,
         u"Press SAVE SETTINGS to store current dryer settings for retrieval later.",
         kUserSettingsLine1, 10, 8, 325, 12, kCentredText},
        {ui::kStaticClass, u"Press RESTORE SETTINGS to restore saved settings.", kUserSettingsLine2,
         10, 22, 325, 12, kCentredText},
        Button(kUserSettingsSave, u"SAVE SETTINGS", 10, 46, 105),
        Button(kUserSettingsRestore, u"RESTORE SETTINGS", 120, 46, 105),
        Button(kUserSettingsCancel, u"CANCEL", 230, 46, 105),
    };
    return d;
  }();
  return t;
}

const ui::DialogTemplate& UnitsTemplate() {
  static const ui::DialogTemplate t =
      QuestionTemplate(kUnitsTemplate, u"Switch to SI units of Measure", 308, kUnitsQuestion,
                       u"Switch to Metric (SI) Units (Celsius, Metric Ton, Etc.)?", kUnitsYes,
                       kUnitsNo, kUnitsCancel);
  return t;
}

// The question starts empty because its wording depends on whether the option is on; SetTexts
// fills it in when the dialog opens.
const ui::DialogTemplate& ReverseTemplate() {
  static const ui::DialogTemplate t =
      QuestionTemplate(kMeteringRollReverseTemplate, u"METERING ROLL REVERSE OPTION", 305,
                       kMeteringRollReverseQuestion, u"", kMeteringRollReverseYes,
                       kMeteringRollReverseNo, kMeteringRollReverseCancel);
  return t;
}

f::LinkState& Link() {
  return shell::State().link;
}

// Each pair is the control id first and the language text number second. Both are plain ints, so a
// swapped pair would still compile.
void SetTexts(ui::Window dialog, int caption, std::initializer_list<std::pair<int, int>> items) {
  ui::SetWindowText(dialog, lang::GetText(caption));
  for (const auto& [id, text] : items) ui::SetItemText(dialog, id, lang::GetText(text));
}

// Serves a one-choice dialog: `texts` sets its language texts (at every
// paint), `choose` acts on the button pressed, and every button closes it.
template <typename Texts, typename Choose>
int RunChoice(const ui::DialogTemplate& t, ui::Window owner, int raise, Texts texts, Choose choose,
              std::initializer_list<int> buttons) {
  const std::vector<int> closing(buttons);
  // The handler captures by reference, which holds because the modal call returns only once the
  // dialog has ended; it must not be kept beyond that.
  return ui::DialogBox(t, owner, [&](ui::Window dialog, const ui::Message& m) {
    switch (m.id) {
      case ui::MessageId::kInitDialog:
        texts(dialog);
        // A raise of 0 centers without naming the owner. Any other value centers on the owner and
        // shifts vertically, so -20 moves the dialog up.
        ui::CenterWindow(dialog, raise != 0 ? ui::GetOwner(dialog) : ui::Window{}, 0, raise);
        return true;
      case ui::MessageId::kPaint:
        texts(dialog);
        // False leaves the painting itself to the default handling; only the texts are refreshed
        // here.
        return false;
      case ui::MessageId::kCommand:
        for (int id : closing) {
          // Ids that aren't listed neither act nor close the dialog. For a listed one the choice
          // runs first, so its commit is made before the dialog ends.
          if (m.param1 != id) continue;
          choose(id);
          ui::EndDialog(dialog, id);
        }
        return true;
      default:
        return false;
    }
  });
}

}  // namespace

int OpenUserSettings(ui::Window owner) {
  const auto texts = [](ui::Window dialog) {
    SetTexts(dialog, kUserSettingsCaption,
             {{kUserSettingsLine1, kUserSettingsSaveLine},
              {kUserSettingsLine2, kUserSettingsRestoreLine},
              {kUserSettingsSave, kSaveText},
              {kUserSettingsRestore, kRestoreText},
              {kUserSettingsCancel, kCancelText}});
  };
  // Only the request bit changes: the dryer's other option bits stay.
  const auto choose = [](int id) {
    // CANCEL matches neither branch, so it closes the dialog without a commit.
    if (id == kUserSettingsSave) {
      f::CommitBits(Link(), f::kPanelOptions, f::kSaveUserSettings, f::kSaveUserSettings);
    } else if (id == kUserSettingsRestore) {
      f::CommitBits(Link(), f::kPanelOptions, f::kRestoreUserSettings, f::kRestoreUserSettings);
    }
  };
  return RunChoice(UserSettingsTemplate(), owner, kUserSettingsRaise, texts, choose,
                   {kUserSettingsSave, kUserSettingsRestore, kUserSettingsCancel});
}

int OpenUnitsDialog(ui::Window owner) {
  // Captured by value below, this decides both the wording and the direction of the change. With
  // Celsius shown, the dialog offers English units, and Yes stores 0 and clears the bit.
  const bool celsius = look::PanelUnits(Link()) == look::Units::kCelsius;
  const auto texts = [celsius](ui::Window dialog) {
    SetTexts(dialog, celsius ? kToEnglishCaption : kToMetricCaption,
             {{kUnitsQuestion, celsius ? kToEnglishQuestion : kToMetricQuestion},
              {kUnitsYes, kYesText},
              {kUnitsNo, kNoText},
              {kUnitsCancel, kCancelText}});
  };
  const auto choose = [celsius](int id) {
    // No and CANCEL leave here, before the panel's flag or the dryer's option is touched.
    if (id != kUnitsYes) return;
    // The panel shows the new unit at once; the dryer follows the request.
    Link().units_flag.store(celsius ? 0 : 1);
    f::CommitBits(Link(), f::kPanelOptions, f::kCelsius, celsius ? 0 : f::kCelsius);
  };
  return RunChoice(UnitsTemplate(), owner, 0, texts, choose, {kUnitsYes, kUnitsNo, kUnitsCancel});
}

int OpenMeteringRollReverse(ui::Window owner) {
  const auto reverse = static_cast<std::uint8_t>(f::StartValue(Link(), f::kOptionFlags));
  // Flags of 0x13 have the bit set, so the dialog asks about switching off.
  const bool on = (reverse & kMeteringRollReverseBit) != 0;
  const auto texts = [on](ui::Window dialog) {
    SetTexts(dialog, kReverseCaption,
             {{kMeteringRollReverseQuestion, on ? kReverseOffQuestion : kReverseOnQuestion},
              {kMeteringRollReverseYes, kYesText},
              {kMeteringRollReverseNo, kNoText},
              {kMeteringRollReverseCancel, kCancelText}});
  };
  const auto choose = [on](int id) {
    if (id != kMeteringRollReverseYes) return;
    // The mask limits the change to the reverse bit: 0x13 becomes 0x03 when switching off, and
    // 0x03 becomes 0x13 when switching on.
    f::CommitBits(Link(), f::kOptionFlags, kMeteringRollReverseBit,
                  on ? 0 : kMeteringRollReverseBit);
  };
  return RunChoice(ReverseTemplate(), owner, 0, texts, choose,
                   {kMeteringRollReverseYes, kMeteringRollReverseNo, kMeteringRollReverseCancel});
}

}  // namespace setup
