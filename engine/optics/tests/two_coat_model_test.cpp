/*
 * Checks the two-coat reflectance model through its predictions and through the tables it leaves
 * behind. Most tests build a small Formula, run SimulateTwoCoatReflectance through Predict, and
 * compare the spectra with a second run or with a value rebuilt from PredictionLayerTables or
 * FlopControlSpectra. Both of those are global and describe the latest run that wrote them, so
 * they have to be read or copied before the next prediction. Colorant tables, layer roles and
 * switches are global too, and many tests edit them between two runs to isolate one rule. The last
 * test runs two forms of the kernel side by side.
 */
#include "engine/optics/models/two_coat_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "engine/optics/band_kernels.h"
#include "engine/optics/curve_by_mode.h"
#include "engine/optics/flop_control_spectra.h"
#include "engine/optics/km_primitives.h"
#include "engine/optics/models/model_support.h"
#include "engine/optics/models/three_coat_model.h"
#include "engine/optics/models/two_coat_kernel.h"
#include "engine/optics/optical_tables.h"
#include "engine/optics/tests/optics_fixture.h"
#include "engine/optics/tests/reference_band_kernels.h"

namespace engine {
namespace {

using testing::Formula;
using testing::kAluminium;
using testing::kBlack;
using testing::kBlue;
using testing::kFlop;
using testing::kPearlId;
using testing::kRed;
using testing::kYellow;

class TwoCoatTest : public testing::OpticsTest {
 protected:
  // Starts from -1, a value no reflectance takes, so cells the model does not write can be
  // recognised afterwards. The run also refills the global layer tables, which tests read right
  // after this call.
  static core::AngleSpectra Predict(const Formula& f, const core::AngleSpectra& substrate, int mode = 0) {
    core::AngleSpectra r = testing::Filled(-1.0);
    SimulateTwoCoatReflectance(f.Groups(), r, substrate, mode);
    return r;
  }
  // The 0.0 substrate does not mean a black one: a zero first value makes the model use the white
  // calibration substrate, so these predictions are over StdSubstrateSpectraW.
  static core::AngleSpectra Predict(const Formula& f) { return Predict(f, testing::Filled(0.0)); }
  // Looks at the five geometries of the instrument and all 31 bands; the rows beyond them stay at
  // the -1 that Predict put there. The default tolerance of 0 demands equal values, for runs that
  // should go through the same arithmetic.
  static void ExpectEqualInRange(const core::AngleSpectra& a, const core::AngleSpectra& b, double tolerance = 0.0) {
    for (int g = 0; g < 5; ++g)
      for (int b2 = 0; b2 < 31; ++b2) EXPECT_NEAR(a[g][b2], b[g][b2], tolerance) << g << "," << b2;
  }
  // A flop-control colorant that only carries flop coefficients: its Kubelka curves are 0,
  // so it changes the prediction through the flop-control factor alone.
  static int CoefficientOnlyFlopControl() {
    // BuildColorantSet gives id 20 absorption constants but no flop-control ones, so the levels
    // written below are all it has as a flop-control colorant.
    const int id = 20;
    for (int l = 0; l < 7; ++l) {
      // Levels 1 to 4 lie at 1, 2, 4 and 8, while level 0 and levels 5 and 6 stay at 0. With 0.05
      // per level, an amount of 2.0 falls exactly on level 2 and reads the coefficient 0.1, a
      // factor of 10^-0.1 or about 0.794.
      core::FfStepConc[id][l] = l == 0 ? 0.0 : l <= 4 ? double(1 << (l - 1)) : 0.0;
      for (int g = 0; g < 10; ++g) FlopFitCoefficientTable[id][l][g].fill(0.05 * l);
    }
    return id;
  }
  // Passing -1 as flop_id leaves the flop-control group empty, which gives the matching formula
  // without flop control.
  static Formula MetallicWith(int flop_id, double flop_amount) {
    Formula f;
    f.met_ids[0] = kAluminium, f.met_amounts[0] = 5.0;
    f.flop_ids[0] = flop_id, f.flop_amounts[0] = flop_amount;
    return f;
  }
};

TEST_F(TwoCoatTest, FlopControlSpectraHoldTheFactorOfTheLastTwoCoatRun) {
  const int flop = CoefficientOnlyFlopControl();
  Predict(MetallicWith(flop, 2.0));  // level 2 exactly: coefficient 0.1 at every geometry
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b) EXPECT_NEAR(FlopControlSpectra[g][b], std::pow(10.0, -0.1), 1e-12) << g << "," << b;

