#pragma once
// The data set of the multi-angle viewer: for every database hit, the entry's stored
// standard against the hit step's stored sample at every geometry, with colour values,
// differences, ODR and DOD and one verdict per record. Built once when the viewer opens.

#include "core/data/records/tolerance_record.h"
#include "core/data/spectra.h"
#include "core/data/state/colour_diff_state.h"

namespace gui::colordiff {

struct MultiAngleConditions {
  const core::ToleranceRecord* tolerance = nullptr;  // the limits the records are judged by; none: no verdicts
  int illuminant = 0, observer = 0;                  // the colorimetry of the tables
  int geometry_count = 5;                            // 0..10 slots per record
  int stored_band_count = 31;                        // bands copied, at most 31
  int instrument_band_count = 31;                    // bands of the density sums, at most 31
};

// The conditions of the current work and measuring conditions.
MultiAngleConditions CurrentMultiAngleConditions();

// Rebuilds `set` from ::database::DBHitTable: at most 15,000 hits in hit order, each read from
// its own database set through kept file handles and without its images. A hit whose
// records cannot be read is left out (the records keep their hit row in RecordHitTable), so
// no record is built from another hit's buffers.
void BuildMultiAngleDataSet(const MultiAngleConditions& conditions, core::MultiAngleDataSetRecord& set);

// The spectra of record `record` as a standard and a sample for the single-comparison views.
void MultiAngleRecordSpectra(const core::MultiAngleDataSetRecord& set, int record, core::AngleSpectra& standard,
                             core::AngleSpectra& sample);

}  // namespace gui::colordiff
