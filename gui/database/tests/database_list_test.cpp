// The database list windows and the Export dialog, run headless over a ten-entry set.

#include "gui/database/database_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data/edition.h"
#include "core/data/records/data_paths.h"
#include "core/data/settings_block.h"
#include "core/data/state/accuracy_check_state.h"
#include "core/data/state/database_entry_state.h"
#include "core/data/state/hit_load_state.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/merge_state.h"
#include "core/data/tables/language_table.h"
#include "core/data/work_tables.h"
#include "database/hit_list.h"
#include "database/store/db_records.h"
#include "database/store/entry_registration.h"
#include "database/store/search_index.h"
#include "database/store/tests/db_entries.h"
#include "gui/database/entry_rows.h"
#include "gui/database/export_options.h"
#include "gui/database/open.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"

namespace gui::database {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
using ::database::DBHitTable;
using namespace list_id;
using ::database::testing::StepSpec;

class DatabaseListTest : public ::database::testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    std::filesystem::create_directories(Host(core::DataFolder + "\\WorkData"));
    ASSERT_TRUE(platform::fs::WriteFileAtomically(core::DataFolder + "\\WorkData\\OCdata.dat",
                                                  std::string(core::kSettingsBlockSize, '\0')));
    core::CurrentLanguage = 0;
    core::HitLoadTarget[0] = 0;
    const char* names[10] = {"abc", "ABD", "ab", "d", "e", "f", "g", "h", "i", "j"};
    for (int i = 0; i < 10; ++i) {
      StepSpec s;
      // One entry of each coat code on the first page.
      static constexpr std::int16_t kCodes[5] = {0, 2, 104, 3, 1};
      s.coat_code = i < 5 ? kCodes[i] : 0;
      s.spectra = ::database::testing::Sample(0.1 + 0.03 * i, 0.6, 8.0 + i);
      if (i == 2) s.formula = {{0, 1, 30.0f, 0}, {1, 2, 20.0f, 1}, {2, 3, 5.0f, 1}};
      s.aux = {{3, 4, 2.5f}};
      s.comment = "entry " + std::to_string(i);
      ::database::testing::PutEntry(i, {names[i], "R-" + std::to_string(i), "P-10" + std::to_string(i), "B", "MK"},
                                    {s});
    }
    std::strcpy(core::SettingsBlock.TermCaptions[0], "Color Code");
    std::strcpy(core::SettingsBlock.TermCaptions[1], "Product Name");
    ::database::ClearHitTable();
    for (int i = 0; i < 10; ++i) DBHitTable.entry[i] = i, DBHitTable.step[i] = 0, DBHitTable.set_code[i] = 0;
    DBHitTable.count = 10;
  }
  void TearDown() override {
    ::database::CloseHitList();
    DatabaseTest::TearDown();
  }
  static std::vector<int> ShownEntries() {
    std::vector<int> e;
    for (int p = 0; p < 5; ++p) {
      const int h = ::database::HitAtListPosition(::database::ListPagePosition + p);
      e.push_back(h < 0 ? -1 : DBHitTable.entry[h]);
    }
    return e;
  }
};

