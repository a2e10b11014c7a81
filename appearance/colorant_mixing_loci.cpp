#include "appearance/colorant_mixing_loci.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

#include "core/colour/cielab.h"
#include "core/colour/colour_types.h"
#include "core/colour/flop_match_score.h"
#include "core/colour/tristimulus.h"
#include "core/data/colorant_presence.h"
#include "core/data/formula_types.h"
#include "core/data/settings_block.h"
#include "core/data/state/colorant_mixing_loci.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/two_coat_model.h"
#include "engine/optics/optical_tables.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/image_band_values.h"

namespace appearance {

namespace {

constexpr int kLastStep = core::kMixingLocusSteps - 1;

bool IsColorant(std::int32_t id) { return id >= 0 && id < core::kColorantSlots; }

using core::ColorantHasImageData;
using core::ColorantUsable;

// The full amount of an absorption colorant: four times its top calibration amount, at most
// 100, unless its relative-amount basis names the amount that counts as 100 %.
double AbsorptionFullAmount(int r) {
  if (const double basis = core::ColorantSubConc[core::kAbsorption][r]; basis != 0.0) return basis;
  const double* conc = core::ClLevelConc[r];
  return std::min(4.0 * (conc[2] != 0.0 ? conc[2] : conc[1]), 100.0);
}

// The full amount of a metallic or pearl colorant: its third calibration amount, or its
// relative-amount basis when set.
double EffectFullAmount(int category, int r) {
  if (const double basis = core::ColorantSubConc[category][r]; basis != 0.0) return basis;
  return core::EffectTables[category - 1].LevelConc[r][2];
}

double LargestFlopLevel(int r) {
  double top = 0.0;
  for (double level : core::FfStepConc[r]) top = std::max(top, level);
  return top;
}

// The formula of a mixture in its stored form: every slot empty until set.
struct Mixture {
  core::GroupedFormula stored{};
  Mixture() {
    std::fill(std::begin(stored.Ids), std::end(stored.Ids), -1);
    std::fill(std::begin(stored.Amounts), std::end(stored.Amounts), 0.0);
  }
  void Set(int slot, std::int32_t id, double amount) { stored.Ids[slot] = id, stored.Amounts[slot] = amount; }
  void Clear(int slot) { Set(slot, -1, 0.0); }
};

// One step: the mixture's colour at every geometry, its flop index and, when the block's
// effect colorant has image data, its first image band.
void RunStep(const Mixture& mixture, const core::AngleSpectra& substrate, bool image_data,
             core::ColorantMixingLocusBlock& block, int r, int k) {
  const engine::GroupedFormula formula = engine::GroupsOf(mixture.stored);
  core::AngleSpectra predicted{};
  engine::SimulateTwoCoatReflectance(formula, predicted, substrate, 0);
  core::ColourTriple labs[core::kMixingLocusGeometries]{};
  const int geometries = engine::OpticsGeometryCount();
  for (int g = 0; g < geometries; ++g) {
    core::ColourTriple xyz{};
    core::SpectrumToXYZ(std::span<const double>(predicted[g]), xyz, core::kIlluminantCurrent, core::kObserverCurrent);
    core::XYZToLab(xyz, labs[g], core::kIlluminantCurrent, core::kObserverCurrent);
    for (int c = 0; c < 3; ++c) block.lab[r][g][c][k] = labs[g][c];
  }
  // FlopIndex picks the instrument's 15, 45 and 110 degree geometries out of the block.
  block.flop[r][k] = core::FlopIndex(labs, 0);
  if (image_data) {
    engine::ImageBandValues bands{};
    engine::PredictImageBands(formula, bands, core::StdSubstrateSpectraB[2].data());
    block.image[r][k] = static_cast<double>(bands[0][0]);
  }
}

double Share(int k) { return static_cast<double>(k) / kLastStep; }

}  // namespace

void BuildColorantMixingLoci() {
  const std::int32_t metallic = core::StdMetallicIndex, black = core::StdBlackIndex;
  if (!IsColorant(metallic) || !ColorantUsable(core::kMetallic, metallic) || !IsColorant(black)) return;

  std::memset(static_cast<void*>(core::ColorantMixingLoci), 0, sizeof core::ColorantMixingLoci);
  const double metallic_amount = EffectFullAmount(core::kMetallic, metallic);
  const bool metallic_image = ColorantHasImageData(core::kMetallic, metallic);
  const double black_amount = AbsorptionFullAmount(black);
  const auto& white_substrate = core::StdSubstrateSpectraW;
  const auto& black_substrate = core::StdSubstrateSpectraB;
  constexpr int kAbs = 0, kMet = core::kMetallicSlot0, kPrl = core::kPearlSlot0, kFlop = core::kFlopSlot0;

  // Absorption colorants tinting the standard metallic.
  for (int r = 0; r < core::kColorantSlots; ++r) {
    if (!ColorantUsable(core::kAbsorption, r)) continue;
    const double full = AbsorptionFullAmount(r);
    for (int k = 0; k <= kLastStep; ++k) {
      Mixture m;
      m.Set(kAbs, r, Share(k) * full);
      m.Set(kMet, metallic, Share(kLastStep - k) * metallic_amount);
      RunStep(m, white_substrate, metallic_image, core::ColorantMixingLoci[0], r, k);
    }
  }
  // Metallic and pearl colorants darkened by the standard black.
  for (int category : {core::kMetallic, core::kPearl}) {
    const int slot = category == core::kMetallic ? kMet : kPrl;
    for (int r = 0; r < core::kColorantSlots; ++r) {
      if (!ColorantUsable(category, r)) continue;
      const double full = EffectFullAmount(category, r);
      const bool image = ColorantHasImageData(category, r);
      for (int k = 0; k <= kLastStep; ++k) {
        Mixture m;
        m.Set(kAbs, black, Share(k) * black_amount);
        m.Set(slot, r, Share(kLastStep - k) * full);
        RunStep(m, black_substrate, image, core::ColorantMixingLoci[category], r, k);
      }
    }
  }
  // Flop-control colorants in the standard metallic at three quarters of its amount.
  for (int r = 0; r < core::kColorantSlots; ++r) {
    if (!ColorantUsable(core::kFlopControl, r)) continue;
    const double full = LargestFlopLevel(r);
    for (int k = 0; k <= kLastStep; ++k) {
      Mixture m;
      m.Set(kMet, metallic, 0.75 * metallic_amount);
      m.Set(kFlop, r, Share(kLastStep - k) * full);
      RunStep(m, white_substrate, metallic_image, core::ColorantMixingLoci[3], r, k);
    }
  }
}

}  // namespace appearance
