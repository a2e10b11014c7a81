// The touch database screen over a private database set, and the job-history screen over a
// work's steps.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/editions/touch/hrw_dialog02.h"
#include "app/editions/touch/hrw_dialog05.h"
#include "app/editions/touch/hrw_history.h"
#include "app/editions/touch/hrw_measure.h"
#include "app/editions/touch/screen_two_search.h"
#include "app/editions/touch/touch_menu_window.h"
#include "app/editions/touch/touch_page.h"
#include "app/editions/touch/touch_search_steps.h"
#include "app/mainwindow/tests/calc_test_support.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/edition.h"
#include "core/data/global_objects.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/scatter_state.h"
#include "core/data/state/scatter_view_state.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/touch_state.h"
#include "database/search/touch_search.h"
#include "database/store/record_access.h"
#include "database/store/search_index.h"
#include "database/store/search_types.h"
#include "database/store/tests/db_entries.h"
#include "database/store/trial_fields.h"
#include "gui/common/tests/click_table.h"
#include "gui/database/coordinate_scatter_view.h"
#include "gui/database/open.h"
#include "gui/database/scatter_points.h"
#include "instruments/model_traits.h"
#include "platform/fs/fs.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/styles.h"

namespace app::touch {
namespace {

using platform::text::FromField;

class TouchDatabaseTest : public app::testing::CalcFolderTest {
 protected:
  // A solid job whose first step holds a formulation without a measured colour, opened for
  // registration.
  void FormulaWithoutColour() {
    core::CurrentHistoryStep = 0;
    core::HistoryTable[0].Formula.Ids[0] = 1;
    core::HistoryTable[0].Formula.Amounts[0] = 40.0;
    Work().CoatType = 0;
    JobOpenMode(kJob) = 1;
    JobTargetSource(Work()) = 1;
  }
  // A database job whose three candidates the page shows while the hit table is empty.
  void RecordsShownWithoutHits() {
    JobOpenMode(kJob) = 2;
    JobTargetSource(Work()) = 2;
    for (int k = 0; k < 3; ++k) core::OutputTable[k].PredictedSpectra[0][0] = 0.3;
    database::ClearHitTable();
  }
  // The database screen of the running window, on the job's work.
  static HRWDialog05& ShowDatabaseScreen(COrbanthDlgZQ& window) {
    core::PaintDataSetStatus = 0;
    core::CurrentWork = kJob;
    window.ShowScreen(5, 0);
    return window.Screen5();
  }
  void SetUp() override {
    CalcFolderTest::SetUp();
    for (const char* set : {"DataBase", "DataBaseP", "DataBaseU"})
      for (const char* file : {"DBT.dat", "DBH.dat", "DBH2.dat", "DBH3.dat", "DBCM.dat", "DBT2.dat"})
        Put(core::DataFolder + "\\" + set + "\\" + file, {});
    for (const char* folder : {"\\ImageData\\DataBase", "\\Information", "\\csv"})
      std::filesystem::create_directories(Host(core::DataFolder + folder));
    std::memset(&database::DBSearchCriteria, 0, sizeof database::DBSearchCriteria);
    database::ClearHitTable();
    database::DBSearchIndex.private_set.count = database::DBSearchIndex.current.count = 0;
    core::StartupLoaded = 1;
    core::CurrentLanguage = 0;
    core::CurrentScreen = core::PreviousScreen = 1;
    core::PaintType = 0;
    core::CurrentInstrumentModel = 0;
    std::memset(core::ColorantName, 0, sizeof core::ColorantName);
    std::memset(core::ColorantCost, 0, sizeof core::ColorantCost);
    for (int c = 0; c < 4; ++c)
      for (int id = 0; id < 5; ++id) {
        platform::text::CopyToField("C" + std::to_string(c) + "-" + std::to_string(id), core::ColorantName[c][id]);
        core::ColorantCost[c][id] = 1.0f;
      }
    core::DBSetSelector = database::kPrivateSet;
  }
  void TearDown() override {
    core::StartupLoaded = 0;
    core::CurrentScreen = core::PreviousScreen = 0;
    core::WorkDbMode = {};
    CalcFolderTest::TearDown();
  }
  static void Index() {
    database::BuildSearchIndex(2);
    database::MakeSearchIndexCurrent(database::kPrivateSet);
  }
  // A private entry whose one step is a measured two-coat colour.
  static void Entry(int entry, const std::string& name, const std::string& code, double level) {
    database::testing::StepSpec step;
    for (int g = 0; g < 10; ++g)
      for (int b = 0; b < 31; ++b) step.spectra[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] = level;
    database::testing::PutEntry(entry, {name, code, "COLOUR", "", ""}, {step});
  }
  core::WorkRecord& Work() { return core::WorkTable[kJob]; }
};

// Held busy, every button of the face is taken and does nothing, the open-mode menu's too;
// free again the menu chooses.
// The hidden copy of the person text is no field of the face: nothing of it shows over the
// page's corner.
TEST_F(TouchDatabaseTest, ThePageCornerShowsThePicture) {
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
    HRWDialog05& page = ShowDatabaseScreen(window);
    d.Paint();
    EXPECT_FALSE(page.GetDlgItem(screen5::kPersonCopy).IsWindowVisible());
    const platform::gfx::Image art = LoadTouchPicture(ScreenBitmapName("DBINPUT"));
    ASSERT_FALSE(art.IsNull());
    platform::testkit::Driver face(page);
    for (const platform::ui::Point p : {platform::ui::Point{3, 3}, platform::ui::Point{8, 6}})
      EXPECT_EQ(face.Pixel(p.x, p.y), art.GetPixel(p.x, p.y + 120)) << p.x << "," << p.y;
    window.EndDialog(0);
  });
}

// The result list's scroll bar is the installed face's own, under the thumb.
TEST_F(TouchDatabaseTest, TheResultListsScrollBarComesFromTheInstalledFace) {
  core::TouchGeneration = 1;  // the picture set the menu window starts with, whose face is installed here
  const std::filesystem::path file = platform::fs::HostPath(TouchPicturePath(ScreenBitmapName("DBINPUT")));
  std::filesystem::create_directories(file.parent_path());
  platform::gfx::Image face = platform::gfx::Image::Create(kScreenWidth, kScreenHeight);
  {
    platform::gfx::Canvas dc(face);
    dc.FillSolidRect(platform::gfx::Rect{0, 0, kScreenWidth, kScreenHeight}, platform::gfx::RGB(10, 120, 200));
  }
  ASSERT_TRUE(face.Save(file));
  JobOpenMode(kJob) = 2;
  JobTargetSource(Work()) = 2;
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
    HRWDialog05& page = ShowDatabaseScreen(window);
    d.Paint();
    platform::testkit::Driver shown(page);
    EXPECT_EQ(shown.Pixel(1208, 560), platform::gfx::RGB(10, 120, 200));  // below the thumb at the top
    window.EndDialog(0);
  });
  std::filesystem::remove(file);
}

// The paint line's name is the same product name in English and Vietnamese (both draw it in
// the same caption font), and another in Japanese.
TEST_F(TouchDatabaseTest, ThePaintLineReadsTheSameInEnglishAndVietnamese) {
  JobOpenMode(kJob) = 2;
  JobTargetSource(Work()) = 2;
  core::PaintType = 0;
  const auto name_pixels = [&](int language) {
    core::CurrentLanguage = language;
    std::vector<platform::gfx::Color> pixels;
    COrbanthDlgZQ window;
    platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
      HRWDialog05& page = ShowDatabaseScreen(window);
      d.Paint();
      const std::filesystem::path shot = Host(core::DataFolder + "\\paint_line.png");
      ASSERT_TRUE(platform::testkit::Driver(page).Screenshot(shot));
      platform::gfx::Image image;
      ASSERT_TRUE(image.Load(shot));
      for (int y = 110; y < 134; ++y)
        for (int x = 120; x < 330; ++x) pixels.push_back(image.GetPixel(x, y));
      window.EndDialog(0);
    });
    return pixels;
  };
  const std::vector<platform::gfx::Color> english = name_pixels(core::kLanguageEnglish);
  ASSERT_FALSE(english.empty());
  EXPECT_NE(std::count(english.begin(), english.end(), english.front()), static_cast<long>(english.size()))
      << "a name is drawn";
  EXPECT_EQ(name_pixels(core::kLanguageVietnamese), english);
  EXPECT_NE(name_pixels(core::kLanguageJapanese), english);
  core::CurrentLanguage = core::kLanguageEnglish;
}

TEST_F(TouchDatabaseTest, TheOpenModeMenuIsWholeOverTheEntryFields) {
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
    HRWDialog05& page = ShowDatabaseScreen(window);
    d.Paint();
    ASSERT_EQ(page.MenuState(), 1);
    platform::testkit::Driver face(page);
    const platform::gfx::Color panel = platform::gfx::RGB(72, 72, 72);
    // The menu's left part, where the unique-code field and the comment reach into it.
    for (const platform::ui::Point p : {platform::ui::Point{320, 262}, platform::ui::Point{340, 400}})
      EXPECT_EQ(face.Pixel(p.x, p.y), panel) << p.x << "," << p.y;
    for (int above : {screen5::kCarMaker, screen5::kColorCode})
      EXPECT_TRUE(page.GetDlgItem(above).IsWindowVisible()) << above << " lies above the menu";
    EXPECT_FALSE(page.GetDlgItem(screen5::kUniqueCode).IsWindowVisible());
    page.OnLButtonUp(0, {401, 225});  // "For Color Matching Work."
    d.Paint();
    ASSERT_EQ(page.MenuState(), 0);
    EXPECT_TRUE(page.GetDlgItem(screen5::kUniqueCode).IsWindowVisible());
    EXPECT_TRUE(page.GetDlgItem(screen5::kComment).IsWindowVisible());
    EXPECT_NE(face.Pixel(320, 262), panel);
    window.EndDialog(0);
  });
}

TEST_F(TouchDatabaseTest, WhileBusyNoButtonOfTheFaceActs) {
  Index();
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
    HRWDialog05& page = ShowDatabaseScreen(window);
    d.Paint();
    const std::span<const gui::ClickArea> hits = page.Hits();
    gui::testing::ExpectRowsGated(page, hits, {});
    const std::size_t shown = Shown().size();
    const int mode = JobOpenMode(kJob);
    {
      BusyGate::Hold hold(window.Core().Gate(), BusyActivity::kCommand);
      for (std::size_t row = 0; row < hits.size(); ++row)
        if (auto p = gui::testing::PointOfRow(hits, row)) page.OnLButtonUp(0, *p);
      EXPECT_EQ(page.MenuState(), 1);
      EXPECT_EQ(JobOpenMode(kJob), mode);
      EXPECT_EQ(Shown().size(), shown);
      EXPECT_EQ(page.HitCount(), 0);
    }
    page.OnLButtonUp(0, {401, 295});  // "For DB Edit"
    EXPECT_EQ(JobOpenMode(kJob), 2);
    EXPECT_EQ(page.MenuState(), 0);
    {
      BusyGate::Hold hold(window.Core().Gate(), BusyActivity::kCommand);
      for (std::size_t row = 0; row < hits.size(); ++row)
        if (auto p = gui::testing::PointOfRow(hits, row)) page.OnLButtonUp(0, *p);
      EXPECT_EQ(page.MenuState(), 0);
      EXPECT_EQ(Shown().size(), shown);
      EXPECT_EQ(page.HitCount(), 0);
    }
    window.EndDialog(0);
  });
}

TEST_F(TouchDatabaseTest, ACodeSearchLoadsItsHitsAsCandidatesAndClearsTheRest) {
  Entry(0, "RED", "AB-1", 0.30);
  Entry(1, "RED 2", "AB-2", 0.32);
  Entry(2, "RED 3", "XAB-3", 0.40);
  Entry(3, "BLUE", "CD-4", 0.35);
  Index();
  for (int w = 0; w < 3; ++w) core::WorkTable[w].SelectionStates[0][1] = 2;  // other works lose their states
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
    HRWDialog05& page = ShowDatabaseScreen(window);
    d.Paint();
    ASSERT_TRUE(page.IsWindowVisible());
    EXPECT_EQ(page.MenuState(), 1) << "a fresh work first asks how it is opened";
    const std::size_t before = Shown().size();  // the window's own start-up messages
    page.OnLButtonUp(0, {40, 510});             // REGIST does nothing while the menu shows
    EXPECT_EQ(Shown().size(), before);
    d.Screenshot("touch_database_menu.png");
    page.OnLButtonUp(0, {401, 295});  // "For DB Edit"
    EXPECT_EQ(JobOpenMode(kJob), 2);
    EXPECT_EQ(page.MenuState(), 0);

    // A picture an earlier candidate left at row 5.
    const std::string stale = core::BuildSampleImagePath(core::kImageSourceWork, 1, kJob, 5, 0, 0);
    Put(stale, {1});
    page.SetDlgItemText(screen5::kUniqueCode, "AB");
    page.OnLButtonUp(0, {122, 502});  // SEARCH
    EXPECT_FALSE(std::filesystem::exists(Host(stale)));
    EXPECT_EQ(page.HitCount(), 3);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NE(core::OutputTable[k].PredictedSpectra[0][0], 0.0) << k;
      EXPECT_EQ(core::OutputTable[k].OutputMark5, 1) << k;
      EXPECT_EQ(FromField(core::OutputTable[k].Comment),
                database::CandidateKeyText(core::OutputTable[k].OutputMark2, 0, database::kPrivateSet));
    }
    int cleared = 0;
    for (int k = 3; k < core::kOutputCount; ++k)
      cleared += core::OutputTable[k].PredictedSpectra[0][0] == 0.0 && core::OutputTable[k].OutputMark1 == -1;
    EXPECT_EQ(cleared, 97);
    // The job takes the first record's texts and is a database job now.
    EXPECT_EQ(JobTargetSource(Work()), 2);
    EXPECT_EQ(core::CurrentOutput, 0);
    EXPECT_EQ(FromField(JobUniqueCode(Work())), FromField(core::OutputTable[0].HeaderText2));
    EXPECT_EQ(core::WorkTable[0].SelectionStates[0][1], 0);
    EXPECT_EQ(Work().SelectionStates[0][1], 1);
    d.Paint();
    d.Screenshot("touch_database_search.png");

    // Taking row 2 with the list at its top makes candidate 2 the job's record.
    page.OnLButtonUp(0, {735, 336});
    EXPECT_EQ(core::CurrentOutput, 2);
    EXPECT_EQ(core::HistoryTable[0].StepValue, 2);
    window.EndDialog(0);
  });
}

