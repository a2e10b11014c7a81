#pragma once
// "Graph 10" and "Graph 11" of the primary-data check (graph numbers 9 and 10) for metallic
// and pearl colorants: the effect colorant let down with the standard black on a 26 x 26 grid
// of amounts, predicted over the white and over the black substrate, as families of curves:
// the seven image bands of the chosen image or, with "BP", the ten texture values, one panel
// per value, upper row over white and lower row over black. Graph 10 runs along the black
// amount (one curve per effect level), graph 11 along the effect amount (one per black
// level). The 1,352 predictions are kept while the colorant, the view kind and the coat type
// stay.

#include <array>
#include <vector>

#include "core/data/texture_values.h"
#include "engine/texture/image_band_values.h"
#include "gui/primarydata/check_panels.h"
#include "platform/gfx/canvas.h"

namespace gui::primarydata {

inline constexpr int kParticleLevels = 26;

struct CheckParticleKey {
  int kind = -1, number = -1, black = -1;
  bool texture = false;  // CheckBPMode
  int coat_type = 0;
  friend bool operator==(const CheckParticleKey&, const CheckParticleKey&) = default;
};
CheckParticleKey CurrentCheckParticleKey();

struct CheckParticleGrid {
  CheckParticleKey key;
  bool present = false;                  // the colorant has a measured first panel
  double effect_max = 0, black_max = 0;  // percent
  // [effect level][black level], over white (0) and black (1).
  std::vector<std::array<engine::ImageBandValues, 2>> bands;
  std::vector<std::array<core::TextureValues, 2>> texture;
  int predictions = 0;
};
void ComputeCheckParticleGrid(const CheckParticleKey& key, CheckParticleGrid& grid);
// The value panel `panel` plots at a grid point: image band `panel` of `image`, or with "BP"
// the texture value the panel is captioned with (Sg, Sa, Si per angle, then G).
double CheckParticleValue(const CheckParticleGrid& grid, int effect_level, int black_level, int side, int panel,
                          int image);
using CheckParticleCache = CheckGridCache<CheckParticleKey, CheckParticleGrid, ComputeCheckParticleGrid>;
void PaintCheckParticleImages(platform::gfx::Canvas& dc, platform::gfx::Size client, CheckParticleCache& cache);

}  // namespace gui::primarydata
