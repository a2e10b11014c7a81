/*
 * Runs the two database searches as workers: each fills the shared search criteria, lets
 * SearchDatabase fill DBHitTable, sorts the best hits to its front and turns them into OutputTable
 * rows for the current work. Records pass through shared read buffers into a HitRecords and from
 * there into the row. The criteria, the hit table and DBSetSelector are shared state that a
 * further search or read replaces, so what is still needed from them is copied out first. A stop
 * is checked between these steps, and the outcome is stored in CalcStatus last, after the rows and
 * files are written.
 */
#include "calc/database_search_threads.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "calc/calc_worker.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/output_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/database_set.h"
#include "core/data/state/work_mode_indicator.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "database/search/database_search.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_index.h"
#include "database/store/search_types.h"
#include "database/store/trial_fields.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace calc {

namespace {

using database::DBHitTable;

// Search types by (texture, patterns).
constexpr int kSearchColour = 1, kSearchColourText = 2, kSearchColourTexture = 7, kSearchColourTextureText = 8;
constexpr int kSearchTextOnly = 0;
// Class filters: 0 every step; 4 colour steps, or with the text search steps with amounts.
constexpr int kEveryStep = 0, kColourSteps = 4;
// Record parts: index, header and step.

int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }
// The clamp keeps every loop over bands inside 31 places, as the one above keeps geometries inside
// 10, whatever MeasureConditions holds. A count of zero or less makes those loops do nothing.
int Bands() { return std::clamp(core::MeasureConditions.BandCount, 0, 31); }

// The records of one hit as read.
struct HitRecords {
  database::DBHeaderRecord header{};
  database::DBCommentRecord comment{};
  database::DBStepRecord step{};
  database::DBSlotView slots{};
};

// The read goes into shared record buffers, which are unpacked at once so that `r` stays valid
// when the next record is read. The comment is unpacked only for kPartAll; after any other part
// `r.comment` still holds what an earlier read left there. On failure `r` is unchanged.
bool ReadHit(int part, int entry, int step, HitRecords& r) {
  if (database::AccessDatabaseRecord(database::kDbRead, part, entry, step) == -1) return false;
  database::UnpackHeaderRecord(core::DBHeaderRecordBuffer, r.header);
  database::UnpackStepRecord(core::DBStepRecordBuffer, r.step);
  database::UnpackSlotView(core::DBStepRecordBuffer2, r.slots);
  if (part == database::kPartAll) database::UnpackCommentRecord(core::DBCommentRecordBuffer, r.comment);
  return true;
}

// How a worker ends: the status the launcher's timer reads.
void Finish(std::int32_t status) { core::CalcProgressBlock.CalcStatus.store(status, std::memory_order_release); }

// The failed status is stored after the message box call returns, so a poller sees the run as
// still running until then.
void ReportReadFailure() {
  platform::prompt::MessageBox("Can not read Database Data.", "", platform::prompt::MB_OK);
  Finish(core::kCalcFailed);
}

// The columns are parallel arrays tied together by the index alone. A column left out of the swap
// would end up describing another hit.
void SwapHits(int i, int j) {
  std::swap(DBHitTable.entry[i], DBHitTable.entry[j]);
  std::swap(DBHitTable.step[i], DBHitTable.step[j]);
  std::swap(DBHitTable.set_code[i], DBHitTable.set_code[j]);
  std::swap(DBHitTable.score[i], DBHitTable.score[j]);
  std::swap(DBHitTable.texture_distance[i], DBHitTable.texture_distance[j]);
  std::swap(DBHitTable.metamerism[i], DBHitTable.metamerism[j]);
  std::swap(DBHitTable.selected[i], DBHitTable.selected[j]);
}

