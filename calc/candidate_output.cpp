/*
 * Turns the formulas a formulation search ends with into ranked rows of core::OutputTable and adds
 * rows made from database hits. RunCandidateOutput drives both stages: candidates are gathered,
 * re-optimised, scored by EvaluateCandidate and committed in batch order, then the rows of both
 * stages are ranked together. Grouped kinds work on a WorkingFormula and the slot kinds on a
 * SlotFormula; ThreadKind picks the branch where they differ. The output table and the database
 * buffers are global, so rows are written in the ordered commit and hits are loaded before the
 * pool starts on them.
 */
#include "calc/candidate_output.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "calc/database_search_threads.h"
#include "core/data/flop_target.h"
#include "core/data/records/record_buffers.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/candidate_partner_tables.h"
#include "core/data/state/database_set.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/evaluation/database_references.h"
#include "database/search/database_search.h"
#include "database/search/search_variants.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_types.h"
#include "database/store/trial_fields.h"
#include "engine/optics/models/flop_control_factor.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/models/slot_models.h"
#include "engine/optimise/layered_entries.h"
#include "engine/optimise/optimizer_entry.h"
#include "engine/recipe/formula_objectives.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/texture_prediction.h"

namespace calc {

namespace {

// Positions per colorant group in a WorkingFormula, in the order absorption, metallic, pearl, flop
// control. These are array bounds too, so a count from outside goes through ClampedCount before it
// is used as an index.
constexpr int kGroupSize[4] = {6, 3, 3, 3};
// Where each group begins in the flat Ids and Amounts of an output row: position k of group g is
// stored at kFirstSlot[g] + k.
constexpr int kFirstSlot[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
constexpr int kAbs = core::kAbsorption, kMet = core::kMetallic, kPearl = core::kPearl, kFlop = core::kFlopControl;
// At most this many hits are read from the front of the hit table. A hit that is skipped is not
// replaced by a later one.
constexpr int kDatabaseRows = 10;
// A flop-control colorant the joint thread never takes from a database formula.
constexpr int kJointExcludedFlopId = 3;

bool SlotForm(ThreadKind kind) { return kind == ThreadKind::MultiLayer || kind == ThreadKind::Variant; }

int MaxFinalEntries(ThreadKind kind) {
  switch (kind) {
    case ThreadKind::Joint:
      return 20;
    case ThreadKind::Solid:
      return 90;
    case ThreadKind::MultiLayer:
      return 10;
    default:
      return 40;
  }
}

}  // namespace

// The table holds percentages, so an entry of 80 gives 0.8. An entry of 0 counts as not set and
// gives 1.0, as does a kind or id outside the table, so a caller may multiply without checking
// first.
double StartFactor(int kind, int id) {
  if (kind < 0 || kind >= 4 || id < 0 || id >= core::kColorantSlots) return 1.0;
  const double f = core::ContentsRatioTable[kind][id];
  return f != 0.0 ? f / 100.0 : 1.0;
}

// With counted_only the loop stops at counts[g], which is right only for a formula packed from the
// front of each group. Without it every position is looked at and the empty ones, with a negative
// id, are passed over, which suits formulas with gaps.
void ApplyStartFactors(WorkingFormula& f, bool counted_only) {
  for (int g = 0; g < 4; ++g)
    for (int k = 0; k < (counted_only ? f.counts[g] : kGroupSize[g]); ++k)
      if (f.ids[g][k] >= 0) f.amounts[g][k] *= StartFactor(g, f.ids[g][k]);
}

namespace {

double AllPositionsSum(const WorkingFormula& f) {
  double s = 0.0;
  for (int g = 0; g < 4; ++g)
    for (int k = 0; k < kGroupSize[g]; ++k) s += f.amounts[g][k];
  return s;
}

void ScaleAllPositions(WorkingFormula& f, double factor) {
  for (int g = 0; g < 4; ++g)
    for (int k = 0; k < kGroupSize[g]; ++k) f.amounts[g][k] *= factor;
}

// The counts are a separate argument rather than f.counts, so a caller can give the optimiser 0
// for a group while the formula goes on holding its colorants; the three-coat final stage does
// this with the absorption group.
void Optimize(int work, double total, WorkingFormula& f, const int counts[4], int iterations) {
  engine::OptimizeFormula(work, total, f.ids[0], f.amounts[0], counts[0], f.ids[1], f.amounts[1], counts[1], f.ids[2],
                          f.amounts[2], counts[2], f.ids[3], f.amounts[3], counts[3], iterations);
}

void OptimizeSlots(int work, const FinalInput& input, core::SlotFormula& s, int iterations) {
  engine::OptimizeSlotFormula(work, input.base_layer_total, input.top_layer_total, s.Ids, s.Layers, s.Classes,
                              s.Amounts, iterations);
}

int ClampedCount(int count, int group) { return std::clamp(count, 0, kGroupSize[group]); }

// Fills the slots without gaps: n moves on only when a colorant is stored. An empty id or a full
// slot list is passed over silently, so the order of the calls decides which colorants are kept
// when there are more than kSlotCount.
void AppendSlot(core::SlotFormula& s, int& n, int id, double amount, int layer, int cls) {
  if (id < 0 || n >= core::kSlotCount) return;
  s.Ids[n] = static_cast<std::int16_t>(id);
  s.Layers[n] = static_cast<std::uint8_t>(layer);
  s.Classes[n] = static_cast<std::uint8_t>(cls);
  s.Amounts[n++] = amount;
}

// ---- Final re-optimisation of one entry.

struct Candidate {
  // The formula, predictions and score of the output row this candidate may become. Each candidate
  // carries its own, so several can be evaluated at once before any row number is known.
  CandidateRow row;
  core::SlotFormula before{};             // the variant's formula before its optimisation
  std::vector<core::SlotFormula> levels;  // the multi-layer's formula after each hiding level
  bool dropped = false;                   // by the solid thread's own steps: counted, no row
};

// Scales to the job's total first and applies the start factors afterwards, so the sum handed to
// the optimiser may differ from the total. With a total of 100, amounts 30 and 20 become 60 and
// 40, and a factor of 0.8 on the first makes it 48. A formula that sums to 0 is not scaled, which
// avoids the division.
void PrepareJointFinal(const FormulationJob& job, const FinalInput& input, WorkingFormula& f) {
  for (int g = 0; g < 4; ++g) f.counts[g] = ClampedCount(input.counts[0][g], g);
  const double s = AllPositionsSum(f);
  if (s != 0.0) ScaleAllPositions(f, job.total / s);
  ApplyStartFactors(f, false);
}

// Rebuilds the formula from the counted absorption colorants and the first flop-control place;
// anything else the search left in f is gone after the last assignment. The amounts are only ever
// scaled down: with a total of 100 and a white factor of 0.9 the limit is 90, so a sum of 120 is
// multiplied by 0.75, while a sum of 70 stays as it is.
void PrepareSolidFinal(const FormulationJob& job, const FinalInput& input, WorkingFormula& f) {
  WorkingFormula w;
  const int n = ClampedCount(input.counts[0][kAbs], kAbs);
  for (int k = 0; k < n; ++k) w.ids[kAbs][k] = f.ids[kAbs][k], w.amounts[kAbs][k] = f.amounts[kAbs][k];
  w.counts[kAbs] = n;
  w.ids[kFlop][0] = f.ids[kFlop][0];
  w.amounts[kFlop][0] = f.amounts[kFlop][0];
  w.counts[kFlop] = w.ids[kFlop][0] >= 0 ? 1 : 0;
  const double white_factor = StartFactor(kFlop, core::StdTiO2Index);
  const double s = w.Sum(kAbs) + w.amounts[kFlop][0];
  const double limit = job.total * white_factor;
  if (s > limit) ScaleAllPositions(w, limit / s);
  f = w;
}

// The two layers share one grouped formula and are told apart by position, so each is copied and
// scaled by itself. The base is brought to the job's total, up or down; the top is only reduced
// when its absorption goes over 100.
void PrepareCandyFinal(const FormulationJob& job, const FinalInput& input, WorkingFormula& f) {
  WorkingFormula w;
  // Base layer: absorption 0..3, metallic, pearl, flop control 0..1, by the base counts.
  const int base_abs = std::clamp(input.counts[0][kAbs], 0, 4);
  // The limits of 4 absorption and 2 flop-control colorants keep the base clear of the positions
  // of the top layer, absorption 4 and 5 and flop control 2.
  const int base_counts[4] = {base_abs, ClampedCount(input.counts[0][kMet], kMet),
                              ClampedCount(input.counts[0][kPearl], kPearl), std::clamp(input.counts[0][kFlop], 0, 2)};
  double s = 0.0;
  for (int g = 0; g < 4; ++g)
    for (int k = 0; k < base_counts[g]; ++k) {
      w.ids[g][k] = f.ids[g][k], w.amounts[g][k] = f.amounts[g][k];
      s += f.amounts[g][k];
    }
  if (s != 0.0)
    for (int g = 0; g < 4; ++g)
      for (int k = 0; k < base_counts[g]; ++k) w.amounts[g][k] *= job.total / s;
  // Top layer: absorption from position 4 on, and flop control 2 when the top holds one.
  const int top_abs = std::clamp(input.counts[1][kAbs], 0, 2);
  double t = 0.0;
  for (int k = 4; k < 4 + top_abs; ++k) {
    w.ids[kAbs][k] = f.ids[kAbs][k], w.amounts[kAbs][k] = f.amounts[kAbs][k];
    t += f.amounts[kAbs][k];
  }
  if (input.counts[1][kFlop] == 1) w.ids[kFlop][2] = f.ids[kFlop][2], w.amounts[kFlop][2] = f.amounts[kFlop][2];
  // An absorption sum of 125 gives k = 0.8. Empty positions can be multiplied too, as their amount
  // is not read as a colorant.
  if (t > 100.0) {
    const double k = 100.0 / t;
    w.amounts[kAbs][4] *= k, w.amounts[kAbs][5] *= k, w.amounts[kFlop][2] *= k;
  }
  // The counts describe the base layer alone. The top's colorants lie past them, which is why
  // candy rows are written with RowFormula::All and not by count.
  for (int g = 0; g < 4; ++g) w.counts[g] = base_counts[g];
  f = w;
}

}  // namespace

// The candidates run side by side, so a level is not shown as it is optimised: its formula is
// kept and the commit shows the levels in order, candidate by candidate.
void ReoptimizeMultiLayerFinal(const FormulationJob& job, const FinalInput& input, core::SlotFormula& s,
                               std::vector<core::SlotFormula>& levels) {
  levels.clear();
  // Without hiding levels the slots are optimised once as they came and levels stays empty, so the
  // commit has just the result to show.
  if (!input.hiding) {
    OptimizeSlots(job.work, input, s, 20);
    return;
  }
  // The levels are 0.3, 0.5, 0.7 and so on up to 2.1 times hiding_total, ended early by the first
  // one over 100. With a hiding_total of 60 they are 18, 30, 42, 54, 66, 78 and 90; the next, 102,
  // stops the loop. Every level goes on from the formula the level before it left in s, so the
  // order matters and s ends as the last level's result.
  for (int i = 0; i < 10; ++i) {
    const double level = (i / 5.0 + 0.3) * input.hiding_total;
    if (level > 100.0) break;
    // Only layer 0 is brought to the level; the colorants of the other layer keep their amounts. A
    // base that sums to 0 is left alone, since there is nothing to scale and the division would
    // fail.
    double sum = 0.0;
    for (int k = 0; k < core::kSlotCount; ++k)
      if (s.Ids[k] >= 0 && s.Layers[k] == 0) sum += s.Amounts[k];
    if (sum != 0.0)
      for (int k = 0; k < core::kSlotCount; ++k)
        if (s.Ids[k] >= 0 && s.Layers[k] == 0) s.Amounts[k] *= level / sum;
    OptimizeSlots(job.work, input, s, 20);
    levels.push_back(s);
  }
}

namespace {

// The optimising step of the final stage, run by the evaluation pool, so it changes nothing but
// its own candidate. The kinds differ in what is prepared beforehand and in the number of
// iterations given to the optimiser.
void ReoptimizeFinal(const FormulationJob& job, const FinalInput& input, Candidate& c) {
  CandidateRow& row = c.row;
  switch (job.kind) {
    case ThreadKind::Joint:
      PrepareFinalFormula(job, input, row.f);
      Optimize(job.work, job.total, row.f, row.f.counts, 10);
      break;
    case ThreadKind::Solid: {
      PrepareFinalFormula(job, input, row.f);
      Optimize(job.work, job.total, row.f, row.f.counts, 4);
      // The steps are an optional callback. A false answer drops the candidate: it is not
      // evaluated and gets no row, but the commit still counts it so that the progress total is
      // reached.
      if (input.solid_final_steps) c.dropped = !input.solid_final_steps(job, row.f);
      break;
    }
    case ThreadKind::ThreeCoat: {
      // The absorption count is 0, so the optimiser is given the effect and flop-control colorants
      // alone. The counts are kept apart from row.f.counts, which stay as the search left them.
      const int counts[4] = {0, ClampedCount(input.counts[0][kMet], kMet),
                             ClampedCount(input.counts[0][kPearl], kPearl),
                             ClampedCount(input.counts[0][kFlop], kFlop)};
      Optimize(job.work, job.total, row.f, counts, 20);
      break;
    }
    case ThreadKind::Candy:
      PrepareFinalFormula(job, input, row.f);
      Optimize(job.work, job.total, row.f, row.f.counts, 20);
      break;
    case ThreadKind::MultiLayer:
      ReoptimizeMultiLayerFinal(job, input, row.slots, c.levels);
      break;
    case ThreadKind::Variant:
      // Kept before the optimiser overwrites the slots, because the commit shows the variant's
      // formula as it was and then as it became.
      c.before = row.slots;
      OptimizeSlots(job.work, input, row.slots, 2);
      break;
  }
}

// The entries the final stage takes, in order.
std::vector<Candidate> FinalEntries(ThreadKind kind, const FinalInput& input) {
  // Copies the search results into candidates, best places first as the input lists them, up to
  // the cap of the kind. The input itself is not changed.
  std::vector<Candidate> out;
  const int cap = MaxFinalEntries(kind);
  if (kind == ThreadKind::MultiLayer) {
    // Counts the non-zero scores among the first 40 and then takes that many entries from the
    // front, so the scored entries must come before the unscored ones. With 7 non-zero scores the
    // first 7 slot formulas are taken; with 15 the cap of 10 holds.
    int k = 0;
    for (std::size_t i = 0; i < input.slot_scores.size() && i < 40; ++i)
      if (input.slot_scores[i] != 0.0) ++k;
    k = std::min({k, cap, static_cast<int>(input.slots.size())});
    out.reserve(static_cast<std::size_t>(k));
    for (int i = 0; i < k; ++i) {
      out.emplace_back();
      out.back().row.slot_form = true;
      out.back().row.slots = input.slots[i];
    }
  } else if (kind == ThreadKind::Variant) {
    // Class lists have precedence: when there are any, the slot formulas of the input are ignored,
    // and each list is turned into slots here.
    const bool lists = !input.class_lists.empty();
    const int n = std::min(cap, static_cast<int>(lists ? input.class_lists.size() : input.slots.size()));
    out.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
      out.emplace_back();
      out.back().row.slot_form = true;
      out.back().row.slots = lists ? VariantSlotsOf(input.class_lists[i]) : input.slots[i];
    }
  } else {
    const int n = std::min(cap, static_cast<int>(input.grouped.size()));
    // A candidate is large: growing the list would copy every one taken so far.
    out.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
      out.emplace_back();
      out.back().row.f = input.grouped[i];
    }
  }
  return out;
}

// ---- Database stage.

database::DBCoatTypeFilter OwnSearchFilter(ThreadKind kind) {
  // Set for the kinds that run their own database search in LoadDatabaseCandidates. The remaining
  // kinds do not search there and would get the default filter.
  database::DBCoatTypeFilter f;
  if (kind == ThreadKind::Solid) f.solid_only = 1;
  if (kind == ThreadKind::MultiLayer) f.metallic_only = f.metallic_and_pearl = f.pearl_only = f.high_complex = 1;
  if (kind == ThreadKind::Variant) f.three_coat_only = 1;
  return f;
}

bool Available(const core::WorkRecord& w, bool filter, int g, int id) {
  if (id < 0 || id >= core::kColorantSlots) return false;  // empty, or not a colorant of this system
  return !filter || w.SelectionStates[g][id] != 0;
}

}  // namespace

