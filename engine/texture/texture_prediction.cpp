/*
 * Turns colorant amounts into predicted texture values. A stored formula or a slot formula is
 * first reduced to a TextureInput of effective effect amounts, tint and substrate level;
 * EffectPart then averages the calibrated textures of the effect colorants by hiding, and Finish
 * applies the correction and derives the sparkle grades last, because they depend on the corrected
 * intensity and area. The flop-control factor sits between EffectPart and Finish and belongs to
 * the two-coat path alone. The current work, the instrument model and the calibration tables are
 * globals in core, so the same formula can give other values after a change of work.
 */
#include "engine/texture/texture_prediction.h"

#include <algorithm>
#include <cmath>

#include "core/data/settings_block.h"
#include "core/data/sparkle_grade.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/reference_correction.h"
#include "engine/texture/appearance_correction.h"
#include "engine/texture/prediction_support.h"
#include "engine/texture/texture_curves.h"
#include "instruments/model_traits.h"

namespace engine {

namespace {

using namespace texture_detail;

constexpr float kTextureFloor = 0.1f;

struct Entry {
  int id;
  double amount;  // effective
};

// In the paired fields index 0 is metallic and 1 is pearl, the same class index that
// core::EffectTables takes.
struct TextureInput {
  Entry effect[2][kGroupCapacity];
  int effect_count[2] = {0, 0};
  double effect_total[2] = {0.0, 0.0};  // M, P
  double tint = 0.0;                    // A
  double reference = 0.0;               // x
};

// Values 0..n-1 of the effect part (steps 3 to 5); the weight sums in `weights`.
void EffectPart(const TextureInput& in, int n, double (&v)[10], double (&weights)[2]) {
  // Both classes together set the level at which a colorant's texture is looked up; its own amount
  // counts only through its hiding weight.
  const double e_total = in.effect_total[0] + in.effect_total[1];
  const double saturation = SaturationAmount();
  double part[2][10] = {};
  weights[0] = weights[1] = 0.0;
  for (int cls = 0; cls < 2; ++cls) {
    // A class whose first slot is empty can have a total but no listed colorant. It is skipped
    // with weight 0 and a zero part.
    if (in.effect_total[cls] == 0.0 || in.effect_count[cls] == 0) continue;
    const int count = in.effect_count[cls];
    double w[kGroupCapacity];
    for (int i = 0; i < count; ++i) {
      w[i] = HidingWeight(cls, in.effect[cls][i].id, in.effect[cls][i].amount, in.effect_total[0]);
      weights[cls] += w[i];
    }
    // A second pass is needed because a colorant's share can be formed only once the weights of
    // the whole class are summed.
    for (int i = 0; i < count; ++i) {
      const int id = in.effect[cls][i].id;
      double at[10], white[10], black[10];
      EffectTextureAt(cls, id, e_total, at, white, black, in.reference, n);
      // The tint from which a metallic begins to lose the difference between its white and black
      // values; an id without calibration begins at 0.
      const double mix_b_tint = ValidColorant(id) ? core::EffectTables[cls].EbConc[id][3] : 0.0;
      // Weights of 0 all round (no hiding data) leave the colorants equal shares.
      const double share_weight = weights[cls] != 0.0 ? w[i] : 1.0;
      const double share_sum = weights[cls] != 0.0 ? weights[cls] : count;
      for (int k = 0; k < n; ++k) {
        double vw = white[k] * EffectTextureTintFactor(id, k, in.tint, e_total, cls, 0);
        double vb = black[k] * EffectTextureTintFactor(id, k, in.tint, e_total, cls, 1);
        // Tint hides the substrate under metallics, so their two values move towards the mean m.
        // With mix_b_tint 2, saturation 10 and tint 6, f is 0.5, and 0.8 over white and 0.4 over
        // black become 0.7 and 0.5. Pearls keep both values as they are.
        if (cls == 0) {
          const double m = (vw + vb) / 2.0;
          if (in.tint > saturation) {
            vw = vb = m;
          } else if (in.tint > mix_b_tint) {
            // Tint is above mix_b_tint and not above saturation here, so the divisor is positive.
            const double f = (in.tint - mix_b_tint) / (saturation - mix_b_tint);
            const double w0 = vw, b0 = vb;
            vw = w0 - (w0 - m) * f;
            vb = b0 - (b0 - m) * f;
          }
        }
        part[cls][k] += AcrossSubstrates(vb, vw, in.reference) * share_weight / share_sum;
      }
    }
  }
  // The case is chosen by the totals, not the weights, so two classes present without any hiding
  // weight get a plain mean instead of a division by 0. With weights 3 and 1, parts of 0.8 and 0.4
  // give 0.7.
  const bool has_m = in.effect_total[0] != 0.0, has_p = in.effect_total[1] != 0.0;
  for (int k = 0; k < n; ++k) {
    if (has_m && has_p) {
      const double ws = weights[0] + weights[1];
      v[k] = ws != 0.0 ? (part[0][k] * weights[0] + part[1][k] * weights[1]) / ws : (part[0][k] + part[1][k]) / 2.0;
    } else if (has_m) {
      v[k] = part[0][k];
    } else if (has_p) {
      v[k] = part[1][k];
    } else {
      v[k] = 0.0;
    }
  }
}

// The flop-control factor of value k of flop-control colorant `id` at the total f, from its
// level panels (the tables over white). 1 where the levels give no ratio.
double FlopTextureRatio(int id, int k, double f) {
  const core::TextureValues* t = core::FfStepTextureW[id];
  // The first panel is the base of the ratios, so r[0] is 1 and a vanishing flop-control total
  // changes nothing.
  const float level0 = t[0][k];
  if (level0 == 0.0f) return 1.0;
  double r[7];
  for (int j = 0; j < 7; ++j) r[j] = static_cast<double>(t[j][k] / level0);
  const double* lv = core::FfStepConc[id];
  if (!(lv[1] > 0.0)) return 1.0;
  // Unused levels at the end are 0. Levels 0, 2, 5, 10, 0, 0, 0 give last = 3. Since lv[1] is
  // above 0, last is at least 1 and lv[last - 1] below exists.
  int last = 6;
  for (int j = 0; j <= 5; ++j)
    if (lv[j] != 0.0 && lv[j + 1] == 0.0) {
      last = j;
      break;
    }
  // Below the first level the ratio climbs from 1: with lv[1] = 2 and r[1] = 1.2, a total of 1
  // gives 1.1.
  if (f < lv[1]) return 1.0 + (r[1] - 1.0) * f / lv[1];
  if (f < lv[last]) {
    for (int j = 1; j < last; ++j)
      if (lv[j] <= f && f < lv[j + 1]) return r[j] + (r[j + 1] - r[j]) * (f - lv[j]) / (lv[j + 1] - lv[j]);
    return 1.0;  // levels that do not increase
  }
  // Past the last level its segment is extended: levels 5 and 10 with ratios 1.2 and 1.3 give 1.34
  // at 12. A falling segment can lead below 0, which the clamp in Finish catches.
  const double span = lv[last] - lv[last - 1];
  return span != 0.0 ? r[last] + (r[last] - r[last - 1]) * (f - lv[last]) / span : r[last];
}

// Absorption is summed over all six positions, gaps included. An effect group lists colorants only
// up to its first gap: ids 4, -1, 7 list one colorant, yet the total contains the amount of 7 too.
TextureInput GroupedInput(const GroupedFormula& formula, const double* reference) {
  TextureInput in;
  const ColorantGroup& absorption = formula.absorption;
  for (int i = 0; i < 6; ++i)
    if (absorption.ids[i] != -1)
      in.tint += EffectiveAmount(core::kAbsorption, absorption.ids[i], absorption.amounts[i]);
  const std::int32_t* ids[2] = {formula.metallic.ids, formula.pearl.ids};
  const double* amounts[2] = {formula.metallic.amounts, formula.pearl.amounts};
  for (int cls = 0; cls < 2; ++cls) {
    bool ended = false;
    for (int i = 0; i < 3; ++i) {
      if (ids[cls][i] == -1) {
        ended = true;  // the colorant loops end at the first empty slot; the total goes on
        continue;
      }
      const double c = EffectiveAmount(cls == 0 ? core::kMetallic : core::kPearl, ids[cls][i], amounts[cls][i]);
      in.effect_total[cls] += c;
      if (!ended) in.effect[cls][in.effect_count[cls]++] = {ids[cls][i], c};
    }
  }
  in.reference = reference[14] == 0.0 ? WhiteLevel() : reference[14];
  return in;
}

// Steps 7 to 9: floor (the slot blend is of floored layers already), correction, sparkle
// grades.
void Finish(double (&v)[10], int n, bool floor, core::TextureValues& values, const GroupedFormula* grouped,
            const LayerGroups* slots, const double* reference) {
  for (int k = 0; k < n; ++k) {
    const float x = static_cast<float>(std::max(v[k], 0.0));
    values[k] = floor && x < kTextureFloor ? kTextureFloor : x;
  }
  // Callers pass either grouped or slots and null for the other, which selects the correction.
  if (ReferenceCorrectionOn()) {
    if (grouped) CorrectTexturePrediction(*grouped, values, reference, n);
    if (slots) CorrectTexturePredictionSlots(*slots, values, reference, n);
  }
  using namespace core;
  // Any grade predicted directly above is replaced, so that the grades agree with the final
  // intensity and area.
  values[kTextureSg15] = core::SparkleGradeFromSiSa(values[kTextureSi15], values[kTextureSa15]);
  values[kTextureSg45] = core::SparkleGradeFromSiSa(values[kTextureSi45], values[kTextureSa45]);
  values[kTextureSg75] = core::SparkleGradeFromSiSa(values[kTextureSi75], values[kTextureSa75]);
}

void PredictGrouped(bool flop_factor, const GroupedFormula& formula, core::TextureValues& values,
                    const double* reference) {
  // Positions from n on are not predicted and keep the zeros the caller put there.
  const int n = TextureValueCount();
  const TextureInput in = GroupedInput(formula, reference);
  const std::int32_t* flop_ids = formula.flop_control.ids;
  const double* flop_amounts = formula.flop_control.amounts;
  double v[10] = {}, weights[2];
  EffectPart(in, n, v, weights);
  if (flop_factor) {
    double f_total = 0.0;
    for (int i = 0; i < 3; ++i)
      if (flop_ids[i] != -1) f_total += EffectiveAmount(core::kFlopControl, flop_ids[i], flop_amounts[i]);
    const double e_total = in.effect_total[0] + in.effect_total[1];
    if (e_total != 0.0 && f_total != 0.0) {
      // q is the mean of the colorants' ratios by their share of the flop-control total, all read
      // at that total. Shares 0.75 and 0.25 with ratio 1.2 and a neutral 1.0 give 1.15.
      double q[10] = {};
      bool contributed = false;
      for (int i = 0; i < 3; ++i) {
        const int id = flop_ids[i];
        if (id == -1) continue;
        const double share = EffectiveAmount(core::kFlopControl, id, flop_amounts[i]) / f_total;
        // A colorant without texture data is neutral for its share.
        const bool data = ValidColorant(id) && core::FfStepTextureW[id][0][0] != 0.0f;
        contributed = contributed || data;
        for (int k = 0; k < n; ++k) q[k] += (data ? FlopTextureRatio(id, k, f_total) : 1.0) * share;
      }
      // Without any calibrated flop-control colorant q is merely the sum of the shares; skipping
      // the product keeps v free of its rounding.
      if (contributed)
        for (int k = 0; k < n; ++k) v[k] *= q[k];
    }
  }
  Finish(v, n, true, values, &formula, nullptr, reference);
}

}  // namespace

int TextureValueCount() { return instruments::IsTriEffect(core::CurrentInstrumentModel) ? 6 : 10; }

void PredictTexture(const GroupedFormula& formula, core::TextureValues& values, const double* reference) {
  values.fill(0.0f);
  // A work index out of range is pulled to the nearest valid one, not rejected.
  const int coat = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)].CoatType;
  if (core::IsSingleLayerGrouped(coat))
    PredictTextureTwoCoat(formula, values, reference);
  else if (core::IsThreeCoat(coat))
    PredictTextureThreeCoat(formula, values, reference);
  else if (core::IsCandy(coat))
    PredictTextureCandy(formula, values, reference);
}

