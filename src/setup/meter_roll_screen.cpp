/*
 * Shows the metering roll speeds as bar gauges and lets the user step, select, accept or cancel
 * them. The speeds and the selection belong to the link state, not to the dialog: a command
 * changes them there and invalidates the window, and Paint reads them back. Which gauges appear,
 * and whether the mode controls show, follows a plan made from the dryer's status at each paint.
 * Accept and Cancel both end the edit in the link state first, then clear the shared open flag and
 * close the dialog.
 */
#include "setup/meter_roll_screen.h"

#include <algorithm>
#include <cstdio>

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
#include "setup/meter_roll_speeds.h"
#include "setup/setup_dialog.h"
#include "shell/screen_windows.h"
#include "shell/shell_state.h"

namespace setup {

namespace ui = platform::ui;
namespace draw = platform::draw;
namespace f = dryer_link;

namespace {

const ui::DialogTemplate& MeterRollTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kMeterRollTemplate;
    d.caption = u"MODIFYING METER ROLL SPEED SETPOINTS (Use knob on control panel) - 23";
    d.width = 315;
    d.height = 235;
    d.items = {
        Group(kMeterRollModeGroup, u"", 230, 2, 82, 74),
        Button(kMeterRollModeOn, 236, 12, 72, 12, ui::kButtonCheckBox),
        Button(kMeterRollModeOff, 236, 26, 72, 12, ui::kButtonCheckBox),
        Button(kMeterRollMode, 236, 42, 72, 28, ui::kButtonMultiLine),
        Group(kMeterRollAdjustGroup, u"Speed Adjust", 230, 80, 82, 88),
        Button(kMeterRollIncrease, 238, 92, 66, 22),
        Button(kMeterRollDecrease, 238, 117, 66, 22),
        Button(kMeterRollSelect, 238, 142, 66, 22),
        Button(kMeterRollAccept, 234, 174, 74, 26),
        Button(kMeterRollCancel, 234, 204, 74, 26),
    };
    return d;
  }();
  return t;
}

// Shown or hidden together; the group box is in the list so that no empty frame stays behind.
constexpr int kModeControls[] = {kMeterRollModeOn, kMeterRollModeOff, kMeterRollMode,
                                 kMeterRollModeGroup};
constexpr int kAdjustControls[] = {kMeterRollIncrease, kMeterRollDecrease, kMeterRollSelect,
                                   kMeterRollAdjustGroup};

// Gauge geometry, in client pixels.
constexpr int kGaugeTop = 30;
constexpr int kGaugeBottom = 400;
// 350 - 100 * kPixelsPerPercent = 50 = kBarTop, so a speed of 100 fills the bar exactly; change
// these three together.
constexpr int kBarBase = 350;
constexpr int kBarTop = 50;
constexpr int kPixelsPerPercent = 3;
constexpr int kLowColumn = 30;
constexpr int kMediumColumn = 155;
constexpr int kHighColumn = 280;
constexpr draw::Color kBarColor{0, 0, 100};
constexpr draw::Color kValueColor{50, 0, 250};
constexpr draw::Color kGreyedColor{100, 100, 100};

struct Bar {
  int x0;
  int speed;
  bool selected;
  bool greyed;
};

void DrawGauge(draw::Canvas& c, const Bar& bar, bool scale) {
  const int x0 = bar.x0;
  // Limits the speed for the drawing only, since a value out of range would put the bar outside
  // its frame.
  const int speed = std::clamp(bar.speed, 0, kMaxSpeed);
  c.Rectangle({x0, kGaugeTop, x0 + 100, kGaugeBottom}, {look::kBlack, 2}, draw::kNoBrush);
  // Grey wins over the selection for the bar, but the figure below it still turns red when
  // selected.
  const draw::Color color = bar.greyed ? kGreyedColor : bar.selected ? look::kRed : kBarColor;
  // Higher speeds give a smaller y: 40 gives 350 - 120 = 230, and the figure below reads 400.
  const int top = kBarBase - kPixelsPerPercent * speed;
  c.FillRect({x0 + 13, kBarTop, x0 + 48, top}, ui::kSystemFace);
  c.FillRect({x0 + 13, top, x0 + 48, kBarBase}, color);
  c.Rectangle({x0 + 11, 48, x0 + 50, 352}, {look::kBlack, 2}, draw::kNoBrush);
  char value[16];
  std::snprintf(value, sizeof value, "%3d", speed * 10);
  look::WriteLine(c, look::DefaultFace(40, 900), platform::Utf8ToUtf16(value),
                  {x0 - 15, 360, x0 + 115, 396}, bar.selected ? look::kRed : kValueColor,
                  draw::kTextCenter | draw::kTextVCenter);
  if (!scale) return;
  static constexpr const char16_t* kLabels[] = {u"-100%", u"-75%", u"-50%", u"-25%", u"-0%"};
  // About 75 pixels apart, which is 25 percent at 3 pixels each, and 8 to 10 pixels above the
  // level they name, so that the 16-pixel line is roughly centred on it.
  static constexpr int kLabelTops[] = {42, 115, 190, 265, 340};
  for (int i = 0; i < 5; ++i) {
    look::WriteLine(c, look::DefaultFace(14, 500), kLabels[i],
                    {x0 + 57, kLabelTops[i], x0 + 100, kLabelTops[i] + 16}, look::kBlack);
  }
}

