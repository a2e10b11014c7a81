/*
 * Projects a 300-unit box through the plot and draws it in two passes: the rulings of the floor
 * and two back walls as one batch of point pairs, then the outline over them.
 */
#include "gui/primarydata/check_box_3d.h"

namespace gui::primarydata {

namespace gfx = platform::gfx;

void DrawCheckBox(gfx::Canvas& dc, const CheckBoxPlot& plot, int divisions) {
  std::vector<gfx::Point> lines;
  // With 10 divisions Y takes 0, 30, up to 270; the far lines at 300 come from the outline. Zero
  // or fewer divisions leave the batch empty.
  for (int i = 0; i < divisions; ++i) {
    const double Y = 300.0 * i / divisions;
    plot.Segment(lines, Y, 0, 0, Y, 300, 0);
    plot.Segment(lines, 0, Y, 0, 300, Y, 0);
    plot.Segment(lines, 0, Y, 0, 0, Y, 300);
    plot.Segment(lines, 0, 0, Y, 0, 300, Y);
    plot.Segment(lines, Y, 0, 0, Y, 0, 300);
    plot.Segment(lines, 0, 0, Y, 300, 0, Y);
  }
  dc.SelectPen({gfx::PS_SOLID, 0, gfx::RGB(50, 50, 200)});
  if (!lines.empty()) dc.PolySegments(lines);
  const double edges[3][4][3] = {{{0, 0, 0}, {0, 300, 0}, {300, 300, 0}, {300, 0, 0}},
                                 {{0, 0, 0}, {0, 0, 300}, {0, 300, 300}, {0, 300, 0}},
                                 {{0, 0, 0}, {0, 0, 300}, {300, 0, 300}, {300, 0, 0}}};
  gfx::Point points[5 + 4 + 4];
  int at = 0;
  for (int e = 0; e < 3; ++e)
    for (int k = 0; k < 4; ++k) points[at++] = plot.At(edges[e][k][0], edges[e][k][1], edges[e][k][2]);
  points[at++] = points[0];  // the floor's outline closes
  // The closing point, stored at index 12, must follow the floor's four corners. The walls stay
  // open because their fourth side is a floor edge.
  const gfx::Point outline[13] = {points[0], points[1], points[2], points[3], points[12], points[4], points[5],
                                  points[6], points[7], points[8], points[9], points[10], points[11]};
  const int counts[3] = {5, 4, 4};
  dc.SelectPen({gfx::PS_SOLID, 0, gfx::RGB(0, 255, 255)});
  dc.PolyPolyline(outline, counts);
}

}  // namespace gui::primarydata