// Moves a database step into the working formula by the rules of the kind. The amounts arrive as
// stored; scaling and start factors follow in PrepareDatabaseFormula. Slot kinds leave f
// untouched, as they go through FillDatabaseSlots.
void FillDatabaseFormula(const FormulationJob& job, const database::DBStepRecord& step, WorkingFormula& f) {
  const core::WorkRecord& w = core::WorkTable[job.work];
  const bool filter = w.JobFlags[1] == 1;
  const std::int32_t* ids[4] = {step.absorptionIds, step.metallicIds, step.pearlIds, step.flopIds};
  const float* amounts[4] = {step.absorptionAmounts, step.metallicAmounts, step.pearlAmounts, step.flopAmounts};
  switch (job.kind) {
    case ThreadKind::Joint:
      f.Clear();
      for (int g = 0; g < 4; ++g)
        for (int k = 0; k < kGroupSize[g]; ++k) {
          const int id = ids[g][k];
          // A colorant that is passed over leaves no gap, because ids and amounts are stored at
          // the running count. Ids 5, empty, 8 become 5, 8 with a count of 2, so the loops that
          // stop at counts[g] see every colorant kept.
          if (!Available(w, filter, g, id) || (g == kFlop && id == kJointExcludedFlopId)) continue;
          f.ids[g][f.counts[g]] = id;
          f.amounts[g][f.counts[g]++] = amounts[g][k];
        }
      break;
    case ThreadKind::Solid:
      f.Clear();
      for (int k = 0; k < kGroupSize[kAbs]; ++k) {
        const int id = ids[kAbs][k];
        if (!Available(w, filter, kAbs, id)) continue;
        f.ids[kAbs][f.counts[kAbs]] = id;
        f.amounts[kAbs][f.counts[kAbs]++] = amounts[kAbs][k];
      }
      if (ids[kFlop][0] >= 0 && ids[kFlop][0] < core::kColorantSlots) {
        f.ids[kFlop][0] = ids[kFlop][0];
        f.amounts[kFlop][0] = amounts[kFlop][0];
        f.counts[kFlop] = 1;
      }
      break;
    case ThreadKind::ThreeCoat: {
      // The base (absorption 0..3) stays as the formula worked on last.
      auto copy = [&](int g, int k) {
        const int id = ids[g][k];
        const bool set = id >= 0 && id < core::kColorantSlots;
        f.ids[g][k] = set ? id : -1;
        f.amounts[g][k] = set ? amounts[g][k] : 0.0;
        return set ? 1 : 0;
      };
      // Copies position by position, and an unusable id clears its place so that nothing of an
      // earlier formula remains there. The absorption count covers positions 4 and 5 only; 0 to 3
      // are filled by ThreeCoatDatabaseRows.
      f.counts[kAbs] = copy(kAbs, 4) + copy(kAbs, 5);
      for (int g = 1; g < 4; ++g) {
        f.counts[g] = 0;
        for (int k = 0; k < 3; ++k) f.counts[g] += copy(g, k);
      }
      break;
    }
    case ThreadKind::Candy:
      f.Clear();
      for (int g = 0; g < 4; ++g)
        for (int k = 0; k < kGroupSize[g]; ++k) {
          const int id = ids[g][k];
          if (!Available(w, filter, g, id)) continue;
          // Candy keeps the positions of the database formula instead of packing them, since the
          // position tells the layer: moving absorption 4 to the front would turn a top colorant
          // into a base one. The count is then a number of colorants, not the end of a filled
          // stretch.
          f.ids[g][k] = id;
          f.amounts[g][k] = amounts[g][k];
          ++f.counts[g];
        }
      break;
    default:
      break;
  }
}

