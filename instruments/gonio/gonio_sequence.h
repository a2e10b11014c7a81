#pragma once
// The goniometric measurement run and the simulation run: geometry by geometry the arms and
// stages are moved, 35 bands measured, the ND filters ranged while the detector is over its
// range, the calibration of the chosen kind applied and spectrum and colour values stored in
// the current side. A run is one worker thread that owns the goniometer (GonioActivity) from
// its start to its last write, SequenceProgress = kSequenceEnded.

#include <string>

namespace instruments::gonio {

inline constexpr double kWhiteReference[35] = {0.9191, 0.9258, 0.9288, 0.9301, 0.9316, 0.9319, 0.9332, 0.935,  0.9362,
                                               0.9364, 0.9366, 0.9367, 0.9374, 0.9375, 0.9368, 0.937,  0.9363, 0.9366,
                                               0.9372, 0.9366, 0.9368, 0.936,  0.9367, 0.9361, 0.9379, 0.9362, 0.9354,
                                               0.936,  0.9358, 0.9371, 0.9361, 0.9379, 0.9385, 0.9378, 0.9369};
inline constexpr double kGlassRefractiveIndex[35] = {
    1.530340, 1.529439, 1.528538, 1.527637, 1.526736, 1.525835, 1.524940, 1.524060, 1.523208,
    1.522395, 1.521631, 1.520922, 1.520265, 1.519655, 1.519089, 1.518561, 1.518068, 1.517603,
    1.517151, 1.516699, 1.516235, 1.515750, 1.515247, 1.514733, 1.514210, 1.513684, 1.513159,
    1.512633, 1.512107, 1.511581, 1.511056, 1.510530, 1.510004, 1.509478, 1.508952};
inline constexpr double kDiffuseReference[35] = {0.3094, 0.3175, 0.3215, 0.324,  0.328,  0.3313, 0.334,  0.3382, 0.3416,
                                                 0.3449, 0.3481, 0.3513, 0.3543, 0.3571, 0.3599, 0.3628, 0.3657, 0.3679,
                                                 0.3702, 0.3721, 0.3742, 0.3763, 0.3783, 0.3803, 0.3824, 0.3843, 0.3863,
                                                 0.3885, 0.3906, 0.3928, 0.395,  0.3971, 0.3991, 0.4011, 0.4033};
// Row 0 the sample filters at positions 1..5, row 1 the reference filters, row 2 element 1 G1.
inline constexpr double kNdFilterFactors[3][6] = {{1.0, 0.323704, 0.099602, 0.033844, 0.009437, 0.0},
                                                  {1.0, 0.320901, 0.099393, 0.033148, 0.010056, 0.0},
                                                  {1.0, 0.00922, 1.0, 0.0, 1.0, 0.0}};
inline constexpr int kOverRangeCount = 62000;

// Why a run did not start.
enum class GonioRunRefusal { kNone, kBusy, kNoGoniometer, kNoMachineParameters, kNoCalibration, kOffLine };
std::string GonioRunRefusalText(GonioRunRefusal refusal);

// Starts the measurement run (simulate false) or the simulation run on a worker thread;
// kNone when it started. The PTB tables are prepared first for the PTB calibration kinds.
GonioRunRefusal StartGonioRun(bool simulate);
// Waits for the worker to return (after SequenceProgress reached kSequenceEnded).
void JoinGonioRun();
// Empty, or why the last run stopped early (the goniometer stopped answering).
std::string LastGonioRunError();

// The run bodies, for a caller that already owns the goniometer.
void GonioMeasureSequence();
void GonioSimulateSequence();

// The tilt to steer for so that the stage reaches `target` from `current` (degrees).
double CompensateTiltTarget(double current, double target);
// The rotation to move from `current` to `target` (degrees) under RotationMode 0 or 1.
double RotationStep(double target, double current, int rotation_mode);
// The mean Fresnel reflectance of glass of index n at `incidence` degrees.
double FresnelFactor(double n, double incidence);

// Corrections of a reading by the calibration kind (in place, 35 bands).
void ApplyBaso4Correction(const double target[4], double spectrum[35], int mode);
void ApplyPtbCorrection(const double geometry[4], double spectrum[35]);
// Builds the stored goniometric tables from the PTB factors of the calibration kind (3 or
// 4). False when the factors are missing or not positive.
bool PreparePtbTables();

}  // namespace instruments::gonio
