// The moisture setpoint window and its percentage keypad: the digit rules
// key by key, the byte order each target travels in, and the whole window on
// the headless panel as the operator uses it from MISC.
#include "autostart/moisture_setpoint.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "link/command_items.h"
#include "link/setting_editor.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window.h"
#include "shell/main_window.h"
#include "shell/panel_fixture.h"
#include "support/reference_image.h"

namespace autostart_test {
namespace {

namespace ui = platform::ui;
namespace draw = platform::draw;
namespace f = dryer_link;
using autostart::MoistureTarget;

// Outside 0 to 9, so it cannot be mistaken for a digit.
constexpr int kDel = -1;  // DELETE in a key list

struct KeyCase {
  const char* name;
  // In tenths of a percent, like the expected value: 155 stands for 15.5 %.
  int start;
  std::vector<int> keys;
  int expected;
};

// Digits enter from the right: 1, 5, 5 gives 1, 15, 155. After 999 another 9 would make 9999,
// which is refused and leaves 999. The first digit replaces the value shown, but DELETE ends that:
// 155 becomes 15, and the 2 is then appended to give 152.
const KeyCase kKeyCases[] = {
    {"the first digit starts a new value", 155, {7}, 7},
    {"digits append after the first", 0, {1, 5, 5}, 155},
    {"a digit past 99.9 is refused", 0, {9, 9, 9, 9}, 999},
    {"100.0 is refused, 10.0 stays", 0, {1, 0, 0, 0}, 100},
    {"a refused first digit cannot happen: 0 starts at 0", 999, {0, 4}, 4},
    {"DELETE takes back the last digit", 0, {1, 5, kDel, 8}, 18},
    {"DELETE first edits the value shown", 155, {kDel, 2}, 152},
    {"DELETE down to nothing", 0, {3, kDel, kDel}, 0},
    {"a start above 99.9 is held to it", 1200, {}, 999},
    {"a negative start is held to 0", -5, {}, 0},
};

TEST(PercentageKeypadTest, KeysGiveTheValue) {
  for (const KeyCase& c : kKeyCases) {
    // The starting value is brought into 0 to 999 here, before any key, which is why the last two
    // cases need none.
    autostart::MoistureEntry entry = autostart::StartMoistureEntry(c.start);
    for (int key : c.keys) {
      if (key == kDel) {
        autostart::PressMoistureDelete(entry);
      } else {
        autostart::PressMoistureDigit(entry, key);
      }
    }
    EXPECT_EQ(entry.value, c.expected) << c.name;
  }
}

// The setpoint window drops a leading zero, while the keypad keeps two digits before the point: 15
// tenths reads "1.5 %" in one and "01.5 %" in the other.
TEST(PercentageKeypadTest, TextsShowTenthsOfAPercent) {
  const struct {
    int tenths;
    const char16_t* window;
    const char16_t* keypad;
  } cases[] = {{1, u"0.1 %", u"00.1 %"},
               {15, u"1.5 %", u"01.5 %"},
               {155, u"15.5 %", u"15.5 %"},
               {999, u"99.9 %", u"99.9 %"},
               {0, u"0.0 %", u"00.0 %"}};
  for (const auto& c : cases) {
    EXPECT_EQ(autostart::WindowMoistureText(c.tenths), c.window) << c.tenths;
    EXPECT_EQ(autostart::KeypadMoistureText(c.tenths), c.keypad) << c.tenths;
  }
}

// The two targets travel in opposite byte orders.
TEST(MoistureCommitTest, EachTargetInItsOwnByteOrder) {
  // 155 is 0x009B. The setpoint puts the 00 at its offset, the auto-start moisture the 9B. With
  // the bytes swapped the dryer would read 0x9B00 instead.
  const struct {
    MoistureTarget target;
    int item;
    int offset;
    std::uint8_t at_offset, next;
  } cases[] = {{MoistureTarget::kMoistureSetpoint, 54, 199, 0x00, 0x9B},
               {MoistureTarget::kAutoStartMoisture, 83, 281, 0x9B, 0x00}};
  for (const auto& c : cases) {
    // A new link state for each target, so a mark left by the first cannot make the second pass.
    f::LinkState state;
    ASSERT_TRUE(autostart::CommitMoisture(state, c.target, 155)) << c.item;
    EXPECT_TRUE(state.pending.IsSet(c.item)) << c.item;
    ASSERT_EQ(f::Item(c.item).from, c.offset);
    EXPECT_EQ(state.requested.Get(c.offset), c.at_offset) << c.item;
    EXPECT_EQ(state.requested.Get(c.offset + 1), c.next) << c.item;
  }
}

TEST(MoistureCommitTest, OutOfRangeValuesAreNotSent) {
  // The nearest values on either side of the range 0 to 999.
  for (int tenths : {1000, -1}) {
    f::LinkState state;
    EXPECT_FALSE(autostart::CommitMoisture(state, MoistureTarget::kMoistureSetpoint, tenths));
    // AnySet rather than IsSet, so that not even part of the item may be marked.
    EXPECT_FALSE(state.pending.AnySet(54)) << tenths;
  }
}

TEST(MoistureCommitTest, StartsFromThePendingRequestElseTheStatusCopy) {
  f::LinkState state;
  state.status.WriteByte(199, 0x00);
  // Read with the byte before it as 0x0096 = 150. The auto-start bytes below, 78 00, are read the
  // other way round as 0x0078 = 120.
  state.status.WriteByte(200, 0x96);  // 15.0 %
  state.status.WriteByte(281, 0x78);  // 12.0 %, low byte first
  state.status.WriteByte(282, 0x00);
  EXPECT_EQ(autostart::StartMoisture(state, MoistureTarget::kMoistureSetpoint), 150);
  EXPECT_EQ(autostart::StartMoisture(state, MoistureTarget::kAutoStartMoisture), 120);
  // The commit leaves the status copy at 150, so the 171 read next comes from the pending request.
  // The other target has none pending and still reads 120.
  ASSERT_TRUE(autostart::CommitMoisture(state, MoistureTarget::kMoistureSetpoint, 171));
  EXPECT_EQ(autostart::StartMoisture(state, MoistureTarget::kMoistureSetpoint), 171);
  EXPECT_EQ(autostart::StartMoisture(state, MoistureTarget::kAutoStartMoisture), 120);
}

// The mode travels in the dialog request and is the only thing that tells the shared window which
// of the two settings to edit.
TEST(MoistureCommitTest, ModeChoosesTheTarget) {
  EXPECT_EQ(autostart::TargetOfMode(autostart::kMoistureSetpointMode),
            MoistureTarget::kMoistureSetpoint);
  EXPECT_EQ(autostart::TargetOfMode(autostart::kAutoStartMoistureMode),
            MoistureTarget::kAutoStartMoisture);
}

// The window on the running panel, opened by MISC in staged batch drying
// under moisture control.
class MoistureWindowTest : public shell_test::PanelFixture {
 protected:
  void Start() {
    ASSERT_TRUE(root_.InstallEnglish());
    shell::PlugIns plug_ins;
    plug_ins.dialogs[shell::ShellDialog::kMoistureSetpoint] = autostart::ServeMoistureSetpoint;
    plug_ins.dialogs[shell::ShellDialog::kPercentageKeypad] = autostart::ServePercentageKeypad;
    PanelFixture::Start(std::move(plug_ins));
    // The drying mode and the moisture control state under which MISC leads to the setpoint
    // window. They are written after start-up and before Misc() is called.
    SetStatus(f::kDryingMode, f::kStagedBatch);
    SetStatus(f::kMcModeFlags, f::kCriterionMoisture);
    SetStatus(f::kMcState, f::kMcAutomatic | f::kMcStagedBatchBits);
  }

