/*
 * Turns the entries ticked in the candidate or history list into files, or into a pick list for
 * another window. The list mode decides both how many entries are walked and which table an entry
 * index refers to. For result text files each entry is first gathered into the shared export
 * record, which the writer then reads; formula files are written from the entry index instead. The
 * option toggles live in shared words while the list is in use and travel to and from the settings
 * block, which has to be filled before the settings file is written.
 */
#include "gui/candidates/candidate_exports.h"

#include <algorithm>

#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/candidate_words.h"
#include "core/data/state/dialog_words.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/result_export_record.h"
#include "core/data/work_tables.h"
#include "database/exchange/formula_csv_export.h"
#include "database/exchange/result_text_export.h"
#include "gui/candidates/candidate_list.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace gui::candidates {

using platform::text::CopyToField;
using platform::text::FromField;

namespace {

// Upper bound for walking CandidateExportSelection; the same index means a history step or a
// candidate row depending on the mode.
int EntryCount() { return CandidateListBase::HistoryMode() ? core::kHistorySteps : core::kOutputCount; }

// Read afresh for each entry, so a folder stored by SetExportFolder applies from the next file on.
// An empty setting falls back to Csv under the data folder.
std::string ExportFolderPath() {
  const std::string folder = FromField(core::SettingsBlock.ExportFolder);
  return folder.empty() ? core::DataFolder + "\\Csv" : folder;
}

// Options 0..6 keep their toggles in settings bytes 12..18 and option 20 in byte 19.
constexpr int kFirstOptionByte = 12;
// Loading and storing share this table and so stay inverse; reordering it would reassign toggles
// already saved.
constexpr int kOptionWordOfByte[8] = {0, 1, 2, 3, 4, 5, 6, 20};

}  // namespace

void LoadExportOptions() {
  for (int i = 0; i < 8; ++i)
    core::CandidateExportOptions[kOptionWordOfByte[i]] = core::SettingsBlock.DialogOptionBytes[kFirstOptionByte + i];
}

void StoreExportOptions() {
  for (int i = 0; i < 8; ++i)
    core::SettingsBlock.DialogOptionBytes[kFirstOptionByte + i] =
        static_cast<std::uint8_t>(core::CandidateExportOptions[kOptionWordOfByte[i]]);
}

void FillResultRecord(int e) {
  const bool history = CandidateListBase::HistoryMode();
  const int w = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  const core::WorkRecord& work = core::WorkTable[w];
  core::ResultExportBlock r;
  r.Number = e + 1;
  r.Source = 0;
  r.WorkNumber = w + 1;
  CopyToField(FromField(work.Name), r.WorkName);
  // With no current step (-1) this becomes 0; real steps count from 1.
  r.StepNumber = core::CurrentHistoryStep + 1;
  r.ResultKind = 0;
  r.CoatKind = std::max(0, database::ResultCoatKindOfCoatType(work.CoatType));
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  // Both references are formed in either mode, so the index is capped for each table separately. A
  // candidate index beyond the last history step still gives a valid reference here, which
  // candidate mode then leaves unread.
  const core::HistoryRecord& h = core::HistoryTable[std::min(e, core::kHistorySteps - 1)];
  const core::OutputRecord& o = core::OutputTable[std::min(e, core::kOutputCount - 1)];
  const core::AngleSpectra& sample = history ? h.TrialSpectra : o.PredictedSpectra;
  for (int g = 0; g < geometries; ++g) {
    std::copy_n(work.TargetSpectra[g].begin(), bands, r.TargetSpectra[g].begin());
    std::copy_n(sample[g].begin(), bands, r.TrialSpectra[g].begin());
    std::copy_n(work.SubstrateSpectra[g].begin(), bands, r.SubstrateSpectra[g].begin());
  }
  std::copy(std::begin(work.TextureValues), std::end(work.TextureValues), r.TargetTexture.begin());
  const float* texture = history ? h.TextureValues : o.TextureValues;
  std::copy(texture, texture + 10, r.TrialTexture.begin());
  const core::GroupedFormula& f = history ? h.Formula : o.Formula;
  // Ids and amounts of the 15 grouped slots are split at different places: ids after slot 8,
  // amounts after slots 5 and 11. Slot 7, the second metallic, puts its id in
  // AbsorptionMetallicIds[7] but its amount in MetallicPearlAmounts[1].
  for (int s = 0; s < 9; ++s) r.AbsorptionMetallicIds[s] = f.Ids[s];
  for (int s = 0; s < 6; ++s) r.PearlFlopIds[s] = f.Ids[9 + s];
  std::copy_n(f.Amounts, 6, r.AbsorptionAmounts);
  std::copy_n(f.Amounts + 6, 6, r.MetallicPearlAmounts);
  std::copy_n(f.Amounts + 12, 3, r.FlopAmounts);
  std::copy_n(history ? h.ExtraIds : o.ExtraIds, 10, r.AdditiveIds);
  std::copy_n(history ? h.ExtraAmounts : o.ExtraAmounts, 10, r.AdditiveAmounts);
  r.Slots = history ? h.Slots : o.Slots;
  if (!history) {
    // A database row names its own entry.
    r.DatabaseNumber = o.OutputMark2 == -1 ? 0 : o.OutputMark2;
    // The step counts only together with an entry number, so a row marked -1 gives 0 for both.
    r.DatabaseStep = o.OutputMark2 == -1 ? 0 : o.OutputMark3;
    CopyToField(FromField(o.HeaderText1), r.HeaderText1);
    CopyToField(FromField(o.HeaderText2), r.HeaderText2);
    CopyToField(FromField(o.HeaderText3), r.HeaderText3);
    CopyToField(FromField(o.HeaderText4), r.HeaderText4);
    CopyToField(FromField(o.HeaderText5), r.HeaderText5);
  } else {
    CopyToField(FromField(work.HeaderText1), r.HeaderText1);
    CopyToField(FromField(work.HeaderText2), r.HeaderText2);
    CopyToField(FromField(work.HeaderText3), r.HeaderText3);
    CopyToField(FromField(work.HeaderText4), r.HeaderText4);
    CopyToField(FromField(work.HeaderText5), r.HeaderText5);
  }
  CopyToField(FromField(history ? h.Comment : o.Comment), r.Comment);
  core::ResultExportRecord = r;
}

