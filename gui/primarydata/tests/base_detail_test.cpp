// The base-data detail viewer: opening state and summary tables, the orders and their
// exchange loop, paging and categories, the columns past the order, and the window with its
// pictures loaded once.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/colour/colour_types.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/base_detail_state.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/optics/tests/synthetic_colorants.h"
#include "gui/primarydata/base_detail_core.h"
#include "gui/primarydata/base_detail_dialog.h"
#include "gui/primarydata/tests/primary_folder_fixture.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"

namespace gui::primarydata {
namespace {

namespace synthetic = engine::testing;
namespace testkit = platform::testkit;

class BaseDetailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    synthetic::BuildKnownState();
    core::SettingsBlock.IlluminantIndexSetting = -1;  // D65
  }
  void TearDown() override {
    synthetic::ResetAll();
    core::SettingsBlock = core::SettingsRecord{};
    for (auto& c : core::DetailDistributionKey) std::fill(std::begin(c), std::end(c), 0.0);
  }
  static std::vector<int> FirstOrder(int n) { return {core::DetailOrder, core::DetailOrder + n}; }
};

TEST_F(BaseDetailTest, OpeningStartsAtMetallicOneInNumberOrderAndFillsTheTables) {
  core::DetailCategory = 1, core::DetailPosition = 40, core::DetailOrder[0] = 7;
  OpenBaseDetail();
  EXPECT_EQ(core::DetailCategory, 0);
  EXPECT_EQ(core::DetailPosition, 0);
  EXPECT_EQ(FirstOrder(3), (std::vector<int>{0, 1, 2}));
  const int al = synthetic::kAluminium;
  // The synthetic aluminium has level panels: flop values of sets 1 to 3, their sum.
  EXPECT_GT(core::DetailFlopValues[0][al][0], 0);
  EXPECT_DOUBLE_EQ(core::DetailFlopSum[0][al], core::DetailFlopValues[0][al][0] + core::DetailFlopValues[0][al][1] +
                                                   core::DetailFlopValues[0][al][2] + core::DetailFlopValues[0][al][3]);
  // A colorant without measurements keeps 0 and gets the last colour key.
  EXPECT_EQ(core::DetailFlopSum[0][50], 0);
  EXPECT_EQ(core::DetailColourLab[0][50][0], 0);
  EXPECT_GT(core::DetailColourLab[0][al][0], 0);
}

TEST_F(BaseDetailTest, OrdersFollowTheExchangeLoop) {
  OpenBaseDetail();
  for (auto& v : core::DetailFlopValues[0])
    for (double& f : v) f = 0;
  // Colorants 1, 2, 3 with keys 0, 0, 5 (the rest 0) come out as 3, 2, 1.
  core::DetailFlopValues[0][2][1] = 5;
  BaseDetailSortByFlop(1);
  EXPECT_EQ(FirstOrder(3), (std::vector<int>{2, 1, 0}));
  core::DetailPosition = 7;
  BaseDetailSortByFlop(1);
  EXPECT_EQ(core::DetailPosition, 7) << "orders keep the position";

  for (auto& v : core::DetailImageValues[0]) std::fill(std::begin(v), std::end(v), 0.0);
  core::DetailImageValues[0][4][0] = 30, core::DetailImageValues[0][9][1] = 20, core::DetailImageValues[0][9][3] = 20;
  BaseDetailSortByImage(4);  // the sum of the four rows
  EXPECT_EQ(FirstOrder(2), (std::vector<int>{9, 4}));
  BaseDetailSortByImage(0);
  EXPECT_EQ(core::DetailOrder[0], 4);

  BaseDetailSortByDistribution();  // all keys 0: the number order
  for (int i = 0; i < 100; ++i) ASSERT_EQ(core::DetailOrder[i], i);

  // Pearl colours: chroma 5 at hue 300 (key 5) before chroma 20 at hue 10 (key 120); unmeasured last.
  for (auto& lab : core::DetailColourLab[1]) lab = {};
  const auto polar = [](double c, double h) {
    const double r = h * 3.1415926 / 180;
    return core::ColourTriple{50, c * std::cos(r), c * std::sin(r)};
  };
  core::DetailColourLab[1][10] = polar(20, 10);
  core::DetailColourLab[1][20] = polar(5, 300);
  ASSERT_TRUE(BaseDetailCategory(1));
  EXPECT_FALSE(BaseDetailCategory(1));
  BaseDetailSortByColour();
  EXPECT_EQ(FirstOrder(2), (std::vector<int>{20, 10}));
  // Metallic by hue alone.
  for (auto& lab : core::DetailColourLab[0]) lab = {};
  core::DetailColourLab[0][3] = polar(20, 200);
  core::DetailColourLab[0][8] = polar(3, 40);
  ASSERT_TRUE(BaseDetailCategory(0));
  BaseDetailSortByColour();
  EXPECT_EQ(FirstOrder(2), (std::vector<int>{8, 3}));
}

