// The picture button: the large touch buttons of the panel carry no text of
// their own; each shows a picture from the language folder (lang's picture
// slots load them) or one built into the program.
#pragma once

#include "platform/draw/surface.h"
#include "platform/ui/message.h"

namespace look {

// Answers a picture button's draw request: the picture copied with its
// top-left corner at the button's, cut to the button's size, on black where
// the picture does not reach (a missing picture leaves a black button). The
// pictures have no pressed form, so while the button is held an inverted
// rim, visible over any picture, shows the touch; focus and disabling
// change nothing.
void DrawPictureButton(const platform::ui::DrawItem& item, const platform::draw::Surface* picture);

}  // namespace look
