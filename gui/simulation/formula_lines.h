#pragma once
// The lines of the simulation's formula panel: the formula the simulation started from,
// row by row with its colorants' names, and the totals of the shown coat.

#include "core/data/state/simulation_state.h"
#include "gui/graphs/simulation_painters.h"

namespace gui::simulation {

// Where the panel's rows lie and how they read; the default is the standard simulation's.
struct FormulaPanelLayout {
  float pitch = 22.3f, slot_pitch = 22.2f;
  float row_offset = 5.0f, slot_row_offset = 8.0f;  // y of row r: trunc(r x pitch + offset)
  int text_x = 35, two_coat_text_x = 35, slot_text_x = 40;
  const char* name_format = "%-23s %7.3f";
  const char* empty_line = "--------------------      0.000";
  const char* slot_format = "%25s %6.2f";
  const char* slot_empty_line = "-------------------------   0.00";
  const char* totals[4] = {"      Absorption       %8.3f", "      Metallic         %8.3f",
                           "      Pearl            %8.3f", "      Flop Controler   %8.3f"};
  const char* no_total[4] = {"", "      Metallic         ----.---", "      Pearl            ----.---", ""};
  const char* cma = "      CMA Total        %8.3f";
  const char* other = "      Other            %8.3f";
  const char* dump = "      Dump             %8.3f";
  const char* thickness[3] = {"      Thickness          %6.2f", "      Thickness(Base)    %6.2f",
                              "      Thickness(Top)     %6.2f"};
  const char* orientation = "      Orientation        %6.2f";
  int separators_right = 260;
  int three_coat_separators[2] = {90, 113};
  int candy_separator = 266;
  int slot_rule_offset = -4;  // from the row's top
  int font_region = -1;       // -1: by the character-set setting
  int font_height = 14;
  // The colour strips: x range (two-coat, the others) and y offset (grouped, slots).
  int strip_left = 4, strip_right = 30, two_coat_strip_left = 4, two_coat_strip_right = 30;
  int strip_top = 5, two_coat_strip_top = 5, slot_strip_top = 7;
  // The cost edition's form. Layered panels show both coats at once: rows 19-22 the base
  // and the top coat's CMA total and Other, without group totals, Dump or thickness; a slot
  // formula does so unless it uses the lower coat alone. One batch serves every slot and
  // both coats.
  bool base_and_top = false;
  const char* base_top[4] = {"CMA(Base) Total     %8.3f", "Other(Base)         %8.3f", "CMA(Top)  Total     %8.3f",
                             "Other(Top)          %8.3f"};
  bool one_batch = false;
  bool orientation_line = true;
  bool dump_of_lower_coat = false;                  // the Dump line stays the lower coat's whichever coat is shown
  bool grouped_strips_from_first_geometry = false;  // else after a leading -15 degree geometry
  bool database_codes = false;                      // 200-205 listed as slot formulas
  int slot_font_region = -2;                        // -2: as font_region
  bool (*other_hidden)() = nullptr;                 // no "Other" line while it answers true
};
inline constexpr FormulaPanelLayout kStandardFormulaPanel{};

// The stored formula the panel lists: the current trial's, else the current candidate's;
// null without either.
const core::GroupedFormula* ListedFormula();

// Empty (no lines) for a coat type without a layout.
graphs::FormulaPanelLines SimulationFormulaLines(const core::ManualSimulationState& s, int coat_type,
                                                 const FormulaPanelLayout& layout = kStandardFormulaPanel);

// The colour strips before the colorant rows of the same panel, drawn over its lines.
void PaintSimulationFormulaStrips(platform::gfx::Canvas& dc, const core::ManualSimulationState& s, int coat_type,
                                  const FormulaPanelLayout& layout = kStandardFormulaPanel);

}  // namespace gui::simulation
