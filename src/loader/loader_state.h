// The loader's one state block: the link with the Display I/O node, the
// upload sequence and the network scan. The tick (loader_tick.h) runs every
// part of it in a fixed order; the windows read and start things through it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "loader/intel_hex.h"
#include "loader/program_files.h"

namespace loader {

inline constexpr int kTickMs = 50;
inline constexpr int kReplyCountdownTicks = 100;  // 5 s
inline constexpr int kStepTimerTicks = 50;        // 2.5 s between resends
inline constexpr int kMaxTimeoutResends = 10;
inline constexpr int kFailuresBeforeGivingUp = 6;  // the seventh ends the node
inline constexpr int kScanCountdownTicks = 200;    // 10 s
inline constexpr int kSplashTicks = 50;
inline constexpr std::size_t kTransmitSize = 261;
inline constexpr std::size_t kReceiveSize = 200;

// What the current node has achieved; the step machine asks for the first
// step not yet done.
struct StepOutcomes {
  bool link_open = false;
  bool erase_done = false;
  bool start_accepted = false;
  bool all_sent = false;
  bool link_closed = false;
};

struct LinkState {
  std::uint8_t link_node = 0;     // the node being worked on
  std::uint8_t current_node = 0;  // from the last good open-link reply
  bool busy = false;
  StepOutcomes steps;
  bool failure = false;
  int timeouts = 0;
  int failures = 0;
  int step_timer = kStepTimerTicks;

  std::array<std::uint8_t, kTransmitSize> tx{};
  std::size_t tx_length = 0;
  bool send_pending = false;
  bool timeout_notice = false;

  std::array<std::uint8_t, kReceiveSize> rx{};
  std::size_t rx_count = 0;
  std::size_t expected_length = 0;
  bool awaiting = false;
  bool reply_ready = false;
  int reply_countdown = 0;
};

// How a node's turn in the sequence ended, for the closing summary.
enum class NodeResult { kNotTaken, kProgrammed, kGivenUp, kBadFile };

struct UploadState {
  bool running = false;
  bool node_active = false;
  std::uint8_t active_node = 0;
  int nodes_taken = 0;  // lines of the node list highlighted so far
  std::array<bool, 16> present{};
  std::array<bool, 16> file_present{};
  std::array<bool, 16> done{};
  std::array<NodeResult, 16> result{};
  // 0: first generation ("MC.HEX"), 1: second ("MC_GEN2.HEX").
  int moisture_generation = 0;

  FlashImage image;
  std::size_t position = 0;
  std::uint8_t block_number = 0;

  enum class Closing { kNone, kNotice, kCopy, kComplete, kFinished };
  Closing closing = Closing::kNone;
  // An upload that ended with a node not programmed stays on the screen
  // with its summary until the operator closes it.
  bool ended_with_failures = false;
};

struct ScanState {
  bool scan_mode = false;
  bool scan_done = false;
  bool scan_sent = false;
  int countdown = kScanCountdownTicks;
};

struct LoaderState {
  LinkState link;
  UploadState upload;
  ScanState scan;
  ProgramSelection programs;
  int splash_count = 0;
  bool splash_shown = false;
};

}  // namespace loader
