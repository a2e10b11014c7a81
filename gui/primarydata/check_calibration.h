#pragma once
// "Graph 15" of the primary-data check: the colorant's measured calibration panels beside
// the same panels predicted from its stored amounts, five geometries side by side, each
// panel with up to sixteen curve slots over white and over black.

#include <array>
#include <vector>

#include "core/data/spectra.h"
#include "platform/gfx/canvas.h"

namespace gui::primarydata {

inline constexpr int kCheckSlots = 16;
inline constexpr double kCheckPanelScaleSteps[26] = {0.1, 0.2, 0.5,  1,    2,    5,     10,    20,   30,
                                                     40,  50,  80,   100,  120,  150,   200,   250,  300,
                                                     400, 500, 1000, 2000, 5000, 10000, 20000, 50000};

struct CheckSlotSet {
  bool present = false;  // the colorant has a measured first panel over white
  // [slot][side 0 white, 1 black], percent.
  std::array<std::array<core::AngleSpectra, 2>, kCheckSlots> slots{};
  std::array<bool, kCheckSlots> predicted{};  // drawn with the dotted simulation pen
  std::array<bool, kCheckSlots> filled{};
  int predictions = 0;
};

// The measured slots and the re-simulated ones of colorant `number` of `kind`.
void BuildCheckResimulation(int kind, int number, CheckSlotSet& set);

// The scale index of the largest value m over the 26 steps (0 at or below 0.1, 25 above
// 50000), moved by CheckScaleStep, which is clamped and stored.
int CheckPanelScaleIndex(double m);

void PaintCheckResimulation(platform::gfx::Canvas& dc, platform::gfx::Size client);

}  // namespace gui::primarydata
