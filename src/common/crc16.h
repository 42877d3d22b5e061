// CRC-16/MODBUS: reflected polynomial 0xA001, initial value 0xFFFF, stored
// low byte first. Every message of the panel's serial link carries it, in
// both directions, and so does every request of the firmware loader.
#pragma once

#include <cstddef>
#include <cstdint>

namespace common {

std::uint16_t Crc16(const std::uint8_t* data, std::size_t length);

// Computes the CRC over the first `length` bytes and writes it, low byte
// first, at data[length] and data[length + 1]. The buffer must hold
// length + 2 bytes. Returns the new length.
std::size_t Crc16Append(std::uint8_t* data, std::size_t length);

// True when the last two of `length` bytes are the CRC (low byte first) of
// the bytes before them. Fewer than three bytes never check.
bool Crc16Check(const std::uint8_t* data, std::size_t length);

}  // namespace common
