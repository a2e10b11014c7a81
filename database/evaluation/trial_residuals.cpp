/*
 * Fills the image-band and texture residual tables of the reference set from trials, database hits
 * or output candidates, as chosen by the source. Each pass clears its table, then walks its
 * entries, predicts those that have measured data and a non-empty formula, and stores the log
 * residuals in the next free row. Rows are packed, so a row number is not an entry number and may
 * mean different entries in the two tables. Hits come from a fresh colour search for the current
 * work's coat type, which must run before that type is switched to match single entries.
 * Predictions run with the correction held off.
 */
#include "database/evaluation/trial_residuals.h"

#include <algorithm>
#include <utility>

#include "core/data/edition.h"
#include "core/data/records/record_buffers.h"
#include "core/data/state/reference_formula_set.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "database/evaluation/database_references.h"
#include "database/evaluation/reference_entries.h"
#include "database/search/database_search.h"
#include "database/search/search_variants.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_index.h"
#include "engine/optics/grouped_formula.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/image_band_values.h"
#include "engine/texture/texture_prediction.h"

namespace database {

namespace {

// An image angle of an entry has measured image data when any of the elements 24 to 28,
// 30 and 31 of its 32 floats (row 3 of its rows part) is not 0; element 29 is not looked at.
bool HasImageData(const float (&rows)[4][8]) {
  // Row 3 begins at element 24 of the flat 32, so v[5] is element 29. An entry whose sole non-zero
  // value is there counts as having no image data.
  const float* v = rows[3];
  return v[0] != 0 || v[1] != 0 || v[2] != 0 || v[3] != 0 || v[4] != 0 || v[6] != 0 || v[7] != 0;
}

// The same seven positions of stored texture values.
bool HasTextureData(const float* t) {
  return t[0] != 0 || t[1] != 0 || t[2] != 0 || t[3] != 0 || t[4] != 0 || t[6] != 0 || t[7] != 0;
}

// Unlike HasTextureData, this looks at all ten values; it is the test used for database hits.
bool AnyOfTen(const float* t) {
  return std::any_of(t, t + 10, [](float x) { return x != 0.0f; });
}

// The formula of an entry as the residuals predict it: the slot form for a CoatType outside
// 0..7, else the grouped form.
struct EntryFormula {
  // Selects which of the two formulas below is predicted and summed; the other is carried along
  // unread.
  bool slots = false;
  core::GroupedFormula grouped;
  core::SlotFormula slot_form;

