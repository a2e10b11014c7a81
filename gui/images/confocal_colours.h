#pragma once
// The confocal microscope folder viewer's colour statistics of the optics image: the shared
// captured-image tables and results (so the sample-image viewer's graphs and every other
// reader see the optics image afterwards), the CIELAB map of every pixel, the image of each
// pixel's chromaticity at L* = 50 and the grey image of its local colour change.

#include "core/data/state/confocal_maps.h"
#include "gui/images/confocal_maps.h"

namespace gui::images::microscope {

// The CIELAB value of an optics pixel: gamma 2.2, the microscope camera's RGB to XYZ matrix,
// L*a*b* under the current illuminant and observer.
void ConfocalPixelLab(int r, int g, int b, float lab[3]);

// The peak, half-level crossings, width and balance of the L* profile (results index 0) and
// the brightness profile (index 1) of engine::CapturedImageTables. An all-zero L* profile
// leaves the results of both as they were.
void AnalyseConfocalProfiles();

// Where a pure primary's chromaticity of 1 (index 100, one past the table) goes: the folder
// viewer counts it in the last cell, the topography viewer leaves it out.
enum class PrimaryChromaticity { kLastCell, kLeftOut };

// Runs after AnalyseConfocalHeights on the same maps and the same top-left `width` x `height`
// pixels. Without the optics image the tables and occupancy counts are zero, and the chroma
// and gradient images come from core::ConfocalLabMap as it stands.
void AnalyseConfocalColours(bool optics_loaded, ConfocalMaps& maps, int width = core::kConfocalWidth,
                            int height = core::kConfocalHeight,
                            PrimaryChromaticity primaries = PrimaryChromaticity::kLastCell);

}  // namespace gui::images::microscope
