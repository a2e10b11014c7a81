// The weighing edition's options: the picture's areas, the lists by language, whole-number costs
// and quantities, the commit with its folder in force at once, the root-folder scan, and the
// dialog on the draft.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/option_draft.h"
#include "core/data/tables/colorant_tables.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/conditions/option_wpx_dialog.h"
#include "gui/conditions/option_wpx_rules.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"
#include "platform/ui/controls.h"

namespace gui::conditions {
namespace {

namespace testkit = platform::testkit;
namespace ui = platform::ui;

// Two data folders, each with its own settings file, let the tests see which copy a commit writes.
// LoadWpxOptionDraft fills core::OptionDraft from the live values, the test or the CZQOptionWpx
// dialog edits it, and CommitWpxOptionDraft puts it in force and saves it under the folder chosen
// by paint system. Since AccessSettingsFile works on the folder in DataFolder, a test switches
// that global to read the other copy. The list and picture tests need no fixture, as they check
// plain lookups from codes and points.
constexpr const char* kHome = "C:\\Corvane\\WpxA";
constexpr const char* kOther = "C:\\Corvane\\WpxB";

class WpxOptionTest : public gui::testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    core::DataFolder = kHome;
    core::PrimaryDataFolder = kHome;
    core::BuildDataPaths();
    // Both folders need a settings file of full size; zero bytes make it plain later which copy
    // was written.
    for (const char* folder : {kHome, kOther}) {
      std::filesystem::create_directories(platform::fs::HostPath(std::string(folder) + "\\WorkData"));
      ASSERT_TRUE(platform::fs::WriteFileAtomically(std::string(folder) + "\\WorkData\\OCdata.dat",
                                                    std::string(core::kSettingsBlockSize, '\0')));
    }
    core::SettingsRecord& b = core::SettingsBlock;
    std::strcpy(b.DataFolderSetting, kHome);
    // The fraction is there to be dropped: the draft takes 250, and a commit writes back 250.0.
    b.DefaultQuantity = 250.7f;
    b.SecondDefaultQuantity = 12.0f;
    b.InstrumentPortSetting = 2;
    b.ScalePortSetting = 30;
    core::CurrentInstrumentModel = 33;
    core::CurrentScaleModel = 0;
    core::CurrentLanguage = 0;
    core::CurrentCorrectionMix = 1;
    core::CurrentWeightDecimals = 0;
    core::CurrentPaintSystem = 0;
    // DataFolder is still kHome, so the seeded values go into that copy and the one in kOther
    // stays zero.
    ASSERT_EQ(core::AccessSettingsFile(core::kSettingsWriteData), 0);
    // Clears every name first, so the cost list is made from the three entries set below.
    std::memset(core::ColorantName, 0, sizeof core::ColorantName);
    // The first three characters are a prefix that the cost list leaves out: this entry is listed
    // as "Red Oxide".
    std::strcpy(core::ColorantName[0][2], "AB-Red Oxide");
    std::strcpy(core::ColorantName[1][0], "M1-");  // three characters: an empty entry
    std::strcpy(core::ColorantName[3][5], "FC-Flop");
    // Paint system 0 stands for kHome and 1 for kOther, so changing the draft's paint system
    // changes the folder.
    folders_.Set(wpx::kEdition, 0, kHome);
    folders_.Set(wpx::kEdition, 1, kOther);
  }
  static std::string DataCopy(const char* folder) { return std::string(folder) + "\\WorkData\\OCdata.dat"; }
  PaintFolders folders_;
  testkit::Prompts prompts_;
};

TEST(WpxOptionPicture, AreasIncludeTheirBoundsAndAreTestedInOrder) {
  struct Case {
    int x, y, action;
  } const cases[] = {
      {429, 654, wpx::kOk},     {549, 711, wpx::kOk},         {550, 700, wpx::kNoAction}, {561, 654, wpx::kReturn},
      {681, 711, wpx::kReturn}, {100, 700, wpx::kInitialize}, {43, 653, wpx::kNoAction},  {682, 711, wpx::kNoAction},
  };
  // The bounds belong to the area: x 549 still hits OK and 550 misses, while Return runs from 561
  // to 681 and misses at 682.
  for (const Case& c : cases) EXPECT_EQ(HitArea(wpx::kOptionBitmapHotspots, {c.x, c.y}), c.action) << c.x << "," << c.y;
}

