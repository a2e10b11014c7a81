#pragma once
// What the result graphs show: the per-geometry show flags that the main window's panels and
// the enlarged graph window share, and the enlarged graph window's page and scale state,
// which lives on from one opening to the next. Set and read on the user-interface thread.

#include <cstdint>

namespace core {

// Per geometry non-zero = drawn in the result graphs; every geometry below GeometryCount is
// set to 1 when a work is selected.
extern std::int32_t AngleToggles[10];

// The enlarged graph window's page: 0 spectral reflectance with image profiles, 1 history
// trend, 2 colour difference (two pages), 3 status panel with images; set by the opener.
extern std::int32_t ExGraphKind;
extern std::int32_t ExGraphTexturePage;  // page of kind 2: 0 colour, 1 texture differences
extern std::int32_t ExGraphAutoScale;    // 1: the scale step comes from the data alone
extern std::int32_t ExGraphZoomStep;     // added to the automatic step when not automatic
extern std::int32_t ExGraphFirstAngle;   // the geometry of the first angle row
extern std::int32_t ExGraphImageLoaded[9];

// The eight-language edition's difference plots: 0 the a*b* plane with a L* bar, 1 the
// sparkle plane (Sa, Si) with a Sg bar; its main window sets it to 0 when it starts.
extern std::int32_t DifferencePlotMode;

// Per history step of the current work: 1 when its trial was measured by the main window's
// trial measurement (cleared with the history), and the candidate it was made from (-1 none).
extern std::int16_t HistoryStepMeasured[10];
extern std::int32_t HistorySourceCandidate[10];

}  // namespace core
