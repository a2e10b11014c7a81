/*
 * Draws the views of a candidate list column: colour differences with metamerism indices,
 * reflectance curves with image statistics, and pictures. Small lookups choose the history or
 * output table by list mode and give empty data or null for an entry outside it, so columns past
 * the end can still be drawn. The target comes from the current work. MetamerismPage holds the
 * indices of five neighbouring entries and must be refreshed before ListPanelLines reads them.
 */
#include "gui/candidates/list_panels.h"

#include <algorithm>

#include "core/colour/geometry_angles.h"
#include "core/colour/metamerism.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/candidate_words.h"
#include "core/data/state/dialog_words.h"
#include "core/data/work_tables.h"
#include "engine/recipe/histogram_profiles.h"
#include "gui/graphs/flake_painters.h"
#include "platform/text/text.h"

namespace gui::candidates {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

const core::AngleSpectra kNoSpectra{};

int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }

const core::AngleSpectra& TargetSpectra() {
  return core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)].TargetSpectra;
}

// The entry's spectra in the list's mode; none outside its table.
const core::AngleSpectra& EntrySpectra(int mode, int e) {
  if (mode == 1) return e >= 0 && e < core::kHistorySteps ? core::HistoryTable[e].TrialSpectra : kNoSpectra;
  return e >= 0 && e < core::kOutputCount ? core::OutputTable[e].PredictedSpectra : kNoSpectra;
}

// Points at the values of geometry g, of which the list prints element 3 as DE; kNone is long
// enough for that read. g is not checked here, so callers keep it below 10.
const double* EntryColour(int mode, int e, int g) {
  static const double kNone[4] = {};
  if (mode == 1) return e >= 0 && e < core::kHistorySteps ? core::HistoryTable[e].ColourValues[g] : kNone;
  return e >= 0 && e < core::kOutputCount ? core::OutputTable[e].ColourValues[g] : kNone;
}

std::string Title(int mode, int e) {
  if (mode == 1) return e == 0 ? "HISTORY NO:F" : Format("HISTORY NO:C%d", e);
  return Format("CANDIDATE NO:%02d", e + 1);
}

// The cast reads the low 16 bits as a signed number, so a word of 65521 becomes -15.
int AngleOf(int g) { return static_cast<std::int16_t>(core::WholeAspecularAngle(g)); }

}  // namespace

// Column k holds entry first + k. Work is done when the mode or the first entry changes; new table
// contents or another target under the same pair do not trigger it. computed_ counts the real
// computations.
void MetamerismPage::Refresh(int mode, int first) {
  if (mode == mode_ && first == first_) return;
  mode_ = mode, first_ = first;
  ++computed_;
  const core::AngleSpectra& target = TargetSpectra();
  for (int k = 0; k < 5; ++k) {
    const core::AngleSpectra& entry = EntrySpectra(mode, first + k);
    for (int g = 0; g < 10; ++g) {
      // The first band of geometry 0 serves as the sign that a spectrum exists: a zero there in
      // target or entry gives 0.0 for all ten geometries.
      const bool measured = g < Geometries() && target[0][0] != 0.0 && entry[0][0] != 0.0;
      index_[k][g] = measured ? core::MetamerismIndex(0, 99, target[g].data(), entry[g].data()) : 0.0;
    }
  }
}

// Returns fifteen lines whose positions the painter relies on: title 0, heading 1, differences 2
// to 7, heading 8, indices 9 to 14. column must be e minus the first entry of the refreshed page,
// or the indices belong to another entry.
std::vector<std::string> ListPanelLines(int e, int column, int offset, const MetamerismPage& page) {
  const int mode = core::CandidateDialogMode;
  std::vector<std::string> lines{Title(mode, e), "DE"};
  for (int i = 0; i < 6; ++i) {
    const int g = offset + i;
    // Geometries from 10 on give an empty string rather than no line, so later positions hold.
    // With offset 6, four lines are filled and two stay empty.
    lines.push_back(g < 10 ? Format("%3d:%6.2f", AngleOf(g), EntryColour(mode, e, g)[3]) : "");
  }
  lines.push_back("M.Idx.");
  for (int i = 0; i < 6; ++i) {
    const int g = offset + i;
    lines.push_back(g < 10 ? Format("%3d:%6.2f", AngleOf(g), page.At(column, g)) : "");
  }
  return lines;
}