  // Another model leaves them; a two-coat run without flop control sets 1 everywhere.
  core::AngleSpectra r{};
  // This formula has no flop-control colorant, so a model that wrote the spectra would leave 1
  // here; finding 0.794 still in place shows that the three-coat run did not touch them.
  SimulateThreeCoatReflectance(MetallicWith(-1, 0.0).Groups(), r, testing::Filled(0.0), 0);
  EXPECT_NEAR(FlopControlSpectra[2][5], std::pow(10.0, -0.1), 1e-12);
  Predict(MetallicWith(-1, 0.0));
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b) EXPECT_EQ(FlopControlSpectra[g][b], 1.0);

  // A coefficient of 5 would give 10^-5, far below the lower limit, so the next run has to return
  // the limit itself.
  for (int l = 1; l < 7; ++l)
    for (int g = 0; g < 10; ++g) FlopFitCoefficientTable[flop][l][g].fill(5.0);
  Predict(MetallicWith(flop, 2.0));
  EXPECT_EQ(FlopControlSpectra[0][0], 0.01) << "the factor stops at 0.01";
}

TEST_F(TwoCoatTest, EmptyFormulaIsTheSubstrateWithItsSurface) {
  const core::AngleSpectra substrate = testing::Filled(0.4);
  const core::AngleSpectra r = Predict(Formula{}, substrate);
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b) EXPECT_NEAR(r[g][b], SaundersonCorrect(0.4, g, 1, 1), 1e-15);
  for (int g = 0; g < 5; ++g) {
    EXPECT_EQ(PredictionLayerTables[kRecordEffectLayer][g][7], 0.0);
    EXPECT_EQ(PredictionLayerTables[kRecordMetallicLayer][g][7], 0.0);
    EXPECT_EQ(PredictionLayerTables[kRecordTransmission][g][7], 1.0);
    EXPECT_EQ(PredictionLayerTables[kRecordFlopFactor][g][7], 1.0);
  }
  EXPECT_EQ(r[5][0], -1.0);  // outside the geometries of the instrument: untouched
}

TEST_F(TwoCoatTest, SubstrateWithZeroFirstValueStandsForTheWhiteSubstrate) {
  Formula f;
  f.abs_ids[0] = kBlue, f.abs_amounts[0] = 3.0;
  f.met_ids[0] = kAluminium, f.met_amounts[0] = 4.0;
  core::AngleSpectra marker = testing::Filled(0.2);
  // One zero at [0][0] is enough to trigger the replacement; the 0.2 in all other cells must then
  // have no influence on the result.
  marker[0][0] = 0.0;
  ExpectEqualInRange(Predict(f, marker), Predict(f, core::StdSubstrateSpectraW));
}

TEST_F(TwoCoatTest, AbsorptionOnlyIsTheTopFilmOverTheBackground) {
  Formula f;
  f.abs_ids[0] = kBlue, f.abs_amounts[0] = 3.0;
  f.abs_ids[1] = kYellow, f.abs_amounts[1] = 1.0;
  const core::AngleSpectra substrate = testing::Filled(0.5);
  const core::AngleSpectra r = Predict(f, substrate);
  for (int g = 0; g < 5; ++g) {
    for (int b = 0; b < 31; ++b) {
      // Rebuilds the film from the scattering and absorption the run recorded, over the same 0.5
      // background, so the check covers the layering and the surface but not how the two constants
      // were mixed.
      const double film = LayerReflectanceOverBackground(PredictionLayerTables[kRecordTopScatter][g][b],
                                                         PredictionLayerTables[kRecordTopAbsorb][g][b], 1.0, 0.5);
      EXPECT_NEAR(r[g][b], SaundersonCorrect(film, g, 1, 1), 1e-15);
      EXPECT_GE(r[g][b], 0.0);
      // The bound is the substrate's own 0.5: absorbing colorants must not brighten it, even with
      // the surface included.
      EXPECT_LE(r[g][b], 0.5);
    }
  }
}

