/*
 * Renders a strip of flake colours across a curved band. FlakeBandAngles turns a sample position
 * into a viewing and a light angle, BandColour evaluates the colour tables there, and
 * RenderFlakeImagePixels builds the tables once and reuses them for all samples.
 */
#include "appearance/flake_colours.h"

#include <cmath>

#include "core/data/settings_block.h"

namespace appearance {

namespace {
constexpr double kPi = 3.1415926;
}  // namespace

FlakeColourTables::FlakeColourTables(std::span<const core::Spectrum31> spectra, std::span<const core::ColourTriple> xyz,
                                     int source)
    : FlakeColourTables(
          [&](int row) { return static_cast<std::size_t>(row) < spectra.size() ? spectra[row].data() : nullptr; }, xyz,
          source, kMembersUsed, std::min(core::MeasureConditions.BandCount, 31)) {}

// Shading 2 leaves out the cosine of the light angle: a channel of 0.5 with the light at 60
// degrees gives 63, but 127 with shading 2. Results may be negative or above 255, so the caller
// has to clamp.
void FlakeColourTables::BandColour(float theta, float theta_light, int shading, int v[3]) const {
  float out[4] = {0, 0, 0, 0};
  EvaluateBrdfColor(theta_light, 0, theta, 0, colours, weights, incidence, group_count, out, shading == 0 ? 1 : 0);
  const float cosine = std::cos(theta_light);
  for (int c = 0; c < 3; ++c) {
    const double x = shading == 2 ? out[c] * 255.0 : out[c] * 255.0 * cosine;
    // Converting NaN or a value beyond the int range is undefined, hence the test and the clamp
    // before the cast.
    v[c] = std::isfinite(x) ? static_cast<int>(std::clamp(x, -1e6, 1e6)) : 0;
  }
}

void FlakeBandAngles(int j, int h, float& theta, float& theta_light) {
  // Samples are evenly spaced in the sine, not in the angle. For h = 100, j = 0 gives t = 0.5 and
  // 45 degrees, j = 50 gives 0 and j = 100 gives -45. h must not be 0, and h / 2 is an integer
  // division.
  const double t = static_cast<double>(h / 2 - j) / h;
  const double th = std::asin(std::sqrt(2.0) * t);
  const double light = th - core::SettingsBlock.GradationAngle * kPi / 180.0;
  theta = static_cast<float>(th);
  theta_light = static_cast<float>(light);
}

void RenderFlakeImagePixels(std::span<const core::Spectrum31> spectra, std::span<const core::ColourTriple> xyz,
                            int colour_source, int shading, std::uint16_t out[kFlakeSamples][3]) {
  const FlakeColourTables tables(spectra, xyz, colour_source);
  for (int j = 0; j < kFlakeSamples; ++j) {
    float theta = 0, theta_light = 0;
    // Passing the last index as h lets the samples reach both ends of the band.
    FlakeBandAngles(j, kFlakeSamples - 1, theta, theta_light);
    int v[3];
    tables.BandColour(theta, theta_light, shading, v);
    for (int c = 0; c < 3; ++c) out[j][c] = static_cast<std::uint16_t>(std::clamp(v[c], 0, 255));
  }
}

}  // namespace appearance
