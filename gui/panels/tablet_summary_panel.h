#pragma once
// The tablet main window's summary panel (control 1014): the formulation's number and coat
// tag, the data folder, the target and the shown sample as appearance images, the match
// percentage and the stored colour difference at the highlight, face and shade angles with
// callouts, and the predicted graininess. Logical units 830 x 900, y up from the bottom.

#include <string>

#include "core/data/spectra.h"
#include "platform/gfx/canvas.h"

namespace gui::panels {

struct TabletSummaryView {
  int work = 0;             // shown as work + 1
  int work_coat_type = 0;   // chooses the coat tag
  int shown_coat_type = 0;  // 3 (solid) shows the match on the face line only
  int language = 0;
  std::string data_folder;  // shown without its first three characters
  int geometry_count = 0;
  const core::AngleSpectra* target = nullptr;
  const core::AngleSpectra* sample = nullptr;
  double stored_de[10] = {};     // the sample's stored dE per geometry
  bool show_graininess = false;  // a candidate with the texture option on
  double graininess = 0.0;
};

// The colour of a stored difference: green below 1.0, yellow below 1.5, else red.
platform::gfx::Color TabletDifferenceColour(double de);
// The coat tag of a coat type, empty for a type without one.
std::string TabletCoatTag(int coat_type, int language);

void PaintTabletSummaryPanel(platform::gfx::Canvas& dc, platform::gfx::Size client, const TabletSummaryView& view);

}  // namespace gui::panels
