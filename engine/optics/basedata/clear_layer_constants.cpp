// The clear layer's Kubelka-Munk constants and double-pass density from its calibration
// panel over the two substrates.

#include "core/numeric/spectral_smoothing.h"
#include "engine/optics/basedata/base_data_stages.h"
#include "engine/optics/km_primitives.h"

namespace engine::detail {

namespace {

struct ClearFit {
  double rw, rb, gw, gb;
  double best_s = 0.0, best_k = 0.0, best_error = 0.0;
  bool any = false;

  double Error(double s, double k) const {
    const double ew = KubelkaMunkLayerReflectance(s, k, gw) - rw;
    const double eb = KubelkaMunkLayerReflectance(s, k, gb) - rb;
    return (ew * ew + eb * eb) * 10000.0;
  }
  // The earlier candidate stays on a tie.
  void Try(double s, double k) {
    const double e = Error(s, k);
    if (!any || best_error > e) {
      best_s = s, best_k = k, best_error = e;
      any = true;
    }
  }
};

}  // namespace

void ComputeClearLayerConstants(BaseDataRun& run) {
  const auto& gw = core::StdSubstrateSpectraW;
  const auto& gb = core::StdSubstrateSpectraB;
  const auto& pw = core::ReferencePanelSpectraW;
  const auto& pb = core::ReferencePanelSpectraB;
  for (int g = 0; g < run.geometries; ++g) {
    for (int b = 0; b < run.bands; ++b) {
      ClearFit fit{SaundersonCorrect(pw[g][b], g, 1, 0), SaundersonCorrect(pb[g][b], g, 1, 0), gw[g][b], gb[g][b]};
      double s = 1e-6;
      for (int i = 0; i < 25; ++i) {
        s *= 1.5;
        double k = 1e-7;
        for (int j = 0; j < 25; ++j) {
          k *= 1.5;
          fit.Try(s, k);
        }
      }
      // The refinement moves its centre with every improvement. Every candidate, the first
      // included, must improve on the incumbent: a worse fit is never stored.
      for (int i = 0; i < 20; ++i) {
        for (int j = 0; j < 20; ++j) fit.Try((0.5 + 0.05 * i) * fit.best_s, (0.5 + 0.05 * j) * fit.best_k);
      }
      ClearLayerScatterTable[g][b] = fit.best_s;
      ClearLayerAbsorbTable[g][b] = fit.best_k;

      // Density from the panels as stored and the surface-corrected substrates; substrates
      // that cannot be told apart give no density.
      double f = 0.0, rc = 0.0;
      double density = 0.0;
      if (gw[g][b] > gb[g][b]) {
        HidingFractionFromTwoBackgrounds(pw[g][b], pb[g][b], gw[g][b], gb[g][b], &f, &rc);
        double t = 1.0 - f;
        if (t < 0.0) t = 0.0;
        if (t > 1.0) t = 1.0;
        density = CappedDensity(t);
      }
      ClearLayerDensityTable[g][b] = density;
    }
    for (int pass = 0; pass < 2; ++pass) core::SmoothSpectrum(ClearLayerScatterTable[g], 0);
    for (int pass = 0; pass < 2; ++pass) core::SmoothSpectrum(ClearLayerAbsorbTable[g], 0);
    core::SmoothSpectrum(ClearLayerDensityTable[g], 1);
    core::SmoothSpectrum(ClearLayerDensityTable[g], 0);
    if (run.Stop()) return;
  }
  // One scattering for the whole film: the mean over the measured geometries and bands.
  const int entries = run.geometries * run.bands;
  if (entries == 0) return;
  double sum = 0.0;
  for (int g = 0; g < run.geometries; ++g)
    for (int b = 0; b < run.bands; ++b) sum += ClearLayerScatterTable[g][b];
  const double mean = sum / entries;
  FillInRange(ClearLayerScatterTable, mean, run);
}

}  // namespace engine::detail
