#include "engine/optics/models/solid_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/optics/km_primitives.h"
#include "engine/optics/prediction_reuse.h"
#include "engine/optics/tests/optics_fixture.h"
#include "engine/optics/tests/reference_band_kernels.h"

namespace engine {
namespace {

using testing::Formula;
using testing::kBlack;
using testing::kBlue;
using testing::kWhite;
using testing::kYellow;

class SolidTest : public testing::OpticsTest {
 protected:
  static core::AngleSpectra Predict(const Formula& f, const core::AngleSpectra& substrate) {
    core::AngleSpectra r = testing::Filled(-1.0);
    SimulateSolidReflectance(f.Groups(), r, substrate);
    return r;
  }
  static Formula Tint(double blue, double white) {
    Formula f;
    f.abs_ids[0] = kBlue, f.abs_amounts[0] = blue;
    f.flop_ids[0] = kWhite, f.flop_amounts[0] = white;
    return f;
  }
  static void NoExcess() {
    for (auto& side : SeriesAngleExcessTables)
      for (auto& colorant : side)
        for (auto& level : colorant)
          for (auto& row : level) row.fill(0.0);
  }
};

TEST_F(SolidTest, TheStandardWhiteAloneIsLevelZeroOfTheStandardBlacksSeries) {
  const core::AngleSpectra r = Predict(Tint(0.0, 100.0), core::StdSubstrateSpectraW);
  for (int g = 0; g < 5; ++g) {
    const double rw = KubelkaMunkConvert(
        SolidAbsorbOverWhiteTable[kBlack][0][g][4] / SolidScatterOverWhiteTable[kBlack][0][g][4], 1, 0);
    // Entry 0 holds an amount of 0: its level-0 excess (over white: 0.004 at geometry 0) is added.
    EXPECT_NEAR(r[g][4], SaundersonCorrectSolid(rw, g, 1, 1) + (g == 0 ? 0.004 : 0.0), 1e-12) << g;
  }
}

TEST_F(SolidTest, NoAmountGivesTheSubstrateWithTheExcessOfEntryZero) {
  // The models take the white substrate for a substrate of zeros; the excess reads it as black.
  const core::AngleSpectra marker = testing::Filled(0.0);
  const core::AngleSpectra r = Predict(Tint(0.0, 0.0), marker);
  for (int b = 0; b < 31; ++b) {
    EXPECT_NEAR(r[0][b], core::StdSubstrateSpectraW[0][b] + 0.002, 1e-15);
    EXPECT_EQ(r[1][b], core::StdSubstrateSpectraW[1][b]);
  }
}

TEST_F(SolidTest, TheSubstratePlacesThePredictionBetweenItsWhiteAndBlackReadings) {
  NoExcess();
  const Formula f = Tint(5.0, 95.0);
  const core::AngleSpectra on_white = Predict(f, core::StdSubstrateSpectraW);
  const core::AngleSpectra on_black = Predict(f, core::StdSubstrateSpectraB);
  core::AngleSpectra mid;
  for (int g = 0; g < 10; ++g)
    for (int b = 0; b < 31; ++b)
      mid[g][b] = 0.5 * (core::StdSubstrateSpectraW[g][b] + core::StdSubstrateSpectraB[g][b]);
  const core::AngleSpectra r = Predict(f, mid);
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; b += 5) {
      EXPECT_NEAR(r[g][b], 0.5 * (on_white[g][b] + on_black[g][b]), 1e-12);
      EXPECT_GT(on_white[g][b], on_black[g][b]);  // the black series' constants absorb a little more
    }
}

TEST_F(SolidTest, AmountFactorsRescaleUnlessABaseDataCalculationRuns) {
  NoExcess();
  const core::AngleSpectra plain = Predict(Tint(5.0, 95.0), core::StdSubstrateSpectraW);
  core::AmountFactorTables[core::kAbsorption][kBlue] = 2.0f;
  const core::AngleSpectra doubled = Predict(Tint(5.0, 95.0), core::StdSubstrateSpectraW);
  core::AmountFactorTables[core::kAbsorption][kBlue] = 1.0f;
  const core::AngleSpectra twice = Predict(Tint(10.0, 95.0), core::StdSubstrateSpectraW);
  core::AmountFactorTables[core::kAbsorption][kBlue] = 2.0f;
  core::BaseDataInProgress = 1;
  const core::AngleSpectra during = Predict(Tint(5.0, 95.0), core::StdSubstrateSpectraW);
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b) {
      EXPECT_NEAR(doubled[g][b], twice[g][b], 1e-12);
      EXPECT_EQ(during[g][b], plain[g][b]);
    }
  EXPECT_LT(doubled[2][20], plain[2][20]);
}

