/*
 * Cuts and measures UTF-8 text, moves search patterns in and out of the fixed character fields of
 * DBSearchCriteria, and answers which work, candidate or history step is on show. CharacterAt is
 * the one decoder under HalfWidthLength and CutHalfWidth, so a text is measured and cut by the
 * same widths. The work and candidate numbers are clamped on every call, so a caller can use them
 * as table indices even when nothing valid is selected.
 */
#include "gui/database/dialog_helpers.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "database/store/db_records.h"
#include "database/store/search_types.h"
#include "platform/text/text.h"

namespace gui::database::dbdialog {

using ::database::DBSearchCriteria;

std::string Cut(const std::string& s, std::size_t n) { return s.substr(0, platform::text::FitOnBoundary(s, n)); }

namespace {

// The byte count of the UTF-8 character at `i` and its width in half-width units.
std::pair<std::size_t, std::size_t> CharacterAt(const std::string& s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  // A stray continuation byte (0x80 to 0xBF) counts as one byte of width 1, so malformed text
  // still moves the scan forward.
  const std::size_t bytes = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  if (bytes == 1) return {1, 1};
  // Half-width katakana U+FF61..U+FF9F: EF BD A1..BF and EF BE 80..9F.
  if (bytes == 3 && i + 2 < s.size() && c == 0xEF) {
    const auto b1 = static_cast<unsigned char>(s[i + 1]), b2 = static_cast<unsigned char>(s[i + 2]);
    if ((b1 == 0xBD && b2 >= 0xA1) || (b1 == 0xBE && b2 <= 0x9F)) return {3, 1};
  }
  // A sequence broken off by the end of the string yields just the bytes left, which keeps the
  // callers' index within the string.
  return {std::min(bytes, s.size() - i), 2};
}

}  // namespace

std::size_t HalfWidthLength(const std::string& s) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < s.size();) {
    const auto [bytes, width] = CharacterAt(s, i);
    units += width, i += bytes;
  }
  return units;
}

std::string CutHalfWidth(const std::string& s, std::size_t n) {
  std::size_t units = 0, i = 0;
  while (i < s.size()) {
    const auto [bytes, width] = CharacterAt(s, i);
    // With n = 4, one ASCII letter and two kanji give 1 + 2 = 3, then 5, so the cut falls after
    // the first kanji.
    if (units + width > n) break;
    units += width, i += bytes;
  }
  return s.substr(0, i);
}

void SetPattern(int k, const std::string& text) {
  char* p = ::database::HeaderPattern(DBSearchCriteria, k);
  const auto n = static_cast<std::size_t>(::database::HeaderPatternLength(k));
  // Zeroing the whole field first removes the tail of a longer earlier pattern, and copying at
  // most n - 1 bytes keeps the closing zero.
  std::memset(p, 0, n);
  std::memcpy(p, text.data(), std::min(text.size(), n - 1));
}

std::string Pattern(int k) {
  const char* p = ::database::HeaderPattern(DBSearchCriteria, k);
  return std::string(p, ::strnlen(p, static_cast<std::size_t>(::database::HeaderPatternLength(k))));
}

void ClearSearchPatterns() {
  for (int k = 1; k <= 5; ++k) SetPattern(k, "");
  std::memset(DBSearchCriteria.comment_pattern, 0, sizeof DBSearchCriteria.comment_pattern);
}

int Work() { return std::clamp(core::CurrentWork, 0, core::kWorkCount - 1); }
int Candidate() { return std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1); }
bool ShowsStep() { return core::CurrentHistoryStep >= 0 && core::CurrentHistoryStep < core::kHistorySteps; }
bool TargetMeasured() { return core::WorkTable[Work()].TargetSpectra[0][0] != 0; }

const core::AngleSpectra& ShownSpectra() {
  return ShowsStep() ? core::HistoryTable[core::CurrentHistoryStep].TrialSpectra
                     : core::OutputTable[Candidate()].PredictedSpectra;
}

bool EndWhileCalculating(platform::ui::Dialog& dialog) {
  if (core::CalcProgressBlock.CalcStatus.load() != core::kCalcRunning) return false;
  dialog.EndDialog(platform::ui::IDCANCEL);
  return true;
}

bool Say(platform::ui::Dialog& dialog, const core::LocalText& text) {
  const std::string_view shown = text.Spoken();
  // A null pointer marks a language without text; an empty text with a valid pointer would still
  // open the box.
  if (shown.data() != nullptr) dialog.MessageBox(shown);
  return shown.data() != nullptr;
}

int PictureCommandArea(platform::ui::Point pt) {
  static constexpr int kAreas[4][4] = {
      {363, 649, 498, 696}, {529, 649, 664, 696}, {688, 649, 823, 696}, {848, 649, 984, 696}};
  // The rectangles do not overlap, so the first hit decides: (600, 670) gives 2.
  for (int i = 0; i < 4; ++i)
    if (pt.x >= kAreas[i][0] && pt.x <= kAreas[i][2] && pt.y >= kAreas[i][1] && pt.y <= kAreas[i][3]) return i + 1;
  return 0;
}

bool IsPrivateEntryCandidate(const core::OutputRecord& o) {
  return o.OutputMark5 == 1 && o.OutputMark4 == ::database::kPrivateSet;
}

}  // namespace gui::database::dbdialog
