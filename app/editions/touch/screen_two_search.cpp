#include "app/editions/touch/screen_two_search.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/editions/touch/hrw_dialog05.h"
#include "app/editions/touch/touch_car_makers.h"
#include "app/editions/touch/touch_page.h"
#include "app/editions/touch/touch_search_steps.h"
#include "calc/database_search_threads.h"
#include "core/colour/tristimulus.h"
#include "core/data/global_objects.h"
#include "core/data/records/delimited_text.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/candidate_targets.h"
#include "core/data/state/database_set.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/language_table.h"
#include "core/data/touch_state.h"
#include "database/evaluation/database_references.h"
#include "database/hit_texts.h"
#include "database/search/database_search.h"
#include "database/search/search_variants.h"
#include "database/search/touch_search.h"
#include "database/series_filter.h"
#include "database/series_kinds.h"
#include "database/store/db_records.h"
#include "database/store/search_index.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/touch_calculation.h"
#include "engine/recipe/touch_history.h"
#include "instruments/model_traits.h"
#include "platform/text/text.h"

namespace app::touch {

using platform::text::CopyToField;
using platform::text::FromField;

namespace {

// The joined hits of every search and set, at most the hit table's room.
struct MergedHits {
  std::vector<std::int32_t> entry;
  std::vector<std::int16_t> step, set;
  std::vector<double> score;
};

void UseSet(int set) {
  core::DBSetSelector = set;
  database::MakeSearchIndexCurrent(set);
}

void Append(MergedHits& merged, int set, int work) {
  if (database::DBHitTable.count <= 0) return;
  database::FilterHitsByColorantState(work);
  for (int i = 0; i < database::DBHitTable.count && merged.entry.size() < database::kHitCapacity; ++i) {
    merged.entry.push_back(database::DBHitTable.entry[i]);
    merged.step.push_back(database::DBHitTable.step[i]);
    merged.set.push_back(static_cast<std::int16_t>(set));
    merged.score.push_back(database::DBHitTable.score[i]);
  }
}

// The SearchDatabase type of the touch kind: 0 by colour, 1 by colour and texts, 2 by texts,
// 3 and 4 the first two with texture.
int SearchTypeOf(int kind) {
  static constexpr int kTypes[5] = {1, 2, 0, 7, 8};
  return kTypes[std::clamp(kind, 0, 4)];
}

}  // namespace

int ScreenTwoSearchType(bool has_target, bool keys, int texture_kind) {
  int kind = !has_target ? 2 : keys ? 1 : 0;
  if (texture_kind == 3 && kind != 2) kind += 3;
  return SearchTypeOf(kind);
}

int KeepDistinctBestHits(int limit) {
  database::DBHitTableRecord& hits = database::DBHitTable;
  // A hit found by two keys counts among the best once; the best are not refilled from below.
  const int best = std::clamp(hits.count, 0, limit);
  int n = 0;
  for (int i = 0; i < best; ++i) {
    bool seen = false;
    for (int j = 0; j < n && !seen; ++j)
      seen = hits.entry[j] == hits.entry[i] && hits.step[j] == hits.step[i] && hits.set_code[j] == hits.set_code[i];
    if (!seen) database::CopyHitRow(hits, n++, hits, i);
  }
  hits.count = n;
  return n;
}

void StoreScreenTwoWork(int work) {
  const core::ScopedMeasureType first_image(1);
  core::AccessTargetData(work, core::kTargetWrite);
}

namespace {

// The unique code alone: the Unique Code field, then the second code field.
void SearchByUniqueCode(const std::string& unique_code, const database::DBCoatTypeFilter& filter, int work,
                        MergedHits& merged) {
  for (const int field : {2, 4}) {
    ClearTextPatterns();
    SetHeaderPattern(field, Contains(unique_code).substr(0, 31));
    for (const int set : {database::kPrivateSet, database::kUserSet, database::kGeneralSet}) {
      UseSet(set);
      database::SearchDatabase(0, 0, filter, 4);
      SortHits();
      Append(merged, set, work);
    }
  }
}

// The pairs (car maker, colour code): the tone master's alternatives, then the work's own;
// false when the person text cannot be searched.
bool SearchByColourCodes(const ScreenTwoSearch& search, const database::DBCoatTypeFilter& filter, MergedHits& merged) {
  const int work = search.work;
  core::WorkRecord& w = core::WorkTable[work];
  const std::string& colour_code = search.colour_code;
  auto& items = database::DBSearchCriteria.header3;
  std::vector<std::pair<std::string, std::string>> pairs;
  const std::string maker = FromField(JobCarMakerCode(w));
  if (!colour_code.empty()) {
    std::vector<std::string> makers, codes;
    core::FindToneEntries(colour_code, maker, makers, codes);
    for (std::size_t i = 0; i < makers.size() && i < codes.size(); ++i) pairs.emplace_back(makers[i], codes[i]);
  }
  pairs.emplace_back(maker, colour_code);
  const std::string person_text = FromField(std::span<const char>(core::WorkPersonText(work, 0), 32));
  for (const auto& [pair_maker, pair_code] : pairs) {
    ClearTextPatterns();
    bool keys = false;
    const std::string code = core::TrimText(pair_code);
    if (!code.empty()) {
      SetHeaderPattern(3, Contains(code).substr(0, 63));
      keys = true;
    }
    if (!pair_maker.empty()) {
      SetHeaderPattern(5, pair_maker);
      keys = true;
    }
    const database::PersonSearchPlan person = database::PlanPersonSearch(!person_text.empty(), person_text);
    if (person.form == -1) return false;
    const int type = ScreenTwoSearchType(search.has_target, keys, core::TextureKind);
    const bool colour_sort = type != 0;
    std::memset(items.item16[2], 0, sizeof items.item16[2]);
    std::memset(items.item16[3], 0, sizeof items.item16[3]);
    UseSet(database::kPrivateSet);
    CopyToField(person.first_item2, items.item16[2]);
    if (person.form == 0) CopyToField(person.first_item3, items.item16[3]);
    database::SearchDatabaseWithHeader3(type, 0, filter, 0, 1);
    if (colour_sort) SortHits();
    if (person.second_pass) {
      auto saved = std::make_unique<database::DBHitTableRecord>();
      const int n = database::DBHitTable.count;
      for (int i = 0; i < n; ++i) database::CopyHitRow(*saved, i, database::DBHitTable, i);
      saved->count = n;
      std::memset(items.item16[2], 0, sizeof items.item16[2]);
      CopyToField(person.second_item3, items.item16[3]);
      database::SearchDatabaseWithHeader3(type, 0, filter, 0, 1);
      if (colour_sort) SortHits();
      if (person.form == 1) database::JoinPersonHits(database::DBHitTable, *saved);
    }
    Append(merged, database::kPrivateSet, work);
    // A plain name is a person of the private set: the general set has no such hits.
    const bool plain_name = person.plain_name;
    for (const int set : {database::kUserSet, database::kGeneralSet}) {
      if (set == database::kGeneralSet && plain_name) continue;
      UseSet(set);
      database::SearchDatabase(type, 0, filter, 4);
      if (colour_sort) SortHits();
      Append(merged, set, work);
    }
  }
  return true;
}

// The joined list becomes the hit table, filtered and ranked; the number of hits kept.
int RankHits(std::unique_ptr<MergedHits> merged, int work) {
  database::DBHitTable.count = static_cast<std::int32_t>(merged->entry.size());
  for (std::size_t i = 0; i < merged->entry.size(); ++i) {
    database::DBHitTable.entry[i] = merged->entry[i];
    database::DBHitTable.step[i] = merged->step[i];
    database::DBHitTable.set_code[i] = merged->set[i];
    database::DBHitTable.score[i] = merged->score[i];
  }
  merged.reset();
  if (database::DBHitTable.count > 0) database::ApplyRegionFilters();
  database::FilterDbHitsBySeries(work);
  if (core::PaintType == 3) database::RankRheologyHits(core::PaintTypeVariant);
  SortHits();
  return KeepDistinctBestHits(core::kOutputCount);
}

// The kept hits as the work's candidates; false when a hit cannot be read.
bool StoreResults(int work, int n) {
  const core::WorkRecord& w = core::WorkTable[work];
  core::ColourTriple target_lab[10] = {};
  for (int g = 0; g < 10; ++g) target_lab[g] = core::SpectrumToLab(w.TargetSpectra[g]);
  static database::DBHeader3Record header3;
  for (int f = 0; f < n; ++f) {
    const int code_read = calc::WriteHitCandidate(f, f, target_lab);
    // An unreadable hit ends the search before any file is touched: the caller puts the
    // earlier results back, so memory and files keep the same list.
    if (code_read == -2) return false;
    core::OutputRecord& out = core::OutputTable[f];
    database::OutputCoatType(out) = static_cast<std::int16_t>(core::StepCoatType(code_read, -1));
    const int set = database::DBHitTable.set_code[f];
    if (set == database::kPrivateSet || set == database::kUserSet) {
      database::UnpackHeader3Record(core::DBHeader3RecordBuffer, header3);
      CopyToField(FromField(header3.item16[2]), CandidatePersonField(out, 0));
      CopyToField(FromField(header3.item16[3]), CandidatePersonField(out, 1));
    }
    CopyToField(database::CandidateKeyText(database::DBHitTable.entry[f], database::DBHitTable.step[f], set),
                out.Comment);
    out.OutputMark2 = database::DBHitTable.entry[f];
    out.OutputMark3 = database::DBHitTable.step[f];
    out.OutputMark4 = static_cast<std::int16_t>(set);
  }
  // Every hit read: the pictures follow the new results.
  for (int f = 0; f < n; ++f) {
    core::DBSetSelector = database::DBHitTable.set_code[f];
    engine::RemoveWorkPictures(1, work, f);
    calc::CopyHitImageToCandidate(f, work, f);
  }
  for (int row = n; row < core::kOutputCount; ++row) engine::RemoveWorkPictures(1, work, row);
  core::AccessOutputData(work, core::kOutputWriteAll, 0);
  database::BuildHitTextTable(n);
  core::CurrentOutput = 0;
  core::HistoryTable[0].StepValue = 0;
  core::AccessHistoryData(work, 0, core::kHistoryWrite);
  return true;
}

// The work's results as they stood before the search, for a search that stops before it
// stores any: what the files hold stays what memory holds.
class KeptResults {
 public:
  KeptResults()
      : outputs_(std::make_unique<core::OutputRecord[]>(core::kOutputCount)),
        spectra_(std::make_unique<core::AngleSpectra[]>(core::kOutputCount)),
        texture_(std::make_unique<core::TextureValues[]>(core::kOutputCount)) {
    std::copy_n(core::OutputTable, core::kOutputCount, outputs_.get());
    std::copy_n(core::CandidateTargetSpectra, core::kOutputCount, spectra_.get());
    std::copy_n(core::CandidateTargetTexture, core::kOutputCount, texture_.get());
  }
  void Restore() const {
    std::copy_n(outputs_.get(), core::kOutputCount, core::OutputTable);
    std::copy_n(spectra_.get(), core::kOutputCount, core::CandidateTargetSpectra);
    std::copy_n(texture_.get(), core::kOutputCount, core::CandidateTargetTexture);
  }

