// Report type 1: the single-work viewer's comparison of the work's target with its trial on
// one twips page.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/colour/delta_e.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/work_tables.h"
#include "engine/recipe/histogram_profiles.h"
#include "gui/colordiff/common/view_modes.h"
#include "gui/reports/colour_data_layouts.h"
#include "gui/reports/colour_data_report.h"
#include "gui/reports/delta_lab_report_graph.h"
#include "platform/text/text.h"

namespace gui::reports {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

const gfx::Color kBlack = gfx::RGB(0, 0, 0), kWhite = gfx::RGB(255, 255, 255), kRed = gfx::RGB(255, 0, 0),
                 kFrame = gfx::RGB(50, 200, 200), kGrid = gfx::RGB(40, 40, 130);

gfx::Font Gothic(int height, int width = 0) {
  return gfx::Font::Create(height, width, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET,
                           "MS Gothic");
}

void Pen(gfx::Canvas& dc, gfx::Color c, int width = 1) { dc.SelectPen(gfx::Pen{gfx::PS_SOLID, width, c}); }

void Line(gfx::Canvas& dc, int x0, int y0, int x1, int y1) {
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

// A frame from the bottom-left corner up, across and back.
void Frame(gfx::Canvas& dc, int left, int bottom, int right, int top) {
  dc.MoveTo(left, bottom);
  dc.LineTo(left, top);
  dc.LineTo(right, top);
  dc.LineTo(right, bottom);
  dc.LineTo(left, bottom);
}

void Text(gfx::Canvas& dc, int x, int y, const std::string& text) {
  std::string line = text;
  line.resize(platform::text::FitOnBoundary(line, 127));
  dc.TextOut(x, y, line);
}

// The reflectance graph's full scales, percent; the first is only the search's lower bound.
constexpr double kReflectanceSteps[13] = {0, 10, 20, 30, 40, 50, 80, 100, 120, 150, 200, 250, 300};

double ReflectanceFullScale(double m) {
  for (int v = 0; v <= 11; ++v)
    if (kReflectanceSteps[v] < m && m <= kReflectanceSteps[v + 1]) return kReflectanceSteps[v + 1];
  return kReflectanceSteps[12];
}

// The graphs' origins by geometry on the page of small graphs; geometries past the fifth
// share the fifth's.
constexpr gfx::Point kSmallGraphOrigins[5] = {
    {1500, -2300}, {5500, -2300}, {3500, -4150}, {1500, -6000}, {5500, -6000}};
const char* const kAngleLabels[5] = {"15", "25", "45", "75", "110"};

struct Samples {
  const core::AngleSpectra* target = nullptr;
  const core::AngleSpectra* trial = nullptr;  // none when nothing was compared
  const core::AngleSpectra* substrate = nullptr;
};

void DrawGraphs(gfx::Canvas& dc, const core::WorkRecord* work, const core::ColorDiffDataRecord& d, int count) {
  double largest = 0;
  for (int g = 0; g < count; ++g) {
    const double* s = d.TargetLabCh[g];
    const double* t = d.TrialLabCh[g];
    largest = std::max(largest, std::sqrt((t[0] - s[0]) * (t[0] - s[0]) + (t[1] - s[1]) * (t[1] - s[1]) +
                                          (t[2] - s[2]) * (t[2] - s[2])));
  }
  const double scale = colordiff::DifferenceScale(largest);
  dc.SetBkColor(kWhite);
  dc.SetTextColor(kRed);
  Text(dc, 200, -1150, Format("SCALE:%4.1f", scale));
  dc.SetBkColor(kBlack);
  dc.SelectFont(Gothic(50));

  const int mode = core::ColourDiffDisplayMode;
  const DeltaLabMarks marks = ViewerMarks();
  const bool limits = core::ColorDiffToggles[core::kToggleLimit] == 1 && mode == 1;
  DeltaLabGraph graph;
  graph.scale = scale;
  graph.dot_radius = 20;
  graph.style = &SingleWorkGraphStyle();
  auto pair = [&](int g) {
    DeltaLabPair p;
    for (int k = 0; k < 3; ++k) p.standard[k] = d.TargetLabCh[g][k], p.compare[k] = d.TrialLabCh[g][k];
    return p;
  };
  for (int g = 0; g < count; ++g) {
    const gfx::Point origin = mode == 0 ? gfx::Point{3400, -4000} : kSmallGraphOrigins[std::min(g, 4)];
    graph.placement = graphs::PagePlacement{mode == 0 ? 2.0 : 1.0, static_cast<double>(origin.x),
                                            static_cast<double>(origin.y), true};
    const DeltaLabPair p = pair(g);
    if (mode != 0 || g == 0) {
      DrawDeltaLabGrid(dc, graph);
      if (limits) DrawDeltaLabHuePlane(dc, graph, p.standard);
      DrawDeltaLabOutlines(dc, graph);
    }
    if (limits && work) DrawDeltaLabBodies(dc, graph, work->Tolerance, g, p);
    DeltaLabMarks m = marks;
    m.connect = m.connect && mode == 0;
    m.number = m.number && mode == 0 && g <= 4;
    const DeltaLabPair next = g + 1 < count ? pair(g + 1) : DeltaLabPair{};
    // The fifth geometry closes the five named angles: no join from it to a sixth. The last
    // measured geometry has no join either: past it the tables hold no measured colour.
    const bool joins = g + 1 < count && g != 4;
    DrawDeltaLabMarkers(dc, graph, p, joins ? &next : nullptr, m, g <= 4 ? kAngleLabels[g] : "");
  }
}

void DrawValueTable(gfx::Canvas& dc, const Samples& s, int count) {
  double lab[2][3][5] = {}, diff[3][5] = {}, de[5] = {};
  const core::AngleSpectra* sides[2] = {s.target, s.trial};
  for (int g = 0; g < std::min(count, 5); ++g) {
    core::ColourTriple v[2]{};
    for (int k = 0; k < 2; ++k)
      if (sides[k]) v[k] = core::SpectrumToLab((*sides[k])[static_cast<std::size_t>(g)]);
    for (int c = 0; c < 3; ++c) {
      lab[0][c][g] = v[0][c], lab[1][c][g] = v[1][c];
      diff[c][g] = v[1][c] - v[0][c];
    }
    de[g] = core::DeltaEab(v[1], v[0]);
  }
  auto row = [&](int y, const char* label, const double(&v)[5]) {
    Text(dc, 8000, y, Format("%s:%6.2f  %6.2f  %6.2f  %6.2f  %6.2f", label, v[0], v[1], v[2], v[3], v[4]));
  };
  Text(dc, 8000, -525, "      15      25      45      75     110  ");
  const char* const names[3][3] = {{"L1*", "a1*", "b1*"}, {"L2*", "a2*", "b2*"}, {"DL*", "Da*", "Db*"}};
  for (int k = 0; k < 3; ++k) row(-735 - 210 * k, names[0][k], lab[0][k]);
  if (!s.trial) return;
  for (int k = 0; k < 3; ++k) row(-1365 - 210 * k, names[1][k], lab[1][k]);
  for (int k = 0; k < 3; ++k) row(-1995 - 210 * k, names[2][k], diff[k]);
  row(-2730, "DE*", de);
}

void DrawReflectanceGraph(gfx::Canvas& dc, const Samples& s, int count) {
  dc.SelectFont(Gothic(180));
  constexpr int x0 = 7900, y0 = -7500;
  Pen(dc, kGrid);
  for (int k = 1; k <= 14; ++k) Line(dc, x0 + 300 * k, y0, x0 + 300 * k, -3500);
  for (int k = 1; k <= 9; ++k) Line(dc, x0, y0 + 400 * k, 12400, y0 + 400 * k);
  const core::AngleSpectra* curves[3] = {s.substrate, s.target, s.trial};
  double m = 0;
  for (const core::AngleSpectra* c : curves)
    if (c)
      for (int g = 0; g < count; ++g)
        for (const double r : (*c)[static_cast<std::size_t>(g)]) m = std::max(m, r * 100);
  const double scale = ReflectanceFullScale(m);
  const gfx::Color pens[3] = {gfx::RGB(110, 110, 110), gfx::RGB(50, 250, 10), gfx::RGB(220, 220, 0)};
  for (int c = 0; c < 3; ++c) {
    if (!curves[c]) continue;
    Pen(dc, pens[c]);
    for (int g = 0; g < count; ++g) {
      const core::Spectrum31& r = (*curves[c])[static_cast<std::size_t>(g)];
      for (int j = 0; j < 30; ++j)
        Line(dc, x0 + 150 * j, y0 + static_cast<int>(r[static_cast<std::size_t>(j)] * 400000 / scale),
             x0 + 150 * (j + 1), y0 + static_cast<int>(r[static_cast<std::size_t>(j) + 1] * 400000 / scale));
    }
  }
  Pen(dc, kFrame);
  Frame(dc, x0, y0, 12400, -3500);
  dc.SetTextColor(kRed);
  dc.SetBkColor(kWhite);
  Text(dc, x0, -3300, Format("SCALE:%4.1f", scale));
}

// Three strips blending the geometries' display colours from the bottom up: 4 to 3, 3 to 2,
// 2 to 1, 1 to 0, 0 to 1 and 1 to 2. A band that reaches a geometry the work lacks is left out.
void DrawColourStrips(gfx::Canvas& dc, const Samples& s, int count) {
  struct Strip {
    const core::AngleSpectra* spectra;
    int left, right;
  };
  const Strip strips[3] = {{s.target, 1400, 2900}, {s.trial, 2900, 4400}, {s.substrate, 4600, 6900}};
  constexpr int kBands[6][3] = {{-10500, 4, 3}, {-10000, 3, 2}, {-9500, 2, 1},
                                {-9000, 1, 0},  {-8500, 0, 1},  {-8000, 1, 2}};
  for (int k = 0; k < 3; ++k) {
    const Strip& strip = strips[k];
    if (!strip.spectra) continue;
    int rgb[5][3] = {};
    const bool white = k == 2 && (*strip.spectra)[0][0] == 0;
    for (int g = 0; g < std::min(count, 5); ++g) {
      if (white)
        rgb[g][0] = rgb[g][1] = rgb[g][2] = 255;
      else
        core::SpectrumToDisplayRGB((*strip.spectra)[static_cast<std::size_t>(g)].data(), rgb[g]);
    }
    for (const auto& band : kBands) {
      const int p = band[1], q = band[2];
      if (p >= count || q >= count) continue;
      for (int j = 0; j < 100; ++j) {
        int c[3];
        for (int i = 0; i < 3; ++i) c[i] = std::clamp((rgb[p][i] * (100 - j) + rgb[q][i] * j) / 100, 0, 255);
        const gfx::Color colour = gfx::RGB(c[0], c[1], c[2]);
        dc.FillSolidRect(gfx::Rect{strip.left, band[0] + 5 * j, strip.right, band[0] + 5 * j + 5}, colour);
      }
    }
  }
}

// The stored statistics of the first image of the work (0) and of the selected trial (1); none
// where there is no such record.
using StatsPair = const core::ImageStatFields* [2];

void DrawProfiles(gfx::Canvas& dc, const StatsPair& stats) {
  std::int32_t profiles[2][3][100] = {};
  for (int s = 0; s < 2; ++s)
    if (stats[s]) engine::HistogramToLabProfiles(stats[s]->Histogram[0], stats[s]->HistogramRanges[0], profiles[s]);
  constexpr int kOrigins[3] = {7900, 9000, 10100};
  constexpr int y0 = -10000;
  const gfx::Pen pens[2][3] = {{{gfx::PS_SOLID, 1, gfx::RGB(200, 220, 220)},
                                {gfx::PS_SOLID, 1, gfx::RGB(255, 100, 100)},
                                {gfx::PS_SOLID, 1, gfx::RGB(220, 220, 0)}},
                               {{gfx::PS_SOLID, 1, gfx::RGB(170, 170, 170)},
                                {gfx::PS_SOLID, 2, gfx::RGB(150, 50, 50)},
                                {gfx::PS_SOLID, 1, gfx::RGB(150, 150, 0)}}};
  for (int a = 0; a < 3; ++a) {
    const int x0 = kOrigins[a];
    Pen(dc, kGrid);
    for (int k = 1; k <= 9; ++k) {
      Line(dc, x0 + 100 * k, y0, x0 + 100 * k, y0 + 2000);
      Line(dc, x0, y0 + 200 * k, x0 + 1000, y0 + 200 * k);
    }
    for (int s = 0; s < 2; ++s) {
      if (!stats[s]) continue;
      dc.SelectPen(pens[s][a]);
      const std::int32_t* p = profiles[s][a];
      for (int j = 0; j < 99; ++j)
        Line(dc, x0 + 10 * j, y0 + static_cast<int>(p[j] * 0.18), x0 + 10 * (j + 1),
             y0 + static_cast<int>(p[j + 1] * 0.18));
    }
    Pen(dc, kFrame);
    Frame(dc, x0, y0, x0 + 1000, y0 + 2000);
  }
}

void DrawImageBars(gfx::Canvas& dc, const StatsPair& stats) {
  constexpr int x0 = 11200, y0 = -10000;
  Pen(dc, kGrid);
  for (int k = 1; k <= 6; ++k) Line(dc, x0 + 200 * k, y0, x0 + 200 * k, -8000);
  for (int k = 1; k <= 9; ++k) Line(dc, x0, y0 + 200 * k, 12600, y0 + 200 * k);
  for (int k = 0; k < 7; ++k) {
    if (stats[0]) {
      const int target = static_cast<int>(stats[0]->Rows[0][3][k] * 5);
      dc.FillSolidRect(gfx::Rect{x0 + 200 * k + 30, y0, x0 + 200 * k + 60, y0 + target}, gfx::RGB(100, 220, 100));
    }
    if (!stats[1]) continue;
    const int sample = static_cast<int>(stats[1]->Rows[0][3][k] * 3 / 4);
    dc.FillSolidRect(gfx::Rect{x0 + 200 * k + 150, y0, x0 + 200 * k + 180, y0 + sample}, gfx::RGB(220, 100, 100));
  }
  Pen(dc, gfx::RGB(170, 170, 170));
  Frame(dc, x0, y0, 12600, -8000);
}

// The trial's record as the viewer chose it: the history step on show, else the output.
const core::ImageStatFields* SelectedTrialStats() {
  const int step = core::CurrentHistoryStep, output = core::CurrentOutput;
  if (step >= 0 && step < core::kHistorySteps) return &core::HistoryTable[step].ImageStats;
  if (step < 0 && output >= 0 && output < core::kOutputCount) return &core::OutputTable[output].ImageStats;
  return nullptr;
}

}  // namespace

void DrawColorDiffReport(gfx::Canvas& dc, std::time_t now) {
  const int w = core::CurrentWork;
  const core::WorkRecord* work = w >= 0 && w < core::kWorkCount ? &core::WorkTable[w] : nullptr;
  const core::ColorDiffDataRecord& d = core::ColorDiffData();
  const int count = std::clamp(static_cast<int>(core::MeasureConditions.GeometryCount), 0, 10);
  // The spectra are the viewer's pair: the work's target against the step on show (or the
  // output), as the viewer took them when it opened, or the measurement window's two samples
  // while the viewer compares those, so that the page prints what the viewer shows. Without a
  // trial the viewer compared nothing: the page shows the target alone.
  Samples s;
  s.target = d.Compared ? &d.TargetSpectra : work ? &work->TargetSpectra : nullptr;
  s.trial = d.Compared ? &d.TrialSpectra : nullptr;
  s.substrate = work ? &work->SubstrateSpectra : nullptr;

  dc.SetMapMode(gfx::MM_TWIPS);
  dc.SelectFont(Gothic(200, 100));
  Text(dc, 200, -210, "Target Name     :" + (work ? platform::text::FromField(work->Name) : std::string()));
  Text(dc, 200, -420, "Target Parameter:");
  Text(dc, 200, -630, "    Light Source:" + LightSourceText(work ? work->Illuminant : -1));
  Text(dc, 200, -840, "    View Angle  :" + ViewAngleText(work ? work->Observer : -1));
  Pen(dc, kFrame);
  Frame(dc, 50, -1100, 6550, -100);

  if (s.trial) DrawGraphs(dc, work, d, count);

  dc.SetMapMode(gfx::MM_TWIPS);
  dc.SelectFont(Gothic(200, 100));
  dc.SetBkColor(kWhite);
  dc.SetTextColor(kBlack);
  DrawValueTable(dc, s, count);
  Text(dc, 500, -10600, FooterDateText(now));
  // The work's own version line, never one that another report's header left behind for
  // another work.
  Text(dc, 500, -10800, work ? ReportVersionLine(*work) : std::string());

  DrawReflectanceGraph(dc, s, count);
  DrawColourStrips(dc, s, count);
  // The image statistics are the ones stored with the work and the trial, not the viewer's
  // analysis of the pictures on file, which is left from an earlier work when these have none.
  const StatsPair stats = {work ? &work->ImageStats : nullptr, s.trial ? SelectedTrialStats() : nullptr};
  DrawProfiles(dc, stats);
  DrawImageBars(dc, stats);
  dc.SetBkColor(kWhite);
  dc.SetTextColor(kBlack);
}

}  // namespace gui::reports
