// The loader's side of the line to the Display I/O node: the request
// builders, receiving a reply and sending the request at the end of a tick.
// One request is in flight at a time; a resend repeats the transmit buffer
// byte for byte.
#pragma once

#include <cstdint>

#include "loader/loader_state.h"
#include "loader/loader_view.h"
#include "platform/byte_port.h"

namespace loader {

enum Command : std::uint8_t {
  kLinkCommand = 1,
  kEraseCommand = 2,
  kStartAddressCommand = 3,
  kWriteBlockCommand = 4,
  kScanCommand = 5,
};
inline constexpr std::uint8_t kReplyBit = 0x80;
inline constexpr std::size_t kBlockSize = 256;

// Expected reply lengths, by command.
inline constexpr std::size_t kLinkReplyLength = 6;
inline constexpr std::size_t kEraseReplyLength = 7;
inline constexpr std::size_t kStartAddressReplyLength = 6;
inline constexpr std::size_t kWriteReplyLength = 5;
inline constexpr std::size_t kScanReplyLength = 164;

// Each builder fills the transmit buffer (CRC appended), sets the expected
// reply length, marks the send pending, resets the receive state and logs
// its line (link, erase and start address to the upload log, scan to the
// scan list).
void SendOpenLink(LinkState& link, LoaderView& view, std::uint8_t node);
void SendCloseLink(LinkState& link, LoaderView& view, std::uint8_t node);
void SendErase(LinkState& link, LoaderView& view);
void SendStartAddress(LinkState& link, LoaderView& view);
void SendWriteBlock(LinkState& link, std::uint8_t block_number,
                    const std::uint8_t (&data)[kBlockSize]);
void SendScan(LinkState& link, LoaderView& view);

// Marks the transmit buffer to go again unchanged.
void Resend(LinkState& link);

// Drops everything held and awaited (the upload or scan starts afresh).
void ResetLink(LinkState& link);

// Receive step of the tick, while a reply is awaited. A reply becomes ready
// only when it is whole (byte 1 + 4 bytes, the length the request expects),
// its CRC checks and it answers the request's command; bytes in front of it
// that cannot start such a reply are dropped. Anything else counts as no
// reply and runs the countdown out. `port` may be null (no serial port).
void ReceiveReply(LinkState& link, LoaderView& view, platform::BytePort* port);

// Transmit step at the end of the tick: the resend notice, then the
// pending request.
void TransmitRequest(LinkState& link, LoaderView& view, platform::BytePort* port);

}  // namespace loader
