/*
 * Pins the CRC-16 to its published MODBUS check value, then appends a CRC to a message and checks
 * it whole, byte-swapped and too short.
 */
#include "common/crc16.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace common {
namespace {

TEST(Crc16, CheckValueOverDigits) {
  const char* digits = "123456789";
  EXPECT_EQ(Crc16(reinterpret_cast<const std::uint8_t*>(digits), 9), 0x4B37);
}

TEST(Crc16, AppendStoresLowByteFirstAndChecks) {
  // Five bytes are payload; the last two start as zero and receive the CRC.
  std::array<std::uint8_t, 7> msg{0x07, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(Crc16Append(msg.data(), 5), 7u);
  // The idle message of the panel link.
  EXPECT_EQ(msg, (std::array<std::uint8_t, 7>{0x07, 0x00, 0x00, 0x00, 0x00, 0x91, 0xC0}));
  EXPECT_TRUE(Crc16Check(msg.data(), msg.size()));
  std::swap(msg[5], msg[6]);
  EXPECT_FALSE(Crc16Check(msg.data(), msg.size())) << "a swapped CRC must not check";
  EXPECT_FALSE(Crc16Check(msg.data(), 2));
}

}  // namespace
}  // namespace common
