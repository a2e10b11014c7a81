/*
 * Keeps a paged list of stored measurements and moves its records to and from the work tables and
 * the database. A shared table of marks drives it: clicks, search and select-all set the marks,
 * and deleting, loading, saving, editing and exporting act on them. Records travel through shared
 * buffers, and a swap routine converts between these and the tables, so a record is read before it
 * is unpacked and packed before it is written. Pictures lie in separate files named by record
 * number and have to follow when a record is copied or renumbered.
 */
#include "database/measure_sets/measure_formulation_list.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/data/records/history_files.h"
#include "core/data/records/measure_data_files.h"
#include "core/data/records/measure_record_codec.h"
#include "core/data/records/output_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/settings_file.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/database_set.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/result_export_record.h"
#include "core/data/tables/measure_types.h"
#include "core/data/work_tables.h"
#include "database/exchange/export_support.h"
#include "database/exchange/result_text_export.h"
#include "database/measure_sets/measure_set_list.h"
#include "database/measure_sets/measured_support.h"
#include "database/search/search_predicates.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "engine/recipe/measured_data_swap.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace database {

namespace codec = core::measure_codec;
using platform::prompt::MessageBox;

namespace {

// Gives a reference to the shared count, not a copy: assigning through it, as deletion and saving
// do, changes the length of the list itself.
std::int32_t& Count() { return core::MeasureDataRecordCount; }
std::int8_t* Marks() { return core::MatchFileMarks; }
std::string FilePath() { return platform::text::FromField(core::SettingsBlock.MeasureDataFilePath); }
// The record of the last row click, the start of a Shift+click range; none at each opening.
int match_anchor = -1;
// Bounds the loops over the marks. With a capacity of 20,000, a count of 20,500 gives 20,000 and a
// count of -1 gives 0, so no index leaves the mark table.
int Addressable() { return std::clamp(Count(), 0, core::kMeasuredListCapacity); }
// A click gives 1 in single mode and 2 in multiple mode, and both count as selected. Search and
// deletion use this test, while loading and the two exports take every nonzero mark.
bool Selected(std::int8_t m) { return m == 1 || m == 2; }

constexpr int kAllViews[8] = {0, 1, 2, 3, 4, 5, 6, 7};

std::string RecordImage(int record, int side, int view) {
  return core::BuildSampleImagePath(core::kImageSourceMeasureFile, side, record, 0, 0, view);
}

// The picture is decoded and saved again, not copied byte for byte. An empty path, an unreadable
// source and a failed save all give false, which makes CopySide remove the destination.
bool CopyImage(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return false;
  platform::gfx::Image image;
  if (!image.Load(platform::fs::HostPath(from))) return false;
  return image.Save(platform::fs::HostPath(to));
}

// The "_LAB" measurement image file of a side (MeasureType 7 and 8) travels as the file it
// is, between the record's name and the view-7 name of the work or database place, so the
// spectral image is neither converted nor lost on the way.
bool CopyLabFile(const std::string& from, const std::string& to) {
  return !from.empty() && !to.empty() && platform::fs::FileExists(from) && platform::fs::CopyFile(from, to);
}
constexpr int kLabView = core::kMeasurementFileView;

// Copies one side's views; every view of the destination not written is removed, so no
// earlier sample's image stays there.
template <class From, class To>
void CopySide(From from, To to) {
  // A view counts as written only when its copy succeeded. Views outside the current MeasureType
  // stay false as well, so they are deleted from the destination even when the source has them.
  bool written[8] = {};
  const int mt = core::MeasureConditions.MeasureType;
  for (int view : core::MeasureTypeViews(mt)) written[view] = CopyImage(from(view), to(view));
  if (core::MeasureTypeOf(mt).measurement_file) written[kLabView] = CopyLabFile(from(kLabView), to(kLabView));
  for (int view : kAllViews)
    if (!written[view]) {
      const std::string path = to(view);
      if (!path.empty()) platform::fs::DeleteFile(path);
    }
}

// Side 0 is the work's target, kept under sub 0; side 1 takes an output number as sub, and side 2
// a history step.
std::string WorkImage(int side, int work, int sub, int view) {
  return core::BuildSampleImagePath(core::kImageSourceWork, side, work, sub, 0, view);
}
std::string EntryImage(int side, int entry, int step, int view) {
  return core::BuildSampleImagePath(core::kImageSourceDatabase, side, entry, step, 0, view);
}

// The index record of a new entry: its number and the short texts of its header texts, so
// the database lists find it.
void FillIndexForEntry(int entry) {
  // Works from the header record buffer, so the swap that fills this buffer has to run before the
  // call.
  DBHeaderRecord header{};
  UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
  DBIndexRecord index{};
  index.entryId = entry;
  const char* texts[3] = {header.headerText1, header.headerText2, header.headerText3};
  const std::size_t widths[3] = {sizeof header.headerText1, sizeof header.headerText2, sizeof header.headerText3};
  // The whole width of the field is handed over, so a text that fills its field needs no closing
  // zero.
  for (int k = 0; k < 3; ++k) SetIndexShortText(index.shortText[k], std::string_view(texts[k], widths[k]));
  PackIndexRecord(index, core::DBIndexRecordBuffer);
}

}  // namespace

