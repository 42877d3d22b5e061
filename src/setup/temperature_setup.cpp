/*
 * Serves a screen of two panes whose buttons open a keypad for temperature setpoints. Painting a
 * pane takes a status snapshot, shows or hides its buttons by drying mode, fan/heater count and
 * type switches, and draws the values beside them. A button command builds a keypad request from
 * the same button table and repaints the pane once the keypad returns. EditedBy picks the setpoint
 * on both paths, so the drawn and the edited figure follow one rule. ServePaneScreen is given all
 * this through TempScreen's static members.
 */
#include "setup/temperature_setup.h"

#include <string>

#include "lang/string_table.h"
#include "link/command_items.h"
#include "link/setting_editor.h"
#include "look/palette.h"
#include "look/temperature_text.h"
#include "look/text.h"
#include "look/units.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "setup/pane_screen.h"
#include "setup/picture_buttons.h"
#include "shell/main_window.h"
#include "shell/shell_state.h"
#include "shell/window_set.h"

namespace setup {

namespace ui = platform::ui;
namespace draw = platform::draw;
namespace f = dryer_link;

namespace {

constexpr int kPlenumCaptionText = 194;
constexpr int kGrainCaptionText = 195;
constexpr int kGrainNoteText = 196;
constexpr draw::Color kSetpointBlue{0, 0, 255};
constexpr std::uint8_t kDryingModeGrainHigh = 3;

// The notes below the grain setpoint, by display unit.
struct NoteLine {
  int text;
  int x, y;
};
constexpr std::array<NoteLine, 3> kCelsiusNotes = {
    {{197, 320, 65}, {198, 330, 80}, {199, 405, 95}}};
constexpr std::array<NoteLine, 2> kFahrenheitNotes = {{{200, 310, 65}, {201, 330, 80}}};

struct PaneSpec {
  std::string_view class_name;
  std::u16string_view caption;
  int caption_text;
  draw::Rect rect;
  SetpointPane pane;
};

// The panes stack without a gap: the plenum pane covers y 0 to 240, the grain pane 240 to 390, and
// the exit button starts below them at 395.
constexpr std::array<PaneSpec, 2> kPanes = {{
    {"PLENUM_SETPOINT_CHILD_WINDOW",
     u" Plenum Temperature Setpoint Adjustment (Range = 50 to 250 F -> 10 to 120 C)",
     kPlenumCaptionText, draw::Rect::FromSize(0, 0, 630, 240), SetpointPane::kPlenum},
    {"GRAIN_TEMP_SETPOINT_CHILD_WINDOW",
     u" Grain Temperature Setpoint Adjustment (Range = 50 to 150 F -> 10 to 71 C)",
     kGrainCaptionText, draw::Rect::FromSize(0, 240, 630, 150), SetpointPane::kGrain},
}};

// Both tests are needed: the dual plenum flag counts only while the drying mode is staged batch.
bool McBatchMode(const SetpointView& v) {
  return v.drying_mode == f::kStagedBatch && (v.mc_mode_flags & f::kMcModeDualPlenum) != 0;
}

bool QxSeries(const SetpointView& v) {
  return (v.dryer_type_switches & f::kTypeQxSeries) != 0;
}

const SetpointButton* ButtonOf(int control_id) {
  for (const SetpointButton& b : kSetpointButtons) {
    if (b.control_id == control_id) return &b;
  }
  return nullptr;
}

// Painting also sets the caption and the visibility of the buttons, so a repaint is what brings a
// pane in line with a changed drying mode or count.
void PaintPane(const PaneSpec& pane, ui::Window window, draw::Canvas& canvas) {
  ui::SetWindowText(window, lang::GetText(pane.caption_text));
  const f::StatusSnapshot s = shell::State().link.status.Snapshot();
  const SetpointView view = ViewOf(s);
  const look::Units units = look::PanelUnits(shell::State().link);
  const draw::Font value_font = look::Tahoma(30, 900);
  for (const SetpointButton& b : kSetpointButtons) {
    if (b.pane != pane.pane) continue;
    if (const std::optional<bool> shown = SetpointButtonShown(b, view)) {
      ui::ShowItem(window, b.control_id, *shown);
    }
    // Asks the control itself, since SetpointButtonShown may have given no answer and left the
    // button as it was.
    if (!ui::IsWindowVisible(ui::GetControl(window, b.control_id))) continue;
    if (!SetpointValueShown(b, view)) continue;
    const EditedSetpoint edited = EditedBy(b, view.drying_mode);
    // The word is read as signed 16-bit: 0xFFFE becomes -2, not 65534.
    const int fahrenheit = static_cast<short>(s.Value(edited.field, edited.index));
    draw::DrawTextAt(canvas, value_font,
                     look::FormatTemperature(" %3d %cF", look::ShowTemperature(fahrenheit, units)),
                     b.value_at, {kSetpointBlue, true, look::kGrey});
  }
  if (pane.pane != SetpointPane::kGrain) return;
  const draw::Font note_font = look::DefaultFace(14, 400);
  draw::DrawTextAt(canvas, note_font, lang::GetText(kGrainNoteText), {320, 30},
                   {look::kBlack, true, look::kGrey});
  // Generic because the two note tables differ in length and so in array type.
  const auto notes = [&](const auto& lines) {
    for (const NoteLine& n : lines) {
      draw::DrawTextAt(canvas, note_font, lang::GetText(n.text), {n.x, n.y},
                       {look::kRed, true, look::kGrey});
    }
  };
  if (units == look::Units::kCelsius) {
    notes(kCelsiusNotes);
  } else {
    notes(kFahrenheitNotes);
  }
}

void OpenSetpointKeypad(const SetpointButton& button, ui::Window pane) {
  const SetpointView view = ViewOf(shell::State().link.status.Snapshot());
  // A plenum the dryer does not have: its hidden button's place does nothing.
  if (view.fh_count_code < button.needs_count) return;
  shell::DialogRequest request;
  request.owner = shell::WindowOf(shell::WindowId::kTempSelect);
  request.temperature = SetpointRequest(button, view.drying_mode);
  shell::OpenShellDialog(shell::ShellDialog::kTemperatureKeypad, request);
  // The keypad may have committed a new setpoint, so the pane is painted again from a fresh
  // snapshot.
  ui::InvalidateWindow(pane, true);
}

// Hides the screen without destroying it, then returns to the auto-start configuration while
// auto-start is active, otherwise to the main display.
void LeaveScreen(ui::Window screen) {
  ui::ShowWindow(screen, false);
  shell::ShellState& state = shell::State();
  if (state.auto_start_active != 0) {
    const ui::Window auto_start = shell::WindowOf(shell::WindowId::kAutoStartConfig);
    ui::ShowWindow(auto_start, true);
    ui::InvalidateWindow(auto_start, true, true);
    return;
  }
  shell::RestoreMainDisplay();
}

// The temperature selection screen: the plenum pane above the grain pane.
struct TempScreen {
  static constexpr int kCaptionText = 193;
  static constexpr int kExitId = kTempScreenExit;
  static constexpr int kExitPicture = 41;
  static constexpr draw::Rect kExitRect = draw::Rect::FromSize(240, 395, 159, 41);

