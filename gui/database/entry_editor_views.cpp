/*
 * Draws the entry editor's working copy: sample strips and pictures, spectral curves with image
 * statistics, target-to-trial differences, and the formula table with its layer totals. Each
 * painter only reads the EntryEditBuffer it is given and keeps nothing between calls. The first
 * three take the step record through one selector, so they follow the coat code to the grouped or
 * slot form. The formula painter instead resolves every table row into one common form before
 * drawing, so text, sums and swatches agree whatever the layout. Measurement counts and colorant
 * tables come from shared core state, and the counts are clamped before they bound a loop.
 */
#include "gui/database/entry_editor_views.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/colour/geometry_angles.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/recipe/histogram_profiles.h"
#include "gui/common/script_font.h"
#include "gui/graphs/flake_painters.h"
#include "gui/graphs/image_band_bars.h"
#include "gui/graphs/ring_target.h"
#include "gui/panels/formula_list_panel.h"
#include "instruments/model_traits.h"
#include "platform/text/text.h"

namespace gui::database {

namespace gfx = platform::gfx;
namespace text = platform::text;
using gfx::RGB;
using platform::text::Format;

namespace {

// The upper limit of 10 matches the fixed arrays the painters index by geometry. A count of 0 or
// less makes the geometry loops draw nothing.
int Geometries() { return std::clamp<int>(core::MeasureConditions.GeometryCount, 0, 10); }

void Line(gfx::Canvas& dc, int x0, int y0, int x1, int y1) {
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

// Polyline doesn't close a figure, so the first corner is repeated as the fifth point. The frame's
// pen stays selected afterwards, so a caller must select its own before drawing more lines.
void Frame(gfx::Canvas& dc, int width, int height, gfx::Color colour) {
  dc.SelectPen({gfx::PS_SOLID, 1, colour});
  const gfx::Point frame[] = {{0, 0}, {0, height}, {width, height}, {width, 0}, {0, 0}};
  dc.Polyline(frame);
}

// Sets up logical units with y growing upwards, which is what the negative viewport height does.
// The origin is a fraction of the client measured from the top left: origin_y 0.5 puts y = 0 at
// mid-height. The mapping mode has to come first, because GDI ignores extents set in the fixed
// modes. With a client 700 pixels wide and a width of 350, one unit is two pixels.
void Map(gfx::Canvas& dc, gfx::Size client, int width, int height, double origin_x, double origin_y) {
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(width, height);
  dc.SetViewportExt(client.cx, -client.cy);
  dc.SetViewportOrg(static_cast<int>(client.cx * origin_x), static_cast<int>(client.cy * origin_y));
}

// Picks the record by coat code, as the two forms are held side by side and the other one may
// belong to another step. The result refers into the buffer, so it must not outlive it.
const ::database::DBStepRecord& Step(const EntryEditBuffer& e) {
  return IsSlotCoatCode(e.coat_code) ? e.slot_step : e.records.step;
}

// Fits the record's stored array to the fixed 10 by 31 shape the colour code takes. Both limits
// are tested, so neither array is overrun if the record's dimensions differ, and cells without a
// source stay zero.
core::AngleSpectra Widen(const float (&spectra)[::database::kDBGeometries][::database::kDBBands]) {
  core::AngleSpectra a{};
  for (int g = 0; g < ::database::kDBGeometries && g < 10; ++g)
    for (int b = 0; b < ::database::kDBBands && b < 31; ++b) a[g][b] = spectra[g][b];
  return a;
}

constexpr double kSpectralSteps[] = {0, 10, 20, 30, 40, 50, 80, 100, 120, 150, 200, 250, 300};

}  // namespace

// The argument is the largest reflectance in percent, not as the 0 to 1 fraction.
double EntrySpectralScale(double m) { return graphs::RingTargetScale(m, kSpectralSteps); }

// Works in device pixels. The canvas that clears the background lives in its own block, so it is
// released before the strips are painted through the panel itself.
void PaintEntryAppearanceView(platform::ui::Window panel, const EntryEditBuffer& edit) {
  const gfx::Rect client = panel.GetClientRect();
  {
    platform::ui::ClientDC dc(panel);
    dc.FillSolidRect(client, RGB(0, 0, 0));
  }
  const ::database::DBStepRecord& step = Step(edit);
  const core::AngleSpectra substrate = Widen(step.substrateSpectra), target = Widen(edit.records.header.targetSpectra),
                           trial = Widen(step.trialSpectra);
  const core::AngleSpectra* strips[4] = {&substrate, &target, &trial, &substrate};
  // Neighbouring spans share an edge, so the strips join without gaps: the substrate appears at
  // both ends, 120 wide, around the target and the trial at 300 each.
  constexpr int kSpans[4][2] = {{80, 200}, {200, 500}, {500, 800}, {800, 920}};
  const int bands = std::clamp<int>(core::MeasureConditions.BandCount, 0, 31);
  for (int s = 0; s < 4; ++s) {
    core::ColourTriple xyz[10] = {};
    for (int g = 0; g < 10; ++g) {
      core::Spectrum31 copy{};
      // Only the configured number of bands is copied; the rest of the copy stays zero and adds
      // nothing to the XYZ sums.
      std::copy_n((*strips[s])[static_cast<std::size_t>(g)].begin(), bands, copy.begin());
      core::SpectrumToXYZ(copy, xyz[g], 99, 99);
    }
    const graphs::FlakeImageLayout layout =
        graphs::FlakeStripLayout(client, 1000, 1350, 0.0f, 0.515f, kSpans[s][0], kSpans[s][1], 50, 650, 600);
    graphs::PaintFlakeImage(panel, layout, std::span<const core::Spectrum31>(*strips[s]),
                            std::span<const core::ColourTriple>(xyz), 1, 0);
  }
  // The sample images below the strips: the target's on the left, the trial's on the right,
  // each loaded picture in a cell of its own, kept in proportion. Fixed pixel rows and an
  // unscaled centre cut would show only a corner of each picture in a view of this height.
  platform::ui::ClientDC dc(panel);
  dc.SelectClipRect(client);
  const int top = client.top + (client.bottom - client.top) * 52 / 100, bottom = client.bottom - 4;
  const int middle = (client.left + client.right) / 2;
  dc.SelectPen({gfx::PS_SOLID, 1, RGB(110, 110, 110)});
  dc.SelectBrush(gfx::Brush::Null());
  dc.Rectangle(client.left + 8, top, client.right - 8, bottom);
  dc.SetStretchBltMode(gfx::HALFTONE);
  for (int side = 0; side < 2; ++side) {
    const auto& images = edit.images[static_cast<std::size_t>(side)];
    const int shown = static_cast<int>(
        std::count_if(images.begin(), images.end(), [](const EntryImage& i) { return !i.picture.IsNull(); }));
    // Also keeps the cell width below from dividing by zero.
    if (shown == 0) continue;
    const int left = side == 0 ? client.left + 10 : middle + 2, right = side == 0 ? middle - 2 : client.right - 10;
    // The half is shared by the pictures present, not by four fixed places. In a client 400 wide
    // the left half runs from 10 to 198, so three pictures get 188 / 3 = 62 pixels each and two
    // pixels are left over.
    const int cell = (right - left) / shown, height = bottom - top - 4;
    int k = 0;
    for (const EntryImage& image : images) {
      if (image.picture.IsNull()) continue;
      // The tighter of the two ratios wins, so the whole picture fits, and small pictures are
      // enlarged. A 640 by 480 picture in a cell 62 wide and 232 high gets 60 / 640 = 0.09375 and
      // is drawn 60 by 45.
      const double fit = std::min(static_cast<double>(cell - 2) / image.picture.Width(),
                                  static_cast<double>(height) / image.picture.Height());
      const int w = static_cast<int>(image.picture.Width() * fit), h = static_cast<int>(image.picture.Height() * fit);
      const int x = left + k * cell + (cell - w) / 2, y = top + 2 + (height - h) / 2;
      image.picture.Draw(dc, gfx::Rect{x, y, x + w, y + h});
      // Counts drawn pictures only, so an empty place among the four leaves no gap.
      ++k;
    }
  }
}

// Three blocks share the canvas, each under its own mapping: the spectra in the upper half, three
// profile plots at the lower left, and the image band bars at the lower right.
void PaintEntrySpectralView(gfx::Canvas& dc, gfx::Size client, const EntryEditBuffer& edit, int image_angle) {
  dc.FillSolidRect({0, 0, client.cx, client.cy}, RGB(0, 0, 0));
  dc.SelectFont(GothicFont(28));
  const ::database::DBStepRecord& step = Step(edit);
  const core::AngleSpectra substrate = Widen(step.substrateSpectra), target = Widen(edit.records.header.targetSpectra),
                           trial = Widen(step.trialSpectra);
  const int n = Geometries(), bands = std::clamp<int>(core::MeasureConditions.InstrumentBandCount, 0, 31);

  Map(dc, client, 350, 1450, 25.0 / 350, 0.5);
  dc.SelectPen({gfx::PS_SOLID, 1, RGB(50, 50, 200)});
  // A band step is 10 units wide, so the vertical lines fall on every second band; the horizontal
  // ones mark tenths of the scale.
  for (int x = 20; x <= 280; x += 20) Line(dc, x, 0, x, 650);
  for (int y = 65; y <= 585; y += 65) Line(dc, 0, y, 300, y);
  double m = 0;
  for (const core::AngleSpectra* a : {&target, &trial, &substrate})
    for (int g = 0; g < n; ++g)
      for (int b = 0; b < bands; ++b) m = std::max(m, 100 * (*a)[g][b]);
  const double scale = EntrySpectralScale(m);
  const std::pair<const core::AngleSpectra*, gfx::Color> curves[3] = {
      {&substrate, RGB(110, 110, 110)}, {&target, RGB(50, 250, 10)}, {&trial, RGB(220, 220, 0)}};
  // Substrate goes first so that target and trial are drawn over it. The frame's 650 units stand
  // for the full scale in percent: a reflectance of 0.4 at scale 50 gives 0.4 * 65000 / 50 = 520
  // units, or 80 % of the height.
  for (const auto& [a, colour] : curves) {
    dc.SelectPen({gfx::PS_SOLID, 1, colour});
    for (int g = 0; g < n; ++g)
      for (int k = 0; k < 30; ++k)
        Line(dc, 10 * k, static_cast<int>((*a)[g][k] * 65000 / scale), 10 * k + 10,
             static_cast<int>((*a)[g][k + 1] * 65000 / scale));
  }
  Frame(dc, 300, 650, RGB(0, 255, 255));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(RGB(0, 0, 0));
  dc.SetTextColor(RGB(255, 0, 0));
  dc.TextOut(0, 700, Format("SCALE:%4.1f", scale));

  // The angle indexes the histogram and row tables directly, so an out-of-range choice is pulled
  // to the nearest of the three.
  const int a = std::clamp(image_angle, 0, 2);
  std::int32_t target_profiles[3][100], trial_profiles[3][100];
  engine::HistogramToLabProfiles(edit.entry_images.Histogram[a], edit.entry_images.HistogramRanges[a], target_profiles);
  engine::HistogramToLabProfiles(edit.step_images.Histogram[a], edit.step_images.HistogramRanges[a], trial_profiles);
  constexpr gfx::Color kProfileColours[3] = {RGB(200, 220, 220), RGB(255, 100, 100), RGB(220, 220, 0)};
  for (int l = 0; l < 3; ++l) {
    // Stacks the plots downwards. Each is 200 of 1320 units high, about 0.152 of the client, so a
    // step of 0.162 leaves a narrow gap between them.
    Map(dc, client, 430, 1320, 0.066, 0.162 * l + 0.665);
    dc.SelectPen({gfx::PS_SOLID, 1, RGB(50, 50, 200)});
    for (int v = 20; v <= 180; v += 20) {
      Line(dc, v, 0, v, 200);
      Line(dc, 0, v, 200, v);
    }
    const std::pair<const std::int32_t*, gfx::Color> profiles[2] = {{target_profiles[l], kProfileColours[l]},
                                                                    {trial_profiles[l], RGB(170, 170, 170)}};
    for (const auto& [p, colour] : profiles) {
      dc.SelectPen({gfx::PS_SOLID, 1, colour});
      // A hundred points make 99 segments of two units, 198 of the frame's 200. At 0.018 units per
      // count a value near 11100 reaches the top edge.
      for (int i = 0; i < 99; ++i)
        Line(dc, 2 * i, static_cast<int>(p[i] * 0.018), 2 * i + 2, static_cast<int>(p[i + 1] * 0.018));
    }
    Frame(dc, 200, 200, RGB(50, 250, 10));
  }

  float target_bands[7], trial_bands[7];
  for (int i = 0; i < 7; ++i) {
    target_bands[i] = edit.entry_images.Rows[a][3][i];
    trial_bands[i] = edit.step_images.Rows[a][3][i];
  }
  Map(dc, client, 550, 630, 0.56, 0.986);
  graphs::DrawImageBandGrid(dc);
  graphs::DrawImageBandPair(dc, target_bands, trial_bands);
  for (int i = 0; i < 7; ++i)
    graphs::DrawImageBandDifference(dc, i, trial_bands[i] == 0.0f ? 0.0f : trial_bands[i] - target_bands[i]);
  graphs::DrawImageBandOutline(dc);
}

// Differences are trial minus target throughout, in the plot, the bars and the table, so a
// positive L* means a lighter trial.
void PaintEntryDifferenceView(gfx::Canvas& dc, gfx::Size client, const EntryEditBuffer& edit, int angle_offset) {
  dc.SelectFont(GothicFont(26));
  const graphs::RingTargetLayout layout{1260, 470, 0.02, 0.95, 430, 600};
  graphs::DrawRingTarget(dc, client, layout);
  const ::database::DBStepRecord& step = Step(edit);
  const int n = Geometries();
  double d[10][3] = {}, de[10] = {};
  double largest = 0;
  for (int g = 0; g < n; ++g) {
    for (int c = 0; c < 3; ++c) {
      d[g][c] = static_cast<double>(step.trialLab[g][c]) - static_cast<double>(edit.records.header.targetLab[g][c]);
      // Taken over all three components of every measured geometry, so points and bars share one
      // scale and can be compared with each other.
      largest = std::max(largest, std::fabs(d[g][c]));
    }
    // Plain Euclidean distance in Lab: differences of 1, 2 and 2 give 3.
    de[g] = std::sqrt(d[g][0] * d[g][0] + d[g][1] * d[g][1] + d[g][2] * d[g][2]);
  }
  const double scale = graphs::RingTargetScale(largest);
  const gfx::Brush black = gfx::Brush::Solid(RGB(0, 0, 0));
  for (int g = 0; g < n; ++g) {
    graphs::PlotDifferencePoint(dc, d[g][1], d[g][2], scale, &black);
    graphs::DrawDifferenceBar(dc, 460 + 30 * g, d[g][0], scale);
  }
  graphs::DrawRingTargetFrames(dc, layout);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(RGB(0, 0, 0));
  dc.SetTextColor(RGB(255, 0, 0));
  dc.TextOut(0, 438, Format("SCALE:%4.1f", scale));
  dc.TextOut(610, 438, "  ANGL      Target Trial  Delta  DE*");
  // Rows past the measured geometries stay blank.
  for (int i = 0; i < 5; ++i) {
    // The table is a window of five geometries starting at the offset. Both ends are tested
    // because the offset isn't clamped here.
    const int g = angle_offset + i;
    if (g < 0 || g >= n) continue;
    dc.SetTextColor(i == 1 || i == 3 ? RGB(100, 200, 100) : RGB(100, 200, 200));
    const float* t = edit.records.header.targetLab[g];
    const float* v = step.trialLab[g];
    // Each geometry takes three lines of 28 units, so the second one starts at 412 - 84 = 328.
    dc.TextOut(610, 412 - 28 * (3 * i),
               Format(" No.%3d L* %6.2f %6.2f %6.2f %5.2f", core::WholeAspecularAngle(g), t[0], v[0], d[g][0], de[g]));
    dc.TextOut(610, 412 - 28 * (3 * i + 1), Format("        a* %6.2f %6.2f %6.2f      ", t[1], v[1], d[g][1]));
    dc.TextOut(610, 412 - 28 * (3 * i + 2), Format("        b* %6.2f %6.2f %6.2f      ", t[2], v[2], d[g][2]));
  }
}

namespace {

// One table row after its layout has been resolved, so the painting code needn't know which arrays
// it came from. An id of -1 marks an empty row.
struct FormulaRow {
  int id = -1;
  int cls = 0;
  double percent = 0;
  int layer = 0;  // 0 base, 1 top, -1 neither (a slot with another layer code)
  gfx::Color colour = gfx::RGB(150, 150, 150);
};

// Indexed by class: absorption, metallic, pearl, flop control.
constexpr gfx::Color kClassColours[4] = {gfx::RGB(210, 210, 90), gfx::RGB(180, 130, 180), gfx::RGB(130, 180, 180),
                                         gfx::RGB(150, 150, 150)};
// Flop control that sits apart from its group: the three-coat base's first, the candy top's
// third, and every flop-control slot.
constexpr gfx::Color kLoneFlop = gfx::RGB(210, 210, 190);

// Slot rows map one to one onto the slot arrays, while grouped rows are looked up by class and
// rank. An unknown layout must take the slot path, as the grouped one needs a valid class to index
// with.
FormulaRow RowOf(const EntryEditBuffer& edit, EditLayout layout, int row) {
  FormulaRow f;
  const auto r = static_cast<std::size_t>(row);
  if (layout == EditLayout::kSlot || layout == EditLayout::kUnknown) {
    f.id = edit.slot_ids[r];
    // The class is a raw byte from the record and later indexes the colour and name tables, so it
    // is forced into range here.
    f.cls = std::clamp<int>(edit.slot_class[r], 0, 3);
    f.percent = edit.slot_percent[r];
    f.layer = RowLayer(EditLayout::kSlot, row, edit.slot_layer[r]);
    f.colour = f.id == -1 ? gfx::RGB(150, 150, 150) : f.cls == 3 ? kLoneFlop : kClassColours[f.cls];
    return f;
  }
  const RowColorant c = GroupedRow(layout, row);
  // Class 1, rank 2 gives 6 + 2 = 8, the third metallic entry.
  const auto g = static_cast<std::size_t>(kGroupedFirst[c.cls] + c.rank);
  f.id = edit.grouped_ids[g];
  f.cls = c.cls;
  f.percent = edit.grouped_percent[g];
  f.layer = RowLayer(layout, row, 0);
  f.colour = kClassColours[c.cls];
  if ((layout == EditLayout::kThreeCoat && row == 4) || (layout == EditLayout::kCandy && row == 14))
    f.colour = kLoneFlop;
  return f;
}

// Guards every lookup by id in the colorant tables; it rejects the -1 of an empty row as well as
// numbers past the last slot.
bool KnownColorant(int id) { return id >= 0 && id < core::kColorantSlots; }

}  // namespace

// Quantities are worked out here from the percentages and layer totals, not read from the stored
// quantity arrays. The rows must be walked before the totals are painted, because that walk
// gathers the sums.
FormulationLabels PaintEntryFormulation(gfx::Canvas& rows, gfx::Size rows_size, gfx::Canvas& base, gfx::Size base_size,
                                        gfx::Canvas& top, gfx::Size top_size, const EntryEditBuffer& edit) {
  const EditLayout layout = LayoutOfCoatCode(edit.coat_code);
  const bool one_layer = layout == EditLayout::kTwoCoat || layout == EditLayout::kSolid;
  const bool slots = layout == EditLayout::kSlot || layout == EditLayout::kUnknown;
  // The divisor is slightly more than the 15 rows, which leaves room below the last one since text
  // starts half a row down.
  const float h = static_cast<float>(rows_size.cy) / (one_layer ? 15.6f : 15.7f);
  const gfx::Font font = ScriptFont(14);
  rows.SelectFont(font);
  rows.FillSolidRect(gfx::Rect{0, 0, rows_size.cx, rows_size.cy}, gfx::RGB(0, 0, 0));
  rows.SetBkColor(gfx::RGB(0, 0, 0));
  const double batch[2] = {edit.base_total, edit.top_total};
  double sum_p[2] = {0, 0}, sum_q[2] = {0, 0};
  // Positions are given in rows and lifted four pixels, so that a line at r + 0.5 lies just above
  // the text of row r. With rows 20 pixels high, 4.5 gives y = 86 and row 4's text starts at 90.
  auto separator = [&](double y_rows, int width, int style, gfx::Color colour, int left, int right) {
    rows.SelectPen(gfx::Pen{style, width, colour});
    const int y = static_cast<int>(y_rows * h) - 4;
    rows.MoveTo(left, y);
    rows.LineTo(right, y);
  };
  FormulaRow shown[kEditRows];
  for (int r = 0; r < kEditRows; ++r) {
    const FormulaRow f = RowOf(edit, layout, r);
    shown[r] = f;
    // A rule is drawn where the layer code changes from the row above. Empty slots draw none,
    // whatever layer code they hold.
    if (slots && r > 0 && f.id != -1 &&
        edit.slot_layer[static_cast<std::size_t>(r)] != edit.slot_layer[static_cast<std::size_t>(r - 1)])
      separator(r + 0.4, 1, gfx::PS_SOLID, gfx::RGB(220, 220, 220), 0, rows_size.cx);
    // Rows of no layer are weighed for the top batch and counted nowhere.
    const double b = batch[one_layer ? 0 : f.layer == 0 ? 0 : 1];
    // 60 % of a 250 batch gives 150.
    const double q = f.percent * b / 100.0;
    std::string line = ": ------------------------------    0.000%     0.000";
    // A number outside the tables still shows its amounts and counts in the sums, but with a blank
    // name.
    if (f.id != -1) {
      const std::string name =
          KnownColorant(f.id) ? text::FromField(std::span<const char>(core::ColorantName[f.cls][f.id], 64)) : "";
      line = text::Format(": %30s  %7.3f%%  %8.3f", name.c_str(), f.percent, q);
      if (f.layer >= 0) sum_p[f.layer] += f.percent, sum_q[f.layer] += q;
    }
    rows.SetTextColor(f.colour);
    rows.TextOut(32, static_cast<int>((r + 0.5f) * h), line);
    if (layout == EditLayout::kThreeCoat && r == 3) separator(4.5, 1, gfx::PS_DOT, gfx::RGB(150, 150, 150), 3, 433);
    if (layout == EditLayout::kThreeCoat && r == 4) separator(5.5, 2, gfx::PS_SOLID, gfx::RGB(220, 220, 220), 3, 433);
  }
  if (layout == EditLayout::kCandy) separator(12.5, 1, gfx::PS_SOLID, gfx::RGB(220, 220, 220), 3, 433);
  const int first = instruments::FirstStandardGeometry(core::CurrentInstrumentModel);
  const panels::FormulaStripStyle swatch{h, 4, 30, first, 5, gfx::RGB(0, 0, 0), 10};
  // A second pass, after all the text. It reuses the resolved rows and skips ids that have no
  // strip to look up.
  for (int r = 0; r < kEditRows; ++r)
    if (KnownColorant(shown[r].id))
      panels::PaintFormulaStrip(rows, &panels::FormulaStripSet(shown[r].cls, shown[r].id, false), r, swatch);

  // "Other" is the share of the batch the listed colorants don't fill: a sum of 97.5 % in a batch
  // of 200 leaves 5.000. A sum above 100 % shows it as negative. The last column repeats the
  // quantity or the percentage, following the amount mode.
  auto totals = [&](gfx::Canvas& dc, gfx::Size size, int layer) {
    dc.SelectFont(font);
    dc.FillSolidRect(gfx::Rect{0, 0, size.cx, size.cy}, gfx::RGB(0, 0, 0));
    dc.SetBkColor(gfx::RGB(0, 0, 0));
    dc.SetTextColor(gfx::RGB(50, 230, 50));
    // A formula whose total shows as 100.000 % leaves nothing over: the round-off of the stored
    // amounts must not show as "-0.000" or a few thousandths of a gram.
    const double rest = std::fabs(100.0 - sum_p[layer]) < 0.0005 ? 0.0 : 100.0 - sum_p[layer];
    const double other = rest * batch[layer] / 100.0;
    dc.TextOut(32, static_cast<int>(0.4f * h),
               text::Format("Other %7.3f               Total %7.3f%%  %8.3f          %8.3f", other, sum_p[layer],
                            sum_q[layer], edit.amount_mode == 1 ? sum_q[layer] : sum_p[layer]));
  };
  totals(base, base_size, 0);
  // Without a second layer the top panel is greyed out and its label returned empty, so no totals
  // of an earlier formula stay on it.
  if (one_layer) {
    top.FillSolidRect(gfx::Rect{0, 0, top_size.cx, top_size.cy}, gfx::RGB(235, 235, 235));
    return {"Base", ""};
  }
  totals(top, top_size, 1);
  return {"Base", "Top"};
}

}  // namespace gui::database
