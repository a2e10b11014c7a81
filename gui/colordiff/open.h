#pragma once
// The colour-difference viewers other areas and the main windows open.

#include <functional>

namespace gui::colordiff {

// The viewer modally for the current work (or the measurement window's samples while
// ColorDiffExternalSamples is 1); the print layout goes back to the formula report when it
// closes.
int RunColourDifferenceViewer();
// The viewer modally on the current hits.
int RunMultiAngleViewer();
// The viewer modally on the sets of `source` (core::kTrendFrom*); the formula report is the
// print layout again when it closes.
int RunColourDifferenceTrend(int source);

// The colour-difference viewer as a main window's panel opens it: the report type is left as it was.
int RunColourDifference();

// The viewer as a main window's "Color Difference" button opens it: nothing at all until the
// measurement conditions are started; then `before` (the window marks and redraws itself),
// the viewer modally, the formula report as the print layout again, and `after`. True when
// the viewer ran.
bool OpenFromMainWindow(const std::function<void()>& before, const std::function<void()>& after);

}  // namespace gui::colordiff
