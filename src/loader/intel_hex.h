// Intel HEX firmware files turned into a node's flash image. A node erased
// with nothing good to write is a dead dryer, so a file is checked whole
// (every record's checksum, an end record, every byte inside the image)
// before anything is sent for its node.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace loader {

// A node's flash memory: 512 KiB.
inline constexpr std::size_t kImageSize = 524288;
// A HEX text holds about 2.8 characters per image byte with 16-byte records;
// eight times the image leaves room for short records and long line ends
// while a runaway file is still refused before it fills the memory.
inline constexpr std::size_t kMaxHexFileBytes = 8 * kImageSize;

struct FlashImage {
  // kImageSize bytes, 0xFF where the file put nothing.
  std::vector<std::uint8_t> bytes;
  // One past the highest byte written; never 0 for a parsed file.
  std::size_t end = 0;
};

struct HexResult {
  bool ok = false;
  FlashImage image;
  // Why the file was refused, with its line number ("line 12: checksum
  // 0x3C, expected 0x3D").
  std::string error;
};

// Parses the whole text. Records start with ':' and may be separated by any
// white space; hex digits of either case. Type 00 data lands at its address
// plus the offset of the last type-04 record, whose value v puts the linear
// address ((v & 0xF) - 1) * 65536 at image offset 0 (the nodes' flash is
// mapped from 64 KiB up); other record types are checked and skipped. Text
// after the end record is ignored.
HexResult ParseIntelHex(std::span<const std::uint8_t> text);

}  // namespace loader
