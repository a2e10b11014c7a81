// The primary-data check: which painter each kind and graph call, the words opening sets,
// the bounded buttons and bars, the full concentration and full scale, the prediction grid
// and its cache, and the window on the synthetic colorant set.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/state/angle_check_state.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/primary_check_state.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/optics/optical_tables.h"
#include "engine/optics/tests/synthetic_colorants.h"
#include "gui/primarydata/check_box_3d.h"
#include "gui/primarydata/check_calibration.h"
#include "gui/primarydata/check_core.h"
#include "gui/primarydata/check_dialog.h"
#include "gui/primarydata/check_geometry_curves.h"
#include "gui/primarydata/check_image_surfaces.h"
#include "gui/primarydata/check_measured.h"
#include "gui/primarydata/check_panels.h"
#include "gui/primarydata/check_particle_images.h"
#include "platform/testkit/driver.h"
#include "platform/ui/styles.h"

namespace gui::primarydata {
namespace {

namespace synthetic = engine::testing;
namespace testkit = platform::testkit;
namespace ui = platform::ui;
using P = CheckPainter;

class PrimaryCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    synthetic::BuildKnownState();
    core::CheckKind = core::kAbsorption;
    core::CheckNumber = synthetic::kBlue;
    core::CheckSolidMode = 0;
    core::CheckScaleStep = 0;
    core::CheckRatioStep = 0;
    core::CheckAngleIndex = 0;
    // The selectors, the image and the W/B mode that the dialog's buttons leave behind.
    std::fill(std::begin(core::CheckSelectors), std::end(core::CheckSelectors), 1);
    core::CheckImageIndex = 0;
    core::CheckBPMode = 0;
  }
  void TearDown() override {
    synthetic::ResetAll();
    core::CheckPartnerCategory = 0;
    core::CheckGraphNumber = 0;
  }
};

TEST(PrimaryCheckDispatch, PainterByKindAndGraph) {
  struct Case {
    int kind, graph;
    P painter;
  };
  const Case cases[] = {
      {0, 0, P::kMeasuredData},
      {3, 1, P::kMeasuredData},
      {1, 2, P::kSimulatedReflectance},
      {2, 5, P::kOpticalConstants},
      {0, 6, P::kCurvesByGeometry3d},
      {3, 8, P::kEffectReflectance},
      {0, 9, P::kMeasuredData},
      {1, 9, P::kParticleImages},
      {3, 9, P::kNothing},
      {0, 10, P::kSimulatedReflectance},
      {2, 10, P::kParticleImages},
      {3, 10, P::kNothing},
      {0, 11, P::kCalibrationPanels},
      {3, 14, P::kCalibrationPanels},
      {1, 12, P::kOpticalQuantities},
      {0, 13, P::kNothing},
      {3, 13, P::kNothing},
      {2, 13, P::kImageBandSurfaces3d},
      {4, 2, P::kNothing},
      {-1, 0, P::kNothing},
      {1, 15, P::kNothing},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckPainterFor(c.kind, c.graph), c.painter) << "kind " << c.kind << " graph " << c.graph;
  // "Graph 12" shows graph number 13, "Graph 13" graph number 11; the mapping inverts.
  EXPECT_EQ(CheckGraphOfButton(12), 13);
  EXPECT_EQ(CheckGraphOfButton(13), 11);
  EXPECT_EQ(CheckGraphOfButton(16), -1);
  for (int n = 1; n <= 15; ++n) EXPECT_EQ(CheckButtonOfGraph(CheckGraphOfButton(n)), n);
}

TEST_F(PrimaryCheckTest, OpeningSetsCaptionPartnerRowBarsAndWords) {
  struct Case {
    int kind;
    const char* caption;
    int partner;
  };
  const Case cases[] = {{0, "ABSORPTION", 0},
                        {1, "METALLIC", 2},
                        {2, "PEARLESCENT", 2},
                        {3, "FLOP CONTROLER", 0},
                        {7, "Primary Data Check", 1}};
  for (const Case& c : cases) {
    core::CheckKind = c.kind;
    core::CheckPartnerCategory = 1;
    core::CheckGraphNumber = 5, core::CheckRatioStep = 3, core::CheckSelectors[4] = 0;
    core::PrimaryDataCheckActive = 0;
    core::SampleImageWidth = 512, core::SampleImageHeight = 384;
    const CheckOpening o = OpenPrimaryCheck();
    EXPECT_EQ(core::SampleImageWidth, 0);
    EXPECT_EQ(core::SampleImageHeight, 0);
    EXPECT_EQ(o.caption, c.caption);
    EXPECT_EQ(core::CheckPartnerCategory, c.partner) << c.caption;
    EXPECT_EQ(core::CheckGraphNumber, 0);
    EXPECT_EQ(core::CheckRatioStep, 0);
    EXPECT_EQ(core::CheckSelectors[4], 1);
    EXPECT_EQ(core::PrimaryDataCheckActive, 1);
    EXPECT_EQ(o.angle_last, core::MeasureConditions.GeometryCount - 1);
  }
  const int image_last[9] = {0, 0, 0, 1, 1, 1, 2, 1, 2};
  for (int type = 0; type < 9; ++type) {
    core::MeasureConditions.MeasureType = type;
    EXPECT_EQ(OpenPrimaryCheck().image_last, image_last[type]) << "type " << type;
  }
}

TEST_F(PrimaryCheckTest, BoundedButtonsDoNothingAtTheirEnds) {
  core::CheckPartnerCategory = 2;
  core::CheckPartnerNumber = 99;
  EXPECT_FALSE(CheckPartnerStep(2, true));
  EXPECT_TRUE(CheckPartnerStep(2, false));
  EXPECT_EQ(core::CheckPartnerNumber, 98);
  // Another row's button moves to that row's first colorant, whichever direction.
  EXPECT_TRUE(CheckPartnerStep(0, false));
  EXPECT_EQ(core::CheckPartnerCategory, 0);
  EXPECT_EQ(core::CheckPartnerNumber, 0);
  EXPECT_FALSE(CheckPartnerStep(0, false));
  EXPECT_TRUE(CheckCategoryLampOn(0));
  EXPECT_FALSE(CheckCategoryLampOn(2));

  core::CheckRatioStep = 6;
  EXPECT_FALSE(CheckRatioButton(+1));
  EXPECT_EQ(core::CheckRatioStep, 6);
  EXPECT_TRUE(CheckRatioButton(-1));
  EXPECT_TRUE(CheckRatioButton(0));
  EXPECT_FALSE(CheckRatioButton(0));
  EXPECT_FALSE(CheckRatioButton(-1));
  EXPECT_EQ(core::CheckRatioStep, 0);

  core::CheckNumber = 0;
  EXPECT_FALSE(CheckColorantStep(-1));
  core::CheckNumber = 99;
  EXPECT_FALSE(CheckColorantStep(+1));
  EXPECT_EQ(CheckColorantStep(-1), 98);
  EXPECT_EQ(core::CheckNumber, 98);
}