TEST_F(SolidTest, ExcessIntervalsAndTheTopCoat) {
  for (int l = 0; l < 7; ++l) SeriesAngleExcessTables[0][kBlue][l][1].fill(0.001 * l);
  core::AngleSpectra base;
  auto excess_at = [&](double amount) {
    core::AngleSpectra r = testing::Filled(0.0);
    Formula f = Tint(amount, 0.0);
    AddSolidAngleExcess(f.Groups(), r, core::StdSubstrateSpectraW);
    return r[1][3];
  };
  EXPECT_NEAR(excess_at(2.0), 0.002, 1e-15);  // equal to level 2's concentration: level 2 (u = 1 of interval 1)
  EXPECT_NEAR(excess_at(3.5), 0.0025, 1e-15);
  EXPECT_EQ(excess_at(50.0), 0.0);  // above the top level: the level-0 excess
  // A top coat in flop-control entry 1 is found behind a white that is none; only the first counts.
  const int coat = 23, second = 24;
  testing::BuildFlopControl(coat, 0.01, false);
  testing::BuildFlopControl(second, 0.01, false);
  core::FfLayerRole[coat] = core::FfLayerRole[second] = 2;
  for (auto& row : core::FfLevelSpectraW[second][0]) row.fill(0.99);
  Formula f = Tint(5.0, 95.0);
  base = Predict(f, core::StdSubstrateSpectraW);
  f.flop_ids[1] = coat;
  const core::AngleSpectra coated = Predict(f, core::StdSubstrateSpectraW);
  f.flop_ids[2] = second;
  const core::AngleSpectra both = Predict(f, core::StdSubstrateSpectraW);
  for (int g = 0; g < 5; ++g) {
    const double dw = 0.86 - core::ReferencePanelSpectraW[g][8], db = 0.60 - core::ReferencePanelSpectraB[g][8];
    const double pos = (base[g][8] - core::StdSubstrateSpectraB[g][8]) /
                       (core::StdSubstrateSpectraW[g][8] - core::StdSubstrateSpectraB[g][8]);
    EXPECT_NEAR(coated[g][8], base[g][8] + std::max(0.0, db + (dw - db) * pos), 1e-12);
    EXPECT_EQ(both[g][8], coated[g][8]);
  }
}

TEST_F(SolidTest, MissingStandardColorantsFallBackInsideTheTables) {
  const core::AngleSpectra with = Predict(Tint(5.0, 95.0), core::StdSubstrateSpectraW);
  core::StdTiO2Index = -1;  // no standard white: a named white counts as standard
  Formula other = Tint(5.0, 95.0);
  other.flop_ids[0] = testing::kFlop;
  const core::AngleSpectra r1 = Predict(other, core::StdSubstrateSpectraW);
  core::StdBlackIndex = -1;  // no standard black: the white's constants from the formula's series
  const core::AngleSpectra r2 = Predict(Tint(5.0, 95.0), core::StdSubstrateSpectraW);
  const core::AngleSpectra r3 = Predict(Tint(0.0, 0.0), core::StdSubstrateSpectraW);
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b) {
      EXPECT_TRUE(std::isfinite(r1[g][b]) && std::isfinite(r2[g][b]) && std::isfinite(r3[g][b]));
      EXPECT_NEAR(r2[g][b], with[g][b], 1e-12);  // every series' level 0 is the same white here
    }
}

