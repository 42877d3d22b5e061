// Checks a command message and lists its items. A message is applied
// whole or not at all: one bad item makes the node ignore the message.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace nodesim {

struct CommandItem {
  std::uint16_t offset = 0;
  std::uint8_t length = 0;  // 1 to 5
  std::array<std::uint8_t, 5> data{};
};

inline constexpr std::size_t kFrameSize = 331;
inline constexpr std::size_t kFrameDataSize = 329;  // bytes before the CRC

// `message` is a whole command message, CRC included (already checked).
// Returns false and says why in `error` when byte 0 is not the length, the
// item count does not match, an item is cut off, has a length outside 1 to
// 5, or reaches past the frame's data bytes.
bool DecodeCommandMessage(std::span<const std::uint8_t> message, std::vector<CommandItem>& items,
                          std::string& error);

// The idle message is fixed: 07 00 00 00 00 + CRC.
bool IsWellFormedIdle(std::span<const std::uint8_t> message);

}  // namespace nodesim