// The stored trial spectra of every matching geometry, and their colour differences to the
// target (candidate minus target, dE*ab). Geometries past the step's ten stay as cleared.
void WriteSpectraAndColour(core::OutputRecord& out, const database::DBStepRecord& step,
                           const core::ColourTriple (&target_lab)[10]) {
  const int geometries = Geometries(), bands = Bands();
  for (int g = 0; g < geometries; ++g) {
    for (int b = 0; b < bands; ++b) out.PredictedSpectra[g][b] = step.trialSpectra[g][b];
    const core::ColourTriple lab = core::SpectrumToLab(out.PredictedSpectra[g]);
    double sum = 0.0;
    for (int c = 0; c < 3; ++c) {
      const double d = lab[c] - target_lab[g][c];
      out.ColourValues[g][c] = d;
      sum += d * d;
    }
    // The fourth place is the length of the three differences: 1, 2 and 2 give sqrt(1 + 4 + 4) =
    // 3.
    out.ColourValues[g][3] = std::sqrt(sum);
  }
}

// Header texts (text 3 keeps its first 32 bytes), the six summary values, the texture values
// and the comment of the hit.
void WriteTexts(core::OutputRecord& out, const HitRecords& r) {
  using platform::text::CopyToField;
  using platform::text::FromField;
  CopyHitHeaderTexts(out, r.header);
  // These values and the comment text come from the comment record, so the hit must have been read
  // with kPartAll before this is called.
  std::copy(std::begin(r.comment.stepImageValues), std::end(r.comment.stepImageValues), out.ImageValues);
  std::copy(std::begin(r.comment.stepTexture), std::end(r.comment.stepTexture), out.TextureValues);
  CopyToField(FromField(r.comment.comment), out.Comment);
}

// The stored grouped formula: all 6 + 3 + 3 + 3 places as they are.
void WriteGroupedFormula(core::OutputRecord& out, const database::DBStepRecord& step) {
  // Flattens four separate groups into one array: place k of group g goes to kFirst[g] + k, so the
  // third metallic lands at kMetallicSlot0 + 2. Empty places are copied too, so nothing of a
  // formula that stood in these places before remains.
  const std::int32_t* ids[4] = {step.absorptionIds, step.metallicIds, step.pearlIds, step.flopIds};
  const float* amounts[4] = {step.absorptionAmounts, step.metallicAmounts, step.pearlAmounts, step.flopAmounts};
  constexpr int kFirst[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
  constexpr int kSize[4] = {6, 3, 3, 3};
  for (int g = 0; g < 4; ++g)
    for (int k = 0; k < kSize[g]; ++k) {
      out.Formula.Ids[kFirst[g] + k] = ids[g][k];
      out.Formula.Amounts[kFirst[g] + k] = amounts[g][k];
    }
}

// Copies all kSlotCount places, empty ones included; id, layer, class and amount at one index
// belong together.
void WriteSlotFormula(core::OutputRecord& out, const database::DBSlotView& slots) {
  for (int k = 0; k < core::kSlotCount; ++k) {
    out.Slots.Ids[k] = slots.slotIds[k];
    out.Slots.Layers[k] = slots.slotLayer[k];
    out.Slots.Classes[k] = slots.slotClass[k];
    out.Slots.Amounts[k] = slots.slotAmounts[k];
  }
}

// Computed once per run, since the target is the same for every hit. Entries past the matching
// geometries keep what the caller put there.
void TargetLab(int work, core::ColourTriple (&lab)[10]) {
  for (int g = 0; g < Geometries(); ++g) lab[g] = core::SpectrumToLab(core::WorkTable[work].TargetSpectra[g]);
}

// The hit's database image as candidate `row`'s image; a missing or unreadable image leaves
// the candidate without one. DBSetSelector names the hit's set.
void CopyHitImage(int entry, int step, int work, int row) {
  const std::string from = core::BuildSampleImagePath(core::kImageSourceDatabase, 1, entry, step, 0, 0);
  const std::string to = core::BuildSampleImagePath(core::kImageSourceWork, 1, work, row, 0, 0);
  if (from.empty() || to.empty()) return;
  platform::gfx::Image image;
  if (!image.Load(platform::fs::HostPath(from))) return;
  image.Save(platform::fs::HostPath(to));
}

// The records are read before the row is touched, so a failed read returns -2 with the row as it
// was. The caller supplies `r` so that one buffer serves a whole run.
int WriteHit(int hit, int row, const core::ColourTriple (&target_lab)[10], HitRecords& r) {
  const int entry = DBHitTable.entry[hit], step = DBHitTable.step[hit];
  // The set is chosen per hit because a search of both sets mixes them in one table, and the same
  // entry number can occur in each. The selector stays on this hit's set afterwards, which
  // CopyHitImage relies on.
  core::DBSetSelector = DBHitTable.set_code[hit];
  if (!ReadHit(database::kPartAll, entry, step, r)) return -2;
  core::OutputRecord& out = core::OutputTable[row];
  const int code = r.step.coatCode;
  // A step is stored with the form of its coat code only, the other form's buffer cleared: it
  // would give the candidate nothing but the empty form that clearing the list left it.
  if (code >= 0 && code <= 3)
    WriteGroupedFormula(out, r.step);
  else
    WriteSlotFormula(out, r.slots);
  // A code that names no coat type leaves the candidate without one.
  const int coat_type = core::CoatTypeFromCoatCode(code);
  database::OutputCoatType(out) = static_cast<std::int16_t>(
      core::CoatLayoutOf(coat_type).form == core::CoatForm::kNone ? core::kNoCoatType : coat_type);
  std::copy(std::begin(r.comment.auxMaterialIds), std::end(r.comment.auxMaterialIds), out.ExtraIds);
  std::copy(std::begin(r.comment.auxMaterialAmounts), std::end(r.comment.auxMaterialAmounts), out.ExtraAmounts);
  WriteSpectraAndColour(out, r.step, target_lab);
  // The image blocks are taken from a shared table and not from `r`, so they have to be copied
  // before another hit is read.
  out.ImageStats = database::DBStepImageBlocks;
  WriteTexts(out, r);
  return code;
}

}  // namespace

