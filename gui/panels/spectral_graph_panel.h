#pragma once
// The spectral graph panel of the standard main window: the reflectance curves of substrate,
// target and shown result for every shown geometry over a spectrum-coloured background with
// an automatic full scale, and beside them the image statistics of one image angle (L*a*b*
// histogram profiles, band and level statistics, target against trial). The same call
// refreshes the window's value fields that belong to the work.
//
// It keeps no state: each call clears the panel and draws it again from the global tables.

#include <array>
#include <string>

#include "gui/panels/colour_values_panel.h"
#include "platform/gfx/canvas.h"
#include "platform/ui/window.h"

namespace gui::panels {

inline constexpr int kSpectralGraphPanelId = 1017;
inline constexpr int kImageAngleScrollId = 1993;

// Full-scale values in percent reflectance; entry 0 is only the lower bound of the first step.
inline constexpr double PanelSpectralScaleSteps[16] = {0,   10,  20,  30,  40,  50,  80,  100,
                                                       120, 150, 200, 250, 300, 350, 400, 500};
// The full scale for a largest reflectance m in percent: the step whose interval holds m
// (upper bound inclusive); 500 when none does (m 0 or above 500).
double PanelSpectralScale(double m);

// The CIE 1931 chromaticity of the spectral locus from 380 to 700 nm at 1 nm: x of 380..700,
// then y.
using SpectralLocus = std::array<double, 642>;
const SpectralLocus& SpectralLocusTable();

// The highest image angle the instrument's measure type offers: 0 for types 0 to 2, 1 for
// 3, 4, 5 and 7, 2 for 6 and 8 (0 for any other).
int LastImageAngle(int measure_type);
// The image-angle scroll bar: line or page right adds 1, left subtracts 1, the thumb sets the
// position; the result stays between 0 and LastImageAngle. Other codes keep the index.
int ScrollImageAngle(int index, int scroll_code, int thumb, int measure_type);

// The main window's value fields that the panel refreshes. The two labels keep their text
// when the work's code has no label.
struct WorkFieldTexts {
  std::string name;                // 1002
  std::string colour_material[2];  // 1003, 1040
  std::string target_weight_base;  // 1004
  std::string target_weight_top;   // 1045
  std::string hiding_power;        // 1005
  std::string thickness[2];        // 1006, 1043
  std::string illuminant_label;    // 1001
  std::string coat_type_label;     // 1053
};
void FillWorkFields(int work, WorkFieldTexts& fields);
// Sets the fields' texts into those controls of `dialog` that exist.
void ShowWorkFields(platform::ui::Window dialog, const WorkFieldTexts& fields);

// The graph onto a canvas of the panel's client size. The strip right of x 300 and above
// y 20 (pixels) is left to the image-angle scroll bar.
void PaintSpectralPanel(platform::gfx::Canvas& dc, platform::gfx::Size client, int work,
                        const ColourValuesDisplay& display);

// The panel on its control, then the value fields into the control's dialog.
void DrawSpectralGraph(platform::ui::Window panel, int work, const ColourValuesDisplay& display,
                       WorkFieldTexts& fields);

}  // namespace gui::panels