TEST_F(TouchDatabaseTest, ScreenTwoSearchesByTheUniqueCodeAloneAndStoresTheBestResults) {
  Entry(0, "RED", "AB-12", 0.30);
  Entry(1, "RED 2", "XAB-12Y", 0.32);
  Entry(2, "BLUE", "CD-4", 0.35);
  Index();
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
    core::PaintDataSetStatus = 0;
    core::CurrentWork = kJob;
    window.ShowScreen(2, 0);
    HRWDialog02& page = window.Screen2();
    // Without a target, a colour code or a unique code there is nothing to search by.
    Work().TargetSpectra = {};
    page.OnSearch();
    EXPECT_EQ(Shown().back(), "Please measure target color or input color code or input vor number");
    // A calculated first step keeps its results: not even the fields are saved.
    core::HistoryTable[0].TrialKind = 1;
    page.SetDlgItemText(screen2::kUniqueCode, "AB-12");
    page.OnSearch();
    EXPECT_EQ(Shown().back(), "Calculation completed.");
    EXPECT_STREQ(Work().HeaderText2, "");
    core::HistoryTable[0] = {};
    // The code alone: both code fields of every set, the colour code left aside; on paint
    // line 3's rheology variant, whose mark the work card shows.
    page.SetDlgItemText(screen2::kColorCode, "NOTHING");
    core::PaintType = 3;
    core::PaintTypeVariant = 1;
    core::WorkFormulaOrigin[static_cast<std::size_t>(kJob)] = 0;
    page.OnLButtonUp(0, {60, 570});  // SEARCH
    EXPECT_EQ(core::WorkRheologyFlag[static_cast<std::size_t>(kJob)], 1);
    EXPECT_EQ(core::WorkFormulaOrigin[static_cast<std::size_t>(kJob)], 1) << "the formula came from the database";
    core::PaintType = 0;
    core::PaintTypeVariant = 0;
    EXPECT_STREQ(Work().HeaderText2, "AB-12");
    int results = 0;
    for (const core::OutputRecord& o : core::OutputTable) results += o.PredictedSpectra[0][0] != 0.0;
    EXPECT_EQ(results, 2) << "AB-12 and XAB-12Y contain the code; CD-4 does not";
    EXPECT_EQ(core::CurrentOutput, 0);
    EXPECT_EQ(core::HistoryTable[0].StepValue, 0);
    EXPECT_EQ(page.SelectedResult(), 0);
    EXPECT_EQ(core::WorkCoatTypeChosen[static_cast<std::size_t>(kJob)], 1);
    EXPECT_EQ(FromField(core::OutputTable[0].Comment).back(), 'P') << "results name the set they came from";
    d.Paint();
    d.Screenshot("touch_screen2_search.png");
    // Nothing found: the results stay cleared and the coat type is not chosen.
    page.SetDlgItemText(screen2::kUniqueCode, "ZZ-99");
    page.OnSearch();
    EXPECT_EQ(Shown().back(), "No Data Found.");
    page.SetDlgItemText(screen2::kUniqueCode, "AB-12");
    page.OnSearch();
    EXPECT_EQ(core::WorkRheologyFlag[static_cast<std::size_t>(kJob)], 0) << "another line: no mark";
    page.SetDlgItemText(screen2::kUniqueCode, "ZZ-99");
    page.OnSearch();
    EXPECT_EQ(core::OutputTable[0].PredictedSpectra[0][0], 0.0);
    EXPECT_EQ(core::WorkCoatTypeChosen[static_cast<std::size_t>(kJob)], 0);
    window.EndDialog(0);
  });
}

TEST_F(TouchDatabaseTest, ScreenTwoSearchRunsWithoutTheScreen) {
  Entry(0, "RED", "AB-12", 0.30);
  Entry(1, "RED 2", "XAB-12Y", 0.32);
  Entry(2, "BLUE", "CD-4", 0.35);
  Index();
  struct Case {
    const char* what;
    std::string unique_code, colour_code;
    ScreenTwoSearchEnd end;
    int results, coat_chosen;
  };
  const Case cases[] = {
      {"the unique code alone, the colour code left aside", "AB-12", "NOTHING", ScreenTwoSearchEnd::kFound, 2, 1},
      {"the colour code over the colour names", "", "COLOUR", ScreenTwoSearchEnd::kFound, 3, 1},
      {"nothing found", "ZZ-99", "", ScreenTwoSearchEnd::kNoData, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    core::WorkCoatTypeChosen[static_cast<std::size_t>(kJob)] = 7;
    core::CurrentOutput = 5;
    core::CurrentHistoryStep = 0;
    ScreenTwoSearch search;
    search.work = kJob;
    search.unique_code = c.unique_code;
    search.colour_code = c.colour_code;
    int searching = 0;
    EXPECT_EQ(RunScreenTwoSearch(search, [&] { ++searching; }), c.end);
    EXPECT_EQ(searching, 1);
    int results = 0;
    for (const core::OutputRecord& o : core::OutputTable) results += o.PredictedSpectra[0][0] != 0.0;
    EXPECT_EQ(results, c.results);
    EXPECT_EQ(core::WorkCoatTypeChosen[static_cast<std::size_t>(kJob)], c.coat_chosen);
    // The result texts follow the results: none are left from the search before.
    const auto texts_of = [](int row) {
      std::string all;
      for (const std::string& t : core::HitDisplayRows[row]) all += t;
      return all;
    };
    EXPECT_EQ(texts_of(0).empty(), c.results == 0);
    if (c.end != ScreenTwoSearchEnd::kFound) {
      EXPECT_EQ(core::CurrentOutput, 5) << "no result is chosen";
      continue;
    }
    EXPECT_EQ(core::CurrentOutput, 0);
    EXPECT_EQ(core::CurrentHistoryStep, -1) << "the chosen result is shown, no step";
    EXPECT_EQ(core::HistoryTable[0].StepValue, 0);
    EXPECT_EQ(Work().CoatType, core::OutputTable[0].OutputMark1) << "the work takes the best result's coat type";
    EXPECT_EQ(FromField(core::OutputTable[0].Comment).back(), 'P') << "results name the set they came from";
  }
}

// A search that stops on the way, on a person text it cannot search or on a hit it cannot
// read, leaves the work's earlier results as they were, in memory as in the files and
// pictures; once the hit reads again the new results replace them everywhere.
TEST_F(TouchDatabaseTest, AScreenTwoSearchThatStopsKeepsTheEarlierResults) {
  // Against the target the hits rank 0, 2, 1.
  Entry(0, "RED", "AB-1", 0.30);
  Entry(1, "RED 2", "AB-2", 0.36);
  Entry(2, "RED 3", "AB-3", 0.31);
  Index();
  for (auto& g : Work().TargetSpectra) g.fill(0.30);
  const auto picture = [](int row) { return core::BuildSampleImagePath(core::kImageSourceWork, 1, kJob, row, 0, 0); };
  core::DBSetSelector = database::kPrivateSet;
  for (int entry = 0; entry < 3; ++entry) {
    platform::gfx::Image image = platform::gfx::Image::Create(4, 4);
    image.Fill(platform::gfx::RGB(50 * entry, 9, 9));
    const std::string path = core::BuildSampleImagePath(core::kImageSourceDatabase, 1, entry, 0, 0, 0);
    std::filesystem::create_directories(Host(path).parent_path());
    ASSERT_TRUE(image.Save(Host(path)));
  }
  // The earlier search's three results, in the files and read back from them.
  for (int row = 0; row < 3; ++row) {
    core::OutputRecord& o = core::OutputTable[row];
    for (auto& g : o.PredictedSpectra) g.fill(0.5 + 0.01 * row);
    o.OutputMark2 = 70 + row;
    o.OutputMark5 = 1;
    platform::text::CopyToField("OLD " + std::to_string(row), o.Comment);
    Put(picture(row), {static_cast<std::uint8_t>(row + 1)});
  }
  ASSERT_EQ(core::AccessOutputData(kJob, core::kOutputWriteAll, 0), 0);
  const auto results = [] {
    std::vector<std::string> rows;
    for (const core::OutputRecord& o : core::OutputTable)
      rows.push_back(std::to_string(o.OutputMark2) + " " + std::to_string(o.PredictedSpectra[0][0]) + " " +
                     FromField(o.Comment));
    return rows;
  };
  const auto stored_results = [&] {
    const std::vector<std::string> in_memory = results();
    EXPECT_EQ(core::AccessOutputData(kJob, core::kOutputReadAll, 0), 0);
    const std::vector<std::string> in_files = results();
    EXPECT_EQ(in_files, in_memory) << "memory and files hold the same list";
    return in_files;
  };
  const auto pictures = [&] {
    std::vector<std::vector<std::uint8_t>> all;
    for (int row = 0; row < 4; ++row) all.push_back(Bytes(picture(row)));
    return all;
  };
  const std::vector<std::string> earlier = stored_results();
  const auto earlier_pictures = pictures();

  const std::string index_file = core::DataFolder + "\\DataBaseP\\DBT.dat";
  const std::vector<std::uint8_t> index = Bytes(index_file);
  struct Case {
    const char* what;
    std::function<void()> spoil, mend;
    ScreenTwoSearchEnd end;
  };
  const Case cases[] = {
      {"the second hit cannot be read",
       [&] { std::filesystem::resize_file(Host(index_file), 2 * database::kDBIndexRecordSize); },
       [&] { Put(index_file, index); }, ScreenTwoSearchEnd::kUnreadable},
      {"a person text of the two brackets alone",
       [&] { platform::text::CopyToField("[]", std::span<char>(core::WorkPersonText(kJob, 0), 32)); },
       [&] { std::memset(core::WorkPersonText(kJob, 0), 0, 32); }, ScreenTwoSearchEnd::kStopped},
  };
  ScreenTwoSearch search;
  search.work = kJob;
  search.has_target = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.spoil();
    EXPECT_EQ(RunScreenTwoSearch(search, [] {}), c.end);
    c.mend();
    EXPECT_EQ(results(), earlier) << "memory keeps the earlier results";
    EXPECT_EQ(stored_results(), earlier);
    EXPECT_EQ(pictures(), earlier_pictures);
  }

  ASSERT_EQ(RunScreenTwoSearch(search, [] {}), ScreenTwoSearchEnd::kFound);
  const std::vector<std::string> found = stored_results();
  ASSERT_NE(found, earlier);
  const int ranked[3] = {0, 2, 1};
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(core::OutputTable[row].OutputMark2, ranked[row]) << row;
    platform::gfx::Image image;
    ASSERT_TRUE(image.Load(Host(picture(row)))) << "result " << row << " shows its hit's picture";
    EXPECT_EQ(image.GetPixel(0, 0), platform::gfx::RGB(50 * ranked[row], 9, 9)) << row;
  }
  EXPECT_FALSE(std::filesystem::exists(Host(picture(3))));
}

// Of the best hundred hits a hit found twice is stored once and the results are one fewer;
// the hits below the best are not taken up in its place.
TEST(TouchScreenTwoSearch, AHitFoundTwiceAmongTheBestIsKeptOnce) {
  database::DBHitTableRecord& hits = database::DBHitTable;
  hits.count = 150;
  for (int i = 0; i < 150; ++i) {
    hits.entry[i] = i;
    hits.step[i] = 0;
    hits.set_code[i] = 1;
    hits.score[i] = i;
  }
  hits.entry[40] = 7;  // entry 7 again, by another key
  EXPECT_EQ(KeepDistinctBestHits(100), 99);
  EXPECT_EQ(hits.count, 99);
  EXPECT_EQ(hits.entry[39], 39);
  EXPECT_EQ(hits.entry[40], 41) << "the list closes up";
  EXPECT_EQ(hits.entry[98], 99);
  // The same entry from another set is another hit.
  hits.count = 3;
  hits.entry[0] = hits.entry[1] = hits.entry[2] = 5;
  hits.step[0] = hits.step[1] = hits.step[2] = 1;
  hits.set_code[0] = 0, hits.set_code[1] = 2, hits.set_code[2] = 0;
  EXPECT_EQ(KeepDistinctBestHits(100), 2);
  EXPECT_EQ(hits.set_code[1], 2);
  hits.count = 0;
}