int WriteHitCandidate(int hit, int row, const core::ColourTriple (&target_lab)[10]) {
  // An index out of range gives the same -2 as a failed read. The check is against the table's
  // capacity, not its current count, so the caller must pass a hit of the latest search.
  if (hit < 0 || hit >= database::kHitCapacity || row < 0 || row >= core::kOutputCount) return -2;
  auto r = std::make_unique<HitRecords>();
  return WriteHit(hit, row, target_lab, *r);
}

void MarkEmptyExtraMaterials(core::OutputRecord& out) {
  // Both tests are needed because 0 is also a real id: id 0 with amount 2.5 stays colorant 0,
  // while id 0 with amount 0 becomes -1.
  for (int a = 0; a < core::kExtraMaterials; ++a)
    if (out.ExtraIds[a] == 0 && out.ExtraAmounts[a] == 0.0f) out.ExtraIds[a] = -1;
}

// Call it after WriteHitCandidate for the same hit, which leaves DBSetSelector on the right set.
void CopyHitImageToCandidate(int hit, int work, int row) {
  CopyHitImage(DBHitTable.entry[hit], DBHitTable.step[hit], work, row);
}

void CopyHitHeaderTexts(core::OutputRecord& out, const database::DBHeaderRecord& header) {
  using platform::text::CopyToField;
  using platform::text::FromField;
  CopyToField(FromField(header.headerText1), out.HeaderText1);
  CopyToField(FromField(header.headerText2), out.HeaderText2);
  const std::string third = FromField(header.headerText3);
  CopyToField(std::string_view(third).substr(0, platform::text::FitOnBoundary(third, 32)), out.HeaderText3);
  CopyToField(FromField(header.headerText4), out.HeaderText4);
  CopyToField(FromField(header.headerText5), out.HeaderText5);
}

