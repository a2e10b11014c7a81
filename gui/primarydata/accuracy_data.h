#pragma once
// The quantities the accuracy check shows for one formula: its predicted reflectance, the
// optical densities of standard, trial and prediction, the engine's layer quantities, the
// effect colorants' share alone, the predicted image bands and texture, and L*a*b* of the
// three samples. Every run starts from cleared results, so a formula never shows another's.

#include <array>
#include <cstdint>

#include "core/colour/colour_types.h"
#include "core/data/formula_types.h"
#include "core/data/spectra.h"
#include "core/data/state/accuracy_check_state.h"
#include "core/data/texture_values.h"
#include "engine/texture/image_band_values.h"

namespace gui::primarydata {

// AccuracyInput of the current work: its target and substrate (or `substrate` when given),
// the current trial's spectra, image bands and sample-picture paths, and `formula` (the
// trial's when none is given); the structure code from the work's coat type.
void FillAccuracyFromWork(const core::GroupedFormula* formula = nullptr, const core::AngleSpectra* substrate = nullptr);

// The sample-picture paths of AccuracyInput for work `work` and its step `trial`: one pair per
// view of the MeasureType's image variation (1: "_M"; 2: the plain picture; 3: "_M", "_S15",
// "_S45", "_S75"; 4: the plain one and the three sparkle views; 5, 7: plain, "_C2"; 6, 8:
// plain, "_C2", "_C3"); none for another type.
void FillAccuracyImagePaths(int work, int trial);

// The structure code of a work's coat type: the database coat code it is stored with.
int AccuracyStructureOfCoatType(int coat_type);

// The working formula: grouped amounts (15) or the slot list of the slot codes.
struct AccuracyFormula {
  double Amounts[core::kGroupedSlots]{};
  std::int16_t SlotIds[core::kSlotCount]{};
  double SlotAmounts[core::kSlotCount]{};
  std::uint8_t SlotLayers[core::kSlotCount]{};
  std::uint8_t SlotClasses[core::kSlotCount]{};
};

struct AccuracyResults {
  core::AngleSpectra Simulated{};
  core::AngleSpectra Density[3]{};  // standard, trial, simulation
  core::AngleSpectra Scattering{}, Absorption{}, KS{};
  // The top film's light paths (its amount over the effect layer, and the rest of 1) and the
  // flop-control orientation factor (1 without an agent).
  core::AngleSpectra FrontPath{}, BackPath{}, Orientation{};
  core::AngleSpectra Hiding[2]{};  // metallic layer, pearl layer
  core::AngleSpectra MetallicOnly{}, PearlOnly{}, EffectOnly{};
  engine::ImageBandValues PredictedBands{};
  core::TextureValues PredictedTexture{};
  core::ColourTriple Lab[3][10]{};  // standard, trial, simulation per geometry
  bool simulated = false;           // false for a structure code no model takes
};

// −log10(R / 400): the density the accuracy graphs plot; 0 for R of 0.
double AccuracyDensity(double reflectance);

// True for the structure codes that lay the formula out as slots.
bool IsSlotStructure(int code);

// Runs the predictions of `formula` for `input` into `results` (cleared first). The
// reference correction is off while it runs and back as it was afterwards.
void PrepareAccuracyData(const core::AccuracyInputRecord& input, const AccuracyFormula& formula,
                         AccuracyResults& results);

}  // namespace gui::primarydata
