// The system's face colour: the light grey of dialogs, message boxes,
// window edges and the standard controls. One constant, so that a screen
// painted in the panel's grey meets its dialogs and buttons without a seam.
#pragma once

#include "platform/draw/surface.h"

namespace platform::ui {

inline constexpr draw::Color kSystemFace{192, 192, 192};

}  // namespace platform::ui
