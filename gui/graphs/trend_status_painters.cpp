/*
 * Paints two graph pages and a status panel from shared core state: the current work, the history
 * steps, the output table, the angle switches and the measuring conditions. Each painter sets
 * logical units for its frame, chooses a scale or a layout and then draws, later items covering
 * earlier ones. The graph_paint helpers draw in whatever units and origin are current, so a
 * painter has to set both before calling them. Spectra are converted to XYZ or L*a*b* while
 * painting, whereas colour differences are taken as stored in the history or the shown sample.
 */
#include "gui/graphs/trend_status_painters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/result_graph_state.h"
#include "core/data/work_tables.h"
#include "engine/recipe/histogram_profiles.h"
#include "gui/graphs/enlarged_graph_painters.h"
#include "platform/text/text.h"

namespace gui::graphs {

namespace gfx = platform::gfx;
using gfx::RGB;
using platform::text::Format;
using namespace graph_paint;

namespace {

// A curve value in logical units; NaN sits on the zero line and huge values are limited.
int Scaled(double v, double factor) {
  // Infinity lands on zero here too, not at the limit below. The clamp has to come before the
  // cast, because converting a double outside the int range is undefined.
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::clamp(v * factor, -100000.0, 100000.0));
}

// The first point is read unconditionally, so count must be from 1 to 100.
void Polyline(gfx::Canvas& canvas, gfx::Color c, const int (&x)[100], const int (&y)[100], int count) {
  canvas.SelectPen(gfx::Pen{gfx::PS_SOLID, 0, c});
  canvas.MoveTo(x[0], y[0]);
  for (int i = 1; i < count; ++i) canvas.LineTo(x[i], y[i]);
}

// Both tables are indexed by the series row: the bright shade draws the target and the dark shade
// of the same row the sample.
constexpr gfx::Color kBright[4] = {RGB(200, 200, 200), RGB(255, 100, 100), RGB(220, 220, 0), RGB(50, 250, 10)};
constexpr gfx::Color kDark[4] = {RGB(110, 110, 110), RGB(180, 50, 50), RGB(180, 180, 50), RGB(50, 180, 50)};

}  // namespace

