#pragma once
// The ten sparkle and graininess figures of a sample or a prediction.
//
// In memory a TextureValues set is in the order the effect instruments report it: Sg, Si,
// Sa at 15 degrees, then at 45 and 75, then G. The primary-data texture records store
// Sg, Sa, Si per angle; readers and writers of those records map each value by its
// meaning through the constants below, never as a block.

#include <array>

namespace core {

using TextureValues = std::array<float, 10>;

inline constexpr int kTextureSg15 = 0, kTextureSi15 = 1, kTextureSa15 = 2;
inline constexpr int kTextureSg45 = 3, kTextureSi45 = 4, kTextureSa45 = 5;
inline constexpr int kTextureSg75 = 6, kTextureSi75 = 7, kTextureSa75 = 8;
inline constexpr int kTextureG = 9;

// The in-memory position of each value in the order the panels and tables show them:
// Sg, Sa, Si at 15, 45 and 75 degrees, then G.
inline constexpr std::array<int, 10> kTextureShownOrder = {kTextureSg15, kTextureSa15, kTextureSi15, kTextureSg45,
                                                           kTextureSa45, kTextureSi45, kTextureSg75, kTextureSa75,
                                                           kTextureSi75, kTextureG};

// Position in a stored texture record (Sg, Sa, Si per angle, then G) of each in-memory
// position above.
inline constexpr std::array<int, 10> kTextureStoredPosition = {0, 2, 1, 3, 5, 4, 6, 8, 7, 9};

}  // namespace core