TEST(TouchScreenTwoSearch, TheSearchTypeOfTheTargetKeysAndTexture) {
  struct Case {
    bool target, keys;
    int texture, type;
  } cases[] = {{true, false, 0, 1},  {true, true, 0, 2},  {false, true, 0, 0},
               {false, false, 3, 0}, {true, false, 3, 7}, {true, true, 3, 8}};
  for (const Case& c : cases)
    EXPECT_EQ(ScreenTwoSearchType(c.target, c.keys, c.texture), c.type) << c.target << c.keys << c.texture;
}

TEST_F(TouchDatabaseTest, AStartedFirstStepRefusesTheSearchBeforeAnythingChanges) {
  Entry(0, "RED", "AB-1", 0.30);
  Index();
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    HRWDialog05& page = ShowDatabaseScreen(window);
    struct Case {
      std::int32_t kind;
      std::int16_t base, top;
      const char* message;
    } cases[] = {{2, 0, 0, "Actual color measure already completed."},
                 {1, 0, 0, "Calculationy completed."},
                 {0, 0, 1, "Already Weighted."}};
    for (const Case& c : cases) {
      core::HistoryTable[0].TrialKind = c.kind;
      core::HistoryTable[0].SideInt16[0] = c.base;
      core::HistoryTable[0].SideInt16[1] = c.top;
      core::DBSetSelector = 0;
      page.SetDlgItemText(screen5::kUniqueCode, "AB");
      page.SearchRecords();
      EXPECT_EQ(Shown().back(), c.message);
      EXPECT_EQ(core::DBSetSelector, 0) << "the private set is not even made current";
      EXPECT_EQ(page.HitCount(), 0);
    }
    window.EndDialog(0);
  });
}

TEST_F(TouchDatabaseTest, ARemeasureReplacesTheShownRecordsColourOnlyAfterOk) {
  auto flat = [](double v) {
    core::AngleSpectra s{};
    for (auto& g : s) g.fill(v);
    return s;
  };
  core::MeasureConditions.GeometryCount = 3;
  Work().TargetSpectra = flat(0.5);
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    // The window read its settings: D65 and the 10 degree observer for the differences.
    core::SettingsBlock.IlluminantIndexSetting = -1;
    core::SettingsBlock.ObserverSetting = 1;
    HRWDialog05& page = ShowDatabaseScreen(window);
    platform::testkit::ModalAnswers answers;
    struct Case {
      int model, step;
      bool opens;
    } cases[] = {{20, -1, false}, {41, -1, true}, {19, 2, true}};
    for (const Case& c : cases) {
      core::CurrentInstrumentModel = c.model;
      core::CurrentHistoryStep = c.step;
      core::CurrentOutput = 3;
      core::OutputTable[3].PredictedSpectra = flat(0.4);
      core::HistoryTable[2].TrialSpectra = flat(0.4);
      core::HistoryTable[2].TrialKind = 1;
      bool opened = false;
      if (c.opens)
        answers.AnswerNext(kMeasureDialogId, [&] {
          opened = true;
          core::MeasurementResult.Spectra = flat(0.45);
          return platform::ui::IDOK;
        });
      page.RemeasureRecord();
      EXPECT_EQ(opened, c.opens) << c.model;
      const core::AngleSpectra& record =
          c.step >= 0 ? core::HistoryTable[2].TrialSpectra : core::OutputTable[3].PredictedSpectra;
      const double* values = c.step >= 0 ? core::HistoryTable[2].ColourValues[1] : core::OutputTable[3].ColourValues[1];
      EXPECT_DOUBLE_EQ(record[1][10], c.opens ? 0.45 : 0.4) << c.model;
      if (c.opens) {
        const core::ColourTriple a = core::SpectrumToLab(record[1], 99, 99),
                                 b = core::SpectrumToLab(Work().TargetSpectra[1], 99, 99);
        EXPECT_NEAR(values[0], a[0] - b[0], 1e-9);
        EXPECT_NEAR(values[3], core::DeltaEab(a, b), 1e-9);
        EXPECT_LT(values[0], 0) << "darker than the target";
      }
      // The step keeps its kind: a re-measure stores nothing of its own.
      EXPECT_EQ(core::HistoryTable[2].TrialKind, 1);
      // The other record is untouched.
      const core::AngleSpectra& other =
          c.step >= 0 ? core::OutputTable[3].PredictedSpectra : core::HistoryTable[2].TrialSpectra;
      EXPECT_DOUBLE_EQ(other[1][10], 0.4);
    }
    core::CurrentHistoryStep = -1;
    window.EndDialog(0);
  });
}

TEST_F(TouchDatabaseTest, ASolidRecordSetsTheSolidKindItsFormulaStandsFor) {
  database::testing::StepSpec solid;
  solid.coat_code = 1;  // no series colorant in its formula: the two-coat solid
  database::testing::PutEntry(0, {"WHITE", "SO-1", "W1", "", " MAKER-A "}, {solid});
  Index();
  Work().SolidCoatKind = 0;
  core::WorkCoatTypeChosen[kJob] = 0;  // no coat filter: the search finds the solid by its code
  JobOpenMode(kJob) = 2;
  JobTargetSource(Work()) = 1;
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    HRWDialog05& page = ShowDatabaseScreen(window);
    page.SetDlgItemText(screen5::kUniqueCode, "SO-1");
    page.SearchRecords();
    ASSERT_EQ(page.HitCount(), 1);
    EXPECT_EQ(Work().CoatType, 3);
    EXPECT_EQ(Work().SolidCoatKind, 1);
    EXPECT_EQ(page.GetDlgItem<platform::ui::ComboBox>(screen5::kCoatType).GetCurSel(), 3) << "Solid 2 Coat";
    // Taking the row again after the kind was changed by hand restores the record's kind.
    Work().SolidCoatKind = 0;
    page.SelectResultRow(0);
    EXPECT_EQ(Work().SolidCoatKind, 1);
    EXPECT_EQ(page.GetDlgItem<platform::ui::ComboBox>(screen5::kCoatType).GetCurSel(), 3);
    // The job's car-maker code is the record's maker text without its blanks.
    EXPECT_EQ(platform::text::FromField(JobCarMakerCode(Work())), "MAKER-A");
    window.EndDialog(0);
  });
}

// Searched by its code, a one-coat solid job is offered only records of its own solid kind.
TEST_F(TouchDatabaseTest, ACodeSearchKeepsOnlyRecordsOfTheSolidJobsKind) {
  platform::text::CopyToField("4-SERIES", core::ColorantName[0][3]);
  database::testing::StepSpec two_coat, one_coat;
  two_coat.coat_code = one_coat.coat_code = 1;
  two_coat.formula = {{0, 1, 100.0f}};
  one_coat.formula = {{0, 3, 100.0f}};
  database::testing::PutEntry(0, {"WHITE", "SO-1", "W1", "", ""}, {two_coat});
  database::testing::PutEntry(1, {"WHITE", "SO-2", "W2", "", ""}, {one_coat});
  Index();
  const auto edition = core::EditionCode;
  const auto paint_system = core::CurrentPaintSystem;
  core::EditionCode = 3;
  core::CurrentPaintSystem = 0;
  JobOpenMode(kJob) = 2;
  JobTargetSource(Work()) = 1;
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    HRWDialog05& page = ShowDatabaseScreen(window);
    page.GetDlgItem<platform::ui::ComboBox>(screen5::kCoatType).SetCurSel(2);  // Solid 1 Coat
    page.SetDlgItemText(screen5::kUniqueCode, "SO");
    page.SearchRecords();
    ASSERT_EQ(page.HitCount(), 1);
    EXPECT_EQ(FromField(core::OutputTable[0].HeaderText2), "SO-2");
    window.EndDialog(0);
  });
  core::EditionCode = edition;
  core::CurrentPaintSystem = paint_system;
}

// The job's car maker code is a pattern like the typed entries: trimmed, and found at the
// beginning of the record's maker code.
TEST_F(TouchDatabaseTest, TheCarMakerCodeIsSearchedTrimmed) {
  database::testing::PutEntry(0, {"RED", "C0", "", "", "TY"}, {database::testing::StepSpec{}});
  database::testing::PutEntry(1, {"RED", "C1", "", "", "NS"}, {database::testing::StepSpec{}});
  Index();
  Work().TargetSpectra = {};  // no target: by the texts alone
  platform::text::CopyToField(" TY  ", JobCarMakerCode(Work()));
  EXPECT_EQ(FindDatabaseScreenHits(kJob, {}).kind, 2);
  std::vector<int> entries(database::DBHitTable.entry, database::DBHitTable.entry + database::DBHitTable.count);
  EXPECT_EQ(entries, std::vector<int>{0});
}

TEST_F(TouchDatabaseTest, APersonAloneIsSearchedAsOriginFirstThenAsColourMatchingPerson) {
  // Entry 0 matched AB, entry 1 was made from AB's formulation, entry 2 is someone else's.
  const char* roles[3][2] = {{"xABx", ""}, {"", "ab"}, {"XY", ""}};
  for (int e = 0; e < 3; ++e) {
    database::DBHeader3Record items{};
    platform::text::CopyToField(roles[e][0], items.item16[2]);
    platform::text::CopyToField(roles[e][1], items.item16[3]);
    database::testing::PutEntry(e, {"RED", "C" + std::to_string(e), "", "", ""}, {database::testing::StepSpec{}},
                                &items);
  }
  Index();
  Work().TargetSpectra = {};  // no target: the hits keep the database's order
  struct Case {
    const char* person;
    std::vector<int> entries;
  } cases[] = {{"AB", {1, 0}}, {"AB[]", {0}}, {"[AB]", {1}}};
  for (const Case& c : cases) {
    platform::text::CopyToField(c.person, std::span<char>(core::WorkPersonText(kJob, 0), 32));
    JobPersonSet(Work()) = 1;
    const DatabaseScreenHits found = FindDatabaseScreenHits(kJob, {});
    EXPECT_EQ(found.kind, 2);
    std::vector<int> entries(database::DBHitTable.entry, database::DBHitTable.entry + database::DBHitTable.count);
    EXPECT_EQ(entries, c.entries) << c.person;
  }
  platform::text::CopyToField("AB]", std::span<char>(core::WorkPersonText(kJob, 0), 32));
  EXPECT_TRUE(FindDatabaseScreenHits(kJob, {}).person_refused);
  // The two hits load two candidates and clear the rest.
  platform::text::CopyToField("AB", std::span<char>(core::WorkPersonText(kJob, 0), 32));
  FindDatabaseScreenHits(kJob, {});
  EXPECT_EQ(LoadDatabaseScreenHits(kJob, 2), 2);
  EXPECT_EQ(CandidatePerson(core::OutputTable[0], 1), "ab");
  EXPECT_EQ(core::OutputTable[2].PredictedSpectra[0][0], 0.0);
}

TEST_F(TouchDatabaseTest, TypedEntriesSurviveHidingAndJapaneseEditsTheRecordsColourName) {
  JobOpenMode(kJob) = 2;
  JobTargetSource(Work()) = 1;
  platform::text::CopyToField("RED", JobColorName(Work()));
  core::HitDisplayRows[0][6] = "AKA";
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    HRWDialog05& page = window.Screen5();
    core::PaintDataSetStatus = 0;
    core::CurrentWork = kJob;
    core::CurrentOutput = 0;
    window.ShowScreen(5, 0);
    EXPECT_EQ(page.GetDlgItemText(screen5::kColorName), "RED");
    page.SetDlgItemText(screen5::kCarModel, "SEDAN");
    page.SetDlgItemText(screen5::kComment, "NOTE");
    core::CurrentOutput = 3;  // a row only pointed at in the result list
    core::HitDisplayRows[3][9] = "";
    window.ShowScreen(2, 0);
    EXPECT_EQ(core::CurrentOutput, 0) << "leaving goes back to the work's own candidate";
    EXPECT_EQ(core::HitDisplayRows[0][9], "SEDAN");
    EXPECT_EQ(core::HitDisplayRows[3][9], "");
    window.ShowScreen(5, 0);
    EXPECT_EQ(page.GetDlgItemText(screen5::kCarModel), "SEDAN");
    EXPECT_EQ(page.GetDlgItemText(screen5::kComment), "NOTE");
    EXPECT_EQ(FromField(Work().LongText), "NOTE");

    window.ShowScreen(2, 0);
    core::CurrentLanguage = 5;
    window.ShowScreen(5, 0);
    EXPECT_EQ(page.GetDlgItemText(screen5::kColorName), "AKA");
    page.SetDlgItemText(screen5::kColorName, " AO ");
    window.ShowScreen(2, 0);
    EXPECT_EQ(core::HitDisplayRows[0][6], "AO");
    EXPECT_EQ(FromField(JobColorName(Work())), "");
    core::CurrentLanguage = 0;
    window.EndDialog(0);
  });
}

TEST_F(TouchDatabaseTest, AnUpdateUnderTheWorkNameKeepsTheEntrysCode) {
  Entry(0, "RED", "AB-1", 0.3);
  Index();
  platform::text::CopyToField("AB-1", Work().Name);
  FormulaWithoutColour();
  core::AccessTargetData(kJob, core::kTargetWrite);  // the screen reloads the work from its files
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    HRWDialog05& page = window.Screen5();
    core::PaintDataSetStatus = 0;
    core::CurrentWork = kJob;
    core::WorkNameInTitle = 1;  // the work name is the code (the window's start reads the setting)
    window.ShowScreen(5, 0);
    EXPECT_EQ(page.GetDlgItemText(screen5::kUniqueCode), "AB-1");
    prompter_->QueueAnswer(platform::prompt::IDYES);  // store the formula without colour
    prompter_->QueueAnswer(platform::prompt::IDYES);  // update AB-1
    prompter_->QueueAnswer(platform::prompt::IDOK);
    page.RegisterRecord();
    window.EndDialog(0);
  });
  core::WorkNameInTitle = 0;
  EXPECT_EQ(Shown().back(), "Update Completed. Unique Code:AB-1");
  core::DBSetSelector = database::kPrivateSet;
  Index();
  EXPECT_EQ(database::EntriesWithUniqueCode("AB-1"), std::vector<int>{0});
}

