// nodesim: the dryer's controller network as the panel sees it through the
// Display I/O node, on a pseudo-terminal.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

#include "nodesim/display_node.h"
#include "nodesim/loader_node.h"
#include "nodesim/node_runner.h"
#include "nodesim/pseudo_terminal.h"
#include "nodesim/scenario.h"
#include "platform/clock.h"

namespace {

// Signal handlers receive no context argument, so they reach the runner through this pointer. It
// is null except from just before the handlers are installed until Run has returned.
nodesim::NodeRunner* g_runner = nullptr;

// Shared by SIGINT and SIGTERM. It only passes the request on; main then leaves by its normal end
// once Run returns, so its locals are destroyed, which the default action of these signals would
// skip.
void OnSignal(int) {
  if (g_runner) g_runner->Stop();
}

// One stream expression of raw strings with three lists spliced in: scenario keys, display node
// commands and loader commands. Those lists come from functions elsewhere, so only the surrounding
// prose is edited here and has to be kept in step by hand. Inside the raw parts, a closing
// parenthesis directly followed by a double quote would end the string.
void PrintHelp() {
  std::cout <<
      R"(Usage: nodesim [options]

Simulates the dryer's controller network behind the Display I/O node on a
pseudo-terminal. Point the panel's serial port at the printed device path
(or at the --link path) and it exchanges status frames and command messages
with a running continuous-flow (or staged batch) dryer.

Options:
  --link PATH           also make PATH a symbolic link to the device (an
                        existing symbolic link there is replaced, nothing else)
  --control PATH        accept control commands on a Unix stream socket at PATH,
                        one per line, each answered with a line ("ok ..." or
                        "error ..."), e.g.  echo "shutdown 14 5" | nc -U PATH
  --scenario FILE       read dryer settings from FILE: "key = value" lines with
                        the keys below, '#' starts a comment
  --KEY=VALUE           one dryer setting (after the scenario file)
  --line-timing         pace answers at 38400 baud (also: control "linetiming")
  --no-stdin            do not read control commands from standard input
  --flash-dir DIR       the firmware loader's side: dump each programmed node's
                        512 KiB flash to DIR/node_NN.bin when its link closes
  --scan-records LIST   the nodes the network scan reports, as
                        "boot,dryer,address,type,status;..." (default: Display
                        I/O, Main I/O, four fan/heaters with interfaces and a
                        Moisture Control node of --mc-gen)
  --mc-gen N            the default Moisture Control node's generation (1 or 2)
  --help                this text

Dryer settings (keys; numbers decimal or 0x hex):
)" << nodesim::ScenarioKeysHelp()
            << R"(
Control commands (standard input and the --control socket):
)" << nodesim::DisplayNode::ControlHelp()
            << nodesim::LoaderNode::ControlHelp() << R"(
How the node reads the line:
  Messages are framed by their first byte: 8 to 118 a command message of that
  length, 7 the idle message, 6 followed by 0 the resync message (4 bytes),
  1 to 5 a firmware-loader request (6, 6, 5, 261 or 4 bytes by command, with
  the matching parameter count in byte 1). A candidate is taken only when its
  CRC-16/MODBUS (low byte first) checks. Otherwise its first byte is dropped
  and the search goes on at the next byte; a complete good message further on
  replaces an unfinished one in front of it; a partial message with no new
  byte for 100 ms is given up the same way. Every run of dropped bytes, and
  every well-framed but malformed message, is logged on standard error and
  otherwise ignored (no answer).

