// Checks a command message and lists its items. A message is applied
// whole or not at all: one bad item makes the node ignore the message.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "link/command_items.h"

namespace nodesim {

// One item as it arrived (the link's table describes the items the panel
// may send; the node takes whatever is well-formed).
struct CommandItem {
  std::uint16_t offset = 0;
  std::uint8_t length = 0;  // 1 to kLongestItem
  std::array<std::uint8_t, dryer_link::kLongestItem> data{};
};

// `message` is a whole command message, CRC included (already checked).
// Returns false and says why in `error` when byte 0 is not the length, the
// item count does not match, an item is cut off, has a length outside 1 to
// kLongestItem, or reaches past the frame's data bytes.
bool DecodeCommandMessage(std::span<const std::uint8_t> message, std::vector<CommandItem>& items,
                          std::string& error);

// The idle message is fixed (the link's `kIdleMessage`); its CRC is checked
// already.
bool IsWellFormedIdle(std::span<const std::uint8_t> message);

}  // namespace nodesim
