#pragma once
// The gamut of three absorption pigments and one effect pigment: the four faces of their
// mixing tetrahedron sampled on a grid of 21 steps per side, each mixture predicted over a
// white and a black substrate, and per whole L* the points where a face crosses it with the
// crossings they link to, so the plot draws the outline at any lightness without computing.

#include <functional>

#include "core/data/formula_types.h"
#include "core/data/state/gamut_state.h"

namespace gui::images {

inline constexpr int kGamutFaces = 4;
inline constexpr int kGamutGrid = 21;  // points per face side
inline constexpr int kGamutGeometries = 10;
inline constexpr int kGamutLevels = 201;    // whole L* 0..200; level 0 stays empty
inline constexpr int kGamutCrossings = 80;  // per face, level and geometry; more are dropped
inline constexpr int kGamutSegments = 630;  // per face, 210 in each of three directions
inline constexpr int kGamutSegmentRoom = 691;

struct GamutResults {
  // [face][i][j][geometry]: L*, a*, b* over white and the hiding difference to black.
  double point[kGamutFaces][kGamutGrid][kGamutGrid][kGamutGeometries][4];
  // [face][end][segment][geometry]: the ends' four values, and the ends' point numbers.
  double segment[kGamutFaces][2][kGamutSegmentRoom][kGamutGeometries][4];
  int segment_points[kGamutFaces][kGamutSegmentRoom][2];
  // [face][level][crossing][slot][geometry]: a*, b*, hiding of a crossing (slot 0) and of up
  // to three linked ones (slots 1-3; an unlinked slot repeats slot 0).
  double contour[kGamutFaces][kGamutLevels][kGamutCrossings][4][kGamutGeometries][3];
  int crossing_count[kGamutFaces][kGamutLevels][kGamutGeometries];
};

// The one result set of the program run, allocated at first use (about 64 MB) and zero then.
GamutResults& GamutTables();
void ClearGamutTables();

// Three absorption pigments and exactly one effect pigment.
bool IsGamutSelectionValid(const core::GamutSelection& selection);

// Engine percentage units: each absorption pigment's full amount, the effect pigment's full
// amount, and the total a mixture over 100 is scaled to.
struct GamutAmounts {
  double absorption_full[3] = {};
  double effect_full = 0;
  double total = 0;
};

// L*, a*, b* of `formula` at every geometry below the geometry count, over the white
// (substrate 0) or the black (substrate 1) substrate.
using GamutPredictor =
    std::function<void(const core::GroupedFormula& formula, int substrate, double (&lab)[kGamutGeometries][3])>;

// A refused selection leaves `results` untouched and answers false; otherwise the tables are
// rewritten for `geometry_count` geometries (at most 10).
bool CalculateGamut(const core::GamutSelection& selection, const GamutAmounts& amounts, int geometry_count,
                    const GamutPredictor& predict, GamutResults& results);

// The grid weights of point (i, j): i / 20, j / 20 and what is left (never below 0).
void GamutWeights(int i, int j, double& w1, double& w2, double& w3);

}  // namespace gui::images
