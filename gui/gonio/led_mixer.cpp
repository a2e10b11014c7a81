/*
 * Builds the LED channel spectra on a 5 nm grid from 380 to 780 nm, mixes them by intensity and
 * searches for the intensities whose mix comes nearest the typed targets. Calc. takes three steps
 * in a fixed order: PrepareCalc freezes the targets into a copy, SearchCalc descends on MixCost,
 * and FinishCalc writes the result back. These steps, ApplyHueShift and ComputeSampleColours share
 * core::LedMixerState, which MixCost and OptimiseIntensities do not touch themselves. Sample
 * colours are worked out twice, under the mix and under the reference light, so that the two can
 * be compared row by row.
 */
#include "gui/gonio/led_mixer.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/colour/cielab.h"
#include "core/colour/colour_rendering.h"
#include "core/colour/colour_temperature.h"
#include "core/colour/illuminant_file.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/led_mixer_state.h"

namespace gui::gonio {

// Each row has 31 values, as many as ResampleTo31 gives for 400 to 700 nm in 10 nm steps. The row
// order matters: GamutAreaIndex joins each sample to the next and the last to the first, so
// swapping rows changes the area it measures.
const double SolidTestSamples[5][31] = {
    {0.04,   0.0451, 0.0497, 0.0506, 0.0468, 0.0397, 0.0331, 0.0286, 0.0255, 0.0237, 0.0227,
     0.0223, 0.0226, 0.0236, 0.0248, 0.0262, 0.0295, 0.0393, 0.0679, 0.1332, 0.2372, 0.356,
     0.4605, 0.5299, 0.5702, 0.6,    0.6278, 0.656,  0.6838, 0.7086, 0.7298},
    {0.083,  0.0679, 0.0599, 0.0582, 0.0619, 0.0718, 0.0956, 0.1408, 0.2277, 0.3385, 0.4596,
     0.5561, 0.6269, 0.6787, 0.7181, 0.7478, 0.7704, 0.7871, 0.7999, 0.8107, 0.8198, 0.8273,
     0.8341, 0.84,   0.8458, 0.852,  0.8569, 0.8616, 0.866,  0.8702, 0.8747},
    {0.0868, 0.0739, 0.0659, 0.0639, 0.0679, 0.0781, 0.1015, 0.145,  0.2233, 0.309,  0.369,
     0.3793, 0.3539, 0.3168, 0.2789, 0.2441, 0.2108, 0.1794, 0.1535, 0.1339, 0.1174, 0.1073,
     0.1046, 0.1043, 0.1085, 0.1141, 0.1021, 0.079,  0.0764, 0.1097, 0.1898},
    {0.1179, 0.1451, 0.1839, 0.2317, 0.2837, 0.3104, 0.3074, 0.288,  0.2566, 0.2235, 0.1872,
     0.1546, 0.1268, 0.1037, 0.084,  0.0692, 0.0591, 0.0516, 0.0451, 0.0408, 0.0388, 0.0391,
     0.04,   0.0402, 0.0409, 0.0439, 0.05,   0.0592, 0.0742, 0.1018, 0.1531},
    {0.1927, 0.2088, 0.224,  0.2346, 0.2392, 0.2308, 0.2031, 0.1674, 0.1308, 0.1043, 0.0835,
     0.0678, 0.058,  0.0536, 0.0517, 0.05,   0.0505, 0.0569, 0.0709, 0.0906, 0.1099, 0.1207,
     0.1199, 0.1169, 0.1257, 0.1568, 0.2159, 0.2997, 0.4028, 0.5119, 0.6205},
};

namespace {

// Each channel through the points its shape is known by: the peak, the edges of its
// half-maximum band and of its extent above 1 % of the peak, its values at 440, 550 and 650 nm
// (-1 where the value rounds to 0) and, for the white channels, the blue peak or the valley
// between blue and phosphor. Between the points the curve runs geometrically, so that every
// point keeps its value and no stretch overshoots its ends; outside the extent it falls away.
struct ChannelShape {
  int peak_nm;
  double peak_value;
  int half_lo, half_hi, extent_lo, extent_hi;
  double at440, at550, at650;
  struct {
    int nm;
    double value;
  } extra[2];
};

// The row number is the channel number in the intensities, the bounds and LedChannelSpectra.
// Wavelengths must be multiples of 5, because IndexOf drops the remainder.
constexpr ChannelShape kShapes[core::kLedChannels] = {
    {420, 99.41, 410, 425, 395, 460, 15.05, 0.04, -1, {}},
    {450, 96.45, 440, 455, 410, 490, 68.43, -1, -1, {}},
    {475, 100, 465, 485, 435, 530, 2.63, 0.29, 0.03, {}},
    {505, 99.68, 490, 520, 455, 570, 0.22, 6.55, -1, {}},
    {520, 99.55, 505, 540, 470, 595, 0.12, 30.43, -1, {}},
    {540, 99.99, 510, 610, 410, 735, 0.61, 99.06, 23.09, {}},
    {440, 100, 425, 625, 405, 780, 100, 90.57, 33.7, {{480, 30}, {555, 91.5}}},
    {595, 99.49, 590, 600, 560, 625, -1, 0.17, -1, {}},
    {610, 99.96, 535, 665, 410, 780, 30.66, 61.2, 71.13, {{445, 36}, {480, 8}}},
    {635, 97.31, 625, 640, 585, 665, -1, -1, 13.76, {}},
    {660, 99.95, 650, 665, 615, 690, 0.02, -1, 54.26, {}},
};

// 380 nm gives 0, 440 gives 12 and 780 gives 80, the last point of the grid.
int IndexOf(int nm) { return (nm - 380) / 5; }

// Collects the known points in anchor, where 0 means unknown, and fills each gap from the nearest
// anchors on both sides. A later set overwrites an earlier one, so the order of the calls is a
// ranking: extent, half-maximum band, extras, told values and, last, the peak.
core::Spectrum81 BuildChannel(const ChannelShape& s) {
  constexpr double kFall = 0.25;  // per 5 nm beyond the extent
  std::array<double, core::kLedPoints> anchor{};
  anchor.fill(0);
  // Points off the grid are dropped, so an extent ending at 780 nm has no 785 nm point and an
  // empty extra (0 nm) leaves no anchor. The calls below put 1.2 % at the edge of the extent and
  // 0.5 % one step outside, so that the 1 % crossing falls between them.
  const auto set = [&](int nm, double v) {
    if (nm >= 380 && nm <= 780 && v > 0) anchor[IndexOf(nm)] = v;
  };
  set(s.extent_lo - 5, 0.005 * s.peak_value);
  set(s.extent_hi + 5, 0.005 * s.peak_value);
  set(s.extent_lo, 0.012 * s.peak_value);
  set(s.extent_hi, 0.012 * s.peak_value);
  set(s.half_lo, 0.52 * s.peak_value);
  set(s.half_hi, 0.52 * s.peak_value);
  for (const auto& e : s.extra) set(e.nm, e.value);
  // Known values outside the extent stand alone; those inside shape the curve.
  const int told_nm[3] = {440, 550, 650};
  // The 595 nm channel has a value apart: its extent starts at 560 nm, so the 0.17 told at 550 nm
  // lies below the 555 nm limit and must not bend the curve.
  const double told[3] = {s.at440, s.at550, s.at650};
  std::array<double, core::kLedPoints> apart{};
  for (int k = 0; k < 3; ++k) {
    if (told[k] <= 0) continue;
    if (told_nm[k] >= s.extent_lo - 5 && told_nm[k] <= s.extent_hi + 5)
      set(told_nm[k], told[k]);
    else
      apart[IndexOf(told_nm[k])] = told[k];
  }
  set(s.peak_nm, s.peak_value);
  // The peak is always an anchor, so both indices end up valid. A point strictly between them has
  // an anchor on either side, which is what ends the two while loops below.
  int first = -1, last = -1;
  for (int i = 0; i < core::kLedPoints; ++i)
    if (anchor[i] > 0) {
      if (first < 0) first = i;
      last = i;
    }
  core::Spectrum81 raw{};
  for (int i = 0; i < core::kLedPoints; ++i) {
    if (i <= first) {
      raw[i] = anchor[first] * std::pow(kFall, first - i);
    } else if (i >= last) {
      raw[i] = anchor[last] * std::pow(kFall, i - last);
    } else if (anchor[i] > 0) {
      raw[i] = anchor[i];
    } else {
      int a = i - 1, b = i + 1;
      while (anchor[a] <= 0) --a;
      while (anchor[b] <= 0) ++b;
      // In the first channel 415 nm lies midway between 51.69 at 410 nm and 99.41 at 420 nm, which
      // gives 99.41 * sqrt(0.52), about 71.69.
      raw[i] = anchor[a] * std::pow(anchor[b] / anchor[a], double(i - a) / (b - a));
    }
    // A value apart forms a small spike of its own, and the larger of spike and curve counts. In
    // the 595 nm channel the curve has fallen to about 0.12 at 550 nm, so the told 0.17 stands.
    for (int j = 0; j < core::kLedPoints; ++j)
      if (apart[j] > 0) raw[i] = std::max(raw[i], apart[j] * std::pow(kFall, std::abs(i - j)));
  }
  // The peak keeps its exact value and everything else is capped at it, so neither rounding nor a
  // spike can lift another point above the peak.
  const int peak = IndexOf(s.peak_nm);
  core::Spectrum81 out{};
  for (int i = 0; i < core::kLedPoints; ++i)
    out[i] = i == peak ? s.peak_value : std::min(std::round(raw[i] * 100) / 100, s.peak_value);
  return out;
}

std::array<core::Spectrum81, core::kLedChannels> BuildChannels() {
  std::array<core::Spectrum81, core::kLedChannels> out{};
  for (int c = 0; c < core::kLedChannels; ++c) out[c] = BuildChannel(kShapes[c]);
  return out;
}

// The effect samples' level at each of the six angles, nearest the specular first.
constexpr double kEffectAngleFactors[6] = {2.6684, 1.6, 1.0, 0.6, 0.3, 0.12};

// Mode 1 takes rows 0 to 29, any other mode rows 0 to 4; the caller keeps the row in range. The
// span points into static tables and so stays valid.
std::span<const double> CurveOf(int row, int mode) {
  if (mode == 1) return EffectTestSamples()[row];
  return SolidTestSamples[row];
}

void ColoursUnder(const double* spd, std::span<const double> curve, core::SampleColourRow& row) {
  core::ColourTriple xyz{}, lab{}, lch{}, luv{};
  core::SpectrumToXYZLabUnderSPD(1, spd, curve, xyz, lab);
  core::LabToLCh(lab, lch);
  core::XYZLuvConvert(0, xyz, luv);
  for (int k = 0; k < 3; ++k) {
    row.lab[k] = lab[k];
    row.xyz[k] = xyz[k];
    row.luv[k] = luv[k];
  }
  // Lightness is already in lab[0], so the row keeps only chroma and hue; ApplyHueShift puts the
  // triple together again from both arrays.
  row.lch[0] = lch[1];
  row.lch[1] = lch[2];
  const double sum = xyz[0] + xyz[1] + xyz[2];
  row.xy[0] = sum != 0 ? xyz[0] / sum : 0;
  row.xy[1] = sum != 0 ? xyz[1] / sum : 0;
}

void SolidAbUnder(const double* spd, double ab[5][2], double lab_out[5][3] = nullptr) {
  for (int p = 0; p < 5; ++p) {
    core::ColourTriple xyz{}, lab{};
    core::SpectrumToXYZLabUnderSPD(1, spd, SolidTestSamples[p], xyz, lab);
    ab[p][0] = lab[1];
    ab[p][1] = lab[2];
    if (lab_out)
      for (int k = 0; k < 3; ++k) lab_out[p][k] = lab[k];
  }
}

}  // namespace

// Built once, on first use. The language makes this initialisation safe between threads, which
// matters because a search on a worker may be the first caller.
const std::array<core::Spectrum81, core::kLedChannels>& LedChannelSpectra() {
  static const std::array<core::Spectrum81, core::kLedChannels> channels = BuildChannels();
  return channels;
}

// Row 8 (sample 1, angle 2) equals the solid curve because its factor is 1.0. Nearest the specular
// direction the values pass 1: 0.8747 * 2.6684 is about 2.33.
const std::array<core::Spectrum31Values, 30>& EffectTestSamples() {
  static const std::array<core::Spectrum31Values, 30> rows = [] {
    std::array<core::Spectrum31Values, 30> r{};
    for (int s = 0; s < 5; ++s)
      for (int a = 0; a < 6; ++a)
        for (int j = 0; j < 31; ++j) r[s * 6 + a][j] = SolidTestSamples[s][j] * kEffectAngleFactors[a];
    return r;
  }();
  return rows;
}

// Only the ratios of the intensities count: the mix is scaled to a largest value of 1, so doubling
// every channel gives the same spectrum. With all channels at 0 the result is a flat spectrum of
// 1.0 instead of a division by zero.
core::Spectrum81 MixChannelSpectra(const double intensities[core::kLedChannels]) {
  const auto& ch = LedChannelSpectra();
  core::Spectrum81 mix{};
  for (int i = 0; i < core::kLedPoints; ++i)
    for (int c = 0; c < core::kLedChannels; ++c) mix[i] += intensities[c] * ch[c][i];
  double largest = 0;
  for (double v : mix) largest = std::max(largest, v);
  for (double& v : mix) v = largest != 0 ? v / largest : 1.0;
  return mix;
}

core::Spectrum31Values ResampleTo31(const core::Spectrum81& spectrum) {
  core::Spectrum31Values out{};
  // Index 4 is 400 nm and index 64 is 700 nm; every second 5 nm point is taken, without averaging.
  for (int j = 0; j < 31; ++j) out[j] = spectrum[4 + 2 * j];
  return out;
}

// Adds up the triangles between the origin of the a*b* plane and each pair of neighbouring
// samples, each taken as positive. Equal areas give 100, and test points all 1.1 times as far out
// give 121. A reference without area gives 0.
double GamutAreaIndex(const double test[5][2], const double reference[5][2]) {
  auto area = [](const double p[5][2]) {
    double sum = 0;
    for (int i = 0; i < 5; ++i) {
      const int j = (i + 1) % 5;
      sum += std::fabs(p[i][0] * p[j][1] - p[i][1] * p[j][0]) * 0.5;
    }
    return sum;
  };
  const double ref = area(reference);
  return ref == 0 ? 0 : area(test) / ref * 100;
}

// The result refers to the shared record, so the next call overwrites it; CurrentTargets copies it
// into the targets for that reason. An index outside the user table is clamped to its nearest end.
const core::Spectrum81& TakeReferenceLight() {
  core::LedMixerStateRecord& s = core::LedMixerState;
  const int n = std::clamp(core::SettingsBlock.IlluminantIndexSetting, 0, core::kUserIlluminantCount - 1);
  std::copy(std::begin(core::UserIlluminantTable.Spd[n]), std::end(core::UserIlluminantTable.Spd[n]),
            s.ReferenceLight.begin());
  return s.ReferenceLight;
}

void ComputeSampleColours(const core::Spectrum81& spectrum) {
  core::LedMixerStateRecord& s = core::LedMixerState;
  TakeReferenceLight();
  const int n = s.SampleMode == 1 ? 30 : 5;
  // A dark spectrum leaves the Mix rows as they were; the Reference rows are renewed in either
  // case.
  const bool lit = std::any_of(spectrum.begin(), spectrum.end(), [](double v) { return v > 0; });
  for (int q = 0; q < n; ++q) {
    ColoursUnder(s.ReferenceLight.data(), CurveOf(q, s.SampleMode), s.Reference[q]);
    if (lit) ColoursUnder(spectrum.data(), CurveOf(q, s.SampleMode), s.Mix[q]);
  }
}

// Sums the penalties of the terms switched on; lower is better. The figures slots are 0 CCT, 1
// Duv, 2 Ra, 3 and 4 chromaticity x and y, 5 gamut index, and a slot is written only when its term
// is on. The divisors set the balance: being 5 off in Ra costs 2.5, 5 off in the gamut index 0.25,
// and 100 K off 10.
double MixCost(const MixTerms& terms, const core::Spectrum81& spectrum, const MixTargets& t, double figures[6]) {
  double cost = 0;
  if (terms.on[kTermSpectrum]) {
    double sum = 0;
    for (int i = 0; i < core::kLedPoints; ++i) sum += (t.spectrum[i] - spectrum[i]) * (t.spectrum[i] - spectrum[i]);
    cost += std::sqrt(sum);
  }
  // Shared by the shift and gamut terms and filled only when one of them is on.
  double mix_ab[5][2];
  const bool need_ab = terms.on[kTermShift] || terms.on[kTermGamut];
  if (need_ab) SolidAbUnder(spectrum.data(), mix_ab);
  if (terms.on[kTermShift]) {
    double sum = 0;
    for (int p = 0; p < 5; ++p) sum += std::hypot(mix_ab[p][0] - t.lab[p][1], mix_ab[p][1] - t.lab[p][2]);
    cost += std::sqrt(sum) / 15;
  }
  if (terms.on[kTermChromaticity]) {
    // A reflectance of 1 throughout gives the colour of the light itself.
    static const double kWhite[31] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                      1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    core::ColourTriple xyz{}, lab{};
    core::SpectrumToXYZLabUnderSPD(1, spectrum.data(), kWhite, xyz, lab);
    const double sum = xyz[0] + xyz[1] + xyz[2];
    const double x = sum != 0 ? xyz[0] / sum : 0, y = sum != 0 ? xyz[1] / sum : 0;
    cost += 10 * std::hypot(t.x - x, t.y - y);
    figures[3] = x;
    figures[4] = y;
  }
  if (terms.on[kTermGamut]) {
    double ref_ab[5][2];
    SolidAbUnder(t.reference_light.data(), ref_ab);
    const double ga = GamutAreaIndex(mix_ab, ref_ab);
    // Steers towards the typed index rather than merely lowering the area.
    cost += (t.ga - ga) * (t.ga - ga) / 100;
    figures[5] = ga;
  }
  if (terms.on[kTermRendering]) {
    double indices[16];
    const double ra = core::ColourRenderingIndex(spectrum.data(), 0, indices, t.ra_observer);
    cost += (t.ra - ra) * (t.ra - ra) / 10;
    figures[2] = ra;
  }
  if (terms.on[kTermCct] || terms.on[kTermDuv]) {
    double cct[2];
    core::CorrelatedColourTemperature(spectrum.data(), cct, 0);
    if (terms.on[kTermCct]) {
      // The cost is steered by McCamy's formula, while the figure shown is the temperature that
      // came with Duv, so the two need not agree exactly.
      const double mccamy = core::CctMcCamy(spectrum.data());
      cost += (t.cct - mccamy) * (t.cct - mccamy) / 1000;
      figures[0] = cct[0];
    }
    if (terms.on[kTermDuv]) {
      cost += (t.duv - cct[1]) * (t.duv - cct[1]) * 100;
      figures[1] = cct[1];
    }
  }
  return cost;
}

// Zero means "no target": a typed value of 0 switches its term off, and chromaticity needs both x
// and y. One non-zero hue shift is enough to bring in all five samples.
MixTerms EnabledTerms(const MixTargets& t, const double hue_shift[5][4]) {
  MixTerms terms;
  terms.on[kTermSpectrum] = std::any_of(t.spectrum.begin(), t.spectrum.end(), [](double v) { return v != 0; });
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 4; ++c)
      if (hue_shift[r][c] != 0) terms.on[kTermShift] = true;
  terms.on[kTermChromaticity] = t.x != 0 && t.y != 0;
  terms.on[kTermGamut] = t.ga != 0;
  terms.on[kTermRendering] = t.ra != 0;
  terms.on[kTermCct] = t.cct != 0;
  terms.on[kTermDuv] = t.duv != 0;
  return terms;
}

