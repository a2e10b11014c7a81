#include "instruments/reading_average.h"

#include <algorithm>
#include <cmath>

#include "core/data/state/measurement_exchange.h"

namespace instruments {

namespace {

constexpr double kCubeRootExponent = 0.3333333333333333;

}  // namespace

double ReadingDeviation(const core::Spectrum31& mean, const core::Spectrum31& reading, int bands) {
  double sum = 0.0;
  for (int w = 0; w < bands; ++w)
    sum += std::fabs(std::pow(mean[w], kCubeRootExponent) - std::pow(reading[w], kCubeRootExponent));
  return 300.0 / 31.0 * sum;
}

int AverageReadings(const ReadingAverageOptions& options) {
  const int geometries = std::clamp(options.geometries, 0, 10);
  const int bands = std::clamp(options.bands, 0, 31);
  core::AngleSpectra& mean = core::MeasurementResult.Spectra;
  for (auto& curve : mean) curve.fill(0.0);
  if (options.slot_textures) core::MeasurementResult.TextureValues.fill(0.0f);

  int used[core::kMeasurementSlots];
  int n = 0;
  for (int j = 0; j < core::kMeasurementSlots; ++j)
    if (core::MeasurementBuffer.SlotFilled[j].load() > 0 && options.slot_flags && options.slot_flags[j] == 1)
      used[n++] = j;
  if (n == 0) return 0;

  for (int u = 0; u < n; ++u) {
    const int j = used[u];
    for (int g = 0; g < geometries; ++g)
      for (int w = 0; w < bands; ++w) mean[g][w] += core::MeasurementBuffer.Slots[j][g][w];
    if (options.slot_textures)
      for (int t = 0; t < 10; ++t) core::MeasurementResult.TextureValues[t] += options.slot_textures[j][t];
  }
  for (int g = 0; g < geometries; ++g)
    for (int w = 0; w < bands; ++w) mean[g][w] /= n;
  if (options.slot_textures)
    for (int t = 0; t < 10; ++t) core::MeasurementResult.TextureValues[t] /= static_cast<float>(n);

  double largest = 0.0;
  int worst = -1;
  // Deviations of every geometry, kept for the rejection whatever the caller's table holds.
  double distance[core::kMeasurementSlots][10] = {};
  for (int u = 0; u < n; ++u) {
    const int j = used[u];
    int grade = 1;
    for (int g = 0; g < geometries; ++g) {
      const double d = ReadingDeviation(mean[g], core::MeasurementBuffer.Slots[j][g], bands);
      distance[j][g] = d;
      if (options.deviations && g < options.deviation_columns)
        options.deviations[j * options.deviation_columns + g] = d;
      if (d >= kGradeNoticeable && d < kGradeFar) {
        if (grade < 2) grade = 2;
      } else if (d > kGradeFar && grade < 3) {
        grade = 3;
      }
      if (d > largest) largest = d, worst = j;
    }
    core::MeasurementBuffer.SlotFilled[j].store(grade);
  }
  if (largest > kGradeFar && worst >= 0) core::MeasurementBuffer.SlotFilled[worst].store(4);

  // Only when the four taking part are slots 0 to 3: with any other four, a slot of 0 to 3
  // would not take part, and its spectra would go into the mean all the same.
  if (options.reject_farthest_of_four && n == 4 && used[0] == 0 && used[1] == 1 && used[2] == 2 && used[3] == 3) {
    // From 0, not from slot 0's first deviation: one that is not a number would win against
    // every real one.
    int farthest = 0;
    double far = 0.0;
    const int judged = std::clamp(options.reject_geometries, 0, geometries);
    for (int j = 0; j < 4; ++j)
      for (int g = 0; g < judged; ++g)
        if (distance[j][g] > far) far = distance[j][g], farthest = j;
    for (int g = 0; g < geometries; ++g)
      for (int w = 0; w < bands; ++w) {
        double sum = 0.0;
        for (int j = 0; j < 4; ++j)
          if (j != farthest) sum += core::MeasurementBuffer.Slots[j][g][w];
        mean[g][w] = sum / 3.0;
      }
  }
  return n;
}

}  // namespace instruments
