#pragma once
// File steps the measured-data lists share: reading main records only (what a list row and
// a search need), and compacting a store family into copies.

#include <cstdint>
#include <string>
#include <vector>

#include "core/data/records/measure_record_codec.h"
#include "platform/fs/fs.h"

namespace database {

// Main records of the measure-data set, read one at a time through one open file, without
// touching the companions or the shared record buffers.
class MeasureSetMainReader {
 public:
  explicit MeasureSetMainReader(const std::string& path);
  // False when record i is not wholly in the file. Reads the texts, spectra, L*a*b* and the
  // instrument only (1.7 KB of the 19,404 bytes).
  bool Read(int i);
  // The ID alone (64 bytes), for a search.
  bool ReadId(int i);
  const core::measure_codec::MeasureSetSummary& Record() const { return record_; }
  const std::string& Id() const { return record_.id; }

 private:
  platform::fs::RecordFile file_;
  std::vector<std::uint8_t> bytes_;
  core::measure_codec::MeasureSetSummary record_{};
};

// The sample images that lie beside a store, by name, so renumbering thousands of records
// touches only the files that exist.
class StoreImages {
 public:
  // Lists the folder of `any_image_path` once.
  explicit StoreImages(const std::string& any_image_path);
  bool Exists(const std::string& path) const;
  void Delete(const std::string& path);
  // Replaces `to` with `from` when `from` exists; else removes `to`.
  void MoveOver(const std::string& from, const std::string& to);

 private:
  std::vector<std::string> names_;  // lower case, sorted
};

// The images of a deletion's kept records moved down to their new numbers, and the images
// of the positions freed at the end removed, proof against a kill: the moves are planned in
// a hidden file beside the store before its records are compacted, then carried out in two
// rounds (every moved image to a hidden name beside its new place, then onto the place) and
// the plan removed. An open finishes a plan whose compaction completed and drops one whose
// compaction was dropped, so the images always follow their records.
struct ImageRenumbering {
  struct Move {
    std::string from, to;
    bool had = false;  // an image lay at `from` when planned
  };
  std::vector<Move> moves;            // in the order of the records
  std::vector<std::string> removals;  // the freed positions' images
};
bool PlanImageRenumbering(const std::string& main_path, const ImageRenumbering& plan, std::uint64_t records_after);
void CarryOutImageRenumbering(const std::string& main_path);
void DropImageRenumbering(const std::string& main_path);
// At an open, after FinishCompaction.
void FinishImageRenumbering(const std::string& main_path, std::size_t record_size);

// A store family: the main file and its companions with their record sizes.
struct StoreFile {
  std::string path;
  std::size_t record_size;
  bool main;
};
std::vector<StoreFile> MeasureSetFamily(const std::string& main_path);
std::vector<StoreFile> MeasureFormulationFamily(const std::string& main_path);

// Rewrites every existing file of the family with the records whose `keep` entry is true,
// in order. Each file is written into a copy beside it; the copies replace the files only
// when every read succeeded (a main record must be whole; a missing companion stays
// missing, a short one reads as zeros). All-zero records are left as holes. False, with
// every file unchanged, on a failed read or write.
// A kill among the renames is finished by FinishCompaction, which the lists' opens call.
bool CompactStore(const std::vector<StoreFile>& family, const std::vector<bool>& keep);
// Completes a compaction whose copies were all written (companions first, the main file
// last) or drops the copies of one that was not. True when one was completed.
bool FinishCompaction(const std::vector<StoreFile>& family);
inline bool CompactMeasureSet(const std::string& main_path, const std::vector<bool>& keep) {
  return CompactStore(MeasureSetFamily(main_path), keep);
}

// Writes MeasureDataSetRecordBuffer as record n of the set's main file and an empty record n
// in every companion that exists (one shorter than n + 1 records is extended without
// writing, so an import does not write megabytes of zeros per record). 0, or -1 after a
// message when the main record cannot be written.
int WriteMeasureSetRecordWithEmptyCompanions(int n);
// The same for the measure-and-formulation file: MeasureDataRecordBuffer as record n, and an
// empty record n in its image companion when that exists.
int WriteMeasureFormulationRecordWithEmptyCompanion(int n);

}  // namespace database
