#pragma once
// A known state for the optics tests and benchmarks: a five-angle instrument (aspecular
// 15, 25, 45, 75 and 110 degrees), calibration substrates and clear panels, and a small
// synthetic colorant set whose constants follow from chosen absorption and scattering
// curves, so that the models see tables shaped like those of the base-data calculation.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/data/records/parameter_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/conditioned_readings.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/optical_tables.h"

namespace engine::testing {

// Colorant ids of the set.
inline constexpr int kBlue = 1, kBlack = 2, kYellow = 3, kRed = 4;  // absorption
inline constexpr int kWhite = 5, kFlop = 6;                         // flop control (kWhite is the standard TiO2)
inline constexpr int kAluminium = 6;                                // metallic
inline constexpr int kPearlId = 7;                                  // pearl
inline constexpr double kAspecular[5] = {15, 25, 45, 75, 110};

inline double Wavelength(int b) { return 400.0 + 10.0 * b; }
inline double Bell(double lambda, double centre, double width) {
  const double u = (lambda - centre) / width;
  return std::exp(-u * u);
}

// K/S per percent of each absorption colorant in a clear binder, by band.
inline double AbsorptionKs(int id, int b) {
  const double l = Wavelength(b);
  switch (id) {
    case kBlue:
      return 0.02 + 0.5 * (1.0 - Bell(l, 460, 60));
    case kBlack:
      return 1.2;
    case kYellow:
      return 0.01 + 0.8 * Bell(l, 430, 40);
    case kRed:
      return 0.02 + 0.7 * Bell(l, 520, 60);
    default:
      return 0.1 + 0.01 * id;  // the further colorants of the fifteen-colorant formula
  }
}

inline void ResetSwitches() {
  DiscardConditionedReadings();
  core::BaseDataInProgress = 0;
  core::PrimaryDataCheckActive = 0;
  core::ReferenceCorrectionSwitch = 0;
  core::CurrentWork = 0;
  core::WorkTable[0].CoatType = 0;
  core::WorkTable[0].DualCondition = 0;
  for (auto& row : core::WorkTable[0].SelectionStates)
    for (auto& v : row) v = 0;
  core::SettingsBlock.SolidTransparencySetting = 0;
}

template <typename T>
inline void Zero(T& t) {
  std::memset(static_cast<void*>(&t), 0, sizeof t);
}

inline void ZeroTables() {
  Zero(ClearLayerScatterTable), Zero(ClearLayerAbsorbTable), Zero(ClearLayerDensityTable);
  Zero(AbsorptionRInfinityTable), Zero(AbsorptionDensityTable), Zero(AbsorptionScatterTable);
  Zero(AbsorptionAbsorbTable);
  Zero(SolidScatterTable), Zero(SolidAbsorbTable), Zero(SolidScatterOverWhiteTable);
  Zero(SolidAbsorbOverWhiteTable), Zero(SolidScatterOverBlackTable), Zero(SolidAbsorbOverBlackTable);
  Zero(FlopControlRInfinityTable), Zero(FlopControlDensityTable), Zero(FlopControlScatterTable);
  Zero(FlopControlAbsorbTable), Zero(FlopControlOffsetTable), Zero(FlopFitCoefficientTable);
  Zero(MetallicFilmReflectanceTable), Zero(MetallicDensityTable), Zero(MetallicTransmissionTables);
  Zero(PearlFilmReflectanceTable), Zero(PearlDensityTable), Zero(PearlTransmissionTables);
  Zero(PearlScatterTable), Zero(PearlAbsorbTable), Zero(PearlPanelRatioTables);
  Zero(MetallicMixDeviationOverWhiteTable), Zero(MetallicMixDeviationOverBlackTable);
  Zero(SeriesAngleExcessTables), Zero(PredictionLayerTables);
  Zero(core::ClLevelConc), Zero(core::ClStepShare1), Zero(core::ClStepConcMax), Zero(core::ClStepConc2Base);
  Zero(core::ClEbShare1), Zero(core::ClEbShare2);
  Zero(core::FfLevelConc), Zero(core::FfLevelSpectraW), Zero(core::FfLevelSpectraB);
  Zero(core::FfStepConc), Zero(core::FfStepSpectraW), Zero(core::FfStepSpectraB), Zero(core::FfStepG);
  Zero(core::FfLayerRole);
  for (auto& t : core::EffectTables) {
    Zero(t.LevelSpectraW), Zero(t.LevelSpectraB), Zero(t.LevelConc), Zero(t.EbConc);
    Zero(t.StepSpectraW), Zero(t.StepSpectraB), Zero(t.StepConc);
  }
  Zero(core::StdSubstrateSpectraW), Zero(core::StdSubstrateSpectraB);
  Zero(core::ReferencePanelSpectraW), Zero(core::ReferencePanelSpectraB);
}

inline void ResetAll() {
  ResetSwitches();
  core::MeasureConditions = core::MeasureConditionsRecord{};
  std::memset(&core::SettingsBlock.WorkingGeometry, 0, sizeof core::SettingsBlock.WorkingGeometry);
  ZeroTables();
  for (auto& category : core::AmountFactorTables)
    for (float& f : category) f = 1.0f;
  for (auto& category : core::ContentsRatioTable)
    for (double& v : category) v = 0.0;
  core::StdBlackIndex = kBlack;
  core::StdTiO2Index = kWhite;
  core::StdMetallicIndex = kAluminium;
}

// In-plane geometries with illumination at -45 degrees and the given aspecular angles.
inline void SetGeometry(int g, double aspecular) {
  core::SettingsBlock.WorkingGeometry.IncidenceTheta[g] = -45.0f;
  core::SettingsBlock.WorkingGeometry.IncidencePhi[g] = 0.0f;
  core::SettingsBlock.WorkingGeometry.DetectionTheta[g] = static_cast<float>(45.0 - aspecular);
  core::SettingsBlock.WorkingGeometry.DetectionPhi[g] = 0.0f;
}
inline void SetInstrument(int geometries) {
  for (int g = 0; g < geometries; ++g) SetGeometry(g, g < 5 ? kAspecular[g] : 110.0 + 5.0 * (g - 4));
  core::MeasureConditions.GeometryCount = geometries;
  core::MeasureConditions.MeasuredGeometryCount = geometries;
  core::MeasureConditions.BandCount = 31;
}

inline void BuildSubstrates() {
  for (int g = 0; g < 10; ++g) {
    for (int b = 0; b < 31; ++b) {
      core::StdSubstrateSpectraW[g][b] = 0.86 + 0.002 * b / 30.0;
      core::StdSubstrateSpectraB[g][b] = 0.03;
      core::ReferencePanelSpectraW[g][b] = 0.84 + 0.002 * b / 30.0;
      core::ReferencePanelSpectraB[g][b] = 0.035;
    }
  }
}

// R-infinity and double-pass density of a tint of `ks` K/S per percent at concentration c
// in a clear binder: it hardly scatters (R-infinity of a few percent) and hides by
// absorption, least where the colorant absorbs least.
inline void TintConstants(double ks_per_percent, double c, double* r_inf, double* density) {
  *r_inf = 0.02 + 0.05 * std::exp(-ks_per_percent * c);
  *density = c * (0.01 + 0.15 * ks_per_percent);
}

inline void BuildAbsorption(int id) {
  const double levels[3] = {2.0, 5.0, 10.0};
  for (int l = 0; l < 3; ++l) core::ClLevelConc[id][l] = levels[l];
  core::ClThreeLevel[id] = 1;
  // The seven-level series with white: shares 0 (the white alone) and rising.
  const double shares[7] = {0.0, 1.0, 2.0, 5.0, 10.0, 20.0, 40.0};
  for (int l = 0; l < 7; ++l) core::ClStepShare1[id][l] = shares[l], core::ClStepShare2[id][l] = 100 - shares[l];
  for (int g = 0; g < 10; ++g) {
    const double geometry_gain = 1.0 + 0.04 * (4 - std::min(g, 4));
    for (int b = 0; b < 31; ++b) {
      const double ks = AbsorptionKs(id, b);
      for (int l = 0; l < 3; ++l) {
        double r, d;
        TintConstants(ks, levels[l], &r, &d);
        AbsorptionRInfinityTable[id][l][g][b] = r * geometry_gain;
        AbsorptionDensityTable[id][l][g][b] = d;
      }
      // Solid constants per 100 percent: little scattering, the colorant's absorption; the
      // series' level 0 is the white reference (scattering 1, absorption of the white).
      for (int l = 0; l < 7; ++l) {
        const bool white = l == 0;
        SolidScatterOverWhiteTable[id][l][g][b] = white ? 1.0 : 0.05;
        SolidAbsorbOverWhiteTable[id][l][g][b] = white ? 0.004 : ks * 10.0;
        SolidScatterOverBlackTable[id][l][g][b] = white ? 1.0 : 0.05;
        SolidAbsorbOverBlackTable[id][l][g][b] = white ? 0.0042 : ks * 10.2;
        SeriesAngleExcessTables[0][id][l][g][b] = g == 0 ? 0.004 : 0.0;
        SeriesAngleExcessTables[1][id][l][g][b] = g == 0 ? 0.002 : 0.0;
      }
    }
  }
}

inline void BuildFlopControl(int id, double ks, bool with_flop_levels) {
  const double levels[3] = {2.0, 5.0, 10.0};
  for (int l = 0; l < 3; ++l) core::FfLevelConc[id][l] = levels[l];
  if (with_flop_levels) {
    const double steps[7] = {0.0, 1.0, 2.0, 4.0, 8.0, 0.0, 0.0};
    const double values[7] = {40, 30, 20, 10, 5, 0, 0};
    for (int l = 0; l < 7; ++l) core::FfStepConc[id][l] = steps[l], core::FfStepG[id][l] = values[l];
  }
  for (int g = 0; g < 10; ++g) {
    for (int b = 0; b < 31; ++b) {
      for (int l = 0; l < 3; ++l) {
        // A white pigment: high R-infinity, hiding growing with the concentration.
        FlopControlRInfinityTable[id][l][g][b] = 0.85 - 30.0 * ks - 0.01 * l;
        FlopControlDensityTable[id][l][g][b] = 0.1 * levels[l];
        FlopControlScatterTable[id][l][g][b] = 1.0 + 0.1 * l;
        FlopControlAbsorbTable[id][l][g][b] = 0.004 + 0.001 * l;
      }
      core::FfLevelSpectraW[id][0][g][b] = 0.86;
      core::FfLevelSpectraB[id][0][g][b] = 0.60;
      for (int l = 0; l < 7; ++l) {
        // Coefficients that darken the flat angles more than the near-specular ones.
        FlopFitCoefficientTable[id][l][g][b] = with_flop_levels && l > 0 ? 0.02 * l * (1.0 + 0.5 * g) : 0.0;
        core::FfStepSpectraW[id][l][g][b] = 0.5 - 0.02 * l;
        core::FfStepSpectraB[id][l][g][b] = 0.45 - 0.02 * l;
      }
    }
  }
}

// A metallic or pearl colorant: a hiding film with a strong flop, calibration panels at
// 2, 5 and 10 percent over white and over black, transmission panels at 3 and 6 percent.
inline void BuildEffect(int category, int id, double hue_centre) {
  core::EffectColorantTables& t = core::EffectTables[category];
  const double levels[3] = {2.0, 5.0, 10.0};
  static constexpr double kFlopCurve[10] = {0.95, 0.7, 0.35, 0.15, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1};
  for (int l = 0; l < 3; ++l) t.LevelConc[id][l] = levels[l], t.StepConc[id][l] = levels[l];
  t.EbConc[id][0] = 3.0, t.EbConc[id][1] = 97.0, t.EbConc[id][2] = 6.0, t.EbConc[id][3] = 94.0;
  for (int g = 0; g < 10; ++g) {
    for (int b = 0; b < 31; ++b) {
      const double tint = hue_centre > 0 ? 0.7 + 0.3 * Bell(Wavelength(b), hue_centre, 50) : 1.0;
      const double film = kFlopCurve[g] * tint;
      for (int l = 0; l < 3; ++l) {
        const double density = 0.12 * levels[l];
        const double h = 1.0 - std::pow(10.0, -density);
        const double w = h * film + (1.0 - h) * core::ReferencePanelSpectraW[g][b];
        const double k = h * film + (1.0 - h) * core::ReferencePanelSpectraB[g][b];
        t.LevelSpectraW[id][l][g][b] = t.StepSpectraW[id][l][g][b] = w;
        t.LevelSpectraB[id][l][g][b] = t.StepSpectraB[id][l][g][b] = k;
        if (category == 0) {
          MetallicDensityTable[id][l][g][b] = density;
          MetallicFilmReflectanceTable[id][l][g][b] = film;
        } else {
          PearlDensityTable[id][l][g][b] = density;
          PearlFilmReflectanceTable[id][l][g][b] = film;
        }
      }
      for (int side = 0; side < 2; ++side) {
        auto& tables = category == 0 ? MetallicTransmissionTables : PearlTransmissionTables;
        tables[side][id][0][g][b] = 0.55;
        tables[side][id][1][g][b] = 0.35;
      }
    }
  }
}

inline void BuildColorantSet() {
  for (int id : {kBlue, kBlack, kYellow, kRed}) BuildAbsorption(id);
  for (int id = 10; id < 22; ++id) BuildAbsorption(id);
  BuildFlopControl(kWhite, 0.002, false);
  BuildFlopControl(kFlop, 0.01, true);
  core::FfLayerRole[kFlop] = 1;
  BuildEffect(0, kAluminium, 0.0);
  BuildEffect(0, kAluminium + 1, 0.0);
  BuildEffect(1, kPearlId, 560.0);
  BuildEffect(1, kPearlId + 1, 480.0);
}

// A grouped formula, every entry empty.
struct Formula {
  std::int32_t abs_ids[6] = {-1, -1, -1, -1, -1, -1};
  double abs_amounts[6] = {};
  std::int32_t met_ids[3] = {-1, -1, -1};
  double met_amounts[3] = {};
  std::int32_t prl_ids[3] = {-1, -1, -1};
  double prl_amounts[3] = {};
  std::int32_t flop_ids[3] = {-1, -1, -1};
  double flop_amounts[3] = {};

