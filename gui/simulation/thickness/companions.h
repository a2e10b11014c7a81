#pragma once
// The tools the simulation dialogs hand their edited formula or prediction to: the base-data
// palette, the correction risk, the shader viewer, the CG output, and the substrate
// measurement. Each fills the tool's fixed argument block right before it opens the tool;
// only the substrate measurement reads a result back.

#include <optional>

#include "core/data/spectra.h"
#include "core/data/state/simulation_state.h"
#include "platform/ui/controls.h"

namespace gui::simulation::thickness {

void OpenBaseDataPalette();
// The edited grouped formula into the risk formula, then the risk dialog.
void OpenCorrectionRisk(const core::ManualSimulationState& s);
// The edited formula over the simulation's measured substrate (the work's when none is
// measured) against the current work and trial, to the accuracy check.
void OpenAccuracyCheck(const core::ManualSimulationState& s);
// The target and the prediction over the chosen background (the measured one for
// White/Black, which has no single prediction) to the outside shader viewer.
void LaunchSimulationShader(const core::ManualSimulationState& s);
// The prediction over the measured substrate, its image bands with the flop-control value
// first, and its texture to the CG output.
void ExportSimulationToCg(const core::ManualSimulationState& s);
// The measurement window started from `spectra` as a substrate; on OK the measured curves
// replace them and the answer is true.
bool MeasureSubstrate(core::AngleSpectra& spectra);

// The simulation dialogs' tool buttons by their common ids (the colorant buttons 1714-1728
// and the tools not built yet say so).
inline constexpr int kToolCg = 1598, kToolShader = 1600, kToolAccuracy = 1749, kToolPalette = 1750, kToolDetail = 1751,
                     kToolRisk = 1752;
void RunTool(int id, const core::ManualSimulationState& s);

// The position a horizontal or vertical bar's scroll code asks for, within its own range;
// none for a code that moves nothing.
std::optional<int> ScrollTargetOf(int code, int pos, platform::ui::ScrollBar bar);

}  // namespace gui::simulation::thickness
