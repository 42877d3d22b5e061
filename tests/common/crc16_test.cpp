#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "common/byte_order.h"
#include "common/crc16.h"

namespace common {
namespace {

TEST(Crc16, CheckValueOverDigits) {
  const char* digits = "123456789";
  EXPECT_EQ(Crc16(reinterpret_cast<const std::uint8_t*>(digits), 9), 0x4B37);
}

TEST(Crc16, AppendStoresLowByteFirstAndChecks) {
  std::array<std::uint8_t, 7> msg{0x07, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(Crc16Append(msg.data(), 5), 7u);
  // The idle message of the panel link.
  EXPECT_EQ(msg, (std::array<std::uint8_t, 7>{0x07, 0x00, 0x00, 0x00, 0x00, 0x91, 0xC0}));
  EXPECT_TRUE(Crc16Check(msg.data(), msg.size()));
  std::swap(msg[5], msg[6]);
  EXPECT_FALSE(Crc16Check(msg.data(), msg.size())) << "a swapped CRC must not check";
  EXPECT_FALSE(Crc16Check(msg.data(), 2));
}

TEST(ByteOrder, BothOrdersRoundTrip) {
  std::uint8_t b[4] = {};
  WriteLe16(b, 0xFFFF);
  EXPECT_EQ(static_cast<std::int16_t>(ReadLe16(b)), -1);
  WriteBe16(b, 0x1234);
  EXPECT_EQ(b[0], 0x12);
  EXPECT_EQ(ReadBe16(b), 0x1234);
  EXPECT_EQ(ReadLe16(b), 0x3412);
  WriteLe32(b, 0xA1B2C3D4u);
  EXPECT_EQ(ReadLe32(b), 0xA1B2C3D4u);
}

}  // namespace
}  // namespace common
