#pragma once
// Resetting whole data files of the installation to their empty state: the work files, the
// primary data of one colorant category, the general formula database and the convert rules.
// Each runs to its end on the calling thread; a record that fails to be written reports its
// own message and the loop goes on with the next one.

#include <cstdint>
#include <functional>

namespace database {

// Every work becomes an unnamed target with the default record's job conditions and
// tolerance (the default record itself is read, not written).
void InitialiseTargetData();
// Both output kinds of every work become empty.
void InitialiseOutputData();
// The ten history steps of every work become empty.
void InitialiseHistoryData();
// Category 0 absorption, 1 metallic, 2 pearl, 3 flop control: colorants 0..99 become empty;
// with `DeltaEVariant` 20 also the category's Vexa records. Another category does nothing.
void InitialisePrimaryData(int category);
// The 100 convert rules become empty.
void InitialiseConvertData();

// The default-record editors, after their dialog ended with OK on the record buffers that
// AccessDefaultTargetRecord read: the tolerance keeps only the record's tolerance parts
// (the rest of the buffers is cleared); the job conditions drop both spectra. Each writes
// the default record.
void StoreDefaultTolerance();
void StoreDefaultJobConditions();

// The comment file of a freshly initialised database: 40,000 entries of 10 steps of 512 bytes.
inline constexpr std::uint64_t kDatabaseCommentFileSize = 40000ull * 10 * 512;

// Called with 0..100 while the comment file is written; false asks nothing (the work cannot
// be left half done), it is only shown.
using InitialiseProgress = std::function<void(int percent)>;

// The general set: deletes every "*.dat" of "<DataFolder>\DataBase", creates the six files of
// the set empty and fills the comment file with zero records in large chunks. True when
// every step succeeded; a failed step (a full disk, say) is logged and the work goes on.
bool InitialiseDatabase(const InitialiseProgress& progress = {});

}  // namespace database