TEST_F(SolidTest, TransparentModelWhenTheSettingOrADualConditionAsksForIt) {
  NoExcess();
  // Equal constants over white and black: the film hides completely, as the opaque model has it.
  for (int id : {kBlue, kBlack})
    for (int l = 0; l < 7; ++l) {
      SolidScatterOverBlackTable[id][l] = SolidScatterOverWhiteTable[id][l];
      SolidAbsorbOverBlackTable[id][l] = SolidAbsorbOverWhiteTable[id][l];
    }
  const Formula f = Tint(5.0, 95.0);
  const core::AngleSpectra substrate = testing::Filled(0.3);
  const core::AngleSpectra opaque = Predict(f, substrate);
  core::SettingsBlock.SolidTransparencySetting = 1;
  const core::AngleSpectra transparent = Predict(f, substrate);
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b) EXPECT_NEAR(transparent[g][b], opaque[g][b], 1e-12);
  // With the readings apart the film lets the substrate through: darker over a darker one.
  core::SettingsBlock.SolidTransparencySetting = 0;
  testing::BuildAbsorption(kBlue);
  core::WorkTable[0].DualCondition = 1;
  core::AngleSpectra on_light = testing::Filled(-1), on_dark = testing::Filled(-1);
  ComputeSolidReflectance(f.Groups(), on_light, testing::Filled(0.8));
  ComputeSolidReflectance(f.Groups(), on_dark, testing::Filled(0.1));
  EXPECT_GT(on_light[2][10], on_dark[2][10]);
  // No amount at all: the substrate.
  core::AngleSpectra empty = testing::Filled(-1);
  const Formula none = Tint(0.0, 0.0);
  ComputeSolidReflectance(none.Groups(), empty, substrate);
  EXPECT_EQ(empty[3][3], 0.3);
}

TEST_F(SolidTest, ReflectanceStaysPhysicalAndMoreBlackNeverBrightens) {
  std::mt19937 rng(23);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int transparent = 0; transparent < 2; ++transparent) {
    core::SettingsBlock.SolidTransparencySetting = static_cast<std::int16_t>(transparent);
    for (int trial = 0; trial < 30; ++trial) {
      Formula f = Tint(10.0 * u(rng), 50.0 + 50.0 * u(rng));
      f.abs_ids[1] = kYellow, f.abs_amounts[1] = 10.0 * u(rng);
      f.abs_ids[2] = kBlack, f.abs_amounts[2] = 2.0 * u(rng);
      const core::AngleSpectra substrate = testing::Filled(0.05 + 0.8 * u(rng));
      const core::AngleSpectra r = Predict(f, substrate);
      Formula darker = f;
      darker.abs_amounts[2] += 1.0;
      const core::AngleSpectra rd = Predict(darker, substrate);
      for (int g = 0; g < 5; ++g)
        for (int b = 0; b < 31; ++b) {
          ASSERT_TRUE(std::isfinite(r[g][b]));
          EXPECT_GE(r[g][b], 0.0);
          EXPECT_LE(r[g][b], 1.0);
          EXPECT_LE(rd[g][b], r[g][b] + 1e-12);
        }
    }
  }
}

TEST_F(SolidTest, OpaqueLanesAgreeWithTheReferenceFromTintsToDarkSolids) {
  // Band 3: standard substrates that cannot be told apart place the film half way.
  for (int g = 0; g < 10; ++g) core::StdSubstrateSpectraB[g][3] = core::StdSubstrateSpectraW[g][3];
  struct Case {
    double blue, black, white, substrate;
  };
  const Case cases[] = {
      {5.0, 0.0, 95.0, 0.35},  // light tint
      {20.0, 5.0, 10.0, 0.9},  // dark, substrate beyond the white reading
      {0.0, 100.0, 0.0, 0.2},  // black alone: the highest K/S
      {0.0, 99.0, 1.0, 0.0},   // near-black over the white substrate
  };
  for (const Case& c : cases) {
    Formula f = Tint(c.blue, c.white);
    f.abs_ids[1] = kBlack, f.abs_amounts[1] = c.black;
    const core::AngleSpectra substrate = testing::Filled(c.substrate);
    core::AngleSpectra reference;
    {
      const detail::reference::ScopedBandKernels use_reference;
      reference = Predict(f, substrate);
    }
    const core::AngleSpectra lanes = Predict(f, substrate);
    for (int g = 0; g < 5; ++g)
      for (int b = 0; b < 31; ++b) {
        ASSERT_TRUE(std::isfinite(lanes[g][b])) << c.black << " " << g << " " << b;
        EXPECT_LE(std::abs(lanes[g][b] - reference[g][b]), 1e-10 * std::abs(reference[g][b]))
            << "black " << c.black << " geometry " << g << " band " << b;
      }
  }
}