// Brings the end of the list into view. The clamp keeps the top a valid mark index even when the
// count is negative or beyond the table.
void UpdateMatchListScroll() {
  core::MatchListTop = std::clamp(LastPageTop(Count()), 0, core::kMeasuredListCapacity - 1);
}

// False means that no store file exists yet: the top row and the click anchor have been reset, but
// the marks are left as they were.
bool OpenMeasureFormulationList() {
  core::MatchListTop = 0;
  match_anchor = -1;
  // Both finishing steps come before the existence test and the count, so that these see the store
  // after any pending deletion has been dealt with.
  FinishCompaction(MeasureFormulationFamily(FilePath()));
  FinishImageRenumbering(FilePath(), core::kMeasureDataRecordSize);
  if (!platform::fs::FileExists(FilePath())) return false;
  core::AccessMeasureDataFile(core::kMeasureDataCreate, 0);
  core::AccessMeasureDataFile(core::kMeasureDataCount, 0);
  core::ClearMarks(core::MatchFileMarks);
  // The mark goes to the free position after the last record, where a save then appends: with 12
  // records, index 12. A full list has no such position and gets no mark.
  if (Count() < core::kMeasuredListCapacity) Marks()[Count()] = core::kMarkSelected;
  core::MatchListSelectMode = 0;
  // The ten switches come from option bytes 48 to 57, clear of bytes 24 to 35 and 36 to 40, which
  // the text and bitmap exports store.
  for (int k = 0; k < 10; ++k)
    core::MatchListItems[k] = static_cast<std::int8_t>(core::SettingsBlock.DialogOptionBytes[48 + k]);
  UpdateMatchListScroll();
  return true;
}

// Turns a row of the ten-row page into a record index and flips its mark. The index is checked
// against the capacity and not the count, because the free position after the last record must be
// selectable as a place to save.
void ToggleMatchRow(int row, bool shift) {
  int& anchor = match_anchor;
  const int i = core::MatchListTop + row;
  if (row < 0 || row > 9 || i < 0 || i >= core::kMeasuredListCapacity) return;
  const bool multiple = core::MatchListSelectMode == 1;
  if (!multiple) core::ClearMarks(core::MatchFileMarks);
  std::int8_t& m = Marks()[i];
  // In single mode the marks have just been cleared, so this gives 1 every time and a second click
  // on the same row leaves it selected. In multiple mode a nonzero mark goes back to 0.
  m = m == 0 ? (multiple ? 2 : 1) : 0;
  // The range is filled only when the anchor now has the same mark as the clicked row, so a
  // Shift+click can select or deselect. With the anchor at 3 and a click on 7, records 4, 5 and 6
  // take the mark; both ends have it already.
  if (multiple && shift && anchor != -1 && anchor != i && Marks()[anchor] == m)
    for (int k = std::min(anchor, i) + 1; k < std::max(anchor, i); ++k) Marks()[k] = m;
  anchor = i;
}

