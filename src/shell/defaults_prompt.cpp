#include "shell/defaults_prompt.h"

#include <cstdint>

#include "platform/ui/control_classes.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window.h"
#include "shell/shell_state.h"
#include "shell/window_set.h"

namespace shell {

namespace ui = platform::ui;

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
      return ui::DialogItem{ui::kStaticClass, std::move(line), -1, 7, y, 215, 10,
                            kVisible | ui::kStaticCenter};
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

bool PromptProc(ui::Window dialog, const ui::Message& m) {
  switch (m.id) {
    case ui::MessageId::kInitDialog:
      ui::CenterWindow(dialog, WindowOf(WindowId::kLineGraph));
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

void ShowDefaultsSwitchPrompt() {
  ui::DialogBox(PromptTemplate(), WindowOf(WindowId::kLineGraph), PromptProc);
}

}  // namespace shell
