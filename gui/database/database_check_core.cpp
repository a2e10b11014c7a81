/*
 * Keeps the state of the database check window and carries out its navigation and its runs,
 * without any painting. Two shared objects hold everything: the view from CheckView() and the
 * check's own results from EntryCheck(). Moving to a hit sets current_entry, adjusts the list so
 * that the hit is visible and then calls CheckEntry, which leaves the class in status. CheckRun
 * repeats that move one hit per Step, and Finish writes the file or cuts down the hit list.
 * OpenDatabaseCheck must come first, because it resets both objects and builds the colour table.
 */
#include "gui/database/database_check_core.h"

#include <algorithm>
#include <cstdlib>

#include "core/colour/flop_match_score.h"
#include "core/data/settings_block.h"
#include "core/data/state/merge_state.h"
#include "database/hit_list.h"
#include "database/maintenance/entry_check.h"
#include "database/store/search_types.h"
#include "gui/common/image_angle_bar.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace gui::database {

namespace {

::database::EntryCheckState& Check() { return ::database::EntryCheck(); }

// Error and broken count alike as errors. The hit is not range checked here, so callers must pass
// an index below entry_count.
bool IsError(int hit) {
  const std::int8_t s = Check().status[static_cast<std::size_t>(hit)];
  return s == ::database::kCheckError || s == ::database::kCheckBroken;
}

constexpr const char* kReturnToList = "Data Check Completed. Return to the Check Result Table.";

}  // namespace

DatabaseCheckView& CheckView() {
  static DatabaseCheckView view;
  return view;
}

// The condition groups as (five or fewer, or no sixth geometry) ? 5 : 6. So 5 geometries give 5,
// 11 give 6 on an instrument with the sixth geometry, and 19 without it still give 5.
int CheckAnglePage(int geometry_count, int instrument_model) {
  return geometry_count <= 5 || !core::InstrumentHasSixthGeometry(instrument_model) ? 5 : 6;
}

// The resets, the limit and the colour table all come before the closing CheckEntry, so the first
// hit is judged and counted on a fresh state.
void OpenDatabaseCheck() {
  DatabaseCheckView& v = CheckView();
  ::database::EntryCheckState& s = Check();
  v.list_top = 0;
  v.run_mode = kCheckStepMode;
  v.quantity.fill(0);
  v.quantity[0] = v.quantity[1] = 1;
  v.first_geometry = v.image_index = 0;
  v.duplicate_switch = v.coat_switch = 0;
  v.angle_page = CheckAnglePage(core::MeasureConditions.GeometryCount, core::CurrentInstrumentModel);
  v.image_last = ImageAngleBarLast(core::MeasureConditions.MeasureType);
  s.current_entry = 0;
  std::fill(s.status.begin(), s.status.end(), ::database::kCheckNotYet);
  ::database::ResetEntryCheckStatistics();
  s.error_limit = 80.0;
  ::database::BuildEntryColourTable();
  // The merge's unattended run judges every entry by its levels, the first one too.
  ::database::CheckEntry(core::DBCheckAutoParams.automatic == 1);
}

void ShowCheckEntry(int hit) {
  DatabaseCheckView& v = CheckView();
  Check().current_entry = hit;
  // Scrolls just far enough to put the hit on the bottom row: hit 20 with 15 rows gives a top of
  // 6, showing 6 to 20. It never scrolls up, which suffices for forward moves; CheckPrevious and
  // CheckTop set the top themselves.
  if (hit > v.list_top + kCheckListRows - 1) v.list_top = hit - (kCheckListRows - 1);
  ::database::CheckEntry();
}

// At the first hit the position stays, but the hit is still checked again.
void CheckPrevious() {
  ::database::EntryCheckState& s = Check();
  if (s.current_entry > 0) --s.current_entry;
  if (s.current_entry < CheckView().list_top) CheckView().list_top = s.current_entry;
  ::database::CheckEntry();
}

void CheckNext() {
  const ::database::EntryCheckState& s = Check();
  // At the last hit, or in an empty list, the same position is passed on, so the index never runs
  // past the end.
  ShowCheckEntry(s.current_entry < s.entry_count - 1 ? s.current_entry + 1 : s.current_entry);
}

// The counts are cleared before the check, so the first hit is the one entry they then contain.
void CheckTop() {
  Check().current_entry = 0;
  CheckView().list_top = 0;
  ::database::ResetEntryCheckStatistics();
  ::database::CheckEntry();
}

void ToggleDuplicateCheck() {
  DatabaseCheckView& v = CheckView();
  v.duplicate_switch = v.duplicate_switch ? 0 : 1;
  if (v.duplicate_switch) v.coat_switch = 0;
}

void ToggleCoatCheck() {
  DatabaseCheckView& v = CheckView();
  v.coat_switch = v.coat_switch ? 0 : 1;
  if (v.coat_switch) v.duplicate_switch = 0;
}

// The value is read back from the formatted text so that the limit in force equals the one
// displayed: "79.96" is shown as "80.0" and becomes 80.0.
double ReadCheckLimit(const std::string& text, std::string& shown) {
  shown = platform::text::Format("%4.1f", std::strtod(text.c_str(), nullptr));
  return std::strtod(shown.c_str(), nullptr);
}

