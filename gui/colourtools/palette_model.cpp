/*
 * Holds the calculations behind both palette views, apart from any drawing. For the mixture grid,
 * BuildPaletteColorantLists fills the column and row lists, PaletteCellAt looks up a visible cell
 * in them, PaletteMixFormula turns the cell and a step into amounts, and PredictPaletteMix
 * simulates the result. For the maps, PaletteMapPosition combines a fixed layout, the scale of the
 * current size step and the scroll offsets into the place of an item. Both halves read
 * core::PaletteState, so the lists must be rebuilt after a coat change and positions recomputed
 * after a scroll, size or angle change.
 */
#include "gui/colourtools/palette_model.h"

#include <algorithm>
#include <cmath>

#include "core/colour/flop_match_score.h"
#include "core/data/state/palette_state.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/slot_models.h"
#include "engine/optics/models/solid_model.h"
#include "engine/optics/models/three_coat_model.h"
#include "engine/optics/models/two_coat_model.h"

namespace gui::colourtools {

namespace {

// A colorant slot counts as calibrated when the very first value of its level spectra is not zero.
bool Present(int category, int i) {
  switch (category) {
    case core::kAbsorption:
      return core::ClLevelSpectraW[i][0][0][0] != 0.0;
    case core::kMetallic:
      return core::EmLevelSpectraW[i][0][0][0] != 0.0;
    case core::kPearl:
      return core::EpLevelSpectraW[i][0][0][0] != 0.0;
    default:
      return core::FfLevelSpectraW[i][0][0][0] != 0.0;
  }
}

// Once the list is full, further colorants are dropped without notice.
void Append(core::PaletteColorantList& list, int kind, int index) {
  if (list.count >= core::kPaletteListRoom) return;
  list.kind[list.count] = kind;
  list.index[list.count] = index;
  ++list.count;
}

// The largest amount is four times the second calibration level, or four times the first if the
// second is not positive, capped at 100: level 5 gives 20, level 30 gives 100 and not 120.
double AbsorptionMax(int i) {
  double a = 4.0 * core::ClLevelConc[i][1];
  if (!(a > 0)) a = 4.0 * core::ClLevelConc[i][0];
  a = std::min(a, 100.0);
  // The contents ratio replaces the calibration rule, also above 100.
  if (core::ContentsRatioTable[core::kAbsorption][i] != 0) a = core::ContentsRatioTable[core::kAbsorption][i];
  return a;
}

double EffectMax(int kind, int i) {
  const int category = kind == 1 ? core::kMetallic : core::kPearl;
  // EffectTables is indexed by category less one, whereas ContentsRatioTable takes the category
  // itself.
  double e = core::EffectTables[category - 1].LevelConc[i][2];
  if (core::ContentsRatioTable[category][i] != 0) e = core::ContentsRatioTable[category][i];
  return e;
}

// Flop control rises linearly with the step and does not use the mix ratios: step 5 gives half of
// the first level's concentration, step 0 none.
double FlopAmount(int i, int s) { return s / 10.0 * core::FfLevelConc[i][0]; }

}  // namespace

// The kind numbers depend on the list: 1 and 2 mean absorption and flop control in the columns,
// but metallic and pearl in the rows. Solid has absorption columns only and no rows. Both offsets
// return to 0, since an old scroll position could lie past the end of the new lists.
void BuildPaletteColorantLists() {
  core::PaletteModuleState& p = core::PaletteState;
  p.columns = core::PaletteColorantList{};
  p.rows = core::PaletteColorantList{};
  p.column_offset = p.row_offset = 0;
  const bool solid = p.coat_index == 1;
  for (int i = 0; i < core::kColorantSlots; ++i)
    if (Present(core::kAbsorption, i)) Append(p.columns, 1, i);
  if (solid) return;
  for (int i = 0; i < core::kColorantSlots; ++i)
    if (Present(core::kFlopControl, i)) Append(p.columns, 2, i);
  for (int i = 0; i < core::kColorantSlots; ++i)
    if (Present(core::kMetallic, i)) Append(p.rows, 1, i);
  for (int i = 0; i < core::kColorantSlots; ++i)
    if (Present(core::kPearl, i)) Append(p.rows, 2, i);
}

// j and k are positions on screen, to which the scroll offsets are added. A negative or
// out-of-range position leaves that side of the cell unset.
PaletteCell PaletteCellAt(int j, int k) {
  const core::PaletteModuleState& p = core::PaletteState;
  PaletteCell cell;
  if (j >= 0) {
    const int at = j + p.column_offset;
    if (at >= 0 && at < p.columns.count) {
      cell.column_kind = p.columns.kind[at];
      cell.column_index = p.columns.index[at];
    }
  }
  if (k >= 0) {
    const int at = k + p.row_offset;
    if (at >= 0 && at < p.rows.count) {
      cell.row_kind = p.rows.kind[at];
      cell.row_index = p.rows.index[at];
    }
  }
  return cell;
}

core::GroupedFormula PaletteMixFormula(const PaletteCell& cell, int coat, int s) {
  core::GroupedFormula f;
  // Slots that the cell does not fill keep id -1 and amount 0.
  std::fill(std::begin(f.Ids), std::end(f.Ids), -1);
  std::fill(std::begin(f.Amounts), std::end(f.Amounts), 0.0);
  const double r = kMixStepRatios[std::clamp(s, 0, 10)];
  auto put = [&](int slot, int id, double amount) {
    f.Ids[slot] = id;
    f.Amounts[slot] = amount;
  };
  const int row_slot = cell.row_kind == 1 ? core::kMetallicSlot0 : core::kPearlSlot0;
  const double emax = cell.row_kind != 0 ? EffectMax(cell.row_kind, cell.row_index) : 0.0;
  switch (coat) {
    case 0:  // 2 Coat
      // The column colorant grows as the row effect fades: with r = 0.25 and maxima of 20 and 40,
      // the column gets 5 and the row 30.
      if (cell.column_kind == 1) put(0, cell.column_index, r * AbsorptionMax(cell.column_index));
      if (cell.column_kind == 2) put(core::kFlopSlot0, cell.column_index, FlopAmount(cell.column_index, s));
      if (cell.row_kind != 0) put(row_slot, cell.row_index, (1 - r) * emax);
      break;
    case 1:  // Solid: the colorant let down in the standard white
      if (cell.column_kind == 1) {
        const double a = r * AbsorptionMax(cell.column_index);
        put(0, cell.column_index, a);
        // The white makes the total up to 100, for example 5 of colorant and 95 of white; with no
        // standard white set, the colorant stands alone.
        if (core::StdTiO2Index >= 0) put(core::kFlopSlot0, core::StdTiO2Index, 100 - a);
      }
      break;
    case 2:  // 3 Coat
      // The absorption column stays at three quarters of its maximum at every step; only flop
      // control and the effect row vary, the latter at a tenth of its two-coat amount.
      if (cell.column_kind == 1) put(0, cell.column_index, 0.75 * AbsorptionMax(cell.column_index));
      if (cell.column_kind == 2) put(core::kFlopSlot0, cell.column_index, FlopAmount(cell.column_index, s));
      if (cell.row_kind != 0) put(row_slot, cell.row_index, (1 - r) * emax * 0.1);
      break;
    case 3:  // Candy: the column colorant in the candy layer
      // The roles are reversed against three-coat: the row effect is fixed at 0.75 of its maximum
      // and the column varies. With r = 0.25 and a maximum of 20, the column gets 1.
      if (cell.column_kind == 1) put(4, cell.column_index, r * AbsorptionMax(cell.column_index) * 0.2);
      if (cell.column_kind == 2) put(core::kFlopSlot0 + 2, cell.column_index, FlopAmount(cell.column_index, s));
      if (cell.row_kind != 0) put(row_slot, cell.row_index, 0.75 * emax);
      break;
    default:
      break;
  }
  return f;
}

void PredictPaletteMix(const core::GroupedFormula& formula, int coat, core::AngleSpectra& result) {
  const core::AngleSpectra& substrate =
      core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)].SubstrateSpectra;
  // Cleared first, so an unknown coat code yields all zeros and not the spectra of an earlier
  // call.
  result = {};
  const engine::GroupedFormula groups = engine::GroupsOf(formula);
  switch (coat) {
    case 0:
      engine::SimulateTwoCoatReflectance(groups, result, substrate, 0);
      break;
    case 1:
      engine::SimulateSolidReflectance(groups, result, substrate);
      break;
    case 2:
      engine::SimulateThreeCoatReflectance(groups, result, substrate, 0);
      break;
    case 3:
      engine::SimulateCandyReflectance(groups, result, substrate);
      break;
    default:
      break;
  }
}

