#pragma once
// The coat-wise graph simulation's other graph views: "REF.1", the target's and the trial's
// reflectance over aspecular angle and wavelength in a 3D box; "REF.2", two false-colour maps
// of five geometries over wavelength (the trial, and the trial minus the target); "Shading",
// the rendered appearance of both samples.

#include "core/data/spectra.h"
#include "core/data/texture_values.h"
#include "platform/gfx/canvas.h"
#include "platform/ui/window.h"

namespace gui::simulation {

// The colours of the two maps: v from 0 (black, then blue) to 70 (white); the difference from
// -50 (black) through 0 (blue) to +50 (white).
platform::gfx::Color SpectralMapColour(double v);
platform::gfx::Color DifferenceMapColour(double v);

// "REF.1"'s rows: the used geometries ordered by signed aspecular angle, with the target's
// and the trial's spectra of each.
struct AngleGraphRows {
  int count = 0;
  float angles[10] = {};
  int slots[10] = {};
  core::AngleSpectra pair[2]{};
};
AngleGraphRows AngleGraphRowsOf(const core::AngleSpectra& target, const core::AngleSpectra& trial);

void PaintAngleGraph(platform::ui::Window frame, const core::AngleSpectra& target, const core::AngleSpectra& trial);

// `clear`: the picture's repaint flag; the maps are drawn over what is there otherwise.
void PaintSpectralMaps(platform::gfx::Canvas& dc, platform::gfx::Size size, const core::AngleSpectra& target,
                       const core::AngleSpectra& trial, int first_geometry, bool clear);

// The same over one row a degree from 15 to 110 degrees, geometries 0 to 4 at 15, 25, 45, 75
// and 110 degrees, the difference at full colour for half the largest target reflectance.
void PaintDegreeSpectralMaps(platform::gfx::Canvas& dc, platform::gfx::Size size, const core::AngleSpectra& target,
                             const core::AngleSpectra& trial, bool clear);

void PaintShadingPair(platform::ui::Window frame, const core::AngleSpectra& target, const core::AngleSpectra& trial,
                      const core::TextureValues& target_texture, const core::TextureValues& trial_texture, bool clear);

}  // namespace gui::simulation