  // Callers treat a total of 0 as nothing to predict and give the entry no row.
  double Total() const {
    double total = 0.0;
    if (slots) {
      for (int s = 0; s < core::kSlotCount; ++s)
        if (slot_form.Ids[s] != -1) total += slot_form.Amounts[s];
    } else {
      for (int s = 0; s < core::kGroupedSlots; ++s)
        if (grouped.Ids[s] != -1) total += grouped.Amounts[s];
    }
    return total;
  }
};

bool SlotCoat(int coat) { return !core::IsGroupedCoatType(coat); }

// An out-of-range CurrentWork gives -1, which keeps WorkTable from being indexed with it.
int CurrentCoat() {
  return core::CurrentWork >= 0 && core::CurrentWork < core::kWorkCount ? core::WorkTable[core::CurrentWork].CoatType
                                                                        : -1;
}

// The form follows the work's CoatType at the moment of the call, so for an entry with its own
// coat type that type has to be set first.
EntryFormula Of(const core::GroupedFormula& grouped, const core::SlotFormula& slots) {
  EntryFormula f;
  f.slots = SlotCoat(CurrentCoat());
  f.grouped = grouped;
  f.slot_form = slots;
  return f;
}

// The bands are zeroed first, so any value the model leaves unwritten stays 0 and LogResidual
// turns it into no residual.
void PredictBands(const EntryFormula& f, engine::ImageBandValues& bands, const double* substrate) {
  bands = {};
  if (f.slots)
    engine::PredictImageBandsSlots(f.slot_form.Ids, f.slot_form.Amounts, f.slot_form.Layers, f.slot_form.Classes, bands,
                                   substrate);
  else
    engine::PredictImageBands(engine::GroupsOf(f.grouped), bands, substrate);
}

void PredictValues(const EntryFormula& f, core::TextureValues& values, const double* substrate) {
  values = {};
  if (f.slots)
    engine::PredictTextureSlots(f.slot_form.Ids, f.slot_form.Amounts, f.slot_form.Layers, f.slot_form.Classes, values,
                                substrate);
  else
    engine::PredictTexture(engine::GroupsOf(f.grouped), values, substrate);
}

// A database step as the residuals read it.
struct StepData {
  EntryFormula formula;
  float rows[3][4][8];
  float texture[10];
  int coat;
};

// Decodes the step that the last successful AccessDatabaseRecord left in the shared buffers, so it
// must be called before another record is read. The form follows the step's own coat type and not
// the work's. The texture member is not filled here; the texture pass copies it from the comment
// record. The static records make the function unfit for concurrent calls.
void FormulaOfLoadedStep(StepData& out) {
  static DBStepRecord record;
  static DBSlotView view;
  UnpackStepRecord(core::DBStepRecordBuffer, record);
  UnpackSlotView(core::DBStepRecordBuffer2, view);
  out.coat = core::CoatTypeFromCoatCode(record.coatCode);
  EntryFormula& f = out.formula;
  f.slots = SlotCoat(out.coat);
  // The record supplies six absorption members and three of each other class; grouped positions
  // beyond those must read as empty.
  std::fill(std::begin(f.grouped.Ids), std::end(f.grouped.Ids), -1);
  std::fill(std::begin(f.grouped.Amounts), std::end(f.grouped.Amounts), 0.0);
  for (int i = 0; i < 6; ++i)
    f.grouped.Ids[i] = record.absorptionIds[i], f.grouped.Amounts[i] = record.absorptionAmounts[i];
  for (int i = 0; i < 3; ++i) {
    f.grouped.Ids[core::kMetallicSlot0 + i] = record.metallicIds[i];
    f.grouped.Amounts[core::kMetallicSlot0 + i] = record.metallicAmounts[i];
    f.grouped.Ids[core::kPearlSlot0 + i] = record.pearlIds[i];
    f.grouped.Amounts[core::kPearlSlot0 + i] = record.pearlAmounts[i];
    f.grouped.Ids[core::kFlopSlot0 + i] = record.flopIds[i];
    f.grouped.Amounts[core::kFlopSlot0 + i] = record.flopAmounts[i];
  }
  for (int s = 0; s < core::kSlotCount; ++s) {
    f.slot_form.Ids[s] = view.slotIds[s];
    f.slot_form.Layers[s] = view.slotLayer[s];
    f.slot_form.Classes[s] = view.slotClass[s];
    f.slot_form.Amounts[s] = view.slotAmounts[s];
  }
  for (int a = 0; a < 3; ++a)
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 8; ++j) out.rows[a][i][j] = DBStepImageBlocks.Rows[a][i][j];
}

// Searches the selected set by colour for the current work's coat type, sorts the hits by
// ascending score (the set codes stay in place) and keeps the first 100.
void SearchHits() {
  // The set selected is searched with its own index: the reference evaluation before this
  // leaves the general set's index current whichever set it leaves selected.
  MakeSearchIndexCurrent(core::DBSetSelector);
  SearchDatabase(3, 0, TrialResidualCoatFilter(CurrentCoat()), 1);
  // The region filters run before sorting and cutting, so a filtered hit does not use up one of
  // the places kept.
  if (DBHitTable.count > 0) ApplyRegionFilters();
  // The sort indexes the hit arrays directly, so the count is limited to their capacity.
  const int n = std::clamp(DBHitTable.count, 0, kHitCapacity);
  for (int i = 0; i + 1 < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (DBHitTable.score[i] > DBHitTable.score[j]) {
        // Score, entry and step are swapped together, because the three describe one hit. Scores
        // 3, 1, 2 become 1, 3, 2 after the first outer pass and 1, 2, 3 after the second.
        std::swap(DBHitTable.score[i], DBHitTable.score[j]);
        std::swap(DBHitTable.entry[i], DBHitTable.entry[j]);
        std::swap(DBHitTable.step[i], DBHitTable.step[j]);
      }
  // Cutting after the sort keeps the lowest scores: of 250 hits, the 100 best remain.
  if (DBHitTable.count > kTrialResidualHits) DBHitTable.count = kTrialResidualHits;
}

// The image-band row of one entry; false when it takes no row.
bool BandRow(int n, const EntryFormula& formula, const float (&rows)[3][4][8], const double* substrate) {
  auto& residual = core::ReferenceFormulaSet.imageBandResidual[n];
  // Data at the first image angle is required: an entry measured at the other angles alone takes
  // no row.
  if (!HasImageData(rows[0])) return false;
  bool takes_part[3] = {}, any = false;
  for (int a = 0; a < 3; ++a) {
    if (!engine::ImageAngleExists(a)) continue;
    takes_part[a] = HasImageData(rows[a]);
    // An existing angle without data stays in the row with residuals of 0, while the other angles
    // are still used.
    if (!takes_part[a]) std::fill(std::begin(residual[a]), std::end(residual[a]), 0.0f);
    any = any || takes_part[a];
  }
  // On false the caller does not advance n, so the next entry uses this same row.
  if (!any || formula.Total() == 0.0) return false;
  engine::ImageBandValues predicted;
  PredictBands(formula, predicted, substrate);
  for (int a = 0; a < 3; ++a)
    if (takes_part[a])
      for (int b = 0; b < 7; ++b)
        residual[a][b] = static_cast<float>(LogResidual(rows[a][3][b], predicted[a][b], 100.0));
  return true;
}

// The texture row of one entry with data; false when its formula is empty.
bool TextureRow(int n, const EntryFormula& formula, const float* measured, const double* substrate) {
  // Measured or predicted values of 0 need no test here, as LogResidual returns 0 for them.
  if (formula.Total() == 0.0) return false;
  core::TextureValues predicted;
  PredictValues(formula, predicted, substrate);
  const int count = engine::TextureValueCount();
  for (int v = 0; v < count; ++v)
    core::ReferenceFormulaSet.textureResidual[n][v] = static_cast<float>(LogResidual(measured[v], predicted[v], 100.0));
  return true;
}

// Clears the row without claiming it: the callers keep n, and the next entry with data writes over
// it.
void ZeroTextureRow(int n) {
  const int count = engine::TextureValueCount();
  for (int v = 0; v < count; ++v) core::ReferenceFormulaSet.textureResidual[n][v] = 0.0f;
}

// Source 2 runs trials and then hits, 4 and 5 both mean the candidates, and a source outside these
// groups, such as 3, leaves the tables cleared.
bool Trials(int source) { return source == 0 || source == 2; }
bool Hits(int source) { return source == 1 || source == 2; }
bool Candidates(int source) { return source == 4 || source == 5; }

}  // namespace

// More than one flag can be set: a two-coat type sets the three metallic and pearl flags together,
// and a three-coat variant sets both solid_only and three_coat_only.
DBCoatTypeFilter TrialResidualCoatFilter(int coat) {
  const core::CoatFamily family = core::CoatLayoutOf(coat).family;
  DBCoatTypeFilter f;
  f.metallic_only = f.metallic_and_pearl = f.pearl_only = family == core::CoatFamily::kTwoCoat ? 1 : 0;
  // The three-coat variant's solid base and its top count both.
  f.solid_only = family == core::CoatFamily::kSolid || core::IsThreeCoatVariant(coat) ? 1 : 0;
  f.three_coat_only = family == core::CoatFamily::kThreeCoat || core::IsThreeCoatVariant(coat) ? 1 : 0;
  f.candy_only = family == core::CoatFamily::kCandy ? 1 : 0;
  f.high_complex = StructureFilterCode(coat);
  return f;
}

// The table is cleared before the job is checked, so an invalid job leaves zeros and not the rows
// of an earlier call. The row counter runs on through the stages: with source 2 and 3 trial rows,
// the first hit goes to row 3.
void PredictTrialImageBands(int job, int source) {
  ScopedUncorrectedPredictions uncorrected;
  auto& table = core::ReferenceFormulaSet.imageBandResidual;
  for (auto& row : table)
    for (auto& angle : row) std::fill(std::begin(angle), std::end(angle), 0.0f);
  if (job < 0 || job >= core::kWorkCount) return;
  const double* substrate = core::WorkTable[job].SubstrateSpectra[3].data();
  int n = 0;
  if (Trials(source))
    for (int t = 0; t < core::kHistorySteps && n < core::kReferenceCapacity; ++t) {
      // A stop keeps the rows written so far; the scope objects restore the correction switch and
      // the coat type on this early return as well.
      if (core::SearchStopRequested()) return;
      const core::HistoryRecord& trial = core::HistoryTable[t];
      // Other kinds are passed over and the walk goes on, unlike in the texture pass. Kinds 2, 1,
      // 2 can give two rows here but just one there.
      if (trial.TrialKind != 2) continue;
      if (BandRow(n, Of(trial.Formula, trial.Slots), trial.ImageStats.Rows, substrate)) ++n;
    }
  // Declared outside the loops so that one restore covers every hit and candidate and each way
  // out. The trials above run before any switch, with the work's own coat type.
  ScopedCoatType coat(core::CurrentWork);
  if (Hits(source)) {
    // The search filters by the current coat type, so it has to come before the first coat.Set.
    SearchHits();
    static StepData step;
    for (int h = 0; h < DBHitTable.count && n < core::kReferenceCapacity; ++h) {
      if (core::SearchStopRequested()) return;
      // A record that cannot be read is skipped without using a row.
      if (AccessDatabaseRecord(kDbRead, kPartIndexHeaderStep, DBHitTable.entry[h], DBHitTable.step[h]) != 0) continue;
      FormulaOfLoadedStep(step);
      if (!HasImageData(step.rows[0])) continue;
      // The prediction uses the models of the work's CoatType, so it must match the step's
      // formula.
      coat.Set(step.coat);
      if (BandRow(n, step.formula, step.rows, substrate)) ++n;
    }
  }
  if (Candidates(source))
    for (int c = 0; c < core::kOutputCount && n < core::kReferenceCapacity; ++c) {
      if (core::SearchStopRequested()) return;
      const core::OutputRecord& candidate = core::OutputTable[c];
      if (!HasImageData(candidate.ImageStats.Rows[0])) continue;
      // This must precede Of, which reads the coat type to choose between the grouped and the slot
      // formula.
      coat.Set(candidate.OutputMark1);
      if (BandRow(n, Of(candidate.Formula, candidate.Slots), candidate.ImageStats.Rows, substrate)) ++n;
    }
}

void PredictTrialTextureValues(int job, int source) {
  ScopedUncorrectedPredictions uncorrected;
  auto& table = core::ReferenceFormulaSet.textureResidual;
  for (auto& row : table) std::fill(std::begin(row), std::end(row), 0.0f);
  if (job < 0 || job >= core::kWorkCount) return;
  const double* substrate = core::WorkTable[job].SubstrateSpectra[3].data();
  int n = 0;
  if (Trials(source))
    for (int t = 0; t < core::kHistorySteps && n < core::kReferenceCapacity; ++t) {
      if (core::SearchStopRequested()) return;
      const core::HistoryRecord& trial = core::HistoryTable[t];
      if (trial.TrialKind != 2) break;  // the trials after the first not mixed from a calculation are not visited
      if (!HasTextureData(trial.TextureValues)) {
        ZeroTextureRow(n);
        continue;
      }
      if (TextureRow(n, Of(trial.Formula, trial.Slots), trial.TextureValues, substrate)) ++n;
    }
  ScopedCoatType coat(core::CurrentWork);
  if (Hits(source)) {
    SearchHits();
    static StepData step;
    static DBCommentRecord comment;
    for (int h = 0; h < DBHitTable.count && n < core::kReferenceCapacity; ++h) {
      if (core::SearchStopRequested()) return;
      // All parts are read here, since the measured texture is in the comment record, which the
      // image pass does not need.
      if (AccessDatabaseRecord(kDbRead, kPartAll, DBHitTable.entry[h], DBHitTable.step[h]) != 0) continue;
      FormulaOfLoadedStep(step);
      UnpackCommentRecord(core::DBCommentRecordBuffer, comment);
      std::copy(std::begin(comment.stepTexture), std::end(comment.stepTexture), step.texture);
      if (!AnyOfTen(step.texture)) {
        ZeroTextureRow(n);
        continue;
      }
      // Raising values to 0.1 comes after the data test, which would otherwise pass for every hit.
      // It gives a measured 0 a finite residual: 0.1 has L = 3 at scale 100, so against a
      // prediction of 1, with L = 2, the residual is (3 - 2) / 2 = 0.5. Trial and candidate values
      // are not raised.
      for (float& v : step.texture) v = std::max(v, 0.1f);
      coat.Set(step.coat);
      if (TextureRow(n, step.formula, step.texture, substrate)) ++n;
    }
  }
  if (Candidates(source))
    for (int c = 0; c < core::kOutputCount && n < core::kReferenceCapacity; ++c) {
      if (core::SearchStopRequested()) return;
      const core::OutputRecord& candidate = core::OutputTable[c];
      if (!HasTextureData(candidate.TextureValues)) {
        ZeroTextureRow(n);
        continue;
      }
      coat.Set(candidate.OutputMark1);
      if (TextureRow(n, Of(candidate.Formula, candidate.Slots), candidate.TextureValues, substrate)) ++n;
    }
}

// TextureKind 2 runs both passes, and each repeats the database search when the source includes
// hits. For a kind outside 1 to 3 neither table is touched, not even cleared.
void PredictTrialTextures(int job, int source) {
  if (core::TextureKind == 1 || core::TextureKind == 2) PredictTrialImageBands(job, source);
  if (core::TextureKind == 2 || core::TextureKind == 3) PredictTrialTextureValues(job, source);
}

}  // namespace database