namespace graph_paint {

void Grid(gfx::Canvas& canvas, gfx::Color c, int dx, int nx, int dy, int ny, int width, int height) {
  for (int j = 1; j <= nx; ++j) Line(canvas, c, dx * j, 0, dx * j, height);
  for (int j = 1; j <= ny; ++j) Line(canvas, c, 0, dy * j, width, dy * j);
}

// The null brush leaves the inside unpainted, so the frame can be drawn last, over finished
// curves.
void Frame(gfx::Canvas& canvas, gfx::Color c, int width, int height) {
  canvas.SelectPen(gfx::Pen{gfx::PS_SOLID, 0, c});
  canvas.SelectBrush(gfx::Brush::Null());
  canvas.Rectangle(0, 0, width, height);
}

// Seven values per row sit at x 10, 30 and so on to 130 in a plot 140 wide. The grid's 33-unit
// rows and the difference line at 165 are fixed for a height of 330, which both calls pass;
// another height would need them changed as well.
void SeriesGraph(gfx::Canvas& canvas, int height, double factor, const double (&target)[4][7],
                 const double (&sample)[4][7]) {
  Grid(canvas, RGB(50, 50, 200), 20, 6, 33, 9, 140, height);
  for (int q = 0; q < 4; ++q) {
    for (int b = 0; b < 6; ++b) {
      Line(canvas, kBright[q], 20 * b + 10, Scaled(target[q][b], factor), 20 * b + 30,
           Scaled(target[q][b + 1], factor));
      Line(canvas, kDark[q], 20 * b + 10, Scaled(sample[q][b], factor), 20 * b + 30, Scaled(sample[q][b + 1], factor));
    }
  }
  // A zero first value in row 3 of the sample counts as no sample, so no difference is drawn
  // against an empty row.
  if (sample[3][0] != 0) {
    double d[7];
    for (int b = 0; b < 7; ++b) d[b] = sample[3][b] - target[3][b];
    for (int b = 0; b < 6; ++b) {
      // The difference has its own scale of 10 units per 1 around the middle line at 165,
      // independent of factor, so a difference beyond 16.5 either way leaves a plot 330 high.
      Line(canvas, RGB(250, 100, 250), 20 * b + 10, 165 + Scaled(d[b], 10), 20 * b + 30, 165 + Scaled(d[b + 1], 10));
      for (int h = 0; h < 5; ++h) {
        // Five bars per band, 4 units apart, hatch the area between the difference curve and the
        // middle line by linear interpolation. With d going from 1 to 2, h = 2 gives 1.4, a bar
        // from 165 to 179 at x 20 * b + 18. h stops at 4 because h = 5 would be the next band's
        // first bar.
        const double v = d[b] + (d[b + 1] - d[b]) * 4 * h / 20.0;
        Line(canvas, RGB(250, 100, 250), 20 * b + 4 * h + 10, 165, 20 * b + 4 * h + 10, 165 + Scaled(v, 10));
      }
    }
  }
  Frame(canvas, RGB(170, 170, 170), 140, height);
}

// k is the image angle and is not checked here; the caller passes 0 to 2.
void HistogramProfileGraph(gfx::Canvas& canvas, const core::ImageStatFields& target,
                           const core::ImageStatFields& sample, int k) {
  Grid(canvas, RGB(50, 50, 200), 14, 9, 32, 9, 140, 320);
  std::int32_t tp[3][100], sp[3][100];
  engine::HistogramToLabProfiles(target.Histogram[k], target.HistogramRanges[k], tp);
  engine::HistogramToLabProfiles(sample.Histogram[k], sample.HistogramRanges[k], sp);
  const gfx::Color pens[3] = {RGB(200, 220, 220), RGB(255, 100, 100), RGB(220, 220, 0)};
  for (int p = 0; p < 3; ++p) {
    int x[100], yt[100], ys[100];
    for (int i = 0; i < 100; ++i) {
      // The 100 points spread over the 140-unit width: i = 99 gives 138.
      x[i] = static_cast<int>(1.4 * i);
      yt[i] = static_cast<int>(0.03 * tp[p][i]);
      ys[i] = static_cast<int>(0.03 * sp[p][i]);
    }
    Polyline(canvas, pens[p], x, yt, 100);
    // The three sample profiles share one grey and are drawn after the coloured target, so they
    // cover it where the two coincide.
    Polyline(canvas, RGB(170, 170, 170), x, ys, 100);
  }
  Frame(canvas, RGB(50, 250, 10), 140, 320);
}

// Takes entry 12 of each band's statistics. This and LevelSeries fill the same 4 by 7 layout,
// which lets SeriesGraph draw either.
void BandStatSeries(const core::ImageStatFields& stats, int k, double (&out)[4][7]) {
  for (int q = 0; q < 4; ++q)
    for (int b = 0; b < 7; ++b) out[q][b] = stats.BandStats[k][q][b][12];
}

void LevelSeries(const core::ImageStatFields& stats, int k, double (&out)[4][7]) {
  for (int q = 0; q < 4; ++q)
    for (int b = 0; b < 7; ++b) out[q][b] = stats.Rows[k][q][b];
}

}  // namespace graph_paint