// An empty path stops the change before any setting is touched, so the old store stays in use.
// Otherwise the path is put into the settings first, because FilePath reads it from there.
bool ChangeMeasureFormulationFolder(const std::string& folder) {
  const std::string path = StorePathInFolder(folder);
  if (path.empty()) return false;
  platform::text::CopyToField(path, core::SettingsBlock.MeasureDataFilePath);
  core::AccessMeasureDataFile(core::kMeasureDataCreate, 0);
  core::AccessMeasureDataFile(core::kMeasureDataCount, 0);
  core::AccessSettingsFile(core::kSettingsWriteData);
  core::ClearMarks(core::MatchFileMarks);
  // The new store starts with the first seven switches on and the last three off.
  for (int k = 0; k < 10; ++k) core::MatchListItems[k] = k < 7 ? 1 : 0;
  core::MatchListSelectMode = 0;
  if (Count() >= 0 && Count() < core::kMeasuredListCapacity) Marks()[Count()] = core::kMarkSelected;
  UpdateMatchListScroll();
  return true;
}

// Does nothing in single mode, where one mark at a time is the rule. A count above the capacity is
// refused, since the fill would run past the mark table.
void SelectAllMatchRecords() {
  if (core::MatchListSelectMode != 1 || Count() > core::kMeasuredListCapacity) return;
  core::ClearMarks(core::MatchFileMarks);
  std::fill(Marks(), Marks() + Count(), std::int8_t{2});
}

// Returns the number of hits, or -1 for an empty keyword, which leaves the marks as they are.
// Otherwise each addressable record is marked anew, so hits of an earlier search do not linger.
int SearchMeasureFormulationFile(std::string_view keyword) {
  if (keyword.empty()) {
    MessageBox("Not setted Key-word.");
    return -1;
  }
  // The names are 64-byte fields, so the key is cut to 63 characters.
  const std::string key(keyword.substr(0, 63));
  platform::fs::RecordFile file;
  file.Open(FilePath(), core::kMeasureDataRecordSize, platform::fs::RecordFile::Access::Read);
  std::vector<std::uint8_t> name(64);
  int hits = 0, first = -1;
  for (int i = 0; i < Addressable(); ++i) {
    // Only the name at the start of each record is read, not the whole record. A file that did not
    // open or a short read counts as no match, and MatchPatternList reports a match as 0.
    const bool read =
        file.IsOpen() && file.ReadAt(static_cast<std::uint64_t>(i) * core::kMeasureDataRecordSize, name) == 64;
    const bool match = read && MatchPatternList(key, codec::GetText(name, 0, 64), 64) == 0;
    std::int8_t& m = Marks()[i];
    if (match) {
      // The hit is recorded without losing the selection: a selected record stays told apart from
      // an unselected one whether or not it matches.
      m = Selected(m) ? core::kMarkSelectedHit : core::kMarkHit;
      ++hits;
      if (first < 0) first = i;
    } else {
      m = Selected(m) ? core::kMarkSelected : core::kMarkNone;
    }
  }
  MessageBox(platform::text::Format("%d Data Hit!!", hits));
  // The list moves to the first hit; without one it stays where it was.
  if (first >= 0) core::MatchListTop = first;
  return hits;
}

