#include "app/editions/eight_language/rd_search.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>

#include "app/editions/eight_language/rd_window.h"
#include "app/editions/eight_language/rd_window_shared.h"
#include "calc/database_search_threads.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/rd_window_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "database/search/database_search.h"
#include "database/store/db_records.h"
#include "database/store/search_index.h"
#include "engine/recipe/job_fields.h"
#include "instruments/model_traits.h"

namespace app::rd {

namespace {

database::DBCoatTypeFilter worker_filter;

// Search types by (texture, keys) as the search routine numbers them.
constexpr int kTypes[2][2] = {{1, 2}, {7, 8}};
constexpr int kColourSteps = 4;

int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }

double Score(const core::OutputRecord& out) {
  double s = 0.0;
  for (int g = 0; g < std::min(5, Geometries()); ++g) s += out.ColourValues[g][3];
  return s;
}

}  // namespace

int SearchTextureKind(const core::WorkRecord& w, int instrument_model) {
  if (core::IsSolid(w.CoatType)) return 0;
  const bool byk = instruments::IsTriEffect(instrument_model);
  return byk && w.TextureValues[core::kTextureSg15] != 0.0f ? 3 : 0;
}

database::DBCoatTypeFilter SearchFilter(int coat_type, const database::DBCoatTypeFilter& previous) {
  if (core::IsThreeCoatVariant(coat_type)) return previous;
  return calc::DatabaseSearchFilter(coat_type, previous);
}

void SetSearchConditions(core::WorkRecord& w, int texture_kind) {
  static constexpr std::int16_t kAngles[5] = {90, 0, 100, 0, 90};
  std::copy(std::begin(kAngles), std::end(kAngles), w.Tolerance.GravFactor);
  if (texture_kind == 0 || texture_kind == 3) {
    const bool texture = texture_kind == 3;
    static constexpr std::uint8_t kColour[10] = {100, 100, 100, 100, 100, 100, 100, 100, 100, 0};
    static constexpr std::uint8_t kTexture[10] = {50, 100, 100, 100, 100, 100, 100, 100, 0, 100};
    static constexpr std::uint8_t kSparkle[10] = {0, 10, 10, 0, 10, 10, 0, 0, 0, 0};
    std::copy(std::begin(kAngles), std::end(kAngles), w.AngleWeights);
    std::copy_n(texture ? kTexture : kColour, 10, w.PriorityIntensities);
    for (int k = 0; k < 10; ++k) w.TextureWeights[k] = texture ? kSparkle[k] : 0;
  }
  w.PriorityOn = 1;
}

void SetWorkerFilter(const database::DBCoatTypeFilter& flags) { worker_filter = flags; }
const database::DBCoatTypeFilter& WorkerFilter() { return worker_filter; }

calc::CalcThread SearchThread() {
  return {"DatabaseSearchThread", [](std::stop_token stop, int) {
            // Set again by the worker: its launcher's 2 before the start is what a poll sees.
            core::CalcProgressBlock.CalcStatus.store(calc::kCalcDatabaseSearch);
            calc::DatabaseSearchThread(stop, worker_filter);
          }};
}

void SetSolidColorantSet(core::WorkRecord& w, int paint_type) {
  struct Set {
    int must;
    std::initializer_list<int> may, flop;
  };
  static const Set kSets[3] = {
      {36, {0, 2, 4, 6, 7, 8, 9, 14, 15, 18, 20, 21, 25, 28, 31, 32, 37, 38, 39, 40, 41, 42}, {3}},
      {0, {1, 2, 3, 4, 5, 6, 9, 11, 12, 14, 15, 16, 17, 18, 20, 22, 24, 25, 26, 27, 28, 31, 32, 33, 34, 35}, {3}},
      {11, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}, {0}},
  };
  for (int kind = 0; kind < 4; ++kind)
    std::fill(std::begin(w.SelectionStates[kind]), std::end(w.SelectionStates[kind]), 0);
  w.ColorantCounts[0] = 3;
  if (paint_type < 0 || paint_type > 2) return;
  const Set& set = kSets[paint_type];
  w.SelectionStates[0][set.must] = 2;
  for (int id : set.may) w.SelectionStates[0][id] = 1;
  for (int id : set.flop) w.SelectionStates[3][id] = 1;
}