TEST(WpxOptionLists, CaptionsFollowTheLanguageAndCodesTheirEntries) {
  EXPECT_EQ(wpx::LanguageCaptions(5), (std::vector<std::string>{"日本語 JAPANESE", "英語 ENGLISH"}));
  EXPECT_EQ(wpx::LanguageCaptions(0), (std::vector<std::string>{"JAPANESE", "ENGLISH"}));
  EXPECT_EQ(wpx::ScaleCaptions(7)[4], "SARTOURIUS");
  EXPECT_EQ(wpx::CorrectionCaptions(5)[1], "追加調合 APPEND");
  EXPECT_EQ(wpx::OptionPicturePath(5), "C:\\Corvane\\TL_WPX\\WPX_OPTION.bmp");
  EXPECT_EQ(wpx::OptionPicturePath(0), "C:\\Corvane\\TL_WPX\\WPX_OPTION_ENG.bmp");
  struct Case {
    int code, entry;
  } const scales[] = {{100, 2}, {101, 3}, {104, 4}, {107, 1}, {199, 0}, {105, 0}, {0, 0}};
  // A code without an entry of its own, such as 105 or 0, falls back to entry 0, the same as 199
  // for no scale.
  for (const Case& c : scales) EXPECT_EQ(wpx::ScaleEntry(c.code), c.entry) << c.code;
  // Unlike the scales, an unknown sensor code has no fallback entry: 41 gives 2, but 42 gives -1,
  // no selection.
  EXPECT_EQ(wpx::SensorEntry(41), 2);
  EXPECT_EQ(wpx::SensorEntry(42), -1);
  // The language list has Japanese and English; any other language selects no entry but is
  // captioned in English.
  const Case languages[] = {{5, 0}, {0, 1}, {3, -1}, {12, -1}};
  for (const Case& c : languages) EXPECT_EQ(wpx::LanguageEntry(c.code), c.entry) << c.code;
  EXPECT_EQ(wpx::LanguageCaptions(12), wpx::LanguageCaptions(0));
  EXPECT_EQ(wpx::OptionPicturePath(12), wpx::OptionPicturePath(0));
}

TEST_F(WpxOptionTest, CostsAndQuantitiesAreWholeNumbers) {
  // A name of just the three-character prefix keeps its row but is shown empty, so the list has
  // three rows for the three names set.
  const std::vector<std::string> list = wpx::LoadWpxOptionDraft();
  EXPECT_EQ(list, (std::vector<std::string>{"Red Oxide", "", "Flop"}));
  // The map leads from a list row back to the name table: row 2 is ColorantName[3][5]. Rows past
  // the list hold -1.
  EXPECT_EQ(core::OptionDraft.costListMap[2][0], 3);
  EXPECT_EQ(core::OptionDraft.costListMap[2][1], 5);
  EXPECT_EQ(core::OptionDraft.costListMap[3][0], -1);
  EXPECT_EQ(core::OptionDraft.quantity1, 250);
  EXPECT_EQ(core::OptionDraft.scaleModel, 199) << "no scale";
  // Costs are rounded to the nearest whole number, 12.6 to 13, and padded on the left to nine
  // characters. Row 0 maps to ColorantCost[0][2].
  EXPECT_EQ(wpx::TakeWpxCost(0, "12.6"), "       13");
  EXPECT_EQ(core::ColorantCost[0][2], 13.0f);
  EXPECT_EQ(wpx::CostText(0), "       13");
  EXPECT_EQ(wpx::TakeWpxCost(3, "40"), "       40") << "a free entry stores nothing";
  EXPECT_EQ(wpx::CostText(3), "");
  // Quantities are cut, not rounded as costs are: 250.7 gives 250. Text without a number gives 0.
  EXPECT_EQ(wpx::TakeQuantity("250.7"), 250);
  EXPECT_EQ(wpx::TakeQuantity("kg"), 0);
}

