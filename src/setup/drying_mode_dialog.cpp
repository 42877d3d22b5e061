#include "setup/drying_mode_dialog.h"

#include <array>
#include <cstdint>

#include "lang/help_button.h"
#include "lang/picture_slots.h"
#include "link/setting_editor.h"
#include "link/status_frame.h"
#include "look/picture_button.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "setup/commit_change.h"
#include "setup/dialog_items.h"
#include "setup/dialog_place.h"
#include "setup/dialog_texts.h"
#include "setup/menu_targets.h"
#include "shell/shell_state.h"

namespace setup {

namespace ui = platform::ui;
namespace f = dryer_link;

namespace {

enum Control : int {
  kContinuousButton = 1298,
  kBatchButton = 1299,
  kContinuousIndicator = 1297,
  kBatchIndicator = 1046,
  kMoistureSetup = 1300,
  kHelp = 1009,
  kAccept = 1008,
};

constexpr int kCaptionString = 6;
constexpr std::array<ItemText, 6> kTexts = {{{kContinuousButton, 1},
                                             {kBatchButton, 2},
                                             {kContinuousIndicator, 1},
                                             {kBatchIndicator, 2},
                                             {kHelp, 3},
                                             {kAccept, 4}}};

constexpr int kMoistureSetupPicture = 24;

// Bits of `mc_mode_flags` the mode choices clear: the dual plenum staging
// belongs to a staged batch only; bit 3 is cleared by either choice.
constexpr std::uint8_t kDualPlenumBit = 0x02;
constexpr std::uint8_t kModeChoiceClearedBit = 0x08;

// What the dialog edits, taken when it opens: the operator's request while
// it is still on its way, otherwise what the dryer reports.
struct ModeChoice {
  std::uint8_t drying_mode = 0;
  std::uint8_t mc_mode_flags = 0;
  std::uint8_t mc_config = 0;
  lang::PictureSlot picture{kMoistureSetupPicture};
};

const ui::DialogTemplate& ModeTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kDryingModeTemplate;
    d.caption = u"Drying Mode Selection - 07";
    d.width = 293;
    d.height = 114;
    d.items = {
        PushButton(u"CONTINUOUS FLOW", kContinuousButton, 12, 9, 114, 24),
        PushButton(u"STAGED BATCH", kBatchButton, 12, 41, 113, 23),
        // Wider than its text needs in the panel's dialog font: the last
        // letter was cut at 82 units.
        CheckIndicator(u"CONTINUOUS FLOW", kContinuousIndicator, 145, 15, 92, 10),
        CheckIndicator(u"STAGED BATCH", kBatchIndicator, 145, 46, 66, 10),
        PushButton(u"MOISTURE CONTROL SETUP", kMoistureSetup, 12, 75, 114, 28,
                   kShown | ui::kButtonOwnerDraw),
        PushButton(u"HELP", kHelp, 135, 75, 65, 28),
        PushButton(u"ACCEPT", kAccept, 219, 75, 65, 28),
    };
    return d;
  }();
  return t;
}

// The indicators and enable states from the choice, at every paint and
// after every choice. A QX SERIES dryer has no staged batch: its choice is
// forced back to continuous flow.
void ShowChoice(ui::Window dialog, ModeChoice& choice) {
  const bool qx =
      (shell::State().link.status.Snapshot().Byte(f::kDryerTypeSwitches) & f::kTypeQxSeries) != 0;
  if (qx) choice.drying_mode = f::kContinuousFlow;
  ui::EnableItem(dialog, kBatchButton, !qx);
  ui::EnableItem(dialog, kBatchIndicator, !qx);
  if (choice.drying_mode > 1) return;  // an unknown mode: the marks stay as they are
  const bool batch = choice.drying_mode == 1;
  ui::CheckItem(dialog, kContinuousIndicator, !batch);
  ui::CheckItem(dialog, kBatchIndicator, batch);
}

// A mode choice sends its scheme and its flags at once; the mode itself
// waits for the commit.
void Choose(ModeChoice& choice, std::uint8_t mode, std::uint8_t scheme, std::uint8_t cleared) {
  f::LinkState& link = shell::State().link;
  choice.mc_mode_flags = static_cast<std::uint8_t>(choice.mc_mode_flags & ~cleared);
  choice.drying_mode = mode;
  f::CommitValue(link, f::kMcState, scheme);
  f::CommitValue(link, f::kMcModeFlags, choice.mc_mode_flags);
}

void Commit(const ModeChoice& choice) {
  f::LinkState& link = shell::State().link;
  CommitIfChanged(link, f::kDryingMode, choice.drying_mode);
  CommitIfChanged(link, f::kMcModeFlags, choice.mc_mode_flags);
  CommitIfChanged(link, f::kMcConfig, choice.mc_config);
}

bool OnCommand(ui::Window dialog, ModeChoice& choice, int control) {
  switch (control) {
    case kContinuousButton:
      Choose(choice, f::kContinuousFlow, kSchemeTemperatureTwoSpeed,
             kDualPlenumBit | kModeChoiceClearedBit);
      ShowChoice(dialog, choice);
      return true;
    case kBatchButton:
      Choose(choice, 1, kSchemeStagedBatch, kModeChoiceClearedBit);
      ShowChoice(dialog, choice);
      return true;
    case kMoistureSetup:
      // The setup opened here sees the mode the operator chose, already
      // on its way to the dryer.
      Commit(choice);
      OpenMenuDialog(MoistureSetupOf(choice.drying_mode), dialog);
      return true;
    case kHelp:
      lang::ShowHelpText(dialog, "DryingModeSelectionHelp.txt");
      return true;
    case kAccept:
      Commit(choice);
      ui::EndDialog(dialog, kAccept);
      return true;
    default:
      return false;
  }
}

}  // namespace

int MoistureSetupOf(std::uint8_t drying_mode) {
  return drying_mode == f::kContinuousFlow ? kContinuousFlowSetup : kStagedBatchSetup;
}

int ServeDryingModeSelection(const shell::DialogRequest& request) {
  ModeChoice choice;
  choice.drying_mode = StartByte(shell::State().link, f::kDryingMode);
  choice.mc_mode_flags = StartByte(shell::State().link, f::kMcModeFlags);
  choice.mc_config = StartByte(shell::State().link, f::kMcConfig);
  return ui::DialogBox(ModeTemplate(), request.owner,
                       [&choice](ui::Window d, const ui::Message& m) {
                         switch (m.id) {
                           case ui::MessageId::kInitDialog:
                             choice.picture.Load();
                             PlaceAboveCentre(d);
                             SetItemTexts(d, kCaptionString, kTexts);
                             ShowChoice(d, choice);
                             return true;
                           case ui::MessageId::kPaint:
                             SetItemTexts(d, kCaptionString, kTexts);
                             ShowChoice(d, choice);
                             return false;
                           case ui::MessageId::kDrawItem:
                             if (m.draw_item && m.draw_item->control_id == kMoistureSetup) {
                               look::DrawPictureButton(*m.draw_item, choice.picture.Picture());
                             }
                             return true;
                           case ui::MessageId::kDestroy:
                             choice.picture.Free();
                             return false;
                           case ui::MessageId::kCommand:
                             return OnCommand(d, choice, m.param1);
                           default:
                             return false;
                         }
                       });
}

}  // namespace setup
