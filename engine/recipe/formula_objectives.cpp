#include "engine/recipe/formula_objectives.h"

#include <algorithm>
#include <cmath>

#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "core/colour/geometry_angles.h"
#include "core/colour/texture_difference.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/work_tables.h"
#include "engine/optics/band_kernels.h"
#include "instruments/model_traits.h"

namespace engine {

namespace {

// Smallest reflectance a logarithm sees: predictions of 0 (K/S at or below 0) and
// unmeasured bands would otherwise give -inf or NaN.
constexpr double kLogFloor = 1e-6;
constexpr double kOneThird = 1.0 / 3.0;

// x^(1/3) with negative values (never physical, but reachable by extrapolating models)
// taken as 0, as the criterion's own rule does.
inline double CubeRootOf(double x) { return x > 0.0 ? std::pow(x, kOneThird) : 0.0; }

int GeometryCount() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }
int MeasurementBands() { return std::clamp(core::MeasureConditions.InstrumentBandCount, 0, 31); }
int CcmBands() { return std::clamp(core::MeasureConditions.BandCount, 0, 31); }

const core::WorkRecord& Job() { return core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)]; }
int Priority(int k) { return Job().PriorityIntensities[k]; }

core::ColourTriple LabOfXyz(const core::ColourTriple& xyz) {
  core::ColourTriple lab;
  core::XYZToLab(xyz, lab, core::kIlluminantCurrent, core::kObserverCurrent);
  return lab;
}

constexpr double kBandWeights[31] = {0, 0, 0.6, 0.95, 1, 1, 1, 1, 1, 1, 1, 1,    1,   1,   1,   1,
                                     1, 1, 1,   1,    1, 1, 1, 1, 1, 1, 1, 0.95, 0.5, 0.2, 0.05};

// The job's angle weights normalised by their sum; false when they are unset (sum below 0.01).
bool NormalisedAngleWeights(int n, double w[10]) {
  double s = 0.0;
  for (int i = 0; i < n; ++i) s += Job().AngleWeights[i];
  if (s < 0.01) return false;
  for (int i = 0; i < n; ++i) w[i] = Job().AngleWeights[i] / s;
  return true;
}

core::TextureTriple Triple(const core::TextureValues& t, int si, int sa) {
  return {static_cast<double>(t[si]), static_cast<double>(t[sa]), static_cast<double>(t[core::kTextureG])};
}

double TexturePart(const core::TextureValues& a, const core::TextureValues& b) {
  return core::TextureDifference(Triple(a, core::kTextureSi15, core::kTextureSa15),
                                 Triple(b, core::kTextureSi15, core::kTextureSa15), 0) +
         core::TextureDifference(Triple(a, core::kTextureSi45, core::kTextureSa45),
                                 Triple(b, core::kTextureSi45, core::kTextureSa45), 1);
}

int CriterionCode() {
  if (Job().PriorityOn != 1) return 0;
  return std::max<int>(Job().Tolerance.DeltaEFormula, 0);
}

}  // namespace

double GeometryWeight(int i) {
  const auto& g = core::SettingsBlock.WorkingGeometry;
  const double d = static_cast<double>(g.DetectionTheta[i] - g.IncidenceTheta[i]);
  const double u = 1.0 - std::fabs(d / 38.0);
  return 1.0 / (u * u + 1.0);
}

double SpectralColourDistance(const core::Spectrum31& a, const core::Spectrum31& b) {
  const double e = core::DeltaEab(core::SpectrumToLab(a), core::SpectrumToLab(b));
  double s = 0.0;
  for (int j = 1; j <= 29; ++j) {
    const double d = 100.0 * CubeRootOf(a[j]) - 100.0 * CubeRootOf(b[j]);
    s += d * d;
  }
  s = std::sqrt(s);
  return std::sqrt(e * e + s * s);
}

double MultiAngleSpectralError(const core::AngleSpectra& a, const core::AngleSpectra& b, int mode,
                               const int enabled[10]) {
  if (mode != 0 && mode != 1) return 0.0;
  const int n = GeometryCount(), bands = MeasurementBands();
  double sum = 0.0;
  int count = 0;
  for (int i = 0; i < n; ++i) {
    if (enabled[i] != 1) continue;
    double e;
    if (mode == 0) {
      double s = 0.0;
      for (int j = 0; j < bands; ++j) {
        const double d = 100.0 * CubeRootOf(a[i][j]) - 100.0 * CubeRootOf(b[i][j]);
        s += kBandWeights[j] * (d * d);
      }
      e = std::sqrt(s);
    } else {
      e = core::DeltaEab(core::SpectrumToLab(a[i]), core::SpectrumToLab(b[i]));
    }
    sum += e * GeometryWeight(i);
    ++count;
  }
  return count == 0 ? 0.0 : sum / static_cast<double>(count);
}

