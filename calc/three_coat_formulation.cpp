#include "calc/three_coat_formulation.h"

#include <algorithm>
#include <string>

#include "calc/calc_worker.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/models/flop_control_factor.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optimise/optimizer_entry.h"
#include "engine/optimise/start_amounts.h"
#include "engine/recipe/formula_objectives.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/texture_prediction.h"

namespace calc {

namespace {

constexpr int kAbs = core::kAbsorption, kMet = core::kMetallic, kPearl = core::kPearl, kFlop = core::kFlopControl;
constexpr int kGroupSize[4] = {6, 3, 3, 3};

void AmountsBack(const WorkingFormula& w, ClassListFormula& f) {
  for (int g = 0; g < 4; ++g)
    for (int p = 0; p < kGroupSize[g]; ++p) f.amounts[g][p] = f.ids[g][p] == -1 ? 0.0 : w.amounts[g][p];
}

int Filled(const WorkingFormula& w, int g) {
  int n = 0;
  for (int p = 0; p < kGroupSize[g]; ++p) n += w.ids[g][p] != -1;
  return n;
}

class GroupedForm final : public ThreeCoatForm {
 public:
  ThreadKind Kind() const override { return ThreadKind::ThreeCoat; }

  int Iterations(ThreeCoatStage stage) const override {
    static constexpr int kIterations[7] = {3, 2, 2, 4, 2, 4, 10};
    return kIterations[static_cast<int>(stage)];
  }

  bool AddsColourDifference(ThreeCoatStage stage) const override {
    return stage == ThreeCoatStage::PearlLead || stage == ThreeCoatStage::Flop;
  }

  bool CarriesTopFlopAmount() const override { return true; }

  // Only the best base formula goes on.
  int ParentsWithoutTopAbsorption(int kept) const override { return std::min(1, kept); }

  void BaseStartAmounts(const ThreeCoatRun& run, ClassListFormula& f) const override {
    WorkingFormula w = GroupedOf(f);
    const int met = run.representative.kind == kMet ? 1 : 0, pearl = run.representative.kind == kPearl ? 1 : 0;
    engine::EstimateStartAmountsSolid(run.job->work, w.ids[0], w.amounts[0], run.base_absorption, w.ids[1],
                                      w.amounts[1], met, w.ids[2], w.amounts[2], pearl, w.ids[3], w.amounts[3],
                                      run.white >= 0 ? 1 : 0);
    AmountsBack(w, f);
  }

  void AfterBaseCap(const ThreeCoatRun&, ClassListFormula&) const override {}

  void OptimizeAndPredict(const ThreeCoatRun& run, ThreeCoatStage stage, ClassListFormula& f,
                          core::AngleSpectra& prediction, double& flop_factor) const override {
    WorkingFormula w = GroupedOf(f);
    // The three-coat optimiser sizes every group by its filled positions; the counts are
    // those each stage names.
    const int rep_met = run.representative.kind == kMet ? 1 : 0, rep_pearl = run.representative.kind == kPearl ? 1 : 0;
    const int top_flop = run.top_flop >= 0 ? 1 : 0;
    int c[4] = {0, 0, 0, 0};
    switch (stage) {
      case ThreeCoatStage::BaseAbsorption:
        c[kMet] = rep_met, c[kPearl] = rep_pearl, c[kFlop] = run.white >= 0 ? 1 : 0;
        break;
      case ThreeCoatStage::TopAbsorption:
        c[kAbs] = run.top_absorption, c[kMet] = rep_met, c[kPearl] = rep_pearl, c[kFlop] = top_flop;
        break;
      case ThreeCoatStage::MetallicLead:
        c[kMet] = 1, c[kFlop] = top_flop;
        break;
      case ThreeCoatStage::Metallic:
        c[kAbs] = run.top_absorption, c[kMet] = run.top_metallic, c[kFlop] = top_flop;
        break;
      case ThreeCoatStage::PearlLead:
        c[kAbs] = run.top_absorption, c[kPearl] = 1, c[kFlop] = Filled(w, kFlop);
        break;
      case ThreeCoatStage::Pearl:
        c[kAbs] = run.top_absorption, c[kMet] = run.top_metallic, c[kPearl] = run.top_pearl,
        c[kFlop] = Filled(w, kFlop);
        break;
      case ThreeCoatStage::Flop:
        c[kAbs] = run.top_absorption, c[kMet] = run.top_metallic, c[kPearl] = run.top_pearl,
        c[kFlop] = run.top_flop_count;
        break;
    }
    engine::OptimizeFormula(run.job->work, run.total, w.ids[0], w.amounts[0], c[0], w.ids[1], w.amounts[1], c[1],
                            w.ids[2], w.amounts[2], c[2], w.ids[3], w.amounts[3], c[3], Iterations(stage));
    const engine::GroupedFormula view = w.View();
    // Only the base absorption stage predicts over the run's substrate (the calibration
    // mean when the work has none); every later stage over the work's as stored.
    const core::AngleSpectra& substrate =
        stage == ThreeCoatStage::BaseAbsorption ? run.job->substrate : core::WorkTable[run.job->work].SubstrateSpectra;
    engine::SimulateFormulaReflectance(view, prediction, substrate);
    if (stage == ThreeCoatStage::Flop) flop_factor = engine::FlopControlFactor(view);
    AmountsBack(w, f);
  }

