#include "app/mainwindow/tools/trial_correction.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "core/colour/cielab.h"
#include "core/colour/colour_types.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/history_files.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/sparkle_grade.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/command_loop.h"
#include "core/data/state/command_window_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "database/evaluation/formula_evaluation.h"
#include "database/store/trial_fields.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/models/slot_models.h"
#include "engine/optics/prediction_substrate.h"
#include "engine/optimise/correction_entry.h"
#include "engine/optimise/layered_entries.h"
#include "engine/optimise/optimizer_entry.h"
#include "engine/optimise/slot_correction.h"
#include "engine/optimise/under_tint.h"
#include "engine/recipe/formula_objectives.h"
#include "engine/recipe/job_fields.h"
#include "engine/recipe/trial_additions.h"
#include "engine/texture/texture_prediction.h"
#include "platform/text/text.h"

namespace app {
namespace {

constexpr int kGroupFirst[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
constexpr int kGroupSize[4] = {core::kAbsorptionSlots, core::kEffectSlots, core::kEffectSlots, core::kEffectSlots};
constexpr int kIterations = 10;
constexpr int kIdealIterations = 1000;
constexpr int kPaintLineWithFixedAdditive = 4;
constexpr int kFixedAdditiveId = 4;

using core::IsGroupedCoatType;
using core::IsSlotCoatType;
int GroupOf(int position) {
  for (int g = 3; g >= 0; --g)
    if (position >= kGroupFirst[g]) return g;
  return 0;
}

// The ids of each group up to its first empty one: what the optimisers take.
struct GroupCounts {
  int n[4] = {};
};
GroupCounts CountsOf(const core::GroupedFormula& f) {
  GroupCounts c;
  for (int g = 0; g < 4; ++g)
    while (c.n[g] < kGroupSize[g] && f.Ids[kGroupFirst[g] + c.n[g]] != -1) ++c.n[g];
  return c;
}

void OptimizeGrouped(int work, double total, core::GroupedFormula& f, int iterations) {
  const GroupCounts c = CountsOf(f);
  engine::OptimizeFormula(work, total, &f.Ids[0], &f.Amounts[0], c.n[0], &f.Ids[kGroupFirst[1]],
                          &f.Amounts[kGroupFirst[1]], c.n[1], &f.Ids[kGroupFirst[2]], &f.Amounts[kGroupFirst[2]],
                          c.n[2], &f.Ids[kGroupFirst[3]], &f.Amounts[kGroupFirst[3]], c.n[3], iterations);
}

core::ColourTriple LabOf(const core::Spectrum31& curve) {
  core::ColourTriple xyz{}, lab{};
  core::SpectrumToXYZ(std::span<const double>(curve), xyz, core::kIlluminantCurrent, core::kObserverCurrent);
  core::XYZToLab(xyz, lab, core::kIlluminantCurrent, core::kObserverCurrent);
  return lab;
}

// A grouped type of one layer, or a work without a coat type (-1): its additives stay in its
// one layer. Every other type keeps additives 1-5 with the base and 6-10 with the top.
bool OneLayerCoat(int ct) { return !IsSlotCoatType(ct) && (ct < 0 || core::IsSingleLayerGrouped(ct)); }

// Layer sums of a formula: grouped by the coat type's layers, slots by their layer byte.
void LayerSums(int ct, const core::GroupedFormula& f, const core::SlotFormula& s, double& first, double& second) {
  first = second = 0.0;
  if (IsSlotCoatType(ct)) {
    for (int i = 0; i < core::kSlotCount; ++i)
      if (s.Ids[i] != -1) (s.Layers[i] == 0 ? first : second) += s.Amounts[i];
    return;
  }
  for (int p = 0; p < core::kGroupedSlots; ++p) {
    if (f.Ids[p] == -1) continue;
    const int layer = GroupedLayer(ct, p);
    if (layer == 0) first += f.Amounts[p];
    if (layer == 1) second += f.Amounts[p];
  }
}

// Every amount of a formula (colorants and additives) as its share of its layer's sum, keyed
// by position: two formulas with the same shares differ only in scale.
std::vector<double> LayerShares(int ct, const core::GroupedFormula& f, const core::SlotFormula& s,
                                const std::int16_t* add_ids, const float* adds) {
  std::vector<std::pair<int, double>> amounts;  // layer, amount
  if (IsSlotCoatType(ct)) {
    for (int i = 0; i < core::kSlotCount; ++i)
      if (s.Ids[i] != -1) amounts.emplace_back(s.Layers[i] == 0 ? 0 : 1, s.Amounts[i]);
  } else {
    for (int p = 0; p < core::kGroupedSlots; ++p)
      if (f.Ids[p] != -1 && GroupedLayer(ct, p) != -1) amounts.emplace_back(GroupedLayer(ct, p), f.Amounts[p]);
  }
  const bool one_layer = OneLayerCoat(ct);
  for (int i = 0; i < 10; ++i)
    if (add_ids[i] != -1) amounts.emplace_back(one_layer || i < 5 ? 0 : 1, adds[i]);
  double sums[2] = {0.0, 0.0};
  for (const auto& [layer, amount] : amounts) sums[layer] += amount;
  std::vector<double> shares;
  for (const auto& [layer, amount] : amounts) shares.push_back(sums[layer] != 0.0 ? amount / sums[layer] : 0.0);
  return shares;
}

void ScaleLayer(int ct, core::GroupedFormula& f, core::SlotFormula& s, int layer, double factor) {
  if (IsSlotCoatType(ct)) {
    for (int i = 0; i < core::kSlotCount; ++i)
      if (s.Ids[i] != -1 && (s.Layers[i] == 0) == (layer == 0)) s.Amounts[i] *= factor;
    return;
  }
  for (int p = 0; p < core::kGroupedSlots; ++p)
    if (f.Ids[p] != -1 && GroupedLayer(ct, p) == layer) f.Amounts[p] *= factor;
}

}  // namespace

double FirstCorrectionKeep(int coat_type, int position) {
  if (core::IsTwoCoat(coat_type)) return GroupOf(position) == 3 ? 0.6 : 0.35;
  return 0.2;
}

int GroupedLayer(int ct, int p) { return core::StructureSlotLayer(ct, p); }

void PredictStoredFormula(int coat_type, const core::GroupedFormula& grouped, const core::SlotFormula& slots,
                          const core::WorkRecord& work, core::AngleSpectra& spectra, double (&colour)[10][4],
                          float* texture, bool candidate) {
  engine::SimulateStoredFormulaReflectance(
      coat_type, grouped, slots, spectra,
      candidate ? engine::PredictionSubstrate(work.SubstrateSpectra) : work.SubstrateSpectra);
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  for (int g = 0; g < geometries; ++g) {
    const core::ColourTriple lab = LabOf(spectra[g]);
    const core::ColourTriple target = LabOf(work.TargetSpectra[g]);
    for (int c = 0; c < 3; ++c) colour[g][c] = lab[c] - target[c];
    colour[g][3] = core::DeltaEab(lab, target);
  }
  if (texture == nullptr) return;
  core::TextureValues values{};
  if (IsSlotCoatType(coat_type))
    engine::PredictTextureSlots(slots.Ids, slots.Amounts, slots.Layers, slots.Classes, values,
                                work.SubstrateSpectra[2].data());
  else
    engine::PredictTexture(engine::GroupsOf(grouped), values, work.SubstrateSpectra[2].data());
  std::copy(values.begin(), values.end(), texture);
}

namespace {

// The formula a correction works on: step t's ids with the amounts of the trial that was
// measured, and its additives.
struct TrialFormula {
  core::GroupedFormula f;
  core::SlotFormula s;
  std::int16_t add_ids[10];
  float adds[10];
};

TrialFormula MeasuredTrialFormula(const core::HistoryRecord& step, const core::HistoryRecord& before) {
  TrialFormula x{step.Formula, step.Slots, {}, {}};
  core::GroupedFormula& f = x.f;
  core::SlotFormula& s = x.s;
  for (int p = 0; p < core::kGroupedSlots; ++p) f.Amounts[p] = f.Ids[p] != -1 ? before.Formula.Amounts[p] : 0.0;
  for (int i = 0; i < core::kSlotCount; ++i) s.Amounts[i] = s.Ids[i] != -1 ? before.Slots.Amounts[i] : 0.0;
  for (int i = 0; i < 10; ++i) {
    x.add_ids[i] = step.ExtraIds[i];
    x.adds[i] = x.add_ids[i] != -1 ? before.ExtraAmounts[i] : 0.0f;
  }
  return x;
}

// The sums of the measured trial that the correction keeps: its layers' colorants, its
// additives by layer and in all, and paint line 4's fixed additive.
struct TrialSums {
  double s1 = 0.0, s2 = 0.0;
  double a1 = 0.0, a2 = 0.0, a_all = 0.0;
  bool line4 = false;
  float a4 = 0.0f;
};

TrialSums SumsOf(int ct, const TrialFormula& x) {
  TrialSums sums;
  const std::int16_t(&add_ids)[10] = x.add_ids;
  const float(&adds)[10] = x.adds;
  sums.line4 = core::PaintLine == kPaintLineWithFixedAdditive;
  if (sums.line4)
    for (int i = 5; i < 10; ++i)
      if (add_ids[i] == kFixedAdditiveId) {
        sums.a4 = adds[i];
        break;
      }
  LayerSums(ct, x.f, x.s, sums.s1, sums.s2);
  for (int i = 0; i < 10; ++i) {
    if (add_ids[i] == -1) continue;
    sums.a_all += adds[i];
    if (i < 5)
      sums.a1 += adds[i];
    else if (!OneLayerCoat(ct))
      sums.a2 += adds[i];
  }
  return sums;
}

// The free optimisation of a formula by the work's form.
void Reoptimise(int w, double total, TrialFormula& x, int iterations) {
  core::WorkRecord& work = core::WorkTable[w];
  if (IsSlotCoatType(work.CoatType))
    engine::OptimizeSlotFormula(w, total, database::WorkLayerTotal2(work), x.s.Ids, x.s.Layers, x.s.Classes,
                                x.s.Amounts, iterations);
  else
    OptimizeGrouped(w, total, x.f, iterations);
}

// What an add-only correction would reach without its constraint: a copy re-optimised freely,
// predicted into the step with its differences (the stored prediction replaces both), and its
// objective left in CalcObjectiveValue. The corrected formula itself stays as it is.
void PredictIdealFormula(int w, double total, core::HistoryRecord& step, const TrialFormula& corrected) {
  const core::WorkRecord& work = core::WorkTable[w];
  TrialFormula ideal = corrected;
  Reoptimise(w, total, ideal, kIdealIterations);
  engine::SimulateStoredFormulaReflectance(work.CoatType, ideal.f, ideal.s, step.TrialSpectra, work.SubstrateSpectra);
  step.TrialKind = 1;
  double differences[10] = {};
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  for (int g = 0; g < geometries; ++g) {
    const core::ColourTriple lab = LabOf(step.TrialSpectra[g]);
    const core::ColourTriple target = LabOf(work.TargetSpectra[g]);
    for (int c = 0; c < 3; ++c) step.ColourValues[g][c] = lab[c] - target[c];
    core::ColourTriple weights{};
    differences[g] = core::JobColourDifference(lab, target, weights, g);
  }
  core::CalcObjectiveValue = engine::FormulaObjective(differences, work.TargetSpectra, step.TrialSpectra);
}

// The optimiser's run over the trial: free, or adding only; false where adding only finds no
// solution.
bool OptimiseTrial(int w, double total, bool add_only, core::HistoryRecord& step, TrialFormula& x) {
  core::WorkRecord& work = core::WorkTable[w];
  const int ct = work.CoatType;
  core::GroupedFormula& f = x.f;
  core::SlotFormula& s = x.s;
  float(&adds)[10] = x.adds;
  if (!add_only) {
    Reoptimise(w, total, x, kIterations);
    return true;
  }
  int result = -1;
  if (IsSlotCoatType(ct)) {
    result =
        engine::OptimizeSlotCorrection(w, total, database::WorkLayerTotal2(work), s.Ids, s.Amounts, s.Layers, s.Classes,
                                       nullptr, adds, kIterations, 1, &step.StepDoubles[2], &step.SideDoubles[2]);
  } else {
    const GroupCounts c = CountsOf(f);
    result = engine::OptimizeCorrection(
        w, total, &f.Ids[0], &f.Amounts[0], c.n[0], &f.Ids[kGroupFirst[1]], &f.Amounts[kGroupFirst[1]], c.n[1],
        &f.Ids[kGroupFirst[2]], &f.Amounts[kGroupFirst[2]], c.n[2], &f.Ids[kGroupFirst[3]], &f.Amounts[kGroupFirst[3]],
        c.n[3], kIterations, 1, &step.StepDoubles[2], &step.SideDoubles[2]);
  }
  if (result == -1) return false;
  if (work.IdealPredictionFlag == 1) PredictIdealFormula(w, total, step, x);
  return true;
}

// After the run: the first correction keeps part of the trial, each layer comes back to its
// total, and the additives share what the colorants leave.
void RebalanceTrial(int ct, int t, const TrialFormula& start, const TrialSums& sums, TrialFormula& x) {
  core::GroupedFormula& f = x.f;
  core::SlotFormula& s = x.s;
  const std::int16_t(&add_ids)[10] = x.add_ids;
  float(&adds)[10] = x.adds;
  const float(&start_adds)[10] = start.adds;
  const double s1 = sums.s1, a1 = sums.a1, a2 = sums.a2, a_all = sums.a_all;
  const float a4 = sums.a4;
  if (t == 1) {
    if (IsSlotCoatType(ct)) {
      for (int i = 0; i < core::kSlotCount; ++i)
        if (s.Ids[i] != -1) s.Amounts[i] = 0.2 * start.s.Amounts[i] + 0.8 * s.Amounts[i];
    } else {
      for (int p = 0; p < core::kGroupedSlots; ++p)
        if (f.Ids[p] != -1) {
          const double keep = FirstCorrectionKeep(ct, p);
          f.Amounts[p] = keep * start.f.Amounts[p] + (1.0 - keep) * f.Amounts[p];
        }
    }
  }
  double n1 = 0.0, n2 = 0.0;
  LayerSums(ct, f, s, n1, n2);
  if (IsSlotCoatType(ct)) {
    if (n1 > 100.0) ScaleLayer(ct, f, s, 0, 100.0 / n1);
    if (n2 > 100.0) ScaleLayer(ct, f, s, 1, 100.0 / n2);
  } else {
    if (n1 != 0.0) ScaleLayer(ct, f, s, 0, s1 / n1);
    if (!OneLayerCoat(ct) && n2 > 100.0) ScaleLayer(ct, f, s, 1, 100.0 / n2);
  }
  LayerSums(ct, f, s, n1, n2);
  if (OneLayerCoat(ct)) {
    // One layer: every additive shares what the colorants leave, in proportion to the
    // additives' own sum, so the formula stays at 100 percent.
    if (a_all > 0.0 && 100.0 - n1 > 0.0)
      for (int i = 0; i < 10; ++i)
        if (add_ids[i] != -1) adds[i] = static_cast<float>(start_adds[i] * (100.0 - n1) / a_all);
  } else {
    if (a1 > 0.0 && 100.0 - n1 > 0.0)
      for (int i = 0; i < 5; ++i)
        if (add_ids[i] != -1) adds[i] = static_cast<float>(start_adds[i] * (100.0 - n1) / a1);
    if (a2 > 0.0 && 100.0 - n2 > 0.0)
      for (int i = 5; i < 10; ++i)
        if (add_ids[i] != -1) adds[i] = static_cast<float>(start_adds[i] * (100.0 - n2) / a2);
  }
  if (sums.line4 && a4 != 0.0f) {
    double sa = 0.0, sb = 0.0;
    for (int i = 5; i < 10; ++i) {
      if (add_ids[i] == -1) continue;
      sa += adds[i];
      if (add_ids[i] != kFixedAdditiveId) sb += adds[i];
    }
    const double factor = sb != 0.0 && sa - a4 > 0.0 ? (sa - a4) / sb : 0.0;
    for (int i = 5; i < 10; ++i) {
      if (add_ids[i] == -1) continue;
      adds[i] = add_ids[i] == kFixedAdditiveId ? a4 : static_cast<float>(adds[i] * factor);
    }
  }
}

// The under-tint correction: from the first formula, its additives kept (none negative), every
// colorant at least 0.001.
void UnderTint(int w, double total, TrialFormula& x) {
  const core::HistoryRecord& first = core::HistoryTable[0];
  for (int i = 0; i < 10; ++i) {
    x.add_ids[i] = first.ExtraIds[i];
    x.adds[i] = std::max(first.ExtraAmounts[i], 0.0f);
  }
  if (IsSlotCoatType(core::WorkTable[w].CoatType)) {
    // The under-tint search works on the four grouped lists alone, which a slot formula does
    // not use and a slot work does not store: a slot formula is the first batch's as it stands.
    x.s = first.Slots;
    for (int i = 0; i < core::kSlotCount; ++i)
      if (x.s.Ids[i] != -1 && x.s.Amounts[i] < 0.001) x.s.Amounts[i] = 0.001;
    return;
  }
  core::GroupedFormula& f = x.f;
  f = first.Formula;
  for (int p = 0; p < core::kGroupedSlots; ++p)
    if (f.Ids[p] != -1 && f.Amounts[p] < 0.001) f.Amounts[p] = 0.001;
  const GroupCounts c = CountsOf(f);
  engine::UnderTintFormula(w, total, &f.Ids[0], &f.Amounts[0], c.n[0], &f.Ids[kGroupFirst[1]],
                           &f.Amounts[kGroupFirst[1]], c.n[1], &f.Ids[kGroupFirst[2]], &f.Amounts[kGroupFirst[2]],
                           c.n[2], &f.Ids[kGroupFirst[3]], &f.Amounts[kGroupFirst[3]], c.n[3]);
}

// Storage and prediction, then again with the amounts the batch additions leave.
bool StoreCorrectedTrial(int w, int t, const TrialFormula& x) {
  core::WorkRecord& work = core::WorkTable[w];
  const int ct = work.CoatType;
  core::HistoryRecord& step = core::HistoryTable[t];
  if (IsGroupedCoatType(ct))
    step.Formula = x.f;
  else
    step.Slots = x.s;
  for (int i = 0; i < 10; ++i) {
    step.ExtraIds[i] = x.add_ids[i];
    step.ExtraAmounts[i] = x.adds[i];
  }
  engine::SimulateStoredFormulaReflectance(ct, step.Formula, step.Slots, step.TrialSpectra, work.SubstrateSpectra);
  engine::ComputeCurrentTrialAdditions();
  PredictStoredFormula(ct, step.Formula, step.Slots, work, step.TrialSpectra, step.ColourValues,
                       core::TextureKind == 3 ? step.TextureValues : nullptr);
  step.TrialKind = 1;
  return core::AccessHistoryData(w, t, core::kHistoryWrite) == 0;
}

}  // namespace

bool CorrectTrial(int w, bool* no_solution) {
  if (no_solution != nullptr) *no_solution = false;
  core::WorkRecord& work = core::WorkTable[w];
  const int ct = work.CoatType;
  if (!IsGroupedCoatType(ct) && !IsSlotCoatType(ct)) return false;
  if (core::CurrentHistoryStep == 0) core::CurrentHistoryStep = 1;
  const int t = core::CurrentHistoryStep;
  if (t < 1 || t >= core::kHistorySteps) return false;
  core::HistoryRecord& step = core::HistoryTable[t];
  const core::HistoryRecord& before = core::HistoryTable[t - 1];

  TrialFormula x = MeasuredTrialFormula(step, before);
  const TrialSums sums = SumsOf(ct, x);

  if (core::BaseDataReady.load() == 0) {
    engine::CalculateBaseData();
    core::BaseDataReady.store(1);
  }
  core::ReferenceCorrectionSwitch.store(database::EvaluateSlot(w, 0) != 0 ? 1 : 0);
  double& total = core::FormulaTotal(work);
  total = sums.s1 + sums.a1 > 0.0 ? 100.0 * sums.s1 / (sums.s1 + sums.a1) : 100.0;
  core::AccessTargetData(w, core::kTargetWrite);

  // A share that moves by less than this is no correction: far below the hundredths of a percent
  // that the result file shows.
  constexpr double kUnchangedShare = 1e-6;
  const std::vector<double> start_shares = LayerShares(ct, x.f, x.s, x.add_ids, x.adds);

  // The free copy of an add-only correction is predicted into the step; a correction that is
  // then not stored must not leave the step looking like one.
  const core::AngleSpectra step_spectra = step.TrialSpectra;
  double step_colours[10][4];
  std::copy(&step.ColourValues[0][0], &step.ColourValues[0][0] + 40, &step_colours[0][0]);
  const std::int32_t step_kind = step.TrialKind;

  const int correction = work.CorrectionType;
  if (correction == 0 || correction == 1) {
    const TrialFormula start = x;
    const int append = work.AppendMode;
    const bool add_only = correction == 1 && (append == 0 || append == 2);
    // No add-only solution: nothing is stored, and the caller reports it (an unattended
    // window never waits on a box).
    if (!OptimiseTrial(w, total, add_only, step, x)) {
      if (no_solution != nullptr) *no_solution = true;
      return false;
    }
    RebalanceTrial(ct, t, start, sums, x);
  } else if (correction == 2) {
    UnderTint(w, total, x);
  }

  // A formula that comes back only rescaled (a layer normalised to its total) corrects nothing: it is not
  // stored, so that it is never reported as a correction.
  const std::vector<double> shares = LayerShares(ct, x.f, x.s, x.add_ids, x.adds);
  bool changed = shares.size() != start_shares.size();
  for (std::size_t i = 0; !changed && i < shares.size(); ++i)
    changed = std::abs(shares[i] - start_shares[i]) > kUnchangedShare;
  if (!changed) {
    step.TrialSpectra = step_spectra;
    std::copy(&step_colours[0][0], &step_colours[0][0] + 40, &step.ColourValues[0][0]);
    step.TrialKind = step_kind;
    core::ReferenceCorrectionSwitch.store(0);
    return false;
  }

  const bool stored = StoreCorrectedTrial(w, t, x);
  core::ReferenceCorrectionSwitch.store(0);
  return stored;
}

}  // namespace app
