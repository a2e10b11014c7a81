/*
 * Two entry points search the database for the current work and turn its best hits into outputs;
 * one of them also has each hit corrected first. Both prepare the work record, fill the global hit
 * table and rank it by the stored curves, then walk it by rank and fill output slots from 0 up.
 * Data passes through shared tables for works, hits, outputs and history, so the two must not
 * overlap, and the sorted hit table must stay untouched until its ranks have been read.
 */
#include "app/vld/database_search.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/mainwindow/tools/search_rank.h"
#include "app/vld/command_folder.h"
#include "calc/database_search_threads.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/command_folder_window.h"
#include "core/data/state/database_set.h"
#include "core/data/work_tables.h"
#include "database/hit_ranking.h"
#include "database/search/database_search.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_index.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"
#include "engine/recipe/match_grades.h"
#include "platform/text/text.h"

namespace app::vld {

namespace {

int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }

// What the search weighs: the 15, 45 and 110 degree curves, every colour priority, and the
// sparkle values only when the target carries them.
void SetSearchConditions(core::WorkRecord& w, bool texture) {
  static constexpr std::int16_t kAngles[5] = {70, 0, 100, 0, 90};
  static constexpr std::uint8_t kSparkle[10] = {0, 10, 10, 0, 10, 10, 0, 0, 0, 0};
  std::copy(std::begin(kAngles), std::end(kAngles), w.AngleWeights);
  std::fill(w.PriorityIntensities, w.PriorityIntensities + 10, std::uint8_t{100});
  w.PriorityIntensities[0] = texture ? 50 : 100;
  w.PriorityIntensities[8] = texture ? 0 : 100;
  w.PriorityIntensities[9] = texture ? 100 : 0;
  for (int k = 0; k < 10; ++k) w.TextureWeights[k] = texture ? kSparkle[k] : 0;
  // Depends on the final CoatType, so ApplyFinishKind has to run before this function.
  w.PriorityOn = w.CoatType == 3 ? 0 : 1;
}

// Changes a type only when it contradicts the finish: with FinishKind 0 a 3 becomes 0 but a 6
// stays; with 1 any other type becomes 3. Other FinishKind values change nothing.
void ApplyFinishKind(core::WorkRecord& w) {
  if (core::FinishKind == 0 && w.CoatType == 3) w.CoatType = 0;
  if (core::FinishKind == 1 && w.CoatType != 3) w.CoatType = 3;
}

// Types outside the two groups, such as 108, leave the filter at its defaults.
database::DBCoatTypeFilter CoatFilter(int coat_type) {
  database::DBCoatTypeFilter f;
  if (coat_type == 3) {
    f.solid_only = 1;
  } else if (coat_type == 0 || coat_type == 4 || coat_type == 6) {
    f.metallic_only = f.metallic_and_pearl = f.pearl_only = f.three_coat_only = f.candy_only = f.high_complex = 1;
  }
  return f;
}

}  // namespace

// Scores all hits before sorting, because index i must still mean the hit's place in the unsorted
// table when differences reads it. The count is held to the table's capacity.
void RankHitsByMatch(database::DBHitTableRecord& hits, int count, int coat_type, int best,
                     const HitDifferences& differences) {
  count = std::clamp(count, 0, database::kHitCapacity);
  if (count <= 1) return;
  for (int i = 0; i < count; ++i) {
    // Zeroed for every hit, since the callback may fill only the measured geometries.
    double d[10] = {};
    hits.score[i] = differences(i, d) ? engine::MatchPercent(d, coat_type) : -1.0;
  }
  // Highest first: the sort orders by ascending key.
  SortHits(
      hits, count, [&hits](int i) { return -hits.score[i]; }, best);
}

// Reads through the shared step buffer and unpacks it at once, before another read can replace it.
// Only the geometries that both the measurement and the database have are written, so the caller
// must clear the array first: with 3 geometries, entries 3 to 9 keep their old values.
bool StoredHitDifferences(int hit, double (&differences)[10]) {
  if (database::AccessDatabaseRecord(database::kDbRead, database::kPartStep, database::DBHitTable.entry[hit],
                                     database::DBHitTable.step[hit]) != 0)
    return false;
  database::DBStepRecord step{};
  database::UnpackStepRecord(core::DBStepRecordBuffer, step);
  const core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  const int geometries = std::min(Geometries(), database::kDBGeometries);
  for (int g = 0; g < geometries; ++g) {
    core::Spectrum31 curve{};
    for (int b = 0; b < 31; ++b) curve[static_cast<std::size_t>(b)] = step.trialSpectra[g][b];
    const core::ColourTriple lab = core::SpectrumToLab(curve);
    const core::ColourTriple target = core::SpectrumToLab(w.TargetSpectra[static_cast<std::size_t>(g)]);
    core::ColourTriple weights{};
    differences[g] = core::JobColourDifference(lab, target, weights, g);
  }
  return true;
}