TEST_F(WpxOptionTest, OkPutsTheChosenFolderInForceAndWritesItsCopy) {
  wpx::LoadWpxOptionDraft();
  core::OptionDraft.paintSystem = 1;
  core::OptionDraft.instrumentModel = 41;
  core::OptionDraft.correctionMethod = 0;
  wpx::CommitWpxOptionDraft(folders_);
  EXPECT_EQ(core::DataFolder, kOther);
  EXPECT_EQ(core::CurrentPaintSystem, 1);
  // The measure type follows from the instrument: 41 sets 3 here, and 19 sets 0 further down.
  EXPECT_EQ(core::MeasureConditions.MeasureType, 3);
  const std::vector<std::string> said = prompts_.Texts();
  // This message comes from reading the colorants again, which a commit does when the language
  // changes; its absence shows that the reload was skipped.
  EXPECT_EQ(std::count(said.begin(), said.end(), "Please Set Data file Path."), 0)
      << "the language stayed: no colorant reload";
  // The new folder's copy holds the options; the old one is as it was.
  ASSERT_EQ(core::AccessSettingsFile(core::kSettingsReadData), 0);
  const core::SettingsRecord& b = core::SettingsBlock;
  EXPECT_EQ(b.InstrumentModelSetting, 41);
  // The live scale model was 0, which the draft turned into 199, and that is the value saved.
  EXPECT_EQ(b.ScaleModelSetting, 199);
  EXPECT_EQ(b.CorrectionMixSetting, 0);
  EXPECT_EQ(b.MeasureTypeSetting, 3);
  EXPECT_EQ(b.DefaultQuantity, 250.0f);
  EXPECT_EQ(b.ScalePortSetting, 30);
  // Pointing DataFolder back makes the next read take the old folder's copy, where the instrument
  // is still 33 and not 41.
  core::DataFolder = kHome;
  ASSERT_EQ(core::AccessSettingsFile(core::kSettingsReadData), 0);
  EXPECT_EQ(core::SettingsBlock.InstrumentModelSetting, 33);

  // Only the language: the colorants are read again (here there are none to read).
  wpx::LoadWpxOptionDraft();
  core::OptionDraft.language = 5;
  core::OptionDraft.instrumentModel = 19;
  // Drops the messages of the first commit, so that the last one checked below belongs to this
  // commit.
  prompts_.Clear();
  wpx::CommitWpxOptionDraft(folders_);
  EXPECT_EQ(core::MeasureConditions.MeasureType, 0);
  EXPECT_EQ(core::SettingsBlock.MaterialNameSetting, 0);
  // Calling back() on an empty vector is undefined, so an empty list must end the test here.
  ASSERT_FALSE(prompts_.Texts().empty());
  EXPECT_EQ(prompts_.Texts().back(), "Please Set Data file Path.");
  // And back: the English colorant names.
  core::OptionDraft.language = 0;
  // The draft is not loaded again: the language goes from 5 back to 0, and the name setting
  // follows from 0 to 1.
  wpx::CommitWpxOptionDraft(folders_);
  EXPECT_EQ(core::SettingsBlock.MaterialNameSetting, 1);
}

TEST_F(WpxOptionTest, RootScanKeepsFoldersAndDataFilesAndMarksThePaintLinesItHolds) {
  for (const char* sub : {"PL1", "PL3", "Other", "data.csv"})
    std::filesystem::create_directories(platform::fs::HostPath(std::string("C:\\Root\\") + sub));
  // One file for each case: either extension, both together, and one that the scan leaves out.
  for (const char* file : {"a.csv", "b.mdat", "lot.mdat.csv", "x.txt"})
    ASSERT_TRUE(platform::fs::WriteFileAtomically(std::string("C:\\Root\\") + file, "x"));
  PaintFolders lines;
  lines.Set(2, 0, "C:\\Root\\PL1");
  lines.Set(2, 1, "C:\\Elsewhere");
  lines.Set(2, 2, "C:\\Root\\PL3");
  lines.Set(2, 3, "C:\\Root\\Other");  // a fourth line is not looked for
  // 9 is a marker that shows which slots the scan writes and which it leaves alone.
  std::fill(std::begin(core::OptionDraft.availablePaintLines), std::end(core::OptionDraft.availablePaintLines), 9);
  CZQOptionWpx dlg({}, lines);
  // The result counts the paint lines found under the root, PL1 and PL3, not the seven entries
  // kept.
  EXPECT_EQ(dlg.ScanRootFolder("C:\\Root"), 2);
  std::vector<std::pair<std::string, int>> kept;
  for (const wpx::RootScanEntry& e : dlg.root_scan().entries) kept.emplace_back(e.path, e.kind);
  // A folder is a folder whatever its name; a file with both extensions is taken as ".mdat".
  const std::vector<std::pair<std::string, int>> expected = {
      {"C:\\Root\\a.csv", 2}, {"C:\\Root\\b.mdat", 3}, {"C:\\Root\\data.csv", 1}, {"C:\\Root\\lot.mdat.csv", 3},
      {"C:\\Root\\Other", 1}, {"C:\\Root\\PL1", 1},    {"C:\\Root\\PL3", 1}};
  // Kind 1 is a folder, 2 a .csv file and 3 a .mdat file. Folders and files share one order that
  // ignores case, so "Other" stands between "lot.mdat.csv" and "PL1".
  EXPECT_EQ(kept, expected);
  EXPECT_EQ(dlg.root_scan().chosen, -1);
  const std::int32_t* marked = core::OptionDraft.availablePaintLines;
  // Found lines are packed to the front as slot number plus one: slots 0 and 2 give 1 and 3. The
  // rest of the first three is set to 0, and the fourth keeps its 9.
  EXPECT_EQ(std::vector<std::int32_t>(marked, marked + 4), (std::vector<std::int32_t>{1, 3, 0, 9}));
}

