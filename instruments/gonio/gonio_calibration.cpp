/*
 * Drives the goniometer to its fixed positions, measures the calibration standards and derives the
 * correction tables. OnCalibration checks that a run is possible, takes ownership of the
 * goniometer, moves through the calibration position, measures the geometries of the chosen kind
 * and passes their means to ComputeGonioCalibration. The tables live in the shared machine
 * parameters, so a copy of the record is taken before they change and put back if the result is
 * unusable. Steps 2 and 4 build on the factors of steps 1 and 3, which must already be in the
 * record.
 */
#include "instruments/gonio/gonio_calibration.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "core/colour/geometry_angles.h"
#include "core/colour/gonio_tables.h"
#include "core/colour/tristimulus.h"
#include "core/data/measure_geometry.h"
#include "core/data/settings_block.h"
#include "core/data/state/gonio_state.h"
#include "instruments/gonio/gonio_bands.h"
#include "instruments/gonio/gonio_commands.h"
#include "instruments/gonio/gonio_files.h"
#include "instruments/gonio/gonio_sequence.h"
#include "instruments/gonio/gpib_layer.h"

namespace instruments::gonio {

const double MultiBaso4Geometries[20][2] = {{75, 0},   {60, 0},    {45, 0},    {30, 0},  {15, 0},   {-15, 0}, {-30, 0},
                                            {-45, 0},  {-60, 0},   {-75, 0},   {60, 45}, {30, 45},  {0, 45},  {-30, 45},
                                            {-60, 45}, {-60, -45}, {-30, -45}, {0, -45}, {30, -45}, {60, -45}};
// The row is 5 + illuminant / 15 and the column 1 + receiver / 45: arms (45, 0) give cell [8][1],
// arms (-60, 45) give [1][2]. Entry r here must belong to entry r of MultiBaso4Geometries, because
// readings and reference rows use the same index.
const int MultiBaso4GridCells[20][2] = {{10, 1}, {9, 1}, {8, 1}, {7, 1}, {6, 1}, {4, 1}, {3, 1},
                                        {2, 1},  {1, 1}, {0, 1}, {9, 2}, {7, 2}, {5, 2}, {3, 2},
                                        {1, 2},  {1, 0}, {3, 0}, {5, 0}, {7, 0}, {9, 0}};

namespace {

constexpr int kBands = core::kGonioReadingBands;
constexpr const char* kOffLineText = "DIZ Off-Line Mode";

bool OffLine() { return core::SettingsBlock.GonioModelSetting == core::kGonioModelOffLine; }

double YOf(const double* spectrum) { return GonioRowXYZ(spectrum)[1]; }

// The 13 cells without a calibration geometry, from their measured neighbours, in order.
template <class Cell>
void FillGrid(Cell cell) {
  // Must come first: the cells of rows 4 and 6 in the outer columns divide by a mean that includes
  // this one.
  cell(5, 1) = (cell(4, 1) + cell(6, 1)) / 2;
  for (int j : {0, 2}) {
    // The end cells take over the ratio found in the middle column: with 0.8 at (0, 1), 1.0 at (1,
    // 1) and 0.9 at (1, j), the cell becomes 0.8 / 1.0 * 0.9 = 0.72.
    cell(0, j) = cell(0, 1) / cell(1, 1) * cell(1, j);
    for (int i : {2, 4, 6, 8}) {
      // The mean of the two neighbours, scaled by how far the middle column departs from its own
      // neighbours' mean in this row. Neighbours 0.9 and 1.1 with a middle value of 1.2 against a
      // mean of 1.0 give 1.0 * 1.2 = 1.2.
      cell(i, j) = (cell(i - 1, j) + cell(i + 1, j)) / 2 * cell(i, 1) / ((cell(i - 1, 1) + cell(i + 1, 1)) / 2);
    }
    cell(10, j) = cell(10, 1) / cell(9, 1) * cell(9, j);
  }
}

void FillSpectralGrid(core::InPlaneSpectralGrid& g) {
  // Each band is filled on its own; the lambda returns a reference, so FillGrid both reads and
  // writes the table itself.
  for (int k = 0; k < kBands; ++k) FillGrid([&](int i, int j) -> double& { return g[i][j][k]; });
}

void FillScalarGrid(core::InPlaneScalarGrid& g) {
  FillGrid([&](int i, int j) -> double& { return g[i][j]; });
}

template <class T>
bool AllFinitePositive(const T* values, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    // Written as !(value > 0) so that NaN, which fails every comparison, is refused along with
    // zero and negative values.
    if (!(values[i] > 0) || !std::isfinite(values[i])) return false;
  }
  return true;
}

// Changes the caller's variable as well as returning it; MeasureCalibrationGeometry relies on the
// change and ignores the result.
double ArmsWrapped(double& angle) {
  if (angle < 0) angle += 360;
  return angle;
}

// Two readings at one calibration geometry, into `out` [2][35].
bool MeasureCalibrationGeometry(double illuminant, double receiver, double tilt, double rotation,
                                double out[2][kBands]) {
  auto& state = core::GonioMachineState;
  ArmsWrapped(illuminant);
  ArmsWrapped(receiver);
  const double incidence = std::fabs(illuminant);
  SendGonioCommand(ArmCommandRounded(1, receiver));
  SendGonioCommand(ArmCommandRounded(2, illuminant));
  if (state.OptionUnit == core::kOptionTilt || state.OptionUnit == core::kOptionTiltRotate) {
    // The tilt axis has its own step angle for each option unit: entry 2 for the tilt unit, entry
    // 0 for the tilt and rotation unit.
    const double step = state.OptionUnit == core::kOptionTilt ? core::AxisStepAngles[2] : core::AxisStepAngles[0];
    if (auto c = StepCommand(1, StepsFor(tilt - state.TiltRotatePosition[0], step))) {
      SendGonioCommand(*c);
      // The position is recorded only when steps were sent. A difference of less than one step
      // therefore stays in the next difference instead of being lost.
      state.TiltRotatePosition[0] = tilt;
    }
  }
  if (state.OptionUnit == core::kOptionTiltRotate) {
    const double d = RotationStep(rotation, state.TiltRotatePosition[1], core::RuduMachineParams.RotationMode);
    if (auto c = StepCommand(2, StepsFor(d, core::AxisStepAngles[1]))) {
      SendGonioCommand(*c);
      state.TiltRotatePosition[1] = rotation;
    }
  }
  for (int k = 0; k < 2; ++k) {
    const MeasureReply reply = MeasureOnce();
    // Gives up on the first failed exchange; `out` may then be partly filled, so the caller must
    // not use it after false.
    if (reply.wait_result != 0) return false;
    for (int b = 0; b < kBands; ++b) {
      double factor = 1;
      switch (core::MeasureKind) {
        case core::kMeasureReflectanceNormal:
          factor = kWhiteReference[b];
          break;
        case core::kMeasureReflectanceSpecular:
          factor = FresnelFactor(kGlassRefractiveIndex[b], incidence);
          break;
        case core::kMeasureTransmissionDiffuse:
          factor = kDiffuseReference[b];
          break;
        default:
          break;
      }
      // Readings count in ten-thousandths relative to the reference: 9800 with a factor of 0.99
      // becomes 0.98 * 0.99 = 0.9702. Kinds without a case keep the factor 1.
      out[k][b] = reply.readings[b] / 10000.0 * factor;
    }
  }
  return AllFinitePositive(&out[0][0], 2 * kBands);
}

void MeanOf(const double readings[2][kBands], double* out) {
  for (int b = 0; b < kBands; ++b) out[b] = (readings[0][b] + readings[1][b]) / 2;
}

}  // namespace

