#pragma once
// The two sides of the appearance measurement, 0 side A and 1 side B: the samples that the
// appearance measurement window measures, reads from its files or takes from a database
// hit (LoadSearchHitPreview), and that a registration from measured data takes as the
// entry's target (A) and trial (B) (ops 8 and 9 of ManageDatabaseEntry). The measurement
// tool's samples and the measurement tool's sample table are these same two sides.
//
// Written on the user-interface thread by the measurement pages and the database loads, and
// by the measurement worker while it measures (one activity at a time); read by the window's
// graphs and the database registration.

#include <cstdint>

#include "core/data/work_tables.h"

namespace core {

inline constexpr int kSideCount = 2;
inline constexpr int kSideRows = 5000;  // one row per geometry row of the geometry definition
inline constexpr int kSideRowValues = 35;

// Every side row has the goniometer's fixed band layout, whatever the settings' range: band i
// at 390 + 10 i nm, 390 to 730 nm. The 31 bands of a Spectrum31 (400 to 700 nm) start at
// kSideBand400.
inline constexpr int kSideFirstWavelength = 390;
inline constexpr int kSideWavelengthStep = 10;
inline constexpr int kSideBand400 = (400 - kSideFirstWavelength) / kSideWavelengthStep;
// The band of a wavelength, or -1 off the 390..730 nm / 10 nm grid.
int SideBandOf(int nm);

// Reflectance as a fraction, [side][geometry row][band]. A side holds data when its first
// row's 400 nm value is not 0 (a sample taken from the database has no 390 nm value).
extern double SideSpectra[kSideCount][kSideRows][kSideRowValues];
inline bool SideHoldsData(int side) { return SideSpectra[side][0][kSideBand400] != 0; }

// The header texts of each side (zero-terminated).
extern char SideSampleName[kSideCount][256];
extern char SidePigment[kSideCount][256];
extern char SideOperator[kSideCount][64];
extern char SideComment[kSideCount][256];
extern char SideDate[kSideCount][16];

// The time text recorded with each row (empty when none was recorded).
extern char SideRowTime[kSideCount][kSideRows][128];

// The colour values of each row, in the order X, Y, Z, x, y, L*, a*, b*, C*, h, u', v'.
inline constexpr int kSideColourValues = 12;
inline constexpr int kSideX = 0, kSideY = 1, kSideZ = 2, kSideSmallX = 3, kSideSmallY = 4;
inline constexpr int kSideL = 5, kSideA = 6, kSideB = 7, kSideC = 8, kSideH = 9, kSideU = 10, kSideV = 11;
extern double SideColourValues[kSideCount][kSideRows][kSideColourValues];

// 1 once a file has been read into the side.
extern std::int32_t SideFilled[kSideCount];

// The image statistics of the three image angles of each side.
extern ImageStatFields SideImageStats[kSideCount];

// The side a measurement run fills (0 A, 1 B).
extern std::int32_t CurrentSide;

// Per row of each side, from a goniometer run: the filters of the stored reading (1 both
// clear, 11..14 sample filter, 15 G1, 16..19 sample filter and G1, 21..24 reference filter,
// 26..29 reference filter and G1, 99 skipped), 1 where the detector stayed over its range
// with every filter in, and the "RAG" and "IAG" encoder readings (tenths of a degree).
extern std::int32_t SideFilterCode[kSideCount][kSideRows];
extern std::uint8_t SideOverRange[kSideCount][kSideRows];
extern std::int32_t SideReceiveReading[kSideCount][kSideRows];
extern std::int32_t SideIlluminantReading[kSideCount][kSideRows];

// Switches of the appearance CSV writers, set on the data page: the Normal and the RUDU
// angle columns, the measurement run's saving after every row, and its file.
extern std::int32_t ColumnSetSwitches[2];
extern std::int32_t CsvAutoSave;
extern char CsvSavePath[256];

// The six image values (the gloss first), then the ten TextureValues in their in-memory
// order, of each side.
struct SideEffectValuesRecord {
  float image_values[6];
  float texture_values[10];
};
extern SideEffectValuesRecord SideEffectValues[kSideCount];

}  // namespace core
