// The spectral graph panel: the full scale, the curves per shown geometry, the spectrum
// background, the image angle and its statistics graphs, the work's value fields, and the
// panel on a live window.

#include "gui/panels/spectral_graph_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/colour/illuminant_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/result_graph_state.h"
#include "core/data/work_tables.h"
#include "gui/panels/tests/panel_fixture.h"
#include "gui/panels/tests/recorded_lines.h"
#include "platform/testkit/driver.h"
#include "platform/ui/styles.h"

namespace gfx = platform::gfx;
namespace ui = platform::ui;
using gui::testing::Drawing;
using gui::testing::Segment;

namespace {

// The painted panel is 300 wide; the last 20 columns hold the scroll bar, whose top 20 rows the
// painter must not fill.
constexpr gfx::Size kClient{320, 232};
const std::string kSubstratePen = "RGB(170,170,170)", kTargetPen = "RGB(50,250,10)", kTrialPen = "RGB(220,220,0)";

// Paints work slot 3 on a recording canvas and reads the calls back, so a test sets up the global
// tables and then checks logical coordinates rather than pixels. The slot passed to the painter
// has to be the one Work() returns, or the data set by a test would not reach the drawing.
class SpectralPanelTest : public gui::testing::MainWindowPanelTest {
 protected:
  // The raw call list is handed out as well because Drawing keeps only segments, texts and fills;
  // a clip call, for example, can be found only in raw.
  Drawing Paint(std::vector<std::string>* raw = nullptr) {
    auto dc = gfx::Canvas::Recording(kClient);
    gui::panels::PaintSpectralPanel(*dc, kClient, 3, display_);
    if (raw) *raw = dc->Calls();
    return Drawing(dc->Calls());
  }
  // The main graph's curve segments (one band wide) of a pen, in drawing order.
  static std::vector<Segment> Curves(const Drawing& d, const std::string& pen) {
    // 31 bands give 30 segments of 15 units, ending at x 450. The curves of all shown geometries
    // follow one another in the result, so segment b of the n-th shown curve is at index 30 * n +
    // b. The width and grid test drops axis marks and the statistics graphs' lines.
    std::vector<Segment> out;
    for (const auto& s : d.segments)
      if (s.pen == pen && s.x1 - s.x0 == 15 && s.x0 % 15 == 0 && s.x1 <= 450) out.push_back(s);
    return out;
  }
  // The text starts with the six characters "SCALE:", which callers skip with + 6 before reading
  // the number.
  static std::string ScaleText(const Drawing& d) {
    const auto t = d.TextsAt(0, 1070);
    return t.empty() ? "" : t[0].text;
  }