namespace {

// Columns 18 x 200 except TONE (hue families) and FLOP over G (20 x 180).
constexpr PaletteMapLayout kLayouts[5] = {
    {1633, 0.96f, 1500, 18, 200, 15, 25, -80, 3680, -50, 1550},
    {1333, 0.95f, 1200, 0, 0, 12, 20, -39, 2999, 0, 0},
    {1133, 0.95f, 1000, 18, 200, 10, 25, -80, 3680, -50, 1050},
    {1333, 0.95f, 1200, 18, 200, 12, 25, -80, 3680, -50, 1250},
    {1333, 0.95f, 1200, 20, 180, 12, 25, -80, 3680, -50, 1250},
};

// These tables are indexed by size step. A row value is the amount covered by 100 units of height,
// so 20 puts the range of 300 on 1500 units. From the fourth entry on the range stays at 150 while
// the rows keep shrinking, so only part of it fits and the view has to scroll.
constexpr float kBrightnessColumn[11] = {20, 20, 20, 10, 6.667f, 5, 4, 2.667f, 2, 1.333f, 1};
constexpr float kBrightnessRow[11] = {20, 15, 10, 5, 3.333f, 2.5f, 2, 1.333f, 1, 0.667f, 0.5f};
constexpr float kBrightnessRange[11] = {300, 225, 150, 150, 150, 150, 150, 150, 150, 150, 150};
constexpr float kHueColumn[11] = {20, 20, 20, 10, 6.67f, 5, 4, 2.67f, 2, 1.33f, 1};
constexpr float kChromaRow[11] = {20, 15, 10, 5, 3.33f, 2.5f, 2, 1.33f, 1, 0.67f, 0.5f};
constexpr float kChromaRange[11] = {200, 150, 100, 100, 100, 100, 100, 100, 100, 100, 100};
// Unlike the hue tables, which give degrees per column, this is the graininess across the full
// 3600 units of width.
constexpr float kGrainSpan[11] = {40, 30, 20, 10, 6.67f, 5, 4, 2.67f, 2, 1.33f, 1};
constexpr float kFlopRow[11] = {10, 7.5f, 5, 2.5f, 1.67f, 1.25f, 1, 0.67f, 0.5f, 0.33f, 0.25f};
constexpr float kFlopRange[11] = {120, 90, 60, 60, 60, 60, 60, 60, 60, 60, 60};
constexpr int kToneSpan[11] = {200, 150, 100, 50, 33, 25, 20, 13, 10, 7, 5};

int Step() { return std::clamp(core::PaletteState.size_index, 0, 10); }

}  // namespace

