// What reaches the loader from outside: a firmware file's text, and the
// bytes on the line while a reply is awaited. The first input byte picks
// which. A parsed file must describe an image inside the node's flash; a
// reply must never be read past its expected length, and whatever is
// dispatched must leave the link in a state the step machine can go on from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <span>

#include "loader/intel_hex.h"
#include "loader/link_protocol.h"
#include "loader/loader_view.h"
#include "loader/reply_dispatcher.h"

namespace {

// Hands out the input a few bytes per read, as a line would.
class InputPort : public platform::BytePort {
 public:
  explicit InputPort(std::span<const std::uint8_t> bytes) : bytes_(bytes.begin(), bytes.end()) {}
  std::size_t Read(std::uint8_t* buf, std::size_t max) override {
    std::size_t n = 0;
    while (n < max && n < 7 && !bytes_.empty()) {
      buf[n++] = bytes_.front();
      bytes_.pop_front();
    }
    return n;
  }
  bool Write(const std::uint8_t*, std::size_t) override { return true; }
  void Purge() override {}
  bool Empty() const { return bytes_.empty(); }

 private:
  std::deque<std::uint8_t> bytes_;
};

void ParseFile(std::span<const std::uint8_t> text) {
  const loader::HexResult result = loader::ParseIntelHex(text);
  if (!result.ok) {
    if (result.error.empty()) std::abort();
    return;
  }
  if (result.image.bytes.size() != loader::kImageSize) std::abort();
  if (result.image.end == 0 || result.image.end > loader::kImageSize) std::abort();
}

void ReceiveReplies(std::uint8_t request, std::span<const std::uint8_t> line) {
  loader::SilentView view;
  loader::LoaderState state;
  loader::LinkState& link = state.link;
  const std::uint8_t block[loader::kBlockSize] = {};
  switch (request % 6) {
    case 0:
      loader::SendOpenLink(link, view, 3);
      break;
    case 1:
      loader::SendCloseLink(link, view, 3);
      break;
    case 2:
      loader::SendErase(link, view);
      break;
    case 3:
      loader::SendStartAddress(link, view);
      break;
    case 4:
      loader::SendWriteBlock(link, 0, block);
      break;
    default:
      loader::SendScan(link, view);
      break;
  }
  InputPort port(line);
  loader::TransmitRequest(link, view, &port);
  link.busy = true;
  for (int tick = 0; tick < 200 && link.awaiting; ++tick) {
    loader::ReceiveReply(link, view, &port);
    if (link.rx_count > link.expected_length) std::abort();
    if (link.reply_ready) loader::DispatchReply(state, view);
  }
  if (link.current_node > 15 || link.link_node > 15) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  if (data[0] < 128) {
    ParseFile(rest);
  } else {
    ReceiveReplies(data[0], rest);
  }
  return 0;
}
