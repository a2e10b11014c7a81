#include "calc/three_coat_variant_formulation.h"

#include <algorithm>
#include <mutex>

#include "calc/calc_worker.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/models/flop_control_factor.h"
#include "engine/optics/models/slot_models.h"
#include "engine/optimise/layered_entries.h"
#include "engine/optimise/start_amounts.h"

namespace calc {

namespace {

constexpr int kAbs = core::kAbsorption, kMet = core::kMetallic, kPearl = core::kPearl, kFlop = core::kFlopControl;
constexpr int kPositions = 15;

struct Range {
  int kind, from, to, layer;
};

// Lays the ranges in order into slots, each up to its first empty position.
core::SlotFormula Lay(const ClassListFormula& f, std::initializer_list<Range> ranges) {
  core::SlotFormula s;
  ClearSlots(s);
  int n = 0;
  for (const Range& r : ranges)
    for (int p = r.from; p <= r.to && f.ids[r.kind][p] != -1 && n < core::kSlotCount; ++p, ++n) {
      s.Ids[n] = static_cast<std::int16_t>(f.ids[r.kind][p]);
      s.Layers[n] = static_cast<std::uint8_t>(r.layer);
      s.Classes[n] = static_cast<std::uint8_t>(r.kind);
      s.Amounts[n] = f.amounts[r.kind][p];
    }
  return s;
}

VariantLayout LayoutOf(ThreeCoatStage stage) {
  if (stage == ThreeCoatStage::TopAbsorption) return VariantLayout::TopAbsorption;
  return stage == ThreeCoatStage::Flop ? VariantLayout::WithTopFlop : VariantLayout::Common;
}

class VariantForm final : public ThreeCoatForm {
 public:
  ThreadKind Kind() const override { return ThreadKind::Variant; }

  int Iterations(ThreeCoatStage stage) const override {
    static constexpr int kIterations[7] = {2, 2, 2, 4, 2, 2, 2};
    return kIterations[static_cast<int>(stage)];
  }

  bool AddsColourDifference(ThreeCoatStage) const override { return false; }
  bool CarriesTopFlopAmount() const override { return false; }
  int ParentsWithoutTopAbsorption(int kept) const override { return std::min(kThreeCoatParents, kept); }

  void BaseStartAmounts(const ThreeCoatRun& run, ClassListFormula& f) const override {
    engine::StartAmountLists lists;
    for (int g = 0; g < 4; ++g)
      for (int p = 0; p < kPositions; ++p) lists.ids[g][p] = f.ids[g][p];
    lists.counts[kAbs] = run.base_absorption;
    lists.counts[kMet] = run.representative.kind == kMet ? 1 : 0;
    lists.counts[kPearl] = run.representative.kind == kPearl ? 1 : 0;
    lists.counts[kFlop] = run.white >= 0 ? 1 : 0;
    engine::SolveStartAmountsSolid(run.job->work, lists);
    for (int g = 0; g < 4; ++g)
      for (int p = 0; p < kPositions; ++p) f.amounts[g][p] = f.ids[g][p] == -1 ? 0.0 : lists.amounts[g][p];
  }

  // The representative starts at its first calibration concentration.
  void AfterBaseCap(const ThreeCoatRun& run, ClassListFormula& f) const override {
    const EffectRepresentative& r = run.representative;
    if (r.kind == kMet || r.kind == kPearl) f.amounts[r.kind][0] = core::EffectTables[r.kind - 1].LevelConc[r.id][0];
  }

  void OptimizeAndPredict(const ThreeCoatRun& run, ThreeCoatStage stage, ClassListFormula& f,
                          core::AngleSpectra& prediction, double& flop_factor) const override {
    core::SlotFormula s = LayOutVariant(f, LayoutOf(stage));
    {
      // Shown as it goes into the optimiser; the items of a batch run side by side, and the
      // progress shows one whole formula at a time.
      std::lock_guard<std::mutex> lock(ProgressLock());
      ShowSlotFormula(s);
    }
    engine::OptimizeSlotFormula(run.job->work, run.total, run.second_total, s.Ids, s.Layers, s.Classes, s.Amounts,
                                Iterations(stage));
    engine::SimulateSlotsReflectanceThreeCoat(s.Ids, s.Amounts, s.Layers, s.Classes, prediction,
                                              core::WorkTable[run.job->work].SubstrateSpectra);
    if (stage == ThreeCoatStage::Flop)
      flop_factor = engine::FlopControlFactorOfSlots(s.Ids, s.Amounts, s.Layers, s.Classes);
    f = SortVariantSlots(s);
  }

  // The image-band and texture predictions have no model for this coat type: no term.
  double AppearanceTerms(const ThreeCoatRun&, const ClassListFormula&) const override { return 0.0; }

