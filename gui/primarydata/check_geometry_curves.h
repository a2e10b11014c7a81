#pragma once
// "Graph 7" of the primary-data check: per shown geometry a 3-D mesh of the colorant's
// simulated optical data over 61 amounts and the bands, S above and K below (absorption and
// flop-control colorants) or the reflectance over white above and over black below (metallic
// and pearl colorants), seen through the shared View3DState. The 61 amounts are computed
// once per colorant, range and geometries; turning the view only draws again.

#include <vector>

#include "core/data/spectra.h"
#include "gui/primarydata/check_panels.h"
#include "platform/gfx/canvas.h"

namespace gui::primarydata {

struct CheckCurvesKey {
  int kind = -1, number = -1;
  int ratio_step = 0, angle_index = 0;
  int geometries = 0, bands = 0;
  friend bool operator==(const CheckCurvesKey&, const CheckCurvesKey&) = default;
};
CheckCurvesKey CurrentCheckCurvesKey();

struct CheckCurvesGrid {
  CheckCurvesKey key;
  double p1 = 0, p2 = 0, concentration = 100, factor = 1, largest = 0;
  // [step][geometry]: the upper and the lower set.
  std::vector<core::AngleSpectra> upper, lower;
  int engine_calls = 0;
};
void ComputeCheckCurvesGrid(const CheckCurvesKey& key, CheckCurvesGrid& grid);
using CheckCurvesCache = CheckGridCache<CheckCurvesKey, CheckCurvesGrid, ComputeCheckCurvesGrid>;

// The full concentration of this graph: absorption 10 p1 (else 4 p2), effects p3, flop
// agents 2.5 p1 (else p2); 100 above 100 or at 0 or below.
double CheckCurvesConcentration(int kind, double p1, double p2, double p3);

// Paints the graph off the screen and copies it to `dc` at (0, 0).
void PaintCheckCurvesByGeometry(platform::gfx::Canvas& dc, platform::gfx::Size client, CheckCurvesCache& cache);

}  // namespace gui::primarydata