// Greedy coordinate descent: for each channel it tries the eight steps in turn and repeats a step
// as long as the cost falls. The best point so far is written back on every way out, so a stopped
// search still gives a usable result.
void OptimiseIntensities(double intensities[core::kLedChannels], int passes, bool apply_low_bounds,
                         const MixTerms& terms, const MixTargets& targets, const SearchBounds& bounds,
                         std::atomic<long>* evaluations, const std::atomic<bool>* stop) {
  static constexpr double kSteps[8] = {-0.1, -0.05, -0.02, -0.005, 0.1, 0.05, 0.02, 0.005};
  double figures[6] = {};
  std::array<double, core::kLedChannels> best{}, start{};
  std::copy(intensities, intensities + core::kLedChannels, best.begin());
  start = best;
  auto evaluate = [&](const std::array<double, core::kLedChannels>& point) {
    // A mere progress count that orders no other data, hence relaxed.
    if (evaluations) evaluations->fetch_add(1, std::memory_order_relaxed);
    return MixCost(terms, MixChannelSpectra(point.data()), targets, figures);
  };
  double best_cost = evaluate(best);
  double previous_pass_cost = 0;
  for (int pass = 0; pass < passes; ++pass) {
    if (best_cost < 0.1) break;
    int count = 0;
    for (int c = 0; c < core::kLedChannels; ++c) {
      for (double step : kSteps) {
        for (int taken = 0;;) {
          if (stop && stop->load(std::memory_order_relaxed)) {
            std::copy(best.begin(), best.end(), intensities);
            return;
          }
          std::array<double, core::kLedChannels> trial = best;
          trial[c] += step;
          // A step below zero lands on 0.001, so repeating it gives the same point, brings no gain
          // and ends the loop.
          if (trial[c] < 0) trial[c] = 0.001;
          for (int k = 0; k < core::kLedChannels; ++k) {
            // Every channel is limited, not only the one stepped. The order decides conflicts: the
            // lower bound beats the upper, and a fixed channel returns to its starting value
            // whatever its bounds.
            trial[k] = std::min(trial[k], bounds.high[k]);
            if (apply_low_bounds) trial[k] = std::max(trial[k], bounds.low[k]);
            if (bounds.fixed[k]) trial[k] = start[k];
          }
          const double cost = evaluate(trial);
          ++count;
          // Written as a negation so that a cost that is not a number is refused too.
          if (!(cost < best_cost)) break;
          // After 500 evaluations in this pass, gains under 0.0001 are no longer taken.
          if (best_cost - cost < 0.0001 && count > 500) break;
          best = trial;
          best_cost = cost;
          // At most 101 repeats, so a 0.1 step moves a channel by no more than 10.1 per pass.
          if (++taken > 100) break;
        }
      }
    }
    // The cost changes only when a better point is taken, so exact equality means that a whole
    // pass found nothing.
    if (best_cost == previous_pass_cost) break;
    previous_pass_cost = best_cost;
  }
  std::copy(best.begin(), best.end(), intensities);
}

