#pragma once
// The Option page's chart C: the texture difference from a target texture over a grid of
// samples ±10 in sparkle area and sparkle intensity at one graininess offset, as a surface
// and a colour map. The flop value moves the target along Sa against Si; the section value
// sets the graininess offset.

#include "gui/graphs/surface_map.h"

namespace gui::tolerance {

struct TextureChartInput {
  float flop = 0;      // -1..1
  float section = 50;  // the graininess offset is (section - 50) / 10
  bool log_scale = false;
};

struct TextureChartTarget {
  double sa, si, g, dg;
};
TextureChartTarget TextureChartTargetOf(const TextureChartInput& in);

// grid[r][c]: rows ΔSi, columns ΔSa, -10 to +10 in steps of 0.5; the difference itself, or
// log10 of it + 1 (0 at 0.1 or less).
void ComputeTextureDifferenceGrid(const TextureChartInput& in, graphs::SurfaceGrid& grid);

graphs::SurfaceMapChart TextureDifferenceChart(const TextureChartInput& in, const graphs::SurfaceGrid& grid);

}  // namespace gui::tolerance
