// The automatic colorant selection of a two-coat target: effect class, Combination numbers,
// the absorption picks, the metallic and pearl marks and the guards against missing standard
// colorants and image counts.

#include "engine/recipe/auto_colorant_selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/data/capture_scores.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/colorant_mixing_loci.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/optical_tables.h"
#include "engine/recipe/captured_image_analysis.h"

namespace engine {
namespace {

class AutoSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::MeasureConditions.GeometryCount = 5;
    core::MeasureConditions.BandCount = 31;
    core::SettingsBlock = core::SettingsRecord{};
    core::SettingsBlock.IlluminantIndexSetting = -1;
    core::SettingsBlock.WavelengthRange[0] = 400;
    core::SettingsBlock.WavelengthRange[1] = 700;
    core::SettingsBlock.WavelengthRange[2] = 10;
    core::CurrentWork = 0;
    std::memset(&core::WorkTable[0], 0, sizeof core::WorkTable[0]);
    std::memset(core::ClLevelSpectraW, 0, sizeof core::ClLevelSpectraW);
    std::memset(core::ClLevelConc, 0, sizeof core::ClLevelConc);
    std::memset(core::EffectTables, 0, sizeof core::EffectTables);
    std::memset(core::ColorantMixingLoci, 0, sizeof core::ColorantMixingLoci);
    CapturedImageStats = CapturedImageStatsRecord{};
    core::StdBlackIndex = -1;
    std::memset(AbsorptionScatterTable, 0, sizeof AbsorptionScatterTable);
    std::memset(core::FfLayerRole, 0, sizeof core::FfLayerRole);
    std::memset(core::ClStepSpectraW, 0, sizeof core::ClStepSpectraW);
  }
  // An absorption colorant with spectra (no first amount) absorbing at `dip_band`.
  static void AbsorbingColorant(int k, int dip_band) {
    for (int b = 0; b < 31; ++b) core::ClLevelSpectraW[k][0][1][b] = 0.6;
    core::ClLevelSpectraW[k][0][0][0] = 0.6;
    core::ClLevelSpectraW[k][0][1][dip_band] = 0.02;
  }
  // A target absorbing at band 12, which every colorant absorbing at 8..16 matches.
  static void AbsorbingTarget(int spread) {
    Target(0.5, 3, 3 + spread);
    for (int g = 0; g < 5; ++g) core::WorkTable[0].TargetSpectra[g][12] = 0.05;
  }
  // Every geometry the same flat curve with one raised band, or a dip.
  static void Target(double level, int peak_band_first, int peak_band_last) {
    for (int g = 0; g < 5; ++g)
      for (int b = 0; b < 31; ++b) core::WorkTable[0].TargetSpectra[g][b] = level;
    for (int g = 0; g < 5; ++g) {
      const int band = peak_band_first + (peak_band_last - peak_band_first) * g / 4;
      core::WorkTable[0].TargetSpectra[g][band] = level + 0.2;
    }
  }
  static ColorantSelectionDraft Run() {
    ColorantSelectionDraft draft;
    std::memset(&draft, 0x5A, sizeof draft);  // every entry is written
    EXPECT_TRUE(AutoSelectColorants(draft));
    return draft;
  }
};

// The class shows in the Combination numbers: metallic and pearl 2 and 0, 1 and 1, 0 and 2.
TEST_F(AutoSelectionTest, WithoutAnImageTheSpreadOfPeakBandsGivesTheClass) {
  struct Case {
    int spread, metallic, pearl;
  };
  for (const Case c : {Case{4, 2, 0}, Case{5, 1, 1}, Case{7, 1, 1}, Case{8, 0, 2}}) {
    Target(0.3, 10, 10 + c.spread);
    const ColorantSelectionDraft d = Run();
    EXPECT_EQ(d.combination[core::kAbsorption][0], 3) << c.spread;
    EXPECT_EQ(d.combination[core::kMetallic][0], c.metallic) << c.spread;
    EXPECT_EQ(d.combination[core::kPearl][0], c.pearl) << c.spread;
    EXPECT_EQ(d.combination[core::kFlopControl][0], 0);
    for (int cat = 0; cat < 4; ++cat) {
      EXPECT_EQ(d.combination[cat][1], 0);
      for (int k = 100; k < 200; ++k) ASSERT_EQ(d.states[cat][k], 0) << "coat 1 stays empty";
    }
  }
}