namespace {

// The sum from which the scale to the job's total is worked out. For the three-coat kind
// absorption 0 to 3 is left out, as that base is taken from another formula and is no part of the
// hit.
double CopiedSum(const WorkingFormula& f, ThreadKind kind) {
  if (kind != ThreadKind::ThreeCoat) return AllPositionsSum(f);
  double s = f.amounts[kAbs][4] + f.amounts[kAbs][5];
  for (int g = 1; g < 4; ++g)
    for (int k = 0; k < 3; ++k) s += f.amounts[g][k];
  return s;
}

// The preparation and the optimiser of a grouped database formula.
void PrepareDatabaseGrouped(const FormulationJob& job, WorkingFormula& f) {
  PrepareDatabaseFormula(job, f);
  if (job.kind == ThreadKind::Solid) {
    const int counts[4] = {f.counts[kAbs], 0, 0, f.counts[kFlop]};
    Optimize(job.work, job.total, f, counts, 4);
  } else {
    Optimize(job.work, job.total, f, f.counts, 20);
  }
}

}  // namespace

// Builds the slots from whichever form the hit was stored in. For the multi-layer kind a two-coat
// hit goes entirely to layer 0 and a multi-layer hit brings its own layers; a hit of another coat
// code leaves the slots cleared.
void FillDatabaseSlots(const FormulationJob& job, const database::DBStepRecord& step, const database::DBSlotView& view,
                       core::SlotFormula& s) {
  ClearSlots(s);
  int n = 0;
  if (job.kind == ThreadKind::MultiLayer) {
    if (step.coatCode == database::kCoatTwoCoat) {
      for (int k = 0; k < 6; ++k) AppendSlot(s, n, step.absorptionIds[k], step.absorptionAmounts[k], 0, kAbs);
      for (int k = 0; k < 3; ++k) AppendSlot(s, n, step.metallicIds[k], step.metallicAmounts[k], 0, kMet);
      for (int k = 0; k < 3; ++k) AppendSlot(s, n, step.pearlIds[k], step.pearlAmounts[k], 0, kPearl);
      for (int k = 0; k < 3; ++k) AppendSlot(s, n, step.flopIds[k], step.flopAmounts[k], 0, kFlop);
    } else if (step.coatCode == database::kCoatMultiLayer) {
      // Copied place by place, so empty slots stay where they were. The start factors are applied
      // here because slot formulas do not pass through PrepareDatabaseFormula.
      for (int k = 0; k < core::kSlotCount; ++k) {
        s.Ids[k] = view.slotIds[k];
        s.Layers[k] = view.slotLayer[k];
        s.Classes[k] = view.slotClass[k];
        s.Amounts[k] = view.slotAmounts[k];
        if (s.Ids[k] >= 0 && s.Classes[k] < 4) s.Amounts[k] *= StartFactor(s.Classes[k], s.Ids[k]);
      }
    }
    return;
  }
  // The three-coat conversion of the variant.
  for (int k = 0; k < 4; ++k) AppendSlot(s, n, step.absorptionIds[k], step.absorptionAmounts[k], 0, kAbs);
  // The first flop-control place belongs to the base and the other two to the upper layer, the
  // same split that VariantSlotsOf makes, so both sources give the slot model the same
  // arrangement.
  AppendSlot(s, n, step.flopIds[0], step.flopAmounts[0], 0, kFlop);
  for (int k = 4; k < 6; ++k) AppendSlot(s, n, step.absorptionIds[k], step.absorptionAmounts[k], 1, kAbs);
  for (int k = 0; k < 3; ++k) AppendSlot(s, n, step.metallicIds[k], step.metallicAmounts[k], 1, kMet);
  for (int k = 0; k < 3; ++k) AppendSlot(s, n, step.pearlIds[k], step.pearlAmounts[k], 1, kPearl);
  for (int k = 1; k < 3; ++k) AppendSlot(s, n, step.flopIds[k], step.flopAmounts[k], 1, kFlop);
}