  gui::panels::ColourValuesDisplay display_;
};

TEST_F(SpectralPanelTest, FullScaleComesFromTargetAndTrialOverTheDisplayedBands) {
  // The argument is in percent. A value equal to a step keeps that step (10 gives 10) and anything
  // above it moves to the next (10.01 gives 20). Zero and values past the last step both give 500.
  EXPECT_EQ(gui::panels::PanelSpectralScale(0), 500);
  EXPECT_EQ(gui::panels::PanelSpectralScale(10), 10);
  EXPECT_EQ(gui::panels::PanelSpectralScale(10.01), 20);
  EXPECT_EQ(gui::panels::PanelSpectralScale(500), 500);
  EXPECT_EQ(gui::panels::PanelSpectralScale(501), 500);

  // Spectra are fractions while the scale is in percent: 1.001 is 100.1 %, just over the 100 step,
  // so the scale becomes 120. In the last case the trial's 0.9 sits at band 30 with 16 bands
  // displayed, so only the target's 5 % counts and the scale is 10.
  const struct {
    double target, trial, substrate;
    int band, band_count;
    const char* scale;
  } cases[] = {
      {0, 0, 0, 5, 31, "SCALE:500.0"},                                             // an empty work
      {1.0, 0, 0, 5, 31, "SCALE:100.0"},                                           // 100 % is the top of its step
      {1.001, 0, 0, 5, 31, "SCALE:120.0"},  {0.2, 0.45, 0, 5, 31, "SCALE:50.0"},   // the trial counts
      {0.05, 0, 3.0, 5, 31, "SCALE:10.0"},                                         // the substrate does not
      {0.05, 6.0, 0, 5, 31, "SCALE:500.0"}, {0.05, 0.9, 0, 30, 16, "SCALE:10.0"},  // beyond the displayed bands
  };
  for (const auto& c : cases) {
    // Both tables are global and the trial's band changes between cases, so a value left over from
    // the case before could decide the scale.
    core::ClearWorkSlot(3);
    core::ClearOutputData(0);
    Work().TargetSpectra[1][5] = c.target;
    Work().SubstrateSpectra[1][5] = c.substrate;
    // With no history step chosen, the trial curve is read from the first output row.
    core::OutputTable[0].PredictedSpectra[1][c.band] = c.trial;
    core::MeasureConditions.BandCount = c.band_count;
    const Drawing d = Paint();
    EXPECT_EQ(ScaleText(d), c.scale) << c.target << " " << c.trial;
    const double s = std::atof(ScaleText(d).c_str() + 6);
    // Geometry 1's curves: band 5 reaches trunc(R x 100000 / S), nothing is held at the box,
    // so a trial brighter than the scale leaves it.
    const auto target = Curves(d, kTargetPen), trial = Curves(d, kTrialPen), sub = Curves(d, kSubstratePen);
    // All 30 segments are drawn for each geometry even when BandCount is 16: the band count limits
    // the search for the scale, not the curves.
    ASSERT_EQ(target.size(), 5u * 30) << c.scale;
    // Index 30 + 5 is the segment of geometry 1 that starts at band 5. A target of 0.2 on a scale
    // of 50 gives y 400; the top of the box is 1000.
    EXPECT_EQ(target[30 + 5].y0, static_cast<int>(c.target * 100000 / s)) << c.scale;
    EXPECT_EQ(sub[30 + 5].y0, static_cast<int>(c.substrate * 100000 / s)) << c.scale;
    // The trial is checked at the end of the segment before its band, because band 30 is the last
    // and no segment starts there.
    EXPECT_EQ(trial[30 + c.band - 1].y1, static_cast<int>(c.trial * 100000 / s)) << c.scale;
    EXPECT_EQ(target[0].y0, 0);
  }
  // The band count is global, so it is put back for the tests that follow.
  core::MeasureConditions.BandCount = 31;
}

TEST_F(SpectralPanelTest, CurvesOfShownGeometriesOnlySubstrateThenTargetThenTrial) {
  Work().TargetSpectra = BlueMetallic();
  core::HistoryTable[2].TrialSpectra = BlueMetallic(1.1);
  // A different trial in the output row: if the painter used it instead of history step 2, the
  // trial heights below would not match.
  core::OutputTable[0].PredictedSpectra = BlueMetallic(0.5);
  for (auto& row : Work().SubstrateSpectra) row.fill(0.4);
  core::AngleToggles[2] = 0;
  core::AngleToggles[7] = 1;  // beyond the geometry count
  core::CurrentHistoryStep = 2;
  std::vector<std::string> raw;
  const Drawing d = Paint(&raw);
  const auto sub = Curves(d, kSubstratePen), target = Curves(d, kTargetPen), trial = Curves(d, kTrialPen);
  ASSERT_EQ(sub.size(), 4u * 30);
  ASSERT_EQ(target.size(), 4u * 30);
  ASSERT_EQ(trial.size(), 4u * 30);
  const double s = std::atof(ScaleText(d).c_str() + 6);
  // The fourth shown curve is geometry 4 (2 is off); the trial is the shown history step.
  for (int b = 0; b < 30; ++b) {
    // With geometry 2 off the shown ones are 0, 1, 3 and 4, so offset 90 is geometry 4 and offset
    // 60 is geometry 3.
    EXPECT_EQ(target[90 + b].y0, static_cast<int>(Work().TargetSpectra[4][b] * 100000 / s));
    EXPECT_EQ(trial[60 + b].y1, static_cast<int>(core::HistoryTable[2].TrialSpectra[3][b + 1] * 100000 / s));
  }
  // Layer order: the runs of curve segments by pen.
  std::vector<std::string> order;
  // Only changes of pen are recorded, so a pen that came back after another would appear twice and
  // fail the comparison.
  for (const auto& seg : d.segments)
    if (seg.x1 - seg.x0 == 15 && seg.x0 % 15 == 0 && seg.x1 <= 450 && (order.empty() || order.back() != seg.pen))
      order.push_back(seg.pen);
  EXPECT_EQ(order, (std::vector<std::string>{kSubstratePen, kTargetPen, kTrialPen}));
  // Drawing is held to the client rectangle, and the scroll bar's strip is left alone.
  EXPECT_NE(std::find(raw.begin(), raw.end(), "IntersectClipRect(0,0,320,232)"), raw.end());
  EXPECT_TRUE(d.HasFill("FillSolidRect(0,0,300,232,RGB(0,0,0))"));
  EXPECT_TRUE(d.HasFill("FillSolidRect(300,20,320,232,RGB(0,0,0))"));
  EXPECT_TRUE(d.HasText("No:04"));
  EXPECT_TRUE(d.HasText("400nm        <- Wave Length ->       700nm"));
}

TEST_F(SpectralPanelTest, SpectrumBackgroundRunsBlueToRedAndBrightensUpward) {
  // The table holds 321 x values, one per nanometre from 380 to 700, followed by the 321 y values;
  // hence the offset of 321 for y.
  const auto locus = gui::panels::SpectralLocusTable();
  EXPECT_NEAR(locus[520 - 380], 0.0743, 0.002);        // x at 520 nm
  EXPECT_NEAR(locus[321 + 520 - 380], 0.8338, 0.002);  // y at 520 nm
  EXPECT_NEAR(locus[600 - 380], 0.627, 0.003);

  const Drawing d = Paint();
  auto cell = [&](int e, int k) {
    // Column e stands for 380 + 2e nm and is 450 / 160 = 2.8 units apart from the next, cut to
    // whole units. Cells are 3 wide so that no gap opens between them. Column 130 starts at 365.
    const int left = e * 450 / 160;
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "FillSolidRect(%d,%d,%d,%d,RGB(", left, 10 * k, left + 3, 10 * k + 10);
    for (const auto& f : d.fills) {
      int r = -1, g = -1, b = -1;
      if (f.rfind(prefix, 0) == 0 && std::sscanf(f.c_str() + std::strlen(prefix), "%d,%d,%d", &r, &g, &b) == 3)
        return std::array<int, 3>{r, g, b};
    }
    // The failure is recorded and black returned, so the checks that follow still run.
    ADD_FAILURE() << "no cell " << e << "," << k;
    return std::array<int, 3>{};
  };
  // The two panel backgrounds plus 161 columns of 100 rows, 16102 fills in all.
  EXPECT_EQ(d.fills.size(), 2u + 161 * 100);
  const auto blue = cell(35, 99), red = cell(130, 99), green = cell(70, 99);  // 450, 640 and 520 nm
  EXPECT_GT(blue[2], blue[0]);
  EXPECT_GT(red[0], red[2]);
  EXPECT_GT(green[1], green[0]);
  // The bottom row of the same column: darker than the top one but not black.
  const auto low = cell(130, 0);
  EXPECT_LT(low[0], red[0]);
  EXPECT_GT(low[0], 0);
}

