// The batch drying timers window on the headless panel: which layout the
// status copy selects, what it paints, and the keypad request behind each
// stage button. The keypad itself is the setup screens'; here a recording
// server stands in for it so that the request the window hands over is seen
// whole.
#include "autostart/batch_window.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "link/command_items.h"
#include "link/setting_editor.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "shell/panel_fixture.h"
#include "support/reference_image.h"

namespace autostart_test {
namespace {

namespace ui = platform::ui;
namespace draw = platform::draw;
namespace f = dryer_link;
using shell::MinutesSeconds;
using shell::StageButton;

// The status bytes that decide the left column.
struct LayoutBytes {
  // Bit 1 (0x02) selects the dual layout and takes precedence; bit 6 (0x40) is one of the
  // conditions for averaging.
  std::uint8_t mc_mode_flags = 0;
  // Averaging needs state 6 in the low bits. 0xFE still qualifies because its low three bits are
  // 110, while 5 does not.
  std::uint8_t mc_state = 0;
  // Only bit 7 rules averaging out: 0x80 does, 0x7F does not.
  std::uint8_t status_flags_a = 0;
  // Bit 0 marks the timer as running, which rules averaging out. 0xFE has every other bit set and
  // changes nothing. The lo heat flags below work the same way.
  std::uint8_t dry_timer_flags = 0;
  std::uint8_t lo_heat_timer_flags = 0;
};

// Filled by position, with the five layout bytes in the order LayoutBytes declares them.
// Reordering that struct would silently change what the cases mean.
struct LayoutCase {
  const char* name;
  LayoutBytes bytes;
  autostart::BatchLayout layout;
};

// Averaging needs all five conditions; each case breaks exactly one.
const LayoutCase kLayoutCases[] = {
    {"nothing set", {}, autostart::BatchLayout::kSingle},
    {"dual bit", {0x02, 0, 0, 0, 0}, autostart::BatchLayout::kDual},
    {"dual bit wins over averaging", {0x42, 6, 0, 0, 0}, autostart::BatchLayout::kDual},
    {"averaging", {0x40, 6, 0, 0, 0}, autostart::BatchLayout::kAveraging},
    {"averaging ignores upper state bits",
     {0x40, 0xFE, 0x7F, 0xFE, 0xFE},
     autostart::BatchLayout::kAveraging},
    {"no moisture control", {0x00, 6, 0, 0, 0}, autostart::BatchLayout::kSingle},
    {"other state", {0x40, 5, 0, 0, 0}, autostart::BatchLayout::kSingle},
    {"status flag set", {0x40, 6, 0x80, 0, 0}, autostart::BatchLayout::kSingle},
    {"dry timer running", {0x40, 6, 0, 0x01, 0}, autostart::BatchLayout::kSingle},
    {"lo heat timer running", {0x40, 6, 0, 0, 0x01}, autostart::BatchLayout::kSingle},
};

TEST(BatchLayoutTest, StatusBytesSelectTheLeftColumn) {
  for (const LayoutCase& c : kLayoutCases) {
    // Each case starts from a fresh snapshot, so the layout rests on the five bytes written here
    // and nothing carries over from the case before.
    f::StatusSnapshot s{};
    s.bytes[f::kMcModeFlags.offset] = c.bytes.mc_mode_flags;
    s.bytes[f::kMcState.offset] = c.bytes.mc_state;
    s.bytes[f::kStatusFlagsA.offset] = c.bytes.status_flags_a;
    s.bytes[f::kDryTimerFlags.offset] = c.bytes.dry_timer_flags;
    s.bytes[f::kLoHeatTimerFlags.offset] = c.bytes.lo_heat_timer_flags;
    EXPECT_EQ(autostart::BatchLayoutOf(s), c.layout) << c.name;
  }
}

class BatchWindowTest : public shell_test::PanelFixture {
 protected:
  // Batch drying (the window shown) with the given layout bytes and timers.
  void Start(const LayoutBytes& bytes, std::uint8_t drying_mode = 1) {
    ASSERT_TRUE(root_.InstallEnglish());
    SetStatus(f::kDryingMode, drying_mode);
    SetStatus(f::kMcModeFlags, bytes.mc_mode_flags);
    SetStatus(f::kMcState, bytes.mc_state);
    SetStatus(f::kDryTimerFlags, bytes.dry_timer_flags);
    SetStatus(f::kLoHeatTimerFlags, bytes.lo_heat_timer_flags);
    // The eight times all differ, so a figure painted from the wrong timer, or a preset shown in
    // place of the time left, would alter the picture.
    SetTimer(f::kDryTimerLeft, 95, 7);
    SetTimer(f::kDryTimerPreset, 120, 0);
    SetTimer(f::kLoHeatTimerLeft, 44, 59);
    SetTimer(f::kLoHeatTimerPreset, 45, 30);
    SetTimer(f::kCoolTimerLeft, 7, 5);
    SetTimer(f::kCoolTimerPreset, 12, 30);
    SetTimer(f::kUnloadTimerLeft, 3, 40);
    SetTimer(f::kUnloadTimerPreset, 60, 10);
    shell::PlugIns plug_ins;
    plug_ins.windows[shell::WindowId::kBatchDrying] =
        ui::ServeWithData<autostart::BatchWindowData, autostart::BatchWindowProc>;
    // Keeps a copy of each request for the test to examine, then plays the operator: with accept_
    // empty the keypad closes unchanged, otherwise it commits the value.
    plug_ins.dialogs[shell::ShellDialog::kTimerKeypad] = [this](const shell::DialogRequest& r) {
      requests_.push_back(r);
      if (accept_) {
        // Minutes go first and seconds second, the order in which the timer's bytes lie in the
        // status copy.
        const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(accept_->minutes),
                                       static_cast<std::uint8_t>(accept_->seconds)};
        f::CommitItem(state_.link, r.timer.item, bytes);
      }
      // The result is the same whether or not a value was accepted. The window learns of a change
      // through the link state alone.
      return 0;
    };
    PanelFixture::Start(std::move(plug_ins));
    // Start-up marks the dryer as not yet reported in this byte until the
    // first frame; the test's frame comes after it.
    SetStatus(f::kStatusFlagsA, bytes.status_flags_a);
    // The status flags were written after start-up had finished, so the window is asked to paint
    // again before a test looks at it.
    H().Gui([] { ui::InvalidateWindow(shell::WindowOf(shell::WindowId::kBatchDrying), false); });
    H().Settle();
  }

