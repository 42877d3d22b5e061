// Cuts the byte stream from the panel into messages.
//
// The line carries no start marker, so a message is recognised by its first
// byte, the length that byte implies and the CRC over that length:
//   1 to 5    firmware-loader request (fixed length per command: 6, 6, 5,
//             261, 4; byte 1 must be the parameter count of that command)
//   6         resync message, 06 00 + CRC (4 bytes)
//   7         idle message (7 bytes)
//   8 to 118  command message, byte 0 is its length
//   anything else cannot start a message.
// A candidate whose CRC fails loses its first byte and the scan goes on at
// the next byte. While a candidate is still incomplete, a complete message
// with a good CRC further on wins over it (the panel purges its line before
// each write, so an unfinished message is never continued after a whole
// one). A partial message that sees no new byte for kStaleMs also loses its
// first byte: the panel writes a message in one go, so a gap that long means
// the start was garbage. Discarded bytes are reported as one run per gap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace nodesim {

enum class MessageKind { kCommand, kIdle, kResync, kLoaderRequest };

struct ParseEvent {
  enum class Type { kMessage, kDiscard };
  Type type = Type::kMessage;
  MessageKind kind = MessageKind::kIdle;  // for kMessage
  std::vector<std::uint8_t> bytes;        // the message, CRC included; or the discarded bytes
  std::string reason;                     // for kDiscard
};

const char* MessageKindName(MessageKind kind);

class MessageParser {
 public:
  static constexpr platform::Millis kStaleMs = 100;
  static constexpr std::size_t kLongestMessage = 261;  // loader write-block request

  // Bytes that arrived at `now`. Complete messages and discarded runs are
  // appended to `out` in line order.
  void Feed(const std::uint8_t* data, std::size_t size, platform::Millis now,
            std::vector<ParseEvent>& out);

  // Lets time pass without new bytes: a stale partial message is given up.
  void Poll(platform::Millis now, std::vector<ParseEvent>& out);

  // Forgets everything held (the partner asked for a fresh start).
  void Reset();

  std::size_t Pending() const { return buffer_.size(); }

 private:
  void Scan(platform::Millis now, std::vector<ParseEvent>& out);
  void Drop(std::size_t count, const char* reason);
  void FlushDiscards(std::vector<ParseEvent>& out);

  std::vector<std::uint8_t> buffer_;
  platform::Millis last_byte_ms_ = 0;
  std::vector<std::uint8_t> discarded_;
  std::string discard_reason_;
};

// Length a message starting at `data` must have, judging by its first byte
// (and for a loader request its second); 0 when these bytes cannot start a
// message, -1 when more bytes are needed to tell.
int ExpectedMessageLength(const std::uint8_t* data, std::size_t available);

}  // namespace nodesim
