/*
 * Checks memory figures in two ways: fixed text is parsed, where a missing field or a missing
 * number must give no value, and live readings are compared before and after a large allocation.
 */
#include "platform/system_info.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "gtest/gtest.h"

namespace platform {
namespace {

TEST(SystemInfoTest, ParsesKilobyteFieldsIntoSixtyFourBitBytes) {
  const char* meminfo =
      "MemTotal:       16303492 kB\n"
      "MemFree:          512000 kB\n"
      "MemAvailable:   8000000 kB\n"
      "MemAvailableX:  1 kB\n";
  EXPECT_EQ(ParseMeminfoField(meminfo, "MemTotal"), 16303492ull * 1024);
  EXPECT_EQ(ParseMeminfoField(meminfo, "MemAvailable"), 8000000ull * 1024);
  EXPECT_EQ(ParseMeminfoField(meminfo, "SwapTotal"), std::nullopt);
  // Above 4 GiB: a 32-bit figure would wrap.
  EXPECT_EQ(ParseStatusVmSize("Name:\tx\nVmPeak:\t 9 kB\nVmSize:\t 8388608 kB\n"),
            8ull * 1024 * 1024 * 1024);
  EXPECT_EQ(ParseStatusVmSize("VmSize:\t kB\n"), std::nullopt);
}

TEST(SystemInfoTest, VirtualSizeFollowsTheProcess) {
  auto before = ReadMemoryStatus();
  ASSERT_TRUE(before);
  EXPECT_GT(before->available_physical_bytes, 0u);
  EXPECT_LE(before->available_physical_bytes, before->total_physical_bytes);
  // 256 MiB, large enough to stand out from whatever else the process maps between the two
  // readings.
  constexpr std::size_t kBlock = 256u << 20;
  std::unique_ptr<char[]> block(new char[kBlock]);
  std::memset(block.get(), 1, 4096);
  auto after = ReadMemoryStatus();
  ASSERT_TRUE(after);
  // Half the block, 128 MiB, is enough to pass, which leaves room for other memory being released
  // meanwhile.
  EXPECT_GE(after->process_virtual_bytes, before->process_virtual_bytes + kBlock / 2);
}

}  // namespace
}  // namespace platform
