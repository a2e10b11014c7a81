// The pearl colorants' constants: masstone film reflectance and density, the pearl's
// scattering and absorption from its transmission panels with the standard black, the
// ratios of its panels to the interpolated panel curve, and its transmission factors.

#include <cstring>

#include "core/numeric/spectral_smoothing.h"
#include "engine/optics/basedata/base_data_stages.h"
#include "engine/optics/concentration_curves.h"
#include "engine/optics/curve_by_mode.h"
#include "engine/optics/km_primitives.h"
#include "engine/optics/layer_solvers.h"
#include "engine/optics/thread_scratch.h"

namespace engine::detail {

namespace {

struct PearlWorkArea {
  core::AngleSpectra covered[4];  // F0, F1 (masstones 0 and 1), T0, T1 (transmission panels)
  core::AngleSpectra previous, current, result;
  core::AngleSpectra over_background, curve_w, curve_b;
  core::Spectrum31 partner_s, partner_k, scatter;
};

bool HasData(int c) { return core::EpLevelSpectraW[c][0][0][0] != 0.0; }

void MasstoneConstants(int c, const BaseDataRun& run) {
  const auto& w = core::EpLevelSpectraW[c];
  const auto& k = core::EpLevelSpectraB[c];
  const double* conc = core::EpLevelConc[c];
  for (int g = 0; g < run.geometries; ++g) {
    for (int b = 0; b < run.bands; ++b) {
      for (int l = 1; l < 3; ++l)
        SplitMasstonePanel(w[l][g][b], k[l][g][b], g, b, &PearlFilmReflectanceTable[c][l][g][b],
                           &PearlDensityTable[c][l][g][b]);
      PearlFilmReflectanceTable[c][0][g][b] = PearlFilmReflectanceTable[c][1][g][b];
      // Without a level-1 concentration level 0 has nothing to be scaled from.
      PearlDensityTable[c][0][g][b] = conc[1] != 0.0 ? PearlDensityTable[c][1][g][b] * conc[0] / conc[1] : 0.0;
    }
    for (int l = 0; l < 3; ++l)
      for (int b = 0; b < run.bands; ++b) PearlNetDensityTable[c][l][g][b] = PearlDensityTable[c][l][g][b];
  }
}

// The covered reflectance of a raw panel pair; a pair that the split cannot resolve gives
// the mean of its readings, as a masstone does.
double Covered(double w, double k, int g, int b) {
  double rc = 0.0, f = 0.0;
  if (RInfinityOrHidingFraction(w, k, core::StdSubstrateSpectraW[g][b], core::StdSubstrateSpectraB[g][b], &rc, &f, 1) ==
      -1)
    rc = (w + k) / 2.0;
  return rc;
}

void ScatterAndAbsorption(int c, const BaseDataRun& run, PearlWorkArea& work) {
  const int black = core::StdBlackIndex;
  if (black < 0 || black >= core::kColorantSlots) {
    // No partner: the mixing rule has nothing to solve against.
    for (int t = 0; t < 2; ++t) {
      FillInRange(PearlScatterTable[c][t], 0.0, run);
      FillInRange(PearlAbsorbTable[c][t], 0.0, run);
    }
    return;
  }
  const core::AngleSpectra* pairs[4][2] = {{&core::EpLevelSpectraW[c][0], &core::EpLevelSpectraB[c][0]},
                                           {&core::EpLevelSpectraW[c][1], &core::EpLevelSpectraB[c][1]},
                                           {&core::EpEbSpectraW[c][0], &core::EpEbSpectraB[c][0]},
                                           {&core::EpEbSpectraW[c][1], &core::EpEbSpectraB[c][1]}};
  for (int i = 0; i < 4; ++i)
    for (int g = 0; g < run.geometries; ++g)
      for (int b = 0; b < run.bands; ++b)
        work.covered[i][g][b] = Covered((*pairs[i][0])[g][b], (*pairs[i][1])[g][b], g, b);
  core::Spectrum31 ones;
  ones.fill(1.0);
  for (int g = 0; g < run.geometries; ++g) {
    for (int t = 0; t < 2; ++t) {
      ColorantCurvesAtConcentrationProfile(work.partner_s, work.partner_k, black, g, core::EpEbConc[c][2 * t + 1], ones,
                                           0);
      const auto& film = work.covered[t][g];
      const auto& mixed = work.covered[2 + t][g];
      core::Spectrum31 km{};
      for (int b = 0; b < run.bands; ++b) {
        // A covered reflectance of 0 has no K/S; it counts as 0.
        km[b] = KubelkaMunkConvertSigned(film[b], 0, 0);
        if (!std::isfinite(km[b])) km[b] = 0.0;
        const double kt = KubelkaMunkConvertSigned(mixed[b], 0, 0);
        // kt = (K_P + km S) / (S_P + S) solved for the pearl's S; equal K/S leave it 0.
        const double s = (work.partner_k[b] - kt * work.partner_s[b]) / (kt - km[b]);
        work.scatter[b] = std::isfinite(s) ? s : 0.0;
      }
      core::SmoothSpectrum(work.scatter, 1);
      double s_max = work.scatter[0], s_min = work.scatter[0];
      for (int b = 1; b < run.bands; ++b) {
        s_max = std::fmax(s_max, work.scatter[b]);
        s_min = std::fmin(s_min, work.scatter[b]);
      }
      for (int b = 0; b < run.bands; ++b) {
        double s = work.scatter[b];
        if (s_min < 0.0 && s_max != s_min) s = s_max - (s_max - s) * s_max / (s_max - s_min + 0.0001);
        PearlScatterTable[c][t][g][b] = s;
        PearlAbsorbTable[c][t][g][b] = km[b] * s;
      }
    }
  }
}

void PanelRatios(int c, const BaseDataRun& run, PearlWorkArea& work) {
  std::memset(static_cast<void*>(&PearlPanelRatioTables[0][c]), 0, sizeof PearlPanelRatioTables[0][c]);
  for (int l = 0; l < 3; ++l) {
    ColorantCurveByMode(1, c, core::EpLevelConc[c][l], work.over_background, work.curve_w, work.curve_b,
                        core::StdSubstrateSpectraW, 0);
    for (int g = 0; g < run.geometries; ++g) {
      for (int b = 0; b < run.bands; ++b) {
        const double w = SaundersonCorrect(core::EpLevelSpectraW[c][l][g][b], g, 1, 0);
        const double k = SaundersonCorrect(core::EpLevelSpectraB[c][l][g][b], g, 1, 0);
        // A panel curve of 0 has nothing to be compared with.
        PearlPanelRatioTables[0][c][l][g][b] = work.curve_w[g][b] != 0.0 ? w / work.curve_w[g][b] : 0.0;
        PearlPanelRatioTables[1][c][l][g][b] = work.curve_b[g][b] != 0.0 ? k / work.curve_b[g][b] : 0.0;
      }
    }
  }
}

// The metallic search with its ends clamped.
void PearlSearch(int c, int t, const CalibrationFormula& formula, const core::AngleSpectra& substrate,
                 const core::AngleSpectra& measured, const BaseDataRun& run, PearlWorkArea& work) {
  TransmissionFactorSearch(PearlTransmissionTables[0][c][t], formula, substrate, measured, work.result, work.previous,
                           work.current, run, true);
}

}  // namespace

void ComputePearlConstants(BaseDataRun& run) {
  // Each step reads a colorant's own tables and the standard black's (computed in an earlier
  // stage) and writes the colorant's own; the steps follow each other over all colorants.
  const int slots = SlotCount(core::kPearl);
  ForEachColorant(run, slots, [&](int c) {
    if (HasData(c) && core::EpLevelConc[c][0] != 0.0) MasstoneConstants(c, run);
  });
  if (run.Stop()) return;
  ForEachColorant(run, slots, [&](int c) {
    if (HasData(c)) ScatterAndAbsorption(c, run, ThreadWorkArea<PearlWorkArea>());
  });
  if (run.Stop()) return;
  ForEachColorant(run, slots, [&](int c) {
    if (HasData(c)) PanelRatios(c, run, ThreadWorkArea<PearlWorkArea>());
  });
  const int black = core::StdBlackIndex;
  ForEachColorant(run, slots, [&](int c) {
    if (!HasData(c)) return;
    PearlWorkArea& work = ThreadWorkArea<PearlWorkArea>();
    for (int t = 0; t < 2; ++t) {
      if (run.Stop()) return;
      if (core::EpEbSpectraW[c][t][0][0] == 0.0) {
        const double fixed = t == 0 ? 0.3 : 0.2;
        FillInRange(PearlTransmissionTables[0][c][t], fixed, run);
        FillInRange(PearlTransmissionTables[1][c][t], fixed, run);
        continue;
      }
      if (core::EpEbSpectraB[c][t][0][0] == 0.0) continue;
      CalibrationFormula formula;
      if (black >= 0 && black < core::kColorantSlots) {
        formula.absorption_ids[0] = black;
        formula.absorption_amounts[0] = CalibrationAmount(core::kAbsorption, black, core::EpEbConc[c][2 * t + 1]);
      }
      formula.pearl_ids[0] = c;
      formula.pearl_amounts[0] = CalibrationAmount(core::kPearl, c, core::EpEbConc[c][2 * t]);
      // Both searches vary the factor fitted over white, the one the prediction reads, and the
      // second leaves its last trial (0) there: the over-white result stored before it would
      // be lost, so both results are stored once both searches have run.
      // As for the metallic colorants, the second panel's factor is held at 1 meanwhile.
      HoldSecondPanelFactor hold(PearlTransmissionTables[0][c], t, run);
      PearlSearch(c, t, formula, core::StdSubstrateSpectraW, core::EpEbSpectraW[c][t], run, work);
      const core::AngleSpectra over_white = work.result;
      PearlSearch(c, t, formula, core::StdSubstrateSpectraB, core::EpEbSpectraB[c][t], run, work);
      hold.Release();
      for (int g = 0; g < run.geometries; ++g) {
        for (int b = 0; b < run.bands; ++b) {
          PearlTransmissionTables[0][c][t][g][b] = over_white[g][b];
          PearlTransmissionTables[1][c][t][g][b] = work.result[g][b];
        }
      }
    }
  });
}

}  // namespace engine::detail
