#pragma once
// The standard views of the 3D settings pop-up's four picture buttons, per owner kind and
// the graph selector that owner shows: what a press writes into the view, where it puts the
// pop-up's bars and which four positions it shows and sends to the owner.

#include <optional>

#include "core/data/state/graph_view_state.h"

namespace gui::graphs {

enum class ViewButton { kTri, kAb, kLa, kLb };

struct ViewBarPositions {
  int h = 360, v = 360, m = 100, p = 200;
  friend bool operator==(const ViewBarPositions&, const ViewBarPositions&) = default;
};

struct ViewPresetAction {
  enum class Write { kNothing, kView, kScalesToOne };
  Write write = Write::kNothing;
  core::View3DStateRecord view;  // with kView
  bool keep_scales = false;      // kView: the target keeps its axis scales
  // kView into AppearanceViewSets[appearance_row][AppearanceGraphPane] in place of View3DState.
  int appearance_row = -1;
  bool set_redraw_flag = false;   // AppearancePaneRedraw = 1
  bool move_bars = false;         // H, V, M to bars.h, bars.v, bars.m
  bool move_perspective = false;  // P to 200 as well
  ViewBarPositions bars;
  ViewBarPositions shown;  // shown in the edits and sent to the owner
};

// The owner kinds (the value an owner writes into its pop-up).
inline constexpr int kOwnerGraphSimulation = 1;
inline constexpr int kOwnerGraphSimulationAppearance = 2;
inline constexpr int kOwnerMeasurement = 3;
inline constexpr int kOwnerColourDiff = 5;
inline constexpr int kOwnerAppearanceMeasure = 6;  // its panes keep their own views
inline constexpr int kOwnerColourDiffTrend = 7;
inline constexpr int kOwnerMultiAngleColourDiff = 8;
inline constexpr int kOwnerDatabaseScatter = 9;
inline constexpr int kOwnerMicroscopeImage = 14;
inline constexpr int kOwnerTopography = 19;

// What a press does for `owner_kind` with the owners' selectors as they stand now;
// nothing (no change, nothing shown or sent) for an owner kind outside 1..19, for the
// multi-angle viewer in a display mode without a view, and for the microscope image viewer
// in an image kind without a 3D view. `current_perspective`: the pop-up's perspective bar.
std::optional<ViewPresetAction> ViewPresetFor(int owner_kind, ViewButton button, int current_perspective);
// The same for the 3D settings pop-up's own buttons, which know fewer colour-difference modes
// (24 and 25 of the viewer, 21 of the multi-angle viewer) than the viewers' buttons.
std::optional<ViewPresetAction> PopupViewPresetFor(int owner_kind, ViewButton button, int current_perspective);

// The dialogs' own standard views: the shared View3DState turned to the three angles, at
// distance 6000, no offsets, unit scales.
void SetStandardView(double tilt, double roll, double turn);

}  // namespace gui::graphs
