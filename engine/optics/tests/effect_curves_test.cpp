#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/optics/coefficient_curves.h"
#include "engine/optics/curve_by_mode.h"
#include "engine/optics/effect_layer_curves.h"
#include "engine/optics/level_curves.h"
#include "engine/optics/optical_tables.h"
#include "engine/optics/prediction_reuse.h"
#include "engine/optics/tests/optics_fixture.h"
#include "engine/optics/tests/reference_band_kernels.h"

namespace engine {
namespace {

using testing::OpticsTest;

class CurveByModeTest : public OpticsTest {
 protected:
  static constexpr int kId = 30;
  // Panels at 2, 5 and 10 percent with the given readings at every band, over white and over
  // black alike, at geometries 0 and 1 (the clear panel stands for concentration 0).
  static void SetPanels(double y0, double y1, double y2, double y3) {
    core::EffectColorantTables& t = core::EffectTables[0];
    t.LevelConc[kId][0] = 2, t.LevelConc[kId][1] = 5, t.LevelConc[kId][2] = 10;
    for (int g = 0; g < 10; ++g) {
      core::ReferencePanelSpectraW[g].fill(y0);
      core::ReferencePanelSpectraB[g].fill(y0);
      for (int l = 0; l < 3; ++l) {
        const double v = l == 0 ? y1 : l == 1 ? y2 : y3;
        t.LevelSpectraW[kId][l][g].fill(v), t.LevelSpectraB[kId][l][g].fill(v);
        t.StepSpectraW[kId][l][g].fill(v), t.StepSpectraB[kId][l][g].fill(v);
      }
      t.StepConc[kId][0] = 2, t.StepConc[kId][1] = 5, t.StepConc[kId][2] = 10;
    }
  }
  double At(double c, int g, int mode = 0) {
    core::AngleSpectra bg = testing::Filled(0.5), w{}, k{}, over{};
    ColorantCurveByMode(0, kId, c, over, w, k, bg, mode);
    return w[g][4];
  }
};

TEST_F(CurveByModeTest, EveryShapePassesItsPanels) {
  // A rising, B rising then falling, C dipping then rising, D falling.
  const double shapes[][4] = {{0.2, 0.4, 0.6, 0.7}, {0.2, 0.6, 0.5, 0.3}, {0.5, 0.3, 0.4, 0.6}, {0.7, 0.5, 0.3, 0.2}};
  for (const auto& y : shapes) {
    SetPanels(y[0], y[1], y[2], y[3]);
    for (int g : {0, 1}) {  // geometry 1 always takes shape C
      EXPECT_NEAR(At(0.0, g), y[0], 1e-12) << y[1] << " g" << g;
      EXPECT_NEAR(At(2.0, g), y[1], 1e-12);
      EXPECT_NEAR(At(5.0, g), y[2], 1e-12);
      EXPECT_NEAR(At(10.0, g), y[3], 1e-12);
      const double mid = At(7.0, g);
      EXPECT_TRUE(std::isfinite(mid));
    }
  }
}

TEST_F(CurveByModeTest, ShapesBetweenThePanels) {
  // Rising: the power law through the first two panels between c0 and c1.
  SetPanels(0.2, 0.3, 0.5, 0.6);
  const double p = std::log((0.5 - 0.2) / (0.3 - 0.2)) / std::log(5.0 / 2.0);
  EXPECT_NEAR(At(3.5, 0), 0.2 + (0.5 - 0.2) * std::pow(3.5 / 5.0, p), 1e-12);
  // At geometry 1 the same readings take shape C: the straight line.
  EXPECT_NEAR(At(3.5, 1), 0.3 + (0.5 - 0.3) / 3.0 * 1.5, 1e-12);
  // Flat readings have no power law but stay flat, not a non-number.
  SetPanels(0.4, 0.4, 0.4, 0.4);
  EXPECT_NEAR(At(3.0, 0), 0.4, 1e-4);
}

TEST_F(CurveByModeTest, ModesAboveTheTopPanelAndTheClearPanelBranch) {
  SetPanels(0.2, 0.4, 0.6, 0.7);
  EXPECT_EQ(At(20.0, 0, 0), 0.7);
  EXPECT_NEAR(At(20.0, 0, 1), 0.7 + 0.5 * 0.1 / 5.0 * 10.0, 1e-12);
  core::AngleSpectra bg = testing::Filled(0.5), w = testing::Filled(-1), k = testing::Filled(-1),
                     over = testing::Filled(-1);
  ColorantCurveByMode(0, kId, 5.0, over, w, k, bg, 2);
  EXPECT_EQ(w[0][0], -1.0);  // another mode does nothing
  // No first panel: the clear panel over white and black, mixed by the background.
  core::EffectTables[0].LevelConc[kId][0] = 0.0;
  for (int g = 0; g < 10; ++g) core::ReferencePanelSpectraW[g].fill(0.8), core::ReferencePanelSpectraB[g].fill(0.1);
  ColorantCurveByMode(0, kId, 5.0, over, w, k, bg, 0);
  const double pos =
      (0.5 - core::StdSubstrateSpectraB[0][0]) / (core::StdSubstrateSpectraW[0][0] - core::StdSubstrateSpectraB[0][0]);
  EXPECT_EQ(w[0][0], 0.8);
  EXPECT_EQ(k[0][0], 0.1);
  EXPECT_NEAR(over[0][0], 0.1 + 0.7 * pos, 1e-12);
}

TEST_F(CurveByModeTest, BlackAboveWhiteIsAveragedAndTheBackgroundMixIsFloored) {
  SetPanels(0.2, 0.4, 0.6, 0.7);
  core::EffectColorantTables& t = core::EffectTables[0];
  for (int l = 0; l < 3; ++l) t.LevelSpectraB[kId][l][0][6] = 0.9;  // over black reads higher at band 6
  core::AngleSpectra bg = testing::Filled(0.5), w{}, k{}, over{};
  ColorantCurveByMode(0, kId, 10.0, over, w, k, bg, 0);
  EXPECT_EQ(w[0][6], k[0][6]);
  EXPECT_NEAR(w[0][6], (0.7 + 0.9) / 2.0, 1e-12);
  // A background far below the black substrate extends the line below 0: floored.
  for (int l = 0; l < 3; ++l) t.LevelSpectraB[kId][l][0][6] = 0.1;
  ColorantCurveByMode(0, kId, 10.0, over, w, k, testing::Filled(-50.0), 0);
  EXPECT_EQ(over[0][6], 0.000001);
}

// The program's lane forms of the panels' shapes and of the density lines against the
// reference kernels' band-by-band forms: every shape in some band (and flat first panels, which
// the first set nudges), both modes, every concentration range, metallic and pearl lines; with
// a reuse scope the same bits as without.
TEST_F(CurveByModeTest, LaneFormsAgreeWithTheReferenceFormsAndKeepTheirBitsWithReuse) {
  core::EffectColorantTables& t = core::EffectTables[0];
  t.LevelConc[kId][0] = 2, t.LevelConc[kId][1] = 5, t.LevelConc[kId][2] = 10;
  t.StepConc[kId][0] = 1.5, t.StepConc[kId][1] = 4, t.StepConc[kId][2] = 12;
  core::EffectTables[1].LevelConc[kId][0] = 2, core::EffectTables[1].LevelConc[kId][1] = 6;
  core::EffectTables[1].LevelConc[kId][2] = 15;
  const double shapes[][4] = {{0.2, 0.4, 0.6, 0.7}, {0.2, 0.6, 0.5, 0.3}, {0.5, 0.3, 0.4, 0.6},
                              {0.7, 0.5, 0.3, 0.2}, {0.3, 0.3, 0.5, 0.6}, {0.4, 0.4, 0.4, 0.4}};
  for (int g = 0; g < 10; ++g) {
    for (int b = 0; b < 31; ++b) {
      const auto& y = shapes[(b + g) % 6];
      const double over_black = 0.9 + 0.003 * b;
      core::ReferencePanelSpectraW[g][b] = y[0], core::ReferencePanelSpectraB[g][b] = y[0] * over_black;
      for (int l = 0; l < 3; ++l) {
        const double v = y[l + 1] * (1.0 + 0.01 * g);
        t.LevelSpectraW[kId][l][g][b] = v, t.LevelSpectraB[kId][l][g][b] = v * over_black;
        t.StepSpectraW[kId][l][g][b] = v, t.StepSpectraB[kId][l][g][b] = v * over_black;
        for (int category = 0; category < 2; ++category) {
          core::AngleSpectra* density = category == 0 ? MetallicDensityTable[kId] : PearlDensityTable[kId];
          density[l][g][b] = (0.2 + 0.05 * b) * (l + 1) * (category == 0 ? 1.0 : 0.7);
        }
      }
    }
  }
  const double concentrations[] = {0.5, 1.5, 2.0, 3.0, 4.5, 5.0, 7.0, 11.0, 14.0, 30.0};
  struct Run {
    core::AngleSpectra over, w, k;
    core::Spectrum31 density[2][10];
    core::AngleSpectra density_set[2];  // every geometry at once, to the bit the same
  };
  auto run = [&](double c, int mode, Run& r) {
    const core::AngleSpectra bg = testing::Filled(0.45);
    ColorantCurveByMode(0, kId, c, r.over, r.w, r.k, bg, mode);
    for (int category = 0; category < 2; ++category) {
      for (int g = 0; g < 10; ++g) ColorantConcentrationCurve(r.density[category][g], kId, g, c, category);
      ColorantConcentrationCurveSet(r.density_set[category], kId, c, category);
    }
  };
  auto same_sets = [](const Run& r) {
    const std::size_t rows = sizeof(core::Spectrum31) * OpticsGeometryCount();
    return std::memcmp(r.density[0], r.density_set[0].data(), rows) == 0 &&
           std::memcmp(r.density[1], r.density_set[1].data(), rows) == 0;
  };
  double worst = 0.0;
  auto compare = [&](const double* fast, const double* reference, int n) {
    for (int i = 0; i < n; ++i)
      worst = std::fmax(worst, std::fabs(fast[i] - reference[i]) / std::fmax(std::fabs(reference[i]), 1e-12));
  };
  // All 31 bands (the curves' whole blocks of lanes) and fewer, whose last band fills the
  // spare lanes.
  for (int bands : {31, 13}) {
    core::MeasureConditions.BandCount = bands;
    for (int mode = 0; mode < 2; ++mode) {
      for (double c : concentrations) {
        Run fast{}, reference{}, kept{};
        run(c, mode, fast);
        {
          const PredictionReuseScope scope;
          run(c, mode, kept);
          run(c, mode, kept);  // from what the scope kept
        }
        {
          const detail::reference::ScopedBandKernels use_reference;
          run(c, mode, reference);
        }
        EXPECT_EQ(std::memcmp(&fast, &kept, sizeof fast), 0) << "mode " << mode << " c " << c << " bands " << bands;
        EXPECT_TRUE(same_sets(fast) && same_sets(kept) && same_sets(reference)) << "c " << c << " bands " << bands;
        compare(fast.over[0].data(), reference.over[0].data(), 310);
        compare(fast.w[0].data(), reference.w[0].data(), 310);
        compare(fast.k[0].data(), reference.k[0].data(), 310);
        compare(fast.density[0][0].data(), reference.density[0][0].data(), 620);
      }
    }
  }
  EXPECT_LE(worst, 1e-12);
}

// Without a reuse scope the lane form keeps the shapes it formed last: a change to any one
// reading, a level's concentration or the band count, and more colorants than it keeps, each
// have to show in the next curve as the reference forms compute it afresh.
TEST_F(CurveByModeTest, LaneFormFollowsEveryChangeOfItsReadings) {
  core::EffectColorantTables& t = core::EffectTables[0];
  constexpr int kFirst = 40, kColorants = 11;  // more than are kept
  for (int id = kFirst; id < kFirst + kColorants; ++id) {
    t.LevelConc[id][0] = 2, t.LevelConc[id][1] = 5, t.LevelConc[id][2] = 10;
    for (int g = 0; g < 10; ++g)
      for (int l = 0; l < 3; ++l)
        for (int b = 0; b < 31; ++b) {
          const double v = (0.3 + 0.1 * l) * (1.0 + 0.01 * (id - kFirst)) + 0.002 * b + 0.01 * g;
          t.LevelSpectraW[id][l][g][b] = v, t.LevelSpectraB[id][l][g][b] = 0.9 * v;
        }
  }
  for (int g = 0; g < 10; ++g) core::ReferencePanelSpectraW[g].fill(0.25), core::ReferencePanelSpectraB[g].fill(0.2);
  const core::AngleSpectra bg = testing::Filled(0.45);
  auto check = [&](int id, double c, const char* what) {
    core::AngleSpectra over{}, w{}, k{}, ref_over{}, ref_w{}, ref_k{};
    ColorantCurveByMode(0, id, c, over, w, k, bg, 0);
    {
      const detail::reference::ScopedBandKernels use_reference;
      ColorantCurveByMode(0, id, c, ref_over, ref_w, ref_k, bg, 0);
    }
    const int bands = OpticsBandCount();
    for (int g = 0; g < OpticsGeometryCount(); ++g)
      for (int b = 0; b < bands; ++b) {
        ASSERT_NEAR(over[g][b], ref_over[g][b], 1e-12 * std::fabs(ref_over[g][b])) << what << " g" << g << " b" << b;
        ASSERT_NEAR(k[g][b], ref_k[g][b], 1e-12 * std::fabs(ref_k[g][b])) << what << " g" << g << " b" << b;
      }
  };
  check(kFirst, 3.0, "first");
  struct Change {
    const char* what;
    double* reading;
    double value;
  };
  const Change changes[] = {
      {"a panel over black at the last geometry", &t.LevelSpectraB[kFirst][2][4][30], 0.1},
      {"the clear panel over black", &core::ReferencePanelSpectraB[2][0], 0.35},
      {"the first panel over white at geometry 1", &t.LevelSpectraW[kFirst][0][1][7], 0.6},
      {"a level's concentration", &t.LevelConc[kFirst][1], 6.0},
  };
  for (const Change& change : changes) {
    *change.reading = change.value;
    for (double c : {1.0, 3.0, 7.0}) check(kFirst, c, change.what);
  }
  core::MeasureConditions.BandCount = 13;
  check(kFirst, 3.0, "fewer bands");
  core::MeasureConditions.BandCount = 31;
  for (int round = 0; round < 2; ++round)
    for (int id = kFirst; id < kFirst + kColorants; ++id) check(id, 4.0, "colorants in turn");
}

// The transmission curves' lane form against the reference kernels' band-by-band form: every
// concentration range of metallic and pearl (the pearl's density line above its second
// panel), both backgrounds, panels that differ band by band; with a reuse scope, which keeps
// the panels' slopes, the same bits as without.
TEST_F(CurveByModeTest, TransmissionLaneFormAgreesWithTheReferenceAndKeepsItsBitsWithReuse) {
  for (int category = 0; category < 2; ++category) {
    core::EffectTables[category].EbConc[kId][0] = 3.0, core::EffectTables[category].EbConc[kId][2] = 8.0;
    for (int side = 0; side < 2; ++side) {
      core::AngleSpectra* t = (category == 0 ? MetallicTransmissionTables : PearlTransmissionTables)[side][kId];
      for (int g = 0; g < 10; ++g) {
        for (int b = 0; b < 31; ++b) {
          t[0][g][b] = 0.7 - 0.01 * b + 0.02 * g + 0.05 * side;
          t[1][g][b] = 0.2 + 0.004 * b + 0.01 * g;
        }
      }
    }
  }
  double worst = 0.0;
  for (int category = 0; category < 2; ++category) {
    for (int side = 0; side < 2; ++side) {
      for (double c : {0.0, 1.5, 3.0, 5.0, 8.0, 11.0, 40.0}) {
        core::Spectrum31 fast[5] = {}, kept[5] = {}, reference[5] = {};
        // Every geometry at once, to the bit the per-geometry curves, with and without reuse.
        core::AngleSpectra fast_set{}, kept_set{}, reference_set{};
        for (int g = 0; g < 5; ++g) ColorantCoefficientCurves(fast[g], kId, g, c, category, side);
        ColorantCoefficientCurveSet(fast_set, kId, c, category, side);
        {
          const PredictionReuseScope scope;
          for (int repeat = 0; repeat < 2; ++repeat) {
            ColorantCoefficientCurveSet(kept_set, kId, c, category, side);
            for (int g = 0; g < 5; ++g) ColorantCoefficientCurves(kept[g], kId, g, c, category, side);
          }
        }
        {
          const detail::reference::ScopedBandKernels use_reference;
          for (int g = 0; g < 5; ++g) ColorantCoefficientCurves(reference[g], kId, g, c, category, side);
          ColorantCoefficientCurveSet(reference_set, kId, c, category, side);
        }
        EXPECT_EQ(std::memcmp(fast, kept, sizeof fast), 0) << category << " " << side << " c " << c;
        EXPECT_EQ(std::memcmp(fast, fast_set.data(), sizeof fast), 0) << category << " " << side << " c " << c;
        EXPECT_EQ(std::memcmp(fast, kept_set.data(), sizeof fast), 0) << category << " " << side << " c " << c;
        EXPECT_EQ(std::memcmp(reference, reference_set.data(), sizeof reference), 0) << category << " c " << c;
        for (int g = 0; g < 5; ++g) {
          for (int b = 0; b < 31; ++b) {
            const double r = reference[g][b];
            worst = std::fmax(worst, std::fabs(fast[g][b] - r) / std::fmax(std::fabs(r), 1e-12));
          }
        }
      }
    }
  }
  EXPECT_LE(worst, 1e-12);
}

class EffectLayerCurvesTest : public OpticsTest {};

TEST_F(EffectLayerCurvesTest, FlopCoefficients) {
  core::AngleSpectra out{};
  // Levels 1..4 at 1, 2, 4, 8 percent (fixture): 1 at 0, the level values, flat above.
  FlopCoefficientCurves(out, testing::kFlop, 0.0);
  EXPECT_EQ(out[0][0], 1.0);
  FlopCoefficientCurves(out, testing::kFlop, 2.0);
  EXPECT_EQ(out[3][5], FlopFitCoefficientTable[testing::kFlop][2][3][5]);
  FlopCoefficientCurves(out, testing::kFlop, 50.0);
  EXPECT_EQ(out[3][5], FlopFitCoefficientTable[testing::kFlop][4][3][5]);
  FlopCoefficientCurves(out, testing::kFlop, 3.0);
  EXPECT_NEAR(
      out[3][5],
      0.5 * (FlopFitCoefficientTable[testing::kFlop][2][3][5] + FlopFitCoefficientTable[testing::kFlop][3][3][5]),
      1e-15);
  // The white has no flop-control levels: 1 everywhere.
  FlopCoefficientCurves(out, testing::kWhite, 3.0);
  EXPECT_EQ(out[4][30], 1.0);
}

TEST_F(EffectLayerCurvesTest, FlopControlOffsets) {
  for (int l = 0; l < 3; ++l) FlopControlOffsetTable[testing::kFlop][l][1].fill(0.01 * (l + 1));
  core::AngleSpectra out{};
  FlopControlOffsetCurves(out, testing::kFlop, 1.0);  // half of L0 = 2
  EXPECT_NEAR(out[1][0], 0.005, 1e-15);
  FlopControlOffsetCurves(out, testing::kFlop, 7.5);
  EXPECT_NEAR(out[1][0], 0.025, 1e-15);
  FlopControlOffsetCurves(out, testing::kFlop, 40.0);
  EXPECT_EQ(out[1][0], 0.03);
}

TEST_F(EffectLayerCurvesTest, EffectLayerFromDensityAndFilm) {
  core::AngleSpectra over{}, w{}, k{};
  const core::AngleSpectra bg = testing::Filled(0.5);
  // A density of 0 shows the clear panels; a large one shows the film in both.
  MetallicLayerReflectance(testing::kAluminium, 0.0, over, w, k, bg);
  EXPECT_NEAR(w[2][3], core::ReferencePanelSpectraW[2][3], 1e-12);
  EXPECT_NEAR(k[2][3], core::ReferencePanelSpectraB[2][3], 1e-12);
  MetallicLayerReflectance(testing::kAluminium, 200.0, over, w, k, bg);
  core::Spectrum31 film{};
  ColorantQuadraticFit(film, testing::kAluminium, 2, 200.0, 0);
  EXPECT_NEAR(w[2][3], film[3], 1e-9);
  EXPECT_NEAR(k[2][3], film[3], 1e-9);
}

TEST_F(EffectLayerCurvesTest, AngleInterpolationReturnsEachGeometryAtItsAngle) {
  core::AngleSpectra spectra{};
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b) spectra[g][b] = 0.9 / (1.0 + 0.05 * testing::kAspecular[g]) + 0.001 * b;
  core::Spectrum31 out{};
  for (int method = 0; method < 3; ++method) {
    for (int g = 0; g < 5; ++g) {
      AngleSpectraAtAngle(spectra, testing::kAspecular, out, testing::kAspecular[g], method);
      EXPECT_NEAR(out[7], spectra[g][7], 1e-9) << method << " " << g;
    }
  }
  AngleSpectraAtAngle(spectra, testing::kAspecular, out, 35.0, 0);
  EXPECT_NEAR(out[7], 0.5 * (spectra[1][7] + spectra[2][7]), 1e-15);
  out.fill(-1);
  AngleSpectraAtAngle(spectra, testing::kAspecular, out, 35.0, 3);
  EXPECT_EQ(out[7], -1.0);
}

}  // namespace
}  // namespace engine