// Closes the gaps in the record file and renumbers the pictures to match. Returns the number
// deleted; 0 also stands for a declined question, an empty selection or a failure.
int DeleteSelectedMatchRecords() {
  if (MessageBox("Do you want to Delete Data? (Y/N)", "", platform::prompt::MB_YESNO) != platform::prompt::IDYES)
    return 0;
  // Records past the mark table cannot be selected: they are kept, and move with the rest.
  const int count = std::max(Count(), 0);
  std::vector<bool> keep(static_cast<std::size_t>(count), true);
  int deleted = 0;
  for (int i = 0; i < Addressable(); ++i) {
    keep[static_cast<std::size_t>(i)] = !Selected(Marks()[i]);
    deleted += keep[static_cast<std::size_t>(i)] ? 0 : 1;
  }
  if (deleted > 0) {
    const StoreImages images(RecordImage(0, 0, 0));
    ImageRenumbering plan;
    int d = 0;
    for (int i = 0; i < count; ++i) {
      if (!keep[static_cast<std::size_t>(i)]) {
        ++d;
        continue;
      }
      // Here d is the number of deleted records before i, and so the distance a kept record moves
      // down. With 1 and 3 deleted out of 0 to 4, record 0 stays, 2 becomes 1 and 4 becomes 2.
      // Records before the first deletion need no move.
      if (d == 0) continue;
      for (int side = 0; side < 2; ++side)
        for (int view : kAllViews) {
          const std::string from = RecordImage(i, side, view);
          plan.moves.push_back({from, RecordImage(i - d, side, view), images.Exists(from)});
        }
    }
    // The numbers past the new end no longer belong to a record, so their pictures go: in the
    // example of five records less two, those of 3 and 4.
    for (int i = count - deleted; i < count; ++i)
      for (int side = 0; side < 2; ++side)
        for (int view : kAllViews) plan.removals.push_back(RecordImage(i, side, view));
    // The order matters: the picture plan is made first, then the records are compacted, and only
    // then are the pictures moved. If either of the first two steps fails, the plan is dropped and
    // the pictures keep their old numbers.
    if (!PlanImageRenumbering(FilePath(), plan, static_cast<std::uint64_t>(count - deleted)) ||
        !CompactStore(MeasureFormulationFamily(FilePath()), keep)) {
      DropImageRenumbering(FilePath());
      MessageBox("Can not Read Measure Data file.");
      return 0;
    }
    CarryOutImageRenumbering(FilePath());
    Count() -= deleted;
    MessageBox("Data Delete Completed.");
  }
  // Marks are tied to positions, and after a deletion a position may hold another record. They are
  // cleared as well when nothing was selected.
  core::ClearMarks(core::MatchFileMarks);
  return deleted;
}

// Sends the marked records to the outputs of the current work (source 0), its history steps (1) or
// new database entries (2). False means only that nothing was marked; true does not promise that a
// record was stored.
bool LoadMeasureFormulationRecords() {
  int first = 0;
  while (first < Addressable() && Marks()[first] == 0) ++first;
  if (first >= Addressable()) {
    MessageBox("Data not exist! please choose right data");
    return false;
  }
  const int source = core::MatchListSource;
  // For source 3 a marked record is all that is required here: nothing is read, and the picks stay
  // as they are.
  if (source == 3) return true;
  std::fill(std::begin(core::MatchListPicks), std::end(core::MatchListPicks), -1);
  std::fill(std::begin(core::MatchListPickSteps), std::end(core::MatchListPickSteps), 0);
  const int work = std::clamp(core::CurrentWork, 0, 199);
  // The number of slots the destination offers. Slot j advances only after a record is stored, so
  // skipped records leave no gap: if the second of three marked records does not read, the other
  // two take slots 0 and 1.
  const int room = source == 0 ? core::kOutputCount : source == 1 ? core::kHistorySteps : core::kMeasuredListCapacity;
  int j = 0, stored = 0;
  bool cut = false;
  // The outputs not loaded here are written back as they are; each is loaded through the
  // current output, and the window goes on with the candidate the person chose.
  const int shown_output = core::CurrentOutput;
  if (source == 0) core::AccessOutputData(work, core::kOutputReadAll, 0);
  for (int k = first; k < Addressable(); ++k) {
    if (Marks()[k] == 0) continue;
    if (j >= room) {
      cut = true;  // the next slot would belong to the next work
      break;
    }
    // A record that does not read is skipped: nothing is stored from stale buffers.
    if (core::AccessMeasureDataFile(core::kMeasureDataRead, k) != 0) continue;
    if (source == 0) {
      core::CurrentOutput = j;
      if (engine::SwapMeasuredDataSet(1, 0) != 0) continue;
      // The work has one target but many outputs. Each record writes its target and target
      // pictures to the same place, so the last one loaded decides them, while the trial sides go
      // to separate outputs j.
      core::AccessTargetData(work, core::kTargetWrite);
      core::AccessOutputData(work, core::kOutputWriteAll, 0);
      CopySide([k](int v) { return RecordImage(k, 0, v); }, [work](int v) { return WorkImage(0, work, 0, v); });
      CopySide([k](int v) { return RecordImage(k, 1, v); }, [work, j](int v) { return WorkImage(1, work, j, v); });
    } else if (source == 1) {
      // Unlike the current output, the current step is not put back after the loop: it stays at
      // the last slot tried.
      core::CurrentHistoryStep = j;
      if (engine::SwapMeasuredDataSet(1, 1) != 0) continue;
      core::AccessTargetData(work, core::kTargetWrite);
      core::AccessHistoryData(work, j, core::kHistoryWrite);
      CopySide([k](int v) { return RecordImage(k, 0, v); }, [work](int v) { return WorkImage(0, work, 0, v); });
      CopySide([k](int v) { return RecordImage(k, 1, v); }, [work, j](int v) { return WorkImage(2, work, j, v); });
      core::CurrentHistoryStep = j;
    } else if (source == 2) {
      // The count before the write is the number of the new entry, as entries are numbered from 0.
      // It is taken again for each record because each stored entry raises it.
      const int n = AccessDatabaseRecord(kDbCount, 0, 0, 0);
      if (n < 0) continue;
      engine::SwapMeasuredDataSet(1, 2);
      FillIndexForEntry(n);
      if (AccessDatabaseRecord(kDbWrite, kPartAll, n, 0) != 0) continue;
      if (k < core::kMatchListPickCount) core::MatchListPicks[k] = n;
      CopySide([k](int v) { return RecordImage(k, 0, v); }, [n](int v) { return EntryImage(0, n, 0, v); });
      CopySide([k](int v) { return RecordImage(k, 1, v); }, [n](int v) { return EntryImage(1, n, 0, v); });
    }
    ++j;
    ++stored;
  }
  if (source == 0) {
    // Reads the outputs back from the work's files, so that the table shows what was stored,
    // before the earlier choice of output is restored.
    core::AccessOutputData(work, core::kOutputReadAll, 0);
    core::CurrentOutput = shown_output;
  }
  // Only sources 0 and 1 can get here: for the database the room equals the capacity, which the
  // loop over the records cannot exceed.
  if (cut)
    MessageBox(source == 0 ? "Only the first 100 marked records were loaded."
                           : "Only the first 10 marked records were loaded.");
  if (stored > 0 && source == 2) MessageBox("Please Restart Tessaline");
  return true;
}

