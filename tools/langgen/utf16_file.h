// Writing the language folder's text files: UTF-8 sources turned into
// UTF-16LE with a byte-order mark and CR LF line ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace langgen {

// FF FE, then every line followed by CR LF, little-endian.
std::vector<std::uint8_t> EncodeUtf16Lines(const std::vector<std::u16string>& lines);

}  // namespace langgen
