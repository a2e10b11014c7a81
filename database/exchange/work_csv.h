#pragma once
// The work CSV file: one work (target, substrate, one trial with its formula and a few job
// values) as 15 comma-separated lines of 37 fields, CR LF.
//
// The job values live in the work record under these fields: the colorant-selection mode
// word is CalculationMode, the four combination numbers ColorantCounts[0..3], the spare
// integer ComplexInt32_33608, the maximum total percentage the formula total
// (JobDouble5208), the hiding-power value HidingPowerValue; the import also sets
// JobFloats5240[0] to the hiding-power value.

#include <string>
#include <string_view>

namespace database {

// "<DataFolder>\Csv\<name>_<work + 1, 4 digits>_<output + 1, 2 digits>_<step + 1>.csv", the
// work name reduced to file-name characters.
std::string WorkCsvPath(int work, int output, int step);

// Writes work `work` (0..199) with output `output` (0..99) of the OutputTable as the trial
// when `step` is -1, else step `step` (0..9) of the HistoryTable. Colorant ids outside 0..99
// are written as empty slots. 0; -1 after "Can't Open Result !!" when the file cannot be
// written (nothing of it is left behind) or for arguments out of range.
int ExportWorkCsv(int work, int output, int step);

// Reads a work CSV file into work slot `work` (0..199) and stores the work, its ten history
// steps and its outputs. The file is checked whole first; nothing is cleared or stored when
// it cannot be opened ("Can't Open Target !!"), has fewer than 15 lines ("Target Data Reading
// Failer !!") or is malformed ("Read Error."). Colorant numbers that name no colorant 1..100
// leave their slot empty. 0; -1 on a refusal or when a store failed (after its message).
int ImportWorkCsv(int work, std::string_view path);

// The work-data dump of outputs `a` to `b`: it writes nothing.
inline void DumpWorkDataCsv(int /*work*/, int /*a*/, int /*b*/) {}

}  // namespace database