TEST_F(PrimaryCheckTest, CalibrationSelectorsToggleOnlyOnGraph13) {
  std::fill(std::begin(core::CheckSelectors), std::end(core::CheckSelectors), 1);
  core::CheckGraphNumber = 2;
  for (int i : {2, 3, 7, 8}) EXPECT_FALSE(CheckToggleSelector(i)) << i;
  for (int i : {0, 1, 4, 5, 6}) EXPECT_TRUE(CheckToggleSelector(i)) << i;
  EXPECT_EQ(core::CheckSelectors[2], 1);
  EXPECT_EQ(core::CheckSelectors[0], 0);
  EXPECT_FALSE(CheckSelectorLampOn(0));
  core::CheckGraphNumber = 11;
  EXPECT_TRUE(CheckToggleSelector(7));
  EXPECT_EQ(core::CheckSelectors[7], 0);
  EXPECT_FALSE(CheckToggleSelector(9));
}

TEST(PrimaryCheckBars, AngleAndImageTargets) {
  struct Case {
    int code, thumb, current, last, geometries;
    std::optional<int> target;
  };
  const Case cases[] = {
      {ui::SB_LINERIGHT, 0, 0, 0, 10, 1}, {ui::SB_PAGERIGHT, 0, 4, 0, 10, 5},
      {ui::SB_RIGHT, 0, 0, 0, 10, 5},     {ui::SB_THUMBTRACK, 8, 0, 0, 10, 5},
      {ui::SB_LINELEFT, 0, 0, 3, 10, 0},  {ui::SB_PAGELEFT, 0, 3, 1, 10, std::nullopt},  // repeat
      {ui::SB_LINERIGHT, 0, 0, 9, 4, 0},  {ui::SB_RIGHT, 0, 0, 9, 3, 0},                 // fewer than five: stays 0
      {ui::SB_ENDSCROLL, 0, 2, 0, 10, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckAngleBarTarget(c.code, c.thumb, c.current, c.last, c.geometries), c.target)
        << c.code << " from " << c.current;
  EXPECT_EQ(CheckImageBarTarget(ui::SB_PAGERIGHT, 0, 0, 5, 2), 1);
  EXPECT_EQ(CheckImageBarTarget(ui::SB_LINERIGHT, 0, 2, 5, 2), 2);
  EXPECT_EQ(CheckImageBarTarget(ui::SB_THUMBPOSITION, 9, 0, 0, 2), 2);
  EXPECT_EQ(CheckImageBarTarget(ui::SB_LINELEFT, 0, 1, 0, 2), std::nullopt);
}

TEST_F(PrimaryCheckTest, FullConcentrationAndFullScale) {
  struct Case {
    int kind;
    double p1, p2, p3, c;
  };
  const Case cases[] = {
      {0, 2, 5, 9, 20},  {0, 0, 5, 9, 20}, {0, 20, 0, 0, 100}, {1, 1, 2, 30, 30},   {2, 1, 2, 0, 100},
      {3, 4, 10, 0, 10}, {3, 4, 0, 0, 10}, {3, 0, 0, 0, 100},  {1, 0, 0, 150, 100}, {0, std::nan(""), 0, 0, 100},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(CheckFullConcentration(c.kind, c.p1, c.p2, c.p3), c.c) << "kind " << c.kind << " p1 " << c.p1;
  EXPECT_DOUBLE_EQ(CheckRangeFactor(6), 0.02);
  EXPECT_DOUBLE_EQ(CheckRangeFactor(7), 1.0);

  const double* t = kCheckPercentScaleSteps;
  core::CheckScaleStep = 0;
  EXPECT_DOUBLE_EQ(CheckFullScale(t, 17, 0), 500);  // nothing above 1: the last step
  EXPECT_DOUBLE_EQ(CheckFullScale(t, 17, 45), 50);
  EXPECT_DOUBLE_EQ(CheckFullScale(t, 17, 50), 50);
  EXPECT_DOUBLE_EQ(CheckFullScale(t, 17, 600), 500);
  core::CheckScaleStep = 3;
  EXPECT_DOUBLE_EQ(CheckFullScale(t, 17, 45), 120);
  core::CheckScaleStep = 40;  // clamped at the top and stored so
  EXPECT_DOUBLE_EQ(CheckFullScale(t, 17, 45), 500);
  EXPECT_EQ(core::CheckScaleStep, 9);
  core::CheckScaleStep = -40;
  EXPECT_DOUBLE_EQ(CheckFullScale(t, 17, 45), 1);
  EXPECT_EQ(core::CheckScaleStep, -7);
}

TEST_F(PrimaryCheckTest, PredictionGridOverWhiteAndBlackWithFitsOnlyForEffects) {
  core::ClLevelConc[synthetic::kBlue][0] = 2;  // C = 20
  CheckReflectanceGrid grid;
  ComputeCheckReflectanceGrid(CurrentCheckReflectanceKey(false), grid);
  EXPECT_EQ(grid.predictions, 122);
  EXPECT_DOUBLE_EQ(grid.concentration, 20);
  // Zero amount leaves the substrates; more colorant darkens over white.
  EXPECT_GT(grid.white[0][0][10], grid.white[60][0][10]);
  EXPECT_GT(grid.white[0][0][10], grid.black[0][0][10]);
  for (const auto& level : grid.fitted)
    for (const auto& g : level)
      for (double v : g) ASSERT_EQ(v, 0);
  EXPECT_GT(grid.largest, 1);

  CheckReflectanceGrid density;
  ComputeCheckReflectanceGrid(CurrentCheckReflectanceKey(true), density);
  for (int s : {0, 30, 60}) {
    EXPECT_NEAR(density.white[s][2][5], -std::log10(std::max(grid.white[s][2][5], 1e-4) / 4), 1e-12);
    EXPECT_TRUE(std::isfinite(density.black[s][4][30]));
  }

  core::CheckKind = core::kMetallic;
  core::CheckNumber = synthetic::kAluminium;
  core::CheckAngleIndex = 0;
  CheckReflectanceGrid effect;
  ComputeCheckReflectanceGrid(CurrentCheckReflectanceKey(false), effect);
  EXPECT_GT(effect.fitted[30][0][10], 0);
  EXPECT_EQ(effect.fitted[30][5][10], 0);  // only the five shown geometries
}

TEST_F(PrimaryCheckTest, CacheRecomputesOnlyWhenAnInputChanges) {
  CheckReflectanceCache cache;
  const CheckReflectanceGrid& first = cache.For(CurrentCheckReflectanceKey(false));
  const double before = first.white[60][0][10];
  core::ClLevelConc[synthetic::kBlue][0] = 50;  // not an input of the key: kept
  EXPECT_DOUBLE_EQ(cache.For(CurrentCheckReflectanceKey(false)).white[60][0][10], before);
  EXPECT_EQ(cache.Computations(), 1);
  core::CheckRatioStep = 2;
  EXPECT_DOUBLE_EQ(cache.For(CurrentCheckReflectanceKey(false)).factor, 0.5);
  EXPECT_EQ(cache.Computations(), 2);
  cache.Clear();
  cache.For(CurrentCheckReflectanceKey(false));
  EXPECT_EQ(cache.Computations(), 3);
}

TEST_F(PrimaryCheckTest, MeasuredScaleStartsAtTheFirstStepAndClampsTheUserStep) {
  struct Case {
    double m;
    bool solid;
    int step, index, stored;
  };
  const Case cases[] = {
      {0, false, 0, 0, 0},    {0, false, 1, 1, 1},     // all zero: 0.001, "Up Scale" 0.01
      {10, false, 0, 8, 0},   {10.5, false, 0, 9, 0},  // a value on a step takes that step
      {1e9, false, 0, 25, 0}, {1e9, true, 0, 27, 0},   // above the table: the last reachable
      {5, false, 40, 25, 18}, {5, true, 40, 27, 20},   // "Up Scale" many times
      {5, false, -40, 0, -7},
  };
  for (const Case& c : cases) {
    core::CheckScaleStep = c.step;
    EXPECT_EQ(CheckMeasuredScaleIndex(c.m, c.solid), c.index) << c.m << " step " << c.step;
    EXPECT_EQ(core::CheckScaleStep, c.stored) << c.m << " step " << c.step;
  }
}

TEST_F(PrimaryCheckTest, MeasuredGraphsFillTheirCurvesByKindAndForm) {
  // Reflectance of an absorption colorant: substrate, panels, series level, three levels'
  // complete hiding (both rows alike), and the two engine curves that never set the scale.
  CheckMeasuredGraph g = BuildCheckMeasuredGraph(core::kAbsorption, synthetic::kBlue, 0, false);
  ASSERT_EQ(g.curves.size(), 9u);
  EXPECT_DOUBLE_EQ(g.curves[0].upper[0][5], 100 * core::StdSubstrateSpectraW[0][5]);
  EXPECT_DOUBLE_EQ(g.curves[1].lower[3][5], 100 * core::ClLevelSpectraB[synthetic::kBlue][0][3][5]);
  for (int geo = 0; geo < 5; ++geo) EXPECT_EQ(g.curves[4].upper[geo], g.curves[4].lower[geo]);
  EXPECT_FALSE(g.curves[7].scale_upper || g.curves[8].scale_lower);

  // Metallic "Graph 2": the stored densities are not drawn but count for the scale.
  g = BuildCheckMeasuredGraph(core::kMetallic, synthetic::kAluminium, 1, false);
  ASSERT_EQ(g.curves.size(), 7u);
  EXPECT_FALSE(g.curves[4].drawn);
  engine::MetallicDensityTable[synthetic::kAluminium][0][1][3] = 7000;
  g = BuildCheckMeasuredGraph(core::kMetallic, synthetic::kAluminium, 1, false);
  EXPECT_DOUBLE_EQ(CheckMeasuredLargest(g, 0, 31), 7000);

  // Solid "Graph 2" with W and B off: curve pairs 1 to 4 stay flat.
  std::fill(std::begin(core::CheckSelectors), std::end(core::CheckSelectors), 1);
  core::CheckSelectors[0] = core::CheckSelectors[1] = 0;
  engine::SolidScatterOverWhiteTable[synthetic::kBlue][0][0][0] = 3;
  g = BuildCheckMeasuredGraph(core::kAbsorption, synthetic::kBlue, 1, true);
  ASSERT_EQ(g.curves.size(), 45u);
  for (std::size_t i = 9; i < 45; ++i)
    for (int geo = 0; geo < 10; ++geo)
      for (int b = 0; b < 31; ++b) ASSERT_EQ(g.curves[i].upper[geo][b] + g.curves[i].lower[geo][b], 0) << i;
  std::fill(std::begin(core::CheckSelectors), std::end(core::CheckSelectors), 1);

  // "Graph 10" holds no data.
  g = BuildCheckMeasuredGraph(core::kAbsorption, synthetic::kBlue, 9, false);
  EXPECT_EQ(CheckMeasuredLargest(g, 0, 31), 0);
}

TEST_F(PrimaryCheckTest, OpticalConstantGridsByKindAndGraph) {
  struct Case {
    int kind;
    double p1, p2, p3, c;
  };
  for (const Case& c : {Case{3, 4, 0, 0, 16}, Case{3, 4, 10, 0, 20}, Case{3, 0, 60, 0, 100}, Case{0, 2, 5, 9, 20},
                        Case{1, 1, 2, 30, 30}})
    EXPECT_DOUBLE_EQ(CheckConstantConcentration(c.kind, c.p1, c.p2, c.p3), c.c) << c.kind << " " << c.p1;

  // Absorption, graph 6: K/S above, the complete hiding it gives below, the engine's in grey.
  core::CheckGraphNumber = 4;
  CheckConstantGrid sk;
  ComputeCheckConstantGrid(CurrentCheckConstantKey(), sk);
  core::CheckGraphNumber = 5;
  CheckConstantGrid ratio;
  ComputeCheckConstantGrid(CurrentCheckConstantKey(), ratio);
  for (int s : {10, 60}) {
    const double q = sk.lower[s][1][8] / sk.upper[s][1][8];
    EXPECT_DOUBLE_EQ(ratio.upper[s][1][8], q);
    EXPECT_DOUBLE_EQ(ratio.lower[s][1][8], 1 + q - std::sqrt(q * q + 2 * q));
    // A fraction, where the engine's own complete hiding, which it meets, is in percent.
    EXPECT_NEAR(100 * ratio.lower[s][1][8], ratio.upper_grey[s][1][8], 1e-9 + 1e-6 * ratio.upper_grey[s][1][8]);
    EXPECT_EQ(sk.upper_grey[s][1][8], 0);
  }
  // The scale follows the K/S and the fractions alone, not the grey percentages.
  double largest = 0;
  for (std::size_t s = 0; s < ratio.upper.size(); ++s)
    for (int g = 0; g < 10; ++g)
      for (int b = 0; b < 31; ++b)
        for (double v : {ratio.upper[s][g][b], ratio.lower[s][g][b]})
          if (std::isfinite(v)) largest = std::max(largest, v);
  EXPECT_DOUBLE_EQ(ratio.largest, largest);
  EXPECT_TRUE(std::isfinite(ratio.largest));  // amount zero gives no K/S and no scale

  // Metallic, graph 6: the absorbance and 10^-A.
  core::CheckKind = core::kMetallic;
  core::CheckNumber = synthetic::kAluminium;
  CheckConstantGrid effect;
  ComputeCheckConstantGrid(CurrentCheckConstantKey(), effect);
  EXPECT_GT(effect.upper[30][0][5], 0);
  EXPECT_DOUBLE_EQ(effect.lower[30][0][5], std::pow(0.1, effect.upper[30][0][5]));
  EXPECT_EQ(effect.lower_grey[30][0][5], 0);

  core::CheckScaleStep = 0;
  EXPECT_DOUBLE_EQ(CheckFullScale(kCheckFullScaleSteps, 27, 0.05), 1000);
}

// The line segments of one paint of a check graph with `bands` bands in use, from a fresh cache.
template <class Cache>
long SegmentsUnderBandCount(int bands, void (*paint)(platform::gfx::Canvas&, platform::gfx::Size, Cache&)) {
  core::MeasureConditions.BandCount = bands;
  Cache cache;
  auto dc = platform::gfx::Canvas::Recording({1680, 960});
  dc->SetRecording(true);
  paint(*dc, {1680, 960}, cache);
  const std::vector<std::string> calls = dc->Calls();
  return std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("LineTo(", 0) == 0; });
}