TEST_F(DatabaseListTest, FullListPagesSortsMarksAndShows) {
  CDBDisp list;
  const int result = testkit::RunModal(list, [&](testkit::Driver& d) {
    EXPECT_EQ(ShownEntries(), (std::vector<int>{0, 1, 2, 3, 4}));
    // The yellow field follows the row button, the cyan one the marked hit.
    d.Click(kRowButton + 2);
    EXPECT_EQ(::database::ListCurrentPosition, 2);
    const ui::Window current = d.Control(kRowIndicator + 2);
    EXPECT_EQ(d.Pixel(kRowIndicator + 2, 2, 2), gfx::RGB(255, 255, 0));
    (void)current;
    d.Click(kSelectContinue);
    EXPECT_TRUE(::database::HitMarked(2));
    EXPECT_EQ(::database::ListCurrentPosition, 3);
    EXPECT_EQ(d.Pixel(kMarkIndicator + 2, 2, 2), gfx::RGB(0, 220, 220));
    // "Sort2" sorts by the text at byte 0 and shows it in the title; the mark moves with its hit.
    d.Click(kSortButtons[4]);
    EXPECT_EQ(::database::ListSortState, 5);
    EXPECT_EQ(ShownEntries(), (std::vector<int>{1, 2, 0, 3, 4}));
    EXPECT_EQ(d.dialog().GetWindowText(), "Data Base     Sort by Product Name");
    EXPECT_EQ(d.Pixel(kMarkIndicator + 1, 2, 2), gfx::RGB(0, 220, 220));
    // Without a measured target the colour sort refuses.
    d.Click(kSortButtons[0]);
    EXPECT_EQ(::database::ListSortState, 5);
    d.Click(kSortButtons[4]);
    EXPECT_EQ(::database::ListSortState, 0);
    EXPECT_EQ(d.dialog().GetWindowText(), "Data Base     Recording Order");
    // "Graph" cycles 1, 2, 3, 1.
    std::vector<int> modes;
    for (int k = 0; k < 4; ++k) {
      d.Click(kGraph);
      modes.push_back(::database::ListPanelMode);
    }
    EXPECT_EQ(modes, (std::vector<int>{1, 2, 3, 1}));
    d.Click(kAmountToggle);
    EXPECT_EQ(::database::ListAmountMode, 1);
    EXPECT_TRUE(d.Screenshot("database_list_full.png"));
    d.Click(kImage);
    d.Scroll(kListBar, ui::SB_PAGEDOWN);
    EXPECT_EQ(::database::ListPagePosition, 5);
    EXPECT_EQ(ShownEntries(), (std::vector<int>{5, 6, 7, 8, 9}));
    d.Wheel({400, 200}, 120 * 3);
    EXPECT_EQ(::database::ListPagePosition, 2);
    d.Click(kReturn);
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"This function need Target Color Measurement."}));
}

// After the check window the full list starts again as it opened, with orders built for the
// hits the check left (here the same entries in reverse).
TEST_F(DatabaseListTest, DataCheckStartsTheFullListAgain) {
  CDBDisp list;
  testkit::RunModal(list, [&](testkit::Driver& d) {
    d.Click(kSortButtons[4]);
    ASSERT_EQ(ShownEntries(), (std::vector<int>{1, 2, 0, 3, 4}));
    d.Click(kRowButton + 3);
    d.Click(kGraph);
    d.Click(kAmountToggle);
    d.Scroll(kListBar, ui::SB_PAGEDOWN);
    // An unattended run left the check starting by itself; from the list it waits.
    core::DBCheckAutoParams.automatic = 1;
    testkit::OnNextModal([](testkit::Driver& check) {
      EXPECT_EQ(core::DBCheckAutoParams.automatic, 0);
      for (int i = 0; i < 10; ++i) DBHitTable.entry[i] = 9 - i;
      check.Click(ui::IDCANCEL);
    });
    d.Click(kDataCheck);
    EXPECT_EQ(::database::ListSortState, 0);
    EXPECT_EQ(d.dialog().GetWindowText(), "Data Base");
    EXPECT_EQ(::database::ListPagePosition, 0);
    EXPECT_EQ(::database::ListCurrentPosition, 0);
    EXPECT_EQ(::database::ListPanelMode, 0);
    EXPECT_EQ(::database::ListAmountMode, 0);
    EXPECT_EQ(d.Get<ui::ScrollBar>(kListBar).GetScrollPos(), 0);
    EXPECT_EQ(ShownEntries(), (std::vector<int>{9, 8, 7, 6, 5}));
    d.Click(kSortButtons[4]);
    EXPECT_EQ(ShownEntries(), (std::vector<int>{1, 2, 0, 3, 4}));
    d.Click(kReturn);
  });
}

