/*
 * Loads the items of the source chosen by PaletteMode into shared scatter tables, paints them as
 * an L*a*b* graph or as differences from a reference, and finds the item under a click.
 * LoadScatterItems reads an item, PutEntry turns its two samples into colours, and the painters
 * plot the second sample. The target or reference has to be set from the current work before
 * loading. Painting must come before hit testing: DrawLabScatter leaves widths for
 * HitScatterEntry, DrawDifferenceScatter leaves boxes for HitScatterBox.
 */
#include "gui/database/scatter_points.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "core/colour/cielab.h"
#include "core/colour/colour_types.h"
#include "core/colour/flop_match_score.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/colour/whiteness.h"
#include "core/data/records/measure_data_files.h"
#include "core/data/records/measure_record_codec.h"
#include "core/data/settings_block.h"
#include "core/data/state/database_set.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/scatter_state.h"
#include "core/data/state/scatter_view_state.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_types.h"
#include "gui/database/scatter_drawing.h"
#include "gui/database/scatter_view_core.h"
#include "gui/graphs/view3d_state.h"
#include "platform/gfx/gdi.h"
#include "platform/text/text.h"

namespace gui::database {

namespace gfx = platform::gfx;

// Both tables are brought to full capacity at once, so PutEntry can write by index without growing
// them. Resetting ScatterPlot also drops the click areas of the last painting.
void ClearScatterPoints() {
  core::ScatterPoints.assign(kScatterCapacity, core::ScatterPoint{});
  core::ScatterEntrySource.assign(kScatterCapacity, 0);
  core::ScatterEntryCount = core::ScatterDataCount = 0;
  core::ScatterTargetAppended = false;
  core::ScatterPlot = core::ScatterPlotRecord{};
}

void ComputeScatterColourSet(const core::AngleSpectra& spectra, const float texture[10], core::ScatterColourSet& set,
                             core::ScatterPoint* whiteness_of, ScatterColourBasis basis) {
  // Geometries from this count up are not written: their rows in set keep what the caller had
  // there, which after ClearScatterPoints is the cleared value.
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const auto& work = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];
  const bool reference = basis == ScatterColourBasis::kReference;
  const int bands = reference ? 31 : std::clamp(core::MeasureConditions.BandCount, 1, 31);
  const int illuminant = reference ? core::kIlluminantCurrent : work.Illuminant;
  const int observer = reference ? core::kObserverCurrent : work.Observer;
  core::ColourTriple labs[10] = {};
  for (int g = 0; g < geometries; ++g) {
    const auto& row = spectra[static_cast<std::size_t>(g)];
    core::ColourTriple xyz{}, lab{};
    core::SpectrumToXYZ(std::span<const double>(row.data(), static_cast<std::size_t>(bands)), xyz, illuminant,
                        observer);
    core::XYZToLab(xyz, lab, illuminant, observer);
    core::SpectrumToDisplayRGB(row.data(), set.rgb[g]);
    labs[g] = lab;
    const double c = std::sqrt(lab[1] * lab[1] + lab[2] * lab[2]);
    // The angle constant as the views have always held it, in single precision.
    double h = std::atan2(lab[2], lab[1]) * 180.0 / static_cast<double>(3.1415925f);
    // atan2 gives -180 to 180, while hue is kept from 0 to 360: a* = 0 with b* = -10 gives about
    // -90 and becomes 270.
    if (h < 0) h += 360.0;
    const double sum = xyz[0] + xyz[1] + xyz[2];
    for (int k = 0; k < 3; ++k) {
      set.lab[g][k] = static_cast<float>(lab[static_cast<std::size_t>(k)]);
      set.xyz[g][k] = static_cast<float>(xyz[static_cast<std::size_t>(k)]);
    }
    set.chroma[g] = static_cast<float>(c);
    set.hue[g] = static_cast<float>(h);
    // A black sample can have X + Y + Z = 0; its chromaticity is then set to 0 instead of dividing
    // by zero.
    set.xy[g][0] = sum == 0 ? 0.0f : static_cast<float>(xyz[0] / sum);
    set.xy[g][1] = sum == 0 ? 0.0f : static_cast<float>(xyz[1] / sum);
    if (whiteness_of != nullptr) {
      double wt[2] = {0, 0};
      core::WhitenessTint(xyz, 1, wt);
      whiteness_of->whiteness[g] = static_cast<float>(wt[0]);
      whiteness_of->tint[g] = static_cast<float>(wt[1]);
    }
  }
  set.flop = static_cast<float>(core::FlopIndex(labs, 0));
  // The input is in record order, so set.texture ends up as Sg, Si and Sa of the first angle, then
  // G. A caller passing the in-memory order would mix them up.
  set.texture[0] = texture[0];
  set.texture[1] = texture[2];
  set.texture[2] = texture[1];
  set.texture[3] = texture[9];
}

