#include "calc/weight_correction.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "calc/formulation_frame.h"
#include "calc/formulation_pool.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/history_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "database/evaluation/formula_evaluation.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/models/slot_models.h"
#include "engine/optimise/correction_entry.h"
#include "engine/optimise/layered_entries.h"
#include "engine/optimise/optimizer_entry.h"
#include "engine/optimise/slot_correction.h"
#include "engine/optimise/under_tint.h"
#include "engine/recipe/formula_objectives.h"
#include "engine/recipe/job_fields.h"
#include "engine/recipe/trial_additions.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/texture_prediction.h"
#include "platform/prompt/prompt.h"

namespace calc {

namespace {

constexpr int kGroupFirst[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
constexpr int kGroupSize[4] = {core::kAbsorptionSlots, core::kEffectSlots, core::kEffectSlots, core::kEffectSlots};

int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }

// The formula the worker works on: the stored grouped form, the slot form and the
// additives, each as in a trial row.
struct Working {
  core::GroupedFormula g{};
  core::SlotFormula s{};
  std::int16_t additive_ids[10] = {};
  float additives[10] = {};
};

int Count(const core::GroupedFormula& g, int group) {
  int n = 0;
  for (int k = 0; k < kGroupSize[group]; ++k) n += g.Ids[kGroupFirst[group] + k] != -1;
  return n;
}

void Optimize(int work, double total, core::GroupedFormula& g, int limit) {
  engine::OptimizeFormula(work, total, &g.Ids[0], &g.Amounts[0], Count(g, 0), &g.Ids[6], &g.Amounts[6], Count(g, 1),
                          &g.Ids[9], &g.Amounts[9], Count(g, 2), &g.Ids[12], &g.Amounts[12], Count(g, 3), limit);
}

void OptimizeSlots(int work, double total, core::SlotFormula& s, int limit) {
  engine::OptimizeSlotFormula(work, total, core::LayerRatio(core::WorkTable[work]), s.Ids, s.Layers, s.Classes,
                              s.Amounts, limit);
}

// The prediction by the coat type of the current work over `substrate`; a code without a
// model leaves `out` as it is.
void Predict(const Working& f, int coat, const core::AngleSpectra& substrate, core::AngleSpectra& out) {
  if (core::IsSlotCoatType(coat)) {
    if (core::IsThreeCoatSlotType(coat))
      engine::SimulateSlotsReflectanceThreeCoat(f.s.Ids, f.s.Amounts, f.s.Layers, f.s.Classes, out, substrate);
    else
      engine::SimulateSlotsReflectance(f.s.Ids, f.s.Amounts, f.s.Layers, f.s.Classes, out, substrate);
  } else if (core::IsGroupedCoatType(coat)) {
    engine::SimulateFormulaReflectance(engine::GroupsOf(f.g), out, substrate);
  }
}

// Per geometry dL*, da*, db* (prediction minus target) and dE*ab under the current
// illuminant and observer.
void ColourBlock(const core::AngleSpectra& prediction, const core::AngleSpectra& target, double block[10][4]) {
  for (int g = 0; g < Geometries(); ++g) {
    const core::ColourTriple p = core::SpectrumToLab(prediction[g], 99, 99);
    const core::ColourTriple t = core::SpectrumToLab(target[g], 99, 99);
    for (int c = 0; c < 3; ++c) block[g][c] = p[c] - t[c];
    block[g][3] = core::DeltaEab(p, t);
  }
}

double Objective(const core::AngleSpectra& prediction, const core::AngleSpectra& target) {
  double block[10][4] = {};
  ColourBlock(prediction, target, block);
  double de[10] = {};
  for (int g = 0; g < 10; ++g) de[g] = block[g][3];
  return engine::FormulaObjective(de, target, prediction);
}

// Index sets of the stored grouped form, by what a coat type's rules treat as one layer.
using Entries = std::vector<int>;

double Sum(const core::GroupedFormula& g, const Entries& set) {
  double s = 0.0;
  for (int i : set) s += g.Amounts[i];
  return s;
}

// Every amount of X times S / (sum of X); skipped when that sum is 0.
void ScaleTo(core::GroupedFormula& g, const Entries& set, double target) {
  const double sum = Sum(g, set);
  if (sum == 0.0) return;
  for (int i : set) g.Amounts[i] *= target / sum;
}

void CapAt100(core::GroupedFormula& g, const Entries& set) {
  const double sum = Sum(g, set);
  if (sum > 100.0) ScaleTo(g, set, 100.0);
}

// Additives first..last become their amounts as read x (100 - sum of X) / (their sum from
// the layer totals), when both are above 0.
void Fill(Working& f, const float read[10], int first, int last, double additive_sum, double x_sum) {
  // A set just scaled to 100 leaves no rest, whatever the rounding of its sum.
  constexpr double kRounding = 1e-9;
  if (!(additive_sum > 0.0) || !(100.0 - x_sum > kRounding)) return;
  for (int k = first; k <= last; ++k) f.additives[k] = static_cast<float>(read[k] * (100.0 - x_sum) / additive_sum);
}

double SlotLayerSum(const core::SlotFormula& s, int layer) {
  double sum = 0.0;
  for (int i = 0; i < core::kSlotCount; ++i)
    if (s.Ids[i] != -1 && s.Layers[i] == layer) sum += s.Amounts[i];
  return sum;
}

void CapSlotLayer(core::SlotFormula& s, int layer) {
  const double sum = SlotLayerSum(s, layer);
  if (!(sum > 100.0)) return;
  for (int i = 0; i < core::kSlotCount; ++i)
    if (s.Ids[i] != -1 && s.Layers[i] == layer) s.Amounts[i] *= 100.0 / sum;
}

void ShowFormula(const Working& f) {
  core::ShowCalcFormula(f.g);
  ShowSlotFormula(f.s);
}

// What the run changes of the process and puts back whatever way it ends.
class RunGuard {
 public:
  RunGuard(int work, int trial)
      : work_(core::CurrentWork), trial_(core::CurrentHistoryStep), reference_(core::ReferenceCorrectionSwitch.load()) {
    core::CurrentWork = work;
    core::CurrentHistoryStep = trial;
  }
  ~RunGuard() {
    core::CurrentWork = work_;
    core::CurrentHistoryStep = trial_;
    if (!done_) core::ReferenceCorrectionSwitch.store(reference_);
  }
  void Done() { done_ = true; }
  RunGuard(const RunGuard&) = delete;
  RunGuard& operator=(const RunGuard&) = delete;

