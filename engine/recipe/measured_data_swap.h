#pragma once
// Moves one matching case (a target with its texts, spectra, substrate and image
// statistics, and one formula with its trial's reflectance and image statistics) between
// the record buffers of the measure-and-formulation file and a working place: the current
// work's target with its current candidate, with its current history step, or the
// database entry buffers.

namespace engine {

// RecordCoatCode of a CoatType and back: 0..2 <-> 0, 3 <-> 1, 4, 5 <-> 2, 6, 7 <-> 3,
// 108 <-> 104, 109 <-> 105, other values themselves.
int RecordCoatCodeOf(int coat_type);
int CoatTypeOfRecordCode(int record_code);

// The database place packs and unpacks through the database store's record layouts; the
// store installs it at start-up (direction 0 pack, 1 unpack).
using DatabaseSetSwap = void (*)(int direction);
void InstallDatabaseSetSwap(DatabaseSetSwap swap);

// direction 0 packs the place into MeasureDataRecordBuffer (and, with MeasureType 3 to 8,
// image angles 1 and 2 into the companion MeasureDataImageRecordBuffer), 1 unpacks from
// them; place 0 target and current candidate, 1 target and current history step,
// 2 database entry. 0 when done; -1 for another direction or place, a place without a
// current candidate or step, or the database place before the store installs it.
int SwapMeasuredDataSet(int direction, int place);

}  // namespace engine
