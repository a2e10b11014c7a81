#pragma once
// Reading, packing and writing the colorants' primary data, and the full load of every
// colorant with the calculation parameters.

#include <cstdint>

namespace core {

// Modes of ReadPrimaryData, each plus the category 0..3.
inline constexpr int kPrimaryReadUnpack = 0;   // into the buffers and unpacked into the ColorantTables
inline constexpr int kPrimaryReadBuffers = 4;  // into the buffers only

// Reads the files of the mode's category that the MeasureType takes for `colorant` (0..99)
// into the PrimaryRecordBuffers; above 7 does nothing and returns 0. A record that a file
// does not hold (a missing or short file) reads as an empty record.
// Returns 0, or -1 when a file that exists could not be read (after its message; that
// file's buffer is emptied before the unpacking, so no other colorant's data remain), or
// for a colorant outside 0..99. Tables fed only by files the MeasureType leaves out keep
// their values.
std::int32_t ReadPrimaryData(int mode, int colorant);

// Rebuilds the category's record buffers for `colorant` from the ColorantTables: the
// inverse of the unpacking of ReadPrimaryData, over the records as the files hold them
// (read first), so fields that the tables do not carry keep their stored values. The shared
// standard tables go back to the places of this record that the read takes them from.
void PackPrimaryRecord(int category, int colorant);

// PackPrimaryRecord for a record that has no shape of its own yet (a new, empty record):
// the record takes its shape from the tables (a flop-control colorant with a third level
// becomes a three-level record), and the shared standard tables go into the places that a
// read of a standard colorant takes them from, although those places are still empty.
// Writes nothing; WritePrimaryData stores the buffers.
void PackNewPrimaryRecord(int category, int colorant);

// Modes of WritePrimaryData, each plus the category 0..3.
inline constexpr int kPrimaryWriteTaken = 0;   // the existing files that the MeasureType takes
inline constexpr int kPrimaryWriteCreate = 4;  // every file of the family, creating missing ones

// Writes the buffers of the mode's category as record `colorant`. 0 when everything was
// written (also above 7), -1 at the first failure.
std::int32_t WritePrimaryData(int mode, int colorant);

// Builds the data paths, clears the buffers, resets the standard-colorant indexes, reads
// colorants 0..99 of the four categories, sets ColorantCount to 100 and reads the
// parameter file. Without a readable cldata.dat it shows "Please Set Data file Path.",
// changes nothing and returns -1; else 0.
int LoadAllPrimaryData();

// Writes 100 empty records into every file of the four families, creating the folder and
// missing files; the attribute records carry "Parent" -1. False when a file failed.
bool CreateEmptyPrimaryDataFiles();

}  // namespace core
