// The option dialogs' shared rules: OK at once keeps every option, typed costs and addresses,
// the update paint type and the instrument left unknown.

#include "gui/conditions/option_rules.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/data/edition.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/dialog_words.h"
#include "core/data/state/option_draft.h"
#include "core/data/tables/colorant_tables.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/conditions/option_dialog.h"
#include "platform/fs/fs.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"

namespace gui::conditions {
namespace {

namespace testkit = platform::testkit;
namespace ui = platform::ui;

// The tests take option values on a round trip: SetUp writes a known settings block to the file,
// LoadOptionDraft fills core::OptionDraft, a test or the CZQOption dialog changes the draft, and
// CommitOptionDraft sends it back. A fresh AccessSettingsFile read then shows what reached the
// file. The block, the draft and the Current values are globals, so they are seeded before each
// test of this fixture. Dialog tests set core::EditionCode first, then run the dialog modally and
// act on it from a driver callback. The plain tests near the end check functions that turn a
// folder, or an edition and language, into a name.
class OptionRulesTest : public gui::testing::DriveRootTest {
 protected:
  // The order matters: the base fixture comes first, DataFolder is set before BuildDataPaths, and
  // WorkData exists before the settings file is written into it.
  void SetUp() override {
    DriveRootTest::SetUp();
    core::DataFolder = "C:\\Corvane\\RiVodi";
    core::PrimaryDataFolder = core::DataFolder;
    core::BuildDataPaths();
    std::filesystem::create_directories(platform::fs::HostPath(core::DataFolder + "\\WorkData"));
    // The seeds below are nonzero, so a field lost on its way through the zero-filled file reads
    // back as a different value.
    core::SettingsRecord& b = core::SettingsBlock;
    b.InstrumentModelSetting = 19;
    b.InstrumentPortSetting = 3;
    b.ScalePortSetting = 4;
    b.InstrumentIpAddress[0] = 192, b.InstrumentIpAddress[1] = 168, b.InstrumentIpAddress[3] = 7;
    b.InstrumentLinkSetting = 1;
    b.LanguageSetting = 6;
    b.PaintSystemSetting = 1;
    b.IndicatorSetting = 2;
    b.ScaleModelSetting = 101;
    b.WeightDecimalsSetting = 1;
    // This is the folder already in DataFolder, so a commit that chooses no other folder should
    // leave the setting as it is.
    std::strcpy(b.DataFolderSetting, "C:\\Corvane\\RiVodi");
    // The writes store the live values into the block first.
    core::CurrentInstrumentModel = 19;
    core::CurrentScaleModel = 101;
    core::CurrentLanguage = 6;
    core::CurrentIndicator = 2;
    core::CurrentWeightDecimals = 1;
    // The file starts as a full block of zero bytes, so a nonzero value read from it later was put
    // there by a settings write.
    ASSERT_TRUE(platform::fs::WriteFileAtomically(SettingsFile(), std::string(core::kSettingsBlockSize, '\0')));
    // Zero is the success result. A failed ASSERT here ends SetUp, and the test body is then not
    // run on a half-prepared file.
    ASSERT_EQ(core::AccessSettingsFile(core::kSettingsWriteData), 0);
    // Reading both parts back makes the block hold what the file holds, not merely what was
    // assigned above.
    ASSERT_EQ(core::AccessSettingsFile(core::kSettingsReadData), 0);
    ASSERT_EQ(core::AccessSettingsFile(core::kSettingsReadSystem), 0);
    // Set after the reads, so the tests start from paint system 1 whatever the reads leave in it.
    core::CurrentPaintSystem = 1;
  }
  // Built from DataFolder on each call, so the path follows the folder in force.
  static std::string SettingsFile() { return core::DataFolder + "\\WorkData\\OCdata.dat"; }
  // The whole file as bytes, for comparing one commit with the next. A file that can't be read
  // gives an empty vector.
  static std::vector<std::uint8_t> Saved() {
    return platform::fs::ReadWholeFile(SettingsFile()).value_or(std::vector<std::uint8_t>{});
  }
  // Message texts add up here during a test until Clear is called, so tests that look at one step
  // clear the list or remember its size.
  testkit::Prompts prompts_;
};

// One commit settles the file, then commits for six editions must each leave it the same byte for
// byte.
TEST_F(OptionRulesTest, OkAtOnceKeepsEveryOptionInEveryEdition) {
  // The instrument's geometry is loaded again by every OK: once it is, the file holds still.
  LoadOptionDraft();
  // Edition 17 makes the settling commit and is also the last in the loop, so it must be
  // repeatable as well.
  CommitOptionDraft(17);
  // The read replaces the block with the file's content, so the checks below test what was saved
  // and not what the commit left in memory.
  ASSERT_EQ(core::AccessSettingsFile(core::kSettingsReadData), 0);
  const core::SettingsRecord& b = core::SettingsBlock;
  EXPECT_EQ(b.InstrumentModelSetting, 19);
  EXPECT_EQ(b.InstrumentPortSetting, 3);
  EXPECT_EQ(b.ScalePortSetting, 4);
  EXPECT_EQ(b.InstrumentIpAddress[0], 192);
  EXPECT_EQ(b.InstrumentLinkSetting, 1);
  EXPECT_EQ(b.LanguageSetting, 6);
  EXPECT_EQ(b.ScaleModelSetting, 101);
  EXPECT_EQ(b.WeightDecimalsSetting, 1);
  // Comparing all bytes also catches a change in a field that the checks above don't name.
  const auto before = Saved();
  // Each pass starts from the file the previous one left but is compared with the same snapshot,
  // so the first edition to disturb the file is the one named in the failure.
  for (int edition : {2, 5, 8, 10, 13, 17}) {
    LoadOptionDraft();
    CommitOptionDraft(edition);
    EXPECT_EQ(Saved(), before) << edition;
    EXPECT_EQ(core::CurrentInstrumentModel, 19);
    EXPECT_EQ(core::CurrentLanguage, 6);
    EXPECT_EQ(core::CurrentPaintSystem, 1);
  }
}

TEST_F(OptionRulesTest, ThePendingValuesReachTheirCopiesAndTheChosenFolder) {
  LoadOptionDraft();
  // All four differ from the seeds: language 6 becomes 9, paint system 1 becomes 2, scale port 4
  // becomes 11 and the link setting 1 becomes 0.
  core::OptionDraft.language = 9;
  core::OptionDraft.paintSystem = 2;
  core::OptionDraft.scalePort = 11;
  core::OptionDraft.wifiOn = 0;
  PaintFolders folders;
  // Folders are keyed by edition and paint system. With edition 13 and system 2 the commit must
  // find C:\\TEMP; the entry for edition 8 has the same system number and would show up if the
  // edition were ignored.
  folders.Set(13, 2, "C:\\TEMP");
  folders.Set(8, 2, "C:\\WRONG");
  CommitOptionDraft(13, folders);
  ASSERT_EQ(core::AccessSettingsFile(core::kSettingsReadData), 0);
  EXPECT_EQ(core::SettingsBlock.ScalePortSetting, 11);
  EXPECT_EQ(core::SettingsBlock.InstrumentLinkSetting, 0);
  EXPECT_EQ(core::SettingsBlock.LanguageSetting, 9);
  // The chosen folder goes into both folder settings, while the running program's DataFolder stays
  // where it was.
  EXPECT_STREQ(core::SettingsBlock.DataFolderSetting, "C:\\TEMP");
  EXPECT_STREQ(core::SettingsBlock.PrimaryDataFolderSetting, "C:\\TEMP");
  EXPECT_EQ(core::DataFolder, "C:\\Corvane\\RiVodi") << "the folder changes when the window starts again";
}

TEST_F(OptionRulesTest, AnUnknownInstrumentLeavesTheMeasuringConditions) {
  LoadOptionDraft();
  core::OptionDraft.instrumentModel = -1;
  // 7 is a marker. A commit for a known instrument loads the geometry again, so finding 7
  // afterwards shows that -1 skipped that step.
  core::MeasureConditions.GeometryCount = 7;
  CommitOptionDraft(8);
  EXPECT_EQ(core::CurrentInstrumentModel, -1);
  EXPECT_EQ(core::MeasureConditions.GeometryCount, 7);
  ASSERT_EQ(core::AccessSettingsFile(core::kSettingsReadData), 0);
  // Unknown is itself a value to save: -1 reaches the file in place of the seeded 19.
  EXPECT_EQ(core::SettingsBlock.InstrumentModelSetting, -1);
}

TEST_F(OptionRulesTest, OkSavesTheCostsInTheEditionsWithACostTable) {
  // The cost files are written into where they are: here there are none, and saying so shows
  // that the save ran.
  for (const auto& [edition, saves] : {std::pair{2, false}, {5, true}, {8, true}, {10, true}, {13, true}, {3, false}}) {
    // Without this, the message from edition 13 would still be in the list when edition 3, which
    // must stay silent, is checked.
    prompts_.Clear();
    LoadOptionDraft();
    CommitOptionDraft(edition);
    // A message stands for a save that ran, so editions 2 and 3 must show none and 5, 8, 10 and 13
    // at least one.
    EXPECT_EQ(!prompts_.Texts().empty(), saves) << "edition " << edition;
  }
}

TEST_F(OptionRulesTest, TypedCostsAndAddressesAreCheckedAndRounded) {
  LoadOptionDraft();
  // costPick says which colorant of a list the typed cost belongs to: list 1 with pick 7 stores
  // into ColorantCost[1][7].
  core::OptionDraft.costPick[1] = 7;
  std::string shown;
  // The cost is rounded to two decimals, 12.345 to 12.35, and the shown text is padded on the left
  // to nine characters.
  EXPECT_FLOAT_EQ(TakeColorantCost(1, "12.345", &shown), 12.35f);
  EXPECT_EQ(shown, "    12.35");
  EXPECT_FLOAT_EQ(core::ColorantCost[1][7], 12.35f);
  // Text without a number counts as 0 and overwrites the 12.35 stored just before.
  EXPECT_EQ(TakeColorantCost(1, "abc", &shown), 0.0f);
  EXPECT_EQ(core::ColorantCost[1][7], 0.0f);

  // Leading digits are enough for an octet: "12abc" is taken as 12.
  EXPECT_TRUE(TakeAddressOctet(2, "12abc"));
  EXPECT_EQ(core::OptionDraft.addressOctets[2], 12);
  // 256 and -1 lie on either side of the range 0 to 255. Both are refused and the draft keeps the
  // 12 accepted before.
  EXPECT_FALSE(TakeAddressOctet(2, "256"));
  EXPECT_FALSE(TakeAddressOctet(2, "-1"));
  EXPECT_EQ(core::OptionDraft.addressOctets[2], 12);
  // One message for each refusal; the accepted "12abc" adds none.
  EXPECT_EQ(prompts_.Texts(), (std::vector<std::string>{"Input IP ivalidate Numver", "Input IP ivalidate Numver"}));
}

TEST_F(OptionRulesTest, TheDialogOfEdition8EditsTheDraftAndCommitsOnOk) {
  // The edition and variant are set before the dialog is built, because they decide its lists and
  // controls.
  core::EditionCode = 8;
  core::EditionVariant = 0;
  // Gives the first cost list a colorant at index 0, so the cost typed below has a place to go,
  // ColorantCost[0][0].
  std::strcpy(core::ColorantName[0][0], "Blue Toner");
  CZQOption dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Get<ui::ComboBox>(option::kInstrument).GetCurSel(), 0);  // model 19
    EXPECT_EQ(d.dialog().GetDlgItemText(option::kAddress0), "192");
    EXPECT_FALSE(d.Control(option::kInstrumentPort).IsWindowVisible());
    EXPECT_TRUE(d.Control(option::kWebUpdate).IsWindowVisible());
    // Entry 3 pends model -1, which the read after OK finds in the file.
    d.Choose(option::kInstrument, 3);  // "Unknown Need Setting"
    d.Type(option::kCostEdit0, "12.345");
    d.Type(option::kAddress0 + 1, "300");
    // Once the focus is here, both typed texts have been handled: the cost is shown rounded, and
    // 300, being over 255, has been refused and its edit emptied.
    d.Focus(option::kAddress0 + 2);
    EXPECT_EQ(d.dialog().GetDlgItemText(option::kCostEdit0), "    12.35");
    EXPECT_EQ(d.dialog().GetDlgItemText(option::kAddress0 + 1), "");
    // A negative cost, one past the float, and an octet that is no number an int holds are
    // refused with the message, the edits keeping their text.
    const std::size_t said = prompts_.Texts().size();
    // The order matters, since the messages are compared in the same order: -2 is a number but
    // below 0, and the other three are answered as no number.
    const std::pair<int, const char*> refused[] = {{option::kCostEdit0, "-2"},
                                                   {option::kCostEdit0, "1e308"},
                                                   {option::kAddress0 + 2, "abc"},
                                                   {option::kAddress0 + 2, "1e308"}};
    for (const auto& [edit, typed] : refused) {
      // Read anew on each pass, because the two edits hold different texts. For the cost it is "
      // 12.35", which must come back after both refusals.
      const std::string before = d.dialog().GetDlgItemText(edit);
      d.Type(edit, typed);
      // The focus goes to octet 3, which none of the rows type into, so the edit under test is
      // left each time.
      d.Focus(option::kAddress0 + 3);
      EXPECT_EQ(d.dialog().GetDlgItemText(edit), before) << typed;
    }
    const std::vector<std::string> all = prompts_.Texts();
    // Just the messages after the first said entries are compared, four for the four refused
    // inputs.
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(said), all.end()),
              (std::vector<std::string>{"Enter a number of at least 0.", "Enter a number.", "Enter a number.",
                                        "Enter a number."}));
    // The link setting starts at 1, so one click turns it to 0, as the saved block shows after OK.
    d.Click(option::kWifi);
    EXPECT_TRUE(d.Screenshot("option_edition8.png"));
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  ASSERT_EQ(core::AccessSettingsFile(core::kSettingsReadData), 0);
  EXPECT_EQ(core::SettingsBlock.InstrumentModelSetting, -1);
  EXPECT_EQ(core::SettingsBlock.InstrumentLinkSetting, 0);
  // The refused 300 emptied the edit but not the draft, so the seeded 168 is what OK saves.
  EXPECT_EQ(core::SettingsBlock.InstrumentIpAddress[1], 168);
  EXPECT_FLOAT_EQ(core::ColorantCost[0][0], 12.35f);
  ASSERT_FALSE(prompts_.Texts().empty());
  EXPECT_EQ(prompts_.Texts().front(), "Input IP ivalidate Numver");  // then the missing cost files say so
}

