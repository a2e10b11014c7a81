#pragma once
// One reference of core::ReferenceFormulaSet from one formula whose measurement is known (a
// trial of the job, a database step, the chosen database candidate), in three steps that
// the callers run in order: store the formula's composition, predict the formula
// uncorrected, and store the log residuals of the measurement against the prediction.

#include <cstdint>

#include "core/data/formula_types.h"
#include "core/data/spectra.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "engine/texture/image_band_values.h"

namespace database {

// The formula form of a coat code: grouped two-coat or solid (0..3), three-coat (4, 5),
// candy (6, 7); the multi-layer slot codes (108, 200, 203, 204) and the three-coat slot
// codes (109, 201, 202, 205). kNoForm for any other code.
enum class FormulaForm { kNoForm, kTwoCoat, kThreeCoat, kCandy, kMultiLayerSlots, kThreeCoatSlots };
FormulaForm FormOfCoatCode(int coat);
bool IsSlotForm(FormulaForm form);
// Whether the form has a predicted flop-control factor (every form but two-coat and solid).
bool FormHasFlopFactor(FormulaForm form);

// A formula in the form of its coat code: the grouped part for the grouped forms, the slot
// part for the slot forms. Empty members have id -1.
struct ReferenceFormula {
  int coat = -1;
  core::GroupedFormula grouped;
  core::SlotFormula slots;
};
ReferenceFormula EmptyReferenceFormula(int coat);

// The sum of every non-empty member's amount.
double FormulaTotal(const ReferenceFormula& formula);

// Holds core::ReferenceCorrectionSwitch at 0 for the time of a scope, so that the
// predictions of a reference are the engines' uncorrected ones, and restores it.
class ScopedUncorrectedPredictions {
 public:
  ScopedUncorrectedPredictions();
  ~ScopedUncorrectedPredictions();
  ScopedUncorrectedPredictions(const ScopedUncorrectedPredictions&) = delete;
  ScopedUncorrectedPredictions& operator=(const ScopedUncorrectedPredictions&) = delete;

 private:
  std::int32_t saved_;
};

// Which kinds of appearance data a source and the target both have.
struct ReferencePresence {
  bool image = false;
  bool texture = false;
  bool flop = false;
};

struct ReferencePrediction {
  core::AngleSpectra spectra{};
  engine::ImageBandValues bands{};
  core::TextureValues texture{};
  double flop_factor = 0.0;
};

// The measured data of a source: spectra, the seven band values per image angle, the
// texture values (completed by NormaliseMeasuredTexture) and the flop-control factor.
struct ReferenceMeasurement {
  core::AngleSpectra spectra{};
  float bands[3][7] = {};
  core::TextureValues texture{};
  double flop_factor = 0.0;
};

// The band values of image rows stored as [angle][4][8] (row 3, levels 0..6).
void BandsFromImageRows(const float (&rows)[3][4][8], float (&bands)[3][7]);

// The log residual (L(m) - L(p)) / L(p), L(x) = -log10(x / scale); 0, the value that means
// no residual, where it is not finite (a value of 0, or a prediction at full scale).
double LogResidual(double measured, double predicted, double scale);

// Completes measured texture values: the sparkle grades from intensity and area, the
// 45-degree values from a tenth of the 15-degree ones when both are 0, and with ten texture
// values the 75-degree values from 0.7 of the 45-degree ones when both are 0.
void NormaliseMeasuredTexture(core::TextureValues& values, int texture_value_count);

// Step 1: clears reference r and stores the composition of `formula` in it (shares, class
// ratios, layer totals, top-coat material). Colorant ids outside 0..99 give no share.
// r outside the set: nothing.
void StoreReferenceComposition(int r, const ReferenceFormula& formula);

// Copies the whole composition of reference `from` to reference `to`.
void CopyReferenceComposition(int from, int to);

// Step 2: predicts `formula` with the models of the current work's CoatType, which the
// caller has set to the formula's coat code: the spectra over `substrate` always, the image
// bands and the texture over `image_substrate` when wanted and the TextureKind asks for
// them, the flop-control factor when wanted and the form has one.
void PredictReference(const ReferenceFormula& formula, const core::AngleSpectra& substrate,
                      const core::Spectrum31& image_substrate, const ReferencePresence& wanted,
                      ReferencePrediction& prediction);

// Step 3: the residuals of the present kinds into reference r: spectra over the geometry
// count and `band_count` bands, the image bands of the image angles in use (TextureKind 1
// or 2), the texture values (TextureKind 2 or 3; an entry whose measured or predicted value
// is 0 keeps 0), and the flop-control factor when `flop_factor` (the form has one).
void StoreReferenceResiduals(int r, const ReferenceMeasurement& measured, const ReferencePrediction& predicted,
                             const ReferencePresence& present, int band_count, bool flop_factor);

// Whether the TextureKind asks for image bands (1, 2) and for texture values (2, 3).
bool TextureKindWantsImageBands();
bool TextureKindWantsTexture();

using core::LinkedDualCondition;
// The partner work of `job`, -1 when it is unlinked.
int DualPartner(int job);

// The spectra of a stored step record widened to the geometry count x `band_count`, the
// rest 0.
core::AngleSpectra WidenSpectra(const float (&spectra)[10][31], int band_count);

}  // namespace database