std::string SearchCorrectionCandidates(int work) {
  if (work < 0 || work >= core::kWorkCount) return {};
  const core::WorkRecord& w = core::WorkTable[work];
  core::ClearOutputData(0);
  // The work's keys are searched as they stand, a long one not cut short.
  const bool keys = calc::SetHeaderSearchPatterns(w, true);
  database::DBCoatTypeFilter flags;
  flags.metallic_only = flags.metallic_and_pearl = flags.pearl_only = flags.solid_only = 1;
  database::MakeSearchIndexCurrent(database::kGeneralSet);
  const int found = database::SearchDatabase(kTypes[core::TextureKind == 3][keys], 0, flags, kColourSteps);
  const int n = std::min(std::max(found, 0), kSearchCorCandidates);
  if (n == 0) {
    core::AccessOutputData(work, core::kOutputReadAll, 0);  // the stored candidates stay
    return "Nothing Data.     ";
  }
  calc::OrderHitsByScore(found, n);
  core::ColourTriple target_lab[10] = {};
  for (int g = 0; g < Geometries(); ++g) target_lab[g] = core::SpectrumToLab(w.TargetSpectra[g]);
  int made = 0;
  std::string failure;
  // A hit goes straight into its candidate, with the same formula, spectra, pictures and
  // differences it would have as a measured trial: the history is emptied again below, and a
  // trial per hit would only leave the last hit's texture kind and evaluation behind.
  for (; made < n; ++made)
    if (calc::WriteHitCandidate(made, made, target_lab) == -2) {
      // Said once the candidates read so far are kept: the list would otherwise look complete.
      failure = "Can not read Database Data.";
      break;
    }
  // By the sum of the first five differences; a candidate's fields and picture move together.
  int order[kSearchCorCandidates] = {0, 1, 2, 3, 4};
  std::stable_sort(order, order + made,
                   [](int a, int b) { return Score(core::OutputTable[a]) < Score(core::OutputTable[b]); });
  auto sorted = std::make_unique<core::OutputRecord[]>(kSearchCorCandidates);
  for (int i = 0; i < made; ++i) sorted[i] = core::OutputTable[order[i]];
  for (int i = 0; i < made; ++i) {
    core::OutputTable[i] = sorted[i];
    calc::CopyHitImageToCandidate(order[i], work, i);
  }
  core::AccessOutputData(work, core::kOutputWriteAll, 0);
  core::CurrentOutput = 0;
  core::CurrentHistoryStep = -1;
  core::ClearHistoryData(0);
  core::AccessHistoryData(work, 0, core::kHistoryWrite);
  core::AccessHistoryData(work, 1, core::kHistoryWrite);
  return failure;
}

}  // namespace app::rd

// --- the window's SEARCH, SEARCH COR and CCM buttons, and the search worker it follows

