/*
 * Builds requests in the shared LinkState, sends them and picks the matching reply out of the
 * incoming bytes. A Send function only fills the transmit buffer and marks it pending;
 * TransmitRequest writes it to the port, and later ReceiveReply calls gather bytes until the reply
 * is whole or the countdown ends. Replies are matched against the request still held in the
 * transmit buffer, so building a new request gives up the reply awaited before.
 */
#include "loader/link_protocol.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "common/crc16.h"
#include "loader/node_texts.h"

namespace loader {
namespace {

void ResetReceive(LinkState& link, platform::BytePort* port) {
  link.rx_count = 0;
  if (port != nullptr) port->Purge();
  link.awaiting = true;
  link.reply_ready = false;
  link.reply_countdown = kReplyCountdownTicks;
}

void Build(LinkState& link, std::initializer_list<std::uint8_t> bytes, std::size_t reply_length) {
  std::copy(bytes.begin(), bytes.end(), link.tx.begin());
  link.tx_length = common::Crc16Append(link.tx.data(), bytes.size());
  link.expected_length = reply_length;
  link.send_pending = true;
  // The port is flushed again when the request goes out.
  ResetReceive(link, nullptr);
}

// Could a reply to the request in the transmit buffer start with these
// bytes? The second byte is the count that makes the reply byte 1 + 4 long.
bool CanStartReply(const LinkState& link) {
  // An open-link request starts with 0x01 and expects 6 bytes, so its reply must start 0x81, 0x02.
  // With one byte held, only the command can be judged yet.
  if (link.rx[0] != (link.tx[0] | kReplyBit)) return false;
  return link.rx_count < 2 || link.rx[1] + 4u == link.expected_length;
}

bool AnswersRequest(const LinkState& link) {
  if (!common::Crc16Check(link.rx.data(), link.rx_count)) return false;
  // A link reply from another node answers somebody else's request.
  if (link.tx[0] == kLinkCommand && link.rx[2] != link.tx[2]) return false;
  return true;
}

// Needs at least one byte held, or the unsigned length would wrap. The two ranges overlap, hence
// memmove.
void DropFront(LinkState& link) {
  std::memmove(link.rx.data(), link.rx.data() + 1, link.rx_count - 1);
  --link.rx_count;
}

}  // namespace

void SendOpenLink(LinkState& link, LoaderView& view, std::uint8_t node) {
  Build(link, {kLinkCommand, 2, node, 1}, kLinkReplyLength);
  view.AppendUpload(NodeLogText(NodeText::kOpenSent, node));
}

void SendCloseLink(LinkState& link, LoaderView& view, std::uint8_t node) {
  Build(link, {kLinkCommand, 2, node, 0}, kLinkReplyLength);
  view.AppendUpload(NodeLogText(NodeText::kCloseSent, node));
}

// The request bytes are the same for every node; current_node serves only the log line.
void SendErase(LinkState& link, LoaderView& view) {
  Build(link, {kEraseCommand, 2, 0, 0xFF}, kEraseReplyLength);
  view.AppendUpload(NodeLogText(NodeText::kEraseSent, link.current_node));
}

void SendStartAddress(LinkState& link, LoaderView& view) {
  Build(link, {kStartAddressCommand, 1, 0}, kStartAddressReplyLength);
  view.AppendUpload(" << Sending Flash Start Address...");
}

void SendWriteBlock(LinkState& link, std::uint8_t block_number,
                    const std::uint8_t (&data)[kBlockSize]) {
  // Build puts a CRC right behind the three header bytes. The block then overwrites it, so the CRC
  // must be computed again over all 259 bytes; with it the request fills the 261-byte buffer
  // exactly.
  Build(link, {kWriteBlockCommand, 0, block_number}, kWriteReplyLength);
  std::memcpy(link.tx.data() + 3, data, kBlockSize);
  link.tx_length = common::Crc16Append(link.tx.data(), 3 + kBlockSize);
}

void SendScan(LinkState& link, LoaderView& view) {
  Build(link, {kScanCommand, 0}, kScanReplyLength);
  view.AppendScan("Scan of Network in Progress...");
  view.AppendScan("  ");
}

// Relies on the transmit buffer and expected_length still being those of the last request. The
// receive state is reset later, in TransmitRequest.
void Resend(LinkState& link) {
  link.send_pending = true;
  link.busy = true;
}

// Leaves link_node, current_node and the old transmit bytes as they are; clearing send_pending
// keeps those bytes from going out.
void ResetLink(LinkState& link) {
  const LinkState fresh;
  link.busy = false;
  link.steps = {};
  link.failure = false;
  link.timeouts = 0;
  link.failures = 0;
  link.step_timer = fresh.step_timer;
  link.send_pending = false;
  link.timeout_notice = false;
  link.rx_count = 0;
  link.awaiting = false;
  link.reply_ready = false;
}

void ReceiveReply(LinkState& link, LoaderView& view, platform::BytePort* port) {
  // The countdown is tested before it is lowered, so a full count of 100 allows 100 receive
  // attempts and the next call reports the silence.
  if (link.reply_countdown == 0) {
    link.awaiting = false;
    view.AppendUpload("No Response From Display I/O.");
    view.AppendScan("No Response From Display I/O.");
    return;
  }
  --link.reply_countdown;
  if (port == nullptr) return;
  // Never more than the reply can hold: what follows it belongs to no one.
  std::size_t want = link.expected_length - link.rx_count;
  while (want > 0) {
    const std::size_t got = port->Read(link.rx.data() + link.rx_count, want);
    if (got == 0) break;
    link.rx_count += got;
    // Finds the reply behind noise by dropping one byte at a time and testing again. With one
    // stray byte before a 6-byte reply, the first read holds the stray and five good bytes; the
    // drop leaves five, and the next pass asks for the missing one. A whole reply with a bad CRC
    // is searched the same way for a later start.
    while (link.rx_count > 0 && (!CanStartReply(link) || (link.rx_count == link.expected_length &&
                                                          !AnswersRequest(link)))) {
      DropFront(link);
    }
    want = link.expected_length - link.rx_count;
  }
  if (link.rx_count == link.expected_length) {
    link.awaiting = false;
    link.reply_ready = true;
  }
}

void TransmitRequest(LinkState& link, LoaderView& view, platform::BytePort* port) {
  if (link.timeout_notice) {
    link.timeout_notice = false;
    view.AppendScan("No Response... Trying Again.");
    view.AppendUpload("No Response... Trying Again.");
  }
  if (!link.send_pending) return;
  link.send_pending = false;
  // Purging just before the write keeps late bytes of an earlier reply from being taken for this
  // one. It also restarts the countdown, so the wait runs from the sending. Without a port the
  // request still counts as sent and simply times out.
  ResetReceive(link, port);
  if (port != nullptr) port->Write(link.tx.data(), link.tx_length);
}

}  // namespace loader