namespace {

// The search's common start: the finish kind applied and stored, the text criteria and the
// job condition set, the outputs cleared, the hits ranked. -1 when the target is not measured.
int PrepareAndSearch(core::WorkRecord& w, int work, bool texture, int& coat_type) {
  // Comes first: the returned coat_type, the filter and the search conditions all depend on the
  // adjusted type.
  ApplyFinishKind(w);
  core::AccessTargetData(work, core::kTargetWrite);
  coat_type = w.CoatType;
  core::ClearOutputData(0);
  const std::string texts[5] = {platform::text::FromField(w.HeaderText1), platform::text::FromField(w.HeaderText2),
                                platform::text::FromField(w.HeaderText3), platform::text::FromField(w.HeaderText4),
                                platform::text::FromField(w.HeaderText5)};
  const int type = database::SetPrefixHeaderPatterns(texts) ? 2 : 1;
  if (w.TargetSpectra[0][0] == 0.0) return -1;
  SetSearchConditions(w, texture && w.CoatType != 3);
  core::AccessTargetData(work, core::kTargetWrite);
  core::DBSetSelector = 0;
  database::MakeSearchIndexCurrent(0);
  const int count = database::SearchDatabase(type, 0, CoatFilter(coat_type), 1);
  RankHitsByMatch(database::DBHitTable, count, coat_type, kSearchBest, StoredHitDifferences);
  // At most kSearchBest, so 2 hits give 2 and 50 give 3; the ranking does not settle the order
  // beyond that many.
  return std::min(count, kSearchBest);
}

// The hit's entry and step as the output's source.
void MarkSource(core::OutputRecord& out, int hit) {
  // The index is the rank after sorting, so this must run before another search refills the hit
  // table.
  out.OutputMark2 = database::DBHitTable.entry[hit];
  out.OutputMark3 = database::DBHitTable.step[hit];
  out.OutputMark5 = 1;
}

void TargetLab(const core::WorkRecord& w, core::ColourTriple (&lab)[10]) {
  for (int g = 0; g < Geometries(); ++g) lab[g] = core::SpectrumToLab(w.TargetSpectra[static_cast<std::size_t>(g)]);
}

}  // namespace

int SearchAndCorrectCurrentWork(int indicator_style, const std::function<bool()>& correct) {
  const int work = core::CurrentWork;
  if (work < 0 || work >= core::kWorkCount) return 0;
  core::WorkRecord& w = core::WorkTable[work];
  core::PanelMessageMode = 2;
  const bool texture =
      (core::CurrentInstrumentModel == 41 || core::CurrentInstrumentModel == 42) && w.TextureValues[0] != 0.0f;
  int coat_type = w.CoatType;
  const int chosen = PrepareAndSearch(w, work, texture, coat_type);
  core::PanelMessageMode = 0;
  if (chosen <= 0) return 0;
  core::PanelMessageMode = 2;
  core::ColourTriple target_lab[10] = {};
  TargetLab(w, target_lab);
  struct Rank {
    int grade;
    double score;
  };
  std::vector<Rank> ranks;
  int made = 0;
  // i walks the ranked hits, while made is the slot being filled and grows only on success. If hit
  // 1 fails its correction, hit 2 takes slot 1, so the outputs stay without gaps.
  for (int i = 0; i < chosen; ++i) {
    if (calc::WriteHitCandidate(i, made, target_lab) == -2) break;
    core::OutputRecord& out = core::OutputTable[made];
    MarkSource(out, i);
    // Step 0 stands for the first batch and step 1 receives the correction; both are set up anew
    // for each hit, since step 1's TrialKind is tested after the call.
    core::ClearHistoryData(0);
    core::HistoryRecord& first = core::HistoryTable[0];
    core::HistoryRecord& second = core::HistoryTable[1];
    first.Formula = second.Formula = out.Formula;
    first.TrialSpectra = out.PredictedSpectra;
    std::copy(std::begin(out.TextureValues), std::end(out.TextureValues), first.TextureValues);
    for (core::HistoryRecord* h : {&first, &second}) {
      engine::WeightBeforeAdding(*h) = engine::BatchSize(w);
      engine::FinalWeight(*h) = engine::BatchSize(w);
    }
    // The correction and the grading then work with the hit's own coat type; a negative code
    // leaves w.CoatType unchanged.
    if (database::OutputCoatType(out) >= 0) w.CoatType = database::OutputCoatType(out);
    first.TrialKind = 2;
    FillColourBlock(first.TrialSpectra, w.TargetSpectra, first.ColourValues);
    core::AccessTargetData(work, core::kTargetWrite);
    // correct() takes no arguments, so the history steps, the stored target and this index must be
    // in place before it is called.
    core::CurrentHistoryStep = 1;
    // A hit whose correction did not run to a stored step gives no output: an uncorrected
    // formula is never ranked as a corrected one.
    if (!correct() || second.TrialKind != 1) {
      // WriteHitCandidate has already filled this slot; without the reset the uncorrected formula
      // would remain in it if no later hit replaced it.
      out = core::OutputRecord{};
      continue;
    }
    out.Formula = second.Formula;
    out.PredictedSpectra = second.TrialSpectra;
    std::copy(std::begin(second.TextureValues), std::end(second.TextureValues), out.TextureValues);
    FillColourBlock(out.PredictedSpectra, w.TargetSpectra, out.ColourValues);
    database::OutputCoatType(out) = static_cast<std::int16_t>(w.CoatType);
    double d[10] = {};
    for (int g = 0; g < 10; ++g) d[g] = out.ColourValues[g][3];
    ranks.push_back(
        {indicator_style == 2 ? 0 : engine::MatchGrade(d, w.CoatType), engine::MatchPercent(d, w.CoatType)});
    ++made;
  }
  // Lower grade first, then the higher score; equal ones keep their places.
  for (int i = 0; i + 1 < made; ++i)
    for (int j = i + 1; j < made; ++j)
      if (ranks[j].grade < ranks[i].grade || (ranks[j].grade == ranks[i].grade && ranks[j].score > ranks[i].score)) {
        // Ranks and outputs must move together, because later comparisons index ranks by output
        // slot. Grade 0 with 80 percent goes before grade 1 with 95.
        std::swap(ranks[i], ranks[j]);
        std::swap(core::OutputTable[i], core::OutputTable[j]);
      }
  core::ClearHistoryData(0);
  core::PanelMessageMode = 0;
  if (made == 0) return 0;
  core::AccessOutputData(work, core::kOutputWriteAll, 0);
  // The history table was working space; writing steps 0 and 1 after the clearing makes the stored
  // ones empty too.
  for (int step : {0, 1}) core::AccessHistoryData(work, step, core::kHistoryWrite);
  core::CurrentOutput = 0;
  core::CurrentHistoryStep = -1;
  return made;
}