void PaintCandidateListPanel(platform::ui::Window panel, int e, int column, const MetamerismPage& page) {
  const gfx::Rect client = panel.GetClientRect();
  const int mode = core::CandidateDialogMode;
  platform::ui::ClientDC dc(panel);
  dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
  dc.SelectFont(gfx::Font::Create(48, 0, 0, 0, gfx::FW_NORMAL, false, false, false, 128, "MS Gothic"));
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(400, 770);
  // The negative extent turns y upwards. With the origin at 104% of the height, logical y 770
  // falls 4% below the top and y 0 lies just under the bottom edge.
  dc.SetViewportExt(client.Width(), -client.Height());
  dc.SetViewportOrg(static_cast<int>(client.Width() * 0.05f), static_cast<int>(client.Height() * 1.04f));
  const std::vector<std::string> lines = ListPanelLines(e, column, core::CandidateAngleOffset, page);
  dc.SetTextColor(gfx::RGB(255, 255, 0));
  dc.TextOut(20, 770, lines[0]);
  dc.SetTextColor(gfx::RGB(90, 230, 90));
  dc.TextOut(260, 760, lines[1]);
  for (int i = 0; i < 6; ++i) dc.TextOut(260, 700 - 50 * i, lines[2 + i]);
  dc.SetTextColor(gfx::RGB(90, 230, 230));
  dc.TextOut(260, 400, lines[8]);
  for (int i = 0; i < 6; ++i) dc.TextOut(260, 340 - 50 * i, lines[9 + i]);
  // The strips go through the same context and mapping: one drawing of the panel.
  PaintTargetAndEntryStrips(dc, client, EntrySpectra(mode, e));
}

void PaintTargetAndEntryStrips(gfx::Canvas& dc, const gfx::Rect& client, const core::AngleSpectra& entry) {
  std::vector<core::ColourTriple> target_xyz(10), entry_xyz(10);
  const core::AngleSpectra& t = TargetSpectra();
  for (int g = 0; g < Geometries(); ++g) {
    core::SpectrumToXYZ(t[g], target_xyz[g], 99, 99);
    core::SpectrumToXYZ(entry[g], entry_xyz[g], 99, 99);
  }
  // The extents 400 and 770 and the factors 0.05 and 1.04 repeat the mapping in
  // PaintCandidateListPanel and must change with it, or strips and text part. The target takes x 0
  // to 120 and the entry 120 to 240, left of the text at 260.
  graphs::FlakeImageLayout layout{client, 400, 770, 0, 0.05f, 1.04f, 0, 120, 100, 700, 500};
  graphs::PaintFlakeBands(dc, layout, {}, target_xyz, 1, 0);
  layout.x_left = 120, layout.x_right = 240;
  graphs::PaintFlakeBands(dc, layout, {}, entry_xyz, 1, 0);
}

int ReflectanceFullScale(std::span<const int> geometries) {
  static constexpr int kSteps[] = {0, 10, 20, 30, 40, 50, 80, 100, 120, 150, 200, 250, 300};
  const core::AngleSpectra& t = TargetSpectra();
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  double m = 0;
  for (int g : geometries)
    for (int b = 0; b < bands; ++b) m = std::max(m, t[g][b] * 100.0);
  for (int i = 0; i + 1 < 13; ++i)
    if (kSteps[i] < m && m <= kSteps[i + 1]) return kSteps[i + 1];
  // Reached when the peak is 0, as without a target, or above 300.
  return 300;
}

int ReflectanceFullScale() {
  static constexpr int kFive[] = {0, 1, 2, 3, 4};
  return ReflectanceFullScale(kFive);
}