TEST_F(TwoCoatTest, AbsorptionAmountsAreReweightedTowardEqualShares) {
  const std::int32_t ids[2] = {kBlue, kRed};
  const double amounts[2] = {1.0, 3.0};
  detail::EffectiveGroup g;
  // The group has to be filled first, because ReweightAbsorption changes its amounts in place.
  detail::MakeEffectiveGroup({ids, amounts, 2}, core::kAbsorption, false, &g);
  detail::ReweightAbsorption(&g);
  // Amounts 1 and 3 become 1.1453 and 2.8547: the smaller share rises from 25 to about 28.6
  // percent, while the total stays 4.
  EXPECT_NEAR(g.amount[0], 1.1453, 5e-5);
  EXPECT_NEAR(g.amount[1], 2.8547, 5e-5);
  EXPECT_NEAR(g.amount[0] + g.amount[1], 4.0, 1e-14);
}

TEST_F(TwoCoatTest, AmountFactorsApplyOutsideBaseDataCalculations) {
  Formula f;
  f.abs_ids[0] = kBlue, f.abs_amounts[0] = 3.0;
  f.abs_ids[1] = kRed, f.abs_amounts[1] = 2.0;
  const core::AngleSpectra plain = Predict(f);
  core::AmountFactorTables[core::kAbsorption][kRed] = 2.0f;
  const core::AngleSpectra doubled = Predict(f);
  EXPECT_NE(doubled[2][15], plain[2][15]);
  // Red's factor is still 2 here, so equality with the plain run shows that the switch alone turns
  // the factors off. It has to go back to 0 before the next check, which needs the factors active
  // again.
  core::BaseDataInProgress = 1;
  ExpectEqualInRange(Predict(f), plain);
  core::BaseDataInProgress = 0;
  // A factor of 0 counts as an amount of 0.
  core::AmountFactorTables[core::kAbsorption][kRed] = 0.0f;
  const core::AngleSpectra zero_factor = Predict(f);
  // Back to 1, so that in the comparison run the zero comes from the amount alone.
  core::AmountFactorTables[core::kAbsorption][kRed] = 1.0f;
  f.abs_amounts[1] = 0.0;
  ExpectEqualInRange(zero_factor, Predict(f));
}

TEST_F(TwoCoatTest, OnlyTheLastTopCoatColorantGivesTheOffset) {
  const int first = 21, second = 22;
  // Both are built without flop levels, so their coefficients are 0 and the runs below differ only
  // through the layer roles. Role 2 marks a top-coat colorant, role 1 an ordinary flop-control
  // one.
  for (int id : {first, second}) {
    testing::BuildFlopControl(id, 0.01 * id, false);
    core::FfLayerRole[id] = 2;
  }
  Formula f = MetallicWith(first, 1.0);
  f.flop_ids[1] = second, f.flop_amounts[1] = 0.5;
  const core::AngleSpectra both = Predict(f);
  core::FfLayerRole[first] = 1;  // the earlier one takes part like any flop-control colorant
  ExpectEqualInRange(both, Predict(f));
  // With no role 2 left there is no offset, so the result has to move; this proves that the
  // equality above was not there merely because the offset has no effect.
  core::FfLayerRole[second] = 1;
  const core::AngleSpectra none = Predict(f);
  EXPECT_NE(none[1][10], both[1][10]);
}

