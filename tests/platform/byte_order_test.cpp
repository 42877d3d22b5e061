/*
 * Checks that 16- and 32-bit values survive writing and reading, and that the two byte orders
 * mirror each other.
 */
#include "platform/byte_order.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace platform {
namespace {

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
}  // namespace platform