void DrawTitle(draw::Canvas& c, std::u16string_view title, int x) {
  look::WriteLine(c, look::DefaultFace(25, 900), title, {x, 2, x + 250, 30}, look::kBlack);
}

void DrawAutomaticNote(draw::Canvas& c) {
  static constexpr const char16_t* kLines[] = {
      u"NOTE:  The dryer has",      u"entered automatic mode.", u"No manual adjustments",
      u"are allowed in this mode.", u"To make adjustments,",    u"switch to manual mode",
      u"using the UNLOAD",          u"selector switch."};
  // The step of 25 instead of 15 after the fourth line sets the instructions apart from the
  // explanation.
  static constexpr int kTops[] = {100, 115, 130, 145, 170, 185, 200, 215};
  for (int i = 0; i < 8; ++i) {
    look::WriteLine(c, look::DefaultFace(14, 500), kLines[i], {3, kTops[i], 145, kTops[i] + 15},
                    look::kBlack);
  }
}

struct MeterRollScreen {
  shell::TrackedScreen tracked{f::Screen::kMeterRoll};

  static f::LinkState& Link() { return shell::State().link; }
  static bool KnobMode() { return shell::State().meter_roll_knob_mode.load() != 0; }

  void Open(ui::Window dialog) {
    tracked.Opened(dialog);
    const bool knob_mode = KnobMode();
    OpenMeterRollSpeeds(Link(), knob_mode);
    // Without knob mode the adjust buttons are disabled here, and nothing later in this screen
    // enables them.
    for (int id : kAdjustControls) ui::EnableItem(dialog, id, knob_mode);
    const int scheme = f::McScheme(Link().status.Byte(f::kMcState.offset));
    if (scheme == f::kSchemeAdvanced) {
      for (int id : kModeControls) ui::ShowItem(dialog, id, false);
    }
    SetTexts(dialog);
  }

  static void SetTexts(ui::Window dialog) {
    ui::SetWindowText(dialog, lang::GetText(353));
    // kMeterRollMode is not listed: its text follows the plan and is set in Paint.
    const struct {
      int id;
      int text;
    } texts[] = {{kMeterRollModeOn, 348}, {kMeterRollModeOff, 349}, {kMeterRollAdjustGroup, 352},
                 {kMeterRollIncrease, 8}, {kMeterRollDecrease, 9},  {kMeterRollSelect, 20},
                 {kMeterRollAccept, 4},   {kMeterRollCancel, 145}};
    for (const auto& t : texts) ui::SetItemText(dialog, t.id, lang::GetText(t.text));
  }