TEST_F(TwoCoatTest, ThePearlLayerListEndsAtTheFirstEmptyEntry) {
  Formula gap;
  gap.prl_ids[0] = kPearlId, gap.prl_amounts[0] = 2.0;
  gap.prl_ids[2] = kPearlId + 1, gap.prl_amounts[2] = 3.0;
  const core::AngleSpectra substrate = testing::Filled(0.6);
  Predict(gap, substrate);
  // Copied at once, since the later Predict overwrites both layer tables.
  const core::AngleSpectra gap_layer = PredictionLayerTables[kRecordPearlLayer];
  const core::AngleSpectra gap_hiding = PredictionLayerTables[kRecordPearlHiding];
  // The listed entry's layer, at the norm of both amounts, over the bare substrate.
  const double norm = std::pow(std::pow(2.0, 1.2) + std::pow(3.0, 1.2), 1.0 / 1.2);
  // With exponent 1.2, amounts 2 and 3 give a norm of about 4.47, less than their sum of 5. The
  // second pearl therefore still influences the listed one's curve, although the gap keeps it out
  // of the layer.
  core::AngleSpectra li{}, w{}, k{};
  ColorantCurveByMode(1, kPearlId, norm, li, w, k, substrate, 0);
  ExpectEqualInRange(gap_layer, li, 1e-12);
  // Without the gap the second pearl enters the layer; both count in the hiding either way.
  Formula packed = gap;
  packed.prl_ids[1] = gap.prl_ids[2], packed.prl_amounts[1] = 3.0;
  packed.prl_ids[2] = -1, packed.prl_amounts[2] = 0.0;
  Predict(packed, substrate);
  EXPECT_GT(std::fabs(PredictionLayerTables[kRecordPearlLayer][1][20] - gap_layer[1][20]), 1e-6);
  ExpectEqualInRange(PredictionLayerTables[kRecordPearlHiding], gap_hiding, 1e-15);
}

TEST_F(TwoCoatTest, AGroupsHidingIsThatOfEveryEntrysDensity) {
  Formula forward;
  forward.prl_ids[0] = kPearlId, forward.prl_amounts[0] = 2.0;
  forward.prl_ids[1] = kPearlId + 1, forward.prl_amounts[1] = 3.0;
  Formula backward = forward;
  // Ids and amounts are swapped together so each pearl keeps its own amount and only the order
  // changes.
  std::swap(backward.prl_ids[0], backward.prl_ids[1]);
  std::swap(backward.prl_amounts[0], backward.prl_amounts[1]);
  const core::AngleSpectra substrate = testing::Filled(0.6);
  Predict(forward, substrate);
  const core::AngleSpectra forward_hiding = PredictionLayerTables[kRecordPearlHiding];
  Predict(backward, substrate);
  // The sum of two densities does not depend on their order; the last entry's does.
  ExpectEqualInRange(PredictionLayerTables[kRecordPearlHiding], forward_hiding);
  // Guards against a hiding taken from the last entry alone: in that case this formula would give
  // the same table as the forward one.
  Formula last_alone;
  last_alone.prl_ids[0] = kPearlId + 1, last_alone.prl_amounts[0] = 3.0;
  Predict(last_alone, substrate);
  EXPECT_GT(std::fabs(PredictionLayerTables[kRecordPearlHiding][2][15] - forward_hiding[2][15]), 1e-9);
}

TEST_F(TwoCoatTest, FlopControlAmountZeroLeavesTheFactorAtOne) {
  const int flop = CoefficientOnlyFlopControl();
  const core::AngleSpectra without = Predict(MetallicWith(-1, 0.0));
  // The colorant is listed with valid levels but amount 0, and has to behave exactly like an
  // absent one.
  const core::AngleSpectra zero = Predict(MetallicWith(flop, 0.0));
  ExpectEqualInRange(zero, without);
  for (int g = 0; g < 5; ++g) EXPECT_EQ(PredictionLayerTables[kRecordFlopFactor][g][3], 1.0);
}

