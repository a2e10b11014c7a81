/*
 * Defines the goniometer's shared state with its start values. Tables and file images without an
 * initialiser begin as zeros, so the two loaded flags, not the contents, tell whether real data is
 * present.
 */
#include "core/data/state/gonio_state.h"

namespace core {

GonioMachineStateRecord GonioMachineState;
int MeasureKind = 0;
int ApertureSize = 0;
int CalibrationKind = 0;
std::int32_t AxisHomeOffsets[3] = {31, 1, 25};
// Equal to row 0 of the table below; 100 steps of the first axis turn it 4.8 degrees.
double AxisStepAngles[3] = {0.048, 0.024, 0.036};
const double AxisStepAngleTable[2][3] = {{0.048, 0.024, 0.036}, {0.048, 0.024, 0.036}};
float NormAngleTable[kGonioAngleRows][4];
float RuduAngleTable[kGonioAngleRows][4];
float MachineTargetTable[kGonioAngleRows][4];
std::int32_t GeometryErrorFlags[kGonioAngleRows];
// Each atomic is consistent only by itself; reading several gives no common snapshot of a run.
std::atomic<int> SelectedGeometry{0};
std::atomic<int> ActiveGeometry{0};
std::atomic<int> MeasureRunState{0};
std::atomic<int> SequenceProgress{0};
std::atomic<int> SequencePoint{0};
RuduMachineParamRecord RuduMachineParams;
bool RuduMachineParamsLoaded = false;
double ClbBlock[40][kGonioReadingBands];
bool ClbBlockLoaded = false;

}  // namespace core
