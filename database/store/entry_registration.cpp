/*
 * Copies formula entries between the work tables and the database, in both directions, and
 * switches the status of single steps. ManageDatabaseEntry is the only way in and picks the path
 * by operation number. Records pass through the shared buffers of core: a registration clears a
 * buffer, unpacks it into a typed record, fills that, packs it back and lets AccessDatabaseRecord
 * write it, while loading runs the other way. The first image angles travel beside the records in
 * DBEntryImageBlocks and DBStepImageBlocks, so these must be set before the matching write. A
 * registration writes the header first, then its steps, and the index record last.
 */
#include "database/store/entry_registration.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/colour/tristimulus.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/tolerance_record.h"
#include "core/data/settings_block.h"
#include "core/data/state/measure_sides.h"
#include "core/data/tables/coat_type.h"
#include "core/data/work_tables.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_index.h"
#include "database/store/search_types.h"
#include "database/store/trial_fields.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace database {

namespace {

using core::ColourTriple;

void Message(const char* text) { platform::prompt::MessageBox(text, "", platform::prompt::MB_OK); }

// The three counts come from the measuring conditions and are clamped to the records' dimensions,
// so loops over them stay inside the [10][31] arrays; a negative count becomes 0 and the loops do
// nothing.
int InstrumentGeometries() { return std::clamp(core::MeasureConditions.MeasuredGeometryCount, 0, kDBGeometries); }
int CalculationBands() { return std::clamp(core::MeasureConditions.BandCount, 0, kDBBands); }
int MeasurementBands() { return std::clamp(core::MeasureConditions.InstrumentBandCount, 0, kDBBands); }

// Stored float spectra of `geometries` x `bands`, with their L*a*b* per geometry from the
// stored values; the rest stays as cleared.
void StoreSpectra(const core::AngleSpectra* from, int geometries, int bands, float (&spectra)[10][31],
                  float (*lab)[3]) {
  double stored[10][31] = {};
  for (int g = 0; g < geometries; ++g) {
    for (int b = 0; b < bands; ++b) {
      // A null source stores zeros. The value is narrowed to float here and that float is copied
      // into `stored`, so the L*a*b* values agree with what a later read of the record would give.
      spectra[g][b] = from != nullptr
                          ? static_cast<float>((*from)[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)])
                          : 0.0f;
      stored[g][b] = spectra[g][b];
    }
  }
  if (lab != nullptr && geometries > 0) {
    ColourTriple v[10];
    // The full row width of 31 is passed whatever `bands` is, because the rows of `stored` are 31
    // wide; bands that were not filled enter the conversion as zero.
    core::SpectraToLab(stored[0], 31, 31, static_cast<std::size_t>(std::min(geometries, 10)), v,
                       core::kIlluminantCurrent, core::kObserverCurrent);
    for (int g = 0; g < geometries; ++g)
      for (int c = 0; c < 3; ++c) lab[g][c] = static_cast<float>(v[g][static_cast<std::size_t>(c)]);
  }
}

// The spectra of a side of the appearance measurement: its 400..700 nm bands.
void StoreSideSpectra(int side, int geometries, int bands, float (&spectra)[10][31], float (*lab)[3]) {
  core::AngleSpectra a{};
  // All 31 bands from kSideBand400 on are copied; StoreSpectra then cuts them to `bands`.
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < 31; ++b)
      a[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] = core::SideSpectra[side][g][core::kSideBand400 + b];
  StoreSpectra(&a, geometries, bands, spectra, lab);
}

// The colour tag of a step from its stored L*a*b* values.
void TagFromLab(const float (&lab)[10][3], std::int16_t (&tag)[3][3]) {
  // With shift 1 the tag takes rows 1, 3 and 5, with shift 0 rows 0, 2 and 4. An a* of -1.25
  // becomes -62, as -62.5 is truncated toward zero.
  const int shift = TagAngleShift(InstrumentGeometries());
  for (int a = 0; a < 3; ++a)
    for (int c = 0; c < 3; ++c) tag[a][c] = ColourTagValue(lab[shift + 2 * a][c]);
}

template <std::size_t N>
void CopyText(char (&to)[N], const char* from, std::size_t from_width) {
  // The whole field is zeroed first, so no bytes of an older, longer text remain behind the NUL.
  // The source need not be terminated: strnlen stops at its width, and at most N - 1 bytes are
  // copied so that the result always ends in a NUL.
  std::memset(to, 0, N);
  const std::size_t n = std::min(::strnlen(from, from_width), N - 1);
  std::memcpy(to, from, n);
}

