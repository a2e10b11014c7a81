#include "app/editions/tablet/tablet_search.h"

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

#include "app/editions/tablet/tablet_window.h"
#include "app/mainwindow/tools/search_coat_filter.h"
#include "app/mainwindow/tools/search_rank.h"
#include "app/mainwindow/tools/set_search.h"
#include "calc/database_search_threads.h"
#include "calc/search_correction.h"
#include "core/colour/flop_match_score.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/output_files.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/database_set.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"
#include "instruments/model_traits.h"
#include "platform/text/text.h"

namespace app {

namespace {

using database::DBHitTable;

// Class 4: steps with amounts whose status is active.
constexpr int kActiveSteps = 4;
constexpr std::int16_t kSearchWeights[6] = {0, 70, 0, 100, 0, 90};

int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }

// The five patterns, each the work's header text as it stands (no wildcard); the comment
// pattern cleared. True when a text was copied.
bool SetExactHeaderPatterns(const core::WorkRecord& w) {
  using platform::text::CopyToField;
  using platform::text::FromField;
  database::DBSearchCriteriaRecord& c = database::DBSearchCriteria;
  const std::string texts[5] = {FromField(w.HeaderText1), FromField(w.HeaderText2), FromField(w.HeaderText3),
                                FromField(w.HeaderText4), FromField(w.HeaderText5)};
  CopyToField(texts[0], c.header_pattern1);
  CopyToField(texts[1], c.header_pattern2);
  CopyToField(texts[2], c.header_pattern3);
  CopyToField(texts[3], c.header_pattern4);
  CopyToField(texts[4], c.header_pattern5);
  std::fill(std::begin(c.comment_pattern), std::end(c.comment_pattern), '\0');
  return std::any_of(std::begin(texts), std::end(texts), [](const std::string& t) { return !t.empty(); });
}

// The hit's stored trial against the work's target: MatchScore's weighted difference; an
// unreadable step ranks behind every other.
double HitMatchDifference(int hit, const core::WorkRecord& w) {
  core::DBSetSelector = DBHitTable.set_code[hit];
  if (database::AccessDatabaseRecord(database::kDbRead, database::kPartStep, DBHitTable.entry[hit],
                                     DBHitTable.step[hit]) != 0)
    return std::numeric_limits<double>::max();
  database::DBStepRecord step{};
  database::UnpackStepRecord(core::DBStepRecordBuffer, step);
  core::AngleSpectra sample{};
  const int geometries = std::min(Geometries(), database::kDBGeometries);
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < 31; ++b) sample[g][b] = step.trialSpectra[g][b];
  int colour[3] = {};
  double difference = 0.0;
  core::MatchScore(0, w.TargetSpectra, sample, colour, difference);
  return difference;
}

// What both buttons do from the coat-type filter to the second scoring. The hit count, the
// first `best` of DBHitTable in order.
int SearchAndScore(int work, int best, const TabletSearchView& view) {
  core::WorkRecord& w = core::WorkTable[work];
  const database::DBCoatTypeFilter filter = TabletSearchFilter(w.CoatType);
  std::int16_t weights[10] = {};
  std::copy(std::begin(w.AngleWeights), std::end(w.AngleWeights), weights);
  TabletAngleWeights(core::CurrentInstrumentModel, Geometries(), weights);
  std::copy(std::begin(weights), std::end(weights), w.AngleWeights);
  core::AccessTargetData(work, core::kTargetWrite);
  core::ClearOutputData(0);
  const bool header = SetExactHeaderPatterns(w);
  const bool target = w.TargetSpectra[0][0] != 0.0;
  const int type = TabletSearchType(target, header, w.TextureValues[core::kTextureSg15] != 0.0f);
  // The second scoring reorders every list of two or more, so each set's own order only
  // decides between equal scores: its first `best` are enough.
  const int total = SearchAllSets({type, filter, kActiveSteps, best});
  if (view.busy_text) view.busy_text(0);
  if (total >= 2) {
    // Each step file is opened once; only the step's spectra are read.
    const database::DatabaseReadSession session(true);
    for (int i = 0; i < total; ++i) DBHitTable.score[i] = HitMatchDifference(i, w);
    SortHitsByScore(DBHitTable, total, best);
  }
  return total;
}

void SearchWeights(core::WorkRecord& w, bool angle, bool search) {
  for (int g = 0; g < 6; ++g) {
    if (angle) w.AngleWeights[g] = kSearchWeights[g];
    if (search) w.Tolerance.GravFactor[g] = kSearchWeights[g];
  }
}

}  // namespace

database::DBCoatTypeFilter TabletSearchFilter(int coat_type) {
  // A free coat searches every kind; the multi-layer works only the multi-layer entries.
  static constexpr CoatFilterColumn kColumn{.multi_layer = 1, .coat_free_admits_all = true};
  return CoatTypeFilter(coat_type, kColumn);
}

int TabletSearchType(bool has_target, bool header_text, bool texture) {
  if (!has_target) return 0;
  if (header_text) return texture ? 8 : 2;
  return texture ? 7 : 1;
}

void TabletAngleWeights(int model, int count, std::int16_t (&weights)[10]) {
  count = std::clamp(count, 0, 10);
  const int row = std::clamp(model, 0, core::kFlopAngleModels - 1);
  const int(&defaults)[10] = core::InstrumentGeometryFlags[row];
  int sum = 0;
  for (int g = 0; g < count; ++g) sum += defaults[g];
  for (int g = 0; g < count; ++g)
    weights[g] = static_cast<std::int16_t>(sum == 0 ? 100 : static_cast<int>(defaults[g] * 100.0 / sum));
}

