// The auto-start status window: the timeline drawn from the sequence bytes
// (row and marker places, byte orders, clamping, a sequence without length)
// on a picture of its own, and the Cancel Auto-Start and Minimize buttons on
// the headless panel, seen in the command message the link would send.
#include "autostart/status_window.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "autostart/auto_start_window.h"
#include "link/command_items.h"
#include "link/setting_editor.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/window.h"
#include "shell/panel_fixture.h"

namespace autostart_test {
namespace {

namespace ui = platform::ui;
namespace draw = platform::draw;
namespace f = dryer_link;

constexpr draw::Color kBackground{40, 40, 40};
constexpr draw::Color kOutline{96, 96, 96};
constexpr draw::Color kBlue{0, 0, 255};
constexpr draw::Color kRed{255, 0, 0};
constexpr draw::Color kOrange{255, 165, 0};
constexpr draw::Color kYellow{255, 255, 0};

// A sequence as a frame reports it; every word goes out low byte first.
struct Frame {
  int code = 3;
  int total = 600;
  int remaining = 600;
  int unload = 450;
  std::array<int, 6> heat_start{60, 120, 180, 240, 0, 0};
  std::array<int, 6> heat_end{360, 420, 480, 0, 0, 0};
  std::uint8_t state = 0x02;

  f::StatusSnapshot Snapshot() const {
    f::StatusSnapshot s{};
    const auto put = [&s](int offset, int value) {
      s.bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
      s.bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
    };
    s.bytes[f::kFhCountCode.offset] = static_cast<std::uint8_t>(code);
    s.bytes[f::kAutoStartState.offset] = state;
    put(318, total);
    put(320, remaining);
    put(322, unload);
    for (int n = 1; n <= 6; ++n) {
      put(306 - 2 * n, heat_start[static_cast<std::size_t>(n - 1)]);
      put(318 - 2 * n, heat_end[static_cast<std::size_t>(n - 1)]);
    }
    return s;
  }
};

draw::Surface Draw(const Frame& frame) {
  draw::Surface picture(640, 425, kBackground);
  draw::Canvas canvas(picture);
  autostart::DrawStatusWindow(canvas, frame.Snapshot());
  return picture;
}

int CountOf(const draw::Surface& p, draw::Color color, const draw::Rect& box) {
  int count = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) count += p.At(x, y) == color ? 1 : 0;
  }
  return count;
}

// The bar area: the rows, the unload row and the marker, left of the ON/OFF
// column and right of the labels.
constexpr draw::Rect kBars{66, 51, 575, 306};

TEST(StatusTimelineTest, RowsStandThirtyPixelsApartFromTheBottomUp) {
  const int rows_by_code[] = {1, 2, 3, 4, 6};
  for (int code = 0; code <= 4; ++code) {
    Frame frame;
    frame.code = code;
    frame.heat_start.fill(0);
    frame.heat_end.fill(0);         // every row red from x 70 to 570
    frame.remaining = frame.total;  // the marker at x 70, out of the way
    const draw::Surface p = Draw(frame);
    for (int n = 1; n <= 6; ++n) {
      const int bottom = (10 - n) * 30;
      const int top = bottom - 25;
      EXPECT_EQ(autostart::RowBottom(n), bottom);
      if (n > rows_by_code[code]) {
        EXPECT_EQ(CountOf(p, kRed, {70, top, 571, bottom}), 0) << "code " << code << " row " << n;
        continue;
      }
      EXPECT_EQ(p.At(300, top - 1), kBackground) << "code " << code << " row " << n;
      EXPECT_EQ(p.At(300, top), kOutline) << "code " << code << " row " << n;
      EXPECT_EQ(p.At(300, top + 1), kRed) << "code " << code << " row " << n;
      EXPECT_EQ(p.At(300, bottom - 2), kRed) << "code " << code << " row " << n;
      EXPECT_EQ(p.At(300, bottom), kBackground) << "code " << code << " row " << n;
    }
  }
}