namespace {

core::AngleSpectra Widen(const float (&f)[10][31]) {
  core::AngleSpectra s{};
  for (std::size_t g = 0; g < 10; ++g)
    for (std::size_t b = 0; b < 31; ++b) s[g][b] = f[g][b];
  return s;
}

// The record order of texture values (Sg, Sa, Si per angle, then G) from the in-memory one.
void ToRecordOrder(const float (&in)[10], float (&out)[10]) {
  for (int a = 0; a < 3; ++a) {
    out[3 * a] = in[3 * a + core::kTextureSg15];
    out[3 * a + 1] = in[3 * a + core::kTextureSa15];
    out[3 * a + 2] = in[3 * a + core::kTextureSi15];
  }
  out[9] = in[core::kTextureG];
}

// One item of a source: its two samples, their texture values in record order, its name.
struct ScatterItem {
  // a is the target side and b the trial side, the one both painters plot. Where an item has a
  // single colour, both hold the same spectra.
  core::AngleSpectra a{}, b{};
  float texture_a[10] = {}, texture_b[10] = {};
  char name[64] = {};
};

// A count that cannot be read comes back as 0, as does an unknown mode, so the load that follows
// finds no items.
int SourceCount(int mode) {
  switch (mode) {
    case 1:
      return std::clamp(::database::DBHitTable.count, 0, ::database::kHitCapacity);
    case 4:  // the candidate and history lists put their count into the hit table
      return std::clamp(::database::DBHitTable.count, 0, core::kHistorySteps);
    case 5:
      return std::clamp(::database::DBHitTable.count, 0, core::kOutputCount);
    case 2:
      return core::AccessMeasureDataSet(core::kMeasureDataCount, 0) == 0 ? core::MeasureDataSetRecordCount : 0;
    case 3:
      return core::AccessMeasureDataFile(core::kMeasureDataCount, 0) == 0 ? core::MeasureDataRecordCount : 0;
    default:
      return 0;
  }
}

bool SourceSelected(int mode, int i) {
  if (mode == 1 || mode == 4 || mode == 5) return ::database::DBHitTable.selected[i] != 0;
  if (i >= core::kMeasuredListCapacity) return false;
  // A mark holds two flags, selected and search hit; the views show a record with either.
  const std::int8_t mark = mode == 2 ? core::MeasureSetMarks[i] : core::MatchFileMarks[i];
  return mark != core::kMarkNone;
}

// An item that cannot be read is left out rather than drawn from another item's records.
bool ReadSourceItem(int mode, int i, ScatterItem& item) {
  // Each branch returns false before it writes to item, so a failed read leaves the caller's
  // buffer as it was.
  if (mode == 1) {
    const auto& hits = ::database::DBHitTable;
    // Hits can come from different sets, so the set has to be selected before the record access;
    // the selector stays at the last hit read.
    core::DBSetSelector = hits.set_code[i];
    if (::database::AccessDatabaseRecord(::database::kDbRead, ::database::kPartAll, hits.entry[i], hits.step[i]) != 0)
      return false;
    ::database::LoadedRecords r;
    ::database::UnpackLoadedRecords(r);
    std::memcpy(item.name, r.header.headerText3, sizeof item.name);
    item.a = Widen(r.header.targetSpectra);
    // Above this coat code the trial colour is taken from the second step buffer, not from the
    // step just unpacked.
    const bool slot = r.step.coatCode > ::database::kSlotViewCoatCodes;
    ::database::DBStepRecord slot_step;
    if (slot) ::database::UnpackStepRecord(core::DBStepRecordBuffer2, slot_step);
    item.b = Widen(slot ? slot_step.trialSpectra : r.step.trialSpectra);
    std::copy_n(r.comment.targetTexture, 10, item.texture_a);
    std::copy_n(r.comment.stepTexture, 10, item.texture_b);
  } else if (mode == 2) {
    if (core::AccessMeasureDataSet(core::kMeasureDataRead, i) != 0) return false;
    auto r = std::make_unique<core::measure_codec::MeasureSetRecord>();
    core::measure_codec::Unpack(core::MeasureDataSetRecordBuffer, *r);
    platform::text::CopyToField(r->id, item.name);
    item.a = item.b = Widen(r->spectra);
    ToRecordOrder(r->texture, item.texture_a);
    ToRecordOrder(r->texture, item.texture_b);
  } else if (mode == 3) {
    if (core::AccessMeasureDataFile(core::kMeasureDataRead, i) != 0) return false;
    core::measure_codec::MeasureFormulationSummary r;
    core::measure_codec::Unpack(core::MeasureDataRecordBuffer, r);
    platform::text::CopyToField(r.headers[0], item.name);
    item.a = Widen(r.target);
    item.b = Widen(r.trial);
    ToRecordOrder(r.target_texture, item.texture_a);
    ToRecordOrder(r.trial_texture, item.texture_b);
  } else if (mode == 4 || mode == 5) {
    // The current work's steps or candidates: their colour, the work's texture against theirs.
    const core::WorkRecord& w = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];
    if (mode == 4) {
      if (i < 0 || i >= core::kHistorySteps) return false;
      item.a = item.b = core::HistoryTable[i].TrialSpectra;
      ToRecordOrder(core::HistoryTable[i].TextureValues, item.texture_b);
    } else {
      if (i < 0 || i >= core::kOutputCount) return false;
      item.a = item.b = core::OutputTable[i].PredictedSpectra;
      ToRecordOrder(core::OutputTable[i].TextureValues, item.texture_b);
    }
    ToRecordOrder(w.TextureValues, item.texture_a);
  } else {
    return false;
  }
  // A header text that fills all 64 bytes arrives without a terminator, so the last byte is given
  // up for one.
  item.name[63] = '\0';
  return true;
}

// The entry number n and the source index differ once items are unselected or skipped: with only
// items 2 and 5 selected, entries 0 and 1 keep sources 2 and 5, and the difference view labels
// them 3 and 6. Whiteness and tint are computed for the second sample only. item.name must be at
// least as long as p.name, since the copy takes p.name's size.
void PutEntry(int n, int source, const ScatterItem& item, ScatterColourBasis basis) {
  core::ScatterPoint& p = core::ScatterPoints[static_cast<std::size_t>(n)];
  core::ScatterEntrySource[static_cast<std::size_t>(n)] = static_cast<std::uint16_t>(source);
  std::memcpy(p.name, item.name, sizeof p.name);
  ComputeScatterColourSet(item.a, item.texture_a, p.a, nullptr, basis);
  ComputeScatterColourSet(item.b, item.texture_b, p.b, &p, basis);
}

}  // namespace

