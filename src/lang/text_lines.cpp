#include "lang/text_lines.h"

#include <algorithm>

namespace lang {

std::size_t ParseTextLines(std::span<const std::uint8_t> bytes, std::span<TextEntry> entries,
                           std::size_t max_lines) {
  const std::size_t limit = std::min(max_lines, entries.size());
  // The line buffer only ever needs what an entry keeps: characters past the
  // 150th are dropped, so a file with no line ends cannot overrun it.
  TextEntry line{};
  std::size_t length = 0;
  bool text_ended = false;
  std::size_t stored = 0;
  // A trailing odd byte cannot form a code unit and lies after the last LF
  // anyway.
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const char16_t unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    if (unit == u'\n') {
      if (stored < limit) {
        std::fill(line.begin() + static_cast<std::ptrdiff_t>(length), line.end(), u'\0');
        entries[stored] = line;
        ++stored;
      }
      length = 0;
      text_ended = false;
    } else if (unit == u'\r') {
      text_ended = true;
    } else if (!text_ended && length < kLineChars) {
      line[length++] = unit;
    }
  }
  return stored;
}

}  // namespace lang