// Works on the shared record in place and checks nothing: a zero divisor leaves infinity or NaN in
// the table, which OnCalibration looks for afterwards. OnCalibration calls steps 0, 2 and 4.
void ComputeGonioCalibration(int step) {
  auto& p = core::RuduMachineParams;
  switch (step) {
    case 0: {
      // Treats a table of any shape as one run of doubles. The reference parameter keeps the array
      // type, so sizeof gives the whole table; a table of another element type would be filled
      // wrongly.
      auto ones = [](auto& table) {
        double* v = reinterpret_cast<double*>(&table);
        std::fill(v, v + sizeof table / sizeof(double), 1.0);
      };
      ones(p.McCorrection);
      ones(p.McCorrectionY);
      ones(p.PtbCorrection);
      ones(p.PtbCorrectionY);
      ones(p.SpareUnityTable);
      break;
    }
    case 1: {
      auto& g = p.BaSO4AngularFactors;
      auto& gy = p.BaSO4AngularFactorY;
      for (int r = 0; r < 20; ++r) {
        const int i = MultiBaso4GridCells[r][0], j = MultiBaso4GridCells[r][1];
        gy[i][j] = p.BaSO4Value.xyz[r][1];
        for (int k = 0; k < kBands; ++k) g[i][j][k] = p.BaSO4Value.spectra[r][k];
      }
      FillScalarGrid(gy);
      FillSpectralGrid(g);
      // Copied before the loop, which overwrites cell [8][1] as well. The factors are relative to
      // that 45/0 cell: with 0.96 there, a cell of 0.80 becomes 0.96 / 0.80 = 1.2 and [8][1]
      // itself becomes 1.
      const double v = gy[8][1];
      for (auto& row : gy) {
        for (double& cell : row) cell = v / cell;
      }
      for (int k = 0; k < kBands; ++k) {
        const double vk = g[8][1][k];
        for (auto& row : g) {
          for (auto& cell : row) cell[k] = vk / cell[k];
        }
      }
      break;
    }
    case 2: {
      auto& h = p.McCorrection;
      auto& hy = p.McCorrectionY;
      for (int r = 0; r < 20; ++r) {
        const int i = MultiBaso4GridCells[r][0], j = MultiBaso4GridCells[r][1];
        // Reference over reading, times the angular factor of step 1: 0.95 / 1.00 * 1.02 = 0.969.
        // Only the 20 measured cells are set here; the fill below needs all of them.
        hy[i][j] = p.Std4046InPlane.xyz[r][1] / YOf(p.McMeasured[r]) * p.BaSO4AngularFactorY[i][j];
        for (int k = 0; k < kBands; ++k) {
          h[i][j][k] = p.Std4046InPlane.spectra[r][k] / p.McMeasured[r][k] * p.BaSO4AngularFactors[i][j][k];
        }
      }
      FillScalarGrid(hy);
      FillSpectralGrid(h);
      const double v = hy[8][1];
      for (auto& row : hy) {
        for (double& cell : row) cell /= v;
      }
      break;
    }
    case 3:
      for (int r = 0; r < 40; ++r) {
        // The certified value over the measured one for each of the 40 rows; step 4 multiplies by
        // this ratio, so new PTB sets take effect only after this step has run again.
        p.PtbTransferFactorY[r] = p.PtbValue.xyz[r][1] / p.PtbMeasure.xyz[r][1];
        for (int k = 0; k < kBands; ++k)
          p.PtbTransferFactors[r][k] = p.PtbValue.spectra[r][k] / p.PtbMeasure.spectra[r][k];
      }
      break;
    case 4:
      for (int r = 0; r < 40; ++r) {
        p.PtbCorrectionY[r] = p.Std4046Spatial.xyz[r][1] / YOf(p.PtbMeasured[r]) * p.PtbTransferFactorY[r];
        for (int k = 0; k < kBands; ++k) {
          p.PtbCorrection[r][k] = p.PtbMeasured[r][k] / p.Std4046Spatial.spectra[r][k] * p.PtbTransferFactors[r][k];
        }
      }
      break;
    default:
      break;
  }
}

