// The static class: a label (left, centred or right, wrapped between words)
// or a picture. A picture static created with the text "#N" shows the
// program's picture resource N.
#include <memory>

#include "platform/draw/text.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/controls/control_look.h"
#include "platform/ui/controls/control_registry.h"
#include "platform/ui/controls/resource_pictures.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"

namespace platform::ui {
namespace {

// Painted only while the style says picture; null leaves the plain face.
struct StaticData {
  std::shared_ptr<const draw::Surface> picture;
};

// Picture is one value of the alignment field, so the field is masked out and compared whole; a
// static cannot be both a picture and centred.
bool IsPicture(Window w) {
  return (GetWindowStyle(w) & kStaticAlignMask) == kStaticPicture;
}

// "#123" names picture resource 123.
void TakePictureFromText(Window w, StaticData& d) {
  const std::u16string text = GetWindowText(w);
  if (text.size() < 2 || text[0] != u'#') return;
  int number = 0;
  for (std::size_t i = 1; i < text.size(); ++i) {
    // The limit is tested before multiplying, so the number stays at or below 99999999 and fits an
    // int. Text that is not all digits after the '#' leaves the current picture in place.
    if (text[i] < u'0' || text[i] > u'9' || number > 9999999) return;
    number = number * 10 + (text[i] - u'0');
  }
  // An unknown number gives null, which removes the picture shown before.
  d.picture = ResourcePicture(number);
}

void Paint(Window w, const StaticData& d, draw::Canvas& c) {
  const draw::Rect r = GetClientRect(w);
  c.FillRect(r, kSystemFace);
  if (IsPicture(w)) {
    if (d.picture) c.Blit({0, 0}, *d.picture);
    return;
  }
  unsigned align = draw::kTextLeft;
  switch (GetWindowStyle(w) & kStaticAlignMask) {
    case kStaticCenter:
      align = draw::kTextCenter;
      break;
    case kStaticRight:
      align = draw::kTextRight;
      break;
    default:
      break;
  }
  draw::DrawText(c, look::TextFont(), GetWindowText(w), r, align | draw::kTextWordBreak,
                 look::Ink(IsWindowEnabled(w)));
}

LResult StaticProc(Window w, StaticData& d, const Message& m) {
  switch (m.id) {
    case MessageId::kCreate:
    case MessageId::kSetText:
      // Text is looked at only for picture statics, so a label reading "#5" stays a label.
      if (IsPicture(w)) TakePictureFromText(w, d);
      return 0;
    case MessageId::kEraseBackground:
      return 1;
    case MessageId::kPaint:
      Paint(w, d, *m.canvas);
      return 0;
    default:
      return DefWindowProc(w, m);
  }
}

}  // namespace

// Null takes the picture away. Setting the same surface again does not repaint, so changed content
// needs a new surface. A later "#N" text replaces a picture set here.
void SetStaticPicture(Window control, std::shared_ptr<const draw::Surface> picture) {
  StaticData* d = WindowData<StaticData>(control);
  if (!d || d->picture == picture) return;
  d->picture = std::move(picture);
  InvalidateWindow(control, false);
}

void RegisterStaticClass() {
  RegisterWindowClass<StaticData, StaticProc>(std::string(kStaticClass));
}

}  // namespace platform::ui