TEST_F(AutoSelectionTest, TheImageGradesTheClassAndABrightSteepNeutralIsASilver) {
  // Occupancy 0.5 / 4 x 100 = 12.5 (grade 2); grain (1 x 100 x 100 / 50 / 400000)^0.4 (grade 2).
  auto image = [] {
    CapturedImageStats.LabCellCount = 100;
    CapturedImageStats.AbCellCount = 50;
    CapturedImageStats.AbRatio = 0.5f;
    CapturedImageStats.PeakPosition[0] = 2;  // used as 4, and left at 4
    CapturedImageStats.HalfWidth[0] = 1.0f;
    CapturedImageStats.Balance[0] = 1.0f;
  };
  image();
  Target(0.3, 10, 10);  // the spectra alone would say class 0
  ColorantSelectionDraft d = Run();
  EXPECT_EQ(d.combination[core::kPearl][0], 2);
  EXPECT_EQ(CapturedImageStats.PeakPosition[0], 4);
  EXPECT_EQ(CapturedImageStats.FlopIndex, 1.0f);

  // L* 110, 50 and 10 at face, middle and far of a neutral five-angle target: ratios 2.0, 0.8.
  image();
  const double y[5] = {std::pow(126.0 / 116, 3), 0.5, std::pow(66.0 / 116, 3), 0.05, std::pow(26.0 / 116, 3)};
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b) core::WorkTable[0].TargetSpectra[g][b] = y[g];
  d = Run();
  EXPECT_EQ(d.combination[core::kMetallic][0], 2);
  EXPECT_EQ(d.combination[core::kPearl][0], 0);
  for (int k = 0; k < 100; ++k) EXPECT_EQ(core::CaptureScores.pearlTotal[k], 0.0) << "class 0 scores no pearl";
}

// An image without plane cells would divide by zero: the spectra decide instead.
TEST_F(AutoSelectionTest, AnImageWithoutPlaneCellsTakesTheSpectralClass) {
  CapturedImageStats.LabCellCount = 40;
  CapturedImageStats.AbCellCount = 0;
  CapturedImageStats.AbRatio = 0.5f;
  Target(0.3, 10, 18);
  const ColorantSelectionDraft d = Run();
  EXPECT_EQ(d.combination[core::kPearl][0], 2);
}

// Absorption picks: the standard black is essential when there is one; a colorant whose
// absorbance peak lies near a target absorbance maximum is picked by its peak window, even
// without a first amount; without a standard black nothing is essential and nothing is read
// at index -1.
TEST_F(AutoSelectionTest, AbsorptionPicksByPeakWindowAndTheStandardBlack) {
  AbsorbingTarget(0);
  AbsorbingColorant(3, 14);  // window 9..18 holds the target's maximum
  AbsorbingColorant(4, 26);  // window 21..30 does not
  ColorantSelectionDraft d = Run();
  EXPECT_EQ(d.states[core::kAbsorption][3], 1);
  EXPECT_EQ(d.states[core::kAbsorption][4], 0);
  for (int k = 0; k < 100; ++k) EXPECT_NE(d.states[core::kAbsorption][k], 2) << k;

  core::StdBlackIndex = 4;
  d = Run();
  EXPECT_EQ(d.states[core::kAbsorption][4], 2);
  EXPECT_EQ(d.states[core::kAbsorption][3], 1);
}

// The effect stages on a flat grey target (no flop, a* = b* = 0) whose tint is measured from a
// standard black at a* -2: hue 90, chroma 2, below every direction chroma limit. Effect
// colorant k of `block` is usable; its locus falls in L* from 100 to 0, holds `flop` at every
// step, and runs from (a*, b*) of hue 90 + d[a] and chroma c at geometry a to the black end.
class EffectStageTest : public AutoSelectionTest {
 protected:
  void SetUp() override {
    AutoSelectionTest::SetUp();
    for (auto& curve : core::WorkTable[0].TargetSpectra) std::fill(curve.begin(), curve.end(), 0.3);
    core::StdBlackIndex = 0;
    for (int a = 0; a < 10; ++a) core::ColorantMixingLoci[0].lab[0][a][1][0] = -2;
  }
  static void EffectColorant(int block, int k, double flop, const double (&d)[5], double c) {
    core::EffectTables[block - 1].LevelSpectraW[k][0][0][0] = 0.5;
    core::EffectTables[block - 1].LevelConc[k][0] = 1;
    auto& locus = core::ColorantMixingLoci[block];
    for (int s = 0; s < core::kMixingLocusSteps; ++s) locus.flop[k][s] = flop;
    for (int a = 0; a < 5; ++a)
      for (int s = 0; s < core::kMixingLocusSteps; ++s) {
        const double hue = (90 + d[a]) * 3.1415926 / 180;
        const bool black_end = s == core::kMixingLocusSteps - 1;
        locus.lab[k][a][0][s] = 100 - 2 * s;
        locus.lab[k][a][1][s] = black_end ? 0 : c * std::sin(hue);
        locus.lab[k][a][2][s] = black_end ? 0 : c * std::cos(hue);
      }
  }
  static void Same(int block, int k, double flop, double d, double c) {
    EffectColorant(block, k, flop, {d, d, d, d, d}, c);
  }
};