TEST_F(DatabaseListTest, DeleteAllSelectedFromTheWindow) {
  CDBDisp list;
  prompter_->QueueAnswer(platform::prompt::IDYES);
  prompter_->QueueAnswer(platform::prompt::IDOK);
  testkit::RunModal(list, [&](testkit::Driver& d) {
    for (int h : {3, 4, 7}) DBHitTable.selected[h] = 1;
    d.Click(kDeleteAll);
    EXPECT_EQ(DBHitTable.count, 7);
    EXPECT_EQ(::database::MarkedHitCount(), 0);
    EXPECT_EQ(ShownEntries(), (std::vector<int>{0, 1, 2, 5, 6}));
    d.Click(kReturn);
  });
  EXPECT_EQ(Shown().back(), "Delete Completed. Please Restart Tessaline");
  core::DBSetSelector = 0;
  for (int e : {3, 4, 7}) {
    ASSERT_EQ(::database::AccessDatabaseRecord(::database::kDbRead, ::database::kPartStep, e, 0), 0);
    EXPECT_EQ(::database::LoadedStepStatus(), ::database::kStatusDeleted) << e;
  }
}

// A list that falls below the halved scale's size: the thumb stands for the page in the new
// scale (one position a hit), not half way up.
TEST_F(DatabaseListTest, DeleteAllSelectedSetsTheThumbInTheNewScale) {
  for (int i = 0; i < ::database::kHitCapacity; ++i)
    DBHitTable.entry[i] = i % 10, DBHitTable.step[i] = 0, DBHitTable.set_code[i] = 0;
  DBHitTable.count = ::database::kHitCapacity;
  CDBDisp list;
  prompter_->QueueAnswer(platform::prompt::IDYES);
  prompter_->QueueAnswer(platform::prompt::IDOK);
  testkit::RunModal(list, [&](testkit::Driver& d) {
    ASSERT_EQ(::database::ListScrollScale, 2);
    for (int h = 0; h < 10000; ++h) DBHitTable.selected[h] = 1;
    ::database::ListCurrentPosition = 30000;
    ::database::ListPagePosition = 29998;
    d.Click(kDeleteAll);
    EXPECT_EQ(DBHitTable.count, 30000);
    EXPECT_EQ(::database::ListScrollScale, 1);
    EXPECT_EQ(::database::ListCurrentPosition, 20000);
    EXPECT_EQ(::database::ListPagePosition, 20000);
    EXPECT_EQ(d.Get<ui::ScrollBar>(kListBar).GetScrollPos(), 20000);
    d.Click(kReturn);
  });
}

TEST_F(DatabaseListTest, WithoutTheDatabaseRightNothingChanges) {
  core::SettingsBlock.AuthorityFlags[1] = 1;
  CDBDisp list;
  testkit::RunModal(list, [&](testkit::Driver& d) {
    DBHitTable.selected[1] = 1;
    d.Click(kDeleteAll);
    d.Click(kDelete);
    d.Click(kChangeActivation);
    EXPECT_EQ(DBHitTable.count, 10);
    d.Click(kReturn);
  });
  EXPECT_EQ(Shown(), std::vector<std::string>(3, "This Tessaline setting not permissibly Database Authority."));
}

// A sample picture: its left half `left`, its right half `right`.
void PutPicture(const std::string& folder, const std::string& name, gfx::Color left, gfx::Color right) {
  gfx::Image image = gfx::Image::Create(200, 100);
  image.FillRect(0, 0, 100, 100, left);
  image.FillRect(100, 0, 200, 100, right);
  std::filesystem::create_directories(platform::fs::HostPath(folder));
  ASSERT_TRUE(image.Save(platform::fs::HostPath(folder + "\\" + name)));
}

