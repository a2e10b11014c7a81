#include "app/editions/standard/standard_search.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/editions/standard/standard_window_access.h"
#include "app/mainwindow/busy_gate.h"
#include "app/mainwindow/calc_controller.h"
#include "app/mainwindow/tools/search_coat_filter.h"
#include "calc/database_search_threads.h"
#include "calc/search_correction.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/output_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_launch_state.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "database/hit_ranking.h"
#include "database/store/search_types.h"
#include "database/store/trial_fields.h"
#include "engine/optics/basedata/base_data.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace app {

namespace {

constexpr const char* kNoTargetMessage = "Nothing Target Information.";
constexpr const char* kNoSearchResult = "Nothig Search Result.";  // the system's own spelling
constexpr const char* kNoHits = "Nothing Data.     ";
// Only steps whose formula has amounts.
constexpr int kStepsWithAmounts = 1;
constexpr int kWorkProgressSearch = 2;
constexpr int kWorkProgressCalculation = 1;

// "Search" lets the two-coat works see the multi-layer entries too; "S.A.C." lets the
// multi-layer works see the two-coat entries instead.
constexpr CoatFilterColumn kSearchColumn{.two_coat = 1, .multi_layer = 1};
constexpr CoatFilterColumn kSearchAndCorrectionColumn{.multi_layer = 1, .multi_layer_admits_two_coat = true};

// What both searches do before they search: the target's sparkle grades completed, the target
// checked and the appearance mode set, the work in progress named, the candidates cleared and
// the criteria built. The search kind; -1 when the target is not measured.
int PrepareSearch(StandardWindowAccess& window, int progress_kind) {
  const int work = core::CurrentWork;
  CompleteSparkleGrades(work);
  core::TextureKind = AppearanceDataMode(work, -1);
  if (core::TextureKind == -1) {
    platform::prompt::MessageBox(kNoTargetMessage);
    return -1;
  }
  core::WorkProgressKind = progress_kind;
  window.DrawFormulaList();
  core::ClearOutputData(0);
  const core::WorkRecord& w = core::WorkTable[work];
  using platform::text::FromField;
  const std::string texts[5] = {FromField(w.HeaderText1), FromField(w.HeaderText2), FromField(w.HeaderText3),
                                FromField(w.HeaderText4), FromField(w.HeaderText5)};
  const bool header = database::SetPrefixHeaderPatterns(texts);
  return SearchKind(header, w.TextureValues[core::kTextureSg15] != 0.0f);
}

}  // namespace

database::DBCoatTypeFilter SearchCoatFilter(int coat_type) { return CoatTypeFilter(coat_type, kSearchColumn); }

database::DBCoatTypeFilter SearchAndCorrectionCoatFilter(int coat_type) {
  return CoatTypeFilter(coat_type, kSearchAndCorrectionColumn);
}

int SearchKind(bool header_text, bool texture) {
  if (header_text) return texture ? 8 : 2;
  return texture ? 7 : 1;
}

int CandidateCoatType(int code) {
  if (core::IsGroupedCoatCode(code)) return core::CoatTypeFromCoatCode(code);
  // A slot formula becomes a work of the multi-layer type or of its three-coat variant, by
  // how the code predicts it.
  if (core::IsSlotCoatCode(code)) return core::IsThreeCoatSlotCode(code) ? 109 : 108;
  return -1;
}

int SearchFromMainWindow(StandardWindowAccess& window) {
  const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  core::CurrentWork = work;
  const int kind = PrepareSearch(window, kWorkProgressSearch);
  if (kind < 0) return -1;
  const int coat = core::WorkTable[work].CoatType;
  int count = database::SearchPrivateAndGeneral(kind, SearchCoatFilter(coat), kStepsWithAmounts);
  count = std::min(count, kSearchCandidates);
  database::DBHitTable.count = count;
  if (count == 0) {
    platform::prompt::MessageBox(kNoSearchResult);
    core::WorkProgressKind = 0;
    return 0;
  }
  // The first hundred by score, reordered by the combined key.
  std::vector<double> keys(count);
  for (int i = 0; i < count; ++i)
    keys[i] = database::DBHitTable.score[i] + database::DBHitTable.metamerism[i] +
              0.3 * database::DBHitTable.texture_distance[i];
  database::OrderHitsByKey(keys);

  core::ColourTriple target_lab[10] = {};
  for (int g = 0; g < 10; ++g) target_lab[g] = core::SpectrumToLab(core::WorkTable[work].TargetSpectra[g]);
  for (int k = 0; k < count; ++k) {
    const int code = calc::WriteHitCandidate(k, k, target_lab);
    // The database layer has said why; the candidates made so far stay, on file as well.
    if (code == -2) return -1;
    core::OutputRecord& out = core::OutputTable[k];
    database::OutputCoatType(out) = static_cast<std::int16_t>(CandidateCoatType(code));
    out.OutputMark2 = database::DBHitTable.entry[k];
    out.OutputMark3 = database::DBHitTable.step[k];
    out.OutputMark4 = database::DBHitTable.set_code[k];
    out.OutputMark5 = 1;
    calc::CopyHitImageToCandidate(k, work, k);
    core::WriteOutputsFirstImageOnly(work);
  }
  core::CurrentOutput = 0;
  window.LoadSampleImages(1);
  core::WorkProgressKind = 0;
  window.Repaint();
  return count;
}

bool SearchAndCorrectionFromMainWindow(StandardWindowAccess& window) {
  if (!core::MeasureConditionsStarted() || window.Calc().Active()) return false;
  const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  core::CurrentWork = work;
  const int kind = PrepareSearch(window, kWorkProgressCalculation);
  if (kind < 0) return false;
  if (core::BaseDataReady.load() == 0) {
    engine::CalculateBaseData();
    core::BaseDataReady.store(1);
  }
  const int coat = core::WorkTable[work].CoatType;
  int count = database::SearchPrivateAndGeneral(kind, SearchAndCorrectionCoatFilter(coat), kStepsWithAmounts);
  count = std::min(count, kSearchAndCorrectionHits);
  database::DBHitTable.count = count;
  if (count == 0) {
    platform::prompt::MessageBox(kNoHits);
    core::WorkProgressKind = 0;
    return false;
  }
  core::ClearCalcProgress();
  calc::SetSearchAndCorrectTotals(work, count);
  if (!window.Calc().StartSearchAndCorrectionThread(work)) {
    core::WorkProgressKind = 0;
    return false;
  }
  return true;
}

}  // namespace app