double XyzError(const core::ColourTriple& a, const core::ColourTriple& b, int mode) {
  if (mode == 0) {
    double s = 0.0;
    for (int k = 0; k < 3; ++k) {
      const double d = CubeRootOf(a[k]) - CubeRootOf(b[k]);
      s += d * d;
    }
    return std::sqrt(s);
  }
  if (mode == 1) return core::DeltaEab(LabOfXyz(a), LabOfXyz(b));
  return 0.0;
}

double MultiAngleXyzError(const core::ColourTriple a[10], const core::ColourTriple b[10], int mode, int) {
  const int n = GeometryCount();
  if (n == 0 || (mode != 0 && mode != 1)) return 0.0;
  double sum = 0.0;
  for (int i = 0; i < n; ++i) sum += XyzError(a[i], b[i], mode) * GeometryWeight(i);
  return sum / n;
}

namespace {

// The quotients max(v, floor) / 350 of the band terms, band by band.
void FloorQuotients(const core::AngleSpectra& v, int n, int m, core::AngleSpectra& x) {
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < m; ++j) x[i][j] = std::max(v[i][j], kLogFloor) / 350.0;
}

// The same values in the widest lanes, the program's form: the floor as a selection, so that
// the loop takes no branch (NaN stays NaN, as std::max keeps it). Floating-point traps are
// never enabled in this program, so the compiler may select without a branch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC push_options
#pragma GCC optimize("vect-cost-model=dynamic", "no-trapping-math")
#endif
#if defined(__x86_64__)
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
void FloorQuotientLanes(const core::AngleSpectra& v, int n, int m, core::AngleSpectra& x) {
  for (int i = 0; i < n; ++i) {
    const double* __restrict in = v[i].data();
    double* __restrict out = x[i].data();
    for (int j = 0; j < m; ++j) out[j] = (in[j] < kLogFloor ? kLogFloor : in[j]) / 350.0;
  }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC pop_options
#endif

// The squared distances of every geometry's first m bands, of the reflectances and of their
// band terms: the whole groups of eight bands in eight interleaved partial sums (band j into
// sum j mod 8), which are the lanes of one vector at every width and are added pairwise, and
// the bands after the last group in order, added last.
#if defined(__x86_64__)
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
void DistanceSumLanes(const core::AngleSpectra& target, const core::AngleSpectra& prediction,
                      const core::AngleSpectra& target_logs, const core::AngleSpectra& prediction_log, int n, int m,
                      double* __restrict squares, double* __restrict log_squares) {
  constexpr int kPartial = 8;
  for (int i = 0; i < n; ++i) {
    const double *t = target[i].data(), *p = prediction[i].data();
    const double *tl = target_logs[i].data(), *pl = prediction_log[i].data();
    double sq[kPartial] = {}, lq[kPartial] = {};
    int j = 0;
    for (; j + kPartial <= m; j += kPartial) {
      for (int k = 0; k < kPartial; ++k) {
        const double d = t[j + k] - p[j + k], e = tl[j + k] - pl[j + k];
        sq[k] += d * d;
        lq[k] += e * e;
      }
    }
    double tail_sq = 0.0, tail_lq = 0.0;
    for (; j < m; ++j) {
      const double d = t[j] - p[j], e = tl[j] - pl[j];
      tail_sq += d * d;
      tail_lq += e * e;
    }
    squares[i] = (((sq[0] + sq[1]) + (sq[2] + sq[3])) + ((sq[4] + sq[5]) + (sq[6] + sq[7]))) + tail_sq;
    log_squares[i] = (((lq[0] + lq[1]) + (lq[2] + lq[3])) + ((lq[4] + lq[5]) + (lq[6] + lq[7]))) + tail_lq;
  }
}

// The band terms log10(max(v, floor) / 350) of the first m bands of n geometries, in lanes.
void LogTerms(const core::AngleSpectra& v, int n, int m, core::AngleSpectra& out) {
  core::AngleSpectra x;
  if (detail::BandLaneForms())
    FloorQuotientLanes(v, n, m, x);
  else
    FloorQuotients(v, n, m, x);
  detail::Log10Bands(x[0].data(), out[0].data(), m, n);
}

template <class TargetLog>
double ObjectiveWith(double differences[10], const core::AngleSpectra& target, const core::AngleSpectra& prediction,
                     TargetLog target_log) {
  if (Job().PriorityOn == 1)
    return CriterionObjective(std::max<int>(Job().Tolerance.DeltaEFormula, 0), differences, target, prediction);
  const int n = GeometryCount(), m = CcmBands();
  double w[10];
  if (!NormalisedAngleWeights(n, w))
    for (int i = 0; i < n; ++i) w[i] = 1.0 / n;
  if (instruments::ObjectiveSkipsFirstTwoGeometries(core::CurrentInstrumentModel)) w[0] = w[1] = 0.0;
  double base = 0.0;
  for (int i = 0; i < n; ++i) base += differences[i] * w[i];
  if (target[0][0] == 0.0) return base;
  double s = 0.0, l = 0.0;
  const core::AngleSpectra& target_logs = target_log();
  core::AngleSpectra prediction_log;
  LogTerms(prediction, n, m, prediction_log);
  double squares[10], log_squares[10];
  if (detail::BandLaneForms()) {
    DistanceSumLanes(target, prediction, target_logs, prediction_log, n, m, squares, log_squares);
  } else {
    for (int i = 0; i < n; ++i) {
      double sq = 0.0, lq = 0.0;
      for (int j = 0; j < m; ++j) {
        const double t = target[i][j], p = prediction[i][j];
        sq += (t - p) * (t - p);
        const double d = target_logs[i][j] - prediction_log[i][j];
        lq += d * d;
      }
      squares[i] = sq, log_squares[i] = lq;
    }
  }
  for (int i = 0; i < n; ++i) {
    s += std::sqrt(squares[i]) * w[i];
    l += std::sqrt(log_squares[i]) * w[i];
  }
  return (s + l) + base;
}

}  // namespace

