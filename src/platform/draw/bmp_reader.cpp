// Decoding uses SDL2's BMP reader, which covers every variant the panel's
// picture files use (1 to 32 bits per pixel, bit fields, RLE4 and RLE8,
// both row orders, core and later headers). The header is checked here
// first, so that a forged size or a truncated file is refused before SDL
// allocates anything for it.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/byte_order.h"
#include "platform/draw/bitmap.h"

namespace platform::draw {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
// The later header sizes: BITMAPINFOHEADER, its two bit-field extensions,
// and the version 4 and 5 headers.
constexpr std::uint32_t kInfoHeaderSizes[] = {40, 52, 56, 108, 124};

enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

bool Fail(std::string* error, const char* reason) {
  if (error != nullptr) *error = reason;
  return false;
}

// The checks SDL is not trusted with: lengths, sizes and the combinations
// of depth and compression.
bool CheckHeader(std::span<const std::uint8_t> b, std::string* error) {
  using platform::ReadLe16;
  using platform::ReadLe32;
  if (b.size() < kFileHeaderSize + 4) return Fail(error, "file too short for a BMP header");
  if (b[0] != 'B' || b[1] != 'M') return Fail(error, "not a BMP file");
  const std::uint32_t data_offset = ReadLe32(&b[10]);
  const std::uint32_t header_size = ReadLe32(&b[14]);
  bool known = header_size == kCoreHeaderSize;
  for (std::uint32_t size : kInfoHeaderSizes) known = known || header_size == size;
  if (!known) return Fail(error, "unsupported BMP header");
  if (b.size() < kFileHeaderSize + header_size) return Fail(error, "truncated BMP header");

  std::int64_t width = 0, height = 0;
  unsigned bpp = 0;
  std::uint32_t compression = kRgb;
  if (header_size == kCoreHeaderSize) {
    width = ReadLe16(&b[18]);
    height = ReadLe16(&b[20]);
    bpp = ReadLe16(&b[24]);
  } else {
    width = static_cast<std::int32_t>(ReadLe32(&b[18]));
    height = static_cast<std::int32_t>(ReadLe32(&b[22]));
    bpp = ReadLe16(&b[28]);
    compression = ReadLe32(&b[30]);
  }
  if (width <= 0 || height == 0) return Fail(error, "BMP with no pixels");
  const std::int64_t rows = std::llabs(height);
  if (width > kMaxBitmapSide || rows > kMaxBitmapSide) return Fail(error, "BMP too large");

  switch (compression) {
    case kRgb:
      if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
        return Fail(error, "unsupported BMP colour depth");
      }
      break;
    case kRle8:
    case kRle4:
      if (bpp != (compression == kRle8 ? 8u : 4u)) return Fail(error, "bad BMP RLE depth");
      if (height < 0) return Fail(error, "top-down BMP cannot be RLE");
      break;
    case kBitFields:
      if (bpp != 16 && bpp != 32) return Fail(error, "bad BMP bit-field depth");
      break;
    default:
      return Fail(error, "unsupported BMP compression");
  }

  // Palette pictures: no more colours than the depth can index, and the
  // palette inside the file, ahead of the pixels.
  if (bpp <= 8) {
    const std::uint32_t max_colours = 1u << bpp;
    std::uint32_t colours = max_colours;
    std::uint32_t entry_size = 3;
    if (header_size != kCoreHeaderSize) {
      entry_size = 4;
      const std::uint32_t used = ReadLe32(&b[46]);
      if (used > max_colours) return Fail(error, "BMP palette larger than its depth allows");
      if (used != 0) colours = used;
    }
    if (kFileHeaderSize + header_size + std::uint64_t{colours} * entry_size > data_offset) {
      return Fail(error, "BMP palette overlaps the pixel data");
    }
  }
  if (data_offset < kFileHeaderSize + header_size || data_offset >= b.size()) {
    return Fail(error, "BMP pixel data outside the file");
  }
  if (compression == kRgb || compression == kBitFields) {
    const std::int64_t stride = (width * bpp + 31) / 32 * 4;
    if (stride * rows > static_cast<std::int64_t>(b.size() - data_offset)) {
      return Fail(error, "truncated BMP pixel data");
    }
  }
  return true;
}

// SDL keeps its error text per thread and frees it only for threads it
// made itself; a GUI thread of ours that decodes a picture would leave it
// behind when it ends. The first decode on a thread arranges its release.
struct SdlThreadData {
  ~SdlThreadData() { SDL_TLSCleanup(); }
};

}  // namespace

std::optional<Surface> DecodeBmp(std::span<const std::uint8_t> bytes, std::string* error) {
  thread_local SdlThreadData release_at_thread_end;
  (void)release_at_thread_end;
  if (!CheckHeader(bytes, error)) return std::nullopt;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) {
    Fail(error, "out of memory");
    return std::nullopt;
  }
  SDL_Surface* loaded = SDL_LoadBMP_RW(rw, /*freesrc=*/1);
  if (loaded == nullptr) {
    if (error != nullptr) *error = std::string("bad BMP: ") + SDL_GetError();
    return std::nullopt;
  }
  SDL_Surface* xrgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_XRGB8888, 0);
  SDL_FreeSurface(loaded);
  if (xrgb == nullptr) {
    if (error != nullptr) *error = std::string("BMP conversion failed: ") + SDL_GetError();
    return std::nullopt;
  }
  Surface surface(xrgb->w, xrgb->h);
  SDL_LockSurface(xrgb);
  for (int y = 0; y < xrgb->h; ++y) {
    const auto* src =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(xrgb->pixels) +
                                               static_cast<std::ptrdiff_t>(y) * xrgb->pitch);
    Pixel* dst = surface.Row(y);
    for (int x = 0; x < xrgb->w; ++x) dst[x] = src[x] & 0x00FFFFFFu;
  }
  SDL_UnlockSurface(xrgb);
  SDL_FreeSurface(xrgb);
  return surface;
}

std::optional<Surface> LoadBmpFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Fail(error, "cannot open the file");
    return std::nullopt;
  }
  // Read no more than the largest picture accepted could need, so a huge
  // file on a flash drive cannot exhaust memory.
  constexpr std::size_t kMaxFileSize =
      kFileHeaderSize + 1024 + static_cast<std::size_t>(kMaxBitmapSide) * kMaxBitmapSide * 4;
  std::vector<std::uint8_t> bytes;
  char chunk[65536];
  while (in && bytes.size() <= kMaxFileSize) {
    in.read(chunk, sizeof chunk);
    bytes.insert(bytes.end(), chunk, chunk + in.gcount());
  }
  if (in.bad()) {
    Fail(error, "read error");
    return std::nullopt;
  }
  return DecodeBmp(bytes, error);
}

}  // namespace platform::draw
