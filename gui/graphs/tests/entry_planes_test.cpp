// The database list's colour plane under the current light source.

#include "gui/graphs/entry_planes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/colour/illuminant_file.h"
#include "core/data/settings_block.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"

namespace gui::graphs {
namespace {

namespace gfx = platform::gfx;

// The colour of the neutral field cell (a* = b* = 0) of a plane painted now.
gfx::Color NeutralCell() {
  gfx::Image image = gfx::Image::Create(280, 220);
  gfx::Canvas dc(image);
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(1400, 1100);
  dc.SetViewportExt(280, -220);
  dc.SetViewportOrg(10, 210);
  const core::ColourTriple none[1] = {};
  PaintEntryColourPlane(dc, none, none, 0, false);
  dc.Flush();
  const gfx::Point cell = dc.LPtoDP(gfx::Point{505, 505});
  return image.GetPixel(cell.x, cell.y);
}

// A user light source edited under the same index recolours the field: the field's colours
// follow the white point, not only the setting that names the light source.
TEST(EntryColourPlane, TheFieldFollowsAnEditedUserLightSource) {
  auto& s = core::SettingsBlock;
  const auto saved_index = s.IlluminantIndexSetting;
  const auto saved_observer = s.ObserverSetting;
  s.IlluminantIndexSetting = 2;
  s.ObserverSetting = 1;
  double* white = core::UserIlluminantTable.WhitePoint[1][2];
  double saved_white[3];
  std::copy(white, white + 3, saved_white);
  const double d65[3] = {94.811, 100.0, 107.304}, a[3] = {111.144, 100.0, 35.200};
  std::copy(d65, d65 + 3, white);
  const gfx::Color under_d65 = NeutralCell();
  std::copy(a, a + 3, white);
  const gfx::Color under_a = NeutralCell();
  std::copy(d65, d65 + 3, white);
  EXPECT_EQ(NeutralCell(), under_d65);
  // Under the warmer white the neutral cell shows more red than blue.
  EXPECT_NE(under_a, under_d65);
  EXPECT_GT(gfx::GetRValue(under_a) - gfx::GetBValue(under_a), gfx::GetRValue(under_d65) - gfx::GetBValue(under_d65));
  s.IlluminantIndexSetting = saved_index;
  s.ObserverSetting = saved_observer;
  std::copy(saved_white, saved_white + 3, white);
}

}  // namespace
}  // namespace gui::graphs
