/*
 * Predicts a base layer and a top layer over it by running a one-layer model twice. The slots are
 * sorted into eight groups in a work area of the thread, the base is predicted over the chosen
 * substrate, and its result is copied into `work`, where the top layer's run finds its background.
 * That copy has to come between the two runs. The reference correction comes last and sees the
 * amounts as formulated. Grouped formulas of layered coat types are first laid into slots and then
 * take the same path.
 */
#include "engine/optics/models/slot_models.h"

#include <cmath>

#include "core/colour/geometry_angles.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/optics/effect_layer_curves.h"
#include "engine/optics/models/model_support.h"
#include "engine/optics/models/solid_model.h"
#include "engine/optics/models/two_coat_kernel.h"
#include "engine/optics/models/two_coat_model.h"
#include "engine/optics/optical_tables.h"
#include "engine/optics/optics_access.h"
#include "engine/optics/reference_correction.h"
#include "engine/optics/thread_scratch.h"

namespace engine {

namespace {

using detail::kGroupEntries;

// Group order: base absorption, metallic, pearl, flop control, then the top layer's.
constexpr int kBaseMetallic = 1, kBasePearl = 2, kTopAbs = 4, kTopMetallic = 5, kTopPearl = 6, kTopFlop = 7;

struct SlotWorkArea {
  // 32-bit ids, unlike the 16-bit ones of the slots, because the groups handed to the kernels
  // point straight into these rows.
  std::int32_t ids[8][kGroupEntries];
  double amounts[8][kGroupEntries];
  // A copy, so that `amounts` still holds the formulated values when Correct reads them.
  double scaled_top_absorption[kGroupEntries];
  int counts[8];
  core::AngleSpectra work;  // the chosen substrate, then the predicted base layer
  core::AngleSpectra offset, coefficient, offset_curve, coefficient_curve;
};

void Split(const std::int16_t ids[15], const double amounts[15], const std::uint8_t layers[15],
           const std::uint8_t classes[15], SlotWorkArea& w) {
  for (int g = 0; g < 8; ++g) {
    w.counts[g] = 0;
    // The filling matters beyond the counts: the solid model reads flop-control entries 0 to 2
    // whatever the count says, and must find -1 there rather than ids of an earlier formula.
    for (int i = 0; i < kGroupEntries; ++i) w.ids[g][i] = -1, w.amounts[g][i] = 0.0;
  }
  for (int slot = 0; slot < 15; ++slot) {
    if (ids[slot] == -1 || layers[slot] > 1 || classes[slot] > 3) continue;
    // Layer 1 with class 3 gives 1 * 4 + 3 = 7, the top layer's flop control. Even with all 15
    // slots in one group its row is not overrun.
    const int group = layers[slot] * 4 + classes[slot];
    w.ids[group][w.counts[group]] = ids[slot];
    w.amounts[group][w.counts[group]] = amounts[slot];
    ++w.counts[group];
  }
}

// Goes by ids, not amounts: a slot with an amount of 0 still makes its layer present.
bool LayerPresent(const SlotWorkArea& w, int layer) {
  return w.counts[layer * 4] + w.counts[layer * 4 + 1] + w.counts[layer * 4 + 2] + w.counts[layer * 4 + 3] > 0;
}

void ChooseSubstrate(const core::AngleSpectra& substrate, SlotWorkArea& w) {
  const core::AngleSpectra& chosen = detail::PredictionBackground(substrate);
  const int geometries = OpticsGeometryCount(), bands = OpticsBandCount();
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b) w.work[g][b] = chosen[g][b];
}

// The four groups of one layer, with the absorption amounts given.
GroupedFormula Layer(const SlotWorkArea& w, int layer, const double* absorption_amounts) {
  const int g = layer * 4;
  // The groups are views into `w` and the given amounts, so they hold only until the area is split
  // again.
  return {{w.ids[g], absorption_amounts, w.counts[g]},
          {w.ids[g + 1], w.amounts[g + 1], w.counts[g + 1]},
          {w.ids[g + 2], w.amounts[g + 2], w.counts[g + 2]},
          {w.ids[g + 3], w.amounts[g + 3], w.counts[g + 3]}};
}

// keep_result: the run's tables are written again (by the top layer's run) before anything
// reads them.
void TwoCoatLayer(const SlotWorkArea& w, int layer, const double* absorption_amounts, core::AngleSpectra& output,
                  int curve_mode, bool keep_result = false) {
  // The background is whatever `w.work` holds at the call, so the caller sets it before each run.
  detail::RunTwoCoatKernel(Layer(w, layer, absorption_amounts), output, w.work, curve_mode, false, keep_result);
}

void Correct(const SlotWorkArea& w, core::AngleSpectra& output, const core::AngleSpectra& substrate) {
  if (!ReferenceCorrectionOn()) return;
  const LayerGroups groups{Layer(w, 0, w.amounts[0]), Layer(w, 1, w.amounts[kTopAbs])};
  // Gets the caller's substrate, since `w.work` may hold the base's prediction by now.
  CorrectSlotPredictionByReferences(groups, output, substrate, kReferenceDataSpectra);
}

// The index of the 33-degree aspecular value of the base: the first pair of geometries
// strictly bracketing 33 degrees. Without such a pair the nearest geometry stands in
// (returned as an exact bracket of itself).
void Bracket33(int geometries, int* lower, int* upper, double* alpha_lower, double* alpha_upper) {
  double alpha[kMaxGeometries];
  for (int g = 0; g < geometries; ++g) alpha[g] = core::AspecularAngle(g);
  for (int g = 0; g + 1 < geometries; ++g) {
    // Both tests are strict, so a geometry at exactly 33 belongs to no pair: with angles 25, 33
    // and 45 neither pair qualifies and the search below returns the middle one, at distance 0.
    if (alpha[g] < 33.0 && 33.0 < alpha[g + 1]) {
      *lower = g, *upper = g + 1;
      *alpha_lower = alpha[g], *alpha_upper = alpha[g + 1];
      return;
    }
  }
  // Needs at least one geometry; of two equally near the first stays.
  int nearest = 0;
  for (int g = 1; g < geometries; ++g) {
    if (std::fabs(alpha[g] - 33.0) < std::fabs(alpha[nearest] - 33.0)) nearest = g;
  }
  *lower = *upper = nearest;
  *alpha_lower = *alpha_upper = alpha[nearest];
}

}  // namespace