database::DBCoatTypeFilter DatabaseSearchFilter(int coat_type, database::DBCoatTypeFilter flags) {
  const bool known = core::IsGroupedCoatType(coat_type) || core::IsMultiLayer(coat_type);
  // An unknown coat type returns the caller's flags; a known one discards them and builds its own
  // set from nothing.
  if (!known) return flags;
  flags = {};
  // A two-coat work accepts formulas with metallics, with pearls or with both, hence three flags
  // at once.
  if (core::IsTwoCoat(coat_type)) flags.metallic_only = flags.metallic_and_pearl = flags.pearl_only = 1;
  if (core::IsSolid(coat_type)) flags.solid_only = 1;
  if (core::IsThreeCoat(coat_type)) flags.three_coat_only = 1;
  if (core::IsCandy(coat_type)) flags.candy_only = 1;
  if (core::IsMultiLayer(coat_type)) flags.candy_only = flags.high_complex = 1;
  return flags;
}

std::string HeaderSearchPattern(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  // Ten bytes or fewer go in whole and so must match exactly. "ABCDEFGHIJK", with eleven, becomes
  // "ABCDEFGHI*".
  if (text.size() <= 10) return std::string(text);
  return std::string(text.substr(0, platform::text::FitOnBoundary(text, 9))) + "*";
}

bool SetHeaderSearchPatterns(const core::WorkRecord& work, bool whole_texts) {
  database::DBSearchCriteriaRecord& criteria = database::DBSearchCriteria;
  // The criteria outlive a search, so patterns from an earlier one would go on narrowing this one
  // if they were not emptied first.
  for (int k = 1; k <= 5; ++k)
    std::memset(database::HeaderPattern(criteria, k), 0, static_cast<std::size_t>(database::HeaderPatternLength(k)));
  std::memset(criteria.comment_pattern, 0, sizeof criteria.comment_pattern);
  const char* texts[5] = {work.HeaderText1, work.HeaderText2, work.HeaderText3, work.HeaderText4, work.HeaderText5};
  const std::size_t widths[5] = {sizeof work.HeaderText1, sizeof work.HeaderText2, sizeof work.HeaderText3,
                                 sizeof work.HeaderText4, sizeof work.HeaderText5};
  bool any = false;
  for (int k = 0; k < 5; ++k) {
    const std::string text = platform::text::FromField(std::span<const char>(texts[k], widths[k]));
    const std::string pattern = whole_texts ? text : HeaderSearchPattern(text);
    // An empty text leaves its pattern empty and does not count. When all five are empty the
    // result is false, and DatabaseSearchThread then searches without texts.
    if (pattern.empty()) continue;
    platform::text::CopyToField(pattern,
                                std::span<char>(database::HeaderPattern(criteria, k + 1),
                                                static_cast<std::size_t>(database::HeaderPatternLength(k + 1))));
    any = true;
  }
  return any;
}

// Scores 3, 1, 2 with `positions` 1 become 1, 3, 2: the first row is final and the rest is left
// unsorted. This saves the passes for rows that no caller will read.
void OrderHitsByScore(int count, int positions) {
  count = std::clamp(count, 0, database::kHitCapacity);
  positions = std::clamp(positions, 0, count);
  // After pass i, row i holds what the whole sort leaves there: the later passes never
  // touch it again.
  for (int i = 0; i < positions; ++i)
    for (int j = i + 1; j < count; ++j)
      if (DBHitTable.score[i] > DBHitTable.score[j]) SwapHits(i, j);
}

