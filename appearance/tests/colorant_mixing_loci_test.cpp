// The colour loci of colorant mixtures on the synthetic colorant set: each step against the
// two-colorant formula predicted directly, the full amounts, the runs that change nothing,
// the image entries and the geometries beyond the instrument's.

#include "appearance/colorant_mixing_loci.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "core/colour/cielab.h"
#include "core/colour/flop_match_score.h"
#include "core/colour/tristimulus.h"
#include "core/data/formula_types.h"
#include "core/data/settings_block.h"
#include "core/data/state/colorant_mixing_loci.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/two_coat_model.h"
#include "engine/optics/synthetic_colorants.h"
#include "engine/optics/tests/base_data_fixture.h"
#include "engine/texture/image_band_prediction.h"

namespace appearance {
namespace {

// Colorant indices from 4 up are absent from the synthetic set, and their table entries are
// expected to be 0.
constexpr int kSetSize = 4;
constexpr int kGeometries = 5;
constexpr int kAbs = 0, kMet = core::kMetallicSlot0, kPrl = core::kPearlSlot0, kFlop = core::kFlopSlot0;

struct Slot {
  int slot;
  int id;
  double amount;
};

// Slots that are not listed get id -1 and amount 0. If a slot is listed twice, the later entry
// wins.
core::GroupedFormula Formula(std::initializer_list<Slot> slots) {
  core::GroupedFormula f{};
  for (int s = 0; s < core::kGroupedSlots; ++s) f.Ids[s] = -1, f.Amounts[s] = 0.0;
  for (const Slot& s : slots) f.Ids[s.slot] = s.id, f.Amounts[s.slot] = s.amount;
  return f;
}

// The L*a*b* of a formula at every geometry, as the colorant selection would compute it.
std::vector<core::ColourTriple> LabOf(const core::GroupedFormula& f, const core::AngleSpectra& substrate) {
  core::AngleSpectra predicted{};
  engine::SimulateTwoCoatReflectance(engine::GroupsOf(f), predicted, substrate, 0);
  // The result is sized for the table's geometries, not for the instrument's five. The entries
  // past the fifth stay 0, which is what ExpectStep then demands of the table.
  std::vector<core::ColourTriple> labs(core::kMixingLocusGeometries, core::ColourTriple{});
  for (int g = 0; g < kGeometries; ++g) {
    core::ColourTriple xyz{};
    core::SpectrumToXYZ(std::span<const double>(predicted[g]), xyz, 99, 99);
    core::XYZToLab(xyz, labs[g], 99, 99);
  }
  return labs;
}

// Predicts the image value over the black substrate, using its spectrum at geometry 2, and keeps
// the first band value. The tests use it for blocks 0 and 3 as well, although the colours of those
// blocks are predicted over the white substrate.
double ImageOf(const core::GroupedFormula& f) {
  engine::ImageBandValues bands{};
  engine::PredictImageBands(engine::GroupsOf(f), bands, core::StdSubstrateSpectraB[2].data());
  return bands[0][0];
}

// The colorant set and its base data are built once for the suite and shared by the tests. A test
// that changes concentrations, levels or image bands therefore has to put them back itself;
// TearDown restores just the two standard indices and the measure type.
class ColorantMixingLociTest : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    // The base data is calculated under the same settings that SetUp establishes again before each
    // test.
    Conditions();
    engine::testing::ClearPrimaryAndConstants();
    engine::synthetic::WritePrimaryData(engine::synthetic::MakeColorantSet(kSetSize));
    engine::CalculateBaseData(std::stop_token{});
  }

 protected:
  // Static, so that the suite setup can call it before a fixture object exists.
  static void Conditions() {
    core::SettingsBlock.WavelengthRange[0] = 400;
    core::SettingsBlock.WavelengthRange[1] = 700;
    core::SettingsBlock.WavelengthRange[2] = 10;
    core::SettingsBlock.IlluminantIndexSetting = -1;
    core::SettingsBlock.ObserverSetting = 1;
    core::MeasureConditions = core::MeasureConditionsRecord{};
    std::memset(&core::SettingsBlock.WorkingGeometry, 0, sizeof core::SettingsBlock.WorkingGeometry);
    engine::synthetic::SetFiveAngleInstrument();
    core::BaseDataInProgress = 0;
    core::ReferenceCorrectionSwitch = 0;
    core::CurrentWork = 0;
    core::WorkTable[0].CoatType = 0;
  }
  void SetUp() override {
    Conditions();
    black_ = core::StdBlackIndex, metallic_ = core::StdMetallicIndex;
    // The expected formulas name colorant 0 as both standard black and standard metallic. Another
    // choice would make their amounts meaningless, so the test stops here.
    ASSERT_EQ(black_, 0);
    ASSERT_EQ(metallic_, 0);
  }
  void TearDown() override {
    core::StdBlackIndex = black_, core::StdMetallicIndex = metallic_;
    core::MeasureConditions.MeasureType = 0;
  }

