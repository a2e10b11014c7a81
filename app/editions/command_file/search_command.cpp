/*
 * Runs the search command of the command file: reads its rows from the command table, searches the
 * chosen database sets for hits that match the current work, and writes the best as a result file.
 * SearchCommand turns hits into rows of OutputTable through FillCandidate, and ReevaluateHits can
 * turn those rows back into a hit list for re-optimisation. Both ways rely on the set, entry and
 * step kept in each row's marks. Command, hit, record and output data are all global, so a record
 * must be unpacked before the next is read.
 */
#include "app/editions/command_file/search_command.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/editions/command_file/command_protocol.h"
#include "app/editions/command_file/command_window.h"
#include "app/editions/command_file/result_file.h"
#include "app/mainwindow/tools/trial_correction.h"
#include "app/mainwindow/work_context.h"
#include "calc/database_search_threads.h"
#include "calc/search_correction.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/command_loop.h"
#include "core/data/state/database_set.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_type.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "database/hit_ranking.h"
#include "database/search/database_search.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_index.h"
#include "platform/text/text.h"

namespace app::commandfile {
namespace {

constexpr int kCoatKinds = 8;
// Position in the kind flags of command row 5, the code here and the type in kCoatKindTypes belong
// together. The flag at position 3 stands for 2CM/P and type 0; 1CS and 2CS share type 3.
constexpr const char* kCoatKindCodes[kCoatKinds] = {"1CS", "2CS", "3CS", "2CM/P", "3CP", "3CM/P", "3CC", "3CWE"};
constexpr int kCoatKindTypes[kCoatKinds] = {3, 3, 4, 0, 4, 4, 6, 108};
constexpr int kMaxCandidates = 100;
constexpr int kReevaluated = 10;
constexpr int kClassFilterSelfLearning = 4;
constexpr int kGroupFirst[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};

std::string Row(int row) { return platform::text::FromField(core::CommandTable[row]); }

void ApplyPreset(core::WorkRecord& w, bool texture) {
  static constexpr std::int16_t kAngles[6] = {0, 70, 0, 100, 0, 90};
  static constexpr std::uint8_t kPriorities[10] = {100, 100, 100, 100, 100, 100, 100, 100, 0, 100};
  static constexpr std::uint8_t kTextureWeights[10] = {0, 10, 10, 0, 10, 10, 0, 0, 0, 0};
  std::copy(std::begin(kAngles), std::end(kAngles), w.AngleWeights);
  std::copy(std::begin(kPriorities), std::end(kPriorities), w.PriorityIntensities);
  if (texture) {
    w.PriorityIntensities[0] = 50;
    std::copy(std::begin(kTextureWeights), std::end(kTextureWeights), w.TextureWeights);
    core::TextureKind = 3;
    w.PriorityOn = 1;
  } else {
    std::fill(std::begin(w.TextureWeights), std::end(w.TextureWeights), 0);
    core::TextureKind = 0;
  }
}

core::ColourTriple LabOfCurve(const double* curve) { return core::SpectrumToLab({curve, 31}); }

// Candidate row i from the hit's records in the buffers.
void FillCandidate(int i, int set, int entry, int step, const core::ColourTriple* target_lab, int geometries) {
  // The four unpack calls read global buffers that the last record read has filled, so this must
  // run right after a successful read.
  database::DBHeaderRecord header{};
  database::DBStepRecord s{};
  database::DBSlotView slots{};
  database::DBCommentRecord comment{};
  database::UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
  database::UnpackStepRecord(core::DBStepRecordBuffer, s);
  database::UnpackSlotView(core::DBStepRecordBuffer2, slots);
  database::UnpackCommentRecord(core::DBCommentRecordBuffer, comment);
  core::OutputRecord& o = core::OutputTable[i];
  // These three marks are the way back to the database record: ReevaluateHits looks hits up by
  // them and the result file prints them.
  o.OutputMark4 = static_cast<std::int16_t>(set);
  o.OutputMark2 = entry;
  o.OutputMark3 = static_cast<std::int16_t>(step);
  o.OutputMark5 = 1;
  const int coat_type = core::CoatTypeFromCoatCode(s.coatCode);
  o.OutputMark1 = static_cast<std::int16_t>(coat_type);
  // Only the formula form that suits the coat type is written. OutputMark1 above tells readers
  // which of the two to use.
  if (core::HoldsGroupedFormula(coat_type)) {
    const std::int32_t* ids[4] = {s.absorptionIds, s.metallicIds, s.pearlIds, s.flopIds};
    const float* amounts[4] = {s.absorptionAmounts, s.metallicAmounts, s.pearlAmounts, s.flopAmounts};
    constexpr int kSize[4] = {6, 3, 3, 3};
    for (int g = 0; g < 4; ++g)
      for (int k = 0; k < kSize[g]; ++k) {
        o.Formula.Ids[kGroupFirst[g] + k] = ids[g][k];
        o.Formula.Amounts[kGroupFirst[g] + k] = amounts[g][k];
      }
  } else {
    for (int k = 0; k < core::kSlotCount; ++k) {
      o.Slots.Ids[k] = slots.slotIds[k];
      o.Slots.Layers[k] = slots.slotLayer[k];
      o.Slots.Classes[k] = slots.slotClass[k];
      o.Slots.Amounts[k] = slots.slotAmounts[k];
    }
  }
  for (int a = 0; a < core::kExtraMaterials; ++a) {
    o.ExtraIds[a] = comment.auxMaterialIds[a];
    o.ExtraAmounts[a] = comment.auxMaterialAmounts[a];
  }
  for (int g = 0; g < geometries; ++g) {
    for (int b = 0; b < 31; ++b) o.PredictedSpectra[g][b] = s.trialSpectra[g][b];
    const core::ColourTriple lab = LabOfCurve(o.PredictedSpectra[g].data());
    // Candidate minus target, so a negative first value means a candidate darker than the target.
    for (int c = 0; c < 3; ++c) o.ColourValues[g][c] = lab[c] - target_lab[g][c];
    o.ColourValues[g][3] = core::DeltaEab(lab, target_lab[g]);
  }
  std::copy(std::begin(comment.stepTexture), std::end(comment.stepTexture), o.TextureValues);
  std::copy(std::begin(comment.stepImageValues), std::end(comment.stepImageValues), o.ImageValues);
  calc::CopyHitHeaderTexts(o, header);
  static constexpr char kSetLetters[3] = {'G', 'P', 'U'};
  // Entry 120, step 3 of set 1 gives 0000012003P. The clamp keeps the letter index in range for an
  // odd set code.
  platform::text::CopyToField(platform::text::Format("%08d%02d%c", entry, step, kSetLetters[std::clamp(set, 0, 2)]),
                              o.Comment);
}

}  // namespace

int CoatTypeOfCoatKind(int position) { return position >= 0 && position < kCoatKinds ? kCoatKindTypes[position] : -1; }

database::DBCoatTypeFilter SearchCoatFilter(int coat_type, int series) {
  database::DBCoatTypeFilter f;
  const auto two_coat = [&f] { f.metallic_only = f.metallic_and_pearl = f.pearl_only = 1, f.high_complex = 2; };
  // Only the types a stored coat code loads as (0, 3, 4, 6, 108 and 109) filter, by their structure.
  const core::CoatLayout& row = core::CoatLayoutOf(coat_type);
  if (!row.code_names_this_type || !(core::IsGroupedCoatType(coat_type) || core::IsWorkSlotCoatType(coat_type)))
    return f;
  switch (row.family) {
    case core::CoatFamily::kTwoCoat:
      two_coat();
      break;
    case core::CoatFamily::kSolid:
      f.solid_only = 1, f.high_complex = 7;
      break;
    case core::CoatFamily::kThreeCoat:
      f.three_coat_only = 1, f.high_complex = 4;
      break;
    case core::CoatFamily::kCandy:
      f.candy_only = 1, f.high_complex = 5;
      break;
    case core::CoatFamily::kMultiLayer:
      // The series decides for multi-layer types: 0 filters as a two-coat does, any other value
      // sets high_complex alone.
      if (series == 0)
        two_coat();
      else
        f.high_complex = 6;
      break;
    default:
      break;
  }
  return f;
}

int ReevaluateHits(int job) {
  database::ClearHitTable();
  int n = 0;
  for (int i = 0; i < core::kOutputCount && n < kReevaluated; ++i) {
    const core::OutputRecord& o = core::OutputTable[i];
    if (o.PredictedSpectra[0][0] == 0.0) break;
    database::DBHitTable.entry[n] = o.OutputMark2;
    database::DBHitTable.step[n] = o.OutputMark3;
    database::DBHitTable.set_code[n] = o.OutputMark4;
    ++n;
  }
  database::DBHitTable.count = n;
  if (n == 0) return -1;
  // A hit the re-optimisation cannot take leaves the candidates as the search made them.
  auto kept = std::make_unique<core::OutputRecord[]>(core::kOutputCount);
  std::copy(core::OutputTable, core::OutputTable + core::kOutputCount, kept.get());
  const int saved_work = core::CurrentWork;
  // The call below takes no job number, so the job is made the current work around it and the
  // former one put back whatever the result.
  core::CurrentWork = job;
  const int result = calc::SearchAndCorrectThread(std::stop_token{}, 1, calc::HitRules::kCommandFile);
  core::CurrentWork = saved_work;
  if (result != 0) {
    std::copy(kept.get(), kept.get() + core::kOutputCount, core::OutputTable);
    // Marks the calculation as finished, since SearchCommand refuses to start while the status
    // says running.
    core::CalcProgressBlock.CalcStatus.store(core::kCalcDone);
    return -1;
  }
  // The ranking may have put a hit of another coat type first: the work follows its best
  // candidate, as after the search.
  if (job >= 0 && job < core::kWorkCount) {
    core::WorkTable[job].CoatType = core::OutputTable[0].OutputMark1;
    core::AccessTargetData(job, core::kTargetWrite);
  }
  return 0;
}

}  // namespace app::commandfile