TEST_F(SpectralPanelTest, ImageAngleRangeFollowsTheMeasureType) {
  // The last index is 0, 1 or 2 depending on the type, and it does not grow with the type number:
  // 7 allows one angle fewer than 6.
  const struct { int type, last; } cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}, {7, 1}, {6, 2}, {8, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(gui::panels::LastImageAngle(c.type), c.last) << c.type;
    // A step to the right stops at the last angle, so with a single angle it stays at 0.
    EXPECT_EQ(gui::panels::ScrollImageAngle(0, ui::SB_LINERIGHT, 0, c.type), std::min(1, c.last)) << c.type;
    EXPECT_EQ(gui::panels::ScrollImageAngle(c.last, ui::SB_PAGERIGHT, 0, c.type), c.last) << c.type;
    EXPECT_EQ(gui::panels::ScrollImageAngle(0, ui::SB_LINELEFT, 0, c.type), 0) << c.type;
    EXPECT_EQ(gui::panels::ScrollImageAngle(c.last, ui::SB_PAGELEFT, 0, c.type), std::max(0, c.last - 1)) << c.type;
    // A thumb position of 2 is cut to the last angle the type allows.
    EXPECT_EQ(gui::panels::ScrollImageAngle(0, ui::SB_THUMBPOSITION, 2, c.type), c.last) << c.type;
    // The end-of-scroll notice carries no movement and must leave the index as it is.
    EXPECT_EQ(gui::panels::ScrollImageAngle(c.last, ui::SB_ENDSCROLL, 0, c.type), c.last) << c.type;
  }
}