// The sample-image copies of a registration: the views that the image variation provides.
bool ImageViewInUse(int view, int variation) {
  // Read by variation, 1 gives view 1 alone, 4 gives views 0, 2, 3 and 4, and 8 gives views 0, 5,
  // 6 and 7. A variation outside 1 to 8 gives no view, so nothing is copied for it.
  switch (view) {
    case 0:
      return variation == 2 || (variation >= 4 && variation <= 8);
    case 1:
      return variation == 1 || variation == 3;
    case 2:
    case 3:
    case 4:
      return variation == 3 || variation == 4;
    case 5:
      return variation >= 5 && variation <= 8;
    case 6:
      return variation == 6 || variation == 8;
    case 7:
      return variation == 7 || variation == 8;
    default:
      return false;
  }
}

std::string ImagePath(int source, int kind, int number, int index, int view) {
  return core::BuildSampleImagePath(source, kind, number, index, 0, view);
}

// Loads a sample image and saves it under the database's name; an image that does not
// load is skipped and a failed save is not looked at.
void CopyImage(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return;
  platform::gfx::Image image;
  if (image.Load(platform::fs::HostPath(from))) image.Save(platform::fs::HostPath(to));
}

// The leading arguments of ImagePath for the image copied from. Registration uses {0, 0, slot, 0}
// for the target of a work slot, {0, 2, slot, t} for its trial t, and {6, 0, 0, 0} and {6, 1, 0,
// 0} for the two sides of the appearance measurement.
struct ImageSource {
  int source, kind, number, index;
};

void CopyImages(const ImageSource& from, int entry, int db_kind, int step, bool only_view0) {
  const int variation = core::MeasureConditions.MeasureType;
  for (int view = 0; view <= 7; ++view) {
    // With only_view0 the variation is not consulted: view 0 is tried and the others are skipped.
    // The destination has source 1, with kind 0 for an entry's target and kind 1 for a step.
    if (only_view0 ? view != 0 : !ImageViewInUse(view, variation)) continue;
    CopyImage(ImagePath(from.source, from.kind, from.number, from.index, view),
              ImagePath(1, db_kind, entry, step, view));
  }
}

// The next entry number and ID of a new entry, or the kept ID of a rewrite.
bool EntryNumberAndId(bool rewrite, int a, int& entry, std::int32_t& id) {
  // Its reads go through the shared index buffer, so this has to run before the index record of
  // the registration is built. On false, entry and id may be unset and the caller must stop.
  DBIndexRecord index;
  if (rewrite) {
    if (AccessDatabaseRecord(kDbRead, kPartIndex, a, 0) != 0) return false;
    UnpackIndexRecord(core::DBIndexRecordBuffer, index);
    entry = a;
    id = index.entryId;
    return true;
  }
  const int count = AccessDatabaseRecord(kDbCount, kPartIndex, 0, 0);
  if (count < 0) return false;
  entry = count;
  if (count == 0) {
    id = 0;
    return true;
  }
  if (AccessDatabaseRecord(kDbRead, kPartIndex, count - 1, 0) != 0) return false;
  UnpackIndexRecord(core::DBIndexRecordBuffer, index);
  // Entries are numbered by position but IDs continue from the last record: with 12 entries, the
  // last holding ID 40, the new one is entry 12 with ID 41. The very first entry gets ID 0.
  id = index.entryId + 1;
  return true;
}

// The search rows are handed the header texts at full width, while the index record keeps at most
// ten bytes of each (see StartIndex).
DBIndexTexts IndexTexts(const DBHeaderRecord& h) {
  DBIndexTexts t{};
  std::memcpy(t.text[0], h.headerText1, sizeof h.headerText1);
  std::memcpy(t.text[1], h.headerText2, sizeof h.headerText2);
  std::memcpy(t.text[2], h.headerText3, sizeof h.headerText3);
  std::memcpy(t.text[3], h.headerText4, sizeof h.headerText4);
  std::memcpy(t.text[4], h.headerText5, sizeof h.headerText5);
  return t;
}

// The texts and the tolerance of a registration come from DBSearchCriteria and not from the work
// record, so the caller must have filled it before the operation starts. The tolerance is copied
// as raw bytes.
void FillHeaderTexts(DBHeaderRecord& h) {
  const DBSearchCriteriaRecord& c = DBSearchCriteria;
  CopyText(h.headerText1, c.header_pattern1, sizeof c.header_pattern1);
  CopyText(h.headerText2, c.header_pattern2, sizeof c.header_pattern2);
  CopyText(h.headerText3, c.header_pattern3, sizeof c.header_pattern3);
  CopyText(h.headerText4, c.header_pattern4, sizeof c.header_pattern4);
  CopyText(h.headerText5, c.header_pattern5, sizeof c.header_pattern5);
  std::memcpy(h.tolerance, c.tolerance, sizeof h.tolerance);
}

