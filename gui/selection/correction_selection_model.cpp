#include "gui/selection/correction_selection_model.h"

#include <algorithm>
#include <cstring>

#include "core/data/records/target_files.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/colorant_selection_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/recipe/auto_colorant_selection.h"
#include "engine/recipe/candidate_effects.h"
#include "engine/recipe/captured_image_analysis.h"

namespace gui::selection {

namespace {

core::SelectionWorkRecord& C() { return core::CorrectionSelectionEdit; }

// Per coat type, layer and category: the data kind a colorant must be complete for, -1 when
// the coat or category is not used (its states are cleared), -2 for a type without a table.
int KindOf(int coat, int layer, int category) {
  if (core::IsTwoCoat(coat)) return layer == 0 ? 0 : -1;
  if (core::IsSolid(coat)) return layer == 0 && category == 0 ? 2 : -1;
  if (core::IsThreeCoat(coat)) {
    if (layer == 1) return 0;
    return category == 0 || category == 3 ? 2 : -1;
  }
  if (core::IsCandy(coat)) {
    if (layer == 0) return 0;
    return category == 0 || category == 3 ? 0 : -1;
  }
  if (core::IsWorkSlotCoatType(coat)) return 0;
  return -2;
}

bool LayerInUse(int coat, int layer) {
  if (layer == 0) return true;
  return core::IsLayeredGrouped(coat) || core::IsWorkSlotCoatType(coat);
}

}  // namespace

void OpenCorrectionSelection(int work, const CompletenessCheck& check) {
  core::SelectionWorkRecord& s = C();
  LoadWorkingCopy(s, work, core::WorkTable[std::clamp(work, 0, core::kWorkCount - 1)].CorrectionAutoMode);
  const core::WorkRecord& w = core::WorkTable[s.work];
  std::memset(s.available, 0, sizeof s.available);
  for (int l = 0; l < 2; ++l)
    for (int c = 0; c < 4; ++c) {
      const int kind = KindOf(w.CoatType, l, c);
      if (kind == -2) continue;
      for (int id = 0; id < 100; ++id) {
        if (kind >= 0 && check(c, kind, id) == 0) {
          s.available[l][c][id] = 1;
        } else {
          s.states[l][c][id] = 0;
        }
      }
    }
  ResetListsAndScores(s);
  engine::ComputeCandidateEffects();
}

namespace {
double EffectScale(const double* steps, int count, double spread) {
  if (spread <= steps[1]) return steps[1];
  for (int i = 1; i + 1 < count; ++i)
    if (steps[i] < spread && spread <= steps[i + 1]) return steps[i + 1];
  return steps[count - 1];
}
}  // namespace

double LabEffectScale(double spread) {
  static constexpr double kSteps[12] = {0, 5, 10, 15, 20, 25, 30, 40, 50, 75, 100, 125};
  return EffectScale(kSteps, 12, spread);
}

double FlopEffectScale(double spread) {
  static constexpr double kSteps[10] = {1.0, 1.5, 2.0, 2.5, 4.0, 5.0, 8.0, 10.0, 15.0, 20.0};
  return EffectScale(kSteps, 10, spread);
}

bool TakeCorrectionAutoCapture() {
  core::SelectionWorkRecord& s = C();
  if (engine::CapturedImageStats.LabCellCount == 0) return false;
  engine::AutoSelectColorantsAlt(s.work);
  const core::WorkRecord& w = core::WorkTable[s.work];
  // The proposal goes into the working pages as well as the work: OK stores the pages over
  // the work and Return reloads it, so with the pages left as they were no way out of the
  // dialog would keep the proposal, and the button would change nothing that lasts. The upper
  // coat's pages stay as they are.
  for (int c = 0; c < 4; ++c) {
    s.counts[c][0] = static_cast<std::int16_t>(w.ColorantCounts[c]);
    for (int id = 0; id < 100; ++id) s.states[0][c][id] = s.available[0][c][id] != 0 ? w.SelectionStates[c][id] : 0;
  }
  s.manual = 1;
  s.autoCaptured = 1;
  return true;
}

bool ClickCorrectionColorant(int category, int id) {
  core::SelectionWorkRecord& s = C();
  if (category < 0 || category > 3 || id < 0 || id >= 100) return false;
  if (core::ColorantName[category][id][0] == '\0' || s.available[s.layer][category][id] == 0) return false;
  std::int32_t& state = s.states[s.layer][category][id];
  if (state == 0 || state == 1) state ^= 1;
  return true;
}

void CorrectionSelectAll(int category) {
  core::SelectionWorkRecord& s = C();
  if (category < 0 || category > 3) return;
  for (int id = 0; id < 100; ++id)
    if (s.available[s.layer][category][id] == 1) s.states[s.layer][category][id] = s.bulkStep[category] == 0 ? 1 : 0;
  s.bulkStep[category] = s.bulkStep[category] == 0 ? 1 : 0;
}

void StepStoredCombination(int category, int step) {
  if (category < 0 || category > 3) return;
  std::int32_t& n = core::WorkTable[C().work].ColorantCounts[category];
  n = std::clamp(n + step, 0, category == 0 ? 6 : 3);
}

void ClearCorrectionSelection() {
  core::SelectionWorkRecord& s = C();
  // The pages show the working copy and OK stores it, so clearing only the work would leave
  // the screen as it was and be undone by OK.
  for (int c = 0; c < 4; ++c) {
    std::fill(std::begin(core::WorkTable[s.work].SelectionStates[c]),
              std::end(core::WorkTable[s.work].SelectionStates[c]), 0);
    if (s.layer == 0 || s.layer == 1) std::fill(std::begin(s.states[s.layer][c]), std::end(s.states[s.layer][c]), 0);
  }
}

bool ToggleAutoMode() {
  C().manual = C().manual == 0 ? 1 : 0;
  return C().manual == 1;
}

bool CommitCorrectionSelection() {
  core::SelectionWorkRecord& s = C();
  core::WorkRecord& w = core::WorkTable[s.work];
  if (s.manual == 1) {
    bool any = false;
    for (int l = 0; l < 2; ++l) {
      if (!LayerInUse(w.CoatType, l)) continue;
      for (int c = 0; c < 4; ++c)
        for (int id = 0; id < 100; ++id) any = any || s.states[l][c][id] == 1;
    }
    if (!any) return false;
  }
  w.CorrectionAutoMode = static_cast<std::int16_t>(s.manual);
  for (int l = 0; l < 2; ++l)
    for (int c = 0; c < 4; ++c) {
      w.ColorantCounts[l * 4 + c] = s.counts[c][l];
      for (int id = 0; id < 100; ++id) w.SelectionStates[l * 4 + c][id] = s.states[l][c][id];
    }
  core::AccessTargetData(s.work, core::kTargetWrite);
  return true;
}

void ReturnCorrectionSelection() { core::AccessTargetData(C().work, core::kTargetRead); }

void PrepareCorrectionSelection(int work, int step) {
  if (work < 0 || work >= core::kWorkCount) return;
  if (core::BaseDataReady.load() == 0) {
    engine::CalculateBaseData();
    core::BaseDataReady.store(1);
  }
  const core::WorkRecord& w = core::WorkTable[work];
  if (core::IsSolid(w.CoatType)) {
    core::TextureKind = 0;
  } else {
    const bool image = w.ImageStats.Rows[0][0][0] != 0.0f;
    const bool texture = w.TextureValues[core::kTextureSg15] != 0.0f;
    core::TextureKind = image ? (texture ? 2 : 1) : (texture ? 3 : 0);
  }
  if (step >= 1 && step <= core::kHistorySteps) core::CorrectionTrialFormula = core::HistoryTable[step - 1].Formula;
}

}  // namespace gui::selection
