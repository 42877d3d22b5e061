// The logs in the real program against the simulated dryer, on a clock sped
// up for both: the long-term log written while the dryer runs and sent to
// the flash drive, and a night's run filling the status chart and the
// graph. The sped-up clock makes the exact frames and ticks depend on the
// machine's load, so these tests check what the files hold and leave their
// pictures beside the build's output for a person to look at, instead of
// comparing them with references.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "dryer_session.h"
#include "logs/chart_window.h"
#include "logs/data_logger_setup.h"
#include "logs/graph_setup_dialog.h"
#include "logs/graph_window.h"
#include "logs/long_term_log.h"
#include "platform/draw/bitmap.h"
#include "platform/draw/canvas.h"
#include "reference_image.h"
#include "shell/main_window.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kExtendedSetupButton = 36977;
constexpr int kDataLoggerButton = 36987;
constexpr int kGraphViewBit = 0x40;  // panel_options: the graph instead of the chart
constexpr int kPanelOptionsOffset = 266;

std::string Click(int id) {
  return "click " + std::to_string(id);
}

std::vector<char> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lets `minutes` of the panel's time pass, a minute per command (the
// channel's longest wait).
void Pass(test_support::AutomationClient& panel, int minutes) {
  for (int m = 0; m < minutes; ++m) ASSERT_EQ(panel.Ask("wait 60000"), "ok");
}

// The part of the screen a window covers.
platform::draw::Surface Part(const platform::draw::Surface& screen, int x, int y, int w, int h) {
  platform::draw::Surface part(w, h);
  platform::draw::Canvas(part).Blit({0, 0}, screen, {x, y, x + w, y + h});
  return part;
}

// Saves a picture for a person to look at, beside the build's test output.
void Keep(const platform::draw::Surface& picture, const std::string& name) {
  const fs::path folder = fs::path(test_support::BuildReferenceFolders().output) / "logs" / "night";
  fs::create_directories(folder);
  std::string error;
  EXPECT_TRUE(platform::draw::SavePng(picture, (folder / name).string(), &error)) << error;
}

TEST(LogsSessionTest, SendCopiesTheLongTermLogToTheFlashDriveByteForByte) {
  test_support::DryerSession::Options options;
  options.time_scale = 20;
  test_support::DryerSession session(options);
  ASSERT_TRUE(session.Start());
  test_support::AutomationClient& panel = session.Panel();
  const fs::path log = session.Root().Disk() + "/DataLog/LongTermDataLog.dat";

  // SETUP, extended setup, data logger: ON, and the running dryer logs a
  // record every 12 seconds.
  ASSERT_EQ(panel.Ask(Click(shell::kCmdSetup)), "ok");
  ASSERT_EQ(panel.Ask(Click(kExtendedSetupButton)), "ok");
  ASSERT_EQ(panel.Ask(Click(kDataLoggerButton)), "ok");
  ASSERT_EQ(panel.Ask(Click(logs::kLoggerOnButton)), "ok");
  for (int i = 0; i < 20 && !(fs::exists(log) && fs::file_size(log) >= 5 * 16); ++i) {
    ASSERT_EQ(panel.Ask("wait 15000"), "ok");
  }
  ASSERT_TRUE(fs::exists(log)) << session.Logs();
  ASSERT_GE(fs::file_size(log), 5u * 16);

  // OFF, and once the dryer has answered the file stays as it is.
  ASSERT_EQ(panel.Ask(Click(logs::kLoggerOffButton)), "ok");
  ASSERT_EQ(panel.Ask("wait 15000"), "ok");
  const std::vector<char> logged = ReadBytes(log);
  ASSERT_EQ(panel.Ask("wait 30000"), "ok");
  ASSERT_EQ(ReadBytes(log), logged) << "still logging after OFF";
  EXPECT_EQ(logged.size() % 16, 0u);

  ASSERT_EQ(panel.Ask(Click(logs::kSendLogButton)), "ok");
  ASSERT_EQ(panel.Ask("box").rfind("ok DATA LOG FILE TO USB FLASH CARD|", 0), 0u);
  ASSERT_EQ(panel.Ask("answer Yes"), "ok");
  const std::string copied = panel.Ask("box");
  ASSERT_EQ(copied.rfind("ok ", 0), 0u) << copied;
  ASSERT_NE(copied.find("|" + std::string(logs::kCopyPrefix)), std::string::npos) << copied;
  ASSERT_EQ(panel.Ask("answer OK"), "ok");
  ASSERT_EQ(panel.Ask("box").rfind("ok DELETE?|", 0), 0u);
  ASSERT_EQ(panel.Ask("answer No"), "ok");

  // One file on the drive, under the name the box showed, equal to the log.
  std::vector<fs::path> on_drive;
  for (const auto& entry : fs::directory_iterator(session.Root().Usb())) {
    on_drive.push_back(entry.path());
  }
  ASSERT_EQ(on_drive.size(), 1u);
  EXPECT_NE(copied.find(on_drive[0].filename().string()), std::string::npos) << copied;
  EXPECT_EQ(ReadBytes(on_drive[0]), logged);
  EXPECT_EQ(ReadBytes(log), logged) << "answered No: the log stays";
  ASSERT_EQ(panel.Ask(Click(logs::kLoggerExit)), "ok");
  EXPECT_TRUE(session.Quit());
}

