#pragma once
// The database place of the measured-data set swap: one matching case (target, one trial
// with its formula, their image statistics) moved between the measure-and-formulation
// record buffers (core/data/records/measure_data_layout.h) and the store's entry buffers (the
// header, comment and step records and the entry's and step's image blocks), so that a
// measured-data record can become a database entry and a database entry a record.

namespace database {

// Direction 0 packs the entry buffers into MeasureDataRecordBuffer and, with MeasureType 3
// to 8, image angles 2 and 3 of the entry and the step into the companion record; 1 unpacks
// them back and recomputes the stored L*a*b* of the target and the trial for the geometries
// in use. The record's target name, job values and trial weights are not touched, nor
// bytes 128 to 255 of its comment; the coat code is copied unchanged. A grouped step packs
// an empty slot formula and a slot-view step an empty grouped one. 0, or -1 for another
// direction.
int SwapMeasuredDataWithDatabase(int direction);

}  // namespace database