TEST_F(OptionRulesTest, Edition2WithoutPaintLinesKeepsThePaintSystem) {
  core::EditionCode = 2;
  // Built without paint folders, so the paint list of edition 2 has nothing to offer.
  CZQOption dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Get<ui::ComboBox>(option::kPaintSystem).GetCount(), 0);
    EXPECT_FALSE(d.Control(option::kCostEdit0).IsWindowVisible());
    EXPECT_TRUE(d.Screenshot("option_edition2.png"));
    d.Click(ui::IDOK);
  });
  // An empty list has no selection to turn into a paint system, and OK must keep the 1 set in
  // SetUp.
  EXPECT_EQ(core::CurrentPaintSystem, 1);
  EXPECT_STREQ(core::SettingsBlock.DataFolderSetting, "C:\\Corvane\\RiVodi");
}

TEST_F(OptionRulesTest, Edition2ListsTheInstalledPaintLinesAndOkSelectsTheirFolder) {
  core::EditionCode = 2;
  // The solvent and plastic lines are installed: the list names them, and choosing one moves
  // the data folder to it.
  for (const char* folder : {"C:\\OSD_Solvent", "C:\\OSD_Plastic"}) {
    // Each line is a folder with an A.pit file in it. Both are made before
    // InstallationPaintFolders is called below, since the folders it returns depend on what is on
    // the drive.
    std::filesystem::create_directories(platform::fs::HostPath(folder));
    ASSERT_TRUE(platform::fs::WriteFileAtomically(std::string(folder) + "\\A.pit", std::string(1, '\0')));
  }
  CZQOption dlg({}, InstallationPaintFolders(2));
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const ui::ComboBox paint = d.Get<ui::ComboBox>(option::kPaintSystem);
    ASSERT_EQ(paint.GetCount(), 2);
    EXPECT_EQ(paint.GetLBText(0), "OSD_Solvent");
    EXPECT_EQ(paint.GetLBText(1), "OSD_Plastic");
    d.Choose(option::kPaintSystem, 1);
    d.Click(ui::IDOK);
  });
  // The list position is not the paint system: with two lines installed, the second entry stands
  // for system 3, and its folder is the one saved.
  EXPECT_EQ(core::CurrentPaintSystem, 3);
  EXPECT_STREQ(core::SettingsBlock.DataFolderSetting, "C:\\OSD_Plastic");
  EXPECT_FALSE(InstallationPaintFolders(7).Of(7, 0).has_value());  // an edition without its own lines
}