// The record is cleared before the checks, so an early return leaves no target behind and
// LoadScatterItems appends none.
void SetScatterTargetFromCurrentWork() {
  core::ScatterTarget = core::ScatterTargetRecord{};
  if (core::CurrentWork < 0 || core::CurrentWork >= core::kWorkCount) return;
  const core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  if (w.TargetSpectra[0][0] == 0.0) return;  // no measured target
  core::ScatterTarget.number = 1;
  // Both samples start as the target; the second is replaced below when the current history step
  // has a trial measurement, so the point plotted is the trial if there is one. The texture array
  // follows suit, places 0 to 9 for the first sample and 10 to 19 for the second.
  core::ScatterTarget.spectra[0] = core::ScatterTarget.spectra[1] = w.TargetSpectra;
  std::copy_n(w.TextureValues, 10, core::ScatterTarget.texture);
  std::copy_n(w.TextureValues, 10, core::ScatterTarget.texture + 10);
  const int step = core::CurrentHistoryStep;
  if (step >= 0 && step < core::kHistorySteps && core::HistoryTable[step].TrialSpectra[0][0] != 0.0) {
    core::ScatterTarget.spectra[1] = core::HistoryTable[step].TrialSpectra;
    std::copy_n(core::HistoryTable[step].TextureValues, 10, core::ScatterTarget.texture + 10);
  }
}

ScatterLoadResult LoadScatterHits() { return LoadScatterItems(true); }

// Takes the selected items, or the whole source when nothing is selected, and reports failed reads
// and a refusal in the result. second_textures, if given, grows in step with the source entries,
// so index e means the same item in both; it is not emptied here and has to arrive empty.
ScatterLoadResult LoadScatterItems(bool with_target, ScatterColourBasis basis,
                                   std::vector<core::TextureValues>* second_textures) {
  ScatterLoadResult result;
  // Cleared before the limit check: a refused load leaves no entries, not those of the last load.
  ClearScatterPoints();
  const int mode = core::PaletteMode;
  const int count = SourceCount(mode);
  result.source_count = count;
  // The limit counts the items taken: a few selected of a larger source fit.
  int selected = 0;
  for (int i = 0; i < count; ++i) selected += SourceSelected(mode, i) ? 1 : 0;
  const bool some_selected = selected > 0;
  if (auto refusal = ScatterLimitMessage(some_selected ? selected : count)) {
    result.refusal = refusal;
    return result;
  }
  // One buffer serves the whole loop. It is reset after an entry is stored, so the target at the
  // end starts without a name and no field of one item shows up in the next.
  auto item = std::make_unique<ScatterItem>();
  int n = 0;
  for (int i = 0; i < count; ++i) {
    if (some_selected && !SourceSelected(mode, i)) continue;
    // The record access has reported a failed read in its own box; its buffers then still
    // hold the item before, which would be plotted a second time under this item's name and
    // number, so the item is left out instead.
    if (!ReadSourceItem(mode, i, *item)) {
      ++result.skipped;
      continue;
    }
    PutEntry(n++, i, *item, basis);
    if (second_textures != nullptr) {
      core::TextureValues& t = second_textures->emplace_back();
      // Turns the record order back into the in-memory order that kTextureSg15 and its like index.
      for (int k = 0; k < 10; ++k) t[k] = item->texture_b[core::kTextureStoredPosition[k]];
    }
    *item = ScatterItem{};
  }
  // The target comes last; a table filled by the source has no room for it.
  if (with_target && core::ScatterTarget.number == 1 && n < kScatterCapacity) {
    item->a = core::ScatterTarget.spectra[0];
    item->b = core::ScatterTarget.spectra[1];
    float in_memory[10];
    std::copy_n(core::ScatterTarget.texture, 10, in_memory);
    ToRecordOrder(in_memory, item->texture_a);
    std::copy_n(core::ScatterTarget.texture + 10, 10, in_memory);
    ToRecordOrder(in_memory, item->texture_b);
    // Its source number is one past the last source index, so it cannot be taken for an item of
    // the source.
    PutEntry(n++, count, *item, basis);
    core::ScatterTargetAppended = true;
  }
  core::ScatterDataCount = core::ScatterEntryCount = n;
  return result;
}

// Relies on the last painting having replaced the projected centres by corner and width. With a
// single geometry there is one point per entry, so the plot position returned is the entry number;
// with all of them several positions share an entry, and the entry is looked up. A miss gives -1.
int HitScatterEntry(int x, int y, bool all_geometries) {
  int hit = -1;
  const int n = std::min<int>(core::ScatterPlot.count, static_cast<int>(core::ScatterPlot.size.size()));
  for (int p = 0; p < n; ++p) {
    const auto i = static_cast<std::size_t>(p);
    const float w = core::ScatterPlot.size[i];
    // A hidden point (out of range, invalid whiteness) is not there to be picked.
    if (w <= 0) continue;
    const int left = static_cast<int>(core::ScatterPlot.x[i]);
    const int right = static_cast<int>(w + core::ScatterPlot.x[i]);
    const int top = static_cast<int>(core::ScatterPlot.y[i]);
    // A chip is taken as three times as high as wide: width 8 at x = 100, y = 50 answers to
    // 100..108 across and 50..74 down. Where chips overlap, the later plot position wins.
    const int bottom = static_cast<int>(3.0f * w + core::ScatterPlot.y[i]);
    if (left <= x && x <= right && top <= y && y <= bottom) hit = all_geometries ? core::ScatterPlot.entry[i] : p;
  }
  return hit;
}

