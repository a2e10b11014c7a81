// The bitmap reader on any bytes: it must give nullopt or a picture whose pixels match its size.

#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "platform/gfx/bmp_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto bmp = platform::gfx::DecodeBmp(fuzz::Bytes(data, size));
  if (!bmp) return 0;
  if (bmp->width <= 0 || bmp->height <= 0) std::abort();
  if (bmp->pixels.size() != static_cast<std::size_t>(bmp->width) * static_cast<std::size_t>(bmp->height)) std::abort();
  if (!bmp->has_alpha)
    for (const std::uint32_t p : bmp->pixels)
      if ((p >> 24) != 0xFF) std::abort();
  return 0;
}
