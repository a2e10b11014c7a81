// The light-source settings dialog over a private illuminant file.

#include "gui/colourtools/illuminant_dialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/colour/colour_rendering.h"
#include "core/colour/illuminant_file.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "gui/colourtools/illuminant_painters.h"
#include "gui/common/tests/ui_test_support.h"
#include "platform/testkit/driver.h"

namespace gui::colourtools {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
using namespace illum;

constexpr gfx::Color kSelectedBack = gfx::RGB(210, 210, 90);

class IlluminantDialogTest : public gui::testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    core::DataFolder = "C:\\Corvane\\RiVodi";
    core::PrimaryDataFolder = core::DataFolder;
    core::BuildDataPaths();
    IlluminantState = IlluminantDialogState{};
    WriteFile();
  }
  // Record n named "Light <n>" with the flat SPD n + 1.
  static void WriteFile() {
    std::vector<std::uint8_t> bytes(core::kUserIlluminantCount * core::kIlluminantRecordSize, 0);
    for (int n = 0; n < core::kUserIlluminantCount; ++n) {
      std::uint8_t* r = bytes.data() + n * core::kIlluminantRecordSize;
      const std::string name = "Light " + std::to_string(n);
      std::memcpy(r, name.data(), name.size());
      for (int k = 0; k < core::kSpdPoints; ++k) {
        const double v = n + 1.0;
        std::memcpy(r + 64 + 8 * k, &v, 8);
      }
    }
    const auto path = platform::fs::HostPath(core::DataPathTable.IlluminantPath);
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(platform::fs::WriteFileAtomically(core::DataPathTable.IlluminantPath, bytes));
  }
  static void ReadRecord(int n, std::string& name, double (&spd)[core::kSpdPoints]) {
    ASSERT_EQ(core::AccessIlluminantRecord(n, 0), 0);
    name = core::IlluminantRecordName();
    core::IlluminantRecordSpd(spd);
  }
  // The text background of list row r.
  static gfx::Color RowBack(testkit::Driver& d, int r) {
    const gfx::Rect panel = d.Control(kList).GetClientRect();
    const double h = panel.Height() / 20.5;
    return d.Pixel(kList, 150, static_cast<int>((r + 0.3) * h) + 5);  // in the padding of the name
  }
  static int ScrollPos(testkit::Driver& d) { return d.Get<ui::ScrollBar>(kScrollBar).GetScrollPos(); }
  static std::string Spd(testkit::Driver& d, int nm) { return d.Text(SpdEditId((nm - 380) / 5)); }
};

TEST_F(IlluminantDialogTest, OpensOnThePageOfTheDefaultAndScrollsWithinTheRecords) {
  core::SettingsBlock.IlluminantIndexSetting = 45;
  core::SettingsBlock.TestIlluminant1Setting = 2;
  core::SettingsBlock.TestIlluminant2Setting = 99;
  CIlluminant dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const IlluminantDialogState& s = IlluminantState;
    EXPECT_EQ(s.FirstVisibleRow, 40);  // rows 41 to 60
    EXPECT_EQ(s.SelectedRecord, 45);
    EXPECT_EQ(RowBack(d, 5), kSelectedBack);  // record 46
    EXPECT_EQ(RowBack(d, 4), gfx::RGB(0, 0, 0));
    EXPECT_EQ(IlluminantListRow(s, 45), "046: Light 45                       (DFLT)");
    EXPECT_EQ(d.Text(kRecordNumber), "46");
    EXPECT_EQ(d.Text(kName), "Light 45");
    EXPECT_EQ(Spd(d, 560), "     46.00");
    EXPECT_EQ(d.Text(kMi1Number), "3");
    EXPECT_EQ(d.Text(kMi2Name), "Light 99");
    EXPECT_EQ(ScrollPos(d), 0);  // the thumb starts at the top whatever page shows

    d.Scroll(kScrollBar, ui::SB_LINEDOWN);
    EXPECT_EQ(s.FirstVisibleRow, 1);  // rows 2 to 21
    d.Scroll(kScrollBar, ui::SB_BOTTOM);
    EXPECT_EQ(s.FirstVisibleRow, 80);
    d.Scroll(kScrollBar, ui::SB_PAGEDOWN);
    EXPECT_EQ(s.FirstVisibleRow, 80);  // never a row past record 100
    EXPECT_EQ(ScrollPos(d), 80);
    EXPECT_EQ(s.SelectedRecord, 45);  // scrolling selects nothing

    d.Scroll(kScrollBar, ui::SB_THUMBPOSITION, 20);
    d.Click(kFirstRowButton + 2);
    EXPECT_EQ(s.SelectedRecord, 22);  // record 23
    EXPECT_EQ(Spd(d, 380), "     23.00");
    d.Click(kDefault);
    EXPECT_EQ(d.Text(kDefaultNumber), "23");
    EXPECT_EQ(s.DefaultSpd[0], 46.0);  // the chromaticity marker stays until the next opening

    // The observer buttons light their lamps.
    d.Click(kTenDegree);
    EXPECT_EQ(d.Pixel(kTenDegreeLamp, 3, 3), gfx::RGB(255, 255, 0));
    EXPECT_EQ(d.Pixel(kTwoDegreeLamp, 3, 3), gfx::RGB(0, 0, 0));
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(core::SettingsBlock.IlluminantIndexSetting, 22);
  EXPECT_EQ(core::SettingsBlock.ObserverSetting, 1);
  EXPECT_EQ(core::SettingsBlock.TestIlluminant1Setting, 2);
  EXPECT_EQ(core::SettingsBlock.TestIlluminant2Setting, 99);
}

