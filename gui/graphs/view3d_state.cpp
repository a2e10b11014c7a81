/*
 * Takes points of a 3D graph from graph units to window pixels in separate stages. The projection
 * shifts, scales and rotates a point and divides it by its distance from the eye; the plot mapping
 * then scales and places the result in a rectangle, and the last step makes whole pixels of it.
 * The free projection functions differ only in the view record they use: one passed in, or a
 * global one read at each call.
 */
#include "gui/graphs/view3d_state.h"

#include <algorithm>
#include <cmath>

#include "core/data/records/sample_images.h"

namespace gui::graphs {

namespace {

double Radians(double degrees) { return (kGraphPi * degrees) / 180.0; }

// Far enough off any plot that a clipped line keeps its direction, small enough for the
// rasteriser's integer arithmetic.
constexpr double kPixelLimit = 1 << 20;

}  // namespace

// Keeps its own copy of the record and its sines, so a later change to the view reaches only a
// newly built object. The record's angles are in degrees.
ViewProjection::ViewProjection(const core::View3DStateRecord& view) : view_(view) {
  const double a = Radians(view.turnAngle), b = Radians(view.rollAngle), c = Radians(view.tiltAngle);
  ca_ = std::cos(a);
  sa_ = std::sin(a);
  cb_ = std::cos(b);
  sb_ = std::sin(b);
  cc_ = std::cos(c);
  sc_ = std::sin(c);
}

void ViewProjection::Project(double x, double y, double z, double& u, double& v, double& depth) const {
  const double x1 = (x + view_.offsetX) * view_.scaleX;
  const double y1 = (y + view_.offsetY) * view_.scaleY;
  const double z1 = (z + view_.offsetZ) * view_.scaleZ;
  const double p = ca_ * x1 + sa_ * y1;
  const double q = -sa_ * x1 + ca_ * y1;
  const double r = cb_ * p + sb_ * z1;
  const double s = -sb_ * p + cb_ * z1;
  const double t = cc_ * q + sc_ * s;
  const double w = -sc_ * q + cc_ * s;
  const double d = view_.viewerDistance;
  // Dividing by the distance d - t enlarges what is nearer to the eye. With d = 1000 and r = 10,
  // depth 0 gives u = 10 and depth 500 gives u = 20. A point at t = d divides by zero, and ToPixel
  // turns the non-finite result away.
  u = -(r * d) / (t - d);
  v = -(w * d) / (t - d);
  depth = t;
}

void ProjectPoint(const core::View3DStateRecord& view, double x, double y, double z, double& u, double& v,
                  double& depth) {
  ViewProjection(view).Project(x, y, z, u, v, depth);
}

void ProjectPoint(const core::View3DStateRecord& view, double x, double y, double z, double& u, double& v) {
  double depth = 0;
  ProjectPoint(view, x, y, z, u, v, depth);
}

void ProjectViewPoint(double x, double y, double z, double& u, double& v) {
  ProjectPoint(core::View3DState, x, y, z, u, v);
}

void ProjectAreaViewPoint(int row, double x, double y, double z, double& u, double& v) {
  if (row < 0 || row >= core::kAppearanceViewRows) return;
  const int pane = core::AppearanceGraphPane;
  if (pane < 0 || pane >= core::kAppearancePanes) return;
  ProjectPoint(core::AppearanceViewSets[row][pane], x, y, z, u, v);
}

void GetViewerPosition(double& x, double& y, double& z) {
  const auto& view = core::View3DState;
  const double c = -Radians(view.tiltAngle);
  const double b = -Radians(view.rollAngle);
  const double a = -Radians(view.turnAngle);
  const double d = view.viewerDistance;
  // Undoes Project's rotations in reverse order (tilt, roll, turn) with negated angles, starting
  // from the eye's rotated position: depth d and zero in the other two directions.
  const double q = std::cos(c) * d + std::sin(c) * 0.0;
  const double s = -std::sin(c) * d + std::cos(c) * 0.0;
  const double p = std::cos(b) * 0.0 + std::sin(b) * s;
  const double zr = -std::sin(b) * 0.0 + std::cos(b) * s;
  const double xr = std::cos(a) * p + std::sin(a) * q;
  const double yr = -std::sin(a) * p + std::cos(a) * q;
  x = xr - view.offsetX;
  y = yr - view.offsetY;
  z = zr - view.offsetZ;
}

void MapToPlotRect(platform::gfx::Rect rect, int range_x, int range_y, int direction_x, int direction_y, float origin_x,
                   float origin_y, int aspect_mode, double& x, double& y) {
  if (range_x == 0 || range_y == 0 || direction_x == 0 || direction_y == 0) return;
  const double w = static_cast<double>(rect.right - rect.left);
  const double h = static_cast<double>(rect.bottom - rect.top);
  if (w == 0 || h == 0) return;
  double sx = w / range_x;
  double sy = h / range_y;
  if (aspect_mode == 1) {
    // Both axes take the smaller scale so that the whole range still fits: 4 and 2 pixels a unit
    // become 2 and 2.
    if (sx > sy) sx = sy;
    if (sy > sx) sy = sx;
  }
  double mx = x * sx;
  double my = y * sy;
  // The mirrored form reduces to origin_x * w - mx: with w = 400, origin_x = 0.5 and mx = 100 it
  // gives 100, the other form 300.
  mx = direction_x == -1 ? (w - mx) - (w - origin_x * w) : mx + origin_x * w;
  my = direction_y == -1 ? (h - my) - (h - origin_y * h) : my + origin_y * h;
  x = mx;
  y = my;
}

bool ToPixel(double x, double y, platform::gfx::Point& p) {
  // Tested before the clamp, which would pass a NaN on to the integer cast, where the result is
  // undefined.
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  p.x = static_cast<int>(std::clamp(x, -kPixelLimit, kPixelLimit));
  p.y = static_cast<int>(std::clamp(y, -kPixelLimit, kPixelLimit));
  return true;
}

std::string BuildSampleImageBasePath(int source, int part, int number, int sub_number, int variant) {
  return core::BuildSampleImagePath(source, part, number, sub_number, variant, 0);
}

}  // namespace gui::graphs