void CopyTextsToWork(const DBHeaderRecord& h, core::WorkRecord& w) {
  CopyText(w.HeaderText1, h.headerText1, sizeof h.headerText1);
  CopyText(w.HeaderText2, h.headerText2, sizeof h.headerText2);
  CopyText(w.HeaderText3, h.headerText3, sizeof h.headerText3);
  CopyText(w.HeaderText4, h.headerText4, sizeof h.headerText4);
  CopyText(w.HeaderText5, h.headerText5, sizeof h.headerText5);  // cut to 29 characters
}

// The index buffer of the entry being written: texts cut to ten characters, its ID.
void StartIndex(DBIndexRecord& index, const DBHeaderRecord& h, std::int32_t id) {
  // After EntryNumberAndId the buffer can still hold the last entry's record, or the old one of a
  // rewrite. Clearing before unpacking keeps the colour tags of those steps out of the new record;
  // steps that are not registered keep the cleared tags.
  core::ClearDbIndexBuffer();
  UnpackIndexRecord(core::DBIndexRecordBuffer, index);
  const char* texts[5] = {h.headerText1, h.headerText2, h.headerText3, h.headerText4, h.headerText5};
  const std::size_t widths[5] = {64, 32, 64, 32, 32};
  for (int k = 0; k < 5; ++k) SetIndexShortText(index.shortText[k], std::string_view(texts[k], widths[k]));
  index.entryId = id;
}

// TrialKind 2 is also what Register selects its steps by, so when this returns true for op 1 at
// least one step will be stored.
bool AnyMeasuredTrial() {
  for (const core::HistoryRecord& h : core::HistoryTable)
    if (h.TrialKind == 2) return true;
  return false;
}

bool ValidTrial(int t) { return t >= 0 && t < core::kHistorySteps; }

