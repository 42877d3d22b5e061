/*
 * Works out the checksum a byte at a time from a 256-entry table built at compile time;
 * Crc16Append and Crc16Check both go through Crc16, so they agree on the value.
 */
#include "common/crc16.h"

#include <array>

namespace common {
namespace {

constexpr std::array<std::uint16_t, 256> MakeTable() {
  std::array<std::uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    std::uint16_t crc = static_cast<std::uint16_t>(i);
    for (int bit = 0; bit < 8; ++bit) {
      // A set low bit is shifted out and the polynomial folded in; entry 1 ends as 0xC0C1.
      crc = (crc & 1u) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001u)
                       : static_cast<std::uint16_t>(crc >> 1);
    }
    table[i] = crc;
  }
  return table;
}

constexpr auto kTable = MakeTable();

}  // namespace

std::uint16_t Crc16(const std::uint8_t* data, std::size_t length) {
  std::uint16_t crc = 0xFFFF;
  for (std::size_t i = 0; i < length; ++i) {
    crc = static_cast<std::uint16_t>((crc >> 8) ^ kTable[(crc ^ data[i]) & 0xFFu]);
  }
  return crc;
}

std::size_t Crc16Append(std::uint8_t* data, std::size_t length) {
  const std::uint16_t crc = Crc16(data, length);
  data[length] = static_cast<std::uint8_t>(crc & 0xFFu);
  data[length + 1] = static_cast<std::uint8_t>(crc >> 8);
  return length + 2;
}

bool Crc16Check(const std::uint8_t* data, std::size_t length) {
  // Also keeps the unsigned length - 2 from wrapping for lengths 0 and 1.
  if (length < 3) return false;
  const std::uint16_t crc = Crc16(data, length - 2);
  return data[length - 2] == (crc & 0xFFu) && data[length - 1] == (crc >> 8);
}

}  // namespace common
