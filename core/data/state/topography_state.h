#pragma once
// The topography viewer's words, kept for the program run; the opening sets them again.
// User-interface thread.

#include <cstdint>

namespace core {

extern std::int32_t Image3ViewMode;
extern std::int32_t Image3SlotLoaded[4];
extern std::int32_t Image3GraphKind;
extern std::int32_t Image3Illuminant;
extern std::int32_t Image3Zoom;
extern std::int32_t Image3LSLevel;
extern std::int32_t Image3PanX, Image3PanY;

}  // namespace core