// Ops 1, 2, 8 and 9.
int Register(int op, int a, int slot) {
  // Ops 1 and 2 store a work slot with its measured trials; 8 and 9 store the two sides of the
  // appearance measurement, side 0 as the target and side 1 as the only step. Ops 2 and 9 rewrite
  // entry `a` and keep its ID, 1 and 8 append a new entry.
  const bool from_tool = op == 8 || op == 9;
  if (op == 1 && !AnyMeasuredTrial()) {
    Message("Nothing Measured Trial Data.");
    return -1;
  }
  int entry = 0;
  std::int32_t id = 0;
  if (!EntryNumberAndId(op == 2 || op == 9, a, entry, id)) return -1;

  core::WorkRecord& work = core::WorkTable[slot];
  const int geometries = InstrumentGeometries();
  const int bands = CalculationBands();

  // The typed records are unpacked from cleared buffers, so a field that is not filled below, such
  // as the substrate spectra of ops 8 and 9, holds the cleared value and not that of the record
  // handled before.
  core::ClearDbHeaderBuffers();
  core::ClearDbCommentBuffer();
  static DBHeaderRecord header;
  static DBHeader3Record header3;
  DBCommentRecord comment;
  UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
  UnpackCommentRecord(core::DBCommentRecordBuffer, comment);
  FillHeaderTexts(header);
  header3 = DBSearchCriteria.header3;
  CopyText(comment.comment, DBSearchCriteria.comment_pattern, sizeof DBSearchCriteria.comment_pattern);
  if (!from_tool) {
    CopyTextsToWork(header, work);
    CopyText(WorkComment(work), DBSearchCriteria.comment_pattern, sizeof DBSearchCriteria.comment_pattern);
  }

  if (from_tool) {
    // Inside this block `a` is the values of side 0 and hides the entry number parameter of the
    // same name.
    const core::SideEffectValuesRecord& a = core::SideEffectValues[0];
    StoreSideSpectra(0, geometries, bands, header.targetSpectra, header.targetLab);
    DBEntryImageBlocks = core::SideImageStats[0];
    std::copy(std::begin(a.texture_values), std::end(a.texture_values), comment.targetTexture);
    std::copy(std::begin(a.image_values), std::end(a.image_values), comment.targetImageValues);
  } else {
    StoreSpectra(&work.TargetSpectra, geometries, bands, header.targetSpectra, header.targetLab);
    StoreSpectra(&work.SubstrateSpectra, geometries, bands, header.substrateSpectra, nullptr);
    DBEntryImageBlocks = work.ImageStats;
    std::copy(std::begin(work.TextureValues), std::end(work.TextureValues), comment.targetTexture);
    std::copy(std::begin(work.ImageValues), std::end(work.ImageValues), comment.targetImageValues);
  }
  // For ops 8 and 9 this film thickness stays in the one comment record written; ops 1 and 2
  // replace it with each trial's own values in the loop.
  if (ValidTrial(core::CurrentHistoryStep)) {
    core::HistoryRecord& current = core::HistoryTable[core::CurrentHistoryStep];
    for (int c = 0; c < 2; ++c) comment.filmThickness[c] = static_cast<float>(TrialFilmThickness(current, c));
  }
  // DBHeaderRecord leaves out the first image angle, so DBEntryImageBlocks has to be set by now.
  // The header also has to be written before the step loop, which the index write closes.
  PackHeaderRecord(header, core::DBHeaderRecordBuffer);
  PackHeader3Record(header3, core::DBHeader3RecordBuffer);
  if (AccessDatabaseRecord(kDbWrite, kPartHeader, entry, 0) != 0) return -1;

  DBIndexRecord index;
  StartIndex(index, header, id);
  const DBIndexTexts texts = IndexTexts(header);

  if (from_tool)
    CopyImages({6, 0, 0, 0}, entry, 0, 0, false);
  else
    CopyImages({0, 0, slot, 0}, entry, 0, 0, false);

  // `t` is the position in the history and `s` the step number in the database, which has no gaps:
  // measured trials at positions 0, 2 and 5 become steps 0, 1 and 2. Image sources use `t`;
  // records, tags and image destinations use `s`.
  int s = 0;
  for (int t = 0; t < core::kHistorySteps; ++t) {
    core::HistoryRecord& trial = core::HistoryTable[t];
    if (from_tool ? t != 0 : trial.TrialKind != 2) continue;

    // The grouped view and the slot view describe the same 240 bytes of the step record, so each
    // is unpacked from and packed into a buffer of its own; in one buffer the second pack would
    // overwrite the first.
    core::ClearDbStepBuffers();
    DBStepRecord step;
    DBSlotView slots;
    UnpackStepRecord(core::DBStepRecordBuffer, step);
    UnpackSlotView(core::DBStepRecordBuffer2, slots);
    if (from_tool) {
      const core::SideEffectValuesRecord& b = core::SideEffectValues[1];
      StoreSideSpectra(1, geometries, bands, step.trialSpectra, step.trialLab);
      DBStepImageBlocks = core::SideImageStats[1];
      std::copy(std::begin(b.texture_values), std::end(b.texture_values), comment.stepTexture);
      std::copy(std::begin(b.image_values), std::end(b.image_values), comment.stepImageValues);
      for (int i = 0; i < kDBAuxMaterials; ++i) comment.auxMaterialIds[i] = -1, comment.auxMaterialAmounts[i] = 0.0f;
      step.status = 0;
      step.coatCode = 0;
      CopyText(comment.comment, DBSearchCriteria.comment_pattern, sizeof DBSearchCriteria.comment_pattern);
    } else {
      StoreSpectra(&trial.TrialSpectra, geometries, bands, step.trialSpectra, step.trialLab);
      StoreSpectra(&work.SubstrateSpectra, geometries, bands, step.substrateSpectra, nullptr);
      DBStepImageBlocks = trial.ImageStats;
      std::copy(std::begin(trial.TextureValues), std::end(trial.TextureValues), comment.stepTexture);
      std::copy(std::begin(trial.ImageValues), std::end(trial.ImageValues), comment.stepImageValues);
      for (int c = 0; c < 2; ++c) comment.filmThickness[c] = static_cast<float>(TrialFilmThickness(trial, c));

      const core::GroupedFormula& f = trial.Formula;
      bool any = false;
      // The record has room for 12 absorption materials and 6 of each other group, but a trial's
      // formula fills only the first 6 and 3. The remaining places keep what the cleared buffer
      // gave them.
      for (int i = 0; i < 6; ++i) {
        step.absorptionIds[i] = f.Ids[i];
        step.absorptionAmounts[i] = static_cast<float>(f.Amounts[i]);
      }
      for (int i = 0; i < 3; ++i) {
        step.metallicIds[i] = f.Ids[core::kMetallicSlot0 + i];
        step.metallicAmounts[i] = static_cast<float>(f.Amounts[core::kMetallicSlot0 + i]);
        step.pearlIds[i] = f.Ids[core::kPearlSlot0 + i];
        step.pearlAmounts[i] = static_cast<float>(f.Amounts[core::kPearlSlot0 + i]);
        step.flopIds[i] = f.Ids[core::kFlopSlot0 + i];
        step.flopAmounts[i] = static_cast<float>(f.Amounts[core::kFlopSlot0 + i]);
      }
      for (int i = 0; i < core::kGroupedSlots; ++i) any = any || f.Ids[i] != -1;
      step.extraValues[1] = static_cast<float>(TrialBatchTotal(trial));
      step.status = TrialSelfLearningFlag(trial);
      step.coatCode = static_cast<std::int16_t>(core::CoatCodeFromCoatType(work.CoatType));
      // The trial supplies 15 slots, half of the 30 the slot view has room for.
      for (int i = 0; i < kDBSlots; ++i) {
        slots.slotIds[i] = trial.Slots.Ids[i];
        slots.slotLayer[i] = trial.Slots.Layers[i];
        slots.slotClass[i] = trial.Slots.Classes[i];
        slots.slotAmounts[i] = static_cast<float>(trial.Slots.Amounts[i]);
        any = any || trial.Slots.Ids[i] != -1;
      }
      for (int i = 0; i < kDBAuxMaterials; ++i) {
        comment.auxMaterialIds[i] = trial.ExtraIds[i];
        comment.auxMaterialAmounts[i] = trial.ExtraAmounts[i];
        any = any || trial.ExtraIds[i] != -1;
      }
      // An ID of -1 marks an empty place. When the grouped formula, the slots and the auxiliary
      // materials are all empty there is no formula to learn from, and the trial's self-learning
      // flag is overridden with 0.
      if (!any) step.status = 0;
      // Each step of ops 1 and 2 carries the trial's own comment. It replaces the criteria's
      // comment put in before the loop, which for these ops reaches only the work record.
      CopyText(comment.comment, trial.Comment, sizeof trial.Comment);
    }
    // The tag is gathered in the local index record, which is written once after the loop, and it
    // also goes into the search row of this step.
    TagFromLab(step.trialLab, index.stepColourTag[s]);
    PackStepRecord(step, core::DBStepRecordBuffer);
    PackSlotView(slots, core::DBStepRecordBuffer2);
    PackCommentRecord(comment, core::DBCommentRecordBuffer);
    if (AccessDatabaseRecord(kDbWrite, kPartStep, entry, s) != 0) return -1;
    if (AccessDatabaseRecord(kDbWrite, kPartComment, entry, s) != 0) return -1;

    if (from_tool)
      CopyImages({6, 1, 0, 0}, entry, 1, s, false);
    else
      CopyImages({0, 2, slot, t}, entry, 1, s, false);
    AppendCurrentIndexRow(entry, static_cast<std::int16_t>(s), index.stepColourTag[s], texts);
    ++s;
  }

  // The index record is complete only now that each stored step has added its tag. Its write also
  // makes a new entry count, because EntryNumberAndId numbers entries by the index records.
  PackIndexRecord(index, core::DBIndexRecordBuffer);
  return AccessDatabaseRecord(kDbWrite, kPartIndex, entry, 0) == 0 ? 0 : -1;
}

