#pragma once
// The colour values panel of the standard main window: which result is shown, the substrate
// name, flake images of target, trial and substrate, the per-geometry table of standard, trial
// and difference values with the aspecular angle and two colour differences, the sample
// images of target and trial and the mean difference; and the multi-target lamp beside it.
//
// It keeps no state: each call clears the panel and draws it again from the global tables.

#include <array>

#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/ui/window.h"

namespace gui::panels {

// What the main window itself holds and its result panels read.
struct ColourValuesDisplay {
  int angle_row_offset = 0;       // first geometry of the rows
  int lch_mode = 0;               // 0 L*a*b* rows, 1 L*C*h rows
  int multi_target_flag = 0;      // lamp: 0 off, 1 on, other values leave it alone
  int image_angle_index = 0;      // the image angle of the spectral panel's statistics graphs
  int difference_panel_page = 0;  // difference plot and history chart: 0 colour, 1 texture
  // The nine sample-image slots: 0..3 target views 1..4, 4..7 trial views 1..4, 8 the
  // target's D image; a slot is drawn only when its flag is 1 and it holds a picture.
  std::array<const platform::gfx::Image*, 9> images{};
  std::array<int, 9> image_loaded{};
};

inline constexpr int kColourValuesPanelId = 1014;
inline constexpr int kMultiTargetLampId = 2601;

// The mean differences of the rows on display, as the panel prints them after "MDE:".
struct ColourValuesMeans {
  double job = 0;  // with the work's colour-difference formula
  double ab = 0;   // CIE 1976
};

// Number of table rows: 5 up to five geometries, else 6.
int ColourValuesRowCount(int geometry_count);

// Everything but the three flake images, onto a canvas of the panel's client size.
ColourValuesMeans PaintColourValues(platform::gfx::Canvas& dc, platform::gfx::Size client, int work,
                                    const ColourValuesDisplay& display);

// The whole panel on its control, then the lamp on its own.
void DrawColourValues(platform::ui::Window panel, platform::ui::Window lamp, int work,
                      const ColourValuesDisplay& display);

}  // namespace gui::panels
