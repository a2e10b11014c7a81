#include "engine/recipe/auto_colorant_selection.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/colour/cielab.h"
#include "core/colour/colour_types.h"
#include "core/colour/flop_match_score.h"
#include "core/colour/tristimulus.h"
#include "core/data/capture_scores.h"
#include "core/data/colorant_presence.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/colorant_mixing_loci.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/optical_tables.h"
#include "engine/recipe/captured_image_analysis.h"
#include "engine/texture/image_band_values.h"

namespace engine {

namespace {

constexpr int kN = core::kColorantSlots;
constexpr int kSteps = core::kMixingLocusSteps;
constexpr double kPi = 3.1415926;
constexpr double kMissingHue = 10000, kMissingDifference = 1000, kMissingKey = 10.0;
// Reflectances are floored before the logarithm: a zero band has no absorbance.
constexpr double kReflectanceFloor = 1e-6;

using Curve = double[31];
using Row = double[11];

// R1: one smoothing pass, computed from the previous pass as a whole.
void Smooth(double* x, int bands) {
  if (bands < 2) return;
  double y[31];
  y[0] = (x[0] + x[1]) / 2;
  for (int b = 1; b < bands - 1; ++b) y[b] = (x[b - 1] + x[b] + x[b + 1]) / 3;
  y[bands - 1] = (x[bands - 2] + x[bands - 1]) / 2;
  std::copy(y, y + bands, x);
}

// R2: the absorbance profile of a reflectance curve.
void Absorbance(const double* reflectance, int bands, double* a) {
  Curve x{};
  std::copy(reflectance, reflectance + bands, x);
  for (int k = 0; k < 3; ++k) Smooth(x, bands);
  for (int b = 0; b < bands; ++b) a[b] = -std::log10(std::max(x[b], kReflectanceFloor) / 2);
  for (int k = 0; k < 3; ++k) Smooth(a, bands);
}

// R3: the tint direction of an offset in the a*b* plane, and the hue difference of two.
void TintDirection(double da, double db, double& hue, double& chroma) {
  hue = std::atan2(da, db) * 180 / kPi;
  if (hue < 0) hue += 360;
  chroma = std::sqrt(da * da + db * db);
}
double HueDifference(double h1, double h2) {
  double d = std::fabs(h1 - h2);
  if (d > 180) d = 360 - d;
  return d;
}

// R4: ascending by value with the exchange sort's own tie order.
struct Ranked {
  double value, companion;
  int number;
};
void Rank(const double* values, const double* companions, Ranked (&out)[kN]) {
  for (int i = 0; i < kN; ++i) out[i] = {values[i], companions ? companions[i] : 0.0, i};
  for (int i = 0; i < kN - 1; ++i)
    for (int j = i + 1; j < kN; ++j)
      if (out[i].value > out[j].value) std::swap(out[i], out[j]);
}

// R5: a per-step value read off a locus at the target's lightness. Equal lightness at the two
// steps used gives the first step's value instead of a division by zero.
double AtLightness(const double* l, const double* v, double lg) {
  auto along = [&](int s0, int s1) {
    const double dl = l[s1] - l[s0];
    return dl == 0 ? v[s0] : v[s0] + (v[s1] - v[s0]) / dl * (lg - l[s0]);
  };
  if (lg > l[0]) return along(0, 5);
  if (lg < l[kSteps - 1]) return v[kSteps - 1];
  for (int s = 0; s < kSteps - 1; ++s)
    if (l[s + 1] <= lg && lg <= l[s]) return along(s, s + 1);
  return v[kSteps - 1];
}

// R6: divides a column of 100 rows by its largest value, unless that is 0.
void ScaleColumn(Row* rows, int column) {
  double m = 0;
  for (int k = 0; k < kN; ++k) m = std::max(m, rows[k][column]);
  if (m != 0)
    for (int k = 0; k < kN; ++k) rows[k][column] /= m;
}
void ScaleList(double* list) {
  double m = 0;
  for (int k = 0; k < kN; ++k) m = std::max(m, list[k]);
  if (m != 0)
    for (int k = 0; k < kN; ++k) list[k] /= m;
}

// R7: the first quota + 1 counted entries are marked, then every further one up to the
// threshold; `skip` passes an entry over.
template <class Skip>
void QuotaWalk(const Ranked (&ranking)[kN], int quota, double threshold, int* marks, Skip skip) {
  int count = 0;
  for (const Ranked& e : ranking) {
    if (skip(e)) continue;
    if (count > quota && e.value > threshold) return;
    marks[e.number] = 1;
    ++count;
  }
}

// One effect category's difference table: per geometry and colorant a difference (with a
// chroma for directions), the score row, and the per-geometry rankings.
struct Match {
  double d[10][kN];
  double c[10][kN];
  Ranked ranking[10][kN];
};

struct Target {
  int geometries = 0, bands = 31;
  core::ColourTriple lab[10]{}, lch[10]{};
  bool has_origin = false;  // a standard black gives the tint directions their origin
  double hue[10]{}, chroma[10]{};
  double flop = 0, image_band = 0;
  // The score rows' total column (the geometry count, or 5 in the correction's layout) and
  // how many leading columns are scaled.
  int total_column = 0, scaled_columns = 0;
};

// Fills a score table from per-geometry differences: the value where `has` holds, the sum in
// the total column, the leading columns scaled; then ranks each geometry.
void Score(Match& m, Row* rows, const Target& t, const bool* has, bool companions) {
  for (int k = 0; k < kN; ++k) {
    double sum = 0;
    for (int a = 0; a < t.geometries; ++a) {
      rows[k][a] = has[k] ? m.d[a][k] : 0.0;
      sum += rows[k][a];
    }
    rows[k][t.total_column] = sum;
  }
  for (int col = 0; col < t.scaled_columns; ++col) ScaleColumn(rows, col);
  for (int a = 0; a < t.geometries; ++a) Rank(m.d[a], companions ? m.c[a] : nullptr, m.ranking[a]);
}

// The spectral class: the spread of the geometries' peak bands.
int SpectralClass(const core::AngleSpectra& spectra, int geometries, int bands) {
  int lo = bands, hi = -1;
  for (int a = 0; a < geometries; ++a) {
    double best = 0;
    int band = 0;
    for (int b = 0; b < bands; ++b)
      if (spectra[a][b] > best) best = spectra[a][b], band = b;
    lo = std::min(lo, band);
    hi = std::max(hi, band);
  }
  const int spread = hi < 0 ? 0 : hi - lo;
  return spread < 5 ? 0 : spread < 8 ? 1 : 2;
}

// `correction`: the correction's class goes by the grain alone and knows no silver.
int EffectClass(const Target& t, const core::AngleSpectra& spectra, double occupancy, bool correction) {
  const CapturedImageStatsRecord& s = CapturedImageStats;
  int effect = 0;
  if (s.LabCellCount == 0 || s.AbCellCount == 0) {
    // No image analysed, or no plane cells to divide by.
    effect = SpectralClass(spectra, t.geometries, t.bands);
  } else {
    const int occupancy_grade = occupancy < 3 ? 0 : occupancy < 5 ? 1 : 2;
    const double p = static_cast<double>(s.HalfWidth[0] * s.Balance[0]);
    const double q = static_cast<double>(static_cast<std::int64_t>(s.LabCellCount) * s.LabCellCount / s.AbCellCount);
    const double v = std::pow(p * q / 400000, 0.4);
    const int grain_grade = v < 0.35 ? 2 : v < 0.6 ? 1 : 0;
    static constexpr int kClass[3][3] = {{0, 1, 1}, {1, 1, 1}, {1, 1, 2}};
    effect = correction ? grain_grade : kClass[occupancy_grade][grain_grade];
  }
  if (correction) return effect;
  // A bright near-neutral target that falls off steeply is a silver.
  if (t.geometries >= 5) {
    const bool five = t.geometries == 5;
    const int face = five ? 0 : 1, middle = five ? 2 : 3, far = five ? 4 : 5;
    const double lf = t.lab[face][0], lm = t.lab[middle][0], lr = t.lab[far][0];
    const double divisor = five ? lm : lr;
    const bool neutral =
        t.lch[face][1] < 5 || (t.lab[face][2] > 3 && t.lab[far][2] < -1 && std::fabs(t.lab[face][1]) < 3);
    if (lf > 100 && neutral && (lf - lr) / lm > 0.8 && (lm - lr) / divisor > 0.2) effect = 0;
  }
  return effect;
}

const auto& Locus(int block, int k, int a) { return core::ColorantMixingLoci[block].lab[k][a]; }

// `solid_peaks`: the solid member takes peak bands of the colorants that have solid primary
// data, the others of those that have absorption spectra.
void AbsorptionStage(const Target& t, ColorantSelectionDraft& draft, const core::AngleSpectra& spectra,
                     bool solid_peaks) {
  const int g_count = t.geometries, bands = t.bands;
  auto& scores = core::CaptureScores;
  // Bands where the target's absorbance has a maximum.
  Curve a_target{};
  Absorbance(spectra[1].data(), bands, a_target);
  int flag[31]{};
  for (int b = 0; b + 2 < bands; ++b) {
    const double d0 = a_target[b + 1] - a_target[b], d1 = a_target[b + 2] - a_target[b + 1];
    flag[b] = d0 > 0 && d1 < 0;
  }
  int peak[kN];
  for (int k = 0; k < kN; ++k) {
    peak[k] = -1;
    const bool present =
        solid_peaks ? core::ClStepSpectraW[k][0][0][0] != 0.0 : core::ColorantHasSpectra(core::kAbsorption, k);
    if (!present) continue;
    Curve a{};
    Absorbance(core::ClLevelSpectraW[k][0][1].data(), bands, a);
    double best = 0;
    peak[k] = 0;
    for (int b = 0; b < bands; ++b)
      if (a[b] > best) best = a[b], peak[k] = b;
  }

  static Match m;
  bool usable[kN];
  for (int k = 0; k < kN; ++k) usable[k] = core::ColorantUsable(core::kAbsorption, k) && t.has_origin;
  for (int a = 0; a < g_count; ++a)
    for (int k = 0; k < kN; ++k) {
      m.d[a][k] = kMissingHue;
      m.c[a][k] = 0;
      if (!usable[k]) continue;
      const auto& l = Locus(0, k, a);
      double h = 0;
      TintDirection(l[1][15] - l[1][0], l[2][15] - l[2][0], h, m.c[a][k]);
      m.d[a][k] = HueDifference(h, t.hue[a]);
    }
  for (int k = 0; k < kN; ++k) {
    double sum = 0;
    for (int a = 0; a < g_count; ++a) {
      scores.absorptionDirection[k][a] = usable[k] ? m.d[a][k] / 10 : 0.0;
      sum += scores.absorptionDirection[k][a] / 5;
    }
    scores.absorptionDirection[k][t.total_column] = sum;
  }
  // Columns 0 to 5 whatever they hold, as the score list has always been scaled.
  for (int col = 0; col <= 5; ++col) ScaleColumn(scores.absorptionDirection, col);
  for (int k = 0; k < kN; ++k) scores.absorptionTotal[k] = scores.absorptionDirection[k][t.total_column];
  ScaleList(scores.absorptionTotal);

  int pick[kN]{};
  for (int a = 0; a < g_count; ++a) {
    Rank(m.d[a], m.c[a], m.ranking[a]);
    QuotaWalk(m.ranking[a], draft.combination[core::kAbsorption][0], 60, pick,
              [](const Ranked& e) { return e.companion < 12; });
  }
  for (int k = 0; k < kN; ++k) {
    if (peak[k] < 0) continue;
    for (int b = std::max(0, peak[k] - 5); b < std::min(bands, peak[k] + 5); ++b)
      if (flag[b]) pick[k] = 1;
  }
  if (core::StdBlackIndex >= 0 && core::StdBlackIndex < kN) pick[core::StdBlackIndex] = 2;
  for (int k = 0; k < kN; ++k) draft.states[core::kAbsorption][k] = pick[k];
}

// The flop and image matches of one effect category into its marks F.
void FlopAndImage(const Target& t, int block, int quota, double flop_threshold, double image_threshold,
                  bool all_image_geometries, Row* flop_rows, Row* image_rows, int* marks) {
  static Match m;
  const int g_count = t.geometries;
  bool usable[kN], image[kN];
  for (int k = 0; k < kN; ++k) {
    usable[k] = core::ColorantUsable(block, k);
    image[k] = core::ColorantHasImageData(block, k) && core::ColorantFirstAmount(block, k) != 0;
  }
  const auto& loci = core::ColorantMixingLoci[block];
  for (int a = 0; a < g_count; ++a)
    for (int k = 0; k < kN; ++k)
      m.d[a][k] = usable[k] ? std::fabs(AtLightness(loci.lab[k][a][0], loci.flop[k], t.lab[a][0]) - t.flop)
                            : kMissingDifference;
  Score(m, flop_rows, t, usable, false);
  for (int a = 0; a < g_count; ++a)
    QuotaWalk(m.ranking[a], quota, flop_threshold, marks, [](const Ranked&) { return false; });

  if (t.image_band <= 0.1) return;
  for (int a = 0; a < g_count; ++a)
    for (int k = 0; k < kN; ++k)
      m.d[a][k] = image[k] ? std::fabs(AtLightness(loci.lab[k][a][0], loci.image[k], t.lab[a][0]) - t.image_band)
                           : kMissingDifference;
  Score(m, image_rows, t, image, false);
  for (int a = 0; a < g_count; ++a) {
    if (!all_image_geometries && (a == 1 || a == 3)) continue;
    QuotaWalk(m.ranking[a], quota, image_threshold, marks, [](const Ranked&) { return false; });
  }
}

// The direction match of an effect category: its locus from step `from` to the black end.
void Direction(const Target& t, int block, int from, Row* rows, Match& m) {
  bool usable[kN];
  for (int k = 0; k < kN; ++k) usable[k] = core::ColorantUsable(block, k) && t.has_origin;
  for (int a = 0; a < t.geometries; ++a)
    for (int k = 0; k < kN; ++k) {
      m.d[a][k] = kMissingHue;
      m.c[a][k] = 0;
      if (!usable[k]) continue;
      const auto& l = Locus(block, k, a);
      double h = 0;
      TintDirection(l[1][from] - l[1][kSteps - 1], l[2][from] - l[2][kSteps - 1], h, m.c[a][k]);
      m.d[a][k] = HueDifference(h, t.hue[a]);
    }
  Score(m, rows, t, usable, true);
}

// `marks`: the flop, image and direction marks may give states (the correction's selection
// goes by the totals alone).
void MetallicStage(const Target& t, ColorantSelectionDraft& draft, int coat, bool marks) {
  auto& scores = core::CaptureScores;
  const int quota = draft.combination[core::kMetallic][coat], g_count = marks ? t.geometries : 0;
  const int tc = t.total_column;
  int f[kN]{}, h[kN]{};
  FlopAndImage(t, core::kMetallic, quota, 1.0, 2.0, false, scores.metallicFlop, scores.metallicImage, f);
  static Match m;
  Direction(t, core::kMetallic, 0, scores.metallicDirection, m);
  static constexpr double kLimits[4] = {8, 6, 5, 3.5};
  for (int a = 0; a < std::min(4, g_count); ++a) {
    const double limit = kLimits[a];
    int count = 0;
    for (const Ranked& e : m.ranking[a]) {
      if (e.value == kMissingHue) continue;
      const double c = e.companion, d = e.value;
      const bool mark = count <= quota ? (c < limit && f[e.number]) || (t.chroma[a] > limit && c > limit)
                                       : f[e.number] && ((d > 45 && c < limit) || (d <= 45 && t.chroma[a] >= limit));
      if (mark) h[e.number] = 1, ++count;
    }
  }
  int* states = draft.states[core::kMetallic] + 100 * coat;
  for (int k = 0; k < kN; ++k)
    if (marks && f[k] && h[k]) states[k] = 1;
  for (int k = 0; k < kN; ++k)
    scores.metallicTotal[k] =
        scores.metallicDirection[k][tc] + scores.metallicFlop[k][tc] + scores.metallicImage[k][tc];
  ScaleList(scores.metallicTotal);
  double keys[kN];
  for (int k = 0; k < kN; ++k)
    keys[k] = core::ColorantUsable(core::kMetallic, k) ? scores.metallicTotal[k] : kMissingKey;
  Ranked ranking[kN];
  Rank(keys, nullptr, ranking);
  // The leading places go to usable metallics only: a colorant without primary data ranks last
  // with its placeholder key but is never offered to a formulation.
  for (int i = 0; i < std::min(kN, quota + 3); ++i)
    if (core::ColorantUsable(core::kMetallic, ranking[i].number)) states[ranking[i].number] = 1;
  for (int k = 0; k < kN; ++k)
    if (core::ColorantUsable(core::kMetallic, k) && scores.metallicTotal[k] < 0.4) states[k] = 1;
}

void PearlStage(const Target& t, ColorantSelectionDraft& draft, int coat) {
  auto& scores = core::CaptureScores;
  const int quota = draft.combination[core::kPearl][coat], g_count = t.geometries, tc = t.total_column;
  int f[kN]{}, h[kN]{};
  FlopAndImage(t, core::kPearl, quota, 5.0, 5.0, true, scores.pearlFlop, scores.pearlImage, f);
  static Match m;
  Direction(t, core::kPearl, 10, scores.pearlDirection, m);
  static constexpr double kLimits[2] = {6, 5};
  for (int a = 1; a <= std::min(2, g_count - 1); ++a) {
    const double limit = kLimits[a - 1], ct = t.chroma[a];
    int count = 0;
    for (const Ranked& e : m.ranking[a]) {
      if (e.value == kMissingHue) continue;
      const double c = e.companion, d = e.value;
      const bool fk = f[e.number];
      const bool mark = count <= quota + 2 ? (ct < limit && c < limit) || ct > limit || (c < limit && fk) ||
                                                 (ct < limit && c > limit && d < 30)
                                           : (d > 45 && c < limit && (ct < limit || fk)) || (d <= 45 && ct >= limit);
      if (mark) h[e.number] = 1, ++count;
    }
  }
  for (int k = 0; k < kN; ++k)
    if (h[k]) draft.states[core::kPearl][100 * coat + k] = 1;
  for (int k = 0; k < kN; ++k) {
    double sum = 0, weight = 0;
    if (const double v = scores.pearlDirection[k][tc]; v != 0) sum += 2 * v, weight += 2;
    if (const double v = scores.pearlFlop[k][tc]; v != 0) sum += v, weight += 1;
    if (const double v = scores.pearlImage[k][tc]; v != 0) sum += 0.5 * v, weight += 0.5;
    scores.pearlTotal[k] = weight != 0 ? sum / weight : 0;
  }
  ScaleList(scores.pearlTotal);
}

// The candy's upper coat: up to ten of the absorption colorants picked for the lower coat
// (not the essential ones), lowest mean scattering first.
void CandyUpperAbsorption(ColorantSelectionDraft& draft) {
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  struct Candidate {
    double x;
    int number;
  };
  Candidate list[kN];
  int n = 0;
  for (int k = 0; k < kN; ++k) {
    list[k] = {0, -1};
    if (draft.states[core::kAbsorption][k] != 1) continue;
    double sum = 0;
    for (int b = 0; b < bands; ++b) sum += AbsorptionScatterTable[k][1][2][b];
    // No scattering at all comes first.
    list[k] = {sum == 0 ? HUGE_VAL : bands / sum, k};
    ++n;
  }
  for (int i = 0; i < kN - 1; ++i)
    for (int j = i + 1; j < kN; ++j)
      if (list[j].x > list[i].x) std::swap(list[i], list[j]);
  for (int i = 0; i < std::min(n, 10); ++i)
    if (list[i].number >= 0) draft.states[core::kAbsorption][100 + list[i].number] = 1;
}

// The flop-control colorant marked for orientation flop control, -1 when none.
int OrientationFlopControl() {
  for (int k = 0; k < kN; ++k)
    if (core::FfLayerRole[k] == 1) return k;
  return -1;
}

// One row per member: the coat types it serves, its Combination numbers (kByClass takes the
// effect class's metallic and pearl numbers, kKept leaves the caller's value), the coat whose
// quotas and states the metallic and pearl stages use, and its own steps.
constexpr std::int8_t kByClass = -1, kKept = -2;
struct SelectionProfile {
  int coat_types[3];
  std::int8_t combination[4][2];
  int metallic_coat, pearl_coat;
  bool write_viewer_args;
  bool mark_orientation_flop_control;
  bool candy_upper_absorption;
  bool effect_stages;  // the metallic and pearl stages by the effect class
  bool solid_peaks;
  // The correction's selection: five geometry columns and the total in column 5, all six
  // scaled; the class from the image's grain; the metallics by their totals only; the image
  // statistics' peak left as it is.
  bool correction;
};
constexpr SelectionProfile kProfiles[] = {
    // two-coat
    {{0, 1, 2}, {{3, 0}, {kByClass, 0}, {kByClass, 0}, {0, 0}}, 0, 0, true, false, false, true, false, false},
    // three-coat: the effects in the upper coat
    {{4, 5, 109}, {{3, kKept}, {0, kByClass}, {0, kByClass}, {1, 0}}, 1, 1, true, true, false, true, false, false},
    // candy
    {{6, 7, -1}, {{3, 2}, {kByClass, 0}, {kByClass, 0}, {0, 0}}, 0, 0, false, false, true, true, false, false},
    // multi-layer: the pearls in the upper coat, the same numbers for every class
    {{108, -1, -1}, {{3, 0}, {2, 0}, {0, 2}, {0, 0}}, 0, 1, true, false, false, true, false, false},
    // solid: absorption colorants only, peaks from the solid primary data
    {{3, -1, -1}, {{3, 0}, {0, 0}, {0, 0}, {1, 0}}, 0, 0, true, true, false, false, true, false},
};

// A correction adds to the lower coat whatever the coat type.
constexpr SelectionProfile kCorrectionProfile = {
    {-1, -1, -1}, {{3, 0}, {kByClass, 0}, {kByClass, 0}, {0, 0}}, 0, 0, false, false, false, true, false, true};

void RunMember(const SelectionProfile& profile, ColorantSelectionDraft& draft) {
  if (profile.write_viewer_args) {
    core::ImageViewerArgs.source = 0;
    core::ImageViewerArgs.flag = 1;
  }
  std::memset(&core::CaptureScores, 0, sizeof core::CaptureScores);
  CapturedImageStatsRecord& stats = CapturedImageStats;
  if (!profile.correction && stats.PeakPosition[0] < 4) stats.PeakPosition[0] = 4;
  const double occupancy = stats.PeakPosition[0] != 0
                               ? static_cast<double>(stats.AbRatio / static_cast<float>(stats.PeakPosition[0])) * 100
                               : 0.0;
  stats.FlopIndex = 1.0f;

  Target t;
  // The correction's score rows have room for five geometries.
  t.geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, profile.correction ? 5 : 10);
  t.total_column = profile.correction ? 5 : t.geometries;
  t.scaled_columns = profile.correction ? 6 : t.geometries;
  t.bands = std::clamp(core::MeasureConditions.BandCount, 3, 31);
  const core::WorkRecord& w = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];
  for (int a = 0; a < t.geometries; ++a) {
    core::ColourTriple xyz{};
    core::SpectrumToXYZ(w.TargetSpectra[a], xyz, 99, 99);
    core::XYZToLab(xyz, t.lab[a], 99, 99);
    core::LabToLCh(t.lab[a], t.lch[a]);
  }
  const int effect = EffectClass(t, w.TargetSpectra, occupancy, profile.correction);

