// Picture files arrive from flash drives: whatever the bytes, decoding must
// end in a picture of sane size or an error, never a crash or an over-read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/draw/bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto surface = platform::draw::DecodeBmp(std::span(data, size), &error);
  if (surface) {
    if (surface->Width() <= 0 || surface->Height() <= 0 ||
        surface->Width() > platform::draw::kMaxBitmapSide ||
        surface->Height() > platform::draw::kMaxBitmapSide) {
      std::abort();
    }
    // Touch every pixel so a short buffer shows up under the sanitizer.
    std::uint32_t sum = 0;
    for (platform::draw::Pixel p : surface->Pixels()) sum += p;
    volatile std::uint32_t sink = sum;
    (void)sink;
  } else if (error.empty()) {
    std::abort();  // a refusal always says why
  }
  return 0;
}
