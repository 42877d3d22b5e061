// The warning window: shown over the dryer screens by the tenth tick while
// the dryer reports a shutdown or no good frame has come for ten seconds.
// A shutdown shows its text, a blinking headline coloured by the run flags
// and the WARNING_HELP button; a lost connection shows a cable with a dash
// running along it and asks the link for a resync.
#pragma once

#include <cstdint>

#include "lang/picture_slots.h"
#include "platform/ui/message.h"

namespace warnings {

inline constexpr int kWarningHelpButton = 34884;
inline constexpr int kWarningHelpPicture = 72;
inline constexpr int kWarningCaption = 329;

// The connection-lost dash: 0..13 along the cable, resting one step at
// each end before it turns.
struct Dash {
  int position = 0;
  bool rightward = true;
  void Step();
};

struct WarningWindowData {
  lang::PictureSlot help_picture{kWarningHelpPicture};
  Dash dash;
};

platform::ui::LResult WarningWindowProc(platform::ui::Window window, WarningWindowData& data,
                                        const platform::ui::Message& message);

}  // namespace warnings