TEST_F(SpectralPanelTest, StatisticsGraphsShowTheChosenImageAngle) {
  for (int k = 0; k < 3; ++k) {
    for (int b = 0; b < 7; ++b) {
      Work().ImageStats.Rows[k][0][b] = 20.0f * (k + 1);
      // Value 12 is plotted at 2.5 units each, so 8 gives y 20 for angle 0; the row value 20 at 5
      // units each gives y 100. Each angle has its own multiple, so the heights tell which angle
      // was drawn.
      Work().ImageStats.BandStats[k][0][b][12] = 8.0f * (k + 1);
      Work().ImageStats.BandStats[k][0][b][11] = 99.0f;  // only value 12 is plotted
    }
  }
  // Target series 0 in (200,200,200): bands at trunc(2.5 v), levels at trunc(5 w).
  auto series0 = [](const Drawing& d) {
    std::vector<int> ys;
    for (const auto& s : d.segments)
      if (s.pen == "RGB(200,200,200)" && s.x0 == 10 && s.x1 == 30) ys.push_back(s.y0);
    return ys;
  };
  // The stored index can be beyond what the type allows, and painting limits it: type 3 with index
  // 2 shows angle 1, and type 0 with index 2 shows angle 0.
  const struct {
    int type, index, shown;
  } cases[] = {{8, 0, 0}, {8, 1, 1}, {8, 2, 2}, {6, 2, 2}, {3, 2, 1}, {5, 1, 1}, {1, 1, 0}, {0, 2, 0}};
  for (const auto& c : cases) {
    core::MeasureConditions.MeasureType = c.type;
    display_.image_angle_index = c.index;
    const auto ys = series0(Paint());
    EXPECT_EQ(ys, (std::vector<int>{20 * (c.shown + 1), 100 * (c.shown + 1)})) << c.type << " " << c.index;
  }
}

