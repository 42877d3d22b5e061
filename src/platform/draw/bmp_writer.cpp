/*
 * Lays out a complete 24-bit BMP in memory and hands the finished bytes to an atomic file
 * replacement. SaveBmp24 chains the two steps; WritePictureFile does not look at the bytes, so it
 * serves other picture formats too.
 */
#include "platform/atomic_file.h"
#include "platform/byte_order.h"
#include "platform/draw/bitmap.h"

namespace platform::draw {

std::vector<std::uint8_t> EncodeBmp24(const Surface& surface) {
  const int width = surface.Width(), height = surface.Height();
  // BMP rows are padded to a multiple of four bytes: width 5 needs 15 bytes and takes 16. The
  // zero-filled buffer supplies the padding and the header fields not written below, such as
  // compression 0.
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  const std::size_t data_offset = 14 + 40;
  std::vector<std::uint8_t> out(data_offset + stride * height, 0);
  std::uint8_t* p = out.data();
  p[0] = 'B';
  p[1] = 'M';
  platform::WriteLe32(p + 2, static_cast<std::uint32_t>(out.size()));
  platform::WriteLe32(p + 10, static_cast<std::uint32_t>(data_offset));
  platform::WriteLe32(p + 14, 40);
  platform::WriteLe32(p + 18, static_cast<std::uint32_t>(width));
  platform::WriteLe32(p + 22, static_cast<std::uint32_t>(height));  // positive: bottom-up
  platform::WriteLe16(p + 26, 1);                                   // planes
  platform::WriteLe16(p + 28, 24);
  platform::WriteLe32(p + 34, static_cast<std::uint32_t>(stride * height));
  platform::WriteLe32(p + 38, 2835);  // 72 dpi
  platform::WriteLe32(p + 42, 2835);
  for (int y = 0; y < height; ++y) {
    // Surface row 0 is the top one and goes last in the file: with height 3 it lands in file row
    // 2.
    std::uint8_t* row = p + data_offset + stride * (height - 1 - y);
    const Pixel* src = surface.Row(y);
    for (int x = 0; x < width; ++x) {
      // BMP stores blue, green, red: pixel 0x00112233 becomes the bytes 33 22 11.
      row[3 * x] = static_cast<std::uint8_t>(src[x]);
      row[3 * x + 1] = static_cast<std::uint8_t>(src[x] >> 8);
      row[3 * x + 2] = static_cast<std::uint8_t>(src[x] >> 16);
    }
  }
  return out;
}

bool WritePictureFile(std::span<const std::uint8_t> bytes, const std::string& path,
                      std::string* error) {
  const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const Status written = ReplaceFileAtomically(path, content);
  if (written) return true;
  if (error != nullptr) *error = "cannot write " + written.message();
  return false;
}

bool SaveBmp24(const Surface& surface, const std::string& path, std::string* error) {
  const std::vector<std::uint8_t> bytes = EncodeBmp24(surface);
  return WritePictureFile(bytes, path, error);
}

}  // namespace platform::draw
