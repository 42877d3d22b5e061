#include "nodesim/variant_model.h"

#include "link/status_frame.h"

namespace nodesim {

namespace f = dryer_link;

namespace {

struct Variant {
  const char* name;
  std::uint8_t module_count_code;
  std::uint8_t fh_count_code;  // 0 = 1, 1 = 2, 2 = 3, 3 = 4, 4 = 6 fan/heaters
  bool bin;
};

// Each with the largest fan count its picture draws, so every fan shows.
constexpr Variant kVariants[] = {
    {"single", 0, 2, false},
    {"two", 1, 3, false},
    {"three", 2, 4, false},
    {"bin", 0, 0, true},
};

}  // namespace

std::string ApplyVariant(const std::string& name, std::uint8_t* image) {
  for (const Variant& v : kVariants) {
    if (name != v.name) continue;
    image[f::kModuleCountCode.offset] = v.module_count_code;
    image[f::kFhCountCode.offset] = v.fh_count_code;
    // The bin is a "QX SERIES" dryer that is not a "PORT" one.
    std::uint8_t switches = image[f::kDryerTypeSwitches.offset];
    switches = static_cast<std::uint8_t>(switches & ~(f::kTypePort | f::kTypeQxSeries));
    if (v.bin) switches |= f::kTypeQxSeries;
    image[f::kDryerTypeSwitches.offset] = switches;
    return std::string("ok variant ") + v.name;
  }
  return std::string("error usage: variant ") + kVariantNames;
}

}  // namespace nodesim