double FormulaObjective(double differences[10], const core::AngleSpectra& target,
                        const core::AngleSpectra& prediction) {
  core::AngleSpectra terms;
  return ObjectiveWith(differences, target, prediction, [&]() -> const core::AngleSpectra& {
    LogTerms(target, GeometryCount(), CcmBands(), terms);
    return terms;
  });
}

void PrepareFormulaObjectiveTarget(const core::AngleSpectra& target, FormulaObjectiveTarget& prepared) {
  core::AngleSpectra terms;
  LogTerms(target, static_cast<int>(target.size()), static_cast<int>(target[0].size()), terms);
  for (std::size_t i = 0; i < target.size(); ++i)
    for (std::size_t j = 0; j < target[i].size(); ++j) prepared.log_terms[i][j] = terms[i][j];
}

double FormulaObjective(double differences[10], const core::AngleSpectra& target,
                        const FormulaObjectiveTarget& prepared, const core::AngleSpectra& prediction) {
  return ObjectiveWith(differences, target, prediction,
                       [&]() -> const core::AngleSpectra& { return prepared.log_terms; });
}

double ImageBandDifference(const float (&measured_rows)[kImageAngleCount][4][8], const ImageBandValues& predicted) {
  const int mt = core::MeasureConditions.MeasureType;
  double d[kImageAngleCount] = {0.0, 0.0, 0.0};
  for (int a = 0; a < kImageAngleCount; ++a) {
    if (a == 1 && (mt == 1 || mt == 2)) continue;
    if (a == 2 && mt >= 1 && mt <= 8) continue;
    double s = 0.0;
    for (int k = 0; k < kImageBandCount; ++k) {
      const float diff = measured_rows[a][3][k] - predicted[a][k];
      const float sq = diff * diff;
      s += sq;
    }
    d[a] = std::sqrt(s) / 7.0 * 0.01;
  }
  return d[0] + d[1] + d[2];
}

double TextureValuesDistance(const core::TextureValues& a, const core::TextureValues& b) {
  using namespace core;
  if (DeltaEVariant == 3)
    return (TextureDifferenceCustom(Triple(a, kTextureSi15, kTextureSa15), Triple(b, kTextureSi15, kTextureSa15), 0) +
            TextureDifferenceCustom(Triple(a, kTextureSi45, kTextureSa45), Triple(b, kTextureSi45, kTextureSa45), 1)) /
           2.0;
  double sw = 0.0;
  for (int k = 0; k < 10; ++k) sw += Job().TextureWeights[k];
  double w[10];
  for (int k = 0; k < 10; ++k) w[k] = sw < 0.01 ? 0.1 : Job().TextureWeights[k] / sw;
  auto term = [&](int k) {
    const double d = static_cast<double>(a[k]) - static_cast<double>(b[k]);
    return d * d * w[k];
  };
  double s = 0.0;
  const int angles[3][3] = {{kTextureSg15, kTextureSi15, kTextureSa15},
                            {kTextureSg45, kTextureSi45, kTextureSa45},
                            {kTextureSg75, kTextureSi75, kTextureSa75}};
  for (const auto& angle : angles) {
    s += term(angle[0]);
    s += term(angle[1]);
    s += term(angle[2]);
  }
  const double dg = static_cast<double>(a[kTextureG]) - static_cast<double>(b[kTextureG]);
  s += dg * dg * 3.0 * w[kTextureG];
  return 0.1 * std::sqrt(s);
}

