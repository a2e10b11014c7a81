/*
 * Turns an item of any source into one self-contained DetailItemData and names its image files.
 * ReadDetailItemData picks a reader by the target flag and then by the source; the reader fills a
 * fresh object, which reaches the caller only on success. The database and measured-data readers
 * load a record into a shared buffer and unpack it at once, so no other record access may come
 * between those two steps. The work readers copy straight from the tables of the current work.
 * DetailImagePaths needs just the finished data and the image variation.
 */
#include "gui/database/detail_item_data.h"

#include <algorithm>

#include "core/data/records/measure_data_files.h"
#include "core/data/records/measure_data_layout.h"
#include "core/data/records/measure_record_codec.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/sample_images.h"
#include "core/data/state/database_set.h"
#include "core/data/state/scatter_state.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_types.h"
#include "platform/bytes/bytes.h"
#include "platform/text/text.h"

namespace gui::database {

namespace {

// Takes the source array by reference with its full size, so a record whose spectra are not 10 by
// 31 does not compile instead of being read past its end.
template <class Float>
void Widen(const Float (&from)[10][31], core::AngleSpectra& to) {
  for (std::size_t g = 0; g < 10; ++g)
    for (std::size_t b = 0; b < 31; ++b) to[g][b] = from[g][b];
}

// Looks at one value only: a first band of exactly 0 at the first geometry stands for spectra that
// were not filled.
bool Empty(const core::AngleSpectra& s) { return s[0][0] == 0.0; }

// The fourth row of each image angle's value table: what the CG output takes of a sample.
void TakeImageBands(DetailItemData& d, const core::ImageStatFields& stats) {
  for (int a = 0; a < 3; ++a)
    for (int k = 0; k < 7; ++k) d.cg_image_bands[a][k] = stats.Rows[a][3][k];
}

void TakeGrouped(DetailItemData& d, const core::GroupedFormula& f) {
  for (int i = 0; i < 15; ++i) {
    d.group_ids[i] = f.Ids[i];
    d.group_amounts[i] = f.Amounts[i];
  }
}

void TakeSlots(DetailItemData& d, const core::SlotFormula& f) {
  for (int i = 0; i < 15; ++i) {
    d.slot_ids[i] = f.Ids[i];
    d.slot_layers[i] = f.Layers[i];
    d.slot_classes[i] = f.Classes[i];
    d.slot_amounts[i] = f.Amounts[i];
  }
}

bool ReadDatabaseItem(const DetailItem& item, DetailItemData& d) {
  // The record access takes entry and step but no set code, so the item's own set is selected
  // first.
  core::DBSetSelector = static_cast<std::int16_t>(item.set_code);
  // Any result but 0 is a failure. Leaving before the unpacking matters, since the buffers may
  // still hold an earlier record.
  if (::database::AccessDatabaseRecord(::database::kDbRead, ::database::kPartAll, item.entry, item.step) != 0)
    return false;
  ::database::LoadedRecords r;
  ::database::UnpackLoadedRecords(r);
  d.entry = item.entry;
  d.step = item.step;
  Widen(r.header.targetSpectra, d.standard);
  Widen(r.step.trialSpectra, d.sample);
  std::copy(std::begin(r.comment.targetTexture), std::end(r.comment.targetTexture), d.standard_texture);
  std::copy(std::begin(r.comment.stepTexture), std::end(r.comment.stepTexture), d.sample_texture);
  std::copy(std::begin(r.comment.targetImageValues), std::end(r.comment.targetImageValues), d.standard_six);
  std::copy(std::begin(r.comment.stepImageValues), std::end(r.comment.stepImageValues), d.sample_six);
  TakeImageBands(d, ::database::DBStepImageBlocks);
  // Has to come after TakeImageBands, which fills the whole table and would overwrite this first
  // cell again.
  d.cg_image_bands[0][0] = r.comment.stepImageValues[0];
  d.coat_code = r.step.coatCode;
  d.has_formula = true;
  const std::int32_t* ids[4] = {r.step.absorptionIds, r.step.metallicIds, r.step.pearlIds, r.step.flopIds};
  const float* amounts[4] = {r.step.absorptionAmounts, r.step.metallicAmounts, r.step.pearlAmounts, r.step.flopAmounts};
  // Four separate lists are packed into one run of fifteen: slots 0 to 5, 6 to 8, 9 to 11 and 12
  // to 14. The second pearl, c = 2 and i = 1, lands in slot 9 + 1 = 10. The grouped layouts of the
  // painter count on these positions.
  constexpr int kFirst[4] = {0, 6, 9, 12}, kCount[4] = {6, 3, 3, 3};
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i < kCount[c]; ++i) {
      d.group_ids[kFirst[c] + i] = ids[c][i];
      d.group_amounts[kFirst[c] + i] = amounts[c][i];
    }
  for (int i = 0; i < 15; ++i) {
    d.slot_ids[i] = r.slots.slotIds[i];
    d.slot_layers[i] = r.slots.slotLayer[i];
    d.slot_classes[i] = r.slots.slotClass[i];
    d.slot_amounts[i] = r.slots.slotAmounts[i];
  }
  // A stored batch size of 0 is shown and used as 100.
  d.batch = r.step.extraValues[0] == 0.0f ? 100.0 : r.step.extraValues[0];
  d.has_headers = true;
  const char* texts[5] = {r.header.headerText1, r.header.headerText2, r.header.headerText3, r.header.headerText4,
                          r.header.headerText5};
  // The widths stand in the same order as the texts above. Each field is passed with its width, so
  // a text that fills its field without a terminator does not run on into the next one.
  constexpr std::size_t kWidths[5] = {64, 32, 64, 32, 32};
  for (int k = 0; k < 5; ++k) d.headers[k] = platform::text::FromField(std::span<const char>(texts[k], kWidths[k]));
  // Of all the readers only this one sets history_step, which is how the text painter tells a real
  // hit from a view's target entry.
  d.history_step = item.step;
  d.self_learning_word = r.step.status;
  return true;
}

bool ReadMeasuredListItem(const DetailItem& item, DetailItemData& d) {
  if (core::AccessMeasureDataSet(core::kMeasureDataRead, item.index) != 0) return false;
  core::measure_codec::MeasureSetRecord r;
  core::measure_codec::Unpack(core::MeasureDataSetRecordBuffer, r);
  Widen(r.spectra, d.standard);
  // A list record holds a single measurement, so it stands on both sides and the two halves of the
  // graph agree.
  d.sample = d.standard;
  std::copy(std::begin(r.texture), std::end(r.texture), d.standard_texture);
  std::copy(std::begin(r.texture), std::end(r.texture), d.sample_texture);
  std::copy(std::begin(r.image_values), std::end(r.image_values), d.standard_six);
  std::copy(std::begin(r.image_values), std::end(r.image_values), d.sample_six);
  d.batch = 0;  // a record without formula
  d.named_record = true;
  d.name = r.id;
  d.comment = r.comment;
  return true;
}

bool ReadMeasureFileItem(const DetailItem& item, DetailItemData& d) {
  namespace L = core::measure_data_layout;
  if (core::AccessMeasureDataFile(core::kMeasureDataRead, item.index) != 0) return false;
  core::measure_codec::MeasureFormulationSummary r;
  core::measure_codec::Unpack(core::MeasureDataRecordBuffer, r);
  Widen(r.target, d.standard);
  Widen(r.trial, d.sample);
  std::copy(std::begin(r.target_texture), std::end(r.target_texture), d.standard_texture);
  std::copy(std::begin(r.trial_texture), std::end(r.trial_texture), d.sample_texture);
  d.coat_code = r.coat_code;
  d.has_formula = true;
  for (int i = 0; i < 15; ++i) {
    d.group_ids[i] = r.group_ids[i];
    d.group_amounts[i] = r.group_amounts[i];
    d.slot_ids[i] = r.slot_ids[i];
    d.slot_layers[i] = r.slot_layers[i];
    d.slot_classes[i] = r.slot_classes[i];
    d.slot_amounts[i] = r.slot_amounts[i];
  }
  // Image values, batch size and status are taken by offset from the same buffer the summary was
  // unpacked from, so it must still hold this record. Each float is 4 bytes: k = 2 reads 8 bytes
  // past the first.
  platform::bytes::ByteReader in(core::MeasureDataRecordBuffer);
  for (std::size_t k = 0; k < 6; ++k) {
    d.standard_six[k] = in.F32(L::kTargetImageValues + 4 * k);
    d.sample_six[k] = in.F32(L::kTrialImageValues + 4 * k);
  }
  d.batch = in.F32(L::kStepValues + 12);  // the record's batch size
  d.self_learning_word = in.I16(L::kStepStatus);
  d.has_headers = true;
  for (int k = 0; k < 5; ++k) d.headers[k] = r.headers[k];
  return true;
}

// History steps and outputs: the current work's target as the standard.
bool ReadWorkItem(const DetailItem& item, DetailItemData& d) {
  const int w = core::CurrentWork;
  // With no current work there is no standard to show, so the read fails before the table is
  // indexed.
  if (w < 0 || w >= core::kWorkCount) return false;
  const core::WorkRecord& work = core::WorkTable[w];
  d.standard = work.TargetSpectra;
  std::copy(std::begin(work.TextureValues), std::end(work.TextureValues), d.standard_texture);
  // The work keeps a coat type, the stored records a coat code; converting here lets the painter
  // choose its layout by one code for all sources.
  d.coat_code = core::CoatCodeFromCoatType(work.CoatType);
  d.has_formula = true;
  // At 100 a quantity equals its stored amount, since the painter shows amount * batch / 100.
  d.batch = 100;
  if (item.source == kSourceHistory) {
    // Each branch checks the index against the size of its own table, as steps and outputs are
    // numbered separately. A history step also leaves has_headers false, because no header texts
    // are taken for it.
    if (item.index < 0 || item.index >= core::kHistorySteps) return false;
    const core::HistoryRecord& h = core::HistoryTable[item.index];
    d.sample = h.TrialSpectra;
    std::copy(std::begin(h.TextureValues), std::end(h.TextureValues), d.sample_texture);
    TakeImageBands(d, h.ImageStats);
    TakeGrouped(d, h.Formula);
    TakeSlots(d, h.Slots);
    return true;
  }
  if (item.index < 0 || item.index >= core::kOutputCount) return false;
  const core::OutputRecord& o = core::OutputTable[item.index];
  d.sample = o.PredictedSpectra;
  std::copy(std::begin(o.TextureValues), std::end(o.TextureValues), d.sample_texture);
  TakeImageBands(d, o.ImageStats);
  TakeGrouped(d, o.Formula);
  TakeSlots(d, o.Slots);
  d.has_headers = true;
  const char* texts[5] = {o.HeaderText1, o.HeaderText2, o.HeaderText3, o.HeaderText4, o.HeaderText5};
  constexpr std::size_t kWidths[5] = {64, 32, 64, 32, 32};
  for (int k = 0; k < 5; ++k) d.headers[k] = platform::text::FromField(std::span<const char>(texts[k], kWidths[k]));
  return true;
}

// A scatter view's own target entry: the work's target and its trial as the view loaded them.
bool ReadScatterTargetItem(DetailItemData& d) {
  const core::ScatterTargetRecord& t = core::ScatterTarget;
  if (t.number != 1) return false;
  d.standard = t.spectra[0];
  d.sample = t.spectra[1];
  // The view keeps both textures in one array, values 0 to 9 for the target and 10 to 19 for the
  // trial. No formula is filled in, so the slot ids stay at -1.
  std::copy_n(t.texture, 10, d.standard_texture);
  std::copy_n(t.texture + 10, 10, d.sample_texture);
  return true;
}

}  // namespace