TEST_F(DatabaseListTest, EachImageVariationLoadsItsOwnFilesIntoItsSlots) {
  const std::string general = core::DataFolder + "\\ImageData\\DataBase";
  const std::string user = core::DataFolder + "\\ImageData\\DataBaseU";
  const gfx::Color grey = gfx::RGB(90, 90, 90);
  PutPicture(general, "IDB00000007_TT_M.bmp", grey, grey);
  PutPicture(general, "IDB00000007_TT.bmp", grey, grey);
  PutPicture(general, "IDB00000007_TT_S45.bmp", grey, grey);
  PutPicture(general, "IDB00000007_H03T_S45.bmp", grey, grey);
  PutPicture(user, "IDB00000007_TT_C2.bmp", grey, grey);
  struct Case {
    int variation, set, mode, step;
    int loaded[8];  // the flags after the load, starting from all 9
  } const cases[] = {
      {1, 0, 0, 0, {1, 9, 9, 9, 9, 9, 9, 9}},  // "_M" only
      {2, 0, 0, 0, {1, 9, 9, 9, 9, 9, 9, 9}},  // the picture without suffix
      {4, 0, 0, 0, {1, 0, 1, 0, 9, 9, 9, 9}},  // no "_S15" or "_S75"
      {4, 0, 1, 3, {9, 9, 9, 9, 0, 0, 1, 0}},  // the step's pictures carry _H03T
      {4, 0, 1, 2, {9, 9, 9, 9, 0, 0, 0, 0}}, {5, 2, 0, 0, {0, 1, 9, 9, 9, 9, 9, 9}},  // the user set's own folder
      {5, 3, 0, 0, {0, 0, 9, 9, 9, 9, 9, 9}},  // a private reading folder has none
      {9, 0, 0, 0, {9, 9, 9, 9, 9, 9, 9, 9}}, {4, 0, 2, 0, {9, 9, 9, 9, 9, 9, 9, 9}},
  };
  for (const Case& c : cases) {
    core::MeasureConditions.MeasureType = c.variation;
    core::DBSetSelector = static_cast<std::int16_t>(c.set);
    std::fill(std::begin(core::EntryImageLoaded), std::end(core::EntryImageLoaded), 9);
    EntryImageSlots images;
    LoadEntrySampleImages(images, c.mode, 7, c.step);
    EXPECT_EQ(std::vector<int>(std::begin(core::EntryImageLoaded), std::end(core::EntryImageLoaded)),
              std::vector<int>(std::begin(c.loaded), std::end(c.loaded)))
        << "variation " << c.variation << " set " << c.set << " mode " << c.mode << " step " << c.step;
  }
}

// Variation 4 with only the "_S45" pictures: the third of four 28-pixel cells, cut from the
// picture's centre, for the target and the trial column; rows without pictures stay black.
TEST_F(DatabaseListTest, TheImageViewShowsEachPictureInItsCellCutFromItsCentre) {
  core::MeasureConditions.MeasureType = 4;
  const std::string general = core::DataFolder + "\\ImageData\\DataBase";
  const gfx::Color red = gfx::RGB(200, 0, 0), blue = gfx::RGB(0, 0, 200), green = gfx::RGB(0, 200, 0);
  PutPicture(general, "IDB00000000_TT_S45.bmp", red, blue);
  PutPicture(general, "IDB00000000_H00T_S45.bmp", green, green);
  CDBDisp list;
  testkit::RunModal(list, [&](testkit::Driver& d) {
    const gfx::Color black = gfx::RGB(0, 0, 0);
    // Cell 3 spans rows 82 to 109; the cut starts at x 52 of 200, so the picture's middle
    // falls at column 155 + 48.
    EXPECT_EQ(d.Pixel(kRowPanel, 160, 95), red);
    EXPECT_EQ(d.Pixel(kRowPanel, 245, 95), blue);
    EXPECT_EQ(d.Pixel(kRowPanel, 255, 95), green);
    EXPECT_EQ(d.Pixel(kRowPanel, 200, 81), black);
    EXPECT_EQ(d.Pixel(kRowPanel, 200, 110), black);
    EXPECT_EQ(d.Pixel(kRowPanel, 200, 60), black);  // cell 2: no "_S15" picture
    EXPECT_EQ(d.Pixel(kRowPanel + 1, 160, 95), black);
    d.Click(kReturn);
  });
}

