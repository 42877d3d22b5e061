// The splash: the program's picture and version, closed by the tick 2.5 s
// after it started.
#include "loader/nodeflash.h"
#include "platform/draw/canvas.h"
#include "platform/draw/text.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/resource_pictures.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window.h"

namespace loader {

namespace draw = platform::draw;

namespace {

constexpr int kSplashTemplate = 103;
constexpr std::uint32_t kVisible = ui::kStyleVisible;

const ui::DialogTemplate& SplashTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kSplashTemplate;
    d.captioned = false;
    d.width = 293;
    d.height = 124;
    // The button frames the picture and does nothing; the picture lies on
    // it.
    d.items = {
        {ui::kButtonClass, u"", kSplashButton, 45, 21, 219, 72},
        {ui::kStaticClass, u"#113", -1, 55, 25, 200, 62, kVisible | ui::kStaticPicture},
        {ui::kStaticClass, u"Nodeflash Version 2.01", -1, 115, 97, 120, 10},
    };
    return d;
  }();
  return t;
}

// The program's picture: a chip being flashed, drawn here because the
// program carries no picture files; a registered artwork takes precedence.
void RegisterSplashPicture() {
  if (ui::ResourcePicture(kSplashPicture)) return;
  const int width = ui::DialogUnitsToPixels(200);
  const int height = ui::DialogUnitsToPixels(62);
  draw::Surface picture(width, height, draw::Rgb(255, 255, 255));
  draw::Canvas c(picture);
  const draw::Color navy = draw::Rgb(20, 40, 120);
  c.FillRect({0, 0, width, height}, navy);
  c.FillRect({14, 20, 78, 84}, draw::Rgb(40, 40, 40));
  for (int i = 0; i < 6; ++i) {
    c.FillRect({18 + i * 10, 12, 24 + i * 10, 20}, draw::Rgb(200, 200, 200));
    c.FillRect({18 + i * 10, 84, 24 + i * 10, 92}, draw::Rgb(200, 200, 200));
  }
  c.FillRect({90, 50, 130, 56}, draw::Rgb(255, 220, 0));
  const draw::Font title("Tahoma", 40, 700);
  draw::DrawText(c, title, u"NODEFLASH", {140, 0, width, height},
                 draw::kTextLeft | draw::kTextVCenter | draw::kTextSingleLine,
                 {draw::Rgb(255, 255, 255)});
  ui::RegisterResourcePicture(kSplashPicture, std::move(picture));
}

bool SplashProc(ui::Window dialog, const ui::Message& m) {
  switch (m.id) {
    case ui::MessageId::kInitDialog:
      ui::CenterWindow(dialog, ui::GetOwner(dialog));
      Program().view.splash = dialog;
      return true;
    case ui::MessageId::kCommand:
      // The button under the picture does nothing; OK and Cancel close.
      if (m.param1 == 1 || m.param1 == 2) ui::EndDialog(dialog, static_cast<int>(m.param1));
      return true;
    default:
      return false;
  }
}

}  // namespace

void OpenSplash(ui::Window owner) {
  RegisterSplashPicture();
  // The tick may already have counted past the splash's time.
  if (Program().state.splash_shown) ui::DialogBox(SplashTemplate(), owner, SplashProc);
  Program().view.splash = {};
  Program().state.splash_shown = false;
}

}  // namespace loader
