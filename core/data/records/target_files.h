#pragma once
// The target family of the 200 works: TDdata, TDCdata, the three TDdataImage files and
// TLdata, one record per work and record 200 the default target every new work starts from.

#include <cstddef>

namespace core {

// Where a target keeps its tolerance record and its tolerance extension: in the target
// record and in the complex target record.
inline constexpr std::size_t kTargetToleranceOffset = 6304;
inline constexpr std::size_t kTargetComplexToleranceOffset = 33748;
// The touch job's open mode and its coat-chosen mark, in reserved bytes of the complex record.
inline constexpr std::size_t kTargetComplexOpenModeOffset = 33716;
inline constexpr std::size_t kTargetComplexCoatChosenOffset = 33717;

// Modes of AccessTargetData.
inline constexpr int kTargetRead = 0;          // read and unpack into the WorkTable
inline constexpr int kTargetWrite = 1;         // pack and write
inline constexpr int kTargetReadBuffers = 2;   // read into the record buffers only
inline constexpr int kTargetWriteBuffers = 3;  // write the record buffers only

// work 0..199. 0 on success or an unknown mode, -1 on a failure (after a message box for
// seek, read and write failures) and for a work outside 0..199.
int AccessTargetData(int work, int mode);

// Modes of AccessDefaultTargetRecord.
inline constexpr int kDefaultTargetRead = 0;   // into the buffers
inline constexpr int kDefaultTargetWrite = 1;  // from the buffers

// The default target, record 200.
int AccessDefaultTargetRecord(int mode);

}  // namespace core