// Class 0, metallic Combination 2. The three closest in flop (5, 6, 7) are flop-marked; of
// them the direction marks take those of low chroma (5 and 7), so 6 gets no state from the
// marks, and its total, like 5's and 7's, is neither among the five best nor below 0.4.
// Metallics 0 to 4 and 8 have no mark: the five best totals get a state, and so does 8 when
// its total, too, is below 0.4.
TEST_F(EffectStageTest, MetallicsNeedAFlopAndADirectionMarkOrAGoodTotal) {
  for (const double first : {1.0, 60.0}) {
    SCOPED_TRACE(first);
    for (int k = 0; k < 5; ++k) Same(core::kMetallic, k, 2.0, first + k, 1);
    Same(core::kMetallic, 8, 2.0, first + 5, 1);
    Same(core::kMetallic, 5, 0.1, 100, 1);
    Same(core::kMetallic, 6, 0.2, 110, 20);
    Same(core::kMetallic, 7, 0.3, 120, 1);
    const ColorantSelectionDraft d = Run();
    ASSERT_EQ(d.combination[core::kMetallic][0], 2);
    // Totals: the unscaled sums of direction (5 d) and flop (5 e), scaled to the largest (7's).
    const double largest = 5 * (120 + 0.3), total8 = 5 * (first + 5 + 2.0) / largest;
    EXPECT_NEAR(core::CaptureScores.metallicTotal[8], total8, 1e-6);
    EXPECT_DOUBLE_EQ(core::CaptureScores.metallicTotal[7], 1.0);
    EXPECT_EQ(core::CaptureScores.metallicTotal[9], 0.0);
    EXPECT_NEAR(core::CaptureScores.metallicFlop[5][5], 5 * 0.1, 1e-6);
    for (int k = 0; k < 200; ++k) {
      const int expected = k == 8 ? total8 < 0.4 : k < 8 && k != 6;
      EXPECT_EQ(d.states[core::kMetallic][k], expected) << k;
    }
  }
}

// Class 2, pearl Combination 2: the direction marks run at geometries 1 and 2 only. Up to a
// count of 4 a low chroma is marked, a high one only within 30 degrees; after that only a low
// chroma beyond 45 degrees. Pearl 6 matches at geometry 0 alone and is not marked. The total is
// the 2 : 1 mean of the non-zero direction and flop sums, scaled.
TEST_F(EffectStageTest, PearlsAreMarkedByDirectionAtTheSecondAndThirdGeometries) {
  CapturedImageStats.LabCellCount = 100;
  CapturedImageStats.AbCellCount = 50;
  CapturedImageStats.AbRatio = 0.5f;
  CapturedImageStats.HalfWidth[0] = 1.0f;
  CapturedImageStats.Balance[0] = 1.0f;
  Same(core::kPearl, 0, 1, 1, 20);
  Same(core::kPearl, 1, 0, 2, 1);  // no flop difference: the direction alone makes its total
  Same(core::kPearl, 2, 1, 35, 20);
  Same(core::kPearl, 3, 1, 36, 1);
  Same(core::kPearl, 4, 1, 37, 1);
  Same(core::kPearl, 5, 1, 38, 1);
  EffectColorant(core::kPearl, 6, 1, {1, 40, 40, 40, 40}, 1);
  Same(core::kPearl, 7, 1, 50, 1);
  const ColorantSelectionDraft d = Run();
  ASSERT_EQ(d.combination[core::kPearl][0], 2);
  const int expected[8] = {1, 1, 0, 1, 1, 1, 0, 1};
  for (int k = 0; k < 200; ++k) EXPECT_EQ(d.states[core::kPearl][k], k < 8 ? expected[k] : 0) << k;
  for (int k = 0; k < 200; ++k) ASSERT_EQ(d.states[core::kMetallic][k], 0);
  const double largest = (2 * 5 * 50.0 + 5) / 3;
  EXPECT_NEAR(core::CaptureScores.pearlTotal[0], (2 * 5 * 1.0 + 5) / 3 / largest, 1e-6);
  EXPECT_NEAR(core::CaptureScores.pearlTotal[1], 2 * 5 * 2.0 / 2 / largest, 1e-6);
  EXPECT_NEAR(core::CaptureScores.pearlTotal[7], 1.0, 1e-9);
}

