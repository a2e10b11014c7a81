/*
 * Predicts image bands by running each layer's colorants through one pipeline, LayerPipeline,
 * which two front ends feed. PredictGrouped fills a LayerInput from a stored formula by the slot
 * ranges of a GroupedLayout, then applies the floor or the candy top coat. PredictImageBandsSlots
 * runs the pipeline for the base layer, simulates that layer's reflectance to get the reference
 * for the top layer, and adds the two results. The reference correction comes last in both, on the
 * finished bands. Work, instrument model and measuring conditions are read from global state, so
 * they must be set before a call.
 */
#include "engine/texture/image_band_prediction.h"

#include <algorithm>
#include <cmath>

#include "core/colour/flop_match_score.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/conditioned_readings.h"
#include "engine/optics/models/slot_models.h"
#include "engine/optics/reference_correction.h"
#include "engine/texture/appearance_correction.h"
#include "engine/texture/image_band_curves.h"
#include "engine/texture/prediction_support.h"

namespace engine {

namespace {

using namespace texture_detail;

using Bands = double[kImageAngleCount][kImageBandCount];

struct EffectEntry {
  int id;
  double abscissa;  // the amount on the calibration curve and in the metallic share
};
struct FlopEntry {
  int id;
  double share;  // the amount that makes the colorant's share of the flop-control total
};

// One layer as the pipeline sees it.
struct LayerInput {
  EffectEntry effect[2][kGroupCapacity];  // [0] metallic, [1] pearl, in loop order
  int effect_count[2] = {0, 0};
  FlopEntry flop[kGroupCapacity];
  int flop_count = 0;
  double tint = 0.0;                // A
  double effect_total[2] = {0, 0};  // Cm, Cp
  double flop_total = 0.0;          // Cf
  double reference = 0.0;           // x
};

// Image tables of a flop-control colorant's seven levels at image angle 0 or 1 (the
// tables over white; the levels carry no substrate distinction).
const core::BandTable* FlopBands(int id, int angle) {
  return angle == 0 ? core::FfStepBands1W[id] : core::FfStepBands2W[id];
}

// The first number of the first level's table serves as the mark that image data exist. The id and
// angle tests must stand before it, since they guard the table index.
bool FlopHasImageData(int id, int angle) {
  return ValidColorant(id) && (angle == 0 || angle == 1) && FlopBands(id, angle)[0][0][0] != 0.0f;
}

// The ratio by which flop-control colorant `id` changes band b of image angle `angle` at
// the flop-control total cf, by its level panels. 1 where its levels give no ratio.
double FlopRatio(int id, int angle, int band, double cf) {
  const core::BandTable* t = FlopBands(id, angle);
  const float level0 = t[0][3][band];
  if (level0 == 0.0f) return 1.0;
  double r[7];
  for (int k = 0; k < 7; ++k) r[k] = static_cast<double>(t[k][3][band] / level0);
  const double* l = core::FfStepConc[id];
  if (!(l[1] > 0.0)) return 1.0;
  // The last level in use is the one before the first zero that follows a nonzero amount: 0, 5,
  // 10, 20, 0, 0, 0 gives top = 3. Without such a zero it is the seventh level.
  int top = 6;
  for (int k = 0; k <= 5; ++k)
    if (l[k] != 0.0 && l[k + 1] == 0.0) {
      top = k;
      break;
    }
  // Starts from a ratio of 1 at a total of 0, so a trace of flop control changes the band only a
  // little.
  if (cf < l[1]) return (r[1] - 1.0) * cf / l[1] + 1.0;
  if (cf < l[top]) {
    for (int k = 1; k < top; ++k)
      if (l[k] <= cf && cf < l[k + 1]) return (r[k + 1] - r[k]) * (cf - l[k]) / (l[k + 1] - l[k]) + r[k];
    return 1.0;  // levels that do not increase
  }
  // Beyond the last level the final segment is extended without a limit: ratios 0.8 at 10 and 0.7
  // at 20 give 0.65 at 25.
  const double span = l[top] - l[top - 1];
  return span != 0.0 ? (r[top] - r[top - 1]) * (cf - l[top]) / span + r[top] : r[top];
}

// Averages each class's colorants by hiding weight, merges metallic and pearl, then multiplies by
// the flop-control factor. Only the angles that ExistingImageAngles reports are written to `out`;
// the rest stays unset, so callers must read no further than that.
void LayerPipeline(const LayerInput& in, Bands& out) {
  const int angles = ExistingImageAngles();
  const double e_total = in.effect_total[0] + in.effect_total[1];
  const double saturation = SaturationAmount();
  double sums[2][kImageAngleCount][kImageBandCount] = {};
  double weight_sums[2] = {0.0, 0.0};
  for (int cls = 0; cls < 2; ++cls) {
    if (in.effect_total[cls] == 0.0) continue;
    const int n = in.effect_count[cls];
    if (n == 0) continue;
    double w[kGroupCapacity];
    for (int i = 0; i < n; ++i) {
      // The weight takes the colorant's own amount, whereas the band curves below are read at the
      // layer's whole effect total.
      w[i] = HidingWeight(cls, in.effect[cls][i].id, in.effect[cls][i].abscissa, in.effect_total[0]);
      weight_sums[cls] += w[i];
    }
    for (int i = 0; i < n; ++i) {
      const int id = in.effect[cls][i].id;
      // Weights of 0 all round (no hiding data) leave the colorants equal shares.
      const double share_weight = weight_sums[cls] != 0.0 ? w[i] : 1.0;
      const double share_sum = weight_sums[cls] != 0.0 ? weight_sums[cls] : n;
      const double mix_b_tint = ValidColorant(id) ? core::EffectTables[cls].EbConc[id][3] : 0.0;
      for (int a = 0; a < angles; ++a) {
        double at[7], white[7], black[7];
        EffectImageBandsAt(cls, 3, a, id, e_total, in.reference, at, white, black);
        for (int b = 0; b < kImageBandCount; ++b) {
          // The tint factor differs between black and white, so it is applied to both ends before
          // the value is placed between them.
          double vb = black[b] * EffectTintFactor(id, b, a, in.tint, e_total, cls, 0, 0);
          double vw = white[b] * EffectTintFactor(id, b, a, in.tint, e_total, cls, 1, 0);
          // Strong tint makes a metallic layer's bands independent of the substrate: both ends
          // move to their mean. Halfway between the mix tint and saturation, 2 and 6 become 3 and
          // 5; above saturation both are 4.
          if (cls == 0) {
            const double m = (vb + vw) / 2.0;
            if (in.tint > saturation) {
              vb = vw = m;
            } else if (in.tint > mix_b_tint) {
              // The divisor is positive here, because the tint lies above mix_b_tint and not above
              // saturation.
              const double f = (in.tint - mix_b_tint) / (saturation - mix_b_tint);
              const double b0 = vb, w0 = vw;
              vb = b0 - (b0 - m) * f;
              vw = w0 - (w0 - m) * f;
            }
          }
          const double v = AcrossSubstrates(vb, vw, in.reference);
          sums[cls][a][b] += v * share_weight / share_sum;
        }
      }
    }
  }
  const bool has_m = in.effect_total[0] != 0.0, has_p = in.effect_total[1] != 0.0;
  double factor[kImageAngleCount][kImageBandCount] = {};
  if (e_total == 0.0 || in.flop_total == 0.0) {
    for (auto& row : factor) std::fill(std::begin(row), std::end(row), 1.0);
  } else {
    bool any_data[kImageAngleCount] = {false, false, false};
    for (int i = 0; i < in.flop_count; ++i) {
      const int id = in.flop[i].id;
      const double share = in.flop[i].share / in.flop_total;
      for (int a = 0; a < std::min(angles, 2); ++a) {
        const bool data = FlopHasImageData(id, a);
        any_data[a] = any_data[a] || data;
        // A share-weighted mean in which a colorant without data counts as 1: a share of 0.75 at
        // ratio 0.8 and 0.25 without data give 0.6 + 0.25 = 0.85.
        for (int b = 0; b < kImageBandCount; ++b)
          factor[a][b] += (data ? FlopRatio(id, a, b, in.flop_total) : 1.0) * share;
      }
    }
    // Angles where no colorant had data are set to exactly 1, among them angle 2, which the loop
    // above does not reach and which would otherwise keep factor 0.
    for (int a = 0; a < kImageAngleCount; ++a)
      if (!any_data[a]) std::fill(std::begin(factor[a]), std::end(factor[a]), 1.0);
  }
  for (int a = 0; a < angles; ++a)
    for (int b = 0; b < kImageBandCount; ++b) {
      double value = 0.0;
      if (has_m && has_p) {
        // The class sums are already averages, so each is multiplied by its class weight again
        // before merging. Without hiding weights the two classes count equally.
        const double ws = weight_sums[0] + weight_sums[1];
        value = ws != 0.0 ? (sums[0][a][b] * weight_sums[0] + sums[1][a][b] * weight_sums[1]) / ws
                          : (sums[0][a][b] + sums[1][a][b]) / 2.0;
      } else if (has_m) {
        value = sums[0][a][b];
      } else if (has_p) {
        value = sums[1][a][b];
      }
      out[a][b] = value * factor[a][b];
    }
}

struct GroupedLayout {
  int tint_to;             // absorption slots [0, tint_to) make A
  int flop_from, flop_to;  // flop-control slots [from, to) make Cf
  int factor_from;         // the factor's loop starts at this flop-control slot
  bool floor;
  bool candy;
};
// The two-coat layout takes the whole formula as one layer. The three-coat one leaves out
// absorption slots 4 and 5 and flop-control slot 0; the candy one keeps absorption slots 4 and 5
// and flop-control slot 2 out of the totals, because PredictGrouped counts them as the top coat.
constexpr GroupedLayout kTwoCoat{6, 0, 3, 0, true, false};
constexpr GroupedLayout kThreeCoat{4, 1, 3, 1, false, false};
constexpr GroupedLayout kCandy{4, 0, 2, 0, false, true};

// Turns the slots into a LayerInput, runs the pipeline and finishes the bands by layout. The id -1
// marks an empty slot.
void PredictGrouped(const GroupedLayout& layout, const GroupedFormula& formula, ImageBandValues& bands,
                    const double* substrate) {
  const int angles = ExistingImageAngles();
  const std::int32_t* abs_ids = formula.absorption.ids;
  const double* abs_amounts = formula.absorption.amounts;
  const std::int32_t* flop_ids = formula.flop_control.ids;
  const double* flop_amounts = formula.flop_control.amounts;
  LayerInput in;
  for (int i = 0; i < layout.tint_to; ++i)
    if (abs_ids[i] != -1) in.tint += EffectiveAmount(core::kAbsorption, abs_ids[i], abs_amounts[i]);
  const std::int32_t* effect_ids[2] = {formula.metallic.ids, formula.pearl.ids};
  const double* effect_amounts[2] = {formula.metallic.amounts, formula.pearl.amounts};
  for (int cls = 0; cls < 2; ++cls) {
    const int category = cls == 0 ? core::kMetallic : core::kPearl;
    bool ended = false;
    for (int i = 0; i < 3; ++i) {
      if (effect_ids[cls][i] == -1) {
        ended = true;  // the colorant loops end here; the totals go on
        continue;
      }
      const double c = EffectiveAmount(category, effect_ids[cls][i], effect_amounts[cls][i]);
      in.effect_total[cls] += c;
      // A colorant behind an empty slot still raises the class total, and with it the amount at
      // which the curves are read, but gets no bands of its own.
      if (!ended) in.effect[cls][in.effect_count[cls]++] = {effect_ids[cls][i], c};
    }
  }
  for (int i = layout.flop_from; i < layout.flop_to; ++i)
    if (flop_ids[i] != -1) in.flop_total += EffectiveAmount(core::kFlopControl, flop_ids[i], flop_amounts[i]);
  for (int i = layout.factor_from; i < 3 && flop_ids[i] != -1; ++i)
    in.flop[in.flop_count++] = {flop_ids[i], EffectiveAmount(core::kFlopControl, flop_ids[i], flop_amounts[i])};
  in.reference = substrate[14] == 0.0 ? WhiteLevel() : substrate[14];

  Bands v;
  LayerPipeline(in, v);
  for (int a = 0; a < angles; ++a)
    for (int b = 0; b < kImageBandCount; ++b) {
      double value = v[a][b];
      // Lifts angle 2 as well, whose bands come out of the pipeline as 0.
      if (layout.floor && value < 0.2) value = 0.2;
      bands[a][b] = static_cast<float>(value);
    }
  if (layout.candy) {
    double top = 0.0;
    for (int i = 4; i < 6; ++i)
      if (abs_ids[i] != -1) top += EffectiveAmount(core::kAbsorption, abs_ids[i], abs_amounts[i]);
    if (flop_ids[2] != -1) top += EffectiveAmount(core::kFlopControl, flop_ids[2], flop_amounts[2]);
    // Even a thin top coat dampens strongly: an amount of 1 gives 0.01^0.12 = 0.58 and keeps 0.42
    // of each band, while 0 keeps them whole. The clamp to 0 is needed because a negative base
    // with this exponent would give NaN.
    const double p = std::pow(std::max(top, 0.0) / 100.0, 0.12);
    // A top coat beyond 100 % hides completely; it cannot turn the bands negative.
    const float keep = std::max(static_cast<float>(1.0 - p), 0.0f);
    for (auto& row : bands)
      for (float& x : row) x = keep * x;
  }
  if (ReferenceCorrectionOn()) CorrectImageBandPrediction(formula, bands, substrate);
}

// Reads 31 values from `curve` and scales Y from percent to a fraction, under the current
// illuminant and observer.
double LuminanceOf(const double* curve) {
  core::ColourTriple xyz;
  core::SpectrumToXYZ({curve, 31}, xyz, core::kIlluminantCurrent, core::kObserverCurrent);
  return xyz[1] / 100.0;
}

// The slot formula of one layer's lists alone, every slot on layer 0.
void LayerFormula(const SlotLists& lists, int layer, std::int16_t (&ids)[15], double (&amounts)[15],
                  std::uint8_t (&layers)[15], std::uint8_t (&classes)[15]) {
  int n = 0;
  // Slots not filled below must carry id -1, since the caller reuses the same arrays for both
  // layers.
  for (int i = 0; i < 15; ++i) ids[i] = -1, amounts[i] = 0.0, layers[i] = 0, classes[i] = 0;
  for (int cls = 0; cls < 4; ++cls) {
    const Group& g = lists.groups[layer * 4 + cls];
    for (int i = 0; i < g.count && n < 15; ++i, ++n) {
      ids[n] = static_cast<std::int16_t>(g.ids[i]);
      amounts[n] = g.amounts[i];
      classes[n] = static_cast<std::uint8_t>(cls);
    }
  }
}

// Groups lie four to a layer, in the order absorption, metallic, pearl, flop control. Amounts are
// taken as SortSlots left them, with no EffectiveAmount call as in PredictGrouped.
LayerInput SlotLayerInput(const SlotLists& lists, int layer, double reference) {
  LayerInput in;
  in.tint = lists.Total(layer, 0);
  for (int cls = 0; cls < 2; ++cls) {
    const Group& g = lists.groups[layer * 4 + 1 + cls];
    in.effect_total[cls] = lists.Total(layer, 1 + cls);
    for (int i = 0; i < g.count; ++i) in.effect[cls][in.effect_count[cls]++] = {g.ids[i], g.amounts[i]};
  }
  const Group& f = lists.groups[layer * 4 + 3];
  in.flop_total = lists.Total(layer, 3);
  for (int i = 0; i < f.count; ++i) in.flop[in.flop_count++] = {f.ids[i], f.amounts[i]};
  in.reference = reference;
  return in;
}

}  // namespace

// The work index is clamped, so an out-of-range CurrentWork picks the first or last work instead
// of reading outside the table.
void PredictImageBands(const GroupedFormula& formula, ImageBandValues& bands, const double* substrate) {
  const int coat = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)].CoatType;
  if (core::IsSingleLayerGrouped(coat))
    PredictImageBandsTwoCoat(formula, bands, substrate);
  else if (core::IsThreeCoat(coat))
    PredictImageBandsThreeCoat(formula, bands, substrate);
  else if (core::IsCandy(coat))
    PredictImageBandsCandy(formula, bands, substrate);
}

