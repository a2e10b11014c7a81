#pragma once
// The painters of the two compact simulation dialogs, one routine each with a parameter
// record for what the tablet dialog and the weighing edition draw differently. They read
// the working formula and draw; they keep nothing between calls.

#include <string>

#include "core/data/spectra.h"
#include "core/data/state/compact_simulation_tables.h"
#include "core/data/texture_values.h"
#include "platform/gfx/canvas.h"

namespace gui::simulation {

// --- The three-panel angle difference graph (geometries 1, 3 and 5).
struct AngleGraphTexts {
  std::string scale = "SCALE:%4.1f";
  std::string plot = "⊿a*,⊿b*";
  std::string lightness = "⊿L*";
  std::string flop = "⊿F.I.";
  std::string names[3] = {"FLASH", "FACE ", "FLOP "};
};
struct AngleGraphInput {
  const core::AngleSpectra* target = nullptr;
  const core::AngleSpectra* trial = nullptr;
  int geometries = 0;
  int x_range = 950;       // 1050 in the edition
  float y_origin = 0.31f;  // of the first panel; 0.323 in the edition
  AngleGraphTexts texts;
  std::string warning;  // drawn on the first panel after its ΔE* when not empty
};
// The largest difference over the panel geometries (|ΔL*|, |Δa*|, |Δb*|, |ΔFI|) and its scale.
struct AngleGraphScale {
  double largest = 0.0;
  double scale = 200.0;
};
AngleGraphScale AngleDifferenceScale(const AngleGraphInput& in);
void PaintAngleDifferenceGraph(platform::gfx::Canvas& dc, platform::gfx::Size client, const AngleGraphInput& in);

// The texts of the tablet dialog and of the edition, by language and edition.
AngleGraphTexts TabletAngleTexts(int language, int edition);
AngleGraphTexts EditionAngleTexts(int language);

// --- The tablet dialog's sparkle graph (15 and 45 degrees).
struct SparkleGraphInput {
  core::TextureValues target{};
  core::TextureValues compared{};
  int language = 0;
  int edition = 17;
};
double SparkleDifferenceScale(const SparkleGraphInput& in);  // 1 when every difference is 0
void PaintSparkleDifferenceGraph(platform::gfx::Canvas& dc, platform::gfx::Size client, const SparkleGraphInput& in);

// The weighing edition's sparkle graph in its image area: both angles in one plot against the
// formula's texture prediction, scaled by EditionSparkleScale.
void PaintEditionSparkleGraph(platform::gfx::Canvas& dc, platform::gfx::Size client, const core::TextureValues& target,
                              const core::TextureValues& predicted);

// --- Formula list, value panel and mode panels.
struct FormulaListLayout {
  float pitch = 32.9f;
  int text_offset = 15;
  int strip_top = 12;
  int strip_right = 27;
  bool edition = false;  // the weighing edition: names by its rule and the amount-mode line
};
inline constexpr FormulaListLayout kTabletFormulaList{32.9f, 15, 12, 27, false};
inline constexpr FormulaListLayout kEditionFormulaList{30.8f, 5, 5, 30, true};
// The name as the list shows it for `edition`: whole, from its fourth character, or blank.
std::string ListedName(const char* name, int edition, bool weighing_dialog);
void PaintFormulaList(platform::gfx::Canvas& dc, platform::gfx::Size client, const FormulaListLayout& layout,
                      const core::CompactSimulationTables& t, int coat_type);
// Full scale of the value panel: the work's batch total of the coat's first layer, 100 for none.
double ValuePanelScale(int coat_type, double batch_total, double base_batch_total);
void PaintAmountBars(platform::gfx::Canvas& dc, platform::gfx::Size client, const core::CompactSimulationTables& t,
                     double full_scale, int decimals);
void PaintModeTitle(platform::gfx::Canvas& dc, platform::gfx::Size client, int mode);
// The weighing edition's face where its title picture is not installed: a plain ground with
// the painted buttons at their click areas (those that act for the edition and instrument).
void PaintEditionFace(platform::gfx::Canvas& dc, platform::gfx::Size client, bool mode_button, bool shader_button);
void PaintEditionTitle(platform::gfx::Canvas& dc, platform::gfx::Size client, int mode, int language);
// The panel's words without their padding ("SIMULATE", "FORM EDIT"); empty where it shows none.
std::string EditionTitleText(int mode, int language);

// --- The correction progress panel, from the progress block and the last evaluation.
struct ProgressPanelInput {
  int coat_type = 0;
  int trial = -1;
  bool clear = true;
  int language = 0;
  int font_script = 0;
  const core::AngleSpectra* target = nullptr;
  int geometries = 0;
  int bands = 31;
};
// The end of a stage bar: 120 + done x 130 / total, 250 for a total of 0.
int ProgressBarEnd(int done, int total);
void PaintCorrectionProgress(platform::gfx::Canvas& dc, platform::gfx::Size client, const ProgressPanelInput& in);

}  // namespace gui::simulation
