#pragma once
// What the cost simulation adds to the manual simulation's core, without its window: the
// click areas of its picture face, the difference view switch, the face by language, the
// cost of the listed formula and its currency, and its prediction gates.

#include <array>
#include <optional>
#include <string>

#include "core/data/state/simulation_state.h"
#include "gui/simulation/core/manual_simulation_core.h"
#include "gui/simulation/formula_lines.h"

namespace gui::simulation::thickness {

// The face's click areas in client pixels, bounds included; the first that holds the point
// wins. Areas 1-15 the colorant buttons, 16 RESET, 17 OK, 18 Return, 19 the difference view.
struct ClickArea {
  int left, top, right, bottom;
};
inline constexpr int kColorantAreas = 15, kResetArea = 16, kOkArea = 17, kReturnArea = 18, kViewArea = 19;
inline constexpr ClickArea kClickAreas[19] = {
    {1216, 33, 1232, 52},   {1216, 56, 1232, 75},   {1216, 79, 1232, 98},   {1216, 103, 1232, 122},
    {1216, 126, 1232, 145}, {1216, 149, 1232, 168}, {1216, 172, 1232, 191}, {1216, 196, 1232, 215},
    {1216, 219, 1232, 238}, {1216, 242, 1232, 261}, {1216, 265, 1232, 284}, {1216, 288, 1232, 307},
    {1216, 312, 1232, 331}, {1216, 335, 1232, 354}, {1216, 358, 1232, 377}, {857, 630, 967, 692},
    {985, 630, 1096, 692},  {1116, 630, 1226, 692}, {404, 48, 604, 689},
};
// The area (1-19) that holds the point, 0 for none.
int HitArea(int x, int y);

// The difference view after a click on area 19: three views (image, colour plane, texture)
// on instruments 41 and 42 outside a solid, else two.
int NextDifferenceView(int view, int coat_type, int instrument);

// The face picture of a language (the English one for a language without its own).
std::string FacePath(int language);

// The cost line's format by language ("%9.2f EUR/Kg" for 4).
const char* CostFormat(int language);

// The rules of the cost simulation that differ by the edition that opens it: the paint line
// (PaintType) whose formulas fill no coat with "Other".
struct CostEditionRow {
  int edition = 0;
  int paint_type_without_other = 0;
};
inline constexpr CostEditionRow kCostEditionRows[] = {{.edition = 5, .paint_type_without_other = 2}};

// Whether the running edition's paint line fills no coat with "Other" (every line of an
// edition without a row fills it).
bool OtherHidden();
// Whether the "Other" box of the lower coat is blank and takes no edit: the grouped forms on
// that paint line; a slot formula keeps it.
bool OtherRowHidden(int coat_type);

// Whether the class-share rows take an edit: never for a layered grouped formula, for a slot
// formula only while it uses the lower coat alone.
bool ClassRowsAvailable(const core::ManualSimulationState& s, int coat_type);

// The paint system whose grouped formulas fill no coat with "Other": in every edition its rest
// bars stay at their left end; the edition of kCostEditionRows also hides the Other figures.
inline constexpr int kPaintLineWithoutOther = 2;
// Whether a rest bar is held at its left end: the lower coat's, and a layered grouped
// formula's upper one, on the paint system without "Other".
bool RestBarLocked(int row, int coat_type);

// The amount texts as this edition shows them: "---.---" in class rows that take no edit,
// and no "Other" on the paint line without one.
void ApplyCostTextRules(std::array<std::string, kAmountRows>& texts, const core::ManualSimulationState& s,
                        int coat_type);

// The formula panel: 23.1-pixel rows from x 35, both coats of a layered formula at once,
// "Dotumche" for the grouped forms and the character set's font for the slot form.
inline constexpr FormulaPanelLayout kCostFormulaPanel = [] {
  FormulaPanelLayout l;
  l.pitch = l.slot_pitch = 23.1f;
  l.row_offset = 5.0f;
  l.slot_row_offset = 8.0f;
  l.text_x = l.two_coat_text_x = l.slot_text_x = 35;
  l.name_format = l.slot_format = "%20s %7.3f";
  l.empty_line = l.slot_empty_line = "--------------------   0.000";
  l.totals[0] = "      Absorption    %8.3f";
  l.totals[1] = "      Metallic      %8.3f";
  l.totals[2] = "      Pearl         %8.3f";
  l.totals[3] = "      Flop Controler%8.3f";
  l.no_total[1] = "      Metallic      ----.---";
  l.no_total[2] = "      Pearl         ----.---";
  l.cma = "      CMA Total     %8.3f";
  l.other = "      Other         %8.3f";
  l.dump = "      Dump          %8.3f";
  l.thickness[0] = "      Thickness      %6.2f";
  l.font_region = 1;
  l.slot_font_region = -1;
  l.base_and_top = l.one_batch = l.grouped_strips_from_first_geometry = l.database_codes = true;
  l.orientation_line = false;
  l.other_hidden = OtherHidden;
  return l;
}();

// The price of one kilogram of the listed formula: the grouped form by its stored
// percentages (what amount edits and the amount mode leave alone), the slot form by its
// loaded amounts, each used coat priced as one unit; a coat without a used
// slot costs nothing.
double SimulationCost(const core::ManualSimulationState& s, int coat_type);

// The formula panel with the cost line first, so that it is drawn right after the panel's
// background and in the panel's font, on the face just above the panel; none for a coat type
// without a panel.
std::optional<graphs::FormulaPanelLines> CostFormulaPanelLines(const core::ManualSimulationState& s, int coat_type);

// The cost edition's prediction: the core's without image bands, with texture only where
// the edition predicts it and the gloss the stored flop-control factor of the opened trial
// or candidate.
void PredictCostEdition(core::ManualSimulationState& s, int coat_type);
float StoredFlopFactor();

}  // namespace gui::simulation::thickness