// Ops 6 and 7.
int RegisterSingleStep(int op, int a, int slot) {
  // Op 6 appends and op 7 rewrites entry `a`. Unlike Register this stores exactly one step without
  // a formula, writes no comment record, copies image view 0 only and uses the instrument's band
  // count instead of the calculation's.
  int entry = 0;
  std::int32_t id = 0;
  if (!EntryNumberAndId(op == 7, a, entry, id)) return -1;

  core::WorkRecord& work = core::WorkTable[slot];
  const int geometries = InstrumentGeometries();
  const int bands = MeasurementBands();

  core::ClearDbHeaderBuffers();
  static DBHeaderRecord header;
  UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
  FillHeaderTexts(header);
  CopyTextsToWork(header, work);
  StoreSpectra(&work.TargetSpectra, geometries, bands, header.targetSpectra, header.targetLab);
  StoreSpectra(&work.SubstrateSpectra, geometries, bands, header.substrateSpectra, nullptr);
  DBEntryImageBlocks = work.ImageStats;
  PackHeaderRecord(header, core::DBHeaderRecordBuffer);
  if (AccessDatabaseRecord(kDbWrite, kPartHeader, entry, 0) != 0) return -1;

  DBIndexRecord index;
  StartIndex(index, header, id);
  CopyImages({0, 0, slot, 0}, entry, 0, 0, true);

  // Step 0 from the current trial, or from the target when there is none.
  const int t = core::CurrentHistoryStep;
  // This one choice decides the spectra, the image blocks and the image file of the step together,
  // so that all three come from the same source.
  const bool trial = ValidTrial(t);
  const core::AngleSpectra& source = trial ? core::HistoryTable[t].TrialSpectra : work.TargetSpectra;
  const int step_geometries = std::min(geometries, 5);
  core::ClearDbStepBuffers();
  DBStepRecord step;
  UnpackStepRecord(core::DBStepRecordBuffer, step);
  StoreSpectra(&source, step_geometries, bands, step.trialSpectra, step.trialLab);
  StoreSpectra(&work.SubstrateSpectra, step_geometries, bands, step.substrateSpectra, nullptr);
  DBStepImageBlocks = trial ? core::HistoryTable[t].ImageStats : work.ImageStats;
  step.status = 0;
  step.coatCode = 0;
  TagFromLab(step.trialLab, index.stepColourTag[0]);
  PackStepRecord(step, core::DBStepRecordBuffer);
  if (AccessDatabaseRecord(kDbWrite, kPartStep, entry, 0) != 0) return -1;
  if (trial)
    CopyImages({0, 2, slot, t}, entry, 1, 0, true);
  else
    CopyImages({0, 0, slot, 0}, entry, 1, 0, true);
  AppendCurrentIndexRow(entry, 0, index.stepColourTag[0], IndexTexts(header));

  PackIndexRecord(index, core::DBIndexRecordBuffer);
  return AccessDatabaseRecord(kDbWrite, kPartIndex, entry, 0) == 0 ? 0 : -1;
}

