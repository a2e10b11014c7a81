#pragma once
// The texture analysis of a sample image: the 512 x 384 window at the top-left corner of
// the image becomes float L*, a*, b* planes with a colour histogram, block-range
// statistics at seven block sizes (the grid part) and the mean neighbour contrast at seven
// resolutions (the rows part, whose row 3 holds the seven image-band values).
//
// Order of calls on one image: ImageToLabPlanes, then AnalyseImageScales and
// AnalyseImageSparkle on its planes. The working arrays are module storage, overwritten by
// every call; the routines are not reentrant. The caller fills at least the window.

#include <cstdint>

namespace platform::gfx {
class Image;
}

namespace engine {

inline constexpr int kPixelColumns = 1024;
inline constexpr int kPixelRows = 768;
inline constexpr int kWindowWidth = 512;
inline constexpr int kWindowHeight = 384;
inline constexpr int kWindowPixels = kWindowWidth * kWindowHeight;  // 196,608

// 1024 columns x 768 rows x (red, green, blue 0..255, a fourth value not read); pixel
// (x, y) is element x * 768 + y. About 6 MB: keep it in static storage.
struct ImagePixels {
  std::int16_t v[kPixelColumns * kPixelRows][4];
  std::int16_t* at(int x, int y) { return v[x * kPixelRows + y]; }
  const std::int16_t* at(int x, int y) const { return v[x * kPixelRows + y]; }
};

// The same layout in floats: planes 0 L*, 1 a*, 2 b* (plane 3 unused). Only the window is
// written and read.
struct ImagePlanes {
  float v[kPixelColumns * kPixelRows][4];
  float* at(int x, int y) { return v[x * kPixelRows + y]; }
  const float* at(int x, int y) const { return v[x * kPixelRows + y]; }
};

// The image statistics of one image at one image angle, part by part as files store them
// (17,720 bytes): features 0 L*, 1 a*, 2 b*, 3 the colour distance.
struct ImageStatBlock {
  float Grid[4][7][14];                // per feature and block size
  float Rows[4][8];                    // per feature and resolution level; level 7 is 0
  std::int16_t Histogram[20][20][20];  // pixel counts by L*, a*, b* bin, scaled to fit 32767
  float Ranges[3][2];                  // smallest and largest L*, a*, b*
};

// Copies the top-left part of `image` (at most 1024 x 768) into `pixels` as red, green,
// blue; returns the image's width and height (0, 0 for a null image).
void CopyImageToPixels(const platform::gfx::Image& image, ImagePixels& pixels, int& width, int& height);

// Mode 0: sRGB-like pixels (gamma 2.2) to CIELAB under the current illuminant and the 2°
// observer; mode 1: the channels scaled to 0..100. Fills the planes, the histogram and
// the ranges.
void ImageToLabPlanes(int mode, const ImagePixels& pixels, ImagePlanes& planes, std::int16_t (&histogram)[20][20][20],
                      float (&ranges)[3][2]);

// Spread of the colours inside square blocks of 1, 2, ..., 64 pixels: cumulative
// histograms of the block ranges, smallest, largest and mean range, and (scale 0, element
// 13) the scaling exponent. Element 13 of scales 1..6 is left as it was.
void AnalyseImageScales(const ImagePlanes& planes, float (&grid)[4][7][14]);

// Mean contrast between each pixel and its four neighbours at seven resolutions (the
// window halved six times); keeps the resolution pyramid for the image filters.
void AnalyseImageSparkle(const ImagePlanes& planes, float (&rows)[4][8]);

// The parameter triple of the model colour grid entry nearest to `lab` (the first of
// equally near entries).
void LookupGridParameters(double parameters[3], const double lab[3]);

// The resolution pyramid that AnalyseImageSparkle leaves: level l (0..6) has
// 512 >> l columns and 384 >> l rows; value (x, y, c) at (x * rows + y) * 4 + c.
int PyramidWidth(int level);
int PyramidHeight(int level);
const float* PyramidLevel(int level);

}  // namespace engine
