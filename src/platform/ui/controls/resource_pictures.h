// A program's built-in pictures, by resource number. A program registers
// each picture once at start (BMP bytes compiled in, a BMP file shipped
// beside it, or a picture made in code); the first request decodes it and
// every later one gets the same decoded picture. Any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/draw/surface.h"

namespace platform::ui {

// The bytes must outlive the program's use of the number (static data).
void RegisterResourcePicture(int number, std::span<const std::uint8_t> bmp_bytes);
void RegisterResourcePictureFile(int number, std::string bmp_path);
void RegisterResourcePicture(int number, draw::Surface picture);

// The decoded picture, or null when the number is unknown or its BMP does
// not decode (the reason is kept for ResourcePictureError and written to
// stderr once).
std::shared_ptr<const draw::Surface> ResourcePicture(int number);
std::string ResourcePictureError(int number);

// Forgets every registration (tests).
void ClearResourcePictures();

}  // namespace platform::ui
