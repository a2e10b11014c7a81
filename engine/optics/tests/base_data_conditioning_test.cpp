// The conditioning of the calibration readings and the clear-layer fit.

#include <gtest/gtest.h>

#include <cmath>

#include "core/colour/flop_match_score.h"
#include "engine/optics/basedata/base_data_stages.h"
#include "engine/optics/km_primitives.h"
#include "engine/optics/tests/base_data_fixture.h"

namespace engine {
namespace {

using detail::BaseDataRun;

// Fixture for the conditioning tests. Each test writes its readings and settings into the global
// core tables first, then calls Run(), and only then a stage on the run it returns. The stages
// rewrite the same global tables, so expected values are taken from constants and not from a table
// read afterwards.
class ConditioningTest : public testing::BaseDataTest {
 protected:
  // The run takes its settings from the globals at this call: g45 and g45_measured are already
  // filled in when it returns. An instrument model or geometry count set later would miss it.
  static BaseDataRun Run() {
    BaseDataRun run;
    detail::PrepareBaseDataRun(run);
    return run;
  }
  static void Flat(core::AngleSpectra& a, double v) {
    for (auto& row : a) row.fill(v);
  }
  // Level 0 of metallic slot c, flat over white and over black.
  static void FlatMasstone(int c, double over_white, double over_black) {
    Flat(core::EmLevelSpectraW[c][0], over_white);
    Flat(core::EmLevelSpectraB[c][0], over_black);
  }
  // Flat substrates and clear panels, so that smoothing leaves them as they are.
  static void FlatCalibration() {
    Flat(core::StdSubstrateSpectraW, 0.88);
    Flat(core::StdSubstrateSpectraB, 0.03);
    Flat(core::ReferencePanelSpectraW, 0.86);
    Flat(core::ReferencePanelSpectraB, 0.04);
  }
};

TEST_F(ConditioningTest, FindsTheReferenceGeometryOnlyAtIlluminationMinus45AndAspecular45) {
  BaseDataRun run = Run();
  detail::ConditionPrimaryData(run);
  EXPECT_EQ(run.reference_geometry, 2);
  EXPECT_EQ(run.g45, 2);
  // The same geometry seen from the other azimuth still matches; -40 degrees does not.
  auto& wg = core::SettingsBlock.WorkingGeometry;
  // An incidence of 45 degrees at azimuth 180 is the same direction as -45 at azimuth 0, so
  // geometry 2 must still be found.
  wg.IncidenceTheta[2] = 45.0f, wg.IncidencePhi[2] = 180.0f;
  run = Run();
  detail::ConditionPrimaryData(run);
  EXPECT_EQ(run.reference_geometry, 2);
  // All five geometries move, since one left at -45 could still match; with none left the result
  // is -1.
  for (int g = 0; g < 5; ++g) wg.IncidenceTheta[g] = -40.0f, wg.IncidencePhi[g] = 0.0f;
  run = Run();
  detail::ConditionPrimaryData(run);
  EXPECT_EQ(run.reference_geometry, -1);
}

TEST_F(ConditioningTest, NearSpecularReadingsTakeThe45DegreeOnesAndKeepTheirExcess) {
  // An instrument whose list starts with a -15 degree geometry: g45 is 3.
  int model = 0;
  while (core::FlopAngleIndexTable[model][2] != 3) ++model;
  // Has to be set before Run(), which picks g45 for the current model.
  core::CurrentInstrumentModel = model;
  FlatCalibration();
  for (int g = 0; g < 3; ++g) {
    // Over white this gives 0.90, 0.85 and 0.80 against 0.88 at geometry 3, so the excesses are
    // 0.02, then -0.03 and -0.08, both floored to 0. The series gives 0.60, 0.55 and 0.50 against
    // 0.55, and its excess keeps the sign: 0.05, 0 and -0.05.
    core::StdSubstrateSpectraW[g].fill(0.90 - 0.05 * g);  // above the 45-degree reading, then below it
    core::ClStepSpectraW[1][2][g].fill(0.60 - 0.05 * g);
  }
  core::ClStepSpectraW[1][2][3].fill(0.55);
  core::ClStepSpectraB[1][2][3].fill(0.50);
  for (int g = 4; g < 5; ++g) core::ClStepSpectraW[1][2][g].fill(0.52), core::ClStepSpectraB[1][2][g].fill(0.5);
  core::ClStepSpectraW[1][0][0][0] = core::ClStepSpectraW[1][0][3][0] = 0.5;  // the series exists
  BaseDataRun run = Run();
  ASSERT_EQ(run.g45, 3);
  detail::ConditionPrimaryData(run);
  for (int g = 0; g < 3; ++g) {
    EXPECT_NEAR(SubstrateAngleExcessTables[0][g][10], std::max(0.0, 0.02 - 0.05 * g), 1e-12) << g;
    EXPECT_NEAR(SeriesAngleExcessTables[0][1][2][g][10], 0.05 - 0.05 * g, 1e-12) << g;  // not floored
    EXPECT_EQ(core::ClStepSpectraW[1][2][g][10], core::ClStepSpectraW[1][2][3][10]);
    // The substrate takes the 45-degree reading and then loses the surface of its own geometry.
    EXPECT_NEAR(core::StdSubstrateSpectraW[g][10], SaundersonCorrect(0.88, g, 1, 0), 1e-12);
  }
  // Geometry 3 is the one the others are compared with, so it has no excess over itself.
  EXPECT_EQ(SubstrateAngleExcessTables[0][3][10], 0.0);
}

TEST_F(ConditioningTest, WithoutA45DegreeGeometryNothingIsCopied) {
  core::MeasureConditions.GeometryCount = 2;  // g45 = 2 is not measured
  FlatCalibration();
  // Were geometry 2 used although only 0 and 1 are measured, this reading would become 0.88 and
  // leave an excess of 0.02.
  core::StdSubstrateSpectraW[0].fill(0.9);
  BaseDataRun run = Run();
  EXPECT_FALSE(run.g45_measured);
  detail::ConditionPrimaryData(run);
  EXPECT_NEAR(core::StdSubstrateSpectraW[0][10], SaundersonCorrect(0.9, 0, 1, 0), 1e-12);
  EXPECT_EQ(SubstrateAngleExcessTables[0][0][10], 0.0);
}

TEST_F(ConditioningTest, MasstoneBlackToWhiteRatioIsCappedAtGeometry0Only) {
  FlatCalibration();
  FlatMasstone(4, 0.5, 0.45);
  auto& w = core::EmLevelSpectraW[4];
  auto& k = core::EmLevelSpectraB[4];
  k[0][0][12] = 0.495;  // B/W 0.99 at its worst band
  // The same 0.99 at geometry 1, to show that the cap does not reach it.
  k[0][1][12] = 0.495;
  BaseDataRun run = Run();
  detail::ConditionPrimaryData(run);
  EXPECT_NEAR(k[0][0][12], 0.495 * 0.98 / 0.99, 1e-12);
  // The worst band sets one factor for the whole row: band 12 falls from 0.495 to 0.49, and band 3
  // shrinks by the same 0.98 / 0.99 although its own ratio is only 0.9.
  EXPECT_NEAR(k[0][0][3], 0.45 * 0.98 / 0.99, 1e-12);
  EXPECT_EQ(k[0][1][12], 0.495);
  EXPECT_EQ(w[0][0][12], 0.5);
}

TEST_F(ConditioningTest, AMasstoneBandWithoutAReadingOverWhiteLeavesTheRatioAlone) {
  FlatCalibration();
  FlatMasstone(4, 0.5, 0.45);
  auto& w = core::EmLevelSpectraW[4];
  auto& k = core::EmLevelSpectraB[4];
  // Black over white has no finite value in this band. Counted as the worst band, it would scale
  // down the whole row over black, so band 3 must keep its 0.45.
  w[0][0][20] = 0.0;
  k[0][0][20] = 0.02;
  BaseDataRun run = Run();
  detail::ConditionPrimaryData(run);
  EXPECT_EQ(k[0][0][3], 0.45);
  EXPECT_EQ(k[0][0][20], 0.02);
  EXPECT_NEAR(w[0][0][20], 0.0201, 1e-12);  // only raised above its reading over black
}

TEST_F(ConditioningTest, FlopControlPanelsKeepWhiteAboveBlackEachTheirWayAndFallOverTheGeometries) {
  FlatCalibration();
  // Both panel kinds start with black 0.05 above white. The step panel keeps its white and lowers
  // black to 0.3999; the level panel keeps its black and raises white to 0.4501.
  Flat(core::FfStepSpectraW[3][1], 0.40);
  Flat(core::FfStepSpectraB[3][1], 0.45);
  Flat(core::FfLevelSpectraW[3][0], 0.40);
  Flat(core::FfLevelSpectraB[3][0], 0.45);
  for (int g = 0; g < 5; ++g) {
    core::FfLevelSpectraW[3][1][g].fill(0.3 + 0.05 * g);  // rising over the geometries
    core::FfLevelSpectraB[3][1][g].fill(0.1);
    // Flat at 0.2, so it already satisfies the falling order by itself; a higher value afterwards
    // can only come from level 1.
    core::FfLevelSpectraW[3][2][g].fill(0.2);
    core::FfLevelSpectraB[3][2][g].fill(0.1);
  }
  BaseDataRun run = Run();
  detail::ConditionPrimaryData(run);
  EXPECT_NEAR(core::FfStepSpectraB[3][1][2][10], 0.40 - 0.0001, 1e-12);
  EXPECT_NEAR(core::FfStepSpectraW[3][1][2][10], 0.40, 1e-12);
  EXPECT_NEAR(core::FfLevelSpectraW[3][0][2][10], 0.45 + 0.0001, 1e-12);
  EXPECT_EQ(core::FfLevelSpectraB[3][0][2][10], 0.45);
  // Stops at geometry 3 because each check looks at g + 1 and only five geometries are filled.
  for (int g = 0; g < 4; ++g) {
    EXPECT_GE(core::FfLevelSpectraW[3][1][g][10], core::FfLevelSpectraW[3][1][g + 1][10]);
    // Level 2 takes its bound from level 1 of the next geometry.
    EXPECT_EQ(core::FfLevelSpectraW[3][2][g][10], std::max(0.2, core::FfLevelSpectraW[3][1][g + 1][10]));
  }
}

// These tests call the clear-layer fit without ConditionPrimaryData, so ClearPanel must write the
// tables in the state the fit expects.
class ClearLayerTest : public ConditioningTest {
 protected:
  // A clear film of known constants read over the substrates, at every geometry.
  static void ClearPanel(double s, double k) {
    for (int g = 0; g < 10; ++g) {
      for (int b = 0; b < 31; ++b) {
        // The substrates are stored with the surface already removed (last argument 0). The panels
        // below are computed from these stored values, so the substrates must be written first.
        core::StdSubstrateSpectraW[g][b] = SaundersonCorrect(0.88, g, 1, 0);
        core::StdSubstrateSpectraB[g][b] = SaundersonCorrect(0.03, g, 1, 0);
        // The last argument 1 puts the surface back on, so the panel holds a reading as an
        // instrument would give it; the test below removes it again with 0 to compare with the
        // bare film.
        core::ReferencePanelSpectraW[g][b] =
            SaundersonCorrect(KubelkaMunkLayerReflectance(s, k, core::StdSubstrateSpectraW[g][b]), g, 1, 1);
        core::ReferencePanelSpectraB[g][b] =
            SaundersonCorrect(KubelkaMunkLayerReflectance(s, k, core::StdSubstrateSpectraB[g][b]), g, 1, 1);
      }
    }
  }
};

TEST_F(ClearLayerTest, TheFitIsNoWorseThanTheGridAndItsMeanDoesNotScaleWithTheGeometryCount) {
  // Every geometry at aspecular 45 reads the same film: each fits alike.
  auto& wg = core::SettingsBlock.WorkingGeometry;
  for (int g = 0; g < 10; ++g) wg.IncidenceTheta[g] = -45.0f, wg.DetectionTheta[g] = 0.0f;
  ClearPanel(0.015, 0.002);
  const double rw = SaundersonCorrect(core::ReferencePanelSpectraW[0][0], 0, 1, 0);
  const double rb = SaundersonCorrect(core::ReferencePanelSpectraB[0][0], 0, 1, 0);
  const double gw = core::StdSubstrateSpectraW[0][0], gb = core::StdSubstrateSpectraB[0][0];
  auto error = [&](double s, double k) {
    // Squared misfit over both substrates, in percent of reflectance: a miss of 0.01 over one of
    // them counts as 1.
    const double ew = KubelkaMunkLayerReflectance(s, k, gw) - rw, eb = KubelkaMunkLayerReflectance(s, k, gb) - rb;
    return (ew * ew + eb * eb) * 10000.0;
  };
  double grid_best = 1e300;
  // The grid spans s from 1.5e-6 to about 0.025 and k from 1.5e-7 to about 0.0025. The true 0.015
  // and 0.002 lie inside it but between its points, so the best grid error is not zero and the fit
  // has a real bound to meet.
  for (int i = 1; i <= 25; ++i)
    for (int j = 1; j <= 25; ++j)
      grid_best = std::min(grid_best, error(1e-6 * std::pow(1.5, i), 1e-7 * std::pow(1.5, j)));
  double scatter = 0.0;
  for (int geometries : {3, 5, 10}) {
    core::MeasureConditions.GeometryCount = geometries;
    BaseDataRun run = Run();
    detail::ComputeClearLayerConstants(run);
    for (int g = 0; g < geometries; ++g)
      for (int b = 0; b < 31; ++b) ASSERT_EQ(ClearLayerScatterTable[g][b], ClearLayerScatterTable[0][0]);
    // The three-geometry run comes first and sets the value that the runs over 5 and 10 must
    // repeat.
    if (geometries == 3) scatter = ClearLayerScatterTable[0][0];
    EXPECT_NEAR(ClearLayerScatterTable[0][0], scatter, 1e-15) << geometries;
    EXPECT_LE(error(ClearLayerScatterTable[0][0], ClearLayerAbsorbTable[0][0]), grid_best * (1.0 + 1e-12));
  }
}

TEST_F(ClearLayerTest, APanelReadingLowerOverWhiteThanOverBlackGivesAFiniteDensity) {
  ClearPanel(0.004, 0.01);
  // One band reads lower over white than over black, a negative contrast of which no logarithm
  // exists.
  core::ReferencePanelSpectraW[2][15] = 0.02;
  BaseDataRun run = Run();
  detail::ComputeClearLayerConstants(run);
  // Checks the whole row, so that the odd band cannot spoil its neighbours unnoticed.
  for (int b = 0; b < 31; ++b) EXPECT_TRUE(std::isfinite(ClearLayerDensityTable[2][b])) << b;
  EXPECT_GT(ClearLayerDensityTable[2][15], 1.0);
  // The density must be high, as for a nearly opaque layer, yet stay strictly under the limit and
  // not merely be clamped to it.
  EXPECT_LT(ClearLayerDensityTable[2][15], detail::kMaxDensity);
}

}  // namespace
}  // namespace engine
