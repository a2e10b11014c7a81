// The difference field kept between drawings: drawn once for a client, page and layout, and a
// drawing from it leaves the same pixels as one drawn afresh.

#include <gtest/gtest.h>

#include "gui/panels/difference_plot_panel.h"
#include "gui/panels/tests/panel_fixture.h"
#include "platform/gfx/image.h"

namespace gfx = platform::gfx;

namespace {

constexpr gfx::Size kClient{276, 166};

// Tests paint the plot into a memory image of kClient size and judge it by comparing pixels and by
// the cache's render counter.
class DifferenceFieldCacheTest : public gui::testing::MainWindowPanelTest {
 protected:
  void SetUp() override {
    MainWindowPanelTest::SetUp();
    Work().TargetSpectra = BlueMetallic();
  }
  gfx::Image Draw(gui::panels::DifferencePlotDisplay& display) {
    gfx::Image image = gfx::Image::Create(kClient.cx, kClient.cy);
    gfx::Canvas dc(image);
    gui::panels::PaintDifferencePlot(dc, kClient, 3, display);
    return image;
  }
  static int Differences(const gfx::Image& a, const gfx::Image& b) {
    int n = 0;
    for (int y = 0; y < kClient.cy; ++y)
      for (int x = 0; x < kClient.cx; ++x) n += a.GetPixel(x, y) != b.GetPixel(x, y);
    return n;
  }
};

TEST_F(DifferenceFieldCacheTest, DrawnOnceAndTheSamePixelsAsAFreshDrawing) {
  gui::panels::DifferencePlotDisplay fresh, kept;
  gui::panels::DifferenceFieldCache cache;
  // The display holds a bare pointer, so the cache has to outlive the drawings made with it; fresh
  // gets no cache here and serves as the reference.
  kept.field_cache = &cache;
  for (int page : {0, 1}) {
    fresh.page = kept.page = page;
    const gfx::Image expected = Draw(fresh);
    EXPECT_EQ(Differences(Draw(kept), expected), 0) << page;
    // This second drawing has to come from the cache: if it rendered again, the counter below
    // would reach 4 instead of 2.
    EXPECT_EQ(Differences(Draw(kept), expected), 0) << page;
  }
  EXPECT_EQ(cache.renders, 2) << "once for each page";
  // Page 1 has replaced the field of page 0, so going back costs a third render.
  kept.page = 0;
  Draw(kept);
  EXPECT_EQ(cache.renders, 3) << "the cache holds one field";
}

}  // namespace