// Columns 0 and 1 shift a* and b*, 2 and 3 chroma and hue, each measured from the reference row.
// The typed pair is set in the Mix row, the other pair is converted from it, and lightness stays.
void ApplyHueShift(int row, int column, double value) {
  if (row < 0 || row >= 5 || column < 0 || column >= 4) return;
  core::LedMixerStateRecord& s = core::LedMixerState;
  s.HueShift[row][column] = value;
  core::SampleColourRow& mix = s.Mix[row];
  const core::SampleColourRow& ref = s.Reference[row];
  if (column < 2) {
    mix.lab[1 + column] = ref.lab[1 + column] + value;
    core::ColourTriple lab{mix.lab[0], mix.lab[1], mix.lab[2]}, lch{};
    core::LabToLCh(lab, lch);
    mix.lch[0] = lch[1];
    mix.lch[1] = lch[2];
  } else {
    mix.lch[column - 2] = ref.lch[column - 2] + value;
    core::ColourTriple lch{mix.lab[0], mix.lch[0], mix.lch[1]}, lab{};
    core::LChToLab(lch, lab);
    mix.lab[1] = lab[1];
    mix.lab[2] = lab[2];
  }
  // All four cells are derived again so that they agree. With a reference at a* 10, b* 0 and a mix
  // at b* 5, typing 2 for a* gives a* 12 and chroma 13, so the cells read 2, 5 and 3 before the
  // hue.
  s.HueShift[row][0] = mix.lab[1] - ref.lab[1];
  s.HueShift[row][1] = mix.lab[2] - ref.lab[2];
  s.HueShift[row][2] = mix.lch[0] - ref.lch[0];
  s.HueShift[row][3] = mix.lch[1] - ref.lch[1];
}

