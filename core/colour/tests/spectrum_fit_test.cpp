/*
 * Checks a model spectrum built from three parameters, the fit that searches for the parameters
 * matching a given L*a*b*, and the precomputed grid of model colours. LabOfModel provides the
 * reference by taking parameters through curve and XYZ to L*a*b*. The code under test also reads
 * global settings, which the fixture sets again before each test. FitSpectrumToLab changes its lab
 * and params arguments, so the tests keep the target separately.
 */
#include "core/colour/spectrum_fit.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/colour/cielab.h"
#include "core/colour/gamut_solids.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/work_tables.h"
#include "core/numeric/matrix_inversion.h"

namespace core {
namespace {

class SpectrumFitTest : public ::testing::Test {
 protected:
  // Resetting MeasureConditions matters because one test lowers BandCount to 16. Work row 0 gets
  // the same illuminant and observer that LabOfModel passes explicitly; change them together.
  void SetUp() override {
    core::SettingsBlock.IlluminantIndexSetting = -1;
    core::SettingsBlock.ObserverSetting = 1;
    core::SettingsBlock.WavelengthRange[0] = 400;
    core::SettingsBlock.WavelengthRange[1] = 700;
    core::SettingsBlock.WavelengthRange[2] = 10;
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::CurrentWork = 0;
    core::WorkTable[0].Illuminant = core::kIlluminantD65;
    core::WorkTable[0].Observer = core::kObserver10;
    for (double& w : ones_) w = 1.0;
  }

  // The curve starts unset and the model writes just the calculation bands, so call this only
  // while the band count covers all 31.
  core::ColourTriple LabOfModel(double p0, double p1, double p2) const {
    double curve[31];
    BasisSpectrumFromParameters(p0, p1, p2, curve, ones_);
    core::ColourTriple xyz, lab;
    core::SpectrumToXYZ(curve, xyz, core::kIlluminantD65, core::kObserver10);
    core::XYZToLab(xyz, lab, core::kIlluminantD65, core::kObserver10);
    return lab;
  }