 private:
  std::int32_t work_, trial_, reference_;
  bool done_ = false;
};

struct Run {
  int w = 0, t = 0, partner = -1, coat = 0;
  bool slots = false, dual = false;
  double ft = 0.0;  // the work's formula total
  std::stop_token stop;
  int threads = 0;
  std::unique_ptr<core::HistoryRecord> saved;  // row t before the run
  double saved_final_de = 0.0;
};

// The layer total T, the additive sums and the rest that the correction steps work with.
struct Totals {
  double t = 0.0, a1 = 0.0, a2 = 0.0, rest = 0.0;
};

// The grouped entries the coat type's structure puts in `layer`, in slot order.
Entries LayerEntries(int coat, int layer) {
  Entries e;
  for (int i = 0; i < core::kGroupedSlots; ++i)
    if (core::StructureSlotLayer(coat, i) == layer) e.push_back(i);
  return e;
}

// The whole grouped form, as the two-coat types and codes without a structure are totalled.
Entries AllEntries() {
  Entries e(core::kGroupedSlots);
  for (int i = 0; i < core::kGroupedSlots; ++i) e[static_cast<std::size_t>(i)] = i;
  return e;
}

// Ends the run without a result: row t and FinalDeLevel as before, the status given.
void Abandon(Run& run, std::int32_t status) {
  core::HistoryTable[run.t] = *run.saved;
  core::FinalDeLevel = run.saved_final_de;
  core::CalcProgressBlock.CalcStatus.store(status, std::memory_order_release);
}

void Fail(Run& run, const char* text) {
  platform::prompt::MessageBox(text, "", platform::prompt::MB_OK);
  Abandon(run, core::kCalcFailed);
}

// Step 6 with a dual condition: candidate 0 at T, candidates 1 to 9 around it, each scored
// on both works; the first strictly lowest wins.
void DualScan(const Run& run, double t_total, core::GroupedFormula& g) {
  core::WorkRecord& job = core::WorkTable[run.w];
  core::WorkRecord& pair = core::WorkTable[run.partner];
  struct Candidate {
    core::GroupedFormula g;
    double score = 0.0;
  };
  std::array<Candidate, 10> c{};
  c[0].g = g;
  Optimize(run.w, t_total, c[0].g, 1000);
  Working shown;
  shown.g = c[0].g;
  ShowFormula(shown);
  auto score = [&](const core::GroupedFormula& f) {
    core::AngleSpectra p{}, q{};
    engine::SimulateFormulaReflectance(engine::GroupsOf(f), p, job.SubstrateSpectra);
    engine::SimulateFormulaReflectance(engine::GroupsOf(f), q, pair.SubstrateSpectra);
    return Objective(p, job.TargetSpectra) + Objective(q, pair.TargetSpectra);
  };
  if (run.stop.stop_requested()) return;
  c[0].score = score(c[0].g);
  // The reference weighing writes a shared table: one thread while it is on.
  FormulationPool pool(core::ReferenceCorrectionSwitch == 1 ? 1 : run.threads);
  pool.ForEach(9, [&](std::size_t n) {
    core::ScopedSearchStop installed(run.stop);
    const int i = static_cast<int>(n) + 1;
    const double ti = DualScanTotal(t_total, i);
    Candidate& ci = c[i];
    ci.g = c[0].g;
    if (t_total != 0.0)
      for (double& a : ci.g.Amounts) a *= ti / t_total;
    Optimize(run.w, ti, ci.g, 50);
    ci.score = score(ci.g);
  });
  int best = 0;
  for (int i = 1; i < 10; ++i)
    if (c[i].score < c[best].score) best = i;
  for (int k = 0; k < core::kGroupedSlots; ++k) g.Amounts[k] = c[best].g.Amounts[k];
}

// 1. The work and the trial row of the launch words, and what the run needs of the work;
// false when they lie outside the tables.
bool ReadLaunch(Run& run) {
  const core::CalcProgressRecord& block = core::CalcProgressBlock;
  run.w = block.workIndex.load();
  run.t = block.trialIndex.load();
  if (run.w < 0 || run.w >= core::kWorkCount || run.t < 0 || run.t >= core::kHistorySteps) return false;
  const core::WorkRecord& job = core::WorkTable[run.w];
  run.saved = std::make_unique<core::HistoryRecord>(core::HistoryTable[run.t]);
  run.saved_final_de = core::FinalDeLevel;
  run.coat = job.CoatType;
  run.slots = core::IsSlotCoatType(run.coat);
  // A pairing past the ends of the work table is no pairing.
  const int link = job.DualCondition;
  const int partner = link == 1 ? run.w + 1 : link == 2 ? run.w - 1 : -1;
  run.partner = partner >= 0 && partner < core::kWorkCount ? partner : -1;
  run.dual = run.partner >= 0;
  run.ft = core::FormulaTotal(job);
  return true;
}

bool HoldsColorant(const core::HistoryRecord& h) {
  return std::any_of(std::begin(h.Formula.Ids), std::end(h.Formula.Ids), [](auto id) { return id != -1; }) ||
         std::any_of(std::begin(h.Slots.Ids), std::end(h.Slots.Ids), [](auto id) { return id != -1; });
}

// 2. What the can holds: the weighed amount of a fixed component, else the one before. A row
// that nobody has entered yet (the step the correction has just opened) holds the batch
// before it as it was weighed and measured.
Working ReadCanFormula(const Run& run) {
  const core::WorkRecord& job = core::WorkTable[run.w];
  const core::HistoryRecord& before = core::HistoryTable[std::max(run.t - 1, 0)];  // row 0 reads itself
  const core::HistoryRecord& row = HoldsColorant(core::HistoryTable[run.t]) ? core::HistoryTable[run.t] : before;
  Working f;
  const auto& fix = core::FixFlags(job);
  for (int i = 0; i < core::kGroupedSlots; ++i) {
    f.g.Ids[i] = row.Formula.Ids[i];
    f.g.Amounts[i] = f.g.Ids[i] == -1 ? 0.0 : fix[i] == 1 ? row.Formula.Amounts[i] : before.Formula.Amounts[i];
  }
  for (int k = 0; k < core::kExtraMaterials; ++k) {
    f.additive_ids[k] = row.ExtraIds[k];
    f.additives[k] = f.additive_ids[k] == -1  ? 0.0f
                     : job.ExtraFlags[k] == 1 ? row.ExtraAmounts[k]
                                              : before.ExtraAmounts[k];
  }
  const auto& slot_fix = core::SlotFixFlags(job);
  for (int i = 0; i < core::kSlotCount; ++i) {
    f.s.Ids[i] = row.Slots.Ids[i];
    f.s.Layers[i] = row.Slots.Layers[i];
    f.s.Classes[i] = row.Slots.Classes[i];
    f.s.Amounts[i] = f.s.Ids[i] == -1 ? 0.0 : slot_fix[i] == 1 ? row.Slots.Amounts[i] : before.Slots.Amounts[i];
  }
  return f;
}

// 3. The layer total T and the additive sums; for codes 0 to 2 the formula is brought onto
// the formula total.
Totals SumLayers(const Run& run, Working& f) {
  const core::WorkRecord& job = core::WorkTable[run.w];
  const int coat = run.coat;
  const double ft = run.ft;
  auto additive_sum = [&](int first, int last) {
    double s = 0.0;
    for (int k = first; k <= last; ++k) s += f.additives[k];
    return s;
  };
  Totals totals;
  if (run.slots) {
    totals.t = SlotLayerSum(f.s, 0);
    totals.a1 = additive_sum(0, 4);
    totals.a2 = additive_sum(0, 9);
  } else if (core::IsSolid(coat)) {
    totals.t = Sum(f.g, LayerEntries(coat, 0));
    totals.a1 = additive_sum(0, 9);
  } else if (core::IsLayeredGrouped(coat)) {
    totals.t = Sum(f.g, LayerEntries(coat, 0));
    totals.a1 = additive_sum(0, 4);
    totals.a2 = additive_sum(5, 9);
  } else {
    totals.t = Sum(f.g, AllEntries());
    totals.a1 = additive_sum(0, 9);
  }
  totals.rest = 100.0 - totals.t - totals.a1;
  if (core::IsTwoCoat(coat) && ft != 0.0 && totals.t != ft) {
    const auto& fix = core::FixFlags(job);
    double fixed = 0.0;
    for (int i = 0; i < core::kGroupedSlots; ++i)
      if (f.g.Ids[i] != -1 && fix[i] == 1) fixed += f.g.Amounts[i];
    if (totals.t - fixed != 0.0)
      for (int i = 0; i < core::kGroupedSlots; ++i)
        if (f.g.Ids[i] != -1 && fix[i] != 1) f.g.Amounts[i] *= (ft - fixed) / (totals.t - fixed);
    if (100.0 - totals.t != 0.0) {
      // Only the additives are single precision: the rest scaled by the rounded factor misses
      // an exact balance, and the balance rule then divides the additives by that miss.
      const double factor = (100.0 - ft) / (100.0 - totals.t);
      for (int k = 0; k < core::kExtraMaterials; ++k)
        if (f.additive_ids[k] != -1) f.additives[k] *= static_cast<float>(factor);
      totals.rest *= factor;
    }
  }
  return totals;
}

// 4. The total rule.
void ApplyTotalRule(const Run& run, Totals& totals) {
  const double ft = run.ft;
  if (core::WorkTable[run.w].CorrectionType == 0 && (ft == 100.0 || ft == 0.0)) {
    totals.t = 100.0, totals.a1 = 0.0, totals.rest = 0.0;
  } else if (ft != 0.0) {
    totals.t = ft;
  }
}

// 5. Current optical constants and the job's references; false when the run was stopped.
bool MakeReferencesCurrent(Run& run) {
  if (core::BaseDataReady.load() == 0 && !engine::CalculateBaseData(run.stop)) {
    Abandon(run, core::kCalcStopped);
    return false;
  }
  core::ReferenceCorrectionSwitch = 0;
  const int references = database::EvaluateSlot(run.w, 0);
  core::ReferenceCorrectionSwitch = references != 0 ? 1 : 0;
  if (run.stop.stop_requested()) {
    Abandon(run, core::kCalcStopped);
    return false;
  }
  return true;
}

// 6. REMAKE: a fresh optimisation, damped against the formula before it; false when the run
// was stopped.
bool Remake(Run& run, const Totals& totals, double read_a1, const float read[10], Working& f) {
  const core::WorkRecord& job = core::WorkTable[run.w];
  const int coat = run.coat;
  const bool slots = run.slots, dual = run.dual;
  const double t_total = totals.t, a1 = read_a1, a2 = totals.a2;
  const auto& fix = core::FixFlags(job);
  const Working remembered = f;
  ShowFormula(f);
  if (!dual) {
    if (slots)
      OptimizeSlots(run.w, run.ft, f.s, 1000);
    else
      Optimize(run.w, run.ft, f.g, 1000);
    ShowFormula(f);
  } else {
    DualScan(run, t_total, f.g);
  }
  if (run.stop.stop_requested()) {
    Abandon(run, core::kCalcStopped);
    return false;
  }
  const bool first = run.t == 1;
  if (slots) {
    if (first)
      for (int i = 0; i < core::kSlotCount; ++i)
        if (f.s.Ids[i] != -1) f.s.Amounts[i] = 0.2 * remembered.s.Amounts[i] + 0.8 * f.s.Amounts[i];
    CapSlotLayer(f.s, 0);
    CapSlotLayer(f.s, 1);
    Fill(f, read, 0, 4, a1, SlotLayerSum(f.s, 0));
    Fill(f, read, 5, 9, a2, SlotLayerSum(f.s, 1));
  } else if (core::IsSolid(coat)) {
    const Entries solid = LayerEntries(coat, 0);
    if (!dual) {
      if (Sum(f.g, solid) == 0.0) {
        for (int i = 0; i < core::kAbsorptionSlots; ++i) f.g.Amounts[i] = 0.0;
        f.g.Amounts[core::kFlopSlot0] = t_total;
      } else {
        ScaleTo(f.g, solid, t_total);
      }
    }
    Fill(f, read, 0, 9, a1, Sum(f.g, solid));
  } else if (core::IsLayeredGrouped(coat)) {
    const Entries lower = LayerEntries(coat, 0), upper = LayerEntries(coat, 1);
    if (first || !dual) ScaleTo(f.g, lower, t_total);
    CapAt100(f.g, upper);
    Fill(f, read, 0, 4, a1, Sum(f.g, lower));
    Fill(f, read, 5, 9, a2, Sum(f.g, upper));
  } else {
    if (!dual) {
      if (first) {
        double b[core::kGroupedSlots];
        double sum_b = 0.0;
        for (int i = 0; i < core::kGroupedSlots; ++i) {
          b[i] = 0.1 * remembered.g.Amounts[i] + 0.9 * f.g.Amounts[i];
          sum_b += b[i];
        }
        for (int i = 0; i < core::kGroupedSlots; ++i) f.g.Amounts[i] = sum_b != 0.0 ? b[i] * t_total / sum_b : b[i];
        // The fixed entries keep their share; the others fill the rest of T. The shares are taken
        // from the blend as just scaled: taken from the blend before scaling, the fixed and the
        // other entries would no longer add up to T.
        double fb = 0.0, now = 0.0;
        for (int i = 0; i < core::kGroupedSlots; ++i) {
          now += f.g.Amounts[i];
          if (fix[i] == 1) fb += f.g.Amounts[i];
        }
        if (now - fb != 0.0)
          for (int i = 0; i < core::kGroupedSlots; ++i)
            if (fix[i] != 1) f.g.Amounts[i] *= (t_total - fb) / (now - fb);
      } else {
        ScaleTo(f.g, AllEntries(), t_total);
      }
    }
    Fill(f, read, 0, 9, a1, Sum(f.g, AllEntries()));
  }
  return true;
}

// 7. APPEND, by the append mode; false when the run failed or was stopped.
bool Append(Run& run, const Totals& totals, Working& f) {
  core::WorkRecord& job = core::WorkTable[run.w];
  core::HistoryRecord& row = core::HistoryTable[run.t];
  const int coat = run.coat;
  const bool slots = run.slots;
  const double ft = run.ft;
  const int mode = job.AppendMode;
  double total = engine::FinalWeight(row), second = engine::BaseFinalWeight(row);
  const bool too_much = engine::WeightBeforeAdding(row) > engine::BatchSize(job);
  if ((mode == 3 || mode == 4) && too_much) {
    Fail(run, kTargetVolumeLarger);
    return false;
  }
  if (mode == 0 || mode == 2) {
    int result = 0;
    if (slots) {
      result = engine::OptimizeSlotCorrection(run.w, ft, core::LayerRatio(job), f.s.Ids, f.s.Amounts, f.s.Layers,
                                              f.s.Classes, nullptr, f.additives, 10, 1, &total, &second);
    } else {
      core::GroupedFormula& g = f.g;
      result =
          engine::OptimizeCorrection(run.w, ft, &g.Ids[0], &g.Amounts[0], Count(g, 0), &g.Ids[6], &g.Amounts[6],
                                     Count(g, 1), &g.Ids[9], &g.Amounts[9], Count(g, 2), &g.Ids[12], &g.Amounts[12],
                                     Count(g, 3), mode == 0 ? 100 : 10, core::IsSolid(coat) ? 1 : 0, &total, &second);
    }
    if (run.stop.stop_requested()) {
      Abandon(run, core::kCalcStopped);
      return false;
    }
    if (result == -1) {
      Fail(run, kWeightSettingWrong);
      return false;
    }
    engine::FinalWeight(row) = total;
    engine::BaseFinalWeight(row) = second;
    if (job.WarningMessage == 1) {
      // How far a free optimisation would get: the level the initial-charge warning shows.
      Working free = f;
      if (slots)
        OptimizeSlots(run.w, ft, free.s, 1000);
      else
        Optimize(run.w, ft, free.g, 1000);
      if (run.stop.stop_requested()) {
        Abandon(run, core::kCalcStopped);
        return false;
      }
      Predict(free, coat, job.SubstrateSpectra, row.TrialSpectra);
      row.TrialKind = 1;
      double block_values[10][4] = {};
      ColourBlock(row.TrialSpectra, job.TargetSpectra, block_values);
      for (int g = 0; g < Geometries(); ++g)
        for (int c = 0; c < 3; ++c) row.ColourValues[g][c] = block_values[g][c];
      core::FinalDeLevel = Objective(row.TrialSpectra, job.TargetSpectra);
    } else if (mode == 0 && !slots) {
      // The balance rule: the groups and the additives make up 100 again. A slot formula has
      // no grouped amounts; their sum of 0 would multiply its additives by 100 / (100 - T).
      const double s = Sum(f.g, AllEntries());
      if (s <= 100.0) {
        if (totals.a1 + totals.rest == 0.0) {
          if (s != 0.0)
            for (double& a : f.g.Amounts) a *= 100.0 / s;
        } else {
          const float factor = static_cast<float>((100.0 - s) / (totals.a1 + totals.rest));
          for (float& a : f.additives) a *= factor;
        }
      } else {
        for (double& a : f.g.Amounts) a *= 100.0 / s;
      }
    }
  } else if (mode == 1) {
    if (slots)
      OptimizeSlots(run.w, ft, f.s, 1000);
    else
      Optimize(run.w, ft, f.g, 1000);
  } else if (mode == 3) {
    if (!slots) Optimize(run.w, ft, f.g, 10);
  }
  if (run.stop.stop_requested()) {
    Abandon(run, core::kCalcStopped);
    return false;
  }
  return true;
}

// 8. The first batch's formula, made safe for adding; false when the run was stopped.
bool UnderTintFirstBatch(Run& run, Working& f) {
  const core::HistoryRecord& first = core::HistoryTable[0];
  for (int i = 0; i < core::kGroupedSlots; ++i) {
    f.g.Ids[i] = first.Formula.Ids[i];
    f.g.Amounts[i] = f.g.Ids[i] == -1 ? 0.0 : std::max(first.Formula.Amounts[i], 0.001);
  }
  for (int k = 0; k < core::kExtraMaterials; ++k) {
    f.additive_ids[k] = first.ExtraIds[k];
    f.additives[k] = std::max(first.ExtraAmounts[k], 0.0f);
  }
  core::GroupedFormula& g = f.g;
  engine::UnderTintFormula(run.w, run.ft, &g.Ids[0], &g.Amounts[0], Count(g, 0), &g.Ids[6], &g.Amounts[6], Count(g, 1),
                           &g.Ids[9], &g.Amounts[9], Count(g, 2), &g.Ids[12], &g.Amounts[12], Count(g, 3));
  if (run.stop.stop_requested()) {
    Abandon(run, core::kCalcStopped);
    return false;
  }
  return true;
}

// 9. The result into row t, its additions, prediction and colours, and the history step;
// with a dual condition the paired work's step too. Ends the run whichever way it goes.
void StoreResult(Run& run, const Working& f, RunGuard& guard) {
  core::CalcProgressRecord& block = core::CalcProgressBlock;
  const core::WorkRecord& job = core::WorkTable[run.w];
  core::HistoryRecord& row = core::HistoryTable[run.t];
  const int coat = run.coat;
  const bool slots = run.slots;
  // The whole slots, as the groups: a row nobody has entered yet holds no colorants, and
  // amounts alone would store a formula without them.
  if (slots) {
    row.Slots = f.s;
  } else if (core::IsGroupedCoatType(coat)) {
    row.Formula = f.g;
  }
  Predict(f, coat, job.SubstrateSpectra, row.TrialSpectra);
  for (int k = 0; k < core::kExtraMaterials; ++k) {
    row.ExtraIds[k] = f.additive_ids[k];
    row.ExtraAmounts[k] = f.additives[k];
  }
  engine::ComputeCurrentTrialAdditions();
  Working stored = f;
  stored.g = row.Formula;
  stored.s = row.Slots;
  Predict(stored, coat, job.SubstrateSpectra, row.TrialSpectra);
  row.TrialKind = 1;
  ColourBlock(row.TrialSpectra, job.TargetSpectra, row.ColourValues);
  const int kind = core::TextureKind;
  const double* substrate = job.SubstrateSpectra[2].data();
  if (kind == 1 || kind == 2) {
    engine::ImageBandValues bands{};
    if (slots)
      engine::PredictImageBandsSlots(stored.s.Ids, stored.s.Amounts, stored.s.Layers, stored.s.Classes, bands,
                                     substrate);
    else
      engine::PredictImageBands(engine::GroupsOf(stored.g), bands, substrate);
    for (int a = 0; a < engine::kImageAngleCount; ++a)
      for (int b = 0; b < engine::kImageBandCount; ++b) row.ImageStats.Rows[a][3][b] = bands[a][b];
  }
  if ((kind == 2 || kind == 3) && job.TextureValues[0] != 0.0f) {
    core::TextureValues texture{};
    if (slots)
      engine::PredictTextureSlots(stored.s.Ids, stored.s.Amounts, stored.s.Layers, stored.s.Classes, texture,
                                  substrate);
    else
      engine::PredictTexture(engine::GroupsOf(stored.g), texture, substrate);
    std::copy(texture.begin(), texture.end(), row.TextureValues);
  }
  // Past this point the run is committed: the files are written together or not at all.
  if (run.stop.stop_requested()) return Abandon(run, core::kCalcStopped);
  if (core::AccessHistoryData(run.w, run.t, core::kHistoryWrite) != 0) return Abandon(run, core::kCalcFailed);
  if (run.dual) {
    const core::WorkRecord& pair = core::WorkTable[run.partner];
    const core::AngleSpectra spectra = row.TrialSpectra;
    double colours[10][4];
    std::copy(&row.ColourValues[0][0], &row.ColourValues[0][0] + 40, &colours[0][0]);
    Predict(stored, coat, pair.SubstrateSpectra, row.TrialSpectra);
    ColourBlock(row.TrialSpectra, pair.TargetSpectra, row.ColourValues);
    const int written = core::AccessHistoryData(run.partner, run.t, core::kHistoryWrite);
    row.TrialSpectra = spectra;
    std::copy(&colours[0][0], &colours[0][0] + 40, &row.ColourValues[0][0]);
    if (written != 0) {
      core::ReferenceCorrectionSwitch = 0;
      guard.Done();
      block.CalcStatus.store(core::kCalcFailed, std::memory_order_release);
      return;
    }
  }
  core::ReferenceCorrectionSwitch = 0;
  guard.Done();
  block.CalcStatus.store(core::kCalcDone, std::memory_order_release);
}

}  // namespace

double DualScanTotal(double t, int i) {
  if (i <= 0) return t;
  return std::clamp((1.0 - (5 - i) / 10.0) * t, 5.0, 100.0);
}

void CorrectByWeightThread(std::stop_token stop, int threads) {
  core::CalcProgressBlock.CalcStatus.store(core::kCalcRunning, std::memory_order_relaxed);
  Run run;
  run.stop = stop;
  run.threads = threads;
  if (!ReadLaunch(run)) {
    core::CalcProgressBlock.CalcStatus.store(core::kCalcFailed, std::memory_order_release);
    return;
  }
  RunGuard guard(run.w, run.t);
  core::ScopedSearchStop installed(stop);
  Working f = ReadCanFormula(run);
  // An empty row would be corrected into a formula of the other materials alone, stored as done.
  const bool weighed = std::any_of(std::begin(f.g.Ids), std::end(f.g.Ids), [](auto id) { return id != -1; }) ||
                       std::any_of(std::begin(f.s.Ids), std::end(f.s.Ids), [](auto id) { return id != -1; });
  if (!weighed) return Fail(run, kNothingWeighed);
  float read[10];  // the additives as read, for the fills of the remake
  std::copy(std::begin(f.additives), std::end(f.additives), read);
  Totals totals = SumLayers(run, f);
  // The remake's fills share the rest by the additives as summed, which the total rule of a
  // whole-layer formula total sets aside.
  const double read_a1 = totals.a1;
  ApplyTotalRule(run, totals);
  if (!MakeReferencesCurrent(run)) return;
  const int type = core::WorkTable[run.w].CorrectionType;
  if (type == 0 && !Remake(run, totals, read_a1, read, f)) return;
  if (type == 1 && !Append(run, totals, f)) return;
  if (type == 2 && !UnderTintFirstBatch(run, f)) return;
  StoreResult(run, f, guard);
}

}  // namespace calc
