/*
 * Builds tables over the aspecular angle for one incidence group and evaluates a set of them for
 * any light and viewing direction. The two builders differ in their channels, three colour values
 * or 31 spectral bands, but share FillTable, which works on the members' logs, their split by sign
 * and an anchor value at aspecular 0. Entry k of a table stands for 2k - 180 degrees, and Evaluate
 * relies on that same layout. Evaluate reads both sides of the specular direction, blends
 * neighbouring groups and then mixes the two sides by the rotation angle. Members must come in
 * rising aspecular angle and groups in rising incidence.
 */
#include "appearance/incidence_group_tables.h"

#include <algorithm>
#include <cmath>

#include "appearance/aspecular_rotation.h"
#include "core/colour/colour_types.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"

namespace appearance {

namespace {

constexpr int kMaxChannels = 31;
constexpr int kMaxMembers = 100;
constexpr int kHalfSteps = 91;  // 0..180 degrees in 2-degree steps

// Shifted by 5 so that values from 0.00001 up have logs of 0 or more, which the ratios in
// FillTable depend on. Zero and negative values get -10000, which comes back as 0.
double LogValue(double v) { return v > 0 ? std::log10(v) + 5.0 : -10000.0; }

// Interpolates between the two points and extrapolates outside them; equal angles return the
// second value instead of dividing by zero.
double Line(double a0, double l0, double a1, double l1, double a) {
  return a1 != a0 ? (l1 - l0) / (a1 - a0) * (a - a0) + l0 : l1;
}

// Members split by the sign of their aspecular angle, member order kept.
struct MemberSplit {
  // Both lists hold member numbers, not angles, so they index the angle, log and spectrum arrays
  // alike. The count must not exceed kMaxMembers, as nothing here checks it.
  int negative[kMaxMembers];
  int negative_count = 0;
  int positive[kMaxMembers];
  int positive_count = 0;
  int zero = -1;  // the last member at exactly 0

  MemberSplit(const float* angle, int count) {
    for (int m = 0; m < count; ++m) {
      if (angle[m] < 0) {
        negative[negative_count++] = m;
      } else if (angle[m] > 0) {
        positive[positive_count++] = m;
      } else {
        zero = m;
      }
    }
  }

