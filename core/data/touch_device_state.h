#pragma once
// State and rules of the touch edition's device and colour-management screens that the
// screens' handlers call: the colour-matching count kept in the master settings file.

#include <cstdint>
#include <optional>

namespace core {

// The counters at SettingsBlock 0xCF8..0xD07.
struct MatchingCount {
  std::int32_t total = 0;
  std::int32_t year = 0;
  std::int32_t month = 0;
  std::uint32_t date = 0;  // yyyymmdd of the last counted matching, 0 never
};

// One more matching on the given day: the year count goes on in the same year, the month
// count only in the same year and month; both restart at 1 otherwise.
MatchingCount AdvanceMatchingCount(const MatchingCount& count, int year, int month, int day);

// What history step 0 must hold for a clear to count a colour matching: a measured
// reflectance, kind 2, and a formula in at least one of the four colorant groups.
struct MatchingStep {
  double firstReflectance = 0.0;
  std::int32_t kind = 0;
  std::int32_t firstIds[4] = {-1, -1, -1, -1};
  double firstAmounts[4] = {};
};
bool CountsAsColourMatching(const MatchingStep& step);

// Counts one matching in the master settings file only: the in-memory block is the same
// afterwards. Nothing is written after a failed read; 0 done, -1 after the settings file's
// message.
int CountColourMatching(int year, int month, int day);

// The step-0 facts of a work's history, as CountsAsColourMatching reads them.
struct HistoryRecord;
MatchingStep MatchingStepOf(const HistoryRecord& step0);

// Deletes every sample picture of a work: each view and picture type of its target, its 100
// candidates and its 10 history steps. Missing files are no error. The number deleted.
int DeleteWorkSamplePictures(int work);

// Empties work `work` in memory and in its files: it starts from the default target record
// with no candidates or history steps, and its picture records are emptied, the first one even
// under a measuring type without pictures. A given `delta_e_formula` becomes the emptied work's
// colour-difference formula. The output and history tables in memory are left empty.
void EmptyTouchWork(int work, std::optional<std::int16_t> delta_e_formula = std::nullopt);

// DATA CLEAR of the colour-management screen after its question: counts a colour matching
// carried out on the work, empties the work in memory and in its files, and for the
// image-capable sensors deletes its pictures. CurrentHistoryStep becomes -1, CurrentOutput 0.
void ClearTouchWorkData(int work, bool image_sensor, int year, int month, int day);

}  // namespace core
