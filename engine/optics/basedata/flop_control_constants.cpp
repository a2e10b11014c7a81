// The flop-control colorants' constants from their three-level panels, against an ideal
// white of reflectance 1 and the black substrate; flop adjusters (kind 7) take their
// 45-degree constants at every geometry and keep the rest as reading offsets.

#include <cstring>

#include "core/numeric/spectral_smoothing.h"
#include "engine/optics/basedata/base_data_stages.h"
#include "engine/optics/km_primitives.h"
#include "engine/optics/layer_solvers.h"

namespace engine::detail {

namespace {

constexpr int kFlopAdjuster = 7;

template <typename T>
void Zero(T& t) {
  std::memset(static_cast<void*>(&t), 0, sizeof t);
}

// The over-white reading is kept at least 9e-05 above the over-black one: the previous
// band's difference is carried over, at band 0 the black reading plus 0.0001 is taken.
void GuardReading(core::Spectrum31& w, const core::Spectrum31& k, int b) {
  if (k[b] + 9e-05 > w[b]) w[b] = b > 0 ? w[b - 1] - k[b - 1] + k[b] : k[b] + 0.0001;
}

double Transmittance(double rw, double rb, double gb) {
  double t = (rw - rb) / (1.0 - gb);
  if (!(t > 0.0)) t = 0.0;  // also for a black substrate of reflectance 1
  if (t > 1.0) t = 1.0;
  return t;
}

void CopyGeometry(int c, int l, int from, int to, int bands, bool with_r_infinity) {
  for (int b = 0; b < bands; ++b) {
    FlopControlDensityTable[c][l][to][b] = FlopControlDensityTable[c][l][from][b];
    FlopControlScatterTable[c][l][to][b] = FlopControlScatterTable[c][l][from][b];
    FlopControlAbsorbTable[c][l][to][b] = FlopControlAbsorbTable[c][l][from][b];
    if (with_r_infinity) FlopControlRInfinityTable[c][l][to][b] = FlopControlRInfinityTable[c][l][from][b];
  }
}

}  // namespace

void ComputeFlopControlConstants(BaseDataRun& run) {
  Zero(FlopControlRInfinityTable), Zero(FlopControlDensityTable), Zero(FlopControlScatterTable);
  Zero(FlopControlAbsorbTable), Zero(FlopControlOffsetTable), Zero(FlopFitCoefficientTable);
  const auto& gb = core::StdSubstrateSpectraB;
  const auto& clear_b = core::ReferencePanelSpectraB;
  ForEachColorant(run, SlotCount(core::kFlopControl), [&](int c) {
    if (run.Stop()) return;
    auto& w = core::FfLevelSpectraW[c];
    auto& k = core::FfLevelSpectraB[c];
    const double* conc = core::FfLevelConc[c];
    if (w[0][0][0] == 0.0) return;
    int top = 0;
    if (w[1][0][0] != 0.0 && conc[1] != 0.0) top = 1;
    if (w[2][0][0] != 0.0 && conc[2] != 0.0) top = 2;
    const bool adjuster = core::FfLayerRole[c] == kFlopAdjuster;
    // Without a measured 45-degree geometry an adjuster is computed at every geometry and
    // keeps its own values there.
    const bool from_45 = adjuster && run.g45_measured;
    const int first = from_45 ? run.g45 : 0;

    for (int l = 0; l <= top; ++l) {
      // A level without a concentration (level 1 missing under a level 2) has no constants
      // per unit concentration: it keeps 0.
      if (conc[l] == 0.0) continue;
      for (int g = first; g < run.geometries; ++g) {
        for (int b = 0; b < run.bands; ++b) {
          GuardReading(w[l][g], k[l][g], b);
          const double rw = SaundersonCorrect(w[l][g][b], g, 1, 0);
          const double rb = SaundersonCorrect(k[l][g][b], g, 1, 0);
          double r = 0.0;
          if (RInfinityFromTwoBackgrounds(rw, rb, 1.0, gb[g][b], &r) == -1) r = 0.0;
          FlopControlRInfinityTable[c][l][g][b] = r;
          FlopControlDensityTable[c][l][g][b] = CappedDensity(Transmittance(rw, rb, gb[g][b]));
          double sx = 0.0, kx = 0.0;
          if (KubelkaMunkLayerConstantsFromTwoBackgrounds(rw, rb, 1.0, gb[g][b], &sx, &kx) == -1) sx = kx = 0.0;
          FlopControlScatterTable[c][l][g][b] = sx;
          FlopControlAbsorbTable[c][l][g][b] = kx;
        }
        for (int b = 0; b < run.bands; ++b) {
          double& sx = FlopControlScatterTable[c][l][g][b];
          double& kx = FlopControlAbsorbTable[c][l][g][b];
          sx /= conc[l] / 100.0;
          kx /= conc[l] / 100.0;
          if (sx < 1e-05) sx = 1e-05;
          if (kx < 1e-05) kx = 1e-05;
        }
        core::SmoothSpectrum(FlopControlRInfinityTable[c][l][g], 3);
        core::SmoothSpectrum(FlopControlScatterTable[c][l][g], 3);
        core::SmoothSpectrum(FlopControlAbsorbTable[c][l][g], 3);
      }
      if (adjuster) {
        for (int g = 0; g < run.geometries; ++g) {
          if (from_45) CopyGeometry(c, l, run.g45, g, run.bands, true);
          for (int b = 0; b < run.bands; ++b) FlopControlOffsetTable[c][l][g][b] = k[l][g][b] - clear_b[g][b];
        }
      }
    }

    if (top != 0 || conc[0] == 0.0) return;
    // A single level is computed again from the pair over black with its R-infinity.
    for (int g = first; g < run.geometries; ++g) {
      for (int b = 0; b < run.bands; ++b) {
        GuardReading(w[0][g], k[0][g], b);
        const double rw = SaundersonCorrect(w[0][g][b], g, 1, 0);
        const double rb = SaundersonCorrect(k[0][g][b], g, 1, 0);
        FlopControlDensityTable[c][0][g][b] = CappedDensity(Transmittance(rw, rb, gb[g][b]));
        const double r = FlopControlRInfinityTable[c][0][g][b];
        double sx = 0.0, kx = 0.0;
        if (KubelkaMunkLayerConstants(rw, rb, 1.0, gb[g][b], r, &sx, &kx, 1) == -1)
          KubelkaMunkLayerConstants(rw, rb, 1.0, gb[g][b], r, &sx, &kx, 0);
        FlopControlScatterTable[c][0][g][b] = sx / (conc[0] / 100.0);
        FlopControlAbsorbTable[c][0][g][b] = kx / (conc[0] / 100.0);
      }
      for (int b = 0; b < run.bands; ++b) {
        const double sx = FlopControlScatterTable[c][0][g][b];
        // Where S·X is 0 the ratio has no R-infinity; the one found above stays.
        if (sx != 0.0)
          FlopControlRInfinityTable[c][0][g][b] = KubelkaMunkConvert(FlopControlAbsorbTable[c][0][g][b] / sx, 1, 0);
      }
      for (int pass = 0; pass < 2; ++pass) core::SmoothSpectrum(FlopControlRInfinityTable[c][0][g], 1);
      for (int pass = 0; pass < 3; ++pass) core::SmoothSpectrum(FlopControlDensityTable[c][0][g], 1);
      core::SmoothSpectrum(FlopControlScatterTable[c][0][g], 1);
      core::SmoothSpectrum(FlopControlAbsorbTable[c][0][g], 1);
    }
    if (from_45) {
      for (int g = 0; g < run.g45; ++g) {
        CopyGeometry(c, 0, run.g45, g, run.bands, false);
        for (int b = 0; b < run.bands; ++b) {
          FlopControlOffsetTable[c][0][g][b] =
              ((w[0][g][b] - w[0][run.g45][b]) + (k[0][g][b] - k[0][run.g45][b])) / 2.0;
        }
      }
    }
  });
}

}  // namespace engine::detail
