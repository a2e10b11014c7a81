/*
 * Empties marked works in memory and in their files, and supplies the values an emptied work
 * starts from. Those values come from one table searched by edition, with the paint system as
 * index into its totals. Deletion works through the same candidate and history tables that hold
 * the current work's data, so it copies them first and puts them back unless the current work was
 * itself deleted. The edition and paint system must be set before it runs.
 */
#include "gui/pickers/work_deletion.h"

#include <algorithm>
#include <memory>

#include "core/data/edition.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"

namespace gui::pickers {

namespace {

// The eight-language editions: the industrial line of edition 5 is colorants only; edition
// 13's four lines all start at 40 %, the second one solid only.
constexpr double kEightLanguageTotals[] = {40.0, 40.0, 100.0};
// The length matters as well as the values: paint system 3 finds 40, paint system 4 is past the
// end and gives 0.
constexpr double kPlantTotals[] = {40.0, 40.0, 40.0, 40.0};
constexpr PaintSystemDefaults kPaintSystemDefaults[] = {
    {.edition = 5, .colorant_totals = kEightLanguageTotals},
    {.edition = 13,
     .colorant_totals = kPlantTotals,
     .solid_paint_system = 1,
     .batch_correction = true,
     .effect_value_fix = true},
};
constexpr PaintSystemDefaults kNoDefaults{};

// Copy of the current work's candidates, trials and two indices, taken on construction; it must
// therefore be built before anything is cleared.
struct CurrentWorkTables {
  std::unique_ptr<core::OutputRecord[]> outputs{new core::OutputRecord[core::kOutputCount]};
  std::unique_ptr<core::HistoryRecord[]> history{new core::HistoryRecord[core::kHistorySteps]};
  std::int32_t step = core::CurrentHistoryStep, output = core::CurrentOutput;

  CurrentWorkTables() {
    std::copy_n(core::OutputTable, core::kOutputCount, outputs.get());
    std::copy_n(core::HistoryTable, core::kHistorySteps, history.get());
  }
  void PutBack() const {
    std::copy_n(outputs.get(), core::kOutputCount, core::OutputTable);
    std::copy_n(history.get(), core::kHistorySteps, core::HistoryTable);
    core::CurrentHistoryStep = step;
    core::CurrentOutput = output;
  }
};

}  // namespace

// The reference is to a static row, so callers may keep it; an unknown edition gets the empty row.
const PaintSystemDefaults& PaintSystemDefaultsFor(std::int32_t edition) {
  for (const PaintSystemDefaults& row : kPaintSystemDefaults)
    if (row.edition == edition) return row;
  return kNoDefaults;
}

double DefaultColorantTotal(std::int32_t edition, int paint_system) {
  const std::span<const double> totals = PaintSystemDefaultsFor(edition).colorant_totals;
  return paint_system >= 0 && static_cast<std::size_t>(paint_system) < totals.size()
             ? totals[static_cast<std::size_t>(paint_system)]
             : 0.0;
}

// A negative entry means no solid line; without the first test, an equally negative paint system
// would match it.
bool IsSolidPaintSystem(std::int32_t edition, int paint_system) {
  const int solid = PaintSystemDefaultsFor(edition).solid_paint_system;
  return solid >= 0 && paint_system == solid;
}

// Expects a cleared record: a total of 0 leaves the ratio untouched, so an old value would stay.
void SetEmptiedWorkDefaults(core::WorkRecord& w, std::int32_t edition, int paint_system) {
  const PaintSystemDefaults& d = PaintSystemDefaultsFor(edition);
  if (const double total = DefaultColorantTotal(edition, paint_system); total != 0.0)
    engine::JobRatioPercent(w) = total;
  engine::BatchSize(w) = 100.0;
  if (d.batch_correction) engine::CorrectionBasis(w) = 1;
  if (d.effect_value_fix) core::FixControl(w)[4] = core::kFixValue;
  if (IsSolidPaintSystem(edition, paint_system)) w.CoatType = core::GroupedCoatTypeOf(core::CoatFamily::kSolid);
}

DeletionResult DeleteMarkedWorks(const std::int32_t (&marks)[200]) {
  DeletionResult result;
  // Only a mark of exactly 1 counts; with none, no table or file is touched.
  if (std::none_of(std::begin(marks), std::end(marks), [](std::int32_t m) { return m == 1; })) return result;
  const CurrentWorkTables kept;
  bool current_deleted = false;
  for (int j = 0; j < core::kWorkCount; ++j) {
    if (marks[j] != 1) continue;
    core::ClearWorkSlot(j);
    core::ClearTargetData(1);
    SetEmptiedWorkDefaults(core::WorkTable[j], core::EditionCode, core::CurrentPaintSystem);
    core::ClearOutputData(0);
    core::ClearOutputData(1);
    core::ClearHistoryData(0);
    core::ClearHistoryData(1);
    bool ok = core::AccessTargetData(j, core::kTargetWrite) == 0;
    // The call stands before "&& ok" so that it still runs after an earlier failure.
    ok = core::AccessOutputData(j, core::kOutputWriteAll, 0) == 0 && ok;
    for (int k = 0; k < core::kHistorySteps; ++k) ok = core::AccessHistoryData(j, k, core::kHistoryWrite) == 0 && ok;
    ok = core::AccessTargetData(j, core::kTargetWrite) == 0 && ok;
    ++result.deleted;
    // A failed work counts in both numbers: three marked with one failing gives deleted 3, failed
    // 1.
    if (!ok) ++result.failed;
    current_deleted = current_deleted || j == core::CurrentWork;
  }
  if (current_deleted) {
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 0;
  } else {
    kept.PutBack();
  }
  return result;
}

}  // namespace gui::pickers