TEST_F(AutoSelectionTest, ThreeCoatPutsTheEffectsUpAndKeepsTheUpperAbsorptionCombination) {
  core::WorkTable[0].CoatType = 5;
  AbsorbingTarget(5);  // class 1
  AbsorbingColorant(3, 13);
  for (const int marked : {6, -1}) {
    SCOPED_TRACE(marked);
    std::memset(core::FfLayerRole, 0, sizeof core::FfLayerRole);
    if (marked >= 0) core::FfLayerRole[marked] = 1;
    ColorantSelectionDraft d;
    std::memset(&d, 0, sizeof d);
    d.combination[core::kAbsorption][1] = 2;
    ASSERT_TRUE(AutoSelectColorants(d));
    EXPECT_EQ(d.combination[core::kAbsorption][1], 2);
    for (int k = 100; k < 200; ++k) EXPECT_EQ(d.states[core::kAbsorption][k], 0);
    EXPECT_EQ(d.states[core::kAbsorption][3], 1);
    EXPECT_EQ(d.combination[core::kFlopControl][0], 1);
    int flop_controls = 0;
    for (int k = 0; k < 200; ++k) flop_controls += d.states[core::kFlopControl][k];
    EXPECT_EQ(flop_controls, marked >= 0 ? 1 : 0);
    if (marked >= 0) {
      EXPECT_EQ(d.states[core::kFlopControl][marked], 1);
    }
    EXPECT_EQ(d.combination[core::kMetallic][0], 0);
    EXPECT_EQ(d.combination[core::kPearl][0], 0);
    EXPECT_EQ(d.combination[core::kMetallic][1], 1);
    EXPECT_EQ(d.combination[core::kPearl][1], 1);
  }
}

// Candy: the picked absorption colorants of lowest mean scattering, at most ten, also go up;
// the essential standard black never does.
TEST_F(AutoSelectionTest, CandyPutsUpToTenPickedAbsorptionColorantsUp) {
  core::WorkTable[0].CoatType = 6;
  AbsorbingTarget(0);
  for (const int picked : {14, 3, 1}) {
    SCOPED_TRACE(picked);
    std::memset(core::ClLevelSpectraW, 0, sizeof core::ClLevelSpectraW);
    for (int i = 0; i < picked; ++i) {
      const int k = 20 + i;
      AbsorbingColorant(k, 8 + i % 9);
      for (int b = 0; b < 31; ++b) AbsorptionScatterTable[k][1][2][b] = 50.0 - i;  // the last picked scatter least
    }
    AbsorbingColorant(5, 12);
    core::StdBlackIndex = 5;
    const ColorantSelectionDraft d = Run();
    EXPECT_EQ(d.combination[core::kAbsorption][1], 2);
    EXPECT_EQ(d.states[core::kAbsorption][5], 2);
    EXPECT_EQ(d.states[core::kAbsorption][105], 0);
    int up = 0;
    for (int i = 0; i < picked; ++i) {
      const int k = 20 + i;
      ASSERT_EQ(d.states[core::kAbsorption][k], 1) << k;
      up += d.states[core::kAbsorption][100 + k];
      EXPECT_EQ(d.states[core::kAbsorption][100 + k], i >= picked - 10 ? 1 : 0) << k;
    }
    EXPECT_EQ(up, std::min(picked, 10));
  }
}

TEST_F(AutoSelectionTest, MultiLayerKeepsItsCombinationsWhateverTheClass) {
  core::WorkTable[0].CoatType = 108;
  Target(0.3, 10, 18);  // class 2: no metallic stage
  ColorantSelectionDraft d = Run();
  EXPECT_EQ(d.combination[core::kMetallic][0], 2);
  EXPECT_EQ(d.combination[core::kPearl][1], 2);
  for (int k = 0; k < 200; ++k) EXPECT_EQ(d.states[core::kMetallic][k], 0);
}