TEST(StatusTimelineTest, MarkerTopIsThirtyPixelsAboveTheHighestRow) {
  // Six rows (code 4) have a row more than the formula of the others sees.
  const int tops[] = {215, 185, 155, 125, 65};
  for (int code = 0; code <= 4; ++code) {
    Frame frame;
    frame.code = code;
    frame.total = 600;
    frame.remaining = 300;  // the marker at x 70 + 300 x 500 / 600 = 320
    const draw::Surface p = Draw(frame);
    const int top = tops[code];
    EXPECT_EQ(autostart::MarkerTop(code), top);
    EXPECT_EQ(p.At(320, top), kYellow) << "code " << code;
    EXPECT_NE(p.At(320, top - 1), kYellow) << "code " << code;
    EXPECT_EQ(p.At(62, top), kYellow) << "code " << code << ": the leader to the time";
    EXPECT_EQ(p.At(320, 309), kYellow) << "code " << code << ": down to the axis";
  }
}

TEST(StatusTimelineTest, WordsAreReadLowByteFirstAtTheirOffsets) {
  // T 400 (0x0190); fan/heater 2 heats 260 (0x0104) to 280 (0x0118): red
  // from x 70 + 260 x 500 / 400 = 395 to 395 + 20 x 500 / 400 = 420.
  // Read high byte first every word would be far beyond T.
  Frame frame;
  frame.code = 1;
  frame.total = 0x0190;
  frame.remaining = 0x0190;
  frame.unload = 0x0118;  // grey to x 420, orange after
  frame.heat_start = {0, 0x0104, 0, 0, 0, 0};
  frame.heat_end = {0, 0x0118, 0, 0, 0, 0};
  const draw::Surface p = Draw(frame);
  const int mid = autostart::RowBottom(2) - 12;
  EXPECT_EQ(p.At(390, mid), kBlue);
  EXPECT_EQ(p.At(400, mid), kRed);
  EXPECT_EQ(p.At(415, mid), kRed);
  EXPECT_EQ(p.At(425, mid), kBlue);
  EXPECT_EQ(p.At(415, 287), kOutline) << "the unload's wait";
  EXPECT_EQ(p.At(425, 287), kOrange);
  // Fan/heater 1 heats from 0 with no end: red across.
  EXPECT_EQ(p.At(100, autostart::RowBottom(1) - 12), kRed);
}

TEST(StatusTimelineTest, ShortSpansKeepTheirLength) {
  // 100 to 300 of 1000: red from x 120 to 220; a division first would lose it.
  Frame frame;
  frame.code = 0;
  frame.total = 1000;
  frame.remaining = 1000;
  frame.heat_start = {100, 0, 0, 0, 0, 0};
  frame.heat_end = {300, 0, 0, 0, 0, 0};
  const draw::Surface p = Draw(frame);
  const int mid = autostart::RowBottom(1) - 12;
  EXPECT_EQ(p.At(115, mid), kBlue);
  EXPECT_EQ(p.At(170, mid), kRed);
  EXPECT_EQ(p.At(225, mid), kBlue);
}

TEST(StatusTimelineTest, TimesBeyondTheLengthAreClampedToIt) {
  Frame frame;
  frame.code = 0;
  frame.total = 100;
  frame.remaining = 900;  // elapsed 0: the marker at x 70
  frame.unload = 900;     // no orange
  frame.heat_start = {500, 0, 0, 0, 0, 0};
  frame.heat_end = {900, 0, 0, 0, 0, 0};  // heat from T to T: none
  const draw::Surface p = Draw(frame);
  EXPECT_EQ(CountOf(p, kRed, kBars), 0);
  EXPECT_EQ(CountOf(p, kOrange, kBars), 0);
  EXPECT_EQ(p.At(300, autostart::RowBottom(1) - 12), kBlue);
  EXPECT_EQ(p.At(70, 250), kYellow) << "the marker at the start";
  EXPECT_EQ(CountOf(p, kYellow, {75, 60, 571, 306}), 0);
}

TEST(StatusTimelineTest, ASequenceWithoutLengthDrawsOnlyTheFrame) {
  Frame frame;
  frame.total = 0;  // the other words still carry values
  const draw::Surface p = Draw(frame);
  for (draw::Color c : {kBlue, kRed, kOrange, kYellow, kOutline}) {
    EXPECT_EQ(CountOf(p, c, kBars), 0) << int{c.r} << "," << int{c.g} << "," << int{c.b};
  }
  // The axis and its labels stay.
  EXPECT_EQ(p.At(300, 310), (draw::Color{255, 255, 255}));
  EXPECT_GT(CountOf(p, {255, 255, 255}, {0, 300, 65, 320}), 0) << "0:00";
}

