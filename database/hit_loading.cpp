/*
 * Turns a database hit into working data. ReadHit fills the shared record buffers and unpacks them
 * into a HitRecords, from which the copy helpers fill the work, output 0, a history row or a side
 * of the appearance measurement. Loads into a work then store those tables through the core access
 * calls, so the tables must be complete before WriteWork or the single writes run. DBSetSelector
 * decides which set a read goes to and has to be right before ReadHit. The load with history also
 * runs a new search, which replaces DBHitTable while the load is under way.
 */
#include "database/hit_loading.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/target_files.h"
#include "core/data/records/tolerance_record.h"
#include "core/data/settings_block.h"
#include "core/data/state/hit_load_state.h"
#include "core/data/state/measure_sides.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/edition_profile.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "database/search/database_search.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_types.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace database {

namespace {

// The records of one hit as the record access left them.
struct HitRecords {
  // Entry and step are kept beside the records because the names of the database images are built
  // from them after the read.
  int entry = 0;
  int step = 0;
  DBHeaderRecord header{};
  DBCommentRecord comment{};
  DBStepRecord step_record{};
  // A second form of the step, unpacked from DBStepRecordBuffer2. CopyFormula takes slot formulas
  // from here and grouped formulas from step_record.
  DBSlotView slots{};
};

// Parts of the sample-image names.
constexpr int kEntryImage = 0, kStepImage = 1, kWorkTarget = 0, kWorkHistory = 2;

// What number and sub_number mean depends on the source: entry and step for the database, work and
// history step for a work, side and 0 for a measurement side.
std::string ImagePath(int source, int part, int number, int sub_number, int view) {
  return core::BuildSampleImagePath(source, part, number, sub_number, 0, view);
}

// Reads every part of the hit; false when the hit is out of the table or a file failed,
// so that nothing of an earlier read reaches the work.
bool ReadHit(int hit, HitRecords& r) {
  // Both limits are tested, so the index stays inside the table's arrays even when count is larger
  // than the capacity.
  if (hit < 0 || hit >= kHitCapacity || hit >= DBHitTable.count) return false;
  r.entry = DBHitTable.entry[hit];
  r.step = DBHitTable.step[hit];
  if (r.entry < 0 || r.step < 0) return false;
  // The read leaves its result in buffers that every database read shares, so they are unpacked at
  // once. On failure r already carries the new entry and step but still the records of an earlier
  // hit, which is why callers must drop r when this gives false.
  if (AccessDatabaseRecord(kDbRead, kPartAll, r.entry, r.step) == -1) return false;
  UnpackHeaderRecord(core::DBHeaderRecordBuffer, r.header);
  UnpackCommentRecord(core::DBCommentRecordBuffer, r.comment);
  UnpackStepRecord(core::DBStepRecordBuffer, r.step_record);
  UnpackSlotView(core::DBStepRecordBuffer2, r.slots);
  return true;
}

// The clamped counts bound the loops over the spectra arrays; a negative setting gives 0 and the
// loops then copy nothing.
int GeometryCount() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }
int BandCount() { return std::clamp(core::MeasureConditions.BandCount, 0, 31); }

// Output 0, or a scratch record for the later steps of a history load, which fill only their trial row.
core::OutputRecord& OutputZero(bool to_output) {
  // The scratch record is only written to here. It lets the copy helpers run the same code for
  // each row while output 0 keeps the values of the first step.
  static core::OutputRecord scratch;
  return to_output ? core::OutputTable[0] : scratch;
}

// Trial spectra and colour differences of output 0 and history step `row`.
void CopyTrial(const HitRecords& r, int row = 0, bool to_output = true) {
  core::OutputRecord& out = OutputZero(to_output);
  core::HistoryRecord& hist = core::HistoryTable[row];
  // Geometries and bands beyond the current counts are not touched, neither here nor in
  // CopyTargetSpectra, so they keep what the tables held before.
  const int geometries = GeometryCount(), bands = BandCount();
  for (int g = 0; g < geometries; ++g) {
    for (int b = 0; b < bands; ++b) {
      out.PredictedSpectra[g][b] = r.step_record.trialSpectra[g][b];
      hist.TrialSpectra[g][b] = r.step_record.trialSpectra[g][b];
    }
    double d[3];
    // Trial minus target, rounded to float before it is squared. A trial of 52, 3, 4 against a
    // target of 50, 2, 2 gives 2, 1, 2, and the fourth value becomes the square root of 4 + 1 + 4,
    // which is 3.
    for (int c = 0; c < 3; ++c) d[c] = static_cast<float>(r.step_record.trialLab[g][c] - r.header.targetLab[g][c]);
    const double e = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (int c = 0; c < 3; ++c) out.ColourValues[g][c] = hist.ColourValues[g][c] = d[c];
    out.ColourValues[g][3] = hist.ColourValues[g][3] = e;
  }
}

