// The two requests that frame processing raises on the communication thread
// reach the main window as commands through the message loop.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "link/frame_processing.h"
#include "panel_fixture.h"
#include "shell/defaults_prompt.h"
#include "shell/link_hooks.h"
#include "shell/screen_windows.h"

namespace shell_test {
namespace {

// Records the meter roll screen's opening and whether the reset-defaults
// prompt was already open at that moment.
class RecordingOpeners {
 public:
  int OpenMeterRollScreen() {
    ++meter_roll_opened;
    prompt_was_open = false;
    for (ui::Window w : ui::ModalStack()) {
      if (ui::GetDialogTemplateId(w) == shell::kDefaultsPromptTemplate) prompt_was_open = true;
    }
    return 0;
  }
  int meter_roll_opened = 0;
  bool prompt_was_open = true;
};

class LinkRequestsTest : public PanelFixture {
 protected:
  void Start() {
    shell::PlugIns plug_ins;
    plug_ins.dialogs[shell::ShellDialog::kMeterRoll] = [openers =
                                                            openers_](const shell::DialogRequest&) {
      return openers->OpenMeterRollScreen();
    };
    PanelFixture::Start(std::move(plug_ins));
  }

  // One accepted frame as the link thread applies it.
  void Frame(std::uint8_t meter_roll_byte, std::uint8_t run_flags) {
    std::array<std::uint8_t, dryer_link::kFrameSize> frame{};
    frame[dryer_link::kMrControl.offset] = meter_roll_byte;
    frame[dryer_link::kRunFlags.offset] = run_flags;
    dryer_link::ProcessStatusFrame(state_.link, frame.data(), hooks_);
    H().Advance(100);
  }

  void PressPromptExit() {
    const ui::Window exit =
        H().Gui([] { return ui::GetControl(ui::ModalStack().back(), shell::kDefaultsPromptExit); });
    const draw::Point p = CentreOf(exit);
    H().Tap(p.x, p.y);
  }

  std::shared_ptr<RecordingOpeners> openers_ = std::make_shared<RecordingOpeners>();
  shell::ShellScreenHooks hooks_;
};

TEST_F(LinkRequestsTest, BothRequestsInOneFrameOpenTheMeterRollScreenFirst) {
  Start();
  Frame(0x80, 0x20);  // the knob pressed and the defaults switch on
  EXPECT_EQ(openers_->meter_roll_opened, 1);
  EXPECT_FALSE(openers_->prompt_was_open);
  EXPECT_EQ(state_.meter_roll_dialog_open, 1);
  EXPECT_EQ(TopDialogTemplate(), shell::kDefaultsPromptTemplate);
  EXPECT_EQ(state_.link.open_meter_roll_request.load(), 0);
  EXPECT_EQ(state_.link.defaults_prompt_request.load(), 0);
}

TEST_F(LinkRequestsTest, OnlyExitClosesThePromptAndADismissedPromptStaysAway) {
  Start();
  Frame(0x00, 0x20);
  ASSERT_EQ(TopDialogTemplate(), shell::kDefaultsPromptTemplate);
  // Ticks and a close request leave it up.
  H().Gui(
      [] { ui::SendMessage(ui::ModalStack().back(), ui::SimpleMessage(ui::MessageId::kClose)); });
  H().Advance(3000);
  ASSERT_EQ(TopDialogTemplate(), shell::kDefaultsPromptTemplate);

  PressPromptExit();
  EXPECT_EQ(TopDialogTemplate(), 0);
  EXPECT_EQ(state_.defaults_prompt_dismissed.load(), 1);

  // The switch goes off and on again: frame processing raises nothing, and
  // a request that is raised anyway is not served.
  Frame(0x00, 0x00);
  Frame(0x00, 0x20);
  state_.link.defaults_prompt_request.store(1);
  H().Advance(500);
  EXPECT_EQ(TopDialogTemplate(), 0);
}

TEST_F(LinkRequestsTest, TheKnobDoesNotReopenAMeterRollScreenThatIsOpen) {
  Start();
  // As while the screen runs: it tracks its window.
  H().Gui([] { shell::TrackScreenWindow(dryer_link::Screen::kMeterRoll, shell::MainWindow()); });
  Frame(0x80, 0x00);
  EXPECT_EQ(openers_->meter_roll_opened, 0);
}

}  // namespace
}  // namespace shell_test