  void Misc() {
    // The setpoint window is still open when this helper returns, so the command is started
    // without waiting for it to finish.
    H().Start([] { ui::SendCommand(shell::MainWindow(), shell::kCmdMisc); });
    H().Settle();
  }
  // Opens the same window directly, with a request that names the other target. MISC is not
  // involved, so the auto-start window is not needed here.
  void OpenForAutoStart() {
    H().Start([] {
      shell::DialogRequest request;
      request.owner = shell::MainWindow();
      request.mode = autostart::kAutoStartMoistureMode;
      shell::OpenShellDialog(shell::ShellDialog::kMoistureSetpoint, request);
    });
    H().Settle();
  }

  ui::Window Control(int id) {
    return H().Gui([id] {
      const std::vector<ui::Window> stack = ui::ModalStack();
      // With no dialog open this gives an empty window, and Tap then fails with the control's id
      // instead of reading past an empty stack.
      return stack.empty() ? ui::Window{} : ui::GetControl(stack.back(), id);
    });
  }
  // The id is sought in the topmost dialog only. While the keypad is open, the setpoint window's
  // own buttons cannot be tapped through here.
  void Tap(int id) {
    const ui::Window control = Control(id);
    ASSERT_TRUE(control) << "no control " << id;
    const draw::Point p = CentreOf(control);
    H().Tap(p.x, p.y);
    H().Settle();
  }
  void TapDigits(const std::vector<int>& digits) {
    // kPercentDigits is indexed by the digit itself, so entry 5 is the id of the 5 key.
    for (int d : digits) Tap(autostart::kPercentDigits[d]);
  }
  // The value field of the moisture setpoint window, under the keypad too.
  std::u16string Field() {
    return H().Gui([] {
      // Searches the whole stack by template, because the keypad lies on top while the value is
      // being typed. With the window closed the result is an empty text.
      for (ui::Window w : ui::ModalStack()) {
        if (ui::GetDialogTemplateId(w) == autostart::kMoistureSetpointTemplate) {
          return ui::GetItemText(w, autostart::kMoistureValueField);
        }
      }
      return std::u16string{};
    });
  }
  // The setpoint travels high byte first.
  void SetMoistureSp(int tenths) {
    // 170 is 0x00AA, so the shift gives 00 for the first byte and the cast keeps AA for the
    // second.
    state_.link.status.WriteByte(f::kMoistureSp.offset, static_cast<std::uint8_t>(tenths >> 8));
    state_.link.status.WriteByte(f::kMoistureSp.offset + 1, static_cast<std::uint8_t>(tenths));
  }
  // The two bytes in the order they are stored, left uncombined so that a test can check the byte
  // order.
  std::array<std::uint8_t, 2> Requested(int offset) {
    return {state_.link.requested.Get(offset), state_.link.requested.Get(offset + 1)};
  }
};

TEST_F(MoistureWindowTest, KeysShowInTheWindowAndAcceptSendsTheSetpoint) {
  Start();
  // Set before MISC, since the window takes its starting value when it opens.
  SetMoistureSp(170);
  Misc();
  ASSERT_EQ(TopDialogTemplate(), autostart::kMoistureSetpointTemplate);
  EXPECT_EQ(Field(), u"17.0 %");
  Tap(autostart::kMoistureModify);
  ASSERT_EQ(TopDialogTemplate(), autostart::kPercentageKeypadTemplate);
  // The value runs 1, 15, 155. The window repeats the keypad's padded form while keys are pressed,
  // hence "00.1 %" and not "0.1 %".
  const char16_t* shown[] = {u"00.1 %", u"01.5 %", u"15.5 %"};
  for (int i = 0; i < 3; ++i) {
    TapDigits({std::array{1, 5, 5}[i]});
    EXPECT_EQ(Field(), shown[i]) << i;
  }
  EXPECT_FALSE(state_.link.pending.AnySet(54)) << "nothing is sent before ACCEPT";
  Tap(autostart::kPercentAccept);
  EXPECT_EQ(TopDialogTemplate(), autostart::kMoistureSetpointTemplate);
  EXPECT_TRUE(state_.link.pending.IsSet(54));
  EXPECT_EQ(Requested(199), (std::array<std::uint8_t, 2>{0x00, 0x9B}));
  EXPECT_EQ(Field(), u"15.5 %");
  Tap(autostart::kMoistureExit);
  EXPECT_EQ(TopDialogTemplate(), 0);
}

TEST_F(MoistureWindowTest, AutoStartMoistureTravelsLowByteFirst) {
  Start();
  OpenForAutoStart();
  ASSERT_EQ(TopDialogTemplate(), autostart::kMoistureSetpointTemplate);
  Tap(autostart::kMoistureModify);
  // No starting value is set: the first digit replaces whatever was shown, so the result is 155 in
  // any case.
  TapDigits({1, 5, 5});
  Tap(autostart::kPercentAccept);
  EXPECT_TRUE(state_.link.pending.IsSet(83));
  // The window is shared, so a wrong target would show up as a mark on the setpoint's item.
  EXPECT_FALSE(state_.link.pending.AnySet(54));
  EXPECT_EQ(Requested(281), (std::array<std::uint8_t, 2>{0x9B, 0x00}));
}

TEST_F(MoistureWindowTest, ExitWithoutTheKeypadSendsNothing) {
  Start();
  Misc();
  Tap(autostart::kMoistureExit);
  EXPECT_EQ(TopDialogTemplate(), 0);
  EXPECT_FALSE(state_.link.pending.AnySet(54));
}

// The window over the dryer screens, then the keypad at the top left of
// the screen with the window's value following the keys.
TEST_F(MoistureWindowTest, WindowAndKeypadPictures) {
  Start();
  SetMoistureSp(170);
  Misc();
  EXPECT_TRUE(test_support::MatchesReference(H().Screenshot(),
                                             "autostart/references/moisture_setpoint.png", 8));
  Tap(autostart::kMoistureModify);
  // Stops after two digits, with the window at "01.5 %", so the picture catches an entry in
  // progress.
  TapDigits({1, 5});
  EXPECT_TRUE(test_support::MatchesReference(H().Screenshot(),
                                             "autostart/references/percentage_keypad.png", 8));
}

// A second visit starts from the value still on its way, not the dryer's.
TEST_F(MoistureWindowTest, ReopenedWindowShowsThePendingValue) {
  Start();
  SetMoistureSp(170);
  Misc();
  Tap(autostart::kMoistureModify);
  TapDigits({1, 2, 3});
  Tap(autostart::kPercentAccept);
  Tap(autostart::kMoistureExit);
  // The status copy still holds 170 here. Without the pending request the window would show "17.0
  // %" and the operator would take the change for lost.
  Misc();
  EXPECT_EQ(Field(), u"12.3 %");
}

}  // namespace
}  // namespace autostart_test
