#pragma once
// The work-data exchange file that moves one work between installations: the export writes
// the current work's target with each of its history steps, one measure-and-formulation
// record (41,200 bytes) per step, into WorkData\Export of the data folder; the import reads
// such a file from WorkData\Import back into the current work, in memory and in the work
// files. User-interface thread.

#include <cstdint>
#include <span>
#include <string>

namespace engine {

inline constexpr int kExchangeMaxRecords = 10;

// "%s\WorkData\Export\B_WD%03d.dat" (paint type 0) or "S_WD" (paint type 1) with the data
// folder and CurrentWork + 1; `import` names the Import folder. Empty for another paint
// type or a work outside the table.
std::string WorkDataExchangePath(bool import);

enum class ExchangeResult {
  kDone,
  kNoTarget,        // neither a stored target nor a measured result
  kNoFileName,      // a paint type without an exchange name, or no current work
  kFileError,       // the file or its folders could not be written
  kMissing,         // import: no file
  kInvalid,         // import: not 1 to 10 whole records, or fields out of range
  kWorkFilesError,  // import: a work file could not be written (what was read stays in memory)
};

// The export, after taking a measured result (MeasurementResult.Spectra, the dialog's
// measurement of kind `measure_kind`) into the work as its target when it has none, and as
// the trial of the current step (step 0 when none) when the measurement is a trial. The file
// holds exactly the steps written (step 0, then each step up to the first without a trial)
// and replaces the old file whole. `records` receives the count written.
ExchangeResult ExportWorkData(int measure_kind, int* records = nullptr);

// The import: every record checked first, then the target and the steps unpacked into the
// current work and written to its files; CurrentHistoryStep becomes the last step, and the
// result spectra show the target (kind 0) or the last trial (kind 1).
ExchangeResult ImportWorkData(int measure_kind, int* records = nullptr);

// Whether a file's bytes are 1 to 10 whole records whose spectra, ids and amounts are in range.
bool ValidExchangeRecords(std::span<const std::uint8_t> bytes);

}  // namespace engine
