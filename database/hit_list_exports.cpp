/*
 * Exports the marked hits of the list as result text, as a table or as bitmaps. Apart from the
 * table, which is handed over whole, each hit is read under its own database set into the shared
 * record buffers, unpacked, converted and written before the next one is read. Unreadable hits and
 * failed writes are counted separately, do not stop the run, and are reported in one closing
 * message. Options are saved to the settings file only when the variant asks for it.
 */
#include "database/hit_list_exports.h"

#include <algorithm>
#include <vector>

#include "core/data/records/record_buffers.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/database_set.h"
#include "core/data/state/result_export_record.h"
#include "core/data/tables/coat_layout.h"
#include "database/exchange/export_support.h"
#include "database/exchange/list_table_exports.h"
#include "database/exchange/result_text_export.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_types.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace database {

namespace {

using platform::prompt::MB_OK;

void Say(const std::string& text, const std::string& caption) { platform::prompt::MessageBox(text, caption, MB_OK); }

// The marked hits in recording order.
std::vector<int> ExportHits() {
  // Removal leaves -1 in the entry and step of freed slots, so empty rows are left out here
  // whatever their mark.
  std::vector<int> hits;
  const int count = std::clamp(DBHitTable.count, 0, kHitCapacity);
  for (int j = 0; j < count; ++j)
    if (DBHitTable.entry[j] != -1 && DBHitTable.step[j] != -1 && DBHitTable.selected[j] == 1) hits.push_back(j);
  return hits;
}

// The set must be selected before the access, which works on the current set. On success the data
// is in the shared record buffers until the next read.
bool ReadHit(int j, int part) {
  core::DBSetSelector = DBHitTable.set_code[j];
  return AccessDatabaseRecord(kDbRead, part, DBHitTable.entry[j], DBHitTable.step[j]) == 0;
}

void FillExportRecordOfHit(int j, bool extended_codes, int& coat_kind) {
  static LoadedRecords records;
  UnpackLoadedRecords(records);
  const DBHeaderRecord& h = records.header;
  const DBStepRecord& s = records.step;
  const DBSlotView& v = records.slots;
  const DBCommentRecord& c = records.comment;
  core::ResultExportBlock& r = core::ResultExportRecord;
  // Clears what the previous hit left, so geometries and bands beyond the current counts hold the
  // block's defaults.
  r = core::ResultExportBlock{};
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b) {
      const auto gi = static_cast<std::size_t>(g), bi = static_cast<std::size_t>(b);
      r.TargetSpectra[gi][bi] = h.targetSpectra[g][b];
      r.TrialSpectra[gi][bi] = s.trialSpectra[g][b];
      r.SubstrateSpectra[gi][bi] = s.substrateSpectra[g][b];
    }
  std::copy(std::begin(c.targetTexture), std::end(c.targetTexture), r.TargetTexture.begin());
  std::copy(std::begin(c.stepTexture), std::end(c.stepTexture), r.TrialTexture.begin());
  r.Number = j + 1;
  r.Source = 1;
  r.ResultKind = 1;
  // A code without a kind keeps the kind of the entry written before.
  const bool mapped = extended_codes || core::IsGroupedCoatCode(s.coatCode) || core::IsWorkSlotCoatCode(s.coatCode);
  // The caller's variable carries the kind from hit to hit: after an entry of kind 2, one without
  // a usable kind is written as 2 as well. ExportHitListText starts it at 0.
  if (const int kind = ResultCoatKindOfCoatCode(s.coatCode); kind >= 0 && mapped) coat_kind = kind;
  r.CoatKind = coat_kind;
  r.WorkNumber = -1;
  r.DatabaseNumber = DBHitTable.entry[j];
  r.DatabaseStep = DBHitTable.step[j];
  // Ids and amounts are grouped differently in the export record. The second metallic colorant has
  // its id at place 7, after six absorption ids, but its amount at place 1 of the metallic and
  // pearl amounts.
  for (int i = 0; i < 6; ++i) r.AbsorptionMetallicIds[i] = s.absorptionIds[i];
  for (int i = 0; i < 3; ++i) r.AbsorptionMetallicIds[6 + i] = s.metallicIds[i];
  for (int i = 0; i < 3; ++i) r.PearlFlopIds[i] = s.pearlIds[i];
  for (int i = 0; i < 3; ++i) r.PearlFlopIds[3 + i] = s.flopIds[i];
  for (int i = 0; i < 6; ++i) r.AbsorptionAmounts[i] = s.absorptionAmounts[i];
  for (int i = 0; i < 3; ++i) r.MetallicPearlAmounts[i] = s.metallicAmounts[i];
  for (int i = 0; i < 3; ++i) r.MetallicPearlAmounts[3 + i] = s.pearlAmounts[i];
  for (int i = 0; i < 3; ++i) r.FlopAmounts[i] = s.flopAmounts[i];
  for (int i = 0; i < 10; ++i) {
    r.AdditiveIds[i] = c.auxMaterialIds[i];
    r.AdditiveAmounts[i] = c.auxMaterialAmounts[i];
  }
  for (int i = 0; i < 15; ++i) {
    r.Slots.Ids[i] = v.slotIds[i];
    r.Slots.Layers[i] = v.slotLayer[i];
    r.Slots.Classes[i] = v.slotClass[i];
    r.Slots.Amounts[i] = v.slotAmounts[i];
  }
  // The texts change places: record texts 3, 1 and 2 become export texts 1, 2 and 3.
  // ExportHitListBitmaps uses the same order for its name terms, so the two must be changed
  // together.
  platform::text::CopyToField(platform::text::FromField(h.headerText1), r.HeaderText2);
  platform::text::CopyToField(platform::text::FromField(h.headerText2), r.HeaderText3);
  platform::text::CopyToField(platform::text::FromField(h.headerText3), r.HeaderText1);
  platform::text::CopyToField(platform::text::FromField(h.headerText4), r.HeaderText4);
  platform::text::CopyToField(platform::text::FromField(h.headerText5), r.HeaderText5);
  platform::text::CopyToField(platform::text::FromField(c.comment), r.Comment);
}

}  // namespace