// The layer totals of a loaded step's formula by its coat code; false for a code that
// carries no formula.
bool LayerTotals(const DBStepRecord& s, const DBSlotView& v, double& t1, double& t2) {
  // Adds the amounts at positions `from` to `to`, both included, and leaves out places whose ID is
  // -1, whatever amount they hold.
  auto sum = [](const std::int32_t* ids, const float* amounts, int from, int to) {
    double total = 0.0;
    for (int i = from; i <= to; ++i)
      if (ids[i] != -1) total += amounts[i];
    return total;
  };
  t1 = t2 = 0.0;
  const core::CoatLayout& layout = core::CoatLayoutOfCode(s.coatCode);
  // Layer 0 goes to t1 and every other layer to t2: slots of 40 and 10 in layer 0 and 50 in layer
  // 1 give t1 = 50 and t2 = 50.
  if (core::IsWorkSlotCoatCode(s.coatCode)) {
    for (int i = 0; i < kDBSlots; ++i) {
      if (v.slotIds[i] == -1) continue;
      (v.slotLayer[i] == 0 ? t1 : t2) += v.slotAmounts[i];
    }
    return true;
  }
  if (layout.form != core::CoatForm::kGrouped) return false;
  // Each layer's groups as the code's structure gives them (a two-coat formula is one layer
  // of them all, a solid's its absorption and first flop control).
  const std::int32_t* ids[4] = {s.absorptionIds, s.metallicIds, s.pearlIds, s.flopIds};
  const float* amounts[4] = {s.absorptionAmounts, s.metallicAmounts, s.pearlAmounts, s.flopAmounts};
  const core::FormulaBlocks blocks = core::FormulaLayoutBlocks(layout);
  // A block's slot range excludes its end while `sum` includes it, hence the - 1: a range from 0
  // to 6 adds positions 0 to 5.
  for (int b = 0; b < blocks.count; ++b) {
    const core::FormulaBlock& block = blocks.block[b];
    (block.layer == 0 ? t1 : t2) +=
        sum(ids[block.category], amounts[block.category], block.slots.from, block.slots.to - 1);
  }
  return true;
}

// The counterpart of the formula copy in Register: it reads back the same first 6 absorption
// places and first 3 of each other group.
void GroupedInto(const DBStepRecord& s, core::GroupedFormula& f) {
  for (int i = 0; i < 6; ++i) f.Ids[i] = s.absorptionIds[i], f.Amounts[i] = s.absorptionAmounts[i];
  for (int i = 0; i < 3; ++i) {
    f.Ids[core::kMetallicSlot0 + i] = s.metallicIds[i], f.Amounts[core::kMetallicSlot0 + i] = s.metallicAmounts[i];
    f.Ids[core::kPearlSlot0 + i] = s.pearlIds[i], f.Amounts[core::kPearlSlot0 + i] = s.pearlAmounts[i];
    f.Ids[core::kFlopSlot0 + i] = s.flopIds[i], f.Amounts[core::kFlopSlot0 + i] = s.flopAmounts[i];
  }
}

void SlotsInto(const DBSlotView& v, core::SlotFormula& f) {
  for (int i = 0; i < kDBSlots; ++i) {
    f.Ids[i] = v.slotIds[i];
    f.Layers[i] = v.slotLayer[i];
    f.Classes[i] = v.slotClass[i];
    f.Amounts[i] = v.slotAmounts[i];
  }
}