  // Writes plain binary numbers, minutes at the field's offset and seconds right after it. This
  // changes the status copy only; a test that wants to see the new figures must also invalidate
  // the window.
  void SetTimer(f::Field field, int minutes, int seconds) {
    state_.link.status.WriteByte(field.offset, static_cast<std::uint8_t>(minutes));
    state_.link.status.WriteByte(field.offset + 1, static_cast<std::uint8_t>(seconds));
  }

  // Settle lets the panel work through the tap, so the request is already in requests_ when this
  // returns.
  void Press(StageButton button) {
    const ui::Window control = H().Gui([button] { return shell::StageButtonOf(button); });
    ASSERT_TRUE(Visible(control));
    const draw::Point p = CentreOf(control);
    H().Tap(p.x, p.y);
    H().Settle();
  }

  // The batch window alone, as the operator sees it.
  draw::Surface WindowPicture() { return ClientPicture(shell::WindowId::kBatchDrying); }

  // The client pixel (x, y) of the batch window.
  draw::Color At(int x, int y) {
    // Pixel reads the whole screen, so the client point has to be moved by the window's position
    // first.
    const draw::Point p = H().Gui([x, y] {
      return ui::ClientToScreen(shell::WindowOf(shell::WindowId::kBatchDrying), {x, y});
    });
    return H().Pixel(p.x, p.y);
  }
  // Whether any pixel of the client box is `color`.
  bool AnyIn(const draw::Rect& box, draw::Color color) {
    // One picture is taken and then searched. The box's right and bottom edges are not part of it,
    // so boxes that share an edge do not overlap.
    const draw::Surface picture = WindowPicture();
    for (int y = box.top; y < box.bottom; ++y) {
      for (int x = box.left; x < box.right; ++x) {
        if (picture.At(x, y) == color) return true;
      }
    }
    return false;
  }

