/*
 * Draws two of the chart's three views straight onto a window from the shared item tables, pop-up
 * slots and chart state. The ladder turns magnification and scroll position into a value range,
 * filters colorants by hue and leaves the pixel box of a drawn left end in its item, where the
 * dialog's click handler looks for it. The compare list takes its colours from slots filled when a
 * pop-up was opened and reads the texts again from the source's own records. Both work in logical
 * units with y upwards, and click testing repeats that mapping by hand.
 */
#include "gui/colourtools/characteristic_views.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "core/colour/cielab.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/measure_data_files.h"
#include "core/data/records/measure_record_codec.h"
#include "core/data/records/primary_buffers.h"
#include "core/data/records/primary_reference_file.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/state/characteristic_state.h"
#include "core/data/state/database_set.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_types.h"
#include "gui/colourtools/characteristic_detail.h"
#include "gui/colourtools/characteristics_dialog.h"
#include "gui/graphs/flake_painters.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/gdi.h"
#include "platform/text/text.h"

namespace gui::colourtools {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

constexpr gfx::Color kBackgrounds[3] = {gfx::RGB(0, 0, 0), gfx::RGB(80, 80, 80), gfx::RGB(255, 255, 255)};
// Clamped because the state's number is used as an index: below 0 gives black and above 2 gives
// white.
gfx::Color Background() { return kBackgrounds[std::clamp(core::CharactorState.background, 0, 2)]; }

// The height is in logical units, so text made for a mapped canvas grows and shrinks with the
// chart.
gfx::Font GothicOf(int height) {
  return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

// Slice i of the 500 in the ladder's middle, built as lightness, chroma and hue and then converted
// for the screen. The hue strip follows the visible scale: slice 250 of a 90 to 270 scale has hue
// 180. The other two ignore the scale and run from 0 towards chroma 40 or lightness 60 at any
// magnification.
gfx::Color LadderStripColour(int axis, int i, const LadderScale& scale) {
  core::ColourTriple lch{60, 35, 0};
  const double t = i / 500.0;
  if (axis == 0) lch[2] = scale.low + t * scale.span;
  if (axis == 1) lch = {60, t * 40, 210};
  if (axis == 2) lch = {t * 60, 0, 0};
  core::ColourTriple lab{}, xyz{};
  core::LChToLab(lch, lab);
  core::LabToXYZ(lab, xyz, 2, 1);
  int rgb[3] = {};
  core::XYZToDisplayRGB(xyz, rgb);
  return gfx::RGB(rgb[0] & 0xff, rgb[1] & 0xff, rgb[2] & 0xff);
}

}  // namespace

// scroll_y counts down from the top of the range, so the bottom value falls as it grows. With
// range_y 1500, magnification 2 and scroll_y 375, the hue axis gives low = (1 - (375 + 750) /
// 1500) * 360 = 90 and span = 360 / 2 = 180, the middle half of the circle. Magnification and
// range_y are divisors and must not be 0.
LadderScale CharacteristicLadderScale(int axis, double magnification, int scroll_y, int range_y) {
  static constexpr float kSpans[3] = {360, 130, 160};
  const float A = kSpans[std::clamp(axis, 0, 2)];
  const float m = static_cast<float>(magnification), RY = static_cast<float>(range_y);
  const float low = (1.0f - (static_cast<float>(scroll_y) + RY / m) / RY) * A;
  return {low, A / m};
}

// Tests chroma and hue at geometry 1. The windows overlap, so a colorant at hue 115 shows when
// either the second or the third toggle is on, and the first window wraps round 0 to take 340 to
// 360 as well. hue_on[5] has no say here.
bool LadderShows(int category, const core::CharacteristicItem& left, const int hue_on[6]) {
  const float C = left.main.lab[1][3], h = left.main.lab[1][4];
  if (C < kLadderCategories[std::clamp(category, 0, 3)].achromatic) return true;
  const bool windows[5] = {(h >= 0 && h < 75) || (h >= 340 && h < 360), h >= 70 && h < 120, h >= 110 && h < 240,
                           h >= 220 && h < 300, h >= 280 && h < 350};
  for (int i = 0; i < 5; ++i)
    if (windows[i] && hue_on[i] != 0) return true;
  return false;
}

double LadderValue(int axis, const core::CharacteristicItem& item) {
  if (axis == 1) return item.main.lab[1][3];
  if (axis == 2) return item.main.lab[1][0];
  double h = item.main.lab[1][4];
  if (h > 360) h -= 360;
  return h;
}

// Paints directly on the chart, without an off-screen picture. The whole client is cleared only
// when background_dirty is set; otherwise the bands with the changing numbers are erased and the
// rest is painted over. Code that lets another view draw on the chart must therefore set the flag
// before coming back, as OnLadder does.
void PaintCharacteristicLadder(ui::Window chart) {
  core::CharactorModuleState& st = core::CharactorState;
  core::CharacteristicItemTables& t = core::CharacteristicTable;
  // The boxes of the last paint go first, so an item that is filtered out this time cannot be
  // clicked.
  for (core::CharacteristicItem& item : t.items) std::fill(std::begin(item.hit), std::end(item.hit), 0.0f);
  auto target = chart.GetDC();
  if (!target) return;
  gfx::Canvas& dc = *target;
  const gfx::Rect client = chart.GetClientRect();
  const int w = client.Width(), h = client.Height();
  if (w <= 0 || h <= 0) return;
  const gfx::Color background = Background();
  if (st.background_dirty == 1) {
    dc.FillSolidRect(client, background);
    st.background_dirty = 0;
  }
  // 4000 by 1700 logical units cover the client from its bottom left, and the negative height
  // makes y grow upwards. sx, sy and oy repeat this mapping for the hit boxes, so they must change
  // together with it.
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(4000, 1700);
  dc.SetViewportExt(w, -h);
  dc.SetViewportOrg(0, h);
  const float sx = static_cast<float>(w) / 4000.0f, sy = static_cast<float>(h) / 1700.0f;
  const float oy = static_cast<float>(h);
  // The right numbers' band is erased too: a shorter number must not leave the last digits of
  // a longer one beside it.
  for (const gfx::Rect& r : {gfx::Rect{370, 30, 1000, 1670}, gfx::Rect{3000, 30, 3650, 1670},
                             gfx::Rect{370, 30, 3650, 100}, gfx::Rect{370, 1600, 3650, 1670}})
    dc.FillSolidRect(r, background);
  const LadderScale scale = CharacteristicLadderScale(st.ladder_axis, st.magnification, st.scroll_y, st.range_y);
  const bool grey = st.background == 1, white = st.background == 2;
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(background);
  dc.SelectFont(GothicOf(28));
  dc.SetTextColor(grey ? gfx::RGB(230, 230, 230) : gfx::RGB(130, 130, 130));
  dc.SelectPen({gfx::PS_SOLID, 1, gfx::RGB(150, 150, 150)});
  dc.MoveTo(300, 100);
  dc.LineTo(300, 1600);
  dc.MoveTo(3700, 100);
  dc.LineTo(3700, 1600);
  // Sixteen ticks cut the 1500 units of the axis into fifteenths of the span: an unmagnified hue
  // scale steps by 360 / 15 = 24.
  for (int i = 0; i <= 15; ++i) {
    const int y = 100 * i + 100;
    dc.MoveTo(300, y);
    dc.LineTo(350, y);
    dc.MoveTo(3700, y);
    dc.LineTo(3650, y);
    const std::string number = Format("%4.1f", scale.low + (i / 15.0) * scale.span);
    dc.TextOut(370, y + 10, number);
    dc.TextOut(3540, y + 10, number);
  }
  dc.FillSolidRect(gfx::Rect{1000, 100, 1100, 1600}, gfx::RGB(100, 100, 100));
  dc.FillSolidRect(gfx::Rect{2900, 100, 3000, 1600}, gfx::RGB(100, 100, 100));
  // 500 slices of 3 units fill 100 to 1600, the height that ticks and rungs also use, so on the
  // hue axis a rung's end stands level with its own hue.
  for (int i = 0; i < 500; ++i)
    dc.FillSolidRect(gfx::Rect{1100, 3 * i + 100, 2900, 3 * i + 103}, LadderStripColour(st.ladder_axis, i, scale));
  dc.SetBkColor(background);  // the fills took it
  dc.SelectPen({gfx::PS_SOLID, 1, gfx::RGB(80, 80, 80)});
  for (int i = 0; i <= 15; ++i) {
    dc.MoveTo(1100, 100 * i + 100);
    dc.LineTo(2900, 100 * i + 100);
  }
  static constexpr const char* kTitles[3][2] = {
      {"       HUE", "HUE       "}, {"    CHRAMA", "CHRAMA    "}, {"BRIGHTNESS", "BRIGHTNESS"}};
  const int axis = std::clamp(st.ladder_axis, 0, 2);
  dc.SelectFont(GothicOf(32));
  dc.SetTextColor(white ? gfx::RGB(30, 50, 30) : gfx::RGB(130, 250, 130));
  dc.TextOut(50, 900, kTitles[axis][0]);
  dc.TextOut(3750, 900, kTitles[axis][1]);
  dc.SetTextColor(white ? gfx::RGB(50, 250, 30) : gfx::RGB(250, 250, 130));
  dc.TextOut(300, 60, "HIGHLIGHT");
  dc.TextOut(300, 1660, "HIGHLIGHT");
  dc.TextOut(3530, 60, "  SHADE");
  dc.TextOut(3530, 1660, "  SHADE");
  // The rungs stay between the two axes (the same logical band on any chart size).
  {
    const gfx::Point a = dc.LPtoDP(gfx::Point{300, 1670}), b = dc.LPtoDP(gfx::Point{3700, 30});
    dc.SelectClipRect(gfx::Rect{a.x, a.y, b.x, b.y});
  }
  dc.SelectFont(GothicOf(24));
  dc.SelectBrush(gfx::Brush::Solid(gfx::RGB(255, 255, 255)));
  const gfx::Color name_colour = white ? gfx::RGB(100, 100, 100) : gfx::RGB(200, 200, 200);
  const gfx::Color focus_colour = gfx::RGB(255, 255, 0);
  const int count = std::min<int>(t.count, static_cast<int>(t.items.size()));
  for (int c = 0; c < 4; ++c) {
    if (st.category_on[c] != 1) continue;
    const LadderCategory& cat = kLadderCategories[c];
    for (int n = 0; n < 100; ++n) {
      // The last colorant of category 1 gives 2400 + 18 * 99 = 4182 and 4184, still below 4200,
      // where the next category begins.
      const int li = cat.first + cat.per_colorant * n, ri = li + 2;
      // Indices rise with n, so once the right item is past the count, so is the rest of the
      // category.
      if (ri >= count) break;
      core::CharacteristicItem& left = t.items[static_cast<std::size_t>(li)];
      const core::CharacteristicItem& right = t.items[static_cast<std::size_t>(ri)];
      // A lightness of exactly 0 at geometry 0 marks an item without data, and a rung needs both
      // ends.
      if (left.main.lab[0][0] == 0.0f || right.main.lab[0][0] == 0.0f) continue;
      if (!LadderShows(c, left, st.hue_on)) continue;
      // The value's share of the span is laid on 1500 units above the bottom at 100. On a scale of
      // 90 to 270, hue 210 gives (210 - 90) * 1500 / 180 + 100 = 1100. Values off the scale land
      // below 100 or above 1600, and the clip rectangle cuts whatever passes 30 or 1670.
      const int yL = static_cast<int>(std::trunc((LadderValue(axis, left) - scale.low) * 1500 / scale.span)) + 100;
      const int yR = static_cast<int>(std::trunc((LadderValue(axis, right) - scale.low) * 1500 / scale.span)) + 100;
      const bool focus = st.focus[0] == c && st.focus[1] == n;
      dc.SelectPen({gfx::PS_SOLID, 3, focus ? focus_colour : gfx::RGB(250, 250, 250)});
      dc.SetTextColor(focus ? focus_colour : name_colour);
      dc.TextOut(800, yL + 15, platform::text::FromField(left.name));
      dc.TextOut(3020, yR + 15, platform::text::FromField(right.name));
      dc.MoveTo(1050, yL);
      dc.LineTo(2950, yR);
      dc.Ellipse(1038, yL - 9, 1062, yL + 9);
      dc.Ellipse(2938, yR - 9, 2962, yR + 9);
      // Only the left circle can be clicked. The box is left, right, top, bottom in pixels; pixel
      // y grows downwards, so the higher logical edge, yL + 9, gives the top.
      left.hit[0] = 1038 * sx;
      left.hit[1] = 1062 * sx;
      left.hit[2] = oy - static_cast<float>(yL + 9) * sy;
      left.hit[3] = oy - static_cast<float>(yL - 9) * sy;
    }
  }
  dc.Flush();
}

namespace {

// The compare list's mapping of 2600 by 2100 logical units, y upwards. Apply hands it to a canvas,
// while X and Y do the same sum for code that has only pixels, so a change to one must be made in
// the other.
struct CompareMapping {
  int w = 0, h = 0, ox = 0, oy = 0;
  void Apply(gfx::Canvas& dc) const {
    dc.SetMapMode(gfx::MM_ANISOTROPIC);
    dc.SetWindowExt(2600, 2100);
    dc.SetViewportExt(w, -h);
    dc.SetViewportOrg(ox, oy);
  }
  int X(int lx) const { return ox + static_cast<int>(std::lround(static_cast<double>(lx) * w / 2600.0)); }
  int Y(int ly) const { return oy - static_cast<int>(std::lround(static_cast<double>(ly) * h / 2100.0)); }
};

// Puts the logical origin 100 units from the left and 100 above the bottom: a chart of 1300 by
// 1050 pixels gets ox = 50 and oy = 1000.
CompareMapping CompareMappingOf(gfx::Size size) {
  return {size.cx, size.cy, size.cx * 100 / 2600, size.cy * 2000 / 2100};
}

// Text positions from the top row down. Primary data uses all fourteen and the other sources the
// first nine, so the row names and the values painted beside them must keep the same order.
constexpr int kRowY[14] = {1460, 1360, 1260, 1160, 1060, 960, 860, 760, 660, 560, 460, 360, 260, 160};
constexpr const char* kPrimaryRows[14] = {
    "Product",        "Maker",         "Group1",     "Group2", "Group3", "IV", "SV", "FF", "Ave. Particle Size",
    "Particle Dist.", "Particle Feel", "Adaptation", "Actual", "Comment"};
constexpr const char* kEntryRows[9] = {"COLOR CODE", "MAKER", "SG", "SI", "SA", "G ", "IV", "SV", "FF"};

// Y of a measured curve over the measuring range's bands, as the colour science reads them.
double YAt(const core::Spectrum31& curve) {
  // The span below is laid over an array of 31 values, so the band count from the settings is held
  // within it.
  const int bands = std::clamp<int>(core::MeasureConditions.InstrumentBandCount, 0, 31);
  core::ColourTriple xyz{};
  core::SpectrumToXYZ(std::span<const double>(curve.data(), static_cast<std::size_t>(bands)), xyz, 99, 99);
  return xyz[1];
}

// The nine values of a database hit or a measured record, as texts.
struct EntryColumn {
  // The defaults are what a failed read leaves on show: empty texts and figures that print as 0.0.
  std::string code, maker;
  float texture[10] = {};
  double iv = 0, sv = 0;
};

// For this source the slot's number is an item index, which the item table turns into a hit. IV
// and SV are Y of the trial spectra at geometries 1 and 3. On false, col is unchanged.
bool ReadDatabaseColumn(const core::DetailPopupSlot& slot, EntryColumn& col) {
  const int item = slot.number;
  const auto& source = core::CharacteristicTable.source;
  const int hit = item >= 0 && item < static_cast<int>(source.size()) ? source[static_cast<std::size_t>(item)] : -1;
  const auto& hits = database::DBHitTable;
  if (hit < 0 || hit >= database::kHitCapacity) return false;
  // The hit is read from its own set; the set the user works in stays selected. A hit that
  // cannot be read leaves its column without values rather than the entry read before.
  const std::int16_t selector = core::DBSetSelector;
  core::DBSetSelector = hits.set_code[hit];
  const int read =
      database::AccessDatabaseRecord(database::kDbRead, database::kPartAll, hits.entry[hit], hits.step[hit]);
  // Put back before the result is tested, so a failed read does not leave the hit's set selected.
  core::DBSetSelector = selector;
  if (read != 0) return false;
  database::LoadedRecords r;
  database::UnpackLoadedRecords(r);
  col.code = platform::text::FromField(r.header.headerText3);
  col.maker = platform::text::FromField(r.header.headerText4);
  std::copy(std::begin(r.comment.targetTexture), std::end(r.comment.targetTexture), col.texture);
  core::AngleSpectra trial{};
  for (std::size_t g = 0; g < 10; ++g)
    for (std::size_t b = 0; b < 31; ++b) trial[g][b] = r.step.trialSpectra[g][b];
  col.iv = YAt(trial[1]);
  col.sv = YAt(trial[3]);
  return true;
}

// Code, maker and texture come from the record, but IV and SV are worked out from the slot's
// spectra_b, which FillSlot took from the same record's trial spectra.
bool ReadMeasuredColumn(int record, const core::DetailPopupSlot& slot, EntryColumn& col) {
  if (core::AccessMeasureDataFile(core::kMeasureDataRead, record) != 0) return false;
  core::measure_codec::MeasureFormulationSummary r;
  core::measure_codec::Unpack(core::MeasureDataRecordBuffer, r);
  col.code = r.headers[2];
  col.maker = r.headers[3];
  std::copy(std::begin(r.trial_texture), std::end(r.trial_texture), col.texture);
  col.iv = YAt(slot.spectra_b[1]);
  col.sv = YAt(slot.spectra_b[3]);
  return true;
}

}  // namespace

// On a chart of 1300 by 1050 the first button covers x 310 to 390 and y 20 to 40, since X(520) =
// 50 + 260 and Y(1960) = 1000 - 980. The place of a button answers with its column even when no
// colour is there.
int CompareButtonAt(gfx::Size chart, int x, int y) {
  const CompareMapping m = CompareMappingOf(chart);
  if (y < m.Y(1960) || y > m.Y(1920)) return -1;
  for (int i = 0; i < 5; ++i)
    if (x >= m.X(520 + 400 * i) && x <= m.X(680 + 400 * i)) return i;
  return -1;
}

void PaintCharacteristicCompareList(ui::Window chart) {
  const core::CharactorModuleState& st = core::CharactorState;
  if (st.source_mode < 0 || st.source_mode > 2) return;
  const gfx::Rect client = chart.GetClientRect();
  const CompareMapping m = CompareMappingOf({client.Width(), client.Height()});
  if (m.w <= 0 || m.h <= 0) return;
  const gfx::Color background = Background();
  const bool white = st.background == 2;
  const gfx::Color row_colour = white ? gfx::RGB(100, 130, 130) : gfx::RGB(200, 230, 230);
  const gfx::Color value_colour = white ? gfx::RGB(130, 130, 130) : gfx::RGB(230, 230, 230);
  auto frame = [&](gfx::Canvas& dc) {
    dc.FillSolidRect(client, background);
    m.Apply(dc);
    dc.SelectPen({gfx::PS_SOLID, 1, gfx::RGB(150, 150, 150)});
    dc.SelectBrush(gfx::Brush::Null());
    dc.Rectangle(0, 0, 2400, 1900);
    for (int k = 1; k <= 5; ++k) {
      dc.MoveTo(400 * k, 0);
      dc.LineTo(400 * k, 1900);
    }
    for (int k = 2; k <= 15; ++k) {
      dc.MoveTo(0, 100 * k);
      dc.LineTo(2400, 100 * k);
    }
    dc.SelectFont(GothicOf(48));
    dc.SetBkMode(gfx::OPAQUE);
    dc.SetBkColor(background);
    dc.SetTextColor(row_colour);
    const int rows = st.source_mode == 0 ? 14 : 9;
    for (int r = 0; r < rows; ++r) dc.TextOut(40, kRowY[r], st.source_mode == 0 ? kPrimaryRows[r] : kEntryRows[r]);
  };
  // This context ends with the statement. The flake painter below is handed the chart itself, and
  // each column then gets a context of its own, which is why mapping, font and colours are set
  // again there.
  if (auto dc = chart.GetDC()) frame(*dc);
  for (int i = 0; i < 5; ++i) {
    // -1 marks a free column, which keeps its empty cells and gets no button.
    const int p = st.compare_slot[i];
    if (p < 0 || p >= core::kDetailPopupSlots) continue;
    const core::DetailPopupSlot& slot = core::DetailPopupSlots[p];
    const core::AngleSpectra* sets[2] = {&slot.spectra_a, &slot.spectra_b};
    // Two images of 175 units share the column: for the first colour, spectra_a fills 425 to 600
    // and spectra_b 600 to 775.
    for (int k = 0; k < 2; ++k) {
      const int x0 = 425 + 400 * i + 175 * k;
      const graphs::FlakeImageLayout layout = graphs::FlakeStripLayout(
          client, 2600, 2100, 100.0f / 2600.0f, 2000.0f / 2100.0f, x0, x0 + 175, 1550, 1850, 500);
      graphs::PaintFlakeImage(chart, layout, std::span<const core::Spectrum31>(*sets[k]), {}, 0, 0);
    }
    std::string values[14];
    int count = 0;
    if (st.source_mode == 0) {
      const int category = st.compare_category[i], number = st.compare_number[i];
      // The record is fourteen texts of 256 bytes in row order. If it cannot be read, the texts
      // stay empty and the column is blank.
      if (core::AccessPrimaryReference(number, core::kPrimaryReferenceRead, category) == 0) {
        const char* texts = reinterpret_cast<const char*>(core::PrimaryRecordBuffers.Reference);
        for (int f = 0; f < 14; ++f) values[f] = platform::text::FromField(std::span<const char>(texts + 256 * f, 256));
      }
      count = 14;
    } else {
      EntryColumn col;
      if (st.source_mode == 1)
        ReadDatabaseColumn(slot, col);
      else if (const int item = slot.number;
               item >= 0 && item < static_cast<int>(core::CharacteristicTable.source.size()))
        ReadMeasuredColumn(core::CharacteristicTable.source[static_cast<std::size_t>(item)], slot, col);
      // The flop factor is the difference of IV and SV over their mean: 120 and 40 give 2 * 80 /
      // 160 = 1.0. A sum of 0, as after a failed read, prints 0.0 instead of dividing.
      const double sum = col.iv + col.sv;
      const double ff = sum == 0 ? 0.0 : 2 * (col.iv - col.sv) / sum;
      values[0] = col.code;
      values[1] = col.maker;
      // Texture values 0, 1, 2 and 9 fill the SG, SI, SA and G rows in that order.
      const int kTexture[4] = {0, 1, 2, 9};
      for (int k = 0; k < 4; ++k) values[2 + k] = Format("%4.1f", col.texture[kTexture[k]]);
      values[6] = Format("%4.1f", col.iv);
      values[7] = Format("%4.1f", col.sv);
      values[8] = Format("%4.1f", ff);
      count = 9;
    }
    auto dc = chart.GetDC();
    if (!dc) continue;
    m.Apply(*dc);
    dc->SelectFont(GothicOf(48));
    dc->SetBkMode(gfx::OPAQUE);
    dc->SetBkColor(background);
    dc->SetTextColor(value_colour);
    for (int r = 0; r < count; ++r) dc->TextOut(425 + 400 * i, kRowY[r], values[r]);
    // The pick is what OnLButtonDown stores for a click on one of these buttons, so the chosen
    // column's button turns bright.
    const bool picked = st.pick[0] == st.compare_category[i] && st.pick[1] == st.compare_number[i];
    dc->SelectPen({gfx::PS_NULL, 0, 0});
    dc->SelectBrush(gfx::Brush::Solid(picked ? gfx::RGB(100, 250, 250) : gfx::RGB(100, 150, 100)));
    dc->Rectangle(520 + 400 * i, 1920, 680 + 400 * i, 1960);
  }
}

}  // namespace gui::colourtools