// What each edition's dialog offers: its lists (items, the selected one after "="), the controls
// it shows and what choosing the second entry of each list pends.
std::string DescribeOptionDialog(testkit::Driver& d) {
  // The text is built in a fixed order and compared whole, so a change to a caption, a selection
  // or a visible control shows up as one differing string.
  std::string s;
  // Writes one list as name, items and selection, for example "decimal:0.1|0.01=1 ", where -1
  // after the equals sign means that nothing is selected.
  auto list = [&](const char* name, int id) {
    const ui::ComboBox box = d.Get<ui::ComboBox>(id);
    s += name;
    s += ":";
    // Port lists are given by their length alone: "sport:30=4" is thirty entries with index 4
    // selected.
    if (id == option::kInstrumentPort || id == option::kScalePort) {
      s += std::to_string(box.GetCount());
    } else {
      for (int i = 0; i < box.GetCount(); ++i) s += (i ? "|" : "") + box.GetLBText(i);
    }
    s += "=" + std::to_string(box.GetCurSel()) + " ";
  };
  list("instrument", option::kInstrument);
  list("iport", option::kInstrumentPort);
  list("language", option::kLanguage);
  list("paint", option::kPaintSystem);
  list("indicator", option::kIndicator);
  list("scale", option::kScale);
  list("sport", option::kScalePort);
  list("decimal", option::kDecimal);
  s += "shown:";
  // Visible controls are listed in this order, not by number, which is why 1328 comes before 1327
  // in the text for edition 13.
  for (int id :
       {option::kInstrument, option::kInstrumentPort, option::kLanguage, option::kPaintSystem, option::kIndicator,
        option::kScale, option::kScalePort, option::kDecimal, option::kCostList0, option::kCostEdit0, option::kAddress0,
        option::kWifiLamp, option::kWifi, option::kWebUpdate, option::kSpLanguage})
    if (d.Control(id).IsWindowVisible()) s += " " + std::to_string(id);
  // The choices come after the lists and visible controls have been recorded, since they change
  // the selections. Where a list is empty, as all are in edition 3, the draft keeps its loaded
  // value.
  for (int id : {option::kInstrument, option::kLanguage, option::kPaintSystem, option::kIndicator, option::kScale})
    d.Choose(id, 1);
  const core::OptionDraftRecord& p = core::OptionDraft;
  // The draft is read while the dialog is still open, so this shows that a choice is pended at
  // once, without OK.
  s += platform::text::Format(" pending: model %d language %d paint %d indicator %d scale %d", p.instrumentModel,
                              p.language, p.paintSystem, p.indicatorStyle, p.scaleModel);
  return s;
}