// Zero is a valid colorant id, so zeroed ids would name colorant 0 in every unused slot. With -1 a
// slot counts as empty until a reader fills it.
DetailItemData::DetailItemData() {
  std::fill(std::begin(group_ids), std::end(group_ids), -1);
  std::fill(std::begin(slot_ids), std::end(slot_ids), static_cast<std::int16_t>(-1));
}

bool ReadDetailItemData(const DetailItem& item, DetailItemData& data) {
  // Work goes on in a local object, so a reader that fails halfway leaves the caller's data
  // untouched.
  DetailItemData d;
  d.source = item.source;
  d.index = item.index;
  bool ok = false;
  // Tested before the source, because a target entry can carry the hit list's source although it
  // has no database entry to read.
  if (item.target) {
    ok = ReadScatterTargetItem(d);
  } else {
    switch (item.source) {
      case kSourceDatabaseHits:
        ok = ReadDatabaseItem(item, d);
        break;
      case kSourceMeasuredList:
        ok = ReadMeasuredListItem(item, d);
        break;
      case kSourceMeasureFile:
        ok = ReadMeasureFileItem(item, d);
        break;
      case kSourceHistory:
      case kSourceOutputs:
        ok = ReadWorkItem(item, d);
        break;
      default:
        break;
    }
  }
  if (!ok) return false;
  // Settled once here for all sources, so the colour table and the CG output use the same spectra.
  d.colour = Empty(d.sample) ? d.standard : d.sample;
  data = std::move(d);
  return true;
}

