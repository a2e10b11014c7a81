#include "app/mainwindow/tools/correction_run.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "app/mainwindow/tools/colour_block.h"
#include "app/mainwindow/tools/match_search.h"
#include "app/mainwindow/tools/trial_prediction.h"
#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/history_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/evaluation/formula_evaluation.h"
#include "database/evaluation/trial_residuals.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optimise/correction_entry.h"
#include "engine/optimise/optimizer_entry.h"
#include "engine/optimise/under_tint.h"
#include "engine/recipe/append_corrections.h"
#include "engine/recipe/correction_by_weight_policies.h"
#include "engine/recipe/formula_objectives.h"
#include "engine/recipe/job_fields.h"
#include "engine/recipe/match_grades.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/texture_prediction.h"
#include "instruments/model_traits.h"

namespace app {

namespace {

using core::kFlopSlot0;
using core::kGroupedSlots;
using core::kMetallicSlot0;
using core::kPearlSlot0;
using engine::SlotIds;
using engine::SlotValues;

constexpr int kIterations = 1000;

struct Counts {
  int absorption = 0, metallic = 0, pearl = 0, flop = 0;
};

Counts CountUsed(const SlotIds& ids, int coat, bool by_coat_blocks) {
  const engine::SlotBlocks b = engine::BlocksOfCoatType(coat);
  Counts n;
  for (int i = 0; i < kGroupedSlots; ++i) {
    if (ids[i] == -1 || (by_coat_blocks && !(b.first[i] || b.second[i]))) continue;
    int& c = i < kMetallicSlot0 ? n.absorption : i < kPearlSlot0 ? n.metallic : i < kFlopSlot0 ? n.pearl : n.flop;
    ++c;
  }
  return n;
}

void Optimize(int job, double ratio, const SlotIds& ids, SlotValues& a, const Counts& n, int iterations = kIterations) {
  engine::OptimizeFormula(job, ratio, ids.data(), a.data(), n.absorption, ids.data() + kMetallicSlot0,
                          a.data() + kMetallicSlot0, n.metallic, ids.data() + kPearlSlot0, a.data() + kPearlSlot0,
                          n.pearl, ids.data() + kFlopSlot0, a.data() + kFlopSlot0, n.flop, iterations);
}

// The start of a re-formulation of a two-coat or solid formula, which that optimiser aims at
// the total of its start amounts (at the ratio only when they sum to 0): the trial's formula
// brought to the job's ratio, its fixed colorants held at their amounts. Starting from nothing
// instead would pin the fixed colorants at 0, and a search that cannot improve on its start
// would store an empty formula.
SlotValues ReformulationStart(const SlotValues& old, const std::array<bool, kGroupedSlots>& fixed, double ratio) {
  SlotValues start = old;
  double held = 0.0, free = 0.0;
  for (int i = 0; i < kGroupedSlots; ++i) (fixed[i] ? held : free) += old[i];
  const double total = std::min(ratio != 0.0 ? ratio : 100.0, 100.0);
  if (free <= 0.0 || total <= held) return start;
  for (int i = 0; i < kGroupedSlots; ++i)
    if (!fixed[i]) start[i] = old[i] * (total - held) / free;
  return start;
}

// The match percent of a formula predicted over the white substrate into comparison buffer
// `buffer`, as the damped search compares them.
int ScratchMatch(const core::WorkRecord& w, const core::HistoryRecord& h, int buffer, const SlotIds& ids,
                 const SlotValues& a) {
  engine::SimulateStoredFormulaReflectance(w.CoatType, GroupedFormulaOf(ids, a), h.Slots,
                                           core::PredictionScratch[buffer], core::StdSubstrateSpectraW);
  return engine::GradeColourMatch(engine::kMatchPercentMode, 2, buffer);
}

// The step's prediction of `f` over the work's substrate, computed, with its colour block as the
// window's measured trials have it: by the job's colour difference, or dE*ab with `by_eab`;
// `de` the block's differences.
void PredictStep(const core::WorkRecord& w, const core::GroupedFormula& f, core::HistoryRecord& h, double de[10],
                 bool by_eab) {
  engine::SimulateStoredFormulaReflectance(w.CoatType, f, h.Slots, h.TrialSpectra, w.SubstrateSpectra);
  h.TrialKind = 1;
  if (by_eab)
    ColourBlockAgainstTarget(h.TrialSpectra, w, h.ColourValues);
  else
    FillColourBlock(h.TrialSpectra, w.TargetSpectra, h.ColourValues);
  for (int g = 0; g < 10; ++g) de[g] = h.ColourValues[g][3];
}

// The image bands of a corrected step when the run matches them (or always, where the window
// asks for them), and its texture values when the instrument measures them and the target
// carries some.
void PredictTrialAppearance(const core::WorkRecord& w, core::HistoryRecord& h, bool matched_appearance,
                            bool image_bands) {
  const bool matches_bands = matched_appearance && (core::TextureKind == 1 || core::TextureKind == 2);
  if (!matches_bands && !image_bands) return;
  const engine::GroupedFormula formula = engine::GroupsOf(h.Formula);
  const double* substrate = w.SubstrateSpectra[2].data();
  engine::ImageBandValues bands{};
  engine::PredictImageBands(formula, bands, substrate);
  for (int a = 0; a < engine::kImageAngleCount; ++a)
    for (int b = 0; b < engine::kImageBandCount; ++b) h.ImageStats.Rows[a][3][b] = bands[a][b];
  if (!matches_bands) return;
  if (instruments::TraitsOf(core::CurrentInstrumentModel).texture != instruments::TextureFigures::kFull) return;
  if (w.TextureValues[0] == 0.0f) return;
  core::TextureValues texture{};
  engine::PredictTexture(formula, texture, substrate);
  std::copy(texture.begin(), texture.end(), h.TextureValues);
}

// The image bands of a corrected step when the run matches them (TextureKind 1 or 2) and its
// texture values when it matches texture (2 or 3).
void PredictMatchedAppearance(const core::WorkRecord& w, core::HistoryRecord& h) {
  const int kind = core::TextureKind;
  const engine::GroupedFormula formula = engine::GroupsOf(h.Formula);
  const double* substrate = w.SubstrateSpectra[2].data();
  if (kind == 1 || kind == 2) {
    engine::ImageBandValues bands{};
    engine::PredictImageBands(formula, bands, substrate);
    for (int a = 0; a < engine::kImageAngleCount; ++a)
      for (int b = 0; b < engine::kImageBandCount; ++b) h.ImageStats.Rows[a][3][b] = bands[a][b];
  }
  if (kind == 2 || kind == 3) {
    core::TextureValues texture{};
    engine::PredictTexture(formula, texture, substrate);
    std::copy(texture.begin(), texture.end(), h.TextureValues);
  }
}

}  // namespace

bool RunCorrectionInWindow(int job, const engine::CorrectionPolicy& policy, const CorrectionRunWindow& window,
                           const CorrectionRunRules& rules) {
  if (job < 0 || job >= core::kWorkCount) return false;
  int& t = core::CurrentHistoryStep;
  if (t == 0) t = 1;
  if (t < 1 || t >= core::kHistorySteps) return false;
  core::WorkRecord& w = core::WorkTable[job];
  core::HistoryRecord& cur = core::HistoryTable[t];
  const core::HistoryRecord& prev = core::HistoryTable[t - 1];
  const int coat = w.CoatType;
  const auto& fixed_flags = core::FixFlags(w);

  SlotIds ids{};
  SlotValues amounts{};
  std::array<bool, kGroupedSlots> fixed{};
  // A step not made yet carries the formula of the step it corrects.
  const core::GroupedFormula& shape = cur.TrialKind == 0 ? prev.Formula : cur.Formula;
  for (int i = 0; i < kGroupedSlots; ++i) {
    ids[i] = shape.Ids[i];
    fixed[i] = fixed_flags[i] == 1;
    const bool keep = fixed[i] && rules.fixed_slots_keep_step_amount;
    amounts[i] = ids[i] == -1 ? 0.0 : keep ? cur.Formula.Amounts[i] : prev.Formula.Amounts[i];
  }
  const SlotValues old = amounts;
  Counts n = CountUsed(ids, coat, rules.count_by_coat_blocks);
  const engine::SlotBlocks blocks = engine::BlocksOfCoatType(coat);
  double s1 = 0.0;
  for (int i = 0; i < kGroupedSlots; ++i)
    if (blocks.first[i]) s1 += amounts[i];
  const double ratio = engine::JobRatioPercent(w);
  const double total = ratio != 0.0 ? ratio : s1 != 0.0 ? s1 : 100.0;

  if (core::BaseDataReady.load() == 0) {
    engine::CalculateBaseData();
    core::BaseDataReady.store(1);
  }
  const int evaluation = rules.evaluate_by_self_learning && w.SelfLearning != 1 ? 5 : 0;
  core::ReferenceCorrectionSwitch.store(0);
  if (database::EvaluateSlot(job, evaluation) != 0) {
    if (policy.trial_textures) database::PredictTrialTextures(job, 0);
    core::ReferenceCorrectionSwitch.store(1);
  }

  const double start = engine::WeightBeforeAdding(cur), limit = engine::BatchSize(w);
  // The optimiser's new totals: the batch's and, for the two-layer types, the base coat's.
  double new_total = 0.0, second = 0.0;
  bool second_total = false;
  const int kind = w.AppendMode;
  // The three-coat and candy optimisers aim at the ratio whatever they start from.
  const bool aim_at_ratio = rules.reformulation_aims_at_ratio && core::IsSingleLayerGrouped(coat);
  switch (w.CorrectionType) {
    case engine::kCorrectionRemake: {
      const SlotValues before = amounts;
      if (aim_at_ratio) amounts = ReformulationStart(before, fixed, ratio);
      if (policy.search.steps > 0) {
        // Damped towards the trial's formula until the blend promises no more than the goal
        // that formula's own match sets.
        const int goal = engine::ScaleMatchPercent(ScratchMatch(w, cur, 0, ids, before));
        Optimize(job, ratio, ids, amounts, n, policy.search.iterations);
        const double old_total = std::accumulate(before.begin(), before.end(), 0.0);
        if (t == 1)
          amounts = engine::SearchRemakeDamping(policy, coat, ids, before, amounts, old_total, ratio, goal,
                                                [&](const SlotValues& a) { return ScratchMatch(w, cur, 1, ids, a); });
        break;
      }
      Optimize(job, ratio, ids, amounts, n);
      if (t == 1) engine::BlendFirstRemake(policy, coat, ids, before, fixed, total, amounts);
      break;
    }
    case engine::kCorrectionAppend:
      if ((kind == engine::kUpToLimitWithDump || kind == engine::kScaleUp) && start > limit) {
        if (!rules.quiet_refusals) window.message(policy.volume_wrong);
        return false;
      }
      if (kind == engine::kAppendWithLimit || kind == engine::kUpToLimit) {
        second = engine::BaseFinalWeight(cur);
        if (engine::OptimizeCorrection(job, ratio, ids.data(), amounts.data(), n.absorption,
                                       ids.data() + kMetallicSlot0, amounts.data() + kMetallicSlot0, n.metallic,
                                       ids.data() + kPearlSlot0, amounts.data() + kPearlSlot0, n.pearl,
                                       ids.data() + kFlopSlot0, amounts.data() + kFlopSlot0, n.flop, kIterations,
                                       core::IsSolid(coat) ? 1 : 0, &new_total, &second) == -1) {
          if (!rules.quiet_refusals) window.message(policy.weight_wrong);
          return false;
        }
        second_total = true;
        if (w.WarningMessage == 1) {
          // The warning looks at the corrected formula optimised once more; the run goes on with
          // the corrected formula itself.
          SlotValues check = amounts;
          Optimize(job, ratio, ids, check, n);
          double de[10] = {};
          PredictStep(w, GroupedFormulaOf(ids, check), cur, de, rules.colour_block_by_eab);
          core::FinalDeLevel = engine::FormulaObjective(de, w.TargetSpectra, cur.TrialSpectra);
          if (engine::NeedsInitialChargeWarning(policy, core::FinalDeLevel)) {
            const std::string text = std::string(policy.warning_heading) + "\n" + std::string(policy.warning_text) +
                                     "\n" + engine::FinalDeLevelText(core::FinalDeLevel);
            if (window.warning)
              window.warning(policy.warning_title, text);
            else
              window.message(text);
          }
        }
      } else if (kind == engine::kAppendWithoutLimit || kind == engine::kUpToLimitWithDump) {
        if (aim_at_ratio) amounts = ReformulationStart(old, fixed, ratio);
        Optimize(job, ratio, ids, amounts, n);
      }
      break;
    case engine::kCorrectionCalcInitial: {
      // The first batch's amounts belong to its own colorants: the step takes their ids with
      // them, or an amount would be stored against another colorant where the steps differ.
      const core::HistoryRecord& first = core::HistoryTable[0];
      for (int i = 0; i < kGroupedSlots; ++i) {
        ids[i] = first.Formula.Ids[i];
        amounts[i] = ids[i] == -1 ? 0.0 : std::max(first.Formula.Amounts[i], 0.001);
      }
      n = CountUsed(ids, coat, rules.count_by_coat_blocks);
      engine::UnderTintFormula(job, ratio, ids.data(), amounts.data(), n.absorption, ids.data() + kMetallicSlot0,
                               amounts.data() + kMetallicSlot0, n.metallic, ids.data() + kPearlSlot0,
                               amounts.data() + kPearlSlot0, n.pearl, ids.data() + kFlopSlot0,
                               amounts.data() + kFlopSlot0, n.flop);
      break;
    }
    default:
      if (!rules.store_unknown_kinds) return false;
      break;
  }

  // The weights first: a refused correction leaves the step as it was stored.
  engine::WeightCorrection weights;
  const bool known_kind = kind >= engine::kAppendWithLimit && kind <= engine::kScaleUp;
  const bool append = w.CorrectionType == engine::kCorrectionAppend && (known_kind || !rules.store_unknown_kinds);
  if (append) {
    engine::WeightCorrectionInput in;
    in.append_kind = kind;
    in.ids = ids;
    in.old_percent = old;
    in.new_percent = amounts;
    in.start_weight = start;
    in.new_total = new_total;
    in.batch_limit = limit;
    weights = engine::CorrectionByWeight(policy, in);
    if (weights.status != engine::WeightCorrectionStatus::kDone) {
      window.message(weights.message);
      return false;
    }
  }
  std::copy(ids.begin(), ids.end(), cur.Formula.Ids);
  std::copy(amounts.begin(), amounts.end(), cur.Formula.Amounts);
  if (append) {
    std::copy(weights.additions.begin(), weights.additions.end(), engine::GroupedAdditions(cur));
    engine::FinalWeight(cur) = weights.batch_total;
    engine::OtherMaterialsWeight(cur) = weights.dump_weight;
    engine::WeightBeforeAdding(cur) = weights.start_weight;
    if (second_total) engine::BaseFinalWeight(cur) = second;
  } else if (rules.remake_shares_slot_remainder && w.CorrectionType == engine::kCorrectionRemake &&
             core::IsThreeCoat(coat)) {
    double s2 = 0.0;
    for (int i = 0; i < kGroupedSlots; ++i)
      if (blocks.second[i]) s2 += amounts[i];
    engine::ShareSlotRemainder(s2, cur.Slots.Ids, cur.Slots.Amounts);
  }
  double de[10] = {};
  PredictStep(w, cur.Formula, cur, de, rules.colour_block_by_eab);
  PredictTrialAppearance(w, cur, policy.trial_appearance, rules.predict_image_bands);
  if (rules.appearance_by_texture_kind) PredictMatchedAppearance(w, cur);
  core::AccessHistoryData(job, t, core::kHistoryWrite);
  if (window.redraw) window.redraw();
  // The references were evaluated for the trial before; the stored step is not one of them.
  core::ReferenceCorrectionSwitch.store(0);
  return true;
}

}  // namespace app