TEST_F(PrimaryCheckTest, OpticalConstantCurvesKeepThirtyBandsUnderAShorterRange) {
  // Segments of one paint: 2 rows x 5 panels x (grey and yellow) x 30 bands x 59 levels, and the
  // grid, marks and frames, which do not depend on the band count.
  const auto segments = [](int bands) {
    return SegmentsUnderBandCount<CheckConstantCache>(bands, PaintCheckOpticalConstants);
  };
  const int saved = core::MeasureConditions.BandCount;
  for (int graph : {4, 5}) {
    core::CheckGraphNumber = graph;
    const auto full = segments(31);
    EXPECT_GE(full, 10 * 2 * 30 * 59) << graph;
    EXPECT_EQ(segments(16), full) << graph;  // the 16th band, computed, keeps its curve
  }
  core::MeasureConditions.BandCount = saved;
}

TEST_F(PrimaryCheckTest, SimulatedReflectanceCurvesKeepThirtyBandsUnderAShorterRange) {
  const int saved = core::MeasureConditions.BandCount;
  for (int graph : {2, 3}) {
    core::CheckGraphNumber = graph;
    const auto full = SegmentsUnderBandCount<CheckReflectanceCache>(31, PaintCheckSimulatedReflectance);
    EXPECT_GE(full, 10 * 30 * 59) << graph;
    // The 16th band of a shorter range is computed and keeps its curve.
    EXPECT_EQ(SegmentsUnderBandCount<CheckReflectanceCache>(16, PaintCheckSimulatedReflectance), full) << graph;
  }
  core::MeasureConditions.BandCount = saved;
}

