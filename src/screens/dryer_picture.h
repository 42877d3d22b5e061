// DRYER_PIC_WINDOW: the animated dryer on the left of the main screen with
// its live figures. The shell's 100 ms tick turns the animation phases and
// invalidates the window; every paint draws the whole picture from one
// snapshot of the status copy.
#pragma once

#include "platform/draw/canvas.h"
#include "platform/ui/message.h"
#include "screens/status_lines.h"
#include "shell/shell_state.h"

namespace screens {

struct DryerPictureData {
  // Set while the batch notice's condition holds, so the box comes once
  // per occurrence however often the picture repaints.
  bool batch_notice_shown = false;
};

// The animation phases a paint reads (the shell's tick owns them).
struct PicturePhases {
  std::array<int, 6> fan{};  // fan/heater 1..6
  int fill_rotor = 0;
  int discharge_rotor = 0;
  int hopper = 0;
  int meter_roll_a = 0;
  int meter_roll_b = 0;
};
PicturePhases PhasesOf(const shell::TickState& ticks);

// Draws the whole picture (black background included) into `canvas`.
void PaintDryerPicture(platform::draw::Canvas& canvas, const Snapshot& s, look::Units units,
                       const PicturePhases& phases, const Texts& texts);

platform::ui::LResult DryerPictureProc(platform::ui::Window window, DryerPictureData& data,
                                       const platform::ui::Message& message);

// Posted by the paint to its own window when the batch notice is due.
inline constexpr int kMsgBatchNotice = static_cast<int>(platform::ui::MessageId::kUser) + 0x13;

}  // namespace screens
