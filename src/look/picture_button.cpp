/*
 * Paints a button in layers, black first, then the picture, then the rim while pressed, so that
 * each lies over the one before.
 */
#include "look/picture_button.h"

#include "look/palette.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/controls/control_look.h"

namespace look {

namespace ui = platform::ui;

namespace {
constexpr int kPressedRimWidth = 3;
}  // namespace

void DrawPictureButton(const ui::DrawItem& item, const platform::draw::Surface* picture) {
  if (!item.canvas) return;
  // Filled first, so no earlier pixels show around a small picture.
  item.canvas->FillRect(item.rect, kBlack);
  ui::DrawPictureItem(item, picture);
  if (item.pressed) ui::look::InvertFrame(*item.canvas, item.rect, kPressedRimWidth);
}

}  // namespace look
