#include "app/editions/weighing/wpx_toner.h"

#include <algorithm>
#include <cstring>

#include "app/editions/weighing/wpx_search.h"
#include "app/editions/weighing/wpx_weighing.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_substitutes.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"
#include "engine/recipe/effect_pair_code.h"
#include "engine/recipe/job_fields.h"
#include "engine/recipe/trial_additions.h"

namespace app {

namespace {

// Usage-string positions by coat type and layer.
constexpr int kSolidPlace = 1, kDoubleSolidPlace = 10, kTwoCoatPlace = 2;
constexpr int kThreeCoatTop = 3, kThreeCoatBase = 4, kCandyTop = 5, kCandyBase = 6;
constexpr int kMultiLayerTop = 7, kMultiLayerBase = 8;
constexpr int kDoubleCoatSolid = 2;  // the solid variant "Double Coat Solid"

// Set `set` (0 first, 1 second) of the work's selection for the categories in `categories`.
void Select(core::WorkRecord& w, int set, std::initializer_list<int> categories, int place) {
  for (int category : categories)
    for (int id = 0; id < core::kColorantSlots; ++id) {
      const char c = core::ColorantInfo[category][id][place];
      if (c == '1' || c == '2') w.SelectionStates[set * 4 + category][id] = 1;
    }
}

constexpr std::initializer_list<int> kAllFour = {core::kAbsorption, core::kMetallic, core::kPearl, core::kFlopControl};
constexpr std::initializer_list<int> kAbsorptionAndFlop = {core::kAbsorption, core::kFlopControl};

}  // namespace

WpxTonerRefusal WpxTonerRefusalAt(int step) {
  if (step < 1 || step >= core::kHistorySteps) return WpxTonerRefusal::kNotFromC1;
  const int kind = core::HistoryTable[step].TrialKind;
  if (kind == -1 || kind == 0) return WpxTonerRefusal::kNotCalculated;
  return WpxTonerRefusal::kNone;
}

// The toner messages are in English and Japanese only: another language shows none.
constexpr core::LocalText kNotFromC1{"Automatic Calculation can do from C1 position",
                                     "原色の自動追加計算はＣ１以降から可能です。"};
constexpr core::LocalText kNotCalculated{"Automatic Calculation can do after correction calculation.",
                                         "原色の自動追加は計算後に可能となります。"};
constexpr core::LocalText kNoSpace{"There is no space to calculate in this formulation.",
                                   "この配合には自動原色追加計算を行う為のスペースがありません。"};
constexpr core::LocalText kNoToner{"No space to add Tonner.", "原色追加できません。"};
constexpr core::LocalText kNotAppended{"Tonner was not appended.", "原色の追加は行われませんでした。"};

std::string_view WpxTonerRefusalText(WpxTonerRefusal refusal, int language) {
  if (refusal == WpxTonerRefusal::kNotFromC1) return kNotFromC1.Own(language);
  if (refusal == WpxTonerRefusal::kNotCalculated) return kNotCalculated.Own(language);
  return {};
}

void WpxSelectTonerColorants(int work) {
  if (work < 0 || work >= core::kWorkCount) return;
  core::WorkRecord& w = core::WorkTable[work];
  for (auto& row : w.SelectionStates) std::fill(std::begin(row), std::end(row), 0);
  const int coat = w.CoatType;
  if (core::IsSolid(coat)) {
    const int variant = w.SolidCoatKind;
    if (variant == 0 || variant == 1) Select(w, 0, {core::kAbsorption}, kSolidPlace);
    if (variant == kDoubleCoatSolid) Select(w, 0, {core::kAbsorption}, kDoubleSolidPlace);
  } else if ((core::IsThreeCoat(coat) && core::IsCodeNamedType(coat)) || core::IsThreeCoatVariant(coat)) {
    Select(w, 0, kAbsorptionAndFlop, kThreeCoatBase);
    Select(w, 1, kAllFour, kThreeCoatTop);
  } else if (core::IsCandy(coat) && core::IsCodeNamedType(coat)) {
    Select(w, 0, kAllFour, kCandyBase);
    Select(w, 1, kAbsorptionAndFlop, kCandyTop);
  } else if (core::IsMultiLayer(coat)) {
    Select(w, 0, kAllFour, kMultiLayerBase);
    Select(w, 1, kAllFour, kMultiLayerTop);
  } else {
    // The two-coat rule, also for the second codes of the three-coat and candy families.
    Select(w, 0, kAllFour, kTwoCoatPlace);
  }
}

void WpxLoadLinkedColorants() {
  for (int category = 0; category < core::kColorantCategories; ++category)
    for (int id = 0; id < core::kColorantSlots; ++id) {
      const std::int16_t linked = core::ColorantParent[category][id];
      core::LowAmountSubstitute[category][id] = linked;
    }
}

int WpxOccupiedPlaces(const core::HistoryRecord& h, int coat_type) {
  int n = 0;
  if (core::IsSlotCoatType(coat_type)) {
    for (int s = 0; s < core::kSlotCount; ++s) n += h.Slots.Ids[s] != -1 ? 1 : 0;
    return n;
  }
  for (int s = 0; s < core::kGroupedSlots; ++s) n += h.Formula.Ids[s] != -1 ? 1 : 0;
  return n;
}

WpxSavedHeader WpxSaveHeader(const core::OutputRecord& o) {
  WpxSavedHeader s;
  std::memcpy(s.texts[0], o.HeaderText1, sizeof o.HeaderText1);
  std::memcpy(s.texts[1], o.HeaderText2, sizeof o.HeaderText2);
  std::memcpy(s.texts[2], o.HeaderText3, sizeof o.HeaderText3);
  std::memcpy(s.texts[3], o.HeaderText4, sizeof o.HeaderText4);
  std::memcpy(s.texts[4], o.HeaderText5, sizeof o.HeaderText5);
  std::memcpy(s.level, o.ComplexValue848, sizeof s.level);
  return s;
}

void WpxRestoreHeader(const WpxSavedHeader& s, core::OutputRecord& o) {
  std::memcpy(o.HeaderText1, s.texts[0], sizeof o.HeaderText1);
  std::memcpy(o.HeaderText2, s.texts[1], sizeof o.HeaderText2);
  std::memcpy(o.HeaderText3, s.texts[2], sizeof o.HeaderText3);
  std::memcpy(o.HeaderText4, s.texts[3], sizeof o.HeaderText4);
  std::memcpy(o.HeaderText5, s.texts[4], sizeof o.HeaderText5);
  std::memcpy(o.ComplexValue848, s.level, sizeof s.level);
}

WpxTonerPrepared WpxPrepareToner(int work, const std::function<bool(int)>& prepare) {
  core::WorkRecord& w = core::WorkTable[std::clamp(work, 0, core::kWorkCount - 1)];
  w.CorrectionType = core::CurrentCorrectionMix;
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  WpxSelectTonerColorants(work);
  WpxLoadLinkedColorants();
  if (prepare) prepare(1);
  const core::CalcProgressRecord& b = core::CalcProgressBlock;
  if (b.stageCount[core::FinalMatch].total.load(std::memory_order_relaxed) == 0) return WpxTonerPrepared::kNoSpace;
  // The set-up leaves the work's own selection as it is and takes the formula's colorants out
  // of its copy: the copy is what the worker may add.
  int open = 0;
  for (const auto& row : core::CorrectionSelection.states)
    open += static_cast<int>(std::count_if(std::begin(row), std::end(row), [](std::int32_t v) { return v != 0; }));
  if (open == 0) return WpxTonerPrepared::kNoToner;
  core::CalcProgressBlock.workIndex.store(work);
  WpxSelectCoatParameters(core::CurrentWork, 0);
  w.AppendMode = 0;  // "Append with Limit"
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  const int step = core::CurrentHistoryStep;
  if (step >= 0 && step < core::kHistorySteps) {
    core::HistoryRecord& h = core::HistoryTable[step];
    std::fill_n(engine::GroupedAdditions(h), core::kGroupedSlots, 0.0);
    std::fill_n(engine::SlotAdditions(h), core::kSlotCount, 0.0);
    std::fill_n(engine::AdditiveAdditions(h), core::kExtraMaterials, 0.0f);
  }
  // The toner is added to the shown step's formula: the worker starts an APPEND correction
  // from the first batch unless the work is in batch correction, the flag it reads.
  w.JobMode = 1;
  return WpxTonerPrepared::kReady;
}

std::string_view WpxTonerNoRoomText(WpxTonerPrepared prepared, int language) {
  if (prepared == WpxTonerPrepared::kNoSpace) return kNoSpace.Own(language);
  if (prepared == WpxTonerPrepared::kNoToner) return kNoToner.Own(language);
  return {};
}

bool WpxFinishToner(int work, const WpxSavedHeader& saved) {
  if (work < 0 || work >= core::kWorkCount) return true;
  core::WorkRecord& w = core::WorkTable[work];
  core::CurrentOutput = 0;
  w.SelectedOutput = 0;
  core::AccessTargetData(work, core::kTargetWrite);
  core::OutputRecord& best = core::OutputTable[0];
  WpxRestoreHeader(saved, best);
  core::AccessOutputData(work, core::kOutputWriteAll, 0);
  const int step = core::CurrentHistoryStep;
  if (step < 1 || step >= core::kHistorySteps) return true;
  const int coat = w.CoatType;
  const int before = WpxOccupiedPlaces(core::HistoryTable[step - 1], coat);
  core::HistoryRecord& h = core::HistoryTable[step];
  if (core::IsSlotCoatType(coat))
    h.Slots = best.Slots;
  else
    h.Formula = best.Formula;
  std::copy_n(best.ExtraIds, core::kExtraMaterials, h.ExtraIds);
  std::copy_n(best.ExtraAmounts, core::kExtraMaterials, h.ExtraAmounts);
  if (core::CurrentPaintSystem == 5) {
    const auto level = static_cast<std::int16_t>(best.ComplexValue848[0] | (best.ComplexValue848[1] << 8));
    engine::ApplyEffectPairCode(engine::kEffectPairSourceHistory, level, coat, step);
  }
  const int after = WpxOccupiedPlaces(h, coat);
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  for (int g = 0; g < geometries; ++g) {
    h.TrialSpectra[g] = best.PredictedSpectra[g];
    for (int k = 0; k < 3; ++k) h.ColourValues[g][k] = best.ColourValues[g][k];
  }
  std::copy_n(best.TextureValues, 10, h.TextureValues);
  if (core::CurrentCorrectionMix == 0) {
    engine::FinalWeight(h) = engine::BatchSize(w);
    engine::BaseFinalWeight(h) = engine::BaseBatchSize(w);
  } else {
    engine::FinalWeight(h) = best.BatchTotals[0];
    engine::BaseFinalWeight(h) = best.BatchTotals[1];
    w.AppendMode = 0;  // "Append with Limit"
    engine::ComputeCurrentTrialAdditions();
    WpxFillUpToDefaultQuantity(work);
  }
  core::AccessHistoryData(work, step, core::kHistoryWrite);
  return before < after;
}

std::string_view WpxTonerNotAppendedText(int language) { return kNotAppended.Own(language); }

}  // namespace app
