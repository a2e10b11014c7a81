#pragma once
// The "BRDF" button of the five-language windows: the shown candidate or trial of the current
// work handed to the CG output as a material.

#include <optional>
#include <vector>

#include "appearance/cg/cg_models.h"
#include "core/colour/colour_types.h"

namespace app {

struct ShownMaterial {
  std::vector<appearance::MeasurementRow> spectra;  // the CG table's rows, geometry by geometry
  std::vector<core::ColourTriple> colours;          // left empty (zero), as the export expects
  float image_bands[3][7] = {};
  float texture[10] = {};
};

// History step `step` of the current work, or candidate `candidate` when the step is -1: its
// spectra at the measuring geometries over `bands` bands, each image angle's band values (row 3
// of its statistics) with the first value of image angle `replaced_angle` replaced by the
// sample's first image value, and its texture values. Nothing when neither is in range.
std::optional<ShownMaterial> ShownMaterialOf(int step, int candidate, int bands, int replaced_angle);

// Writes it under the work's name; false when nothing is shown.
bool ExportShownMaterial(int step, int candidate, int bands, int replaced_angle);

// The current work's target beside the shown candidate or trial in the outside shader viewer;
// false when nothing is shown.
bool ShowShownInShader();

}  // namespace app
