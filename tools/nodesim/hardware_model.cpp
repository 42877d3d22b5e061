/*
 * Shows and edits the dryer's setup bytes directly in the data image. The table kKeys drives both
 * directions: HardwareCommand looks up a key there, checks the range and stores one byte, and
 * Describe prints the same keys followed by further read-only settings. The model reads codes such
 * as the fan count from that image, so an accepted change reaches a running simulation.
 */
#include "nodesim/hardware_model.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "link/status_frame.h"
#include "nodesim/scenario.h"

namespace nodesim {

namespace f = dryer_link;

namespace {

// Packs to 0xA4: bit 7, a 4 shifted up by three bits, and a 4 in the low bits.
constexpr std::uint8_t kManagerDefault = 0x80 | (4 << 3) | 4;  // on, 90 min, 10 degrees
constexpr int kSwitchByte = 183;

struct Key {
  std::string_view name;
  int offset;
  // A limit of 255 also makes Describe print the value in hex instead of decimal.
  int most;  // the largest value the dryer knows
};

constexpr std::array<Key, 7> kKeys = {{
    {"fans", f::kFhCountCode.offset, 4},
    {"modules", f::kModuleCountCode.offset, 2},
    {"fuel", f::kFuelCode.offset, 3},
    {"load", f::kLoadSystemCode.offset, 2},
    {"length", f::kDryerLengthCode.offset, 14},
    {"type", f::kDryerTypeSwitches.offset, 255},
    {"switches", kSwitchByte, 255},
}};

std::string Hex(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

std::string Describe(const std::uint8_t* image) {
  std::string line = "ok";
  for (const Key& k : kKeys) {
    line += " " + std::string(k.name) + "=" +
            (k.most == 255 ? Hex(image[k.offset]) : std::to_string(image[k.offset]));
  }
  // Two-byte values, high byte first: 0x00 0x64 reads as 100.
  const int max = (image[206] << 8) | image[207];
  const int min = (image[208] << 8) | image[209];
  line += " inverters=" + std::to_string(image[f::kAutoStartFlags.offset] >> 7);
  line += " sampler=" + std::to_string(image[f::kHwAux.offset] >> 7);
  line += " sensors=" + Hex(image[f::kSetupAux.offset]);
  line += " unload=" + std::to_string(max) + "/" + std::to_string(min);
  line += " manager=" + Hex(image[f::kPlenumManagerMode.offset]);
  line += " batches=" + std::to_string(image[f::kMcValues.At(0)]) + "," +
          std::to_string(image[f::kMcValues.At(1)]);
  return line;
}

}  // namespace

void InitialiseHardware(std::uint8_t* image, int panel_switches) {
  image[kSwitchByte] = static_cast<std::uint8_t>(panel_switches);
  image[f::kPlenumManagerMode.offset] = kManagerDefault;
}

std::string HardwareCommand(std::uint8_t* image, const std::vector<std::string>& words) {
  if (words.size() == 1) return Describe(image);
  if (words.size() != 3) return "error usage: hardware [KEY VALUE]";
  for (const Key& k : kKeys) {
    if (words[1] != k.name) continue;
    long value = 0;
    // The range is checked before the value is narrowed to a byte, and a refused value leaves the
    // image untouched. Values are codes, not quantities: "fans 4" selects six fans.
    if (!ParseNumber(words[2], value) || value < 0 || value > k.most) {
      return "error " + words[1] + " takes 0 to " + std::to_string(k.most);
    }
    image[k.offset] = static_cast<std::uint8_t>(value);
    return Describe(image);
  }
  return "error unknown key \"" + words[1] + "\" (modules fans load fuel length type switches)";
}

}  // namespace nodesim
