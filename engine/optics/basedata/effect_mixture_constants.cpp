// The last steps of the pearl stage: each absorption colorant's density deviation in its
// mixture with the standard metallic, the flop-control level coefficients, and the
// snapshot of the calibration panels the constants came from.

#include <cstring>

#include "core/colour/geometry_angles.h"
#include "core/data/settings_block.h"
#include "engine/optics/basedata/base_data_stages.h"
#include "engine/optics/effect_layer_curves.h"
#include "engine/optics/thread_scratch.h"

namespace engine::detail {

namespace {

constexpr int kFlopAdjuster = 7;

struct EffectWorkArea {
  core::AngleSpectra prediction, previous, current, result, offset;
};

// The relative deviation of a measured density from a predicted one; a reflectance that
// is not positive, or a prediction at the reference itself, has none.
double DensityDeviation(double predicted, double measured) {
  const double reference = core::MeasureConditions.DensityReference;
  if (!(predicted > 0.0) || !(measured > 0.0) || !(reference > 0.0)) return 0.0;
  const double d_pred = -std::log10(predicted / reference);
  const double d_meas = -std::log10(measured / reference);
  if (d_pred == 0.0) return 0.0;
  const double v = (d_meas - d_pred) / d_pred;
  return std::isfinite(v) ? v : 0.0;
}

bool ValidSlot(int c) { return c >= 0 && c < core::kColorantSlots; }

// Kind 7: the coefficient straight from the panels over black, relative to the level-0
// panel's excess over its value at 33 degrees aspecular.
void AdjusterCoefficients(int f, const double aspecular[kMaxGeometries], int g33, const BaseDataRun& run,
                          EffectWorkArea& work) {
  const auto& pb = core::FfStepSpectraB[f];
  for (int l = 1; l <= 6; ++l) {
    const double conc = core::FfStepConc[f][l];
    if (conc == 0.0) break;
    FlopControlOffsetCurves(work.offset, f, CalibrationAmount(core::kFlopControl, f, conc));
    for (int b = 0; b < run.bands; ++b) {
      double p33;
      if (g33 >= 0) {
        p33 = pb[0][g33][b] +
              (pb[0][g33 + 1][b] - pb[0][g33][b]) / (aspecular[g33 + 1] - aspecular[g33]) * (33.0 - aspecular[g33]);
      } else {
        // No two geometries bracket 33 degrees: the geometry nearest to it stands in.
        int nearest = 0;
        for (int g = 1; g < run.geometries; ++g) {
          if (std::fabs(aspecular[g] - 33.0) < std::fabs(aspecular[nearest] - 33.0)) nearest = g;
        }
        p33 = pb[0][nearest][b];
      }
      for (int g = 0; g < run.geometries; ++g) {
        const double span = pb[0][g][b] - p33;
        // A level-0 panel without excess over its 33-degree value gives no coefficient.
        const double v = span != 0.0 ? (pb[l][g][b] - p33 - work.offset[g][b]) / span : 0.0;
        FlopFitCoefficientTable[f][l][g][b] = std::isfinite(v) ? v : 0.0;
      }
    }
  }
}

// Other kinds: the coefficient of each level rises from -1 to +1 in steps of 0.02 until the
// two-coat prediction of the level's panel with the standard metallic meets the reading.
void SearchedCoefficients(int f, BaseDataRun& run, EffectWorkArea& work) {
  const int metallic = core::StdMetallicIndex;
  for (int l = 1; l <= 6; ++l) {
    const double conc = core::FfStepConc[f][l];
    if (conc == 0.0) break;
    if (run.Stop()) return;
    CalibrationFormula formula;
    if (ValidSlot(metallic)) {
      formula.metallic_ids[0] = metallic;
      formula.metallic_amounts[0] = CalibrationAmount(core::kMetallic, metallic, core::FfStepConc2[f][l]);
    }
    formula.flop_ids[0] = f;
    formula.flop_amounts[0] = CalibrationAmount(core::kFlopControl, f, conc);
    const auto& measured = core::FfStepSpectraW[f][l];
    core::AngleSpectra& coefficient = FlopFitCoefficientTable[f][l];
    FillInRange(work.result, 0.0, run);
    for (int k = 0; k <= 100; ++k) {
      const double v = k / 50.0 - 1.0;
      const double v_prev = (k - 1) / 50.0 - 1.0;
      FillInRange(coefficient, v, run);
      PredictCalibrationFormula(formula, work.current, core::StdSubstrateSpectraW);
      if (k >= 1) {
        for (int g = 0; g < run.geometries; ++g) {
          for (int b = 0; b < run.bands; ++b) {
            const double p_prev = work.previous[g][b], p = work.current[g][b], m = measured[g][b];
            const bool between = (p_prev <= m && m <= p) || (p <= m && m <= p_prev);
            if (!between) continue;
            // Two equal predictions at the reading: the later step's factor.
            work.result[g][b] = p_prev != p ? (v_prev - v) / (p_prev - p) * (m - p) + v : v;
          }
        }
      }
      work.previous = work.current;
    }
    for (int g = 0; g < run.geometries; ++g)
      for (int b = 0; b < run.bands; ++b) coefficient[g][b] = work.result[g][b];
  }
}

}  // namespace

void ComputeMixDeviation(BaseDataRun& run) {
  const int metallic = core::StdMetallicIndex;
  // A colorant's deviation is predicted with the standard metallic alone.
  ForEachColorant(run, SlotCount(core::kAbsorption), [&](int a) {
    if (run.Stop()) return;
    const auto& mw = core::ClEbSpectraW[a][1];
    const auto& mb = core::ClEbSpectraB[a][1];
    if (mw[0][0] == 0.0 || mb[0][0] == 0.0 || core::ClEbShare1[a][1] == 0.0 || core::ClEbShare2[a][1] == 0.0) return;
    EffectWorkArea& work = ThreadWorkArea<EffectWorkArea>();
    CalibrationFormula formula;
    if (ValidSlot(metallic)) {
      formula.metallic_ids[0] = metallic;
      formula.metallic_amounts[0] = CalibrationAmount(core::kMetallic, metallic, core::ClEbShare2[a][1]);
    }
    formula.absorption_ids[0] = a;
    formula.absorption_amounts[0] = CalibrationAmount(core::kAbsorption, a, core::ClEbShare1[a][1]);
    PredictCalibrationFormula(formula, work.prediction, core::StdSubstrateSpectraW);
    for (int g = 0; g < run.geometries; ++g)
      for (int b = 0; b < run.bands; ++b)
        MetallicMixDeviationOverWhiteTable[a][g][b] = DensityDeviation(work.prediction[g][b], mw[g][b]);
    PredictCalibrationFormula(formula, work.prediction, core::StdSubstrateSpectraB);
    for (int g = 0; g < run.geometries; ++g)
      for (int b = 0; b < run.bands; ++b)
        MetallicMixDeviationOverBlackTable[a][g][b] = DensityDeviation(work.prediction[g][b], mb[g][b]);
  });
}

void ComputeFlopLevelCoefficients(BaseDataRun& run) {
  std::memset(static_cast<void*>(&FlopFitCoefficientTable), 0, sizeof FlopFitCoefficientTable);
  double aspecular[kMaxGeometries] = {};
  for (int g = 0; g < run.geometries; ++g) aspecular[g] = core::AspecularAngle(g);
  int g33 = -1;
  for (int g = 0; g + 1 < run.geometries; ++g) {
    if (aspecular[g] < 33.0 && aspecular[g + 1] > 33.0) {
      g33 = g;
      break;
    }
  }
  // A colorant's levels follow each other (a level's prediction reads the levels before);
  // the colorants are predicted with the standard metallic alone.
  ForEachColorant(run, SlotCount(core::kFlopControl), [&](int f) {
    if (run.Stop()) return;
    if (core::FfLevelSpectraW[f][0][0][0] == 0.0) return;
    EffectWorkArea& work = ThreadWorkArea<EffectWorkArea>();
    if (core::FfLayerRole[f] == kFlopAdjuster) {
      AdjusterCoefficients(f, aspecular, g33, run, work);
    } else {
      SearchedCoefficients(f, run, work);
    }
  });
}

void TakePanelSnapshot(const BaseDataRun& run) {
  PanelSnapshotTablesRecord& s = PanelSnapshotTables;
  auto copy = [&](core::AngleSpectra& to, const core::AngleSpectra& from) {
    for (int g = 0; g < run.geometries; ++g)
      for (int b = 0; b < run.bands; ++b) to[g][b] = from[g][b];
  };
  const int metallic = SlotCount(core::kMetallic), pearl = SlotCount(core::kPearl),
            flop = SlotCount(core::kFlopControl);
  for (int c = 0; c < metallic; ++c) {
    for (int l = 0; l < 3; ++l) copy(s.MetallicPanelsW[c][l], core::EmLevelSpectraW[c][l]);
    for (int l = 0; l < 3; ++l) copy(s.MetallicPanelsB[c][l], core::EmLevelSpectraB[c][l]);
    for (int l = 0; l < 2; ++l) copy(s.MetallicTransmissionPanelsW[c][l], core::EmEbSpectraW[c][l]);
    for (int l = 0; l < 2; ++l) copy(s.MetallicTransmissionPanelsB[c][l], core::EmEbSpectraB[c][l]);
  }
  for (int c = 0; c < pearl; ++c) {
    for (int l = 0; l < 3; ++l) copy(s.PearlPanelsW[c][l], core::EpLevelSpectraW[c][l]);
    for (int l = 0; l < 3; ++l) copy(s.PearlPanelsB[c][l], core::EpLevelSpectraB[c][l]);
    for (int l = 0; l < 2; ++l) copy(s.PearlTransmissionPanelsW[c][l], core::EpEbSpectraW[c][l]);
    for (int l = 0; l < 2; ++l) copy(s.PearlTransmissionPanelsB[c][l], core::EpEbSpectraB[c][l]);
  }
  for (int c = 0; c < flop; ++c) {
    for (int l = 0; l < 2; ++l) copy(s.FlopControlPanelsW[c][l], core::FfLevelSpectraW[c][l]);
    for (int l = 0; l < 2; ++l) copy(s.FlopControlPanelsB[c][l], core::FfLevelSpectraB[c][l]);
  }
}

}  // namespace engine::detail