TEST(StatusTimelineTest, TitleColourFollowsTheSequenceState) {
  const struct {
    std::uint8_t state;
    draw::Color color;
  } cases[] = {{0x86, kBlue}, {0x06, kYellow}, {0x02, {0, 255, 0}}, {0x00, {255, 255, 255}}};
  for (const auto& c : cases) {
    Frame frame;
    frame.state = c.state;
    const draw::Surface p = Draw(frame);
    EXPECT_GT(CountOf(p, c.color, {0, 0, 640, 50}), 100) << "state " << int{c.state};
  }
}

// The window on the headless panel, opened as the setup menu's auto-start
// button opens it while the dryer reports a sequence.
class StatusWindowTest : public shell_test::PanelFixture {
 protected:
  void Open(std::uint8_t flags, std::uint8_t aux) {
    shell::PlugIns plug_ins;
    plug_ins.dialogs[shell::ShellDialog::kAutoStartStatus] = autostart::ServeAutoStartStatus;
    Start(std::move(plug_ins));
    SetStatus(f::kAutoStartFlags, flags);
    SetStatus(f::kAutoStartAux, aux);
    SetStatus(f::kAutoStartState, 0x02);
    H().Start([] { autostart::OpenAutoStart(); });
    H().Settle();
    ASSERT_EQ(TopDialogTemplate(), autostart::kStatusTemplate);
  }

  void Press(int id) {
    const ui::Window control = H().Gui([id] {
      const auto stack = ui::ModalStack();
      return stack.empty() ? ui::Window{} : ui::GetControl(stack.back(), id);
    });
    const draw::Point p = CentreOf(control);
    H().Tap(p.x, p.y);
    H().Settle();
  }
  std::map<int, std::vector<std::uint8_t>> NextMessage() {
    return shell_test::NextMessage(state_.link);
  }
};

TEST_F(StatusWindowTest, CancelConfirmedSendsTheFlagsWithBitZeroClearedAndCloses) {
  Open(0x85, 7);
  state_.link.requested.Set(f::kAutoStartAux.offset, 3);  // an older choice
  Press(autostart::kCancelAutoStart);
  ui::MessageBoxInfo box;
  ASSERT_TRUE(OpenBox(box));
  EXPECT_EQ(box.caption, u" AUTO-START IS IN PROGRESS...");
  EXPECT_EQ(box.text, u"Do you wish to cancel Auto-Start?");
  EXPECT_EQ(box.buttons, (std::vector<std::u16string>{u"Yes", u"No", u"Cancel"}));
  Answer(u"Yes");
  H().Settle();
  EXPECT_EQ(TopDialogTemplate(), 0) << "the window closes";
  const auto message = NextMessage();
  EXPECT_EQ(message, (std::map<int, std::vector<std::uint8_t>>{{279, {0x84}}}))
      << "only the flags go; the grain waits, set back to what the dryer reports";
  EXPECT_EQ(state_.link.requested.Get(f::kAutoStartAux.offset), 7);
}

TEST_F(StatusWindowTest, CancelNotConfirmedAndMinimizeSendNothing) {
  Open(0x01, 2);
  for (const char16_t* answer : {u"No", u"Cancel"}) {
    Press(autostart::kCancelAutoStart);
    Answer(answer);
    H().Settle();
    EXPECT_EQ(TopDialogTemplate(), autostart::kStatusTemplate);
    EXPECT_TRUE(NextMessage().empty());
  }
  Press(autostart::kMinimize);
  EXPECT_EQ(TopDialogTemplate(), 0);
  EXPECT_TRUE(NextMessage().empty());
}

TEST(AutoStartMoistureTest, TravelsLowByteFirstAtOffset281) {
  f::LinkState link;
  ASSERT_TRUE(f::CommitValue(link, f::kAutoStartMoisture, 155));
  std::array<std::uint8_t, f::kTransmitBufferSize> buffer{};
  ASSERT_TRUE(f::BuildCommandMessage(link, buffer.data()));
  ASSERT_EQ(buffer[1], 1);
  EXPECT_EQ(buffer[2] << 8 | buffer[3], 281);
  ASSERT_EQ(buffer[4], 2);
  EXPECT_EQ(buffer[5], 0x9B);
  EXPECT_EQ(buffer[6], 0x00);
}

}  // namespace
}  // namespace autostart_test
