#pragma once
// Analysis of one captured sample image into colour-distribution tables (drawn by the
// image viewer), scalar statistics of how spread, chromatic and textured its colours are,
// and the standard image statistics of image angle 0 of core::MeasurementResult.

#include <cstdint>

#include "engine/texture/image_texture_analysis.h"

namespace engine {

// The image to analyse, written by the capture before the analysis: pixel (x, y) at element
// x * 768 + y, red, green, blue 0..255.
extern ImagePixels CapturedImagePixels;

struct CapturedImageStatsRecord {
  std::int32_t LabCellCount;           // occupied cells of the 20 x 20 x 20 L*a*b* histogram ("CLNO")
  std::int32_t AbCellCount;            // occupied cells of the 100 x 100 a*-b* table ("CNAB")
  float AbRatio;                       // AbCellCount / LabCellCount ("CR")
  std::int32_t RgbCellCount;           // occupied cells of the 32 x 32 x 32 RGB cube
  std::int32_t ChromaticityCellCount;  // occupied cells of the chromaticity table ("CNCP")
  float ChromaticityRatio;             // ChromaticityCellCount / RgbCellCount ("CP")
  std::int32_t EdgeBlockCount;         // 8 x 8 blocks with a chroma gradient above the threshold ("IP")
  // [0] the L* profile, [1] the grey profile.
  std::int32_t PeakPosition[2];  // "PEAK"
  float HalfWidth[2];            // "HALF"
  float Balance[2];              // mass above / below the peak, at most 100 ("BLNS")
  float HalfCrossings[2][2];     // lower and upper half-maximum crossing
  float HalfMaximum[2];
  float AbSlope;  // least-squares line of the blocks' b* over their a*
  float AbIntercept;
  float FlopIndex;  // written by AnalyseTargetFlop only
};
// Written by AnalyseCapturedImage (and AnalyseTargetFlop), read by the captured-image dialogs.
extern CapturedImageStatsRecord CapturedImageStats;

// Block images are indexed [block x][block y]; an image of at most 1024 x 768 pixels has at
// most 128 x 96 blocks of 8 x 8.
inline constexpr int kBlockColumns = 128;
inline constexpr int kBlockRows = 96;

struct CapturedImageTablesRecord {
  std::int32_t LaTable[101][151];  // pixels by L* cell and a* cell (0..99 used)
  std::int32_t LbTable[101][151];
  std::int32_t AbTable[151][151];
  std::int32_t RgTable[100][100], RbTable[100][100], GbTable[100][100];
  // Histograms in the profile order: L*, a*, b*, R, G, B, grey.
  std::int32_t Histograms[7][100];
  float Profiles[7][100];  // square roots of the histograms
  std::int32_t RgbCube[32][32][32];
  std::int32_t Chromaticity[100][100];                     // by r / (r + g + b) and g / (r + g + b)
  std::int32_t RgbCoarse[3][20][20];                       // R x G, R x B and G x B in 20 cells each
  std::int32_t BlockColour[kBlockColumns][kBlockRows][4];  // mean red, green, blue
  std::int32_t BlockChroma[kBlockColumns][kBlockRows][4];  // the block's colour at L* = 50
  float BlockAb[kBlockColumns][kBlockRows][2];
  std::int32_t Gradient[kBlockColumns][kBlockRows][4];  // chroma gradient 0..255, three times
};
extern CapturedImageTablesRecord CapturedImageTables;

// Analyses the width x height pixels of CapturedImagePixels (mode as ImageToLabPlanes).
// The image must cover the 512 x 384 analysis window and fit the buffer: a smaller or
// larger image is refused with -1 and nothing is written. 0 when done.
int AnalyseCapturedImage(int mode, int width, int height);

}  // namespace engine