const PaletteMapLayout& PaletteMapLayoutOf(int map) { return kLayouts[std::clamp(map, 0, 4)]; }

int PaletteToneHueSpan() { return kToneSpan[Step()]; }

PaletteMapScale PaletteMapScaleOf(int map) {
  const int s = Step();
  PaletteMapScale m{};
  switch (map) {
    case kBrightnessMap:
      m = {kBrightnessColumn[s], kBrightnessRow[s], kBrightnessRange[s], 0, 0};
      break;
    case kChromaMap:
      m = {kHueColumn[s], kChromaRow[s], kChromaRange[s], 0, 0};
      break;
    case kFlopHueMap:
      m = {kHueColumn[s], kFlopRow[s], kFlopRange[s], 0, 0};
      break;
    case kFlopGrainMap:
      m = {kGrainSpan[s], kFlopRow[s], kFlopRange[s], 0, 0};
      break;
    default:
      // The tone map has no such scale and gets zeros, so its steps must not be used as divisors.
      return m;
  }
  const core::PaletteModuleState& p = core::PaletteState;
  // The offsets are percentages of the full range: column offset 25 starts at 90 degrees, or at
  // graininess 5. Rows count down from the top, so row offset 50 with a range of 150 puts the top
  // at 75.
  m.left = map == kFlopGrainMap ? p.column_offset * 20.0f / 100.0f : p.column_offset * 360.0f / 100.0f;
  m.top = (100 - p.row_offset) * m.range / 100.0f;
  return m;
}

