/*
 * Decides whether a touch job may calculate its next step and prepares what that calculation
 * reads: batch volumes, sparkle grades, texture kind, instrument weights, correction switches and
 * the default flop-control colorant. No state is kept between calls; each function works on the
 * record, formula or volumes its caller passes in. CalculationRefusal only picks a text and
 * changes nothing. The FlopFiller returned by PlaceDefaultFlopColorant must be handed to
 * RemoveFlopFiller after the correction, or an unused filler stays in the formula.
 */
#include "engine/recipe/touch_calculation.h"

#include <algorithm>

#include "core/data/correction_switches.h"
#include "core/data/sparkle_grade.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/texture_values.h"
#include "instruments/model_traits.h"

namespace engine {

namespace {

// Both screens share these texts: kMeasured and kWeighed answer jobs outside append mode, kUnsaved
// answers any job.
constexpr core::LocalText kMeasured{"Actual color measure already completed.", "実績色が既に登録されています。",
                                    "Mau thuc te da duoc dang ky."};
constexpr core::LocalText kWeighed{"Already Weighed.", "既に計量されています。", "Da co trong luong."};
constexpr core::LocalText kUnsaved{"Formulation has been changed.Please weigh and measure the actual color!",
                                   "原色を追加削除した場合は、計量・現在色読み込みをしてください。",
                                   "Vui long can va do mau thuc te khi them hoac bot son."};

// Screen three, append and initial-formula jobs.
constexpr core::LocalText kOneReadLeftOver{"Actual color is already measured. Please calculate in the next step.",
                                           "次の回に進んでから計算してください。",
                                           "Hay tinh toan trong buoc tiep theo."};
constexpr core::LocalText kOneRead{
    "Actual color is already measured. Please weigh the remains and calculate in the next step.",
    "残塗料計量し、次の回に進んでから計算してくだい。", "Mau thuc te da duoc do. Hay tinh toan trong buoc tiep theo."};
constexpr core::LocalText kOneLeftOver{
    "Already Weighed. Please measure the actual color and calculate in the next step.",
    "既に計量（または最終計量）されています。現在色読み込みし、次の回に進んでから計算してください。",
    "Da can. Vui long do mau thuc te va tinh toan trong buoc tiep theo."};
constexpr core::LocalText kOneWeighed{
    "Already Weighed. Please weigh the remains , measure the actual color and calculate in the next step",
    "既に計量（または最終計量）されています。現在色読み込みと残塗料計量をしてください。",
    "Da can roi.Vui long do mau thuc te va can luong con lai trong buoc tiep theo."};

// The work screen.
constexpr core::LocalText kTwoReadLeftOver{"Actual color is already measured.", "次の回に進んでから計算してください。",
                                           "Hay tinh toan trong buoc tiep theo."};
constexpr core::LocalText kTwoRead{"Actual color is already measured.",
                                   "残塗料計量し、次の回に進んでから計算してくだい。",
                                   "Hay can phan con lai va thuc hien buoc tiep theo."};
constexpr core::LocalText kTwoLeftOver{"Already Weighed. Please measure the actual color.",
                                       "現在色読み込みし、次の回に進んでから計算してください。",
                                       "Hay tinh toan trong buoc tiep theo."};
constexpr core::LocalText kTwoWeighed{
    "Already Weighed.", "既に計量（または最終計量）されています。計量と現在色読み込みと残塗料計量をしてください。",
    "Da can roi. Vui long can do mau thuc te va can con thua."};

}  // namespace

// The states are tested from the most advanced down: colour read, left-over weighed, weighed, then
// unsaved edits. A trial that is both read and weighed therefore gets the read text, and one with
// neither falls through to the edits test.
std::optional<core::LocalText> CalculationRefusal(JobScreen screen, bool append_mode, const TrialState& t) {
  // Without a trial the kind and weigh states are ignored, so only unsaved edits can refuse.
  if (t.step >= 0) {
    const bool read = t.kind == 2;
    if (screen == JobScreen::kScreenThree) {
      const int w = t.base_state;
      if (!append_mode) {
        if (read) return kMeasured;
        if (w >= 1) return kWeighed;
      } else {
        // Weigh state 2 means the left-over is weighed as well, so the text asks only for what is
        // still missing.
        if (read) return w == 2 ? kOneReadLeftOver : kOneRead;
        if (w == 2) return kOneLeftOver;
        if (w == 1) return kOneWeighed;
      }
    } else {
      const int w = t.base_state, u = t.top_state;
      // One weighed can is enough to refuse, but the left-over counts only when both cans are at
      // 2. With base 2 and top 1 an append job gets kTwoWeighed, or kTwoRead once the colour is
      // read.
      const bool weighed = w >= 1 || u >= 1, left_over = w == 2 && u == 2;
      if (!append_mode) {
        if (read) return kMeasured;
        if (weighed) return kWeighed;
      } else {
        if (read) return left_over ? kTwoReadLeftOver : kTwoRead;
        if (left_over) return kTwoLeftOver;
        if (weighed) return kTwoWeighed;
      }
    }
  }
  if (t.unsaved_edits) return kUnsaved;
  return std::nullopt;
}

void StartStepVolumes(int step, CorrectionMode mode, const StepTargets& targets, StepVolumes& v,
                      double (*adjust)(double target, double start, int step)) {
  if (step <= 0) {
    // An initial-formula job starts like the others: its first step has no trial before it.
    v.current_volume = targets.target;
    v.start_weight = 0;
    v.base_current_volume = targets.base_target;
    v.base_start_weight = 0;
    return;
  }
  // The start weights must already hold what is in each can: they feed `adjust` and are not
  // changed here. Other modes, and an append without `adjust`, keep the volumes they came with.
  if (mode == CorrectionMode::kAppend && adjust) {
    v.current_volume = adjust(targets.target, v.start_weight, step);
    v.base_current_volume = adjust(targets.base_target, v.base_start_weight, step);
  }
}

void CompleteSparkleGrades(float (&texture)[10]) {
  // Each row is grade, intensity, area; the indices 0, 1 and 2 in the loop depend on that order.
  const int grades[3][3] = {{core::kTextureSg15, core::kTextureSi15, core::kTextureSa15},
                            {core::kTextureSg45, core::kTextureSi45, core::kTextureSa45},
                            {core::kTextureSg75, core::kTextureSi75, core::kTextureSa75}};
  // Zero stands for a value that is not set, so a grade already present is never overwritten.
  for (const auto& a : grades)
    if (texture[a[1]] != 0 && texture[a[2]] != 0 && texture[a[0]] == 0)
      texture[a[0]] = core::SparkleGradeFromSiSa(texture[a[1]], texture[a[2]]);
}

int CalculationTextureKind(int current, int instrument_model, float target_sg15, bool bands, bool texture) {
  int kind = current;
  if (instruments::IsTriEffect(instrument_model) || instruments::IsBykMacI(instrument_model)) {
    if (target_sg15 != 0) kind = 3;
  } else {
    kind = 0;
  }
  // A kind survives only if the starting formula supports it. Kind 2 needs both: bands alone lower
  // it to 1, texture alone turns it into 3, neither gives 0. Kind 3 without texture becomes 0 even
  // when bands are there.
  switch (kind) {
    case 1:
      return bands ? 1 : 0;
    case 2:
      return bands ? (texture ? 2 : 1) : (texture ? 3 : 0);
    case 3:
      return texture ? 3 : 0;
    default:
      return kind;
  }
}

void ApplyInstrumentWeights(int instrument_model, core::WorkRecord& w) {
  struct Preset {
    std::int16_t angles[6];
    std::uint8_t priority[10];
    std::uint8_t texture[10];
  };
  static constexpr Preset kMacI{{100, 100, 100, 100, 100, 100},
                                {40, 100, 100, 100, 100, 100, 100, 100, 0, 100},
                                {10, 10, 10, 10, 10, 10, 10, 10, 10, 10}};
  static constexpr Preset kThreeAngle{
      {0, 70, 0, 100, 0, 90}, {100, 100, 100, 100, 100, 100, 100, 100, 0, 100}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
  // Sparkle intensity and area at 15 and 45 degrees, whatever their order in the record.
  static constexpr Preset kThreeAngleEffect{
      {0, 70, 0, 100, 0, 90}, {40, 100, 100, 100, 100, 100, 100, 100, 0, 100}, {0, 10, 10, 0, 10, 10, 0, 0, 0, 0}};
  // The first matching test wins, and an instrument that matches none leaves the record untouched.
  const Preset* p = instruments::IsBykMacI(instrument_model)             ? &kMacI
                    : instruments::HasThreeAnglePreset(instrument_model) ? &kThreeAngle
                    : instruments::IsTriEffect(instrument_model)         ? &kThreeAngleEffect
                                                                         : nullptr;
  if (!p) return;
  // The same six angle weights go into the tolerance and into AngleWeights, so the two sets agree
  // after a preset.
  std::copy(std::begin(p->angles), std::end(p->angles), w.Tolerance.GravFactor);
  std::copy(std::begin(p->angles), std::end(p->angles), w.AngleWeights);
  std::copy(std::begin(p->priority), std::end(p->priority), w.PriorityIntensities);
  std::copy(std::begin(p->texture), std::end(p->texture), w.TextureWeights);
}

void PresetTouchJobCondition(int instrument_model, bool append_job, bool two_layers, core::WorkRecord& w) {
  w.PriorityOn = 1;
  w.Tolerance.DeltaEFormula = 2;
  ApplyInstrumentWeights(instrument_model, w);
  // The corrections read the "Add" switches; the class rows stay the job's.
  if (append_job) {
    // Only an append job has its switches forced to 1; any other job keeps those already in the
    // record.
    std::fill_n(core::BaseSwitch(w), core::kSwitchWords, std::int16_t{1});
    if (two_layers) std::fill_n(core::TopSwitch(w), core::kSwitchWords, std::int16_t{1});
  }
}

FlopFiller PlaceDefaultFlopColorant(JobScreen screen, int coat_type, int default_flop,
                                    const std::int16_t (&flop_kinds)[100], StepFormula& f) {
  FlopFiller filler;
  if (default_flop < 0 || default_flop >= 100) return filler;
  if (core::IsThreeCoatVariant(coat_type)) {
    // All slots are searched before one is filled, because a suitable flop control may sit behind
    // an empty slot: with slot 0 empty and one of kind 4 in base-layer slot 5, nothing is placed.
    // The id range test also guards the index into flop_kinds.
    for (int s = 0; s < core::kSlotCount; ++s) {
      const int id = f.slots.Ids[s];
      if (id >= 0 && id < 100 && f.slots.Layers[s] != 1 && f.slots.Classes[s] == core::kFlopControl &&
          flop_kinds[id] == 4)
        return filler;
    }
    for (int s = 0; s < core::kSlotCount; ++s) {
      if (f.slots.Ids[s] != -1) continue;
      f.slots.Ids[s] = static_cast<std::int16_t>(default_flop);
      f.slots.Layers[s] = 0;
      f.slots.Classes[s] = static_cast<std::uint8_t>(core::kFlopControl);
      // RemoveFlopFiller recognises an unused filler by this exact zero.
      f.slots.Amounts[s] = 0.0;
      filler.slot = s;
      return filler;
    }
    // With no empty slot the formula stays as it was and the filler reports -1.
    return filler;
  }
  const bool solid = screen == JobScreen::kScreenThree && core::IsSolid(coat_type);
  const bool three_coat = screen == JobScreen::kWorkScreen && core::IsThreeCoat(coat_type);
  if ((!solid && !three_coat) || f.grouped.Ids[core::kFlopSlot0] != -1) return filler;
  f.grouped.Ids[core::kFlopSlot0] = default_flop;
  f.grouped.Amounts[core::kFlopSlot0] = 0.0;
  // Only the three-coat case reports its position. For a solid it stays -1, so RemoveFlopFiller
  // leaves that colorant in place.
  if (three_coat) filler.grouped_position = core::kFlopSlot0;
  return filler;
}

void RemoveFlopFiller(const FlopFiller& filler, StepFormula& f) {
  // The exact comparison is enough because the filler started at 0.0: any other amount, however
  // small, keeps it. The -1 of an empty FlopFiller fails the range test, so passing one is
  // harmless.
  if (filler.slot >= 0 && filler.slot < core::kSlotCount && f.slots.Amounts[filler.slot] == 0.0) {
    f.slots.Ids[filler.slot] = -1;
    f.slots.Layers[filler.slot] = 0;
    f.slots.Classes[filler.slot] = 0;
  }
  const int p = filler.grouped_position;
  if (p >= 0 && p < core::kGroupedSlots && f.grouped.Amounts[p] == 0.0) f.grouped.Ids[p] = -1;
}

}  // namespace engine
