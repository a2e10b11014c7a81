#pragma once
// The spectra of a comparison as surfaces over wavelength and five shown geometries in a
// 300-unit wire box under the shared 3D view: mode 3 the reflectance of standard and sample,
// mode 16 their difference around a zero plane; beside them the ODR and DOD of each shown
// geometry with their verdicts.

#include "core/data/records/tolerance_record.h"
#include "core/data/state/colour_diff_state.h"
#include "platform/gfx/canvas.h"

namespace gui::colordiff {

struct Reflectance3DInput {
  const core::ColorDiffDataRecord* data = nullptr;
  const core::ToleranceRecord* tolerance = nullptr;
  const float* angles = nullptr;
  int geometry_count = 0;
  int first_shown = 0;
  // The target's cross lines run over the wavelength bands (the measuring conditions'
  // BandCount), the automatic scale and the difference lines over the instrument's. The base-data angle
  // check draws this same picture; its description names the two counts the other way round,
  // while the one naming of the measuring conditions' counts reads as here. Both are 31 over
  // 400..700 nm in 10 nm steps.
  int band_count = 31;             // the wavelength bands
  int instrument_band_count = 31;  // the bands the instrument measures
  // Geometries named by their number from 1 (the base-data angle check) instead of their angle.
  bool numbered = false;
  // Draws the box before any comparison, as though every spectrum and value were zero: the
  // angle check shows whatever the viewer last left, and an empty box tells "nothing yet".
  bool empty_as_zero = false;
};

// The peak the automatic scale takes: the largest target reflectance (mode 3) or the largest
// difference (mode 16), in percent, over the geometries and the instrument's bands.
double ReflectancePeak(const Reflectance3DInput& input, int mode);

// Paints mode 3 or 16 over `client` (cleared to black) at full scale `scale` percent.
void PaintReflectance3DGraph(platform::gfx::Canvas& dc, const platform::gfx::Rect& client, int mode,
                             const Reflectance3DInput& input, double scale);

}  // namespace gui::colordiff