TEST_F(TouchDatabaseTest, RegistrationNeverUpdatesAnEntryWhoseCodeOnlyBeginsWithTheTypedOne) {
  Entry(0, "RED", "AB-12", 0.3);
  Index();
  FormulaWithoutColour();
  COrbanthDlgZQ window;
  std::size_t before = 0;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    HRWDialog05& page = ShowDatabaseScreen(window);
    before = Shown().size();
    page.SetDlgItemText(screen5::kUniqueCode, "AB-1");
    prompter_->QueueAnswer(platform::prompt::IDYES);  // store the formula without colour
    prompter_->QueueAnswer(platform::prompt::IDYES);  // "Regist new record?"
    prompter_->QueueAnswer(platform::prompt::IDOK);
    page.RegisterRecord();
    window.EndDialog(0);
  });
  const std::vector<std::string> all = Shown();
  const std::vector<std::string> shown(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown[1], "Regist new record?") << "AB-12 is not the entry of AB-1";
  EXPECT_EQ(shown.back().rfind("Registration Completed. Unique Code:U", 0), 0u) << shown.back();
  core::DBSetSelector = database::kPrivateSet;
  EXPECT_EQ(database::AccessDatabaseRecord(database::kDbCount, 0, 0, 0), 2);
  Index();
  EXPECT_EQ(database::EntriesWithUniqueCode("AB-12"), std::vector<int>{0});
  EXPECT_EQ(database::EntriesWithUniqueCode(FromField(JobUniqueCode(Work()))), std::vector<int>{1});
}

// With a person chosen, a record stored under a new code keeps the typed code as its second code.
TEST_F(TouchDatabaseTest, ANewCodeKeepsTheTypedCodeAsSecondCodeWhenAPersonIsChosen) {
  for (const bool person : {true, false}) {
    SCOPED_TRACE(person);
    FormulaWithoutColour();
    COrbanthDlgZQ window;
    platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
      HRWDialog05& page = ShowDatabaseScreen(window);
      platform::text::CopyToField(person ? "AB[CD]" : "", std::span<char>(core::WorkPersonText(kJob, 0), 32));
      JobPersonSet(Work()) = person ? 1 : 0;
      page.SetDlgItemText(screen5::kUniqueCode, "ZZ-9");
      prompter_->QueueAnswer(platform::prompt::IDYES);  // store the formula without colour
      prompter_->QueueAnswer(platform::prompt::IDYES);  // "Regist new record?"
      prompter_->QueueAnswer(platform::prompt::IDOK);
      page.RegisterRecord();
      window.EndDialog(0);
    });
    const std::string code = FromField(JobUniqueCode(Work()));
    ASSERT_EQ(code.rfind('U', 0), 0u) << code;
    core::DBSetSelector = database::kPrivateSet;
    Index();
    const std::vector<int> entries = database::EntriesWithUniqueCode(code);
    ASSERT_FALSE(entries.empty());
    ASSERT_EQ(database::AccessDatabaseRecord(database::kDbRead, database::kPartHeader, entries.back(), 0), 0);
    EXPECT_EQ(FromField(std::span<const char>(reinterpret_cast<const char*>(core::DBHeaderRecordBuffer) + 160, 32)),
              person ? "ZZ-9" : "");
  }
}

TEST_F(TouchDatabaseTest, ARegisteredRecordIsFoundAgainWithItsColourCodeAndName) {
  // A fresh job whose one step holds a formula without a measured colour.
  core::ClearWorkSlot(kJob);
  core::ClearOutputData(0);
  core::ClearHistoryData(0);
  core::WorkCoatTypeChosen[kJob] = 0;
  FormulaWithoutColour();
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    HRWDialog05& page = ShowDatabaseScreen(window);
    page.SetDlgItemText(screen5::kColorCode, "NH-731P");
    page.SetDlgItemText(screen5::kColorName, "RED PEARL");
    page.SetDlgItemText(screen5::kUniqueCode, "AB-1");
    prompter_->QueueAnswer(platform::prompt::IDYES);  // store the formula without colour
    prompter_->QueueAnswer(platform::prompt::IDYES);  // "Regist new record?"
    prompter_->QueueAnswer(platform::prompt::IDOK);
    page.RegisterRecord();
    const std::string code = FromField(JobUniqueCode(Work()));
    ASSERT_EQ(Shown().back(), "Registration Completed. Unique Code:" + code);

    // A fresh job finds the entry by its code and takes the code and name back.
    std::memset(JobColorCode(Work()), 0, sizeof JobColorCode(Work()));
    std::memset(JobColorName(Work()), 0, sizeof JobColorName(Work()));
    page.SetDlgItemText(screen5::kColorCode, "");
    page.SetDlgItemText(screen5::kColorName, "");
    page.SetDlgItemText(screen5::kUniqueCode, code);
    page.OnLButtonUp(0, {122, 502});  // SEARCH
    ASSERT_EQ(page.HitCount(), 1);
    EXPECT_EQ(core::HitDisplayRows[0][2], "NH-731P");
    EXPECT_EQ(core::HitDisplayRows[0][7], "RED PEARL");
    EXPECT_EQ(FromField(JobColorCode(Work())), "NH-731P");
    EXPECT_EQ(FromField(JobColorName(Work())), "RED PEARL");
    EXPECT_EQ(page.GetDlgItemText(screen5::kColorCode), "NH-731P");
    EXPECT_EQ(page.GetDlgItemText(screen5::kColorName), "RED PEARL");
    window.EndDialog(0);
  });
  // The stored entry itself: the colour name in the first header text, the code in the third.
  core::DBSetSelector = database::kPrivateSet;
  Index();
  const std::vector<int> entries = database::EntriesWithUniqueCode(FromField(JobUniqueCode(Work())));
  ASSERT_EQ(entries.size(), 1u);
  ASSERT_EQ(database::AccessDatabaseRecord(database::kDbRead, database::kPartHeader, entries[0], 0), 0);
  EXPECT_EQ(FromField(std::span<const char>(reinterpret_cast<const char*>(core::DBHeaderRecordBuffer), 64)),
            "RED PEARL");
  EXPECT_EQ(FromField(std::span<const char>(reinterpret_cast<const char*>(core::DBHeaderRecordBuffer) + 96, 64)),
            "NH-731P");
}

// The installed pictures of the history screen are the ones it shows: its face, and its thumb,
// whose width sets the track.
TEST_F(TouchDatabaseTest, HistoryTakesItsInstalledPictures) {
  const platform::gfx::Color back = platform::gfx::RGB(20, 40, 60);
  platform::gfx::Image face = platform::gfx::Image::Create(1280, 768);
  {
    platform::gfx::Canvas c(face);
    c.FillSolidRect(platform::gfx::Rect{0, 0, 1280, 768}, back);
  }
  const std::string prefix = core::TouchGeneration == 1 ? "HRW2_" : "HRW_";
  const std::filesystem::path files[2] = {platform::fs::HostPath(TouchPicturePath(prefix + "HISTORY1.bmp")),
                                          platform::fs::HostPath(TouchPicturePath("HRW_scrollH2.bmp"))};
  std::filesystem::create_directories(files[0].parent_path());
  ASSERT_TRUE(face.Save(files[0]));
  ASSERT_TRUE(platform::gfx::Image::Create(96, 24).Save(files[1]));
  const HistoryTrack installed = HistoryTrack::ForThumb(96, 24);
  ASSERT_NE(installed.Click(150, 0), HistoryTrack::ForThumb(48, 24).Click(150, 0));
  ActiveWorkScreen = 0;
  HRWHistory history;
  platform::testkit::RunModal(history, [&](platform::testkit::Driver& d) {
    EXPECT_EQ(d.Pixel(5, 5), back);
    history.OnLButtonUp(0, {150, 560});
    EXPECT_EQ(history.FirstShownStep(), installed.Click(150, 0));
    history.OnLButtonUp(0, {40, 700});  // RETURN
  });
  // The screen's words outlive it, as the program keeps them.
  EXPECT_EQ(core::FirstShownStep, installed.Click(150, 0));
  EXPECT_EQ(core::LastFilledStep, engine::LastFilledHistoryStep(core::HistoryTable));
  for (const std::filesystem::path& file : files) std::filesystem::remove(file);
}

// The scale panel sits in its own black frame, the size of the chart it holds.
TEST_F(TouchDatabaseTest, TheHistoryFramesItsScalePanel) {
  HRWHistory history;
  platform::testkit::RunModal(history, [&](platform::testkit::Driver&) {
    const platform::ui::Window frame = history.GetDlgItem(kHistoryScaleFrameId);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame.IsWindowVisible());
    const auto r = frame.GetClientRect();
    EXPECT_EQ(r.Width(), 254);
    EXPECT_EQ(r.Height(), 170);
    history.OnLButtonUp(0, {40, 700});  // RETURN
  });
}

// A press on the thumb drags the steps only once it has moved off the press: a wobble of a
// pixel leaves the columns where they were, and the release ends the drag.
TEST_F(TouchDatabaseTest, TheHistoryThumbDragsOnlyOnceThePressHasMovedOff) {
  const std::filesystem::path file = platform::fs::HostPath(TouchPicturePath("HRW_scrollH2.bmp"));
  std::filesystem::create_directories(file.parent_path());
  ASSERT_TRUE(platform::gfx::Image::Create(48, 24).Save(file));
  const HistoryTrack track = HistoryTrack::ForThumb(48, 24);
  const int inside = track.ThumbPosition(0) + 24;
  ASSERT_GT(track.PositionFromX(inside + 1), 0);
  HRWHistory history;
  platform::testkit::RunModal(history, [&](platform::testkit::Driver&) {
    history.OnLButtonDown(0, {inside, 560});
    history.OnMouseMove(0, {inside + 1, 561});
    EXPECT_EQ(history.FirstShownStep(), 0);
    history.OnMouseMove(0, {inside + 1, 570});
    EXPECT_EQ(history.FirstShownStep(), track.PositionFromX(inside + 1)) << "moved off downwards";
    history.OnMouseMove(0, {track.left, 570});
    EXPECT_EQ(history.FirstShownStep(), 0) << "dragging, the columns follow every move";
    history.OnLButtonUp(0, {600, 600});
    history.OnMouseMove(0, {inside + 30, 570});
    EXPECT_EQ(history.FirstShownStep(), 0);
    history.OnLButtonUp(0, {40, 700});  // RETURN
  });
  std::filesystem::remove(file);
}

// Without its screen picture the history draws nothing where it would restore from it: the
// header, the captions' band, the track and the panels leave what stood there.
TEST_F(TouchDatabaseTest, HistoryWithoutItsPictureRestoresNothing) {
  const platform::gfx::Color before = platform::gfx::RGB(20, 40, 60);
  ActiveWorkScreen = 2;  // an opener the screen has no picture for
  HRWHistory history;
  platform::testkit::RunModal(history, [&](platform::testkit::Driver& d) {
    {
      platform::ui::ClientDC dc(history.GetDlgItem(kCanvasId));
      dc.FillSolidRect(platform::gfx::Rect{0, 0, kScreenWidth, kScreenHeight}, before);
    }
    history.PaintHeader();
    history.PaintStepComparisonTable();
    history.PaintStepPanels();
    for (const platform::ui::Point p : {platform::ui::Point{5, 5}, platform::ui::Point{505, 95},
                                        platform::ui::Point{35, 570}, platform::ui::Point{686, 745}})
      EXPECT_EQ(d.Pixel(p.x, p.y), before) << p.x << "," << p.y;
    history.OnLButtonUp(0, {40, 700});  // RETURN
  });
  ActiveWorkScreen = 0;
}

TEST_F(TouchDatabaseTest, HistoryScrollsToTheLastStepAndDeletesItWithEveryPicture) {
  core::CurrentInstrumentModel = 41;
  for (int t = 0; t <= 4; ++t) {
    core::HistoryRecord& h = core::HistoryTable[t];
    for (int g = 0; g < 10; ++g)
      for (int b = 0; b < 31; ++b) h.TrialSpectra[g][b] = 0.3 + 0.03 * t;
    h.Formula.Ids[0] = 1, h.Formula.Amounts[0] = 12.5;
    h.Formula.Ids[1] = 2, h.Formula.Amounts[1] = 3.0 + t;
    ASSERT_EQ(core::AccessHistoryData(kJob, t, core::kHistoryWrite), 0);
  }
  core::CurrentHistoryStep = 4;
  const std::string picture = core::BuildSampleImagePath(core::kImageSourceWork, 2, kJob, 4, 1, 0);
  Put(picture, {1});
  HRWHistory history;
  platform::testkit::RunModal(history, [&](platform::testkit::Driver& d) {
    EXPECT_EQ(history.LastFilledStep(), 4);
    EXPECT_FLOAT_EQ(history.Table()[1][0].amount, 125.0f);
    d.Screenshot("touch_history.png");
    // The deletion mark sits over job step 5 only: the first columns do nothing.
    history.OnLButtonUp(0, {1169, 94});
    EXPECT_TRUE(Shown().empty());
    for (int i = 0; i < 3; ++i) history.OnLButtonUp(0, {290, 560});  // the right arrow
    EXPECT_EQ(history.FirstShownStep(), 3);
    prompter_->QueueAnswer(platform::prompt::IDYES);
    history.OnLButtonUp(0, {1169, 94});
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], "No.5 data will be delete. Are you OK(Y/N)?\n");
    EXPECT_EQ(history.LastFilledStep(), 3);
    EXPECT_EQ(core::CurrentHistoryStep, 3);
    EXPECT_FALSE(std::filesystem::exists(Host(picture)));
    d.Screenshot("touch_history_deleted.png");
    history.OnLButtonUp(0, {40, 700});  // RETURN
  });
  core::HistoryTable[4].TrialSpectra[0][0] = 1.0;
  ASSERT_EQ(core::AccessHistoryData(kJob, 4, core::kHistoryRead), 0);
  EXPECT_EQ(core::HistoryTable[4].TrialSpectra[0][0], 0.0);
}

