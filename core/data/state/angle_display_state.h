#pragma once
// The working words of the angle-resolved appearance display (dialog 181). They keep their
// values from one opening to the next, except what the opening resets. User-interface thread.
// The view kind is core::BrdfDisplayMode (the 3D pop-up reads it).

#include <cstdint>

#include "core/data/spectra.h"

namespace core {

extern std::int32_t AngleAutoScale;   // 1 while "Auto" is on
extern std::int32_t AngleScaleMode;   // 0 "NT", 1 "Auto", 2 fixed by "Up"/"Down"
extern std::int32_t AngleScaleIndex;  // the step of the view's scale table
extern std::int32_t AxisRoles[4];     // Theta In, Theta Out, Phai In, Phai Out; role 3 varies in a cell
extern std::int32_t CurrentCell;
// The display's own five-angle spectra (15, 25, 45, 75, 110 degrees); nothing fills them yet.
extern AngleSpectra AngleViewSpectra;
extern std::int32_t BrdfSampleCode;  // the current trial's or output's identifier, handed to the CG export

}  // namespace core