TEST_F(WpxOptionTest, TheDialogEditsTheDraftAndThePictureAreasCloseIt) {
  // The English face: a plain picture with the three areas marked.
  const std::filesystem::path face = platform::fs::HostPath(wpx::OptionPicturePath(0));
  std::filesystem::create_directories(face.parent_path());
  platform::gfx::Image picture = platform::gfx::Image::Create(823, 740);
  picture.Fill(platform::gfx::RGB(30, 60, 90));
  // The areas include their right and bottom bounds but FillRect stops before them, hence the
  // added 1.
  for (const ClickArea& a : wpx::kOptionBitmapHotspots)
    picture.FillRect(a.rect.left, a.rect.top, a.rect.right + 1, a.rect.bottom + 1, platform::gfx::RGB(200, 200, 60));
  // The picture has to be on disk before the dialog runs, since the dialog looks different without
  // it.
  ASSERT_TRUE(picture.Save(face));
  CZQOptionWpx dlg({}, folders_);
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // Model 33 from the fixture is entry 1 of the sensor list.
    EXPECT_EQ(d.Get<ui::ComboBox>(option_wpx::kSensor).GetCurSel(), 1);
    EXPECT_EQ(d.Get<ui::ComboBox>(option_wpx::kLanguage).GetCurSel(), 1);
    EXPECT_EQ(d.Get<ui::ComboBox>(option_wpx::kScale).GetCurSel(), 0);
    EXPECT_EQ(d.Get<ui::ComboBox>(option_wpx::kScalePort).GetCount(), 35);
    EXPECT_EQ(d.dialog().GetDlgItemText(option_wpx::kQuantity1), "250");
    // With the picture shown, its areas take the place of the template's buttons, which are
    // hidden.
    EXPECT_FALSE(d.Visible(ui::IDOK));
    EXPECT_EQ(d.Pixel(option_wpx::kPicture, 5, 5), platform::gfx::RGB(30, 60, 90));
    // A choice reaches the draft at once, and codes differ from positions: entry 0 pends language
    // 5 and entry 1 pends 0.
    d.Choose(option_wpx::kLanguage, 0);
    EXPECT_EQ(core::OptionDraft.language, 5);
    d.Choose(option_wpx::kLanguage, 1);
    EXPECT_EQ(core::OptionDraft.language, 0);
    // Entry 3 stands for scale code 101, which is in force after OK.
    d.Choose(option_wpx::kScale, 3);
    d.Choose(option_wpx::kCorrection, 0);
    d.Type(option_wpx::kQuantity2, "40.9");
    // Leaving the quantity edit makes it take its text, so 40.9 becomes 40 on screen and in the
    // draft.
    d.Focus(option_wpx::kCost);
    EXPECT_EQ(d.dialog().GetDlgItemText(option_wpx::kQuantity2), "40");
    EXPECT_TRUE(d.Screenshot("option_wpx_347.png"));
    // x 550 is one past the OK area's right bound, so the click must do nothing and leave the
    // dialog running.
    d.LeftClickAt({550, 700});  // between the areas
    EXPECT_TRUE(d.dialog().IsModalRunning());
    // The top left corner of the OK area, which still counts as inside.
    d.LeftClickAt({429, 654});
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(core::CurrentScaleModel, 101);
  EXPECT_EQ(core::CurrentCorrectionMix, 0);
  EXPECT_EQ(core::SettingsBlock.SecondDefaultQuantity, 40.0f);

  // The Return area presses the hidden Return button: the dialog ends as its button would.
  CZQOptionWpx again({}, folders_);
  // The click is on the last point inside the Return area, its bottom right corner.
  EXPECT_EQ(testkit::RunModal(again, [&](testkit::Driver& d) { d.LeftClickAt({681, 711}); }), ui::IDCANCEL);

  // Without its picture the dialog shows the template's captions and buttons.
  std::filesystem::remove(face);
  CZQOptionWpx bare({}, folders_);
  EXPECT_EQ(testkit::RunModal(bare,
                              [&](testkit::Driver& d) {
                                EXPECT_TRUE(d.Visible(ui::IDOK));
                                EXPECT_TRUE(d.Screenshot("option_wpx_347_without_picture.png"));
                                d.Click(ui::IDCANCEL);
                              }),
            ui::IDCANCEL);
}

}  // namespace
}  // namespace gui::conditions
