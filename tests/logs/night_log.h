// Log files of a fixed night for the pictures of the log screens.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace logs_test {

// One 18-byte record of a night that starts at 20:00 on 16 November, one
// record every `seconds`: plenum-fed dryer temperature near 180 F, grain
// warming from 60 F in and cooling out, moisture falling from 22 % in to
// 15.5 % out, the meter rolls following the moisture.
inline std::vector<std::uint8_t> NightRecord(int k, int seconds) {
  const double t = k * seconds / 3600.0;  // hours
  const auto word = [](int v) {
    return std::vector<std::uint8_t>{static_cast<std::uint8_t>((v >> 8) & 0xFF),
                                     static_cast<std::uint8_t>(v & 0xFF)};
  };
  const int dryer = static_cast<int>(180 + 6 * std::sin(t * 3.0) - 30 * std::exp(-t * 2));
  const int grain_in = static_cast<int>(600 + 40 * std::sin(t * 0.8));
  const int moist_in = static_cast<int>(220 + 15 * std::sin(t * 0.6 + 1));
  const int grain_out = static_cast<int>(950 + 50 * std::sin(t * 1.3));
  const int moist_out = static_cast<int>(155 + 10 * std::sin(t * 1.1 + 2));
  const int rolls = static_cast<int>(55 + 15 * std::sin(t * 0.9));
  std::vector<std::uint8_t> r;
  for (int v : {dryer, grain_in, moist_in, grain_out, moist_out}) {
    const auto w = word(v);
    r.insert(r.end(), w.begin(), w.end());
  }
  const int clock = 20 * 3600 + k * seconds;
  const int day = 16 + clock / 86400;
  r.insert(r.end(),
           {0, static_cast<std::uint8_t>(rolls), 0, static_cast<std::uint8_t>(clock / 3600 % 24),
            static_cast<std::uint8_t>(clock / 60 % 60), static_cast<std::uint8_t>(clock % 60), 11,
            static_cast<std::uint8_t>(day)});
  return r;
}

inline void WriteNightLog(const std::string& path, int records, int seconds) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  for (int k = 0; k < records; ++k) {
    const auto r = NightRecord(k, seconds);
    out.write(reinterpret_cast<const char*>(r.data()), static_cast<std::streamsize>(r.size()));
  }
}

}  // namespace logs_test