void FillHitExportRecord(int j, bool extended_codes, int& coat_kind) {
  FillExportRecordOfHit(j, extended_codes, coat_kind);
}

bool HitExportAllowed(const std::string& caption) {
  // A flag of 0 permits the export; any other value shows the message and refuses.
  if (core::SettingsBlock.AuthorityFlags[2] == 0) return true;
  Say("This Tessaline setting not permissibly Database Export Authority.", caption);
  return false;
}

int ExportHitListText(const int (&terms)[12], const HitExportVariant& variant) {
  // The table export takes only the first three terms and ends the call here, so the 0 returned is
  // not a count of its rows.
  if (variant.one_line_style && terms[11] == 1) {
    ExportHitListTable({terms[0], terms[1], terms[2]});
    return 0;
  }
  core::ExportOptions options{};
  for (int t = 0; t < core::kExportOptionCount; ++t) options[static_cast<std::size_t>(t)] = terms[t];
  const bool continuous = terms[10] == 1;
  const std::vector<int> hits = ExportHits();
  // The writer has said why the collecting file could not be made; no entry may go into it.
  const bool open = !continuous || ExportResultText(options, kResultExportOpen);
  // If the collecting file could not be opened, all hits count as failed from the start, the loop
  // ends at once and the close is not attempted.
  int written = 0, failed = open ? 0 : static_cast<int>(hits.size()), skipped = 0, coat_kind = 0;
  bool first = true;
  for (int j : hits) {
    if (!open) break;
    // An unreadable hit leaves first untouched, so the sheet header goes out with the first hit
    // that can be read.
    if (!ReadHit(j, kPartAll)) {
      ++skipped;
      continue;
    }
    FillExportRecordOfHit(j, variant.extended_codes, coat_kind);
    // Without the one-file option the record-sheet customer too gets a file per entry: the sheet
    // operation writes only into an open file, and here none is open.
    int operation = kResultExportAppend;
    if (!continuous)
      operation = kResultExportSingleFile;
    else if (first && core::DeltaEVariant == kRecordSheetCustomer)
      operation = kResultExportSheetHeader;
    first = false;
    if (ExportResultText(options, operation))
      ++written;
    else
      ++failed;
  }
  // The collected entries stand only once the file is stored.
  if (continuous && open && !ExportResultText(options, kResultExportClose)) {
    // With 5 entries written and 1 failed, a failing close reports 6 failed and none written.
    failed += written;
    written = 0;
  }
  if (variant.save_terms) {
    // The twelve terms take option bytes 24 to 35 and the bitmap terms take 36 to 40, so a
    // thirteenth term here would overwrite the first bitmap term.
    for (int t = 0; t < 12; ++t) core::SettingsBlock.DialogOptionBytes[24 + t] = static_cast<std::uint8_t>(terms[t]);
    core::AccessSettingsFile(core::kSettingsWriteData);
  }
  // The success argument is also true when no hit was marked, since nothing failed then.
  Say(ExportOutcome(variant.text_done, written > 0 || failed == 0, failed, "entries", skipped), variant.caption);
  return written;
}

int ExportHitListBitmaps(const int (&bitmap_terms)[5], const HitExportVariant& variant) {
  const std::string blank = core::BuildSampleImagePath(core::kImageSourceBlank, 0, 0, 0, 0, 2);
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  // The band limit here is the instrument's count, while the text export uses BandCount. Bands
  // past the limit stay 0 in trial.
  const int bands = std::clamp(core::MeasureConditions.InstrumentBandCount, 0, 31);
  const std::vector<int> hits = ExportHits();
  int written = 0, skipped = 0, failed = 0;
  for (int j : hits) {
    if (!ReadHit(j, 5)) {
      ++skipped;
      continue;
    }
    static LoadedRecords records;
    UnpackLoadedRecords(records);
    const DBHeaderRecord& h = records.header;
    const DBStepRecord& s = records.step;
    core::AngleSpectra trial{};
    for (int g = 0; g < geometries; ++g)
      for (int b = 0; b < bands; ++b)
        trial[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] = s.trialSpectra[g][b];
    // Terms A..E name header texts 1..5: bytes 96, 0, 64, 160, 192.
    const std::string texts[5] = {platform::text::FromField(h.headerText3), platform::text::FromField(h.headerText1),
                                  platform::text::FromField(h.headerText2), platform::text::FromField(h.headerText4),
                                  platform::text::FromField(h.headerText5)};
    if (WriteFlakeBitmap(trial, blank, ListBitmapName(j, texts, bitmap_terms)))
      ++written;
    else
      ++failed;
  }
  // With nothing marked the loop above has done nothing, and the call ends here with its own
  // message and leaves the settings alone.
  if (hits.empty()) {
    Say("No Selected.", variant.caption);
    return 0;
  }
  Say(ExportOutcome("Export Completed.", written > 0, failed, "bitmaps", skipped), variant.caption);
  // The terms are kept only after at least one bitmap was written, unlike the text export, which
  // saves its terms whatever the outcome.
  if (written > 0 && variant.save_terms) {
    for (int t = 0; t < 5; ++t)
      core::SettingsBlock.DialogOptionBytes[36 + t] = static_cast<std::uint8_t>(bitmap_terms[t]);
    core::AccessSettingsFile(core::kSettingsWriteData);
  }
  return written;
}

}  // namespace database