Choices this simulator makes where the panel protocol leaves them open:
  - Every idle, resync and good command message is answered with one 331-byte
    status frame, at once (or after "delay", or at line speed with
    --line-timing). The frame is built after the message is applied, so the
    answer to a command message already echoes its items. A resync message is
    answered like an idle one; the node keeps no other line state.
  - Frame header: byte 0 = 1 (the Display I/O node), byte 1 = a sequence
    number counting answers, byte 2 = what the frame answers (0 idle,
    1 command, 2 resync).
  - Command items are written at their offsets exactly as sent, at any offset
    0 to 328, in message order; a message with a wrong length byte, a wrong
    item count, an item of length 0 or above 5, or an item reaching past
    offset 328 is ignored whole. The panel clock item lands in bytes 53-57 and
    is kept as sent. Bits 0 and 1 of panel_options (save/restore user
    settings) are taken and cleared; the simulator keeps no second set of
    settings. While bit 3 of mr_adjust_mode is set the total bushel counter is
    held at 0.
  - Settings are the node's own bytes: the dryer reads them back every 100 ms
    tick, so a setpoint written by the panel drives the plenum from then on.
  - A shutdown (from the control interface, or the model's own out-of-grain
    shutdown: node and warning from oog-node/oog-warning) stops the dryer at
    once; clearing it leaves the dryer stopped until "start".
  - Fan/heater state bytes: fh_state_a bit 0 fan running, bit 1 burner on,
    bit 2 high fire; fh_state_b bit 0 fan on, bit 1 burner on; fh_state_c 0.
    status_flags_a: bit 5 always, bit 7 while not filling, bit 6 while
    discharging; status_flags_b bit 0 while discharging; timer_status_flags
    bit 3 meter rolls turning, bit 7 load cycle running; run_flags bit 6 while
    running; dio_switches byte 179 bit 4 (load switch) while running.
  - Readings: temp_reading_0 the discharge grain temperature, temp_reading_1
    the average plenum temperature, temp_reading_2 the exhaust air; mr_speed
    in tenths of a percent of full speed; the meter roll speed settings are
    percent of full speed; bushels_per_hour = 125 bu/h per foot of dryer at
    full speed, times bph_cal; bushel_seconds counts 1/3600 bushel.
  - In an automatic moisture-control scheme (mc_state bit 7; scheme 3
    steers moisture_out to moisture_sp, 1 and 2 the grain temperature to
    temp_sp) and in the five-speed schemes 4 (moisture) and 5 (grain
    temperature), which step around the speed at the setpoint by the band in
    mc_status, the model sets the meter roll speed itself, within
    unload_rate_limits; otherwise it runs at the selected speed setting.
  - Staged batch (drying_mode not 0): fill, dry (high heat then low heat with
    mc_mode_flags bit 1), cool, unload, the stage timers counting down; the
    dry stage ends by the criteria of mc_mode_flags bits 4-6 and the safety
    limits of panel_options; after the unload the dryer stops and mc_values
    counts the batch. "mode" shows the bytes and the stage.
  - Loader requests (first byte 1 to 5) are answered by the loader side: a
    link opens only to a node the scan reports; erase fills the node's flash
    with FF; the start address restarts the block count at 0; blocks must
    come in order (a repeat of the last block is acknowledged and not written
    again) and program bytes by clearing bits, as flash does.
  - The model runs in 100 ms ticks with noise from the seed: the same
    scenario, seed and message timing give the same frames.
)";
}

}  // namespace

