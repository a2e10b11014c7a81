#pragma once
// A synthetic but physically plausible colorant set: chosen Kubelka-Munk scattering and
// absorption curves, effect films and flop coefficients turned into calibration panels
// through the engine's own optics, and written into the colorant tables as a fresh load of
// primary data. The base-data calculation then recovers the constants from the panels.
//
// Panels that the primary data measure directly are computed from the chosen constants:
// Kubelka-Munk films over the two substrates for the clear layer, the absorption levels,
// their series with the white and their mixtures with the standard black, hiding splits
// for the effect masstones, and films for the flop-control levels; every reading gets the
// surface of its geometry. Panels that the base-data calculation fits against the two-coat
// model (the effect colorants' transmission panels with the standard black, the flop-control
// colorants' panels with the standard metallic and the absorption colorants' mixtures with
// the standard metallic) are predicted with that model from the constants a base-data run
// finds for the direct panels, with the chosen transmission factors and flop coefficients
// in place. The near-specular geometries of the solid panels read as the 45-degree one.

#include <vector>

#include "core/data/spectra.h"

namespace engine::synthetic {

// S and K curves are those of a film at 100 % of the colorant: a film of c % has S·X = S c / 100.
struct AbsorptionColorant {
  int id = 0;
  core::Spectrum31 scatter{}, absorb{};
  double levels[3] = {};  // calibration concentrations, percent; level 2 only with three_levels
  bool three_levels = true;
  double series_shares[7] = {};      // the colorant's share of each series level (level 0: 0)
  double mix_with_black[2] = {};     // colorant and standard black, percent; 0 = no panel
  double mix_with_metallic[2] = {};  // colorant and standard metallic, percent; 0 = no panel
};

// A metallic (category 1) or pearl (category 2) colorant: the covered film's reflectance,
// its optical density at 100 %, and the transmission factor of its two transmission panels.
struct EffectColorant {
  int category = 1;
  int id = 0;
  core::AngleSpectra film{};
  core::Spectrum31 density{};
  double levels[3] = {};
  double transmission_amounts[2][2] = {};  // per panel: the colorant's and the standard black's amount
  core::AngleSpectra transmission[2]{};
};

struct FlopControlColorant {
  int id = 0;
  int kind = 1;  // the layer role; 4 the solid white
  core::Spectrum31 scatter{}, absorb{};
  double levels[3] = {};
  double step_concentrations[7] = {};  // with the standard metallic; level 0 is 0, 0 ends the levels
  double step_metallic[7] = {};        // the standard metallic's amount in each of them
  core::AngleSpectra coefficients[7]{};
};

struct ColorantSet {
  core::Spectrum31 white_substrate{}, black_substrate{};  // internal reflectances
  core::Spectrum31 clear_scatter{}, clear_absorb{};
  std::vector<AbsorptionColorant> absorption;
  std::vector<EffectColorant> effects;
  std::vector<FlopControlColorant> flop_controls;
  int standard_black = -1, standard_metallic = -1, standard_white = -1;
};

// A five-angle instrument: illumination at -45 degrees, aspecular 15, 25, 45, 75 and 110,
// 31 bands from 400 nm.
void SetFiveAngleInstrument();

// A set with `per_category` colorants in each category (at least 1, at most 100): the
// first absorption colorant is the standard black, the first metallic the standard
// metallic, the first flop-control colorant the standard white.
ColorantSet MakeColorantSet(int per_category);

// Replaces the primary data in the colorant tables by the set's, as a load of them would
// leave them, and sets core::BaseDataReady to 0. Runs the base-data calculation once on the way.
void WritePrimaryData(const ColorantSet& set);

}  // namespace engine::synthetic