// The picture view replaces every column's appearance by its quadrants; only the sparkle
// instruments' jobs load their pictures, another's quadrants stay black.
TEST_F(TouchDatabaseTest, HistoryPictureViewLoadsThePicturesOfTheSparkleInstrumentsOnly) {
  core::CurrentWork = kJob;
  core::MeasureConditions.MeasureType = 3;  // 15 degrees in picture 1, 45 in picture 3
  core::MeasureConditions.GeometryCount = 3;
  core::MeasureConditions.BandCount = 31;
  for (auto& g : core::WorkTable[kJob].TargetSpectra) g.fill(0.4);
  const std::string path = core::BuildSampleImagePath(core::kImageSourceWork, 0, kJob, 0, 0, 1);
  std::filesystem::create_directories(Host(path).parent_path());
  platform::gfx::Image picture = platform::gfx::Image::Create(200, 150);
  platform::gfx::Canvas(picture).FillSolidRect(platform::gfx::Rect{0, 0, 200, 150}, platform::gfx::RGB(255, 0, 0));
  ASSERT_TRUE(picture.Save(platform::fs::HostPath(path)));
  for (const int model : {12, 41, 0}) {
    core::CurrentInstrumentModel = model;
    HRWHistory history;
    platform::testkit::RunModal(history, [&](platform::testkit::Driver& d) {
      history.OnPanelArea(0);
      d.Paint();
      const bool pictured = instruments::DeliversSparkle(model);
      EXPECT_EQ(d.Pixel(714, 155), pictured ? platform::gfx::RGB(255, 0, 0) : platform::gfx::RGB(0, 0, 0))
          << model << ": the target's 15 degree quadrant";
      EXPECT_EQ(d.Pixel(714, 230), platform::gfx::RGB(0, 0, 0)) << model << ": no 45 degree picture";
      EXPECT_EQ(d.Pixel(773, 155), platform::gfx::RGB(0, 0, 0)) << model << ": the candidate has none";
      if (model == 12) d.Screenshot("touch_history_pictures.png");
      history.OnLButtonUp(0, {40, 700});  // RETURN
    });
  }
}

TEST_F(TouchDatabaseTest, TheTrendChartMarksAReadTrialByItsMeasurementStatus) {
  for (int t = 0; t < 2; ++t) {
    core::HistoryRecord& h = core::HistoryTable[t];
    h.TrialSpectra[0][0] = 0.4;
    h.TrialKind = 2;
    h.StepInt16 = t == 0 ? 1 : 0;  // FT measured, C1 read but not measured
  }
  HRWHistory history;
  platform::testkit::RunModal(history, [&](platform::testkit::Driver& d) {
    d.Paint();
    history.PaintStepTrendChart();
    // The chart's plane: logical 437 x 420 over its 254 x 170 pixels from (36, 374), the origin
    // at 4 % across and 95 % down, y upwards. The marks of FT and C1 span x 40j..40j + 38 at
    // y 228..236.
    auto at = [](int x, int y) { return std::pair<int, int>{46 + x * 254 / 437, 535 - y * 170 / 420}; };
    EXPECT_EQ(d.Pixel(at(59, 232).first, at(59, 232).second), platform::gfx::RGB(0, 255, 0));
    EXPECT_EQ(d.Pixel(at(99, 232).first, at(99, 232).second), platform::gfx::RGB(50, 50, 50));
    EXPECT_EQ(d.Pixel(at(0, 100).first, at(0, 100).second), platform::gfx::RGB(50, 200, 200)) << "the plot's frame";
    history.OnLButtonUp(0, {40, 700});
  });
}

// Whether the box holds drawn text: the tables write in a light grey.
bool HoldsText(platform::testkit::Driver& d, int left, int top, int right, int bottom) {
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      const platform::gfx::Color c = d.Pixel(x, y);
      if (platform::gfx::GetRValue(c) > 150 && platform::gfx::GetGValue(c) > 150 && platform::gfx::GetBValue(c) > 150)
        return true;
    }
  return false;
}
bool AnyReddish(platform::testkit::Driver& d, int left, int top, int right, int bottom) {
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      const platform::gfx::Color c = d.Pixel(x, y);
      if (platform::gfx::GetRValue(c) > 200 && platform::gfx::GetGValue(c) < 150) return true;
    }
  return false;
}

TEST_F(TouchDatabaseTest, ComparisonAmountsBlankAZeroGroupAndTheDeleteMarkIsInTheTablesGrey) {
  // One colorant: 12.5 % in the first batch, 0 in the correction after it.
  for (int t = 0; t < 2; ++t) {
    core::HistoryRecord& h = core::HistoryTable[t];
    for (auto& g : h.TrialSpectra) g.fill(0.3);
    h.TrialKind = 2;
    h.Formula.Ids[0] = 1, h.Formula.Amounts[0] = t == 0 ? 12.5 : 0.0;
  }
  HRWHistory history;
  platform::testkit::RunModal(history, [&](platform::testkit::Driver& d) {
    d.Paint();
    ASSERT_EQ(history.LastFilledStep(), 1);
    // Columns CAND, INIT (834) and CORR.1 (1052); the colorant on row 0 (y 146), its total on
    // row 1 (y 166).
    EXPECT_TRUE(HoldsText(d, 834, 146, 890, 162)) << "the first batch's amount";
    EXPECT_TRUE(HoldsText(d, 834, 166, 890, 182)) << "and its total";
    EXPECT_FALSE(HoldsText(d, 1052, 146, 1100, 162)) << "an amount of 0 is a blank cell";
    EXPECT_FALSE(HoldsText(d, 1052, 166, 1100, 182)) << "a group of zeros has no total";
    EXPECT_EQ(d.Pixel(1060, 152), platform::gfx::RGB(55, 52, 52)) << "the blank is written opaque";
    // The mark stands over CORR.1 (step column 2 at 1119 + 58), in the same grey as the rest.
    EXPECT_TRUE(HoldsText(d, 1177, 98, 1232, 112));
    EXPECT_FALSE(AnyReddish(d, 1177, 98, 1232, 112));
    history.OnLButtonUp(0, {40, 700});
  });
}

// The warning of a deletion goes by the job's correction type (remake or append), whatever
// append kind the job keeps.
TEST_F(TouchDatabaseTest, DeletingAMeasuredCorrectionWarnsOnlyInAnAppendJob) {
  struct Case {
    int correction_type, append_kind;
    bool warned;
  };
  for (const Case c : {Case{1, 0, true}, Case{0, 4, false}}) {
    SCOPED_TRACE(c.correction_type);
    Work().CorrectionType = c.correction_type;
    Work().AppendMode = static_cast<std::int16_t>(c.append_kind);
    for (int t = 0; t < 2; ++t) {
      for (auto& g : core::HistoryTable[t].TrialSpectra) g.fill(0.3);
      core::HistoryTable[t].TrialKind = 2;
    }
    core::CurrentLanguage = core::kLanguageEnglish;
    platform::testkit::Prompts prompts;
    prompts.Answer(platform::prompt::IDNO);
    HRWHistory history;
    platform::testkit::RunModal(history, [&](platform::testkit::Driver& d) {
      d.Paint();
      ASSERT_EQ(history.LastFilledStep(), 1);
      history.OnLButtonUp(0, {1200, 100});  // DELETE over the correction's column
      history.OnLButtonUp(0, {40, 700});
    });
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Texts()[0].find("ALREADY been measured") != std::string::npos, c.warned);
    EXPECT_EQ(core::HistoryTable[1].TrialKind, 2) << "No keeps the step";
  }
}

TEST_F(TouchDatabaseTest, LayeredTableListsTheReferenceByLayerAndDrawsTheStepColumns) {
  struct Case {
    int coat;
    bool rows;  // a two-layer coat type lists its rows
    int language = core::kLanguageEnglish;
  };
  // Under a language the edition does not speak only the texts are left out.
  for (const Case c : {Case{4, true}, Case{1, false}, Case{4, true, 1}}) {
    SCOPED_TRACE(::testing::Message() << c.coat << " " << c.language);
    const bool speaks = c.language == core::kLanguageEnglish;
    core::CurrentLanguage = c.language;
    Work().CoatType = c.coat;
    for (auto& g : Work().TargetSpectra) g.fill(0.4);
    core::HistoryRecord& h = core::HistoryTable[0];
    for (auto& g : h.TrialSpectra) g.fill(0.4);
    h.Formula.Ids[0] = 1, h.Formula.Amounts[0] = 20.0;  // base
    h.Formula.Ids[4] = 2, h.Formula.Amounts[4] = 5.0;   // top
    core::CurrentHistoryStep = 0;
    HRWHistory history;
    platform::testkit::RunModal(history, [&](platform::testkit::Driver& d) {
      d.Paint();
      history.PaintHeader();  // the screen's picture alone, as the reference
      const platform::gfx::Color swatch_row = d.Pixel(360, 150), between = d.Pixel(360, 191), pair = d.Pixel(760, 200);
      EXPECT_FALSE(HoldsText(d, 601, 126, 700, 140));
      history.PaintLayeredFormulationTable();
      // Base: one line and its total (rows 0, 1), an empty row, top: one line (row 3).
      EXPECT_EQ(d.Pixel(360, 150) != swatch_row, c.rows) << "the base colorant's swatch";
      EXPECT_EQ(d.Pixel(360, 206 + 5) != d.Pixel(330, 206 + 5), c.rows) << "the top colorant's swatch";
      EXPECT_EQ(d.Pixel(360, 191), between) << "the row between the layers";
      EXPECT_NE(d.Pixel(760, 200), pair) << "the step column's appearance";
      EXPECT_EQ(HoldsText(d, 601, 126, 700, 140), speaks) << "the FORMULATION heading";
      EXPECT_EQ(HoldsText(d, 640, 98, 700, 112), speaks) << "the CAND caption";
      if (c.rows && speaks) d.Screenshot("touch_history_layered.png");
      history.OnLButtonUp(0, {40, 700});
    });
  }
}

TEST(TouchHistoryPanels, TheThreeColumnsShareOneScaleAndEmptyColumnsHaveNoValues) {
  const auto kept = core::SettingsBlock;
  core::SettingsBlock.IlluminantIndexSetting = -1;
  core::SettingsBlock.ObserverSetting = 1;
  auto flat = [](double v) {
    core::AngleSpectra s{};
    for (auto& g : s) g.fill(v);
    return s;
  };
  const core::AngleSpectra target = flat(0.5), same = flat(0.5), darker = flat(0.3);
  const HistoryPanelValues v = HistoryColourPanelValues(target, {&same, nullptr, &darker});
  EXPECT_TRUE(v.present[0]);
  EXPECT_FALSE(v.present[1]);
  EXPECT_TRUE(v.present[2]);
  for (int r = 0; r < 3; ++r) EXPECT_DOUBLE_EQ(v.delta_e[0][r], 0.0) << "a step equal to the target sits on the origin";
  EXPECT_DOUBLE_EQ(v.delta_e[1][0], 0.0);
  const double dl = v.delta[2][1][0];
  ASSERT_LT(dl, -5);
  EXPECT_EQ(v.scale, engine::DifferenceScale(std::abs(dl))) << "the largest difference of any column";
  EXPECT_EQ(HistoryColourPanelValues(target, {nullptr, nullptr, nullptr}).scale, 2.0);
  core::SettingsBlock = kept;
}

TEST_F(TouchDatabaseTest, TheTargetGoesToTheDifferenceDisplayOnlyForTheTextureInstruments) {
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    core::SettingsBlock.IlluminantIndexSetting = -1;
    core::SettingsBlock.ObserverSetting = 1;
    core::MeasureConditions.GeometryCount = 3;
    core::CurrentWork = kJob;
    for (auto& g : Work().TargetSpectra) g.fill(0.4);
    for (int t = 0; t < 2; ++t) {
      core::HistoryTable[t].TrialKind = 1;
      for (auto& g : core::HistoryTable[t].TrialSpectra) g.fill(0.3);
    }
    platform::testkit::ModalAnswers answers;
    for (int model : {0, 12, 41}) {
      core::CurrentInstrumentModel = model;
      core::ScatterReference = {};
      bool opened = false;
      if (model != 0)
        answers.AnswerNext(gui::db::kDifferenceScatterDialogId, [&] {
          opened = true;
          return platform::ui::IDCANCEL;
        });
      database::DBHitTable.count = 7;
      core::PaletteMode = 0;
      EXPECT_EQ(ShowTargetInDatabaseDisplay(), model == 0 ? -1 : 2) << model;
      EXPECT_EQ(opened, model != 0) << model;
      if (model != 0) {
        EXPECT_EQ(database::DBHitTable.count, 2) << "the display's history count";
        EXPECT_EQ(core::PaletteMode, gui::db::kSourceHistory);
        EXPECT_NEAR(core::ScatterReference.colour[1][0], core::SpectrumToLab(Work().TargetSpectra[1], 99, 99)[0], 1e-9);
      }
    }
    window.EndDialog(0);
  });
}