ExportCount ExportSelectedEntries() {
  ExportCount count;
  core::ExportOptions options{};
  std::copy_n(core::CandidateExportOptions, core::kExportOptionCount, options.begin());
  const bool history = CandidateListBase::HistoryMode();
  for (int e = 0; e < EntryCount(); ++e) {
    if (core::CandidateExportSelection[e] != 1) continue;
    ++count.selected;
    std::string path;
    if (core::DeltaEVariant == 4) {
      path = database::FormulaCsvBasePath(core::CurrentWork, e) + ".csv";
      platform::fs::DeleteFile(path);
      database::ExportFormulaCsv(history ? 1 : 0, e);
    } else {
      // Must come before the export, which is not told the entry and depends on the shared record.
      FillResultRecord(e);
      path = database::SingleResultFilePath(ExportFolderPath());
      platform::fs::DeleteFile(path);  // what exists afterwards was written now
      database::ExportResultText(options, database::kResultExportSingleFile);
    }
    // Success is judged by the file being there, as neither exporter's result is looked at.
    if (platform::fs::FileExists(path)) ++count.written;
  }
  StoreExportOptions();
  core::AccessSettingsFile(core::kSettingsWriteData);
  return count;
}

// "Data Export Completed." only when every selected entry was written: the confirmation
// must not stand for an export with nothing selected or a file that could not be written.
void ReportExport(const ExportCount& count) {
  // The first test is needed because nothing selected also gives equal counts, 0 and 0. With three
  // selected and two written the message reads "2 of 3 written".
  if (count.selected > 0 && count.written == count.selected) {
    platform::prompt::MessageBox("Data Export Completed.");
    return;
  }
  platform::prompt::MessageBox(
      count.selected == 0
          ? "No Data Selected."
          : platform::text::Format("Data Export not Completed: %d of %d written.", count.written, count.selected));
}

void SetExportFolder(const std::string& folder) {
  CopyToField(folder.substr(0, platform::text::FitOnBoundary(folder, 255)), core::SettingsBlock.ExportFolder);
  core::AccessSettingsFile(core::kSettingsWriteData);
}

// Clears all picks to -1 first so none survive from an earlier hand-over. Entries 2, 5 and 9
// become 2, 5, 9, then -1; selections beyond the pick count are dropped.
void HandOverToFileBrowser() {
  core::MatchListSource = core::CandidateDialogMode;
  std::fill(std::begin(core::MatchListPicks), std::end(core::MatchListPicks), -1);
  int n = 0;
  for (int e = 0; e < EntryCount() && n < core::kMatchListPickCount; ++e)
    if (core::CandidateExportSelection[e] == 1) core::MatchListPicks[n++] = e;
}

}  // namespace gui::candidates