std::array<std::string, 8> DetailImagePaths(const DetailItemData& d, int measure_type) {
  std::array<std::string, 8> paths;
  // The image kinds of the four slots of a column by image variation (-1 none).
  static constexpr int kKinds[9][4] = {{-1, -1, -1, -1}, {1, -1, -1, -1}, {0, -1, -1, -1}, {1, 2, 3, 4}, {0, 2, 3, 4},
                                       {0, 5, -1, -1},   {0, 5, 6, -1},   {0, 5, -1, -1},  {0, 5, 6, -1}};
  // The table has rows 0 to 8; any variation outside 1 to 8 gives eight empty paths.
  if (measure_type < 1 || measure_type > 8) return paths;
  for (int side = 0; side < 2; ++side)
    for (int k = 0; k < 4; ++k) {
      const int kind = kKinds[measure_type][k];
      if (kind < 0) continue;
      // Variation 5 has kinds 0 and 5, so it fills slots 0 and 1 for the standard and 4 and 5 for
      // the sample; the others stay empty.
      std::string& p = paths[static_cast<std::size_t>(4 * side + k)];
      switch (d.source) {
        case kSourceDatabaseHits:
          p = core::BuildSampleImagePath(core::kImageSourceDatabase, side, d.entry, d.step, 0, kind);
          break;
        case kSourceMeasuredList:
          // The side is fixed at 0 here, so both columns show the same picture, as the spectra do.
          p = core::BuildSampleImagePath(core::kImageSourceMeasureList, 0, d.index, 0, 0, kind);
          break;
        case kSourceMeasureFile:
          p = core::BuildSampleImagePath(core::kImageSourceMeasureFile, side, d.index, 0, 0, kind);
          break;
        default:
          break;  // the work's images are the work window's
      }
    }
  return paths;
}

}  // namespace gui::database