void PaintSpectralGraph(gfx::Canvas& canvas, gfx::Size frame) {
  Begin(canvas, frame);
  AngleLabels(canvas, 14, 1235);
  // The clip is set before the mapping changes, since its arguments are frame sizes and not the
  // 920 by 1100 units used below.
  canvas.IntersectClipRect(0, 0, frame.cx, frame.cy);
  canvas.SetMapMode(gfx::MM_ANISOTROPIC);
  canvas.SetWindowExt(920, 1100);
  canvas.SetViewportExt(frame.cx, -frame.cy);
  canvas.SetViewportOrg(frame.cx * 10 / 620, frame.cy * 1070 / 1100);

  // The clamp keeps a bad stored count from running the angle loops past the tenth entry.
  const int n = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const auto& work = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];
  const ShownSample sample = CurrentShownSample();

  Grid(canvas, RGB(50, 50, 200), 30, 14, 100, 9, 450, 1000);
  double m = 0.0;
  for (int g = 0; g < n; ++g) {
    for (int b = 0; b < 31; ++b) {
      // Angles that are switched off count too, so the scale stays put when one is toggled. The
      // substrate is not counted; its curve may pass the top and is cut by the clip.
      for (double r : {work.TargetSpectra[g][b], (*sample.spectra)[g][b]}) {
        if (std::isfinite(r)) m = std::max(m, 100.0 * r);
      }
    }
  }
  const double s = kSpectralScaleSteps[ScaleStep(kSpectralScaleSteps, kSpectralTopStep, m, true)];
  auto curves = [&](const core::AngleSpectra& spectra, gfx::Color c) {
    canvas.SelectPen(gfx::Pen{gfx::PS_SOLID, 0, c});
    for (int g = 0; g < n; ++g) {
      if (core::AngleToggles[g] == 0) continue;
      for (int b = 0; b < 30; ++b) {
        // s is the percentage at the plot's top, 1000 units up: with s at 50, a reflectance of
        // 0.25 is multiplied by 2000 and drawn at 500.
        canvas.MoveTo(15 * b, Scaled(spectra[g][b], 100000.0 / s));
        canvas.LineTo(15 * b + 15, Scaled(spectra[g][b + 1], 100000.0 / s));
      }
    }
  };
  // Zoomed-in curves end at the plot's edge.
  canvas.SaveDC();
  // One unit beyond the plot, so that a curve lying exactly on the 450 or 1000 edge is not cut
  // away.
  canvas.IntersectClipRect(0, 0, 451, 1001);
  curves(work.SubstrateSpectra, RGB(110, 110, 110));
  curves(work.TargetSpectra, RGB(50, 250, 10));
  curves(*sample.spectra, RGB(220, 220, 0));
  // The plot's clip has to go before the captions at y 1050 and the sub-graphs on the right, which
  // lie outside it.
  canvas.RestoreDC(-1);
  Frame(canvas, RGB(0, 255, 255), 450, 1000);
  Text(canvas, 32, RGB(255, 0, 0), 0, 1050, Format("SCALE:%4.1f", s));
  // The length is bounded because a name that fills all 64 bytes has no terminator.
  Text(canvas, 32, RGB(0, 255, 255), 160, 1050,
       Format("No:%02d %s", core::CurrentWork + 1, std::string(work.Name, ::strnlen(work.Name, 64)).c_str()));

  // The image statistics of each image angle, in three sub-graphs with their own origins.
  const int type = core::MeasureConditions.MeasureType;
  // Type 6 is tested first because it also lies in the range 3 to 7, which would give it two
  // angles instead of three.
  const int angles = (type == 6 || type == 8) ? 3 : (type >= 3 && type <= 7) ? 2 : 1;
  const core::ImageStatFields& ts = work.ImageStats;
  const core::ImageStatFields* ss = nullptr;
  // The statistics come from the chosen history step, or from the current output when no valid
  // step is chosen, so ss is set on both paths.
  if (core::CurrentHistoryStep >= 0 && core::CurrentHistoryStep < core::kHistorySteps) {
    ss = &core::HistoryTable[core::CurrentHistoryStep].ImageStats;
  } else {
    ss = &core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)].ImageStats;
  }
  for (int k = 0; k < angles; ++k) {
    // Moves only the origin; the units stay. Columns start at 470, 620 and 770, and the third ends
    // at 910 of 920. Origins 390, 730 and 1070 under heights of 320, 330 and 330 leave 10 units
    // between the stacked graphs.
    auto origin = [&](int y) { canvas.SetViewportOrg(frame.cx * (470 + 150 * k) / 920, frame.cy * y / 1100); };
    origin(390);
    HistogramProfileGraph(canvas, ts, *ss, k);
    double target[4][7], sample[4][7];
    origin(730);
    BandStatSeries(ts, k, target);
    BandStatSeries(*ss, k, sample);
    SeriesGraph(canvas, 330, 5, target, sample);
    origin(1070);
    LevelSeries(ts, k, target);
    LevelSeries(*ss, k, sample);
    SeriesGraph(canvas, 330, 5, target, sample);
  }
}

