// The line format of the language text files (string files and warnings
// files): UTF-16LE after a two-byte byte-order mark that is skipped unread,
// one text per line, the line's number being its key.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace lang {

// Characters kept of a line; an entry holds them and a terminating zero.
inline constexpr std::size_t kLineChars = 150;
using TextEntry = std::array<char16_t, kLineChars + 1>;

// Parses `bytes` and stores line k (1-based, after the byte-order mark) into
// entries[k-1] while fewer than `max_lines` lines (and no more than the
// entries) have been stored; later lines are read and dropped. Each stored
// entry holds the line's first 150 characters, zero-padded. A CR ends a
// line's text (units up to the LF are dropped); only lines ended by an LF
// count, so text after the last LF is ignored. Entries past the last stored
// line keep what they held. Returns the number of lines stored.
std::size_t ParseTextLines(std::span<const std::uint8_t> bytes, std::span<TextEntry> entries,
                           std::size_t max_lines);

}  // namespace lang
