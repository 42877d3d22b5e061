// A panel file system of its own for each log test, and files of numbered
// records: record k carries k in its first two bytes (high byte first), so a
// read shows which records came back and in which order.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/panel_fs.h"
#include "support/temp_panel_root.h"

namespace logs_test {

class LogFixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(root_.Ok()); }

  // Writes `records` numbered records of `size` bytes from `first` (plus
  // `extra` stray bytes, a record cut by a power loss) to a new file.
  void WriteRecords(const std::string& path, int records, std::size_t size, int first = 0,
                    std::size_t extra = 0) {
    std::vector<std::uint8_t> bytes;
    for (int k = first; k < first + records; ++k) {
      std::vector<std::uint8_t> r(size, 0);
      r[0] = static_cast<std::uint8_t>(k >> 8);
      r[1] = static_cast<std::uint8_t>(k);
      bytes.insert(bytes.end(), r.begin(), r.end());
    }
    bytes.insert(bytes.end(), extra, 0xEE);
    ASSERT_TRUE(fs_.WriteWholeFile(path, bytes).ok()) << path;
  }

  // The numbers of the records of `size` bytes in `bytes`.
  static std::vector<int> Numbers(std::span<const std::uint8_t> bytes, std::size_t size) {
    std::vector<int> numbers;
    for (std::size_t at = 0; at + size <= bytes.size(); at += size) {
      numbers.push_back(static_cast<std::int16_t>((bytes[at] << 8) | bytes[at + 1]));
    }
    return numbers;
  }

  std::vector<platform::FileInfo> Files(const std::string& pattern) const {
    auto found = fs_.FindFiles(pattern);
    return found ? *found : std::vector<platform::FileInfo>{};
  }

  std::uint64_t SizeOf(const std::string& path) const {
    auto attributes = fs_.GetAttributes(path);
    return attributes ? attributes->size : 0;
  }

  test_support::TempPanelRoot root_{"logs_test"};
  platform::PanelFs fs_{root_.PanelRoot(), root_.Usb()};
};

// A list of consecutive numbers first .. first + count - 1.
inline std::vector<int> Consecutive(int first, int count) {
  std::vector<int> numbers;
  for (int k = first; k < first + count; ++k) numbers.push_back(k);
  return numbers;
}

inline std::vector<int> Joined(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace logs_test
