#pragma once
// The shared view of the 3D graphs and the graph selectors of the dialogs that own one.
// All of it is written and read on the user-interface thread only: by the 3D settings
// pop-up, its view buttons, the graph dialogs' mouse handling, and the painters.

#include <cstdint>

namespace core {

// Offsets and axis scales act on a point before the rotations; the angles are in degrees and
// applied turn, then roll, then tilt; the eye stands `viewerDistance` away along the depth.
struct View3DStateRecord {
  double offsetX = 0, offsetY = 0, offsetZ = 0;  // graph units
  double scaleX = 0, scaleY = 0, scaleZ = 0;
  double tiltAngle = 0;  // third rotation: tips the depth axis towards the vertical
  double rollAngle = 0;  // second rotation
  double turnAngle = 0;  // first rotation, about the vertical z axis
  double viewerDistance = 0;
};
static_assert(sizeof(View3DStateRecord) == 80);

// The one view of the process; all zero until an owner writes a view.
extern View3DStateRecord View3DState;

// The appearance measurement window's own views: one row per 3D graph kind (rows 0..7 for
// the kinds 1, 3, 6, 8, 9, 10, 16, 22), one column per graph pane.
inline constexpr int kAppearanceViewRows = 11;
inline constexpr int kAppearancePanes = 4;
extern View3DStateRecord AppearanceViewSets[kAppearanceViewRows][kAppearancePanes];
extern std::int32_t AppearanceGraphPane;          // 0..3, the pane the buttons "Area 1".."Area 4" chose
extern std::int32_t AppearancePaneGraphKinds[4];  // the graph kind of each pane
extern std::int32_t AppearancePaneRedraw;         // 1: the next paint redraws only the current pane

// The row of AppearanceViewSets of a graph kind; -1 for a kind without a 3D view.
int AppearanceViewRow(int graph_kind);

// The graph selectors the view presets read, each kept by its owner dialog.
extern std::int32_t MeasureGraphMode;          // measurement windows: 0 reflectance, 1 CIELAB
extern std::int32_t GraphSimDisplayMode;       // graph simulation: 0 Single DE .. 3 REF.2
extern std::int32_t GraphSimAppDisplayMode;    // graph simulation with appearance data
extern std::int32_t AppearanceSimDisplayMode;  // appearance simulation: 0 Color Image, 1 L*a*b* Graph ...
extern std::int32_t BrdfDisplayMode;           // reflectance distribution per angle
extern std::int32_t BrdfImageDisplayMode;      // reflectance distribution colour image
extern std::int32_t ColourDiffDisplayMode;     // colour-difference viewers (about 26 modes)
extern std::int32_t ColourDiffFullRepaint;     // 1 around a full repaint of a colour-difference graph
extern std::int32_t MicroscopeImageKind;       // confocal image viewer, 0..8
extern std::int32_t TopographyImageKind;       // confocal topography viewer, 0..8

// Everything above back to its start value (zero views, panes 1, 3, 6, 8).
void ResetGraphViewStateForTests();

}  // namespace core