// The plot box is 300 by 1000 units in a window of window_width by 1120; a width of 600 leaves the
// right half free for other boxes.
void PaintReflectanceGraph(gfx::Canvas& dc, gfx::Size client, const core::AngleSpectra& entry,
                           std::span<const int> geometries, int window_width, int charset) {
  dc.FillSolidRect({0, 0, client.cx, client.cy}, gfx::RGB(0, 0, 0));
  dc.SelectFont(gfx::Font::Create(70, 0, 0, 0, gfx::FW_NORMAL, false, false, false, charset, "MS Gothic"));
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(window_width, 1120);
  dc.SetViewportExt(client.cx, -client.cy);
  dc.SetViewportOrg(static_cast<int>(client.cx * 0.05), static_cast<int>(client.cy * 0.98));
  dc.SelectPen({gfx::PS_SOLID, 0, gfx::RGB(50, 50, 200)});
  for (int i = 1; i <= 14; ++i) dc.MoveTo(20 * i, 0), dc.LineTo(20 * i, 1000);
  for (int i = 1; i <= 9; ++i) dc.MoveTo(0, 100 * i), dc.LineTo(300, 100 * i);
  const int scale = ReflectanceFullScale(geometries);
  const auto curves = [&](const core::AngleSpectra& a, gfx::Color colour) {
    dc.SelectPen({gfx::PS_SOLID, 0, colour});
    for (int g : geometries)
      for (int b = 0; b < 30; ++b) {
        // 100000 / scale turns a reflectance fraction into box height: 0.25 at scale 50 gives 500,
        // half way up. Values are not limited to the box, so an entry brighter than the target's
        // scale runs past the frame.
        dc.MoveTo(10 * b, static_cast<int>(a[g][b] * 100000 / scale));
        dc.LineTo(10 * (b + 1), static_cast<int>(a[g][b + 1] * 100000 / scale));
      }
  };
  curves(TargetSpectra(), gfx::RGB(50, 250, 10));
  curves(entry, gfx::RGB(220, 220, 0));
  dc.SelectPen({gfx::PS_SOLID, 0, gfx::RGB(0, 255, 255)});
  const gfx::Point frame[] = {{0, 0}, {0, 1000}, {300, 1000}, {300, 0}, {0, 0}};
  dc.Polyline(frame);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetTextColor(gfx::RGB(255, 0, 0));
  dc.TextOut(0, 1090, Format("SCALE:%4.1f", static_cast<double>(scale)));
}

namespace {

const core::ImageStatFields* EntryImageStats(int mode, int e) {
  if (mode == 1) return e >= 0 && e < core::kHistorySteps ? &core::HistoryTable[e].ImageStats : nullptr;
  return e >= 0 && e < core::kOutputCount ? &core::OutputTable[e].ImageStats : nullptr;
}

// fx and fy place the logical origin as fractions of the client, with y upwards. Each call
// replaces the previous mapping, so it must precede the shapes of its view.
void ViewMapping(gfx::Canvas& dc, gfx::Size client, int wx, int wy, double fx, double fy) {
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(wx, wy);
  dc.SetViewportExt(client.cx, -client.cy);
  dc.SetViewportOrg(static_cast<int>(client.cx * fx), static_cast<int>(client.cy * fy));
}

void Segment(gfx::Canvas& dc, int x0, int y0, int x1, int y1) {
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

void BlueGrid(gfx::Canvas& dc, int step, int columns, int rows, int width, int height) {
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(50, 50, 200)});
  for (int i = 1; i <= columns; ++i) Segment(dc, step * i, 0, step * i, height);
  for (int i = 1; i <= rows; ++i) Segment(dc, 0, step * i, width, step * i);
}

void Frame(gfx::Canvas& dc, gfx::Color c, int width, int height) {
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, c});
  const gfx::Point p[5] = {{0, 0}, {0, height}, {width, height}, {width, 0}, {0, 0}};
  dc.Polyline(p);
}

// The L*, a*, b* profiles of image s of the target and of a sample, one 200-unit box each.
void PaintImageProfiles(gfx::Canvas& dc, gfx::Size client, const core::ImageStatFields& target,
                        const core::ImageStatFields& entry, int s) {
  std::int32_t t[3][100], v[3][100];
  engine::HistogramToLabProfiles(target.Histogram[s], target.HistogramRanges[s], t);
  engine::HistogramToLabProfiles(entry.Histogram[s], entry.HistogramRanges[s], v);
  constexpr gfx::Color kTarget[3] = {gfx::RGB(200, 220, 220), gfx::RGB(255, 100, 100), gfx::RGB(220, 220, 0)};
  // Scales profile values to box units: 10000 becomes about 180 of 200.
  const float f = 0.018f;
  for (int n = 0; n < 3; ++n) {
    ViewMapping(dc, client, 600, 1050, 0.62, 0.28 + 0.2 * n);
    BlueGrid(dc, 20, 9, 9, 200, 200);
    for (int curve = 0; curve < 2; ++curve) {
      const std::int32_t* p = curve == 0 ? t[n] : v[n];
      dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, curve == 0 ? kTarget[n] : gfx::RGB(170, 170, 170)});
      for (int j = 0; j < 99; ++j)
        Segment(dc, 2 * j, static_cast<int>(static_cast<float>(p[j]) * f), 2 * j + 2,
                static_cast<int>(static_cast<float>(p[j + 1]) * f));
    }
    Frame(dc, gfx::RGB(50, 250, 10), 200, 200);
  }
}