TEST_F(IlluminantDialogTest, EditsRoundValuesAndGenerateProfiles) {
  core::SettingsBlock.IlluminantIndexSetting = 3;
  CIlluminant dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_FALSE(d.Enabled(SpdEditId(0)));
    EXPECT_FALSE(d.Enabled(kEditComplete));
    d.Click(kEdit);
    EXPECT_TRUE(d.Enabled(SpdEditId(0)));
    EXPECT_FALSE(d.Enabled(ui::IDOK));

    // A decimal comma reads as a point; a text that is no number is refused, the value kept.
    struct Typed {
      const char* text;
      const char* shown;
      double stored;
      bool refused;
    } typed[] = {{"12.346", "     12.35", 12.35, false},
                 {"abc", "     12.35", 12.35, true},
                 {"7x", "     12.35", 12.35, true},
                 {"7,5", "      7.50", 7.5, false}};
    for (const auto& t : typed) {
      testkit::Prompts prompts;
      d.Type(SpdEditId(10), t.text);
      d.Leave(SpdEditId(10));
      EXPECT_EQ(d.Text(SpdEditId(10)), t.shown) << t.text;
      EXPECT_DOUBLE_EQ(IlluminantState.WorkingSpd[10], t.stored) << t.text;
      EXPECT_EQ(prompts.Texts().size(), t.refused ? 1u : 0u) << t.text;
    }

    // CIE daylight: 100 at 560 nm inside 4000..25000 K, nothing outside.
    d.Type(kDaylightTemperature, "6500");
    d.Leave(kDaylightTemperature);
    EXPECT_EQ(d.Text(kDaylightTemperature), " 6500 K");
    d.Click(kDaylightApply);
    EXPECT_EQ(Spd(d, 560), "    100.00");
    EXPECT_EQ(d.Text(kDaylightTemperature), " 6500 K");
    for (const char* outside : {"3500", "30000"}) {
      d.Type(kDaylightTemperature, outside);
      d.Leave(kDaylightTemperature);
      d.Click(kDaylightApply);
      for (double v : IlluminantState.WorkingSpd) EXPECT_EQ(v, 0.0) << outside;
    }
    {
      // The temperature's unit may stay in the edit; other text is refused.
      testkit::Prompts prompts;
      d.Type(kBlackBodyTemperature, "2856,4 K");
      d.Leave(kBlackBodyTemperature);
      EXPECT_EQ(d.Text(kBlackBodyTemperature), " 2856 K");
      d.Type(kBlackBodyTemperature, "warm");
      d.Leave(kBlackBodyTemperature);
      EXPECT_EQ(d.Text(kBlackBodyTemperature), " 2856 K");
      EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Enter a number."});
    }
    d.Type(kBlackBodyTemperature, "2856");
    d.Leave(kBlackBodyTemperature);
    d.Click(kBlackBodyApply);
    EXPECT_EQ(Spd(d, 560), "    100.00");
    EXPECT_GT(IlluminantState.WorkingSpd[80], IlluminantState.WorkingSpd[0]);  // a warm light

    d.Type(kName, "Tungsten");
    d.Leave(kName);
    d.Click(kEditComplete);
    EXPECT_TRUE(d.Enabled(ui::IDOK));
    d.Click(ui::IDCANCEL);
  });
  std::string name;
  double spd[core::kSpdPoints];
  ReadRecord(3, name, spd);
  EXPECT_EQ(name, "Tungsten");
  EXPECT_DOUBLE_EQ(spd[36], 100.0);
  EXPECT_EQ(IlluminantState.DaylightTemperature, 30000.0);   // kept for the next opening
  EXPECT_EQ(core::SettingsBlock.IlluminantIndexSetting, 3);  // Return committed nothing
}

