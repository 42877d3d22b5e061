// The real `dryer` program, headless, driven through its automation channel
// against the simulated dryer `nodesim` on a pseudo-terminal, in a panel
// root of its own with the language folders installed: what a screen
// test drives, as an operator would, and photographs.
//
// The simulator runs with a fixed seed, so the same scenario gives the same
// frames; the panel runs on the real clock (sped up at most, by
// Options::time_scale), so a screen test waits for what it checks and keeps
// clock texts out of its pictures.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation_client.h"
#include "child_process.h"
#include "platform/draw/surface.h"
#include "temp_panel_root.h"

namespace test_support {

// The built programs.
std::string DryerProgram();
std::string SimulatorProgram();

class DryerSession {
 public:
  struct Options {
    // Without the simulator the panel's serial port does not exist: the
    // panel runs, and loses its connection after ten seconds.
    bool simulator = true;
    // nodesim's scenario settings (see nodesim --help).
    std::vector<std::string> simulator_settings = {"--seed=1"};
    // The language the configuration file names at start ("Russian");
    // empty leaves the file out, and the panel starts in English.
    std::string language;
    // How many times faster than real time both programs run (their one
    // clock each, see platform/clock.h): 1 is real time. A scaled session
    // is for long runs; its frames and ticks are not deterministic.
    int time_scale = 1;
    // More options for the panel ("--mqtt", URL...).
    std::vector<std::string> panel_arguments;
  };

  // A dryer standing still (nodesim --running=0): auto-start may begin.
  static Options StoppedDryer();

  DryerSession();
  explicit DryerSession(Options options);
  // Ends both programs.
  ~DryerSession();

  // Starts the simulator, then the panel, and connects to both; the panel
  // is up when its dryer picture window shows. A failure carries the
  // programs' logs.
  ::testing::AssertionResult Start();

  AutomationClient& Panel() { return panel_; }
  // The simulator's control channel ("shutdown 14 5", "clear", "silent"...).
  AutomationClient& Simulator() { return simulator_; }
  const TempPanelRoot& Root() const { return root_; }

  // The screen as the panel shows it now, or nothing (with the reason
  // recorded as a test failure).
  std::optional<platform::draw::Surface> Shot();

  // Ends the panel with "quit" and checks that it exits with code 0.
  ::testing::AssertionResult Quit();
  // Quits the panel and starts it again on the same panel root and line,
  // the simulator running on: what the panel keeps on its disk survives.
  ::testing::AssertionResult RestartPanel();

  // Both programs' logs, for failure messages.
  std::string Logs() const;

 private:
  ::testing::AssertionResult StartPanel();
  // The variables both programs start with.
  std::vector<std::string> Environment() const;

  Options options_;
  std::string port_;
  TempPanelRoot root_{"dryer_screen"};
  std::unique_ptr<ChildProcess> simulator_process_;
  std::unique_ptr<ChildProcess> panel_process_;
  AutomationClient simulator_;
  AutomationClient panel_;
};

}  // namespace test_support