// Status word 0 is 1 while the move runs and 2 when it is done, with `lamps` told after each
// change. The target angles and the progress count are set before the first command, so a display
// can show the goal during the move.
void MoveToSamplePosition(const GonioLamps& lamps) {
  auto& state = core::GonioMachineState;
  state.StatusWords[0] = 1;
  if (lamps) lamps();
  state.TargetAngles[0] = 0.0;
  state.TargetAngles[1] = 135.0;
  state.SampleNdFilter = state.ReferenceNdFilter = state.G1FilterOn = 0;
  core::SequenceProgress.fetch_add(1);
  ResetFilters();
  SendGonioCommand(ArmCommandTruncated(1, 135.0));
  SendGonioCommand(ArmCommandTruncated(2, 0.0));
  HomeTilt();
  HomeRotation();
  state.StatusWords[0] = 2;
  if (lamps) lamps();
}

void MoveToCalibrationPosition(const GonioLamps& lamps) {
  auto& state = core::GonioMachineState;
  state.StatusWords[1] = 1;
  if (lamps) lamps();
  static constexpr double kAngles[4][2] = {{45, 0}, {45, 45}, {180, 0}, {175, 0}};
  // The kind indexes the angle table, so a value outside 0..3 is drawn to the nearest end instead
  // of reading past it.
  const int kind = std::clamp(core::MeasureKind, 0, 3);
  state.TargetAngles[0] = kAngles[kind][0];
  state.TargetAngles[1] = kAngles[kind][1];
  // These zeros do not describe the filters chosen just below; they hold again at the end, when
  // MoveToSamplePosition resets the filters.
  state.SampleNdFilter = state.ReferenceNdFilter = state.G1FilterOn = 0;
  core::SequenceProgress.fetch_add(1);
  const bool attenuated = kind == core::kMeasureReflectanceSpecular || kind == core::kMeasureTransmissionAir;
  SendGonioCommand(attenuated ? "A4" : "A1");
  SendGonioCommand(attenuated ? "B4" : "B1");
  SendGonioCommand("G1N");
  if (kind != core::kMeasureTransmissionAir) SendGonioCommand("G1F");
  HomeTilt();
  HomeRotation();
  SendGonioCommand(ArmCommandTruncated(1, kAngles[kind][1]));
  SendGonioCommand(ArmCommandTruncated(2, kAngles[kind][0]));
  // Sent only once the filters, axes and arms have been brought to the calibration position for
  // this kind, as that position belongs to the command.
  SendGonioCommand("CAW");
  state.StatusWords[1] = 2;
  if (lamps) lamps();
  MoveToSamplePosition(lamps);
}