TEST_F(TwoCoatTest, FlopControlFactorDarkensAndLimitsFromTheThirdGeometry) {
  const int flop = CoefficientOnlyFlopControl();
  // A metallic whose film is brighter at geometry 3 than at 2, against the usual flop.
  const int met = kAluminium + 1;
  core::EffectColorantTables& t = core::EffectTables[0];
  for (int l = 0; l < 3; ++l)
    for (int b = 0; b < 31; ++b) {
      // The usual film falls from 0.35 at geometry 2 to 0.15 at geometry 3. Lifting geometry 3 to
      // 0.2 above geometry 2, over white and over black, creates the rise that the limit has to
      // remove.
      t.LevelSpectraW[met][l][3][b] = t.LevelSpectraW[met][l][2][b] + 0.2;
      t.LevelSpectraB[met][l][3][b] = t.LevelSpectraB[met][l][2][b] + 0.2;
    }
  Formula f = MetallicWith(flop, 2.0);
  f.met_ids[0] = met;
  const core::AngleSpectra r = Predict(f);
  // An id of -1 empties the entry, even though its amount of 2.0 remains.
  f.flop_ids[0] = -1;
  const core::AngleSpectra plain = Predict(f);
  // Taken from the run without flop control just above, so it is the effect layer before any
  // darkening.
  const core::AngleSpectra re = PredictionLayerTables[kRecordEffectLayer];
  for (int b = 0; b < 31; ++b) {
    // Without top film (the colorants have no Kubelka curves) the surface is all that is added.
    double v[5];
    // A last argument of 0 takes the surface off again, where 1 puts it on, so v can be compared
    // directly with the recorded layer.
    for (int g = 0; g < 5; ++g) v[g] = SaundersonCorrect(r[g][b], g, 1, 0);
    for (int g = 0; g < 2; ++g) EXPECT_LT(v[g], re[g][b]) << g;     // darkened, not limited
    EXPECT_GT(re[3][b], re[2][b]);                                  // rising before the limit...
    // The coefficient is the same at every geometry, and one common factor would keep the rise
    // from geometry 2 to 3. Only the limit can bring v[3] down to v[2].
    for (int g = 2; g < 4; ++g) EXPECT_LE(v[g + 1], v[g] + 1e-15);  // ...limited after it
    EXPECT_GT(plain[3][b], plain[2][b]);                            // without flop-control colorant no limit applies
  }
}

TEST_F(TwoCoatTest, AZeroCoefficientAtTheTestEntriesDoesNotSwitchTheFactorOff) {
  const int flop = CoefficientOnlyFlopControl();
  // These are the two opposite corners of the instrument's range, cleared at every level. A
  // presence check that read only them would take the colorant for one without coefficients,
  // although all other cells still hold 0.05 per level.
  for (int l = 0; l < 7; ++l) FlopFitCoefficientTable[flop][l][0][0] = FlopFitCoefficientTable[flop][l][4][30] = 0.0;
  const core::AngleSpectra with = Predict(MetallicWith(flop, 2.0));
  const core::AngleSpectra without = Predict(MetallicWith(-1, 0.0));
  EXPECT_LT(with[1][10], without[1][10] - 1e-4);
  EXPECT_NEAR(with[0][0], without[0][0], 1e-15);  // the factor is 1 where the coefficient is 0
}

TEST_F(TwoCoatTest, AColorantWithoutFlopLevelsIsNeutral) {
  const int flop = CoefficientOnlyFlopControl();
  core::FfStepConc[flop][1] = 0.0;  // level 1 absent, level 2 present: no segment to read
  // Level 2 still matches the amount 2.0 and still holds the coefficient 0.1, yet the missing
  // level below it has to make the colorant count for nothing.
  ExpectEqualInRange(Predict(MetallicWith(flop, 2.0)), Predict(MetallicWith(-1, 0.0)));
}

TEST_F(TwoCoatTest, ReflectanceStaysPhysicalAndMoreBlackNeverBrightens) {
  // The fixed seed repeats the same trials on each run. The generator's sequence is set by the C++
  // standard but the distribution's is not, so another standard library may draw other formulas.
  std::mt19937 rng(17);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int trial = 0; trial < 40; ++trial) {
    Formula f;
    f.abs_ids[0] = kBlue, f.abs_amounts[0] = 5.0 * u(rng);
    f.abs_ids[1] = kYellow, f.abs_amounts[1] = 5.0 * u(rng);
    f.abs_ids[2] = kBlack, f.abs_amounts[2] = 0.5 * u(rng);
    // Metallics come at odd trials, pearls at multiples of 3 and flop control at multiples of 4,
    // so flop control meets a pearl at 0, 12, 24 and 36 and never a metallic. A skipped entry
    // draws no number, so changing one of these conditions shifts every later draw.
    if (trial % 2) f.met_ids[0] = kAluminium, f.met_amounts[0] = 10.0 * u(rng);
    if (trial % 3 == 0) f.prl_ids[0] = kPearlId, f.prl_amounts[0] = 4.0 * u(rng);
    if (trial % 4 == 0) f.flop_ids[0] = kFlop, f.flop_amounts[0] = 3.0 * u(rng);
    // Lies between 0.1 and 0.9, so it is never the zero that would be replaced by the white
    // substrate.
    const core::AngleSpectra substrate = testing::Filled(0.1 + 0.8 * u(rng));
    const core::AngleSpectra r = Predict(f, substrate);
    Formula darker = f;
    darker.abs_amounts[2] += 0.5;
    const core::AngleSpectra rd = Predict(darker, substrate);
    for (int g = 0; g < 5; ++g)
      for (int b = 0; b < 31; ++b) {
        ASSERT_TRUE(std::isfinite(r[g][b]));
        EXPECT_GE(r[g][b], 0.0);
        EXPECT_LE(r[g][b], 1.0);
        // The margin of 1e-12 allows for rounding where the added black changes next to nothing.
        EXPECT_LE(rd[g][b], r[g][b] + 1e-12) << trial << " g" << g << " b" << b;
      }
  }
}

