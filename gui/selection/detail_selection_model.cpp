/*
 * Edits one category's marks and Combination in the global core::SelectionDetailState, which the
 * functions here reach through D(). An opening has to come first: it fixes the work, the category
 * and the mode, and later functions index the tables with those values without checking them
 * again. Edits change the states or the Combination, while sorting and scrolling change listOrder
 * and firstRow, through which a row number becomes a colorant id. CommitDetail tests the result
 * and copies it into core::WorkTable; with inPlace set, WriteThrough has already made that copy
 * after each change of the marks or the Combination.
 */
#include "gui/selection/detail_selection_model.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/colour/tristimulus.h"
#include "core/data/capture_scores.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/recipe/colorant_selection.h"
#include "platform/text/text.h"

namespace gui::selection {

namespace {

core::SelectionDetailRecord& D() { return core::SelectionDetailState; }

// The result indexes tables with one entry per category, so an out-of-range argument ends up at
// the nearest valid category, 0 or 3.
int ValidCategory(int c) { return std::clamp(c, 0, 3); }

// The correction's detail dialog has no copy of its own: what it changes is the work's at once.
void WriteThrough() {
  // Does nothing unless inPlace is set, so every editing function can call it without testing the
  // mode. The manual flag is not part of this copy; it reaches the work in CommitDetail.
  const core::SelectionDetailRecord& d = D();
  if (d.inPlace == 0) return;
  core::WorkRecord& w = core::WorkTable[d.work];
  for (int id = 0; id < 100; ++id) w.SelectionStates[d.category][id] = d.states[id];
  w.ColorantCounts[d.category] = d.combination;
}

// Shared by both openings; in_place selects which of the work's two mode fields becomes the manual
// flag and whether changes go straight to the work. The check returns 0 for a colorant that may be
// used.
void Open(int work, int category, const CompletenessCheck& check, bool in_place) {
  core::SelectionDetailRecord& d = D();
  d.work = std::clamp(work, 0, core::kWorkCount - 1);
  d.category = ValidCategory(category);
  d.inPlace = in_place ? 1 : 0;
  const core::WorkRecord& w = core::WorkTable[d.work];
  d.manual = in_place ? w.CorrectionAutoMode : w.CalculationMode;
  d.listCount = 100;
  d.firstRow = 0;
  for (int id = 0; id < 100; ++id) d.states[id] = w.SelectionStates[d.category][id];
  d.combination = w.ColorantCounts[d.category];
  std::fill(std::begin(d.available), std::end(d.available), 0);
  const int requirement = d.category == 0 || core::TextureKind == 0 ? 0 : 1;
  for (int id = 0; id < 100; ++id) {
    if (check(d.category, requirement, id) == 0) {
      d.available[id] = 1;
    } else {
      d.states[id] = 0;  // the formulation's copy only, until OK
    }
  }
  std::fill(std::begin(d.sortDirection), std::end(d.sortDirection), 1);
  // All 200 positions are filled, but the colorant ids end at 99. Positions holding 100 or more
  // come back as -1 from DetailColorantAtRow, so those rows stay empty.
  for (int p = 0; p < 200; ++p) d.listOrder[p] = p;
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  for (int g = 0; g < geometries; ++g) d.shownGeometry[g] = 1;
  d.zoomOffset = 0;
  d.geometryOffset = 0;
  // Comes last so that, in place, the marks cleared above for unavailable colorants are cleared in
  // the work too, before the user changes anything.
  WriteThrough();
}

// The correction list's colour key: every category by hue class and lightness of its strip's
// spectrum at the second geometry, a hue of exactly 0 in class 0; -1 for no spectrum.
double CorrectionColourKey(int category, int id, bool& has_data) {
  // The strip comes from a different table and level per category, and index 1 below takes its
  // second geometry. A first spectrum value of exactly 0 counts as no data; the returned 0.0 is
  // then a filler, and SortByColourKey puts its own key in its place.
  const core::AngleSpectra* spectra = category == 0   ? &core::ClLevelSpectraW[id][0]
                                      : category == 1 ? &core::EmLevelSpectraW[id][2]
                                      : category == 2 ? &core::EpLevelSpectraB[id][2]
                                                      : &core::FfLevelSpectraB[id][0];
  const auto& spectrum = (*spectra)[1];
  has_data = spectrum[0] != 0.0;
  if (!has_data) return 0.0;
  const core::ColourTriple lab = core::SpectrumToLab(std::span<const double>(spectrum.data(), 31));
  return engine::ColourSortKey(lab[0], lab[1], lab[2], 0);
}

// The index of the step that `m` falls into: the first k in [first, last] with
// t[k - 1] < m <= t[k], else `fallback`.
int ScaleStep(const double* t, int first, int last, int fallback, double m) {
  // Reads t[k - 1], so `first` must be at least 1. With steps 0, 25, 30 a value of 28 gives index
  // 2 and exactly 25 gives index 1. Values at or below t[first - 1], above t[last] or NaN take the
  // fallback.
  for (int k = first; k <= last; ++k)
    if (t[k - 1] < m && m <= t[k]) return k;
  return fallback;
}

}  // namespace

void OpenDetail(int work, int category, const CompletenessCheck& check) { Open(work, category, check, false); }

void OpenCorrectionDetail(int work, int category) {
  // The lambda turns the yes/no answer into the check's convention, where 0 means usable, and
  // ignores the requirement argument.
  Open(
      work, category, [](int c, int, int id) { return CorrectionDetailAvailable(c, id) ? 0 : 1; }, true);
}

bool CorrectionDetailAvailable(int category, int id) {
  if (id < 0 || id >= 100) return false;
  switch (ValidCategory(category)) {
    case 0:
      return core::ClLevelSpectraW[id][0][0][0] != 0.0 && core::ClLevelConc[id][0] != 0.0;
    case 1:
      return core::EmLevelSpectraW[id][0][0][0] != 0.0 && core::EffectTables[0].LevelConc[id][0] != 0.0;
    case 2:
      return core::EpLevelSpectraW[id][0][0][0] != 0.0 && core::EffectTables[1].LevelConc[id][0] != 0.0;
    default:
      return core::FfLevelSpectraW[id][0][0][0] != 0.0 && core::FfLevelConc[id][0] != 0.0;
  }
}

// Goes through listOrder, so the answer follows the current sort and scroll: with firstRow 20, row
// 3 is whatever id stands at position 23.
int DetailColorantAtRow(int row) {
  const core::SelectionDetailRecord& d = D();
  if (row < 0 || row >= kListRows) return -1;
  const int position = d.firstRow + row;
  if (position < 0 || position >= 200) return -1;
  const int id = d.listOrder[position];
  return id >= 0 && id < 100 ? id : -1;
}

bool ToggleDetailRow(int row) {
  core::SelectionDetailRecord& d = D();
  const int id = DetailColorantAtRow(row);
  if (id < 0 || core::ColorantName[d.category][id][0] == '\0') return false;
  std::int32_t& s = d.states[id];
  // With the manual flag 0 the cycle is 0, 1, 2, 0. With the flag set, a cleared colorant goes
  // straight to essential and back, 0, 2, 0, because the Combination is then counted from the
  // essentials.
  switch (s) {
    case 0:
      s = d.manual != 0 ? 2 : 1;
      break;
    case 1:
      if (d.manual == 0) s = 2;
      break;
    case 2:
      s = 0;
      break;
    default:  // the upper coat's flop-control state belongs to the page
      break;
  }
  WriteThrough();
  return true;
}

void DetailBulkStep() {
  core::SelectionDetailRecord& d = D();
  // The two modes keep separate steps, so pressing in one dialog does not move the other's cycle
  // on. The steps live in the shared state and Open leaves them alone, which is why the value is
  // clamped before use.
  std::int32_t& step = d.inPlace != 0 ? d.correctionBulkStep : d.bulkStep;
  const int b = std::clamp(step, 0, 2);
  for (int id = 0; id < 100; ++id) {
    if (b == 2) {
      // The clearing step covers all 100 colorants, whereas the two marking steps touch the
      // available ones and leave the states of the others as they are.
      d.states[id] = 0;
    } else if (d.available[id] == 1) {
      d.states[id] = b == 0 ? 1 : 2;
    }
  }
  step = (b + 1) % 3;
  WriteThrough();
}

void DetailAllClear() {
  // Clears every state, including one above 2 that ToggleDetailRow leaves alone. The Combination
  // keeps its value.
  std::fill(std::begin(D().states), std::end(D().states), 0);
  WriteThrough();
}

// Stops at 0, as the upward step stops at kDetailCombinationLimit. With the manual flag 1 the next
// RefreshDetailCounters replaces the stepped value by the number of essentials.
void DetailCombinationDown() {
  if (D().combination > 0) --D().combination;
  WriteThrough();
}
void DetailCombinationUp() {
  if (D().combination < kDetailCombinationLimit) ++D().combination;
  WriteThrough();
}

DetailCounters RefreshDetailCounters() {
  core::SelectionDetailRecord& d = D();
  DetailCounters n;
  for (int id = 0; id < 100; ++id) {
    n.select += d.states[id] == 1;
    n.essential += d.states[id] == 2;
  }
  n.total = n.select + n.essential;
  // This assignment has no upper limit: four essentials give a Combination of 4, which
  // CommitDetail then refuses with code 4. It must precede the copy into n so that the caller
  // shows the new value.
  if (d.manual == 1) d.combination = n.essential;
  n.combination = d.combination;
  WriteThrough();
  return n;
}

void DetailRowValues(int category, int id, double values[7]) {
  // Zeroed first, so an id out of range or a category without scores yields seven zeros, which the
  // callers read as "no score".
  std::fill(values, values + 7, 0.0);
  if (id < 0 || id >= 100) return;
  const core::CaptureScoresRecord& s = core::CaptureScores;
  switch (category) {
    case 0:
      values[0] = s.absorptionTotal[id];
      values[1] = s.absorptionDirection[id][5];
      for (int g = 0; g < 5; ++g) values[2 + g] = s.absorptionDirection[id][g];
      return;
    case 1:
    case 2: {
      const bool metallic = category == 1;
      const auto& direction = metallic ? s.metallicDirection[id] : s.pearlDirection[id];
      const auto& flop = metallic ? s.metallicFlop[id] : s.pearlFlop[id];
      const auto& image = metallic ? s.metallicImage[id] : s.pearlImage[id];
      // The order matters: DetailRowText prints these as columns and SortDetail picks v[key - 3],
      // so key 3 is the total and key 9 the last image value. Reordering them here changes both.
      const double v[7] = {metallic ? s.metallicTotal[id] : s.pearlTotal[id],
                           direction[5],
                           direction[1],
                           flop[5],
                           flop[1],
                           image[5],
                           image[1]};
      std::copy(v, v + 7, values);
      return;
    }
    default:
      return;
  }
}

std::string DetailRowText(int category, int id) {
  const char* name = core::ColorantName[category][id];
  // strnlen bounds the read at 64 characters, so a name filling its field without a terminator is
  // still handled. The id indexes the name table before any range check, so it must be 0..99.
  const std::string n(name, strnlen(name, 64));
  double v[7];
  DetailRowValues(category, id, v);
  std::string text = category == 3 || v[0] == 0.0
                         ? platform::text::Format("%03d: %20s", id + 1, n.c_str())
                         : platform::text::Format("%03d: %20s        %5.3f %5.3f %5.3f %5.3f %5.3f %5.3f %5.3f", id + 1,
                                                  n.c_str(), v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
  if (text.size() > 127) text.resize(127);
  return text;
}

namespace {
// The "Color" sort by a key per colorant, its direction turning at each press; a colorant
// without data takes the key 0 or 10000 by the direction.
template <class KeyOf>
void SortByColourKey(core::SelectionDetailRecord& d, KeyOf key_of) {
  // Open sets the direction to 1 and the flip comes before the sort, so the first press after an
  // opening runs with flag 0. The substitute key for missing data depends on the flag, so it has
  // to be read after the flip.
  d.sortDirection[2] ^= 1;
  const int flag = d.sortDirection[2];
  double keys[100];
  for (int p = 0; p < 100; ++p) {
    d.listOrder[p] = p;
    bool has_data = false;
    const double k = key_of(p, has_data);
    keys[p] = has_data ? k : (flag == 0 ? 0.0 : 10000.0);
  }
  engine::ExchangeSortByKey(keys, d.listOrder, 100, flag == 0);
}
}  // namespace

bool SortDetail(int key) {
  core::SelectionDetailRecord& d = D();
  if (key < 0 || key > 9) return false;
  // The in-place test comes first, so in the correction every category, flop control included,
  // takes its colour key from the level spectra.
  if (key == 2 && d.inPlace != 0) {
    SortByColourKey(d, [&](int p, bool& has_data) { return CorrectionColourKey(d.category, p, has_data); });
    return true;
  }
  if (key == 2 && d.category == 3) {
    // Here the flop-control agents sort by hue group and lightness like the other categories.
    auto page = std::make_unique<core::SelectionWorkRecord>();
    page->work = d.work;
    page->layer = 0;
    SortByColourKey(d, [&](int p, bool& has_data) { return HueKeyOf(*page, d.category, p, has_data); });
    return true;
  }
  if (key <= 2) {
    // The page's sorts on a record of this one category.
    auto page = std::make_unique<core::SelectionWorkRecord>();
    // SortColorants works on a page record, so the order and direction are copied in, sorted there
    // and copied back. Leaving out the way back would lose the new order and the turned direction.
    page->work = d.work;
    page->layer = 0;
    page->listCount[d.category] = d.listCount;
    std::copy(std::begin(d.listOrder), std::end(d.listOrder), page->listOrder[d.category]);
    page->sortDirection[0][d.category][key] = d.sortDirection[key];
    SortColorants(*page, d.category, key);
    std::copy(page->listOrder[d.category], page->listOrder[d.category] + 200, d.listOrder);
    d.sortDirection[key] = page->sortDirection[0][d.category][key];
    return true;
  }
  if (d.category == 3) return false;  // no scores
  double keys[100];
  for (int p = 0; p < 100; ++p) {
    d.listOrder[p] = p;
    double v[7];
    DetailRowValues(d.category, p, v);
    // A score of 0 means none, so it is replaced by 10000 to keep it apart from real scores. No
    // direction is stored for these keys, so a second press gives the same order again.
    keys[p] = v[key - 3] == 0.0 ? 10000.0 : v[key - 3];
  }
  engine::ExchangeSortByKey(keys, d.listOrder, 100, false);
  return true;
}

void ToggleDetailGeometry(int row) {
  core::SelectionDetailRecord& d = D();
  // Table rows start at 1 below a heading and move with the scroll: offset 0 and row 1 give
  // geometry 0. An index past the ten flags is refused.
  const int g = d.geometryOffset + row - 1;
  if (row < 1 || row > 10 || g < 0 || g >= 10) return;
  d.shownGeometry[g] ^= 1;
}

// The sum is not limited here; AbChartScale clamps the offset, since the allowed range depends on
// the values being drawn.
void DetailZoom(int step) { D().zoomOffset = step == 0 ? 0 : D().zoomOffset + step; }

int ScrollDetailList(int code, int thumb, int current) { return D().firstRow = ScrollPosition(code, thumb, current); }

int ScrollDetailGeometry(int code, int thumb, int current, int geometry_count) {
  int p = current;
  switch (code) {
    case 0:  // line up
    case 2:  // page up
      p = current - 1;
      break;
    case 1:
    case 3:
      p = current + 1;
      break;
    case 4:
    case 5:
      p = thumb;
      break;
    case 6:
      p = 0;
      break;
    case 7:
      p = 10;
      break;
    default:
      break;
  }
  // The table shows ten rows, so 12 geometries allow offsets 0..2 and ten or fewer hold it at 0.
  // This also cuts the fixed 10 of the jump to the end down to the real last offset.
  p = std::clamp(p, 0, std::max(0, geometry_count - 10));
  return D().geometryOffset = p;
}

double FlopChartScale(double m) {
  static constexpr double kSteps[10] = {25, 30, 40, 50, 60, 70, 80, 100, 120, 150};
  return kSteps[ScaleStep(kSteps, 1, 9, 9, m)];
}

double ImageChartScale(double m) {
  static constexpr double kSteps[11] = {0, 25, 30, 40, 50, 60, 70, 80, 100, 120, 150};
  return kSteps[ScaleStep(kSteps, 1, 10, 9, m)];
}

double AbChartScale(double m, std::int32_t& zoom) {
  static constexpr double kSteps[15] = {0, 1, 2, 5, 10, 15, 20, 25, 30, 40, 50, 75, 100, 125, 150};
  const int i = ScaleStep(kSteps, 1, 14, 14, m);
  // The offset moves along the step table from the automatic step. A value of 12 gives i = 5,
  // scale 15; zoom 1 makes it 20 and zoom is held to -4..9. The lower bound keeps index 0, a scale
  // of zero, out of reach.
  zoom = std::clamp(zoom, 1 - i, 14 - i);
  return kSteps[i + zoom];
}

int CommitDetail() {
  core::SelectionDetailRecord& d = D();
  int sel = 0, ess = 0;
  for (int id = 0; id < 100; ++id) {
    sel += d.states[id] == 1;
    ess += d.states[id] == 2;
  }
  int code = 0;
  // Later tests overwrite earlier ones, so their order sets the priority: a Combination of 2 with
  // nothing marked sets code 1 and then ends as 3. States other than 1 and 2 are not counted.
  if (sel + ess < d.combination) code = 1;
  if (ess > d.combination) code = 2;
  if (sel == 0 && ess == 0) code = 3;
  if (d.combination > kDetailCombinationLimit) code = 4;
  if (code != 0) return code;
  core::WorkRecord& w = core::WorkTable[d.work];
  for (int id = 0; id < 100; ++id) w.SelectionStates[d.category][id] = d.states[id];
  w.ColorantCounts[d.category] = d.combination;
  (d.inPlace != 0 ? w.CorrectionAutoMode : w.CalculationMode) = static_cast<std::int16_t>(d.manual);
  // Saves the target record after the states, the Combination and the mode are in the work, so
  // that the write covers all three.
  core::AccessTargetData(d.work, core::kTargetWrite);
  return 0;
}

}  // namespace gui::selection
