/*
 * Shows the meter roll speed on the window itself and the setpoints and unload figures on two
 * child buttons it draws for them. The buttons are created with the window and come back through
 * kDrawItem, where the control id selects the drawing routine. Every drawing takes a fresh
 * snapshot, and the window keeps no state of its own between messages. A press on the setpoint
 * button opens the meter roll dialog.
 */
#include "screens/unload_status.h"

#include "look/palette.h"
#include "look/text.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "screens/child_buttons.h"
#include "shell/plug_ins.h"
#include "shell/shell_state.h"

namespace screens {

namespace ui = platform::ui;
namespace draw = platform::draw;

namespace {

constexpr look::Color kFigures{115, 185, 185};
constexpr look::Color kBand{215, 185, 185};

constexpr ChildButton kButtons[] = {
    {kSpeedSelectButton, draw::Rect::FromSize(132, 0, 108, 70), u"UNLOAD_MR_SPEED_SELECT_BUTTON"},
    {kUnloadFiguresButton, draw::Rect::FromSize(2, 72, 236, 76), u"UNLOAD_STATUS_SELECT_BUTTON"},
};

Snapshot Status() {
  return shell::State().link.status.Snapshot();
}

void PaintWindow(draw::Canvas& canvas) {
  const Snapshot s = Status();
  canvas.FillRect(canvas.Clip(), look::kBlack);
  // The speed in the largest figures that fit the box: at the full 70 px
  // and heavy weight the panel's face is wider than the box from 10.0 up,
  // and a cut first digit would misread from across the yard.
  constexpr draw::Rect kSpeedBox{0, 0, 120, 65};
  const std::u16string speed = MeterRollSpeedText(Be16(s, 197));
  int height = 70;
  // Measured with the same face and weight as the drawing below, or the fit would not hold. The
  // height falls in steps of 2 and stops at 30 even if the text is still too wide.
  while (height > 30 &&
         draw::MeasureText(look::DefaultFace(height, 900), speed).width > kSpeedBox.Width()) {
    height -= 2;
  }
  look::WriteLine(canvas, look::DefaultFace(height, 900), speed, kSpeedBox, kFigures,
                  draw::kTextRight | draw::kTextVCenter);
  const draw::Pen pen{look::kLineGrey, 1};
  // The rules run in the gaps between the areas: x 130 lies between the speed box and the button
  // at 132, y 70 just above the button at 72.
  canvas.Line({235, 0}, {235, 190}, pen);
  canvas.Line({130, 5}, {130, 65}, pen);
  canvas.Line({0, 70}, {240, 70}, pen);
}

void DrawSpeedButton(draw::Canvas& canvas, const Snapshot& s) {
  // Coordinates are the button's own, and the size repeats the one in kButtons; change both
  // together.
  canvas.FillRect({0, 0, 108, 70}, look::kBlack);
  const draw::Font font = look::DefaultFace(16, 900);
  const int highlighted = HighlightedSpeedRow(s);
  for (int row = 0; row < 3; ++row) {
    // Rows start at 0, 25 and 50 and are 20 high, so the last ends at 70, the button's full
    // height.
    const draw::Rect box{5, row * 25, 100, row * 25 + 20};
    // Bytes 156 to 158 hold the setpoints in row order, from high to low.
    const std::u16string text = SpeedSetpointLine(row, s.Byte(156 + row));
    // A highlighted row of -1 matches none, so an unknown code leaves all three lines plain.
    if (row == highlighted) {
      draw::DrawText(canvas, font, text, box, draw::kTextLeft | draw::kTextSingleLine,
                     {look::kBlack, true, kBand});
    } else {
      look::WriteLine(canvas, font, text, box, kFigures);
    }
  }
}

void DrawFiguresButton(draw::Canvas& canvas, const Snapshot& s) {
  canvas.FillRect({0, 0, 236, 76}, look::kBlack);
  const draw::Font font = look::DefaultFace(20, 400);
  look::WriteLine(canvas, font, u"Bushel/Hour:", {5, 0, 130, 25}, kFigures);
  look::WriteLine(canvas, font, Format("%d", Be16(s, 173)), {120, 0, 170, 25}, kFigures);
  look::WriteLine(canvas, font, u"Total Bushels:", {5, 20, 130, 40}, kFigures);
  look::WriteLine(canvas, font, Format("%u", TotalBushels(s)), {120, 20, 270, 40}, kFigures);
}

void DrawItem(const ui::DrawItem& item) {
  if (!item.canvas) return;
  const Snapshot s = Status();
  if (item.control_id == kSpeedSelectButton) DrawSpeedButton(*item.canvas, s);
  if (item.control_id == kUnloadFiguresButton) DrawFiguresButton(*item.canvas, s);
}

}  // namespace

// The whole part is padded to two places: 95 gives " 9.5" and 123 gives "12.3".
std::u16string MeterRollSpeedText(int tenths) {
  return Format("%2d.%d", tenths / 10, tenths % 10);
}

std::u16string SpeedSetpointLine(int row, int setpoint_tens) {
  // The three patterns have equal length. `row` indexes them unchecked and must be 0, 1 or 2; a
  // setpoint byte of 45 reads 0450, and the largest, 255, still fits as 2550.
  static constexpr const char* kPatterns[3] = {" HIGH: %04d ", " MED:  %04d ", " LOW:  %04d "};
  return Format(kPatterns[row], setpoint_tens * 10);
}

int HighlightedSpeedRow(const Snapshot& s) {
  // `mr_speed_select` counts from low; the rows run from high.
  switch (s.Byte(155)) {
    case 0:
      return 2;
    case 1:
      return 1;
    case 2:
      return 0;
    default:
      return -1;
  }
}

std::uint32_t TotalBushels(const Snapshot& s) {
  // Drops the unfinished bushel: a raw 7199 gives 1.
  return Le32(s, 164) / 3600u;
}

ui::LResult UnloadStatusProc(ui::Window window, const ui::Message& message) {
  switch (message.id) {
    case ui::MessageId::kCreate:
      CreateChildButtons(window, kButtons);
      return 0;
    case ui::MessageId::kPaint:
      if (message.canvas) PaintWindow(*message.canvas);
      return 0;
    case ui::MessageId::kEraseBackground:
      return 1;
    case ui::MessageId::kDrawItem:
      if (message.draw_item) DrawItem(*message.draw_item);
      return 1;
    case ui::MessageId::kCommand:
      // The figures button is display only: its command is answered with 0 and nothing opens.
      if (message.param1 == kSpeedSelectButton)
        shell::OpenShellDialog(shell::ShellDialog::kMeterRoll, window);
      return 0;
    default:
      return ui::DefWindowProc(window, message);
  }
}

}  // namespace screens
