// The batch window's stage buttons with the program's own table: the real
// timer keypad opens on each press, refuses a preset past the timer's
// maximum (checked as total seconds) and commits one at it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>

#include "../shell/panel_fixture.h"
#include "dryer/screen_table.h"
#include "link/command_items.h"
#include "setup/timer_keypad.h"
#include "shell/window_set.h"

namespace dryer {
namespace {

namespace ui = platform::ui;
namespace draw = platform::draw;
namespace f = dryer_link;

// One stage button with the command item its timer commits to, and a pair of presets on either
// side of the limit.
struct KeypadCase {
  const char* name;
  shell::StageButton button;
  int item;
  std::array<int, 2> over;     // minutes, seconds: one second too many
  std::array<int, 2> highest;  // the highest preset taken
};

// Lets GoogleTest print a failing case by its name instead of its raw bytes.
void PrintTo(const KeypadCase& c, std::ostream* os) {
  *os << c.name;
}

// The cool limit is 60 x 60 + 20 = 3620 seconds, so 60:21 fails by one. Minutes alone would not
// tell the two presets apart.
const KeypadCase kKeypadCases[] = {
    {"cool", shell::StageButton::kCool, 11, {60, 21}, {60, 20}},
    {"unload", shell::StageButton::kUnload, 13, {60, 11}, {60, 10}},
    {"dry", shell::StageButton::kDry, 7, {201, 1}, {201, 0}},
};

class BatchKeypadTest : public shell_test::PanelFixture,
                        public ::testing::WithParamInterface<KeypadCase> {
 protected:
  void TapControl(ui::Window control) {
    ASSERT_TRUE(control);
    const draw::Point p = CentreOf(control);
    H().Tap(p.x, p.y);
  }
  // Looks the key up in the topmost dialog, so the keypad must be open; back() on an empty modal
  // stack is undefined.
  void Key(int id) {
    TapControl(H().Gui([id] { return ui::GetControl(ui::ModalStack().back(), id); }));
  }
  // Minutes are typed without leading zeros, seconds as two digits: 201:01 becomes 2, 0, 1, then
  // 0, 1, then accept.
  void EnterOnKeypad(shell::StageButton button, std::array<int, 2> value) {
    TapControl(H().Gui([button] { return shell::StageButtonOf(button); }));
    ASSERT_EQ(TopDialogTemplate(), setup::kTimerKeypadTemplate);
    for (char c : std::to_string(value[0])) Key(setup::kMinuteDigits[c - '0']);
    Key(setup::kSecondDigits[value[1] / 10]);
    Key(setup::kSecondDigits[value[1] % 10]);
    Key(setup::kTimerAccept);
  }
};

TEST_P(BatchKeypadTest, RefusesPastTheMaximumAndCommitsTheMaximum) {
  const KeypadCase& c = GetParam();
  ASSERT_TRUE(root_.InstallEnglish());
  // Set before the start, so that the batch window is the one showing when the buttons are tapped.
  SetStatus(f::kDryingMode, 1);
  Start(PanelPlugIns());
  H().Settle();
  ASSERT_TRUE(Visible(shell::WindowId::kBatchDrying));

  EnterOnKeypad(c.button, c.over);
  ui::MessageBoxInfo box;
  ASSERT_TRUE(OpenBox(box));
  EXPECT_EQ(box.text, u"The value entered is out of range.");
  Answer(u"OK");
  H().Settle();
  // Answering the box leaves no dialog open, so the second entry has to open the keypad again from
  // the stage button.
  EXPECT_EQ(TopDialogTemplate(), 0);
  EXPECT_FALSE(state_.link.pending.AnySet(c.item));

  EnterOnKeypad(c.button, c.highest);
  EXPECT_EQ(TopDialogTemplate(), 0);
  EXPECT_TRUE(state_.link.pending.AnySet(c.item));
  // The item's first offset holds the minutes and the next one the seconds.
  const int from = f::Item(c.item).from;
  EXPECT_EQ(state_.link.requested.Get(from), c.highest[0]);
  EXPECT_EQ(state_.link.requested.Get(from + 1), c.highest[1]);
}

INSTANTIATE_TEST_SUITE_P(Stages, BatchKeypadTest, ::testing::ValuesIn(kKeypadCases),
                         shell_test::CaseName());

}  // namespace
}  // namespace dryer