TEST_F(PrimaryCheckTest, EffectMixtureRolesAndSeries) {
  CheckMixtureGrid grid;
  // An absorption colorant with the "Absorption" partner row pairs with pearl colorant n,
  // untested; with the "Metallic" row a metallic partner without data leaves the canvas black.
  core::CheckGraphNumber = 7;
  core::CheckPartnerCategory = 2, core::CheckPartnerNumber = 50;
  ComputeCheckMixtureGrid(CurrentCheckMixtureKey(), grid);
  EXPECT_TRUE(grid.present);
  EXPECT_EQ(grid.effect_kind, core::kPearl);
  core::CheckPartnerCategory = 0;
  ComputeCheckMixtureGrid(CurrentCheckMixtureKey(), grid);
  EXPECT_FALSE(grid.present);
  EXPECT_EQ(grid.predictions, 0);
  core::CheckPartnerNumber = synthetic::kAluminium;
  ComputeCheckMixtureGrid(CurrentCheckMixtureKey(), grid);
  ASSERT_TRUE(grid.present);
  EXPECT_EQ(grid.predictions, 244);
  // Step 0 holds no base: the mixture is the effect material alone; later steps darken.
  EXPECT_DOUBLE_EQ(grid.mixture_white[0][2][10], grid.effect_white[0][2][10]);
  EXPECT_LT(grid.mixture_white[60][2][10], grid.effect_white[60][2][10]);

  // A metallic colorant takes absorption partner n whatever the row.
  core::CheckKind = core::kMetallic, core::CheckNumber = synthetic::kAluminium;
  core::CheckPartnerCategory = 1, core::CheckPartnerNumber = synthetic::kBlue;
  core::ClLevelSpectraW[synthetic::kBlue][0][0][0] = 0;  // whatever a test before left there
  ComputeCheckMixtureGrid(CurrentCheckMixtureKey(), grid);
  EXPECT_FALSE(grid.present) << "the blue has no measured panels";
  core::ClLevelSpectraW[synthetic::kBlue][0][0][0] = 0.4;
  ComputeCheckMixtureGrid(CurrentCheckMixtureKey(), grid);
  EXPECT_TRUE(grid.present);
  EXPECT_EQ(grid.base_kind, core::kAbsorption);
  EXPECT_EQ(grid.base, synthetic::kBlue);

  // A flop-control base keeps the effect amount: its effect-only curves are flat; graph 9
  // shows the flop-control factor, 1 where the mixture holds no agent, on a scale of 100.
  core::CheckKind = core::kFlopControl, core::CheckNumber = synthetic::kFlop;
  core::CheckPartnerCategory = 0, core::CheckPartnerNumber = synthetic::kAluminium;
  core::FfStepConc[synthetic::kFlop][3] = 95;  // the largest of the series past C01
  ComputeCheckMixtureGrid(CurrentCheckMixtureKey(), grid);
  EXPECT_DOUBLE_EQ(grid.base_full, 95);
  EXPECT_DOUBLE_EQ(grid.effect_white[0][1][7], grid.effect_white[60][1][7]);
  core::CheckGraphNumber = 8;
  ComputeCheckMixtureGrid(CurrentCheckMixtureKey(), grid);
  EXPECT_DOUBLE_EQ(grid.mixture_white[0][1][7], 1);
  EXPECT_DOUBLE_EQ(grid.effect_white[30][1][7], 1);
  EXPECT_EQ(grid.mixture_black[30][1][7], 0);
  core::CheckScaleStep = 0;
  EXPECT_DOUBLE_EQ(CheckFullScale(kCheckPercentScaleSteps, 17, grid.largest), 100);
  core::CheckSolidMode = 1;  // the solid form predicts reflectance here too
  ComputeCheckMixtureGrid(CurrentCheckMixtureKey(), grid);
  EXPECT_LT(grid.mixture_white[0][1][7], 1);
}

TEST_F(PrimaryCheckTest, EffectMixtureCurvesKeepThirtyBandsAndReachTheTopAtFullScale) {
  for (double top : kCheckPercentScaleSteps) EXPECT_EQ(CheckPercentY(top / 100, top), 400) << top;

  // Segments of one paint: 2 rows x 5 panels x (grey and yellow) x 30 bands x 60 steps, and
  // the grid, marks and frames, which do not depend on the band count.
  core::CheckGraphNumber = 7;
  core::CheckPartnerCategory = 0, core::CheckPartnerNumber = synthetic::kAluminium;
  const auto segments = [](int bands) {
    return SegmentsUnderBandCount<CheckMixtureCache>(bands, PaintCheckEffectMixture);
  };
  const int saved = core::MeasureConditions.BandCount;
  const auto full = segments(31);
  EXPECT_GE(full, 10 * 2 * 30 * 60);
  EXPECT_EQ(segments(16), full) << "the 16th band, computed, keeps its curve";
  core::MeasureConditions.BandCount = saved;
}

TEST_F(PrimaryCheckTest, ResimulatedPanelsFollowTheStoredAmountsAndRatios) {
  struct Case {
    double m;
    int step, index, stored;
  };
  for (const Case& c :
       {Case{50000, 0, 25, 0}, Case{1e6, 0, 25, 0}, Case{0.1, 0, 0, 0}, Case{0.15, 0, 1, 0}, Case{3, 40, 25, 20}}) {
    core::CheckScaleStep = c.step;
    EXPECT_EQ(CheckPanelScaleIndex(c.m), c.index) << c.m;
    EXPECT_EQ(core::CheckScaleStep, c.stored) << c.m;
  }

  // Measured slots hold the panels in percent, predicted ones come after them.
  const int al = synthetic::kAluminium;
  CheckSlotSet effect;
  BuildCheckResimulation(core::kMetallic, al, effect);
  ASSERT_TRUE(effect.present);
  EXPECT_TRUE(effect.filled[0] && effect.predicted[8] && !effect.predicted[0]);
  EXPECT_DOUBLE_EQ(effect.slots[1][1][2][9], 100 * core::EmLevelSpectraB[al][1][2][9]);

  // A flop agent's six mixtures with the standard metallic, measured and predicted.
  CheckSlotSet flop;
  BuildCheckResimulation(core::kFlopControl, synthetic::kFlop, flop);
  ASSERT_TRUE(flop.present);
  EXPECT_EQ(flop.predictions, 16);
  for (int k = 0; k < 6; ++k) EXPECT_TRUE(flop.filled[2 + k] && flop.predicted[10 + k]) << k;

  // Nothing measured: a black window.
  CheckSlotSet none;
  BuildCheckResimulation(core::kAbsorption, 60, none);
  EXPECT_FALSE(none.present);
  EXPECT_EQ(none.predictions, 0);
}

