// The appearance data page's "Data Base": the database control window opened for the current
// side, a search, and the hit read from its list into that side, over a small database.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/data/global_objects.h"
#include "core/data/records/sample_images.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/gonio_graph_settings.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/hit_load_state.h"
#include "core/data/state/measure_sides.h"
#include "core/data/state/side_images.h"
#include "database/store/control_state.h"
#include "database/store/entry_registration.h"
#include "database/store/tests/db_entries.h"
#include "gui/database/database_control_dialog.h"
#include "gui/database/database_list.h"
#include "gui/gonio/measure_var_dialog.h"
#include "gui/gonio/measure_var_pages.h"
#include "gui/gonio/tests/window_settings.h"
#include "platform/testkit/driver.h"

namespace gui::gonio {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;

// Puts one known entry in a temporary database and blanks the global state that the data page
// reads, so each test starts with both sides empty.
class DataPageDatabaseTest : public ::database::testing::DatabaseTest {
 protected:
  // The base set-up comes first because the folders and the entry below are created in the
  // database environment it prepares. The side tables, load targets and search state are globals
  // that would otherwise carry over from the test before.
  void SetUp() override {
    DatabaseTest::SetUp();
    std::filesystem::create_directories(Host(core::DataFolder + "\\ImageData\\WorkData\\MV"));
    ::database::DBControlState = ::database::DBControlStateRecord{};
    ::database::DbOpenedFromMeasurement = 0;
    core::CalcProgressBlock.CalcStatus = core::kCalcDone;
    core::CurrentLanguage = 0;
    core::HitLoadTarget[0] = core::HitLoadTarget[1] = 0;
    core::GonioGraphSettings = core::GonioGraphSettingsRecord{};
    std::memset(core::SideColourValues, 0, sizeof core::SideColourValues);
    std::memset(core::SideFilled, 0, sizeof core::SideFilled);
    core::ClearSideImageSlots();
    core::MeasureConditions.BandCount = 31;
    ::database::testing::StepSpec step;
    // The same Sample arguments are used again in the first test to rebuild the expected spectra,
    // so the two calls have to change together.
    step.spectra = ::database::testing::Sample(0.25, 0.4, 18);
    ::database::testing::PutEntry(0, {"2CM", "ID", "GREEN 1", "BASE", "MK"}, {step});
    ::database::ManageDatabaseEntry(4, 0, 0);
  }
  void TearDown() override {
    core::ClearSideImageSlots();
    DatabaseTest::TearDown();
  }
  // Images are told apart by their width alone, so each test gives its files different widths. A
  // failed ASSERT here leaves only this helper; the calling test goes on with the failure
  // recorded.
  static void SaveImage(const std::string& path, int width) {
    ASSERT_FALSE(path.empty());
    std::filesystem::create_directories(Host(path).parent_path());
    ASSERT_TRUE(gfx::Image::Create(width, 4).Save(Host(path)));
  }
  // "Data Base" on side `side`: "Search All" in the control window, then `in_list` on its list.
  static void PickFromDatabase(int side, int in_list) {
    core::CurrentSide = side;
    CMeasureVarC4 page(nullptr);
    // Modal windows block their caller, so each script has to be queued before the action that
    // opens its window: this one before OnDatabaseDialog, the inner one before the click on
    // "Search All".
    testkit::OnNextModal([in_list](testkit::Driver& control) {
      EXPECT_EQ(::database::DBSearchCriteria.DBControlSource, 1);
      EXPECT_EQ(::database::DBSearchCriteria.DBControlSlot, core::CurrentSide);
      EXPECT_EQ(::database::DbOpenedFromMeasurement, 1);
      testkit::OnNextModal([in_list](testkit::Driver& list) { list.Click(in_list); });
      control.Click(database::dbctl::kSearchAll);
    });
    page.OnDatabaseDialog();
    // A script still waiting would mean that one of the two windows never opened and that the
    // expectations inside it never ran.
    EXPECT_EQ(testkit::PendingModalScripts(), 0u);
  }
};

TEST_F(DataPageDatabaseTest, AHitReadFromTheListFillsTheCurrentSideWithItsImages) {
  // Measure type 5 keeps the plain image in slot 0 and "_C2" in slot 1. The entry has the plain
  // one; side B's files are of the sample it replaces.
  core::MeasureConditions.MeasureType = 5;
  core::DBSetSelector = 0;
  // The entry's file is 7 pixels wide, side B's old files 3 and side A's 5, so the width found in
  // a slot later tells which file it was read from.
  SaveImage(core::BuildSampleImagePath(core::kImageSourceDatabase, 1, 0, 0, 0, 0), 7);
  SaveImage(core::SideImagePath(1, 0), 3);
  SaveImage(core::SideImagePath(1, 5), 3);
  SaveImage(core::SideImagePath(0, 0), 5);

  PickFromDatabase(1, database::list_id::kReadData);

  const core::AngleSpectra hit = ::database::testing::Sample(0.25, 0.4, 18);
  // Five rows are compared at band 12 counted from 400 nm, which is 400 + 12 * 10 = 520 nm. Both
  // values are cast to float so that they are compared at the same precision.
  for (int g = 0; g < 5; ++g)
    EXPECT_FLOAT_EQ(static_cast<float>(core::SideSpectra[1][g][core::kSideBand400 + 12]),
                    static_cast<float>(hit[static_cast<std::size_t>(g)][12]));
  const core::ColourTriple lab = ::database::testing::StoredLab(hit[2]);
  EXPECT_NEAR(core::SideColourValues[1][2][core::kSideL], lab[0], 0.01) << "the rows' colour values follow";
  EXPECT_NEAR(core::SideColourValues[1][2][core::kSideB], lab[2], 0.01);
  EXPECT_EQ(core::SideColourValues[1][5][core::kSideL], 0.0) << "only the colour-matching rows";
  EXPECT_EQ(core::SideFilled[1], 1);
  EXPECT_EQ(core::SideFilled[0], 0);
  EXPECT_EQ(core::GonioGraphSettings.showSideB, 1);
  ASSERT_EQ(core::SideImagePresent[1][0], 1);
  EXPECT_EQ(core::SideImages[1][0].Width(), 7);
  // Image index 5 belongs to slot 1 under measure type 5. The entry has no such image, so both the
  // slot and the old file have to go, or side B would show two samples at once.
  EXPECT_EQ(core::SideImagePresent[1][1], 0) << "the replaced sample's \"_C2\" image is gone";
  EXPECT_FALSE(platform::fs::FileExists(core::SideImagePath(1, 5)));
  EXPECT_TRUE(platform::fs::FileExists(core::SideImagePath(0, 0))) << "side A keeps its files";
  EXPECT_EQ(core::SideImagePresent[0][0], 0) << "only the current side is loaded";
  // The words were this opening's only.
  EXPECT_EQ(::database::DBSearchCriteria.DBControlSource, 0);
  // The load target, the source and the opened flag are put back once the window closes, so a
  // later opening from elsewhere does not inherit them.
  EXPECT_EQ(core::HitLoadTarget[0], 0);
  EXPECT_EQ(::database::DbOpenedFromMeasurement, 0);
}

TEST_F(DataPageDatabaseTest, TheWindowShowsThePickedSide) {
  core::MeasureConditions.MeasureType = 2;
  core::DBSetSelector = 0;
  {
    gfx::Image picture = gfx::Image::Create(320, 240);
    // A gradient makes the picture's orientation visible in the screenshot. The largest values are
    // 60 + 79 = 139 and 120 + 59 = 179, which stay within a colour byte.
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) picture.SetPixel(x, y, gfx::RGB(60 + x / 4, 120 + y / 4, 90));
    ASSERT_TRUE(picture.Save(Host(core::BuildSampleImagePath(core::kImageSourceDatabase, 1, 0, 0, 0, 0))));
  }
  // Five colour-matching rows: the window takes its geometry from the settings.
  for (int r = 0; r < 5; ++r) {
    core::SettingsBlock.WorkingGeometry.IncidenceTheta[r] = 45;
    core::SettingsBlock.GeometryKinds[r] = 8;
  }
  testing::SaveWindowSettings();
  CMeasureVar dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Choose(mv::kTab, 1);
    testkit::Driver page(dlg.data_page());
    // Queued before the page's button is clicked, since that click returns only after both
    // database windows have closed.
    testkit::OnNextModal([](testkit::Driver& control) {
      testkit::OnNextModal([](testkit::Driver& list) { list.Click(database::list_id::kReadData); });
      control.Click(database::dbctl::kSearchAll);
    });
    page.Click(c4::kDatabase);
    EXPECT_EQ(core::SideFilled[0], 1);
    EXPECT_EQ(core::SideImagePresent[0][0], 1);
    core::AppearancePaneGraphKinds[0] = 17;
    core::AppearancePaneGraphKinds[1] = 7;
    // The pane kinds were changed directly in the settings, so the areas are drawn again
    // explicitly before the screenshot.
    dlg.DrawGraphAreas();
    page.Paint();
    d.Screenshot("gonio_data_page_database_pick.png");
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(DataPageDatabaseTest, AListLeftWithoutReadingLeavesAnEmptySideEmpty) {
  core::MeasureConditions.MeasureType = 2;
  // Here the search still runs and the list opens, but it is left by its return button, so no hit
  // reaches the side and its display flag stays off.
  PickFromDatabase(0, database::list_id::kReturn);
  EXPECT_FALSE(core::SideHoldsData(0));
  EXPECT_EQ(core::SideFilled[0], 0);
  EXPECT_EQ(core::GonioGraphSettings.showSideA, 0);
}

TEST_F(DataPageDatabaseTest, EachMeasureTypeLoadsItsImagesIntoTheirSlots) {
  // Image index k of side A is k + 1 pixels wide; -1 an empty slot.
  for (int index = 0; index <= 7; ++index) SaveImage(core::SideImagePath(0, index), index + 1);
  const struct {
    int type;
    int widths[4];
  } cases[] = {
      {0, {-1, -1, -1, -1}}, {1, {2, -1, -1, -1}}, {2, {1, -1, -1, -1}}, {3, {2, 3, 4, 5}},  {4, {1, 3, 4, 5}},
      {5, {1, 6, -1, -1}},   {6, {1, 6, 7, -1}},   {7, {1, 8, -1, -1}},  {8, {1, 8, 7, -1}},
  };
  for (const auto& c : cases) {
    core::MeasureConditions.MeasureType = c.type;
    // Needed between the cases because loading leaves slots alone that the type does not use;
    // without it images of the previous type would be counted.
    core::ClearSideImageSlots();
    core::LoadSideImages(0);
    for (int slot = 0; slot < 4; ++slot) {
      EXPECT_EQ(core::SideImagePresent[0][slot], c.widths[slot] > 0 ? 1 : 0) << c.type << " " << slot;
      // Width is asked only of an image that is not null; an empty slot is turned into the -1 of
      // the table.
      EXPECT_EQ(core::SideImages[0][slot].IsNull() ? -1 : core::SideImages[0][slot].Width(), c.widths[slot])
          << c.type << " " << slot;
    }
  }
  // A slot the type loads nothing into keeps its image: after type 4's four, type 2 renews slot 0 only.
  core::MeasureConditions.MeasureType = 4;
  core::LoadSideImages(0);
  core::MeasureConditions.MeasureType = 2;
  core::LoadSideImages(0);
  for (int slot = 0; slot < 4; ++slot) {
    EXPECT_EQ(core::SideImagePresent[0][slot], 1) << slot;
    // Type 4 left the widths 1, 3, 4 and 5, so slots 1 to 3 still have to show slot + 2.
    EXPECT_EQ(core::SideImages[0][slot].Width(), slot == 0 ? 1 : slot + 2) << slot;
  }
  // A file that does not load leaves its slot empty: with "_LAB" gone the "_C2" image is not kept.
  platform::fs::DeleteFile(core::SideImagePath(0, 7));
  core::MeasureConditions.MeasureType = 7;
  // Slot 1 still holds the image 3 pixels wide from type 4, so finding it null proves that the
  // failed load cleared it.
  core::LoadSideImages(0);
  EXPECT_EQ(core::SideImagePresent[0][1], 0);
  EXPECT_TRUE(core::SideImages[0][1].IsNull());
  core::DeleteSideImageFiles(0);
  // The loop stops at 6 because the file of index 7 was already deleted above.
  for (int index = 0; index <= 6; ++index) EXPECT_FALSE(platform::fs::FileExists(core::SideImagePath(0, index)));
}

}  // namespace
}  // namespace gui::gonio
