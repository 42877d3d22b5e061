// The main screen of the real panel against the simulated dryer, once per
// dryer variant: the picture of that variant, alive. The figures move with
// the simulated dryer and the clock runs, so these pictures are checked by
// what must hold in them, and written beside the test output
// (<build>/tests/screens/main_screen_<variant>.png) for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "dryer_session.h"
#include "platform/draw/bitmap.h"
#include "reference_image.h"

namespace {

namespace draw = platform::draw;

struct VariantCase {
  const char* name;
  std::vector<std::string> settings;
  // Where fan/heater 1's image (the bin: its heater drum) lies on the
  // screen, inside the picture window's border.
  draw::Rect fan;
  // Where a running dryer shows strong colour: the fan (the bin: its lamp).
  draw::Rect colour;
};

void PrintTo(const VariantCase& c, std::ostream* os) {
  *os << c.name;
}

int ChangedPixels(const draw::Surface& a, const draw::Surface& b, const draw::Rect& r) {
  int changed = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) changed += a.At(x, y) == b.At(x, y) ? 0 : 1;
  }
  return changed;
}

// A saturated pixel: a turning fan, a burner, a lamp; never the grey
// steel or the white of a fan at rest.
bool Saturated(draw::Color c) {
  const int high = std::max({c.r, c.g, c.b});
  const int low = std::min({c.r, c.g, c.b});
  return high - low > 150;
}

class MainScreenTest : public ::testing::TestWithParam<VariantCase> {};

TEST_P(MainScreenTest, ShowsItsVariantAnimated) {
  const VariantCase& c = GetParam();
  test_support::DryerSession::Options options;
  options.simulator_settings = c.settings;
  test_support::DryerSession session(options);
  ASSERT_TRUE(session.Start());
  test_support::AutomationClient& panel = session.Panel();
  ASSERT_EQ(panel.Ask("visible DRYER_PIC_WINDOW"), "ok 1");
  ASSERT_EQ(panel.Ask("visible DRYER_RIGHT_STATUS_BAR_WINDOW"), "ok 1");

  // The simulated dryer starts its fans within seconds; from then on the
  // picture turns them ten times a second.
  std::optional<draw::Surface> before;
  std::optional<draw::Surface> after;
  bool turning = false;
  for (int attempt = 0; attempt < 40 && !turning; ++attempt) {
    before = session.Shot();
    ASSERT_TRUE(before);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    after = session.Shot();
    ASSERT_TRUE(after);
    turning = ChangedPixels(*before, *after, c.fan) > 20;
  }
  EXPECT_TRUE(turning) << "fan/heater 1 did not turn in 20 s";
  int coloured = 0;
  for (int y = c.colour.top; y < c.colour.bottom; ++y) {
    for (int x = c.colour.left; x < c.colour.right; ++x)
      coloured += Saturated(after->At(x, y)) ? 1 : 0;
  }
  EXPECT_GT(coloured, c.colour.Width() * c.colour.Height() / 5)
      << "nothing running where it belongs";

  const test_support::ReferenceFolders folders = test_support::BuildReferenceFolders();
  const std::string out = folders.output + "/screens/main_screen_" + c.name + ".png";
  std::filesystem::create_directories(std::filesystem::path(out).parent_path());
  EXPECT_TRUE(draw::SavePng(*after, out));
  EXPECT_TRUE(session.Quit());
}

// The simulator's variant command changes the dryer under a running
// panel: the tower gives way to the bin.
TEST(MainScreenVariantTest, SimulatorSwitchesTowerToBin) {
  test_support::DryerSession session;
  ASSERT_TRUE(session.Start());
  ASSERT_EQ(session.Simulator().Ask("variant bin"), "ok variant bin");
  // The bin's lamp at (118, 80) inside the border: green while all is well.
  bool bin_shown = false;
  for (int attempt = 0; attempt < 40 && !bin_shown; ++attempt) {
    const std::optional<draw::Surface> shot = session.Shot();
    ASSERT_TRUE(shot);
    const draw::Color lamp = shot->At(2 + 121, 2 + 84);
    bin_shown = lamp.g > 200 && lamp.r < 50 && lamp.b < 50;
    if (!bin_shown) std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  EXPECT_TRUE(bin_shown) << "the bin picture did not come";
  EXPECT_TRUE(session.Quit());
}

// VIEW, then HISTORY: the shutdown history screen opens over the hidden
// view selection.
TEST(MainScreenViewTest, HistoryButtonOpensTheShutdownHistory) {
  test_support::DryerSession session;
  ASSERT_TRUE(session.Start());
  test_support::AutomationClient& panel = session.Panel();
  ASSERT_EQ(panel.Ask("click 34820"), "ok");  // VIEW
  ASSERT_EQ(panel.Ask("visible VIEW_SELECTION_WINDOW"), "ok 1");
  ASSERT_EQ(panel.Ask("click 36901"), "ok");  // HISTORY
  EXPECT_EQ(panel.Ask("visible VIEW_SELECTION_WINDOW"), "ok 0");
  // The history screen's scroll button.
  EXPECT_EQ(panel.Ask("state 1107").rfind("ok visible=1", 0), 0u) << panel.Ask("state 1107");
  EXPECT_TRUE(session.Quit());
}

constexpr draw::Point kBorder{2, 2};
constexpr draw::Rect At(int x, int y, int w, int h) {
  return draw::Rect::FromSize(x + kBorder.x, y + kBorder.y, w, h);
}

INSTANTIATE_TEST_SUITE_P(Variants, MainScreenTest,
                         ::testing::Values(VariantCase{"single_module",
                                                       {"--seed=1", "--modules=1", "--fans=1"},
                                                       At(48, 145, 83, 85),
                                                       At(48, 145, 83, 85)},
                                           VariantCase{"two_module",
                                                       {"--seed=1", "--modules=2", "--fans=4"},
                                                       At(48, 310, 56, 57),
                                                       At(48, 310, 56, 57)},
                                           VariantCase{"three_module",
                                                       {"--seed=1", "--modules=3", "--fans=6"},
                                                       At(46, 343, 44, 45),
                                                       At(46, 343, 44, 45)},
                                           VariantCase{"bin",
                                                       {"--seed=1", "--modules=1", "--fans=1",
                                                        "--type-switches=0x28"},
                                                       At(51, 232, 46, 28),
                                                       At(118, 80, 7, 9)}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
