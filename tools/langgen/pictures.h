// The artwork of the language folder, drawn from words: button pictures,
// per-warning help pictures and the four-step animation of the common
// pictures. One style throughout: white bold Tahoma on a dark blue face
// with a light rim, like a key of the panel's keypads.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/draw/surface.h"

namespace langgen {

// A button picture of width x height with `lines` centred, in the largest
// font (up to a size that suits the button) at which every line fits.
// Nothing, with a reason, when the words do not fit even at 9 pixels.
std::optional<platform::draw::Surface> RenderButtonPicture(int width, int height,
                                                           const std::vector<std::u16string>& lines,
                                                           std::string* error);

// The help picture of a warning: a warning sign, the node's title and the
// warning text as the window shows it.
inline constexpr int kWarningPictureWidth = 500;
inline constexpr int kWarningPictureHeight = 190;
platform::draw::Surface RenderWarningPicture(const std::u16string& node_title,
                                             const std::u16string& warning_text);

// Step `step` (0..3) of the animation shown for Main I/O warning 5.
platform::draw::Surface RenderAnimationStep(const std::u16string& title,
                                            const std::u16string& instruction, int step);

}  // namespace langgen
