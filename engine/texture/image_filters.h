#pragma once
// Three further texture measures of a sample image, each reduced to four features (the
// three channels and a combined colour magnitude) at eight scales, float[4][8]: the
// largest colour differences inside 3 x 3 windows of the resolution pyramid, what eight
// successive blurs remove, and the power of the image rows in eight frequency bands.

namespace engine {

inline constexpr int kFilterImageColumns = 512;
inline constexpr int kFilterImageRows = 384;

// An image for the blur and spectrum filters: 512 columns x 384 rows x 3 floats, element
// (x, y, c) at (x * 384 + y) * 3 + c.
inline constexpr int kFilterImageFloats = kFilterImageColumns * kFilterImageRows * 3;

// Largest L*, a*, b* and colour differences inside the 3 x 3 windows of each level of the
// pyramid that AnalyseImageSparkle left (all zero when it has not run). Column 7 is 0.
void AnalyseWindowContrast(const void* unused, float (&out)[4][8]);

// Eight 3 x 3 blurs in a row; per step what the blur removed times how far the blurred
// image lies from the image mean.
void AnalyseBlurResidual(const float* image, float (&out)[4][8]);

// Power of the image rows in eight spatial-frequency bands, band 0 the highest; the zero
// frequency takes no part.
void AnalyseRowSpectrum(const float* image, float (&out)[4][8]);

}  // namespace engine