// Stores the picks one after another from the marked position on, overwriting records that are
// there and appending past the end. Returns the number stored, or -1 when multiple mode is on or
// no valid position is marked.
int SaveMeasureFormulationRecords() {
  if (core::MatchListSelectMode == 1) {
    MessageBox("Turn Off Select Mode and try again!");
    return -1;
  }
  // The position equal to the count is allowed, since that is where appending starts: with 12
  // records, 0 to 12 are valid. In a full list the last record is the limit.
  const int last = std::min(Count(), core::kMeasuredListCapacity - 1);
  int p = 0;
  while (p <= last && Marks()[p] != core::kMarkSelected) ++p;
  if (p > last) {
    MessageBox("Please select a right position!");
    return -1;
  }
  const int source = core::MatchListSource;
  const int work = std::clamp(core::CurrentWork, 0, 199);
  if (source == 0 || source == 1) core::AccessTargetData(work, core::kTargetRead);
  // The picked outputs are packed as stored in the work's files; the candidates the window
  // holds (of whichever kind it shows) are put back afterwards.
  std::vector<core::OutputRecord> shown_outputs;
  if (source == 0) {
    shown_outputs.assign(std::begin(core::OutputTable), std::end(core::OutputTable));
    core::AccessOutputData(work, core::kOutputReadAll, 0);
  }
  core::AccessMeasureDataFile(core::kMeasureDataCreate, 0);
  // Creating a missing companion counts it: the list's count is the main file's.
  core::AccessMeasureDataFile(core::kMeasureDataCount, 0);
  // The picks are read through the current output or step; the window goes on with the one
  // the person chose.
  const int shown_output = core::CurrentOutput, shown_step = core::CurrentHistoryStep;
  int n = 0;
  // The picks end at the first -1 or at the end of their table. One that fails is passed over and
  // does not stop those after it.
  for (int k = 0; k < core::kMatchListPickCount && core::MatchListPicks[k] != -1; ++k) {
    if (p + n >= core::kMeasuredListCapacity) {
      MessageBox("The measure-and-formulation list is full (20,000 records): the other picks were not stored.");
      break;
    }
    const int pick = core::MatchListPicks[k], step = core::MatchListPickSteps[k];
    if (source == 0) {
      core::CurrentOutput = pick;
    } else if (source == 1) {
      if (core::AccessHistoryData(work, pick, core::kHistoryRead) != 0) continue;
      core::CurrentHistoryStep = pick;
    } else if (AccessDatabaseRecord(kDbRead, kPartAll, pick, step) != 0) {
      continue;  // an entry that does not read is not stored from another's buffers
    }
    core::ClearMeasureDataRecord();
    // An item that is not stored takes no position: the next one is stored at p + n.
    if (engine::SwapMeasuredDataSet(0, source == 2 ? 2 : source) != 0) continue;
    if (core::AccessMeasureDataFile(core::kMeasureDataWrite, p + n) != 0) continue;
    const int r = p + n;
    if (source == 2) {
      // The target pictures are taken from step 0 of the entry, whichever step was picked; only
      // the trial pictures depend on the step.
      CopySide([pick](int v) { return EntryImage(0, pick, 0, v); }, [r](int v) { return RecordImage(r, 0, v); });
      CopySide([pick, step](int v) { return EntryImage(1, pick, step, v); },
               [r](int v) { return RecordImage(r, 1, v); });
    } else {
      CopySide([work](int v) { return WorkImage(0, work, 0, v); }, [r](int v) { return RecordImage(r, 0, v); });
      CopySide([work, pick, source](int v) { return WorkImage(source == 0 ? 1 : 2, work, pick, v); },
               [r](int v) { return RecordImage(r, 1, v); });
    }
    ++n;
  }
  core::CurrentOutput = shown_output;
  core::CurrentHistoryStep = shown_step;
  if (!shown_outputs.empty()) std::copy(shown_outputs.begin(), shown_outputs.end(), std::begin(core::OutputTable));
  // Overwriting alone does not lengthen the list. With 12 records, three items stored from 5 leave
  // the count at 12, while three stored from 11 make it 14.
  if (p + n > Count()) Count() = p + n;
  if (n > 0) {
    // The mark moves behind the stored items, so that a second save continues there instead of
    // overwriting them. When nothing was stored it stays in place.
    Marks()[p] = 0;
    if (p + n < core::kMeasuredListCapacity) Marks()[p + n] = core::kMarkSelected;
  }
  UpdateMatchListScroll();
  return n;
}

