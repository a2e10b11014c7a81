/*
 * Runs goniometer calibrations against a simulated machine and checks the commands sent, the
 * status lamps, the global calibration tables and the files behind them. The simulator tests
 * choose the kinds of measurement and calibration through core globals and then call
 * OnCalibration, which returns an empty string on success. Two of them go on to Run, to see the
 * new calibration act on a later reading in core::SideSpectra. The last test calls
 * ComputeGonioCalibration directly with steps 0, 1 and 2, in that order because step 2 builds on
 * the angular factors that step 1 leaves in core::RuduMachineParams.
 */
#include "instruments/gonio/gonio_calibration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/data/state/gonio_state.h"
#include "core/data/state/measure_sides.h"
#include "instruments/gonio/gonio_files.h"
#include "instruments/gonio/gonio_sequence.h"
#include "instruments/tests/gonio_test_support.h"

namespace {

using namespace instruments::gonio;
using instruments::gonio_testing::HostBytes;

class GonioCalibrationTest : public instruments::gonio_testing::GonioTest {
 protected:
  // Returns the commands up to and including the first CAW, which leaves out the measuring and the
  // move to the sample position. CAW must have been sent, since the cut is made one past it.
  std::vector<std::string> UpToCaw() const {
    auto all = sim_->Commands();
    all.erase(std::find(all.begin(), all.end(), "CAW") + 1, all.end());
    return all;
  }
};

TEST_F(GonioCalibrationTest, SingleAngleBaso4CalibratesTheWhiteReadingEndToEnd) {
  core::MeasureKind = core::kMeasureReflectanceNormal;
  core::CalibrationKind = core::kCalibrationScBaso4;
  sim_->SetModel([](double illuminant, double receiver, double, double, int band) {
    // Any other position reads 0.3, so a reading taken with the arms in the wrong place could not
    // give the expected 0.82 at band 10.
    return illuminant == 45 && receiver == 0 ? 0.8 + 0.002 * band : 0.3;
  });
  // The page is shown each lamp change: calibration busy, done, then the sample position's.
  std::vector<std::pair<int, int>> lamps;
  const auto& words = core::GonioMachineState.StatusWords;
  ASSERT_EQ(OnCalibration([&] { lamps.emplace_back(words[0], words[1]); }), "");
  ASSERT_FALSE(lamps.empty());
  // The second word is the calibration lamp and the first the sample position's, with 1 for busy
  // and 2 for done. The order matters: the calibration lamp has to be busy at the first callback,
  // and both have to be done at the last.
  EXPECT_EQ(lamps.front().second, 1);
  EXPECT_EQ(lamps.back(), std::make_pair(2, 2));
  EXPECT_NE(std::find(lamps.begin(), lamps.end(), std::make_pair(1, 2)), lamps.end()) << "sample position busy";
  EXPECT_EQ(UpToCaw(), (std::vector<std::string>{"A1", "B1", "G1N", "G1F", "M10000", "M20450", "CAW"}));
  EXPECT_EQ(sim_->CountOf("MEA"), 2);
  EXPECT_NEAR(core::ClbBlock[0][10], (0.8 + 0.02) * kWhiteReference[10], 1e-4);
  EXPECT_EQ(core::ClbBlock[1][10], 1.0);
  const auto clb = HostBytes(core::DataPathTable.CalibPath);
  double stored = 0;
  // The file holds the first block as plain doubles from its start, so band 10 lies at byte 80.
  std::memcpy(&stored, clb.data() + 10 * 8, 8);
  EXPECT_EQ(stored, core::ClbBlock[0][10]);
  // The calibration ends at the sample position.
  EXPECT_EQ(sim_->Receiver(), 135.0);
  EXPECT_EQ(sim_->Illuminant(), 0.0);

  // A sample like the white standard now measures as 1.0 there.
  Rudu(0, 45, 0);
  Run();
  EXPECT_NEAR(core::SideSpectra[0][0][10], 1.0, 1e-3);
}

TEST_F(GonioCalibrationTest, TransmissionInAirKeepsG1InAndNormalMeasuresNothing) {
  core::MeasureKind = core::kMeasureTransmissionAir;
  core::CalibrationKind = core::kCalibrationNormal;
  // 1155 is 11 x 3 x 35, the whole correction grid filled through its first cell. The value 3.0
  // makes the reset to 1.0 visible afterwards.
  std::fill(&core::RuduMachineParams.McCorrection[0][0][0], &core::RuduMachineParams.McCorrection[0][0][0] + 1155, 3.0);
  const auto clb_before = HostBytes(core::DataPathTable.CalibPath);
  // Without a geometry to measure, the calibration lamp goes busy once, at the calibration position.
  std::vector<int> calibration_lamp;
  ASSERT_EQ(OnCalibration([&] { calibration_lamp.push_back(core::GonioMachineState.StatusWords[1]); }), "");
  EXPECT_EQ(std::count(calibration_lamp.begin(), calibration_lamp.end(), 1), 1);
  EXPECT_EQ(calibration_lamp.back(), 2);
  EXPECT_EQ(UpToCaw(), (std::vector<std::string>{"A4", "B4", "G1N", "M10000", "M21800", "CAW"}));
  EXPECT_EQ(sim_->CountOf("MEA"), 0);
  EXPECT_EQ(core::RuduMachineParams.McCorrection[3][1][7], 1.0);
  EXPECT_EQ(HostBytes(core::DataPathTable.CalibPath), clb_before);  // the white block is not touched
}

TEST_F(GonioCalibrationTest, AFailedCalibrationKeepsTheStoredOne) {
  core::MeasureKind = core::kMeasureReflectanceNormal;
  core::CalibrationKind = core::kCalibrationScBaso4;
  const auto clb_before = HostBytes(core::DataPathTable.CalibPath);
  // A single band reading zero, here band 3, has to reject the whole calibration, in memory as
  // well as in the file.
  sim_->SetModel([](double, double, double, double, int band) { return band == 3 ? 0.0 : 0.8; });
  EXPECT_NE(OnCalibration(), "");
  EXPECT_EQ(core::ClbBlock[0][3], 1.0);
  EXPECT_EQ(HostBytes(core::DataPathTable.CalibPath), clb_before);
  // No answer at all: the same.
  sim_->SetAnswering(false);
  EXPECT_NE(OnCalibration(), "");
  EXPECT_EQ(HostBytes(core::DataPathTable.CalibPath), clb_before);
}

TEST_F(GonioCalibrationTest, MultiAnglePtbMeasuresFortyGeometriesAndCorrectsLaterReadings) {
  core::MeasureKind = core::kMeasureTransmissionAir;
  core::CalibrationKind = core::kCalibrationMcPtb;
  auto& p = core::RuduMachineParams;
  for (int r = 0; r < 40; ++r) {
    for (int b = 0; b < 35; ++b) {
      // With the standard and the reading both at 0.5 their ratio is 1, so the correction has to
      // come out as the transfer factor, 2.0.
      p.Std4046Spatial.spectra[r][b] = 0.5;
      p.PtbTransferFactors[r][b] = 2.0;
    }
  }
  sim_->SetModel([](double, double, double, double, int) { return 0.5; });
  ASSERT_EQ(OnCalibration(), "");
  // Two MEA commands for each of the 40 geometries, as in the single angle calibration, which
  // sends two for one.
  EXPECT_EQ(sim_->CountOf("MEA"), 80);
  EXPECT_EQ(p.PtbMeasured[39][0], 0.5);
  EXPECT_EQ(p.PtbCorrection[20][0], 2.0);
  // Incidence at -45 has its mirror direction at 45, and detection at 30 is 15 degrees away from
  // it.
  EXPECT_NEAR(p.PtbAspecularAngle[5], 15.0, 1e-3);  // (-45, 0, 30, 0)
  // The record went to its file.
  const auto image = HostBytes(MachineParamPath());
  double corrected = 0;
  // The fixed offset ties this check to the layout of the record in its file; a field added before
  // it would move the value.
  std::memcpy(&corrected, image.data() + 116480, 8);
  EXPECT_EQ(corrected, 2.0);

  // A measurement divides by the reciprocal factor at its geometry.
  core::SettingsBlock.GeometryCoordinateSetting = 0;
  auto& w = core::SettingsBlock.WorkingGeometry;
  w.IncidenceTheta[0] = -45, w.DetectionTheta[0] = 30;
  sim_->SetModel([](double, double, double, double, int) { return 0.3; });
  Run();
  // The model now reads 0.3, and dividing by the reciprocal 1 / 2.0 gives 0.6.
  EXPECT_NEAR(core::SideSpectra[0][0][12], 0.6, 1e-9);
}

TEST_F(GonioCalibrationTest, CoefficientStepsResetAndFillTheGrids) {
  auto& p = core::RuduMachineParams;
  // Starts from zeros, so that each 1.0 found below was written by step 0 and the 0.0 shows a
  // table it leaves alone. The record is global, hence the same clearing at the end.
  std::memset(&p, 0, sizeof p);
  ComputeGonioCalibration(0);
  EXPECT_EQ(p.McCorrection[10][2][34], 1.0);
  EXPECT_EQ(p.PtbCorrectionY[39], 1.0);
  EXPECT_EQ(p.SpareUnityTable[0][0], 1.0);
  EXPECT_EQ(p.PtbTransferFactors[0][0], 0.0);  // kept

  for (int r = 0; r < 20; ++r) {
    p.BaSO4Value.xyz[r][1] = 90 + r;
    for (int k = 0; k < 35; ++k) p.BaSO4Value.spectra[r][k] = 0.9 + 0.001 * r;
  }
  ComputeGonioCalibration(1);
  EXPECT_EQ(p.BaSO4AngularFactors[8][1][4], 1.0);
  EXPECT_EQ(p.BaSO4AngularFactorY[8][1], 1.0);
  EXPECT_NEAR(p.BaSO4AngularFactorY[10][1], 92.0 / 90, 1e-12);  // row 0 at [10][1]
  // Row 2 is the reference, so its own cell [8][1] gives 1. Cell [5][1] has no row of its own and
  // takes the mean of rows 4 and 5: 0.902 / 0.9045. For Y, row 0 gives 92 / 90 in the same way.
  EXPECT_NEAR(p.BaSO4AngularFactors[5][1][0], 0.902 / ((0.904 + 0.905) / 2), 1e-12);

  // The standard read as its reference: at the measured cells the correction is the
  // angular factors (the filled cells interpolate the reciprocals, so they differ slightly).
  for (int r = 0; r < 20; ++r) {
    for (int k = 0; k < 35; ++k) p.Std4046InPlane.spectra[r][k] = p.McMeasured[r][k] = 0.4 + 0.01 * r;
    p.Std4046InPlane.xyz[r][1] = 40;
  }
  ComputeGonioCalibration(2);
  for (const auto& cell : MultiBaso4GridCells) {
    const int i = cell[0], j = cell[1];
    EXPECT_NEAR(p.McCorrection[i][j][7], p.BaSO4AngularFactors[i][j][7], 1e-12) << i << j;
  }
  EXPECT_NEAR(p.McCorrection[5][1][7], p.BaSO4AngularFactors[5][1][7], 1e-5);
  EXPECT_NEAR(p.McCorrectionY[8][1], 1.0, 1e-12);
  std::memset(&p, 0, sizeof p);
}

}  // namespace