  // The full amount of the standard metallic, of the standard black and of an absorption tint.
  static double I(int r = 0) { return core::EmLevelConc[r][2]; }
  // Four times the third amount, or four times the second when the third is 0, limited to 100. A
  // second amount of 20 with no third gives 80, while a third of 30 gives 120 and so 100. The
  // relative-amount basis is not considered here; AbsorptionColorantsAreMixedUpToTheirFullAmount
  // covers it with explicit numbers.
  static double J(int r) {
    const double* c = core::ClLevelConc[r];
    return std::min(4.0 * (c[2] != 0.0 ? c[2] : c[1]), 100.0);
  }

  // Checks one step of one colorant against a formula predicted on the spot: the L*a*b* at each
  // geometry the table holds, including the zeros past the fifth, and the flop index worked out
  // from the same colours.
  static void ExpectStep(int block, int r, int k, const core::GroupedFormula& f, const core::AngleSpectra& substrate) {
    const std::vector<core::ColourTriple> lab = LabOf(f, substrate);
    const auto& b = core::ColorantMixingLoci[block];
    for (int g = 0; g < core::kMixingLocusGeometries; ++g)
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(b.lab[r][g][c][k], lab[g][c], 1e-9)
            << "block " << block << " colorant " << r << " step " << k << " geometry " << g << " component " << c;
    EXPECT_NEAR(b.flop[r][k], core::FlopIndex(lab.data(), 0), 1e-9) << "block " << block << " step " << k;
  }

  int black_ = -1, metallic_ = -1;
};

TEST_F(ColorantMixingLociTest, EveryStepIsTheTwoColorantFormulaPredictedDirectly) {
  // The nonzero pattern makes an entry that the run fails to write stand out. Over a cleared
  // table, the checks for 0 further down would pass even if nothing had been written there.
  std::memset(static_cast<void*>(core::ColorantMixingLoci), 0x5a, sizeof core::ColorantMixingLoci);
  BuildColorantMixingLoci();
  const auto& W = core::StdSubstrateSpectraW;
  const auto& B = core::StdSubstrateSpectraB;
  const double jb = J(0);
  // The full amount of a flop control colorant is the largest of its levels. The search starts
  // from 0, so negative levels do not count.
  double top_level = 0.0;
  for (double l : core::FfStepConc[1]) top_level = std::max(top_level, l);
  ASSERT_GT(top_level, 0.0);

  struct Case {
    int block, r, k;
    core::GroupedFormula f;
    const core::AngleSpectra* substrate;
  };
  // Step k gives the first colorant k/50 of its full amount and the effect colorant the rest: step
  // 20 is 0.4 of the tint and 0.6 of the metallic. Block 3 runs the other way, with the flop
  // control amount falling from full at step 0 to half at step 25 and none at step 50, beside a
  // constant metallic. Blocks 0 and 3 lie on the white substrate, blocks 1 and 2 on the black one.
  const Case cases[] = {
      // Step 0 of block 0 is the standard metallic alone, step 50 the tint alone.
      {0, 1, 0, Formula({{kMet, 0, I()}}), &W},
      {0, 1, 50, Formula({{kAbs, 1, J(1)}}), &W},
      {0, 2, 20, Formula({{kAbs, 2, 0.4 * J(2)}, {kMet, 0, 0.6 * I()}}), &W},
      {1, 1, 0, Formula({{kMet, 1, I(1)}}), &B},
      {1, 1, 30, Formula({{kAbs, 0, 0.6 * jb}, {kMet, 1, 0.4 * I(1)}}), &B},
      {1, 1, 50, Formula({{kAbs, 0, jb}}), &B},
      {2, 1, 10, Formula({{kAbs, 0, 0.2 * jb}, {kPrl, 1, 0.8 * core::EpLevelConc[1][2]}}), &B},
      // Block 3 keeps the metallic at three quarters: step 50 is the metallic alone.
      {3, 1, 0, Formula({{kMet, 0, 0.75 * I()}, {kFlop, 1, top_level}}), &W},
      {3, 1, 25, Formula({{kMet, 0, 0.75 * I()}, {kFlop, 1, 0.5 * top_level}}), &W},
      {3, 1, 50, Formula({{kMet, 0, 0.75 * I()}}), &W},
  };
  for (const Case& c : cases) ExpectStep(c.block, c.r, c.k, c.f, *c.substrate);

  // Beyond the five geometries, and for colorants that are not there, every entry is 0.
  for (int block = 0; block < core::kMixingLocusBlocks; ++block)
    for (int r = 0; r < core::kColorantSlots; ++r)
      for (int k = 0; k < core::kMixingLocusSteps; ++k) {
        const auto& b = core::ColorantMixingLoci[block];
        // A colorant in the set is checked from the sixth geometry on, an absent one from the
        // first, so its whole entry has to be 0.
        for (int g = r < kSetSize ? kGeometries : 0; g < core::kMixingLocusGeometries; ++g)
          for (int c = 0; c < 3; ++c) ASSERT_EQ(b.lab[r][g][c][k], 0.0) << block << " " << r << " " << g;
        if (r >= kSetSize) {
          ASSERT_EQ(b.flop[r][k], 0.0);
        }
        ASSERT_EQ(b.image[r][k], 0.0) << "the set has no image data";
      }
  // Geometry 4 is the last one in use, so a positive lightness here shows that the zeros begin
  // after it and not before.
  EXPECT_GT(core::ColorantMixingLoci[0].lab[1][4][0][0], 0.0);
}

