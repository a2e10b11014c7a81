#pragma once
// Moves one matching case (a target with its texts, spectra, substrate and image
// statistics, and one formula with its trial's reflectance and image statistics) between
// the record buffers of the measure-and-formulation file and a working place: the current
// work's target with its current candidate, with its current history step, or the
// database entry buffers.

namespace engine {

// direction 0 packs the place into MeasureDataRecordBuffer (and, with MeasureType 3 to 8,
// image angles 1 and 2 into the companion MeasureDataImageRecordBuffer), 1 unpacks from
// them; place 0 target and current candidate, 1 target and current history step,
// 2 database entry (the database store's buffers, database/store/measured_data_place.h).
// The record's coat code is the work's CoatType as core/data/tables/coat_type.h maps it (the
// database place copies it unchanged). 0 when done; -1 for another direction or place, or
// a place without a current candidate or step.
int SwapMeasuredDataSet(int direction, int place);

}  // namespace engine