// Options are collected and checked first, then the terminal, nodes and runner are built, then Run
// holds control until it is stopped. Exit status 2 means a bad option or setting, 1 that the
// terminal, link or control socket could not be set up. Declaration order matters, as locals are
// destroyed in reverse: the runner goes first, then loader_node, node and finally pty, whose
// descriptor the runner was given.
int main(int argc, char** argv) {
  nodesim::Scenario scenario;
  std::string link_path, control_path, error;
  std::string flash_dir, scan_records;
  long mc_gen = 1;
  bool line_timing = false, use_stdin = true;
  // Held back until the whole command line is read, so a setting placed before --scenario still
  // has the last word.
  std::vector<std::pair<std::string, std::string>> overrides;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next word as the option's value, whatever it looks like, and moves i onto it so
    // the loop does not read it as an option. With --link at position 1 and its path at 2, i is 1
    // on entry and 2 on return, and the loop goes on at 3.
    auto value = [&](const char* name) -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "nodesim: " << name << " needs a value\n";
        // A lambda cannot return from main, so a missing value ends the process right here, before
        // a terminal or socket exists.
        std::exit(2);
      }
      return argv[++i];
    };
    // Acts at once: options to its right are not looked at, while a bad one to its left has
    // already ended the program.
    if (arg == "--help" || arg == "-h") {
      PrintHelp();
      return 0;
    } else if (arg == "--link") {
      link_path = value("--link");
    } else if (arg == "--control") {
      control_path = value("--control");
    } else if (arg == "--scenario") {
      if (!nodesim::LoadScenarioFile(value("--scenario"), scenario, error)) {
        std::cerr << "nodesim: " << error << "\n";
        return 2;
      }
    } else if (arg == "--line-timing") {
      line_timing = true;
    } else if (arg == "--flash-dir") {
      flash_dir = value("--flash-dir");
    } else if (arg == "--scan-records") {
      scan_records = value("--scan-records");
    } else if (arg == "--mc-gen") {
      // The order of the tests matters: || stops at the first true part, so the range is checked
      // only after a successful parse.
      if (!nodesim::ParseNumber(value("--mc-gen"), mc_gen) || mc_gen < 1 || mc_gen > 2) {
        std::cerr << "nodesim: --mc-gen takes 1 or 2\n";
        return 2;
      }
    } else if (arg == "--no-stdin") {
      use_stdin = false;
    } else if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos) {
      // Reached only when no exact option name matched, so --mc-gen=2 is taken as a dryer setting
      // called mc-gen. The split is at the first equals sign and later ones stay in the value: for
      // --oog-node=14, eq is 10, giving key oog-node and value 14.
      const auto eq = arg.find('=');
      overrides.emplace_back(arg.substr(2, eq - 2), arg.substr(eq + 1));
    } else {
      std::cerr << "nodesim: unknown option " << arg << " (see --help)\n";
      return 2;
    }
  }
  // Applied in command-line order, and the first setting refused ends the program.
  for (const auto& [key, val] : overrides) {
    if (!nodesim::SetScenarioValue(scenario, key, val, error)) {
      std::cerr << "nodesim: " << error << "\n";
      return 2;
    }
  }

  // Opened only after the settings have passed, so a mistyped one does not leave a device behind
  // for a moment.
  auto pty = nodesim::PseudoTerminal::Open(error);
  if (!pty) {
    std::cerr << "nodesim: " << error << "\n";
    return 1;
  }
  if (!link_path.empty() && !pty->MakeLink(link_path, error)) {
    std::cerr << "nodesim: " << error << "\n";
    return 1;
  }
  platform::Clock& clock = platform::ProgramClock();
  // Zero point of the log's time stamps; the node is handed the same instant as its start.
  const platform::Millis start = clock.NowMs();
  // Writes to standard error, which keeps standard output for the device path and control replies.
  // A line logged 83456 ms after the start is stamped 83.456; the zero padding keeps 7 ms readable
  // as .007.
  auto log = [&clock, start](const std::string& line) {
    const platform::Millis t = clock.NowMs() - start;
    std::fprintf(stderr, "[%6lld.%03lld] %s\n", static_cast<long long>(t / 1000),
                 static_cast<long long>(t % 1000), line.c_str());
  };
  nodesim::DisplayNode node(scenario, log, start);
  std::vector<nodesim::ScanRecord> records =
      nodesim::LoaderNode::DefaultRecords(static_cast<int>(mc_gen));
  // The default records stay in use unless a list was given.
  if (!scan_records.empty() && !nodesim::LoaderNode::ParseRecords(scan_records, records, error)) {
    std::cerr << "nodesim: " << error << "\n";
    return 2;
  }
  // The records are moved out here, so the local vector must not be read afterwards.
  nodesim::LoaderNode loader_node(std::move(records), flash_dir, log);
  // The node gets a plain pointer, so loader_node has to stay alive and in place until Run has
  // returned.
  node.SetLoaderPartner(&loader_node);
  // Uses the same command text as the control interface, and does so before Run, so that the first
  // answer is already paced.
  if (line_timing) node.Control("linetiming on", start);
  nodesim::NodeRunner runner(node, pty->Fd());
  // Listening starts before the device path is printed, so a script that waits for that line can
  // connect straight away.
  if (!control_path.empty() && !runner.ListenControlSocket(control_path, error)) {
    std::cerr << "nodesim: " << error << "\n";
    return 1;
  }
  if (use_stdin) runner.AddControlStream(STDIN_FILENO, STDOUT_FILENO);

  // The flush in std::endl matters: standard output into a pipe is buffered in blocks, and a
  // script waiting for the path might not see it.
  std::cout << pty->DevicePath() << std::endl;
  if (!link_path.empty()) log("device " + pty->DevicePath() + " linked at " + link_path);

  // Set before the handlers are installed, so the first signal they catch finds a runner to stop.
  g_runner = &runner;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // By default, writing to a socket or pipe whose reader has gone would kill the process; with the
  // signal ignored, the write fails with an error instead.
  std::signal(SIGPIPE, SIG_IGN);
  runner.Run();
  // The handlers stay installed while main unwinds, so a late signal must find null and not a
  // runner about to be destroyed.
  g_runner = nullptr;
  return 0;
}