TEST(TouchDatabaseScreen, ScrollTracksAndCoatItems) {
  // A thumb of 16 x 48 is 48 high on the 16-pixel bar; without a picture it has no size.
  const ResultTrack t = ResultTrack::ForThumb(16, 48);
  EXPECT_EQ(t.thumb_height, 48);
  EXPECT_EQ(t.Click(583, 95), 96);
  EXPECT_EQ(t.Click(583, 96), 96);
  EXPECT_EQ(t.Click(80, 0), 0);
  EXPECT_EQ(t.PositionForY(584), 96);
  EXPECT_EQ(ResultTrack::ForThumb(0, 0).thumb_height, 0);
  const HistoryTrack h = HistoryTrack::ForThumb(0, 0);
  EXPECT_EQ(h.left, 35);
  EXPECT_EQ(h.right, 291);
  EXPECT_EQ(HistoryTrack::ForThumb(48, 24).Click(20, 0), 0);
  EXPECT_EQ(HistoryTrack::ForThumb(48, 24).Click(290, 7), 7);

  EXPECT_EQ(CoatTypeItems(7, 0).count, 6);
  EXPECT_EQ(CoatTypeItems(0, 0).count, 7);
  struct Case {
    int line, item, current, coat, solid;
  } cases[] = {{0, 3, 0, 3, 1},  {0, 2, 109, 109, 0}, {0, 4, 109, 109, -1}, {0, 0, 5, 0, -1},
               {7, 2, 0, 3, -1}, {7, 5, 0, 108, -1},  {0, 6, 0, 108, -1}};
  for (const Case& c : cases) {
    const CoatChoice choice = CoatOfItem(c.line, c.item, c.current);
    EXPECT_EQ(choice.coat_type, c.coat) << c.line << " " << c.item;
    EXPECT_EQ(choice.solid_kind, c.solid) << c.line << " " << c.item;
  }
  EXPECT_EQ(CoatItemOfWork(0, 109, 0), 4);
  EXPECT_EQ(CoatItemOfWork(0, 3, 1), 3);
  EXPECT_EQ(CoatItemOfWork(0, 3, 2), 0);
  EXPECT_EQ(CoatItemOfWork(7, 3, 2), 2);

  EXPECT_EQ(CheckCodeEntry("AB-12").message, EntryMessage::kNone);
  EXPECT_EQ(CheckCodeEntry("ab-12").message, EntryMessage::kNotCode);
  EXPECT_EQ(CheckCodeEntry("A\xC3\xA9").message, EntryMessage::kNonAscii);
  EXPECT_EQ(CheckNameEntry(std::string(63, 'a'), 63).message, EntryMessage::kTooLong);
  EXPECT_EQ(CheckNameEntry(std::string(62, 'a'), 63).message, EntryMessage::kNone);
  EXPECT_EQ(CheckNameEntry(" NAME", 63).message, EntryMessage::kLeadingSpace);
  EXPECT_EQ(CheckNameEntry(std::string(600, 'c'), 511).text.size(), 511u);
}

}  // namespace
}  // namespace app::touch

namespace app::touch {
namespace {

TEST_F(TouchDatabaseTest, AFreshWorkAsksItsOpenModeOnTheGreyPanelInTheLanguagesItKnows) {
  JobOpenMode(kJob) = 0;
  JobTargetSource(Work()) = 0;
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    HRWDialog05& page = ShowDatabaseScreen(window);
    ASSERT_EQ(page.MenuState(), 1);
    platform::testkit::Driver d(page);
    d.Paint();
    EXPECT_EQ(d.Pixel(310, 210), platform::gfx::RGB(72, 72, 72)) << "the panel";
    EXPECT_EQ(d.Pixel(770, 270), platform::gfx::RGB(42, 42, 42)) << "a button's face";
    EXPECT_TRUE(HoldsText(d, 420, 235, 700, 265));
    core::CurrentLanguage = 7;
    page.OnPaint();
    EXPECT_EQ(d.Pixel(310, 210), platform::gfx::RGB(72, 72, 72));
    EXPECT_FALSE(HoldsText(d, 402, 227, 772, 273)) << "no text in an unknown language";
    core::CurrentLanguage = 0;
    window.EndDialog(0);
  });
}

TEST_F(TouchDatabaseTest, ShowingKeepsThePersonOutOfTheSearchWhenTheEmptyItemWasChosen) {
  JobOpenMode(kJob) = 2;
  JobTargetSource(Work()) = 1;
  platform::text::CopyToField("AAA[BBB]", std::span<char>(core::WorkPersonText(kJob, 0), 32));
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    for (const int chosen : {0, 1}) {
      JobPersonSet(Work()) = static_cast<std::uint8_t>(chosen);
      HRWDialog05& page = ShowDatabaseScreen(window);
      auto combo = page.GetDlgItem<platform::ui::ComboBox>(screen5::kPerson);
      ASSERT_TRUE(combo);
      EXPECT_EQ(combo.GetCount(), 2) << "the person stays offered";
      EXPECT_EQ(combo.GetCurSel(), chosen);
      EXPECT_EQ(JobPersonSet(Work()), chosen);
      window.ShowScreen(2, 0);
    }
    window.EndDialog(0);
  });
}

// With no person from the work, showing chooses no item and leaves the work's choice alone.
TEST_F(TouchDatabaseTest, ShowingWithoutAPersonChoosesNoItem) {
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    for (const int source : {0, 2}) {
      JobOpenMode(kJob) = 0;
      JobTargetSource(Work()) = static_cast<std::uint8_t>(source);
      JobPersonSet(Work()) = 1;
      HRWDialog05& page = ShowDatabaseScreen(window);
      auto combo = page.GetDlgItem<platform::ui::ComboBox>(screen5::kPerson);
      ASSERT_TRUE(combo);
      EXPECT_EQ(combo.GetCount(), 1) << source;
      EXPECT_EQ(combo.GetCurSel(), -1) << source;
      EXPECT_EQ(JobPersonSet(Work()), 1) << source;
      window.ShowScreen(2, 0);
    }
    window.EndDialog(0);
  });
}

// The rows of a work taken from a search answer also when a search since (screen 2's, for
// another work) emptied the hit table; a row past the list stays dead.
TEST_F(TouchDatabaseTest, TheShownRowsAnswerWhateverTheHitTableHolds) {
  RecordsShownWithoutHits();
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    HRWDialog05& page = ShowDatabaseScreen(window);
    ASSERT_EQ(page.HitCount(), 3);
    page.OnLButtonUp(0, {735, 213});  // row 1
    EXPECT_EQ(core::CurrentOutput, 1);
    EXPECT_EQ(core::HistoryTable[0].StepValue, 1);
    page.OnLButtonUp(0, {735, 459});  // row 3: no candidate there
    EXPECT_EQ(core::CurrentOutput, 1);
    EXPECT_EQ(core::HistoryTable[0].StepValue, 1);
    window.EndDialog(0);
  });
}

// The record's pictures are the current step's, else the chosen candidate's; with neither the
// record shows none, not the first candidate's.
TEST_F(TouchDatabaseTest, TheRecordsPicturesFollowTheStepThenTheChosenCandidate) {
  JobOpenMode(kJob) = 2;
  JobTargetSource(Work()) = 2;
  const auto put = [](int source, int index, int width) {
    const std::filesystem::path file =
        platform::fs::HostPath(core::BuildSampleImagePath(core::kImageSourceWork, source, kJob, index, 0, 0));
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(platform::gfx::Image::Create(width, 3).Save(file));
  };
  put(1, 0, 4);  // candidate 0
  put(2, 2, 6);  // trial step 2
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    HRWDialog05& page = ShowDatabaseScreen(window);
    core::CurrentInstrumentModel = instruments::kBykMacIModel;
    const core::ScopedMeasureType plain(1);  // the plain picture only
    struct Case {
      int step, candidate, loaded, width;
    } cases[] = {{2, 0, 1, 6}, {-1, 0, 1, 4}, {-1, -1, 0, 0}};
    for (const Case& c : cases) {
      core::CurrentHistoryStep = c.step;
      core::CurrentOutput = c.candidate;
      page.LoadSampleImages(1);
      EXPECT_EQ(page.Pictures(1).loaded[0], c.loaded) << c.step << "," << c.candidate;
      EXPECT_EQ(page.Pictures(1).images[0].IsNull() ? 0 : page.Pictures(1).images[0].Width(), c.width)
          << c.step << "," << c.candidate;
    }
    core::CurrentInstrumentModel = instruments::kUnrecordedModel;
    window.EndDialog(0);
  });
}

// DISPLAY lists the hit table: an empty one is searched first even while rows are shown, and a
// filled one opens at once, leaving the work's candidates as they are.
TEST_F(TouchDatabaseTest, DisplayListsTheHitTableAndSearchesOnlyWhenItIsEmpty) {
  Entry(0, "RED", "AB-1", 0.30);
  Index();
  {
    RecordsShownWithoutHits();
    COrbanthDlgZQ window;
    platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
      HRWDialog05& page = ShowDatabaseScreen(window);
      ASSERT_EQ(page.HitCount(), 3);
      page.SetDlgItemText(screen5::kUniqueCode, "ZZ-9");  // no entry has it
      page.OnLButtonUp(0, {250, 520});                    // DISPLAY; an unscripted list would fail
      EXPECT_EQ(Shown().back(), "No Data.");
      window.EndDialog(0);
    });
  }
  {
    // A colour-matching job without rows, while the hit table holds a hit.
    JobOpenMode(kJob) = 1;
    JobTargetSource(Work()) = 1;
    database::ClearHitTable();
    database::DBHitTable.entry[0] = 0;
    database::DBHitTable.step[0] = 0;
    database::DBHitTable.set_code[0] = database::kPrivateSet;
    database::DBHitTable.count = 1;
    core::OutputTable[0].PredictedSpectra[0][0] = 0.7;
    COrbanthDlgZQ window;
    platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
      HRWDialog05& page = ShowDatabaseScreen(window);
      ASSERT_EQ(page.HitCount(), 0);
      page.SetDlgItemText(screen5::kUniqueCode, "AB-1");
      const std::size_t shown = Shown().size();
      bool listed = false;
      platform::testkit::OnNextModal([&](platform::testkit::Driver& list) {
        listed = true;
        list.dialog().EndDialog(platform::ui::IDCANCEL);
      });
      page.OnLButtonUp(0, {250, 520});
      EXPECT_TRUE(listed);
      EXPECT_EQ(Shown().size(), shown);
      EXPECT_EQ(core::OutputTable[0].PredictedSpectra[0][0], 0.7) << "no search replaced the candidates";
      EXPECT_EQ(database::DBHitTable.count, 1);
      window.EndDialog(0);
    });
  }
}

// The page as it is made, before its first showing: a comment that wraps and grows downwards,
// a car maker that can be typed, the work's coat already chosen.
TEST_F(TouchDatabaseTest, ThePageIsMadeWithItsFieldsKindsAndTheWorksCoat) {
  core::WorkTable[0].CoatType = 109;  // the work screen one makes current as it is made
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    HRWDialog05& page = window.Screen5();
    ASSERT_FALSE(page.IsWindowVisible());
    const std::uint32_t comment = page.GetDlgItem(screen5::kComment).GetStyle();
    EXPECT_EQ(comment & (platform::ui::ES_MULTILINE | platform::ui::ES_WANTRETURN | platform::ui::ES_AUTOVSCROLL |
                         platform::ui::ES_AUTOHSCROLL),
              platform::ui::ES_MULTILINE | platform::ui::ES_WANTRETURN | platform::ui::ES_AUTOVSCROLL);
    EXPECT_EQ(page.GetDlgItem(screen5::kCarMaker).GetStyle() & 0x3u, platform::ui::CBS_DROPDOWN);
    const int item = CoatItemOfWork(core::PaintType, 109, 0);
    ASSERT_GT(item, 0);
    EXPECT_EQ(page.GetDlgItem<platform::ui::ComboBox>(screen5::kCoatType).GetCurSel(), item);
    window.EndDialog(0);
  });
}

// The installed thumb picture sets the result list's track: a press above the thumb's travel
// is an arrow, one inside it jumps.
TEST_F(TouchDatabaseTest, TheInstalledThumbPictureSetsTheTrack) {
  const std::filesystem::path file = platform::fs::HostPath(TouchPicturePath("HRW_scrollV.bmp"));
  std::filesystem::create_directories(file.parent_path());
  ASSERT_TRUE(platform::gfx::Image::Create(16, 96).Save(file));
  JobOpenMode(kJob) = 2;
  JobTargetSource(Work()) = 2;
  const ResultTrack installed = ResultTrack::ForThumb(16, 96);
  ASSERT_NE(installed.Click(200, 0), ResultTrack::ForThumb(16, 48).Click(200, 0));
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    HRWDialog05& page = ShowDatabaseScreen(window);
    page.OnLButtonUp(0, {1208, 200});
    EXPECT_EQ(page.ListTop(), installed.Click(200, 0));
    page.OnLButtonUp(0, {1208, 150});  // above the travel of the tall thumb: one row up
    EXPECT_EQ(page.ListTop(), installed.Click(200, 0) - 1);
    window.EndDialog(0);
  });
  std::filesystem::remove(file);
}

