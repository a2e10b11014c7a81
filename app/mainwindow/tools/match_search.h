#pragma once
// The five-language editions' database searches by match percent: the current work's target
// searched in the general set with its identification texts as prefix patterns, every hit
// scored by MatchPercent of its differences to the target (with the sparkle distance mixed in
// where the edition weighs texture), and the best three stored formulas become outputs 0..2;
// or, for search and correction, each of them made a measured first batch, corrected into step
// 1 and offered corrected. The editions differ in their job presets and in how texture weighs.
// User-interface thread only.

#include <array>
#include <cstdint>
#include <functional>

#include "core/data/work_tables.h"
#include "database/store/search_types.h"

namespace app {

inline constexpr int kMatchSearchBest = 3;

struct MatchSearchPolicy {
  std::array<std::int16_t, 5> angles;  // 15, 25, 45, 75, 110 degrees
  bool tolerance_angles;               // the same five into the tolerance record
  std::array<std::uint8_t, 10> colour_priorities;
  std::array<std::uint8_t, 10> texture_priorities;
  // With texture weighed, each difference becomes p dE / 100 + (100 - p) d / 100 with the
  // sparkle distance d (p the first priority).
  bool mix_texture;
  // Which of the work's header texts (1..5) is searched in database header pattern 1..5.
  std::array<int, 5> pattern_texts = {1, 2, 3, 4, 5};
  // The plain search judges a solid work by its coat type after the finish kind is applied
  // (otherwise, as the search and correction always does, by the coat type before it).
  bool search_solid_after_finish = false;
  // A corrected candidate takes only the first image angle's statistics (histogram, band
  // statistics and rows) from the corrected step; the other angles stay the hit's.
  bool corrected_first_image_angle_only = false;
  // A target not measured still has the finish kind applied and the work stored (the search
  // and correction also writes its job conditions first); otherwise the work is left as it was.
  bool unmeasured_stores_finish = false;
  // The search and correction reads the database set and working index as they stand, rather
  // than the general set's.
  bool correction_search_keeps_set = false;
  // The search and correction corrects only hits stored in the grouped form (step codes 0 to
  // 3), the form its corrections and answers take; a hit of another code gives no output.
  bool corrects_grouped_hits_only = false;
  // The search and correction takes the first five geometries only: of the hit into the first
  // batch, and of the corrected step into the output (the others stay empty).
  bool corrected_five_geometries = false;
  // A corrected output leaves the comment's six image values empty.
  bool corrected_without_image_values = false;
};

// The policy's job presets on `w`: angle weights (and the tolerance's, when the policy says so),
// the priority bytes without or with `texture`, the sparkle weights and the criterion switch
// (off for a solid work). The five-language calculations write the same presets.
void ApplyMatchConditions(core::WorkRecord& w, const MatchSearchPolicy& p, bool texture);

// The differences of hit `hit` of DBHitTable against the current work's target; false when the
// hit's records cannot be read.
using HitDifferences = std::function<bool(int hit, double (&differences)[10])>;

// With more than one hit: each hit's score becomes MatchPercent of its differences for
// `coat_type` (an unreadable hit scores below every other), and the `best` highest scores are
// ordered first by the exchange sort, equal scores kept in their order, stopping after `best`
// passes. A single hit keeps its score.
void RankHitsByMatch(database::DBHitTableRecord& hits, int count, int coat_type, int best,
                     const HitDifferences& differences);

// The differences of hit `hit` of DBHitTable read from its step record, and with `mix` the
// sparkle distance of its stored texture values mixed in by the work's weights.
bool StoredHitDifferences(int hit, double (&differences)[10], bool mix = false);

// The sparkle distance of `entry` from the work's texture values under its texture weights (0.1
// each when they sum to 0); 10 when the entry's weighted sum is 0.
double SparkleDistance(const core::WorkRecord& w, const float (&entry)[10]);

// Per geometry dL*, da*, db* (sample minus target) and the job's colour difference.
void FillColourBlock(const core::AngleSpectra& sample, const core::AngleSpectra& target, double (&block)[10][4]);

// The solid (1) or effect (0) finish applied to the work's CoatType before a search; other
// values leave it.
void ApplyFinishKind(core::WorkRecord& w, int finish);

// The search of the current work with its finish applied. The number of outputs stored; 0
// when the target is not measured (checked before anything changes) or nothing was found.
int MatchSearchCurrentWork(const MatchSearchPolicy& policy, int finish);

// Search and correction of the current work: each of the best three hits made the first batch
// (step 0, measured) and corrected by `correct` into step 1, run to its end; each corrected
// formula becomes an output, ranked by grade (0 first; `grade_all_alike` ranks by match percent
// alone) and then by match percent. A hit whose correction fails gives no output. The history
// is left empty. The number of outputs stored.
int MatchSearchAndCorrectCurrentWork(const MatchSearchPolicy& policy, int finish, bool grade_all_alike,
                                     const std::function<bool()>& correct);

}  // namespace app
