/*
 * Parses a command message into items and recognises the fixed idle message. Decoding walks the
 * items into a local list, checking each before its bytes are copied, and hands the list over only
 * when the whole message has passed. After a failure the caller's list is empty and `error` holds
 * the reason.
 */
#include "nodesim/command_decoder.h"

#include <algorithm>

#include "link/status_frame.h"

namespace nodesim {

using dryer_link::kItemHeaderSize;
using dryer_link::kLongestItem;

bool DecodeCommandMessage(std::span<const std::uint8_t> message, std::vector<CommandItem>& items,
                          std::string& error) {
  items.clear();
  std::vector<CommandItem> found;
  // Four bytes are the least: length, count and CRC. The size test comes first so that byte 0
  // exists when it is read.
  if (message.size() < 4 || message[0] != message.size()) {
    error = "length byte does not match the message";
    return false;
  }
  const std::size_t end = message.size() - 2;  // items end where the CRC starts
  const std::size_t count = message[1];
  std::size_t pos = 2;
  while (pos < end) {
    if (end - pos < kItemHeaderSize) {
      error = "item header cut off at byte " + std::to_string(pos);
      return false;
    }
    CommandItem item;
    item.offset = static_cast<std::uint16_t>((message[pos] << 8) | message[pos + 1]);
    item.length = message[pos + 2];
    if (item.length < 1 || item.length > kLongestItem) {
      error = "item at byte " + std::to_string(pos) + " has length " + std::to_string(item.length);
      return false;
    }
    // The header check above keeps this unsigned subtraction from wrapping.
    if (end - pos - kItemHeaderSize < item.length) {
      error = "item data cut off at byte " + std::to_string(pos);
      return false;
    }
    // The sum is taken as int, so an offset near 65535 cannot wrap to a small one.
    if (item.offset + item.length > dryer_link::kFrameDataSize) {
      error = "item writes past the frame data (offset " + std::to_string(item.offset) + ", " +
              std::to_string(item.length) + " bytes)";
      return false;
    }
    std::copy_n(message.begin() + static_cast<std::ptrdiff_t>(pos + kItemHeaderSize), item.length,
                item.data.begin());
    found.push_back(item);
    pos += kItemHeaderSize + item.length;
  }
  if (found.empty()) {
    error = "no items";
    return false;
  }
  if (found.size() != count) {
    error = "item count says " + std::to_string(count) + ", message holds " +
            std::to_string(found.size());
    return false;
  }
  items.swap(found);
  return true;
}

bool IsWellFormedIdle(std::span<const std::uint8_t> message) {
  const auto& idle = dryer_link::kIdleMessage;
  // Sizes are compared first so that the comparison never reads past a short message; the two CRC
  // bytes are left out.
  return message.size() == idle.size() && std::equal(idle.begin(), idle.end() - 2, message.begin());
}

}  // namespace nodesim
