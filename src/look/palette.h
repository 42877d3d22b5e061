// The panel's colours by name. Screens paint with these names, so a colour
// that two screens share is one constant; a colour that a single screen
// alone uses (a band, a gauge shade) stays with that screen.
#pragma once

#include "platform/draw/surface.h"
#include "platform/ui/system_colors.h"

namespace look {

using Color = platform::draw::Color;

inline constexpr Color kBlack{0, 0, 0};  // the background of the dryer screens
inline constexpr Color kWhite{255, 255, 255};
// The grey of the selection screens and of some panel windows: the system
// face itself, so a screen meets its dialogs and buttons without a seam.
inline constexpr Color kGrey = platform::ui::kSystemFace;
inline constexpr Color kPenGrey{175, 175, 175};   // leaders of the dryer picture
inline constexpr Color kLineGrey{150, 150, 150};  // separator lines and grids
inline constexpr Color kDarkGrey{100, 100, 100};  // warning window, frames, greyed bars

inline constexpr Color kRed{255, 0, 0};
inline constexpr Color kDarkRed{150, 0, 0};
inline constexpr Color kGreen{0, 255, 0};
inline constexpr Color kBrightGreen{0, 250, 0};
inline constexpr Color kMidGreen{0, 200, 0};
inline constexpr Color kYellow{255, 255, 0};
inline constexpr Color kOlive{200, 200, 0};  // setpoints and their labels
inline constexpr Color kCyan{0, 255, 255};
inline constexpr Color kMagenta{255, 0, 255};
inline constexpr Color kBlue{0, 0, 255};
inline constexpr Color kDarkBlue{0, 0, 150};
inline constexpr Color kNavy{0, 0, 100};

}  // namespace look