namespace {

// Reads the usable hits into candidates (file access stays on this thread).
bool LoadDatabaseCandidates(const FormulationJob& job, std::vector<Candidate>& out) {
  using database::DBHitTable;
  const core::WorkRecord& w = core::WorkTable[job.work];
  // A job without the database flag is no failure: the answer is true with an empty list, and the
  // caller goes on to rank the final rows. False is kept for a stop.
  if (w.JobFlags[0] != 1) return true;
  // These kinds make their own search here, which refills the hit table. The others read the hits
  // the table already holds, so their search must have run before this stage.
  if (job.kind == ThreadKind::Solid || SlotForm(job.kind)) {
    database::SearchDatabase(1, 0, OwnSearchFilter(job.kind), 1);
    if (DBHitTable.count > 0 && w.JobFlags[1] == 1) database::FilterHitsByColorantState(job.work);
    if (job.kind == ThreadKind::Solid) OrderSolidHits();
  }
  const int hits = std::clamp(DBHitTable.count, 0, kDatabaseRows);
  core::KeptDatabaseSet keep_set;
  database::DBStepRecord step;
  database::DBSlotView view;
  for (int i = 0; i < hits; ++i) {
    if (StopRequested(job)) return false;
    // Each hit is read from the set it was found in.
    core::DBSetSelector = DBHitTable.set_code[i];
    // The selector set just above decides which set is read. A record that cannot be read is
    // skipped without ending the stage.
    if (database::AccessDatabaseRecord(database::kDbRead, 5, DBHitTable.entry[i], DBHitTable.step[i]) == -1) continue;
    database::UnpackStepRecord(core::DBStepRecordBuffer, step);
    // Checked after unpacking, because the coat code is part of the step record. The hit still
    // uses up one of the ten places.
    if (ExcludedCoatCode(job.kind, w.CoatType, step.coatCode)) continue;
    Candidate c;
    if (SlotForm(job.kind)) {
      database::UnpackSlotView(core::DBStepRecordBuffer2, view);
      c.row.slot_form = true;
      FillDatabaseSlots(job, step, view, c.row.slots);
    } else {
      FillDatabaseFormula(job, step, c.row.f);
    }
    out.push_back(c);
  }
  return true;
}

// Has the same parameters as ReoptimizeFinal, so EvaluateAndWrite can take either. A multi-layer
// hit is optimised once, without the hiding levels of the final stage. Three-coat hits do not come
// this way; ThreeCoatDatabaseRows handles them.
void ReoptimizeDatabase(const FormulationJob& job, const FinalInput& input, Candidate& c) {
  if (job.kind == ThreadKind::MultiLayer) {
    OptimizeSlots(job.work, input, c.row.slots, 20);
  } else if (job.kind == ThreadKind::Variant) {
    c.before = c.row.slots;
    OptimizeSlots(job.work, input, c.row.slots, 2);
  } else {
    PrepareDatabaseGrouped(job, c.row.f);
  }
}

// ---- Writing, progress.

RowFormula RowFormulaOf(ThreadKind kind) {
  // Decides which part of a candidate is copied into the row. Packed formulas can be written by
  // count, while three-coat and candy formulas need every position because theirs may have gaps.
  switch (kind) {
    case ThreadKind::Joint:
      return RowFormula::Counted;
    case ThreadKind::Solid:
      return RowFormula::Solid;
    case ThreadKind::ThreeCoat:
    case ThreadKind::Candy:
      return RowFormula::All;
    default:
      return RowFormula::Slots;
  }
}

// Feeds the display with the intermediate formulas first and the result last, so that the finished
// formula is what remains showing. It runs at commit time, in batch order.
void Show(const FormulationJob& job, const Candidate& c) {
  if (!SlotForm(job.kind)) {
    ShowFormula(c.row.f);
    return;
  }
  if (job.kind == ThreadKind::Variant) ShowSlotFormula(c.before);
  for (const core::SlotFormula& level : c.levels) ShowSlotFormula(level);
  ShowSlotFormula(c.row.slots);
}

// Shows, counts and writes an evaluated candidate at row r. Counted as taken over, not as its
// evaluation ends: a candidate past the last output row is neither written nor counted, and which
// candidate that is only the batch order tells.
void CommitCandidate(const FormulationJob& job, const Candidate& c, int slot, int& r, std::vector<double>& scores) {
  // Rows already written stay and the rest of the batch is let go, which also keeps the writes
  // below within the table.
  if (r >= core::kOutputCount) return;
  if (c.dropped) {
    CountCombination(slot);
    return;
  }
  Show(job, c);
  CountCombination(slot);
  WriteCandidateRow(c.row, r, job.geometries, job.bands, job.linked >= 0, RowFormulaOf(job.kind));
  if (job.kind == ThreadKind::Solid) database::OutputCoatType(core::OutputTable[r]) = 3;
  // Pushed together with the row, so scores[i] belongs to output row i and scores.size() equals r.
  // RankCandidateRows depends on this pairing.
  scores.push_back(c.row.score);
  ++r;
}

// Re-optimises and evaluates the candidates on the pool, then commits them in order from
// row `r` on. False on a stop.
template <typename Reoptimize>
bool EvaluateAndWrite(const FormulationJob& job, const FinalInput& input, std::vector<Candidate>& batch,
                      bool database_rows, int slot, Reoptimize reoptimize, int& r, std::vector<double>& scores) {
  // The first function may run for several candidates at once and therefore works on its argument
  // alone. The second has the global tables, r and scores to itself, as the candidates are handed
  // to it in order.
  return EvaluateInOrder(
      job, batch,
      [&](Candidate& c) {
        reoptimize(job, input, c);
        if (!c.dropped) EvaluateCandidate(job, database_rows, c.row);
      },
      [&](Candidate& c) { CommitCandidate(job, c, slot, r, scores); });
}

// The three-coat database formulas keep the base (absorption 0..3) of the formula worked on
// last, so they run one after the other.
bool ThreeCoatDatabaseRows(const FormulationJob& job, std::vector<Candidate>& batch, WorkingFormula last, int& r,
                           std::vector<double>& scores) {
  for (Candidate& c : batch) {
    if (StopRequested(job)) return false;
    // The chain behind the fixed order: the second hit starts from the base as the first hit's
    // optimisation left it, and so on. Evaluating the hits side by side would give each the same
    // base and other results.
    for (int k = 0; k < 4; ++k)
      c.row.f.ids[kAbs][k] = last.ids[kAbs][k], c.row.f.amounts[kAbs][k] = last.amounts[kAbs][k];
    {
      // The block keeps the job's stop installed just for the optimisation and the evaluation, and
      // takes it away before the commit.
      core::ScopedSearchStop installed(job.stop);
      PrepareDatabaseGrouped(job, c.row.f);
      EvaluateCandidate(job, true, c.row);
    }
    // A stop during the optimisation may leave a formula that is only partly worked out, so it is
    // checked again before the row is shown and written.
    if (StopRequested(job)) return false;
    CommitCandidate(job, c, core::DatabaseCheck, r, scores);
    last = c.row.f;
  }
  return true;
}

}  // namespace

