#pragma once
// The pieces both graph simulation dialogs draw and ask alike: the formula panel's lines, the
// image panel (band bars or the sparkle chart) and the colorant pick of one entry.

#include <optional>
#include <string>
#include <vector>

#include "core/data/spectra.h"
#include "core/data/state/graph_simulation_state.h"
#include "core/data/texture_values.h"
#include "gui/graphs/simulation_painters.h"
#include "platform/ui/window.h"

namespace gui::simulation {

// The coat-wise graph simulation's formula panel: a line a row with the colorant and the
// amount it had at opening (`entry_of_row`: the grouped entry each row shows), the class sums
// and total of the selected layer (a class the layer does not hold dashed), and the layer's
// film thickness. The slot form (108, 109) lists the slots with a rule where the layer
// changes. Other coat types list nothing.
graphs::FormulaPanelLines CoatWiseFormulaLines(const core::GraphSimulationState& s, int coat_type,
                                               const int (&entry_of_row)[15], const int (&layer_of_entry)[15]);
// The lines and each filled row's colour strip.
void PaintCoatWiseFormulaPanel(platform::gfx::Canvas& dc, platform::gfx::Size client,
                               const core::GraphSimulationState& s, int coat_type, const int (&entry_of_row)[15],
                               const int (&layer_of_entry)[15]);

// The colorant picker on class `cls` (the master list, or the ten-row picker with swatches),
// told the entry's `current` colorant where one is given: the picked colorant, -1 for one
// without a name, nothing when the picker was left without a choice.
std::optional<int> PickColorantOfClass(int cls, std::optional<int> current, bool ten_rows = false);

// The appearance simulation's formula panel: the 15 entries' names right-aligned in their
// class colours (the slot form with a rule where the layer changes), the captions of the
// total rows whose values stand in the edits beside them, and each filled entry's colour
// strip over five measuring angles.
graphs::FormulaPanelLines AppearanceFormulaLines(const core::GraphSimState& s, bool slot_form);
void PaintAppearanceFormulaPanel(platform::gfx::Canvas& dc, platform::gfx::Size client, const core::GraphSimState& s,
                                 bool slot_form);

// The coat-wise graph simulation's sparkle chart: sparkle area across and intensity up (0 to
// 50) over a green field, the graininess strip beside it (0 to 20), and the target's and the
// trial's circles at 15, 45 and 75 degrees joined by lines; the 75-degree values and G only
// where the instrument measures them, else at 0. Cleared black first when `clear`.
void PaintTextureChart(platform::gfx::Canvas& dc, platform::gfx::Size client, const core::TextureValues& target,
                       const core::TextureValues& trial, bool with_75_degrees, bool clear);

// The flake patch: the target's (left) and the trial's (right) flake pictures, each 500 bands
// over y 100..700 of a 300 x 800 plane whose origin lies at (0.1 W, H), y upwards; a full
// repaint first clears the frame and lays the backing's geometry-2 colour under both.
void PaintFlakePair(platform::ui::Window frame, const core::AngleSpectra& target, const core::AngleSpectra& trial,
                    const core::AngleSpectra& backing, bool full_repaint);

// "Shader": the work's target and the simulated sample to the shader viewer.
void ShowInShaderViewer(const core::AngleSpectra& sample, const core::TextureValues& texture, float gloss);
// "to CG" / "BRDF": the prediction, its image bands (the gloss in front) and texture as a CG
// material of the current work.
void ExportToCg(const core::AngleSpectra& spectra, const core::GraphImageBands& bands, float gloss,
                const core::TextureValues& texture);

}  // namespace gui::simulation