void CopyTargetSpectra(const HitRecords& r, core::WorkRecord& w) {
  const int geometries = GeometryCount(), bands = BandCount();
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b) {
      w.TargetSpectra[g][b] = r.header.targetSpectra[g][b];
      w.SubstrateSpectra[g][b] = r.header.substrateSpectra[g][b];
    }
}

// The formula by the step's coat code into output 0 and history step `row`, with the work's
// two layer totals; extra materials when `with_extras`.
void CopyFormula(const HitRecords& r, core::WorkRecord& w, bool with_extras, bool grouped_only, int row = 0,
                 bool to_output = true) {
  // The coat code picks one of three ways: four material groups, free slots, or neither.
  const int code = r.step_record.coatCode;
  core::OutputRecord& out = OutputZero(to_output);
  core::HistoryRecord& hist = core::HistoryTable[row];
  if (core::IsGroupedCoatCode(code)) {
    const std::int32_t* ids[4] = {r.step_record.absorptionIds, r.step_record.metallicIds, r.step_record.pearlIds,
                                  r.step_record.flopIds};
    const float* amounts[4] = {r.step_record.absorptionAmounts, r.step_record.metallicAmounts,
                               r.step_record.pearlAmounts, r.step_record.flopAmounts};
    // The four arrays run in parallel by group: absorption, metallic, pearl, flop. Their orders
    // must stay the same, since the start slot added to the index gives the place in the formula;
    // the third pearl material lands in kPearlSlot0 + 2.
    const int first_slot[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
    const int count[4] = {core::kAbsorptionSlots, core::kEffectSlots, core::kEffectSlots, core::kEffectSlots};
    // Each slot counts in the total of its layer; a single-layer formula has only the first.
    const int type = core::CoatTypeFromCoatCode(code);
    double first = 0.0, second = 0.0;
    for (int group = 0; group < 4; ++group)
      for (int i = 0; i < count[group]; ++i) {
        const int slot = first_slot[group] + i;
        const double amount = amounts[group][i];
        out.Formula.Ids[slot] = hist.Formula.Ids[slot] = ids[group][i];
        out.Formula.Amounts[slot] = hist.Formula.Amounts[slot] = amount;
        // A slot whose layer is neither 0 nor 1 is still copied but enters no total. With 60 and
        // 30 in layer 0 and 10 in layer 1 the totals are 90 and 10.
        const int layer = core::GroupedSlotLayer(type, slot);
        if (layer == 0) first += amount;
        if (layer == 1) second += amount;
      }
    w.JobDouble5208 = first;
    // For a single-layer code the second total of the work is left as it was, not set to zero.
    if (!core::IsSingleLayerGroupedCode(code)) w.JobDouble5248 = second;
  } else if (core::IsWorkSlotCoatCode(code) && !grouped_only) {
    // Layer byte 0 is the base layer's total, 1 the top layer's.
    double first = 0.0, second = 0.0;
    for (int i = 0; i < core::kSlotCount; ++i) {
      const double amount = r.slots.slotAmounts[i];
      // Output and history get the same slots, empty ones included, so nothing of an earlier
      // formula stays behind in either.
      for (core::SlotFormula* s : {&out.Slots, &hist.Slots}) {
        s->Ids[i] = r.slots.slotIds[i];
        s->Layers[i] = r.slots.slotLayer[i];
        s->Classes[i] = r.slots.slotClass[i];
        s->Amounts[i] = amount;
      }
      // Id -1 marks an empty slot. Its amount has been copied above but must not count in a layer
      // total.
      if (r.slots.slotIds[i] == -1) continue;
      if (r.slots.slotLayer[i] == 0) first += amount;
      if (r.slots.slotLayer[i] == 1) second += amount;
    }
    w.JobDouble5208 = first;
    w.JobDouble5248 = second;
  } else {
    // Other codes, and slot formulas when grouped_only is set, leave formula, totals and extra
    // materials unchanged.
    return;
  }
  if (!with_extras) return;
  for (int i = 0; i < core::kExtraMaterials; ++i) {
    out.ExtraIds[i] = hist.ExtraIds[i] = r.comment.auxMaterialIds[i];
    out.ExtraAmounts[i] = hist.ExtraAmounts[i] = r.comment.auxMaterialAmounts[i];
  }
}

void WriteWork(int work, const HitRecords& r) {
  // The trial kind and the coat type are set before the access calls, so that they are in the
  // tables when the work is stored. The caller must have filled target, output 0 and history row 0
  // by then.
  core::HistoryTable[0].TrialKind = 2;
  core::WorkTable[work].CoatType = core::CoatTypeFromCoatCode(r.step_record.coatCode);
  core::AccessTargetData(work, core::kTargetWrite);
  core::AccessOutputData(work, core::kOutputWriteAll, 0);
  core::AccessHistoryData(work, 0, core::kHistoryWrite);
  core::CurrentHistoryStep = 0;
}

// The image indexes a MeasureType carries, in increasing order.
std::vector<int> ImageIndexes() {
  // Gives the view numbers used in image names; type 6, for example, copies views 0, 5 and 6. An
  // unknown type gives an empty list, so the callers' image loops do nothing.
  switch (core::MeasureConditions.MeasureType) {
    case 1:
      return {1};
    case 2:
      return {0};
    case 3:
      return {1, 2, 3, 4};
    case 4:
      return {0, 2, 3, 4};
    case 5:
      return {0, 5};
    case 6:
      return {0, 5, 6};
    case 7:
      return {0, 5, 7};
    case 8:
      return {0, 5, 6, 7};
    default:
      return {};
  }
}

// Copies one image file; a file that is missing or cannot be loaded is skipped, a failed
// save ignored. True when the image was saved. The copy goes through a picture of its own
// rather than the window's picture slots: a window showing a picture would otherwise lose it
// to the transfer, and the files written are the same.
bool CopyImage(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return false;
  platform::gfx::Image image;
  if (!image.Load(platform::fs::HostPath(from))) return false;
  return image.Save(platform::fs::HostPath(to));
}

void RememberSamplePath(const std::string& path) {
  // Clearing the whole field first keeps the tail of a longer earlier path from surviving behind a
  // shorter one.
  std::memset(core::CurrentSampleFilePath, 0, sizeof core::CurrentSampleFilePath);
  platform::text::CopyToField(path, std::span<char>(core::CurrentSampleFilePath, 128));
}

}  // namespace