 private:
  std::unique_ptr<core::OutputRecord[]> outputs_;
  std::unique_ptr<core::AngleSpectra[]> spectra_;
  std::unique_ptr<core::TextureValues[]> texture_;
};

// The work takes the best result's coat type, comments and person.
void TakeBestResult(int work) {
  TakeResultCoatType(work, 0);
  CopyToField(TakeResultTexts(work, 0), std::span<char>(core::WorkPersonText(work, 2), 32));
  // The work card marks a result taken under paint line 3's rheology variant.
  core::WorkRheologyFlag[static_cast<std::size_t>(work)] = core::PaintType == 3 && core::PaintTypeVariant == 1 ? 1 : 0;
  core::WorkFormulaOrigin[static_cast<std::size_t>(work)] = 1;
}

}  // namespace

void TakeResultCoatType(int work, int result) {
  core::WorkRecord& w = core::WorkTable[work];
  w.CoatType = core::OutputTable[result].OutputMark1;
  core::WorkCoatTypeChosen[static_cast<std::size_t>(work)] = 1;
  // Where the list tells one-coat from two-coat solids, the result's colorants decide.
  if (core::IsSolid(w.CoatType) && !database::PaintLineWithoutSolidKinds(core::PaintType)) {
    const int kind = database::TrialLacksSeriesColorant();
    if (kind >= 0) w.SolidCoatKind = static_cast<std::int16_t>(kind);
  }
}

std::string TakeResultTexts(int work, int result) {
  core::WorkRecord& w = core::WorkTable[work];
  const core::OutputRecord& o = core::OutputTable[result];
  // The result's two comments into the work's comment.
  std::memset(w.LongText, 0, 64);
  CopyToField(core::HitDisplayRows[result][kHitCommentRow.Current()].substr(0, 32), std::span<char>(w.LongText, 33));
  CopyToField(core::HitDisplayRows[result][kHitTopCommentRow.Current()].substr(0, 31),
              std::span<char>(w.LongText + 32, 32));
  // The person text of the formula: the work's person with the record's origin (else its
  // colour-matching person) in brackets.
  const std::string p = FromField(std::span<const char>(core::WorkPersonInCharge(work), 32));
  const std::string r = CandidatePerson(o, 0), g = CandidatePerson(o, 1);
  return !p.empty() ? database::ComposePersonText(p, !g.empty() ? g : r)
                    : database::ComposePersonText("", !r.empty() ? r : g);
}

ScreenTwoSearchEnd RunScreenTwoSearch(const ScreenTwoSearch& search, const std::function<void()>& searching) {
  const int work = search.work;
  core::WorkRecord& w = core::WorkTable[work];
  engine::CompleteSparkleGrades(w.TextureValues);
  const KeptResults kept;
  core::ClearOutputData(0);
  const int model = core::CurrentInstrumentModel;
  core::TextureKind =
      !core::IsSolid(w.CoatType) && instruments::DeliversSparkle(model) && w.TextureValues[core::kTextureSg15] != 0 ? 3
                                                                                                                    : 0;
  // The weights of the search: three angles for colour alone, the instrument's with texture.
  engine::ApplyInstrumentWeights(core::TextureKind == 0 ? 19 : model, w);
  w.PriorityOn = 1;
  const database::DBCoatTypeFilter filter = database::TouchSearchCoatFilter(w.CoatType, search.coat_chosen);
  searching();
  SetSearchColorantStates(work);

  auto merged = std::make_unique<MergedHits>();
  if (!search.unique_code.empty())
    SearchByUniqueCode(search.unique_code, filter, work, *merged);
  else if (!SearchByColourCodes(search, filter, *merged)) {
    kept.Restore();
    return ScreenTwoSearchEnd::kStopped;
  }
  const int n = RankHits(std::move(merged), work);
  if (n == 0) {
    core::WorkCoatTypeChosen[static_cast<std::size_t>(work)] = 0;
    // The result panels read their texts from the table: it follows the cleared results, so
    // no code or unique code of an earlier search stands under an empty result.
    database::BuildHitTextTable(core::kOutputCount);
    return ScreenTwoSearchEnd::kNoData;
  }
  if (!StoreResults(work, n)) {
    kept.Restore();
    return ScreenTwoSearchEnd::kUnreadable;
  }
  TakeBestResult(work);
  StoreScreenTwoWork(work);
  core::CurrentHistoryStep = -1;
  return ScreenTwoSearchEnd::kFound;
}

}  // namespace app::touch
