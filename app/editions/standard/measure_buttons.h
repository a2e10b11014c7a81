#pragma once
// The standard main window's measurement buttons: the target (1013), the shown trial (1015)
// and the substrate (1016) are measured in the measurement window and taken back into the
// current work, which is stored and redrawn. User-interface thread only.

namespace app {

class StandardWindowAccess;

// "Target": the measured target; the history steps' differences are recomputed under D65 and
// the 10-degree observer up to the first empty step.
void MeasureTargetFromMainWindow(StandardWindowAccess& window);
// "Trial": the shown trial, or the shown candidate as trial 0, measured; its differences under
// the current illuminant and observer.
void MeasureTrialFromMainWindow(StandardWindowAccess& window);
// "Substrate": the work's substrate spectra and name.
void MeasureSubstrateFromMainWindow(StandardWindowAccess& window);

}  // namespace app
