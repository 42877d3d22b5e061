// The warning window's pictures that the program carries itself: the
// connection-lost pair and the warning sign. Their artwork is drawn by the
// picture generator at build time and compiled in as BMP bytes.
#pragma once

#include <cstdint>
#include <span>

namespace warnings {

enum class BuiltInPicture : std::uint8_t {
  kUnpluggedCable,  // 75 x 56, at (30, 40) of the connection-lost scene
  kEmptySocket,     // 75 x 93, at (250, 20)
  kShutdownSign,    // 50 x 46, at (20, 1) of the warning scene
};

// Resource numbers under which the pictures are registered.
inline constexpr int kUnpluggedCablePicture = 231;
inline constexpr int kEmptySocketPicture = 232;
inline constexpr int kShutdownSignPicture = 233;

std::span<const std::uint8_t> BuiltInPictureBmp(BuiltInPicture picture);

// Registers the three as resource pictures (once; any later call does
// nothing).
void RegisterBuiltInPictures();

}  // namespace warnings