// A chip is 2 * half_width * r wide and 6 * r high, centred on px, py. Callers work out the bottom
// as top + 6 * r and have to apply the same minimum of 1 to r, which also divides the blend below.
ChipBox PaintScatterChip(gfx::Canvas& dc, float px, float py, int r, const int colours[5][3], float half_width) {
  r = std::max(r, 1);
  ChipBox box;
  box.left = static_cast<int>(px - half_width * static_cast<float>(r));
  box.right = static_cast<int>(px + half_width * static_cast<float>(r));
  box.top = static_cast<int>(py - 3.0f * static_cast<float>(r));
  // The pairs join up: a band starts with the colour the one before it fades towards, giving the
  // run 2, 1, 0, 1, 2, 3, 4 from top to bottom.
  static constexpr int kBands[6][2] = {{2, 1}, {1, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 4}};
  for (int band = 0; band < 6; ++band) {
    const int* first = colours[kBands[band][0]];
    const int* second = colours[kBands[band][1]];
    for (int j = 0; j < r; ++j) {
      int c[3];
      // With r = 4, going from 100 to 200, the rows are 100, 125, 150 and 175; the full 200 comes
      // with the next band's first row.
      for (int k = 0; k < 3; ++k) c[k] = (first[k] * (r - j) + second[k] * j) / r;
      dc.FillSolidRect(gfx::Rect{box.left, box.top + band * r + j, box.right, box.top + band * r + j + 1},
                       gfx::RGB(c[0], c[1], c[2]));
    }
  }
  return box;
}

namespace {

using scatter::kFill;
using scatter::kGrid;
using scatter::kStats;
using scatter::kText;
using scatter::Projector;

// The value range covered by 2000 graph units at zoom 0 to 9; a smaller range spreads the points
// further apart.
constexpr double kAxisRange[10] = {200, 150, 125, 100, 80, 66.7, 50, 33.3, 25, 20};

double AxisRange(int zoom) { return kAxisRange[std::clamp(zoom, 0, 9)]; }

// x carries b*, y a* and z L*: s is the value range over 2000 graph units, o the value at graph
// position 0.
struct LabAxes {
  double sx, sy, sz, ox, oy, oz;
};

LabAxes CurrentAxes() {
  LabAxes a;
  a.sx = AxisRange(core::ScatterZoomX);
  a.sy = AxisRange(core::ScatterZoomY);
  a.sz = AxisRange(core::ScatterZoomZ);
  // A zoom change keeps the b* value at the centre of its axis, but the a* and L* values at the
  // upper end, because oy + sy and oz + sz come to 200 minus a tenth of the offset. With
  // ScatterOffsetZ = 1000 the L* axis runs from 0 to 100 at range 100 and from 50 to 100 at range
  // 50.
  a.ox = core::ScatterOffsetX * 0.1;
  a.oy = ((2000 - 10 * a.sy) - core::ScatterOffsetY) * 0.1;
  a.oz = ((2000 - 10 * a.sz) - core::ScatterOffsetZ) * 0.1;
  return a;
}

}  // namespace