TEST_F(BaseDetailTest, PagingStopsAtTheEndsAndColumnsPastTheOrderStayEmpty) {
  OpenBaseDetail();
  EXPECT_FALSE(BaseDetailPrevious());
  core::DetailPosition = 98;
  EXPECT_TRUE(BaseDetailNext());
  EXPECT_FALSE(BaseDetailNext());
  EXPECT_EQ(core::DetailPosition, 99);
  EXPECT_EQ(BaseDetailColumnColorant(0), 99);
  for (int c = 1; c < 5; ++c) EXPECT_EQ(BaseDetailColumnColorant(c), -1) << c;
}

class BaseDetailWindowTest : public testing::PrimaryFolderTest {};

TEST_F(BaseDetailWindowTest, PicturesAreLoadedOncePerEntryAndPearlLightsItsLamp) {
  synthetic::BuildKnownState();
  core::SettingsBlock.IlluminantIndexSetting = -1;
  core::MeasureConditions.MeasureType = 6;
  const int al = synthetic::kAluminium;
  // Level 1 over white of the aluminium: a colour picture with a bright centre.
  const std::string path = core::BuildSampleImagePath(core::kImageSourcePrimary, 1, al, 0, 0, 0);
  ASSERT_FALSE(path.empty());
  std::filesystem::create_directories(platform::fs::HostPath(path).parent_path());
  platform::gfx::Image picture = platform::gfx::Image::Create(300, 200);
  picture.Fill(platform::gfx::RGB(240, 240, 10));
  ASSERT_TRUE(picture.Save(platform::fs::HostPath(path)));

  CBaseDataDetail viewer;
  testkit::RunModal(viewer, [&](testkit::Driver& d) {
    for (int i = 0; i < al - 2; ++i) d.Click(detail_id::kNext);  // aluminium in the third column
    d.Paint();
    // A repaint loads nothing again; a step loads the new column's 13 pictures (4 rows of
    // 3 tiles and the capture picture).
    const int loads = viewer.Pictures().Loads();
    d.Paint();
    EXPECT_EQ(viewer.Pictures().Loads(), loads);
    d.Click(detail_id::kNext);
    d.Click(detail_id::kPrevious);
    EXPECT_EQ(viewer.Pictures().Loads(), loads + 13);
    EXPECT_EQ(d.Pixel(detail_id::kMetallicLamp, 3, 2), platform::gfx::RGB(0, 255, 0));
    const platform::gfx::Rect r = viewer.GetDlgItem(detail_id::kPicture).GetClientRect();
    const int x = static_cast<int>(r.right * (0.4 + 0.00909090909090909)), y = static_cast<int>(r.bottom * 0.46);
    EXPECT_EQ(d.Pixel(detail_id::kPicture, x + 5, y + 5), platform::gfx::RGB(240, 240, 10));
    EXPECT_EQ(d.Pixel(detail_id::kPicture, x + 5, y + 85), platform::gfx::RGB(0, 0, 0)) << "no picture over black";
    EXPECT_TRUE(d.Screenshot("base_detail_metallic.png"));
    d.Click(detail_id::kPearlescent);
    d.Paint();
    EXPECT_EQ(d.Pixel(detail_id::kPearlLamp, 3, 2), platform::gfx::RGB(0, 255, 0));
    EXPECT_EQ(d.Pixel(detail_id::kMetallicLamp, 3, 2), platform::gfx::RGB(0, 0, 0));
    d.Click(platform::ui::IDCANCEL);
  });
  synthetic::ResetAll();
}

}  // namespace
}  // namespace gui::primarydata
