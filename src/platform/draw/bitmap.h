// Windows BMP pictures in and out, and PNG out for screenshots.
//
// The reader takes 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed or
// with bit-field masks, RLE8 and RLE4, stored bottom-up or top-down, with
// the core (12-byte) and the later (40-, 52-, 56-, 108- and 124-byte)
// headers. Picture files come from flash drives: every length is checked,
// and a damaged or hostile file yields an error text, never a crash or a
// read past the data.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/draw/surface.h"

namespace platform::draw {

// Pictures larger than this in either direction are refused, so a forged
// header cannot make the reader allocate gigabytes.
inline constexpr int kMaxBitmapSide = 4096;

// Decodes a BMP file held in memory. On failure returns nothing and, when
// `error` is given, stores a short reason there.
std::optional<Surface> DecodeBmp(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

// Reads and decodes the BMP file at `path`.
std::optional<Surface> LoadBmpFile(const std::string& path, std::string* error = nullptr);

// Writes a picture file whole: into a new temporary file beside `path`,
// renamed over it when complete. A failure leaves whatever was at `path` as
// it was, and a symbolic link there is replaced, never followed.
bool WritePictureFile(std::span<const std::uint8_t> bytes, const std::string& path,
                      std::string* error = nullptr);

// The surface as a bottom-up 24-bit BMP file.
std::vector<std::uint8_t> EncodeBmp24(const Surface& surface);
bool SaveBmp24(const Surface& surface, const std::string& path, std::string* error = nullptr);

// The surface as an 8-bit RGB PNG; empty (with `error` set) on failure.
std::vector<std::uint8_t> EncodePng(const Surface& surface, std::string* error = nullptr);
// The surface as an 8-bit RGB PNG file (written as WritePictureFile does).
bool SavePng(const Surface& surface, const std::string& path, std::string* error = nullptr);

}  // namespace platform::draw