// A press on the thumb drags the list only once it has moved off the press; a wobble of a
// pixel leaves the list where it was, and the release ends the drag.
TEST_F(TouchDatabaseTest, TheThumbDragsOnlyOnceThePressHasMovedOff) {
  JobOpenMode(kJob) = 2;
  JobTargetSource(Work()) = 2;
  const ResultTrack track = ResultTrack::ForThumb(16, 48);
  const int inside = track.ThumbTop(0) + 24;
  ASSERT_GT(track.PositionForY(inside + 1), 0);
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    HRWDialog05& page = ShowDatabaseScreen(window);
    page.OnLButtonDown(0, {1208, inside});
    page.OnMouseMove(0, {1209, inside + 1});
    EXPECT_EQ(page.ListTop(), 0);
    page.OnMouseMove(0, {1208, inside + 40});
    EXPECT_EQ(page.ListTop(), track.PositionForY(inside + 40));
    page.OnMouseMove(0, {1208, inside + 1});
    EXPECT_EQ(page.ListTop(), track.PositionForY(inside + 1)) << "dragging, the list follows every move";
    page.OnLButtonUp(0, {1300, inside + 1});
    page.OnMouseMove(0, {1208, inside + 80});
    EXPECT_EQ(page.ListTop(), track.PositionForY(inside + 1));
    window.EndDialog(0);
  });
}

// A database job with every candidate filled lists 100 rows; a press held below the thumb
// steps the list every 200 ms up to its last top and the release ends it. The detail panel's
// view switch answers only the effect instruments, on its borders too, and the double click
// toggles the appearance only inside its area, borders included.
TEST_F(TouchDatabaseTest, AHeldArrowStepsToTheLastTopAndTheAreasTakeTheirBorders) {
  JobOpenMode(kJob) = 2;
  JobTargetSource(Work()) = 2;
  for (int k = 0; k < core::kOutputCount; ++k) core::OutputTable[k].PredictedSpectra[0][0] = 0.3;
  const int render_mode = core::AppearanceRenderMode;
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    HRWDialog05& page = ShowDatabaseScreen(window);
    EXPECT_EQ(page.HitCount(), core::kOutputCount);
    platform::testkit::Driver face(page);
    page.OnLButtonDown(0, {1208, 584});  // below the thumb's travel
    ASSERT_TRUE(face.TimerRunning(1));
    EXPECT_EQ(face.TimerInterval(1), 200u);
    for (int tick = 0; tick < 120; ++tick) face.FireTimer(1);
    EXPECT_EQ(page.ListTop(), screen5::kPositions - 1);
    page.OnLButtonUp(0, {1300, 700});  // off every button
    EXPECT_FALSE(face.TimerRunning(1));
    EXPECT_EQ(page.ListTop(), screen5::kPositions - 1);

    page.OnLButtonUp(0, {374, 234});
    EXPECT_EQ(page.DetailMode(), 0) << "an instrument without pictures keeps the appearance";
    core::CurrentInstrumentModel = 41;
    page.OnLButtonUp(0, {673, 602});
    EXPECT_EQ(page.DetailMode(), 1);
    page.OnLButtonUp(0, {374, 234});
    EXPECT_EQ(page.DetailMode(), 0);
    page.OnLButtonUp(0, {373, 234});
    EXPECT_EQ(page.DetailMode(), 0);
    core::CurrentInstrumentModel = 0;

    page.OnLButtonDblClk(0, {373, 72});
    EXPECT_EQ(core::AppearanceRenderMode, render_mode);
    page.OnLButtonDblClk(0, {374, 72});
    EXPECT_EQ(core::AppearanceRenderMode, core::FlipRenderMode(render_mode));
    page.OnLButtonDblClk(0, {633, 229});
    EXPECT_EQ(core::AppearanceRenderMode, render_mode);
    page.OnLButtonDblClk(0, {634, 229});
    EXPECT_EQ(core::AppearanceRenderMode, render_mode);
    window.EndDialog(0);
  });
  core::AppearanceRenderMode = render_mode;
}

TEST_F(TouchDatabaseTest, TheHistoryHeaderStandsAtItsRowsAndShowsValuesOnlyWithAChosenRecord) {
  platform::text::CopyToField("AB-1", JobColorCode(Work()));
  database::OutputCoatType(core::OutputTable[0]) = 108;
  HRWHistory history;
  platform::testkit::RunModal(history, [&](platform::testkit::Driver& d) {
    // What a box shows, to compare a paint with one that draws no header texts.
    auto box = [&](int left, int top, int right, int bottom) {
      std::vector<platform::gfx::Color> pixels;
      history.OnPaint();
      for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) pixels.push_back(d.Pixel(x, y));
      return pixels;
    };
    struct Box {
      int left, top, right, bottom;
    };
    const Box title{180, 125, 260, 147}, labels{40, 160, 130, 272}, values{135, 160, 300, 272};
    core::CurrentLanguage = 7;
    core::CurrentOutput = -1;
    const auto bare_title = box(title.left, title.top, title.right, title.bottom);
    const auto bare_labels = box(labels.left, labels.top, labels.right, labels.bottom);
    const auto bare_values = box(values.left, values.top, values.right, values.bottom);
    EXPECT_FALSE(HoldsText(d, 127, 707, 260, 740)) << "no RETURN caption in an unknown language";
    EXPECT_FALSE(HoldsText(d, 448, 126, 540, 141)) << "no BASE PAINT heading in an unknown language";
    EXPECT_FALSE(HoldsText(d, 640, 98, 740, 115)) << "no column caption in an unknown language";
    core::CurrentLanguage = 12;
    EXPECT_NE(box(title.left, title.top, title.right, title.bottom), bare_title);
    EXPECT_TRUE(HoldsText(d, 127, 707, 260, 740)) << "the RETURN caption";
    EXPECT_TRUE(HoldsText(d, 448, 126, 540, 141)) << "the BASE PAINT heading";
    EXPECT_TRUE(HoldsText(d, 640, 98, 740, 115)) << "the CAND caption";
    EXPECT_NE(box(labels.left, labels.top, labels.right, labels.bottom), bare_labels);
    EXPECT_EQ(box(values.left, values.top, values.right, values.bottom), bare_values) << "no record, no values";
    core::CurrentOutput = 0;
    EXPECT_NE(box(values.left, values.top, values.right, values.bottom), bare_values);
    core::CurrentLanguage = 0;
    history.OnLButtonUp(0, {40, 700});
  });
}

TEST(TouchDatabaseScreen, ButtonModesAndResultRowTexts) {
  using namespace screen5;
  struct Case {
    int source, mode;
    bool search, remeasure;
  } cases[] = {{0, 0, false, false}, {1, 0, true, true},   {2, 0, false, false},
               {1, 1, false, true},  {0, 2, false, false}, {1, 2, false, false}};
  for (const Case& c : cases) {
    const int state = ScreenButtonState(c.source, c.mode);
    EXPECT_EQ(ButtonIgnored(kSearch, state), c.search) << c.source << c.mode;
    EXPECT_EQ(ButtonIgnored(kDisplay, state), c.search) << c.source << c.mode;
    EXPECT_EQ(ButtonIgnored(kRemeasure, state), c.remeasure) << c.source << c.mode;
    EXPECT_FALSE(ButtonIgnored(kRegist, state));
    EXPECT_FALSE(ButtonIgnored(kPrinting, state));
  }
  EXPECT_EQ(ResultCoatText(109, 0), ": 3-COAT");
  EXPECT_EQ(ResultCoatText(108, 12), ": DOUBLE");
  EXPECT_EQ(ResultCoatText(1, 12), ": 2 LOP AO");
  EXPECT_EQ(ResultCoatText(-1, 0), "");
  EXPECT_EQ(ResultPersonText("AB", "CD"), "AB[CD]");
  EXPECT_EQ(ResultPersonText("", "CD"), "[CD]");
  EXPECT_EQ(ResultPersonText("AB", ""), "AB");
}

TEST_F(TouchDatabaseTest, RecordLinesFollowTheCoatLayout) {
  core::GroupedFormula g;
  core::SlotFormula slots;
  std::int16_t extra_ids[10];
  float extra_amounts[10] = {};
  auto clear = [&] {
    std::fill(std::begin(g.Ids), std::end(g.Ids), -1);
    std::fill(std::begin(g.Amounts), std::end(g.Amounts), 0.0);
    std::fill(std::begin(slots.Ids), std::end(slots.Ids), static_cast<std::int16_t>(-1));
    std::fill(std::begin(slots.Layers), std::end(slots.Layers), std::uint8_t{0});
    std::fill(std::begin(extra_ids), std::end(extra_ids), static_cast<std::int16_t>(-1));
  };
  // Kinds of the shown positions: H header, I item, T total.
  auto kinds = [](const RecordLines& r) {
    std::string k;
    for (const RecordLines::Shown& s : r.shown) k += "HIT"[s.kind];
    return k;
  };
  clear();
  for (int i = 0; i < 3; ++i) g.Ids[i] = i + 1, g.Amounts[i] = 10.0;
  extra_ids[0] = 2, extra_amounts[0] = 0.5f;
  RecordLines two = BuildRecordLines(0, g, slots, extra_ids, extra_amounts, 12);
  EXPECT_EQ(kinds(two), "IIIIT");
  EXPECT_EQ(two.shown[0].text, " 1:C0-1                         100.0g");
  EXPECT_EQ(two.table[3].cls, 4);
  EXPECT_DOUBLE_EQ(two.table[3].grams, 5.0);
  EXPECT_EQ(two.table[4].id, -1);
  EXPECT_EQ(two.shown[4].text, "                       TOAN BO: 305.0g");

  // Three-coat: base places 0-3 and flop 0, top places 4-5, metallic and flop 1-2; the numbers restart.
  clear();
  g.Ids[0] = 1, g.Amounts[0] = 10.0;
  g.Ids[4] = 2, g.Amounts[4] = 5.0;
  g.Ids[core::kMetallicSlot0] = 1, g.Amounts[core::kMetallicSlot0] = 2.0;
  RecordLines three = BuildRecordLines(4, g, slots, extra_ids, extra_amounts, 12);
  EXPECT_EQ(kinds(three), "HITHIIT");
  EXPECT_EQ(three.shown[0].text, "BASE");
  EXPECT_EQ(three.shown[3].position, 3);
  EXPECT_EQ(three.shown[4].text.substr(0, 3), " 1:");
  EXPECT_EQ(three.table[4].layer, 1);
  EXPECT_EQ(three.shown[6].text, "                        TOTAL :  70.0g");
  // Solid lists neither the metallic nor the second flop place.
  g.Ids[core::kFlopSlot0 + 1] = 3, g.Amounts[core::kFlopSlot0 + 1] = 1.0;
  EXPECT_EQ(kinds(BuildRecordLines(3, g, slots, extra_ids, extra_amounts, 0)), "IIT");
  // Candy: flop places 0 and 1 in the base, 2 in the top.
  clear();
  for (int f = 0; f < 3; ++f) g.Ids[core::kFlopSlot0 + f] = f + 1, g.Amounts[core::kFlopSlot0 + f] = 1.0;
  EXPECT_EQ(kinds(BuildRecordLines(6, g, slots, extra_ids, extra_amounts, 0)), "HIITHIT");
  // Multi-layer: slots by class within a layer; no top coat while layer 1 is unused.
  clear();
  slots.Ids[0] = 1, slots.Classes[0] = 1, slots.Amounts[0] = 3.0;
  slots.Ids[1] = 2, slots.Classes[1] = 0, slots.Amounts[1] = 4.0;
  RecordLines multi = BuildRecordLines(108, g, slots, extra_ids, extra_amounts, 0);
  EXPECT_EQ(kinds(multi), "HIIT");
  EXPECT_EQ(multi.table[1].id, 2) << "absorption before metallic";
  slots.Layers[0] = slots.Layers[1] = 1;
  EXPECT_EQ(kinds(BuildRecordLines(108, g, slots, extra_ids, extra_amounts, 0)), "HTHIIT");
  // A type the panel has no layout for lists nothing, not its additives alone.
  extra_ids[0] = 2, extra_ids[5] = 3;
  for (int coat : {200, 202, -1}) {
    const RecordLines none = BuildRecordLines(coat, g, slots, extra_ids, extra_amounts, 0);
    EXPECT_TRUE(none.shown.empty()) << coat;
    for (const auto& line : none.table) EXPECT_EQ(line.id, -1) << coat;
  }
  extra_ids[0] = extra_ids[5] = -1;

  // The panel shows the work's current step rather than the chosen candidate.
  clear();
  core::HistoryRecord& step = core::HistoryTable[2];
  step.Formula = g;
  step.Formula.Ids[0] = 4, step.Formula.Amounts[0] = 7.0;
  std::fill(std::begin(step.ExtraIds), std::end(step.ExtraIds), static_cast<std::int16_t>(-1));
  core::OutputTable[0].Formula = g;
  core::OutputTable[0].Formula.Ids[0] = 1, core::OutputTable[0].Formula.Amounts[0] = 9.0;
  Work().CoatType = 0;
  COrbanthDlgZQ window;
  platform::testkit::RunModal(window, [&](platform::testkit::Driver&) {
    HRWDialog05& page = window.Screen5();
    core::CurrentHistoryStep = 2;
    core::CurrentOutput = 0;
    page.PaintRecordDetail();
    EXPECT_EQ(page.ShownLines().table[0].id, 4);
    EXPECT_DOUBLE_EQ(page.ShownLines().table[0].grams, 70.0);
    core::CurrentHistoryStep = -1;
    page.PaintRecordDetail();
    EXPECT_EQ(page.ShownLines().table[0].id, 1);
    window.EndDialog(0);
  });
}