  static constexpr std::int16_t kEffectCombination[3][2] = {{2, 0}, {1, 1}, {0, 2}};
  for (int category = 0; category < 4; ++category)
    for (int coat = 0; coat < 2; ++coat) {
      const std::int8_t cell = profile.combination[category][coat];
      if (cell == kKept) continue;
      draft.combination[category][coat] =
          cell == kByClass ? kEffectCombination[effect][category == core::kMetallic ? 0 : 1] : cell;
    }
  std::memset(draft.states, 0, sizeof draft.states);

  // The target's tint is measured from the pure standard metallic, step 0 of the standard
  // black's absorption locus.
  const int black = core::StdBlackIndex;
  t.has_origin = black >= 0 && black < kN;
  for (int a = 0; a < t.geometries && t.has_origin; ++a) {
    const auto& l = Locus(0, black, a);
    TintDirection(t.lab[a][1] - l[1][0], t.lab[a][2] - l[2][0], t.hue[a], t.chroma[a]);
  }
  t.flop = core::FlopIndex(t.lab, 0);
  t.image_band = ImageBandsFromRows(w.ImageStats.Rows)[0][0];

  AbsorptionStage(t, draft, w.TargetSpectra, profile.solid_peaks);
  if (profile.mark_orientation_flop_control)
    if (const int k = OrientationFlopControl(); k >= 0) draft.states[core::kFlopControl][k] = 1;
  if (profile.candy_upper_absorption) CandyUpperAbsorption(draft);
  if (profile.effect_stages && effect <= 1) MetallicStage(t, draft, profile.metallic_coat, !profile.correction);
  if (profile.effect_stages && effect >= 1) PearlStage(t, draft, profile.pearl_coat);
}