int DatabaseSearchThread(std::stop_token stop, const database::DBCoatTypeFilter& launcher_flags) {
  const int w = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  core::WorkRecord& work = core::WorkTable[w];
  core::WorkModeIndicator[w] = core::kWorkModeDatabaseSearch;
  const database::DBCoatTypeFilter flags = launcher_flags;
  // WriteHit fills only the formula form that fits the hit's coat code and only the measured
  // geometries; it counts on the rest of the row being cleared here.
  core::ClearOutputData(0);
  // `s` indexes kTypes: 1 is added for header texts and 2 for texture. A work with texts and
  // TextureKind 3 gives 3, which selects the search by colour, texture and text.
  int s = SetHeaderSearchPatterns(work) ? 1 : 0;
  if (core::TextureKind == 3) s += 2;
  constexpr int kTypes[4] = {kSearchColour, kSearchColourText, kSearchColourTexture, kSearchColourTextureText};
  const int type = kTypes[s];

  const int choice = database::DBSearchScope;
  struct KeptHit {
    std::int32_t entry;
    std::int16_t step;
    double score, texture_distance, metamerism;
  };
  // The general search overwrites DBHitTable, so the private hits are kept here and appended
  // behind the general ones afterwards.
  std::vector<KeptHit> private_hits;
  int count = 0;
  if (choice == 1 || choice == 2) {
    database::MakeSearchIndexCurrent(database::kPrivateSet);
    const int found = database::SearchDatabase(type, 0, flags, kColourSteps);
    for (int i = 0; i < found; ++i)
      private_hits.push_back({DBHitTable.entry[i], DBHitTable.step[i], DBHitTable.score[i],
                              DBHitTable.texture_distance[i], DBHitTable.metamerism[i]});
    count = found;
  }
  // The comma expression stores the final status first and then returns 0; the other early exits
  // work the same way.
  if (stop.stop_requested()) return Finish(core::kCalcStopped), 0;
  if (choice == 0 || choice == 2) {
    database::MakeSearchIndexCurrent(database::kGeneralSet);
    count = database::SearchDatabase(type, 0, flags, kColourSteps);
    for (const KeptHit& h : private_hits) {
      // General hits take the table first; private hits that no longer fit are dropped before the
      // scores of the two sets are compared.
      if (count >= database::kHitCapacity) break;
      DBHitTable.entry[count] = h.entry;
      DBHitTable.step[count] = h.step;
      DBHitTable.set_code[count] = database::kPrivateSet;
      DBHitTable.score[count] = h.score;
      DBHitTable.texture_distance[count] = h.texture_distance;
      DBHitTable.metamerism[count] = h.metamerism;
      ++count;
    }
    DBHitTable.count = count;
  } else if (choice != 1) {
    count = 0;
  }

  // Only the rows that become candidates are sorted: with 200 hits, the best 30 are brought to the
  // front.
  const int n = std::min(count, kDatabaseSearchRows);
  OrderHitsByScore(count, n);

  core::ColourTriple target_lab[10] = {};
  TargetLab(w, target_lab);
  auto r = std::make_unique<HitRecords>();
  for (int row = 0; row < n; ++row) {
    if (stop.stop_requested()) return Finish(core::kCalcStopped), 0;
    const int entry = DBHitTable.entry[row], step = DBHitTable.step[row];
    if (WriteHit(row, row, target_lab, *r) == -2) return ReportReadFailure(), 0;
    // Checked again because the image copy and the save below write files, which a stopped run
    // must not begin.
    if (stop.stop_requested()) return Finish(core::kCalcStopped), 0;
    CopyHitImage(entry, step, w, row);
    // Saving inside the loop means that a run stopped later has already saved its earlier
    // candidates.
    core::AccessOutputData(w, core::kOutputWriteAll, 0);
  }
  // With no hits the current output keeps its former value.
  if (n > 0) core::CurrentOutput = 0;
  Finish(core::kCalcDone);
  return 1;
}

