#pragma once
// The working words of the bidirectional appearance display (dialog 182). They keep their
// values from one opening to the next; the opening resets all but the calibration view and
// the scale choice. User-interface thread. The view kind (0 L*a*b* Graph .. 5 Total Image) is
// core::BrdfImageDisplayMode, which the 3D pop-up reads.

#include <cstdint>

namespace core {

extern std::int32_t Sim6CalibrationView;  // 1: the calibration coefficients are shown
extern std::int32_t Sim6DataMode;         // 0 BRDF, 1 5Angle, 2 InPlane
extern std::int32_t Sim6SelectorIndex;    // a colour quantity (0 L* .. 7 Z) or a band
extern std::int32_t Sim6IlluminantAngle;  // degrees, 0 .. 90
extern std::int32_t Sim6ScaleMode;        // 0 NT, 1 automatic, 2 manual
extern std::int32_t Sim6AutoScale;        // 1 while "Auto" is on
extern std::int32_t Sim6ScaleIndex;
extern std::int32_t Sim6AxisRoles[4];  // theta in, phai in, theta out, phai out
extern std::int32_t Sim6CurrentCell;
extern std::int32_t Sim6GeometryCount;  // measured geometries, at most 100
extern std::int32_t Sim6BandCount;      // bands of the measuring range, 2 .. 35

inline constexpr int kSim6ScaleSteps = 20;
inline constexpr double Sim6ScaleSteps[kSim6ScaleSteps] = {0,  1,  2.5, 5,   7.5, 10,  15,  20,   25,   40,
                                                           50, 75, 100, 125, 150, 200, 500, 1000, 2000, 5000};

}  // namespace core
