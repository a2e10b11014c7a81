#include "gui/panels/tablet_difference_graph.h"

#include <gtest/gtest.h>

#include "platform/gfx/image.h"

namespace gui::panels {
namespace {

namespace gfx = platform::gfx;

TabletDifferenceInput Sample(double dl_at_45) {
  TabletDifferenceInput in;
  in.geometry_count = 6;
  for (int g = 0; g < 6; ++g) {
    in.target[g] = {50.0, 1.0, 2.0};
    in.sample[g] = in.target[g];
  }
  in.sample[3][0] += dl_at_45;
  return in;
}

TEST(TabletDifferenceGraph, ScaleFromTheLargestDifference) {
  const struct {
    double m;
    double scale;
  } cases[] = {{4.0, 4.0}, {4.01, 5.0}, {210.0, 200.0}, {0.0, 200.0}, {0.5, 1.0}};
  for (const auto& c : cases) {
    TabletDifferences d;
    d.d[3][0] = -c.m;
    EXPECT_EQ(TabletDifferenceScale(d, 6), c.scale) << c.m;
  }
  // Geometries 0, 2 and 4 do not count; the flop difference does.
  TabletDifferences d;
  d.d[2][1] = 30.0;
  d.d[0][2] = 30.0;
  d.flop = 7.0;
  EXPECT_EQ(TabletDifferenceScale(d, 6), 8.0);
}

TEST(TabletDifferenceGraph, UnmeasuredTargetPutsEveryPointAtTheCentre) {
  TabletDifferenceInput in = Sample(3.0);
  EXPECT_DOUBLE_EQ(ComputeTabletDifferences(in).d[3][0], 3.0);
  in.target[0][0] = 0.0;
  const TabletDifferences d = ComputeTabletDifferences(in);
  for (int g = 0; g < 6; ++g)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(d.d[g][c], 0.0);
}

TEST(TabletDifferenceGraph, TheFieldIsRenderedOncePerPanelSize) {
  TabletDifferenceField field;
  gfx::Image image = gfx::Image::Create(330, 330);
  gfx::Canvas dc(image);
  EXPECT_EQ(PaintTabletDifferenceGraph(dc, {330, 330}, Sample(3.0), field), 3.0);
  const gfx::Color once = image.GetPixel(100, 100);
  EXPECT_EQ(PaintTabletDifferenceGraph(dc, {330, 330}, Sample(-12.0), field), 12.0);
  EXPECT_EQ(field.renders(), 1);
  EXPECT_EQ(image.GetPixel(100, 100), once);  // the plane's hue, not a leftover of the first drawing
  PaintTabletDifferenceGraph(dc, {300, 300}, Sample(1.0), field);
  EXPECT_EQ(field.renders(), 2);
}

}  // namespace
}  // namespace gui::panels