  void Paint(ui::Window dialog, draw::Canvas& canvas) {
    SetTexts(dialog);
    f::LinkState& link = Link();
    // exchange reads and clears the flag in one step, so a change signalled in the meantime is not
    // lost; several changes between two paints move the selection once.
    if (link.switches_changed.exchange(0) != 0) SelectNextSpeed(link);
    // One snapshot serves the plan and the gauges, so both judge the same status even if new data
    // arrives during the paint.
    const f::StatusSnapshot s = link.status.Snapshot();
    const GaugePlan plan = PlanGauges(s);
    ui::SetItemText(dialog, kMeterRollMode, lang::GetText(plan.mode_button_text));
    // Comes before ReadWorking, so that the bars drawn below already include what tracking
    // changes.
    if (plan.kind == GaugeKind::kThreeSpeed) ApplyTracking(link);
    // keep_controls leaves the mode controls as they are, shown or hidden, and so does a plan with
    // no gauges.
    if (!plan.keep_controls && plan.kind != GaugeKind::kNone) {
      for (int id : kModeControls) ui::ShowItem(dialog, id, plan.mode_controls);
    }
    if (plan.mode_controls || plan.keep_controls) {
      ui::CheckItem(dialog, kMeterRollModeOn, plan.mark_1221);
      ui::CheckItem(dialog, kMeterRollModeOff, plan.mark_1222);
    }

    const draw::Rect client = ui::GetClientRect(dialog);
    // Everything is drawn on this surface and copied over in one go at the end, so the gauges do
    // not flicker. The surface covers the whole client area, which is why the commands can
    // invalidate without erasing.
    draw::Surface picture(client.Width(), client.Height(), ui::kSystemFace);
    draw::Canvas c(picture);
    const MeterRollWorking w = ReadWorking(link);
    const Bar low{kLowColumn, w.low, w.selected == kSpeedLow, false};
    const Bar medium{kMediumColumn, w.medium, w.selected == kSpeedMedium, false};
    const Bar high{kHighColumn, w.high, w.selected == kSpeedHigh, false};
    switch (plan.kind) {
      case GaugeKind::kOneSpeed: {
        // With a single speed the medium one stands for it; only the title depends on the drying
        // mode and the scheme.
        DrawGauge(c, medium, true);
        if (s.Byte(f::kDryingMode) == 1) {
          DrawTitle(c, lang::GetText(291), 168);
        } else if (f::McScheme(s.Byte(f::kMcState)) == f::kSchemeMoistureFiveSpeed) {
          DrawTitle(c, lang::GetText(464), 130);
        } else {
          DrawTitle(c, lang::GetText(270), 125);
        }
        break;
      }
      case GaugeKind::kTwoSpeed:
        DrawGauge(c, low, true);
        DrawGauge(c, high, true);
        DrawTitle(c, lang::GetText(466), 40);
        DrawTitle(c, lang::GetText(465), 285);
        break;
      case GaugeKind::kHighOnly:
        DrawGauge(c, high, false);
        DrawTitle(c, lang::GetText(465), 285);
        break;
      case GaugeKind::kAdvanced: {
        Bar bar = medium;
        // While the dryer adjusts itself the gauge shows its speed, not the
        // panel's.
        if (plan.automatic_note) bar.speed = s.Byte(f::kMrSpeedMed);
        bar.greyed = plan.greyed;
        DrawGauge(c, bar, true);
        DrawTitle(c, lang::GetText(34), 115);
        if (plan.automatic_note) DrawAutomaticNote(c);
        break;
      }
      case GaugeKind::kThreeSpeed:
        // Greying applies to the two outer gauges and not to the centre one.
        DrawGauge(c, {low.x0, low.speed, low.selected, plan.greyed}, true);
        DrawGauge(c, medium, true);
        DrawGauge(c, {high.x0, high.speed, high.selected, plan.greyed}, true);
        DrawTitle(c, u"LOW SP", 40);
        DrawTitle(c, u"MAIN SP", 165);
        DrawTitle(c, u"HIGH SP", 285);
        break;
      case GaugeKind::kNone:
        break;
    }
    canvas.Blit({0, 0}, picture);
  }

  void Command(ui::Window dialog, int id) {
    f::LinkState& link = Link();
    switch (id) {
      case kMeterRollIncrease:
      case kMeterRollDecrease:
        StepSelectedSpeed(link, id == kMeterRollIncrease ? 1 : -1);
        ui::InvalidateWindow(dialog, false);
        break;
      case kMeterRollSelect:
        PressSelect(link);
        ui::InvalidateWindow(dialog, false);
        break;
      case kMeterRollMode:
        PressMode(dialog);
        break;
      case kMeterRollAccept:
        // The knob mode is read afresh here, so it may differ from the value Open used to enable
        // the buttons.
        AcceptMeterRollSpeeds(link, KnobMode());
        Close(dialog, id);
        break;
      case kMeterRollCancel:
        CancelMeterRollSpeeds(link);
        Close(dialog, id);
        break;
      default:
        break;
    }
  }

  void PressMode(ui::Window dialog) {
    f::LinkState& link = Link();
    bool yes = false;
    if (ModeButtonAsks(link.status.Snapshot())) {
      const std::u16string text =
          u"Pressing YES will position the HI setpoint 15% above the center, and " +
          std::u16string(10, u'\t') +
          u"the LOW 15% below the center.\nNOTE: THE PRESENT SETTINGS OF THE HI AND LOW "
          u"SETPOINTS WILL BE LOST!";
      // Only YES gives true. No, Cancel and a press that needs no question all reach
      // PressModeButton as false.
      yes = ui::MessageBox(dialog, text, u" SWITCH TO +/- 15% TRACKING OF CENTER",
                           {ui::MessageBoxButtons::kYesNoCancel, ui::MessageBoxIcon::kQuestion}) ==
            ui::kIdYes;
    }
    PressModeButton(link, yes);
    ui::InvalidateWindow(dialog, false);
  }

  static void Close(ui::Window dialog, int result) {
    // Accept and Cancel both pass through here, so the flag is down before the dialog ends.
    shell::State().meter_roll_dialog_open = 0;
    ui::EndDialog(dialog, result);
  }
};

}  // namespace

// The screen object lives in this call, so it starts fresh at each opening and must not be used
// after RunDialog returns.
int ServeMeterRollSpeeds(const shell::DialogRequest& request) {
  MeterRollScreen screen;
  return RunDialog(MeterRollTemplate(), request.owner, screen);
}

}  // namespace setup
