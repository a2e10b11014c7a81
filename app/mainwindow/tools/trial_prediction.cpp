/*
 * Runs the optical model over a formula and the work's substrate, then compares the resulting
 * curves with the work's target. Both trial functions fill a history record and end in
 * TrialColourBlock, which reads the spectra back from that record and so has to come last.
 * PredictRecordAppearance writes through references to separate parts instead, and goes on to
 * image bands and texture when the target and the instrument call for them. Geometry count, band
 * count and instrument model are read from shared core settings, which must be current before a
 * call.
 */
#include "app/mainwindow/tools/trial_prediction.h"

#include <algorithm>

#include "app/mainwindow/tools/colour_block.h"
#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/measured_part.h"
#include "core/data/settings_block.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/texture_prediction.h"
#include "instruments/model_traits.h"

namespace app {

namespace {

core::ColourTriple LabOf(const core::Spectrum31& s) {
  core::ColourTriple xyz{}, lab{};
  core::SpectrumToXYZ(s, xyz, 99, 99);
  core::XYZToLab(xyz, lab, 99, 99);
  return lab;
}

// The trial's colour block against the target at the instrument's geometries.
void TrialColourBlock(const core::WorkRecord& w, core::HistoryRecord& h, double de[10]) {
  // The clamp keeps g within the ten rows of de: a count of 12 gives 10, a negative one 0. Rows
  // from n up keep their old values.
  const int n = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  for (int g = 0; g < n; ++g) {
    const core::ColourTriple s = LabOf(h.TrialSpectra[g]), t = LabOf(w.TargetSpectra[g]);
    // A trial L* of 52 against a target of 50 stores +2, so a positive first value means a lighter
    // trial.
    for (int c = 0; c < 3; ++c) h.ColourValues[g][c] = s[c] - t[c];
    h.ColourValues[g][3] = de[g] = core::DeltaEab(s, t);
  }
}

}  // namespace

void PredictTrialFormula(const core::WorkRecord& w, const core::GroupedFormula& formula, core::HistoryRecord& h,
                         double de[10]) {
  engine::SimulateStoredFormulaReflectance(w.CoatType, formula, h.Slots, h.TrialSpectra, w.SubstrateSpectra);
  h.TrialKind = 1;
  TrialColourBlock(w, h, de);
}

void PredictTrialMeasuredPart(const core::WorkRecord& w, const core::GroupedFormula& formula, core::HistoryRecord& h,
                              double de[10]) {
  // The stored form is the grouped one for the grouped coat types; for a slot coat type the
  // grouped prediction would leave the curves 0.
  core::AngleSpectra predicted{};
  // Predicting into a separate zeroed buffer leaves the trial's own curves intact outside the part
  // copied next.
  engine::SimulateStoredFormulaReflectance(w.CoatType, formula, h.Slots, predicted, w.SubstrateSpectra);
  core::CopyMeasuredPart(predicted, h.TrialSpectra, core::MeasureConditions.GeometryCount,
                         core::MeasureConditions.InstrumentBandCount);
  h.TrialKind = 1;
  TrialColourBlock(w, h, de);
}

void PredictRecordAppearance(const core::WorkRecord& w, RecordParts r) {
  engine::SimulateStoredFormulaReflectance(w.CoatType, r.formula, r.slots, r.spectra, w.SubstrateSpectra);
  ColourBlockAgainstTarget(r.spectra, w, r.colour);
  // This one value stands for the whole image table; when it is zero, both r.stats and r.texture
  // stay as they were.
  if (w.ImageStats.Rows[0][0][0] == 0.0f) return;  // the target has no image data
  const engine::GroupedFormula formula = engine::GroupsOf(r.formula);
  const double* substrate = w.SubstrateSpectra[2].data();
  engine::ImageBandValues bands{};
  engine::PredictImageBands(formula, bands, substrate);
  for (int a = 0; a < engine::kImageAngleCount; ++a)
    for (int b = 0; b < engine::kImageBandCount; ++b) r.stats.Rows[a][3][b] = bands[a][b];
  if (instruments::TraitsOf(core::CurrentInstrumentModel).texture != instruments::TextureFigures::kFull) return;
  core::TextureValues texture{};
  engine::PredictTexture(formula, texture, substrate);
  std::copy(texture.begin(), texture.end(), r.texture);
}

core::GroupedFormula GroupedFormulaOf(const std::array<std::int32_t, core::kGroupedSlots>& ids,
                                      const std::array<double, core::kGroupedSlots>& amounts) {
  core::GroupedFormula f{};
  std::copy(ids.begin(), ids.end(), f.Ids);
  std::copy(amounts.begin(), amounts.end(), f.Amounts);
  return f;
}

}  // namespace app
