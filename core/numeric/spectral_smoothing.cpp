/*
 * Rescales or smooths a 31-value curve. Each routine reads the band count from the shared
 * measuring conditions on every call and writes no further than that count. Normalising first
 * scans for the extremes; SmoothSpectrum averages by a fixed rule; the crossings routine averages
 * only inside dips below a level.
 */
#include "core/numeric/spectral_smoothing.h"

#include <cmath>

#include "core/data/settings_block.h"

namespace core {

namespace {

// A range of 380..780 nm counts 41 measurement bands: the curves hold 31.
int BandCount() {
  const int n = core::MeasureConditions.InstrumentBandCount;
  return n < 0 ? 0 : (n > 31 ? 31 : n);
}

}  // namespace

void NormalizeSpectrum(const core::Spectrum31& curve, core::Spectrum31& output, int mode) {
  const int n = BandCount();
  if (n == 0) return;
  double largest = curve[0], smallest = curve[0], largest_abs = std::fabs(curve[0]);
  for (int i = 1; i < n; ++i) {
    if (curve[i] > largest) largest = curve[i];
    if (curve[i] < smallest) smallest = curve[i];
    if (std::fabs(curve[i]) > largest_abs) largest_abs = std::fabs(curve[i]);
  }
  // Flat curves leave here, so neither division below meets a zero: where two values differ,
  // largest_abs is above 0 as well.
  if (largest == smallest) {
    for (int i = 0; i < n; ++i) output[i] = 1.0;
    return;
  }
  if (mode == 0) {
    for (int i = 0; i < n; ++i) output[i] = curve[i] / largest_abs;
  } else if (mode == 1) {
    for (int i = 0; i < n; ++i) output[i] = (curve[i] - smallest) / (largest - smallest);
  }
}

void SmoothSpectrum(core::Spectrum31& curve, int rule) {
  if (rule < 0 || rule > 4) return;
  // s refers to the curve itself, which stays untouched until the write-back; results go to t, so
  // no mean takes in an already smoothed neighbour.
  const core::Spectrum31& s = curve;
  core::Spectrum31 t = curve;
  auto mean3 = [&](int i) { return (s[i - 1] + s[i] + s[i + 1]) / 3.0; };
  switch (rule) {
    case 0:
      for (int i = 1; i <= 29; ++i) t[i] = mean3(i);
      break;
    case 1:
      t[0] = (s[0] + s[1]) / 2.0;
      t[30] = (s[29] + s[30]) / 2.0;
      for (int i = 1; i <= 29; ++i) t[i] = mean3(i);
      break;
    case 2:
      // Bands 0 to 3 and band 30 keep their input values under this rule.
      for (int i = 4; i <= 29; ++i) t[i] = mean3(i);
      break;
    case 3:
      t[0] = 0.8 * s[0] + 0.2 * s[1];
      t[30] = 0.2 * s[29] + 0.8 * s[30];
      for (int i = 1; i <= 29; ++i) t[i] = mean3(i);
      break;
    case 4:
      t[0] = (s[0] + s[1]) / 2.0;
      t[1] = (s[0] + s[1] + s[2]) / 3.0;
      t[30] = (s[29] + s[30]) / 2.0;
      t[29] = (s[28] + s[29] + s[30]) / 3.0;
      for (int i = 2; i <= 28; ++i) t[i] = (s[i - 2] + s[i - 1] + s[i] + s[i + 1] + s[i + 2]) / 5.0;
      break;
  }
  const int n = BandCount();
  for (int i = 0; i < n; ++i) curve[i] = t[i];
}

void SmoothSpectrumCrossings(core::Spectrum31& curve, double level) {
  const int n = BandCount();
  double e[33];
  e[0] = 1000.0;
  for (int k = 0; k < n; ++k) e[k + 1] = curve[k];
  e[n + 1] = 1000.0;
  int state = 0, start = 0, end = 0;
  for (int k = 1; k <= n; ++k) {
    // Both comparisons are strict, so a value equal to the level neither opens nor closes a dip.
    if (e[k - 1] > level && level > e[k]) {
      start = k;
      state = 1;
    }
    if (level > e[k] && e[k + 1] > level) {
      end = k;
      if (state == 1) state = 2;
    }
    if (state == 2) {
      // A dip from start = 21 to end = 24 gives 3 and has bands 22 and 23 averaged; its two end
      // values stay.
      if (end - start > 2) {
        double before[33];
        for (int j = start; j <= end; ++j) before[j] = e[j];
        for (int j = start + 1; j <= end - 1; ++j) e[j] = (before[j - 1] + before[j] + before[j + 1]) / 3.0;
      }
      state = 0;
    }
  }
  for (int k = 0; k < n; ++k) curve[k] = e[k + 1];
}

}  // namespace core
