/*
 * Turns a few measured angles into tables with one entry per degree of aspecular angle. The
 * builders share one path: take the logarithm of the measured values, interpolate with Piecewise,
 * raise back to a power of ten, then let DampBelow15 replace the entries under 15 degrees. The
 * damping reads entries 14 and 15, so it has to run after the interpolation. The colour builder
 * also interpolates L* and derives a weight per step from it. Instrument model and working
 * geometry come from the global settings, so a table is valid for the settings in force when it
 * was built.
 */
#include "appearance/five_angle_tables.h"

#include <algorithm>
#include <cmath>

#include "core/colour/cielab.h"
#include "core/colour/flop_match_score.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "instruments/model_traits.h"

namespace appearance {

namespace {

// Zero has no logarithm; -10000 stands in for it because 10 to that power underflows to exactly 0
// in double, so a zero reading comes back as zero.
double LogOf(double v) { return v != 0 ? std::log10(v) : -10000.0; }

// Piecewise line through (a[i], l[i]), extended along the outer pairs. Equal neighbouring
// angles would divide by zero: such a pair holds the later value.
double Piecewise(const double* a, const double* l, int n, double x) {
  // The slope comes from the pair lo, hi and the line is anchored at base, which lets the last
  // angle extend the final pair. With values 1 at 15 and 0 at 25 degrees, x = 20 gives 1 - 0.1 * 5
  // = 0.5.
  auto line = [&](int base, int lo, int hi) {
    const double span = a[hi] - a[lo];
    return span != 0 ? l[base] + (l[hi] - l[lo]) / span * (x - a[base]) : l[base];
  };
  if (x < a[0]) return line(0, 0, 1);
  if (x >= a[n - 1]) return line(n - 1, n - 2, n - 1);
  for (int j = 0; j + 1 < n; ++j) {
    if (a[j] <= x && x < a[j + 1]) return line(j, j, j + 1);
  }
  // Reached only when a NaN is involved: otherwise a[0] <= x < a[n - 1] holds here, and some
  // neighbouring pair must enclose x.
  return l[n - 1];
}

// Entries 14 down to 0 continue the step from entry 15 to entry 14, shrinking by 0.83.
template <int N>
void DampBelow15(float (&table)[kAspecularSteps][N], int channels) {
  for (int c = 0; c < channels; ++c) {
    // Taken before the loop because its first pass overwrites entry 14. With entry 15 at 1.0 and
    // entry 14 at 1.1, the new entry 14 is 1.083, entry 13 about 1.152 and entry 0 about 1.46; the
    // shrinking steps keep the continuation bounded where a straight line would run on.
    double d = static_cast<float>(table[14][c] - table[15][c]);
    for (int s = 14; s >= 0; --s) {
      d = kFiveAngleDamping * d;
      table[s][c] = static_cast<float>(table[s + 1][c] + d);
    }
  }
}

const double* RowValues(std::span<const MeasurementRow> spectra, int row) {
  static const MeasurementRow kZero{};
  return row >= 0 && static_cast<std::size_t>(row) < spectra.size() ? spectra[row].data() : kZero.data();
}

float GradationWeight(float lightness) {
  const float* g = core::SettingsBlock.GradationFactors;
  // L* below 0 (far beyond 110 degrees for dark colours) lies below the table: its first factor.
  if (lightness < 0) return g[0];
  // The factors lie 5 units of L* apart. L* 52 gives t = 10 and a weight two fifths of the way
  // from g[10] to g[11]. From L* 160 on the last factor, g[32], applies, which also keeps g[t + 1]
  // inside the table.
  const int t = static_cast<int>(lightness / 5.0f);
  if (t >= 32) return g[32];
  return static_cast<float>(g[t] + (g[t + 1] - g[t]) / 5.0 * (lightness - 5.0 * t));
}

}  // namespace

void FiveAngleAspecularAngles(int first_row, float angles[5]) {
  const auto& w = core::SettingsBlock.WorkingGeometry;
  const bool paired = instruments::IsLctfCamera(core::CurrentInstrumentModel);
  for (int k = 0; k < 5; ++k) {
    // Rows past the last geometry repeat its angle instead of reading beyond the arrays. The equal
    // angles this produces are the case that the zero-span test in Piecewise handles.
    const int r = std::clamp(first_row + k, 0, static_cast<int>(core::kGeometriesUsed) - 1);
    angles[k] =
        paired ? 2.0f * (w.DetectionTheta[r] + w.IncidenceTheta[r]) : -w.IncidenceTheta[r] - w.DetectionTheta[r];
  }
}

int FiveAngleColourFirstRow() {
  const int model = core::CurrentInstrumentModel;
  return model >= 0 && model < core::kFlopAngleModels ? core::FlopAngleIndexTable[model][0] : 0;
}

int FiveAngleSpectralFirstRow() {
  const int row = instruments::FiveAngleSpectralFirstRow(core::CurrentInstrumentModel);
  return row >= 0 ? row : FiveAngleColourFirstRow();  // models without a settled row follow the colour builder
}

void BuildFiveAngleColorTable(std::span<const MeasurementRow> spectra, core::ColourTriple xyz[5], int mode,
                              AspecularColorTable& table, AspecularWeights& weights) {
  const int first = FiveAngleColourFirstRow();
  float angle_f[5];
  FiveAngleAspecularAngles(first, angle_f);
  double angles[5], logs[3][5], lightness[5];
  for (int k = 0; k < 5; ++k) {
    angles[k] = angle_f[k];
    // In modes 0 and 2 xyz is an output and its old contents are lost; in the other modes it is an
    // input that must be filled by the caller.
    if (mode == 0 || mode == 2) {
      core::SpectrumToXYZ(std::span<const double>(RowValues(spectra, first + k), 31), xyz[k], core::kIlluminantCurrent,
                          core::kObserverCurrent);
    }
    for (int c = 0; c < 3; ++c) logs[c][k] = LogOf(xyz[k][c]);
    core::ColourTriple lab{};
    core::XYZToLab(xyz[k], lab, core::kIlluminantCurrent, core::kObserverCurrent);
    lightness[k] = lab[0];
  }
  float step_lightness[kAspecularSteps];
  for (int s = 0; s < kAspecularSteps; ++s) {
    core::ColourTriple v{};
    for (int c = 0; c < 3; ++c) v[c] = std::pow(10.0, Piecewise(angles, logs[c], 5, s));
    // L* is interpolated linearly on its own, not computed from the interpolated XYZ of the step.
    step_lightness[s] = static_cast<float>(Piecewise(angles, lightness, 5, s));
    if (mode == 0 || mode == 1) {
      core::XYZToWorkingRGB(v, table[s]);
    } else if (mode == 2 || mode == 3) {
      for (int c = 0; c < 3; ++c) table[s][c] = static_cast<float>(v[c]);
    }
  }
  DampBelow15(table, 3);
  // The weights use the undamped L*, so below 15 degrees they follow the extended line while the
  // colours follow the damped one.
  for (int s = 0; s < kAspecularSteps; ++s) weights[s] = GradationWeight(step_lightness[s]);
}

void BuildFiveAngleSpectralTable(std::span<const MeasurementRow> spectra, AspecularSpectralTable& table) {
  const int first = FiveAngleSpectralFirstRow();
  float angle_f[5];
  FiveAngleAspecularAngles(first, angle_f);
  double angles[5];
  std::copy_n(angle_f, 5, angles);
  for (int b = 0; b < 31; ++b) {
    double logs[5];
    for (int k = 0; k < 5; ++k) logs[k] = LogOf(RowValues(spectra, first + k)[b]);
    for (int s = 0; s < kAspecularSteps; ++s)
      table[s][b] = static_cast<float>(std::pow(10.0, Piecewise(angles, logs, 5, s)));
  }
  DampBelow15(table, 31);
}

void BuildThreeAngleTable(const float record[9], int /*unused*/, AspecularPairTable& table) {
  static constexpr double kAngles[3] = {15, 45, 75};
  // Record positions per channel, in the order of kAngles: entry 45 of channel 0 reproduces
  // record[8]. WritePibrdfFile fills its record to match, so the two must change together.
  static constexpr int kFields[2][3] = {{2, 8, 4}, {5, 1, 7}};
  for (int c = 0; c < 2; ++c) {
    double logs[3];
    for (int k = 0; k < 3; ++k) logs[k] = LogOf(record[kFields[c][k]]);
    for (int s = 0; s < kAspecularSteps; ++s)
      table[s][c] = static_cast<float>(std::pow(10.0, Piecewise(kAngles, logs, 3, s)));
  }
  DampBelow15(table, 2);
}

}  // namespace appearance
