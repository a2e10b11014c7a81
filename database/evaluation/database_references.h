#pragma once
// The database stage of the formula evaluation: close formulas of the private, user and
// general database sets become references of core::ReferenceFormulaSet, each predicted
// with the model of its own coat code and compared with its registered measurement.

#include <cstdint>
#include <map>
#include <string>

#include "database/store/search_types.h"

namespace database {

// Sets the CoatType of a work for the time of a scope and restores it on every exit.
class ScopedCoatType {
 public:
  explicit ScopedCoatType(int work);
  ~ScopedCoatType();
  void Set(int coat);
  ScopedCoatType(const ScopedCoatType&) = delete;
  ScopedCoatType& operator=(const ScopedCoatType&) = delete;

 private:
  int work_;
  std::int32_t saved_;
};

// The coat filter of the evaluation's search by the current work's CoatType; all zero (no
// filter) for a coat type outside the table.
DBCoatTypeFilter EvaluationCoatFilter(int coat);

// The database's code of the one paint structure a coat type is (the filter's seventh word):
// by its family, the work's own multi-layer type and three-coat variant having codes of their
// own; 0 for a coat type outside the table.
int StructureFilterCode(int coat);

// The region settings of edition 3: the flag text of regions 0 ("JPN") and 1 ("IND") in
// the column chosen for the edition ("F" and "S" keep the region's hits), and the extra
// header texts whose hits are excluded. Written by the edition's start-up; by default
// every region keeps its hits and nothing is excluded.
struct RegionFilterSettings {
  std::string flag_text[2] = {"F", "F"};
  std::map<std::string, std::string> exclusions;
};
extern RegionFilterSettings RegionFilters;

// With EditionCode 3 and a region selected: drops the hits of the regions whose flag text
// is neither "F" nor "S" (extra header item 3 beginning with the region's code), then the
// hits whose item 3 is an excluded text. Nothing otherwise.
void ApplyRegionFilters();

// At most this many hits become references.
inline constexpr int kDatabaseReferenceHits = 30;

// The database stage for work `job` (0..199): with `search`, searches the three sets by
// colour, merges and ranks their hits by their colour difference to the job's target;
// without, takes the hits DBHitTable holds. Then the first 30 hits become references from
// index 0 (two per hit, one per substrate, while the job has a dual-condition partner).
// Returns the next free reference index. The current work's CoatType and DBSetSelector are
// back as they were on every exit, also when the calculation is stopped. A hit whose
// records cannot be read gives no reference.
int CollectDatabaseReferences(int job, bool search);

}  // namespace database