  double ones_[31];
};

TEST_F(SpectrumFitTest, BasisSpectrum) {
  double curve[31];
  BasisSpectrumFromParameters(0.5, 1.0, 2.0, curve, ones_);
  const double a = 0.86, b = 0.13, c = 0.01;  // 440 nm
  // The exponent is 0.43 + 0.13 + 0.02 = 0.58, so the value is about 0.973.
  EXPECT_NEAR(curve[4], 3.7 * std::pow(10.0, -(a * 0.5 + b * 1.0 + c * 2.0)), 1e-12);
  // Band weights of 0 give 3.7 whatever the parameters; bands past the calculation
  // bands are not touched.
  double zero[31] = {};
  BasisSpectrumFromParameters(5, 5, 5, curve, zero);
  for (int i = 0; i < 31; ++i) EXPECT_EQ(curve[i], 3.7);
  // With 16 bands, 0 to 15 are calculated. Band 16 holds a marker that must survive, while band 15
  // must move away from the 3.7 left by the previous call.
  core::MeasureConditions.BandCount = 16;
  curve[16] = -1;
  BasisSpectrumFromParameters(1, 1, 1, curve, ones_);
  EXPECT_EQ(curve[16], -1);
  EXPECT_NE(curve[15], 3.7);
}

TEST_F(SpectrumFitTest, StartAtTheAnswerConvergesAtOnce) {
  core::ColourTriple target = LabOfModel(0.7, 1.3, 0.4);
  double lab[3] = {target[0], target[1], target[2]};
  double params[3] = {0.7, 1.3, 0.4};
  double spectrum[31] = {};
  double d = -1;
  EXPECT_EQ(FitSpectrumToLab(lab, spectrum, params, ones_, d), 1);
  // Exact equality holds only if the fit returns before taking a step.
  EXPECT_EQ(params[0], 0.7);
  EXPECT_EQ(params[1], 1.3);
  EXPECT_EQ(params[2], 0.4);
  EXPECT_LT(d, 0.005);
}

TEST_F(SpectrumFitTest, NewtonCyclesReachAReachableTarget) {
  for (const auto& p : {std::array<double, 3>{0.2, 0.5, 1.5}, std::array<double, 3>{2.0, 0.3, 0.1},
                        std::array<double, 3>{0.05, 3.0, 0.6}}) {
    // Targets come from the model itself, so a solution is known to exist. The parameters found
    // are not compared, only the colour they give.
    const core::ColourTriple target = LabOfModel(p[0], p[1], p[2]);
    double lab[3] = {target[0], target[1], target[2]};
    double params[3] = {1.0, 1.0, 1.0};
    double spectrum[31] = {};
    double d = -1;
    EXPECT_EQ(FitSpectrumToLab(lab, spectrum, params, ones_, d), 1) << p[0] << " " << p[1] << " " << p[2];
    EXPECT_LT(d, 0.005);
    // The outputs belong together: the curve's colour is the L*a*b* reached.
    core::ColourTriple xyz, reached;
    core::SpectrumToXYZ(spectrum, xyz, core::kIlluminantD65, core::kObserver10);
    core::XYZToLab(xyz, reached, core::kIlluminantD65, core::kObserver10);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(reached[k], lab[k], 1e-9);
    // The nested hypot is the straight-line distance in L*a*b*, which must equal the difference
    // reported in d.
    EXPECT_NEAR(std::hypot(lab[0] - target[0], std::hypot(lab[1] - target[1], lab[2] - target[2])), d, 1e-9);
  }
}

TEST_F(SpectrumFitTest, UnreachableTargetEndsWithTheSmallestDifferenceFound) {
  // Far more chroma than the three-absorber model can make.
  double lab[3] = {50.0, -120.0, 110.0};
  double params[3] = {1.0, 1.0, 1.0};
  double spectrum[31] = {};
  double d = -1;
  EXPECT_EQ(FitSpectrumToLab(lab, spectrum, params, ones_, d), 0);
  EXPECT_GT(d, 1.0);
  core::ColourTriple xyz, reached;
  core::SpectrumToXYZ(spectrum, xyz, core::kIlluminantD65, core::kObserver10);
  core::XYZToLab(xyz, reached, core::kIlluminantD65, core::kObserver10);
  // The target is written out again because the call may have overwritten lab; + 120 subtracts the
  // a* of -120.
  EXPECT_NEAR(std::hypot(reached[0] - 50.0, std::hypot(reached[1] + 120.0, reached[2] - 110.0)), d, 1e-9);
  // No parameter of the model grid comes closer than the fit.
  for (double p0 : {0.01, 0.1, 1.0, 4.0, 8.0})
    for (double p1 : {0.01, 0.1, 1.0, 4.0, 8.0})
      for (double p2 : {0.01, 0.1, 1.0, 4.0, 8.0}) {
        const core::ColourTriple l = LabOfModel(p0, p1, p2);
        // The slack of 1e-9 allows for rounding when a grid point is as good as the fit.
        EXPECT_GE(std::hypot(l[0] - 50.0, std::hypot(l[1] + 120.0, l[2] - 110.0)), d - 1e-9);
      }
}

TEST_F(SpectrumFitTest, ModelColourGridHoldsTheBasisModel) {
  core::SettingsBlock.IlluminantIndexSetting = -1;
  ASSERT_EQ(core::BuildModelColourGrid(), 0);
  // Parameters are stored 1000 entries after their colour. The three digits of an entry number
  // pick one of ten values each, from 0.03 at digit 0 to 3.0 at digit 9.
  EXPECT_EQ(core::ModelColourGrid[1000][0], 0.03f);
  EXPECT_EQ(core::ModelColourGrid[1000][2], 0.03f);
  EXPECT_EQ(core::ModelColourGrid[1999][0], 3.0f);
  EXPECT_EQ(core::ModelColourGrid[1999][1], 3.0f);
  // Entry 123 is (values[1], values[2], values[3]) = (0.05, 0.07, 0.1), under 99/99.
  EXPECT_EQ(core::ModelColourGrid[1123][1], 0.07f);
  const core::ColourTriple lab = LabOfModel(0.05, 0.07, 0.1);
  // The match needs the settings of SetUp to resolve to D65 and the 10° observer, which LabOfModel
  // uses. The tolerance allows for the grid's float storage.
  EXPECT_NEAR(core::ModelColourGrid[123][0], lab[0], 1e-4);
  EXPECT_NEAR(core::ModelColourGrid[123][1], lab[1], 1e-4);
}

}  // namespace
}  // namespace core