// Within a reuse scope the opaque model keeps what depends on the substrate and the white
// entry, and each entry's excess at its amount: every prediction of a run of trials is the
// full computation's to the bit, where an amount crossed into another level segment, where
// the white or its entry changed, where the substrate changed or is the zeros that stand for
// the white one, with no amount left, with a top coat, and with fewer entries counted.
TEST_F(SolidTest, KeptSettingsGiveTheFullComputation) {
  // Tables that vary by level, geometry and band, so that a value kept too long or read at
  // another geometry shows; a second white whose ratios are not 1.
  for (int id : {kBlue, kBlack})
    for (int l = 0; l < 7; ++l)
      for (int g = 0; g < 10; ++g)
        for (int b = 0; b < 31; ++b) {
          const double tilt = 1.0 + 0.01 * g + 0.002 * b + 0.05 * l;
          SolidScatterOverWhiteTable[id][l][g][b] *= tilt;
          SolidAbsorbOverBlackTable[id][l][g][b] *= tilt;
          SeriesAngleExcessTables[0][id][l][g][b] = 0.001 * (l + 1) + 0.0002 * g + 0.00001 * b;
          SeriesAngleExcessTables[1][id][l][g][b] = 0.0005 * (l + 1) - 0.0003 * g;
        }
  for (int l = 0; l < 3; ++l)
    for (int g = 0; g < 10; ++g)
      for (int b = 0; b < 31; ++b) {
        FlopControlScatterTable[testing::kFlop][l][g][b] = 1.1 + 0.01 * b + 0.02 * g;
        FlopControlAbsorbTable[testing::kFlop][l][g][b] = 0.005 + 0.0001 * b;
      }
  const int coat = 23;
  testing::BuildFlopControl(coat, 0.01, false);
  core::FfLayerRole[coat] = 2;

  struct Step {
    double blue, black, white;
    int white_id = kWhite, top_coat = -1, count = 6, substrate = 0;
  };
  const Step steps[] = {
      {5.0, 1.0, 94.0},
      {3.5, 1.0, 94.0},   // blue between levels 3 and 4
      {0.5, 1.0, 94.0},   // below level 1
      {30.0, 1.0, 94.0},  // above the level below the top
      {30.0, 2.0, 60.0},  // black and white moved, blue kept
      {30.0, 2.0, 60.0, testing::kFlop},
      {30.0, 2.0, 60.0},
      {30.0, 2.0, 60.0, kWhite, -1, 6, 1},
      {30.0, 2.0, 60.0, kWhite, -1, 6, 2},  // zeros: the white substrate, the excess over black
      {0.0, 0.0, 0.0},
      {5.0, 1.0, 94.0, kWhite, coat},
      {5.0, 1.0, 94.0, kWhite, -1, 1},  // the black not counted
      {5.0, 1.0, 94.0},
  };
  const core::AngleSpectra substrates[3] = {testing::Filled(0.3), testing::Filled(0.7), testing::Filled(0.0)};
  auto predict = [&](const Step& step) {
    Formula f = Tint(step.blue, step.white);
    f.abs_ids[1] = kBlack, f.abs_amounts[1] = step.black;
    f.flop_ids[0] = step.white_id;
    f.flop_ids[1] = step.top_coat;
    GroupedFormula groups = f.Groups();
    groups.absorption.count = step.count;
    core::AngleSpectra r = testing::Filled(-1.0);
    ComputeSolidReflectance(groups, r, substrates[step.substrate]);
    return r;
  };
  // All 31 bands (every geometry's bands in one block) and fewer.
  for (int bands : {31, 13}) {
    core::MeasureConditions.BandCount = bands;
    std::vector<core::AngleSpectra> full;
    for (const Step& step : steps) full.push_back(predict(step));
    for (std::size_t i = 1; i < full.size(); ++i)
      EXPECT_NE(std::memcmp(&full[i], &full[i - 1], sizeof full[i]), 0) << "step " << i << " moves nothing";
    const PredictionReuseScope scope;
    for (int pass = 0; pass < 2; ++pass)
      for (std::size_t i = 0; i < std::size(steps); ++i) {
        const core::AngleSpectra got = predict(steps[i]);
        EXPECT_EQ(std::memcmp(&got, &full[i], sizeof got), 0) << "bands " << bands << " pass " << pass << " step " << i;
      }
  }
}

}  // namespace
}  // namespace engine
