#include "gui/panels/qf_summary_panel.h"

#include <gtest/gtest.h>

#include "engine/recipe/match_grades.h"
#include "gui/graphs/tests/graph_test_support.h"

namespace gui::panels {
namespace {

namespace gfx = platform::gfx;

class QfSummaryPanel : public gui::testing::FiveAngleTest {
 protected:
  void SetUp() override {
    FiveAngleTest::SetUp();
    target_ = BlueMetallic();
    sample_ = BlueMetallic(1.05);
    view_.geometry_count = 5;
    view_.target = &target_;
    view_.sample = &sample_;
    // One colour per picture so the copied one can be told apart.
    const gfx::Color colours[] = {gfx::RGB(1, 1, 1), gfx::RGB(200, 0, 0), gfx::RGB(200, 200, 0), gfx::RGB(0, 200, 0)};
    for (int i = 0; i < 4; ++i) {
      pictures_[i] = gfx::Image::Create(20, 20);
      pictures_[i].Fill(colours[i]);
      view_.pictures[static_cast<std::size_t>(i)] = &pictures_[i];
    }
  }

  gfx::Image Paint() {
    gfx::Image image = gfx::Image::Create(200, 400);
    {
      gfx::Canvas dc(image);
      PaintQfSummaryPanel(dc, {200, 400}, view_);
      dc.Flush();
    }
    return image;
  }

  core::AngleSpectra target_{}, sample_{};
  gfx::Image pictures_[4];
  QfSummaryView view_;
};

TEST_F(QfSummaryPanel, TrafficLightPicksThePictureOfTheGrade) {
  struct Case {
    const char* name;
    int coat_type;
    double de0, de2, de4;
    int grade, picture;
  };
  const Case cases[] = {
      // Mean 0.633: grade 1 for a solid, while every angle is within the effect limits.
      {"solid", 3, 0.5, 0.6, 0.8, 1, 2},
      {"effect", 0, 0.5, 0.6, 0.8, 0, 3},
      {"effect, worst angle wins", 0, 4.9, 0.2, 3.0, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view_.coat_type = c.coat_type;
    view_.de[0] = c.de0, view_.de[2] = c.de2, view_.de[4] = c.de4;
    EXPECT_EQ(engine::MatchGrade(view_.de, c.coat_type), c.grade);
    EXPECT_EQ(QfIndicatorPicture(1, c.grade), c.picture);
    const gfx::Image image = Paint();
    EXPECT_EQ(image.GetPixel(70, 280), pictures_[c.picture].GetPixel(0, 0));
  }
  // No target: the no-data picture.
  target_[0][0] = 0.0;
  EXPECT_EQ(Paint().GetPixel(70, 280), pictures_[kQfPictureNone].GetPixel(0, 0));
}

TEST_F(QfSummaryPanel, PercentageBandEndsInTheColourOfTheMatch) {
  EXPECT_EQ(QfPercentEndColour(60.0, true), gfx::RGB(255, 37, 40));
  EXPECT_EQ(QfPercentEndColour(80.0, true), gfx::RGB(255, 255, 40));
  EXPECT_EQ(QfPercentEndColour(100.0, true), gfx::RGB(39, 255, 40));
  EXPECT_EQ(QfPercentEndColour(70.0, true), gfx::RGB(255, 146, 40));
  EXPECT_EQ(QfPercentEndColour(90.0, false), gfx::RGB(180, 180, 180));

  view_.indicator_mode = kQfPercentage;
  view_.coat_type = 0;
  // Far off at every angle: a match below 60 is shown as 60, in red.
  view_.de[0] = view_.de[2] = view_.de[4] = 9.0;
  ASSERT_LT(engine::MatchPercent(view_.de, 0), 60.0);
  gfx::Image image = Paint();
  // Row k = 49 of the band runs from x 71 to 151 in 49/50 of the end colour.
  EXPECT_EQ(image.GetPixel(75, 369), gfx::RGB((255 - 39) * 49 / 50 + 39, 37, 40));
  EXPECT_EQ(image.GetPixel(119, 320), gfx::RGB(39, 37, 40));  // k = 0: the panel colour

  sample_[0][0] = 0.0;  // no data: a grey band
  image = Paint();
  EXPECT_EQ(image.GetPixel(75, 369),
            gfx::RGB((180 - 39) * 49 / 50 + 39, (180 - 37) * 49 / 50 + 37, (180 - 40) * 49 / 50 + 40));
}

TEST_F(QfSummaryPanel, CorrectedStepAfterItsMeasuredTrialShowsNoIndicator) {
  struct Case {
    int shown_step;
    std::array<int, 3> kinds;
    int validity;
  };
  const Case cases[] = {
      {1, {2, 1, 0}, -1}, {2, {2, 2, 1}, -1}, {1, {2, 2, 0}, 1}, {-1, {2, 1, 0}, 1}, {2, {2, 1, 1}, 1},
  };
  for (const Case& c : cases) {
    view_.shown_step = c.shown_step;
    view_.trial_kinds = c.kinds;
    EXPECT_EQ(QfIndicatorValidity(view_), c.validity) << c.shown_step;
  }
  view_.shown_step = 1;
  view_.trial_kinds = {2, 1, 0};
  sample_[0][0] = 0.0;  // the corrected-step rule wins over missing spectra
  EXPECT_EQ(QfIndicatorValidity(view_), -1);
  // Nothing copied where the picture would be.
  EXPECT_EQ(Paint().GetPixel(70, 280), gfx::RGB(39, 37, 40));
}

TEST_F(QfSummaryPanel, TextsByLanguage) {
  EXPECT_EQ(QfSummaryTitle(4, 0), "FORMULATION:05");
  EXPECT_EQ(QfSummaryTitle(4, 3), " KANDIDAT:05");
  EXPECT_EQ(QfCoatKindText(1, 1), "    PASTELLO    ");
  EXPECT_EQ(QfCoatKindText(0, 4), "     EFECTO     ");
  EXPECT_EQ(QfCoatKindText(0, 5), "");
  EXPECT_EQ(QfCoatKindText(2, 0), "");
}

}  // namespace
}  // namespace gui::panels
