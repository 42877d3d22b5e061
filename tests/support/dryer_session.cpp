/*
 * Runs the simulator and the panel as child processes and talks to each over its own socket. Start
 * prepares the panel root, brings up the simulator if wanted and ends in StartPanel, which
 * RestartPanel uses again after Quit. Sockets, logs, the serial link and screen pictures are all
 * paths inside root_, so nothing is started unless that folder exists.
 */
#include "dryer_session.h"

#include <filesystem>

#include "platform/time_scale.h"
#include "reference_image.h"

namespace test_support {

using namespace std::chrono_literals;

std::string DryerProgram() {
  return PANEL_DRYER_BINARY;
}
std::string SimulatorProgram() {
  return PANEL_NODESIM_BINARY;
}

DryerSession::Options DryerSession::StoppedDryer() {
  Options options;
  // This replaces the default list, so the seed has to be given again.
  options.simulator_settings = {"--seed=1", "--running=0"};
  return options;
}

DryerSession::DryerSession() : DryerSession(Options{}) {}

DryerSession::DryerSession(Options options) : options_(std::move(options)) {}

// root_ is destroyed after this body, so the folder goes only once both ChildProcess destructors
// have run.
DryerSession::~DryerSession() {
  // The panel first: it owns the serial line's other end.
  panel_process_.reset();
  simulator_process_.reset();
}

::testing::AssertionResult DryerSession::Start() {
  if (!root_.Ok()) return ::testing::AssertionFailure() << "no temporary panel root";
  std::string error;
  if (!root_.InstallEnglish(&error)) return ::testing::AssertionFailure() << error;
  if (!options_.language.empty() && !root_.SelectLanguage(options_.language)) {
    return ::testing::AssertionFailure() << "cannot write the language configuration";
  }

  // port_ is a member because RestartPanel must hand the new panel the same path.
  port_ = root_.Path("no-such-port");
  if (options_.simulator) {
    port_ = root_.Path("com1");
    const std::string& port = port_;
    std::vector<std::string> args = {SimulatorProgram(),         "--link",    port, "--control",
                                     root_.Path("nodesim.sock"), "--no-stdin"};
    args.insert(args.end(), options_.simulator_settings.begin(), options_.simulator_settings.end());
    simulator_process_ =
        std::make_unique<ChildProcess>(args, Environment(), root_.Path("nodesim.log"));
    // The checks go from cheap to slow and stop at the first failure: process started, control
    // socket answering, serial link present. The panel is given that link's path, so it must exist
    // before StartPanel runs.
    if (!simulator_process_->Started() || !simulator_.Connect(root_.Path("nodesim.sock"), 10s) ||
        !Eventually([&] { return std::filesystem::exists(port); }, 5s)) {
      return ::testing::AssertionFailure() << "nodesim did not start\n" << Logs();
    }
  }
  return StartPanel();
}

::testing::AssertionResult DryerSession::RestartPanel() {
  // The old panel must have ended before a new one takes over its port and socket path.
  if (::testing::AssertionResult quit = Quit(); !quit) return quit;
  return StartPanel();
}

std::vector<std::string> DryerSession::Environment() const {
  // At real time nothing is added to the environment the children inherit. A scale of 10 adds one
  // entry ending in "=10".
  if (options_.time_scale == 1) return {};
  return {std::string(platform::kTimeScaleVariable) + "=" + std::to_string(options_.time_scale)};
}

::testing::AssertionResult DryerSession::StartPanel() {
  std::vector<std::string> args = {DryerProgram()};
  for (const std::string& a : root_.ProgramArgs()) args.push_back(a);
  for (const std::string& a : {std::string("--port"), port_, std::string("--headless"),
                               std::string("--automation"), root_.Path("dryer.sock")}) {
    args.push_back(a);
  }
  for (const std::string& a : options_.panel_arguments) args.push_back(a);
  // On a restart the new process is made before the old object is destroyed. Quit has reaped the
  // old one by then, so its destructor sends no signal.
  panel_process_ = std::make_unique<ChildProcess>(args, Environment(), root_.Path("dryer.log"));
  if (!panel_process_->Started() || !panel_.Connect(root_.Path("dryer.sock"), 20s)) {
    return ::testing::AssertionFailure() << "dryer did not start\n" << Logs();
  }
  // An open channel does not yet mean the picture window is up. This is asked once, without a
  // retry.
  if (panel_.Ask("visible DRYER_PIC_WINDOW") != "ok 1") {
    return ::testing::AssertionFailure() << "the panel shows no dryer picture\n" << Logs();
  }
  return ::testing::AssertionSuccess();
}

std::optional<platform::draw::Surface> DryerSession::Shot() {
  const std::string path = root_.Path("shot.png");
  const std::string answer = panel_.Ask("shot " + path);
  // A broken connection gives an empty answer, which fails here too.
  if (answer != "ok") {
    ADD_FAILURE() << "shot: " << answer << "\n" << Logs();
    return std::nullopt;
  }
  std::string error;
  std::optional<platform::draw::Surface> picture = ReadPng(path, &error);
  if (!picture) ADD_FAILURE() << error;
  // Removed so that a later call cannot read this picture again.
  std::filesystem::remove(path);
  return picture;
}

::testing::AssertionResult DryerSession::Quit() {
  const std::string answer = panel_.Ask("quit");
  if (answer != "ok") return ::testing::AssertionFailure() << "quit: " << answer << "\n" << Logs();
  const std::optional<int> code = panel_process_->Wait(10s);
  // An empty optional, for a panel still running after ten seconds, also compares unequal to 0.
  if (code != 0) {
    return ::testing::AssertionFailure()
           << "dryer ended with " << (code ? std::to_string(*code) : "no exit") << "\n"
           << Logs();
  }
  return ::testing::AssertionSuccess();
}

std::string DryerSession::Logs() const {
  return "--- dryer.log\n" + ReadTextFile(root_.Path("dryer.log")) + "--- nodesim.log\n" +
         ReadTextFile(root_.Path("nodesim.log"));
}

}  // namespace test_support
