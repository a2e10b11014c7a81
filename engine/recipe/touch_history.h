#pragma once
// The job history of the touch edition: every step of a job (the chosen candidate, the first
// batch and the corrections) against one common list of colorants, the deletion of the last
// filled step, the amount of a colorant in a step and the scale of the step trend chart.
// Headless: the history screen paints what these build.

#include <array>
#include <cstdint>
#include <string>

#include "core/data/work_tables.h"

namespace engine {

inline constexpr int kHistoryColumns = 30;
inline constexpr int kHistoryRows = 12;
inline constexpr int kColorantOrderRow = 11;  // the common colorant list
inline constexpr int kHistoryAdditiveClass = 4;

struct HistoryColorantEntry {
  std::int16_t id = -1;    // -1 an empty position
  std::uint8_t layer = 0;  // 0 first layer, 1 second layer
  std::uint8_t kind = 0;   // 0 absorption, 1 metallic, 2 pearl, 3 flop control, 4 additive
  float amount = 0;        // the formula's amount times 10 once the table is built
  bool Empty() const { return id == -1; }
  bool SameColorant(const HistoryColorantEntry& o) const { return id == o.id && layer == o.layer && kind == o.kind; }
};

// Row 0 the candidate, row 1 step 0 (the first batch), rows 2..10 steps 1..9, row 11 the
// colorant order. A row whose position 0 is empty counts as empty.
using StepColorantRow = std::array<HistoryColorantEntry, kHistoryColumns>;
using StepColorantTable = std::array<StepColorantRow, kHistoryRows>;

// A step is present when its first reflectance value is not 0.
bool HistoryStepPresent(const core::HistoryRecord& step);
// The last step of the gap-free run from step 0: the first t with t present and t + 1 not,
// 9 when step 9 is present (and the run reaches it), -1 when step 0 is not present.
int LastFilledHistoryStep(const core::HistoryRecord (&steps)[core::kHistorySteps]);

// The formula of a candidate or a step split by coat type into (id, layer, class, amount)
// entries; an empty row for a coat type outside the grouped types 0-7 and 108/109.
StepColorantRow SplitFormulaByCoat(int coat_type, const core::GroupedFormula& grouped, const core::SlotFormula& slots,
                                   const std::int16_t (&extra_ids)[core::kExtraMaterials],
                                   const float (&extra_amounts)[core::kExtraMaterials]);

// The whole table: `candidate` (null when none is chosen) split by its own coat type, the
// present steps by the work's coat type, the common list sorted by layer, class and id with two
// empty positions between the layers, every row aligned to it and its amounts times 10.
StepColorantTable BuildStepColorantTable(const core::OutputRecord* candidate, int candidate_coat_type,
                                         const core::HistoryRecord (&steps)[core::kHistorySteps], int work_coat_type);

// The sum of a row's amounts over each group of the colorant list (the positions up to the next
// empty one), in list order.
struct GroupTotal {
  int first = 0, last = 0;  // list positions [first, last)
  double total = 0;
};
int GroupTotals(const StepColorantTable& table, int row, GroupTotal (&out)[kHistoryColumns]);

// The amount of colorant (id, layer, class) in a row, 0 when the row does not hold it.
double StepColorantAmount(const StepColorantTable& table, int row, int id, int layer, int kind);

// ---- amounts found by colorant rather than by slot

// The first index i in [start, count) with list[i] == id (never for id -1); -1 when none.
int FindIdInList(int start, int count, const std::int32_t* list, int id);
int FindShortIdInList(int start, int count, const std::int16_t* list, int id);
// The first slot of `f` with that class, layer and id; -1 when none (and for id -1).
int FindSlotEntry(const core::SlotFormula& f, int kind, int layer, int id);

// A job's formulas as the history screen numbers them: column 0 the chosen candidate, column c
// history step c - 1; the reference is the current step, or the candidate while there is none.
struct JobFormulas {
  const core::OutputRecord* candidate = nullptr;
  const core::HistoryRecord* steps = nullptr;  // kHistorySteps of them
  int current_step = -1;
};
// The amount times `factor` in `column` of the colorant at `slot` of class `kind` (0-3 the
// groups, 4 the additives) of the reference, searched in [start, count) of the same class;
// -1 when the reference slot is empty or the column lacks the colorant. `id` receives the
// reference colorant (-1 while the candidate is the reference).
double ReferenceAmountInColumn(const JobFormulas& job, int kind, int column, int slot, int start, int count,
                               double factor, int& id);
// The same for slot `slot` of the 15-slot form, of that class and layer.
double ReferenceSlotAmountInColumn(const JobFormulas& job, int kind, int layer, int column, int slot, double factor,
                                   int& id);

// ---- deletion of the last filled step

enum class DeletionWarning { kNone, kMeasured, kWeighed };
struct StepDeletionPlan {
  bool allowed = false;
  int step = -1;   // the history step deleted
  int number = 0;  // the job-step number the question names (step + 1)
  DeletionWarning warning = DeletionWarning::kNone;
};
// A click on the DELETE area of `column` (0..2) with the first shown job step `first_shown`:
// only the column of the last filled step deletes; the warnings exist in append mode for
// corrections only (measured before weighed).
StepDeletionPlan PlanStepDeletion(int column, int first_shown, int last_filled, bool append_mode,
                                  const core::HistoryRecord& step);
// The question with its warning in a language (0 English, 5 Japanese, 12 Vietnamese, others
// empty).
std::string StepDeletionQuestion(const StepDeletionPlan& plan, int language);

// Empties step `step` of `work` as a never filled step, stores it, deletes every picture of
// the step (every view and picture type, when `with_pictures`), empties its table row and
// lowers the last filled and the current step. Returns the result of the store (0 success).
struct HistoryCursor {
  int last_filled = -1;
  int current = -1;
};
int DeleteHistoryStep(int work, int step, bool with_pictures, StepColorantTable& table, HistoryCursor& cursor);

// Every picture file a work's history step may have: each picture type and view.
void RemoveHistoryStepPictures(int work, int step);
// The same for a work picture of any part (0 target, 1 candidate, 2 history step).
void RemoveWorkPictures(int part, int work, int index);

// ---- the step trend chart

// The first of 3, 4, 5, 8, 10, 12, 15, 20, 25, 30, 40, 50, 80, 100 not below m (above the
// value before it); 100 for m = 0, m above 100 and anything not a number.
double StepTrendScale(double m);

}  // namespace engine