  // In the order of the presses, so back() belongs to the latest one.
  std::vector<shell::DialogRequest> requests_;
  // The value the recording keypad accepts at the next press; empty means it is closed without a
  // change.
  std::optional<MinutesSeconds> accept_;
};

// Both colours are compared exactly, so a pixel blended at the edge of a stroke does not count.
constexpr draw::Color kLineGrey{150, 150, 150};
constexpr draw::Color kHeatYellow{200, 200, 0};

TEST_F(BatchWindowTest, DualLayoutDrawsTheHeatPairAndItsSeparators) {
  Start({0x02, 0, 0, 0, 0});
  ASSERT_TRUE(Visible(shell::WindowId::kBatchDrying));
  EXPECT_EQ(At(60, 87), kLineGrey) << "the thick line between HI HEAT and LO HEAT";
  EXPECT_EQ(At(60, 107), kLineGrey) << "the thin line under the LO HEAT preset";
  // x 126 and x 259 fall between the columns: the left column's figures are sought up to 126,
  // those of COOL from 130 and those of UNLOAD from 262.
  EXPECT_EQ(At(126, 150), kLineGrey);
  EXPECT_EQ(At(259, 150), kLineGrey);
  EXPECT_EQ(At(300, 20), kLineGrey);
  EXPECT_TRUE(AnyIn({0, 107, 70, 147}, kHeatYellow)) << "LO HEAT minutes";
  EXPECT_TRUE(
      test_support::MatchesReference(WindowPicture(), "autostart/references/batch_dual.png", 8));
}

TEST_F(BatchWindowTest, SingleLayoutDrawsTheDryTimerWithoutTheHeatSeparators) {
  Start({});
  // The same two points that are grey in the dual layout. They must not be here, where one timer
  // has the left column to itself.
  EXPECT_NE(At(60, 87), kLineGrey);
  EXPECT_NE(At(60, 107), kLineGrey);
  EXPECT_TRUE(AnyIn({0, 25, 90, 90}, kHeatYellow)) << "DRY minutes";
  EXPECT_TRUE(AnyIn({90, 55, 126, 110}, kHeatYellow)) << "DRY seconds";
  EXPECT_TRUE(
      test_support::MatchesReference(WindowPicture(), "autostart/references/batch_single.png", 8));
}

TEST_F(BatchWindowTest, MoistureControlledBatchShowsTheAveragingWordsInsteadOfTheDryTimer) {
  Start({0x40, 6, 0, 0, 0});
  // This box begins at y 70, exactly where the box for the words ends. Yellow from the words
  // therefore cannot be taken for the seconds, which the single layout test seeks from y 55.
  EXPECT_FALSE(AnyIn({90, 70, 126, 110}, kHeatYellow)) << "no DRY seconds";
  EXPECT_TRUE(AnyIn({0, 25, 126, 70}, kHeatYellow)) << "the three words";
  EXPECT_TRUE(test_support::MatchesReference(WindowPicture(),
                                             "autostart/references/batch_averaging.png", 8));
}

TEST_F(BatchWindowTest, FiguresFollowTheStatusCopyOnRedraw) {
  Start({});
  const draw::Surface before = WindowPicture();
  // From 7:05 to 58:59, so minutes and seconds both change.
  SetTimer(f::kCoolTimerLeft, 58, 59);
  H().Gui([] { ui::InvalidateWindow(shell::WindowOf(shell::WindowId::kBatchDrying), false); });
  H().Settle();
  const draw::Surface after = WindowPicture();
  // The two flags start at opposite ends: one differing pixel is enough to set cool_changed, and
  // one is enough to clear unload_same. The second shows that the new figure does not disturb its
  // neighbour.
  bool cool_changed = false;
  bool unload_same = true;
  for (int y = 21; y < 100; ++y) {
    for (int x = 130; x < 220; ++x) cool_changed |= !(before.At(x, y) == after.At(x, y));
    for (int x = 262; x < 350; ++x) unload_same &= before.At(x, y) == after.At(x, y);
  }
  EXPECT_TRUE(cool_changed);
  EXPECT_TRUE(unload_same);
}

struct StageCase {
  const char* name;
  LayoutBytes bytes;  // a layout that shows the button
  StageButton button;
  int item;
  // Where the dryer reports the preset. The item's first byte must have the same offset, or the
  // accepted time would be sent as some other setting.
  f::Field preset;
  MinutesSeconds maximum;
};

// GoogleTest finds this by the parameter's type when it prints a case, so it has to stay in the
// namespace of StageCase.
void PrintTo(const StageCase& c, std::ostream* os) {
  *os << c.name;
}

// DRY and HI HEAT are two buttons for one timer, both with item 7 and the dry timer preset. Only
// the layout decides which of them can be pressed.
const StageCase kStageCases[] = {
    {"dry", {}, StageButton::kDry, 7, f::kDryTimerPreset, {200, 60}},
    {"hi_heat", {0x02, 0, 0, 0, 0}, StageButton::kHiHeat, 7, f::kDryTimerPreset, {200, 60}},
    {"lo_heat", {0x02, 0, 0, 0, 0}, StageButton::kLoHeat, 9, f::kLoHeatTimerPreset, {200, 60}},
    {"cool", {}, StageButton::kCool, 11, f::kCoolTimerPreset, {60, 20}},
    {"unload", {}, StageButton::kUnload, 13, f::kUnloadTimerPreset, {60, 10}},
};

class StageButtonTest : public BatchWindowTest, public ::testing::WithParamInterface<StageCase> {};

TEST_P(StageButtonTest, OpensTheKeypadForItsTimerAndCommitsTheAcceptedValue) {
  const StageCase& c = GetParam();
  Start(c.bytes);
  const MinutesSeconds reported{45, 30};
  // Must follow Start, which fills in presets of its own. The window is not repainted, so the
  // 45:30 expected below has to come from the status copy as it stands when the button is pressed.
  SetTimer(c.preset, reported.minutes, reported.seconds);

  Press(c.button);
  // accept_ is still empty at this press, so the request is recorded and nothing is committed.
  ASSERT_EQ(requests_.size(), 1u);
  const shell::DialogRequest& r = requests_.back();
  EXPECT_EQ(r.owner, H().Gui([] { return shell::WindowOf(shell::WindowId::kBatchDrying); }));
  EXPECT_EQ(r.timer.item, c.item);
  EXPECT_EQ(f::Item(r.timer.item).from, c.preset.offset) << "the item carries the preset";
  EXPECT_EQ(r.timer.current, reported);
  EXPECT_EQ(r.timer.minimum, (MinutesSeconds{0, 0}));
  EXPECT_EQ(r.timer.default_value, (MinutesSeconds{0, 0}));
  EXPECT_EQ(r.timer.maximum, c.maximum);

  // Accepted: the change is on its way; the next press starts from it, not
  // from the value the dryer still reports.
  accept_ = MinutesSeconds{33, 15};
  Press(c.button);
  EXPECT_TRUE(state_.link.pending.AnySet(c.item));
  EXPECT_EQ(state_.link.requested.Get(c.preset.offset), 33);
  EXPECT_EQ(state_.link.requested.Get(c.preset.offset + 1), 15);
  // The third press. The status copy still says 45:30, so a current value of 33:15 can come only
  // from the request that the second press left pending.
  Press(c.button);
  ASSERT_EQ(requests_.size(), 3u);
  EXPECT_EQ(requests_.back().timer.current, (MinutesSeconds{33, 15}));
}

INSTANTIATE_TEST_SUITE_P(Stages, StageButtonTest, ::testing::ValuesIn(kStageCases),
                         shell_test::CaseName());

}  // namespace
}  // namespace autostart_test