MixTargets CurrentTargets() {
  const core::LedMixerStateRecord& s = core::LedMixerState;
  MixTargets t;
  t.spectrum = s.TargetSpectrum;
  for (int p = 0; p < 5; ++p)
    for (int k = 0; k < 3; ++k) t.lab[p][k] = s.TargetLab[p][k];
  t.x = s.SearchX;
  t.y = s.SearchY;
  t.cct = s.SearchCct;
  t.ga = s.SearchGa;
  t.ra = s.SearchRa;
  t.duv = s.SearchDuv;
  t.reference_light = TakeReferenceLight();
  t.ra_observer = core::SettingsBlock.ObserverSetting;
  return t;
}

// Must run before FinishCalc, which recomputes the Mix rows: TargetLab is taken from them while
// they still hold the shifts made by ApplyHueShift. An all-zero target spectrum is left alone, and
// EnabledTerms then leaves its term out.
MixTargets PrepareCalc() {
  core::LedMixerStateRecord& s = core::LedMixerState;
  double largest = 0;
  for (double v : s.TargetSpectrum) largest = std::max(largest, v);
  if (largest != 0)
    for (double& v : s.TargetSpectrum) v /= largest;
  for (int p = 0; p < 5; ++p)
    for (int k = 0; k < 3; ++k) s.TargetLab[p][k] = s.Mix[p].lab[k];
  s.SearchX = s.TypedX, s.SearchY = s.TypedY, s.SearchCct = s.TypedCct;
  s.SearchGa = s.TypedGa, s.SearchRa = s.TypedRa, s.SearchDuv = s.TypedDuv;
  return CurrentTargets();
}