double CriterionObjective(int geometry, double differences[10], const core::AngleSpectra& target,
                          const core::AngleSpectra& prediction) {
  const int n = GeometryCount(), m = CcmBands();
  const int code = Job().Tolerance.DeltaEFormula;
  double dl[10], dc[10], dh[10], r[10];
  for (int i = 0; i < n; ++i) {
    const double asp = core::AspecularAngle(i);
    const core::ColourTriple lt = core::SpectrumToLab(target[i]), lp = core::SpectrumToLab(prediction[i]);
    core::ColourTriple ct, cp;
    core::LabToLCh(lt, ct);
    core::LabToLCh(lp, cp);
    dl[i] = std::fabs(lp[0] - lt[0]);
    const double da = std::fabs(lp[1] - lt[1]), db = std::fabs(lp[2] - lt[2]);
    dc[i] = std::fabs(cp[1] - ct[1]);
    // Rounding can make the radicand slightly negative for hue-stable colours.
    dh[i] = std::sqrt(std::max(0.0, da * da + db * db - dc[i] * dc[i]));
    core::ColourTriple terms;
    differences[i] = core::ColourDifferenceCore(lp, lt, terms, code, geometry, asp);
    double s = 0.0;
    for (int j = 0; j < m; ++j) {
      const double t = target[i][j] > 0.0 ? 100.0 * std::pow(target[i][j], kOneThird) : 0.0;
      const double p = prediction[i][j] > 0.0 ? 100.0 * std::pow(prediction[i][j], kOneThird) : 0.0;
      s += (p - t) * (p - t);
    }
    r[i] = m > 0 ? std::sqrt(s / m) : 0.0;
  }
  double w[10];
  if (!NormalisedAngleWeights(n, w)) {
    static constexpr double k5[5] = {0.1, 0.15, 0.25, 0.25, 0.25};
    static constexpr double k6[6] = {0.05, 0.1, 0.15, 0.25, 0.25, 0.2};
    for (int i = 0; i < n; ++i) w[i] = n == 5 ? k5[i] : n == 6 ? k6[i] : 1.0 / n;
  }
  double e = 0.0, l = 0.0, c = 0.0, h = 0.0, rr = 0.0;
  for (int i = 0; i < n; ++i) {
    e += differences[i] * w[i];
    l += dl[i] * w[i];
    c += dc[i] * w[i];
    h += dh[i] * w[i];
    rr += r[i] * w[i];
  }
  const int p1 = Priority(1), p2 = Priority(2), p3 = Priority(3), p4 = Priority(4), p5 = Priority(5), p6 = Priority(6);
  const int q = p4 + p5 + p6;
  const double k2 = q != 0 ? (l * p4 + c * p6 + h * p5) / q : (l + c + h) / 3.0;
  const int rs = p2 + p3;
  const double k1 = rs != 0 ? (e * p2 + rr * p3) / rs : (e + rr) / 2.0;
  return (k1 * p1 + (100 - p1) * k2) / 100.0;
}

double DbMatchScore(double differences[10], const core::AngleSpectra& target, const core::AngleSpectra& candidate,
                    const core::TextureValues& a, const core::TextureValues& b) {
  const double t = TexturePart(a, b);
  const int p0 = Priority(0), p8 = Priority(8), p9 = Priority(9);
  const double m = p8 + p9 != 0 ? (0.0 * p8 + t * p9) / (p8 + p9) : t / 2.0;
  const double c = CriterionObjective(CriterionCode(), differences, target, candidate);
  return ((50 + p0) * c + (100 - p0) * m) / 150.0;
}

double DbMatchScoreByKind(double differences[10], const core::AngleSpectra& target, const core::AngleSpectra& candidate,
                          const float (&measured_rows)[kImageAngleCount][4][8], const ImageBandValues& predicted,
                          const core::TextureValues& a, const core::TextureValues& b, int kind) {
  const bool colour = kind == 0 || kind == 3 || kind == 4 || kind == 6;
  const bool image = kind == 1 || kind == 3 || kind == 5 || kind == 6;
  const bool texture = kind == 2 || kind == 4 || kind == 5 || kind == 6;
  const double c = colour ? CriterionObjective(CriterionCode(), differences, target, candidate) : 0.0;
  const double i = image ? ImageBandDifference(measured_rows, predicted) : 0.0;
  const double t = texture ? TexturePart(a, b) : 0.0;
  const int p0 = Priority(0), p8 = Priority(8), p9 = Priority(9);
  const double m = p8 + p9 != 0 ? (i * p8 + t * p9) / (p8 + p9) : (i + t) / 2.0;
  return ((100 + p0) * c + (100 - p0) * m) / 200.0;
}

}  // namespace engine
