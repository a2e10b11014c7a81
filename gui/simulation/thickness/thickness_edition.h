#pragma once
// What the thickness simulation adds to the manual simulation's core, without its window:
// the prediction at the coat's three thickness variants, the colour-difference limits and
// substrate it edits and stores with the work, the substrate chosen from the substrate
// library, and the one-decimal entries of its variant and limit boxes.

#include <array>
#include <span>
#include <string>

#include "core/colour/colour_types.h"
#include "core/data/state/simulation_state.h"
#include "gui/simulation/formula_lines.h"

namespace gui::simulation::thickness {

// The core's prediction and then the three thickness variants over the measured, white and
// black substrate; each variant scales the amounts by variant / 20 coat by coat.
void PredictWithThicknessVariants(core::ManualSimulationState& s, int coat_type);
void PredictThicknessVariants(core::ManualSimulationState& s, int coat_type);

// At opening: the work's limits and its substrate name into the block.
void LoadWorkSettings(core::ManualSimulationState& s);
// At OK: the limits, the simulation's substrate and its name into the work, then the
// work's target data are saved.
void StoreWorkSettings(const core::ManualSimulationState& s);
// After an accepted substrate measurement: the substrate and its name only, then the save.
void StoreWorkSubstrate(const core::ManualSimulationState& s);

// A typed number as its "%4.1f" box shows it, and the value read back from that text.
struct OneDecimal {
  std::string text;
  double value = 0.0;
};
OneDecimal ReadOneDecimal(const std::string& typed);

// L*a*b* of the formula at the three variants (over the measured substrate) at the 25, 45
// and 75 degree rows; a model that lists a -15 degree geometry first moves every row by one.
using VariantLab = std::array<std::array<core::ColourTriple, 3>, 3>;  // [variant][angle row]
VariantLab VariantLabValues(const core::ManualSimulationState& s, int instrument);

// The substrate library: the reference lightness of the shown trial (or candidate), and the
// record nearest to it by squared lightness difference (first of equals; -1 when none lies
// under 100,000).
double ReferenceLightness(const core::AngleSpectra& spectra, int instrument);
int NearestLightness(std::span<const float> lightness, double reference);

// "Sub.": reads the library "<primary data>\PrimaryData\Sub\Sub.mdat" (at most 100 records,
// a record that cannot be read is passed over) and puts the record nearest in lightness into
// the simulation's substrate and name; the work keeps its own until OK or an accepted
// measurement. Answers the chosen record, -1 for none.
int ChooseLibrarySubstrate(core::ManualSimulationState& s);
std::string SubstrateLibraryPath();

// The formula panel: 32.9-pixel rows of "MS Gothic" 18 down the whole frame.
inline constexpr FormulaPanelLayout kThicknessFormulaPanel = [] {
  FormulaPanelLayout l;
  l.pitch = l.slot_pitch = 32.9f;
  l.row_offset = l.slot_row_offset = 8.0f;
  l.text_x = 35;
  l.two_coat_text_x = 45;
  l.slot_text_x = 40;
  l.name_format = l.slot_format = "%-30s %7.3f";
  l.empty_line = l.slot_empty_line = "---------------------------      0.000";
  l.totals[0] = "      Absorption              %8.3f";
  l.totals[1] = "      Metallic                %8.3f";
  l.totals[2] = "      Pearl                   %8.3f";
  l.totals[3] = "      Flop Controler          %8.3f";
  l.no_total[1] = "      Metallic                ----.---";
  l.no_total[2] = "      Pearl                   ----.---";
  l.cma = "      CMA Total               %8.3f";
  l.other = "      Other                   %8.3f";
  l.dump = "      Dump                    %8.3f";
  l.thickness[0] = "      Thickness                 %6.2f";
  l.thickness[1] = "      Thickness(Base)           %6.2f";
  l.thickness[2] = "      Thickness(Top)            %6.2f";
  l.orientation = "      Orientation               %6.2f";
  l.separators_right = 385;
  l.three_coat_separators[0] = 131;  // trunc(4 P), trunc(5 P)
  l.three_coat_separators[1] = 164;
  l.candy_separator = 394;  // trunc(12 P)
  l.slot_rule_offset = -8;  // at trunc(i P)
  l.font_region = 0;
  l.font_height = 18;
  l.dump_of_lower_coat = true;
  l.two_coat_strip_left = 10;
  l.two_coat_strip_right = 40;
  l.two_coat_strip_top = 8;
  return l;
}();

}  // namespace gui::simulation::thickness
