#pragma once
// One-record buffers: the raw images of the data-file records that the file routines
// read into and write from. Editors that work on a record read it into its buffer,
// change the bytes and write the buffer back.
//
// Written by the file routines on the thread that calls them and by the editors on the
// user-interface thread; the output buffers also by the calculation worker through
// AccessOutputData (it runs while the user interface waits), the database buffers by the
// one database access or search that may run at a time.

#include <cstddef>
#include <cstdint>

#include "core/data/records/tolerance_record.h"
#include "core/data/work_tables.h"

namespace core {

inline constexpr std::size_t kTargetRecordSize = 7208;
inline constexpr std::size_t kTargetComplexRecordSize = 34104;
inline constexpr std::size_t kImageDataRecordSize = 17848;
inline constexpr std::size_t kOutputRecordSize = 3208;
inline constexpr std::size_t kOutputComplexRecordSize = 1792;
inline constexpr std::size_t kHistoryRecordSize = 3136;
inline constexpr std::size_t kHistorySideRecordSize = 1144;

// Target family.
extern std::uint8_t TargetRecordBuffer[kTargetRecordSize];
extern std::uint8_t TargetComplexRecordBuffer[kTargetComplexRecordSize];
extern std::uint8_t TargetImageBuffers[kImageAngles][kImageDataRecordSize];
extern std::uint8_t ToleranceEditBuffer[kToleranceRecordSize];
extern std::uint8_t ToleranceExtensionEditBuffer[kToleranceExtensionSize];

// Output families, per output kind (0 formulation, 1 correction).
extern std::uint8_t OutputRecordBuffers[2][kOutputRecordSize];
extern std::uint8_t OutputComplexRecordBuffers[2][kOutputComplexRecordSize];
extern std::uint8_t OutputImageBuffers[2][kImageAngles][kImageDataRecordSize];

// History family.
extern std::uint8_t HistoryRecordBuffer[kHistoryRecordSize];
extern std::uint8_t HistorySideRecordBuffer[kHistorySideRecordSize];
extern std::uint8_t HistoryImageBuffers[kImageAngles][kImageDataRecordSize];

// Buffers of other record formats, which this module only clears.
inline constexpr std::size_t kDBHeaderRecordSize = 21444;
inline constexpr std::size_t kDBHeader3RecordSize = 5920;
inline constexpr std::size_t kDBStepRecordSize = 20584;
inline constexpr std::size_t kDBIndexRecordSize = 240;
inline constexpr std::size_t kDBCommentRecordSize = 512;
inline constexpr std::size_t kMeasureDataRecordSize = 41200;
inline constexpr std::size_t kMeasureDataSetRecordSize = 19404;
inline constexpr std::size_t kMeasureDataSetRecord2Size = 35440;
inline constexpr std::size_t kMeasureDataSetRecord3Size = 166772;
inline constexpr std::size_t kIlluminantRecordSize = 720;
inline constexpr std::size_t kConvertRuleRecordSize = 26176;

extern std::uint8_t DBHeaderRecordBuffer[kDBHeaderRecordSize];
extern std::uint8_t DBHeader3RecordBuffer[kDBHeader3RecordSize];
extern std::uint8_t DBStepRecordBuffer[kDBStepRecordSize];   // grouped form
extern std::uint8_t DBStepRecordBuffer2[kDBStepRecordSize];  // 15-slot form
extern std::uint8_t DBIndexRecordBuffer[kDBIndexRecordSize];
extern std::uint8_t DBCommentRecordBuffer[kDBCommentRecordSize];
extern std::uint8_t MeasureDataRecordBuffer[kMeasureDataRecordSize];
extern std::uint8_t MeasureDataSetRecordBuffer[kMeasureDataSetRecordSize];
extern std::uint8_t MeasureDataSetRecordBuffer2[kMeasureDataSetRecord2Size];
extern std::uint8_t MeasureDataSetRecordBuffer3[kMeasureDataSetRecord3Size];
extern std::uint8_t IlluminantRecordBuffer[kIlluminantRecordSize];
extern std::uint8_t ConvertRuleRecordBuffer[kConvertRuleRecordSize];
extern char ConvertRuleNames[100][64];

void ClearDbHeaderBuffers();
void ClearDbStepBuffers();
void ClearDbIndexBuffer();
void ClearDbCommentBuffer();
void ClearMeasureDataRecord();
void ClearMeasureSetBuffers();
void ClearIlluminantRecord();
void ClearConvertRuleBuffers(int part);  // 0 the record, 1 the names, 2 both

}  // namespace core
