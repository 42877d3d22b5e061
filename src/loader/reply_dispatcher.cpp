/*
 * Routes a received reply by its first byte, which is the command code with the reply bit added,
 * to a handler for that command. The handlers translate the result byte into step flags or
 * `failure` in LinkState and write the outcome to the upload log. A scan reply goes to the report
 * builder instead and ends scan mode. An unknown first byte changes nothing beyond marking the
 * reply as consumed.
 */
#include "loader/reply_dispatcher.h"

#include "loader/link_protocol.h"
#include "loader/node_texts.h"
#include "loader/scan_report.h"

namespace loader {
namespace {

// Long enough for a node to settle after a step it refused or accepted.
constexpr int kSettleMs = 2500;

// Opening and closing share one reply code, so the request still held in `tx` tells which was
// asked. It must not be overwritten before its reply has been dispatched.
void OnLinkReply(LinkState& link, LoaderView& view) {
  const bool open_requested = link.tx[3] == 1;
  const std::uint8_t node = link.rx[2];
  const std::uint8_t result = link.rx[3];
  if (open_requested && result == 1) {
    link.current_node = node;
    link.link_node = node;
    link.steps.link_open = true;
    link.busy = false;
    view.AppendUpload(NodeLogText(NodeText::kLinkOpened, node));
    view.AppendUpload("  ");
  } else if (open_requested) {
    // A refused open, whatever the result byte says, is a failure to be
    // retried on the same node; the node itself is never forgotten.
    view.AppendUpload(NodeLogText(NodeText::kLinkFailed, link.current_node));
    // Cleared only after the log line above has used the number.
    link.current_node = 0;
    link.failure = true;
  } else {
    link.link_node = 0;
    link.busy = false;
    link.steps.link_closed = true;
    view.AppendUpload(NodeLogText(NodeText::kLinkClosed, node));
    view.AppendUpload("  ");
    link.current_node = 0;
  }
}

// The position of the result byte differs by command: index 4 here, 3 for the start address and 2
// for a block write.
void OnEraseReply(LinkState& link, LoaderView& view) {
  link.busy = false;
  if (link.rx[4] == 1) {
    view.AppendUpload(NodeLogText(NodeText::kEraseDone, link.current_node));
    view.AppendUpload("  ");
    link.steps.erase_done = true;
  } else {
    view.AppendUpload(NodeLogText(NodeText::kEraseFailed, link.current_node));
    link.failure = true;
  }
}

void OnStartAddressReply(LinkState& link, LoaderView& view) {
  link.busy = false;
  if (link.rx[3] == 1) {
    view.AppendUpload(" >> Flash Start Address Accepted. [01]");
    view.AppendUpload("  ");
    view.Wait(kSettleMs);
    // Set after Wait returns, so the accepted step is not signalled until the settling pause is
    // over.
    link.steps.start_accepted = true;
  } else {
    view.AppendUpload(" >> Flash Start Address NOT Accepted. [02]");
    view.Wait(kSettleMs);
    link.failure = true;
  }
}

// Only a zero result is a failure. Success is not logged and merely clears `busy`, which is the
// sign that the block was answered.
void OnWriteReply(LinkState& link, LoaderView& view) {
  link.busy = false;
  if (link.rx[2] == 0) {
    view.AppendUpload(" >> Flash Write Failed! [03]");
    view.Wait(kSettleMs);
    link.failure = true;
  }
}

}  // namespace

void DispatchReply(LoaderState& state, LoaderView& view) {
  LinkState& link = state.link;
  // Cleared before any handler runs, so one reply is dispatched once, even when a handler waits.
  link.reply_ready = false;
  switch (link.rx[0]) {
    case kLinkCommand | kReplyBit:
      OnLinkReply(link, view);
      break;
    case kEraseCommand | kReplyBit:
      OnEraseReply(link, view);
      break;
    case kStartAddressCommand | kReplyBit:
      OnStartAddressReply(link, view);
      break;
    case kWriteBlockCommand | kReplyBit:
      OnWriteReply(link, view);
      break;
    case kScanCommand | kReplyBit:
      link.busy = false;
      // The span covers just the bytes received, so the report cannot pick up leftovers from a
      // longer earlier reply.
      BuildScanReport(std::span<const std::uint8_t>(link.rx.data(), link.rx_count), state.upload,
                      view);
      state.scan.scan_mode = false;
      // Together with a selected program this is what UploadAllowed asks for.
      state.scan.scan_done = true;
      break;
    default:
      break;
  }
}

}  // namespace loader
