#pragma once
// What the vendor-library and camera instruments hand to the measurement windows besides the
// slot spectra: the texture values of each slot, the camera figures of the last BYK-mac
// reading, the finder image of the CM36-dG and the surface analyser's result block.
// Written and read on the user-interface thread (these drivers run there).

#include <cstdint>

#include "core/data/state/measurement_buffer.h"
#include "core/data/texture_values.h"

namespace core {

// The ten texture values of each slot of the MeasurementBuffer; the measurement result's
// own set is MeasurementResult.TextureValues.
extern TextureValues SlotTextureValues[kMeasurementSlots];

// Exposure time, mean grey bin and dark current of the four camera pictures (15, 45, 75
// degrees, diffuse) of the last BYK-mac reading.
extern float ImageExposureTable[3][4];

// The CM36-dG's finder or measurement picture as its library delivers it (32-bit pixels
// 0x00RRGGBB, row by row from the top), with the size the library reported (0 x 0 when
// none). Room for pictures larger than the 640 x 480 the window shows, which it crops.
inline constexpr int kFinderImageBytes = 1280 * 1024 * 4;
struct FinderImageRecord {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::uint8_t Pixels[kFinderImageBytes] = {};
};
extern FinderImageRecord FinderImage;

// The surface result the measurement windows read: gloss, haze and image clarity (the
// first eight values are the measured appearance values), the two one-dimensional BRDF
// profiles (0..200), the two CS values and the two 200 x 50 BRDF tables, row after row.
struct SurfaceResultRecord {
  float gloss20 = 0, gloss60 = 0, gloss85 = 0;
  float haze = 0;
  float clarity025 = 0, clarity050 = 0, clarity100 = 0, clarity200 = 0;
  float brdf1d20[200] = {};
  float brdf1d60[200] = {};
  float cs20 = 0, cs60 = 0;
  float brdf2d20[50][200] = {};
  float brdf2d60[50][200] = {};
};
extern SurfaceResultRecord SurfaceResult;

}  // namespace core

namespace core {

// Up to 20 readings taken from an instrument's memory for the memory windows: per entry a
// name, a date and a time (20 characters each at most) and six geometry rows of reflectance
// fractions in the instrument's row order; the BYK micro TRI effect models add the eight
// image figures of the reading (two pictures: three scale values and the exposure time).
inline constexpr int kMemoryListEntries = 20;
struct InstrumentMemoryEntry {
  char Texts[3][21] = {};
  float Values[6][31] = {};
  float ImageParameters[2][4] = {};
};
struct InstrumentMemoryList {
  InstrumentMemoryEntry Entries[kMemoryListEntries];
};

}  // namespace core

namespace core {

// What the BYK-mac measurement dialog hands over at OK: the slot it measured for (set by
// the caller), the six main spectra (rows -15, 15, 25, 45, 75, 110 degrees; only when
// SpectraValid: a run that read none hands over no spectra), the texture values and the
// camera figures of the four pictures.
struct BykMacResultRecord {
  std::int32_t SlotIndex = 0;
  std::int32_t SpectraValid = 0;
  double Spectra[6][31] = {};
  TextureValues Texture = {};
  float ExposureTime[4] = {};
  float MeanGrey[4] = {};
  float DarkCurrent[4] = {};
};
extern BykMacResultRecord BykMacResult;

}  // namespace core

namespace core {

// The RA-532H surface analyser's working record: the 12 bytes of its identification, then
// the SurfaceResult fields. The protocol writes the measured values into it; the
// measurement dialog copies the 2-D tables in and hands it over as SurfaceResult at OK.
struct Ra532hWorkRecordType {
  std::uint8_t identification[12] = {};
  SurfaceResultRecord values;
};
extern Ra532hWorkRecordType Ra532hWorkRecord;
// The last result block as received (844 bytes).
extern std::uint8_t Ra532hResultBlock[844];
// The raw BRDF tables (20 then 60 degrees, 64 rows of 256 values) and the copy the crop
// command works from; after the crop the first 50 rows and 200 columns hold the windows.
struct Ra532hRawBrdfRecord {
  float tables[2][64][256] = {};
  float copies[2][64][256] = {};
};
extern Ra532hRawBrdfRecord Ra532hRawBrdf;
// The camera picture: 160 rows of 240 pixels, each R, G, B in 0..255.
struct Ra532hCameraFrameRecord {
  std::int16_t pixels[160][240][3] = {};
};
extern Ra532hCameraFrameRecord Ra532hCameraFrame;

}  // namespace core

namespace core {

// The BYK-mac measurement dialog's working state (one dialog at a time). Illumination
// index i: 0 15 degrees, 1 45, 2 75, 3 diffuse. The dialog clears it when it opens.
struct BykMacRunRecordType {
  std::int32_t Phase = 0;  // 0 idle, 1..4 picture Phase - 1 being read, 5 spectra
  std::int32_t StatusStep = 0;
  std::int32_t ImagePresent[4] = {};
  std::int32_t SpectraValid = 0;
  std::int32_t GreyHistogram[4][1024] = {};
  std::int32_t MeanGrey[4] = {};
  float Graininess = 0;
  float SparkleIndex = 0;
  std::int32_t ExposureTime[4] = {};
  float DarkCurrent[4] = {};
  double MainSpectra[6][31] = {};
  double SecondSpectra[6][31] = {};
  double ExtraCurves[2][31] = {};
  double MainLab[6][3] = {};
  double SecondLab[6][3] = {};
  float SharpnessLevel[4] = {};
  float Texture[10] = {};
  std::int32_t DeviceHandle = 0;
  float FluxImage[640][480] = {};         // column x, then row y
  std::int16_t GreyImage[640][480] = {};  // display grey 0..255
};
extern BykMacRunRecordType BykMacRunRecord;

}  // namespace core

namespace core {

// The Spectra2Profiler picture's pixel counts per level (0..255), for the measurement window.
extern float ImageLevelHistogram[256];

// The level of a Spectra2Profiler reflection pixel, trunc(0.1 value): one past the top level
// counts at 255 and one below 0 (or not a number) at 0, so that every pixel is counted.
int ProfilerLevelOf(float pixel);

}  // namespace core
