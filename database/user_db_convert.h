#pragma once
// The tablet edition's text-file conversion ("Data\Data.txt" under the data folder): every
// record of six ';'-separated lines becomes a one-step entry of a database set, its
// colorant names resolved against the colorant tables and held against the limits of its
// paint structure ("2C", "2S", "3C", "CD"); rejected records are logged in
// "csv\ErroLog.csv", and "csv\ErroLog2.csv" closes the run.
//
// The entries are appended after the set's existing ones and the set's index is rebuilt, so
// a conversion never overwrites entries that the set already holds.

#include <cstdint>
#include <string>

#include "core/data/records/tolerance_record.h"

namespace database {

// Converts into set `set` (0, 1, 2) with `tolerance` as every entry's tolerance record.
// The number of entries written, or -1 when a file could not be opened (after its message).
int ConvertUserDatabaseText(int set, const std::uint8_t (&tolerance)[core::kToleranceRecordSize]);

}  // namespace database