void PredictImageBandsTwoCoat(const GroupedFormula& formula, ImageBandValues& bands, const double* substrate) {
  PredictGrouped(kTwoCoat, formula, bands, substrate);
}

void PredictImageBandsThreeCoat(const GroupedFormula& formula, ImageBandValues& bands, const double* substrate) {
  PredictGrouped(kThreeCoat, formula, bands, substrate);
}

void PredictImageBandsCandy(const GroupedFormula& formula, ImageBandValues& bands, const double* substrate) {
  PredictGrouped(kCandy, formula, bands, substrate);
}

// The base must be finished before the top, because the top layer's reference x1 is the luminance
// of the simulated base. `substrate` must hold 31 values, as LuminanceOf reads the full curve.
void PredictImageBandsSlots(const std::int16_t ids[15], const double amounts[15], const std::uint8_t layers[15],
                            const std::uint8_t classes[15], ImageBandValues& bands, const double* substrate) {
  const SlotLists lists = SortSlots(ids, amounts, layers, classes);
  const int model = std::clamp(core::CurrentInstrumentModel, 0, core::kFlopAngleModels - 1);
  const int g45 = std::clamp(core::FlopAngleIndexTable[model][2], 0, 9);
  const double yw45 = LuminanceOf(ConditionedStdSubstrateSpectraW()[g45].data());
  const double yb45 = LuminanceOf(ConditionedStdSubstrateSpectraB()[g45].data());
  const double x0 = substrate[14] != 0.0 ? LuminanceOf(substrate) : yw45;

  Bands base, top;
  LayerPipeline(SlotLayerInput(lists, 0, x0), base);

  std::int16_t f_ids[15];
  double f_amounts[15];
  std::uint8_t f_layers[15], f_classes[15];
  LayerFormula(lists, 0, f_ids, f_amounts, f_layers, f_classes);
  core::AngleSpectra ground{};
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands_n = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  // The one substrate curve is repeated for each geometry; entries beyond the measured geometries
  // and bands stay 0.
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands_n; ++b) ground[g][b] = substrate[b];
  core::AngleSpectra base_layer{};
  SimulateSlotsReflectance(f_ids, f_amounts, f_layers, f_classes, base_layer, ground);
  const double x1 = LuminanceOf(base_layer[g45].data());

  // Stays 1 for a top layer without effect colorants. Its own bands are then 0, so the result is
  // the base layer's bands alone.
  double contrast = 1.0;
  if (lists.Total(1, 1) + lists.Total(1, 2) != 0.0) {
    LayerFormula(lists, 1, f_ids, f_amounts, f_layers, f_classes);
    core::AngleSpectra over_white{}, over_black{};
    SimulateSlotsReflectance(f_ids, f_amounts, f_layers, f_classes, over_white, ConditionedStdSubstrateSpectraW());
    SimulateSlotsReflectance(f_ids, f_amounts, f_layers, f_classes, over_black, ConditionedStdSubstrateSpectraB());
    const double span = yw45 - yb45;
    // Substrates of equal luminance cannot tell how much shows through: all of it.
    if (span != 0.0) contrast = (LuminanceOf(over_white[g45].data()) - LuminanceOf(over_black[g45].data())) / span;
    // Noise in the simulation could make the difference negative, and std::pow would then return
    // NaN for the exponent 1.8.
    contrast = std::max(contrast, 0.0);
  }
  LayerPipeline(SlotLayerInput(lists, 1, x1), top);
  // The power lets the base fade faster than the contrast: 0.5 gives 0.29, so base 10 and top 4
  // make about 6.9.
  const double through = std::pow(contrast, 1.8);
  const int angles = ExistingImageAngles();
  for (int a = 0; a < angles; ++a)
    for (int b = 0; b < kImageBandCount; ++b) bands[a][b] = static_cast<float>(through * base[a][b] + top[a][b]);

  // Runs on the sum of both layers, so the references are compared with the formula's final bands
  // and not with one layer's share.
  if (ReferenceCorrectionOn())
    CorrectImageBandPredictionSlots(lists.Groups(), bands, substrate, kReferenceDataImageBands);
}

}  // namespace engine
