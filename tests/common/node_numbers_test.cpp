/*
 * Checks the node name tables and the range tests against each other: numbers run from 1 to 15,
 * and a number outside them gives an empty name.
 */
#include "common/node_numbers.h"

#include "gtest/gtest.h"

namespace common {
namespace {

TEST(NodeNumbersTest, NamesByNumberAndNoneOutsideTheNetwork) {
  for (std::size_t i = 0; i < kNodeNames.size(); ++i) {
    EXPECT_EQ(kNodeNames[i].number, i + 1);
  }
  EXPECT_EQ(NodeName(kDisplayIoNode), "Display I/O");
  EXPECT_EQ(NodeName(7), "Fan/Heater #6");
  // Both groups count from 1 again: node 7 is fan/heater 7 - 1 = 6, node 8 is interface 8 - 7 = 1.
  EXPECT_EQ(NodeName(8), "Fan/Heater Interface #1");
  EXPECT_EQ(NodeName(kMainIoNode), "Main I/O");
  EXPECT_EQ(ShutdownNodeName(13), "FAN/HEATER INT #6");
  EXPECT_EQ(ShutdownNodeName(kMoistureControlNode), "MOISTURE CONT");
  for (int n : {0, 16, 255, -1}) {
    EXPECT_EQ(NodeName(n), "") << n;
    EXPECT_EQ(ShutdownNodeName(n), "") << n;
    EXPECT_FALSE(IsNodeNumber(n));
  }
  // Both ends of each range count, 2 to 7 and 8 to 13.
  EXPECT_TRUE(IsFanHeaterNode(2) && IsFanHeaterNode(7));
  EXPECT_FALSE(IsFanHeaterNode(8) || IsFanHeaterNode(1));
  EXPECT_TRUE(IsFanHeaterInterfaceNode(8) && IsFanHeaterInterfaceNode(13));
  EXPECT_FALSE(IsFanHeaterInterfaceNode(7) || IsFanHeaterInterfaceNode(14));
}

}  // namespace
}  // namespace common