  double AppearanceTerms(const ThreeCoatRun& run, const ClassListFormula& f) const override {
    const WorkingFormula w = GroupedOf(f);
    return StageAppearanceTerms(run.job->work, w.View());
  }

  void Show(ThreeCoatStage, const ClassListFormula& f) const override { ShowFormula(GroupedOf(f)); }
};

}  // namespace

const ThreeCoatForm& GroupedThreeCoatForm() {
  static const GroupedForm form;
  return form;
}

WorkingFormula GroupedOf(const ClassListFormula& f) {
  WorkingFormula w;
  for (int g = 0; g < 4; ++g) {
    for (int p = 0; p < kGroupSize[g]; ++p) {
      w.ids[g][p] = f.ids[g][p];
      w.amounts[g][p] = f.ids[g][p] == -1 ? 0.0 : f.amounts[g][p];
    }
    w.counts[g] = kGroupSize[g];
  }
  return w;
}

std::optional<std::string> ThreeCoatCountRefusal(int work) {
  const int flop = core::WorkTable[work].ColorantCounts[4 + kFlop];
  if (flop > 2)
    return "A formula holds at most 2 top-layer flop-control colorants beside the white, not " + std::to_string(flop) +
           ".";
  return std::nullopt;
}

void FormulateThreeCoatThread(std::stop_token stop, int threads) {
  BeginFormulation();
  const int work = core::CurrentWork;
  if (!AcceptCounts(ThreadKind::ThreeCoat, work)) return;
  if (std::optional<std::string> reason = ThreeCoatCountRefusal(work)) {
    RefuseCalculation(std::move(*reason));
    return;
  }
  core::ScopedSearchStop installed(stop);
  FormulationJob job = PrepareFormulationJob(ThreadKind::ThreeCoat, work);
  job.stop = stop;
  FormulationPool pool(PoolThreads(threads));
  job.pool = &pool;
  const ThreeCoatRun run = PrepareThreeCoatRun(job, true);
  FinalInput input;
  bool done = false;
  {
    // The thread's own work area, in static storage: each stage clears its pools before it fills
    // them, and they keep their contents until then, also into the next calculation (one runs
    // at a time).
    static ThreeCoatPools pools;
    ScopedTextureKind texture;  // restored before the status below, on every path
    done = RunThreeCoatStages(run, GroupedThreeCoatForm(), texture, pools);
    if (done)
      for (const ClassListFormula& f : ThreeCoatFinalInput(pools)) input.grouped.push_back(GroupedOf(f));
  }
  if (!done) {
    EndStopped();
    return;
  }
  // The final optimisation names no absorption count; the flop-control count is the
  // stage's, or the top representative's when that stage did not run.
  input.counts[0][kAbs] = 0;
  input.counts[0][kMet] = run.top_metallic;
  input.counts[0][kPearl] = run.top_pearl;
  input.counts[0][kFlop] = run.top_flop_count > 0 ? run.top_flop_count : (run.top_flop >= 0 ? 1 : 0);
  if (!RunCandidateOutput(job, input)) EndStopped();
}

}  // namespace calc