const SelectionProfile* ProfileFor(int coat_type) {
  for (const SelectionProfile& p : kProfiles)
    for (const int c : p.coat_types)
      if (c == coat_type) return &p;
  return nullptr;
}

}  // namespace

void AutoSelectColorantsForCoatType(int coat_type, ColorantSelectionDraft& draft) {
  if (const SelectionProfile* p = ProfileFor(coat_type)) RunMember(*p, draft);
}

void AutoSelectColorantsAlt(int selection_work) {
  if (selection_work < 0 || selection_work >= core::kWorkCount) return;
  ColorantSelectionDraft draft{};
  RunMember(kCorrectionProfile, draft);
  core::WorkRecord& w = core::WorkTable[selection_work];
  for (int category = 0; category < 4; ++category) {
    w.ColorantCounts[category] = draft.combination[category][0];
    std::copy(draft.states[category], draft.states[category] + 100, w.SelectionStates[category]);
  }
}

bool AutoSelectColorants(ColorantSelectionDraft& draft) {
  const int cw = core::CurrentWork;
  if (cw < 0 || cw >= core::kWorkCount) return false;
  const SelectionProfile* p = ProfileFor(core::WorkTable[cw].CoatType);
  if (!p) return false;
  RunMember(*p, draft);
  return true;
}

}  // namespace engine
