/*
 * Edits a colorant selection in a working copy and writes it to the work only on commit.
 * OpenSelection fills the copy from the work table and works out which colorants may be chosen;
 * clicks, bulk steps, counts and sorts then change the copy, and CommitSelection validates it,
 * writes it back and saves the target record. Functions without a record argument act on the one
 * shared SelectionWorkState, while the overloads taking a record let another selection use the
 * same code. Index order differs: states run [layer][category], counts [category][layer], and the
 * work's arrays use layer * 4 + category.
 */
#include "gui/selection/selection_model.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/colour/tristimulus.h"
#include "core/data/capture_scores.h"
#include "core/data/records/target_files.h"
#include "core/data/state/colorant_selection_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/recipe/auto_colorant_selection.h"
#include "engine/recipe/colorant_selection.h"

namespace gui::selection {

namespace {

core::SelectionWorkRecord& S() { return core::SelectionWorkState; }

bool ValidCategory(int c) { return c >= 0 && c < 4; }

// Availability by coat type: per layer and category the requirement asked (-1 nothing
// available), and which layer's state an incomplete colorant loses (-1 none).
struct Availability {
  int requirement;
  int clears;
};

// The first matching coat type decides, and an unknown type gets nothing available. Requirement 0
// is still a check; only -1 skips it. For a candy coat with texture requirement 1, lower category
// 0 asks 0 and lower category 3 asks 1, while upper category 3 asks 0 and clears nothing.
Availability AvailabilityOf(int coat, int layer, int category, int texture_requirement) {
  const int t = texture_requirement;
  if (core::IsTwoCoat(coat)) {
    if (layer == 1) return {-1, -1};
    return {category == 0 ? 0 : t, 0};
  }
  if (core::IsSolid(coat)) {
    if (layer == 1 || category == 1 || category == 2) return {-1, -1};
    return {2, 0};
  }
  if (core::IsThreeCoat(coat)) {
    if (layer == 1) return {3, 0};  // an incomplete colorant loses its lower-coat state
    if (category == 1 || category == 2) return {-1, -1};
    return {2, 0};
  }
  if (core::IsCandy(coat)) {
    if (layer == 0) return {category == 0 ? 0 : t, 0};
    if (category == 0) return {0, 0};
    if (category == 3) return {0, -1};
    return {-1, -1};
  }
  if (core::IsWorkSlotCoatType(coat)) return {layer == 0 ? 0 : 1, layer};
  return {-1, -1};
}

// Returns a pointer into the shared colorant tables, so id must already be a valid table index.
// Category 3 takes the default case.
const double* ColourSpectrum(const core::SelectionWorkRecord& s, int category, int id) {
  const int coat = core::WorkTable[s.work].CoatType;
  switch (category) {
    case 0:
      // Solid absorption colours: the solid's and those of the base the principal three-coat
      // type predicts.
      if (core::IsSolid(coat) || (core::IsThreeCoat(coat) && core::IsCodeNamedType(coat) && s.layer == 0))
        return core::ClStepSpectraW[id][2][2].data();
      return core::ClLevelSpectraW[id][0][1].data();
    case 1:
      return core::EmLevelSpectraW[id][2][1].data();
    case 2:
      return core::EpLevelSpectraB[id][2][1].data();
    default:
      return core::FfLevelSpectraB[id][1][1].data();
  }
}

}  // namespace

void OpenSelection(int work, const CompletenessCheck& check) {
  core::SelectionWorkRecord& s = S();
  LoadWorkingCopy(s, work, core::WorkTable[std::clamp(work, 0, core::kWorkCount - 1)].CalculationMode);
  const core::WorkRecord& w = core::WorkTable[s.work];
  engine::SelectionLimitsFor(w.CoatType, s.limits);
  std::memset(s.available, 0, sizeof s.available);
  const int t = core::TextureKind != 0 ? 1 : 0;
  for (int l = 0; l < 2; ++l)
    for (int c = 0; c < 4; ++c) {
      const Availability a = AvailabilityOf(w.CoatType, l, c, t);
      if (a.requirement < 0) continue;
      for (int id = 0; id < 100; ++id) {
        if (check(c, a.requirement, id) == 0) {
          s.available[l][c][id] = 1;
        } else if (a.clears >= 0) {
          // Clears the state in the layer named by clears, which need not be l. In a three-coat
          // type a colorant that passes requirement 2 but fails 3 stays available in the lower
          // layer, yet its state there goes back to 0.
          s.states[a.clears][c][id] = 0;
        }
      }
    }
  // A solid colour has no metallic or pearl colorants at all.
  if (core::IsSolid(w.CoatType))
    for (int c : {1, 2}) std::fill(std::begin(s.states[0][c]), std::end(s.states[0][c]), 0);
  ResetListsAndScores(s);
  for (int f = 0; f < 3; ++f) s.jobFlags[f] = w.JobFlags[f];
}

void LoadWorkingCopy(core::SelectionWorkRecord& s, int work, int mode) {
  s.work = std::clamp(work, 0, core::kWorkCount - 1);
  const core::WorkRecord& w = core::WorkTable[s.work];
  std::fill(std::begin(s.pageStart), std::end(s.pageStart), 0);
  s.manual = mode;
  s.layer = 0;
  std::fill(std::begin(s.listCount), std::end(s.listCount), 100);
  for (int c = 0; c < 4; ++c)
    for (int l = 0; l < 2; ++l) {
      // The work's arrays are flat: category 2 of the upper coat, l = 1, is entry 6.
      s.counts[c][l] = static_cast<std::int16_t>(w.ColorantCounts[l * 4 + c]);
      for (int id = 0; id < 100; ++id) s.states[l][c][id] = w.SelectionStates[l * 4 + c][id];
    }
}

void ResetListsAndScores(core::SelectionWorkRecord& s) {
  for (int c = 0; c < 4; ++c) {
    // SortColorants flips the flag before sorting, so a start at 1 makes the lower coat's first
    // sort by each key run upwards.
    for (int k = 0; k < 3; ++k) s.sortDirection[0][c][k] = 1;
    for (int i = 0; i < 200; ++i) s.listOrder[c][i] = i;
  }
  std::memset(&core::CaptureScores, 0, sizeof core::CaptureScores);
  s.autoCaptured = 0;
}

int ColorantAtRow(int category, int row) { return ColorantAtRow(S(), category, row); }
int ColorantAtRow(const core::SelectionWorkRecord& s, int category, int row) {
  if (!ValidCategory(category) || row < 0 || row >= kListRows) return -1;
  const int position = s.pageStart[category] + row;
  if (position < 0 || position >= 200) return -1;
  return s.listOrder[category][position];
}

bool ClickColorant(int category, int id) {
  core::SelectionWorkRecord& s = S();
  if (!ValidCategory(category) || id < 0 || id >= 100) return false;
  if (core::ColorantName[category][id][0] == '\0' || s.available[s.layer][category][id] == 0) return false;
  std::int32_t& state = s.states[s.layer][category][id];
  const bool manual = s.manual != 0;
  switch (state) {
    case 0:
      // Manual mode skips state 1, since only essentials (2) feed its combination count in
      // RefreshCounters.
      state = manual ? 2 : 1;
      break;
    case 1:
      state = manual ? 1 : 2;
      break;
    case 2:
      // Category 3 has one more state, 3, before it returns to 0.
      state = category == 3 ? 3 : 0;
      break;
    default:
      state = 0;
      break;
  }
  return true;
}

// Repeated calls cycle the category: available colorants to 1, then to 2, then everything to 0,
// unavailable ones included. The step is kept per category, not per layer, so it carries on after
// SetLayer.
void BulkStep(int category) {
  core::SelectionWorkRecord& s = S();
  if (!ValidCategory(category)) return;
  const int b = s.bulkStep[category];
  for (int id = 0; id < 100; ++id) {
    const bool available = s.available[s.layer][category][id] != 0;
    if (b == 2) {
      s.states[s.layer][category][id] = 0;
    } else if (available) {
      s.states[s.layer][category][id] = b == 0 ? 1 : 2;
    }
  }
  s.bulkStep[category] = (b + 1) % 3;
}

void AllClear() {
  for (auto& category : S().states[0]) std::fill(std::begin(category), std::end(category), 0);
}

bool ToggleManualMode() {
  core::SelectionWorkRecord& s = S();
  // Any nonzero mode counts as on, so a convert-rule mode such as 1007 is switched to 0 too.
  // Turning it off keeps states and counts; turning it on clears them for both layers.
  if (s.manual != 0) {
    s.manual = 0;
    return false;
  }
  s.manual = 1;
  std::memset(s.states, 0, sizeof s.states);
  std::memset(s.counts, 0, sizeof s.counts);
  return true;
}

void CombinationDown(int category) {
  core::SelectionWorkRecord& s = S();
  if (ValidCategory(category) && s.counts[category][s.layer] > 0) --s.counts[category][s.layer];
}

// The limits are those OpenSelection fetched for the coat type; they are indexed
// [layer][category], the reverse of counts.
void CombinationUp(int category) {
  core::SelectionWorkRecord& s = S();
  if (ValidCategory(category) && s.counts[category][s.layer] < s.limits[s.layer][category])
    ++s.counts[category][s.layer];
}

bool SetLayer(int layer) { return SetLayer(S(), layer); }
bool SetLayer(core::SelectionWorkRecord& s, int layer) {
  if (layer < 0 || layer > 1 || s.layer == layer) return false;
  s.layer = layer;
  return true;
}

void ToggleJobFlag(int flag) {
  if (flag >= 0 && flag < 3) S().jobFlags[flag] ^= 1;
}

int ScrollPosition(int code, int thumb, int current) {
  int p = current;
  switch (code) {
    case 0:  // line up
      p = current - 1;
      break;
    case 1:  // line down
      p = current + 1;
      break;
    case 2:  // page up
      p = current - kListRows;
      break;
    case 3:  // page down
      p = current + kListRows;
      break;
    case 4:  // thumb position
    case 5:  // thumb track
      p = thumb;
      break;
    case 6:  // top
      p = 0;
      break;
    case 7:  // bottom
      p = kLastPageStart;
      break;
    default:  // end of scroll
      break;
  }
  // Ids end at 99, so with 30 rows the last page starts at 70: page down from 60 gives 90, cut to
  // 70.
  return std::clamp(p, 0, kLastPageStart);
}

SelectionCounters RefreshCounters() { return RefreshCounters(S()); }
SelectionCounters RefreshCounters(core::SelectionWorkRecord& s) {
  SelectionCounters out{};
  for (int c = 0; c < 4; ++c) {
    for (int id = 0; id < 100; ++id) {
      // State 3 falls into neither counter and so not into the total either.
      out.select[c] += s.states[s.layer][c][id] == 1;
      out.essential[c] += s.states[s.layer][c][id] == 2;
    }
    out.total[c] = out.select[c] + out.essential[c];
    // This changes the record itself: in manual mode a refresh has to follow the clicks before
    // CommitSelection reads the counts. Modes of 1000 and up keep the counts as they are.
    if (s.manual == 1) s.counts[c][s.layer] = static_cast<std::int16_t>(out.essential[c]);
    out.combination[c] = s.counts[c][s.layer];
  }
  return out;
}

double ColourKeyOf(int category, int id, bool& has_data) { return ColourKeyOf(S(), category, id, has_data); }
double ColourKeyOf(const core::SelectionWorkRecord& s, int category, int id, bool& has_data) {
  if (category != 3) return HueKeyOf(s, category, id, has_data);
  const double* spectrum = ColourSpectrum(s, category, id);
  // A first value of 0 stands for no spectrum; Lab is then not calculated and the caller gets 0.0.
  has_data = spectrum[0] != 0.0;
  return has_data ? core::SpectrumToLab(std::span<const double>(spectrum, 31))[0] : 0.0;
}

double HueKeyOf(const core::SelectionWorkRecord& s, int category, int id, bool& has_data) {
  const double* spectrum = ColourSpectrum(s, category, id);
  has_data = spectrum[0] != 0.0;
  if (!has_data) return 0.0;
  const core::ColourTriple lab = core::SpectrumToLab(std::span<const double>(spectrum, 31));
  // The correction's pages leave a hue of exactly 0 in group 0, as its detail list does.
  const int zero_hue_group = &s == &core::CorrectionSelectionEdit ? 0 : 5;
  return engine::ColourSortKey(lab[0], lab[1], lab[2], zero_hue_group);
}

void SortColorants(int category, int key) { SortColorants(S(), category, key); }
void SortColorants(core::SelectionWorkRecord& s, int category, int key) {
  if (!ValidCategory(category) || key < 0 || key > 2) return;
  std::int32_t& d = s.sortDirection[s.layer][category][key];
  // Flipped before sorting: 0 sorts upwards, 1 downwards, and choosing the same key again reverses
  // the list.
  d = d == 0 ? 1 : 0;
  const int n = std::clamp(s.listCount[category], 0, 100);
  std::int32_t* order = s.listOrder[category];
  if (key == 0) {
    for (int i = 0; i < n; ++i) order[i] = d == 0 ? i : n - 1 - i;
    return;
  }
  // Back to number order, so that order[i] and names[i] or keys[i] describe the same colorant when
  // the exchanges begin.
  for (int i = 0; i < n; ++i) order[i] = i;
  if (key == 1) {
    std::string names[100];
    for (int i = 0; i < n; ++i) {
      // The length stops at 64 characters, so a name with no terminator within them is not read
      // further.
      names[i] = std::string(core::ColorantName[category][i], strnlen(core::ColorantName[category][i], 64));
      // strcmp compares bytes as unsigned, so 0xff puts unnamed colorants last going up; going
      // down, the empty string is the smallest and ends last as well.
      if (names[i].empty() && d == 0) names[i].assign(1, static_cast<char>(0xff));
    }
    for (int p = 0; p < n - 1; ++p)
      for (int r = p + 1; r < n; ++r) {
        const int cmp = std::strcmp(names[p].c_str(), names[r].c_str());
        if (d == 0 ? cmp > 0 : cmp < 0) {
          std::swap(names[p], names[r]);
          std::swap(order[p], order[r]);
        }
      }
    return;
  }
  double keys[100];
  for (int i = 0; i < n; ++i) {
    bool has_data = false;
    const double k = ColourKeyOf(s, category, i, has_data);
    // The substitute key changes with the direction, so colorants without a spectrum gather at the
    // same end of the list both ways.
    keys[i] = has_data ? k : (d == 0 ? 0.0 : 10000.0);
  }
  engine::ExchangeSortByKey(keys, order, n, d == 0);
}

bool TakeAutoCapture() {
  core::SelectionWorkRecord& s = S();
  // Zeroed first: the selection takes nothing the automatic selection did not write.
  engine::ColorantSelectionDraft draft{};
  for (int c = 0; c < 4; ++c)
    for (int l = 0; l < 2; ++l) draft.combination[c][l] = s.counts[c][l];
  if (!engine::AutoSelectColorants(draft)) return false;
  for (int c = 0; c < 4; ++c) {
    for (int l = 0; l < 2; ++l) s.counts[c][l] = draft.combination[c][l];
    for (int id = 0; id < 100; ++id) {
      s.states[0][c][id] = draft.states[c][id];
      // The draft keeps both coats in one row of 200: id 7 of the upper coat is entry 107.
      s.states[1][c][id] = draft.states[c][100 + id];
    }
  }
  s.manual = 0;
  s.autoCaptured = 1;
  return true;
}

int CommitSelection() {
  core::SelectionWorkRecord& s = S();
  core::WorkRecord& w = core::WorkTable[s.work];
  int combination[2][4];
  for (int l = 0; l < 2; ++l)
    for (int c = 0; c < 4; ++c) combination[l][c] = s.counts[c][l];
  // Checked before the first write, so a refusal leaves the work untouched. The check takes
  // [layer][category], hence the transposed copy of the counts.
  if (const int code = engine::ValidateSelection(w.CoatType, s.states, combination); code != 0) return code;
  w.CalculationMode = static_cast<std::int16_t>(s.manual);
  for (int l = 0; l < 2; ++l)
    for (int c = 0; c < 4; ++c) {
      w.ColorantCounts[l * 4 + c] = s.counts[c][l];
      for (int id = 0; id < 100; ++id) w.SelectionStates[l * 4 + c][id] = s.states[l][c][id];
    }
  for (int f = 0; f < 3; ++f) w.JobFlags[f] = s.jobFlags[f];
  // Comes last, because the call gets only the work's index and the tables filled above must be
  // complete by then.
  core::AccessTargetData(s.work, core::kTargetWrite);
  return 0;
}

// Edits have stayed in the working copy, which the next OpenSelection loads afresh, so rereading
// the work's record is enough to leave them out.
void ReturnSelection() { core::AccessTargetData(S().work, core::kTargetRead); }

const char* SelectionCoatCaption(int coat_type) {
  if (core::IsTwoCoat(coat_type)) return "2 Coat";
  if (core::IsSolid(coat_type)) return "Solid";
  if (core::IsThreeCoat(coat_type)) return "3 Coat";
  if (core::IsCandy(coat_type)) return "Candy";
  if (core::IsMultiLayer(coat_type)) return "Complex Double";
  if (core::IsThreeCoatVariant(coat_type)) return "Super 3 Coat";
  return "";
}

}  // namespace gui::selection