  GroupedFormula Groups() const {
    return {
        {abs_ids, abs_amounts, 6}, {met_ids, met_amounts, 3}, {prl_ids, prl_amounts, 3}, {flop_ids, flop_amounts, 3}};
  }
};

// The entries of two formulas to the bit; a memcmp of the whole struct would also compare the
// padding after each id array, which a compiler need not copy.
inline bool SameBits(const Formula& a, const Formula& b) {
  const auto same = [](const auto& x, const auto& y) { return std::memcmp(x, y, sizeof x) == 0; };
  return same(a.abs_ids, b.abs_ids) && same(a.abs_amounts, b.abs_amounts) && same(a.met_ids, b.met_ids) &&
         same(a.met_amounts, b.met_amounts) && same(a.prl_ids, b.prl_ids) && same(a.prl_amounts, b.prl_amounts) &&
         same(a.flop_ids, b.flop_ids) && same(a.flop_amounts, b.flop_amounts);
}

inline core::AngleSpectra Filled(double v) {
  core::AngleSpectra a;
  for (auto& row : a) row.fill(v);
  return a;
}

// Every table and switch of the set in its known state.
inline void BuildKnownState() {
  ResetAll();
  SetInstrument(5);
  BuildSubstrates();
  BuildColorantSet();
}

}  // namespace engine::testing