namespace app {

using rd::Work;

void COrbanthDlgRD::OnSearch() {
  const int work = Work();
  core::WorkRecord& w = core::WorkTable[work];
  if (w.TargetSpectra[0][0] == 0.0) {
    MessageBox("Target Color Information not Input.");
    return;
  }
  CompleteSparkleGrades(work);
  core::TextureKind = rd::SearchTextureKind(w, core::CurrentInstrumentModel);
  core::WorkTable[Work()].CcmSelection = 2;
  DrawCoatSelectionFrames();
  core::RdWindowCode = 2;
  DrawFormulaPanel();
  search_filter_ = rd::SearchFilter(w.CoatType, search_filter_);
  rd::SetSearchConditions(w, core::TextureKind);
  core::AccessTargetData(work, core::kTargetWrite);
  if (RdCoatKind(core::EditionCode, w.CoatType, w.CorrectionType) == 3) {
    StartDatabaseSearch();
    return;
  }
  LaunchSearch();
}

// A remake work takes the ordinary database search as well: this window's rules start that
// worker for it, not the pattern search over the "QL_*" entries, whose refusals it shares.
void COrbanthDlgRD::StartDatabaseSearch() {
  core::WorkRecord& w = core::WorkTable[Work()];
  if (w.TargetSpectra[0][0] == 0.0) {
    MessageBox("Please input Target Color before Search.");
    return;
  }
  if (engine::BatchSize(w) == 0.0) {
    MessageBox("Please input Target Volume before Search.");
    return;
  }
  core::WorkTable[Work()].CcmSelection = 2;
  DrawCoatSelectionFrames();
  DrawFormulaPanel();
  LaunchSearch();
}

void COrbanthDlgRD::LaunchSearch() {
  if (search_active_ || core_.Calc().Active() || hooks_.engine.running()) return;  // one worker at a time
  rd::SetWorkerFilter(search_filter_);
  core::CalcProgressBlock.workIndex.store(Work());
  // The status says a search runs only from its launch: a remake that its own checks refuse
  // leaves no search on show.
  core::CalcProgressBlock.CalcStatus.store(calc::kCalcDatabaseSearch);
  // A worker that does not start is said at once: no poll runs that would ever end it.
  if (!hooks_.engine.start(rd::SearchThread())) {
    core::CalcProgressBlock.CalcStatus.store(core::kCalcFailed);
    MessageBox(kFailedMessage);
    return;
  }
  search_active_ = true;
  gate_.Enter(BusyActivity::kWorker);
  busy_angle_ = 0;
  SetTimer(kRdPollTimer, kRdSearchPollMs);
  DrawBusyIndicator();
}

void COrbanthDlgRD::PollSearch() {
  // Only the dial turns while the worker runs; whatever status it ended with (done, stopped or
  // failed after its own message) ends the poll, and the work comes back from its files.
  if (hooks_.engine.running()) {
    DrawBusyIndicator();
    return;
  }
  EndSearch(core::kCalcFailed);
}

void COrbanthDlgRD::StopSearch() {
  hooks_.engine.request_stop();
  EndSearch(core::kCalcStopped);
  DrawProgress();
}

void COrbanthDlgRD::EndSearch(std::int32_t unfinished) {
  hooks_.engine.join();
  // A worker that ended without its last word leaves no running status behind.
  const std::int32_t status = core::CalcProgressBlock.CalcStatus.load();
  if (status == core::kCalcRunning || status == calc::kCalcDatabaseSearch)
    core::CalcProgressBlock.CalcStatus.store(unfinished);
  KillTimer(kRdPollTimer);
  search_active_ = false;
  gate_.Leave(BusyActivity::kWorker);
  // The hits stay candidates: a correction step shown while the search ran keeps its formula,
  // where a calculation's end would put candidate 0, here the best hit, into it unasked.
  ReloadCurrentWork();
  UpdateTrialButtons();
  Invalidate();
}

void COrbanthDlgRD::OnSearchCor() {
  const int work = Work();
  core::WorkRecord& w = core::WorkTable[work];
  // Without a target reading the records would be ranked by their distance to black: the
  // search would replace the stored candidates with meaningless ones, so it is refused before
  // they are touched.
  if (w.TargetSpectra[0][0] == 0.0) {
    core::TextureKind = -1;
    MessageBox("Nothing Target Information.");
    return;
  }
  CompleteSparkleGrades(work);
  core::TextureKind = rd::SearchTextureKind(w, core::CurrentInstrumentModel);
  core::WorkTable[Work()].CcmSelection = 1;
  DrawCoatSelectionFrames();
  DrawFormulaPanel();
  std::string message;
  {
    BusyGate::Hold hold(gate_, BusyActivity::kInWindowRun);
    message = rd::SearchCorrectionCandidates(work);
  }
  if (!message.empty()) MessageBox(message);
  UpdateTrialButtons();
  Invalidate();
}

void COrbanthDlgRD::OnTwoCoatCcm() {
  core::WorkTable[Work()].CcmSelection = 3;
  DrawCoatSelectionFrames();
}

void COrbanthDlgRD::OnThreeCoatCcm() {
  core::WorkTable[Work()].CcmSelection = 4;
  DrawCoatSelectionFrames();
}

}  // namespace app
