#pragma once
// Append corrections of the current trial by the job's append mode, the ways a batch may
// grow: 0 "Append with Limit", 1 "Append without Limit", 2 "Up to Limit", 3 "Up to Limit
// with Dump", 4 "Scale Up". Each member works on the current work's trial CurrentTrial
// (1 or more) against the previous trial (or trial 0 for a laboratory refinishing
// append), computes the final weight of each layer, and by the mode the additions, the
// weight of other paint materials and, in some modes, the percents of the trial itself.
//
// Members by formula form: one layer (coat types 0 to 3), three-coat, candy, and slot
// formulas by their layer bytes (a slot formula without a top-layer slot is one layer).
// Each returns 0, or -1 when there is no current trial to correct or the add-only
// conversion of modes 1 and 3 refuses (a component or the base would have to be taken
// out); the trial then keeps its weight before adding as final weight and gets no
// additions.

namespace engine {

inline constexpr int kAppendWithLimit = 0;
inline constexpr int kAppendWithoutLimit = 1;
inline constexpr int kUpToLimit = 2;
inline constexpr int kUpToLimitWithDump = 3;
inline constexpr int kScaleUp = 4;

int ComputeAppendCorrection();
int ComputeAppendCorrectionThreeCoat();
int ComputeAppendCorrectionCandy();
int ComputeAppendCorrectionSlots();

}  // namespace engine
