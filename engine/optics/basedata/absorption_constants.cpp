// The absorption colorants' constants per calibration level: R-infinity from the top
// level's readings, then per level the double-pass density and S·X and K·X per unit
// concentration. Readings without a solution are blended toward each other and tried again.

#include "core/numeric/spectral_smoothing.h"
#include "engine/optics/basedata/base_data_stages.h"
#include "engine/optics/km_primitives.h"
#include "engine/optics/layer_solvers.h"

namespace engine::detail {

namespace {

// Where a colorant's calibration data come from: its two or three levels, or one level of
// its seven-level series.
struct AbsorptionData {
  // While this stays false both stages skip the colorant and write none of its table entries.
  bool present = false;
  bool series = false;
  int series_level = 0;  // the chosen series level
};

// The levels win whenever level 0 has both a reading and a concentration; the series is looked at
// only when they are missing.
AbsorptionData SelectData(int c) {
  AbsorptionData d;
  if (core::ClLevelSpectraW[c][0][0][0] != 0.0 && core::ClLevelConc[c][0] != 0.0) {
    d.present = true;
    return d;
  }
  const double* share = core::ClStepShare1[c];
  if (core::ClStepSpectraW[c][1][0][0] != 0.0 && share[1] != 0.0) {
    d.present = d.series = true;
    // Level 6 stands when no filled share is followed by an empty one. Otherwise the last level of
    // the first filled stretch is taken: shares 5, 10, 20, 0 give level 2.
    d.series_level = 6;
    for (int i = 0; i <= 5; ++i) {
      if (share[i] != 0.0 && share[i + 1] == 0.0) {
        d.series_level = i;
        break;
      }
    }
  }
  return d;
}

// Returns a reference into the colorant tables, so blending through it changes the readings that
// later passes and stages see. For a series `level` is ignored.
core::AngleSpectra& PanelW(int c, const AbsorptionData& d, int level) {
  return d.series ? core::ClStepSpectraW[c][d.series_level] : core::ClLevelSpectraW[c][level];
}
core::AngleSpectra& PanelB(int c, const AbsorptionData& d, int level) {
  return d.series ? core::ClStepSpectraB[c][d.series_level] : core::ClLevelSpectraB[c][level];
}

// Moves the readings of a failing level at geometry g one percent toward each other.
void Blend(core::AngleSpectra& w, core::AngleSpectra& k, int g, int bands) {
  for (int b = 0; b < bands; ++b) {
    // The black line below uses the w just updated, so the gap shrinks to 0.9801 of itself per
    // call: 0.80 and 0.10 become 0.793 and 0.10693.
    w[g][b] = 0.99 * w[g][b] + 0.01 * k[g][b];
    k[g][b] = 0.01 * w[g][b] + 0.99 * k[g][b];
  }
}

void SmoothTwice(core::Spectrum31& s) {
  core::SmoothSpectrum(s, 1);
  core::SmoothSpectrum(s, 1);
}

}  // namespace

// Must run before ComputeAbsorptionLevelConstants, which solves with slot 1 and starts from the
// readings as blended here.
void ComputeAbsorptionRInfinity(BaseDataRun& run) {
  const auto& gw = core::StdSubstrateSpectraW;
  const auto& gb = core::StdSubstrateSpectraB;
  // A colorant blends and reads only its own panels.
  ForEachColorant(run, SlotCount(core::kAbsorption), [&](int c) {
    if (run.Stop()) return;
    const AbsorptionData d = SelectData(c);
    if (!d.present) return;
    int top = d.series_level;
    if (!d.series) {
      // Either a reading or a concentration is enough to make a level count as filled.
      auto has = [&](int l) { return core::ClLevelSpectraW[c][l][0][0] != 0.0 || core::ClLevelConc[c][l] != 0.0; };
      top = has(2) ? 2 : (has(1) ? 1 : 0);
    }
    core::AngleSpectra& w = PanelW(c, d, top);
    core::AngleSpectra& k = PanelB(c, d, top);
    auto& slot1 = AbsorptionRInfinityTable[c][1];
    for (int g = 0; g < run.geometries; ++g) {
      // One failing band blends the whole geometry and all its bands are solved again. If the
      // hundredth pass still fails, its values stay.
      for (int pass = 0; pass < 100; ++pass) {
        bool failed = false;
        for (int b = 0; b < run.bands; ++b) {
          const double rw = SaundersonCorrect(w[g][b], g, 1, 0);
          const double rb = SaundersonCorrect(k[g][b], g, 1, 0);
          double r = 0.0;
          // No solution stores 0, while an R-infinity more than 5 percent above the white reading
          // is stored but still fails the pass: with rw 0.40, 0.43 exceeds 0.42.
          if (RInfinityFromTwoBackgrounds(rw, rb, gw[g][b], gb[g][b], &r) == -1) {
            r = 0.0;
            failed = true;
          } else if (r > 1.05 * rw) {
            failed = true;
          }
          slot1[g][b] = r;
        }
        if (!failed) break;
        Blend(w, k, g, run.bands);
      }
      core::SmoothSpectrum(slot1[g], 3);
      for (int b = 0; b < run.bands; ++b) {
        // Each level gets its own copy because the next stage smooths the levels' R-infinity
        // separately.
        AbsorptionRInfinityTable[c][0][g][b] = slot1[g][b];
        AbsorptionRInfinityTable[c][2][g][b] = slot1[g][b];
      }
    }
  });
}

void ComputeAbsorptionLevelConstants(BaseDataRun& run) {
  const auto& gw = core::StdSubstrateSpectraW;
  const auto& gb = core::StdSubstrateSpectraB;
  ForEachColorant(run, SlotCount(core::kAbsorption), [&](int c) {
    if (run.Stop()) return;
    const AbsorptionData d = SelectData(c);
    if (!d.present) return;
    const int level_count = d.series ? 1 : (core::ClThreeLevel[c] == 1 ? 3 : 2);
    // A reference, not a copy: level 1 smooths this slot further down, so level 2 then solves with
    // the smoothed values. The levels must therefore run in ascending order.
    const auto& slot1 = AbsorptionRInfinityTable[c][1];
    for (int l = 0; l < level_count; ++l) {
      const double conc = d.series ? core::ClStepShare1[c][d.series_level] : core::ClLevelConc[c][l];
      // Guards the division by concentration below and leaves the level's density, S·X and K·X as
      // the driver cleared them.
      if (conc == 0.0) continue;
      core::AngleSpectra& w = PanelW(c, d, l);
      core::AngleSpectra& k = PanelB(c, d, l);
      auto& density = AbsorptionDensityTable[c][l];
      auto& sx = AbsorptionScatterTable[c][l];
      auto& kx = AbsorptionAbsorbTable[c][l];
      for (int g = 0; g < run.geometries; ++g) {
        for (int pass = 0; pass < 3; ++pass) {
          bool failed = false;
          for (int b = 0; b < run.bands; ++b) {
            const double rw = SaundersonCorrect(w[g][b], g, 1, 0);
            const double rb = SaundersonCorrect(k[g][b], g, 1, 0);
            const double span = gw[g][b] - gb[g][b];
            // Substrates that cannot be told apart give no transmittance, hence no density.
            const double t = span != 0.0 ? (rw - rb) / span : -1.0;
            // Readings 0.5 and 0.3 over substrates 0.85 and 0.05 give t = 0.25 and a density of
            // about 0.602. A t of exactly 0 gives the cap of 6, but one outside 0 to 1 gives 0.
            density[g][b] = (t < 0.0 || t > 1.0) ? 0.0 : CappedDensity(t);
            double s1, k1, s2, k2;
            const int r1 = KubelkaMunkLayerConstants(rw, rb, gw[g][b], gb[g][b], slot1[g][b], &s1, &k1, 0);
            const int r2 = KubelkaMunkLayerConstants(rw, rb, gw[g][b], gb[g][b], slot1[g][b], &s2, &k2, 1);
            // Only the first variant decides whether to blend and retry; the second merely
            // supplies values for bands the first cannot solve. After a third failing pass those
            // values, or zeros, remain.
            if (r1 == -1) failed = true;
            if (r1 != -1) {
              sx[g][b] = s1, kx[g][b] = k1;
            } else if (r2 != -1) {
              sx[g][b] = s2, kx[g][b] = k2;
            } else {
              sx[g][b] = kx[g][b] = 0.0;
            }
          }
          if (!failed) break;
          Blend(w, k, g, run.bands);
        }
        auto& ri = AbsorptionRInfinityTable[c][l][g];
        // The smoothing acts on the converted values, and the second conversion brings them back
        // to R-infinity.
        for (int b = 0; b < run.bands; ++b) ri[b] = KubelkaMunkConvert(ri[b], 0, 0);
        SmoothTwice(ri);
        for (int b = 0; b < run.bands; ++b) ri[b] = KubelkaMunkConvert(ri[b], 1, 0);
        if (g <= 5) {
          // Added before smoothing and to every band, so a density of 0 becomes 0.04 and a capped
          // one 6.04.
          for (int b = 0; b < run.bands; ++b) density[g][b] += 0.04;
        }
        SmoothTwice(density[g]);
        for (int b = 0; b < run.bands; ++b) {
          // Done once, after the retries, to reach unit concentration: at a concentration of 50 an
          // S·X of 0.2 becomes 0.4. The density is not scaled.
          sx[g][b] /= conc / 100.0;
          kx[g][b] /= conc / 100.0;
        }
      }
    }
    // This copy must precede the next one, which passes level 1 on to level 2, so a single level
    // fills all three. R-infinity needs no copy, since the earlier stage filled its three slots.
    if (level_count == 1) {
      AbsorptionScatterTable[c][1] = AbsorptionScatterTable[c][0];
      AbsorptionAbsorbTable[c][1] = AbsorptionAbsorbTable[c][0];
      AbsorptionDensityTable[c][1] = AbsorptionDensityTable[c][0];
    }
    if (level_count <= 2) {
      AbsorptionScatterTable[c][2] = AbsorptionScatterTable[c][1];
      AbsorptionAbsorbTable[c][2] = AbsorptionAbsorbTable[c][1];
      AbsorptionDensityTable[c][2] = AbsorptionDensityTable[c][1];
    }
    // Comes after the copying, so copied levels end equal to their source. For S·X and K·X this is
    // the first smoothing; a computed level's density and R-infinity have already had one round.
    for (int g = 0; g < run.geometries; ++g) {
      for (int l = 0; l < 3; ++l) SmoothTwice(AbsorptionRInfinityTable[c][l][g]);
      for (int l = 0; l < 3; ++l) SmoothTwice(AbsorptionDensityTable[c][l][g]);
      for (int l = 0; l < 3; ++l) SmoothTwice(AbsorptionScatterTable[c][l][g]);
      for (int l = 0; l < 3; ++l) SmoothTwice(AbsorptionAbsorbTable[c][l][g]);
    }
  });
}

}  // namespace engine::detail
