// Reading the status copy the way the dryer screens name it: by frame
// offset and bit, in the two byte orders the dryer uses. Every screen here
// paints from one snapshot, so a figure and the flag beside it always come
// from the same frame.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "link/status_copy.h"

namespace screens {

using Snapshot = dryer_link::StatusSnapshot;

inline bool Bit(const Snapshot& s, int offset, int bit) {
  return ((s.Byte(offset) >> bit) & 1) != 0;
}
// High byte first (moistures, grain temperatures, rates).
inline int Be16(const Snapshot& s, int offset) {
  return (s.Byte(offset) << 8) | s.Byte(offset + 1);
}
// Low byte first, signed (temperatures and setpoints in whole degrees F).
inline int Le16Signed(const Snapshot& s, int offset) {
  return static_cast<std::int16_t>(
      static_cast<std::uint16_t>(s.Byte(offset) | (s.Byte(offset + 1) << 8)));
}
inline int Be16Signed(const Snapshot& s, int offset) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(Be16(s, offset)));
}
// The unloaded total in 1/3600 bushel, lowest byte first.
inline std::uint32_t Le32(const Snapshot& s, int offset) {
  return static_cast<std::uint32_t>(s.Byte(offset)) |
         (static_cast<std::uint32_t>(s.Byte(offset + 1)) << 8) |
         (static_cast<std::uint32_t>(s.Byte(offset + 2)) << 16) |
         (static_cast<std::uint32_t>(s.Byte(offset + 3)) << 24);
}

// The moisture-control scheme, bits 0-2 of `mc_state`.
inline int McType(const Snapshot& s) {
  return s.Byte(187) & 0x07;
}
inline bool BatchMode(const Snapshot& s) {
  return s.Byte(8) == 1;
}

// Texts are built from ASCII patterns; the language's own texts come in
// as UTF-16 and are joined to them.
inline std::u16string Ascii(std::string_view text) {
  return {text.begin(), text.end()};
}
// printf into ASCII, widened.
template <typename... Args>
std::u16string Format(const char* pattern, Args... args) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, pattern, args...);
  return Ascii(buffer);
}

}  // namespace screens
