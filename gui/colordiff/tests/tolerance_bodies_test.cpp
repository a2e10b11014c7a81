// The tolerance bodies the difference cells draw, measured on a recording canvas under a
// flat view: the extents of the drawn lines give the bodies' semi-axes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/data/state/graph_view_state.h"
#include "gui/graphs/tests/graph_test_support.h"
#include "gui/graphs/tolerance_solids.h"

namespace gui::colordiff {
namespace {

namespace gfx = platform::gfx;

class ToleranceBodiesTest : public gui::testing::FiveAngleTest {
 protected:
  void TearDown() override { core::ResetGraphViewStateForTests(); }

  // Largest |u| and |v| from the centre over every line end, with the view turned by `turn`
  // (0: u along b*, 90: u along a*; v along L*), one pixel per plot unit.
  std::pair<double, double> Extent(const core::ToleranceRecord& t, const core::ColourTriple& target, double turn,
                                   const core::ColourTriple* sample = nullptr) {
    core::View3DState = {0, 0, 0, 1, 1, 1, 0, 0, turn, 1e9};
    auto dc = gfx::Canvas::Recording({3600, 3600});
    dc->SetRecording(true);
    graphs::ToleranceSolidOptions options;
    options.custom_body = true;
    options.sample_lab = sample;
    graphs::DrawToleranceBodies(*dc, {0, 0, 3600, 3600}, {&t, 0, 1, target}, {3600, 3600, 0.5f, 0.5f}, 1.0, options);
    double u = 0, v = 0;
    for (const std::string& call : dc->Calls()) {
      int x = 0, y = 0;
      if (std::sscanf(call.c_str(), "LineTo(%d,%d)", &x, &y) == 2 ||
          std::sscanf(call.c_str(), "MoveTo(%d,%d)", &x, &y) == 2) {
        u = std::max(u, std::fabs(x - 1800.0));
        v = std::max(v, std::fabs(y - 1800.0));
      }
    }
    return {u, v};
  }
};

TEST_F(ToleranceBodiesTest, DeltaE94BodyOfAChroma20TargetIsStretchedAlongChromaAndHue) {
  core::ToleranceRecord t{};
  t.DeltaE94[0] = 0.5f;                        // T: 500 plot units at full scale 1
  const core::ColourTriple target{50, 0, 20};  // C*ab 20, hue 90: chroma along b*, hue along a*
  const auto [chroma, lightness] = Extent(t, target, 0);
  const auto [hue, lightness2] = Extent(t, target, 90);
  EXPECT_NEAR(lightness, 500, 2);
  EXPECT_NEAR(lightness2, 500, 2);
  EXPECT_NEAR(chroma, 1.9 * 500, 2);
  EXPECT_NEAR(hue, 1.3 * 500, 2);
}

TEST_F(ToleranceBodiesTest, LimitsOffsetsAndFactorsShapeTheBodies) {
  const core::ColourTriple target{50, 0, 20};
  {
    core::ToleranceRecord t{};
    t.DeltaEab[0] = -1.0f;  // a negative limit draws the same sphere
    const auto [u, v] = Extent(t, target, 0);
    EXPECT_NEAR(u, 1000, 2);
    EXPECT_NEAR(v, 1000, 2);
  }
  {
    core::ToleranceRecord t{};
    t.DeltaEab[0] = 1.0f;
    t.OffsetL[0] = 0.5f;  // the body moves up by 500
    EXPECT_NEAR(Extent(t, target, 0).second, 1500, 2);
  }
  {
    core::ToleranceRecord t{};
    t.FlopLimit1[0] = 0.5f;  // custom: without its variant a sphere in the hue frame
    t.LightnessFactor[0] = 150;
    const auto [u, v] = Extent(t, target, 0);
    EXPECT_NEAR(u, 500, 2);
    EXPECT_NEAR(v, 750, 2);  // k_L 1.5
  }
  {
    core::ToleranceRecord t{};
    t.DeltaL[0] = 1.0f, t.DeltaA[0] = 1.0f;  // no Db* limit: no box
    EXPECT_EQ(Extent(t, target, 0), std::make_pair(0.0, 0.0));
  }
}

TEST_F(ToleranceBodiesTest, CmcBodyFollowsTheStandardNotTheSample) {
  core::ToleranceRecord t{};
  t.DeltaECmc[0] = 1.0f;
  const core::ColourTriple target{50, 0, 20};
  const core::ColourTriple near{50.5, 0, 21}, far{80, 0, 60};
  // The weights are the standard's: a sample far away leaves the body as it is.
  EXPECT_EQ(Extent(t, target, 0, &near), Extent(t, target, 0, &far));
}

}  // namespace
}  // namespace gui::colordiff
