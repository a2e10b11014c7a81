#pragma once
// The panel graphs of the primary-data check, five geometries side by side, each panel with
// up to sixteen curve slots over white and over black: "Graph 13" the measured spectra behind
// the colorant's primary data under the selectors, "Graph 14" the optical quantities its last
// base-data run derived, "Graph 15" the measured calibration panels beside the same panels
// predicted from its stored amounts.

#include <array>
#include <string>
#include <vector>

#include "core/data/spectra.h"
#include "platform/gfx/canvas.h"

namespace gui::primarydata {

inline constexpr int kCheckSlots = 16;
inline constexpr double kCheckPanelScaleSteps[26] = {0.1, 0.2, 0.5,  1,    2,    5,     10,    20,   30,
                                                     40,  50,  80,   100,  120,  150,   200,   250,  300,
                                                     400, 500, 1000, 2000, 5000, 10000, 20000, 50000};

// The pens of the slots; kNone is not drawn, kLast keeps the pen selected last.
enum class CheckPen {
  kNone,
  kLast,
  kSub,
  kGloss,
  kPanel,
  kPanelGloss,
  kLevel,
  kExtra,
  kSolidA,
  kSolidB,
  kPearlA,
  kPearlB,
  kSim
};

struct CheckSlotSet {
  bool present = false;  // the colorant has a measured first panel over white
  // [slot][side 0 white, 1 black], percent.
  std::array<std::array<core::AngleSpectra, 2>, kCheckSlots> slots{};
  std::array<std::array<CheckPen, 2>, kCheckSlots> pens{};
  std::array<bool, kCheckSlots> predicted{};  // drawn with the dotted simulation pen
  std::array<bool, kCheckSlots> filled{};
  int predictions = 0;
  std::string title;         // yellow at (10, 10)
  int fixed_index = -1;      // the scale index before the user's offset; -1 from the values
  bool plot_stored = false;  // y is the stored value itself, whatever the scale
  bool zero_line = false;    // the line y = 400 after the frame
};

// "Graph 15": the measured slots and the re-simulated ones of colorant `number` of `kind`.
void BuildCheckResimulation(int kind, int number, CheckSlotSet& set);
// "Graph 13": the measured spectra behind the primary data (the three-coat solid record's
// forms with `solid`), before the selectors.
void BuildCheckMeasuredPanels(int kind, int number, bool solid, CheckSlotSet& set);
// Hides slots 0..8 of "Graph 13" as CheckSelectors (W, B, S, C, 1, 2, 3, B1, B2) ask.
void ApplyCheckSelectors(CheckSlotSet& set, int first_geometry);
// "Graph 14": the optical quantities of the colorant's last base-data run.
void BuildCheckOpticalQuantities(int kind, int number, CheckSlotSet& set);

// The scale index of the largest value m over the 26 steps (0 at or below 0.1, 25 above
// 50000), moved by CheckScaleStep, which is clamped and stored.
int CheckPanelScaleIndex(double m);

void PaintCheckResimulation(platform::gfx::Canvas& dc, platform::gfx::Size client);
// Graph number 11 ("Graph 13"), 12 ("Graph 14") or 14 ("Graph 15") of the colorant under check.
void PaintCheckPanels(platform::gfx::Canvas& dc, platform::gfx::Size client, int graph_number);

}  // namespace gui::primarydata
