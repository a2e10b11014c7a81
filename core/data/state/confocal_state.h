#pragma once
// Program-wide words of the confocal microscope viewer. User-interface thread.

#include <cstdint>

namespace core {

extern std::int32_t ConfocalViewMode;         // 0..8, the display shown
extern std::int32_t ConfocalImageLoaded[13];  // 0..4 the optics, laser, optics-and-laser, height, scanner images

}  // namespace core
