#pragma once
// The spectra of a comparison in two dimensions, one panel per shown geometry: mode 14 the
// reflectance of standard and sample, mode 15 their difference around a zero line, mode 13
// the list of the standard's reflectance and the difference per band.

#include "core/data/state/colour_diff_state.h"
#include "platform/gfx/canvas.h"

namespace gui::colordiff {

struct ReflectancePanelInput {
  const core::ColorDiffDataRecord* data = nullptr;
  const float* angles = nullptr;
  int geometry_count = 0;
  int first_shown = 0;
  int band_count = 31;
  int instrument_band_count = 31;
  // The multi-angle viewer's form: every geometry up to the count rather than five from
  // first_shown, titled "<angle> Degree", the scale read from the first five slots over the
  // stored bands in both modes.
  bool every_geometry = false;
};

// The peak the automatic scale of mode 14 or 15 takes, in percent.
double ReflectancePanelPeak(const ReflectancePanelInput& input, int mode);

// Paints mode 13, 14 or 15 over `client` (cleared to black); `scale` is S in percent.
void PaintReflectancePanels(platform::gfx::Canvas& dc, const platform::gfx::Rect& client, int mode,
                            const ReflectancePanelInput& input, double scale);

}  // namespace gui::colordiff
