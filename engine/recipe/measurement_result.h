#pragma once
// The area through which the measurement windows hand their results back: callers put a
// sample's current data into it before opening a window (which measures on top of them)
// and take the results back when it closes with OK. And the L*, a*, b* profiles of an
// image histogram that the graph dialogs draw.

#include <cstdint>

#include "core/data/spectra.h"
#include "core/data/texture_values.h"

namespace engine {

struct MeasurementResultRecord {
  // The image viewer's five words; the first is the measurement kind (0 target, 1 trial,
  // 2 substrate, 3 metallic primary data, 4 pearl primary data, 5 database target).
  std::int32_t ViewerArgs[5];
  core::AngleSpectra Spectra;
  char Texts[10][64];  // text 0 the sample's name
  // The image statistics parts of image angles 0..2.
  float Grids[3][4][7][14];
  float Rows[3][4][8];
  std::int16_t Histograms[3][20][20][20];
  float Ranges[3][3][2];
  float SurfaceValues[6];  // value 0 the gloss
  core::TextureValues TextureValues;
  std::int16_t MemoryRecord;  // the instrument-memory record of the measurement window
  char FurtherTexts[4][64];   // text 0 the name the appearance export writes
};
extern MeasurementResultRecord MeasurementResult;

// The seven-slot measurement buffer belongs to the instrument layer, which installs this
// access at start-up; until then the exchange leaves the buffer alone.
struct MeasurementBufferAccess {
  void (*ClearSlots)() = nullptr;                                 // all slots and filled flags to 0
  void (*PutSample)(const core::AngleSpectra& curves) = nullptr;  // slot 0 and its flag 1
};
void InstallMeasurementBufferAccess(const MeasurementBufferAccess& access);

// Everything in the area to 0, and the measurement buffer's slots and flags.
void ClearMeasurementResult();

// Direction 0 puts, 1 takes one image angle's parts (`copy` 0..2) and the name; copy 0 also
// clears the area first (put) and moves the curves within the matching geometry count and
// the measurement band count. Another direction or copy does nothing.
void ExchangeMeasurementData(int kind, core::AngleSpectra& spectra, std::int16_t (&histogram)[20][20][20],
                             float (&ranges)[3][2], float (&grid)[4][7][14], float (&rows)[4][8], char (&name)[64],
                             int direction, int copy);

// The same for the three image angles at once.
void ExchangeMeasurementImages(int kind, core::AngleSpectra& spectra, std::int16_t (&histograms)[3][20][20][20],
                               float (&ranges)[3][3][2], float (&grids)[3][4][7][14], float (&rows)[3][4][8],
                               char (&name)[64], int direction);

// And the six surface values and the ten texture values.
void ExchangeMeasurementDataEx(int kind, core::AngleSpectra& spectra, std::int16_t (&histograms)[3][20][20][20],
                               float (&ranges)[3][3][2], float (&grids)[3][4][7][14], float (&rows)[3][4][8],
                               float (&surface)[6], core::TextureValues& texture, char (&name)[64], int direction);

// Three profiles of 100 positions (L* 0..99, a* and b* -60..58.8 in steps of 1.2) of the
// histogram's marginals, scaled to 10000 at the largest marginal; 0 outside the ranges.
void HistogramToLabProfiles(const std::int16_t (&histogram)[20][20][20], const float (&ranges)[3][2],
                            std::int32_t (&profiles)[3][100]);

}  // namespace engine