TEST_F(IlluminantDialogTest, ClearThenCompleteStoresADarkNamelessRecord) {
  core::SettingsBlock.IlluminantIndexSetting = 7;
  CIlluminant dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(kEdit);
    d.Click(kDataClear);
    EXPECT_EQ(d.Text(SpdEditId(40)), "0.00");
    EXPECT_EQ(d.Text(kName), "");
    d.Click(kEditComplete);
    // The dark light: no curve, no temperature, a black swatch.
    EXPECT_EQ(d.Pixel(kSwatch, 5, 5), gfx::RGB(0, 0, 0));
    d.Click(ui::IDOK);
  });
  std::string name;
  double spd[core::kSpdPoints];
  ReadRecord(7, name, spd);
  EXPECT_EQ(name, "");
  for (double v : spd) EXPECT_EQ(v, 0.0);
  ReadRecord(8, name, spd);
  EXPECT_EQ(name, "Light 8");  // its neighbours untouched
}

TEST_F(IlluminantDialogTest, NoneAssignedSelectsTheFirstRecordAndNeverRecordMinusOne) {
  core::SettingsBlock.IlluminantIndexSetting = -1;
  core::SettingsBlock.TestIlluminant1Setting = -1;
  core::SettingsBlock.TestIlluminant2Setting = -1;
  CIlluminant dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(IlluminantState.SelectedRecord, 0);
    EXPECT_EQ(IlluminantState.FirstVisibleRow, 0);
    // None assigned: the fields name the built-in lights the colour computations use.
    EXPECT_EQ(d.Text(kDefaultNumber), "----");
    EXPECT_EQ(d.Text(kDefaultName), "D65");
    EXPECT_EQ(d.Text(kMi1Name), "A");
    EXPECT_EQ(d.Text(kMi2Name), "F10");
    EXPECT_EQ(IlluminantListRow(IlluminantState, 0), "001: Light 0" + std::string(23, ' '));
    // The highlighted first record shows its own values, not zeros.
    EXPECT_EQ(Spd(d, 380), "      1.00");
    EXPECT_EQ(Spd(d, 780), "      1.00");
    EXPECT_EQ(IlluminantState.WorkingSpd[40], 1.0);
    d.Click(kEdit);
    EXPECT_EQ(d.Text(kName), "Light 0");
    d.Type(kName, "First");
    d.Leave(kName);
    d.Click(kEditComplete);
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(core::SettingsBlock.IlluminantIndexSetting, -1);  // "none" stays none
  std::string name;
  double spd[core::kSpdPoints];
  ReadRecord(0, name, spd);
  EXPECT_EQ(name, "First");
  const auto size = std::filesystem::file_size(platform::fs::HostPath(core::DataPathTable.IlluminantPath));
  EXPECT_EQ(size, static_cast<std::uintmax_t>(core::kUserIlluminantCount * core::kIlluminantRecordSize));
}

// A value that is not finite would spoil every colour under this light: typed, it is refused
// at once and the value before stays.
TEST_F(IlluminantDialogTest, AValueThatIsNotFiniteIsRefused) {
  core::SettingsBlock.IlluminantIndexSetting = 4;
  testkit::Prompts prompts;
  CIlluminant dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(kEdit);
    const std::string before = d.Text(SpdEditId(20));
    for (const char* typed : {"inf", "nan", "1e999"}) {
      d.Type(SpdEditId(20), typed);
      d.Leave(SpdEditId(20));
      EXPECT_EQ(d.Text(SpdEditId(20)), before) << typed;
    }
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>(3, "Enter a number."));
    EXPECT_TRUE(dlg.editing());
    d.Type(SpdEditId(20), "3");
    d.Leave(SpdEditId(20));
    d.Click(kEditComplete);
    EXPECT_FALSE(dlg.editing());
    d.Click(ui::IDCANCEL);
  });
  std::string name;
  double spd[core::kSpdPoints];
  ReadRecord(4, name, spd);
  EXPECT_EQ(spd[20], 3.0);
  EXPECT_EQ(spd[19], 5.0);
}

