/*
 * Owns the tables of both measurement sides and maps wavelengths to their band columns. The tables
 * start zeroed, so SideHoldsData reports a side empty until its first row gets a 400 nm value.
 */
#include "core/data/state/measure_sides.h"

namespace core {

double SideSpectra[kSideCount][kSideRows][kSideRowValues];
char SideSampleName[kSideCount][256];
char SidePigment[kSideCount][256];
char SideOperator[kSideCount][64];
char SideComment[kSideCount][256];
char SideDate[kSideCount][16];
char SideRowTime[kSideCount][kSideRows][128];
double SideColourValues[kSideCount][kSideRows][kSideColourValues];
std::int32_t SideFilled[kSideCount];
std::int32_t CurrentSide;
// Normal angle columns start switched on, RUDU columns off.
std::int32_t ColumnSetSwitches[2] = {1, 0};
std::int32_t CsvAutoSave;
char CsvSavePath[256];
std::int32_t SideFilterCode[kSideCount][kSideRows];
std::uint8_t SideOverRange[kSideCount][kSideRows];
std::int32_t SideReceiveReading[kSideCount][kSideRows];
std::int32_t SideIlluminantReading[kSideCount][kSideRows];
ImageStatFields SideImageStats[kSideCount];
SideEffectValuesRecord SideEffectValues[kSideCount];

int SideBandOf(int nm) {
  const int last = kSideFirstWavelength + (kSideRowValues - 1) * kSideWavelengthStep;
  // Off-grid wavelengths are refused, not rounded: 400 gives band 1 and 730 band 34, while 395 and
  // 740 give -1.
  if (nm < kSideFirstWavelength || nm > last || (nm - kSideFirstWavelength) % kSideWavelengthStep != 0) return -1;
  return (nm - kSideFirstWavelength) / kSideWavelengthStep;
}

}  // namespace core