// Reads the bounds, fixed marks and hue shifts from LedMixerState once, before the search begins;
// from then on only local copies and the targets are used.
std::array<double, core::kLedChannels> SearchCalc(const MixTargets& targets, std::atomic<long>* evaluations) {
  const core::LedMixerStateRecord& s = core::LedMixerState;
  std::array<double, core::kLedChannels> point{};
  point.fill(50.0);
  SearchBounds bounds;
  for (int c = 0; c < core::kLedChannels; ++c) {
    bounds.low[c] = s.LowBound[c];
    bounds.high[c] = s.HighBound[c];
    bounds.fixed[c] = s.Fixed[c];
  }
  // At most 100 passes, with the lower bounds not applied (false). A fixed channel keeps the
  // starting 50.
  OptimiseIntensities(point.data(), 100, false, EnabledTerms(targets, s.HueShift), targets, bounds, evaluations);
  return point;
}

// Writes the shared state that the page shows, so it belongs on the user-interface thread, after
// the search has ended.
void FinishCalc(const std::array<double, core::kLedChannels>& result, const MixTargets& targets) {
  core::LedMixerStateRecord& s = core::LedMixerState;
  s.MixedSpectrum = MixChannelSpectra(result.data());
  s.MixedSpectrum31 = ResampleTo31(s.MixedSpectrum);
  ComputeSampleColours(s.MixedSpectrum);
  // Runs MixCost for its figures alone: all five are switched on whether or not a target was
  // typed, and the cost is thrown away.
  MixTerms figures_only;
  for (int k : {kTermChromaticity, kTermGamut, kTermRendering, kTermCct, kTermDuv}) figures_only.on[k] = true;
  MixCost(figures_only, s.MixedSpectrum, targets, s.ResultFigures);
  std::copy(result.begin(), result.end(), s.Intensity);
}

}  // namespace gui::gonio