void SimulateSlotsReflectance(const std::int16_t ids[15], const double amounts[15], const std::uint8_t layers[15],
                              const std::uint8_t classes[15], core::AngleSpectra& output,
                              const core::AngleSpectra& substrate) {
  SlotWorkArea& w = detail::ThreadWorkArea<SlotWorkArea>();
  Split(ids, amounts, layers, classes, w);
  ChooseSubstrate(substrate, w);
  const int geometries = OpticsGeometryCount(), bands = OpticsBandCount();

  // The base layer, and its prediction P as the top layer's background.
  const bool top_layer = LayerPresent(w, 1);
  TwoCoatLayer(w, 0, w.amounts[0], output, 0, top_layer);
  // The top layer's run overwrites `output`, so the base is set aside here as its background.
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b) w.work[g][b] = output[g][b];

  if (top_layer) {
    // A top layer of absorption colorants alone over an effect base acts at a third.
    const bool effect_base = w.counts[kBaseMetallic] + w.counts[kBasePearl] > 0;
    const bool effect_top = w.counts[kTopMetallic] + w.counts[kTopPearl] > 0;
    // Flop-control colorants count as an effect on neither side. An absorption amount of 12 on top
    // then acts as 3.96.
    const double scale = effect_base && !effect_top ? 0.33 : 1.0;
    for (int i = 0; i < kGroupEntries; ++i) w.scaled_top_absorption[i] = w.amounts[kTopAbs][i] * scale;
    TwoCoatLayer(w, 1, w.scaled_top_absorption, output, 0);

    // A flop adjuster replaces the top layer's prediction by the base reshaped about 33°.
    double total = 0.0;
    // The sum has to be complete before the next pass, which reads each adjuster's curves at the
    // total and not at its own amount.
    for (int i = 0; i < w.counts[kTopFlop]; ++i) {
      const int id = w.ids[kTopFlop][i];
      if (w.amounts[kTopFlop][i] != 0.0 && detail::ValidColorant(id) && core::FfLayerRole[id] == 7) {
        total += w.amounts[kTopFlop][i];
      }
    }
    // A total of 0 would divide the shares below, and Bracket33 needs a geometry.
    if (total != 0.0 && geometries > 0) {
      for (int g = 0; g < geometries; ++g)
        for (int b = 0; b < bands; ++b) w.offset[g][b] = w.coefficient[g][b] = 0.0;
      for (int i = 0; i < w.counts[kTopFlop]; ++i) {
        const int id = w.ids[kTopFlop][i];
        const double a = w.amounts[kTopFlop][i];
        // The same test as in the summing pass, so that the shares a / total add up to 1.
        // ValidColorant comes before the table lookup because it guards the index.
        if (a == 0.0 || !detail::ValidColorant(id) || core::FfLayerRole[id] != 7) continue;
        FlopControlOffsetCurves(w.offset_curve, id, total);
        FlopCoefficientCurves(w.coefficient_curve, id, total);
        for (int g = 0; g < geometries; ++g) {
          for (int b = 0; b < bands; ++b) {
            // Amounts 1 and 3 give a total of 4: both curves are read at 4 and weighted 0.25 and
            // 0.75.
            w.offset[g][b] += w.offset_curve[g][b] * a / total;
            w.coefficient[g][b] += w.coefficient_curve[g][b] * a / total;
          }
        }
      }
      int lower, upper;
      double alpha_lower, alpha_upper;
      Bracket33(geometries, &lower, &upper, &alpha_lower, &alpha_upper);
      const core::AngleSpectra& p = w.work;
      for (int b = 0; b < bands; ++b) {
        double v = p[lower][b];
        // A geometry standing in for the pair has equal angles, which would make the slope 0 / 0.
        if (upper != lower) {
          // Between 25 and 45 degrees with values 0.50 and 0.30, v = 0.50 - 0.20 / 20 * 8 = 0.42.
          v = p[lower][b] + (p[upper][b] - p[lower][b]) / (alpha_upper - alpha_lower) * (33.0 - alpha_lower);
        }
        for (int h = 0; h < geometries; ++h) {
          // Coefficient 1 and offset 0 give the base back, and coefficient 0 flattens it to v.
          // With p = 0.62, v = 0.42, coefficient 1.5 and offset 0.01 the result is 0.73.
          output[h][b] = (p[h][b] - v) * w.coefficient[h][b] + v + w.offset[h][b];
        }
      }
    }
  }
  Correct(w, output, substrate);
}