// Cost in grams per 1,000 g for the listed layouts (the slot form from 100 on), at the stored
// amounts for any other type; slot class 4 is unpriced, the additives take flop prices.
TEST(RecordCost, PricesByTheCoatsFormAndConvertsOnlyTheListedLayouts) {
  float kept[std::size(core::ColorantCost)][std::size(core::ColorantCost[0])];
  std::memcpy(kept, core::ColorantCost, sizeof kept);
  std::memset(core::ColorantCost, 0, sizeof core::ColorantCost);
  core::ColorantCost[0][1] = 2.0f, core::ColorantCost[1][2] = 3.0f, core::ColorantCost[2][1] = 7.0f;
  core::ColorantCost[3][2] = 5.0f;
  core::GroupedFormula g;
  std::fill(std::begin(g.Ids), std::end(g.Ids), -1);
  g.Ids[0] = 1, g.Amounts[0] = 5.0;                                        // 5 x 2
  g.Ids[core::kMetallicSlot0] = 2, g.Amounts[core::kMetallicSlot0] = 2.0;  // 2 x 3
  core::SlotFormula slots;
  std::fill(std::begin(slots.Ids), std::end(slots.Ids), static_cast<std::int16_t>(-1));
  slots.Ids[0] = 1, slots.Classes[0] = 0, slots.Amounts[0] = 5.0;  // 5 x 2
  slots.Ids[1] = 1, slots.Classes[1] = 2, slots.Amounts[1] = 2.0;  // 2 x 7
  slots.Ids[2] = 1, slots.Classes[2] = 4, slots.Amounts[2] = 9.0;  // not priced
  std::int16_t extra_ids[10];
  std::fill(std::begin(extra_ids), std::end(extra_ids), static_cast<std::int16_t>(-1));
  float extra_amounts[10] = {};
  extra_ids[3] = 2, extra_amounts[3] = 1.0f;  // 1 x 5
  const struct {
    int coat_type;
    double cost;
  } cases[] = {{0, 0.21}, {6, 0.21}, {108, 0.29}, {109, 0.29}, {200, 0.029}, {-1, 0.021}};
  for (const auto& c : cases)
    EXPECT_NEAR(RecordCost(c.coat_type, g, slots, extra_ids, extra_amounts), c.cost, 1e-9) << c.coat_type;
  std::memcpy(core::ColorantCost, kept, sizeof kept);
}

// The detail panel's picture labels: its value font, light grey, opaque on black.
TEST(RecordDetailLabels, StandOnBlackInTheValueColumnsGrey) {
  platform::gfx::Image page = platform::gfx::Image::Create(1280, 648);
  platform::gfx::Image red = platform::gfx::Image::Create(300, 300);
  {
    platform::gfx::Canvas p(red);
    p.FillSolidRect(platform::gfx::Rect{0, 0, 300, 300}, platform::gfx::RGB(255, 0, 0));
  }
  QuadrantPictures q;
  q.target[0] = q.target[1] = &red;
  {
    platform::gfx::Canvas dc(page);
    PaintPictureQuadrants(dc, QuadrantFrame{373, 72, 262, 160}, q, RecordDetailLabelStyle(0));
  }
  // "15 deg." at (378, 77) and "45 deg." at (378, 158).
  for (const int top : {77, 158}) {
    int red_pixels = 0, grey = 0, brighter = 0;
    for (int y = top; y < top + 12; ++y)
      for (int x = 378; x < 418; ++x) {
        const platform::gfx::Color c = page.GetPixel(x, y);
        red_pixels += c == platform::gfx::RGB(255, 0, 0) ? 1 : 0;
        grey += c == platform::gfx::RGB(220, 220, 220) ? 1 : 0;
        brighter += platform::gfx::GetGValue(c) > 220 ? 1 : 0;
      }
    EXPECT_EQ(red_pixels, 0) << top;
    EXPECT_GT(grey, 0) << top;
    EXPECT_EQ(brighter, 0) << top;
  }
}

// The chosen candidate 0 cleared, and its label made from the lines its panel shows.
class TouchRecordLabelTest : public TouchDatabaseTest {
 protected:
  void SetUp() override {
    TouchDatabaseTest::SetUp();
    ClearCandidate();
    core::CurrentHistoryStep = -1;
  }
  void TearDown() override {
    std::memset(core::ColorantAltName, 0, sizeof core::ColorantAltName);
    TouchDatabaseTest::TearDown();
  }
  static void ClearCandidate() {
    core::OutputRecord& o = core::OutputTable[0];
    std::fill(std::begin(o.Formula.Ids), std::end(o.Formula.Ids), -1);
    std::fill(std::begin(o.Formula.Amounts), std::end(o.Formula.Amounts), 0.0);
    std::fill(std::begin(o.Slots.Ids), std::end(o.Slots.Ids), static_cast<std::int16_t>(-1));
    std::fill(std::begin(o.Slots.Layers), std::end(o.Slots.Layers), std::uint8_t{0});
    std::fill(std::begin(o.Slots.Classes), std::end(o.Slots.Classes), std::uint8_t{0});
    std::fill(std::begin(o.ExtraIds), std::end(o.ExtraIds), static_cast<std::int16_t>(-1));
    std::fill(std::begin(o.ExtraAmounts), std::end(o.ExtraAmounts), 0.0f);
  }
  static core::OutputRecord& Candidate() { return core::OutputTable[0]; }
  static void Slot(int s, int id, int layer, int cls, double amount) {
    core::SlotFormula& f = Candidate().Slots;
    f.Ids[s] = static_cast<std::int16_t>(id), f.Layers[s] = static_cast<std::uint8_t>(layer);
    f.Classes[s] = static_cast<std::uint8_t>(cls), f.Amounts[s] = amount;
  }
  static void Additive(int k, int id, float amount) {
    Candidate().ExtraIds[k] = static_cast<std::int16_t>(id), Candidate().ExtraAmounts[k] = amount;
  }
  RecordLabel Label() {
    const core::OutputRecord& o = Candidate();
    return BuildRecordLabel(kJob, 0,
                            BuildRecordLines(Work().CoatType, o.Formula, o.Slots, o.ExtraIds, o.ExtraAmounts, 0));
  }
};

TEST_F(TouchRecordLabelTest, RecordLabelsOrderTheLinesAndSplitTheCans) {
  core::WorkRecord& w = Work();
  core::OutputRecord& o = Candidate();
  const double amounts[3] = {10, 30, 20};
  for (int i = 0; i < 3; ++i) o.Formula.Ids[i] = i + 1, o.Formula.Amounts[i] = amounts[i];
  Additive(0, 4, 5.0f);
  platform::text::CopyToField("SECRET", std::span<char>(core::WorkPersonText(kJob, 0), 32));
  JobPersonSet(w) = 0;

  w.CoatType = 3;
  RecordLabel one = Label();
  ASSERT_EQ(one.pages.size(), 1u);
  EXPECT_EQ(one.texts.person, "") << "a person not chosen is not printed";
  const gui::reports::PrintLines& lines = one.pages[0].lines;
  ASSERT_EQ(lines.count, 4);
  const float expected[4] = {461.538f, 307.692f, 153.846f, 76.923f};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(lines.lines[static_cast<std::size_t>(i)].amount, expected[i], 1e-3) << i;
  EXPECT_EQ(lines.lines[4].code, "END");

  w.CoatType = 4;  // three-coat: two pages, the empty top one starting with END
  RecordLabel two = Label();
  ASSERT_EQ(two.pages.size(), 2u);
  EXPECT_EQ(two.pages[0].lines.count, 4);
  EXPECT_EQ(two.pages[1].lines.count, 0);
  EXPECT_EQ(two.pages[1].lines.lines[0].code, "END");

  w.CoatType = 108;
  Slot(0, 1, 0, 0, 50);
  EXPECT_EQ(Label().pages.size(), 1u);
  Slot(1, 2, 1, 0, 50);
  EXPECT_EQ(Label().pages.size(), 2u);

  // A one-page label takes the panel's positions 0-19, and a multi-layer panel has its base
  // header on position 0: the 15 slots and the first four additives (amounts 1 to 4), not the
  // five largest of all ten.
  for (int s = 0; s < core::kSlotCount; ++s) Slot(s, s, 0, 0, 10.0);
  for (int k = 0; k < 10; ++k) Additive(k, k, k + 1.0f);
  const RecordLabel full = Label();
  ASSERT_EQ(full.pages.size(), 1u);
  const gui::reports::PrintLines& shown = full.pages[0].lines;
  ASSERT_EQ(shown.count, 19);
  EXPECT_EQ(shown.lines[19].code, "END");
  EXPECT_NEAR(shown.lines[15].amount / shown.lines[18].amount, 4.0, 1e-4) << "additives 4, 3, 2, 1";
  EXPECT_NEAR(shown.lines[0].amount, 100.0 / (1500.0 + 100.0) * 1000.0, 1e-3);
}

// What the panel does not list is not printed and does not count in the per-mille total: the
// top additives of a multi-layer record without a top coat, its slots of class 4 and places
// without an amount.
TEST_F(TouchRecordLabelTest, RecordLabelsPrintOnlyThePanelsLines) {
  struct Case {
    const char* what;
    int coat_type;
    std::function<void()> fill;
    std::vector<std::vector<float>> pages;  // each page's amounts, in parts per thousand
  };
  auto base_slot_and_additive = [] { Slot(0, 1, 0, 0, 50), Additive(0, 2, 5); };
  const Case cases[] = {
      {"a top additive without a top coat",
       108,
       [&] { base_slot_and_additive(), Additive(5, 3, 45); },
       {{909.09f, 90.91f}}},
      {"a slot of class 4", 108, [&] { base_slot_and_additive(), Slot(1, 3, 0, 4, 30); }, {{909.09f, 90.91f}}},
      {"a top slot of class 4",
       108,
       [&] { base_slot_and_additive(), Slot(1, 3, 1, 0, 20), Slot(2, 4, 1, 4, 30), Additive(5, 1, 10); },
       {{909.09f, 90.91f}, {666.67f, 333.33f}}},
      {"an absorption place without an amount",
       3,
       [] {
         core::GroupedFormula& g = Candidate().Formula;
         g.Ids[0] = 1, g.Amounts[0] = 0.0;
         g.Ids[1] = 2, g.Amounts[1] = 40.0;
         Additive(0, 3, 10);
       },
       {{800.0f, 200.0f}}},
  };
  for (const Case& c : cases) {
    ClearCandidate();
    SCOPED_TRACE(c.what);
    Work().CoatType = c.coat_type;
    c.fill();
    // Each page's used amounts to two decimals, and the end mark after them.
    std::vector<std::vector<float>> pages;
    for (const gui::reports::PrintLayerPage& page : Label().pages) {
      std::vector<float>& amounts = pages.emplace_back();
      for (int i = 0; i < page.lines.count; ++i)
        amounts.push_back(std::round(page.lines.lines[static_cast<std::size_t>(i)].amount * 100.0f) / 100.0f);
      EXPECT_EQ(page.lines.lines[static_cast<std::size_t>(page.lines.count)].code, "END");
    }
    EXPECT_EQ(pages, c.pages);
  }
}

// A place without an amount takes no position of the panel, so it pushes no additive off a
// one-page label; the texts come from the colorant's own category, additives from flop control.
TEST_F(TouchRecordLabelTest, RecordLabelsTakeTheTwentyShownPositionsAndTheirNames) {
  Work().CoatType = 0;
  core::GroupedFormula& g = Candidate().Formula;
  g.Ids[0] = 1, g.Amounts[0] = 0.0;
  for (int i = 1; i < core::kGroupedSlots; ++i) g.Ids[i] = 1, g.Amounts[i] = 10.0;  // 14 colorants
  for (int k = 0; k < 7; ++k) Additive(k, 2, k + 1.0f);                             // the panel's positions 14 to 20
  platform::text::CopyToField("R-01 RED", core::ColorantName[0][1]);
  platform::text::CopyToField("R-01 ROUGE", core::ColorantAltName[0][1]);
  platform::text::CopyToField("AD-2 THIN", core::ColorantName[3][2]);
  const RecordLabel label = Label();
  ASSERT_EQ(label.pages.size(), 1u);
  const gui::reports::PrintLines& lines = label.pages[0].lines;
  ASSERT_EQ(lines.count, 20);
  EXPECT_NEAR(lines.lines[14].amount / lines.lines[19].amount, 6.0, 1e-4) << "additives 6 to 1, not 7";
  EXPECT_NEAR(lines.lines[0].amount, 100.0 / (1400.0 + 210.0) * 1000.0, 1e-3);
  EXPECT_EQ(lines.lines[0].code, "R-01 ");
  EXPECT_EQ(lines.lines[0].name, "RED");
  EXPECT_EQ(lines.lines[0].description, "ROUGE");
  EXPECT_EQ(lines.lines[19].code, "AD-2 ");
  EXPECT_EQ(lines.lines[19].name, "THIN");
}

}  // namespace
}  // namespace app::touch