// The value line names each geometry by minus its two elevations, as the other lists do: a
// detection on the far azimuth or out of the plane of incidence keeps that label.
TEST_F(DatabaseListTest, TheValueLineLabelsAGeometryByItsElevations) {
  core::MeasureConditions.MeasureType = 0;  // no image view under the line
  auto value_line = [&](float detection, float azimuth) {
    for (int g = 0; g < 5; ++g) {
      core::SettingsBlock.WorkingGeometry.IncidenceTheta[g] = -45.0f;
      core::SettingsBlock.WorkingGeometry.IncidencePhi[g] = 0.0f;
      core::SettingsBlock.WorkingGeometry.DetectionTheta[g] = 30.0f - 15.0f * g;
      core::SettingsBlock.WorkingGeometry.DetectionPhi[g] = 0.0f;
    }
    core::SettingsBlock.WorkingGeometry.DetectionTheta[0] = detection;
    core::SettingsBlock.WorkingGeometry.DetectionPhi[0] = azimuth;
    std::vector<gfx::Color> pixels;
    CDBDisp list;
    testkit::RunModal(list, [&](testkit::Driver& d) {
      const gfx::Rect rc = list.GetDlgItem(kRowPanel).GetClientRect();
      // The number and the value line fill the top eighth of the panel.
      for (int y = 0; y < rc.bottom / 8; ++y)
        for (int x = 0; x < rc.right; ++x) pixels.push_back(d.Pixel(kRowPanel, x, y));
      d.Click(kReturn);
    });
    return pixels;
  };
  const auto minus_15 = value_line(60.0f, 0.0f);
  ASSERT_NE(minus_15, value_line(30.0f, 0.0f));  // -15 and 15 read differently
  EXPECT_EQ(value_line(60.0f, 180.0f), minus_15);
  EXPECT_EQ(value_line(30.0f, 90.0f), value_line(30.0f, 0.0f));
}