// An id of -1 marks an empty place. VariantSlotsOf ends a list at the first one, so lists left at
// zero would be read as full of colorant 0.
ClassListFormula::ClassListFormula() {
  for (int c = 0; c < 4; ++c)
    for (int k = 0; k < 15; ++k) ids[c][k] = -1, amounts[c][k] = 0.0;
}

// Absorption 0 to 3 and flop control 0 form the base in layer 0; everything else goes to layer 1.
// Absorption ids 7, empty, 9 give just colorant 7 in the base, because the reading ends at the
// gap, while the upper part starts afresh at position 4.
core::SlotFormula VariantSlotsOf(const ClassListFormula& l) {
  core::SlotFormula s;
  ClearSlots(s);
  int n = 0;
  // Each list is read up to its first empty position.
  auto take = [&](int cls, int from, int to, int layer) {
    for (int k = from; k < to && l.ids[cls][k] >= 0; ++k)
      AppendSlot(s, n, l.ids[cls][k], l.amounts[cls][k], layer, cls);
  };
  take(kAbs, 0, 4, 0);
  take(kFlop, 0, 1, 0);
  take(kAbs, 4, 15, 1);
  take(kMet, 0, 15, 1);
  take(kPearl, 0, 15, 1);
  take(kFlop, 1, 15, 1);
  return s;
}