TEST_F(SpectralPanelTest, DifferenceOverlayOnlyWhenTheTrialHasSeriesThreeData) {
  core::CurrentHistoryStep = 0;
  auto& trial = core::HistoryTable[0].ImageStats;
  for (int b = 0; b < 7; ++b) {
    Work().ImageStats.Rows[0][3][b] = 10;
    // The target is a flat 10 and the trial rises by one per position, so the difference at
    // position b is simply b.
    trial.Rows[0][3][b] = static_cast<float>(10 + b);
  }
  auto magenta = [](const Drawing& d) {
    std::vector<Segment> out;
    for (const auto& s : d.segments)
      if (s.pen == "RGB(250,100,250)") out.push_back(s);
    return out;
  };
  // Levels only: the band graph's first series-3 value of the trial is 0.
  auto lines = magenta(Paint());
  // Seven positions make six intervals, and each interval draws one difference line followed by
  // five hatch strokes. The line of interval n is therefore at index 6n.
  ASSERT_EQ(lines.size(), 6u * 6);
  // The difference line of position f from trunc(10 D(f)) + 165, D(f) = f here.
  EXPECT_EQ(lines[0].y0, 165);
  EXPECT_EQ(lines[0].y1, 175);
  // Interval 5 runs from x 10 + 20 * 5 = 110, with its difference going from 5 to 6: y 215 to 225.
  const Segment& last_line = lines[30];
  EXPECT_EQ(last_line.x0, 110);
  EXPECT_EQ(last_line.y0, 215);
  EXPECT_EQ(last_line.y1, 225);
  // The hatch of position 1: strokes at 30, 34 ... 46 up to the interpolated difference.
  EXPECT_EQ(lines[7].x0, 30);
  EXPECT_EQ(lines[7].y0, 165);
  EXPECT_EQ(lines[7].y1, 175);
  // The stroke at x 38 is 8 of 20 units into the interval, so the difference is 1 + 0.4 = 1.4 and
  // the stroke ends at 165 + 14 = 179.
  EXPECT_EQ(lines[9].x0, 38);
  EXPECT_EQ(lines[9].y1, 179);

  // Each graph decides on its own from the trial's first series-3 value. Setting it here adds the
  // band graph's overlay of another 36 lines.
  trial.BandStats[0][3][0][12] = 1;
  EXPECT_EQ(magenta(Paint()).size(), 2u * 36);
  // Zero at the first position alone removes the levels overlay, although the other six values are
  // still there.
  trial.Rows[0][3][0] = 0;
  EXPECT_EQ(magenta(Paint()).size(), 36u);
  // No step and no calculation: flat trial statistics and no overlay at all.
  core::CurrentHistoryStep = -1;
  EXPECT_TRUE(magenta(Paint()).empty());
}

