#include "shell/defaults_prompt.h"

#include <cstdint>

#include "look/palette.h"
#include "platform/draw/canvas.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/resource_pictures.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window.h"
#include "shell/shell_state.h"
#include "shell/window_set.h"

namespace shell {

namespace ui = platform::ui;
namespace draw = platform::draw;

namespace {

constexpr std::uint32_t kVisible = ui::kStyleVisible;

const ui::DialogTemplate& PromptTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = kDefaultsPromptTemplate;
    d.caption = u"Please turn off DEFAULTS dipswitch! - 33";
    d.width = 229;
    d.height = 141;
    const auto text = [](std::u16string line, int y) {
      return ui::DialogItem{
          ui::kStaticClass, std::move(line), -1, 7, y, 215, 10, kVisible | ui::kStaticCenter};
    };
    d.items = {
        text(u"Located on the back of the Control Switch Input/Output Board", 6),
        text(u"is a dipswitch labelled \"RESET DEFAULTS\".  This needs to be", 16),
        text(u"switched back to the left (red light should be off).", 26),
        text(u"Below is a picture of the dipswitch.", 40),
        {ui::kStaticClass, u"#254", -1, 74, 54, 80, 56, kVisible | ui::kStaticPicture},
        {ui::kButtonClass, u"EXIT", kDefaultsPromptExit, 84, 118, 60, 17, ui::kStyleVisible},
    };
    return d;
  }();
  return t;
}

// The picture of the switch block: a red board with eight white slides,
// the RESET DEFAULTS slide (the first) pushed to the right and its light
// lit, as the operator finds it. Drawn here because the program carries no
// picture files of its own; a registered artwork takes precedence.
void RegisterSwitchPicture() {
  if (ui::ResourcePicture(kDefaultsSwitchPicture)) return;
  constexpr int kWidth = 140;
  constexpr int kHeight = 98;
  draw::Surface picture(kWidth, kHeight, look::kGrey);
  draw::Canvas c(picture);
  c.Rectangle({10, 20, 130, 78}, {look::kBlack, 2, false}, {draw::Rgb(200, 30, 30), false});
  for (int i = 0; i < 8; ++i) {
    const int x = 18 + i * 14;
    c.Rectangle({x, 28, x + 10, 70}, {look::kBlack, 1, false}, {look::kWhite, false});
    const int knob = i == 0 ? 30 : 56;  // the first slide is on
    c.FillRect({x + 2, knob, x + 8, knob + 12}, draw::Rgb(60, 60, 60));
  }
  c.FillCircle({24, 10}, 5, look::kRed);
  ui::RegisterResourcePicture(kDefaultsSwitchPicture, std::move(picture));
}

bool PromptProc(ui::Window dialog, const ui::Message& m) {
  switch (m.id) {
    case ui::MessageId::kInitDialog:
      ui::CenterWindow(dialog, ui::GetOwner(dialog));
      return true;
    case ui::MessageId::kCommand:
      if (m.param1 == kDefaultsPromptExit) {
        State().defaults_prompt_dismissed.store(1);
        ui::EndDialog(dialog, kDefaultsPromptExit);
      }
      return true;
    case ui::MessageId::kClose:
      return true;  // only EXIT closes the prompt
    default:
      return false;
  }
}

}  // namespace

int ServeDefaultsPrompt(const DialogRequest& request) {
  RegisterSwitchPicture();
  return ui::DialogBox(PromptTemplate(), request.owner, PromptProc);
}

}  // namespace shell