  void Show(ThreeCoatStage stage, const ClassListFormula& f) const override {
    ShowSlotFormula(LayOutVariant(f, LayoutOf(stage)));
  }
};

}  // namespace

const ThreeCoatForm& VariantThreeCoatForm() {
  static const VariantForm form;
  return form;
}

core::SlotFormula LayOutVariant(const ClassListFormula& f, VariantLayout layout) {
  switch (layout) {
    case VariantLayout::TopAbsorption:
      return Lay(f, {{kAbs, 0, 3, 0}, {kAbs, 4, 14, 1}, {kFlop, 0, 0, 0}, {kMet, 0, 14, 1}, {kPearl, 0, 14, 1}});
    case VariantLayout::Common: {
      ClassListFormula without = f;  // the top flop-control colorants wait for their stage
      for (int p = 1; p < kPositions; ++p) without.ids[kFlop][p] = -1;
      return VariantSlotsOf(without);
    }
    case VariantLayout::WithTopFlop:
      break;
  }
  return VariantSlotsOf(f);
}

ClassListFormula SortVariantSlots(const core::SlotFormula& slots) {
  ClassListFormula f;
  int next[4][2] = {{0, 4}, {0, 0}, {0, 0}, {0, 1}};  // [class][layer]
  for (int s = 0; s < core::kSlotCount; ++s) {
    const int id = slots.Ids[s], cls = slots.Classes[s], layer = slots.Layers[s] == 0 ? 0 : 1;
    if (id == -1 || cls > 3) continue;
    int& p = next[cls][layer];
    if (p >= kPositions) continue;
    f.ids[cls][p] = id;
    f.amounts[cls][p] = slots.Amounts[s];
    ++p;
  }
  return f;
}

double VariantTotal(int work) {
  const core::WorkRecord& w = core::WorkTable[work];
  double total = core::FormulaTotal(w) != 0.0 ? core::FormulaTotal(w) : 100.0;
  const bool panel = w.MinimumDeOptimize == 1 || (w.HidingPowerValue != 0.0 && w.HidingPowerOptimize == 1);
  const int m = core::StdMetallicIndex;
  // Without a standard metallic, or with an empty panel, the work's own total stands: a total
  // of 0 would cap every base amount to 0 before the optimiser starts.
  if (panel && m >= 0 && m < core::kColorantSlots) {
    const double eb2 = std::min(core::EmEbConc[m][2] + core::EmEbConc[m][3], 100.0);
    if (eb2 > 0.0) total = eb2;
  }
  return total;
}

std::optional<std::string> VariantCountRefusal(int work) {
  const core::WorkRecord& w = core::WorkTable[work];
  const int top = w.ColorantCounts[4 + kAbs];
  if (top > 11) return "A formula holds at most 11 top-layer absorption colorants, not " + std::to_string(top) + ".";
  int slots = w.ColorantCounts[kAbs] + 1;  // the white fills the base layer
  for (int k = 0; k < 4; ++k) slots += std::max(w.ColorantCounts[4 + k], 0);
  if (slots > core::kSlotCount)
    return "The formula needs " + std::to_string(slots) + " slots with the white; it holds " +
           std::to_string(core::kSlotCount) + ".";
  return std::nullopt;
}

void FormulateThreeCoatVariantThread(std::stop_token stop, int threads) {
  BeginFormulation();
  const int work = core::CurrentWork;
  if (!AcceptCounts(ThreadKind::Variant, work)) return;
  if (std::optional<std::string> reason = VariantCountRefusal(work)) {
    RefuseCalculation(std::move(*reason));
    return;
  }
  core::ScopedSearchStop installed(stop);
  FormulationJob job = PrepareFormulationJob(ThreadKind::Variant, work);
  job.stop = stop;
  FormulationPool pool(PoolThreads(threads));
  job.pool = &pool;
  ThreeCoatRun run = PrepareThreeCoatRun(job, false);
  run.total = VariantTotal(work);
  FinalInput input;
  bool done = false;
  {
    // The thread's own work area, in static storage: each stage clears its pools before it fills
    // them, and they keep their contents until then, also into the next calculation (one runs
    // at a time).
    static ThreeCoatPools pools;
    ScopedTextureKind texture;  // restored before the status below, on every path
    done = RunThreeCoatStages(run, VariantThreeCoatForm(), texture, pools);
    if (done) input.class_lists = ThreeCoatFinalInput(pools);
  }
  if (!done) {
    EndStopped();
    return;
  }
  input.base_layer_total = run.total;
  input.top_layer_total = run.second_total;
  if (!RunCandidateOutput(job, input)) EndStopped();
}

}  // namespace calc
