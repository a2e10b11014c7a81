/*
 * Corrects one step of a touch job by its correction type and works out what has to be added to
 * the cans. CorrectStepByType drives it: it runs the search hooks on copies, passes the result
 * through FitRemake or NormaliseAdditives, fills the additions for two of the append kinds, and
 * then writes everything back together. Colorant and additive amounts are percentages, and the
 * fitting steps aim at layers whose colorants and additives add up to 100. Additions and volumes
 * are in grams.
 */
#include "engine/recipe/touch_correction.h"

#include <algorithm>
#include <cmath>

#include "core/data/tables/coat_layout.h"
#include "core/data/tables/local_text.h"

namespace engine {

namespace {

bool IsSlotJob(int coat_type) { return core::IsWorkSlotCoatType(coat_type); }

// loaded x p + optimised x (1 - p) for every used colorant of a layer.
void Blend(const LayerPlan& plan, int layer, const StepFormula& loaded, StepFormula& f, double p, double flop_p) {
  // Entries are found in f but read at the same index in `loaded`, so both formulas must keep a
  // colorant in the same position. With p = 0.35, loaded 40 and optimised 50 give 14 + 32.5 =
  // 46.5.
  plan.ForEachColorantEntry(f, layer, [&](int e, int category) {
    const double weight = category == 3 ? flop_p : p;
    plan.Amount(f, e) = plan.Amount(loaded, e) * weight + plan.Amount(f, e) * (1 - weight);
  });
}

// The layer's additives from their loaded amounts, filling 100 - colorants.
void Refill(const LayerPlan& plan, int layer, const StepFormula& loaded, StepFormula& f, double colorants) {
  // The proportions come from `loaded`, not from f. Loaded additives of 10 and 30 with 80 of
  // colorants leave 20 to fill, giving 5 and 15. With no loaded additives, or colorants at 100 or
  // more, f keeps the additives it has.
  const double loaded_total = plan.AdditiveTotal(loaded, layer);
  const double rest = 100.0 - colorants;
  if (!(loaded_total > 0 && rest > 0)) return;
  const core::CoatRange range = core::CoatLayoutOf(plan.coat_type()).layer[layer].additives;
  for (int i = range.from; i < range.to; ++i)
    if (f.additive_ids[i] != -1) f.additives[i] = static_cast<float>(loaded.additives[i] * rest / loaded_total);
}

void ScaleTo(const LayerPlan& plan, int layer, StepFormula& f, double total) {
  const double now = plan.ColorantTotal(f, layer);
  // A layer without colorants cannot be scaled to a total; the test also prevents a division by
  // zero.
  if (now != 0) plan.ScaleColorants(f, layer, total / now);
}

void CapAt100(const LayerPlan& plan, int layer, StepFormula& f) {
  const double now = plan.ColorantTotal(f, layer);
  if (now > 100) plan.ScaleColorants(f, layer, 100.0 / now);
}

}  // namespace

double DifferenceScale(double m) {
  static constexpr double kSteps[] = {2, 5, 10, 20, 50, 100, 200};
  // The steps must stay in ascending order, since the first one not below m is returned: 7 gives
  // 10.
  for (const double step : kSteps)
    if (m <= step) return step;
  return 200;
}

bool TonerAddOnRuns(bool automatic, bool solid, double mean_before, double mean_after) {
  // A zero mean before is refused here because it is the divisor below. Going from 1.0 to 0.6
  // keeps a ratio of 0.6, so a solid runs the add-on (0.6 > 0.4) and other types do not (0.6 is
  // not above 0.8).
  if (!automatic || mean_before == 0) return false;
  return mean_after > (solid ? 0.4 : 0.8) && mean_after / mean_before > 0.5;
}

const char* CorrectionMessage(CorrectionStatus status, int language) {
  static constexpr core::LocalText kWeightSettingWrong{
      "Weight Setting is Wrong!", "目標量を増やしてから、計算してください。", "Tang so tien muc tieu va tinh toan."};
  switch (status) {
    case CorrectionStatus::kDone:
      return "";
    case CorrectionStatus::kWeightSettingWrong:
      return kWeightSettingWrong.For(language).data();
    case CorrectionStatus::kWeightSettingWrongEnglish:
      return "Weight Setting is Wrong!";
    case CorrectionStatus::kTargetBelowCurrent:
      return "Weight Setting is Wrong. Target Volume is Larger than Current Volume.";
  }
  return "";
}

void FitRemake(const LayerPlan& plan, JobScreen screen, bool first_step, const StepFormula& loaded, StepFormula& f) {
  const int type = plan.coat_type();
  if (IsSlotJob(type)) {
    for (int layer = 0; layer < 2; ++layer) {
      // Slot layers are blended and capped but not scaled back to their loaded total, unlike the
      // grouped forms below.
      if (first_step) Blend(plan, layer, loaded, f, 0.35, 0.35);
      // The refill counts the layer before its cap, so an over-full layer keeps its additives.
      const double before_cap = plan.ColorantTotal(f, layer);
      CapAt100(plan, layer, f);
      Refill(plan, layer, loaded, f, before_cap);
    }
    return;
  }
  if (screen == JobScreen::kScreenThree && type >= 0 && type <= 3) {
    const bool solid = type == 3;
    const double loaded_total = plan.ColorantTotal(loaded, 0);
    if (first_step) Blend(plan, 0, loaded, f, solid ? 0.2 : 0.35, solid ? 0.2 : 0.6);
    if (plan.ColorantTotal(f, 0) != 0) {
      // The blend can shift the layer's total, so it is brought back: a loaded 80 against a
      // blended 100 scales each colorant by 0.8, and the refill then gets the remaining 20.
      ScaleTo(plan, 0, f, loaded_total);
    } else if (solid) {
      // A solid left with no colorant total has nothing to scale, so its entries are cleared and
      // the first flop-control position takes the whole loaded total.
      plan.ForEachColorantEntry(f, 0, [&](int e, int) { plan.Amount(f, e) = 0; });
      f.grouped.Amounts[core::kFlopSlot0] = loaded_total;
    }
    Refill(plan, 0, loaded, f, plan.ColorantTotal(f, 0));
    return;
  }
  if (screen == JobScreen::kWorkScreen && type >= 4 && type <= 7) {
    if (first_step) {
      Blend(plan, 0, loaded, f, 0.35, 0.35);
      Blend(plan, 1, loaded, f, 0.35, 0.35);
    }
    // The base layer returns to its loaded colorant total, while the top layer keeps its new total
    // unless that exceeds 100. The refill comes last because it needs the final totals.
    ScaleTo(plan, 0, f, plan.ColorantTotal(loaded, 0));
    CapAt100(plan, 1, f);
    for (int layer = 0; layer < 2; ++layer) Refill(plan, layer, loaded, f, plan.ColorantTotal(f, layer));
  }
}

void NormaliseAdditives(const LayerPlan& plan, StepFormula& f) {
  for (int layer = 0; layer < plan.layers(); ++layer) {
    const double additives = plan.AdditiveTotal(f, layer);
    const double rest = 100.0 - plan.ColorantTotal(f, layer);
    if (!(additives > 0 && rest > 0)) continue;
    // Unlike Refill, this keeps the proportions the additives have now. Colorants of 85 with
    // additives of 30 give a factor of 0.5, so the additives end at 15.
    const float factor = static_cast<float>(rest / additives);
    plan.ForEachAdditive(f, layer, [&](float& a) { a *= factor; });
  }
}

void SimpleScaleUp(const LayerPlan& plan, JobScreen screen, const StepFormula& stored, double target_volume,
                   double base_target_volume, StepAdditions& additions, StepVolumes& volumes) {
  const bool per_layer = screen == JobScreen::kWorkScreen && plan.layers() == 2;
  for (int layer = 0; layer < plan.layers(); ++layer) {
    const bool base = per_layer && layer == 0;
    const double S = base ? volumes.base_start_weight : volumes.start_weight;
    const double V = base ? base_target_volume : target_volume;
    // With 200 g in the can and a target of 500 g the span is 300 g, so a colorant at 10 percent
    // gets 30 g. The caller must ensure that V is not below S, or the additions turn negative.
    const double span = V - S;
    plan.ForEachColorantEntry(stored, layer, [&](int e, int) {
      (plan.slots() ? additions.slots[e] : additions.grouped[e]) = plan.Amount(stored, e) / 100.0 * span;
    });
    const core::CoatRange range = core::CoatLayoutOf(plan.coat_type()).layer[layer].additives;
    for (int i = range.from; i < range.to; ++i)
      if (stored.additive_ids[i] != -1) additions.additives[i] = static_cast<float>(stored.additives[i] / 100.0 * span);
    // With one can the first layer's pass has already totalled all layers and written the rest, so
    // later layers stop here. If the listed entries make up 95 percent, a span of 300 g leaves a
    // rest of 15 g.
    if (!per_layer && layer > 0) continue;
    // One can: its rest covers every layer; two cans: each layer its own.
    double T = 0;
    for (int l = per_layer ? layer : 0; l < (per_layer ? layer + 1 : plan.layers()); ++l)
      T += plan.ColorantTotal(stored, l) + plan.AdditiveTotal(stored, l);
    (base ? volumes.base_rest_addition : volumes.rest_addition) = (1 - T / 100.0) * span;
    (base ? volumes.base_current_volume : volumes.current_volume) = V;
  }
}

CorrectionStatus CorrectStepByType(const CorrectionRequest& r, const CorrectionHooks& hooks, StepFormula& working,
                                   StepAdditions& additions, StepVolumes& volumes) {
  const LayerPlan plan(r.coat_type);
  const bool work_screen = r.screen == JobScreen::kWorkScreen;
  // Everything is computed on copies and written back only when the correction completes.
  StepFormula f = working;
  StepVolumes v = volumes;
  StepAdditions a = additions;
  // A can exactly at its target is not over it. The base can counts only on the work screen.
  const auto over_target = [&] {
    return v.start_weight > r.target_volume || (work_screen && v.base_start_weight > r.base_target_volume);
  };
  switch (r.mode) {
    case CorrectionMode::kRemake:
      hooks.optimise(f, 10);
      if (r.loaded) FitRemake(plan, r.screen, r.step == 0, *r.loaded, f);
      break;
    case CorrectionMode::kAppend:
      switch (static_cast<AppendKind>(r.append_kind)) {
        case AppendKind::kWithLimit:
        case AppendKind::kUpToLimit:
          // The search may already have altered f and v when it reports -1; returning here drops
          // those copies.
          if (hooks.correct(f, v) == -1)
            return r.append_kind == 0 ? CorrectionStatus::kWeightSettingWrong
                                      : CorrectionStatus::kWeightSettingWrongEnglish;
          NormaliseAdditives(plan, f);
          if (r.initial_charge_check && hooks.initial_charge) hooks.initial_charge(f);
          break;
        case AppendKind::kWithoutLimit:
          hooks.optimise(f, 10);
          NormaliseAdditives(plan, f);
          break;
        case AppendKind::kUpToLimitWithDump:
          if (over_target()) return CorrectionStatus::kTargetBelowCurrent;
          // The dump re-optimises with the grouped search alone, which leaves a slot formula as
          // it is: only its additives are normalised.
          if (!IsSlotJob(r.coat_type)) hooks.optimise(f, work_screen ? 1000 : 10);
          NormaliseAdditives(plan, f);
          break;
        case AppendKind::kSimpleScaleUp:
          if (over_target()) return CorrectionStatus::kTargetBelowCurrent;
          break;
      }
      break;
    case CorrectionMode::kInitialFormula:
      if (r.step_zero) {
        f.grouped = r.step_zero->grouped;
        // Listed colorants are raised to at least 0.001, so none enters under_tint at zero or
        // below; negative additives become 0. Only the grouped form is taken from step zero, and
        // the slots stay as they were in `working`.
        for (int i = 0; i < core::kGroupedSlots; ++i)
          if (f.grouped.Ids[i] != -1 && f.grouped.Amounts[i] < 0.001) f.grouped.Amounts[i] = 0.001;
        for (int i = 0; i < core::kExtraMaterials; ++i) {
          f.additive_ids[i] = r.step_zero->additive_ids[i];
          f.additives[i] = std::max(r.step_zero->additives[i], 0.0f);
        }
      }
      hooks.under_tint(f);
      break;
    case CorrectionMode::kNone:
      break;
  }
  // This runs after the switch because the additions depend on the corrected formula. The other
  // append kinds, and an append with limit that has no previous step, leave the additions as they
  // came in.
  if (r.mode == CorrectionMode::kAppend) {
    if (r.append_kind == static_cast<int>(AppendKind::kWithLimit) && r.previous) {
      hooks.batch_additions(f, *r.previous, a, v);
    } else if (r.append_kind == static_cast<int>(AppendKind::kSimpleScaleUp))
      SimpleScaleUp(plan, r.screen, f, r.target_volume, r.base_target_volume, a, v);
  }
  working = f;
  volumes = v;
  additions = a;
  return CorrectionStatus::kDone;
}

}  // namespace engine
