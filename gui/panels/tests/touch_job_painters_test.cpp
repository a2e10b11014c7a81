/*
 * Tests the chart, progress and sparkle painters by their recorded calls, and the loading of
 * sample pictures against files in a temporary folder. The painters turn a difference into pixels
 * by dividing by a scale, so the expected coordinates are worked out from the centre, 48 pixels
 * per scale and the difference. One more test paints on a real image, checks a pixel and saves a
 * screenshot.
 */
#include "gui/panels/touch_job_painters.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "core/data/records/data_paths.h"
#include "core/data/records/sample_images.h"
#include "gui/panels/touch_sample_pictures.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"

namespace gui::panels {
namespace {

namespace gfx = platform::gfx;

// Matches the start of a call only, so an expectation may leave off trailing arguments such as the
// fill colour.
bool Has(const std::vector<std::string>& calls, const std::string& text) {
  return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(text, 0) == 0; });
}

// Puts the same difference on all three geometries, so the charts differ only in their centres,
// names and pens. The largest value is taken from the components, not from the ΔE.
TouchDifferences Differences(double dl, double da, double db) {
  TouchDifferences d;
  for (int k = 0; k < 3; ++k) {
    d.delta[k] = {dl, da, db};
    d.delta_e[k] = std::sqrt(dl * dl + da * da + db * db);
  }
  d.largest = std::max({std::abs(dl), std::abs(da), std::abs(db)});
  return d;
}

TEST(TouchDifferenceCharts, PointsSitOnTheScale) {
  auto dc = gfx::Canvas::Recording();
  // dL* 2 at scale 2 is 48 pixels above the centre; da* 1 is 24 to the right.
  PaintDifferenceCharts(*dc, kScreenThreeCharts, Differences(2, 1, -1), 2, 0);
  const auto calls = dc->Calls();
  EXPECT_TRUE(Has(calls, "Ellipse(424,444,432,452)"));  // a*b* point (428, 448)
  EXPECT_TRUE(Has(calls, "Ellipse(461,372,469,380)"));  // L* point (465, 376)
  EXPECT_TRUE(Has(calls, "TextOut(346,359,\"HILITE\")"));
  // sqrt(4 + 1 + 1) is 2.449, printed as 2.4 in a field five characters wide; this x belongs to
  // the second chart.
  EXPECT_TRUE(Has(calls, "TextOut(496,480,\"ΔE*=  2.4\")"));
  // Without clearing, the calls of the first painting would still be in the list searched below.
  dc->ClearCalls();
  PaintDifferenceCharts(*dc, kScreenThreeCharts, Differences(0, 0, 0), 2, 5);
  EXPECT_TRUE(Has(dc->Calls(), "TextOut(646,359,\"ｼｪｰﾄﾞ\")"));
}

// Both sides go through the same conversion, so the results are exactly zero and need no
// tolerance.
TEST(TouchDifferenceCharts, IdenticalSpectraHaveNoDifference) {
  core::AngleSpectra s{};
  for (auto& g : s) g.fill(0.5);
  const TouchDifferences d = ComputeTouchDifferences(s, s);
  EXPECT_EQ(d.largest, 0);
  EXPECT_EQ(d.delta_e[1], 0);
}

// Only kind 0 chooses a new scale from the largest difference: 1.5 gives 2, 5 stays 5, 7 goes up
// to 10 and 250 is held at 200. The other kinds must hand back the scale they were given.
TEST(TouchProgressPanel, ScaleTitlesAndCounter) {
  struct Case {
    // For kind 3, first and second feed the counter: 2 and 0 are shown as "2 - 1", since second
    // counts from zero, and a first of 0 hides the counter.
    int kind, first, second, language;
    double largest, scale_before, scale_after;
    const char* text;  // a TextOut that must appear, "" for none
    bool has_counter;
  } cases[] = {
      {0, 0, 0, 0, 1.5, 10, 2, "TextOut(308,230,\"     CALCULATING    \")", false},
      {0, 0, 0, 0, 7, 10, 10, "", false},
      {0, 0, 0, 0, 5, 10, 5, "", false},
      {0, 0, 0, 0, 250, 10, 200, "", false},
      // The add-on's tries keep the scale of the correction's start.
      {3, 0, 0, 0, 250, 10, 10, "TextOut(308,220,\"  AUTOMATIC ADD-ON  \")", false},
      {3, 2, 0, 0, 5.01, 10, 10, "TextOut(360,300,\"   2 - 1   \")", true},
      {1, 0, 0, 0, 100, 5, 5, "TextOut(308,230,\"      COMPLETE      \")", false},  // keeps the scale
      {2, 0, 0, 12, 100, 5, 5, "TextOut(308,230,\"  DOC DU LIEU HOC  \")", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.largest));
    auto dc = gfx::Canvas::Recording();
    double scale = c.scale_before;
    // The scale goes in by reference and may be replaced, hence a fresh copy for each case.
    PaintProgressPanel(*dc, {}, {c.kind, c.first, c.second, c.language}, Differences(0, c.largest, 0), scale, nullptr);
    EXPECT_EQ(scale, c.scale_after);
    if (*c.text) {
      EXPECT_TRUE(Has(dc->Calls(), c.text));
    }
    EXPECT_EQ(Has(dc->Calls(), "TextOut(360,300,"), c.has_counter);
    EXPECT_TRUE(Has(dc->Calls(), "FillSolidRect(300,190,980,350"));
  }
  // Another language shows no title, and the work screen words its Vietnamese titles its own way.
  EXPECT_STREQ(ProgressPanelTitle(0, 7, ProgressTexts::kScreenThree).first, "");
  // The work screen's wording has one leading space where screen three's has two.
  EXPECT_STREQ(ProgressPanelTitle(2, 12, ProgressTexts::kWorkScreen).first, " DOC DU LIEU HOC  ");
}

