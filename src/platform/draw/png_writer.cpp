/*
 * Packs a surface's pixels into RGB bytes, has libpng encode them in memory and passes the result
 * on to be written to a file; an empty result stands for failure throughout.
 */
#include <png.h>

#include <string>
#include <vector>

#include "platform/draw/bitmap.h"

namespace platform::draw {

std::vector<std::uint8_t> EncodePng(const Surface& surface, std::string* error) {
  if (surface.IsEmpty()) {
    if (error != nullptr) *error = "empty picture";
    return {};
  }
  std::vector<std::uint8_t> rgb(surface.Pixels().size() * 3);
  std::size_t i = 0;
  for (Pixel p : surface.Pixels()) {
    // The stored pixel 0x00102030 becomes the bytes 10 20 30 (hex), red first.
    rgb[i++] = static_cast<std::uint8_t>(p >> 16);
    rgb[i++] = static_cast<std::uint8_t>(p >> 8);
    rgb[i++] = static_cast<std::uint8_t>(p);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(surface.Width());
  image.height = static_cast<png_uint_32>(surface.Height());
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  std::vector<std::uint8_t> png;
  // This first call only finds the size. The second one fills the buffer and leaves the length
  // written in size, to which the vector is cut at the end.
  if (png_image_write_get_memory_size(image, size, 0, rgb.data(), 0, nullptr) != 0) {
    png.resize(size);
    if (png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr) == 0) {
      png.clear();
    }
  }
  if (png.empty()) {
    if (error != nullptr) *error = std::string("cannot encode PNG: ") + image.message;
    png_image_free(&image);
    return {};
  }
  png.resize(size);
  return png;
}

bool SavePng(const Surface& surface, const std::string& path, std::string* error) {
  const std::vector<std::uint8_t> png = EncodePng(surface, error);
  return !png.empty() && WritePictureFile(png, path, error);
}

}  // namespace platform::draw