// Lets the caller's editor work on the single selected record through the database buffers and
// view pictures. False covers a cancelled edit as well as a failure, and the stored record is
// replaced only after OK.
bool EditMeasureFormulationRecord(const std::function<int()>& run_editor) {
  if (core::MatchListSelectMode == 1) {
    MessageBox("Turn Off Select Mode and try again!");
    return false;
  }
  int i = 0;
  while (i < Addressable() && Marks()[i] != core::kMarkSelected) ++i;
  if (i >= Addressable()) {
    MessageBox("Data not exist! please choose right data");
    return false;
  }
  core::ClearMeasureDataRecord();
  // A record that did not read is not edited: OK would write the cleared buffers over it.
  if (core::AccessMeasureDataFile(core::kMeasureDataRead, i) != 0) return false;
  // The record as read: what the packing does not carry is taken from here.
  static std::vector<std::uint8_t> record, images;
  // These copies are static only to reuse their memory: both are refilled on each call before they
  // are used.
  record.assign(std::begin(core::MeasureDataRecordBuffer), std::end(core::MeasureDataRecordBuffer));
  images.assign(std::begin(core::MeasureDataImageRecordBuffer), std::end(core::MeasureDataImageRecordBuffer));
  if (engine::SwapMeasuredDataSet(1, 2) != 0) return false;
  core::DBSetSelector = 2;
  auto view_file = [](int side, int view) {
    return core::BuildSampleImagePath(core::kImageSourceDatabaseView, side, 0, 0, 0, view);
  };
  // CopySide also deletes view pictures that this record lacks, so the editor does not show those
  // of a record edited before.
  for (int side = 0; side < 2; ++side)
    CopySide([i, side](int v) { return RecordImage(i, side, v); },
             [side, &view_file](int v) { return view_file(side, v); });
  if (run_editor() != platform::prompt::IDOK) return false;
  // The buffers are shared and may have changed while the editor ran. The saved record goes back
  // first, and the swap then packs the edited values over it.
  std::copy(record.begin(), record.end(), core::MeasureDataRecordBuffer);
  std::copy(images.begin(), images.end(), core::MeasureDataImageRecordBuffer);
  if (engine::SwapMeasuredDataSet(0, 2) != 0) return false;
  // The edited pictures go back only with the record they belong to.
  if (core::AccessMeasureDataFile(core::kMeasureDataWrite, i) != 0) return false;
  // A picture removed in the editor is removed from the record too, because CopySide deletes each
  // destination view it did not write.
  for (int side = 0; side < 2; ++side)
    CopySide([side, &view_file](int v) { return view_file(side, v); },
             [i, side](int v) { return RecordImage(i, side, v); });
  return true;
}