int TabletSearchToOutputs(int work, const TabletSearchView& view) {
  if (work < 0 || work >= core::kWorkCount) return 0;
  core::WorkRecord& w = core::WorkTable[work];
  SearchWeights(w, true, true);
  if (view.draw_formula_list) view.draw_formula_list();
  if (view.busy_text) view.busy_text(1);
  const int total = SearchAndScore(work, kTabletSearchOutputs, view);
  const int n = std::min(total, kTabletSearchOutputs);
  core::ClearOutputData(0);
  for (core::OutputRecord& o : core::OutputTable) {
    o.OutputMark2 = -1;
    o.OutputMark3 = -1;
  }
  if (n == 0) {
    if (view.message) view.message(kTabletNoHits);
    return 0;
  }
  if (engine::BatchSize(w) == 0.0) {
    engine::BatchSize(w) = 1000.0;
    core::AccessTargetData(work, core::kTargetWrite);
    if (view.show_amount) view.show_amount(1000.0);
  }
  if (instruments::IsBykMacI(core::CurrentInstrumentModel))
    SortHits(DBHitTable, n, [](int i) {
      return DBHitTable.score[i] + DBHitTable.metamerism[i] + 0.3 * DBHitTable.texture_distance[i];
    });

  core::ColourTriple target_lab[10] = {};
  for (int g = 0; g < Geometries(); ++g) target_lab[g] = core::SpectrumToLab(w.TargetSpectra[g]);
  int stored = 0;
  for (; stored < n; ++stored) {
    core::OutputRecord& out = core::OutputTable[stored];
    const std::int16_t cleared = database::OutputCoatType(out);
    const int code = calc::WriteHitCandidate(stored, stored, target_lab);
    if (code == -2) break;  // the outputs made so far are kept, on file too
    calc::MarkEmptyExtraMaterials(out);
    database::OutputCoatType(out) = static_cast<std::int16_t>(core::StepCoatType(code, cleared));
    out.OutputMark2 = DBHitTable.entry[stored];
    out.OutputMark3 = DBHitTable.step[stored];
    out.OutputMark4 = DBHitTable.set_code[stored];
    // Mark 5 says "made from a database hit" (1) for every search and every reader of the
    // outputs; this window's panels read it back as their origin flag, 0 for an output as found.
    out.OutputMark5 = 1;
    calc::CopyHitImageToCandidate(stored, work, stored);
    // Every stored hit goes to file at once: a later unreadable hit leaves those before it there.
    core::WriteOutputsFirstImageOnly(work);
  }
  if (stored < n) return stored;
  core::CurrentOutput = 0;
  return stored;
}

int TabletSearchForCorrection(int work, const TabletSearchView& view) {
  if (work < 0 || work >= core::kWorkCount) return 0;
  core::WorkRecord& w = core::WorkTable[work];
  const bool texture = w.TextureValues[core::kTextureSg15] != 0.0f;
  SearchWeights(w, !texture, texture);
  w.PriorityIntensities[0] = texture ? 20 : 100;
  w.PriorityIntensities[8] = texture ? 0 : 100;
  w.PriorityIntensities[9] = texture ? 100 : 0;
  static constexpr std::uint8_t kTextureWeights[10] = {0, 10, 10, 0, 10, 10, 0, 0, 0, 0};
  for (int k = 0; k < 10; ++k) w.TextureWeights[k] = texture ? kTextureWeights[k] : 0;
  if (core::IsSolid(w.CoatType)) {
    core::TextureKind = 0;
  } else if (w.TargetSpectra[0][0] == 0.0) {
    core::TextureKind = -1;
    if (view.message) view.message(kTabletNoTarget);
    return 0;
  } else {
    core::TextureKind = w.ImageStats.Rows[0][0][0] != 0.0f ? 1 : 0;
  }
  if (view.busy_text) view.busy_text(1);
  const int n = std::min(SearchAndScore(work, kTabletSacHits, view), kTabletSacHits);
  if (n == 0) {
    if (view.message) view.message(kTabletNoHits);
    return 0;
  }
  DBHitTable.count = n;
  core::ClearCalcProgress();
  calc::SetSearchAndCorrectTotals(work, n);
  return n;
}

// --- the window's Search and S.A.C. buttons

TabletSearchView COrbanthDlgKVRS::SearchView() {
  return {[this] { DrawFormulaList(); }, [this](int kind) { DrawBusyText(kind); },
          [this](std::string_view text) { MessageBox(text); },
          [this](double amount) {
            batch_amount_ = platform::text::Format("%6.1f", amount);
            UpdateData(false);
          }};
}

// Both searches write the outputs a worker also writes: not while one runs.
void COrbanthDlgKVRS::OnSearch() {
  if (!startup_done_ || core_.Calc().Active()) return;
  {
    BusyGate::Hold hold(gate_, BusyActivity::kInWindowRun);
    TabletSearchToOutputs(core::CurrentWork, SearchView());
  }
  // Also after an unreadable hit: the outputs were cleared and partly refilled, on file too,
  // and a window still showing the old ones would offer candidates that no longer exist.
  DrawBusyText(0);
  Invalidate();
  UpdateNavigation();
}

void COrbanthDlgKVRS::OnSearchAndCorrect() {
  if (!startup_done_ || core_.Calc().Active()) return;
  int hits = 0;
  {
    BusyGate::Hold hold(gate_, BusyActivity::kInWindowRun);
    hits = TabletSearchForCorrection(core::CurrentWork, SearchView());
  }
  if (hits == 0 || !core_.Calc().StartSearchAndCorrectionThread(core::CurrentWork)) {
    DrawBusyText(0);
    return;
  }
  DrawProgress();
}

}  // namespace app
