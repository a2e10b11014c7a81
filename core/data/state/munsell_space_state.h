#pragma once
// The two tables the Munsell colour-space viewer draws, rebuilt at every opening: the CIELAB
// coordinates of a regular grid of Munsell notations (D65, 10-degree observer), and the tint and
// shade series of every absorption colorant with primary data. User-interface thread.

namespace core {

// [value 0..10][hue step 0..39, hue 2.5 h][chroma 0..29][L*, a*, b*]; L* -1 where the
// notation cannot be converted.
extern float MunsellLabGrid[11][40][30][3];
// [slot][point 0..50][L*, a*, b*]: slots in rising colorant number, the rest zero. Points
// 0..25 the tint series (colorant share 100 (s / 25)^2, TiO2 the rest), 26..50 the shade
// series (black share 100 ((50 - s) / 25)^4, colorant the rest).
extern float ColorantLoci[100][51][3];

}  // namespace core