// The seven image bands of image s: target and entry bars and their difference about the
// middle line; a band the shown formula holds at exactly 0 draws no difference.
void PaintImageBandBars(gfx::Canvas& dc, gfx::Size client, const core::ImageStatFields& target,
                        const core::ImageStatFields& entry, int s) {
  // 210 of 630 units is the same third of the width as 200 of 600 in the profiles, so the boxes
  // line up. The top, at 300 units, lies about 69% down, just under the last profile box at 68%.
  ViewMapping(dc, client, 630, 1050, 0.62, 0.98);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(50, 50, 200)});
  for (int i = 1; i <= 6; ++i) Segment(dc, 30 * i, 0, 30 * i, 300);
  for (int i = 1; i <= 9; ++i) Segment(dc, 0, 30 * i, 210, 30 * i);
  // This is the current history step or output, not the entry being drawn, so a zero band there
  // hides the difference in other columns too.
  const core::ImageStatFields* shown = core::CandidateDialogMode == 1 ? EntryImageStats(1, core::CurrentHistoryStep)
                                                                      : EntryImageStats(0, core::CurrentOutput);
  for (int w = 0; w < 7; ++w) {
    const float t = target.Rows[s][3][w];
    const float v = std::max(entry.Rows[s][3][w], 0.0f);
    dc.FillSolidRect(gfx::Rect{30 * w + 5, 0, 30 * w + 11, static_cast<int>(t * 7.5f)}, gfx::RGB(50, 150, 50));
    dc.FillSolidRect(gfx::Rect{30 * w + 15, 0, 30 * w + 21, static_cast<int>(v * 7.5f)}, gfx::RGB(150, 50, 50));
    // With t = 12 and v = 14.5 the bars are 90 and 108 units high and d is 75, drawn from 150 to
    // 225. The clamp keeps d inside the box, so differences beyond 5 look alike.
    int d = std::clamp(static_cast<int>((v - t) * 30.0f), -150, 150);
    if (!shown || shown->Rows[s][3][w] == 0.0f) d = 0;
    // Drawn last because it overlaps both bars: it spans offsets 10 to 20, they span 5 to 11 and
    // 15 to 21.
    dc.FillSolidRect(gfx::Rect{30 * w + 10, 150, 30 * w + 20, 150 + d}, gfx::RGB(220, 220, 100));
  }
  Frame(dc, gfx::RGB(170, 170, 170), 210, 300);
}

}  // namespace

void PaintReflectanceView(gfx::Canvas& dc, gfx::Size client, int e) {
  static constexpr int kFive[] = {0, 1, 2, 3, 4};
  PaintReflectanceGraph(dc, client, EntrySpectra(core::CandidateDialogMode, e), kFive, 600);
  const core::ImageStatFields* entry = EntryImageStats(core::CandidateDialogMode, e);
  // An entry outside the table still gets the graph with the target's curves, but no image boxes.
  if (!entry) return;
  const core::ImageStatFields& target =
      core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)].ImageStats;
  const int s = std::clamp(core::CandidateImageIndex, 0, 2);
  // Saved after the graph has set its mapping, so RestoreDC brings that mapping back and both ways
  // out leave the context alike.
  const int saved = dc.SaveDC();
  // The profiles compare the target with the work's current sample, the same in every column:
  // the current trial when there is one, else the current output.
  const core::ImageStatFields* current = core::CurrentHistoryStep >= 0 ? EntryImageStats(1, core::CurrentHistoryStep)
                                                                       : EntryImageStats(0, core::CurrentOutput);
  static const core::ImageStatFields kNoStats{};
  PaintImageProfiles(dc, client, target, current ? *current : kNoStats, s);
  PaintImageBandBars(dc, client, target, *entry, s);
  dc.RestoreDC(saved);
}

void PaintImageView(gfx::Canvas& dc, gfx::Size client, const gfx::Image* target, const gfx::Image* column) {
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, gfx::RGB(0, 0, 0));
  // A logical unit a pixel, y up from the top edge: the pictures at device y 10..160.
  if (target && !target->IsNull()) dc.BitBlt(10, 10, 90, 150, *target, 0, 0, gfx::SRCCOPY);
  // The second picture starts at x 100, where the first, 90 wide from x 10, ends. Pixels are
  // copied one to one, so a larger picture is cropped, not shrunk.
  if (column && !column->IsNull()) dc.BitBlt(100, 10, 90, 150, *column, 0, 0, gfx::SRCCOPY);
}

}  // namespace gui::candidates