TEST_F(SpectralPanelTest, ValueFieldsAndLabelsByCode) {
  std::strcpy(Work().Name, "BLUE MICA");
  Work().JobDouble5208 = 12.345;
  Work().JobDouble5248 = 3;
  // Differs from the 1000 set below so that the check can tell which of the two values the weight
  // fields show.
  Work().JobDouble5224 = 250;
  Work().JobDouble5216 = 1000;
  Work().HidingPowerValue = 0.5;
  Work().JobFloats5240[0] = 15;
  Work().JobFloats5240[1] = 20.25f;
  gui::panels::WorkFieldTexts f;
  gui::panels::FillWorkFields(3, f);
  EXPECT_EQ(f.name, "BLUE MICA");
  // Numbers are padded to six characters with two decimals; a longer one such as 1000.00 is not
  // cut.
  EXPECT_EQ(f.colour_material[0], " 12.35");
  EXPECT_EQ(f.colour_material[1], "  3.00");
  EXPECT_EQ(f.target_weight_base, "1000.00") << "both weight edits show the batch they set";
  EXPECT_EQ(f.target_weight_top, "1000.00");
  EXPECT_EQ(f.hiding_power, "  0.50");
  EXPECT_EQ(f.thickness[0], " 15.00");
  EXPECT_EQ(f.thickness[1], " 20.25");

  // Illuminant code 99 takes its name from the user table row chosen in the settings, and observer
  // code 99 takes the observer setting, here 1 for 10 degrees.
  std::strcpy(core::UserIlluminantTable.Name[4], "TL84");
  core::SettingsBlock.IlluminantIndexSetting = 4;
  core::SettingsBlock.ObserverSetting = 1;
  const struct {
    int illuminant, observer;
    // One unknown code is enough to keep the whole old label: illuminant 2 is known, but with
    // observer 7 nothing is written.
    const char* label;  // nullptr: the previous label stays
  } illuminants[] = {
      {0, 0, "A    2 Deg."}, {1, 1, "C   10 Deg."},   {2, 0, "D65  2 Deg."},    {3, 1, "F6  10 Deg."},
      {4, 0, "F10  2 Deg."}, {99, 0, "TL84  2 Deg."}, {99, 99, "TL84 10 Deg."}, {5, 0, nullptr},
      {2, 7, nullptr},       {-1, 0, nullptr},        {99, 3, nullptr},
  };
  for (const auto& c : illuminants) {
    // Reset for each case, so that a label left unchanged can be told from one written again.
    f.illuminant_label = "previous";
    Work().Illuminant = c.illuminant;
    Work().Observer = c.observer;
    gui::panels::FillWorkFields(3, f);
    EXPECT_EQ(f.illuminant_label, c.label ? c.label : "previous") << c.illuminant << "/" << c.observer;
  }
  core::SettingsBlock.IlluminantIndexSetting = -1;  // no row: the built-in D65
  Work().Illuminant = 99;
  Work().Observer = 0;
  gui::panels::FillWorkFields(3, f);
  EXPECT_EQ(f.illuminant_label, "D65  2 Deg.");

  const struct {
    int coat;
    const char* label;
  } coats[] = {{0, "Type 1"},   {3, "Type 2"},   {4, "Type 3"}, {6, "Type 4"},
               {108, "Type 5"}, {109, "Type 6"}, {1, nullptr},  {-1, nullptr}};
  for (const auto& c : coats) {
    f.coat_type_label = "previous";
    Work().CoatType = c.coat;
    gui::panels::FillWorkFields(3, f);
    EXPECT_EQ(f.coat_type_label, c.label ? c.label : "previous") << c.coat;
  }
  // The table is global; without this the name would still be there for later tests.
  std::memset(core::UserIlluminantTable.Name[4], 0, 64);
}

// The frame receives the graph; the other controls are the ones whose texts the live test reads
// back: 1002 the name, 1001 the illuminant label, 1053 the coat type and 1004 a number.
constexpr ui::ControlTemplate kPanelControls[] = {
    {gui::panels::kSpectralGraphPanelId, ui::ControlKind::kFrame, "", 5, 5, 179, 142, ui::SS_BLACKFRAME},
    {1002, ui::ControlKind::kEdit, "", 190, 5, 60, 12, 0},
    {1004, ui::ControlKind::kEdit, "", 190, 20, 60, 12, 0},
    {1001, ui::ControlKind::kStatic, "", 190, 35, 60, 12, 0},
    {1053, ui::ControlKind::kStatic, "", 190, 50, 60, 12, 0},
};
constexpr ui::DialogTemplate kPanelDialog{
    102, "Spectral graph", 260, 155, "MS Shell Dlg", 8, ui::WS_POPUP | ui::WS_CAPTION, kPanelControls};