TEST_F(DatabaseListTest, ReadDataWithHistoryEndsTheListWithOk) {
  ASSERT_EQ(::database::ManageDatabaseEntry(4, 1, 0), 0);
  ::database::MakeSearchIndexCurrent(0);
  core::CurrentWork = 4;
  core::ClearWorkSlot(4);
  CDBDisp list;
  const int result = testkit::RunModal(list, [&](testkit::Driver& d) {
    d.Click(kRowButton + 2);
    d.Click(kReadDataWithHistory);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(core::WorkTable[4].CoatType, 108);  // entry 2's step is a multi-layer slot formula
  EXPECT_EQ(core::HistoryTable[0].Slots.Ids[1], 2);
}

TEST_F(DatabaseListTest, CompactListKeepsRecordingOrderAndItsOwnRules) {
  core::ExportTerms[10] = 0;  // continuous output off, whatever an export before left
  DBDispLite list;
  testkit::RunModal(list, [&](testkit::Driver& d) {
    EXPECT_FALSE(d.Visible(kColourDifference3d));
    // Terms A-G and bitmap terms A-C are switched on when the window opens.
    EXPECT_EQ(core::ExportTerms[0], 1);
    EXPECT_EQ(core::ExportBitmapTerms[3], 0);
    d.Click(kTermButtons[7]);  // the eighth button: continuous output
    EXPECT_EQ(core::ExportTerms[10], 1);
    EXPECT_EQ(d.Pixel(list_id::kLiteTermIndicators[7], 1, 1), gfx::RGB(250, 50, 60));
    d.Click(kGraph);
    d.Click(kGraph);
    EXPECT_EQ(::database::ListPanelMode, 1);
    EXPECT_TRUE(d.Screenshot("database_list_compact.png"));
    d.Click(kReturn);
  });
}

// The eight-language edition hides the maintenance commands; the touch edition shows its user
// data with fewer commands, and only there does the compact window's button invert the marks.
TEST_F(DatabaseListTest, EditionFacesOfTheLists) {
  const struct {
    int edition;
    bool maintenance, export_text;
    const char* title;
    bool inverts;
  } cases[] = {
      {0, true, true, "", false}, {5, false, true, "", false}, {3, false, false, "User Data Search Result", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edition);
    core::EditionCode = c.edition;
    CDBDisp full;
    testkit::RunModal(full, [&](testkit::Driver& d) {
      for (int id : {kAccuracy, kDataCheck, kChangeActivation}) EXPECT_EQ(d.Visible(id), c.maintenance) << id;
      EXPECT_EQ(d.Visible(kDeleteAll), c.edition != 5);
      EXPECT_EQ(d.Visible(kExportText), c.export_text);
      if (*c.title) {
        EXPECT_EQ(full.GetWindowText(), c.title);
      }
      d.Click(kReturn);
    });
    ::database::CloseHitList();
    DBDispLite compact;
    testkit::RunModal(compact, [&](testkit::Driver& d) {
      d.Click(kChangeActivationAll);
      EXPECT_EQ(::database::MarkedHits().size(), c.inverts ? 10u : 0u);
      d.Click(kReturn);
    });
    ::database::CloseHitList();
  }
  core::EditionCode = core::kDefaultEditionCode;
}

// The touch edition's user data list speaks Japanese; every other language reads its English
// title and the template's captions.
TEST_F(DatabaseListTest, TheUserDataListSpeaksJapaneseAndEnglish) {
  const struct {
    int language;
    const char *title, *delete_all, *delete_one;
  } cases[] = {{core::kLanguageJapanese, "ユーザーデータの検索結果", "複数削除", "一件削除"},
               {core::kLanguageChinese, "User Data Search Result", "Multi Delete", "Delete"},
               {core::kLanguageEnglish, "User Data Search Result", "Multi Delete", "Delete"}};
  core::EditionCode = 3;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    core::CurrentLanguage = c.language;
    CDBDisp full;
    testkit::RunModal(full, [&](testkit::Driver& d) {
      EXPECT_EQ(full.GetWindowText(), c.title);
      EXPECT_EQ(d.Text(kDeleteAll), c.delete_all);
      EXPECT_EQ(d.Text(kDelete), c.delete_one);
      d.Click(kReturn);
    });
    ::database::CloseHitList();
  }
  core::CurrentLanguage = core::kLanguageEnglish;
  core::EditionCode = core::kDefaultEditionCode;
}

// A step code no layout names: from the slot-view codes on the step keeps its own slots and
// the row lists them; below them the slot buffer is another step's, and the row shows only
// its header (at the right, beyond the formula's columns).
TEST_F(DatabaseListTest, AnUnnamedStepCodeListsItsSlotsOnlyWhenItKeepsThem) {
  const struct {
    std::int16_t code;
    bool lines;
  } cases[] = {{150, true}, {50, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    StepSpec s;
    s.coat_code = c.code;
    s.formula = {{0, 1, 30.0f, 0}, {1, 2, 20.0f, 1}};
    ::database::testing::PutEntry(0, {"abc", "R-0", "P-100", "B", "MK"}, {s});
    CDBDisp list;
    testkit::RunModal(list, [&](testkit::Driver& d) {
      int lit = 0;
      for (int x = 2; x < 250; x += 2)  // inside the area's edge
        for (int y = 2; y < 40; y += 2) lit += d.Pixel(kRowText, x, y) != gfx::RGB(0, 0, 0);
      EXPECT_EQ(lit > 0, c.lines) << lit;
      d.Click(kReturn);
    });
    ::database::CloseHitList();
  }
}

TEST_F(DatabaseListTest, ExportDialogWorksOnCopiesAndResets) {
  const std::int32_t before[12] = {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0};
  std::copy(before, before + 12, core::ExportTerms);
  std::fill(core::ExportBitmapTerms, core::ExportBitmapTerms + 5, 0);
  std::strcpy(core::SettingsBlock.TermCaptions[2], "Car Maker");
  testkit::OnNextModal([](testkit::Driver& d) {
    EXPECT_EQ(d.Text(2876), "Car Maker");
    d.Click(kExportTermButtons[0]);
    d.Click(kExportTermButtons[0]);    // twice: as before
    d.Click(kExportTermButtons[10]);   // a damaged 2 becomes 0
    d.Click(kExportBitmapButtons[1]);  // stays on after the text Reset
    d.Click(kExportTermButtons[3]);
    d.Click(kExportResetTermsId);
    d.Click(kExportTermButtons[10]);
    d.Click(kExportTermButtons[10]);  // 2 -> 0 -> 1
    EXPECT_EQ(d.Pixel(kExportIndicators[10], 1, 1), gfx::RGB(255, 255, 0));
    EXPECT_TRUE(d.Screenshot("export_options.png"));
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(RunExportTermSet(), ui::IDOK);
  EXPECT_EQ(core::ExportTerms[0], 1);
  EXPECT_EQ(core::ExportTerms[3], 0);
  EXPECT_EQ(core::ExportTerms[10], 1);
  EXPECT_EQ(core::ExportBitmapTerms[1], 1);
  testkit::OnNextModal([](testkit::Driver& d) {
    d.Click(kExportTermButtons[0]);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(RunExportTermSet(), ui::IDCANCEL);
  EXPECT_EQ(core::ExportTerms[0], 1);
}

// The accuracy check gets the formula of the step's own form, and none for a coat code
// that has no form.
TEST_F(DatabaseListTest, AccuracyHandsOverOnlyTheFormulaOfTheStepsForm) {
  StepSpec unknown;
  unknown.coat_code = 5;
  ::database::testing::PutEntry(5, {"f", "R-5", "P-105", "B", "MK"}, {unknown});
  struct Case {
    int position;
    int code;
    bool grouped, slots;
  } cases[] = {{0, 0, true, false}, {2, 104, false, true}, {5, 5, false, false}};
  CDBDisp list;
  testkit::RunModal(list, [&](testkit::Driver& d) {
    for (const Case& c : cases) {
      core::AccuracyInput.GroupedIds[0] = 77;
      core::AccuracyInput.SlotIds[0] = 77;
      ::database::ListCurrentPosition = c.position;
      testkit::OnNextModal([](testkit::Driver& check) { check.Click(ui::IDCANCEL); });
      d.Click(kAccuracy);
      EXPECT_EQ(core::AccuracyInput.StructureCode, c.code);
      bool any_grouped = false, any_slot = false;
      for (int i = 0; i < core::kGroupedSlots; ++i) any_grouped |= core::AccuracyInput.GroupedAmounts[i] != 0;
      for (int k = 0; k < core::kSlotCount; ++k) any_slot |= core::AccuracyInput.SlotAmounts[k] != 0;
      EXPECT_EQ(any_grouped, c.grouped) << c.code;
      EXPECT_EQ(any_slot, c.slots) << c.code;
      EXPECT_NE(core::AccuracyInput.GroupedIds[0], 77) << c.code;
    }
    d.Click(kReturn);
  });
}

// The accuracy check gets the entry's and the step's three image angles (the first from the
// header and step records, the others from the image records) and their sample pictures by
// the image variation, the same view for the standard and the trial.
TEST_F(DatabaseListTest, AccuracyHandsOverTheImageStatisticsAndPicturesOfTheHit) {
  const int kept_type = core::MeasureConditions.MeasureType;
  core::MeasureConditions.MeasureType = 5;  // plain and "_C2"; the image records in use
  ::database::ClearEntryAndStepImageBlocks();
  ::database::DBEntryImageBlocks.BandStats[0][1][2][3] = 1.5f;
  ::database::DBEntryImageBlocks.Histogram[2][4][5][6] = 9;
  ::database::DBStepImageBlocks.Rows[0][2][7] = 3.5f;
  ::database::DBStepImageBlocks.HistogramRanges[1][2][1] = 4.25f;
  ::database::testing::PutEntry(7, {"h", "R-7", "P-107", "B", "MK"}, {StepSpec{}});
  ::database::ClearEntryAndStepImageBlocks();
  core::AccuracyInput.StandardImagePaths[2] = core::AccuracyInput.TrialImagePaths[3] = "earlier";
  CDBDisp list;
  testkit::RunModal(list, [&](testkit::Driver& d) {
    ::database::ListCurrentPosition = 7;
    testkit::OnNextModal([](testkit::Driver& check) { check.Click(ui::IDCANCEL); });
    d.Click(kAccuracy);
    d.Click(kReturn);
  });
  core::MeasureConditions.MeasureType = kept_type;
  const core::AccuracyInputRecord& in = core::AccuracyInput;
  EXPECT_EQ(in.StandardImageStats.BandStats[0][1][2][3], 1.5f);
  EXPECT_EQ(in.StandardImageStats.Histogram[2][4][5][6], 9);
  EXPECT_EQ(in.TrialImageStats.Rows[0][2][7], 3.5f);
  EXPECT_EQ(in.TrialImageStats.HistogramRanges[1][2][1], 4.25f);
  EXPECT_EQ(in.TrialImageStats.BandStats[0][1][2][3], 0.0f) << "the standard's blocks are not the trial's";
  // In the image folder of the hit's set (0, the general one).
  EXPECT_EQ(in.TrialImagePaths[1].rfind(core::DataPathTable.ImageDataBaseFolder + "\\", 0), 0u);
  const auto name = [](const std::string& path) { return path.substr(path.rfind('\\') + 1); };
  EXPECT_EQ(name(in.StandardImagePaths[0]), "IDB00000007_TT.bmp");
  EXPECT_EQ(name(in.StandardImagePaths[1]), "IDB00000007_TT_C2.bmp");
  EXPECT_EQ(name(in.TrialImagePaths[0]), "IDB00000007_H00T.bmp");
  EXPECT_EQ(name(in.TrialImagePaths[1]), "IDB00000007_H00T_C2.bmp");
  for (int k : {2, 3}) EXPECT_EQ(in.StandardImagePaths[k] + in.TrialImagePaths[k], "") << k;
}

// More than 1000 marked hits: the browser's hand-over holds the first 1000 and it does not open.
TEST_F(DatabaseListTest, DataFileRefusesTheThousandAndFirstMarkedHit) {
  for (int i = 0; i < 1001; ++i) {
    DBHitTable.entry[i] = i % 10, DBHitTable.step[i] = 0, DBHitTable.set_code[i] = 0;
    DBHitTable.selected[i] = 1;
  }
  DBHitTable.count = 1001;
  core::MatchListSource = 0;
  CDBDisp list;
  testkit::RunModal(list, [&](testkit::Driver& d) {
    d.Click(kDataFile);
    d.Click(kReturn);
  });
  EXPECT_EQ(Shown(), (std::vector<std::string>{"All selected data more than 1000."}));
  EXPECT_EQ(core::MatchListSource, 2);
  EXPECT_EQ(core::MatchListPicks[999], 9);
}

TEST_F(DatabaseListTest, TheOpenersRunTheBuiltLists) {
  testkit::OnNextModal([](testkit::Driver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Data Base");
    EXPECT_TRUE(d.Visible(kSortButtons[0]));
    d.Click(kReturn);
  });
  EXPECT_EQ(RunResultList(), ui::IDCANCEL);
  testkit::OnNextModal([](testkit::Driver& d) {
    EXPECT_FALSE(d.dialog().GetDlgItem<ui::Window>(kSortButtons[0]));
    d.Click(kReturn);
  });
  EXPECT_EQ(RunResultListLite(), ui::IDCANCEL);
}

}  // namespace
}  // namespace gui::database
