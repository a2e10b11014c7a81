/*
 * Tries small increases of the colorants in the correctable classes and writes the best-scoring
 * quantities over the caller's. The entry function works on padded copies of the four groups; the
 * search lays them out in one row of slots, counts through the combinations of levels, works out
 * the batch each would give and has it scored as percents of that batch. Scoring predicts the
 * spectra and compares them with target colours computed once per search. Results are written only
 * after the loop, so every early return leaves the quantities as given.
 */
#include "engine/optimise/subset_search.h"

#include <algorithm>
#include <cstdint>

#include "core/colour/colour_types.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optimise/correction_support.h"
#include "engine/recipe/formula_objectives.h"
#include "engine/recipe/job_fields.h"

namespace engine {

namespace {

// The loop ends as soon as the best score is below this, so a later combination that might score
// lower is not tried.
constexpr double kGoodEnough = 0.2;
constexpr int kClassSlot0[kClassCount] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};

// Holds what stays the same between scores: the job, its target Lab values and the slot ids.
class SubsetSearch {
 public:
  explicit SubsetSearch(int job) : job_(job) {
    // The upper bound matches the ten entries of target_lab_ and of the array in Score.
    const int geometries = std::clamp<int>(core::MeasureConditions.GeometryCount, 0, 10);
    geometries_ = geometries;
    for (int g = 0; g < geometries_; ++g) target_lab_[g] = core::SpectrumToLab(core::WorkTable[job].TargetSpectra[g]);
  }

  // Scores quantities `w` (stored form, 15 entries) as percents of `batch`.
  double Score(const double* w, double batch) {
    for (int e = 0; e < core::kGroupedSlots; ++e) percents_[e] = w[e] / batch * 100.0;
    // The views always span the full 6, 3, 3 and 3 slots; an unused slot carries id -1 and 0
    // percent.
    const GroupedFormula f{{ids_, &percents_[0], 6},
                           {ids_ + kClassSlot0[1], &percents_[kClassSlot0[1]], 3},
                           {ids_ + kClassSlot0[2], &percents_[kClassSlot0[2]], 3},
                           {ids_ + kClassSlot0[3], &percents_[kClassSlot0[3]], 3}};
    const core::WorkRecord& job = core::WorkTable[job_];
    core::AngleSpectra predicted{};
    SimulateFormulaReflectance(f, predicted, job.SubstrateSpectra);
    // Entries past the geometry count stay 0.
    double de[10] = {};
    for (int g = 0; g < geometries_; ++g) de[g] = core::DeltaEab(core::SpectrumToLab(predicted[g]), target_lab_[g]);
    return FormulaObjective(de, job.TargetSpectra, predicted);
  }

  // Must be filled before the first Score, since the views point straight into it.
  std::int32_t ids_[core::kGroupedSlots];

 private:
  int job_;
  int geometries_ = 0;
  core::ColourTriple target_lab_[10] = {};
  double percents_[core::kGroupedSlots] = {};
};

}  // namespace

