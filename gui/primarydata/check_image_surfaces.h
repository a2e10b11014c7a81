#pragma once
// "Graph 12" of the primary-data check (graph number 13), metallic and pearl colorants only:
// the effect colorant let down with the standard black on a 31 x 31 grid of amounts,
// predicted over the white and over the black substrate, every predicted quantity a wire
// mesh in a 3-D box of its own: the seven image bands of the chosen image, or with "BP" the
// ten texture values with the measured calibration panels marked. The 1,922 predictions
// are kept while the colorant, the range, the view kind and the coat type stay; turning the
// view or choosing another image only draws again.

#include <array>
#include <vector>

#include "core/data/texture_values.h"
#include "engine/texture/image_band_values.h"
#include "gui/primarydata/check_panels.h"
#include "platform/gfx/canvas.h"

namespace gui::primarydata {

inline constexpr int kSurfaceSteps = 31;

struct CheckSurfaceKey {
  int kind = -1, number = -1;
  int ratio_step = 0;
  bool texture = false;  // CheckBPMode
  int coat_type = 0;
  friend bool operator==(const CheckSurfaceKey&, const CheckSurfaceKey&) = default;
};
CheckSurfaceKey CurrentCheckSurfaceKey();

struct CheckSurfaceGrid {
  CheckSurfaceKey key;
  double effect_range = 0, black_range = 0, factor = 1;  // A, K, F
  // [effect step][black step], over white (0) and black (1); skipped cells stay 0.
  std::vector<std::array<engine::ImageBandValues, 2>> bands;
  std::vector<std::array<core::TextureValues, 2>> texture;
  int predictions = 0;
  const engine::ImageBandValues& Bands(int i, int j, int side) const {
    return bands[static_cast<std::size_t>(i * kSurfaceSteps + j)][static_cast<std::size_t>(side)];
  }
  const core::TextureValues& Texture(int i, int j, int side) const {
    return texture[static_cast<std::size_t>(i * kSurfaceSteps + j)][static_cast<std::size_t>(side)];
  }
};
void ComputeCheckSurfaceGrid(const CheckSurfaceKey& key, CheckSurfaceGrid& grid);
// Quantity q of the cell: band q of image `image`, or the texture value captioned as graph q
// (Sg, Sa, Si per angle, then G), wherever it is kept in memory.
double CheckSurfaceValue(const CheckSurfaceGrid& grid, int i, int j, int side, int q, int image);
using CheckSurfaceCache = CheckGridCache<CheckSurfaceKey, CheckSurfaceGrid, ComputeCheckSurfaceGrid>;

// Paints the graph off the screen and copies it to `dc` at (0, 0); nothing for another kind.
void PaintCheckImageSurfaces(platform::gfx::Canvas& dc, platform::gfx::Size client, CheckSurfaceCache& cache);

}  // namespace gui::primarydata
