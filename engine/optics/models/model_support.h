#pragma once
// What the reflectance models share: the colorant groups of a formula with their effective
// amounts, the background rule, and the level search of the flop-control coefficients.

#include <cstdint>

#include "core/data/spectra.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/optics/conditioned_readings.h"
#include "engine/optics/grouped_formula.h"

namespace engine::detail {

inline constexpr int kGroupEntries = 15;

// A group with its effective amounts: `present` for entries with a usable id, `amount`
// the effective amount (0 for empty entries and those beyond the count), and `list_end`
// the first empty entry (the layer lists of the kernels end there).
struct EffectiveGroup {
  int count = 0;
  int list_end = 0;
  bool present[kGroupEntries] = {};
  int id[kGroupEntries] = {};
  double amount[kGroupEntries] = {};
  double sum = 0.0;
};

// Effective amounts of one group of `category`: the formula amount, times the colorant's
// amount factor unless a base-data calculation runs (or always, with apply_factors_always),
// times 100 / contents ratio when that is given.
void MakeEffectiveGroup(const ColorantGroup& group, int category, bool apply_factors_always, EffectiveGroup* out);

// Re-weights the absorption amounts toward equal shares (0.5 s^0.7 + 0.5 s, normalised);
// their sum stays what it was.
void ReweightAbsorption(EffectiveGroup* absorption);

// The background of a prediction: the substrate, or the white calibration substrate when
// the substrate's entry [0][0] is exactly 0.
inline const core::AngleSpectra& PredictionBackground(const core::AngleSpectra& substrate) {
  return substrate[0][0] == 0.0 ? ConditionedStdSubstrateSpectraW() : substrate;
}

// The segment (level, fraction) of the seven flop-control levels `conc` at concentration c:
// the bracketing levels, the last segment extended above the highest present level and
// the first below level 0 (a concentration below a non-zero level 0 has no bracket, and the
// segment of levels 5 and 6 is not defined for a colorant with fewer levels). False for a
// colorant whose level 1 is absent (it has no segment).
bool FlopLevelSegment(const double conc[7], double c, int* level, double* fraction);

// Level 1 over level 0 of a flop-control colorant's seven-level panel, over white (side 0)
// or black (side 1); a colorant without a level-0 reading there is neutral (1).
inline double SevenLevelPanelRatio(int colorant, int side, int g, int b) {
  const core::AngleSpectra* panels =
      side == 0 ? ConditionedFfStepSpectraW()[colorant] : ConditionedFfStepSpectraB()[colorant];
  const double level0 = panels[0][g][b];
  return level0 != 0.0 ? panels[1][g][b] / level0 : 1.0;
}

// Fills the fifteen slots of a slot formula from the groups of a grouped formula, in the
// order the calls come, skipping empty ids; a sixteenth entry is dropped.
struct SlotAppender {
  std::int16_t* ids;
  double* amounts;
  std::uint8_t* layers;
  std::uint8_t* classes;
  int slot = 0;

  void Add(const ColorantGroup& group, int first, int last, int layer, int colorant_class) {
    for (int i = first; i <= last; ++i) {
      if (group.ids[i] == -1 || slot >= 15) continue;
      ids[slot] = static_cast<std::int16_t>(group.ids[i]);
      amounts[slot] = group.amounts[i];
      layers[slot] = static_cast<std::uint8_t>(layer);
      classes[slot] = static_cast<std::uint8_t>(colorant_class);
      ++slot;
    }
  }
};

}  // namespace engine::detail
