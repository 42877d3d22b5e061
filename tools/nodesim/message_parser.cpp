/*
 * Turns raw line bytes into message and discard events. Feed appends to a buffer and Scan works on
 * its front: a candidate with a good CRC becomes a message, a hopeless one loses bytes to a
 * discard run, an incomplete one waits. Runs are flushed before the next message, which keeps
 * events in line order. Poll has to be called while the line is quiet, because only there can a
 * partial message grow stale.
 */
#include "nodesim/message_parser.h"

#include <algorithm>

#include "common/crc16.h"
#include "link/command_items.h"

namespace nodesim {
namespace {

// Firmware-loader requests by command byte: total length and the value that
// byte 1 (the parameter count) must hold.
struct LoaderShape {
  int length;
  std::uint8_t count;
};
// Indexed by command byte minus 1, so the order of the rows is fixed.
constexpr LoaderShape kLoaderShapes[] = {
    {6, 2},    // 1 open or close link
    {6, 2},    // 2 erase flash
    {5, 1},    // 3 flash start address
    {261, 0},  // 4 write block
    {4, 0},    // 5 scan network
};

constexpr int kResyncLength = static_cast<int>(dryer_link::kResyncMessage.size());
constexpr int kIdleLength = static_cast<int>(dryer_link::kIdleMessage.size());
// Length and count bytes, one one-byte item, the CRC.
constexpr int kShortestCommand = static_cast<int>(2 + dryer_link::kItemHeaderSize + 1 + 2);
constexpr int kLongestCommand = static_cast<int>(dryer_link::kLongestCommandMessage);

// Expects a first byte that ExpectedMessageLength has accepted; whatever is not 1 to 7 counts as a
// command.
MessageKind KindOf(std::uint8_t first) {
  if (first >= 1 && first <= 5) return MessageKind::kLoaderRequest;
  if (first == 6) return MessageKind::kResync;
  if (first == 7) return MessageKind::kIdle;
  return MessageKind::kCommand;
}

}  // namespace

const char* MessageKindName(MessageKind kind) {
  switch (kind) {
    case MessageKind::kCommand:
      return "command";
    case MessageKind::kIdle:
      return "idle";
    case MessageKind::kResync:
      return "resync";
    case MessageKind::kLoaderRequest:
      return "loader request";
  }
  return "?";
}

int ExpectedMessageLength(const std::uint8_t* data, std::size_t available) {
  if (available == 0) return -1;
  const std::uint8_t first = data[0];
  if (first >= 1 && first <= 5) {
    if (available < 2) return -1;
    const LoaderShape& shape = kLoaderShapes[first - 1];
    // Checking the count early saves waiting: a stray 4 followed by a nonzero byte is rejected
    // after two bytes, not held until 261 have arrived.
    return data[1] == shape.count ? shape.length : 0;
  }
  if (first == 6) {
    if (available < 2) return -1;
    return data[1] == 0 ? kResyncLength : 0;
  }
  if (first == 7) return kIdleLength;
  if (first >= kShortestCommand && first <= kLongestCommand) return first;
  return 0;
}

void MessageParser::Feed(const std::uint8_t* data, std::size_t size, platform::Millis now,
                         std::vector<ParseEvent>& out) {
  if (size == 0) {
    Poll(now, out);
    return;
  }
  buffer_.insert(buffer_.end(), data, data + size);
  last_byte_ms_ = now;
  Scan(now, out);
}

void MessageParser::Poll(platform::Millis now, std::vector<ParseEvent>& out) {
  if (!buffer_.empty()) Scan(now, out);
  FlushDiscards(out);
}

// The time of the last byte may stay, since Feed sets it before the next scan.
void MessageParser::Reset() {
  buffer_.clear();
  discarded_.clear();
  discard_reason_.clear();
}

void MessageParser::Drop(std::size_t count, const char* reason) {
  // A run keeps the reason of its first drop, even if later bytes were dropped for another.
  if (discarded_.empty()) discard_reason_ = reason;
  discarded_.insert(discarded_.end(), buffer_.begin(),
                    buffer_.begin() + static_cast<std::ptrdiff_t>(count));
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(count));
}

void MessageParser::FlushDiscards(std::vector<ParseEvent>& out) {
  if (discarded_.empty()) return;
  ParseEvent e;
  e.type = ParseEvent::Type::kDiscard;
  e.bytes.swap(discarded_);
  e.reason = discard_reason_;
  out.push_back(std::move(e));
  discarded_.clear();
}

// Each pass removes at least one byte or stops, so the loop ends. An expected length of -1 is
// treated as incomplete too.
void MessageParser::Scan(platform::Millis now, std::vector<ParseEvent>& out) {
  while (!buffer_.empty()) {
    const std::uint8_t* data = buffer_.data();
    const std::size_t size = buffer_.size();
    const int expected = ExpectedMessageLength(data, size);
    if (expected == 0) {
      Drop(1, "no message starts with this byte");
      continue;
    }
    if (expected > 0 && size >= static_cast<std::size_t>(expected)) {
      if (common::Crc16Check(data, static_cast<std::size_t>(expected))) {
        FlushDiscards(out);
        ParseEvent e;
        e.kind = KindOf(data[0]);
        e.bytes.assign(data, data + expected);
        buffer_.erase(buffer_.begin(), buffer_.begin() + expected);
        out.push_back(std::move(e));
      } else {
        Drop(1, "bad CRC");
      }
      continue;
    }
    // Incomplete. A whole, well-checked message further on means the bytes
    // before it will never be completed.
    std::size_t later = 0;
    // Example: byte 20 opens a candidate, 10 bytes are held and a good idle message starts at
    // offset 3. As 3 + 7 fits in 10, later becomes 3 and those three bytes go.
    for (std::size_t p = 1; p < size && later == 0; ++p) {
      const int len = ExpectedMessageLength(data + p, size - p);
      if (len > 0 && p + static_cast<std::size_t>(len) <= size &&
          common::Crc16Check(data + p, static_cast<std::size_t>(len))) {
        later = p;
      }
    }
    if (later > 0) {
      Drop(later, "incomplete message before a complete one");
      continue;
    }
    // Dropping does not renew the time stamp, so the rest of a stale tail is given up in the same
    // scan.
    if (now - last_byte_ms_ >= kStaleMs) {
      Drop(1, "incomplete message, line went quiet");
      continue;
    }
    break;
  }
  // The scan stopped on a plausible start or ran dry: report the garbage now.
  FlushDiscards(out);
}

}  // namespace nodesim
