#pragma once
// The measure-data files that the measurement dialogs name and the settings remember:
//   - the measure-and-formulation file (MeasureDataFilePath): 41,200-byte records, with a
//     ".mdat2" companion of 70,880-byte image records;
//   - the measure-data set (MeasureDataSetPath): 19,404-byte records with the companions
//     ".mdat2" (35,440), ".mdat3" (166,772), ".mdat4" (2,098,240) and ".mdat5" (6,816).
// Each routine moves one record of one file between the file and its buffer.
//
// Every routine takes one of the kMeasureData* operations below: 0 on success, -1 on
// failure; another op returns 0 and does nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/records/record_buffers.h"

namespace core {

inline constexpr std::size_t kMeasureDataImageRecordSize = 70880;
inline constexpr std::size_t kMeasureDataSetRecord4Size = 2098240;
inline constexpr std::size_t kMeasureDataSetRecord5Size = 6816;

// The records last read or about to be written, by the routines below and the measurement
// dialogs on the user-interface thread. The measure-and-formulation companion record holds
// the target's image block at 0, the trial's at 35,440.
extern std::uint8_t MeasureDataImageRecordBuffer[kMeasureDataImageRecordSize];
extern std::uint8_t MeasureDataSetRecordBuffer4[kMeasureDataSetRecord4Size];
extern std::uint8_t MeasureDataSetRecordBuffer5[kMeasureDataSetRecord5Size];

// Operations of every routine below.
inline constexpr int kMeasureDataRead = 0;       // record n
inline constexpr int kMeasureDataWrite = 1;      // record n into the existing file
inline constexpr int kMeasureDataCount = 2;      // the records, into the family's count
inline constexpr int kMeasureDataSetLength = 3;  // to n records
inline constexpr int kMeasureDataCreate = 4;     // create the file when missing (and count)

// Parts of AccessMeasureDataRecord.
inline constexpr int kMeasureDataMainPart = 0;   // the 41,200-byte main record
inline constexpr int kMeasureDataImagePart = 1;  // the 70,880-byte companion record

// Records in the file of the last count or create, written by the routines below.
extern std::int32_t MeasureDataRecordCount;     // of the measure-and-formulation routines
extern std::int32_t MeasureDataSetRecordCount;  // of the measure-data-set routines

// The list of the measure-and-formulation file browser: one mark byte per listed record of
// the file (1 = marked by the user), so its size is the list's entry count. Written by the
// browser on the user-interface thread, read by its list export.
struct MeasureBrowserListRecord {
  std::vector<std::uint8_t> marks;
};
extern MeasureBrowserListRecord MeasureBrowserList;

// The companion of a data file: the extension after the last '.' of the file name is
// replaced by `extension` ("mdat2" ...); a file name without a '.' gets it appended, so a
// companion always lies beside its main file.
std::string CompanionPath(std::string_view path, std::string_view extension);
// Companion names are kept in 256-character fields: the access routines refuse a longer one
// with -1 before they open anything, rather than cut it.
inline constexpr std::size_t kCompanionNameLimit = 255;

// One file of the measure-and-formulation family: the main part through
// MeasureDataRecordBuffer, the image part through MeasureDataImageRecordBuffer; another
// part returns 0.
// Counts go to MeasureDataRecordCount.
std::int32_t AccessMeasureDataRecord(std::string_view path, int part, int op, std::int64_t n);

// The family at MeasureDataFilePath: the main file, then, except for a count and when the
// MeasureType carries a second image angle (3..8), its ".mdat2" companion.
std::int32_t AccessMeasureDataFile(int op, std::int64_t n);

// The set family at MeasureDataSetPath: main file (a count returns its result), ".mdat2"
// when the MeasureType is 3..8, then ".mdat3" to ".mdat5", whose buffers a read first
// zeroes and whose failures are ignored.
std::int32_t AccessMeasureDataSet(int op, std::int64_t n);

// The per-file routines of the set family; counts go to MeasureDataSetRecordCount. The
// ".mdat3" to ".mdat5" routines fail silently. The ".mdat4" routine's selector 0 is the
// set's companion, 1..3 the work-folder files TDdataM4.dat, OPTdataM4.dat, HSTdataM4.dat.
std::int32_t AccessMeasureSetMainFile(int op, std::int64_t n);
std::int32_t AccessMeasureSetImageFile(int op, std::int64_t n);
std::int32_t AccessMeasureSetFile3(int op, std::int64_t n);
std::int32_t AccessMeasureSetFile4(int op, std::int64_t n, int selector);
std::int32_t AccessMeasureSetFile5(int op, std::int64_t n);

// The ".daA" block of the companion measuring programs from the current measurement. Bit 0
// of `mask`: the block is zeroed and its spectrum (band count values, in percent as the
// block holds it) taken from the first geometry of MeasurementResult; bit 1: its 16 further
// values taken from the first 16 floats of the ".mdat4" record buffer.
inline constexpr int kFillDaASpectrum = 1;
inline constexpr int kFillDaAFurtherValues = 2;
void FillAppearanceBlock(int mask);

}  // namespace core