TEST_F(OptionRulesTest, EachEditionOffersItsOwnListsAndControls) {
  struct Case {
    int edition, variant;
    const char* expected;
  };
  // Codes depend on the edition, not on the list position: the second instrument pends 34 in
  // edition 5, 33 in edition 8 and 13 in edition 13. A seed that is not in an edition's list gives
  // -1, as language 6 does in edition 2.
  const Case cases[] = {
      {2, 0,
       "instrument:BYK 3 Angle (15/45/105)|micro TRI color|micro TRI effect=-1 iport:0=-1 "
       "language:English|Italian|French|German|Spanish=-1 paint:=-1 indicator:Traffic Light|Percentage "
       "Indicator|Numerical Display=2 scale:=-1 sport:0=-1 decimal:=-1 shown: 1326 1327 1329 1334 2771 2818 1007 "
       "pending: model 34 language 1 paint 1 indicator 1 scale 101"},
      {5, 0,
       "instrument:BYK 3 Angle (15/45/105)|BYK micro TRI color|BYK micro TRI effect=-1 iport:40=3 "
       "language:English|Korean|Russian|Turkey|Chinese|Alabic|Spanish|Japanese=1 paint:FIRST|PAINT 2|TEST=1 "
       "indicator:=-1 scale:NO USE|METTLER|SARTORIUS(Entris)|CAS(XE)=1 sport:30=4 decimal:=-1 shown: 1326 1327 1329 "
       "1335 1336 1330 2365 pending: model 34 language 6 paint 1 indicator 2 scale 101"},
      {8, 0,
       "instrument:BYK 3 Angle (15/45/105)|BYK micro TRI color|BYK micro TRI effect|Unknown Need Setting=0 iport:0=-1 "
       "language:English|Korean|Russian|Turkey|Chinese|Alabic|Spanish|Japanese=1 paint:TL_DATA1|TL_DATA2=1 "
       "indicator:Hit Quality(%)|DE* Graph=-1 scale:NO USE|METTLER|SARTORIUS(PMA)|GIBERTINI|A AND D=1 sport:30=4 "
       "decimal:0.1|0.01=1 shown: 1326 1327 1329 1334 1335 1336 1337 1330 2365 2771 2818 1007 1009 pending: model 33 "
       "language 6 paint 1 indicator 1 scale 101"},
      {8, 1,
       "instrument:BYK 3 Angle (15/45/105)|BYK micro TRI color|BYK mac i|BYK micro TRI effect|Unknown Need Setting=0 "
       "iport:0=-1 language:English|Korean|Russian|Turkey|Chinese|Alabic|Spanish|Japanese=1 paint:TL_DATA1|TL_DATA2=1 "
       "indicator:Hit Quality(%)|DE* Graph=-1 scale:NO USE|METTLER|SARTORIUS(PMA)|GIBERTINI|A AND D=1 sport:30=4 "
       "decimal:0.1|0.01=1 shown: 1326 1327 1329 1334 1335 1336 1337 1330 2365 2771 2818 1007 1009 pending: model 33 "
       "language 6 paint 1 indicator 1 scale 101"},
      {10, 1,
       "instrument:BYK 3 Angle (15/45/105)|BYK micro TRI color|BYK mac i|BYK micro TRI effect|Unknown Need Setting=0 "
       "iport:0=-1 language:English|Korean|Russian|Turkey|Chinese|Alabic|Spanish|Japanese=1 paint:TL_DATA1|TL_DATA2=1 "
       "indicator:Hit Quality(%)|DE* Graph=-1 scale:NO USE|METTLER|SARTORIUS(PMA)|GIBERTINI|A AND D=1 sport:30=4 "
       "decimal:0.1|0.01=1 shown: 1326 1327 1329 1334 1335 1336 1337 1330 2365 2771 2818 1007 1009 pending: model 33 "
       "language 6 paint 1 indicator 1 scale 101"},
      {10, 2,
       "instrument:=-1 iport:0=-1 language:English|Korean|Russian|Turkey|Chinese|Alabic|Spanish|Japanese=1 "
       "paint:TL_DATA1|TL_DATA2=1 indicator:Hit Quality(%)|DE* Graph=-1 scale:NO "
       "USE|METTLER|SARTORIUS(PMA)|GIBERTINI|A AND D=1 sport:30=4 decimal:0.1|0.01=1 shown: 1326 1327 1329 1334 1335 "
       "1336 1337 1330 2365 2771 2818 1007 1009 pending: model 19 language 6 paint 1 indicator 1 scale 101"},
      {13, 0,
       "instrument:BYK 3 Angle (15/45/105)|BYK mac/BYK color|X-Rite MA98|X-Rite i7|BYK micro TRI color|BYK micro TRI "
       "effect=-1 iport:40=3 language:English|Korean=1 paint:1K|2K|TEMP|FOURTH=1 indicator:=-1 scale:NO "
       "USE|METTLER|SARTORIUS(Entris)=1 sport:30=4 decimal:=-1 shown: 1326 1328 1327 1329 1335 1336 2771 2818 1007 "
       "pending: model 13 language 6 paint 1 indicator 2 scale 101"},
      {3, 0,
       "instrument:=-1 iport:0=-1 language:=-1 paint:=-1 indicator:=-1 scale:=-1 sport:0=-1 decimal:=-1 shown: 1326 "
       "1327 1329 1334 1335 1336 1337 1330 2365 2771 2818 1007 1009 pending: model 19 language 6 paint 1 indicator 2 "
       "scale 101"},
  };
  for (const Case& c : cases) {
    core::EditionCode = c.edition;
    core::EditionVariant = c.variant;
    PaintFolders folders;
    // Slots 0 and 3 are filled to show which captions come from folders: edition 5 names its first
    // entry FIRST and edition 13 its fourth FOURTH, while 8 and 10 keep their own captions.
    folders.Set(c.edition, 0, "C:\\FIRST");
    folders.Set(c.edition, 3, "C:\\FOURTH");
    CZQOption dlg({}, folders);
    std::string described;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      // Taken before the description, which changes the selections.
      EXPECT_TRUE(d.Screenshot(platform::text::Format("option_edition%d_%d.png", c.edition, c.variant)));
      described = DescribeOptionDialog(d);
      // Cancel drops the pending choices, so the next edition again starts from model 19 and
      // language 6.
      d.Click(ui::IDCANCEL);
    });
    EXPECT_EQ(described, c.expected) << "edition " << c.edition << " variant " << c.variant;
  }
}