TEST_F(ColorantMixingLociTest, AbsorptionColorantsAreMixedUpToTheirFullAmount) {
  constexpr int r = 2;
  double saved_conc[4];
  std::memcpy(saved_conc, core::ClLevelConc[r], sizeof saved_conc);
  const double saved_basis = core::ColorantSubConc[core::kAbsorption][r];
  struct Case {
    // The full field is the amount expected at step 50; wrong is what a mistaken rule would give.
    // That is 0 when a missing third amount is taken as it stands, 120 when the limit is left out,
    // and 100 when the limit is also applied to the basis.
    double second, third, basis, full, wrong;
  };
  const Case cases[] = {
      {20.0, 0.0, 0.0, 80.0, 0.0},        // no third amount: four times the second
      {20.0, 30.0, 0.0, 100.0, 120.0},    // four times the third, limited
      {20.0, 30.0, 150.0, 150.0, 100.0},  // the relative-amount basis, not limited
  };
  for (const Case& c : cases) {
    core::ClLevelConc[r][1] = c.second, core::ClLevelConc[r][2] = c.third;
    core::ColorantSubConc[core::kAbsorption][r] = c.basis;
    BuildColorantMixingLoci();
    ExpectStep(0, r, 50, Formula({{kAbs, r, c.full}}), core::StdSubstrateSpectraW);
    // Step 25 is the midpoint, so both colorants stand at half their full amounts. This shows that
    // the full amount scales the whole run and not just its last step.
    ExpectStep(0, r, 25, Formula({{kAbs, r, c.full / 2}, {kMet, 0, I() / 2}}), core::StdSubstrateSpectraW);
    // The amounts tell apart: the wrong full amount has another colour.
    EXPECT_GT(std::abs(LabOf(Formula({{kAbs, r, c.wrong}}), core::StdSubstrateSpectraW)[2][0] -
                       core::ColorantMixingLoci[0].lab[r][2][0][50]),
              0.05)
        << c.full;
  }
  // The later tests read the same tables, so the original amounts go back before this one ends.
  std::memcpy(core::ClLevelConc[r], saved_conc, sizeof saved_conc);
  core::ColorantSubConc[core::kAbsorption][r] = saved_basis;
}

TEST_F(ColorantMixingLociTest, AFlopControlColorantWithoutPositiveLevelsIsMixedAtZero) {
  constexpr int r = 2;
  double saved[7];
  std::memcpy(saved, core::FfStepConc[r], sizeof saved);
  // The levels become 0, -1 and so on down to -6, leaving 0 as the largest.
  for (int l = 0; l < 7; ++l) core::FfStepConc[r][l] = -static_cast<double>(l);
  BuildColorantMixingLoci();
  // The levels can be restored before the comparison because the expected formula has no flop
  // control colorant. With that amount at 0, steps 0, 17 and 50 all come down to the same metallic
  // at three quarters.
  std::memcpy(core::FfStepConc[r], saved, sizeof saved);
  for (int k : {0, 17, 50}) ExpectStep(3, r, k, Formula({{kMet, 0, 0.75 * I()}}), core::StdSubstrateSpectraW);
}