int SearchCurrentWork() {
  const int work = core::CurrentWork;
  if (work < 0 || work >= core::kWorkCount) return 0;
  core::WorkRecord& w = core::WorkTable[work];
  core::PanelMessageMode = 1;
  ApplyFinishKind(w);
  core::AccessTargetData(work, core::kTargetWrite);
  // Taken after the finish kind is applied; it serves the filter and the ranking, and sets the
  // work's type again after the hits are written.
  const int coat_type = w.CoatType;
  const database::DBCoatTypeFilter filter = CoatFilter(coat_type);
  core::ClearOutputData(0);
  const std::string texts[5] = {platform::text::FromField(w.HeaderText1), platform::text::FromField(w.HeaderText2),
                                platform::text::FromField(w.HeaderText3), platform::text::FromField(w.HeaderText4),
                                platform::text::FromField(w.HeaderText5)};
  const int type = database::SetPrefixHeaderPatterns(texts) ? 2 : 1;
  // This return leaves mode 0, whereas a search without a hit leaves -1, so the two results of 0
  // can be told apart.
  if (w.TargetSpectra[0][0] == 0.0) {
    core::PanelMessageMode = 0;
    return 0;
  }
  // Unlike SearchAndCorrectCurrentWork, this asks only for a sparkle value and not for the
  // instrument model.
  SetSearchConditions(w, w.TextureValues[0] != 0.0f && w.CoatType != 3);
  core::AccessTargetData(work, core::kTargetWrite);

  core::DBSetSelector = 0;
  database::MakeSearchIndexCurrent(0);
  const int count = database::SearchDatabase(type, 0, filter, 1);
  RankHitsByMatch(database::DBHitTable, count, coat_type, kSearchBest, StoredHitDifferences);

  core::ColourTriple target_lab[10] = {};
  for (int g = 0; g < Geometries(); ++g)
    target_lab[g] = core::SpectrumToLab(w.TargetSpectra[static_cast<std::size_t>(g)]);
  int stored = 0;
  for (int i = 0; i < std::min(count, kSearchBest); ++i) {
    // An unreadable hit ends the list: what was stored before it stays the answer.
    if (calc::WriteHitCandidate(i, stored, target_lab) == -2) break;
    MarkSource(core::OutputTable[stored], i);
    ++stored;
  }
  w.CoatType = coat_type;
  if (stored == 0) {
    core::PanelMessageMode = -1;
    return 0;
  }
  core::AccessOutputData(work, core::kOutputWriteAll, 0);
  core::CurrentOutput = 0;
  core::CurrentHistoryStep = -1;
  core::PanelMessageMode = 0;
  return stored;
}

}  // namespace app::vld
