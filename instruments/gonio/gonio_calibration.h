#pragma once
// The goniometer's fixed positions, its calibration run and the calibration coefficient
// tables computed from the reference sets and readings of the machine parameters.

#include <functional>
#include <string>

namespace instruments::gonio {

// The 20 in-plane calibration geometries (illuminant arm, receiver arm; degrees) and the
// in-plane grid cell [row][column] of each.
extern const double MultiBaso4Geometries[20][2];
extern const int MultiBaso4GridCells[20][2];

// Step 0 reset, 1 BaSO4 angular factors, 2 multi-angle BaSO4 correction, 3 PTB transfer
// factors, 4 PTB correction; other steps change nothing.
void ComputeGonioCalibration(int step);

// The fixed positions. Each needs the goniometer: the caller owns it (GonioActivity).
// `lamps` is told after every change of a status word, so that the page shows busy and done
// while its handler holds the user interface.
using GonioLamps = std::function<void()>;
void MoveToSamplePosition(const GonioLamps& lamps = {});
void MoveToCalibrationPosition(const GonioLamps& lamps = {});

// Why a calibration or positioning did not run or did not store anything; empty on success.
// Handlers own the goniometer for their whole run; a second activity is refused.
std::string OnSamplePosition(const GonioLamps& lamps = {});
// Measures the standards of CalibrationKind into locals; only finite, positive readings
// and coefficients are stored and written, the CLB file only for the single-angle BaSO4
// kind. The stored calibration is untouched by a calibration that fails.
std::string OnCalibration(const GonioLamps& lamps = {});

}  // namespace instruments::gonio