// Empty means ID -1, not 0, as the checks for used places compare with -1.
void ClearGrouped(core::GroupedFormula& f) {
  for (int i = 0; i < core::kGroupedSlots; ++i) f.Ids[i] = -1, f.Amounts[i] = 0.0;
}

// Differences are sample minus target, so a positive dL means a lighter sample. The fourth column
// is their Euclidean length: 1, 2 and 2 give 3.
void ColourBlock(const core::AngleSpectra& sample, const core::AngleSpectra& target, int geometries,
                 double (&block)[10][4]) {
  for (int g = 0; g < geometries; ++g) {
    const ColourTriple s = core::SpectrumToLab(sample[static_cast<std::size_t>(g)]);
    const ColourTriple t = core::SpectrumToLab(target[static_cast<std::size_t>(g)]);
    const double dL = s[0] - t[0], da = s[1] - t[1], db = s[2] - t[2];
    block[g][0] = dL, block[g][1] = da, block[g][2] = db;
    block[g][3] = std::sqrt(dL * dL + da * da + db * db);
  }
}

// Op 0.
int Load(int a, int slot) {
  // One read fetches the whole entry, with step 0, into the shared buffers and image blocks; the
  // loop below then reads the steps one by one into the same buffers.
  if (AccessDatabaseRecord(kDbRead, kPartAll, a, 0) != 0) return -1;
  static DBHeaderRecord header;
  DBCommentRecord comment;
  UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
  UnpackCommentRecord(core::DBCommentRecordBuffer, comment);

  core::WorkRecord& work = core::WorkTable[slot];
  CopyText(work.Name, header.headerText3, sizeof header.headerText3);
  CopyTextsToWork(header, work);
  core::UnpackTolerance(header.tolerance, work.Tolerance);
  const int geometries = InstrumentGeometries();
  const int bands = CalculationBands();
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b) {
      work.TargetSpectra[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] = header.targetSpectra[g][b];
      work.SubstrateSpectra[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] = header.substrateSpectra[g][b];
    }
  // The target's images, texture and image values must be taken before the step loop: its reads
  // refill the shared buffers, and `comment` is unpacked anew for each step.
  work.ImageStats = DBEntryImageBlocks;
  std::copy(std::begin(comment.targetTexture), std::end(comment.targetTexture), work.TextureValues);
  std::copy(std::begin(comment.targetImageValues), std::end(comment.targetImageValues), work.ImageValues);

  const int steps = AccessDatabaseRecord(kDbCount, 1, a, 0);
  if (steps < 0) return -1;
  // An entry may hold more steps than the history table has room for; the steps past its end are
  // not loaded.
  const int loaded = std::min(steps, core::kHistorySteps);
  for (int n = 0; n < loaded; ++n) {
    if (AccessDatabaseRecord(kDbRead, kPartStep, a, n) != 0) return -1;
    if (AccessDatabaseRecord(kDbRead, kPartComment, a, n) != 0) return -1;
    DBStepRecord step;
    DBSlotView slots;
    UnpackStepRecord(core::DBStepRecordBuffer, step);
    UnpackSlotView(core::DBStepRecordBuffer2, slots);
    UnpackCommentRecord(core::DBCommentRecordBuffer, comment);
    // The coat code decides how the formula area is read: codes 0 to 3 use the grouped view, 104
    // and 105 the slot view.
    const bool slot_view = step.coatCode >= kSlotViewCoatCodes;

    core::HistoryRecord& trial = core::HistoryTable[n];
    // A slot-view step holds no grouped formula: its formula area goes to the slots.
    if (slot_view) {
      ClearGrouped(trial.Formula);
      SlotsInto(slots, trial.Slots);
    } else {
      GroupedInto(step, trial.Formula);
    }
    for (int i = 0; i < kDBAuxMaterials; ++i)
      trial.ExtraIds[i] = comment.auxMaterialIds[i], trial.ExtraAmounts[i] = comment.auxMaterialAmounts[i];
    for (int g = 0; g < geometries; ++g)
      for (int b = 0; b < bands; ++b)
        trial.TrialSpectra[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] = step.trialSpectra[g][b];
    trial.ImageStats = DBStepImageBlocks;
    std::copy(std::begin(comment.stepTexture), std::end(comment.stepTexture), trial.TextureValues);
    std::copy(std::begin(comment.stepImageValues), std::end(comment.stepImageValues), trial.ImageValues);
    // A text that fills all 128 bytes has no NUL of its own, so the last byte is given up for one.
    // The copy below reads sizeof trial.Comment bytes, which therefore must not exceed 128.
    comment.comment[127] = '\0';
    std::memcpy(trial.Comment, comment.comment, sizeof trial.Comment);

    // The first step also becomes the first output record, so the output shows the same spectra,
    // images and formula as the first trial.
    if (n == 0) {
      core::OutputRecord& out = core::OutputTable[0];
      out.PredictedSpectra = trial.TrialSpectra;
      out.ImageStats = trial.ImageStats;
      std::copy(std::begin(trial.TextureValues), std::end(trial.TextureValues), out.TextureValues);
      std::copy(std::begin(trial.ImageValues), std::end(trial.ImageValues), out.ImageValues);
      std::memcpy(out.Comment, trial.Comment, sizeof out.Comment);
      for (int i = 0; i < kDBAuxMaterials; ++i)
        out.ExtraIds[i] = trial.ExtraIds[i], out.ExtraAmounts[i] = trial.ExtraAmounts[i];
      double t1 = 0.0, t2 = 0.0;
      // For a coat code that carries no formula, the output's formula and coat type and the work
      // record's layer totals are left untouched; the batch quantity is set to 100 either way.
      if (LayerTotals(step, slots, t1, t2)) {
        if (slot_view)
          SlotsInto(slots, out.Slots);
        else
          GroupedInto(step, out.Formula);
        OutputCoatType(out) = static_cast<std::int16_t>(core::CoatTypeFromCoatCode(step.coatCode));
        WorkLayerTotal1(work) = t1;
        WorkLayerTotal2(work) = t2;
      }
      WorkBatchQuantity(work) = 100.0;
    }
  }
  // The records hold no colour differences, so they are worked out afresh against the loaded
  // target, and the first trial's are copied to the output record. An entry without steps skips
  // this.
  for (int n = 0; n < loaded; ++n) {
    ColourBlock(core::HistoryTable[n].TrialSpectra, work.TargetSpectra, geometries, core::HistoryTable[n].ColourValues);
    if (n == 0)
      std::memcpy(core::OutputTable[0].ColourValues, core::HistoryTable[0].ColourValues,
                  sizeof core::OutputTable[0].ColourValues);
  }
  return 0;
}

