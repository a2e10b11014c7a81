#pragma once
// The spectral graphs of a sample measured at several geometries: the 3D wire graph of
// reflectance over angle and wavelength (target and, in mode 1, trial) and the CIELAB flop
// path of the latest measurement. Both turn with View3DState.
//
// Bad data draws nothing wrong: reflectances that are not numbers are left out, values
// beyond the box are held at its floor or top, and fewer than two rows, more than ten or
// equal end angles draw the box, grids and scale without curves.

#include "core/data/spectra.h"
#include "platform/gfx/canvas.h"
#include "platform/ui/window.h"

namespace gui::graphs {

// The percent at the top of the reflectance box for a peak (1.2 x the largest reflectance
// in percent): the ladder step above the peak, the upper bound inclusive; 500 when none fits.
double ReflectanceScale(double peak);
// The CIELAB box half-size for the largest |L*|, |a*|, |b*|; 200 when none fits.
double LabScale(double largest);

// `spectra`: two sets (target, trial), row i at angles[i] (ascending), `count` rows.
// Paints onto `dc` over a client area of `size`.
void PaintReflectanceGraph(platform::gfx::Canvas& dc, platform::gfx::Size size, const core::AngleSpectra spectra[2],
                           const float* angles, int count, int mode);
// Composes the graph in an image of the control's client size and copies it to the control
// in one block; `rect` is not used (the control's client rectangle is).
void DrawReflectanceGraph(platform::ui::Window control, platform::gfx::Rect rect, const core::AngleSpectra spectra[2],
                          const float* angles, int count, int mode);

// The flop path of MeasurementResult's spectra under the current work's illuminant and
// observer, into `rect` (left and top 0).
void PaintFlopLabGraph(platform::gfx::Canvas& dc, platform::gfx::Rect rect);
void DrawFlopLabGraph(platform::ui::Window control, platform::gfx::Rect rect);

// Two false-colour maps over wavelength (across) and angle (down): the second set, and its
// difference from the first, each with its colour bar. Clears `rect` only while
// ColourDiffFullRepaint is 1. Rows that cannot be placed (fewer than two, more than ten, or
// end angles less than a degree apart) leave the maps empty inside their frames.
void PaintReflectanceMaps(platform::gfx::Canvas& dc, platform::gfx::Rect rect, const core::AngleSpectra spectra[2],
                          const float* angles, int count);
void DrawReflectanceMaps(platform::ui::Window control, platform::gfx::Rect rect, const core::AngleSpectra spectra[2],
                         const float* angles, int count);
// The maps' colour scales: the rainbow of a value (0 black .. 50 red .. 70 and above white;
// false for a value below 0 or not a number, which keeps the previous cell's colour), the
// difference colour and the difference bar colour.
bool RainbowColour(double a, platform::gfx::Color& colour);
platform::gfx::Color DifferenceColour(double b);
platform::gfx::Color DifferenceBarColour(double c);

}  // namespace gui::graphs