// Three hours and twenty minutes of the simulator's night: warm-up, a wetter load
// after an hour, the grain supply out at two hours and the out-of-grain
// shutdown, the restart at two and a half.
TEST(LogsSessionTest, ANightsRunFillsTheChartAndTheGraph) {
  test_support::DryerSession::Options options;
  options.simulator_settings = {"--seed=1", "--night=1"};
  // Faster than this, the panel under a sanitizer on a busy machine drops
  // ticks (its tenth-second tick alone then comes 300 times a second).
  options.time_scale = 30;
  test_support::DryerSession session(options);
  ASSERT_TRUE(session.Start());
  test_support::AutomationClient& panel = session.Panel();
  Pass(panel, 200);

  // The chart: a short-term sample every ten minutes of discharge.
  ASSERT_EQ(panel.Ask("visible AVERAGE_VALUES_WINDOW"), "ok 1");
  EXPECT_EQ(panel.Ask("state " + std::to_string(logs::kChartScrollBar)).rfind("ok visible=1", 0),
            0u)
      << "fewer than nine samples";
  std::optional<platform::draw::Surface> screen = session.Shot();
  ASSERT_TRUE(screen);
  Keep(Part(*screen, 240, 40, 400, 205), "status_chart.png");

  // The graph at four hours a window, every trace on.
  ASSERT_EQ(
      session.Simulator()
          .Ask("set " + std::to_string(kPanelOptionsOffset) + " " + std::to_string(kGraphViewBit))
          .rfind("ok", 0),
      0u);
  ASSERT_TRUE(
      test_support::Eventually([&] { return panel.Ask("visible GRAPH_WINDOW") == "ok 1"; }, 10s));
  ASSERT_EQ(panel.Ask(Click(logs::kGraphSetupButton)), "ok");
  ASSERT_EQ(panel.Ask(Click(logs::kZoomButtonIds[2])), "ok");
  ASSERT_EQ(panel.Ask(Click(logs::kGraphSetupAccept)), "ok");
  for (int trace : logs::kTraceButtonIds) ASSERT_EQ(panel.Ask(Click(trace)), "ok");
  screen = session.Shot();
  ASSERT_TRUE(screen);
  Keep(Part(*screen, 240, 40, 400, 380), "graph_four_hours.png");

  // A record every ten seconds of discharge, whole records only: at least
  // an hour of them (of about three: a busy machine drops some of the sped-up
  // panel's ticks), and never more than the time that passed.
  std::uintmax_t bytes = 0;
  for (const auto& entry : fs::directory_iterator(session.Root().Disk() + "/GraphDataLog")) {
    EXPECT_EQ(entry.file_size() % 18, 0u) << entry.path();
    bytes += entry.file_size();
  }
  EXPECT_GT(bytes / 18, 360u) << session.Logs();
  EXPECT_LT(bytes / 18, 200 * 6u);
  EXPECT_TRUE(session.Quit());
}

}  // namespace