// Term 10 chooses the form: 0 makes a file for each record, 1 opens one collecting file, appends
// each record and closes it after the loop. Returns the number of records written.
int ExportMeasureFormulationText(const int (&terms)[12]) {
  const int continuous = terms[10];
  core::ExportOptions options{};
  for (int t = 0; t < 10; ++t) options[static_cast<std::size_t>(t)] = terms[t];
  // The writer has said why the collecting file could not be made; no record may go into it.
  const bool open = continuous != 1 || ExportResultText(options, kResultExportOpen);
  static codec::MeasureFormulationSummary m;
  core::ResultExportBlock& r = core::ResultExportRecord;
  // The coat kind is taken from the export block now, because the block is reset for each record.
  // A record that does not read counts as skipped, a failed write as failed.
  int coat_kind = r.CoatKind, written = 0, failed = 0, skipped = 0;
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  for (int j = 0; j < Addressable(); ++j) {
    if (Marks()[j] == 0) continue;
    if (!open) {
      ++failed;
      continue;
    }
    if (core::AccessMeasureDataFile(core::kMeasureDataRead, j) != 0) {
      ++skipped;
      continue;
    }
    codec::Unpack(core::MeasureDataRecordBuffer, m);
    // Starting from an empty block keeps values of the record before out of this one, including
    // spectra beyond the current geometry and band counts.
    r = core::ResultExportBlock{};
    r.Number = j + 1;
    r.DatabaseNumber = j + 1;
    r.Source = 1;
    r.ResultKind = 1;
    // A code outside the table keeps the kind of the record before.
    if (const int kind = ResultCoatKindOfCoatCode(m.coat_code); kind >= 0) coat_kind = kind;
    r.CoatKind = coat_kind;
    for (int g = 0; g < geometries; ++g)
      for (int b = 0; b < bands; ++b) {
        const auto gi = static_cast<std::size_t>(g), bi = static_cast<std::size_t>(b);
        r.TargetSpectra[gi][bi] = m.target[g][b];
        r.TrialSpectra[gi][bi] = m.trial[g][b];
        r.SubstrateSpectra[gi][bi] = m.substrate[g][b];
      }
    std::copy(std::begin(m.target_texture), std::end(m.target_texture), r.TargetTexture.begin());
    std::copy(std::begin(m.trial_texture), std::end(m.trial_texture), r.TrialTexture.begin());
    // The fifteen ids and fifteen amounts are divided differently: ids as 9 and 6, amounts as 6, 6
    // and 3. Index 9 is therefore the first PearlFlopIds entry among the ids but the fourth
    // MetallicPearlAmounts entry among the amounts.
    for (int i = 0; i < 9; ++i) r.AbsorptionMetallicIds[i] = ColorantIdOrNone(m.group_ids[i]);
    for (int i = 0; i < 6; ++i) r.PearlFlopIds[i] = ColorantIdOrNone(m.group_ids[9 + i]);
    for (int i = 0; i < 6; ++i) r.AbsorptionAmounts[i] = m.group_amounts[i];
    for (int i = 0; i < 6; ++i) r.MetallicPearlAmounts[i] = m.group_amounts[6 + i];
    for (int i = 0; i < 3; ++i) r.FlopAmounts[i] = m.group_amounts[12 + i];
    for (int i = 0; i < 10; ++i) {
      r.AdditiveIds[i] = m.additive_ids[i];
      r.AdditiveAmounts[i] = m.additive_amounts[i];
    }
    for (int i = 0; i < 15; ++i) {
      r.Slots.Ids[i] = static_cast<std::int16_t>(ColorantIdOrNone(m.slot_ids[i]));
      r.Slots.Layers[i] = m.slot_layers[i];
      r.Slots.Classes[i] = m.slot_classes[i];
      r.Slots.Amounts[i] = m.slot_amounts[i];
    }
    // The block names each text after the caption it is printed with: the first caption labels the
    // third header text, as in the list's rows and the database lists' exports.
    platform::text::CopyToField(m.headers[2], r.HeaderText1);
    platform::text::CopyToField(m.headers[0], r.HeaderText2);
    platform::text::CopyToField(m.headers[1], r.HeaderText3);
    platform::text::CopyToField(m.headers[3], r.HeaderText4);
    platform::text::CopyToField(m.headers[4], r.HeaderText5);
    platform::text::CopyToField(m.comment, r.Comment);
    const bool done = continuous == 0 ? ExportResultText(options, kResultExportSingleFile)
                                      : continuous != 1 || ExportResultText(options, kResultExportAppend);
    if (done)
      ++written;
    else
      ++failed;
  }
  // The collected records stand only once the file is stored.
  if (continuous == 1 && open && !ExportResultText(options, kResultExportClose)) {
    failed += written;
    written = 0;
  }
  // The terms are remembered in option bytes 24 to 35 whatever the outcome, each cut to one byte.
  for (int t = 0; t < 12; ++t) core::SettingsBlock.DialogOptionBytes[24 + t] = static_cast<std::uint8_t>(terms[t]);
  core::AccessSettingsFile(core::kSettingsWriteData);
  // The success flag is false only when something failed and nothing was written, so an empty
  // selection still passes true.
  MessageBox(ExportOutcome("Data Text Out Completed.", written > 0 || failed == 0, failed, "entries", skipped));
  return written;
}