// Checks, question and read all come before the first write to the work, so each early return
// leaves it as it was. After that the tables are filled, stored, and the images copied last.
void LoadSearchHitIntoWork(int hit) {
  if (core::CurrentEdition().basic_hit_load) {
    LoadSearchHitBasic(hit);
    return;
  }
  const int work = core::CurrentWork;
  if (work < 0 || work >= core::kWorkCount) return;
  core::WorkRecord& w = core::WorkTable[work];
  // A name marks any work as used. A first target value other than zero does so too, except in the
  // last work, which is overwritten without a question as long as it has no name.
  const bool in_use = w.Name[0] != 0 || (w.TargetSpectra[0][0] != 0.0 && work != core::kWorkCount - 1);
  if (in_use) {
    using namespace platform::prompt;
    // The second button is the default, so simply pressing Enter answers No and keeps the work.
    const int answer = MessageBox("Coution! Work Area has Data. Do you still want to OVERWRITE?", "",
                                  MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
    if (answer != IDYES) return;
  }
  // The record is static and therefore shared between calls: its contents count only after ReadHit
  // has given true.
  static HitRecords r;
  if (!ReadHit(hit, r)) return;

  if (core::SettingsBlock.CopyHitTextsSetting == 1) {
    platform::text::CopyToField(r.header.headerText1, w.HeaderText1);
    platform::text::CopyToField(r.header.headerText2, w.HeaderText2);
    platform::text::CopyToField(r.header.headerText3, w.HeaderText3);
    platform::text::CopyToField(r.header.headerText4, w.HeaderText4);
    platform::text::CopyToField(platform::text::FromField(r.header.headerText5), w.HeaderText5);
  }
  CopyTargetSpectra(r, w);
  CopyTrial(r);

  // The image blocks are not part of r but stand in globals, so they are taken while this hit's
  // read is still the latest one. The same holds for DBStepImageBlocks below.
  w.ImageStats = DBEntryImageBlocks;
  std::copy(std::begin(r.comment.targetImageValues), std::end(r.comment.targetImageValues), w.ImageValues);
  std::copy(std::begin(r.comment.targetTexture), std::end(r.comment.targetTexture), w.TextureValues);
  core::UnpackTolerance(r.header.tolerance, w.Tolerance);

  CopyFormula(r, w, true, false);

  w.JobDouble5216 = 100.0;
  core::HistoryRecord& hist = core::HistoryTable[0];
  hist.ImageStats = DBStepImageBlocks;
  std::copy(std::begin(r.comment.stepImageValues), std::end(r.comment.stepImageValues), hist.ImageValues);
  std::copy(std::begin(r.comment.stepTexture), std::end(r.comment.stepTexture), hist.TextureValues);
  // Everything that belongs in the stored work has to be set above this call.
  WriteWork(work, r);

  // The entry's image becomes the work's target image and the step's image that of history step 0.
  // Only a saved history image is remembered, so the last one that succeeds stays as the current
  // path: with views 1 to 4 all saved, that of view 4.
  for (int index : ImageIndexes()) {
    CopyImage(ImagePath(core::kImageSourceDatabase, kEntryImage, r.entry, r.step, index),
              ImagePath(core::kImageSourceWork, kWorkTarget, work, 0, index));
    const std::string history = ImagePath(core::kImageSourceWork, kWorkHistory, work, 0, index);
    if (CopyImage(ImagePath(core::kImageSourceDatabase, kStepImage, r.entry, r.step, index), history))
      RememberSamplePath(history);
  }
  core::CurrentHistoryStep = 0;
}

// Fills one measurement side from the step's trial only; the entry's target is not used. Nothing
// is stored through the work's access calls.
void LoadSearchHitPreview(int hit) {
  if (core::CurrentEdition().basic_hit_load) {
    LoadSearchHitBasic(hit);
    return;
  }
  const int side = core::HitLoadTarget[1];
  static HitRecords r;
  if (!ReadHit(hit, r)) return;
  // With another side number no side is filled, though the hit has been read and the current
  // history step is still reset below.
  if (side == 0 || side == 1) {
    const int geometries = GeometryCount();
    // The hit's 400..700 nm bands into the side's fixed layout; the bands the database does
    // not keep are cleared rather than left from another sample.
    for (int g = 0; g < geometries; ++g) {
      double* row = core::SideSpectra[side][g];
      std::fill(row, row + core::kSideRowValues, 0.0);
      // All 31 bands are copied whatever BandCount says, because the side's layout is fixed: band
      // 0 is 400 nm and band 30 is 700 nm.
      for (int b = 0; b < 31; ++b) row[core::kSideBand400 + b] = r.step_record.trialSpectra[g][b];
    }
    core::SideImageStats[side] = DBStepImageBlocks;
    core::SideEffectValuesRecord& values = core::SideEffectValues[side];
    std::copy(std::begin(r.comment.stepTexture), std::end(r.comment.stepTexture), values.texture_values);
    std::copy(std::begin(r.comment.stepImageValues), std::end(r.comment.stepImageValues), values.image_values);
    for (int index : ImageIndexes()) {
      const std::string to = ImagePath(core::kImageSourceSide, side, 0, 0, index);
      if (CopyImage(ImagePath(core::kImageSourceDatabase, kStepImage, r.entry, r.step, index), to))
        RememberSamplePath(to);
    }
  }
  core::CurrentHistoryStep = 0;
}

// Fills output 0 and history row 0 and stores the work. The header texts, the comment and the
// image and texture values go to the output record, not to the work.
void LoadSearchHitBasic(int hit) {
  const int work = core::CurrentWork;
  if (work < 0 || work >= core::kWorkCount) return;
  // ReadHit makes the same test, but the set code is looked up before it runs, so the index must
  // be checked here too.
  if (hit < 0 || hit >= kHitCapacity || hit >= DBHitTable.count) return;
  core::DBSetSelector = DBHitTable.set_code[hit];
  static HitRecords r;
  if (!ReadHit(hit, r)) return;
  core::WorkRecord& w = core::WorkTable[work];
  // A first value of zero counts as having no target. When the work keeps its own target, the
  // colour differences from CopyTrial still refer to the hit's target.
  if (w.TargetSpectra[0][0] == 0.0) CopyTargetSpectra(r, w);
  CopyTrial(r);

  core::OutputRecord& out = core::OutputTable[0];
  platform::text::CopyToField(r.header.headerText1, out.HeaderText1);
  platform::text::CopyToField(r.header.headerText2, out.HeaderText2);
  platform::text::CopyToField(r.header.headerText3, out.HeaderText3);
  platform::text::CopyToField(r.header.headerText4, out.HeaderText4);
  platform::text::CopyToField(r.header.headerText5, out.HeaderText5);
  platform::text::CopyToField(platform::text::FromField(r.comment.comment), out.Comment);
  std::copy(std::begin(r.comment.stepImageValues), std::end(r.comment.stepImageValues), out.ImageValues);
  std::copy(std::begin(r.comment.stepTexture), std::end(r.comment.stepTexture), out.TextureValues);
  // The value the work already has is passed on; the other loads set it to 100.0 first.
  core::HistoryTable[0].StepDoubles[2] = w.JobDouble5216;

  // Without extra materials and for grouped codes only: a slot formula leaves the formula and the
  // layer totals as they were.
  CopyFormula(r, w, false, true);
  WriteWork(work, r);
}

namespace {

// One side of the appearance measurement from the hit's entry (target) or its step.
void LoadSide(const HitRecords& r, int side, bool from_entry) {
  // from_entry switches every source together, spectra, image blocks, texture, image values and
  // image file, so a side never mixes target and trial.
  const int geometries = GeometryCount();
  for (int g = 0; g < geometries; ++g) {
    double* row = core::SideSpectra[side][g];
    std::fill(row, row + core::kSideRowValues, 0.0);
    for (int b = 0; b < 31; ++b)
      row[core::kSideBand400 + b] = from_entry ? r.header.targetSpectra[g][b] : r.step_record.trialSpectra[g][b];
  }
  core::SideImageStats[side] = from_entry ? DBEntryImageBlocks : DBStepImageBlocks;
  core::SideEffectValuesRecord& values = core::SideEffectValues[side];
  const float* texture = from_entry ? r.comment.targetTexture : r.comment.stepTexture;
  const float* further = from_entry ? r.comment.targetImageValues : r.comment.stepImageValues;
  // The sources are plain pointers here, so the lengths are written out: ten texture values and
  // six image values. They must match the arrays in the comment record and in the side's record.
  std::copy(texture, texture + 10, values.texture_values);
  std::copy(further, further + 6, values.image_values);
  for (int index : ImageIndexes())
    CopyImage(ImagePath(core::kImageSourceDatabase, from_entry ? kEntryImage : kStepImage, r.entry, r.step, index),
              ImagePath(core::kImageSourceSide, side, 0, 0, index));
}

// The entry's own part of a history load, from its first loaded step.
void LoadEntryPart(const HitRecords& r, core::WorkRecord& w) {
  // Runs once per history load and must come before LoadTrialRow, which copies JobDouble5216 from
  // the work into the history row.
  CopyTargetSpectra(r, w);
  w.ImageStats = DBEntryImageBlocks;
  core::UnpackTolerance(r.header.tolerance, w.Tolerance);
  std::copy(std::begin(r.comment.targetTexture), std::end(r.comment.targetTexture), w.TextureValues);
  std::copy(std::begin(r.comment.targetImageValues), std::end(r.comment.targetImageValues), w.ImageValues);
  w.JobDouble5216 = 100.0;
  core::OutputRecord& out = core::OutputTable[0];
  // Output 0 gets the header texts in any case, while the work gets them only when
  // CopyHitTextsSetting is 1.
  platform::text::CopyToField(platform::text::FromField(r.header.headerText1), out.HeaderText1);
  platform::text::CopyToField(platform::text::FromField(r.header.headerText2), out.HeaderText2);
  platform::text::CopyToField(platform::text::FromField(r.header.headerText3), out.HeaderText3);
  platform::text::CopyToField(platform::text::FromField(r.header.headerText4), out.HeaderText4);
  platform::text::CopyToField(platform::text::FromField(r.header.headerText5), out.HeaderText5);
  platform::text::CopyToField(platform::text::FromField(r.comment.comment), out.Comment);
  std::copy(std::begin(r.comment.stepImageValues), std::end(r.comment.stepImageValues), out.ImageValues);
  std::copy(std::begin(r.comment.stepTexture), std::end(r.comment.stepTexture), out.TextureValues);
}

void LoadTrialRow(const HitRecords& r, core::WorkRecord& w, int row) {
  // CopyFormula always writes layer totals into some work record; for later rows this one takes
  // them, and nothing reads it.
  static core::WorkRecord later_totals;
  // Only the first step sets the work's layer totals.
  core::WorkRecord& totals = row == 0 ? w : later_totals;
  CopyTrial(r, row, row == 0);
  CopyFormula(r, totals, true, false, row, row == 0);
  core::HistoryRecord& hist = core::HistoryTable[row];
  hist.ImageStats = DBStepImageBlocks;
  hist.TrialKind = 2;
  // Read from w and not from totals, because only the real work carries the value set by
  // LoadEntryPart.
  hist.StepDoubles[0] = hist.SideDoubles[0] = w.JobDouble5216;
  std::copy(std::begin(r.comment.stepTexture), std::end(r.comment.stepTexture), hist.TextureValues);
  std::copy(std::begin(r.comment.stepImageValues), std::end(r.comment.stepImageValues), hist.ImageValues);
  platform::text::CopyToField(platform::text::FromField(r.comment.comment), hist.Comment);
}

}  // namespace

// Reads the chosen hit, uses its header texts as the search pattern, and then loads from the new
// hit list. Mode 0 fills the current work, mode 1 the two measurement sides.
HistoryLoadResult LoadSearchEntryWithHistory(int hit, const std::string& caption) {
  using namespace platform::prompt;
  // The outcome starts as kKept, so every return before the search, a No to the question included,
  // keeps the list open.
  HistoryLoadResult result;
  const int mode = core::HitLoadTarget[0];
  const int work = core::CurrentWork;
  // Only mode 0 writes to a work, so only then are the work number checked and the question asked.
  // Here the last work is asked about like the others.
  if (mode == 0) {
    if (work < 0 || work >= core::kWorkCount) return result;
    const core::WorkRecord& w = core::WorkTable[work];
    if ((w.Name[0] != 0 || w.TargetSpectra[0][0] != 0.0) &&
        MessageBox("Work Area has Data. Are you Sure(Y/N)", caption, MB_YESNO) != IDYES)
      return result;
  }
  if (hit < 0 || hit >= DBHitTable.count || hit >= kHitCapacity) return result;
  // Entry, step and set are copied out now because the search below replaces DBHitTable, after
  // which `hit` no longer points to the chosen row.
  const int entry = DBHitTable.entry[hit], step = DBHitTable.step[hit];
  const std::int16_t set = DBHitTable.set_code[hit];
  if (entry < 0 || step < 0) return result;
  core::DBSetSelector = set;
  static HitRecords r;
  // The entry's own texts find its steps; without them there is nothing to list.
  if (!ReadHit(hit, r)) return result;
  // The texts come straight from the header buffer that ReadHit has just filled, so no other read
  // may come in between. The five header patterns in DBSearchCriteria are overwritten and stay
  // that way afterwards.
  for (int k = 1; k <= 5; ++k) {
    const std::span<const char> text = HeaderTextField(core::DBHeaderRecordBuffer, k);
    char* pattern = HeaderPattern(DBSearchCriteria, k);
    // Zeroing the full width first leaves no rest of an earlier pattern behind a shorter text.
    std::memset(pattern, 0, static_cast<std::size_t>(HeaderPatternLength(k)));
    // A text that fills its field is searched whole: the matcher reads a pattern by its width.
    std::memcpy(pattern, text.data(),
                std::min<std::size_t>(text.size(), static_cast<std::size_t>(HeaderPatternLength(k))));
  }
  const int count = SearchDatabase(0, 0, DBCoatTypeFilter{}, 0);
  if (count == -1) {
    MessageBox("Data Base Search Error.", caption, MB_OK);
    result.outcome = HistoryLoadResult::kSearchFailed;
    return result;
  }
  // From here on the outcome is kDone even if no step can be loaded; steps_loaded tells the
  // difference.
  result.outcome = HistoryLoadResult::kDone;
  // Finds the first unbroken run of rows with this entry, since the search can also return other
  // entries with the same texts. With entries 4, 7, 7, 7, 9 and entry 7 chosen, first is 1, end is
  // 4 and three steps are listed. If the entry is not found, both equal count and nothing is
  // listed.
  int first = 0;
  while (first < count && DBHitTable.entry[first] != entry) ++first;
  int end = first;
  while (end < count && DBHitTable.entry[end] == entry) ++end;
  result.steps_listed = end - first;
  if (mode == 1) {
    // The search may have changed the selected set and the buffers, so the hit is read again by
    // its saved numbers. The slot view is not unpacked, as LoadSide does not use it.
    core::DBSetSelector = set;
    if (AccessDatabaseRecord(kDbRead, kPartAll, entry, step) == -1) return result;
    UnpackHeaderRecord(core::DBHeaderRecordBuffer, r.header);
    UnpackCommentRecord(core::DBCommentRecordBuffer, r.comment);
    UnpackStepRecord(core::DBStepRecordBuffer, r.step_record);
    r.entry = entry;
    r.step = step;
    LoadSide(r, 0, true);
    LoadSide(r, 1, false);
    result.steps_loaded = 1;
    return result;
  }
  // Any other mode ends here with the steps listed but none loaded.
  if (mode != 0) return result;
  // Mode is 0 at this point, so the work number has passed the range check at the top.
  core::WorkRecord& w = core::WorkTable[work];
  int loaded = 0;
  // Rows follow `loaded`, not i, so a skipped step leaves no gap: if the second of three steps
  // cannot be read, the first and third become rows 0 and 1. The second condition keeps the row
  // inside the history.
  for (int i = first; i < end && loaded < core::kHistorySteps; ++i) {
    core::DBSetSelector = DBHitTable.set_code[i];
    if (!ReadHit(i, r)) continue;  // an unreadable step is left out, never filled from an older read
    // Tests `loaded` rather than i == first, so the entry's part comes from the first step that
    // can be read, even when earlier ones fail.
    if (loaded == 0) {
      if (core::SettingsBlock.CopyHitTextsSetting == 1) {
        platform::text::CopyToField(platform::text::FromField(r.header.headerText1), w.HeaderText1);
        platform::text::CopyToField(platform::text::FromField(r.header.headerText2), w.HeaderText2);
        platform::text::CopyToField(platform::text::FromField(r.header.headerText3), w.HeaderText3);
        platform::text::CopyToField(platform::text::FromField(r.header.headerText4), w.HeaderText4);
        platform::text::CopyToField(platform::text::FromField(r.header.headerText5), w.HeaderText5);
      }
      LoadEntryPart(r, w);
      LoadTrialRow(r, w, 0);
      // The work takes the structure of its first step, so a slot formula is kept as slots.
      w.CoatType = core::CoatTypeFromCoatCode(r.step_record.coatCode);
      // Target and output are stored once, with the first step, after the coat type is set; later
      // steps store only their history row.
      core::AccessTargetData(work, core::kTargetWrite);
      core::AccessOutputData(work, core::kOutputWriteAll, 0);
      for (int index : ImageIndexes())
        CopyImage(ImagePath(core::kImageSourceDatabase, kEntryImage, r.entry, r.step, index),
                  ImagePath(core::kImageSourceWork, kWorkTarget, work, 0, index));
    } else {
      LoadTrialRow(r, w, loaded);
    }
    // The row is stored before its images are copied and `loaded` moves on, so record and image
    // names use the same step number.
    core::AccessHistoryData(work, loaded, core::kHistoryWrite);
    for (int index : ImageIndexes())
      CopyImage(ImagePath(core::kImageSourceDatabase, kStepImage, r.entry, r.step, index),
                ImagePath(core::kImageSourceWork, kWorkHistory, work, loaded, index));
    ++loaded;
  }
  result.steps_loaded = loaded;
  // The last loaded step becomes the current one. When none was loaded, the earlier history step
  // stays selected.
  if (loaded > 0) core::CurrentHistoryStep = loaded - 1;
  // Compares the steps listed, not those loaded, so the message also appears when some of the
  // steps could not be read.
  if (result.steps_listed > core::kHistorySteps)
    MessageBox(platform::text::Format("The entry has %d steps; the work keeps the first %d.", result.steps_listed,
                                      core::kHistorySteps),
               caption, MB_OK);
  return result;
}

}  // namespace database
