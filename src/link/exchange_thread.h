// The communication thread: every comm event it takes the node's answer to
// its previous message, applies it, and sends exactly one new message (a
// command message, the resync message or the idle message).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "link/command_items.h"
#include "link/link_state.h"
#include "link/screen_hooks.h"
#include "platform/byte_port.h"
#include "platform/clock.h"
#include "platform/event.h"

namespace dryer_link {

// After a resync message only idle messages go out until the count is below
// 2, and the next resync waits until it is back at 0.
inline constexpr std::uint32_t kResyncHoldOff = 10;

// The thread's own state between cycles.
struct ExchangeState {
  std::uint32_t hold_off = 0;
  std::array<std::uint8_t, kFrameSize> receive{};
  std::array<std::uint8_t, kTransmitBufferSize> transmit{};
};

// One exchange cycle, after the comm event: read, check, process, choose and
// write one message. The write's result is ignored: a lost message is
// repeated by the pending flags.
void RunExchangeCycle(LinkState& state, ExchangeState& exchange, platform::BytePort& port,
                      ScreenHooks& hooks);

// Where a line that went away comes back from: the device's name for the
// log, a way to open it again, and where log lines go (standard error when
// empty).
struct LineSource {
  std::string device;
  std::function<platform::Result<std::unique_ptr<platform::BytePort>>()> reopen;
  std::function<void(const std::string& line)> log;
};

// The line as the communication thread holds it. A port whose device went
// away (a USB adapter unplugged) is closed with one log line; the device is
// then opened again every kReopenIntervalMs of the program clock, and the
// recovery is logged. In between no exchange runs: the panel shows the
// connection lost and costs what it costs idle.
class LineKeeper {
 public:
  static constexpr platform::Millis kReopenIntervalMs = 3000;

  LineKeeper(std::unique_ptr<platform::BytePort> port, LineSource source);

  // The port for this cycle, or nullptr while the device is away; opens it
  // again when the interval since the last try has passed.
  platform::BytePort* Port();
  // After a cycle: closes the port if its device went away.
  void CheckLost();

 private:
  std::unique_ptr<platform::BytePort> port_;
  LineSource source_;
  platform::Millis next_try_ = 0;
};

class DryerLink {
 public:
  DryerLink(LinkState& state, ScreenHooks& hooks, std::unique_ptr<platform::BytePort> port,
            LineSource source = {});
  // The program never stops its link; tests and tools do, and the thread
  // ends after the cycle it is in.
  ~DryerLink();
  DryerLink(const DryerLink&) = delete;
  DryerLink& operator=(const DryerLink&) = delete;

  // Releases one exchange cycle (the 175 ms tick, every second time).
  void SignalExchange() { comm_event_.Set(); }

 private:
  void ThreadBody();

  LinkState& state_;
  ScreenHooks& hooks_;
  LineKeeper line_;
  ExchangeState exchange_;
  platform::AutoResetEvent comm_event_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Starts the link on an open port; nullptr without a port.
std::unique_ptr<DryerLink> OpenDryerLink(LinkState& state, ScreenHooks& hooks,
                                         std::unique_ptr<platform::BytePort> port,
                                         LineSource source = {});
// Opens the serial device at `device_path` (38400 baud, 8 data bits, even
// parity, 1 stop bit, for this process alone) and starts the link, which
// opens it again should it go away; nullptr, with a log line, when the
// device cannot be opened at start. The panel then runs without a link and
// shows the connection lost after about 10 seconds. `log` as in LineSource.
std::unique_ptr<DryerLink> OpenDryerLink(LinkState& state, ScreenHooks& hooks,
                                         const std::string& device_path,
                                         std::function<void(const std::string& line)> log = {});

}  // namespace dryer_link