void DrawLabScatter(gfx::Canvas& dc, gfx::Size size) {
  namespace text = platform::text;
  const int bg = std::clamp(core::ScatterBackground, 0, 2);
  const gfx::Rect rect{0, 0, size.cx, size.cy};
  // Returns before the fill, so with nothing loaded the canvas keeps what it showed.
  if (core::ScatterDataCount == 0) return;
  dc.FillSolidRect(rect, kFill[bg]);
  dc.SetBkMode(gfx::TRANSPARENT);
  const gfx::Font small = gfx::Font::Create(12, 0, 0, 0, 400, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
  const gfx::Font title = gfx::Font::Create(18, 0, 0, 0, 400, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
  dc.SelectFont(small);
  const Projector pr{rect};
  const int m = scatter::ColourStartGeometry();

  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, kGrid[bg]});
  for (int v = -2000; v < 2000; v += 100) {
    pr.Line(dc, v, -2000, 0, v, 2000, 0);
    pr.Line(dc, v, 0, 0, v, 0, 2000);
    pr.Line(dc, -2000, v, 0, 2000, v, 0);
    pr.Line(dc, 0, v, 0, 0, v, 2000);
  }
  for (int v = 0; v < 2000; v += 100) {
    pr.Line(dc, 0, -2000, v, 0, 2000, v);
    pr.Line(dc, -2000, 0, v, 2000, 0, v);
  }
  // The loops above stop at 1900, so the far edges need lines of their own.
  pr.Line(dc, -2000, -2000, 0, -2000, 2000, 0);
  pr.Line(dc, -2000, 2000, 0, 2000, 2000, 0);
  pr.Line(dc, 2000, 2000, 0, 2000, -2000, 0);
  pr.Line(dc, 2000, -2000, 0, -2000, -2000, 0);
  pr.Line(dc, -2000, 0, 0, -2000, 0, 2000);
  pr.Line(dc, -2000, 0, 2000, 2000, 0, 2000);
  pr.Line(dc, 2000, 0, 2000, 2000, 0, 0);
  pr.Line(dc, 0, -2000, 0, 0, -2000, 2000);
  pr.Line(dc, 0, -2000, 2000, 0, 2000, 2000);
  pr.Line(dc, 0, 2000, 2000, 0, 2000, 0);
  pr.Line(dc, 2150, 0, 0, 2300, 0, 0);
  pr.Line(dc, 2300, 0, 0, 2250, 15, 0);
  pr.Line(dc, 2300, 0, 0, 2250, -15, 0);
  pr.Line(dc, 0, 2150, 0, 0, 2300, 0);
  pr.Line(dc, 0, 2300, 0, 15, 2250, 0);
  pr.Line(dc, 0, 2300, 0, -15, 2250, 0);
  pr.Line(dc, 0, 0, 2050, 0, 0, 2200);
  pr.Line(dc, 0, 0, 2200, 15, 0, 2150);
  pr.Line(dc, 0, 0, 2200, -15, 0, 2150);
  dc.SetTextColor(kText[bg]);
  pr.Text(dc, 0, 0, 2280, "L*");
  pr.Text(dc, 0, 2390, 0, "a*");
  pr.Text(dc, 2330, 0, 0, "b*");
  const LabAxes ax = CurrentAxes();
  if (core::ScatterScaleLabels == 1) {
    // Labels stand 200 units apart, a tenth of the range each: at range 80 and origin 0, i = 5
    // prints 40.0 at 1000, where the plotting below puts a b* of 40.
    for (int i = -10; i <= 10; ++i) pr.Text(dc, i * 200, 2100, 0, text::Format("%5.1f", i * ax.sx / 10 + ax.ox));
    for (int i = -10; i <= 10; ++i) pr.Text(dc, 2030, i * 200, 0, text::Format("%5.1f", i * ax.sy / 10 + ax.oy));
    for (int i = 0; i <= 10; ++i) pr.Text(dc, -150, 2100, i * 200, text::Format("%5.1f", i * ax.sz / 10 + ax.oz));
  }

  // Plotted points.
  const bool all = scatter::PlotScatterPoints(
      pr,
      [&](const core::ScatterPoint& p, int g, double& x, double& y, double& z) {
        // The axes take the values in the order b*, a*, L*, while lab is stored L*, a*, b*. With
        // range 80 and origin 0, b* = 20 lands at 500; a value under the origin comes out
        // negative.
        x = (p.b.lab[g][2] - ax.ox) * 2000 / ax.sx;
        y = (p.b.lab[g][1] - ax.oy) * 2000 / ax.sy;
        z = (p.b.lab[g][0] - ax.oz) * 2000 / ax.sz;
      },
      [](double x, double y, double z) { return x < -2000 || x > 2000 || y < -2000 || y > 2000 || z < 0 || z > 2000; });
  // Must precede the chips: PaintPlottedChip replaces the centres that the chains join, and chips
  // painted later cover the lines.
  if (all) scatter::DrawScatterChains(dc);
  // Chips, far to near, with the statistics of those drawn.
  const core::ScatterPlotRecord& plot = core::ScatterPlot;
  double sum[3] = {0, 0, 0}, lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  int drawn = 0;
  for (int n = 0; n < plot.count; ++n) {
    const auto q = static_cast<std::size_t>(plot.order[static_cast<std::size_t>(n)]);
    const int e = plot.entry[q], g = plot.angle[q];
    const core::ScatterPoint& p = core::ScatterPoints[static_cast<std::size_t>(e)];
    if (p.out_of_range == 1) continue;
    for (int c = 0; c < 3; ++c) {
      const double v = p.b.lab[g][c];
      sum[c] += v;
      // The first point drawn sets both limits; comparing with the initial 0 would report a
      // minimum of 0 for values all above it.
      if (drawn == 0 || v < lo[c]) lo[c] = v;
      if (drawn == 0 || v > hi[c]) hi[c] = v;
    }
    ++drawn;
    scatter::PaintPlottedChip(dc, n, m);
  }
  core::ScatterPlot.drawn = drawn;
  dc.SelectFont(title);
  dc.SetTextColor(scatter::kTitle[bg]);
  dc.TextOut(950, 15, "L*-a*-b* Graph");
  dc.SelectFont(small);
  dc.SetTextColor(kStats[bg]);
  dc.TextOut(40, 20, text::Format("Graph Type:L*-a*-b*    Number of Plots:%d", drawn));
  const char* names[3] = {"L*", "a*", "b*"};
  for (int c = 0; c < 3; ++c) {
    const double mean = drawn > 0 ? sum[c] / drawn : 0.0;
    dc.TextOut(40, 32 + 12 * c, text::Format("%s   Mean:%6.1f min:%6.1f max:%6.1f", names[c], mean, lo[c], hi[c]));
  }
}

// Run this before LoadScatterDifferences, which subtracts these values and may fill in the texture
// part.
void SetReferenceFromCurrentWork() {
  core::ScatterReference = core::ScatterReferenceRecord{};
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const auto& work = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];
  core::ColourTriple labs[10] = {};
  for (int g = 0; g < geometries; ++g) {
    core::ColourTriple xyz{}, lab{}, lch{};
    core::SpectrumToXYZ(work.TargetSpectra[static_cast<std::size_t>(g)], xyz, 99, 99);
    core::XYZToLab(xyz, lab, 99, 99);
    core::LabToLCh(lab, lch);
    labs[g] = lab;
    double* r = core::ScatterReference.colour[g];
    // The order L*, a*, b*, chroma, hue has to match own[] in LoadScatterDifferences.
    r[0] = lab[0], r[1] = lab[1], r[2] = lab[2], r[3] = lch[1], r[4] = lch[2];
  }
  for (int k = 0; k < 10; ++k) core::ScatterReference.texture[k] = work.TextureValues[k];
  core::ScatterReference.texture[10] = static_cast<float>(core::FlopIndex(labs, 0));
}

