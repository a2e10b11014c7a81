/*
 * Fills two tables held in core, each cleared first so that a rebuild leaves nothing of the last
 * one. Grid entries go from Munsell notation through XYZ to Lab. Locus points go from LocusShares
 * through a formula and its simulated reflectance spectrum to Lab. The Munsell tables are loaded
 * before the first conversion.
 */
#include "gui/images/munsell_space.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "core/colour/cielab.h"
#include "core/colour/colour_types.h"
#include "core/colour/munsell_tables.h"
#include "core/colour/tristimulus.h"
#include "core/data/formula_types.h"
#include "core/data/settings_block.h"
#include "core/data/state/munsell_space_state.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/solid_model.h"

namespace gui::images {

void BuildMunsellLabGrid() {
  core::LoadMunsellTables();
  std::memset(core::MunsellLabGrid, 0, sizeof core::MunsellLabGrid);
  for (int v = 0; v <= 10; ++v)
    for (int h = 0; h < 40; ++h)
      for (int c = 0; c < 30; ++c) {
        // Hue advances by 2.5 a step, so h = 10 is hue 25 and h = 39 is 97.5; value and chroma
        // equal their indices.
        core::ColourTriple hvc = {2.5 * h, static_cast<double>(v), static_cast<double>(c)};
        core::ColourTriple xyz = {};
        float* out = core::MunsellLabGrid[v][h][c];
        if (core::ConvertXYZMunsell(xyz, hvc, core::kMunsellIlluminantD65, 0, 1) != 0) {
          // A first component of -1 marks a notation that does not convert; the other two stay 0.
          out[0] = -1;
          continue;
        }
        core::ColourTriple lab;
        core::XYZToLab(xyz, lab, core::kIlluminantD65, core::kObserver10);
        for (int k = 0; k < 3; ++k) out[k] = static_cast<float>(lab[k]);
      }
}

// Point 5 has 100 x 0.2^2 = 4 colorant and 96 TiO2; point 26 has 100 x 0.96^4 = 84.93 black.
// Points 25 and 50 are both colorant alone.
void LocusShares(int s, double& colorant, double& black, double& tio2) {
  if (s <= 25) {
    colorant = 100 * std::pow(s / 25.0, 2);
    black = 0;
    tio2 = 100 - colorant;
  } else {
    black = 100 * std::pow((50 - s) / 25.0, 4);
    colorant = 100 - black;
    tio2 = 0;
  }
}

int BuildColorantLoci() {
  std::memset(core::ColorantLoci, 0, sizeof core::ColorantLoci);
  core::GroupedFormula f;
  for (int k = 0; k < core::kGroupedSlots; ++k) {
    f.Ids[k] = -1;
    f.Amounts[k] = 0;
  }
  f.Ids[1] = core::StdBlackIndex;
  f.Ids[core::kFlopSlot0] = core::StdTiO2Index;
  // Fewer than four geometries: the last one measured stands in for the fourth.
  const int geometry = std::clamp<int>(core::MeasureConditions.GeometryCount - 1, 0, 3);
  static core::AngleSpectra result;
  int slot = 0;
  for (int n = 0; n < core::kColorantSlots; ++n) {
    // Skipped colorants take no slot, so slot numbers are not colorant numbers.
    if (core::ClLevelSpectraW[n][0][0][0] == 0) continue;
    f.Ids[0] = n;
    for (int s = 0; s <= 50; ++s) {
      LocusShares(s, f.Amounts[0], f.Amounts[1], f.Amounts[core::kFlopSlot0]);
      result = {};
      engine::SimulateSolidReflectance(engine::GroupsOf(f), result, core::StdSubstrateSpectraW);
      const auto& curve = result[static_cast<std::size_t>(geometry)];
      const core::ColourTriple lab = core::SpectrumToLab(std::span<const double>(curve.data(), curve.size()));
      for (int k = 0; k < 3; ++k) core::ColorantLoci[slot][s][k] = static_cast<float>(lab[k]);
    }
    ++slot;
  }
  return slot;
}

}  // namespace gui::images