// Solid: absorption colorants only, whatever the target's class; peaks come from colorants
// with solid primary data; the marked flop-control colorant is offered.
TEST_F(AutoSelectionTest, SolidProposesAbsorptionColorantsOnly) {
  core::WorkTable[0].CoatType = 3;
  AbsorbingTarget(8);  // class 2 for an effect target
  AbsorbingColorant(3, 13);
  AbsorbingColorant(4, 13);
  core::ClStepSpectraW[3][0][0][0] = 0.5;  // only 3 has solid data
  core::FfLayerRole[9] = 1;
  core::StdBlackIndex = 7;
  const ColorantSelectionDraft d = Run();
  const std::int16_t combination[4][2] = {{3, 0}, {0, 0}, {0, 0}, {1, 0}};
  for (int cat = 0; cat < 4; ++cat)
    for (int coat = 0; coat < 2; ++coat) EXPECT_EQ(d.combination[cat][coat], combination[cat][coat]);
  EXPECT_EQ(d.states[core::kAbsorption][3], 1);
  EXPECT_EQ(d.states[core::kAbsorption][4], 0);
  EXPECT_EQ(d.states[core::kAbsorption][7], 2);
  EXPECT_EQ(d.states[core::kFlopControl][9], 1);
  for (int k = 0; k < 200; ++k) EXPECT_EQ(d.states[core::kMetallic][k] + d.states[core::kPearl][k], 0);
}

// The correction's selection writes the lower coat of the selection work only; its class goes
// by the image's grain; its metallics come from the totals, and only those with data.
TEST_F(AutoSelectionTest, TheCorrectionSelectsIntoTheLowerCoatOfTheSelectionWork) {
  auto& w = core::WorkTable[7];
  std::memset(&w, 0, sizeof w);
  for (int set = 4; set < 8; ++set) w.SelectionStates[set][10] = 1;  // the upper coat
  w.ColorantCounts[5] = 3;
  AbsorbingTarget(0);
  AbsorbingColorant(3, 13);
  for (const int k : {2, 40}) {  // two metallics with data
    core::EffectTables[0].LevelSpectraW[k][0][0][0] = 0.4;
    core::EffectTables[0].LevelConc[k][0] = 5;
  }
  core::StdBlackIndex = 8;
  struct Case {
    float grain;  // HalfWidth x Balance
    int metallic, pearl;
  };
  // v = (p x (100 x 100 / 50) / 400000)^0.4: 0.05 for p 1, about 1.3 for p 4000.
  for (const Case c : {Case{1.0f, 0, 2}, Case{4000.0f, 2, 0}}) {
    SCOPED_TRACE(c.grain);
    CapturedImageStats.LabCellCount = 100;
    CapturedImageStats.AbCellCount = 50;
    CapturedImageStats.HalfWidth[0] = c.grain;
    CapturedImageStats.Balance[0] = 1.0f;
    CapturedImageStats.PeakPosition[0] = 2;
    AutoSelectColorantsAlt(7);
    EXPECT_EQ(CapturedImageStats.PeakPosition[0], 2);
    EXPECT_EQ(w.ColorantCounts[core::kAbsorption], 3);
    EXPECT_EQ(w.ColorantCounts[core::kMetallic], c.metallic);
    EXPECT_EQ(w.ColorantCounts[core::kPearl], c.pearl);
    EXPECT_EQ(w.ColorantCounts[5], 3);
    for (int set = 4; set < 8; ++set) EXPECT_EQ(w.SelectionStates[set][10], 1);
    EXPECT_EQ(w.SelectionStates[core::kAbsorption][8], 2);
    EXPECT_EQ(w.SelectionStates[core::kAbsorption][3], 1);
    int metallics = 0;
    for (int k = 0; k < 100; ++k) metallics += w.SelectionStates[core::kMetallic][k];
    EXPECT_EQ(metallics, c.metallic ? 2 : 0) << "only metallics with data";
    if (c.metallic) {
      EXPECT_EQ(w.SelectionStates[core::kMetallic][2], 1);
      EXPECT_EQ(w.SelectionStates[core::kMetallic][40], 1);
    }
  }
}

TEST_F(AutoSelectionTest, OtherCoatTypesWriteNothing) {
  for (const int coat_type : {8, 200}) {
    core::WorkTable[0].CoatType = coat_type;
    ColorantSelectionDraft draft;
    std::memset(&draft, 0x5A, sizeof draft);
    EXPECT_FALSE(AutoSelectColorants(draft));
    EXPECT_EQ(draft.states[0][0], 0x5A5A5A5A);
    EXPECT_EQ(draft.combination[0][0], 0x5A5A);
  }
}

}  // namespace
}  // namespace engine
