#pragma once
// The goniospectrophotometer's shared state: its configuration words, the home offsets and
// step angles of the tilt and rotation stages, its last known state, the angle tables that
// turn the geometry definition into goniometer targets, its machine-parameter record and
// white-calibration block (images of their files), and the progress words of a run.
//
// Written on the user-interface thread, except what a measurement or simulation run writes
// while it runs (target angles, filters, stage positions, encoder and level readings, the
// progress words, the selected geometry): one activity at a time drives the goniometer.

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace core {

inline constexpr int kGonioAngleRows = 5000;
inline constexpr int kGonioReadingBands = 35;  // band i at 390 + 10 i nm

// `OptionUnit` values.
inline constexpr int kOptionNone = 0, kOptionTilt = 1, kOptionTiltRotate = 2;
// `MeasureKind` values.
inline constexpr int kMeasureReflectanceNormal = 0, kMeasureReflectanceSpecular = 1, kMeasureTransmissionAir = 2,
                     kMeasureTransmissionDiffuse = 3;
// `CalibrationKind` values: "NORMAL", "SC-BaSO4", "MC-BaSO4", "SC-PTB44162", "MC-PTB44162".
inline constexpr int kCalibrationNormal = 0, kCalibrationScBaso4 = 1, kCalibrationMcBaso4 = 2, kCalibrationScPtb = 3,
                     kCalibrationMcPtb = 4;

struct GonioMachineStateRecord {
  int EncoderMonitorState = 0;  // 0 idle, 1 running, 2 stop requested, 999 finished
  int ShutterOpen = 0;
  int SampleNdFilter = 0;     // 0..4: "A1".."A5"
  int ReferenceNdFilter = 0;  // 0..4: "B1".."B5"
  int G1FilterOn = 0;
  double TargetAngles[4] = {};                 // illuminant arm, receiver arm, tilt, rotation (degrees)
  double EncoderAngles[3] = {};                // illuminant, receive, illuminant + receive (degrees)
  int StatusWords[7] = {};                     // 0 nothing, 1 busy, 2 done
  int LevelTable[kGonioReadingBands][3] = {};  // dark, reference, sample counts
  int OptionUnit = 0;                          // working copy of the setting
  double TiltRotatePosition[2] = {};           // last commanded tilt and rotation (degrees)
};
extern GonioMachineStateRecord GonioMachineState;

// Working copies of the settings words (`GonioOptionSetting`, `MeasureKindSetting`).
extern int MeasureKind;
extern int ApertureSize;     // 0 small, 1 large; not saved
extern int CalibrationKind;  // chosen on the measurement page

// Motor steps moved after a home command: tilt of the tilt & rotate unit, rotation, tilt of
// the tilt unit. 31, 1 and 25 at start; element 2 also follows the machine parameters.
extern std::int32_t AxisHomeOffsets[3];

// Degrees per motor step: tilt of the tilt & rotate unit, its rotation, the tilt unit's tilt.
extern double AxisStepAngles[3];
// Per `GonioModelSetting` 0 and 1 (model 2 is off-line and keeps the current values).
extern const double AxisStepAngleTable[2][3];
inline constexpr int kGonioModelOffLine = 2;

// The geometry definition in both coordinate systems and the goniometer's targets.
extern float NormAngleTable[kGonioAngleRows][4];
extern float RuduAngleTable[kGonioAngleRows][4];
extern float MachineTargetTable[kGonioAngleRows][4];
extern std::int32_t GeometryErrorFlags[kGonioAngleRows];
extern std::atomic<int> SelectedGeometry;
extern std::atomic<int> ActiveGeometry;

// Progress of a measurement or simulation run.
inline constexpr int kSequenceEnded = 99999;
extern std::atomic<int> MeasureRunState;   // 0 idle, 1 started, 2 stop requested
extern std::atomic<int> SequenceProgress;  // ticks; kSequenceEnded is a run's last write
extern std::atomic<int> SequencePoint;     // -2 while homing, else the geometry

// A calibration reference set: N spectrum rows, then N L*a*b* rows, then N XYZ rows.
template <int N>
struct CalibrationReferenceSet {
  double spectra[N][kGonioReadingBands];
  double lab[N][3];
  double xyz[N][3];
};
using InPlaneSpectralGrid = double[11][3][kGonioReadingBands];
using InPlaneScalarGrid = double[11][3];

// The machine-parameter file image (RUDU_MachineParam.dat), little-endian, no padding.
struct RuduMachineParamRecord {
  double UnitPulse[3];
  std::int32_t UnitOffset[3];
  std::uint8_t Reserved36[900];
  double SampleNdFactor[4];
  double ReferenceNdFactor[4];
  double G1Factor;
  CalibrationReferenceSet<36> BaSO4Value;
  CalibrationReferenceSet<36> BaSO4Measure;
  CalibrationReferenceSet<36> Std4046InPlane;
  InPlaneSpectralGrid BaSO4AngularFactors;
  InPlaneScalarGrid BaSO4AngularFactorY;
  InPlaneSpectralGrid McCorrection;
  InPlaneScalarGrid McCorrectionY;
  double McMeasured[36][kGonioReadingBands];
  std::int32_t TiltHomeInterval;
  std::int32_t RotateHomeInterval;
  std::int32_t HoldingTime;
  float TiltCompensation[15];
  std::int32_t RotationMode;  // 0 shortest way, 1 one way
  std::uint8_t Reserved65596[4];
  CalibrationReferenceSet<40> PtbValue;
  CalibrationReferenceSet<40> PtbMeasure;
  CalibrationReferenceSet<40> Std4046Spatial;
  double PtbTransferFactors[40][kGonioReadingBands];
  double PtbTransferFactorY[40];
  double PtbCorrection[40][kGonioReadingBands];
  double PtbCorrectionY[40];
  double SpareUnityTable[40][kGonioReadingBands];
  double PtbAspecularAngle[40];
  std::uint8_t Reserved139520[640];
  double PtbMeasured[40][kGonioReadingBands];
  float GonioAngleLimits[3];
  std::uint8_t Reserved151372[4];
};
inline constexpr std::size_t kMachineParamFileSize = 151376;
static_assert(sizeof(RuduMachineParamRecord) == kMachineParamFileSize);
static_assert(offsetof(RuduMachineParamRecord, SampleNdFactor) == 936);
static_assert(offsetof(RuduMachineParamRecord, BaSO4Value) == 1008);
static_assert(offsetof(RuduMachineParamRecord, BaSO4AngularFactors) == 36432);
static_assert(offsetof(RuduMachineParamRecord, McCorrection) == 45936);
static_assert(offsetof(RuduMachineParamRecord, McMeasured) == 55440);
static_assert(offsetof(RuduMachineParamRecord, TiltHomeInterval) == 65520);
static_assert(offsetof(RuduMachineParamRecord, TiltCompensation) == 65532);
static_assert(offsetof(RuduMachineParamRecord, RotationMode) == 65592);
static_assert(offsetof(RuduMachineParamRecord, PtbValue) == 65600);
static_assert(offsetof(RuduMachineParamRecord, Std4046Spatial) == 91840);
static_assert(offsetof(RuduMachineParamRecord, PtbTransferFactors) == 104960);
static_assert(offsetof(RuduMachineParamRecord, PtbCorrection) == 116480);
static_assert(offsetof(RuduMachineParamRecord, SpareUnityTable) == 128000);
static_assert(offsetof(RuduMachineParamRecord, PtbAspecularAngle) == 139200);
static_assert(offsetof(RuduMachineParamRecord, PtbMeasured) == 140160);
static_assert(offsetof(RuduMachineParamRecord, GonioAngleLimits) == 151360);

extern RuduMachineParamRecord RuduMachineParams;
// True once the machine parameters were read whole; a run refuses to measure without them.
extern bool RuduMachineParamsLoaded;

// The white reading of the single-angle BaSO4 calibration (Calib.dat): row 0 at illuminant
// 45 and above, row 1 at -45 and below.
inline constexpr std::size_t kClbFileSize = 11200;
extern double ClbBlock[40][kGonioReadingBands];
extern bool ClbBlockLoaded;

}  // namespace core