namespace app {

int COrbanthDlgTMB::SearchCommand(int /*mode*/) {
  using namespace commandfile;
  // One flag for each coat kind, eight in all: 00110000 picks 3CS and 2CM/P. Another length is
  // refused before anything is changed.
  const std::string kinds = Row(5);
  if (kinds.size() != kCoatKinds) return -1;
  if (core::CalcProgressBlock.CalcStatus.load() == core::kCalcRunning) return -1;
  const int work = core::CurrentWork;
  core::WorkRecord& w = core::WorkTable[work];
  BusyGate::Hold hold(gate_, BusyActivity::kInWindowRun);

  // Clearing whole fields removes the last search's text and supplies the closing zero for the
  // shorter copies below.
  for (int k = 1; k <= 5; ++k)
    std::fill_n(database::HeaderPattern(database::DBSearchCriteria, k), database::HeaderPatternLength(k), '\0');
  std::fill(std::begin(database::DBSearchCriteria.comment_pattern),
            std::end(database::DBSearchCriteria.comment_pattern), '\0');
  core::AccessTargetData(work, core::kTargetRead);
  const int pattern_of_row[3][2] = {{2, 5}, {3, 2}, {4, 3}};
  for (const auto& [row, k] : pattern_of_row) {
    const std::string text = Row(row).substr(0, 16);
    char* pattern = database::HeaderPattern(database::DBSearchCriteria, k);
    const std::size_t n = std::min<std::size_t>(text.size(), database::HeaderPatternLength(k) - 1);
    std::copy_n(text.begin(), n, pattern);
  }
  core::AccessTargetData(work, core::kTargetWrite);

  // Has to come before the texture test below, which reads a grade.
  CompleteSparkleGrades(w.TextureValues);
  const bool spectrum = w.TargetSpectra[0][0] != 0.0;
  const bool texture = spectrum && w.TextureValues[core::kTextureSg15] != 0.0f;
  const int type = !spectrum ? 0 : texture ? 8 : 2;
  ApplyPreset(w, texture);

  std::string list;
  int selected = 0;
  for (int p = 0; p < kCoatKinds; ++p) {
    if (kinds[static_cast<std::size_t>(p)] != '1') continue;
    if (selected++ > 0) list += ",";
    list += kCoatKindCodes[p];
    // The first kind picked sets the coat type for the search, even if more follow: 00110000 gives
    // type 4 from 3CS. Once candidates are found, the best one's type replaces it.
    if (selected == 1) {
      w.CoatType = CoatTypeOfCoatKind(p);
      core::AccessTargetData(work, core::kTargetWrite);
    }
  }
  if (selected == 0) return -1;
  char* pattern1 = database::HeaderPattern(database::DBSearchCriteria, 1);
  std::copy_n(list.begin(), std::min<std::size_t>(list.size(), database::HeaderPatternLength(1) - 1), pattern1);
  const std::string mode_row = Row(6);
  if (mode_row.empty() || (mode_row[0] != '0' && mode_row[0] != '1')) return -1;
  const int mode = mode_row[0] - '0';

  database::DBCoatTypeFilter filter;
  // One kind can be filtered by its structure. Several kinds switch on all flags, and their codes
  // stand joined by commas in pattern 1.
  if (selected == 1) {
    filter = SearchCoatFilter(w.CoatType, core::SeriesRuleMode(w));
  } else {
    filter.metallic_only = filter.metallic_and_pearl = filter.pearl_only = filter.solid_only = filter.three_coat_only =
        filter.candy_only = filter.high_complex = 1;
  }

  // Private, user, general: each set's hits ranked, then all of them merged and ranked again.
  const std::string sets = Row(1);
  auto merged = std::make_unique<database::DBHitTableRecord>();
  int total = 0;
  const struct {
    // Position of the set's flag in command row 1, which differs from the set code: 001 searches
    // only set 1.
    std::size_t flag;
    int set;
  } kPasses[] = {{2, 1}, {1, 2}, {0, 0}};
  for (const auto& pass : kPasses) {
    if (sets.size() <= pass.flag || sets[pass.flag] != '1') continue;
    database::MakeSearchIndexCurrent(pass.set);
    const int hits = database::SearchDatabase(type, 0, filter, kClassFilterSelfLearning);
    // Each search refills the hit table, so its rows are stamped with their set and copied out
    // before the next pass.
    for (int i = 0; i < hits; ++i) database::DBHitTable.set_code[i] = static_cast<std::int16_t>(pass.set);
    // Ranked before the copy, so that if the merged table fills up, the lower-ranked hits of a set
    // are the ones lost.
    database::OrderHitsByScore(hits);
    for (int i = 0; i < hits && total < database::kHitCapacity; ++i, ++total)
      database::CopyHitRow(*merged, total, database::DBHitTable, i);
  }
  database::ClearHitTable();
  for (int i = 0; i < total; ++i) database::CopyHitRow(database::DBHitTable, i, *merged, i);
  database::OrderHitsByScore(total);
  // With 37 hits mode 1 keeps 10 and mode 0 keeps all 37; mode 0 cuts a larger total to 100.
  const int count = std::min(total, mode == 1 ? 10 : kMaxCandidates);
  database::DBHitTable.count = count;

  // Cleared before the test for no hits, so candidates of an earlier search are not written as
  // this one's result.
  core::ClearOutputData(0);
  if (count == 0) return WriteSearchResult(kResultSearch) == 0 ? 0 : -1;

  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  core::ColourTriple target_lab[10] = {};
  for (int g = 0; g < geometries; ++g) target_lab[g] = core::SpectrumToLab({w.TargetSpectra[g].data(), 31});
  int rows = 0;
  for (int i = 0; i < count; ++i) {
    const int set = database::DBHitTable.set_code[i];
    // Must be set before the read, because hits from different sets stand side by side in the
    // merged list.
    core::DBSetSelector = static_cast<std::int16_t>(set);
    // A hit whose records cannot be read gives no row: the rows close up.
    if (database::AccessDatabaseRecord(database::kDbRead, database::kPartAll, database::DBHitTable.entry[i],
                                       database::DBHitTable.step[i]) != 0)
      continue;
    // The row number moves on only after a successful read: if hit 1 of 0, 1, 2 fails, hit 2 lands
    // in row 1. Code that reads the table stops at the first empty row, so a gap would hide the
    // rest.
    FillCandidate(rows++, set, database::DBHitTable.entry[i], database::DBHitTable.step[i], target_lab, geometries);
  }
  core::AccessOutputData(work, core::kOutputWriteAll, 0);
  core::CurrentOutput = 0;
  StepSourceCandidate(core::HistoryTable[0]) = 0;
  core::AccessHistoryData(work, 0, core::kHistoryWrite);
  if (rows > 0) w.CoatType = core::OutputTable[0].OutputMark1;
  core::AccessTargetData(work, core::kTargetWrite);
  // No step is current after a search, so a history or correction result returns -1 until one is
  // chosen.
  core::CurrentHistoryStep = -1;
  // The result is not used: if re-optimisation fails, the restored search candidates are written.
  if (mode == 1 && rows > 0) ReevaluateHits(work);
  return WriteSearchResult(kResultSearch) == 0 ? 0 : -1;
}

}  // namespace app