std::string OnSamplePosition(const GonioLamps& lamps) {
  if (OffLine()) return kOffLineText;
  if (!GpibBoardPresent()) return GonioRunRefusalText(GonioRunRefusal::kNoGoniometer);
  // Held in a local so that the ownership lasts until the move has finished.
  auto activity = GonioActivity::TryBegin(GonioActivityKind::kPositioning);
  if (!activity) return GonioActivity::kBusyText;
  MoveToSamplePosition(lamps);
  return {};
}

std::string OnCalibration(const GonioLamps& lamps) {
  if (OffLine()) return kOffLineText;
  if (!GpibBoardPresent()) return GonioRunRefusalText(GonioRunRefusal::kNoGoniometer);
  if (!core::RuduMachineParamsLoaded) return GonioRunRefusalText(GonioRunRefusal::kNoMachineParameters);
  auto activity = GonioActivity::TryBegin(GonioActivityKind::kCalibration);
  if (!activity) return GonioActivity::kBusyText;
  auto& state = core::GonioMachineState;
  auto& p = core::RuduMachineParams;
  MoveToCalibrationPosition(lamps);

  static double readings[40][2][kBands];  // user-interface thread only
  // The array is static and keeps the last run's values, so it is cleared before each run.
  std::memset(readings, 0, sizeof readings);
  const int kind = core::CalibrationKind;
  int geometries = 0;
  float ptb_angles[40] = {};
  if (kind != core::kCalibrationNormal) {
    // MoveToCalibrationPosition has left this word at 2, so it goes back to busy for the
    // measurements. The normal kind measures nothing and skips this.
    state.StatusWords[1] = 1;
    if (lamps) lamps();
  }
  bool measured = true;
  if (kind == core::kCalibrationScBaso4 || kind == core::kCalibrationScPtb) {
    geometries = 1;
    measured = MeasureCalibrationGeometry(45, 0, 0, 0, readings[0]);
  } else if (kind == core::kCalibrationMcBaso4) {
    geometries = 20;
    // The loop ends at the first geometry without a valid reading, so a failed standard does not
    // cost the remaining moves.
    for (int s = 0; s < 20 && measured; ++s) {
      measured = MeasureCalibrationGeometry(MultiBaso4Geometries[s][0], MultiBaso4Geometries[s][1], 0, 0, readings[s]);
    }
  } else if (kind == core::kCalibrationMcPtb) {
    geometries = 40;
    for (int s = 0; s < 40 && measured; ++s) {
      const float* g = core::CalibrationGeometryTable[s];
      ptb_angles[s] = static_cast<float>(core::AngleFromSpecular(g[0], g[1], g[2], g[3]));
      float rudu[4] = {};
      // The table row feeds AngleFromSpecular as it stands, but the arms and axes need the
      // converted angles.
      core::ConvertGonioAngles(0, g, rudu);
      measured = MeasureCalibrationGeometry(rudu[0], rudu[1], rudu[2], rudu[3], readings[s]);
    }
  }
  // Every exit after the measurements goes through here, so the status word never stays busy and
  // the arms return to the sample position. The text passes through unchanged; an empty one means
  // success.
  auto finish = [&](std::string error) {
    state.StatusWords[1] = 2;
    if (lamps) lamps();
    MoveToSamplePosition(lamps);
    return error;
  };
  if (!measured)
    return finish("Calibration failed: the standard gave no valid reading. The stored calibration is kept.");

  // The record as it was, put back when a coefficient comes out unsound.
  static core::RuduMachineParamRecord stored;
  // Taken before the new means enter McMeasured or PtbMeasured, so a restore brings back the
  // readings together with the coefficients.
  stored = p;
  double clb[40][kBands];
  switch (kind) {
    case core::kCalibrationNormal:
      ComputeGonioCalibration(0);
      break;
    case core::kCalibrationScBaso4:
      // Only row 0 is measured in this kind; the other 39 rows are written as 1.
      std::fill(&clb[0][0], &clb[0][0] + 40 * kBands, 1.0);
      MeanOf(readings[0], clb[0]);
      ComputeGonioCalibration(2);
      break;
    case core::kCalibrationMcBaso4:
      for (int s = 0; s < geometries; ++s) MeanOf(readings[s], p.McMeasured[s]);
      ComputeGonioCalibration(2);
      break;
    case core::kCalibrationScPtb:
    case core::kCalibrationMcPtb:
      // The single-angle kind replaces row 0 alone. Step 4 still recomputes all 40 rows, the other
      // 39 from the readings already stored.
      for (int s = 0; s < geometries; ++s) MeanOf(readings[s], p.PtbMeasured[s]);
      if (kind == core::kCalibrationMcPtb) {
        for (int s = 0; s < 40; ++s) p.PtbAspecularAngle[s] = ptb_angles[s];
      }
      ComputeGonioCalibration(4);
      break;
    default:
      return finish("Unknown calibration kind.");
  }
  // The normal kind needs no check, since step 0 has just set its tables to 1.
  const bool sound = kind == core::kCalibrationScBaso4 || kind == core::kCalibrationMcBaso4
                         ? AllFinitePositive(&p.McCorrection[0][0][0], 11 * 3 * kBands)
                         : kind == core::kCalibrationNormal || AllFinitePositive(&p.PtbCorrection[0][0], 40 * kBands);
  if (!sound) {
    p = stored;
    // The single-angle kind needs only its white reading; the multi-angle tables it
    // refreshes on the way stay as they were when the reference data cannot give them.
    if (kind != core::kCalibrationScBaso4) {
      return finish(
          "Calibration failed: the reference data give no valid coefficients. The stored calibration is kept.");
    }
  }
  if (kind == core::kCalibrationScBaso4) {
    std::memcpy(core::ClbBlock, clb, sizeof clb);
    // A result of 0 from the write marks the block as loaded; any other result marks it as not
    // loaded, although the memory copy is already the new one.
    core::ClbBlockLoaded = ReadWriteClbFile(1) == 0;
  } else {
    RUDU_Read_Write_MachineParam(1);
  }
  return finish({});
}

}  // namespace instruments::gonio
