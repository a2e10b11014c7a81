// The metallic colorants' constants: film reflectance and density of the masstones by the
// hiding split, and the transmission factors that make the two-coat prediction of the
// colorant mixed with the standard black meet its measured transmission panels.

#include "core/numeric/spectral_smoothing.h"
#include "engine/optics/basedata/base_data_stages.h"
#include "engine/optics/km_primitives.h"
#include "engine/optics/models/two_coat_model.h"
#include "engine/optics/thread_scratch.h"

namespace engine::detail {

// Both readings are Saunderson-corrected before the hiding split. The density is minus the log of
// the part not hidden, so a fraction f of 0.9 gives density 1 and 0.99 gives 2. If the split
// fails, or the corrected white reading is below the black one, the film is the mean of the two
// and the density a tiny 1e-7.
void SplitMasstonePanel(double rw, double rb, int g, int b, double* film, double* density) {
  const double w = SaundersonCorrect(rw, g, 1, 0);
  const double k = SaundersonCorrect(rb, g, 1, 0);
  double f = 0.0, rc = 0.0;
  const int status = HidingFractionFromTwoBackgrounds(w, k, core::StdSubstrateSpectraW[g][b],
                                                      core::StdSubstrateSpectraB[g][b], &f, &rc);
  if (status == 0 && w >= k) {
    *film = rc;
    *density = -std::log10(1.0 - f);
  } else {
    *film = (w + k) / 2.0;
    *density = 1e-7;
  }
}

// The table's ratio is a percentage: with a ratio of 50 an amount of 20 becomes 10. A ratio of 0
// or a colorant outside the slots returns the amount unscaled.
double CalibrationAmount(int category, int colorant, double amount) {
  if (colorant < 0 || colorant >= core::kColorantSlots) return amount;
  const double s = core::ContentsRatioTable[category][colorant];
  return s != 0.0 ? amount * s / 100.0 : amount;
}

void PredictCalibrationFormula(const CalibrationFormula& f, core::AngleSpectra& result,
                               const core::AngleSpectra& substrate) {
  SimulateTwoCoatReflectance(f.Groups(), result, substrate, 0);
}

// Acts only for panel 0. For panel 1 the pointer is null and nothing is held, because the second
// factor is then the one being searched. The whole table is kept, although only the range in use
// is overwritten.
HoldSecondPanelFactor::HoldSecondPanelFactor(core::AngleSpectra (&factors)[2], int panel, const BaseDataRun& run)
    : factor_(panel == 0 ? &factors[1] : nullptr), run_(run) {
  if (!factor_) return;
  kept_ = *factor_;
  FillInRange(*factor_, 1.0, run_);
}

// Clearing the pointer makes a second call do nothing, so values written after the release are not
// overwritten by the kept copy.
void HoldSecondPanelFactor::Release() {
  if (!factor_) return;
  *factor_ = kept_;
  factor_ = nullptr;
}

// The factor must be the table the prediction itself reads, since a trial value reaches the model
// only through it. It is left at the last trial value, 0, so the caller has to store the result
// there afterwards. Without clamp_ends, a result of 0 marks a reading that no step crossed.
void TransmissionFactorSearch(core::AngleSpectra& factor, const CalibrationFormula& formula,
                              const core::AngleSpectra& substrate, const core::AngleSpectra& measured,
                              core::AngleSpectra& result, core::AngleSpectra& previous, core::AngleSpectra& current,
                              const BaseDataRun& run, bool clamp_ends) {
  FillInRange(result, 0.0, run);
  FillInRange(factor, 1.0, run);
  // This prediction at factor 1 is the left end of the first interval, which the loop needs when
  // it starts at k = 1.
  PredictCalibrationFormula(formula, previous, substrate);
  for (int k = clamp_ends ? 0 : 1; k <= 100; ++k) {
    const double v = 1.0 - k / 100.0;
    const double v_prev = 1.0 - (k - 1) / 100.0;
    FillInRange(factor, v, run);
    PredictCalibrationFormula(formula, current, substrate);
    for (int g = 0; g < run.geometries; ++g) {
      for (int b = 0; b < run.bands; ++b) {
        const double p_prev = previous[g][b], p = current[g][b], m = measured[g][b];
        if (clamp_ends && k == 0 && p > m) result[g][b] = 1.0;
        // Only a prediction that rises through the reading counts, and a later crossing replaces
        // an earlier one. The strict upper comparison keeps the divisor from being 0. Example:
        // predictions 0.30 at factor 0.60 and 0.32 at 0.59 with a reading of 0.31 give 0.01 /
        // -0.02 x -0.01 + 0.59 = 0.595.
        if (k >= 1 && p_prev <= m && m < p) result[g][b] = (v_prev - v) / (p_prev - p) * (m - p) + v;
        // A prediction still below the reading at factor 0 takes that end, even if an earlier step
        // had found a crossing.
        if (clamp_ends && k == 100 && m > p) result[g][b] = 0.0;
      }
    }
    previous = current;
  }
}

namespace {

struct SearchWorkArea {
  core::AngleSpectra previous, current, over_white, over_black;
};

void MetallicSearch(int c, int t, const CalibrationFormula& formula, const core::AngleSpectra& substrate,
                    const core::AngleSpectra& measured, core::AngleSpectra& result, const BaseDataRun& run,
                    SearchWorkArea& work) {
  // Trials go through table 0 for both substrates; table 1 only receives the final over-black
  // factors.
  TransmissionFactorSearch(MetallicTransmissionTables[0][c][t], formula, substrate, measured, result, work.previous,
                           work.current, run, false);
}

// Divides by the level-0 concentration, which the caller has checked to be nonzero.
void MasstoneConstants(int c, const BaseDataRun& run) {
  const auto& w = core::EmLevelSpectraW[c];
  const auto& k = core::EmLevelSpectraB[c];
  const double* conc = core::EmLevelConc[c];
  for (int g = 0; g < run.geometries; ++g) {
    for (int b = 0; b < run.bands; ++b) {
      for (int l = 0; l < 3; ++l)
        SplitMasstonePanel(w[l][g][b], k[l][g][b], g, b, &MetallicFilmReflectanceTable[c][l][g][b],
                           &MetallicDensityTable[c][l][g][b]);
      // Level 0's film is taken from level 1; levels 1 and 2 scale level 0's density.
      MetallicFilmReflectanceTable[c][0][g][b] = MetallicFilmReflectanceTable[c][1][g][b];
      // Read before any smoothing, so levels 1 and 2 scale the raw value: 0.4 at concentration 10
      // becomes 0.8 at 20. Their own split densities are overwritten.
      const double d0 = MetallicDensityTable[c][0][g][b];
      MetallicDensityTable[c][1][g][b] = d0 * conc[1] / conc[0];
      MetallicDensityTable[c][2][g][b] = d0 * conc[2] / conc[0];
    }
    // Must come before the subtraction below, so that the net densities of levels 0 and 1 derive
    // from smoothed values.
    for (int l = 0; l < 2; ++l) {
      core::SmoothSpectrum(MetallicDensityTable[c][l][g], 1);
      core::SmoothSpectrum(MetallicDensityTable[c][l][g], 0);
    }
    for (int b = 0; b < run.bands; ++b) {
      for (int l = 0; l < 3; ++l)
        MetallicNetDensityTable[c][l][g][b] = MetallicDensityTable[c][l][g][b] - ClearLayerDensityTable[g][b];
    }
  }
}

}  // namespace

void ComputeMetallicConstants(BaseDataRun& run) {
  const int slots = SlotCount(core::kMetallic);
  ForEachColorant(run, slots, [&](int c) {
    if (run.Stop()) return;
    if (core::EmLevelSpectraW[c][0][0][0] != 0.0 && core::EmLevelConc[c][0] != 0.0) MasstoneConstants(c, run);
  });
  if (run.stopped) return;
  const int black = core::StdBlackIndex;
  // A colorant's searches predict it with the standard black alone and vary only its own
  // factors, so the colorants do not meet.
  ForEachColorant(run, slots, [&](int c) {
    if (core::EmLevelSpectraW[c][0][0][0] == 0.0) return;
    SearchWorkArea& work = ThreadWorkArea<SearchWorkArea>();
    for (int t = 0; t < 2; ++t) {
      if (run.Stop()) return;
      // A transmission panel without a reading gets a fixed factor over both substrates instead of
      // a search.
      if (core::EmEbSpectraW[c][t][0][0] == 0.0) {
        const double fixed = t == 0 ? 0.3 : 0.2;
        FillInRange(MetallicTransmissionTables[0][c][t], fixed, run);
        FillInRange(MetallicTransmissionTables[1][c][t], fixed, run);
        continue;
      }
      CalibrationFormula formula;
      if (black >= 0 && black < core::kColorantSlots) {
        formula.absorption_ids[0] = black;
        // The concentrations lie in pairs, metallic first and black second: panel 0 uses entries 0
        // and 1, panel 1 entries 2 and 3.
        formula.absorption_amounts[0] = CalibrationAmount(core::kAbsorption, black, core::EmEbConc[c][2 * t + 1]);
      }
      formula.metallic_ids[0] = c;
      formula.metallic_amounts[0] = CalibrationAmount(core::kMetallic, c, core::EmEbConc[c][2 * t]);
      // At the first panel's amount the prediction reads the second panel's factor too,
      // if only through rounding: it is held at 1 during that search, so the result does
      // not depend on what an earlier run left there.
      HoldSecondPanelFactor hold(MetallicTransmissionTables[0][c], t, run);
      MetallicSearch(c, t, formula, core::StdSubstrateSpectraW, core::EmEbSpectraW[c][t], work.over_white, run, work);
      MetallicSearch(c, t, formula, core::StdSubstrateSpectraB, core::EmEbSpectraB[c][t], work.over_black, run, work);
      // Released only after both searches, so that white and black see the same held factor. Panel
      // 1 is then searched with panel 0's final factors already in table 0.
      hold.Release();
      for (int g = 0; g < run.geometries; ++g) {
        for (int b = 0; b < run.bands; ++b) {
          // Replaces the trial value the search left in table 0. A result of 0 becomes the neutral
          // factor 1.
          MetallicTransmissionTables[0][c][t][g][b] = work.over_white[g][b] != 0.0 ? work.over_white[g][b] : 1.0;
          MetallicTransmissionTables[1][c][t][g][b] = work.over_black[g][b] != 0.0 ? work.over_black[g][b] : 1.0;
        }
      }
    }
  });
}

}  // namespace engine::detail