int DatabasePatternSearchThread(std::stop_token stop) {
  const int w = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  const database::DBCoatTypeFilter none{};
  database::DBSearchCriteriaRecord& criteria = database::DBSearchCriteria;
  std::memset(&criteria, 0, sizeof criteria);
  core::ClearOutputData(0);
  // A row that no formula completes is cleared again before the save: with the QL colour
  // and no formula it would be saved and offered as a candidate that cannot be mixed.
  auto cleared = std::make_unique<core::OutputRecord>(core::OutputTable[0]);
  database::MakeSearchIndexCurrent(database::kGeneralSet);
  platform::text::CopyToField("QL_*", criteria.header_pattern5);

  const int found = database::SearchDatabase(kSearchColourText, 0, none, kEveryStep);
  const int n = std::min(found, kPatternSearchRows);
  // Ordering must come before the hits are copied below, because the copy takes the first n rows
  // as the best ones.
  OrderHitsByScore(found, n);
  // The formula searches below overwrite the hit table.
  std::vector<std::pair<std::int32_t, std::int16_t>> hits;
  for (int p = 0; p < n; ++p) hits.emplace_back(DBHitTable.entry[p], DBHitTable.step[p]);

  core::ColourTriple target_lab[10] = {};
  TargetLab(w, target_lab);
  auto r = std::make_unique<HitRecords>();
  auto partner = std::make_unique<HitRecords>();
  // `row` advances only when a formula is found, so the next hit reuses an unfinished row. If hits
  // A and C have formulas and B has none, A fills row 0, B starts row 1, C overwrites it, and
  // `row` ends at 2.
  int row = 0;
  bool open = false;  // row `row` holds a QL hit without its formula
  for (const auto& [entry, step] : hits) {
    if (stop.stop_requested()) return Finish(core::kCalcStopped), 0;
    if (!ReadHit(database::kPartAll, entry, step, *r)) return ReportReadFailure(), 0;
    core::OutputRecord& out = core::OutputTable[row];
    WriteSpectraAndColour(out, r->step, target_lab);
    WriteTexts(out, *r);
    open = true;

    // Without this the "QL_*" pattern for the fifth text would still apply and limit the formula
    // search to QL entries.
    std::memset(&criteria, 0, sizeof criteria);
    platform::text::CopyToField(platform::text::FromField(r->header.headerText3), criteria.header_pattern3);
    platform::text::CopyToField(platform::text::FromField(r->header.headerText1), criteria.header_pattern1);
    // On `continue` the row stays open, to be overwritten by the next hit or restored to its
    // cleared state after the loop.
    if (database::SearchDatabase(kSearchTextOnly, 0, none, kColourSteps) <= 0) continue;
    // Only the step's formula is needed, so the comment is not read. The separate buffer keeps the
    // QL hit's own records apart from its partner's.
    if (!ReadHit(database::kPartIndexHeaderStep, DBHitTable.entry[0], DBHitTable.step[0], *partner))
      return ReportReadFailure(), 0;
    WriteGroupedFormula(out, partner->step);
    open = false;
    ++row;
  }
  if (open) core::OutputTable[row] = *cleared;
  if (n > 0) {
    if (stop.stop_requested()) return Finish(core::kCalcStopped), 0;
    // Saved once after all hits, unlike in DatabaseSearchThread, so a run stopped earlier writes
    // no candidates to the file.
    core::AccessOutputData(w, core::kOutputWriteAll, 0);
    core::CurrentOutput = 0;
  }
  Finish(core::kCalcDone);
  return n;
}

bool StartDatabaseSearch(const database::DBCoatTypeFilter& flags) {
  // The flags are captured by value because the worker can outlive the caller's object.
  return StartCalcWorker([flags](std::stop_token stop) {
    // The running status is set as the worker's first step; DatabaseSearchThread does not set it
    // itself. Its return value is dropped here, so the launcher learns the outcome from
    // CalcStatus.
    Finish(kCalcDatabaseSearch);
    DatabaseSearchThread(stop, flags);
  });
}

bool StartDatabasePatternSearch() {
  return StartCalcWorker([](std::stop_token stop) {
    Finish(kCalcDatabaseSearch);
    DatabasePatternSearchThread(stop);
  });
}

}  // namespace calc
