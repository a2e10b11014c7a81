#pragma once
// The area through which the measurement windows hand their results back: callers put a
// sample's current data into it before opening a window (which measures on top of them)
// and take the results back when it closes with OK. Written and read on the
// user-interface thread (the callers and the measurement windows).

#include <cstdint>

#include "core/data/spectra.h"
#include "core/data/texture_values.h"

namespace core {

struct MeasurementResultRecord {
  // The five argument words of the measurement windows: MeasureTargetKind (0 target,
  // 1 trial, 2 substrate, 3 primary data on white, 4 primary data on black, 5 database
  // edit, 7 one side of a primary-data sample), MeasureSourceCode, MeasureTargetPart,
  // MeasureTargetSubNumber and MeasureTargetNumber.
  std::int32_t ViewerArgs[5];
  AngleSpectra Spectra;  // the result, geometry then band, reflectance fractions
  char Texts[10][64];    // text 0 the sample's name
  // The image statistics parts of image angles 0..2.
  float Grids[3][4][7][14];
  float Rows[3][4][8];
  std::int16_t Histograms[3][20][20][20];
  float Ranges[3][3][2];
  float SurfaceValues[6];  // value 0 the gloss
  core::TextureValues TextureValues;
  std::int16_t MemoryRecord;  // the instrument-memory record of the measurement window
  char FurtherTexts[4][64];   // text 0 the name the appearance export writes
  char ImageNames[4][128];    // the files last loaded into or built for the sample's pictures A-D
};
extern MeasurementResultRecord MeasurementResult;

// Everything in the area to 0, and the slots and filled flags of the MeasurementBuffer.
void ClearMeasurementResult();

// Direction 0 puts, 1 takes one image angle's parts (`copy` 0..2) and the name; copy 0 also
// clears the area first (put) and moves the curves within the matching geometry count and
// the measurement band count; a put of copy 0 writes them into slot 0 of the
// MeasurementBuffer as well and marks that slot filled. Another direction or copy does
// nothing.
void ExchangeMeasurementData(int kind, AngleSpectra& spectra, std::int16_t (&histogram)[20][20][20],
                             float (&ranges)[3][2], float (&grid)[4][7][14], float (&rows)[4][8], char (&name)[64],
                             int direction, int copy);

// The same for the three image angles at once.
void ExchangeMeasurementImages(int kind, AngleSpectra& spectra, std::int16_t (&histograms)[3][20][20][20],
                               float (&ranges)[3][3][2], float (&grids)[3][4][7][14], float (&rows)[3][4][8],
                               char (&name)[64], int direction);

// And the six surface values and the ten texture values.
void ExchangeMeasurementDataEx(int kind, AngleSpectra& spectra, std::int16_t (&histograms)[3][20][20][20],
                               float (&ranges)[3][3][2], float (&grids)[3][4][7][14], float (&rows)[3][4][8],
                               float (&surface)[6], TextureValues& texture, char (&name)[64], int direction);

}  // namespace core