void PredictTextureTwoCoat(const GroupedFormula& formula, core::TextureValues& values, const double* reference) {
  PredictGrouped(true, formula, values, reference);
}

void PredictTextureThreeCoat(const GroupedFormula& formula, core::TextureValues& values, const double* reference) {
  PredictGrouped(false, formula, values, reference);
}

void PredictTextureCandy(const GroupedFormula& formula, core::TextureValues& values, const double* reference) {
  PredictGrouped(false, formula, values, reference);
}

void PredictTextureSlots(const std::int16_t ids[15], const double amounts[15], const std::uint8_t layers[15],
                         const std::uint8_t classes[15], core::TextureValues& values, const double* reference) {
  values.fill(0.0f);
  const int n = TextureValueCount();
  const SlotLists lists = SortSlots(ids, amounts, layers, classes);
  float layer_values[2][10] = {};
  double layer_weight[2] = {0.0, 0.0};
  for (int layer = 0; layer < 2; ++layer) {
    // Fresh input per layer keeps one layer's tint and totals out of the other.
    TextureInput in;
    in.tint = lists.Total(layer, 0);
    for (int cls = 0; cls < 2; ++cls) {
      // Each layer has four consecutive groups with the effect classes at offsets 1 and 2, so
      // pearl in layer 1 is group 6.
      const Group& g = lists.groups[layer * 4 + 1 + cls];
      in.effect_total[cls] = lists.Total(layer, 1 + cls);
      for (int i = 0; i < g.count; ++i) in.effect[cls][in.effect_count[cls]++] = {g.ids[i], g.effective[i]};
    }
    in.reference = reference[14] == 0.0 ? WhiteLevel() : reference[14];
    double v[10] = {}, weights[2];
    EffectPart(in, n, v, weights);
    layer_weight[layer] = weights[0] + weights[1];
    for (int k = 0; k < n; ++k) {
      const float x = static_cast<float>(std::max(v[k], 0.0));
      // Flooring before the blend is what allows the call of Finish below to leave its own floor
      // off.
      layer_values[layer][k] = x < kTextureFloor ? kTextureFloor : x;
    }
  }
  const float w0 = static_cast<float>(layer_weight[0]), w1 = static_cast<float>(layer_weight[1]);
  // The test for 0 uses the sum after narrowing to float, so a sum too small for single precision
  // also counts as no weight and gives the floor.
  const float ws = static_cast<float>(layer_weight[0] + layer_weight[1]);
  double blended[10] = {};
  for (int k = 0; k < n; ++k)
    blended[k] = ws != 0.0f ? (w0 * layer_values[0][k] + w1 * layer_values[1][k]) / ws : kTextureFloor;

  // The correction weighs the references by the slots' own amounts.
  const LayerGroups groups = lists.Groups();
  Finish(blended, n, false, values, nullptr, &groups, reference);
}

}  // namespace engine