ScatterLoadResult LoadScatterDifferences() {
  std::vector<core::TextureValues> textures;
  // No target entry is added here: the reference is the origin that the differences are measured
  // from.
  ScatterLoadResult result = LoadScatterItems(false, ScatterColourBasis::kReference, &textures);
  core::ScatterDifferences.assign(kScatterCapacity, core::ScatterDifference{});
  // The view counts the items of its source, whichever of them it shows.
  core::ScatterDataCount = result.source_count;
  if (result.refusal) return result;
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int n = std::min<int>(core::ScatterEntryCount, static_cast<int>(textures.size()));
  float* ref = core::ScatterReference.texture;
  // Zero in all three first-angle values marks a target without texture. The middle is written
  // into the shared reference, so a non-zero one survives a second load;
  // SetReferenceFromCurrentWork has to run again to have it worked out anew.
  if (ref[core::kTextureSg15] == 0 && ref[core::kTextureSa15] == 0 && ref[core::kTextureSi15] == 0 && n > 0) {
    // A target without texture values: the texture graphs centre on the middle of the points.
    for (int k = 0; k < 10; ++k) {
      float lo = textures[0][k], hi = lo;
      for (int e = 1; e < n; ++e) {
        lo = std::min(lo, textures[static_cast<std::size_t>(e)][k]);
        hi = std::max(hi, textures[static_cast<std::size_t>(e)][k]);
      }
      // The middle of the extremes, not the mean: 2, 3 and 7 give 4.5 and differences of -2.5,
      // -1.5 and 2.5.
      ref[k] = (lo + hi) / 2;
    }
  }
  for (int e = 0; e < n; ++e) {
    const core::ScatterPoint& p = core::ScatterPoints[static_cast<std::size_t>(e)];
    core::ScatterDifference& d = core::ScatterDifferences[static_cast<std::size_t>(e)];
    for (int g = 0; g < geometries; ++g) {
      const float own[5] = {p.b.lab[g][0], p.b.lab[g][1], p.b.lab[g][2], p.b.chroma[g], p.b.hue[g]};
      for (int k = 0; k < 5; ++k) d.colour[g][k] = own[k] - core::ScatterReference.colour[g][k];
    }
    for (int k = 0; k < 10; ++k) d.texture[k] = textures[static_cast<std::size_t>(e)][k] - ref[k];
    // Place 10 is left alone by the centring above, so the flop difference is taken against the
    // target's own flop index in either case.
    d.flop = p.b.flop - ref[10];
  }
  return result;
}

namespace {

// A base is the value at the centre of an axis, a step the change per tick of 200 graph units.
struct DifferenceAxes {
  const char *x, *y, *z;  // names; z null for a flat graph
  double x_base, y_base, z_base, x_step, y_step, z_step;
};

// The cases have to agree with DifferencePoint. A step of 1 goes with its factor 200 and a step of
// 2 with its factor 100, since a tick is 200 units in both. An unlisted type falls to the three
// colour axes in both functions.
DifferenceAxes AxesOf(int type, int g) {
  const double* r = core::ScatterReference.colour[std::clamp(g, 0, 9)];
  const float* t = core::ScatterReference.texture;
  switch (type) {
    case 1:
      return {"DG ", "DSg ", "DFlp", t[core::kTextureG], t[core::kTextureSg15], t[10], 1, 1, 1};
    // Names, ticks and plotted differences agree: the flop across, L* up.
    case 2:
      return {"DFlp", "DL* ", nullptr, t[10], r[0], 0, 1, 2, 2};
    case 3:
      return {"DG ", "DSg ", nullptr, t[core::kTextureG], t[core::kTextureSg15], 0, 1, 1, 1};
    case 4:
      return {"Db* ", "Da* ", nullptr, r[2], r[1], 0, 2, 2, 2};
    case 5:  // Si across, Sa up, G in depth
      return {"DSi ", "DSa ", "DG ", t[core::kTextureSi15], t[core::kTextureSa15], t[core::kTextureG], 1, 1, 1};
    default:
      return {"Db* ", "Da* ", "DL* ", r[2], r[1], r[0], 2, 2, 2};
  }
}

// Zero difference lies at 1000, the centre. With factor 100 a b* difference of 3 lands at 1300,
// midway between the ticks at 1200 and 1400, labelled base + 2 and base + 4. Flat graphs put z at
// 1000, on the central plane.
void DifferencePoint(int type, const core::ScatterDifference& d, int g, double& x, double& y, double& z) {
  const double* c = d.colour[std::clamp(g, 0, 9)];
  switch (type) {
    case 1:
      x = d.texture[core::kTextureG] * 200 + 1000, y = d.texture[core::kTextureSg15] * 200 + 1000,
      z = d.flop * 200 + 1000;
      return;
    case 2:
      x = d.flop * 200 + 1000, y = c[0] * 100 + 1000, z = 1000;
      return;
    case 3:
      x = d.texture[core::kTextureG] * 200 + 1000, y = d.texture[core::kTextureSg15] * 200 + 1000, z = 1000;
      return;
    case 5:
      x = d.texture[core::kTextureSi15] * 200 + 1000, y = d.texture[core::kTextureSa15] * 200 + 1000,
      z = d.texture[core::kTextureG] * 200 + 1000;
      return;
    case 4:
      x = c[2] * 100 + 1000, y = c[1] * 100 + 1000, z = 1000;
      return;
    default:
      x = c[2] * 100 + 1000, y = c[1] * 100 + 1000, z = c[0] * 100 + 1000;
      return;
  }
}

}  // namespace