// The recorded "SCALE:" text of the first panel of a panel graph.
std::string PanelScale(int graph) {
  auto dc = platform::gfx::Canvas::Recording({1680, 960});
  dc->SetRecording(true);
  PaintCheckPanels(*dc, {1680, 960}, graph);
  for (const std::string& c : dc->Calls())
    if (const auto at = c.find("\"SCALE:"); at != std::string::npos) {
      const auto number = c.find_first_not_of(' ', at + 7);
      return c.substr(at + 1, c.find(' ', number) - at - 1);
    }
  return {};
}

TEST_F(PrimaryCheckTest, MeasuredPanelsByKindAndTheSelectorsHideOnlyWhatTheyName) {
  using CP = CheckPen;
  const int al = synthetic::kAluminium;
  core::ClLevelSpectraW[synthetic::kBlue][0][0][0] = 0.5;  // the blue's first panel, measured
  CheckSlotSet metallic;
  BuildCheckMeasuredPanels(core::kMetallic, al, false, metallic);
  ASSERT_TRUE(metallic.present);
  EXPECT_EQ(metallic.title, "MEASURED REFLECTANCE   METALLIC DATA");
  EXPECT_DOUBLE_EQ(metallic.slots[4][0][2][9], 100 * core::EmLevelSpectraW[al][0][2][9]);
  EXPECT_DOUBLE_EQ(metallic.slots[10][1][2][9], 100 * core::EffectTables[0].EbSpectraB[al][0][2][9]);
  EXPECT_DOUBLE_EQ(metallic.slots[0][1][1][3], 100 * core::StdSubstrateSpectraB[1][3]);
  struct PenCase {
    int kind;
    bool solid;
    int slot;
    CP pen;
  };
  for (const PenCase& c :
       {PenCase{0, false, 0, CP::kSub}, PenCase{0, false, 2, CP::kPanel}, PenCase{0, false, 7, CP::kExtra},
        PenCase{0, false, 9, CP::kNone}, PenCase{0, true, 2, CP::kLevel}, PenCase{0, true, 12, CP::kSolidA},
        PenCase{0, true, 15, CP::kSolidB}, PenCase{2, false, 2, CP::kPearlA}, PenCase{2, false, 10, CP::kPanelGloss},
        PenCase{2, false, 12, CP::kPanel}, PenCase{1, false, 14, CP::kNone}, PenCase{3, false, 6, CP::kNone}}) {
    const int n = c.kind == 0   ? synthetic::kBlue
                  : c.kind == 1 ? al
                  : c.kind == 2 ? synthetic::kPearlId
                                : synthetic::kFlop;
    CheckSlotSet set;
    BuildCheckMeasuredPanels(c.kind, n, c.solid, set);
    ASSERT_TRUE(set.present) << c.kind;
    EXPECT_EQ(set.pens[static_cast<std::size_t>(c.slot)][0], c.pen) << c.kind << " " << c.solid << " " << c.slot;
  }
  CheckSlotSet solid;
  BuildCheckMeasuredPanels(core::kAbsorption, synthetic::kBlue, true, solid);
  EXPECT_DOUBLE_EQ(solid.slots[2][0][0][5], 100 * core::ClStepSpectraW[synthetic::kBlue][0][0][5]);

  // Every selector off: slots 0..8 lie on the bottom edge, 9..15 keep their data, and the
  // full scale still follows the hidden curves.
  core::CheckKind = core::kMetallic;
  core::CheckNumber = al;
  const std::string shown = PanelScale(11);
  std::fill(std::begin(core::CheckSelectors), std::end(core::CheckSelectors), 0);
  EXPECT_EQ(PanelScale(11), shown);
  CheckSlotSet hidden = metallic;
  ApplyCheckSelectors(hidden, 0);
  for (int d = 0; d < kCheckSlots; ++d)
    for (int side = 0; side < 2; ++side)
      EXPECT_EQ(hidden.slots[d][side][2][9], d < 9 ? 0.0 : metallic.slots[d][side][2][9]) << d;
  // W on and S on: the substrate over white shows, over black not, the clear panels not.
  core::CheckSelectors[0] = core::CheckSelectors[2] = 1;
  hidden = metallic;
  ApplyCheckSelectors(hidden, 0);
  EXPECT_EQ(hidden.slots[0][0][1][4], metallic.slots[0][0][1][4]);
  EXPECT_EQ(hidden.slots[0][1][1][4], 0.0);
  EXPECT_EQ(hidden.slots[2][0][1][4], 0.0);
}

TEST_F(PrimaryCheckTest, OpticalQuantitiesByKindWithTheirOwnScales) {
  const int blue = synthetic::kBlue, al = synthetic::kAluminium, flop = synthetic::kFlop;
  core::ClLevelSpectraW[blue][0][0][0] = 0.5;  // a measured first panel: the graph shows
  engine::AbsorptionRInfinityTable[blue][0][1][4] = 0.45;
  CheckSlotSet absorption;
  BuildCheckOpticalQuantities(core::kAbsorption, blue, absorption);
  ASSERT_TRUE(absorption.present);
  EXPECT_DOUBLE_EQ(absorption.slots[0][1][1][4], 450);  // thousandths against the absorbance's scale
  EXPECT_EQ(absorption.pens[0][0], CheckPen::kExtra);
  EXPECT_EQ(absorption.pens[0][1], CheckPen::kGloss);

  // Light paths: full scale 200 before the user's steps, which stop at the table's ends.
  core::CheckKind = core::kMetallic;
  core::CheckNumber = al;
  struct Step {
    int step;
    const char* scale;
    int stored;
  };
  for (const Step& c : {Step{0, "SCALE:200.0", 0}, Step{1, "SCALE:250.0", 1}, Step{-1, "SCALE:150.0", -1},
                        Step{40, "SCALE:50000.0", 10}, Step{-40, "SCALE: 0.1", -15}}) {
    core::CheckScaleStep = c.step;
    EXPECT_EQ(PanelScale(12), c.scale) << c.step;
    EXPECT_EQ(core::CheckScaleStep, c.stored) << c.step;
  }
  core::CheckScaleStep = 0;
  engine::MetallicTransmissionTables[1][al][0][0][0] = 0.5;  // over black, EB1
  CheckSlotSet paths;
  BuildCheckOpticalQuantities(core::kMetallic, al, paths);
  EXPECT_DOUBLE_EQ(paths.slots[0][0][0][0], 50);

  // Orientation coefficients plot at 400 + 1000 c whatever the scale.
  if (core::FfLevelSpectraW[flop][0][0][0] != 0) {
    for (int b = 0; b < 31; ++b) engine::FlopFitCoefficientTable[flop][2][0][b] = 0.1;
    core::CheckKind = core::kFlopControl;
    core::CheckNumber = flop;
    auto dc = platform::gfx::Canvas::Recording({1680, 960});
    dc->SetRecording(true);
    PaintCheckPanels(*dc, {1680, 960}, 12);
    bool at_500 = false;
    for (const std::string& c : dc->Calls())
      at_500 = at_500 || c.rfind("PolySegments([(0,500),(10,500),(10,500)", 0) == 0;
    EXPECT_TRUE(at_500);
  }
}