class IlluminantImportTest : public IlluminantDialogTest {
 protected:
  static std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(IlluminantImportTest, ImportWritesTheFourTablesAsTheGoldenFiles) {
  const std::filesystem::path data = std::filesystem::path(ORBANTH_TEST_DATA_DIR) / "illuminant";
  std::filesystem::create_directories(platform::fs::HostPath("c:\\temp"));
  std::filesystem::copy_file(data / "spd_300_830.csv", platform::fs::HostPath("c:\\spd.csv"));
  testkit::Prompts prompts;
  prompts.AnswerFile("c:\\spd.csv");
  CIlluminant dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(kEdit);
    d.Click(kDataImport);
    EXPECT_EQ(Spd(d, 380), "    100.00");
    EXPECT_EQ(Spd(d, 385), "     75.00");  // half way between the rows at 380 and 390
    d.Click(kEditComplete);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(prompts.Count(), 0u);
  for (const char* file : {"ILdata1.csv", "ILdata5.csv", "GC_02.csv", "GC_10.csv"}) {
    EXPECT_EQ(ReadBytes(platform::fs::HostPath(std::string("c:\\temp\\") + file)), ReadBytes(data / file)) << file;
  }
}

TEST_F(IlluminantImportTest, AMissingFileOrTableFolderSaysSo) {
  testkit::Prompts prompts;
  prompts.AnswerFile("c:\\missing.csv");
  CIlluminant dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(kEdit);
    d.Click(kDataImport);
    EXPECT_EQ(Spd(d, 380), "      1.00");  // nothing changed
    std::ofstream(platform::fs::HostPath("c:\\spd.csv")) << "nm,v\r\n380,5\r\n780,5\r\n";
    prompts.AnswerFile("c:\\spd.csv");
    d.Click(kDataImport);                           // no c:\temp to write the tables into
    EXPECT_EQ(IlluminantState.WorkingSpd[0], 5.0);  // already read, as the import stops only then
    d.Click(kEditComplete);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{"Can't Open Target !!", "Can't Open Target !!"}));
}

// The chromaticity panel's locus is the observer's, closed by the line of purples; its points
// are the published chromaticities in plot units (the violet end lies off the axis, as the
// CIE's functions put it, and each observer has its own).
TEST(IlluminantPaintersTest, TheLocusIsTheObserversClosedByTheLineOfPurples) {
  struct Case {
    int observer;
    gfx::Point at_380, at_381, at_700;
  } const cases[] = {{0, {87, 2}, {87, 2}, {367, 132}}, {1, {90, 9}, {90, 9}, {360, 139}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.observer);
    IlluminantDialogState s{};
    s.Observer = c.observer;
    auto dc = gfx::Canvas::Recording({436, 487});
    PaintChromaticityPanel(*dc, {0, 0, 436, 487}, s);
    std::vector<gfx::Point> locus;
    for (const std::string& call : dc->Calls()) {
      if (call.rfind("Polyline([", 0) != 0) continue;
      std::vector<gfx::Point> points;
      for (std::size_t at = call.find('('); (at = call.find('(', at + 1)) != std::string::npos;) {
        gfx::Point p{};
        if (std::sscanf(call.c_str() + at, "(%d,%d)", &p.x, &p.y) == 2) points.push_back(p);
      }
      if (points.size() > locus.size()) locus = points;
    }
    const auto xy = [](gfx::Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); };
    ASSERT_EQ(locus.size(), 322u);
    EXPECT_EQ(xy(locus[0]), xy(c.at_380));
    EXPECT_EQ(xy(locus[1]), xy(c.at_381));
    EXPECT_EQ(xy(locus[320]), xy(c.at_700));
    EXPECT_EQ(xy(locus[321]), xy(locus[0]));
  }
}

TEST_F(IlluminantDialogTest, Screenshot) {
  core::SettingsBlock.IlluminantIndexSetting = 1;
  core::SettingsBlock.TestIlluminant1Setting = 2;
  core::SettingsBlock.TestIlluminant2Setting = 3;
  // Three lights with their own colours: daylight, a tungsten lamp and a cool daylight.
  const std::pair<double, int> lights[] = {{6504, 1}, {2856, 0}, {9000, 1}};
  for (int k = 0; k < 3; ++k) {
    double spd[core::kSpdPoints];
    core::ReferenceIlluminantSPD(spd, lights[k].first, lights[k].second);
    core::SetIlluminantRecord(k == 0 ? "D65 like" : k == 1 ? "Tungsten" : "Cool daylight", spd, 0.0);
    ASSERT_EQ(core::AccessIlluminantRecord(k + 1, 1), 0);
  }
  CIlluminant dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // The magenta marker of the working SPD lies in the chromaticity field near D65.
    EXPECT_TRUE(d.Screenshot("illuminant_dialog.png"));
    d.Click(ui::IDCANCEL);
  });
}

}  // namespace
}  // namespace gui::colourtools
