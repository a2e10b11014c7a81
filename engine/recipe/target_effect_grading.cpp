/*
 * Judges a target by two independent routes that share the CapturedImageStats record.
 * AnalyseTargetFlop reduces the reflectance curves to one number and stores it there as FlopIndex.
 * GradeTargetEffect reads other fields of that record, which must already be filled from the
 * image, and changes nothing.
 */
#include "engine/recipe/target_effect_grading.h"

#include <algorithm>
#include <cmath>

#include "core/data/settings_block.h"
#include "engine/recipe/captured_image_analysis.h"

namespace engine {

namespace {

// Needs at least two bands and separate arrays, since each input is read again after its neighbour
// is written. The values 0, 3, 0 become 1.5, 1, 1.5.
void SmoothPass(const double* in, double* out, int nb) {
  out[0] = (in[0] + in[1]) / 2;
  out[nb - 1] = (in[nb - 2] + in[nb - 1]) / 2;
  for (int b = 1; b <= nb - 2; ++b) out[b] = (in[b - 1] + in[b] + in[b + 1]) / 3;
}

}  // namespace

void AnalyseTargetFlop(const core::AngleSpectra& spectra) {
  const int n = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int nb = std::clamp(core::MeasureConditions.InstrumentBandCount, 0, 31);
  if (n == 0 || nb < 2) {
    CapturedImageStats.FlopIndex = 0.0f;
    return;
  }
  const int m = n / 2;
  double s[10][31], t[31];
  int lowest = 0, highest = 0;
  for (int r = 0; r < n; ++r) {
    std::copy(spectra[r].begin(), spectra[r].begin() + nb, s[r]);
    SmoothPass(s[r], t, nb);
    // The second pass writes back into s[r], so the smoothed curve ends up where the later loops
    // read it.
    SmoothPass(t, s[r], nb);
    // A curve without a positive value counts as peaking at band 0 and still widens the spread.
    int peak = 0;
    double best = 0.0;
    for (int b = 0; b < nb; ++b)
      if (s[r][b] > best) best = s[r][b], peak = b;
    if (r == 0 || peak < lowest) lowest = peak;
    if (r == 0 || peak > highest) highest = peak;
  }
  const int spread = highest - lowest;
  double sm = 0.0;
  for (int b = 0; b < nb; ++b) sm += s[m][b];
  double residuals = 0.0;
  for (int r = 0; r < n; ++r) {
    if (r == m) continue;
    double sxy = 0.0, sxx = 0.0;
    for (int b = 0; b < nb; ++b) sxy += s[r][b] * s[m][b], sxx += s[r][b] * s[r][b];
    if (sxx == 0.0 || sm == 0.0) continue;  // no curve to compare, or nothing to compare with
    // The least-squares factor that fits this curve onto the middle one. A curve of the same shape
    // at half the height gets k = 2 and leaves no residual, so brightness alone does not count.
    const double k = sxy / sxx;
    double d = 0.0;
    for (int b = 0; b < nb; ++b) d += std::fabs(s[m][b] - k * s[r][b]);
    residuals += d / sm;
  }
  // The added 1 keeps the residual when all peaks coincide: 0.2 stays 0.2 at spread 0 and becomes
  // 0.8 at spread 3.
  CapturedImageStats.FlopIndex = static_cast<float>(residuals) * (static_cast<float>(spread) + 1.0f);
}

int GradeTargetEffect(int mode) {
  const CapturedImageStatsRecord& s = CapturedImageStats;
  int g = 0;
  switch (mode) {
    case 0: {
      if (s.PeakPosition[0] == 0) {
        g = 2;
        break;
      }
      // A ratio of 0.8 at peak position 20 gives 4, hence grade 2.
      const float q = s.AbRatio / static_cast<float>(s.PeakPosition[0]) * 100.0f;
      g = q < 3.0f ? 0 : q < 5.0f ? 1 : 2;
      break;
    }
    case 1: {
      const float w = s.HalfWidth[0];
      const double c = s.ChromaticityRatio;
      if (w > 8.0f)
        g = c < 0.5 ? 0 : 1;
      else if (w > 4.0f)
        g = c < 1.1 ? 0 : 1;
      else
        g = c > 1.1 ? 2 : 0;
      break;
    }
    case 2: {
      const float x = s.HalfWidth[0] * s.Balance[0];
      // Without a*b* cells there is no ratio of cells: the spread term counts as 0.
      const long long y =
          s.AbCellCount > 0 ? static_cast<long long>(s.LabCellCount) * s.LabCellCount / s.AbCellCount : 0;
      const double base = static_cast<double>(x) * static_cast<double>(y) / 400000.0;
      // A negative base would make this fractional power NaN, so it is raised to 0 first.
      const double p = std::pow(std::max(base, 0.0), 0.4);
      g = p < 0.35 ? 2 : p < 0.7 ? 1 : 0;
      // These overrides come after the thresholds: no edge blocks forces the lowest grade, while
      // more than 130 lowers only the middle one.
      if (s.EdgeBlockCount == 0) g = 0;
      if (s.EdgeBlockCount > 130 && g == 1) g = 0;
      break;
    }
    default:
      return 0;
  }
  return g + 1;
}

}  // namespace engine