void SimulateSlotsReflectanceThreeCoat(const std::int16_t ids[15], const double amounts[15],
                                       const std::uint8_t layers[15], const std::uint8_t classes[15],
                                       core::AngleSpectra& output, const core::AngleSpectra& substrate) {
  SlotWorkArea& w = detail::ThreadWorkArea<SlotWorkArea>();
  Split(ids, amounts, layers, classes, w);
  ChooseSubstrate(substrate, w);
  const bool base = LayerPresent(w, 0), top = LayerPresent(w, 1);
  // The solid model reads only the absorption and flop-control groups, with the base's first
  // flop-control slot as its white. Under a top layer the variant that keeps its runs is used, so
  // that a search changing only the top does not compute the base again.
  if (base) {
    if (top)
      ComputeSolidBaseReflectance(Layer(w, 0, w.amounts[0]), output, w.work);
    else
      ComputeSolidReflectance(Layer(w, 0, w.amounts[0]), output, w.work);
  }
  // With a top layer alone, `w.work` still holds the chosen substrate and the top is predicted
  // directly over it.
  if (base && top) {
    const int geometries = OpticsGeometryCount(), bands = OpticsBandCount();
    for (int g = 0; g < geometries; ++g)
      for (int b = 0; b < bands; ++b) w.work[g][b] = output[g][b];
  }
  if (top) TwoCoatLayer(w, 1, w.amounts[kTopAbs], output, 1);
  Correct(w, output, substrate);
}

void LayeredGroupedSlots(int coat_type, const GroupedFormula& formula, std::int16_t ids[15], double amounts[15],
                         std::uint8_t layers[15], std::uint8_t classes[15]) {
  // Emptied before the type is tested, so a type without layers returns empty slots and not stale
  // ones.
  for (int s = 0; s < 15; ++s) ids[s] = -1, amounts[s] = 0.0, layers[s] = 0, classes[s] = 0;
  if (!core::IsLayeredGrouped(coat_type)) return;
  const core::CoatLayout& layout = core::CoatLayoutOf(coat_type);
  // The order is that of the class numbers, because the index `c` is stored as the slot's class.
  const ColorantGroup* groups[4] = {&formula.absorption, &formula.metallic, &formula.pearl, &formula.flop_control};
  detail::SlotAppender add{ids, amounts, layers, classes};
  for (int layer = 0; layer < 2; ++layer)
    for (int c = 0; c < 4; ++c) {
      const core::CoatRange r = layout.layer[layer].kinds[c];
      // The layout's range excludes its end while Add includes it: from 4, to 6 adds entries 4 and
      // 5. The group's count is not consulted, so unused entries must carry -1.
      add.Add(*groups[c], r.from, r.to - 1, layer, c);
    }
}

void CandySlots(const GroupedFormula& formula, std::int16_t ids[15], double amounts[15], std::uint8_t layers[15],
                std::uint8_t classes[15]) {
  // Type 6 stands for both candy types, whichever the work has.
  LayeredGroupedSlots(6, formula, ids, amounts, layers, classes);
}

void SimulateCandyReflectance(const GroupedFormula& formula, core::AngleSpectra& output,
                              const core::AngleSpectra& substrate) {
  std::int16_t ids[15];
  double amounts[15];
  std::uint8_t layers[15], classes[15];
  CandySlots(formula, ids, amounts, layers, classes);
  SimulateSlotsReflectance(ids, amounts, layers, classes, output, substrate);
}

}  // namespace engine