// Ops 3 and 5: one step's status.
int SwitchStatus(int op, int entry, int step) {
  // A step the entry does not hold is no step to switch: writing it would create one.
  if (AccessDatabaseRecord(kDbLastIndex, kPartStep, entry, step) < 0 ||
      AccessDatabaseRecord(kDbRead, kPartStep, entry, step) != 0) {
    Message("Data Error.");
    return -1;
  }
  const std::int16_t status = LoadedStepStatus();
  std::int16_t next;
  // Op 3 toggles deletion: 9 becomes 0 and any other status becomes 9, so a self-learning step (1)
  // that is deleted and restored comes back as 0. Op 5 toggles self-learning: 1 becomes 0 and any
  // other status, including imported (3) and deleted (9), becomes 1.
  if (op == 3)
    next = status == kStatusDeleted ? kStatusNotSelfLearning : kStatusDeleted;
  else
    next = status == kStatusSelfLearning ? kStatusNotSelfLearning : kStatusSelfLearning;
  // Only the status word changes in the buffer; the rest goes back as it was read. No other
  // database access may come between the read and the write, as it could replace the buffered
  // step.
  SetLoadedStepStatus(next);
  if (AccessDatabaseRecord(kDbWrite, kPartStep, entry, step) != 0) {
    Message("Data Delete Error.");
    return -1;
  }
  return 0;
}

bool ValidSlot(int slot) { return slot >= 0 && slot < core::kWorkCount; }

}  // namespace

// `a` is the entry number for ops 0, 2, 3, 5, 7 and 9, is passed on to BuildSearchIndex by op 4,
// and is not used by the appending ops 1, 6 and 8. `b` is the step for ops 3 and 5 and otherwise
// the work slot, which is checked before it indexes WorkTable. Apart from op 4, whose result is
// passed through, 0 means done and -1 failed.
int ManageDatabaseEntry(int op, int a, int b) {
  // An entry's records are flushed once, at the end: DBT.dat is written last, so a kill
  // before it leaves records past the counted entries, which the next registration overwrites.
  platform::fs::DurableOperation durable;
  switch (op) {
    case 0:
      return ValidSlot(b) ? Load(a, b) : -1;
    case 1:
    case 2:
    case 8:
    case 9:
      return ValidSlot(b) ? Register(op, a, b) : -1;
    case 3:
    case 5:
      return SwitchStatus(op, a, b);
    case 4:
      return BuildSearchIndex(a);
    case 6:
    case 7:
      return ValidSlot(b) ? RegisterSingleStep(op, a, b) : -1;
    default:
      // Numbers above 9 are accepted without doing anything, while negative ones are reported as
      // failed.
      return op > 9 ? 0 : -1;
  }
}

}  // namespace database
