// What the dryer screen tests share: a status snapshot built byte by byte,
// the string ids as texts ("#<id>", so a test sees which text a rule
// chose), and the English texts from the language sources for pictures.
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <string>

#include "screens/frame_reading.h"
#include "screens/status_lines.h"

namespace screens_test {

struct Frame {
  screens::Snapshot s;
  Frame& Set(int offset, int value) {
    s.bytes[offset] = static_cast<std::uint8_t>(value);
    return *this;
  }
  Frame& SetBit(int offset, int bit) { return Set(offset, s.bytes[offset] | (1 << bit)); }
  Frame& Be16(int offset, int value) {
    return Set(offset, value >> 8).Set(offset + 1, value & 0xFF);
  }
  Frame& Le16(int offset, int value) {
    return Set(offset, value & 0xFF).Set(offset + 1, (value >> 8) & 0xFF);
  }
  Frame& Le32(int offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) Set(offset + i, (value >> (8 * i)) & 0xFF);
    return *this;
  }
};

inline std::u16string Id(int id) {
  return screens::Ascii("#" + std::to_string(id));
}
inline const screens::Texts kIds = [](int id) { return Id(id); };

// The English strings as the generator writes them ("id<TAB>text" lines).
inline screens::Texts EnglishTexts() {
  static const std::map<int, std::u16string> table = [] {
    std::map<int, std::u16string> t;
    std::ifstream in(std::string(PANEL_SOURCE_DIR) + "/data/lang/en/strings.txt");
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      const std::size_t tab = line.find('\t');
      if (tab == std::string::npos) continue;
      t[std::stoi(line.substr(0, tab))] = screens::Ascii(line.substr(tab + 1));
    }
    return t;
  }();
  return [](int id) {
    const auto it = table.find(id);
    return it == table.end() ? std::u16string() : it->second;
  };
}

}  // namespace screens_test
