#pragma once
// The tablet window's check of the optical model over every stored work: each work with a
// measured target and a first-batch formula has that formula predicted over its substrate
// and compared with the target, per geometry; the averages and their mean over five
// geometries are shown in one line. Each work is predicted by its own coat type (that of the
// current work would score the others with the wrong optics); a work of a coat type without a
// grouped formula's model takes no part. User-interface thread only.

#include <array>
#include <functional>
#include <string>

#include "core/data/formula_types.h"
#include "core/data/spectra.h"

namespace app {

struct TabletAccuracy {
  std::array<double, 5> average{};  // V0 .. V4, 0 without a work
  double total = 0.0;               // TE: (V0 + .. + V4) / 5
  int works = 0;
};

using TabletPredict = std::function<void(const core::GroupedFormula&, core::AngleSpectra& result,
                                         const core::AngleSpectra& substrate, int coat_type)>;

// Reads step 0 of every work (history step 0 of the current work is read again at the end).
TabletAccuracy TabletAccuracySurvey(const TabletPredict& predict);
// "TE:%5.2f V0:%5.2f V1:%5.2f V2:%5.2f V3:%5.2f V4:%5.2f".
std::string TabletAccuracyText(const TabletAccuracy& a);

}  // namespace app