// Sa moves the point sideways and Si moves it up or down. The line ends show the centres at (413,
// 425) and (563, 425), as each chart here has a difference on one axis only.
TEST(TouchSparkleCharts, VectorsOfTheAreaAndIntensityDifferences) {
  core::TextureValues standard{}, sample{};
  sample[core::kTextureSa15] = 5;   // 5 on scale 5: 48 to the right
  // -2 * 48 / 5 is -19.2, truncated to -19, and a negative value lies below the centre: 425 + 19 =
  // 444.
  sample[core::kTextureSi45] = -2;  // 19 down
  auto dc = gfx::Canvas::Recording();
  PaintSparkleCharts(*dc, {}, standard, sample, 0, nullptr);
  const auto calls = dc->Calls();
  EXPECT_TRUE(Has(calls, "LineTo(461,425)"));
  EXPECT_TRUE(Has(calls, "LineTo(563,444)"));
  EXPECT_TRUE(Has(calls, "TextOut(680,362,\"Scale =  5.0\")"));
  // This is the sixth text line, 362 + 5 * 18 = 452, and shows the 45° class, whose Sa was left
  // equal.
  EXPECT_TRUE(Has(calls, "TextOut(680,452,\" ⊿Sa:  0.0\")"));
}

TEST(TouchPainters, ScreenshotsOnAPlainImage) {
  gfx::Image page = gfx::Image::Create(1280, 768);
  page.Fill(gfx::RGB(30, 30, 30));
  {
    gfx::Canvas dc(page);
    PaintDifferenceCharts(dc, kScreenThreeCharts, Differences(1.2, -0.8, 1.5), 2, 0);
    // Kind 3 leaves this at 10, so the panel's charts are drawn on a scale of 10 whatever the
    // differences are.
    double scale = 10;
    PaintProgressPanel(dc, {}, {3, 2, 4, 0}, Differences(-3, 4, 2), scale, nullptr);
    core::TextureValues standard{}, sample{};
    sample[core::kTextureSa15] = 1.5;
    sample[core::kTextureSi15] = 0.8;
    sample[core::kTextureSa45] = -0.6;
    sample[core::kTextureSi45] = 1.1;
    SparkleChartsLayout sparkle;
    // At their usual centre height of 425 the sparkle charts would land on the difference charts
    // painted above, which are centred at 424.
    sparkle.centre_y = 625;
    sparkle.panel = {642, 555, 782, 695};
    sparkle.text_y = 562;
    PaintSparkleCharts(dc, sparkle, standard, sample, 0, nullptr);
    // The drawing is flushed and the canvas gone before the page is read and saved.
    dc.Flush();
  }
  EXPECT_EQ(page.GetPixel(300, 190), gfx::RGB(255, 255, 50));  // the panel's outline
  EXPECT_TRUE(page.Save(platform::testkit::ScreenshotDir() / "touch_job_painters.png"));
}

}  // namespace
}  // namespace gui::panels

namespace gui::panels {
namespace {

TEST(TouchSamplePictures, ViewsByMeasureType) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("orbanth-touch-pictures-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  core::DataPathTable.ImageWorkTDFolder = folder.string();
  // The target's "_M", "_S15" and "_S75" pictures exist, "_S45" does not.
  for (const int view : {1, 2, 4}) {
    gfx::Image picture = gfx::Image::Create(4, 3);
    ASSERT_TRUE(picture.Save(platform::fs::HostPath(core::BuildSampleImagePath(0, 0, 7, 0, 0, view))));
  }
  SamplePictures pictures;
  // The nines are a value the loader does not produce here, so an untouched slot can be told from
  // one set to 0 or 1.
  pictures.loaded = {9, 9, 9, 9};
  LoadSamplePictures(pictures, PictureSource::kTarget, 7, 0, 0);
  EXPECT_EQ(pictures.loaded, (std::array<int, 4>{9, 9, 9, 9}));  // spectrum only: nothing changes
  LoadSamplePictures(pictures, PictureSource::kTarget, 7, 0, 3);
  // The slots follow the views in order: "_M", "_S15", "_S45", "_S75". The missing third picture
  // gives 0 and leaves its image null.
  EXPECT_EQ(pictures.loaded, (std::array<int, 4>{1, 1, 0, 1}));
  EXPECT_EQ(pictures.images[0].Width(), 4);
  EXPECT_TRUE(pictures.images[2].IsNull());
  LoadSamplePictures(pictures, PictureSource::kTarget, 7, 0, 1);  // the plain picture only
  // No plain picture was saved, so slot 0 drops from 1 to 0, while the other three slots keep the
  // result of the load before.
  EXPECT_EQ(pictures.loaded, (std::array<int, 4>{0, 1, 0, 1}));
  // The path table is shared by the whole process, so the removed folder must not stay in it for
  // later tests.
  core::DataPathTable.ImageWorkTDFolder.clear();
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace gui::panels