void PaintHistoryTrend(gfx::Canvas& canvas, gfx::Size frame) {
  Begin(canvas, frame);
  AngleLabels(canvas, 14, 1235);
  Mapping(canvas, frame, 1100, 1010, 0.05, 0.97);
  const int f1 = std::max(frame.cy / 30, 1);

  const int n = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const auto& work = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];
  const bool hiding = work.CalculationMode == 2;
  // In hiding-power mode steps 0 to 2 are left out of the search for the maximum, so they do not
  // set the scale.
  const int s0 = hiding ? 3 : 0;

  for (int j = 1; j <= 19; ++j) {
    Line(canvas, RGB(50, 50, 200), 40 * j, 0, 40 * j, 500);
    // The line at 250 is skipped here; it is the zero line, drawn in grey after the curves.
    if (j != 10) Line(canvas, RGB(50, 50, 200), 0, 25 * j, 800, 25 * j);
  }
  double m = 0.0;
  for (int k = s0; k < core::kHistorySteps; ++k) {
    for (int g = 0; g < n; ++g) {
      for (double v : core::HistoryTable[k].ColourValues[g]) {
        if (std::isfinite(v)) m = std::max(m, std::fabs(v));
      }
    }
  }
  const double s = kTrendScaleSteps[ScaleStep(kTrendScaleSteps, kTrendTopStep, m, true)];
  const gfx::Color pens[4] = {RGB(150, 150, 150), RGB(220, 50, 30), RGB(220, 220, 0), RGB(30, 240, 20)};
  // Zoomed in, a trend line runs on past the plot up to the graph frame, unlike the spectral curves.
  for (int g = 0; g < n; ++g) {
    if (core::AngleToggles[g] == 0) continue;
    for (int k = 0; k < 9; ++k) {
      // Segment k joins step k to step k + 1. A zero first reflectance marks the later step as
      // empty, and its segment is left out.
      if (core::HistoryTable[k + 1].TrialSpectra[0][0] == 0) continue;
      for (int v = 0; v < 4; ++v) {
        // Zero is at 250 and s spans 250 units either way: with s at 5, a value of -2 is drawn at
        // 150.
        int y0 = 250 + Scaled(core::HistoryTable[k].ColourValues[g][v], 250.0 / s);
        int y1 = 250 + Scaled(core::HistoryTable[k + 1].ColourValues[g][v], 250.0 / s);
        // Steps 1 and 2 of the hiding-power mode are the substrates: no difference to show.
        if (hiding && (k == 0 || k == 1)) y1 = 250;
        // Together the two tests flatten the end of segment 0, both ends of segment 1 and the
        // start of segment 2, so the line leaves zero at step 2 and reaches the real value at step
        // 3.
        if (hiding && (k == 1 || k == 2)) y0 = 250;
        Line(canvas, pens[v], 80 * k, y0, 80 * k + 80, y1);
      }
    }
  }
  canvas.SelectPen(gfx::Pen{gfx::PS_SOLID, 0, RGB(0, 255, 255)});
  canvas.SelectBrush(gfx::Brush::Null());
  canvas.Rectangle(0, 0, 800, 500);
  Line(canvas, RGB(150, 150, 150), 0, 250, 800, 250);

  Text(canvas, f1, RGB(255, 200, 200), -35, 510, Format("+%3.0f", s));
  Text(canvas, f1, RGB(255, 200, 200), -35, 260, "   0");
  Text(canvas, f1, RGB(255, 200, 200), -35, 10, Format("-%3.0f", s));
  const char* legend[4] = {"DL*", "Da*", "Db*", "DE*"};
  for (int v = 0; v < 4; ++v) {
    Text(canvas, f1, RGB(200, 200, 200), 880, 440 - 50 * v, legend[v]);
    Line(canvas, pens[v], 820, 430 - 50 * v, 870, 430 - 50 * v);
  }
  static const char* const kHidingLabels[10] = {"目標", "白地", "黒地", "薄白", "薄黒",
                                                "標白", "標黒", "厚白", "厚黒", "    "};
  for (int j = 0; j < 10; ++j) {
    if (hiding) {
      Text(canvas, f1, j <= 2 ? RGB(200, 100, 100) : RGB(150, 150, 150), 80 * j + 30, 955, kHidingLabels[j]);
    } else {
      const std::string label = j == 0 ? std::string("F") : Format("C%d", j);
      Text(canvas, f1, j == core::CurrentHistoryStep ? RGB(255, 0, 0) : RGB(150, 150, 150), 80 * j + 30, 955, label);
    }
    if (core::HistoryTable[j].TrialKind == 2) {
      const gfx::Color c = core::HistoryStepMeasured[j] == 1 ? RGB(0, 255, 0) : RGB(25, 25, 25);
      // The bar is 76 of the 80 units wide, the same width as the step's two flake halves below
      // it.
      canvas.FillSolidRect(gfx::Rect{80 * j, 558, 80 * j + 76, 576}, c);
    }
  }

  // Each step as two flake halves, target left and step right, from the steps' XYZ; in the
  // hiding-power mode the substrate steps 1 and 2 stand on the left as well.
  auto xyz_of = [](const core::AngleSpectra& spectra, core::ColourTriple(&out)[10]) {
    // Converts all ten angles whatever the geometry count is, so no entry of the output array
    // stays unset.
    for (int g = 0; g < 10; ++g) core::SpectrumToXYZ(spectra[g], out[g], 99, 99);
  };
  core::ColourTriple target_xyz[10];
  xyz_of(work.TargetSpectra, target_xyz);
  for (int m = 0; m < core::kHistorySteps; ++m) {
    const auto& step = core::HistoryTable[m].TrialSpectra;
    core::ColourTriple step_xyz[10];
    xyz_of(step, step_xyz);
    const bool substrate = hiding && (m == 1 || m == 2);
    FlakeStrip(canvas, substrate ? step : work.TargetSpectra, substrate ? step_xyz : target_xyz, 1, 80 * m, 80 * m + 38,
               600, 900, 500);
    // The halves touch so that their colours can be compared: step 3 has its left half from 240 to
    // 278 and its right from 278 to 316.
    FlakeStrip(canvas, step, step_xyz, 1, 80 * m + 38, 80 * m + 76, 600, 900, 500);
  }
}

