// The auto-start window's button pictures, carried by the program. Their
// artwork is drawn by the picture generator at build time and compiled in
// as BMP bytes.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace autostart {

// INITIATE and EXIT (160 x 47), Grain Select and Moisture Settings
// (120 x 60), the twelve grains (100 x 40), the two CONTINUE (200 x 60).
inline constexpr std::array<int, 18> kBuiltInPictures = {
    572, 574, 575, 576, 578, 579, 580, 581, 582, 583, 584, 585, 586, 587, 588, 589, 592, 593};

// The BMP bytes of picture `number`; empty for a number not in the list.
std::span<const std::uint8_t> BuiltInPictureBmp(int number);

// Registers the pictures under their numbers as resource pictures.
void RegisterBuiltInPictures();

}  // namespace autostart