// Must follow the check of the same hit at once, since checked_de belongs to the latest entry
// checked. The line without differences has seven commas, as the full one does, so the class stays
// in the eighth column. Hit 0 is written as 1.
std::string CheckResultLine(int hit) {
  // Each line holds the hit's own differences, or none when it has none, and its class.
  static constexpr const char* kClasses[6] = {"Not Yet", "PASS", "CAUTION", "FAIL", "ERROR", "ERROR"};
  const ::database::EntryCheckState& s = Check();
  const int status = s.status[static_cast<std::size_t>(hit)];
  const char* word = status >= 0 && status <= 5 ? kClasses[status] : "";
  if (!s.checked_de_known) return platform::text::Format("%d,,,,,,,%s\r\n", hit + 1, word);
  const float* d = s.checked_de;
  return platform::text::Format("%d,%7.3f,%7.3f,%7.3f,%7.3f,%7.3f,%7.3f,%s\r\n", hit + 1, d[0], d[1], d[2], d[3], d[4],
                                d[5], word);
}

std::string CheckResultPath() { return core::DataFolder + "\\Csv\\DB_Check.csv"; }

// Turns the list of hits to keep into the list to remove: with a count of 5, keeping 1 and 3
// removes 0, 2 and 4. Repeated hits do no harm and those out of range are ignored.
void KeepCheckedHits(const std::vector<int>& hits, int count) {
  ::database::DBHitTable.count = count;
  std::vector<char> keep(static_cast<std::size_t>(std::max(count, 0)), 0);
  for (int h : hits)
    if (h >= 0 && h < count) keep[static_cast<std::size_t>(h)] = 1;
  std::vector<int> others;
  for (int h = 0; h < count; ++h)
    if (!keep[static_cast<std::size_t>(h)]) others.push_back(h);
  ::database::RemoveHitsFromList(others);
}

CheckOutcome RunConsistencyCheck(bool duplicates) {
  ::database::EntryCheckState& s = Check();
  const int count = s.entry_count;
  if (duplicates)
    ::database::CheckDuplicates();
  else
    ::database::CheckCoatTypes();
  std::vector<int> found;
  for (int h = 0; h < count; ++h) {
    const std::int8_t mark = s.pair_marks[static_cast<std::size_t>(h)];
    // The two checks share pair_marks but read it differently: a duplicate is marked 2, while a
    // coat-type finding is marked 0.
    if (duplicates ? mark == 2 : mark == 0) found.push_back(h);
  }
  if (found.empty()) {
    // Nothing found: the caller's list stays as it was, not emptied behind the window.
    ::database::DBHitTable.count = count;
    return {duplicates ? "Data Check Completed. Check Result is Zero. There is nothing duplicate mistake."
                       : "Data Check Completed. Check Result is Zero. There is nothing mistake Coat Type.",
            false};
  }
  KeepCheckedHits(found, count);
  return {kReturnToList, true};
}

// A run starts at the hit now shown, not at the first.
CheckRun::CheckRun(int mode) : mode_(mode), next_(Check().current_entry) {
  if (mode_ == kCheckAutoMode) {
    // Auto Mode stops on an error, so a new start steps over it. After a stop at hit 7 the run
    // goes on at 8; otherwise it would end at 7 each time.
    if (next_ >= 0 && next_ < Check().entry_count && IsError(next_)) ++next_;
    // The file is made anew at the start, so an earlier run's lines never remain.
    ready_ = platform::fs::WriteFileAtomically(CheckResultPath(), std::string_view{});
    ended_ = !ready_;
  }
}

bool CheckRun::Step() {
  if (ended_ || next_ < 0 || next_ >= Check().entry_count) {
    ended_ = true;
    return false;
  }
  // Returns true for the hit that ends the run as well, so the caller still paints it; the
  // following call returns false.
  const int hit = next_++;
  ShowCheckEntry(hit);
  const std::int8_t status = Check().status[static_cast<std::size_t>(hit)];
  switch (mode_) {
    case kCheckAutoMode:
      lines_ += CheckResultLine(hit);
      ended_ = IsError(hit);
      break;
    case kCheckAutoWithStop:
      // Relies on the classes being numbered by severity: a fail and both kinds of error stop the
      // run, a caution does not.
      ended_ = status >= ::database::kCheckFail;
      break;
    default:
      break;
  }
  return true;
}

CheckOutcome CheckRun::Finish() {
  if (mode_ == kCheckAutoMode && ready_ && !platform::fs::WriteFileAtomically(CheckResultPath(), lines_))
    return {"Can't Open Result !!", false};
  if (mode_ != kCheckAutoWithList) return {};
  std::vector<int> errors;
  // Looks at the status of every hit, so errors found before this run's starting point are
  // included.
  for (int h = 0; h < Check().entry_count; ++h)
    if (IsError(h)) errors.push_back(h);
  KeepCheckedHits(errors, Check().entry_count);
  return {kReturnToList, true};
}

}  // namespace gui::database
