#pragma once
// The tools the simulation dialogs hand their edited formula or prediction to: the base-data
// palette, the correction risk, the shader viewer, the CG output, and the substrate
// measurement. Each fills the tool's fixed argument block right before it opens the tool;
// only the substrate measurement reads a result back.

#include <optional>

#include "core/data/spectra.h"
#include "core/data/state/simulation_state.h"
#include "gui/simulation/core/manual_simulation_core.h"
#include "platform/ui/controls.h"

namespace gui::simulation {

void OpenBaseDataPalette();
// The edited grouped formula into the risk formula, then the risk dialog.
void OpenCorrectionRisk(const core::ManualSimulationState& s);
// The edited formula over the simulation's substrate against the current work and trial, to
// the accuracy check.
void OpenAccuracyCheck(const core::ManualSimulationState& s);
// The accuracy check's input from the work, its trial and the working formula: a work slot
// formula hands over its edited slots, not the trial's stored ones.
void FillAccuracyFromSimulation(const core::ManualSimulationState& s);
// The target and the prediction over the chosen background (the measured one for
// White/Black, which has no single prediction) to the outside shader viewer.
void LaunchSimulationShader(const core::ManualSimulationState& s);
// The prediction over the measured substrate, its image bands with the flop-control value
// first, and its texture (or `texture` when given) to the CG output.
void ExportSimulationToCg(const core::ManualSimulationState& s, const core::TextureValues* texture = nullptr);
// The measurement window started from `spectra` as a substrate; on OK the measured curves
// replace them and the answer is true.
bool MeasureSubstrate(core::AngleSpectra& spectra);

// How the dialogs' colorant buttons ask for a slot formula's colorant; a grouped slot always
// opens the picker of its own category.
enum class SlotPicker : std::uint8_t {
  kAllMaterials,  // the category picker over every material, which answers the category
  kClassFirst,    // the slot's class (an empty slot asks for one first), then that category
  kEveryKind,     // the master picker over every kind of colorant
};
// A row's colorant button: asks the picker and puts its answer into the row's slot. Answers
// the repaint list, 0 when the row picks nothing or the picker was left without a pick.
unsigned PickRowColorant(ManualSimulationCore& core, int row, SlotPicker picker);

// The simulation dialogs' tool buttons by their common ids.
inline constexpr int kToolCg = 1598, kToolShader = 1600, kToolAccuracy = 1749, kToolPalette = 1750, kToolDetail = 1751,
                     kToolRisk = 1752;
void RunTool(int id, const core::ManualSimulationState& s);

// The position a view bar's scroll code asks for, before the bar's own limit; none for a code
// that moves nothing. The geometry bar (`image_bar` false) steps one row a line and two a
// page, because the panel shows every second geometry; the image-angle bar steps one angle
// for either and has no ends to jump to.
std::optional<int> ViewBarTarget(bool image_bar, int code, int pos, int current, int last);
std::optional<int> ViewBarTargetOf(bool image_bar, int code, int pos, platform::ui::ScrollBar bar);
// The same for an amount bar of the forks: pages of 10 positions, the right end at `end`.
std::optional<int> AmountBarTarget(int code, int pos, platform::ui::ScrollBar bar, int end);

// The two view bars at opening, both at 0: the first shown geometry over the geometry count
// (page 5), the image angle over the angles the measuring type records (page 1).
void InitViewBars(platform::ui::ScrollBar angle, platform::ui::ScrollBar image);

}  // namespace gui::simulation
