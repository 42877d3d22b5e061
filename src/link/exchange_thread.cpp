#include "link/exchange_thread.h"

#include <cstdio>

#include "common/crc16.h"
#include "link/frame_processing.h"
#include "platform/serial_port.h"

namespace dryer_link {

void RunExchangeCycle(LinkState& state, ExchangeState& exchange, platform::BytePort& port,
                      ScreenHooks& hooks) {
  std::uint8_t* rx = exchange.receive.data();
  // A short read, a bad CRC or a read error is dropped without a trace; the
  // previous status copy stays in force and a message is sent all the same.
  const std::size_t got = port.Read(rx, kFrameSize);
  if (got == kFrameSize && common::Crc16Check(rx, kFrameSize)) {
    state.good_frame_counter.store(kGoodFrameReload, std::memory_order_relaxed);
    ProcessStatusFrame(state, rx, hooks);
  }

  if (exchange.hold_off > 0) --exchange.hold_off;

  std::uint8_t* tx = exchange.transmit.data();
  // The flag is taken only when a resync may go out; a request during the
  // hold-off waits.
  if (exchange.hold_off == 0 && state.resync_request.exchange(0, std::memory_order_acq_rel) != 0) {
    exchange.hold_off = kResyncHoldOff;
    tx[0] = 0x06;
    tx[1] = 0x00;
    common::Crc16Append(tx, 2);
    // Whatever is left of a late or partial frame goes; the next frame is
    // the answer to this message.
    port.Purge();
    port.Write(tx, 4);
    return;
  }

  const bool built = BuildCommandMessage(state, tx);
  if (built && exchange.hold_off < 2) {
    const std::size_t length = tx[0];
    common::Crc16Append(tx, length - 2);
    port.Purge();
    port.Write(tx, length);
    return;
  }
  port.Purge();
  tx[0] = 0x07;
  tx[1] = tx[2] = tx[3] = tx[4] = 0x00;
  common::Crc16Append(tx, 5);
  port.Write(tx, 7);
}

DryerLink::DryerLink(LinkState& state, ScreenHooks& hooks, std::unique_ptr<platform::BytePort> port)
    : state_(state), hooks_(hooks), port_(std::move(port)) {
  thread_ = std::thread([this] { ThreadBody(); });
}

DryerLink::~DryerLink() {
  stop_.store(true, std::memory_order_release);
  comm_event_.Set();
  if (thread_.joinable()) thread_.join();
}

void DryerLink::ThreadBody() {
  for (;;) {
    if (!comm_event_.Wait(platform::kInfinite)) continue;
    if (stop_.load(std::memory_order_acquire)) return;
    RunExchangeCycle(state_, exchange_, *port_, hooks_);
  }
}

std::unique_ptr<DryerLink> OpenDryerLink(LinkState& state, ScreenHooks& hooks,
                                         std::unique_ptr<platform::BytePort> port) {
  if (!port) return nullptr;
  return std::make_unique<DryerLink>(state, hooks, std::move(port));
}

std::unique_ptr<DryerLink> OpenDryerLink(LinkState& state, ScreenHooks& hooks,
                                         const std::string& device_path) {
  auto port = platform::SerialPort::Open(device_path);
  if (!port) {
    std::fprintf(stderr, "dryer link: %s\n", port.status().ToString().c_str());
    return nullptr;
  }
  return OpenDryerLink(state, hooks, std::move(*port));
}

}  // namespace dryer_link