void SubsetAmountSearch(int job, double /*unused_value*/, const std::int32_t* absorption_ids,
                        double* absorption_amounts, int absorption_count, const std::int32_t* metallic_ids,
                        double* metallic_amounts, int metallic_count, const std::int32_t* pearl_ids,
                        double* pearl_amounts, int pearl_count, const std::int32_t* flop_ids, double* flop_amounts,
                        int flop_count, int /*unused_flag*/) {
  if (job < 0 || job >= core::kWorkCount) return;
  core::HistoryRecord* trial = CorrectedTrial();
  if (trial == nullptr) return;
  core::WorkRecord& current = CurrentJob();
  const double batch = WeightBeforeAdding(*trial);

  const std::int32_t* ids[kClassCount] = {absorption_ids, metallic_ids, pearl_ids, flop_ids};
  double* amounts[kClassCount] = {absorption_amounts, metallic_amounts, pearl_amounts, flop_amounts};
  int counts[kClassCount] = {absorption_count, metallic_count, pearl_count, flop_count};
  const std::int16_t* add = core::BaseSwitch(current);

  SubsetSearch search(job);
  double given[core::kGroupedSlots] = {}, upper[core::kGroupedSlots] = {};
  bool addable_class[kClassCount] = {};
  int addable[core::kGroupedSlots];
  int k = 0;
  bool all_addable = true;
  double fixed_sum = 0.0, t0 = 0.0, p0 = 0.0;
  std::fill(std::begin(search.ids_), std::end(search.ids_), -1);
  for (int cls = 0; cls < kClassCount; ++cls) {
    counts[cls] = std::clamp(counts[cls], 0, kClassSlots[cls]);
    // Only the value 1 makes a class addable; any other value holds it fixed.
    addable_class[cls] = add[cls] == 1;
    if (counts[cls] > 0 && !addable_class[cls]) all_addable = false;
    for (int p = 0; p < counts[cls]; ++p) {
      const int e = kClassSlot0[cls] + p;
      search.ids_[e] = ids[cls][p];
      given[e] = amounts[cls][p];
      // The batch / 50 floor lets a colorant given as 0 be added too. In a batch of 500, 0 and 3
      // both get the bound 10.5, while 20 gets 21.
      upper[e] = std::max(given[e], batch / 50.0) * 1.05;
      if (addable_class[cls])
        addable[k++] = e;
      else
        fixed_sum += given[e];
      t0 += given[e];
      p0 += core::HistoryTable[0].Formula.Amounts[e];
    }
  }
  // Both are divisors below: batch in Score, t0 when the batch is scaled.
  if (!(batch > 0.0) || t0 == 0.0) return;
  auto class_of = [](int e) { return e < 6 ? 0 : e < 9 ? 1 : e < 12 ? 2 : 3; };
  // Fewer levels for many colorants keep the count down: at most 3^6 = 729 combinations up to six,
  // and 2^15 = 32768 for all fifteen.
  const int levels = k <= 6 ? 3 : 2;
  std::uint64_t combinations = 1;
  for (int j = 0; j < k; ++j) combinations *= static_cast<std::uint64_t>(levels);
  // The largest colorant sum that still counts as a plain addition. With batch 500, a ratio of 20
  // and p0 = 80 it is 500 * 1.2 * 0.8 = 480. It is never below t0, so an unchanged sum keeps the
  // batch weight.
  const double growth = std::max(t0, batch * (1.0 + TcamKeepRatio(current) / 100.0) * p0 / 100.0);
  const double quantity = BatchSize(current);

  double best[core::kGroupedSlots];
  std::copy(std::begin(given), std::end(given), best);
  double best_score = search.Score(given, batch);
  double w[core::kGroupedSlots];
  for (std::uint64_t c = 0; c < combinations && !(best_score < kGoodEnough); ++c) {
    if (core::SearchStopRequested()) return;
    int level[core::kGroupedSlots];
    bool every_raised = true;
    // The digits of c in base `levels` are the colorants' levels, lowest digit first: with three
    // levels, c = 5 gives 2, 1, 0.
    std::uint64_t rest = c;
    for (int j = 0; j < k; ++j) {
      level[j] = static_cast<int>(rest % static_cast<std::uint64_t>(levels));
      rest /= static_cast<std::uint64_t>(levels);
      every_raised = every_raised && level[j] != 0;
    }
    // With every class addable at least one colorant stays where it is.
    if (all_addable && every_raised) continue;
    std::copy(std::begin(given), std::end(given), w);
    for (int j = 0; j < k; ++j) {
      const int e = addable[j];
      // A level is a tenth of the way to the bound: from 3 towards 10.5, level 2 gives 4.5.
      if (level[j] > 0) w[e] = given[e] + (upper[e] - given[e]) * level[j] / 10.0;
    }
    double t = 0.0;
    for (double v : w) t += v;
    // Up to growth the batch gains just the added weight; beyond it the whole batch scales with
    // the sum. With batch 500, t0 = 400 and growth 480, t = 440 gives 540 and t = 500 gives 625.
    double new_batch = t <= growth ? t - t0 + batch : batch * t / t0;
    if (new_batch > quantity && new_batch - fixed_sum > 0.0) {
      // Only addable classes shrink to meet the batch size; fixed ones keep their weight. For 1100
      // against 1000 with 100 fixed, f = 900 / 1000 = 0.9.
      const double f = (quantity - fixed_sum) / (new_batch - fixed_sum);
      for (int e = 0; e < core::kGroupedSlots; ++e)
        if (addable_class[class_of(e)]) w[e] *= f;
      new_batch = quantity;
    }
    const double score = search.Score(w, new_batch);
    // Strictly less, so on a tie the earlier combination stays, and the given quantities win over
    // an equal score.
    if (score < best_score) {
      best_score = score;
      std::copy(std::begin(w), std::end(w), best);
    }
  }
  for (int cls = 0; cls < kClassCount; ++cls)
    for (int p = 0; p < counts[cls]; ++p) amounts[cls][p] = best[kClassSlot0[cls] + p];
}

int OptimizeFormulaSubset(int job, double unused_value, const std::int32_t* absorption_ids, double* absorption_amounts,
                          int absorption_count, const std::int32_t* metallic_ids, double* metallic_amounts,
                          int metallic_count, const std::int32_t* pearl_ids, double* pearl_amounts, int pearl_count,
                          const std::int32_t* flop_ids, double* flop_amounts, int flop_count, int unused_flag) {
  const std::int32_t* ids[kClassCount] = {absorption_ids, metallic_ids, pearl_ids, flop_ids};
  double* amounts[kClassCount] = {absorption_amounts, metallic_amounts, pearl_amounts, flop_amounts};
  int counts[kClassCount] = {absorption_count, metallic_count, pearl_count, flop_count};
  std::int32_t work_ids[kClassCount][core::kSlotCount];
  double work_amounts[kClassCount][core::kSlotCount] = {};
  for (int cls = 0; cls < kClassCount; ++cls) {
    // Clamped before the copy, which uses these counts to read the caller's arrays and fill the
    // working ones.
    counts[cls] = std::clamp(counts[cls], 0, kClassSlots[cls]);
    std::fill(std::begin(work_ids[cls]), std::end(work_ids[cls]), -1);
    for (int p = 0; p < counts[cls]; ++p) work_ids[cls][p] = ids[cls][p], work_amounts[cls][p] = amounts[cls][p];
  }
  SubsetAmountSearch(job, unused_value, work_ids[0], work_amounts[0], counts[0], work_ids[1], work_amounts[1],
                     counts[1], work_ids[2], work_amounts[2], counts[2], work_ids[3], work_amounts[3], counts[3],
                     unused_flag);
  // If the search returned early, the working amounts still equal the given ones and this changes
  // nothing.
  for (int cls = 0; cls < kClassCount; ++cls)
    for (int p = 0; p < counts[cls]; ++p) amounts[cls][p] = work_amounts[cls][p];
  // Also 0 when no search took place, so the result does not tell whether anything improved.
  return 0;
}

}  // namespace engine