TEST_F(PrimaryCheckTest, CurvesByGeometryComputeOncePerColorantAndRangeNotPerView) {
  struct Case {
    int kind;
    double p1, p2, p3, c;
  };
  for (const Case& c : {Case{0, 0, 12, 0, 48}, Case{0, 0, 0, 0, 100}, Case{0, 15, 0, 0, 100}, Case{3, 8, 0, 0, 20},
                        Case{3, 0, 30, 0, 30}, Case{1, 1, 2, 40, 40}, Case{2, 1, 2, 0, 100}})
    EXPECT_DOUBLE_EQ(CheckCurvesConcentration(c.kind, c.p1, c.p2, c.p3), c.c) << c.kind << " " << c.p1 << " " << c.p2;

  // Engine calls: every geometry for absorption colorants, the five shown for flop agents,
  // one call for all geometries for effects.
  const int G = std::clamp<int>(core::MeasureConditions.GeometryCount, 0, 10);
  struct Calls {
    int kind, number, calls;
  };
  for (const Calls& c :
       {Calls{core::kAbsorption, synthetic::kBlue, 61 * G}, Calls{core::kFlopControl, synthetic::kFlop, 305},
        Calls{core::kMetallic, synthetic::kAluminium, 61}}) {
    core::CheckKind = c.kind;
    core::CheckNumber = c.number;
    CheckCurvesGrid grid;
    ComputeCheckCurvesGrid(CurrentCheckCurvesKey(), grid);
    EXPECT_EQ(grid.engine_calls, c.calls) << c.kind;
    EXPECT_GT(grid.largest, 0) << c.kind;
  }

  // Turning the view draws again from the same grid; another range computes anew.
  core::CheckKind = core::kAbsorption;
  core::CheckNumber = synthetic::kBlue;
  core::View3DState = {-150, -150, -150, 0.6, 0.6, 0.6, 15, 0, -45, 2000};
  CheckCurvesCache cache;
  auto paint = [&] {
    platform::gfx::Image picture = platform::gfx::Image::Create(1000, 600);
    platform::gfx::Canvas dc(picture);
    PaintCheckCurvesByGeometry(dc, {1000, 600}, cache);
    dc.Flush();
    int yellow = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 1000; ++x) yellow += picture.GetPixel(x, y) == platform::gfx::RGB(255, 255, 0);
    return yellow;
  };
  const int before = paint();
  EXPECT_GT(before, 1000) << "the meshes and the title";
  core::View3DState.turnAngle = 30;
  const int turned = paint();
  EXPECT_NE(turned, before);
  EXPECT_EQ(cache.Computations(), 1);
  core::CheckRatioStep = 2;
  paint();
  EXPECT_EQ(cache.Computations(), 2);
}

TEST_F(PrimaryCheckTest, ImageSurfacesPredictTheLetDownOnceAndSkipMixturesOverAHundred) {
  const int al = synthetic::kAluminium;
  core::CheckKind = core::kMetallic;
  core::CheckNumber = al;
  auto& t = core::EffectTables[0];
  const int measure_type = core::MeasureConditions.MeasureType;
  core::MeasureConditions.MeasureType = 3;  // images at two angles
  struct Case {
    double c3, b2;
    int ratio_step, predictions;
  };
  // A = K = 100 at F = 1 drops the triangle beyond the diagonal; smaller ranges keep all.
  for (const Case& c : {Case{100, 25, 0, 2 * 496}, Case{30, 5, 0, 1922}, Case{100, 25, 6, 1922}}) {
    t.LevelConc[al][2] = c.c3;
    t.EbConc[al][3] = c.b2;
    core::CheckRatioStep = c.ratio_step;
    CheckSurfaceGrid grid;
    ComputeCheckSurfaceGrid(CurrentCheckSurfaceKey(), grid);
    EXPECT_EQ(grid.predictions, c.predictions) << c.c3 << " " << c.ratio_step;
    if (c.predictions < 1922) {
      EXPECT_EQ(grid.Bands(20, 20, 0)[0][0], 0.0f) << "a skipped cell stays 0";
      EXPECT_NE(grid.Bands(10, 10, 0)[0][0], 0.0f);
    }
  }
  core::CheckRatioStep = 0;

  // Yellow (the white surface's lines) below the header, on a 1000 x 600 graph area.
  CheckSurfaceCache cache;
  auto yellow = [&](platform::gfx::Color fill = platform::gfx::RGB(0, 0, 0)) {
    platform::gfx::Image picture = platform::gfx::Image::Create(1000, 600);
    picture.Fill(fill);
    platform::gfx::Canvas dc(picture);
    PaintCheckImageSurfaces(dc, {1000, 600}, cache);
    dc.Flush();
    int n = 0;
    for (int y = 40; y < 600; ++y)
      for (int x = 0; x < 1000; ++x) n += picture.GetPixel(x, y) == platform::gfx::RGB(255, 255, 0);
    return n;
  };
  core::View3DState = {-150, -150, -150, 0.6, 0.6, 0.6, 15, 0, -45, 2000};
  const int surfaces = yellow();
  EXPECT_GT(surfaces, 500);
  core::View3DState.turnAngle = 20;
  core::CheckImageIndex = 1;
  yellow();
  EXPECT_EQ(cache.Computations(), 1) << "the view and the image only draw again";
  core::CheckBPMode = 1;
  EXPECT_GT(yellow(), 0);
  EXPECT_EQ(cache.Computations(), 2);
  // Without W and B only boxes, names and labels: no surface and no marker.
  core::CheckSelectors[0] = core::CheckSelectors[1] = 0;
  EXPECT_EQ(yellow(), 0);
  core::CheckBPMode = 0;
  core::CheckImageIndex = 0;
  // Another kind draws nothing: the area keeps what it showed.
  core::CheckKind = core::kAbsorption;
  core::CheckNumber = synthetic::kBlue;
  platform::gfx::Image kept = platform::gfx::Image::Create(200, 100);
  kept.Fill(platform::gfx::RGB(1, 2, 3));
  platform::gfx::Canvas dc(kept);
  PaintCheckImageSurfaces(dc, {200, 100}, cache);
  dc.Flush();
  EXPECT_EQ(kept.GetPixel(100, 50), platform::gfx::RGB(1, 2, 3));
  core::MeasureConditions.MeasureType = measure_type;
}

