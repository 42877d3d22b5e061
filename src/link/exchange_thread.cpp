#include "link/exchange_thread.h"

#include <cstdio>
#include <string>

#include "common/crc16.h"
#include "link/frame_processing.h"
#include "platform/serial_port.h"

namespace dryer_link {

namespace {

// A command message is dropped while the hold-off is at this or above: the
// node gets idle messages to settle after a resync.
constexpr std::uint32_t kCommandsResumeBelow = 2;

// The message of this cycle: the resync message when it is requested and
// the hold-off allows it, else the pending items, else the idle message.
MessageKind ChooseMessage(LinkState& state, ExchangeState& exchange) {
  // The flag is taken only when a resync may go out; a request during the
  // hold-off waits.
  if (exchange.hold_off == 0 && state.resync_request.exchange(0, std::memory_order_acq_rel) != 0) {
    exchange.hold_off = kResyncHoldOff;
    return MessageKind::kResync;
  }
  const bool built = BuildCommandMessage(state, exchange.transmit.data());
  return built && exchange.hold_off < kCommandsResumeBelow ? MessageKind::kCommand
                                                           : MessageKind::kIdle;
}

}  // namespace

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

  const std::span<const std::uint8_t> message =
      FrameMessage(ChooseMessage(state, exchange), exchange.transmit.data());
  // Whatever is left of a late or partial frame goes; the next frame is the
  // answer to this message.
  port.Purge();
  port.Write(message.data(), message.size());
}

namespace {

void LogLine(const LineSource& source, const std::string& line) {
  if (source.log) {
    source.log(line);
  } else {
    std::fprintf(stderr, "dryer link: %s\n", line.c_str());
  }
}

}  // namespace

LineKeeper::LineKeeper(std::unique_ptr<platform::BytePort> port, LineSource source)
    : port_(std::move(port)), source_(std::move(source)) {}

platform::BytePort* LineKeeper::Port() {
  if (port_ || !source_.reopen) return port_.get();
  const platform::Millis now = platform::ProgramClock().NowMs();
  if (now < next_try_) return nullptr;
  auto reopened = source_.reopen();
  if (!reopened) {
    // Already logged when the line went; a device still missing is quiet.
    next_try_ = now + kReopenIntervalMs;
    return nullptr;
  }
  port_ = std::move(*reopened);
  LogLine(source_, source_.device + " is open again");
  return port_.get();
}

void LineKeeper::CheckLost() {
  if (!port_) return;
  const platform::Status lost = port_->LostError();
  if (lost) return;
  std::string line = source_.device + " went away (" + lost.message() + "); the port is closed";
  if (source_.reopen) {
    line += " and opened again every " + std::to_string(kReopenIntervalMs / 1000) +
            " s until it is back";
  }
  // The port is closed and the next try set before the line is told, so
  // whoever reads the log sees the keeper in the state the line describes.
  port_.reset();
  next_try_ = platform::ProgramClock().NowMs() + kReopenIntervalMs;
  LogLine(source_, line);
}

DryerLink::DryerLink(LinkState& state, ScreenHooks& hooks, std::unique_ptr<platform::BytePort> port,
                     LineSource source)
    : state_(state), hooks_(hooks), line_(std::move(port), std::move(source)) {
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
    platform::BytePort* port = line_.Port();
    if (port == nullptr) continue;  // the device is away
    RunExchangeCycle(state_, exchange_, *port, hooks_);
    line_.CheckLost();
  }
}

std::unique_ptr<DryerLink> OpenDryerLink(LinkState& state, ScreenHooks& hooks,
                                         std::unique_ptr<platform::BytePort> port,
                                         LineSource source) {
  if (!port) return nullptr;
  return std::make_unique<DryerLink>(state, hooks, std::move(port), std::move(source));
}

std::unique_ptr<DryerLink> OpenDryerLink(LinkState& state, ScreenHooks& hooks,
                                         const std::string& device_path,
                                         std::function<void(const std::string& line)> log) {
  LineSource source;
  source.device = device_path;
  // The same settings and the same exclusive use as at start.
  source.reopen = [device_path]() -> platform::Result<std::unique_ptr<platform::BytePort>> {
    auto port = platform::SerialPort::Open(device_path);
    if (!port) return port.status();
    return std::unique_ptr<platform::BytePort>(std::move(*port));
  };
  source.log = std::move(log);
  auto port = source.reopen();
  if (!port) {
    LogLine(source, port.status().ToString());
    return nullptr;
  }
  return OpenDryerLink(state, hooks, std::move(*port), std::move(source));
}

}  // namespace dryer_link