TEST_F(SpectralPanelTest, LivePanelDrawsCurvesOverTheSpectrumAndFillsTheFields) {
  for (int g = 0; g < 5; ++g) {
    // Flat spectra keep each curve at one height, so a pixel check works at any x. The largest
    // value is the trial's 27 %, which sets the scale to 30.
    Work().TargetSpectra[g].fill(0.25 - 0.03 * g);
    core::OutputTable[0].PredictedSpectra[g].fill(0.27 - 0.03 * g);
    Work().SubstrateSpectra[g].fill(0.05);
  }
  std::strcpy(Work().Name, "SILVER");
  Work().CoatType = 3;
  Work().Illuminant = 2;
  Work().Observer = 1;
  core::MeasureConditions.MeasureType = 6;
  // Type 6 allows index 1, so the statistics, ranges and histograms below are filled for that
  // angle only.
  display_.image_angle_index = 1;
  auto& stats = Work().ImageStats;
  for (int q = 0; q < 4; ++q)
    for (int b = 0; b < 7; ++b) {
      stats.Rows[1][q][b] = static_cast<float>(10 + 5 * q + b * (q + 1));
      stats.BandStats[1][q][b][12] = static_cast<float>(20 + 10 * q + 3 * b);
      core::OutputTable[0].ImageStats.Rows[1][q][b] = stats.Rows[1][q][b] + 3;
      core::OutputTable[0].ImageStats.BandStats[1][q][b][12] = stats.BandStats[1][q][b][12] * 1.1f;
    }
  for (auto* image : {&stats, &core::OutputTable[0].ImageStats}) {
    const float ranges[3][2] = {{20, 80}, {-30, 30}, {-30, 30}};
    std::memcpy(image->HistogramRanges[1], ranges, sizeof ranges);
  }
  for (int i = 0; i < 20; ++i) {
    const int peak = 100 - 9 * (i - 9) * (i - 9) / 10;
    stats.Histogram[1][i][9][10] = static_cast<std::int16_t>(std::max(0, peak));
    stats.Histogram[1][10][i][i] = static_cast<std::int16_t>(std::max(0, peak / 2));
    // The trial's histogram is the target's moved by one cell on two axes; the limits keep the
    // indices within 0 to 19.
    core::OutputTable[0].ImageStats.Histogram[1][std::min(19, i + 1)][10][std::max(0, i - 1)] =
        static_cast<std::int16_t>(std::max(0, peak));
  }

  ui::Dialog dlg(kPanelDialog);
  ASSERT_TRUE(dlg.Create());
  dlg.ShowWindow(ui::SW_SHOW);
  platform::testkit::Driver d(dlg);
  // The dialog is painted first, because DrawSpectralGraph draws straight into the panel's window
  // and the frame's own paint should not come after it.
  d.Paint();
  const ui::Window panel = dlg.GetDlgItem(gui::panels::kSpectralGraphPanelId);
  gui::panels::WorkFieldTexts fields;
  gui::panels::DrawSpectralGraph(panel, 3, display_, fields);

  EXPECT_EQ(d.Text(1002), "SILVER");
  EXPECT_EQ(d.Text(1001), "D65 10 Deg.");
  EXPECT_EQ(d.Text(1053), "Type 2");
  EXPECT_EQ(d.Text(1004), "  0.00");

  const gfx::Rect c = panel.GetClientRect();
  const int w = c.Width(), h = c.Height();
  // Turns logical units into client pixels: the area is 620 by 1160 units, with the origin 10
  // units from the left and 1090 from the top, and y growing upward.
  auto device = [&](int lx, int ly) {
    return gfx::Point{w * 10 / 620 + lx * w / 620, h * 1090 / 1160 - ly * h / 1160};
  };
  // Geometry 0's target at 25 % of the scale 30: logical y 833, in green over the background.
  const gfx::Point on_curve = device(100, 833);
  // Whole-number rounding can put the line one row off, so a hit in any of three rows counts.
  bool green = false;
  for (int dy = -1; dy <= 1; ++dy)
    green |= d.Pixel(gui::panels::kSpectralGraphPanelId, on_curve.x, on_curve.y + dy) == gfx::RGB(50, 250, 10);
  EXPECT_TRUE(green);
  // Between the curves the spectrum shows through: bluish at 450 nm, reddish at 650 nm.
  const gfx::Color blue = d.Pixel(gui::panels::kSpectralGraphPanelId, device(74, 955).x, device(74, 955).y);
  const gfx::Color red = d.Pixel(gui::panels::kSpectralGraphPanelId, device(378, 955).x, device(378, 955).y);
  EXPECT_GT(gfx::GetBValue(blue), gfx::GetRValue(blue));
  EXPECT_GT(gfx::GetRValue(red), gfx::GetBValue(red));
  d.Screenshot("spectral_graph_panel.png");
  dlg.DestroyWindow();
}

}  // namespace