void DrawDifferenceScatter(gfx::Canvas& dc, gfx::Size size) {
  namespace text = platform::text;
  const int bg = std::clamp(core::ScatterBackground, 0, 2);
  static constexpr gfx::Color kTicks[3] = {gfx::RGB(150, 150, 150), gfx::RGB(220, 220, 220), gfx::RGB(30, 30, 30)};
  const gfx::Rect rect{0, 0, size.cx, size.cy};
  dc.FillSolidRect(rect, kFill[bg]);
  dc.SetBkMode(gfx::TRANSPARENT);
  // A magnified, turned or moved graph reaches past the picture: it stays inside it.
  dc.IntersectClipRect(rect);
  Projector pr{rect, 3600, 2300};
  const int type = core::ScatterGraphType;
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  // This view plots a single geometry; the index that means all of them in PlotScatterPoints is
  // brought down to the last one here.
  const int g = std::clamp(core::ScatterAngleIndex, 0, std::max(0, geometries - 1));
  const DifferenceAxes axes = AxesOf(type, g);

  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, kGrid[bg]});
  for (int v = 0; v < 2000; v += 100) {
    pr.Line(dc, v, 0, 1000, v, 2000, 1000);
    pr.Line(dc, 0, v, 1000, 2000, v, 1000);
    pr.Line(dc, v, 1000, 0, v, 1000, 2000);
    pr.Line(dc, 0, 1000, v, 2000, 1000, v);
    pr.Line(dc, 1000, v, 0, 1000, v, 2000);
    pr.Line(dc, 1000, 0, v, 1000, 2000, v);
  }
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(150, 150, 150)});
  // The grid stops a line short of 2000: each central plane is closed by its own border.
  static constexpr int kCorners[5][2] = {{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}, {0, 0}};
  for (int c = 0; c < 4; ++c) {
    const int* a = kCorners[c];
    const int* b = kCorners[c + 1];
    pr.Line(dc, a[0], a[1], 1000, b[0], b[1], 1000);
    pr.Line(dc, a[0], 1000, a[1], b[0], 1000, b[1]);
    pr.Line(dc, 1000, a[0], a[1], 1000, b[0], b[1]);
  }
  pr.Line(dc, 0, 1000, 1000, 2000, 1000, 1000);
  pr.Line(dc, 1000, 0, 1000, 1000, 2000, 1000);
  pr.Line(dc, 1000, 1000, 0, 1000, 1000, 2000);
  pr.Line(dc, 2050, 1000, 1000, 2150, 1000, 1000);
  pr.Line(dc, 2150, 1000, 1000, 2100, 1020, 1000);
  pr.Line(dc, 2150, 1000, 1000, 2100, 980, 1000);
  pr.Line(dc, 1000, 2050, 1000, 1000, 2150, 1000);
  pr.Line(dc, 1000, 2150, 1000, 1020, 2100, 1000);
  pr.Line(dc, 1000, 2150, 1000, 980, 2100, 1000);
  pr.Line(dc, 1000, 1000, 2050, 1000, 1000, 2150);
  pr.Line(dc, 1000, 1000, 2150, 1014, 986, 2100);
  pr.Line(dc, 1000, 1000, 2150, 986, 1014, 2100);
  const gfx::Font names = gfx::Font::Create(18, 0, 0, 0, 400, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
  const gfx::Font ticks = gfx::Font::Create(12, 0, 0, 0, 400, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
  const gfx::Font numbers =
      gfx::Font::Create(10, 0, 0, 0, 400, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
  // dx and dy are pixels added after the projection, so the shift stays the same however the graph
  // is turned or magnified.
  auto label = [&](double x, double y, double z, int dx, int dy, const std::string& s) {
    double u, v;
    gfx::Point p;
    if (pr.Map(x, y, z, u, v) && graphs::ToPixel(u, v, p)) dc.TextOut(p.x + dx, p.y + dy, s);
  };
  dc.SelectFont(names);
  dc.SetTextColor(kText[bg]);
  label(1000, 2200, 1000, -50, -10, axes.y);
  label(2200, 1000, 1000, -50, -10, axes.x);
  if (axes.z != nullptr) label(1000, 1000, 2200, -50, 30, axes.z);
  dc.SelectFont(ticks);
  dc.SetTextColor(kTicks[bg]);
  for (int k = -5; k <= 5; ++k) {
    // The axes cross at the centre, where their base values would be printed over each other.
    if (k == 0) continue;
    label(1000, 1000 + 200 * k, 1000, -50, -10, text::Format("%4.1f", axes.y_base + k * axes.y_step));
    label(1000 + 200 * k, 1000, 1000, -50, -10, text::Format("%4.1f", axes.x_base + k * axes.x_step));
    if (axes.z != nullptr)
      label(1000, 1000, 1000 + 200 * k, -50, 0, text::Format("%4.1f", axes.z_base + k * axes.z_step));
  }

  core::ScatterPlotRecord& plot = core::ScatterPlot;
  const std::size_t room = static_cast<std::size_t>(kScatterCapacity);
  // Two kinds of index are used: x, y and box go by entry, while depth and order go by drawing
  // position and are sorted.
  plot.depth.assign(room, 0);
  plot.order.assign(room, 0);
  plot.x.assign(room, 0);
  plot.y.assign(room, 0);
  plot.box.assign(room, {0, 0, 0, 0});
  double vx, vy, vz;
  graphs::GetViewerPosition(vx, vy, vz);
  int n = 0;
  for (int e = 0; e < core::ScatterEntryCount; ++e) {
    core::ScatterPoint& p = core::ScatterPoints[static_cast<std::size_t>(e)];
    double x, y, z;
    DifferencePoint(type, core::ScatterDifferences[static_cast<std::size_t>(e)], g, x, y, z);
    double u = 0, v = 0;
    pr.Map(x, y, z, u, v);
    const auto i = static_cast<std::size_t>(e);
    // Kept to whole pixels in the 16-bit range: 812.7 becomes 812, and a point far outside ends at
    // the limit instead of overflowing the cast.
    plot.x[i] = static_cast<float>(static_cast<std::int16_t>(std::clamp(u, -32768.0, 32767.0)));
    plot.y[i] = static_cast<float>(static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0)));
    plot.depth[static_cast<std::size_t>(n)] =
        static_cast<float>(std::sqrt((x - vx) * (x - vx) + (y - vy) * (y - vy) + (z - vz) * (z - vz)) / 100.0);
    plot.order[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(e);
    p.out_of_range = 0;
    // The cube reaches 1000 units from the centre, so "In Range" leaves out differences over 5 on
    // the axes with factor 200 and over 10 on those with factor 100.
    if (core::ScatterInRangeOnly == 1)
      p.out_of_range = (x < 0 || x > 2000 || y < 0 || y > 2000 || z < 0 || z > 2000) ? 1 : 0;
    ++n;
  }
  plot.count = n;
  OrderByDepth(std::span<float>(plot.depth.data(), static_cast<std::size_t>(n)),
               std::span<std::int16_t>(plot.order.data(), static_cast<std::size_t>(n)));
  // The 0.5 here and the 0.5 at r make the unit half of what PlotScatterPoints gives for the same
  // depth; half_width 2 makes the chip 4 * r wide and 6 * r high.
  const float s = static_cast<float>(core::ScatterPointSize * core::View3DState.viewerDistance / 5000.0 *
                                     core::View3DState.scaleX * 0.5);
  const int model = core::CurrentInstrumentModel;
  // The model is checked against the table size before it indexes the table. When its first table
  // value is 1 and there are more than 5 geometries, the chip's colours start at the second
  // geometry.
  const int o =
      (geometries > 5 && model >= 0 && model < core::kFlopAngleModels && core::FlopAngleIndexTable[model][0] == 1) ? 1
                                                                                                                   : 0;
  dc.SelectFont(numbers);
  for (int k = 0; k < n; ++k) {
    const int e = plot.order[static_cast<std::size_t>(k)];
    const auto i = static_cast<std::size_t>(e);
    const core::ScatterPoint& p = core::ScatterPoints[i];
    if (p.out_of_range == 1) continue;
    const float depth = plot.depth[static_cast<std::size_t>(k)];
    const int r = std::max(1, depth > 0 ? static_cast<int>(s * 0.5f * std::sqrt(1.0f / depth)) : 1);
    int colours[5][3];
    for (int c = 0; c < 5; ++c)
      for (int j = 0; j < 3; ++j) colours[c][j] = p.b.rgb[std::min(o + c, 9)][j];
    const ChipBox b = PaintScatterChip(dc, plot.x[i], plot.y[i], r, colours, 2.0f);
    // Stored as left, right, top, bottom, the order HitScatterBox reads, with one pixel of margin
    // at the sides.
    plot.box[i] = {static_cast<float>(b.left - 1), static_cast<float>(b.right + 1), static_cast<float>(b.top),
                   static_cast<float>(b.top + 6 * r)};
    auto frame = [&](gfx::Color colour) {
      dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, colour});
      dc.MoveTo(b.left, b.top + 1);
      dc.LineTo(b.left, b.top + 6 * r - 1);
      dc.LineTo(b.right, b.top + 6 * r - 1);
      dc.LineTo(b.right, b.top + 1);
      dc.LineTo(b.left, b.top + 1);
    };
    if (core::ScatterOutline == 1) frame(gfx::RGB(30, 150, 30));
    if (core::ScatterScaleLabels == 1) {
      dc.SetTextColor(kStats[bg]);
      // Shows the one-based number in the source, which stays the same when a selection thins out
      // the entries.
      dc.TextOut((b.left + b.right) / 2 - 15, (b.top + 1 + b.top + 6 * r - 1) / 2 + 10,
                 text::Format("%d", core::ScatterEntrySource[i] + 1));
    }
    if (e == core::ScatterSelectedEntry) frame(gfx::RGB(0, 255, 255));
    // The selection goes by entry number, the mark by source index. When both fall on one chip the
    // mark's frame covers the selection's, being drawn later in the same place.
    if (core::ScatterMarkedEntry >= 0 && core::ScatterEntrySource[i] == core::ScatterMarkedEntry)
      frame(gfx::RGB(255, 100, 100));
  }
}

// Reads the boxes of the last DrawDifferenceScatter and gives an entry number, or -1 for a miss.
// Both edges count as inside, and where chips overlap the entry with the highest number wins.
int HitScatterBox(int x, int y) {
  int hit = -1;
  const int n = std::min<int>(core::ScatterEntryCount, static_cast<int>(core::ScatterPlot.box.size()));
  for (int e = 0; e < n; ++e) {
    const auto& b = core::ScatterPlot.box[static_cast<std::size_t>(e)];
    if (b[0] <= x && x <= b[1] && b[2] <= y && y <= b[3]) hit = e;
  }
  return hit;
}

}  // namespace gui::database
