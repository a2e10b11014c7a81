/*
 * Covers the difference graph from its numbers to its picture: the scale picked from a set of
 * differences, the differences computed from target and sample, and the painting over a field that
 * is kept between drawings. The painting test hands one field object through a series of drawings
 * and follows its render count, so each expected count builds on the size and settings of the
 * drawings before it. It also changes the global settings and the user illuminant table, and puts
 * both back.
 */
#include "gui/panels/tablet_difference_graph.h"

#include <gtest/gtest.h>

#include "core/colour/illuminant_file.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "platform/gfx/image.h"

namespace gui::panels {
namespace {

namespace gfx = platform::gfx;

// Target and sample agree except in the first component at geometry 3, so dl_at_45 comes out as
// d[3][0].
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
    // The scale goes by magnitude: -4.01 gives 5.0, and -210.0 stops at 200.0.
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
  // One zero at geometry 0 blanks all six geometries, even d[3][0], which was 3.0 just above.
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
  // The size passed in decides, not the canvas, whose image is still 330 square.
  PaintTabletDifferenceGraph(dc, {300, 300}, Sample(1.0), field);
  EXPECT_EQ(field.renders(), 2);

  // Another light source or working space gives the plane other hues: rendered again.
  core::SettingsRecord& settings = core::SettingsBlock;
  const core::SettingsRecord saved = settings;
  gfx::Image other = gfx::Image::Create(300, 300);
  gfx::Canvas other_dc(other);
  const core::UserIlluminantTableRecord saved_table = core::UserIlluminantTable;
  const core::ColourTriple white = core::IlluminantWhitePoint(99, 99);
  settings.IlluminantIndexSetting = 1;  // the user table's second row
  // The white point must go into the row of the observer in force, or the lookup would not see it.
  const int observer = settings.ObserverSetting == core::kObserver10 ? 1 : 0;
  core::UserIlluminantTable.WhitePoint[observer][1][0] = 98.07;
  core::UserIlluminantTable.WhitePoint[observer][1][1] = 100.0;
  core::UserIlluminantTable.WhitePoint[observer][1][2] = 118.22;
  // Without a changed white point the next render count would prove nothing.
  ASSERT_NE(core::IlluminantWhitePoint(99, 99), white);
  PaintTabletDifferenceGraph(other_dc, {300, 300}, Sample(1.0), field);
  EXPECT_EQ(field.renders(), 3);
  settings.IlluminantIndexSetting = saved.IlluminantIndexSetting;
  core::UserIlluminantTable = saved_table;
  settings.RgbWorkingSpaceSetting = static_cast<std::int16_t>(saved.RgbWorkingSpaceSetting == 1 ? 0 : 1);
  PaintTabletDifferenceGraph(other_dc, {300, 300}, Sample(1.0), field);
  EXPECT_EQ(field.renders(), 4);
  // A new sample moves only the points, so the kept field serves again.
  PaintTabletDifferenceGraph(other_dc, {300, 300}, Sample(2.0), field);
  EXPECT_EQ(field.renders(), 4) << "the same settings again";
  settings = saved;
}

}  // namespace
}  // namespace gui::panels
