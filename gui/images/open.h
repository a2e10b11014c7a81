#pragma once
// The image viewers other areas and the main windows open.

namespace gui::images {

// Opens the viewer modally, as the configuration's "Color Management" does.
int RunColourSpaceViewer();
// Opens the dialog modally, as the colorant selection's "Gamut Simulation" does.
int RunGamutSimulation();
// The four openers' run: construct, run modally, answer the result.
int RunImageCapture();

}  // namespace gui::images

namespace gui::images::topography {

// Opens the viewer modally, as the measurement window's "Detail" does.
int RunTopographyViewer();

}  // namespace gui::images::topography
