// The communication thread: every comm event it takes the node's answer to
// its previous message, applies it, and sends exactly one new message (a
// command message, the resync message or the idle message).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "link/command_items.h"
#include "link/link_state.h"
#include "link/screen_hooks.h"
#include "platform/byte_port.h"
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

class DryerLink {
 public:
  DryerLink(LinkState& state, ScreenHooks& hooks, std::unique_ptr<platform::BytePort> port);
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
  std::unique_ptr<platform::BytePort> port_;
  ExchangeState exchange_;
  platform::AutoResetEvent comm_event_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Starts the link on an open port. Never fails.
std::unique_ptr<DryerLink> OpenDryerLink(LinkState& state, ScreenHooks& hooks,
                                         std::unique_ptr<platform::BytePort> port);
// Opens the serial device at `device_path` (38400 baud, 8 data bits, even
// parity, 1 stop bit) and starts the link; nullptr, with a line on standard
// error, when the device cannot be opened. The panel then runs without a
// link and shows the connection lost after about 10 seconds.
std::unique_ptr<DryerLink> OpenDryerLink(LinkState& state, ScreenHooks& hooks,
                                         const std::string& device_path);

}  // namespace dryer_link
