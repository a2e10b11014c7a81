/*
 * Holds the shared 3D view, the appearance window's views per pane and the graph selectors, and
 * maps a graph kind to its row in the view table. The row lookup can return -1, so its result has
 * to be checked before it indexes that table.
 */
#include "core/data/state/graph_view_state.h"

namespace core {

View3DStateRecord View3DState;
View3DStateRecord AppearanceViewSets[kAppearanceViewRows][kAppearancePanes];
std::int32_t AppearanceGraphPane = 0;
// These kinds map to rows 0 to 3, so each pane starts on a graph that has a 3D view.
std::int32_t AppearancePaneGraphKinds[4] = {1, 3, 6, 8};
std::int32_t AppearancePaneRedraw = 0;

std::int32_t MeasureGraphMode = 0;
std::int32_t GraphSimDisplayMode = 0;
std::int32_t GraphSimAppDisplayMode = 0;
std::int32_t AppearanceSimDisplayMode = 0;
std::int32_t BrdfDisplayMode = 0;
std::int32_t BrdfImageDisplayMode = 0;
std::int32_t ColourDiffDisplayMode = 0;
std::int32_t ColourDiffFullRepaint = 0;
std::int32_t MicroscopeImageKind = 0;
std::int32_t TopographyImageKind = 0;

// Kinds are sparse while rows are dense: kind 16 gives row 6, kind 2 gives -1. Rows 8 to 10 of the
// table are never returned.
int AppearanceViewRow(int graph_kind) {
  switch (graph_kind) {
    case 1:
      return 0;
    case 3:
      return 1;
    case 6:
      return 2;
    case 8:
      return 3;
    case 9:
      return 4;
    case 10:
      return 5;
    case 16:
      return 6;
    case 22:
      return 7;
    default:
      return -1;
  }
}

void ResetGraphViewStateForTests() {
  View3DState = {};
  for (auto& row : AppearanceViewSets)
    for (auto& set : row) set = {};
  AppearanceGraphPane = 0;
  // Must stay equal to the initialiser of AppearancePaneGraphKinds, or a reset would no longer
  // restore the start state.
  const std::int32_t kinds[4] = {1, 3, 6, 8};
  for (int i = 0; i < 4; ++i) AppearancePaneGraphKinds[i] = kinds[i];
  AppearancePaneRedraw = 0;
  MeasureGraphMode = GraphSimDisplayMode = GraphSimAppDisplayMode = AppearanceSimDisplayMode = 0;
  BrdfDisplayMode = BrdfImageDisplayMode = ColourDiffDisplayMode = ColourDiffFullRepaint = 0;
  MicroscopeImageKind = TopographyImageKind = 0;
}

}  // namespace core