std::string MeasureFormulationBitmapName(int index, const std::string (&headers)[5], const int (&bitmap_terms)[5]) {
  // Terms A..E name header texts 3, 1, 2, 4, 5.
  static constexpr int kHeaderOfTerm[5] = {2, 0, 1, 3, 4};
  std::string by_term[5];
  // Header texts a, b, c, d, e become c, a, b, d, e in term order, so that each bitmap term acts
  // on the text it names.
  for (int t = 0; t < 5; ++t) by_term[t] = headers[kHeaderOfTerm[t]];
  return ListBitmapName(index, by_term, bitmap_terms);
}

// Draws a bitmap from the trial spectra of each marked record; target and substrate are not used.
// The band limit here is InstrumentBandCount, not the BandCount of the text export.
int ExportMeasureFormulationBitmaps(const int (&bitmap_terms)[5]) {
  const std::string blank = core::BuildSampleImagePath(core::kImageSourceBlank, 2, 0, 0, 0, 0);
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(core::MeasureConditions.InstrumentBandCount, 0, 31);
  static codec::MeasureFormulationSummary m;
  int written = 0;
  for (int j = 0; j < Addressable(); ++j) {
    if (Marks()[j] == 0) continue;
    if (core::AccessMeasureDataFile(core::kMeasureDataRead, j) != 0) continue;
    codec::Unpack(core::MeasureDataRecordBuffer, m);
    // Starts at zero for each record, so angles and bands beyond the current counts are passed on
    // as 0.
    core::AngleSpectra trial{};
    for (int g = 0; g < geometries; ++g)
      for (int b = 0; b < bands; ++b) trial[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] = m.trial[g][b];
    WriteFlakeBitmap(trial, blank, MeasureFormulationBitmapName(j, m.headers, bitmap_terms));
    ++written;
  }
  // Records that did not read are not counted, so a selection in which none reads ends with the
  // same message as no selection, and the terms are not stored.
  if (written == 0) {
    MessageBox("No Selected.");
    return 0;
  }
  MessageBox("Export Completed.");
  for (int t = 0; t < 5; ++t)
    core::SettingsBlock.DialogOptionBytes[36 + t] = static_cast<std::uint8_t>(bitmap_terms[t]);
  core::AccessSettingsFile(core::kSettingsWriteData);
  return written;
}

}  // namespace database