double SpectralShapeTerm(const core::AngleSpectra& target, const core::AngleSpectra& predicted, int geometries,
                         int bands, double p, const double w[5], double factor) {
  // Geometries the job does not have add nothing. A model can overshoot a band below 0, and
  // the power of a negative reflectance is NaN: a NaN score would stand anywhere in the
  // ranking, whose exchanges never move it, so such a band counts as black. The target is
  // floored above 0 by the job's preparation.
  double term = 0.0;
  // There are five weights, so a sixth geometry and those after it do not enter the term.
  for (int g = 0; g < std::min(geometries, 5); ++g) {
    double sum = 0.0;
    for (int b = 0; b < bands; ++b) {
      const double d = std::pow(target[g][b], p) - std::pow(std::max(predicted[g][b], 0.0), p);
      sum += d * d;
    }
    term += w[g] * std::sqrt(sum);
  }
  return factor * term;
}

// Unlike SpectralShapeTerm this takes the mean square over the bands, without a root or weights,
// and includes every geometry. A difference of 0.1 in all bands of three geometries gives 0.01 per
// geometry and 2 * 0.03 = 0.06 in all. No bands give 0 rather than a division by zero.
double JointSpectralShapeTerm(const core::AngleSpectra& target, const core::AngleSpectra& predicted, int geometries,
                              int evaluation_bands) {
  // A predicted band below 0 counts as black, as in SpectralShapeTerm.
  if (evaluation_bands <= 0) return 0.0;
  double term = 0.0;
  for (int g = 0; g < geometries; ++g) {
    double a = 0.0;
    for (int b = 0; b < evaluation_bands; ++b) {
      const double d = std::pow(target[g][b], 0.4) - std::pow(std::max(predicted[g][b], 0.0), 0.4);
      a += d * d;
    }
    term += a / evaluation_bands;
  }
  return 2.0 * term;
}

// Adds up one score from the terms numbered below and leaves the predictions behind it in the row
// for WriteCandidateRow. The has_ flags tell the writer which optional values were worked out. It
// must run after the optimisation, since view and s refer to the formula as it stands now.
void EvaluateCandidate(const FormulationJob& job, bool database_row, CandidateRow& row) {
  const core::WorkRecord& w = core::WorkTable[job.work];
  const core::SlotFormula& s = row.slots;
  const engine::GroupedFormula view = row.f.View();
  auto predict = [&](const core::AngleSpectra& substrate, core::AngleSpectra& out) {
    // Cleared first, so geometries or bands that the model does not fill hold 0 and not an earlier
    // prediction.
    out = core::AngleSpectra{};
    if (job.kind == ThreadKind::MultiLayer)
      engine::SimulateSlotsReflectance(s.Ids, s.Amounts, s.Layers, s.Classes, out, substrate);
    else if (job.kind == ThreadKind::Variant)
      engine::SimulateSlotsReflectanceThreeCoat(s.Ids, s.Amounts, s.Layers, s.Classes, out, substrate);
    else
      engine::SimulateFormulaReflectance(view, out, substrate);
  };
  auto compare = [&](const core::AngleSpectra& prediction, const double target_lab[10][3], double delta[10][4],
                     double de[10]) { CompareToTarget(prediction, target_lab, job.geometries, de, delta); };

  // 1. Own substrate.
  predict(w.SubstrateSpectra, row.spectra);
  double de[10] = {};
  compare(row.spectra, job.target_lab, row.delta, de);
  row.score = engine::FormulaObjective(de, job.target, row.spectra);

  // 2. The linked work's substrate and target.
  if (job.linked >= 0 && (job.kind == ThreadKind::Joint || job.kind == ThreadKind::Solid)) {
    predict(core::WorkTable[job.linked].SubstrateSpectra, row.linked_spectra);
    double linked_de[10] = {};
    compare(row.linked_spectra, job.linked_lab, row.linked_delta, linked_de);
    // Only the solid kind lets the linked work influence the ranking. The joint kind predicts it
    // too, but just to have the spectra and colour differences written beside the row.
    if (job.kind == ThreadKind::Solid)
      row.score += engine::FormulaObjective(linked_de, job.linked_target, row.linked_spectra);
  }
  // Solid candidates are scored by colour alone: the shape, appearance and flop terms below do not
  // apply to them.
  if (job.kind == ThreadKind::Solid) return;

  // 3. Spectral shape.
  static constexpr double kFinalWeights[5] = {1.2, 1.1, 1.0, 0.9, 0.8};
  static constexpr double kDatabaseWeights[5] = {1.0, 1.0, 1.0, 1.0, 1.0};
  if (job.kind == ThreadKind::Joint) {
    row.score += JointSpectralShapeTerm(job.target, row.spectra, job.geometries, job.evaluation_bands);
  } else {
    const double factor = job.kind == ThreadKind::MultiLayer ? 2.0 : 8.0;
    // Final entries are compared with p = 0.5 and weights falling from 1.2 to 0.8, database
    // entries with p = 0.4 and equal weights. The rows of both stages are still ranked in one
    // list, so a change to either set shifts hits against search results.
    row.score += SpectralShapeTerm(job.target, row.spectra, job.geometries, job.bands, database_row ? 0.4 : 0.5,
                                   database_row ? kDatabaseWeights : kFinalWeights, factor);
  }

  // 4, 5. Appearance, over the stored substrate at the third geometry.
  const int mode = core::TextureKind;
  const double* substrate = w.SubstrateSpectra[2].data();
  // Both slot threads hold their candidates only as slots, so both predict from the slots: a
  // grouped prediction of the variant would see an empty formula.
  const bool slots = SlotForm(job.kind);
  // TextureKind 1 gives the image bands, 3 the texture values and 2 both, which is why 2 appears
  // in both conditions.
  if (mode == 1 || mode == 2) {
    // Set even when the work has no measured image values: the row then receives zeros, and the
    // score gets no term for them. A first value of 0 is taken as not measured.
    row.has_bands = true;
    row.bands = engine::ImageBandValues{};
    if (w.ImageStats.Rows[0][0][0] != 0.0f) {
      if (slots)
        engine::PredictImageBandsSlots(s.Ids, s.Amounts, s.Layers, s.Classes, row.bands, substrate);
      else
        engine::PredictImageBands(view, row.bands, substrate);
      row.score += engine::ImageBandDifference(w.ImageStats.Rows, row.bands);
    }
  }
  if (mode == 2 || mode == 3) {
    row.has_texture = true;
    row.texture = core::TextureValues{};
    if (w.TextureValues[0] != 0.0f) {
      if (slots)
        engine::PredictTextureSlots(s.Ids, s.Amounts, s.Layers, s.Classes, row.texture, substrate);
      else
        engine::PredictTexture(view, row.texture, substrate);
      core::TextureValues measured{};
      std::copy(std::begin(w.TextureValues), std::end(w.TextureValues), measured.begin());
      row.score += engine::TextureValuesDistance(measured, row.texture);
    }
  }

  // 6. Flop control.
  const double flop_target = core::FlopTarget(core::WorkTable[job.work]);
  // A target of 0 means that the work asks for no flop control. The row then keeps has_flop as it
  // was, and no factor is written.
  if (job.kind != ThreadKind::Joint && flop_target != 0.0) {
    row.flop_factor = slots ? engine::FlopControlFactorOfSlots(s.Ids, s.Amounts, s.Layers, s.Classes)
                            : engine::FlopControlFactor(view);
    row.has_flop = true;
    row.score += std::abs(row.flop_factor - flop_target);
  }
}