// Uses the second set at all ten geometries, independent of the selected angle, so one value per
// item serves both flop maps while the view scrolls.
double PaletteFlopValue(const core::PaletteItem& item) {
  core::ColourTriple block[10];
  for (int g = 0; g < 10; ++g)
    for (int i = 0; i < 3; ++i) block[g][i] = item.set[1].lab[g][i];
  return 2.0 * core::FlopIndex(block, 0);
}

// False means the item is not to be drawn; x and y may have been written even then.
bool PaletteMapPosition(int map, const core::PaletteItem& item, double flop, int& x, int& y) {
  const core::PaletteModuleState& p = core::PaletteState;
  const int g = std::clamp(p.angle_index, 0, 9);
  const double L = item.set[1].lab[g][0], C = item.set[1].lab[g][3], h = item.set[1].lab[g][4];
  if (map == kToneMap) {
    if (item.tone < 0) return false;
    // Neutrals lie right of the hue area, from x = 3000, and return before the range test that
    // would reject them: h = 180 and L* = 50 give 3300 and 380.
    if (item.tone == 12) {  // the neutral column, drawn wherever it lies
      x = static_cast<int>(h * 600 / 360 + 3000);
      y = static_cast<int>(L * 7 + 30);
      return true;
    }
    // With a span of 50 and an offset of 10, hue 20 lands at 600.
    x = static_cast<int>((item.munsell_h - static_cast<float>(p.column_offset)) * 3000.0f /
                         static_cast<float>(PaletteToneHueSpan()));
    y = std::min(100 * item.tone + 30, 1200);
    return x >= -39 && x <= 2999;
  }
  const PaletteMapLayout& l = PaletteMapLayoutOf(map);
  const PaletteMapScale s = PaletteMapScaleOf(map);
  const double v = map == kBrightnessMap ? L : map == kChromaMap ? C : flop;
  double X = 0, Y = 0;
  if (map == kFlopGrainMap) {
    const double left = p.column_offset * 20.0 / 100.0;
    // The graininess map applies the offsets at every step: span 10 and column offset 50 start at
    // 10, so a texture of 12 lies at 720.
    X = (item.set[1].texture - left) * 3600.0 / s.column_step;
    Y = l.plot_height - ((100 - p.row_offset) * static_cast<double>(s.range) / 100.0 - v) * 100.0 / s.row_step;
  } else if (Step() <= 2) {
    // At the three coarsest steps the whole range fits, so the offsets are ignored: h = 90 gives
    // 900, and L* 60 at 15 per row gives 400.
    X = 10 * h;
    Y = 100 * v / s.row_step;
  } else {
    const double left = p.column_offset * 360.0 / 100.0;
    const double top = (100 - p.row_offset) * static_cast<double>(s.range) / 100.0;
    X = (h - left) * l.column_width / s.column_step;
    // Y grows with the value and reaches plot_height when the value equals the top of the visible
    // range.
    Y = l.plot_height - (top - v) * 100.0 / s.row_step;
  }
  // Checked before the casts, because converting a NaN or a value too large for int is undefined.
  if (!std::isfinite(X) || !std::isfinite(Y) || std::abs(X) > 1e6 || std::abs(Y) > 1e6) return false;
  x = static_cast<int>(X);
  y = static_cast<int>(Y);
  // The limits reach a little beyond the plot, so an item just over the edge still counts as
  // visible.
  return x >= l.x_min && x <= l.x_max && y >= l.y_min && y <= l.y_max;
}

}  // namespace gui::colourtools
