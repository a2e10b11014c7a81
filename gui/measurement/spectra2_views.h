#pragma once
// The views of the two BYK Spectra2 instruments in the measurement window: for the
// Spectra2Guide (model 43) its reflectance spectra and the excitation-emission matrix, for
// the Spectra2Profiler (model 44) its reflection image, topography and reflection
// histogram, with the false-colour scale they share.

#include <array>
#include <cstdint>
#include <span>

#include "platform/gfx/canvas.h"

namespace gui::measurement {

// Value to colour in seven bands of width 10: black below 0 (and for NaN), white from 70.
platform::gfx::Color RainbowScale(double v);

// The excitation-emission matrix: row r excitation 360 + 5r nm, column c emission 360 + 5c nm.
inline constexpr int kGuideMatrixSize = 69;
using GuideMatrix = std::array<std::array<float, kGuideMatrixSize>, kGuideMatrixSize>;

// The matrix rows of the twelve measured excitation wavelengths.
inline constexpr int GuideExcitationRows[12] = {0, 5, 10, 15, 20, 25, 31, 37, 42, 47, 52, 58};

// From the Spectra2Guide's 7,392-byte data block: the logarithmic view's completed matrix
// (measured rows, rows between, the reflectance diagonal and the gaps filled and smoothed).
GuideMatrix CompleteGuideMatrix(std::span<const std::uint8_t> block);
// The linear view's matrix: measured rows, every column interpolated between them, and 20
// on the diagonal.
GuideMatrix LinearGuideMatrix(std::span<const std::uint8_t> block);

// The profiler's reflection histogram: pixels per bin min(255, trunc(0.1 value)); negative
// and non-finite values count in bin 0.
void ProfilerHistogramOf(std::span<const float> reflection, float (&histogram)[256]);

// The painters; each fills the whole `size` black first. `mode` is SpectralViewMode.
// Guide: 0 the reflection graph, 1 the matrix in logarithmic colour.
void DrawGuideView(platform::gfx::Canvas& dc, platform::gfx::Size size, int mode, std::span<const std::uint8_t> block);
void DrawGuideMatrix(platform::gfx::Canvas& dc, platform::gfx::Size size, std::span<const std::uint8_t> block);
// Profiler: 0 the reflection image, 1 the topography; each float[512][512], element [i][j]
// drawn in column i, row j.
void DrawProfilerMap(platform::gfx::Canvas& dc, platform::gfx::Size size, int mode, std::span<const float> reflection,
                     std::span<const float> topography);
void DrawProfilerHistogram(platform::gfx::Canvas& dc, platform::gfx::Size size, const float (&histogram)[256]);

}  // namespace gui::measurement