TEST(OptionUpdatePaintType, IsTheDataFoldersExactLastName) {
  struct Case {
    const char *folder, *type;
  };
  // The match is on case and on the part after the last backslash: "hydro" is no match, a trailing
  // backslash leaves an empty last name, and a folder without a backslash is compared whole.
  for (const Case& c : {Case{"C:\\Corvane\\HYDRO", "HYDRO"}, Case{"C:\\Corvane\\hydro", ""},
                        Case{"C:\\Corvane\\2K\\", ""}, Case{"BASE", "BASE"}, Case{"C:\\Corvane\\2K", "2K"}})
    EXPECT_EQ(FindUpdatePaintType(c.folder), c.type) << c.folder;
}

TEST(OptionLanguageFile, FollowsTheEditionAndThePendingLanguage) {
  struct Case {
    int edition, language;
    const char* file;
  };
  // Two languages may share a file, as 2 and 4 do in edition 2. An empty name means there is
  // nothing to send, either for a language past the list or for the whole edition.
  for (const Case& c : {Case{2, 0, "01.txt"}, Case{2, 1, "39.txt"}, Case{2, 2, "33.txt"}, Case{2, 3, "49.txt"},
                        Case{2, 4, "33.txt"}, Case{2, 5, ""}, Case{5, 7, "01.txt"}, Case{8, 0, "01.txt"},
                        Case{10, 5, "01.txt"}, Case{13, 0, ""}, Case{3, 0, ""}})
    EXPECT_EQ(InstrumentLanguageFile(c.edition, c.language), c.file) << c.edition << " " << c.language;
}

