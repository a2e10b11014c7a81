#pragma once
// The flake and sparkle settings of a rendered sample picture (the appearance panel and
// the shader viewer's exchange files), from the sample's texture values, and the module's
// cubic through three calibration points.

#include <array>

#include "core/data/texture_values.h"

namespace engine {

// "Particle_A", "Particle_B", "Sparkle_A", "Sparkle_B", "Sparkle_C", three unnamed, "Peal",
// "Reflection". Each value set is rounded to single precision first.
using FlakeRenderParameters = std::array<double, 10>;

inline constexpr const char* kFlakeRenderLabels[10] = {
    "Particle_A", "Particle_B", "Sparkle_A", "Sparkle_B", "Sparkle_C", " ", " ", " ", "Peal", "Reflection"};

// Fills positions 0 to 4 and 9 from the texture values and the surface reading
// surface[0] (0 = none); positions 5 to 8 keep what the caller put there.
void TextureToRenderParameters(const core::TextureValues& texture, const float* surface,
                               FlakeRenderParameters& parameters);

// The cubic through (x[0], y[0]), (x[1], y[1]), (x[2], y[2]) (x increasing) whose slope at
// the middle point is 0 when that point is a strict maximum and the mean of the two chord
// slopes beside it otherwise, evaluated at t. Coincident abscissae give y[1].
double CubicThroughThreeLevels(const double x[3], const double y[3], double t);

}  // namespace engine