  static const auto& Panes() { return kPanes; }

  // Buttons of both modes are added although some share a place, such as 34852 and 36970 at (3,
  // 70); SetpointButtonShown later chooses between the modes.
  static void AddButtons(const PaneSpec& pane, ui::Window window, PictureButtons& buttons) {
    for (const SetpointButton& b : kSetpointButtons) {
      if (b.pane == pane.pane) {
        buttons.Add(window, b.control_id, b.picture, b.rect, b.mode == SetpointMode::kSingle);
      }
    }
  }
  static constexpr auto Paint = PaintPane;
  static void Command(const PaneSpec&, ui::Window window, int control_id) {
    if (const SetpointButton* b = ButtonOf(control_id)) OpenSetpointKeypad(*b, window);
  }
  static constexpr auto Exit = LeaveScreen;
};

}  // namespace

SetpointView ViewOf(const f::StatusSnapshot& s) {
  return {s.Byte(f::kDryingMode), s.Byte(f::kFhCountCode), s.Byte(f::kMcModeFlags),
          s.Byte(f::kDryerTypeSwitches)};
}

// The grain pane gets an answer in every drying mode, the plenum pane only in continuous flow and
// staged batch. In staged batch with the dual plenum flag and a count code of 0, plenum 1 shows
// its high and low buttons and the other plenums none; without the flag, only plenum 1's single
// button shows.
std::optional<bool> SetpointButtonShown(const SetpointButton& b, const SetpointView& v) {
  const bool single = b.mode == SetpointMode::kSingle;
  if (b.pane == SetpointPane::kGrain) return McBatchMode(v) != single;
  const bool has_plenum = v.fh_count_code >= b.needs_count;
  if (v.drying_mode == f::kContinuousFlow) {
    // A QX-series dryer has no plenums 2 and 3 of its own in continuous flow.
    const bool qx_hidden = (b.plenum == 2 || b.plenum == 3) && QxSeries(v);
    return single && has_plenum && !qx_hidden;
  }
  if (v.drying_mode == f::kStagedBatch) {
    return (McBatchMode(v) != single) && has_plenum;
  }
  return std::nullopt;
}

// In a drying mode other than continuous flow and staged batch, plenums 1 and 2 draw no value
// while 3 to 6 still do. On a QX-series dryer the earlier test already drops every plenum from 2
// up, whatever the mode.
bool SetpointValueShown(const SetpointButton& b, const SetpointView& v) {
  if (b.pane == SetpointPane::kGrain) return true;
  if (b.plenum >= 2 && QxSeries(v)) return false;
  const bool known_mode = v.drying_mode == f::kContinuousFlow || v.drying_mode == f::kStagedBatch;
  return known_mode || b.plenum > 2;
}

EditedSetpoint EditedBy(const SetpointButton& b, std::uint8_t drying_mode) {
  // In mode 3 the grain button's limits become 50 to 180 with a default of 120, in place of 50 to
  // 160 with 105.
  if (b.control_id == kGrainButton && drying_mode == kDryingModeGrainHigh) {
    return {f::kTempSp2, 0, kGrainHighLimits};
  }
  return {b.field, b.index, b.limits};
}

shell::TemperatureEntryRequest SetpointRequest(const SetpointButton& button,
                                               std::uint8_t drying_mode) {
  const EditedSetpoint edited = EditedBy(button, drying_mode);
  shell::TemperatureEntryRequest request;
  // The starting value and the item below use the same field and index, so the keypad commits to
  // the element it started from.
  request.current =
      static_cast<int>(f::StartValue(shell::State().link, edited.field, edited.index));
  request.minimum = edited.limits.minimum;
  request.maximum = edited.limits.maximum;
  request.default_value = edited.limits.default_value;
  request.item = f::ItemFor(edited.field, edited.index);
  return request;
}

ui::LResult TempScreenProc(ui::Window window, const ui::Message& message) {
  return ui::ServeWithData<PictureButtons, ServePaneScreen<TempScreen>>(window, message);
}

}  // namespace setup
