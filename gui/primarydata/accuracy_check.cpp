/*
 * Holds the one view state behind the accuracy check and turns scroll positions into amounts and
 * predictions. Opening copies AccuracyInput into a working formula and notes the totals and slot
 * amounts as opened; slider moves then scale against those totals, and a reset goes back to the
 * opened amounts. Each change to the formula ends in a fresh run of PrepareAccuracyData.
 * OpenAccuracy has to come first, since the slider functions divide by or multiply with totals
 * that it sets.
 */
#include "gui/primarydata/accuracy_check.h"

#include <algorithm>

#include "core/colour/flop_match_score.h"
#include "core/data/settings_block.h"
#include "core/data/state/accuracy_check_state.h"
#include "gui/common/image_angle_bar.h"
#include "platform/ui/styles.h"

namespace gui::primarydata {

namespace ui = platform::ui;

namespace {

AccuracyView& V() { return Accuracy(); }

// Replaces all of V().results from the working formula, so whoever changes an amount must call
// this before the next painting.
void Simulate() { PrepareAccuracyData(core::AccuracyInput, V().formula, V().results); }

}  // namespace

AccuracyView& Accuracy() {
  static AccuracyView view;
  return view;
}

void OpenAccuracy() {
  AccuracyView& v = V();
  const core::AccuracyInputRecord& in = core::AccuracyInput;
  v.shown.fill(0);
  v.shown[0] = v.shown[1] = 1;
  v.total = 0;
  // A fresh formula has 0 in every slot id, which is not the mark of an empty slot; the fill with
  // -1 below supplies that.
  v.formula = AccuracyFormula{};
  // Every code takes the opener's grouped amounts, not only the grouped ones: the image-band and
  // texture predictions run on them for a code that no reflectance model takes, and an amount
  // left from an earlier opening would predict another formula.
  for (int i = 0; i < core::kGroupedSlots; ++i) {
    v.formula.Amounts[i] = in.GroupedAmounts[i];
    v.total += in.GroupedAmounts[i];
  }
  // The slot list: base absorption, metallic, pearl, flop control, then the same of the top;
  // a slot of another layer or class is left out (a class-4 slot still counts to its layer).
  std::fill(std::begin(v.formula.SlotIds), std::end(v.formula.SlotIds), std::int16_t{-1});
  std::fill(std::begin(v.slot_saved), std::end(v.slot_saved), 0.0);
  v.base_total = v.top_total = 0;
  int n = 0;
  if (IsSlotStructure(in.StructureCode)) {
    for (int k = 0; k < core::kSlotCount; ++k) {
      if (in.SlotIds[k] == -1) continue;
      if (in.SlotLayers[k] == 0) v.base_total += in.SlotAmounts[k];
      if (in.SlotLayers[k] == 1) v.top_total += in.SlotAmounts[k];
    }
    // Each pass picks one layer and class and keeps the input order within it: slots of (layer 1,
    // class 0), (layer 0, class 2), (layer 0, class 0) come out as third, second, first. Sliders
    // therefore follow this list, not the input's slot numbers.
    for (int layer = 0; layer < 2; ++layer)
      for (int cls = 0; cls < 4; ++cls)
        for (int k = 0; k < core::kSlotCount && n < kAccuracySliders; ++k) {
          if (in.SlotIds[k] == -1 || in.SlotLayers[k] != layer || in.SlotClasses[k] != cls) continue;
          v.formula.SlotIds[n] = in.SlotIds[k];
          v.formula.SlotLayers[n] = in.SlotLayers[k];
          v.formula.SlotClasses[n] = in.SlotClasses[k];
          v.slot_saved[n] = in.SlotAmounts[k];
          ++n;
        }
  }
  // The sliders change only the formula's copy; slot_saved stays as opened and is what
  // ResetAccuracy restores.
  std::copy(std::begin(v.slot_saved), std::end(v.slot_saved), std::begin(v.formula.SlotAmounts));
  Simulate();
  v.flakes_pending = true;
  v.image_last = ImageAngleBarLast(core::MeasureConditions.MeasureType);
  v.image_index = 0;
  const int geometries = core::MeasureConditions.GeometryCount;
  v.angle_page = geometries > 5 && core::InstrumentHasSixthGeometry(core::CurrentInstrumentModel) ? 6 : 5;
  v.angle_offset = 0;
  v.delta_reference = 0;
  v.table_mode = 0;
}

// Truncates to whole steps: 50 of a total of 150 gives 3333. The slot branch reads slot_saved, so
// it gives the position as opened; the dialog asks for it only on opening and after a reset, when
// both copies agree.
int AccuracySliderPosition(int p) {
  const AccuracyView& v = V();
  if (p < 0 || p >= kAccuracySliders) return 0;
  if (!IsSlotStructure(core::AccuracyInput.StructureCode))
    return v.total == 0 ? 0 : static_cast<int>(v.formula.Amounts[p] / v.total * 10000);
  if (v.formula.SlotIds[p] == -1) return 0;
  const double total = v.formula.SlotLayers[p] == 0 ? v.base_total : v.top_total;
  return total == 0 ? 0 : static_cast<int>(v.slot_saved[p] / total * 10000);
}

std::optional<int> AccuracySliderTarget(int code, int thumb, int current) {
  int p = current;
  switch (code) {
    case ui::SB_LINELEFT:
      p -= 1;
      break;
    case ui::SB_LINERIGHT:
      p += 1;
      break;
    case ui::SB_PAGELEFT:
      p -= 10;
      break;
    case ui::SB_PAGERIGHT:
      p += 10;
      break;
    case ui::SB_THUMBTRACK:
    case ui::SB_THUMBPOSITION:
      p = thumb;
      break;
    case ui::SB_LEFT:
      p = 0;
      break;
    case ui::SB_RIGHT:
      p = kAccuracySliderRange;
      break;
    default:
      return std::nullopt;
  }
  return std::clamp(p, 0, kAccuracySliderRange);
}

void MoveAccuracySlider(int p, int position) {
  AccuracyView& v = V();
  if (p < 0 || p >= kAccuracySliders) return;
  if (!IsSlotStructure(core::AccuracyInput.StructureCode)) {
    // The total stays as opened, so moving one slider leaves the other amounts alone: with a total
    // of 200, position 2500 gives 50 and the end of the range, 15000, gives 300.
    v.formula.Amounts[p] = position * v.total / 10000;
  } else if (v.formula.SlotLayers[p] == 0 || v.formula.SlotLayers[p] == 1) {
    v.formula.SlotAmounts[p] = position * (v.formula.SlotLayers[p] == 0 ? v.base_total : v.top_total) / 10000;
  }
  Simulate();
}

void ResetAccuracy() {
  AccuracyView& v = V();
  for (int i = 0; i < core::kGroupedSlots; ++i) v.formula.Amounts[i] = core::AccuracyInput.GroupedAmounts[i];
  std::copy(std::begin(v.slot_saved), std::end(v.slot_saved), std::begin(v.formula.SlotAmounts));
  Simulate();
}

std::optional<int> AccuracyPageTarget(int code, int thumb, int current, int last) {
  int p = current;
  switch (code) {
    case ui::SB_LINELEFT:
    case ui::SB_PAGELEFT:
      p -= 1;
      break;
    case ui::SB_LINERIGHT:
    case ui::SB_PAGERIGHT:
      p += 1;
      break;
    case ui::SB_THUMBTRACK:
    case ui::SB_THUMBPOSITION:
      p = thumb;
      break;
    // Both leave the page where it is but still return a position, unlike the codes under default.
    case ui::SB_LEFT:
    case ui::SB_RIGHT:
      break;
    default:
      return std::nullopt;
  }
  return std::clamp(p, 0, std::max(last, 0));
}

void SetAccuracyPage(bool image, int position) {
  (image ? V().image_index : V().angle_offset) = position;
  Simulate();
}

int AccuracyScaleStep(double m) {
  if (m == 0) return -1;
  if (m <= kAccuracyScaleTable[0]) return 0;
  // The step is the first table value above m: 0.7 and 0.5 both give step 2, a full scale of 1.
  // Anything from the last entry up stays at step 26.
  for (int e = 0; e < 26; ++e)
    if (kAccuracyScaleTable[e] <= m && m < kAccuracyScaleTable[e + 1]) return e + 1;
  return 26;
}

void UpdateAccuracyScales(const std::array<double, graphs::kQuantityKinds>& maxima) {
  AccuracyView& v = V();
  // Clearing first makes every kind count as without a step, so the loop below rebuilds them all.
  if (!v.scale_fixed) v.scale_steps.fill(-1);
  for (int k = 0; k < graphs::kQuantityKinds; ++k) {
    int& step = v.scale_steps[static_cast<std::size_t>(k)];
    if (v.scale_fixed && step != -1) continue;
    step = AccuracyScaleStep(maxima[static_cast<std::size_t>(k)]);
  }
}

}  // namespace gui::primarydata