  // The member whose value is the specular anchor, or -1 when the anchor is extrapolated
  // from the first two positive members. Without a member at 0 or above, the one nearest 0.
  int AnchorMember() const {
    if (zero >= 0) return zero;
    if (positive_count == 1) return positive[0];
    // An empty group also gives -1, which callers would take to mean two positive members, so they
    // test the member count before asking for the anchor.
    if (positive_count == 0) return negative_count > 0 ? negative[negative_count - 1] : -1;
    return -1;
  }
};

// Linear values of the 181 entries per channel from the members' log values `logs` and the
// specular anchor `anchor` (linear).
void FillTable(int channels, const double (*logs)[kMaxChannels], const float* angle, const MemberSplit& split,
               const double* anchor, double (*out)[kMaxChannels]) {
  double positive[kHalfSteps][kMaxChannels];
  for (int ch = 0; ch < channels; ++ch) {
    // An anchor of 0 or less enters as log 0, the value 0.00001, and not as -10000, which would
    // drag down the whole stretch up to the first positive member.
    const double ls = anchor[ch] <= 0 ? 0.0 : std::log10(anchor[ch]) + 5.0;
    const int np = split.positive_count;
    for (int s = 0; s < kHalfSteps; ++s) {
      const double a = 2.0 * s;
      double x = ls;
      // Up to the first positive member the curve starts at the anchor. With an anchor of 100 (log
      // 7) and 10 (log 6) at 20 degrees, 10 degrees gets log 6.5, about 31.6. A lone positive
      // member extends this line to 180; with none the curve stays at the anchor.
      if (np == 1 || (np >= 2 && a <= angle[split.positive[0]])) {
        const int p0 = split.positive[0];
        x = Line(0, ls, angle[p0], logs[p0][ch], a);
      } else if (np >= 2) {
        const int last = split.positive[np - 1], before = split.positive[np - 2];
        // Past the last positive member the line through the last two continues to 180 degrees.
        if (a >= angle[last]) {
          x = Line(angle[before], logs[before][ch], angle[last], logs[last][ch], a);
        } else {
          for (int p = 0; p + 1 < np; ++p) {
            const int lo = split.positive[p], hi = split.positive[p + 1];
            if (angle[lo] <= a && a < angle[hi]) {
              x = Line(angle[lo], logs[lo][ch], angle[hi], logs[hi][ch], a);
              break;
            }
          }
        }
      }
      // Kept apart from the output because the negative side below is derived from this half;
      // entry 90 of the output is aspecular 0.
      positive[s][ch] = std::pow(10.0, x - 5.0);
      out[90 + s][ch] = positive[s][ch];
    }

    const int nn = split.negative_count;
    if (nn == 0) {
      // Without negative members the curve is symmetric: entry 0 (-180) copies +180 and entry 89
      // (-2) copies +2.
      for (int s = 0; s < 90; ++s) out[s][ch] = positive[90 - s][ch];
      continue;
    }
    // How much the far side differs from the mirrored near side at each far member, in log space.
    double ratio[kMaxMembers];
    for (int t = 0; t < nn; ++t) {
      // The position of the mirrored angle in the 2-degree half table: -15 gives 7.5, the mean of
      // the entries for 14 and 16 degrees.
      const double u = -angle[split.negative[t]] / 2.0;
      const int i = std::min(static_cast<int>(u), 90);
      const double f = u - i;
      // At 180 degrees there is no entry 91 to interpolate towards, so the last one is used alone.
      const double q = i >= 90 ? positive[90][ch] : (1 - f) * positive[i][ch] + f * positive[i + 1][ch];
      double r = logs[split.negative[t]][ch] / (std::log10(q) + 5.0);
      // 0 / 0 arises when both logs are 0. The clamp then bounds the infinite or negative
      // quotients that zero logs and the -10000 marker can produce.
      if (std::isnan(r)) r = 0;
      ratio[t] = std::clamp(r, 0.0, 9.0);
    }
    const double first = angle[split.negative[0]], last = angle[split.negative[nn - 1]];
    for (int s = 0; s < 90; ++s) {
      const double a = 2.0 * s - 180.0;
      double w = 1;
      if (a < first) {
        // Fades from the first member's ratio to 1 at -180, where both sides meet. A first member
        // at exactly -180 never gets here, so the divisor is not 0.
        w = ratio[0] + (1 - ratio[0]) / std::fabs(-180.0 - first) * std::fabs(a - first);
      } else if (a >= last) {
        // Fades from the last member's ratio to 1 at 0, so the curve joins the positive half. With
        // ratio 1.2 at -20, -10 gets 1.1. The split admits only angles below 0 here, so the
        // divisor is not 0.
        w = 1 + (ratio[nn - 1] - 1) / std::fabs(last) * std::fabs(a);
      } else {
        for (int t = 0; t + 1 < nn; ++t) {
          const double lo = angle[split.negative[t]], hi = angle[split.negative[t + 1]];
          if (lo <= a && a < hi) {
            w = ratio[t] + (ratio[t + 1] - ratio[t]) / std::fabs(hi - lo) * std::fabs(a - lo);
            break;
          }
        }
      }
      const double mirrored = positive[90 - s][ch];
      // The weight scales the log, not the value: a mirrored value of 1 (log 5) with weight 1.2
      // becomes log 6, which is 10.
      out[s][ch] = mirrored > 0 ? std::pow(10.0, w * (std::log10(mirrored) + 5.0) - 5.0) : 0.0;
    }
  }
}

// Reads from the 400 nm band on, so the offset must leave enough values in the row.
core::ColourTriple XyzOf(const double* row, int offset) {
  core::ColourTriple xyz{};
  core::SpectrumToXYZFrom400(row + offset, xyz, core::kIlluminantCurrent, core::kObserverCurrent);
  return xyz;
}

// The spectrum extrapolated to aspecular 0 from the first two positive members.
void ExtrapolatedSpectrum(const double member_spectra[][35], int offset, const float* angle, const MemberSplit& split,
                          double out[31]) {
  // Needs at least two positive members, which an AnchorMember result of -1 ensures for a group
  // that is not empty. The line is drawn in linear values and may fall below 0; FillTable accepts
  // such an anchor.
  const int p0 = split.positive[0], p1 = split.positive[1];
  for (int b = 0; b < 31; ++b) {
    const double v0 = member_spectra[p0][offset + b], v1 = member_spectra[p1][offset + b];
    out[b] = Line(angle[p0], v0, angle[p1], v1, 0.0);
  }
}

// Shared evaluation for C channels. Returns false with result_size zeros on a bad group count,
// mode, group index or table position; on success it writes just the first C values.
template <int C>
bool Evaluate(float illumination_angle, float illumination_azimuth, float detection_angle, float detection_azimuth,
              const float (*tables)[kGroupTableSteps][C], const IncidenceGroupWeights* weights, const float* incidences,
              int group_count, float* result, int result_size, int mode) {
  auto fail = [&] {
    std::fill_n(result, result_size, 0.0f);
    return false;
  };
  if (group_count <= 0 || mode < 0 || mode > 3) return fail();
  const double pi = kAppearancePi;
  const double inc_deg = illumination_angle * 180.0 / pi;
  // A negative polar angle is the same direction as the positive one half a turn round in azimuth;
  // the azimuth is then brought back to at most pi.
  auto fold = [&](double& angle, double& azimuth) {
    if (angle < 0) {
      angle = -angle;
      azimuth += pi;
      if (azimuth > pi) azimuth -= 2 * pi;
    }
  };
  double ti = illumination_angle, pi_ = illumination_azimuth, td = detection_angle, pd = detection_azimuth;
  fold(ti, pi_);
  fold(td, pd);
  double mirror_azimuth = pi_ + pi;
  if (mirror_azimuth > pi) mirror_azimuth -= 2 * pi;
  // The light's direction turned half round the normal is its mirror direction; alpha, the angle
  // from there to the view, runs from 0 to 180 and carries no sign.
  const double mirror[3] = {std::sin(ti) * std::sin(mirror_azimuth), std::sin(ti) * std::cos(mirror_azimuth),
                            std::cos(ti)};
  const double view[3] = {std::sin(td) * std::sin(pd), std::sin(td) * std::cos(pd), std::cos(td)};
  const double dot = std::clamp(mirror[0] * view[0] + mirror[1] * view[1] + mirror[2] * view[2], -1.0, 1.0);
  const double alpha = std::acos(dot) * 180.0 / pi;

  const int n = group_count;
  int lower = 0, upper = 0;
  bool between = false;
  // One group, or a light below the first group's incidence, reads group 0 alone.
  if (n > 1 && inc_deg > incidences[n - 1]) {
    lower = upper = n - 1;
  } else if (n > 1 && incidences[0] <= inc_deg) {
    for (int t = 0; t + 1 < n; ++t) {
      if (incidences[t] <= inc_deg && inc_deg <= incidences[t + 1]) {
        lower = t;
        upper = t + 1;
        // Two groups at the same incidence would divide by zero in the blend, so the lower one is
        // read alone.
        between = incidences[upper] != incidences[lower];
        break;
      }
    }
  }
  if (lower < 0 || lower >= kEvaluatedGroupLimit || upper < 0 || upper >= kEvaluatedGroupLimit) return fail();

  // Modes 1 and 3 apply the weights, and modes 2 and 3 multiply by the sine of the light's polar
  // angle.
  const bool weighted = mode == 1 || mode == 3;
  const double lift = mode >= 2 ? std::sin(ti) : 1.0;
  double pass[2][C];
  for (int p = 0; p < 2; ++p) {
    // The passes read the two signs of alpha. For a light angle of 0 or more, pass 0 takes the
    // positive side: alpha 30 gives 210 and entry 105, while pass 1 gives 150 and entry 75, which
    // is -30. A negative light angle swaps them.
    const bool toward_far = (illumination_angle < 0) == (p == 0);
    double a = toward_far ? 180.0 - alpha : 180.0 + alpha;
    if (a > 360) a -= 360;
    if (a < 0) a += 360;
    const int k = static_cast<int>(a / 2);
    const double f = std::fabs(a / 2 - k);
    if (k < 0 || k > 180) return fail();
    auto value = [&](int g, int c) {
      const double w0 = weighted ? weights[g][k] : 1.0;
      // The last entry has no successor to interpolate towards.
      if (k == 180) return tables[g][k][c] * w0;
      const double w1 = weighted ? weights[g][k + 1] : 1.0;
      return (1 - f) * tables[g][k][c] * w0 + f * tables[g][k + 1][c] * w1;
    };
    for (int c = 0; c < C; ++c) {
      double v = value(lower, c);
      if (between) {
        // Linear in incidence: with groups at 25 and 45, a light at 30 takes a quarter of the step
        // from the lower to the upper group.
        v += (value(upper, c) - v) / (incidences[upper] - incidences[lower]) * (inc_deg - incidences[lower]);
      }
      pass[p][c] = v * lift;
    }
  }
  double geometry[4] = {ti * 180.0 / pi, pi_ * 180.0 / pi, td * 180.0 / pi, pd * 180.0 / pi};
  double angles[2];
  AspecularAngleAndRotation(geometry, angles);
  // A rotation of 180 degrees takes pass 0 alone, 0 takes pass 1 alone and 90 takes half of each,
  // so the colour changes gradually between the two sides.
  const float t = static_cast<float>(std::fabs(angles[1]) / 180.0);
  for (int c = 0; c < C; ++c) {
    result[c] = t * static_cast<float>(pass[0][c]) + (1 - t) * static_cast<float>(pass[1][c]);
  }
  return true;
}

}  // namespace

int MeasurementRow400Offset() {
  const int start = core::SettingsBlock.WavelengthRange[0];
  // A start past 400 nm or more than four bands before it would read outside the row.
  if (start > 400) return 0;
  // Counts 10 nm bands: a start of 360 gives 4 and 380 gives 2. Four is the limit because 31 bands
  // must still fit in a row of 35.
  const int offset = (400 - start) / 10;
  return offset <= 4 ? offset : 0;
}

// Modes 0 and 2 compute the triples from the spectra and overwrite member_triples, while the
// others read them. Modes 0 and 1 store working-space RGB, the others the XYZ values themselves.
void BuildAspecularColorTables(const double member_spectra[][35], double member_triples[][3], int mode,
                               IncidenceGroupColorTable& table, const float* member_aspecular, int member_count) {
  const int count = std::clamp(member_count, 0, kMaxMembers);
  const int offset = MeasurementRow400Offset();
  const bool from_spectra = mode == 0 || mode == 2;
  double logs[kMaxMembers][kMaxChannels];
  for (int m = 0; m < count; ++m) {
    if (from_spectra) {
      const core::ColourTriple xyz = XyzOf(member_spectra[m], offset);
      for (int c = 0; c < 3; ++c) member_triples[m][c] = xyz[c];
    }
    for (int c = 0; c < 3; ++c) logs[m][c] = LogValue(member_triples[m][c]);
  }
  const MemberSplit split(member_aspecular, count);
  double anchor[kMaxChannels] = {};
  if (count > 0) {
    const int member = split.AnchorMember();
    // Mode 1 stays with the given triples, so it needs no spectra; any other mode derives the
    // anchor from a spectrum.
    if (mode == 1) {
      if (member >= 0) {
        for (int c = 0; c < 3; ++c) anchor[c] = member_triples[member][c];
      } else {
        const int p0 = split.positive[0], p1 = split.positive[1];
        for (int c = 0; c < 3; ++c)
          anchor[c] = Line(member_aspecular[p0], member_triples[p0][c], member_aspecular[p1], member_triples[p1][c], 0);
      }
    } else {
      core::ColourTriple xyz{};
      if (member >= 0) {
        xyz = XyzOf(member_spectra[member], offset);
      } else {
        double spectrum[31];
        // The spectrum is extrapolated before it is converted to XYZ, unlike mode 1, which
        // extrapolates the triples directly.
        ExtrapolatedSpectrum(member_spectra, offset, member_aspecular, split, spectrum);
        core::SpectrumToXYZFrom400(spectrum, xyz, core::kIlluminantCurrent, core::kObserverCurrent);
      }
      for (int c = 0; c < 3; ++c) anchor[c] = xyz[c];
    }
  }
  double values[kGroupTableSteps][kMaxChannels] = {};
  // An empty group skips the fill, since it has no anchor, and its values stay 0.
  if (count > 0) FillTable(3, logs, member_aspecular, split, anchor, values);
  for (int k = 0; k < kGroupTableSteps; ++k) {
    if (mode == 0 || mode == 1) {
      float rgb[3] = {};
      core::XYZToWorkingRGB(core::ColourTriple{values[k][0], values[k][1], values[k][2]}, rgb);
      for (int c = 0; c < 3; ++c) table[k][c] = rgb[c];
    } else {
      for (int c = 0; c < 3; ++c) table[k][c] = static_cast<float>(values[k][c]);
    }
  }
}

// Treats the 31 bands as independent channels of the same curve fit; the values stay spectral,
// without any colour conversion.
void BuildAspecularSpectralTables(const double member_spectra[][35], IncidenceGroupSpectralTable& table,
                                  const float* member_aspecular, int member_count) {
  const int count = std::clamp(member_count, 0, kMaxMembers);
  const int offset = MeasurementRow400Offset();
  double logs[kMaxMembers][kMaxChannels];
  for (int m = 0; m < count; ++m)
    for (int b = 0; b < 31; ++b) logs[m][b] = LogValue(member_spectra[m][offset + b]);
  const MemberSplit split(member_aspecular, count);
  double anchor[kMaxChannels] = {};
  if (count > 0) {
    const int member = split.AnchorMember();
    if (member >= 0) {
      for (int b = 0; b < 31; ++b) anchor[b] = member_spectra[member][offset + b];
    } else {
      ExtrapolatedSpectrum(member_spectra, offset, member_aspecular, split, anchor);
    }
  }
  double values[kGroupTableSteps][kMaxChannels] = {};
  if (count > 0) FillTable(31, logs, member_aspecular, split, anchor, values);
  for (int k = 0; k < kGroupTableSteps; ++k)
    for (int b = 0; b < 31; ++b) table[k][b] = static_cast<float>(values[k][b]);
}

void EvaluateBrdfColor(float illumination_angle, float illumination_azimuth, float detection_angle,
                       float detection_azimuth, const IncidenceGroupColorTable* tables,
                       const IncidenceGroupWeights* weights, const float* incidences, int group_count, float result[4],
                       int mode) {
  // The size of 4 lets a failure clear the last value too, so result[3] tells success (1) from
  // failure (0).
  if (Evaluate<3>(illumination_angle, illumination_azimuth, detection_angle, detection_azimuth, tables, weights,
                  incidences, group_count, result, 4, mode)) {
    result[3] = 1.0f;
  }
}

void EvaluateBrdfSpectrum(float illumination_angle, float illumination_azimuth, float detection_angle,
                          float detection_azimuth, const IncidenceGroupSpectralTable* tables,
                          const IncidenceGroupWeights* weights, const float* incidences, int group_count,
                          float result[31], int mode) {
  // The return value is dropped; a failed evaluation shows as 31 zeros.
  Evaluate<31>(illumination_angle, illumination_azimuth, detection_angle, detection_azimuth, tables, weights,
               incidences, group_count, result, 31, mode);
}

}  // namespace appearance