// Seen from straight above, the lines of one family run across those of the other at the
// grid points: a line drawn later lies over an earlier one there, whatever its pen.
TEST_F(PrimaryCheckTest, ImageSurfaceLinesLieOverThoseDrawnBefore) {
  core::CheckKind = core::kMetallic;
  core::CheckNumber = synthetic::kAluminium;
  const int measure_type = core::MeasureConditions.MeasureType;
  core::MeasureConditions.MeasureType = 3;
  core::CheckSelectors[1] = 0;  // the white surface alone
  const core::View3DStateRecord view = core::View3DState;
  core::View3DState = {-150, -150, -150, 0.6, 0.6, 0.0, 90, 0, 0, 2000};
  CheckSurfaceCache cache;
  platform::gfx::Image picture = platform::gfx::Image::Create(1000, 600);
  platform::gfx::Canvas dc(picture);
  PaintCheckImageSurfaces(dc, {1000, 600}, cache);
  dc.Flush();
  const CheckBoxPlot band1({0, 0, 1000, 600}, 1360, 720, 0.15f, 0.31f);
  const auto at = [&](double x, double y) {
    const platform::gfx::Point p = band1.At(x, y, 0);
    return picture.GetPixel(p.x, p.y);
  };
  // The black-free edge (first family) between two grid points, and the crossing with the
  // inner line of effect step 15 (second family, drawn after it).
  EXPECT_EQ(at(155, 0), platform::gfx::RGB(0, 255, 0));
  EXPECT_EQ(at(150, 0), platform::gfx::RGB(255, 255, 0));
  // Inner lines of the first family lie under the edge line of effect step 0.
  EXPECT_EQ(at(0, 150), platform::gfx::RGB(0, 255, 0));
  core::View3DState = view;
  core::MeasureConditions.MeasureType = measure_type;
}

TEST_F(PrimaryCheckTest, ParticleImagesLetTheEffectDownWithTheStandardBlack) {
  const int al = synthetic::kAluminium, black = synthetic::kBlack;
  core::CheckKind = core::kMetallic;
  core::CheckNumber = al;
  auto& t = core::EffectTables[0];
  const int measure_type = core::MeasureConditions.MeasureType;
  core::MeasureConditions.MeasureType = 3;  // images at two angles
  t.LevelConc[al][2] = 30;
  core::ContentsRatioTable[core::kMetallic][al] = 0;
  // The black's range: 4 x its second amount, else 5 x its first, at most 100, unless its
  // maximum amount is set, which stands as it is.
  struct Case {
    double c1, c2, ratio, black_max;
  } const cases[] = {{2, 5, 0, 20}, {4, 0, 0, 20}, {2, 30, 0, 100}, {2, 5, 150, 150}};
  for (const Case& c : cases) {
    core::ClLevelConc[black][0] = c.c1, core::ClLevelConc[black][1] = c.c2;
    core::ContentsRatioTable[core::kAbsorption][black] = c.ratio;
    CheckParticleGrid grid;
    ComputeCheckParticleGrid(CurrentCheckParticleKey(), grid);
    EXPECT_DOUBLE_EQ(grid.black_max, c.black_max) << c.c1 << " " << c.c2 << " " << c.ratio;
    EXPECT_DOUBLE_EQ(grid.effect_max, 30);
    EXPECT_EQ(grid.predictions, 2 * 26 * 26);
  }
  core::ClLevelConc[black][0] = 2, core::ClLevelConc[black][1] = 5;
  core::ContentsRatioTable[core::kAbsorption][black] = 0;

  CheckParticleCache cache;
  auto count = [&](platform::gfx::Color colour) {
    platform::gfx::Image picture = platform::gfx::Image::Create(1000, 600);
    platform::gfx::Canvas dc(picture);
    PaintCheckParticleImages(dc, {1000, 600}, cache);
    dc.Flush();
    int n = 0;
    for (int y = 40; y < 600; ++y)
      for (int x = 0; x < 1000; ++x) n += picture.GetPixel(x, y) == colour;
    return n;
  };
  // Graph 10 runs along the black amount in one colour; graph 11 along the effect amount, the
  // curve of the most black (drawn last) in its own colour. The bands stay below 1 %,
  // which the scale rule puts at its top (500): the first step (1) shows them.
  core::CheckScaleStep = -16;
  core::CheckGraphNumber = 9;
  EXPECT_GT(count(platform::gfx::RGB(170, 170, 80)), 0);
  core::CheckGraphNumber = 10;
  EXPECT_EQ(count(platform::gfx::RGB(170, 170, 80)), 0);
  EXPECT_GT(count(platform::gfx::RGB(255, 255, 0)), 0);
  EXPECT_EQ(cache.Computations(), 1) << "switching the graph only draws again";
  // A step far out is pulled back to the ends of the scale table and kept.
  core::CheckScaleStep = -99;
  count(0);
  const int lowest = core::CheckScaleStep;
  core::CheckScaleStep = 99;
  count(0);
  EXPECT_EQ(core::CheckScaleStep - lowest, 16);
  core::CheckScaleStep = 0;
  core::CheckBPMode = 1;
  EXPECT_GT(count(platform::gfx::RGB(0, 255, 255)), 0) << "the ten texture panels";
  EXPECT_EQ(cache.Computations(), 2);
  core::CheckBPMode = 0;
  // Without a measured first panel the window stays black.
  t.LevelSpectraW[al][0][0][0] = 0;
  cache.Clear();
  EXPECT_EQ(count(platform::gfx::RGB(0, 255, 255)), 0);
  EXPECT_EQ(count(platform::gfx::RGB(255, 255, 0)), 0);
  core::MeasureConditions.MeasureType = measure_type;
}

TEST(CheckParticleValue, EachTexturePanelPlotsTheValueItIsCaptionedWith) {
  // Panels are captioned Sg, Sa, Si per angle, then G; the values are kept Sg, Si, Sa.
  CheckParticleGrid grid;
  grid.key.texture = true;
  grid.texture.assign(kParticleLevels * kParticleLevels, {});
  core::TextureValues& v = grid.texture[static_cast<std::size_t>(3 * kParticleLevels + 4)][1];
  const int by_caption[10] = {core::kTextureSg15, core::kTextureSa15, core::kTextureSi15, core::kTextureSg45,
                              core::kTextureSa45, core::kTextureSi45, core::kTextureSg75, core::kTextureSa75,
                              core::kTextureSi75, core::kTextureG};
  const double shown[10] = {10, 11, 12, 20, 21, 22, 30, 31, 32, 90};  // Sg15, Sa15, Si15, ..., G
  for (int e = 0; e < 10; ++e) v[static_cast<std::size_t>(by_caption[e])] = static_cast<float>(shown[e]);
  for (int e = 0; e < 10; ++e) EXPECT_DOUBLE_EQ(CheckParticleValue(grid, 3, 4, 1, e, 0), shown[e]) << "panel " << e;
}

TEST(CheckSurfaceValue, EachTextureGraphPlotsTheValueItIsCaptionedWith) {
  CheckSurfaceGrid grid;
  grid.key.texture = true;
  grid.texture.assign(kSurfaceSteps * kSurfaceSteps, {});
  core::TextureValues& v = grid.texture[static_cast<std::size_t>(7 * kSurfaceSteps + 2)][0];
  const double shown[10] = {10, 11, 12, 20, 21, 22, 30, 31, 32, 90};  // Sg15, Sa15, Si15, ..., G
  const int by_caption[10] = {core::kTextureSg15, core::kTextureSa15, core::kTextureSi15, core::kTextureSg45,
                              core::kTextureSa45, core::kTextureSi45, core::kTextureSg75, core::kTextureSa75,
                              core::kTextureSi75, core::kTextureG};
  for (int e = 0; e < 10; ++e) v[static_cast<std::size_t>(by_caption[e])] = static_cast<float>(shown[e]);
  for (int e = 0; e < 10; ++e) EXPECT_DOUBLE_EQ(CheckSurfaceValue(grid, 7, 2, 0, e, 0), shown[e]) << "graph " << e;
}

