/*
 * Serialises UTF-16 text in memory; an empty list still yields the two-byte mark.
 */
#include "langgen/utf16_file.h"

namespace langgen {

std::vector<std::uint8_t> EncodeUtf16Lines(const std::vector<std::u16string>& lines) {
  std::vector<std::uint8_t> bytes = {0xFF, 0xFE};
  // Each half of a surrogate pair passes through as its own unit.
  auto put = [&bytes](char16_t u) {
    bytes.push_back(static_cast<std::uint8_t>(u & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(u >> 8));
  };
  for (const std::u16string& line : lines) {
    for (char16_t u : line) put(u);
    put(u'\r');
    put(u'\n');
  }
  return bytes;
}

}  // namespace langgen
