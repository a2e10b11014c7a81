// The stages of the base-data calculation on small hand-made panels.

#include "engine/optics/basedata/base_data_stages.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/optics/km_primitives.h"
#include "engine/optics/tests/base_data_fixture.h"

namespace engine {
namespace {

using detail::BaseDataRun;

class StagesTest : public testing::BaseDataTest {
 protected:
  void SetUp() override {
    BaseDataTest::SetUp();
    // Substrates as the conditioning leaves them: internal reflectances.
    for (int g = 0; g < 10; ++g) {
      core::StdSubstrateSpectraW[g].fill(0.88);
      core::StdSubstrateSpectraB[g].fill(0.03);
      core::ReferencePanelSpectraW[g].fill(0.86);
      core::ReferencePanelSpectraB[g].fill(0.05);
    }
  }
  static BaseDataRun Run() {
    BaseDataRun run;
    detail::PrepareBaseDataRun(run);
    run.reference_geometry = 2;
    return run;
  }
  // The measured readings of a Kubelka-Munk film over both substrates.
  static void Film(core::AngleSpectra& w, core::AngleSpectra& k, double sx, double kx) {
    for (int g = 0; g < 10; ++g) {
      for (int b = 0; b < 31; ++b) {
        w[g][b] = SaundersonCorrect(KubelkaMunkLayerReflectance(sx, kx, core::StdSubstrateSpectraW[g][b]), g, 1, 1);
        k[g][b] = SaundersonCorrect(KubelkaMunkLayerReflectance(sx, kx, core::StdSubstrateSpectraB[g][b]), g, 1, 1);
      }
    }
  }
  // A seven-level series of colorant c with white at the given colorant shares; colorant 0
  // absorbs twice as much as the others.
  static void Series(int c, const double (&shares)[7]) {
    for (int l = 0; l < 7; ++l) {
      core::ClStepShare1[c][l] = shares[l];
      core::ClStepShare2[c][l] = 100.0 - shares[l];
      const double s = (shares[l] * 0.5 + (100.0 - shares[l]) * 12.0) / 100.0;
      const double k = (shares[l] * (c == 0 ? 3.0 : 1.5) + (100.0 - shares[l]) * 0.02) / 100.0;
      Film(core::ClStepSpectraW[c][l], core::ClStepSpectraB[c][l], s, k);
    }
  }
  // Every geometry at aspecular 45, so that all read alike.
  static void TenAlikeGeometries() {
    auto& wg = core::SettingsBlock.WorkingGeometry;
    for (int g = 0; g < 10; ++g) wg.IncidenceTheta[g] = -45.0f, wg.DetectionTheta[g] = 0.0f;
    core::MeasureConditions.GeometryCount = 10;
  }
  static void AbsorptionStage(BaseDataRun& run) {
    detail::ComputeAbsorptionRInfinity(run);
    detail::ComputeAbsorptionLevelConstants(run);
  }
};

TEST_F(StagesTest, AbsorptionLevelsFromTwoLevelsThreeLevelsOrTheSeries) {
  // 1: two levels; 2: no levels but a series with levels 0..3 present; 3: three levels
  // whose middle concentration is 0.
  core::ClThreeLevel[1] = 0;
  core::ClLevelConc[1][0] = 10, core::ClLevelConc[1][1] = 25;
  Film(core::ClLevelSpectraW[1][0], core::ClLevelSpectraB[1][0], 0.08, 0.1);
  Film(core::ClLevelSpectraW[1][1], core::ClLevelSpectraB[1][1], 0.2, 0.25);
  const double shares[7] = {0.0, 2.0, 5.0, 10.0, 0.0, 0.0, 0.0};
  for (int l = 0; l < 7; ++l) core::ClStepShare1[2][l] = shares[l];
  for (int l = 0; l < 4; ++l)
    Film(core::ClStepSpectraW[2][l], core::ClStepSpectraB[2][l], 0.1 * (l + 1), 0.05 * l + 0.01);
  core::ClThreeLevel[3] = 1;
  core::ClLevelConc[3][0] = 10, core::ClLevelConc[3][2] = 50;
  Film(core::ClLevelSpectraW[3][0], core::ClLevelSpectraB[3][0], 0.08, 0.1);
  Film(core::ClLevelSpectraW[3][1], core::ClLevelSpectraB[3][1], 0.2, 0.25);
  Film(core::ClLevelSpectraW[3][2], core::ClLevelSpectraB[3][2], 0.4, 0.5);
  BaseDataRun run = Run();
  AbsorptionStage(run);
  for (int g = 0; g < 5; ++g) {
    for (int b = 0; b < 31; ++b) {
      EXPECT_EQ(AbsorptionScatterTable[1][2][g][b], AbsorptionScatterTable[1][1][g][b]);
      EXPECT_EQ(AbsorptionDensityTable[1][2][g][b], AbsorptionDensityTable[1][1][g][b]);
      EXPECT_NEAR(AbsorptionScatterTable[1][1][g][b], 0.2 / 0.25, 0.01);
      // The series gives its level 3 at 10 percent, copied into levels 1 and 2.
      EXPECT_NEAR(AbsorptionScatterTable[2][0][g][b], 0.4 / 0.10, 0.04);
      EXPECT_NEAR(AbsorptionAbsorbTable[2][0][g][b], 0.16 / 0.10, 0.02);
      EXPECT_EQ(AbsorptionAbsorbTable[2][2][g][b], AbsorptionAbsorbTable[2][0][g][b]);
      EXPECT_EQ(AbsorptionScatterTable[3][1][g][b], 0.0);
      EXPECT_EQ(AbsorptionDensityTable[3][1][g][b], 0.0);
      EXPECT_NEAR(AbsorptionScatterTable[3][2][g][b], 0.4 / 0.5, 0.01);
    }
  }
}

TEST_F(StagesTest, AbsorptionDensityCarries004OnlyAtTheFirstSixGeometries) {
  TenAlikeGeometries();
  core::ClThreeLevel[1] = 0;
  core::ClLevelConc[1][0] = 10, core::ClLevelConc[1][1] = 25;
  Film(core::ClLevelSpectraW[1][0], core::ClLevelSpectraB[1][0], 0.08, 0.1);
  Film(core::ClLevelSpectraW[1][1], core::ClLevelSpectraB[1][1], 0.2, 0.25);
  BaseDataRun run = Run();
  AbsorptionStage(run);
  for (int b = 0; b < 31; ++b) {
    EXPECT_NEAR(AbsorptionDensityTable[1][0][5][b] - AbsorptionDensityTable[1][0][6][b], 0.04, 1e-12) << b;
    EXPECT_NEAR(AbsorptionDensityTable[1][0][0][b], AbsorptionDensityTable[1][0][5][b], 1e-12) << b;
    EXPECT_NEAR(AbsorptionDensityTable[1][0][9][b], AbsorptionDensityTable[1][0][6][b], 1e-12) << b;
  }
}

TEST_F(StagesTest, FlopControlConstantsGuardsFloorsAndFlopAdjusters) {
  // 1: an ordinary colorant with level 1 missing under a level 2, and an over-white reading
  // at band 0 no higher than the over-black one; 2: a flop adjuster of two levels.
  core::FfLevelConc[1][0] = 10, core::FfLevelConc[1][2] = 50;
  Film(core::FfLevelSpectraW[1][0], core::FfLevelSpectraB[1][0], 1.2, 0.004);
  Film(core::FfLevelSpectraW[1][2], core::FfLevelSpectraB[1][2], 6.0, 0.02);
  for (int g = 0; g < 10; ++g) core::FfLevelSpectraW[1][0][g][0] = core::FfLevelSpectraB[1][0][g][0];
  core::FfLayerRole[2] = 7;
  core::FfLevelConc[2][0] = 10, core::FfLevelConc[2][1] = 25;
  Film(core::FfLevelSpectraW[2][0], core::FfLevelSpectraB[2][0], 1.2, 0.004);
  Film(core::FfLevelSpectraW[2][1], core::FfLevelSpectraB[2][1], 3.0, 0.01);
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b) core::FfLevelSpectraB[2][1][g][b] += 0.01 * (2 - g);  // an angle-dependent reading
  BaseDataRun run = Run();
  detail::ComputeFlopControlConstants(run);
  for (int g = 0; g < 5; ++g) {
    EXPECT_NEAR(core::FfLevelSpectraW[1][0][g][0], core::FfLevelSpectraB[1][0][g][0] + 0.0001, 1e-15);
    for (int b = 0; b < 31; ++b) {
      for (int l : {0, 2}) {
        EXPECT_GE(FlopControlScatterTable[1][l][g][b], 1e-05);
        EXPECT_GE(FlopControlAbsorbTable[1][l][g][b], 1e-05);
        EXPECT_TRUE(std::isfinite(FlopControlDensityTable[1][l][g][b]));
      }
      EXPECT_EQ(FlopControlScatterTable[1][1][g][b], 0.0);
      EXPECT_EQ(FlopControlDensityTable[1][1][g][b], 0.0);
      // The adjuster has its 45-degree constants everywhere and keeps the rest as offsets.
      for (int l : {0, 1}) {
        EXPECT_EQ(FlopControlScatterTable[2][l][g][b], FlopControlScatterTable[2][l][2][b]);
        EXPECT_EQ(FlopControlRInfinityTable[2][l][g][b], FlopControlRInfinityTable[2][l][2][b]);
        EXPECT_NEAR(FlopControlOffsetTable[2][l][g][b], core::FfLevelSpectraB[2][l][g][b] - 0.05, 1e-15);
      }
    }
  }
}

TEST_F(StagesTest, SolidConstantsNeedAUsableSeriesAndTheReferenceGeometry) {
  core::StdBlackIndex = 0;
  Series(0, {0, 2, 5, 10, 20, 40, 60});
  Series(1, {0, 2, 5, 10, 20, 40, 60});
  Series(2, {0, 10, 5, 2, 1, 0.5, 0.2});  // the largest share at level 1: not usable
  BaseDataRun run = Run();
  detail::ComputeSolidConstants(run);
  for (int g = 0; g < 5; ++g) {
    for (int b = 0; b < 31; ++b) {
      EXPECT_EQ(SolidScatterTable[0][0][g][b], 1.0);
      for (int l = 1; l < 6; ++l) {
        EXPECT_GT(SolidScatterOverWhiteTable[1][l][g][b], 0.0) << l;
        // K = K/S of the top level times S.
        EXPECT_NEAR(SolidAbsorbTable[1][l][g][b] / SolidScatterTable[1][l][g][b],
                    SolidAbsorbTable[1][1][g][b] / SolidScatterTable[1][1][g][b], 1e-9);
      }
      EXPECT_EQ(SolidScatterTable[1][6][g][b], 0.0);
      EXPECT_EQ(SolidScatterOverBlackTable[2][1][g][b], 0.0);
      EXPECT_EQ(SolidAbsorbTable[2][0][g][b], 0.0);
    }
  }
  testing::ZeroAll(SolidScatterTable);
  run.reference_geometry = -1;
  detail::ComputeSolidConstants(run);
  EXPECT_EQ(SolidScatterTable[0][0][2][15], 0.0);  // the standard black needs the reference geometry
  EXPECT_GT(SolidScatterTable[1][3][2][15], 0.0);
}

TEST_F(StagesTest, SecondSolidPassScalesByTheStandardWhiteWithoutTheReferenceGeometry) {
  core::StdBlackIndex = 0;
  core::StdTiO2Index = 3;
  for (int c : {0, 1}) Series(c, {0, 2, 8, 18, 32, 50, 72});
  BaseDataRun run = Run();
  detail::ComputeSolidConstants(run);
  const core::AngleSpectra first_black = SolidScatterOverWhiteTable[0][2];
  const core::AngleSpectra first_other = SolidScatterOverBlackTable[1][3];
  const core::AngleSpectra first_level0 = SolidAbsorbTable[1][0];
  testing::ZeroAll(SolidScatterTable), testing::ZeroAll(SolidScatterOverWhiteTable);
  testing::ZeroAll(SolidScatterOverBlackTable), testing::ZeroAll(SolidAbsorbTable);
  for (int g = 0; g < 10; ++g)
    for (int b = 0; b < 31; ++b) FlopControlScatterTable[3][1][g][b] = 2.0 + 0.01 * b;
  // Illumination from the other side: no geometry at signed illumination -45 and aspecular
  // 45 is left, while the surface correction, which reads the elevations only, stays.
  for (int g = 0; g < 5; ++g) core::SettingsBlock.WorkingGeometry.IncidencePhi[g] = 180.0f;
  detail::RunSecondSolidPass();
  for (int g = 0; g < 5; ++g) {
    for (int b = 0; b < 31; ++b) {
      const double tio2 = 2.0 + 0.01 * b;
      EXPECT_NEAR(SolidScatterOverWhiteTable[0][2][g][b], first_black[g][b] * tio2, 1e-12 * tio2) << g << " " << b;
      EXPECT_NEAR(SolidScatterOverBlackTable[1][3][g][b], first_other[g][b] * tio2, 1e-12 * tio2) << g << " " << b;
      // Darker levels read below the white's R-infinity: no lift of level 0.
      EXPECT_EQ(SolidAbsorbTable[1][0][g][b], first_level0[g][b]);
      EXPECT_EQ(SolidScatterTable[1][0][g][b], 1.0);
    }
  }
}

// A mixture with the standard black far darker than colorant 1's series: the second pass
// replaces from band 16 on and leaves bands 0 to 15 as the series gave them.
TEST_F(StagesTest, SecondSolidPassReplacesFromBand16AndLeavesTheBandsBelow) {
  core::StdBlackIndex = 0;
  for (int c : {0, 1}) Series(c, {0, 2, 8, 18, 32, 50, 72});
  core::ClEbShare1[1][0] = 10.0, core::ClEbShare2[1][0] = 10.0;
  Film(core::ClEbSpectraW[1][0], core::ClEbSpectraB[1][0], 1.0, 20.0);
  detail::RunSecondSolidPass();
  core::AngleSpectra* const tables[6] = {SolidScatterTable[0],          SolidAbsorbTable[0],
                                         SolidScatterOverWhiteTable[0], SolidAbsorbOverWhiteTable[0],
                                         SolidScatterOverBlackTable[0], SolidAbsorbOverBlackTable[0]};
  int replaced = 0;
  for (int t = 0; t < 6; ++t) {
    for (int l = 1; l < 6; ++l) {
      for (int g = 0; g < 5; ++g) {
        const auto& row = tables[t][7 + l][g];
        // The series is flat over the bands, so an untouched band equals band 0.
        for (int b = 1; b <= 15; ++b) EXPECT_EQ(row[b], row[0]) << t << " " << l << " " << g << " " << b;
        if (row[20] != row[0]) ++replaced;
      }
    }
  }
  EXPECT_GT(replaced, 0) << "the mixture replaced nothing";
}

TEST_F(StagesTest, TransmissionSearchesOfMetallicAndPearlColorantsEndApart) {
  // Without masstone constants the prediction does not depend on the factor, so no step
  // brackets a reading: what each kind stores then comes from its ends. Level 0's panels
  // read above every prediction, level 1's below.
  core::BaseDataInProgress = 1;
  for (core::EffectColorantTables& t : core::EffectTables) {
    t.LevelSpectraW[1][0][0][0] = 0.5;  // the colorant has data, but no level concentrations
    t.EbConc[1][0] = 2.0, t.EbConc[1][2] = 4.0;
    for (int g = 0; g < 10; ++g) {
      t.EbSpectraW[1][0][g].fill(0.99), t.EbSpectraB[1][0][g].fill(0.99);
      t.EbSpectraW[1][1][g].fill(0.0001), t.EbSpectraB[1][1][g].fill(0.0001);
    }
    // Colorant 2: a level-0 panel over white without one over black.
    t.LevelSpectraW[2][0][0][0] = 0.5;
    t.EbConc[2][0] = 2.0;
    for (int g = 0; g < 10; ++g) t.EbSpectraW[2][0][g].fill(0.5);
  }
  for (int side = 0; side < 2; ++side) {
    for (int g = 0; g < 10; ++g) PearlTransmissionTables[side][2][0][g].fill(0.7);
  }
  BaseDataRun run = Run();
  detail::ComputeMetallicConstants(run);
  detail::ComputePearlConstants(run);
  struct Case {
    const char* what;
    const core::AngleSpectra& factor;
    double expected;
  };
  for (int side = 0; side < 2; ++side) {
    const Case cases[] = {
        {"metallic, above", MetallicTransmissionTables[side][1][0], 1.0},
        {"metallic, below", MetallicTransmissionTables[side][1][1], 1.0},
        {"pearl, above", PearlTransmissionTables[side][1][0], 0.0},
        {"pearl, below", PearlTransmissionTables[side][1][1], 1.0},
        {"pearl without its panel over black", PearlTransmissionTables[side][2][0], 0.7},
        {"metallic without its panel over black", MetallicTransmissionTables[side][2][0], 1.0},
    };
    for (const Case& c : cases) {
      for (int g = 0; g < 5; ++g)
        for (int b = 0; b < 31; ++b) EXPECT_EQ(c.factor[g][b], c.expected) << c.what << " " << side << " " << g;
    }
  }
}

TEST_F(StagesTest, MetallicMasstonesAndMissingTransmissionPanels) {
  // 1: masstones at 2, 5 and 10 percent, the level-0 reading below its over-black reading
  // at band 7, no transmission panels; 2: panels but no level-0 concentration.
  for (int l = 0; l < 3; ++l) {
    const double c = l == 0 ? 2.0 : l == 1 ? 5.0 : 10.0;
    core::EmLevelConc[1][l] = c;
    for (int g = 0; g < 10; ++g) {
      for (int b = 0; b < 31; ++b) {
        const double f = 1.0 - std::pow(10.0, -0.12 * c);
        core::EmLevelSpectraW[1][l][g][b] = SaundersonCorrect(f * 0.6 + (1 - f) * 0.88, g, 1, 1);
        core::EmLevelSpectraB[1][l][g][b] = SaundersonCorrect(f * 0.6 + (1 - f) * 0.03, g, 1, 1);
        core::EmLevelSpectraW[2][l][g][b] = core::EmLevelSpectraW[1][l][g][b];
        core::EmLevelSpectraB[2][l][g][b] = core::EmLevelSpectraB[1][l][g][b];
      }
    }
  }
  for (int g = 0; g < 10; ++g) core::EmLevelSpectraW[1][0][g][7] = core::EmLevelSpectraB[1][0][g][7] - 0.01;
  MetallicDensityTable[2][0][2][3] = 9.0;  // a colorant without level-0 concentration keeps its masstone constants
  BaseDataRun run = Run();
  detail::ComputeMetallicConstants(run);
  for (int g = 0; g < 5; ++g) {
    for (int b = 0; b < 31; ++b) {
      EXPECT_NEAR(MetallicFilmReflectanceTable[1][1][g][b], 0.6, 1e-12);
      EXPECT_EQ(MetallicFilmReflectanceTable[1][0][g][b], MetallicFilmReflectanceTable[1][1][g][b]);
      if (b != 7) {
        EXPECT_NEAR(MetallicDensityTable[1][2][g][b], 1.2, 1e-9) << g << " " << b;
      }
      if (b < 5 || b > 9) {
        EXPECT_NEAR(MetallicDensityTable[1][1][g][b], 0.6, 1e-9) << g << " " << b;
      }
      EXPECT_NEAR(MetallicNetDensityTable[1][0][g][b], MetallicDensityTable[1][0][g][b], 1e-12);
      for (int side = 0; side < 2; ++side) {
        EXPECT_EQ(MetallicTransmissionTables[side][1][0][g][b], 0.3);
        EXPECT_EQ(MetallicTransmissionTables[side][1][1][g][b], 0.2);
        EXPECT_EQ(MetallicTransmissionTables[side][2][0][g][b], 0.3);
      }
    }
    // Unsplittable readings give 1e-7, scaled to level 2 and not smoothed there; the
    // smoothed level 0 spreads it to its neighbours.
    EXPECT_DOUBLE_EQ(MetallicDensityTable[1][2][g][7], 1e-7 * 10.0 / 2.0);
  }
  EXPECT_EQ(MetallicDensityTable[2][0][2][3], 9.0);
}

TEST_F(StagesTest, FlopAdjusterCoefficientsFromThePanelsOverBlack) {
  // Geometry 1 is at 25 degrees, 2 at 45: the 33-degree value lies 8/20 of the way.
  const int f = 4;
  core::FfLayerRole[f] = 7;
  core::FfLevelSpectraW[f][0][0][0] = 0.5;  // the colorant has data
  const double conc[7] = {0.0, 1.0, 2.0, 3.0, 0.0, 5.0, 0.0};
  for (int l = 0; l < 7; ++l) core::FfStepConc[f][l] = conc[l];
  for (int l = 0; l < 3; ++l) {
    core::FfLevelConc[f][l] = l + 1.0;
    for (int g = 0; g < 10; ++g) FlopControlOffsetTable[f][l][g].fill(0.05);
  }
  for (int l = 0; l < 7; ++l) {
    for (int g = 0; g < 5; ++g) {
      core::FfStepSpectraB[f][l][g].fill(0.45);
      core::FfStepSpectraB[f][0][g][0] = g == 1 ? 0.2 : g == 2 ? 0.4 : 0.5;
      core::FfStepSpectraB[f][0][g][1] = g == 1 || g == 2 ? 0.3 : 0.5;
    }
  }
  BaseDataRun run = Run();
  detail::ComputeFlopLevelCoefficients(run);
  // Band 1: (0.45 - 0.3 - 0.05) / (0.5 - 0.3) at a geometry whose level-0 reading is 0.5.
  EXPECT_NEAR(FlopFitCoefficientTable[f][1][3][1], 0.5, 1e-12);
  // The stored geometry angles are floats, so 33 degrees is met to about 1e-6.
  // Band 0: P33 = 0.2 + 0.2 x 8 / 20 = 0.28.
  EXPECT_NEAR(FlopFitCoefficientTable[f][2][4][0], (0.45 - 0.28 - 0.05) / (0.5 - 0.28), 1e-6);
  EXPECT_NE(FlopFitCoefficientTable[f][3][3][1], 0.0);
  for (int l : {0, 4, 5, 6}) EXPECT_EQ(FlopFitCoefficientTable[f][l][3][1], 0.0) << l;
}

TEST_F(StagesTest, SnapshotCopiesThePanelsInsideTheCounts) {
  core::EmLevelSpectraW[3][2][4][30] = 0.7;
  core::EpEbSpectraB[5][1][0][0] = 0.6;
  core::FfLevelSpectraB[6][1][2][9] = 0.5;
  core::EmLevelSpectraW[3][2][7][30] = 0.8;  // beyond the geometry count
  BaseDataRun run = Run();
  detail::TakePanelSnapshot(run);
  EXPECT_EQ(PanelSnapshotTables.MetallicPanelsW[3][2][4][30], 0.7);
  EXPECT_EQ(PanelSnapshotTables.PearlTransmissionPanelsB[5][1][0][0], 0.6);
  EXPECT_EQ(PanelSnapshotTables.FlopControlPanelsB[6][1][2][9], 0.5);
  EXPECT_EQ(PanelSnapshotTables.MetallicPanelsW[3][2][7][30], 0.0);
}

}  // namespace
}  // namespace engine
