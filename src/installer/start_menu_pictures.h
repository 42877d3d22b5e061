// The start menu's built-in pictures as BMP bytes, drawn by the picture
// generator: the keys 117, 107, 111 and 109 (250 x 60) and the title 123.
#pragma once

#include <cstdint>
#include <span>

namespace installer {

// Empty for a number the program does not carry.
std::span<const std::uint8_t> StartMenuPictureBmp(int number);

}  // namespace installer