TEST_F(ColorantMixingLociTest, WithoutUsableStandardColorantsARunChangesNothing) {
  const double saved_first = core::EmLevelConc[0][0];
  struct Case {
    const char* what;
    std::int32_t black, metallic;
    double metallic_first_amount;
  };
  const Case cases[] = {
      {"no standard metallic", 0, -1, saved_first},
      {"no standard black", -1, 0, saved_first},
      {"a standard metallic without a first amount", 0, 0, 0.0},
      {"a standard black out of range", 100, 0, saved_first},
  };
  for (const Case& c : cases) {
    // The table is cleared and three marker values are planted in different blocks and arrays. A
    // run that wiped the table would lose the markers, and one that filled it would also change
    // the zero checked at the end of the loop.
    std::memset(static_cast<void*>(core::ColorantMixingLoci), 0, sizeof core::ColorantMixingLoci);
    core::ColorantMixingLoci[0].lab[1][0][0][7] = 41.0;
    core::ColorantMixingLoci[2].flop[3][50] = 2.5;
    core::ColorantMixingLoci[3].image[99][0] = -1.0;
    core::StdBlackIndex = c.black, core::StdMetallicIndex = c.metallic;
    core::EmLevelConc[0][0] = c.metallic_first_amount;
    BuildColorantMixingLoci();
    // Restored straight after the run, so the next case starts from the real amount.
    core::EmLevelConc[0][0] = saved_first;
    EXPECT_EQ(core::ColorantMixingLoci[0].lab[1][0][0][7], 41.0) << c.what;
    EXPECT_EQ(core::ColorantMixingLoci[2].flop[3][50], 2.5) << c.what;
    EXPECT_EQ(core::ColorantMixingLoci[3].image[99][0], -1.0) << c.what;
    EXPECT_EQ(core::ColorantMixingLoci[0].lab[2][0][0][0], 0.0) << c.what;
  }
}

TEST_F(ColorantMixingLociTest, ImageEntriesFollowTheImageDataOfTheBlocksEffectColorant) {
  // Conditions leaves the measure type at its default, and TearDown sets it back to 0 after this
  // test.
  core::MeasureConditions.MeasureType = 1;
  // The whole table record is copied, because the image bands overwritten below belong to the
  // shared effect tables.
  auto saved = std::make_unique<core::EffectColorantTables>(core::EffectTables[0]);
  // Image data for the standard metallic and metallic 1; metallic 2 has none.
  for (int m : {0, 1})
    for (int l = 0; l < 3; ++l)
      for (auto* t : {&core::EmLevelBands1W[m][l], &core::EmLevelBands1B[m][l]})
        for (auto& row : *t) row.fill(2.0f + static_cast<float>(l) + (t == &core::EmLevelBands1B[m][l] ? 1.0f : 0.0f));
  // The three levels now hold 2, 3 and 4 in the W tables and 3, 4 and 5 in the B tables, so a
  // prediction from the wrong level or substrate gives a different value.
  BuildColorantMixingLoci();
  const auto& loci = core::ColorantMixingLoci;
  const core::GroupedFormula block0 = Formula({{kAbs, 1, 0.4 * J(1)}, {kMet, 0, 0.6 * I()}});
  const core::GroupedFormula block1 = Formula({{kAbs, 0, 0.4 * J(0)}, {kMet, 1, 0.6 * I(1)}});
  // Step 50 of block 3 still names the flop control colorant, but at amount 0.
  const core::GroupedFormula block3 = Formula({{kMet, 0, 0.75 * I()}, {kFlop, 1, 0.0}});
  EXPECT_NE(loci[0].image[1][20], 0.0);
  EXPECT_DOUBLE_EQ(loci[0].image[1][20], ImageOf(block0));
  EXPECT_DOUBLE_EQ(loci[1].image[1][20], ImageOf(block1));
  EXPECT_DOUBLE_EQ(loci[3].image[1][50], ImageOf(block3));
  const core::GroupedFormula other = Formula({{kAbs, 0, 0.4 * J(0)}, {kMet, 2, 0.6 * I(2)}});
  // The predictor gives a nonzero value for metallic 2 as well. The 0 expected in the table must
  // therefore come from BuildColorantMixingLoci finding no image data for that colorant, not from
  // the prediction.
  EXPECT_NE(ImageOf(other), 0.0) << "the prediction answers even without image data";
  EXPECT_EQ(loci[1].image[2][20], 0.0);

  // Without image data of the standard metallic, blocks 0 and 3 hold no image values.
  for (int l = 0; l < 3; ++l) core::EmLevelBands1W[0][l][0][0] = 0.0f;
  // Clearing the first value of each W level is enough for the standard metallic to count as
  // having no image data, though the rest of its bands are still filled.
  BuildColorantMixingLoci();
  for (int block : {0, 3})
    for (int r = 0; r < core::kColorantSlots; ++r)
      for (int k = 0; k < core::kMixingLocusSteps; ++k) ASSERT_EQ(loci[block].image[r][k], 0.0) << block;
  // Block 1 takes its effect colorant from the entry itself, here metallic 1, whose bands are
  // untouched.
  EXPECT_NE(loci[1].image[1][20], 0.0);
  core::EffectTables[0] = *saved;
}

}  // namespace
}  // namespace appearance