void PaintStatusPanel(gfx::Canvas& dc, gfx::Size frame, const gfx::Image (&images)[9]) {
  Begin(dc, frame);
  Mapping(dc, frame, 610, 2000, 0.025, 0.97);
  const int step = core::CurrentHistoryStep;
  const int source = core::HistoryTable[0].StepValue;  // the candidate history step 0 was made from
  // The stored index counts from 0 and the caption from 1, so 4 reads 05; -1 means no candidate.
  Text(dc, 60, RGB(50, 255, 50), 0, 1920,
       source == -1 ? std::string("CANDIDATE: --") : Format("CANDIDATE: %02d", source + 1));
  Text(dc, 60, RGB(50, 255, 255), 170, 1920,
       step == -1  ? std::string("HISTORY: --")
       : step == 0 ? std::string("HISTORY: F")
                   : Format("HISTORY: C%d", step));
  // Stays blank when no history step is chosen, as there is no trial kind to report.
  std::string state(18, ' ');
  if (step >= 0 && step < core::kHistorySteps) {
    const int kind = core::HistoryTable[step].TrialKind;
    state = kind == 1 ? "CALCULATE: FINISHED" : kind == 2 ? "CALCULATE: ACTUAL" : "CALCULATE: UNFINISHED";
  }
  Text(dc, 60, RGB(255, 255, 50), 320, 1920, state);

  const auto& work = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];
  const ShownSample sample = CurrentShownSample();
  const int n = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  int x = 190, r = 0;
  for (int g = 0; g < n; ++g) {
    // Seven angles make a column, so g = 7 starts the second at x 330. This has to stand before
    // the toggle test: otherwise switching off angle 7 would keep the later ones in the first
    // column.
    if (g % 7 == 0) {
      x = 190 + 140 * (g / 7);
      r = 0;
      Text(dc, 40, RGB(220, 220, 220), x, 1830, "    STD    TRIAL  DELTA");
      Text(dc, 40, RGB(255, 255, 255), x + 98, 1830, "  DE");
    }
    if (core::AngleToggles[g] == 0) continue;
    const core::ColourTriple t = core::SpectrumToLab(work.TargetSpectra[g], 99, 99);
    const core::ColourTriple s = core::SpectrumToLab((*sample.spectra)[g], 99, 99);
    // The differences are read from the sample's stored block, not computed from t and s.
    const double* d = sample.colour_block[g];
    const gfx::Color rows = g % 2 == 0 ? RGB(150, 200, 200) : RGB(150, 160, 200);
    const gfx::Color marks = g % 2 == 0 ? RGB(120, 255, 255) : RGB(160, 200, 255);
    // An angle takes three lines of 40 units. r counts just the angles shown, so one that is
    // switched off leaves no gap, while the tint follows g and stays with its angle.
    Text(dc, 40, rows, x, 1790 - 120 * r, Format("L*:%6.2f %6.2f %6.2f", t[0], s[0], d[0]));
    Text(dc, 40, rows, x, 1750 - 120 * r, Format("a*:%6.2f %6.2f %6.2f", t[1], s[1], d[1]));
    Text(dc, 40, rows, x, 1710 - 120 * r, Format("b*:%6.2f %6.2f %6.2f", t[2], s[2], d[2]));
    Text(dc, 40, marks, x + 93, 1790 - 120 * r, Format("[No.%02d]", g + 1));
    Text(dc, 40, marks, x + 98, 1750 - 120 * r, Format("%6.2f", d[3]));
    ++r;
  }

  // Flake strips of the target, the sample and the substrate.
  Mapping(dc, frame, 1000, 1400, 0.02, 0.5);
  FlakeStrip(dc, work.TargetSpectra, nullptr, 0, 0, 120, 0, 600, 600);
  FlakeStrip(dc, *sample.spectra, nullptr, 0, 120, 240, 0, 600, 600);
  FlakeStrip(dc, work.SubstrateSpectra, nullptr, 0, 240, 300, 0, 600, 600);

  // The images, one logical unit a pixel with y up from the frame's top-left corner.
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  // From here y is minus the pixels below the top edge, so the box runs from 360 to 690 pixels
  // down. These positions are fixed and do not scale with the frame.
  dc.SetWindowExt(frame.cx, frame.cy);
  dc.SetViewportExt(frame.cx, -frame.cy);
  dc.SetViewportOrg(0, 0);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 0, RGB(110, 110, 110)});
  dc.SelectBrush(gfx::Brush::Null());
  dc.Rectangle(10, -360, frame.cx - 10, -690);
  struct Place {
    // y is the lower edge and y + height the upper one. For types 3 and 4, image 0 spans -372 to
    // -449 and image 3 ends at -680, where the other layouts end too, 10 pixels above the box's
    // bottom.
    int image, y, height;
  };
  std::vector<Place> places;
  const int type = core::MeasureConditions.MeasureType;
  if (type == 3 || type == 4) {
    places = {{0, -449, 77}, {1, -526, 77}, {2, -603, 77}, {3, -680, 77}};
  } else if (type == 5 || type == 7) {
    places = {{0, -525, 155}, {1, -680, 155}};
  } else if (type == 6 || type == 8) {
    places = {{0, -474, 103}, {1, -577, 103}, {2, -680, 103}};
  } else {
    places = {{0, -680, 310}};
  }
  for (const Place& p : places) {
    for (int side = 0; side < 2; ++side) {
      // Images 0 to 3 belong to the left column and 4 to 7 to the right, so place 2 draws images 2
      // and 6. Index 8 is drawn separately below.
      const int i = p.image + 4 * side;
      if (core::ExGraphImageLoaded[i] != 1) continue;
      // Unscaled: the top-left block of the place's size.
      images[i].Draw(dc, gfx::Rect{side == 0 ? 230 : 630, p.y + p.height, (side == 0 ? 230 : 630) + 400, p.y},
                     gfx::Rect{0, 0, 400, p.height});
    }
  }
  if (core::ExGraphImageLoaded[8] == 1) {
    // Covers x 20 to 220, just left of the first column at 230, at one image pixel to one screen
    // pixel.
    images[8].Draw(dc, gfx::Rect{20, -570 + 192, 220, -570}, gfx::Rect{0, 0, 200, 192});
  }
}

}  // namespace gui::graphs
