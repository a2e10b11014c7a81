#pragma once
// The bodies that the appearance windows draw in CIELAB (the solid of optimal object
// colours, the display gamut, the model colour grid) and the chroma limits against them.
// The builders fill the global tables; the views only read them.

#include "core/colour/colour_types.h"

namespace core {

// Written by BuildOptimalColourSolid, BuildDisplayGamutSolid and BuildModelColourGrid on the
// user-interface thread (the gamut views), read by the chroma limits.
//
// L*a*b* of block spectra over the 81 points 380..780 nm: [width][kind][start], kind 0 the
// band-stop colour, 1 the band-pass colour. Blocks past 780 nm stay zero.
extern double BlockColourTable[81][2][81][3];

// Triangles of the optimal-colour surface, vertices in ascending L*, each (L*, a*, b*, C*, h).
inline constexpr int kMaxOptimalTriangles = 14000;
struct OptimalSolidTriangle {
  float v[3][5];
};
extern OptimalSolidTriangle OptimalSolidTriangles[kMaxOptimalTriangles];
extern int OptimalSolidTriangleCount;
// Per triangle (α, β, γ) of its plane L* = α·a* + β·b* + γ.
extern float OptimalSolidPlanes[kMaxOptimalTriangles][3];
// Largest chroma of the optimal solid: row r at L* = 2·r (rows 1..50 filled), column k at
// hue k degrees (column 360 = column 0).
extern float OptimalGamutBoundaryTable[201][361];

// The six faces of the display RGB cube, each sampled 65 × 65, in L*a*b*.
extern double DisplayGamutFaces[6][65][65][3];
// Largest chroma of the display gamut: row L* = 0..100, column hue 0..360.
extern float DisplayGamutBoundaryTable[101][361];

// 1000 L*a*b* triples of the appearance model, then the 1000 parameter triples of them.
extern float ModelColourGrid[2000][3];

int BuildOptimalColourSolid();
int BuildDisplayGamutSolid();
int BuildModelColourGrid();

// A triangle of three L*a*b* vertices and, in v[3], the point found by GamutTrianglePoint.
struct GamutTriangle {
  double v[4][3];
};
// 1 when the point of the triangle's plane at lightness L* and hue h (degrees) lies inside
// the triangle, else -1 (also for a plane the solution cannot give); `chroma` its chroma.
int GamutTrianglePoint(GamutTriangle& triangle, double lightness, double hue, double& chroma);

// 0 inside the optimal solid, -1 outside; out = (limit chroma, h). Modes 0 and 1 take the
// limit where the boundary polygon meets the colour's hue direction; other modes the
// bilinear interpolation of the boundary table.
int GamutChromaLimit(ColourTriple lch, double out[2], int mode);

// 1 inside the display gamut, -1 outside; out = (L*, C*) of the boundary crossing.
int DisplayGamutChromaLimit(ColourTriple lch, double out[2]);

}  // namespace core