TEST_F(PrimaryCheckTest, TheThreeDimensionalGraphsTurnWithPresetsBarsAndDrags) {
  core::CheckKind = core::kAbsorption;
  core::CheckNumber = synthetic::kBlue;
  testkit::Prompts prompts;
  CZQBaseCheck dialog;
  testkit::RunModal(dialog, [&](testkit::Driver& d) {
    d.Click(check_id::kGraphButtons[6]);  // "Graph 7" starts from "TRI"
    EXPECT_EQ(core::CheckGraphNumber, 6);
    EXPECT_DOUBLE_EQ(core::View3DState.viewerDistance, 2000);
    EXPECT_DOUBLE_EQ(core::View3DState.scaleX, 0.6);
    EXPECT_DOUBLE_EQ(core::View3DState.tiltAngle, 15);
    EXPECT_EQ(ui::ScrollBar(d.Control(check_id::kViewV)).GetScrollPos(), 375);
    d.Paint();
    EXPECT_TRUE(d.Screenshot("primary_check_curves_3d.png"));
    d.Click(check_id::kViewLb);
    EXPECT_DOUBLE_EQ(core::View3DState.turnAngle, 0);
    EXPECT_EQ(ui::ScrollBar(d.Control(check_id::kViewH)).GetScrollPos(), 405);
    d.Scroll(check_id::kViewV, ui::SB_LINEDOWN);
    EXPECT_DOUBLE_EQ(core::View3DState.tiltAngle, 1);  // 361 - 360
    d.Scroll(check_id::kMagnify, ui::SB_PAGEDOWN);
    EXPECT_DOUBLE_EQ(core::View3DState.scaleX, 0.65);
    // A drag over the canvas turns by a step every ten pixels.
    const ui::Rect canvas = d.Control(check_id::kCanvas).GetClientRect();
    const ui::Point from{canvas.Width() / 2, canvas.Height() / 2};
    d.Drag(from, {from.x + 25, from.y});
    EXPECT_DOUBLE_EQ(core::View3DState.turnAngle, 2);
    EXPECT_EQ(dialog.CurvesCache().Computations(), 1);  // the view changed, the curves did not
    // "Graph 12" of a metallic colorant: the let-down surfaces, then with "BP" the texture.
    core::CheckKind = core::kMetallic;
    core::CheckNumber = synthetic::kAluminium;
    const int measure_type = core::MeasureConditions.MeasureType;
    core::MeasureConditions.MeasureType = 3;
    d.Click(check_id::kGraphButtons[11]);
    EXPECT_EQ(core::CheckGraphNumber, 13);
    d.Paint();
    EXPECT_TRUE(d.Screenshot("primary_check_image_bands_3d.png"));
    d.Click(check_id::kBp);
    d.Paint();
    EXPECT_TRUE(d.Screenshot("primary_check_texture_3d.png"));
    EXPECT_EQ(dialog.SurfaceCache().Computations(), 2);
    core::MeasureConditions.MeasureType = measure_type;
    // Off the 3-D graphs the view stays.
    d.Click(check_id::kGraphButtons[0]);
    const double turn = core::View3DState.turnAngle;
    d.Drag(from, {from.x + 50, from.y});
    EXPECT_DOUBLE_EQ(core::View3DState.turnAngle, turn);
    d.Click(ui::IDCANCEL);
  });
  for (const std::string& t : prompts.Texts()) ADD_FAILURE() << t;
}

TEST_F(PrimaryCheckTest, WindowStepsGraphsAndRestoresTheCorrectionSwitch) {
  core::CheckKind = core::kMetallic;
  core::CheckNumber = synthetic::kAluminium;
  core::ReferenceCorrectionSwitch = 1;
  testkit::Prompts prompts;
  {
    CZQBaseCheck dialog;
    testkit::RunModal(dialog, [](testkit::Driver& d) {
      EXPECT_EQ(d.dialog().GetWindowText(), "METALLIC");
      EXPECT_EQ(core::ReferenceCorrectionSwitch, 0);
      // The view presets are picture buttons.
      for (int id = check_id::kViewTri; id <= check_id::kViewLb; ++id)
        EXPECT_EQ(d.Get<ui::Button>(id).GetButtonStyle() & ui::BS_TYPEMASK, ui::BS_OWNERDRAW) << id;
      d.Paint();
      EXPECT_TRUE(d.Screenshot("primary_check_measured.png"));
      EXPECT_EQ(d.Pixel(check_id::kCategoryLamps[2], 2, 2), platform::gfx::RGB(255, 255, 0));
      EXPECT_EQ(d.Pixel(check_id::kCategoryLamps[0], 2, 2), platform::gfx::RGB(0, 0, 0));
      d.Click(check_id::kGraphButtons[2]);  // "Graph 3"
      EXPECT_EQ(core::CheckGraphNumber, 2);
      d.Paint();
      EXPECT_EQ(d.Pixel(check_id::kGraphLamps[2], 2, 2), platform::gfx::RGB(255, 255, 0));
      EXPECT_TRUE(d.Screenshot("primary_check_reflectance.png"));
      d.Click(check_id::kGraphButtons[14]);  // "Graph 15"
      d.Paint();
      EXPECT_TRUE(d.Screenshot("primary_check_resimulated.png"));
      d.Click(check_id::kGraphButtons[12]);  // "Graph 13"
      d.Paint();
      EXPECT_TRUE(d.Screenshot("primary_check_measured_panels.png"));
      d.Click(check_id::kGraphButtons[13]);  // "Graph 14"
      d.Paint();
      EXPECT_TRUE(d.Screenshot("primary_check_light_path.png"));
      // Images at two angles; the fixture's bands stay below 1 %: the first scale step shows them.
      const int measure_type = core::MeasureConditions.MeasureType;
      core::MeasureConditions.MeasureType = 3;
      core::CheckScaleStep = -16;
      d.Click(check_id::kGraphButtons[9]);  // "Graph 10"
      d.Paint();
      EXPECT_TRUE(d.Screenshot("primary_check_particles_graph10.png"));
      d.Click(check_id::kGraphButtons[10]);  // "Graph 11"
      d.Paint();
      EXPECT_TRUE(d.Screenshot("primary_check_particles_graph11.png"));
      core::CheckScaleStep = 0;
      core::MeasureConditions.MeasureType = measure_type;
      // Stepping reads the next colorant from the (empty) files of this test.
      d.Click(check_id::kNext);
      EXPECT_EQ(core::CheckNumber, synthetic::kAluminium + 1);
      d.Click(ui::IDCANCEL);
    });
  }
  EXPECT_EQ(core::ReferenceCorrectionSwitch, 1);
  for (const std::string& t : prompts.Texts()) ADD_FAILURE() << t;
}

}  // namespace
}  // namespace gui::primarydata
