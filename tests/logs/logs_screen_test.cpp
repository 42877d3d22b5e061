// The status chart as the operator sees it: the real panel, headless, with a
// dryer that stands still (so nothing is logged while the test looks), over
// a short-term log of a fixed night.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "dryer_session.h"
#include "logs/night_log.h"
#include "platform/draw/canvas.h"
#include "reference_image.h"

namespace {

constexpr int kChannelTolerance = 16;

// The part of the screen a window covers.
platform::draw::Surface Part(const platform::draw::Surface& screen, int x, int y, int w, int h) {
  platform::draw::Surface part(w, h);
  platform::draw::Canvas(part).Blit({0, 0}, screen, {x, y, x + w, y + h});
  return part;
}

test_support::DryerSession::Options StillDryer() {
  test_support::DryerSession::Options options;
  options.simulator_settings = {"--seed=1", "--running=0"};
  return options;
}

TEST(LogsScreenTest, StatusChartOfTheNewestSamples) {
  test_support::DryerSession session(StillDryer());
  logs_test::WriteNightLog(
      session.Root().Disk() + "/ShortTermDataLog/DATA_LOG_24HR26_11_16_20_00_00.DAT", 20, 600);
  ASSERT_TRUE(session.Start());
  test_support::AutomationClient& panel = session.Panel();
  ASSERT_EQ(panel.Ask("visible AVERAGE_VALUES_WINDOW"), "ok 1");
  const std::optional<platform::draw::Surface> screen = session.Shot();
  ASSERT_TRUE(screen);
  EXPECT_TRUE(test_support::MatchesReference(
      Part(*screen, 240, 40, 400, 205), "logs/references/status_chart.png", kChannelTolerance));
  EXPECT_TRUE(session.Quit());
}

}  // namespace