// Stores an evaluated candidate in row r, which the caller must have checked against kOutputCount.
// Places that the chosen form does not cover are left alone, so they hold what ClearOutputData put
// there.
void WriteCandidateRow(const CandidateRow& row, int r, int geometries, int bands, bool linked, RowFormula form) {
  core::OutputRecord& o = core::OutputTable[r];
  for (int g = 0; g < geometries; ++g) {
    for (int b = 0; b < bands; ++b) o.PredictedSpectra[g][b] = row.spectra[g][b];
    for (int c = 0; c < 4; ++c) o.ColourValues[g][c] = row.delta[g][c];
  }
  if (linked)
    for (int g = 0; g < geometries; ++g) {
      core::PartnerSpectraTable[r][g] = row.linked_spectra[g];
      for (int c = 0; c < 4; ++c) core::PartnerDeltaTable[r][g][c] = row.linked_delta[g][c];
    }
  if (row.has_bands)
    for (int a = 0; a < engine::kImageAngleCount; ++a)
      for (int b = 0; b < 7; ++b) o.ImageStats.Rows[a][3][b] = row.bands[a][b];
  // Written whenever the texture mode asked for it, including the zeros of a work without measured
  // values.
  if (row.has_texture)
    for (int i = 0; i < 10; ++i) o.TextureValues[i] = row.texture[i];
  switch (form) {
    case RowFormula::Counted:
      for (int g = 0; g < 4; ++g)
        for (int k = 0; k < ClampedCount(row.f.counts[g], g); ++k) {
          o.Formula.Ids[kFirstSlot[g] + k] = row.f.ids[g][k];
          o.Formula.Amounts[kFirstSlot[g] + k] = row.f.amounts[g][k];
        }
      break;
    case RowFormula::All:
      for (int g = 0; g < 4; ++g)
        for (int k = 0; k < kGroupSize[g]; ++k) {
          o.Formula.Ids[kFirstSlot[g] + k] = row.f.ids[g][k];
          o.Formula.Amounts[kFirstSlot[g] + k] = row.f.amounts[g][k];
        }
      break;
    case RowFormula::Solid:
      for (int k = 0; k < ClampedCount(row.f.counts[kAbs], kAbs); ++k) {
        o.Formula.Ids[k] = row.f.ids[kAbs][k];
        o.Formula.Amounts[k] = row.f.amounts[kAbs][k];
      }
      // Written whether or not there is a flop-control colorant; without one the id stored is the
      // negative mark of an empty place.
      o.Formula.Ids[core::kFlopSlot0] = row.f.ids[kFlop][0];
      o.Formula.Amounts[core::kFlopSlot0] = row.f.amounts[kFlop][0];
      break;
    case RowFormula::Slots:
      o.Slots = row.slots;
      break;
  }
  if (row.has_flop) o.ImageValues[0] = static_cast<float>(row.flop_factor);
  // The row gets the score as a float for later readers. The ranking uses the double kept in
  // scores, so two candidates that look equal here may still have been told apart.
  o.ImageValues[1] = static_cast<float>(row.score);
}

// Sorts small keys of score and old row number, then moves the large records to match. On return
// scores has the order of the rows, so scores[0] belongs to row 0. With move_linked the partner
// spectra and differences travel with their rows; otherwise they are not touched.
void RankCandidateRows(int n, std::vector<double>& scores, bool move_linked) {
  struct Key {
    double score;
    int row;
  };
  if (n < 2) return;
  std::vector<Key> keys(n);
  for (int i = 0; i < n; ++i) keys[i] = {scores[i], i};
  // Sorting the keys makes the same exchanges the rows would.
  ExchangeSort(keys.data(), n);
  bool moved = false;
  for (int i = 0; i < n; ++i) moved = moved || keys[i].row != i;
  if (!moved) return;
  // The rows move in place, cycle by cycle, through one spare record: a copy of the whole
  // table (5.7 MB for a full one) costs the candy and joint searches more than their ranking.
  // The complex value stays with its row's position.
  std::vector<double> kept(n);
  // Saved by position before any record moves, because copying whole records carries this field
  // along; it is put back by position at the end.
  for (int i = 0; i < n; ++i) kept[i] = core::OutputTable[i].ComplexValue440;
  auto spare = std::make_unique<core::OutputRecord>();
  auto linked_spectra = std::make_unique<core::AngleSpectra>();
  double linked_delta[10][4];
  std::vector<bool> placed(n, false);
  for (int start = 0; start < n; ++start) {
    // A row already in its place, or moved as part of an earlier cycle, needs nothing. Without the
    // placed marks a cycle would be run again from its next member and undo the order.
    if (placed[start] || keys[start].row == start) continue;
    *spare = core::OutputTable[start];
    if (move_linked) {
      *linked_spectra = core::PartnerSpectraTable[start];
      std::memcpy(linked_delta, core::PartnerDeltaTable[start], sizeof linked_delta);
    }
    // Position i takes the row that was at keys[i].row; the cycle closes at `start`.
    for (int i = start;;) {
      placed[i] = true;
      const int from = keys[i].row;
      if (from == start) {
        core::OutputTable[i] = *spare;
        if (move_linked) {
          core::PartnerSpectraTable[i] = *linked_spectra;
          std::memcpy(core::PartnerDeltaTable[i], linked_delta, sizeof linked_delta);
        }
        break;
      }
      core::OutputTable[i] = core::OutputTable[from];
      if (move_linked) {
        core::PartnerSpectraTable[i] = core::PartnerSpectraTable[from];
        std::memcpy(core::PartnerDeltaTable[i], core::PartnerDeltaTable[from], sizeof linked_delta);
      }
      i = from;
    }
  }
  for (int i = 0; i < n; ++i) {
    core::OutputTable[i].ComplexValue440 = kept[i];
    scores[i] = keys[i].score;
  }
}