// The kernel's lane form against the band-by-band form it replaced, with the same band
// kernels: the result and every layer table within a few units in the last place, over
// formulas that reach each of its branches, at a full and a short band count, under both
// flop-control rules, in both curve modes and over a substrate and the white calibration one.
TEST_F(TwoCoatTest, LaneFormOfTheKernelAgreesWithTheBandForm) {
  // If the lane forms are not in use, agreement below would say nothing about them, so the test
  // stops here.
  ASSERT_TRUE(detail::BandLaneForms());
  const int flop_only = CoefficientOnlyFlopControl();
  struct Case {
    const char* name;
    Formula f;
    bool top_coat;
  };
  auto formula = [](auto&& fill) {
    Formula f;
    fill(f);
    return f;
  };
  const Case cases[] = {
      {"empty", Formula{}, false},
      {"absorption only", formula([](Formula& f) {
         f.abs_ids[0] = kBlue, f.abs_amounts[0] = 4.0, f.abs_ids[1] = kYellow, f.abs_amounts[1] = 12.0;
       }),
       false},
      {"flop factor without effect", formula([&](Formula& f) {
         f.abs_ids[0] = kRed, f.abs_amounts[0] = 6.0;
         f.flop_ids[0] = flop_only, f.flop_amounts[0] = 3.0;
       }),
       false},
      {"one metallic", formula([](Formula& f) {
         f.abs_ids[0] = kBlack, f.abs_amounts[0] = 1.5;
         f.met_ids[0] = kAluminium, f.met_amounts[0] = 7.0;
       }),
       false},
      {"one pearl with flop control", formula([&](Formula& f) {
         f.prl_ids[0] = kPearlId, f.prl_amounts[0] = 4.0;
         f.flop_ids[0] = testing::kWhite, f.flop_amounts[0] = 10.0, f.flop_ids[1] = flop_only, f.flop_amounts[1] = 2.5;
       }),
       false},
      {"two of each effect", formula([](Formula& f) {
         f.abs_ids[0] = kBlue, f.abs_amounts[0] = 3.0, f.abs_ids[1] = kRed, f.abs_amounts[1] = 1.0;
         f.met_ids[0] = kAluminium, f.met_amounts[0] = 5.0, f.met_ids[1] = kAluminium + 1, f.met_amounts[1] = 2.0;
         f.prl_ids[0] = kPearlId, f.prl_amounts[0] = 3.0, f.prl_ids[1] = kPearlId + 1, f.prl_amounts[1] = 6.0;
         f.flop_ids[0] = kFlop, f.flop_amounts[0] = 4.0;
       }),
       false},
      {"two metallics under the flop factor", formula([](Formula& f) {
         f.met_ids[0] = kAluminium, f.met_amounts[0] = 5.0, f.met_ids[1] = kAluminium + 1, f.met_amounts[1] = 2.0;
         f.flop_ids[0] = kFlop, f.flop_amounts[0] = 3.0;
       }),
       false},
      // An empty entry ends a group's layer list: the entries after it add density alone.
      {"gaps and zero amounts", formula([](Formula& f) {
         // Covers three situations: blue has an id but amount 0, the second metallic comes after
         // an empty entry, and the pearl group begins with an empty entry.
         f.abs_ids[0] = kBlue, f.abs_ids[1] = kRed, f.abs_amounts[1] = 3.0;
         f.met_ids[0] = kAluminium, f.met_amounts[0] = 4.0, f.met_ids[2] = kAluminium + 1, f.met_amounts[2] = 3.0;
         f.prl_ids[1] = kPearlId, f.prl_amounts[1] = 5.0;
       }),
       false},
      {"a top-coat flop-control colorant", formula([](Formula& f) {
         f.abs_ids[0] = kYellow, f.abs_amounts[0] = 2.0;
         f.met_ids[0] = kAluminium, f.met_amounts[0] = 6.0, f.prl_ids[0] = kPearlId, f.prl_amounts[0] = 2.0;
         f.flop_ids[0] = testing::kWhite, f.flop_amounts[0] = 5.0, f.flop_ids[1] = kFlop, f.flop_amounts[1] = 3.0;
       }),
       true},
  };
  // The first stands for the white calibration substrate through its zero first value; the second
  // is used as it is.
  const core::AngleSpectra substrates[] = {testing::Filled(0.0), testing::Filled(0.3)};
  // Gives the largest relative difference. The floor of 1e-12 in the divisor keeps values near
  // zero from inflating it, and a NaN on one side only counts as infinitely far apart. NaN on both
  // sides passes as agreement, because std::max keeps w when its second argument is NaN.
  auto worst = [](const core::AngleSpectra& a, const core::AngleSpectra& b, int bands) {
    double w = 0.0;
    for (int g = 0; g < 5; ++g) {
      for (int i = 0; i < bands; ++i) {
        if (std::isnan(a[g][i]) != std::isnan(b[g][i])) return HUGE_VAL;
        if (a[g][i] != b[g][i]) w = std::max(w, std::fabs(a[g][i] - b[g][i]) / std::max(std::fabs(b[g][i]), 1e-12));
      }
    }
    return w;
  };
  // 31 leaves a remainder for lanes of 2, 4 or 8 bands and 16 does not, so both ways of ending a
  // row are exercised at those widths.
  for (const int bands : {31, 16}) {
    core::MeasureConditions.BandCount = bands;
    for (const Case& c : cases) {
      // The role is global, so it is set for each case before either kernel runs; otherwise the
      // top-coat case would carry over into the next band count.
      core::FfLayerRole[kFlop] = c.top_coat ? 2 : 1;
      for (const bool flop_needs_effect : {false, true}) {
        for (const int mode : {0, 1}) {
          for (const core::AngleSpectra& substrate : substrates) {
            SCOPED_TRACE(::testing::Message() << c.name << ", " << bands << " bands, rule " << flop_needs_effect
                                              << ", mode " << mode << ", substrate " << substrate[0][0]);
            core::AngleSpectra band_form = testing::Filled(-1.0), lane_form = testing::Filled(-1.0);
            // The reference form receives the background already worked out by
            // PredictionBackground, while RunTwoCoatKernel below is given the substrate itself.
            detail::reference::TwoCoatKernelBands(c.f.Groups(), band_form, detail::PredictionBackground(substrate),
                                                  mode, flop_needs_effect);
            // Both kernels write the same global layer tables, so the band form's tables have to
            // be copied before the lane form runs; without the copy the tables would be compared
            // with themselves.
            std::vector<core::AngleSpectra> tables(std::begin(PredictionLayerTables), std::end(PredictionLayerTables));
            detail::RunTwoCoatKernel(c.f.Groups(), lane_form, substrate, mode, flop_needs_effect, false);
            EXPECT_LE(worst(lane_form, band_form, bands), 1e-13);
            for (int t = 0; t < kLayerTableCount; ++t)
              EXPECT_LE(worst(PredictionLayerTables[t], tables[t], bands), 1e-13) << "table " << t;
            // Bands beyond the count stay as they were.
            for (int g = 0; g < 5; ++g)
              for (int b = bands; b < 31; ++b) ASSERT_EQ(lane_form[g][b], -1.0) << g << "," << b;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace engine
