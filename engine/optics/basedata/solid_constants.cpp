// The absorption colorants' constants for the solid-colour model, from their seven-level
// series with white by the two-constant mixing rule, in three groups: from each level's
// R-infinity, from its reading over white and from its reading over black. A measured
// mixture with the standard black replaces values where the series alone is unreliable.
// The second, shorter pass (RecalculateSolidOpticalConstants) lives here as well.

#include <cmath>
#include <cstdlib>

#include "core/numeric/spectral_smoothing.h"
#include "engine/optics/basedata/base_data_stages.h"
#include "engine/optics/km_primitives.h"
#include "engine/optics/thread_scratch.h"

namespace engine::detail {

namespace {

constexpr int kGroups = 3;

core::AngleSpectra* ScatterTables(int group) {
  return group == 0 ? SolidScatterTable[0] : group == 1 ? SolidScatterOverWhiteTable[0] : SolidScatterOverBlackTable[0];
}
core::AngleSpectra* AbsorbTables(int group) {
  return group == 0 ? SolidAbsorbTable[0] : group == 1 ? SolidAbsorbOverWhiteTable[0] : SolidAbsorbOverBlackTable[0];
}
core::AngleSpectra& Scatter(int group, int c, int l) { return ScatterTables(group)[c * 7 + l]; }
core::AngleSpectra& Absorb(int group, int c, int l) { return AbsorbTables(group)[c * 7 + l]; }

// K/S of a reading without its surface.
double ReadingKs(double reading, int g) { return KubelkaMunkConvert(SaundersonCorrectSolid(reading, g, 1, 0), 0, 0); }

// R-infinity of a panel from its surface-corrected readings over near-ideal backgrounds;
// a pair without a solution takes the mean of its two readings, so no earlier band or
// colorant decides it.
double SeriesRInfinity(double w, double k, int g) {
  const double rw = SaundersonCorrectSolid(w, g, 1, 0);
  const double rb = SaundersonCorrectSolid(k, g, 1, 0);
  double r = 0.0;
  if (RInfinityFromTwoBackgrounds(rw, rb, 0.98, 0.0008, &r) == -1) r = (rw + rb) / 2.0;
  return r;
}

struct Series {
  bool usable = false;
  int top = 0;
  double cmax = 0.0, w0 = 0.0;
};

Series SeriesOf(int c) {
  Series s;
  const double* share = core::ClStepShare1[c];
  s.top = 1;
  for (int l = 2; l <= 6; ++l) {
    if (share[l] > share[s.top]) s.top = l;
  }
  s.cmax = share[s.top];
  s.w0 = core::ClStepShare2[c][0];
  s.usable = core::ClStepSpectraW[c][0][0][0] != 0.0 && s.w0 != 0.0 && s.cmax != 0.0 && s.top >= 2;
  return s;
}

// How the two passes differ.
struct SeriesOptions {
  bool lift_level0 = false;   // raise level 0's R-infinity by the largest excess of the levels
  bool tio2_scatter = false;  // scale the relative scattering by the standard white's S·X
};

// |kt - kl| of the last level computed, per group, geometry and band.
struct SolidWorkArea {
  core::AngleSpectra level_gap[kGroups];
  core::AngleSpectra level0_r_infinity;
};

double Tio2Scatter(int g, int b) {
  const int w = core::StdTiO2Index;
  if (w < 0 || w >= core::kColorantSlots) return 1.0;  // no standard white: the white's own scale
  return FlopControlScatterTable[w][1][g][b];
}

// Level 0 and levels 1 to t-1 of a colorant's series into the six tables; fills the
// level gaps for the mixture step.
void ComputeSeries(int c, const Series& s, const SeriesOptions& options, const BaseDataRun& run, SolidWorkArea& work) {
  const auto& w = core::ClStepSpectraW[c];
  const auto& k = core::ClStepSpectraB[c];
  const double* share = core::ClStepShare1[c];
  const double* white = core::ClStepShare2[c];
  for (int g = 0; g < run.geometries; ++g) {
    for (int b = 0; b < run.bands; ++b) work.level0_r_infinity[g][b] = SeriesRInfinity(w[0][g][b], k[0][g][b], g);
    if (options.lift_level0) {
      double lift = 0.0;
      for (int l = 1; l <= s.top; ++l) {
        for (int b = 0; b < run.bands; ++b) {
          const double r0 = work.level0_r_infinity[g][b];
          lift = std::fmax(lift, SaundersonCorrectSolid(w[l][g][b], g, 1, 0) - r0);
          lift = std::fmax(lift, SaundersonCorrectSolid(k[l][g][b], g, 1, 0) - r0);
          lift = std::fmax(lift, SeriesRInfinity(w[l][g][b], k[l][g][b], g) - r0);
        }
      }
      for (int b = 0; b < run.bands; ++b) work.level0_r_infinity[g][b] += lift;
    }
    for (int b = 0; b < run.bands; ++b) {
      const double k0[kGroups] = {KubelkaMunkConvert(work.level0_r_infinity[g][b], 0, 0), ReadingKs(w[0][g][b], g),
                                  ReadingKs(k[0][g][b], g)};
      for (int group = 0; group < kGroups; ++group) {
        Scatter(group, c, 0)[g][b] = 1.0;
        Absorb(group, c, 0)[g][b] = k0[group];
      }
    }
  }
  for (int l = 1; l < s.top; ++l) {
    if (!(share[l] > 0.0)) continue;
    const double conc = 100.0 * share[l] / s.cmax;
    const double white_ratio = 100.0 * white[l] / s.w0;
    for (int g = 0; g < run.geometries; ++g) {
      for (int b = 0; b < run.bands; ++b) {
        const double kl[kGroups] = {KubelkaMunkConvert(SeriesRInfinity(w[l][g][b], k[l][g][b], g), 0, 0),
                                    ReadingKs(w[l][g][b], g), ReadingKs(k[l][g][b], g)};
        const double kt[kGroups] = {KubelkaMunkConvert(SeriesRInfinity(w[s.top][g][b], k[s.top][g][b], g), 0, 0),
                                    ReadingKs(w[s.top][g][b], g), ReadingKs(k[s.top][g][b], g)};
        for (int group = 0; group < kGroups; ++group) {
          const double k0 = Absorb(group, c, 0)[g][b];
          double sc = (white_ratio / conc) * (kl[group] - k0) / (kt[group] - kl[group]);
          if (options.tio2_scatter) sc *= Tio2Scatter(g, b);
          // A scattering that is not positive (or not a number, at kt = kl) takes the band
          // before, so the level keeps the top level's K/S there.
          if (!(sc > 0.0) || !std::isfinite(sc)) {
            if (b > 0) {
              sc = Scatter(group, c, l)[g][b - 1];
            } else if (g > 0) {
              sc = Scatter(group, c, l)[g - 1][0];
            }
          }
          if (!std::isfinite(sc)) sc = 0.0;
          Scatter(group, c, l)[g][b] = sc;
          Absorb(group, c, l)[g][b] = kt[group] * sc;
          work.level_gap[group][g][b] = std::fabs(kt[group] - kl[group]);
        }
      }
    }
  }
}

// Replaces scattering and absorption where the measured mixture with the standard black
// disagrees with the series by more than the series' own spread. The first pass acts above
// band 10 and smooths a replaced geometry; the second acts from band 16 and smooths the
// edges of each replaced stretch.
void MixtureStep(int c, const Series& s, const Series& black_series, bool second_pass, const BaseDataRun& run,
                 const SolidWorkArea& work) {
  const int black = core::StdBlackIndex;
  const double cm = 100.0 * core::ClEbShare1[c][0] / s.cmax;
  const double pb = 100.0 * core::ClEbShare2[c][0] / black_series.cmax;
  const auto& mw = core::ClEbSpectraW[c][0];
  const auto& mb = core::ClEbSpectraB[c][0];
  const int first_band = second_pass ? 16 : 11;
  for (int l = 1; l < s.top; ++l) {
    if (!(core::ClStepShare1[c][l] > 0.0)) continue;
    for (int g = 0; g < run.geometries; ++g) {
      bool marked[kMaxBands] = {};
      bool replaced_group1 = false;
      for (int b = 0; b < run.bands; ++b) {
        const double km = KubelkaMunkConvert(SeriesRInfinity(mw[g][b], mb[g][b], g), 0, 0);
        for (int group = 0; group < kGroups; ++group) {
          // The first pass weighs group 1 against the standard black's level 1.
          const int black_level = (!second_pass && group == 0) ? 1 : l;
          const double sb = Scatter(group, black, black_level)[g][b];
          // Where the standard black's series is shorter it has no scattering to compare.
          if (!(sb > 0.0)) continue;
          const double kb = Absorb(group, black, black_level)[g][b] / sb;
          const double sp = Scatter(group, c, l)[g][b];
          if (!(sp > 0.0)) continue;
          const double kp = Absorb(group, c, l)[g][b] / sp;
          const double d = std::fabs(kp - km);
          if (b < first_band || !(d > work.level_gap[group][g][b])) continue;
          if (!second_pass && group > 0) {
            const auto& panel = group == 1 ? core::ClStepSpectraW[c] : core::ClStepSpectraB[c];
            if (!(panel[l][g][b] - panel[s.top][g][b] < 0.01)) continue;
          }
          const double black_scatter = Scatter(group, black, l)[g][b];
          if (!(black_scatter > 0.0)) continue;
          const double s_new = (pb / cm) * (km - kb) / (kp - km) * black_scatter;
          if (!std::isfinite(s_new)) continue;
          Scatter(group, c, l)[g][b] = s_new;
          Absorb(group, c, l)[g][b] = kp * s_new;
          marked[b] = true;
          if (group == 0) replaced_group1 = true;
        }
      }
      if (!second_pass) {
        if (!replaced_group1) continue;
        for (int group = 0; group < kGroups; ++group) {
          for (core::AngleSpectra* t : {&Scatter(group, c, l), &Absorb(group, c, l)}) {
            core::SmoothSpectrum((*t)[g], 0);
            core::SmoothSpectrum((*t)[g], 1);
          }
        }
        continue;
      }
      // Only the replaced stretch's edges are smoothed: the bands below the first band the
      // step may replace keep what the series gave them.
      for (int b = first_band; b <= run.bands - 2; ++b) {
        if (marked[b] == marked[b + 1]) continue;
        for (int group = 0; group < kGroups; ++group) {
          for (core::AngleSpectra* t : {&Scatter(group, c, l), &Absorb(group, c, l)}) {
            auto& row = (*t)[g];
            row[b] = (row[b - 1] + row[b] + row[b + 1]) / 3.0;
          }
        }
      }
    }
  }
}

bool MixtureAvailable(int c) {
  return core::ClEbShare1[c][0] != 0.0 && core::ClEbShare2[c][0] != 0.0 && core::ClEbSpectraW[c][0][0][0] != 0.0;
}

void RunSeries(BaseDataRun& run, bool second_pass) {
  const SeriesOptions options{second_pass, second_pass};
  const int slots = SlotCount(core::kAbsorption);
  const int black = core::StdBlackIndex;
  bool black_done = false;
  Series black_series;
  if (black >= 0 && black < slots) {
    black_series = SeriesOf(black);
    // The first pass needs the instrument's reference geometry; the second does not.
    if (black_series.usable && (second_pass || run.reference_geometry != -1)) {
      ComputeSeries(black, black_series, options, run, ThreadWorkArea<SolidWorkArea>());
      black_done = true;
    }
  }
  // The others read the standard black's tables and write only their own; the level gaps
  // a colorant's mixture step reads are those its own series has just filled.
  ForEachColorant(run, slots, [&](int c) {
    if (run.Stop()) return;
    if (c == black) return;
    const Series s = SeriesOf(c);
    if (!s.usable) return;
    SolidWorkArea& work = ThreadWorkArea<SolidWorkArea>();
    ComputeSeries(c, s, options, run, work);
    if (black_done && MixtureAvailable(c)) MixtureStep(c, s, black_series, second_pass, run, work);
  });
}

}  // namespace

void ComputeSolidConstants(BaseDataRun& run) { RunSeries(run, false); }

void RunSecondSolidPass() {
  BaseDataRun run;
  PrepareBaseDataRun(run);
  const int slots = SlotCount(core::kAbsorption);
  for (int c = 0; c < slots; ++c) {
    auto& w = core::ClStepSpectraW[c];
    auto& k = core::ClStepSpectraB[c];
    if (w[0][0][0] == 0.0) continue;
    for (int g = 0; g < run.geometries; ++g) {
      for (int pass = 0; pass < 2; ++pass) {
        for (int l = 0; l < 7; ++l) {
          core::SmoothSpectrumCrossings(w[l][g], 0.01);
          core::SmoothSpectrumCrossings(k[l][g], 0.01);
        }
        for (int m = 0; m < 2; ++m) {
          core::SmoothSpectrumCrossings(core::ClEbSpectraW[c][m][g], 0.01);
          core::SmoothSpectrumCrossings(core::ClEbSpectraB[c][m][g], 0.01);
        }
      }
      for (int b = 0; b < run.bands; ++b) {
        FloorWhiteOnBlack(w[0][g][b], k[0][g][b]);
        FloorWhiteOnBlack(w[1][g][b], k[1][g][b]);
      }
    }
  }
  RunSeries(run, true);
  // After this pass the excess tables hold the readings themselves.
  SubstrateAngleExcessTables[0] = core::StdSubstrateSpectraW;
  SubstrateAngleExcessTables[1] = core::StdSubstrateSpectraB;
  ClearPanelAngleExcessTables[0] = core::ReferencePanelSpectraW;
  ClearPanelAngleExcessTables[1] = core::ReferencePanelSpectraB;
  for (int c = 0; c < slots; ++c) {
    for (int l = 0; l < 7; ++l) {
      SeriesAngleExcessTables[0][c][l] = core::ClStepSpectraW[c][l];
      SeriesAngleExcessTables[1][c][l] = core::ClStepSpectraB[c][l];
    }
    for (int m = 0; m < 2; ++m) {
      MixPanelAngleExcessTables[0][c][m] = core::ClEbSpectraW[c][m];
      MixPanelAngleExcessTables[1][c][m] = core::ClEbSpectraB[c][m];
    }
  }
}

}  // namespace engine::detail
