#pragma once
// The one projection of every 3D graph and the mapping of graph coordinates into a plot
// rectangle. A painter projects each vertex with ProjectViewPoint (or ProjectAreaViewPoint),
// maps it with MapToPlotRect and truncates it to whole pixels with ToPixel.

#include <string>

#include "core/data/state/graph_view_state.h"
#include "platform/gfx/types.h"

namespace gui::graphs {

// pi as the graph code has always taken it; the drawn positions depend on it.
inline constexpr double kGraphPi = 3.1415926;

// (x, y, z) in graph units to view coordinates (u to the right, v upwards) with `view`.
void ProjectPoint(const core::View3DStateRecord& view, double x, double y, double z, double& u, double& v);
// The same, also giving the depth after the rotations (the eye sits at depth viewerDistance).
void ProjectPoint(const core::View3DStateRecord& view, double x, double y, double z, double& u, double& v,
                  double& depth);

// ProjectPoint with the view's sines taken once, for painters that project many points.
class ViewProjection {
 public:
  explicit ViewProjection(const core::View3DStateRecord& view);
  void Project(double x, double y, double z, double& u, double& v, double& depth) const;
  void Project(double x, double y, double z, double& u, double& v) const {
    double depth = 0;
    Project(x, y, z, u, v, depth);
  }

 private:
  core::View3DStateRecord view_;
  double ca_, sa_, cb_, sb_, cc_, sc_;
};

// With View3DState.
void ProjectViewPoint(double x, double y, double z, double& u, double& v);
// With AppearanceViewSets[row][AppearanceGraphPane]; row -1 (or any row outside the table)
// leaves u and v as they are.
void ProjectAreaViewPoint(int row, double x, double y, double z, double& u, double& v);

// The eye in graph coordinates (exact when the three axis scales are 1).
void GetViewerPosition(double& x, double& y, double& z);

// Maps (x, y) in place into pixels of `rect`, relative to its top-left corner. range: the
// units its width and height span; origin: the fractions of width and height where 0 lies;
// direction -1 mirrors an axis; aspect_mode 1 keeps one scale for both. A zero range,
// direction or rectangle side leaves x and y unchanged.
void MapToPlotRect(platform::gfx::Rect rect, int range_x, int range_y, int direction_x, int direction_y, float origin_x,
                   float origin_y, int aspect_mode, double& x, double& y);

// Truncates toward zero to a pixel. A coordinate that is not finite gives false (the caller
// skips what it would have drawn); a finite one beyond the drawable range is clamped so it
// still lies off the plot in the same direction.
bool ToPixel(double x, double y, platform::gfx::Point& p);

// The sample image path without a view suffix.
std::string BuildSampleImageBasePath(int source, int part, int number, int sub_number, int variant);

}  // namespace gui::graphs