// Uses the test drive root so that the sender's path on drive C can be created and run from there.
class OptionLanguageSenderTest : public gui::testing::DriveRootTest {};

TEST_F(OptionLanguageSenderTest, StartsTheSenderOnlyWhereTheEditionHasAFile) {
  // Edition 2 with language 0 does have a file, 01.txt, so the refusal here comes from the sender
  // not being there yet.
  EXPECT_FALSE(SendInstrumentLanguageFile(2, 0));  // not installed
  const std::string drive_path = "C:\\Corvane\\TL_OSD\\SendLanguage_BykMulti";
  const std::filesystem::path sender = platform::fs::HostPath(drive_path);
  std::filesystem::create_directories(sender.parent_path());
  // A script that ends at once with 0 is enough, as the test checks whether the sender starts, not
  // what it sends.
  ASSERT_TRUE(platform::fs::WriteFileAtomically(drive_path, std::string_view("#!/bin/sh\nexit 0\n")));
  // A newly written file need not be executable, and without that permission the sender could not
  // be started.
  std::filesystem::permissions(sender, std::filesystem::perms::owner_all);
  EXPECT_TRUE(SendInstrumentLanguageFile(2, 0));
  EXPECT_TRUE(SendInstrumentLanguageFile(8, 9));
  // The sender is installed by now, so these two refusals come from the empty file names for
  // language 5 in edition 2 and for edition 13.
  EXPECT_FALSE(SendInstrumentLanguageFile(2, 5));
  EXPECT_FALSE(SendInstrumentLanguageFile(13, 0));
}

}  // namespace
}  // namespace gui::conditions
