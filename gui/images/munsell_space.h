#pragma once
// The two tables the Munsell colour-space viewer draws, rebuilt at every opening: the CIELAB
// coordinates of a regular grid of Munsell notations (D65, 10-degree observer), and for every
// absorption colorant with primary data its tint series with the standard TiO2 and its shade
// series with the standard black, predicted by the solid-colour model.

namespace gui::images {

void BuildMunsellLabGrid();
// The number of slots filled.
int BuildColorantLoci();

// The shares of point s: colorant, black and TiO2, in percent.
void LocusShares(int s, double& colorant, double& black, double& tio2);

}  // namespace gui::images
