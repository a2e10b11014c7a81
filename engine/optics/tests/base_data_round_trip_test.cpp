// From chosen constants to calibration panels through the engine's own optics, back to
// constants through the base-data calculation, and forward again to the panels. This is
// the reference the later work keeps to: a change that widens one of these tolerances
// changes what the system predicts from its primary data.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/optics/basedata/base_data.h"
#include "engine/optics/conditioned_readings.h"
#include "engine/optics/km_primitives.h"
#include "engine/optics/models/solid_model.h"
#include "engine/optics/models/two_coat_model.h"
#include "engine/optics/tests/base_data_fixture.h"

namespace engine {
namespace {

struct Formula {
  std::int32_t a_ids[6] = {-1, -1, -1, -1, -1, -1};
  double a_amounts[6] = {};
  std::int32_t m_ids[3] = {-1, -1, -1};
  double m_amounts[3] = {};
  std::int32_t p_ids[3] = {-1, -1, -1};
  double p_amounts[3] = {};
  std::int32_t f_ids[3] = {-1, -1, -1};
  double f_amounts[3] = {};
  GroupedFormula Groups() const {
    return {{a_ids, a_amounts, 6}, {m_ids, m_amounts, 3}, {p_ids, p_amounts, 3}, {f_ids, f_amounts, 3}};
  }
  core::AngleSpectra TwoCoat(const core::AngleSpectra& substrate) const {
    core::AngleSpectra r{};
    SimulateTwoCoatReflectance(Groups(), r, substrate, 0);
    return r;
  }
  core::AngleSpectra Solid(const core::AngleSpectra& substrate) const {
    core::AngleSpectra r{};
    SimulateSolidReflectance(Groups(), r, substrate);
    return r;
  }
};

class RoundTripTest : public testing::BaseDataTest {
 protected:
  void SetUp() override {
    BaseDataTest::SetUp();
    set_ = synthetic::MakeColorantSet(4);
    synthetic::WritePrimaryData(set_);
    CalculateBaseData();
    gw_ = ConditionedStdSubstrateSpectraW();
    gb_ = ConditionedStdSubstrateSpectraB();
  }
  synthetic::ColorantSet set_;
  core::AngleSpectra gw_{}, gb_{};
};

TEST_F(RoundTripTest, EffectColorantsPredictTheirTransmissionPanelsBack) {
  ASSERT_EQ(core::BaseDataReady.load(), 1);
  for (const synthetic::EffectColorant& e : set_.effects) {
    const int category = e.category == core::kMetallic ? 0 : 1;
    for (int p = 0; p < 2; ++p) {
      Formula f;
      f.a_ids[0] = set_.standard_black, f.a_amounts[0] = e.transmission_amounts[p][1];
      if (e.category == core::kMetallic) {
        f.m_ids[0] = e.id, f.m_amounts[0] = e.transmission_amounts[p][0];
      } else {
        f.p_ids[0] = e.id, f.p_amounts[0] = e.transmission_amounts[p][0];
      }
      EXPECT_LT(MaxDifference(f.TwoCoat(gw_), ConditionedEffectEbSpectraW(category)[e.id][p]), 0.001)
          << e.category << "/" << e.id << " " << p;
      EXPECT_LT(MaxDifference(f.TwoCoat(gb_), ConditionedEffectEbSpectraB(category)[e.id][p]), 0.001)
          << e.category << "/" << e.id << " " << p;
    }
    // The masstones give back the chosen film and density (level 1, which both kinds measure).
    const auto& film = e.category == core::kMetallic ? MetallicFilmReflectanceTable : PearlFilmReflectanceTable;
    const auto& density = e.category == core::kMetallic ? MetallicDensityTable : PearlDensityTable;
    for (int g = 0; g < 5; ++g) {
      for (int b = 0; b < 31; ++b) {
        EXPECT_NEAR(film[e.id][1][g][b], e.film[g][b], 1e-6);
        EXPECT_NEAR(density[e.id][1][g][b] / (e.density[b] * e.levels[1] / 100.0), 1.0, 0.002);
      }
    }
  }
}

TEST_F(RoundTripTest, FlopControlColorantsPredictTheirPanelsWithTheStandardMetallicBack) {
  int searched = 0;
  for (const synthetic::FlopControlColorant& fc : set_.flop_controls) {
    for (int l = 1; l < 7 && fc.step_concentrations[l] != 0.0; ++l, ++searched) {
      Formula f;
      f.m_ids[0] = set_.standard_metallic, f.m_amounts[0] = fc.step_metallic[l];
      f.f_ids[0] = fc.id, f.f_amounts[0] = fc.step_concentrations[l];
      EXPECT_LT(MaxDifference(f.TwoCoat(gw_), ConditionedFfStepSpectraW()[fc.id][l]), 0.001) << fc.id << " " << l;
      EXPECT_LT(MaxDifference(FlopFitCoefficientTable[fc.id][l], fc.coefficients[l]), 0.002) << fc.id << " " << l;
    }
  }
  EXPECT_EQ(searched, 12);
}

TEST_F(RoundTripTest, AbsorptionColorantsPredictTheirPanelsBack) {
  for (const synthetic::AbsorptionColorant& a : set_.absorption) {
    // The recovered Kubelka-Munk constants give the level panels back as films over the
    // substrates; the end bands carry the smoothing of steep spectra.
    double inner = 0.0, all = 0.0;
    for (int l = 0; l < (a.three_levels ? 3 : 2); ++l) {
      const double x = a.levels[l] / 100.0;
      for (int g = 0; g < 5; ++g) {
        for (int b = 0; b < 31; ++b) {
          const double s = AbsorptionScatterTable[a.id][l][g][b] * x, k = AbsorptionAbsorbTable[a.id][l][g][b] * x;
          for (int side = 0; side < 2; ++side) {
            const double r =
                SaundersonCorrect(KubelkaMunkLayerReflectance(s, k, side ? gb_[g][b] : gw_[g][b]), g, 1, 1);
            const double measured = (side ? ConditionedClLevelSpectraB() : ConditionedClLevelSpectraW())[a.id][l][g][b];
            all = std::max(all, std::fabs(r - measured));
            if (b >= 2 && b <= 28) inner = std::max(inner, std::fabs(r - measured));
          }
        }
      }
    }
    EXPECT_LT(inner, 0.015) << a.id;
    EXPECT_LT(all, 0.06) << a.id;

    // The solid model gives the series panels over white back.
    for (int l = 1; l < 6; ++l) {
      Formula f;
      f.a_ids[0] = a.id, f.a_amounts[0] = a.series_shares[l];
      f.f_ids[0] = set_.standard_white, f.f_amounts[0] = 100.0 - a.series_shares[l];
      EXPECT_LT(MaxDifference(f.Solid(gw_), ConditionedClStepSpectraW()[a.id][l]), 0.03) << a.id << " " << l;
    }
    // The two-coat model builds its film from R-infinity and the density, which carries
    // 0.04 more at the first six geometries: it sees the levels only roughly.
    for (int l = 0; l < (a.three_levels ? 3 : 2); ++l) {
      Formula f;
      f.a_ids[0] = a.id, f.a_amounts[0] = a.levels[l];
      EXPECT_LT(MaxDifference(f.TwoCoat(gw_), ConditionedClLevelSpectraW()[a.id][l]), 0.1) << a.id << " " << l;
      EXPECT_LT(MaxDifference(f.TwoCoat(gb_), ConditionedClLevelSpectraB()[a.id][l]), 0.1) << a.id << " " << l;
    }
    // The mixture with the standard metallic was made with the model: no deviation beyond
    // what the standard metallic's refitted transmission factors bring.
    if (a.mix_with_metallic[0] != 0.0) {
      EXPECT_LT(MaxDifference(MetallicMixDeviationOverWhiteTable[a.id], core::AngleSpectra{}), 1e-4) << a.id;
      EXPECT_LT(MaxDifference(MetallicMixDeviationOverBlackTable[a.id], core::AngleSpectra{}), 1e-4) << a.id;
    }
  }
}

}  // namespace
}  // namespace engine