// Tells whether a hit of this coat code is unfit for the kind. For solid, three-coat and candy the
// exclusion applies only when the work's own coat type is of that family; the two slot kinds go by
// the code alone and the joint kind accepts every hit.
bool ExcludedCoatCode(ThreadKind kind, int coat_type, int code) {
  switch (kind) {
    case ThreadKind::Joint:
      return false;
    case ThreadKind::Solid:
      return core::IsSolid(coat_type) && core::IsThreeCoatSlotCode(code);
    case ThreadKind::ThreeCoat:
      return core::IsThreeCoat(coat_type) && (code == 105 || code == 202 || code == 205);
    case ThreadKind::Candy:
      return core::IsCandy(coat_type) && (code == 104 || code == 203);
    case ThreadKind::MultiLayer:
      return code == 1 || code == 2 || code == 105;
    case ThreadKind::Variant:
      return code == 0 || code == 1 || code == 3 || code == 104;
  }
  return false;
}

// Ten hits or fewer are all read anyway and their rows ranked later, so sorting matters only when
// there are more: it then decides which ten are read.
void OrderSolidHits() {
  const int n = std::clamp(database::DBHitTable.count, 0, database::kHitCapacity);
  if (n > kDatabaseRows) OrderHitsByScore(n, n);
}

// The preparation before the final optimisation. A kind not named here, such as three-coat, keeps
// the formula exactly as the search delivered it.
void PrepareFinalFormula(const FormulationJob& job, const FinalInput& input, WorkingFormula& f) {
  if (job.kind == ThreadKind::Joint) PrepareJointFinal(job, input, f);
  if (job.kind == ThreadKind::Solid) PrepareSolidFinal(job, input, f);
  if (job.kind == ThreadKind::Candy) PrepareCandyFinal(job, input, f);
}

// The scale comes before the factors. With a total of 100, amounts 20 and 20 become 50 and 50, and
// a factor of 0.8 on the first then gives 40. Joint formulas were packed when filled, so the
// counted positions are enough. Solid formulas are scaled but get no start factors.
void PrepareDatabaseFormula(const FormulationJob& job, WorkingFormula& f) {
  const double s = CopiedSum(f, job.kind);
  if (s != 0.0) ScaleAllPositions(f, job.total / s);
  if (job.kind == ThreadKind::Joint) ApplyStartFactors(f, true);
  // Three-coat and candy: every position that holds a colorant.
  if (job.kind == ThreadKind::ThreeCoat || job.kind == ThreadKind::Candy) ApplyStartFactors(f, false);
}

// The progress stage of the final match: 8 for candy, 10 for multi-layer and 6 for the rest. The
// database stage takes the number after it, 9, 11 or 7.
int FinalStageValue(ThreadKind kind) { return kind == ThreadKind::Candy ? 8 : kind == ThreadKind::MultiLayer ? 10 : 6; }

int DatabaseStageValue(ThreadKind kind) { return FinalStageValue(kind) + 1; }

// Runs the final stage, the database stage and the ranking, in that order, with r and scores
// carried through so that database rows follow the final ones. False means a stop: rows written so
// far stay unranked in the table, and CalcStatus is not set here.
bool RunCandidateOutput(FormulationJob& job, const FinalInput& input) {
  if (StopRequested(job)) return false;
  SetCalcStage(FinalStageValue(job.kind));
  core::ClearOutputData(0);
  int r = 0;
  std::vector<double> scores;
  std::vector<Candidate> finals = FinalEntries(job.kind, input);
  if (!EvaluateAndWrite(job, input, finals, false, core::FinalMatch, ReoptimizeFinal, r, scores)) return false;
  // The formula worked on last, which the three-coat database formulas build on.
  WorkingFormula last;
  // Read from the last row before the ranking, while row r - 1 is still the entry committed last.
  // When no final row was written, last stays as constructed.
  if (r > 0 && job.kind == ThreadKind::ThreeCoat) {
    const core::GroupedFormula& o = core::OutputTable[r - 1].Formula;
    for (int g = 0; g < 4; ++g)
      for (int k = 0; k < kGroupSize[g]; ++k)
        last.ids[g][k] = o.Ids[kFirstSlot[g] + k], last.amounts[g][k] = o.Amounts[kFirstSlot[g] + k];
  }

  SetCalcStage(DatabaseStageValue(job.kind));
  std::vector<Candidate> hits;
  if (!LoadDatabaseCandidates(job, hits)) return false;
  const bool written = job.kind == ThreadKind::ThreeCoat ? ThreeCoatDatabaseRows(job, hits, last, r, scores)
                                                         : EvaluateAndWrite(job, input, hits, true, core::DatabaseCheck,
                                                                            ReoptimizeDatabase, r, scores);
  if (!written) return false;

  RankCandidateRows(r, scores, job.linked >= 0);
  if (job.kind != ThreadKind::Joint) core::CurrentOutput = 0;
  if (job.kind == ThreadKind::Solid)
    core::CalcProgressBlock.bestScore.store(r > 0 ? scores[0] : 0.0, std::memory_order_relaxed);
  // Stored last and with release order, so a reader that loads the status with acquire and sees it
  // done also sees the ranked rows, CurrentOutput and the best score.
  core::CalcProgressBlock.CalcStatus.store(core::kCalcDone, std::memory_order_release);
  return true;
}

}  // namespace calc
