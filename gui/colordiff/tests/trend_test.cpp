// The trend viewer on a measured-data file of three records with its ".tld", on the two
// measurement sides and on a spectral CSV file: its sets, their comparison and verdicts, the
// reference copy of a single set, the colour value table and the dialog with its screenshots.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "core/colour/screen_colours.h"
#include "core/data/records/measure_record_codec.h"
#include "core/data/records/measurement_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/tolerance_record.h"
#include "core/data/settings_block.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/state/data_file_picker.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/measure_sides.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/report_type.h"
#include "database/store/tests/db_test_support.h"
#include "gui/colordiff/colour_diff_dialog.h"
#include "gui/colordiff/common/trend_contour.h"
#include "gui/colordiff/common/view_modes.h"
#include "gui/colordiff/trend_data.h"
#include "gui/colordiff/trend_dialog.h"
#include "gui/colordiff/trend_metamerism_views.h"
#include "gui/colordiff/trend_views.h"
#include "gui/measurement/measure_dialog.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"

namespace gui::colordiff {
namespace {

namespace testkit = platform::testkit;
namespace ui = platform::ui;
namespace gfx = platform::gfx;

bool Has(const std::vector<std::string>& calls, const std::string& part) {
  return std::any_of(calls.begin(), calls.end(),
                     [&](const std::string& c) { return c.find(part) != std::string::npos; });
}

class TrendTest : public database::testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    core::ResetColourDiffStateForTests();
    core::ResetGraphViewStateForTests();
    auto& wg = core::SettingsBlock.WorkingGeometry;
    const float angles[5] = {15, 25, 45, 75, 110};
    for (int g = 0; g < 5; ++g) wg.IncidenceTheta[g] = -45.0f, wg.DetectionTheta[g] = 45.0f - angles[g];
    core::SettingsBlock.WavelengthRange[0] = 400;
    core::SettingsBlock.WavelengthRange[1] = 700;
    core::SettingsBlock.WavelengthRange[2] = 10;
    std::memset(core::MeasureSetMarks, 0, sizeof core::MeasureSetMarks);
    core::TrendDataSet().AdaptingLuminance = 93.26;
    core::TrendDataSet().AxisMode = 0;
    core::TrendDataSet().ShowAll = 0;
    standard_ = database::testing::Sample(0.2, 0.5, 12.0);
    std::filesystem::create_directories(Host("C:\\Lots"));
  }
  void TearDown() override {
    core::WorkTable[0].Tolerance = core::ToleranceRecord{};
    core::PickedDataFilePath[0] = '\0';
    DatabaseTest::TearDown();
  }

  // The measured-data file `path` with one record per lift of the standard, and its limits.
  void WriteFile(const std::string& path, const std::vector<double>& lifts, const core::ToleranceRecord* limits) {
    std::vector<std::uint8_t> bytes;
    static core::measure_codec::MeasureSetRecord r;
    for (std::size_t i = 0; i < lifts.size(); ++i) {
      r = core::measure_codec::MeasureSetRecord{};
      r.id = "Lot " + std::to_string(i + 1);
      for (int g = 0; g < 10; ++g)
        for (int b = 0; b < 31; ++b)
          r.spectra[g][b] =
              g < 5 ? static_cast<float>(standard_[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] * lifts[i])
                    : 0.0f;
      for (int k = 0; k < 10; ++k) r.texture[k] = static_cast<float>(k + 1) * static_cast<float>(lifts[i]);
      std::vector<std::uint8_t> record(core::kMeasureDataSetRecordSize);
      core::measure_codec::Pack(r, record);
      bytes.insert(bytes.end(), record.begin(), record.end());
    }
    ASSERT_TRUE(platform::fs::WriteFileAtomically(path, bytes));
    if (limits) {
      std::vector<std::uint8_t> tld(core::kToleranceRecordSize);
      core::PackTolerance(*limits, tld);
      ASSERT_TRUE(platform::fs::WriteFileAtomically(core::TolerancePath(path), tld));
    }
    std::snprintf(core::PickedDataFilePath, sizeof core::PickedDataFilePath, "%s", path.c_str());
  }

  const std::string path_ = "C:\\Lots\\lot.mdat";
  core::AngleSpectra standard_{};
};

TEST_F(TrendTest, AFileIsJudgedByItsOwnLimitsAndLeavesTheWorksCopy) {
  core::ToleranceRecord file_limits{};
  for (int g = 0; g < 5; ++g) file_limits.Odr[g] = 0.5f;
  WriteFile(path_, {1.0, 1.0, 1.04}, &file_limits);
  std::memset(core::ToleranceEditBuffer, 0xAB, sizeof core::ToleranceEditBuffer);
  LoadTrendData(core::kTrendFromMeasureFile);
  const core::TrendDataSetRecord& t = core::TrendDataSet();
  ASSERT_EQ(t.SetCount, 3);
  EXPECT_EQ(t.GeometryCount, 5);
  EXPECT_EQ(t.BandCount, 31);
  EXPECT_EQ(t.StandardSet, 0);
  EXPECT_EQ(t.CompareSet, 1);
  EXPECT_STREQ(t.NameTable[2 * 5 + 4], "Lot 3");
  // The file's limits are the viewer's; the shared edit buffer and the work keep theirs.
  EXPECT_EQ(t.Tolerance.Odr[3], 0.5f);
  for (std::uint8_t b : core::ToleranceEditBuffer) ASSERT_EQ(b, 0xAB);
  EXPECT_EQ(core::WorkTable[0].Tolerance.Odr[3], 0.0f);
  for (int g = 0; g < 5; ++g) {
    // The standard against itself and its twin: ODR 100, DOD 0, no failure.
    for (int s = 0; s < 2; ++s) {
      EXPECT_FLOAT_EQ(t.ODRTable[s * 5 + g], 100.0f);
      EXPECT_EQ(t.DODTable[s * 5 + g], 0.0f);
      EXPECT_EQ(t.FailTable[s * 5 + g], 0);
    }
    // 4 % lighter moves the ODR by more than half a point.
    EXPECT_LT(t.ODRTable[10 + g], 99.5f);
    EXPECT_EQ(t.FailTable[10 + g], 1) << g;
    EXPECT_GT(t.DeltaETable[0][10 + g], 0.0f);
  }
  EXPECT_FLOAT_EQ(static_cast<float>(t.MaxDeltaE), t.DeltaETable[0][10]);
  // Texture values by meaning, and their differences against the standard.
  EXPECT_FLOAT_EQ(t.SparkleIntensity[2][1], 5 * 1.04f);
  EXPECT_FLOAT_EQ(t.DeltaGraininess[2], 10 * 1.04f - 10);
  // Without a ".tld" the work's limits serve.
  std::filesystem::remove(Host(core::TolerancePath(path_)));
  core::WorkTable[0].Tolerance.Odr[0] = 7.0f;
  LoadTrendData(core::kTrendFromMeasureFile);
  EXPECT_EQ(core::TrendDataSet().Tolerance.Odr[0], 7.0f);
  EXPECT_EQ(core::TrendDataSet().FailTable[10], 0);
}

// Only the sample's first band decides whether a row is judged by strength: a standard that
// reads 0 there is still compared, not left with the ratios of the standard chosen before.
TEST_F(TrendTest, AStandardReadAsZeroAtItsFirstBandStillJudgesTheStrength) {
  core::ToleranceRecord limits{};
  for (int g = 0; g < 5; ++g) limits.Odr[g] = 0.5f;
  WriteFile(path_, {1.0, 1.0}, &limits);
  LoadTrendData(core::kTrendFromMeasureFile);
  core::TrendDataSetRecord& t = core::TrendDataSet();
  ASSERT_EQ(t.SetCount, 2);
  for (int g = 0; g < 5; ++g) t.SpectraTable[5 + g][0] = 0;
  t.StandardSet = 1;
  CompareTrend();
  for (int g = 0; g < 5; ++g) {
    EXPECT_LT(t.ODRTable[g], 99.5f) << g;  // against the floored density of the standard's band 0
    EXPECT_GT(t.DODTable[g], 0.0f) << g;
    EXPECT_EQ(t.FailTable[g], 1) << g;
    // The standard's own rows read 0 at band 0 as samples: no ratios, no strength verdict.
    EXPECT_FLOAT_EQ(t.ODRTable[5 + g], 100.0f) << g;
    EXPECT_EQ(t.FailTable[5 + g], 0) << g;
  }
}

TEST_F(TrendTest, TheListsMarksChooseRecordsOfItsOwnFileOnly) {
  WriteFile(path_, {1.0, 1.02, 1.04}, nullptr);
  core::MeasureSetMarks[0] = core::kMarkSelected;
  core::MeasureSetMarks[2] = core::kMarkSelected;
  std::snprintf(core::SettingsBlock.MeasureDataSetPath, sizeof core::SettingsBlock.MeasureDataSetPath, "%s",
                path_.c_str());
  LoadTrendData(core::kTrendFromMeasureFile);
  EXPECT_EQ(core::TrendDataSet().SetCount, 2);
  EXPECT_EQ(core::TrendDataSet().SourceRecord[1], 2);
  EXPECT_STREQ(core::TrendDataSet().NameTable[5], "Lot 3");
  // Another file than the list's: its records are all read.
  std::snprintf(core::SettingsBlock.MeasureDataSetPath, sizeof core::SettingsBlock.MeasureDataSetPath,
                "C:\\Lots\\other.mdat");
  LoadTrendData(core::kTrendFromMeasureFile);
  EXPECT_EQ(core::TrendDataSet().SetCount, 3);
}

TEST_F(TrendTest, ASingleSetIsComparedWithItsReferenceGeometry) {
  WriteFile(path_, {1.0}, nullptr);
  LoadTrendData(core::kTrendFromMeasureFile);
  const core::TrendDataSetRecord& t = core::TrendDataSet();
  ASSERT_EQ(t.SetCount, 1);
  for (int g = 0; g < 5; ++g) {
    for (int b = 0; b < 31; ++b) ASSERT_EQ(t.SpectraTable[5 + g][b], t.SpectraTable[0][b]);
    EXPECT_EQ(t.LabTable[5 + g][0], t.LabTable[0][0]);
    EXPECT_EQ(std::memcmp(t.CamTable[5 + g], t.CamTable[0], sizeof t.CamTable[0]), 0);
  }
  EXPECT_EQ(t.DeltaETable[0][5], 0.0f);  // geometry 0 against itself
  EXPECT_GT(t.DeltaETable[0][7], 0.0f);  // geometry 2 against geometry 0
  // Another reference geometry: its own row compares as 0.
  BuildTrendReference(2, false);
  CompareTrend();
  EXPECT_EQ(t.DeltaETable[0][7], 0.0f);
  EXPECT_GT(t.DeltaETable[0][5], 0.0f);
}

TEST_F(TrendTest, GeometriesPastTheTenOfTheLimitsAreNotJudged) {
  auto& wg = core::SettingsBlock.WorkingGeometry;
  for (int g = 5; g < 12; ++g) wg.IncidenceTheta[g] = -45.0f, wg.DetectionTheta[g] = 30.0f - g;
  for (int side = 0; side < 2; ++side)
    for (int g = 0; g < 12; ++g)
      for (int b = 0; b < 31; ++b)
        core::SideSpectra[side][g][core::kSideBand400 + b] =
            standard_[static_cast<std::size_t>(g % 5)][static_cast<std::size_t>(b)] * (side ? 1.1 : 1.0);
  core::ToleranceRecord& limits = core::WorkTable[0].Tolerance;
  for (int g = 0; g < 10; ++g) limits.DeltaEab[g] = 0.1f, limits.DeltaECmc[g] = 0.1f;
  LoadTrendData(core::kTrendFromSides);
  const core::TrendDataSetRecord& t = core::TrendDataSet();
  ASSERT_EQ(t.SetCount, 2);
  ASSERT_EQ(t.GeometryCount, 12);
  for (int g = 0; g < 10; ++g) EXPECT_EQ(t.FailTable[12 + g], 1) << g;
  for (int g = 10; g < 12; ++g) {
    EXPECT_GT(t.DeltaETable[0][12 + g], 0.1f);
    EXPECT_EQ(t.FailTable[12 + g], 0) << g;
  }
}

TEST_F(TrendTest, SpectralCsvFillsTheRowsOfItsSample) {
  WriteFile(path_, {1.0, 1.02}, nullptr);
  LoadTrendData(core::kTrendFromMeasureFile);
  std::string csv = "h\r\nh\r\nh\r\nStart,400\r\nEnd,700\r\nStep,10\r\nh\r\nh\r\n";
  std::string line = "0,1,2,3,4,5,6,7,8,9,10,11.5,12.5,13.5,0.31,0.32,55.5,-3.25,7.75,0.2,0.45,8.4,112.7";
  for (int b = 0; b < 31; ++b) line += "," + std::to_string(0.1 + b / 100.0);
  csv += line + "\r\n";
  csv += "0,1,2,3,4,5,6,7,8,9,10,1,2,3,0.1,0.2,40\n";  // short, and ended by a line feed alone
  const std::string csv_path = "C:\\Lots\\sample.csv";
  ASSERT_TRUE(platform::fs::WriteFileAtomically(csv_path, csv));
  ASSERT_TRUE(ReadSpectralCsv(1, csv_path));
  const core::TrendDataSetRecord& t = core::TrendDataSet();
  EXPECT_EQ(t.BandCount, 31);
  EXPECT_EQ(t.LabTable[5][0], 55.5f);  // sample 1's first line is row 5
  EXPECT_EQ(t.LabTable[5][1], -3.25f);
  EXPECT_EQ(t.ChromaticityTable[5][1], 0.32f);
  EXPECT_EQ(t.LChTable[5][1], 112.7f);
  EXPECT_FLOAT_EQ(t.SpectraTable[5][30], 0.4f);
  EXPECT_EQ(t.LabTable[6][0], 40.0f);
  EXPECT_EQ(t.LabTable[6][1], 0.0f);  // missing fields read as 0
  EXPECT_EQ(t.SpectraTable[6][0], 0.0f);
  EXPECT_FALSE(ReadSpectralCsv(0, "C:\\Lots\\missing.csv"));

  // After a goniometric file of 16 bands, 16 bands are taken, whatever the instrument measures.
  core::MeasureConditions.InstrumentBandCount2 = 16;
  core::TrendDataSet().SpectraTable[5][16] = -1.0f;
  const bool read = ReadSpectralCsv(1, csv_path);
  core::MeasureConditions.InstrumentBandCount2 = core::MeasureConditions.InstrumentBandCount;
  ASSERT_TRUE(read);
  EXPECT_FLOAT_EQ(t.SpectraTable[5][15], 0.25f);
  EXPECT_EQ(t.SpectraTable[5][16], -1.0f);
}

TEST_F(TrendTest, ColourValueTableTotalsTheShownColumns) {
  WriteFile(path_, {1.0, 1.04}, nullptr);
  LoadTrendData(core::kTrendFromMeasureFile);
  core::TrendDataSetRecord& t = core::TrendDataSet();
  auto paint = [&](int width = 900) {
    auto dc = gfx::Canvas::Recording({width, 760});
    dc->SetRecording(true);
    EXPECT_EQ(PaintTrendColourValues(*dc, {0, 0, width, 760}, t, 0), width / 130);
    return dc->Calls();
  };
  EXPECT_FALSE(Has(paint(), "TOTAL:"));  // nothing judged
  for (int g = 0; g < 5; ++g) t.Tolerance.DeltaEab[g] = 20.0f;
  EXPECT_TRUE(Has(paint(), "\"TOTAL:PASS\""));
  t.Tolerance.DeltaL[3] = 0.01f;  // one row of one column fails
  const auto calls = paint();
  EXPECT_TRUE(Has(calls, "\"TOTAL:FAIL\""));
  EXPECT_TRUE(Has(calls, "\"FAIL\""));
  EXPECT_TRUE(Has(calls, "\"PASS\""));
  // Two columns: the total stays on the picture, at its left edge.
  EXPECT_TRUE(Has(paint(300), "TextOut(10,700,\"TOTAL:PASS\")"));
}

TEST_F(TrendTest, LabGraphDrawsThePageInItsColourSpace) {
  WriteFile(path_, {1.0, 1.02, 1.04}, nullptr);
  LoadTrendData(core::kTrendFromMeasureFile);
  core::TrendDataSetRecord& t = core::TrendDataSet();
  core::View3DState = {0, 0, -750, 1, 1, 1, 15, 0, -45, 5000};
  int toggles[8] = {};
  auto paint = [&] {
    auto dc = gfx::Canvas::Recording({700, 700});
    dc->SetRecording(true);
    PaintTrendLab3D(*dc, {0, 0, 700, 700}, t, toggles);
    return dc->Calls();
  };
  auto count = [](const std::vector<std::string>& calls, const char* prefix) {
    return std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
  };
  // Every toggle off: the frame and the header only.
  auto calls = paint();
  EXPECT_EQ(count(calls, "FillSolidRect("), 1);
  EXPECT_TRUE(Has(calls, "\"1div. = 5\""));
  toggles[core::kToggleDot] = toggles[core::kToggleNumber] = 1;
  // Angle mode: five geometries of a page of ten, a square for each side.
  calls = paint();
  EXPECT_EQ(count(calls, "FillSolidRect("), 1 + 2 * 5);
  EXPECT_TRUE(Has(calls, "\"No.5\""));
  EXPECT_FALSE(Has(calls, "\"No.6\""));
  // A CIECAM02 space draws every point for each of the four illuminants, with the legend.
  t.ColourSpace = 2;
  calls = paint();
  EXPECT_EQ(count(calls, "FillSolidRect("), 1 + 4 * 2 * 5);
  EXPECT_TRUE(Has(calls, "\"MI2     ILM.\""));
  // A position draws the four illuminants' difference lines, then their eight squares, then
  // their four numbers: no line of one illuminant crosses another's square.
  toggles[core::kToggleLine] = 1;
  calls = paint();
  toggles[core::kToggleLine] = 0;
  std::string kinds;
  for (const std::string& c : calls) {
    if (c.rfind("FillSolidRect(", 0) == 0) kinds += 'F';
    if (c.rfind("TextOut(", 0) == 0 && c.find("\"No.") != std::string::npos) kinds += 'T';
    if (c.rfind("LineTo(", 0) == 0 && kinds.size() > 1) kinds += 'L';  // from the first square on
  }
  EXPECT_EQ(kinds.substr(1, 17), "FFFFFFFFTTTTLLLLF") << kinds;
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 'F'), 1 + 4 * 2 * 5);
  // Set mode: the three sets, once for each of the first five geometries.
  t.ColourSpace = 0;
  t.AxisMode = 1;
  calls = paint();
  EXPECT_EQ(count(calls, "FillSolidRect("), 1 + 5 * 2 * 3);
  t.AxisMode = 0;
}

TEST_F(TrendTest, DifferenceGraphsDrawEveryDotAlike) {
  WriteFile(path_, {1.0, 1.02, 1.04}, nullptr);
  LoadTrendData(core::kTrendFromMeasureFile);
  core::TrendDataSetRecord& t = core::TrendDataSet();
  t.CompareSet = 1;
  t.CurrentGeometry = 2;  // the chosen item gets no dot of its own
  core::View3DState = {0, 0, -750, 1, 1, 1, 15, 0, -45, 5000};
  int toggles[8] = {};
  toggles[core::kToggleDot] = 1;
  for (const auto& [mode, radius] : {std::pair{0, 5}, std::pair{1, 5}}) {
    auto dc = gfx::Canvas::Recording({700, 700});
    dc->SetRecording(true);
    PaintTrendDifference(*dc, {0, 0, 700, 700}, mode, t, toggles, 1.0);
    int dots = 0;
    std::string pen;
    for (const std::string& c : dc->Calls()) {
      if (c.rfind("SelectPen(", 0) == 0) pen = c;
      if (c.rfind("Ellipse(", 0) != 0) continue;
      ++dots;
      EXPECT_EQ(pen, "SelectPen(PS_SOLID,1,RGB(50,200,200))") << mode;
      int l = 0, tp = 0, r = 0, b = 0;
      ASSERT_EQ(std::sscanf(c.c_str(), "Ellipse(%d,%d,%d,%d)", &l, &tp, &r, &b), 4) << c;
      EXPECT_EQ(r - l, 2 * radius) << mode << " " << c;
      EXPECT_EQ(b - tp, 2 * radius) << mode << " " << c;
    }
    EXPECT_EQ(dots, 5) << mode;  // one per geometry of the page
  }
}

// Without a tolerance the trend markers cannot pass or fail: every one, the first column's
// included, is drawn in the colour of the envelope it sits on.
TEST_F(TrendTest, DeltaTrendMarkersWithoutToleranceTakeTheEnvelopeColour) {
  WriteFile(path_, {1.0, 1.02, 1.04}, nullptr);
  LoadTrendData(core::kTrendFromMeasureFile);
  core::TrendDataSetRecord& t = core::TrendDataSet();
  t.CompareSet = 1;
  t.Tolerance = core::ToleranceRecord{};
  int toggles[8] = {};
  toggles[core::kToggleDot] = 1;
  auto dc = gfx::Canvas::Recording({700, 900});
  dc->SetRecording(true);
  PaintTrendGraph(*dc, {0, 0, 700, 900}, 20, t, toggles, 1.0);
  int markers = 0;
  std::string pen;
  for (const std::string& c : dc->Calls()) {
    if (c.rfind("SelectPen(", 0) == 0) pen = c;
    if (c.rfind("Ellipse(", 0) != 0) continue;
    EXPECT_EQ(pen, "SelectPen(PS_SOLID,1,RGB(30,80,30))") << "marker " << markers;
    ++markers;
  }
  EXPECT_EQ(markers, 5 * 5);  // every geometry of the page on each of the five graphs
}

TEST_F(TrendTest, CellBodiesDrawTheDeltaE2000LimitInGreen) {
  WriteFile(path_, {1.0, 1.02, 1.04}, nullptr);
  LoadTrendData(core::kTrendFromMeasureFile);
  core::TrendDataSetRecord& t = core::TrendDataSet();
  core::View3DState = {0, 0, -750, 1, 1, 1, 15, 0, -45, 5000};
  int toggles[8] = {};
  toggles[core::kToggleLimit] = 1;
  auto pens = [&](const char* pen) {
    auto dc = gfx::Canvas::Recording({700, 700});
    dc->SetRecording(true);
    PaintTrendDifference(*dc, {0, 0, 700, 700}, 1, t, toggles, 1.0);
    const auto calls = dc->Calls();
    return std::count(calls.begin(), calls.end(), std::string("SelectPen(PS_SOLID,1,") + pen + ")");
  };
  t.Tolerance = core::ToleranceRecord{};
  const auto green_without = pens("RGB(0,255,0)");
  for (int g = 0; g < 10; ++g) t.Tolerance.DeltaE00[g] = 1.0f;
  EXPECT_GT(pens("RGB(0,255,0)"), green_without);
  EXPECT_EQ(pens("RGB(255,0,255)"), 0);
  t.Tolerance = core::ToleranceRecord{};
}

// The custom body keeps unit terms: the edition whose custom formula has terms of its own
// draws the same body as any other.
TEST_F(TrendTest, CellCustomBodyIgnoresTheEditionsCustomFormula) {
  WriteFile(path_, {1.0, 1.02, 1.04}, nullptr);
  LoadTrendData(core::kTrendFromMeasureFile);
  core::TrendDataSetRecord& t = core::TrendDataSet();
  t.CompareSet = 1;
  core::View3DState = {0, 0, -750, 1, 1, 1, 15, 0, -45, 5000};
  int toggles[8] = {};
  toggles[core::kToggleLimit] = 1;
  auto paint = [&](int variant) {
    core::DeltaEVariant = variant;
    auto dc = gfx::Canvas::Recording({700, 700});
    dc->SetRecording(true);
    PaintTrendDifference(*dc, {0, 0, 700, 700}, 1, t, toggles, 1.0);
    return dc->Calls();
  };
  const std::string white = "SelectPen(PS_SOLID,1,RGB(255,255,255))";
  t.Tolerance = core::ToleranceRecord{};
  const auto none = paint(0);
  for (int g = 0; g < 10; ++g) t.Tolerance.FlopLimit1[g] = 0.5f;
  const auto plain = paint(0), edition = paint(3);
  core::DeltaEVariant = 0;
  t.Tolerance = core::ToleranceRecord{};
  EXPECT_GT(std::count(plain.begin(), plain.end(), white), std::count(none.begin(), none.end(), white));
  EXPECT_EQ(edition, plain);
}

TEST_F(TrendTest, ImageGraphsScaleByTheLargestTextureValue) {
  WriteFile(path_, {1.0, 1.5}, nullptr);  // texture values k + 1, times 1.5 in the second set
  LoadTrendData(core::kTrendFromMeasureFile);
  const core::TrendDataSetRecord& t = core::TrendDataSet();
  EXPECT_FLOAT_EQ(static_cast<float>(t.MaxTexture), 15.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(t.MaxDeltaTexture), 5.0f);
  struct Case {
    double largest, scale;
    int index;
  } cases[] = {{0, 1, 1}, {15, 15, 5}, {130, 100, 11}};
  for (const Case& c : cases) {
    core::ColorDiffAutoScale = 1;
    EXPECT_EQ(TrendImageScale(c.largest), c.scale) << c.largest;
    EXPECT_EQ(core::ColorDiffScaleIndex, c.index);
  }
  // The scale labels and captions of both modes ("%2s": "G" is drawn as " G").
  auto dc = gfx::Canvas::Recording({700, 900});
  dc->SetRecording(true);
  PaintTrendImageGraph(*dc, {0, 0, 700, 900}, 22, t, TrendImageScale(t.MaxTexture));
  EXPECT_TRUE(Has(dc->Calls(), "TextOut(-105,1000,\"  15.0\")"));
  EXPECT_TRUE(Has(dc->Calls(), "\"S_a\""));
  EXPECT_TRUE(Has(dc->Calls(), "\" G\""));
  dc->ClearCalls();
  PaintTrendImageGraph(*dc, {0, 0, 700, 900}, 23, t, TrendImageScale(t.MaxDeltaTexture));
  EXPECT_TRUE(Has(dc->Calls(), "TextOut(-105,1000,\"   5.0\")"));
  EXPECT_TRUE(Has(dc->Calls(), "\"DS_a\""));
}

// Under the lowest graph each column shows the two flat colours and, below them, the colour
// travel of the standard and of the compared sample.
TEST_F(TrendTest, TrendAndImageGraphsPictureBothSamplesUnderEachColumn) {
  WriteFile(path_, {1.0, 1.02}, nullptr);
  LoadTrendData(core::kTrendFromMeasureFile);
  const core::TrendDataSetRecord& t = core::TrendDataSet();
  int toggles[8] = {};
  // 700 x 900 pixels: logical x 50 and 150 (column 0's halves) at pixels 72 and 104; the
  // pictures' middle, logical y -1000, 115 pixels under the lowest graph's origin.
  for (const auto& [mode, origin_y] : {std::pair{20, 720}, std::pair{21, 720}, std::pair{22, 576}}) {
    gfx::Image image = gfx::Image::Create(700, 900);
    {
      gfx::Canvas dc(image);
      core::ColorDiffAutoScale = 1;
      if (mode == 22)
        PaintTrendImageGraph(dc, {0, 0, 700, 900}, mode, t, TrendImageScale(t.MaxTexture));
      else
        PaintTrendGraph(dc, {0, 0, 700, 900}, mode, t, toggles, DifferenceScale(t.MaxDeltaE));
    }
    for (const int x : {72, 104}) {
      EXPECT_NE(image.GetPixel(x, origin_y + 46), gfx::RGB(0, 0, 0)) << mode << " swatch at " << x;
      EXPECT_NE(image.GetPixel(x, origin_y + 115), gfx::RGB(0, 0, 0)) << mode << " picture at " << x;
    }
    EXPECT_EQ(image.GetPixel(72, origin_y + 175), gfx::RGB(0, 0, 0)) << mode << ": nothing below the pictures";
  }
}

TEST_F(TrendTest, ReflectanceCellsShowStrengthAndDifference) {
  WriteFile(path_, {1.0, 1.0}, nullptr);  // the compared set is the standard's twin
  LoadTrendData(core::kTrendFromMeasureFile);
  core::TrendDataSetRecord& t = core::TrendDataSet();
  auto paint = [&](int mode) {
    auto dc = gfx::Canvas::Recording({800, 800});
    dc->SetRecording(true);
    core::ColorDiffAutoScale = 1;
    PaintTrendReflectanceCells(*dc, {0, 0, 800, 800}, mode, t);
    return dc->Calls();
  };
  // No difference at all: the last step, and the curve flat on the zero line.
  auto calls = paint(15);
  EXPECT_TRUE(Has(calls, "\"10000.0\"") && Has(calls, "\"-10000.0\""));
  EXPECT_TRUE(Has(calls, "\"No.5\""));
  EXPECT_FALSE(Has(calls, "\"No.6\""));  // five geometries on a page of ten
  calls = paint(14);
  EXPECT_TRUE(Has(calls, "C.S.F. = 100.00  C.S.S. = 100.00 at"));
  // A standard without a positive density has no peak.
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b) t.SpectraTable[g][b] = 1.2f;
  EXPECT_TRUE(Has(paint(14), "\"C.S.F. = -----  C.S.S. = -----         \""));
  struct Case {
    double largest, limit;
  } cases[] = {{1.0, 100}, {1.005, 120}, {0.0005, 10000}, {150, 10000}};
  for (const Case& c : cases) {
    core::ColorDiffAutoScale = 1;
    EXPECT_EQ(TrendReflectanceScale(c.largest), c.limit) << c.largest;
  }
}

TEST(TrendContourRamps, ReflectanceAndDifferenceColours) {
  struct Case {
    double v;
    gfx::Color colour;
  };
  for (const Case& c : {Case{-0.5, gfx::RGB(0, 0, 0)}, Case{5, gfx::RGB(0, 0, 128)}, Case{15, gfx::RGB(0, 128, 255)},
                        Case{35, gfx::RGB(128, 255, 0)}, Case{69.99, gfx::RGB(255, 240, 255)},
                        Case{70, gfx::RGB(255, 255, 255)}, Case{NAN, gfx::RGB(0, 0, 0)}})
    EXPECT_EQ(ContourColourRamp(c.v), c.colour) << c.v;
  for (const Case& c :
       {Case{-1, gfx::RGB(0, 0, 0)}, Case{50, gfx::RGB(0, 0, 125)}, Case{250, gfx::RGB(125, 250, 250)},
        Case{299.99, gfx::RGB(249, 250, 250)}, Case{300, gfx::RGB(200, 250, 200)}, Case{450, gfx::RGB(125, 215, 0)},
        Case{550, gfx::RGB(175, 145, 10)}, Case{600, gfx::RGB(100, 40, 20)}})
    EXPECT_EQ(DifferenceColourRamp(c.v), c.colour) << c.v;
}

// Mode E on the screen: black, the difference of a twin at the no-difference colour, the
// bars' figures from the standard's full scale, and a row label at every position of the page.
TEST_F(TrendTest, ContourGraphShowsTheScaleFiguresAndTheDifferenceAroundNoDifference) {
  WriteFile(path_, {1.0, 1.0}, nullptr);
  LoadTrendData(core::kTrendFromMeasureFile);
  const core::TrendDataSetRecord& t = core::TrendDataSet();
  core::ColorDiffAutoScale = 1;
  gfx::Image image = gfx::Image::Create(700, 1120);
  {
    gfx::Canvas dc(image);
    PaintReflectanceContourGraph(dc, {0, 0, 700, 1120}, t);
  }
  // 700 x 1120 pixels: one pixel per unit, the panels from (120, 30) and (120, 575).
  EXPECT_EQ(image.GetPixel(120 + 15, 575 + 20), gfx::RGB(200, 250, 200));
  EXPECT_NE(image.GetPixel(120 + 15, 30 + 20), gfx::RGB(0, 0, 0));
  EXPECT_EQ(image.GetPixel(120 + 15, 30 + 450), gfx::RGB(0, 0, 0)) << "no rows past the five geometries";
  EXPECT_EQ(image.GetPixel(690, 1100), gfx::RGB(0, 0, 0));
  // The bar's top figure stands on black, not on the colour just filled beside it.
  EXPECT_EQ(image.GetPixel(120 + 450 - 45, 30 - 5), gfx::RGB(0, 0, 0));

  const double S = TrendReflectanceScale(t.MaxReflectance);
  auto dc = gfx::Canvas::Recording({700, 1120});
  dc->SetRecording(true);
  PaintReflectanceContourGraph(*dc, {0, 0, 700, 1120}, t);
  const auto calls = dc->Calls();
  for (const double figure : {S, S / 2.5, -S / 2.5})
    EXPECT_TRUE(Has(calls, "\"" + platform::text::Format("%5.1f", figure) + "\"")) << figure;
  EXPECT_TRUE(Has(calls, "\"No.  10\""));
  EXPECT_TRUE(Has(calls, "\"400nm\"") && Has(calls, "\"700nm\""));
}

TEST_F(TrendTest, ReflectanceValuesListEveryBandOfTheComparedSample) {
  WriteFile(path_, {1.0, 1.0}, nullptr);  // the compared set is the standard's twin
  LoadTrendData(core::kTrendFromMeasureFile);
  core::TrendDataSetRecord& t = core::TrendDataSet();
  auto dc = gfx::Canvas::Recording({1310, 800});
  dc->SetRecording(true);
  EXPECT_EQ(PaintTrendReflectanceValues(*dc, {0, 0, 1310, 800}, t, 0), 10);
  const auto calls = dc->Calls();
  EXPECT_TRUE(Has(calls, "\"No.5:\""));
  EXPECT_FALSE(Has(calls, "\"No.6:\""));  // five geometries: the other page columns stay black
  char first[32];
  std::snprintf(first, sizeof first, "%3dnm:%6.2f %6.2f", t.FirstWavelength, 100.0 * t.SpectraTable[t.GeometryCount][0],
                0.0);
  EXPECT_TRUE(Has(calls, first)) << first;
  EXPECT_TRUE(Has(calls, "TextOut(14,560,")) << "the last of 31 bands";
  EXPECT_TRUE(Has(calls, "Polyline([(10,64),(132,64),(132,584),(10,584),(10,64)])"));
  t.AxisMode = 1;  // by sample: no direction lines
  auto by_sample = gfx::Canvas::Recording({1310, 800});
  by_sample->SetRecording(true);
  PaintTrendReflectanceValues(*by_sample, {0, 0, 1310, 800}, t, 0);
  EXPECT_FALSE(Has(by_sample->Calls(), "IN : "));
  t.AxisMode = 0;
  // Before any set is loaded each geometry still has its column: heading, directions and frame.
  const int sets = t.SetCount;
  t.SetCount = 0;
  auto empty = gfx::Canvas::Recording({1310, 800});
  empty->SetRecording(true);
  PaintTrendReflectanceValues(*empty, {0, 0, 1310, 800}, t, 0);
  EXPECT_TRUE(Has(empty->Calls(), "\"No.5:\""));
  EXPECT_TRUE(Has(empty->Calls(), "IN : "));
  EXPECT_FALSE(Has(empty->Calls(), "\"No.6:\""));
  t.SetCount = sets;
}

// The points of every recorded five-point polyline: the metamerism graph's traces.
std::vector<std::vector<std::pair<int, int>>> Traces(const std::vector<std::string>& calls) {
  std::vector<std::vector<std::pair<int, int>>> out;
  for (const std::string& c : calls) {
    if (c.rfind("Polyline([", 0) != 0) continue;
    std::vector<std::pair<int, int>> pts;
    int x = 0, y = 0, used = 0;
    for (const char* p = c.c_str() + 10; std::sscanf(p, "(%d,%d)%n", &x, &y, &used) == 2; p += used + 1)
      pts.push_back({x, y});
    if (pts.size() == 5 && pts[0].second == 300 && pts[4].second == 0) out.push_back(pts);
  }
  return out;
}

TEST_F(TrendTest, MetamerismViewsLayOutColumnsAndScaleTheTracesByThePage) {
  struct Columns {
    int mode, width, columns;
  };
  for (const Columns& c : {Columns{9, 1310, 7}, Columns{9, 229, 0}, Columns{9, 230, 1}, Columns{11, 1310, 10},
                           Columns{12, 1310, 10}, Columns{11, 129, 0}, Columns{12, 130, 1}})
    EXPECT_EQ(TrendMetamerismColumns(c.mode, c.width), c.columns) << c.mode << " " << c.width;

  WriteFile(path_, {1.0, 1.06}, nullptr);
  LoadTrendData(core::kTrendFromMeasureFile);
  core::TrendDataSetRecord& t = core::TrendDataSet();
  t.StandardSet = 0;
  t.CompareSet = 1;
  for (int top : {0, 3}) {
    auto dc = gfx::Canvas::Recording({1310, 800});
    dc->SetRecording(true);
    EXPECT_EQ(PaintTrendMetamerism(*dc, {0, 0, 1310, 800}, 11, t, top), 10);
    const auto calls = dc->Calls();
    EXPECT_TRUE(Has(calls, "\"No." + std::to_string(top + 1) + ":\""));
    EXPECT_TRUE(Has(calls, "\"No.5:\""));
    EXPECT_FALSE(Has(calls, "\"No.6:\""));  // five geometries: the rest of the page stays black
    // The page's largest difference reaches the frame with the DE* trace, at its illuminant.
    double largest = 0;
    int at_illuminant = 0;
    for (int g = top; g < 5; ++g)
      for (int o = 0; o < 2; ++o)
        for (int k = 0; k < 5; ++k) {
          const TrendRows r = TrendPositionRows(t, g);
          const double de = TrendIlluminantDifference(t, r.standard, r.sample, o, k).de;
          if (de > largest) largest = de, at_illuminant = k;
        }
    ASSERT_GT(largest, 0);
    const auto traces = Traces(calls);
    ASSERT_EQ(traces.size(), static_cast<std::size_t>(6 * 2 * (5 - top)));
    int at_frame = 0;
    for (std::size_t i = 0; i < traces.size(); ++i)
      for (int k = 0; k < 5; ++k) {
        const int x = traces[i][static_cast<std::size_t>(k)].first;
        EXPECT_GE(x, 0);
        EXPECT_LE(x, 120);
        if (i % 6 == 4) {
          EXPECT_GE(x, 60) << "DH* carries no direction";
        }
        if (i % 6 == 5 && x == 120) {
          ++at_frame;
          EXPECT_EQ(k, at_illuminant);
        }
      }
    EXPECT_GE(at_frame, 1) << "top " << top;
  }

  // The values: each block lists its own observer's standard values and differences.
  auto values = gfx::Canvas::Recording({1310, 800});
  values->SetRecording(true);
  PaintTrendMetamerism(*values, {0, 0, 1310, 800}, 12, t, 0);
  const TrendRows r = TrendPositionRows(t, 0);
  for (int o = 0; o < 2; ++o) {
    const float* s = o == 0 ? t.IlluminantTable2[r.standard][2] : t.IlluminantTable10[r.standard][2];
    char line[64];
    std::snprintf(line, sizeof line, "D65:%6.2f %6.2f", s[0],
                  TrendIlluminantDifference(t, r.standard, r.sample, o, 2).dl);
    EXPECT_TRUE(Has(values->Calls(), line)) << line;
  }

  // A set compared with itself: no scale, every trace on its zero line, no non-number.
  t.CompareSet = 0;
  auto same = gfx::Canvas::Recording({1310, 800});
  same->SetRecording(true);
  PaintTrendMetamerism(*same, {0, 0, 1310, 800}, 11, t, 0);
  const auto flat = Traces(same->Calls());
  ASSERT_FALSE(flat.empty());
  for (std::size_t i = 0; i < flat.size(); ++i) EXPECT_EQ(flat[i][2].first, i % 6 == 5 ? 0 : 60);
}

TEST_F(TrendTest, MetamerismColourImageFillsEachIlluminantsPatchFromItsOwnWhite) {
  WriteFile(path_, {1.0, 1.06}, nullptr);
  LoadTrendData(core::kTrendFromMeasureFile);
  core::TrendDataSetRecord& t = core::TrendDataSet();
  t.StandardSet = 0;
  t.CompareSet = 1;
  gfx::Image picture = gfx::Image::Create(1310, 800);
  {
    gfx::Canvas dc(picture);
    EXPECT_EQ(PaintTrendMetamerism(dc, {0, 0, 1310, 800}, 9, t, 0), 7);
    dc.Flush();
  }
  const int B = (800 - 50) / 2;
  const TrendRows r = TrendPositionRows(t, 0);
  auto expected = [&](int row, int observer, int k) {
    const float* v = observer == 0 ? t.IlluminantTable2[row][k] : t.IlluminantTable10[row][k];
    int rgb[3];
    core::XYZToDisplayRGB({v[5], v[6], v[7]}, rgb);
    return gfx::RGB(rgb[0] & 255, rgb[1] & 255, rgb[2] & 255);
  };
  for (int o = 0; o < 2; ++o)
    for (int k : {0, 2}) {
      const int y0 = static_cast<int>((B - 25) * (1.0f - (k + 1) / 5.0f)) + 14;
      const int y1 = static_cast<int>((B - 25) * (1.0f - k / 5.0f)) + 6;
      const int y = 50 + (o + 1) * B - (y0 + y1) / 2;
      EXPECT_EQ(picture.GetPixel(50 + 100, y), expected(r.standard, o, k)) << o << " " << k;
      EXPECT_EQ(picture.GetPixel(50 + 140, y), expected(r.sample, o, k)) << o << " " << k;
    }
  // Without chromatic adaptation illuminant A's patch is warmer than D65's.
  EXPECT_NE(expected(r.standard, 0, 0), expected(r.standard, 0, 2));
  EXPECT_EQ(picture.GetPixel(50 + 180 * 6 + 100, 50 + B / 2), gfx::RGB(0, 0, 0));  // column 6: no geometry
}

// A sample row's swatch is the sample's flake image from its XYZ over the appearance
// geometries: a sweep from light to dark for a grey flop, whatever its display colour says.
TEST_F(TrendTest, SampleRowsShowTheFlakeImageOfTheirGeometries) {
  core::TrendDataSetRecord& t = core::TrendDataSet();
  t.AxisMode = 1;  // sample rows in the main list
  t.SetCount = 2, t.GeometryCount = 5, t.PageSize = 10, t.PageStart = 0;
  t.StandardSet = 0, t.CompareSet = 1;
  for (int row = 0; row < 10; ++row) {
    const float y = 60.0f - 10.0f * static_cast<float>(row % 5);  // light at 15 degrees, dark at 110
    t.XYZTable[row][0] = 0.9505f * y, t.XYZTable[row][1] = y, t.XYZTable[row][2] = 1.089f * y;
    t.RGBTable[row][0] = 255, t.RGBTable[row][1] = 0, t.RGBTable[row][2] = 0;
  }
  core::MeasureConditions.GeometryCount = 5;
  gfx::Image picture = gfx::Image::Create(500, 800);
  {
    gfx::Canvas dc(picture);
    PaintTrendMainList(dc, {0, 0, 500, 800}, t);
  }
  // Row 0 spans pixels 0..80; its right swatch x 50..90, y 100..700 of the row's 800 units.
  std::vector<gfx::Color> swatch;
  for (int y = 12; y <= 68; y += 4) swatch.push_back(picture.GetPixel(70, y));
  for (const gfx::Color c : swatch) {
    EXPECT_LT(std::abs(gfx::GetRValue(c) - gfx::GetGValue(c)), 12) << "a neutral sample, not its display colour";
    EXPECT_LT(std::abs(gfx::GetBValue(c) - gfx::GetGValue(c)), 12);
  }
  const auto [darkest, lightest] = std::minmax_element(
      swatch.begin(), swatch.end(), [](gfx::Color a, gfx::Color b) { return gfx::GetGValue(a) < gfx::GetGValue(b); });
  EXPECT_GT(gfx::GetGValue(*lightest) - gfx::GetGValue(*darkest), 30) << "the bands sweep the viewing angles";
}

TEST(TrendColourImage, CellsFillAColumnTopToBottomThenTheNext) {
  struct Case {
    int page, row;
    int wx, wy;
    float fx, fy;
  } const cases[] = {
      {10, 0, 2000, 2500, 0.085f, 0.18f},                                       // column 0, cell row 0 of 5
      {10, 7, 2000, 2500, 0.585f, 0.58f},                                       // column 1, cell row 2
      {5, 4, 1000, 2500, 0.17f, 0.98f},   {6, 5, 2000, 1500, 0.585f, 0.9657f},  // cells of 1000 / 3 = 333 pixels
      {3, 1, 1000, 2500, 0.17f, 0.38f},                                         // page 3 uses the rows of page 5
  };
  for (const Case& c : cases) {
    const TrendColourCell cell = TrendColourImageCell(c.page, c.row, {1000, 1000});
    EXPECT_EQ(cell.window.cx, c.wx) << c.page << " " << c.row;
    EXPECT_EQ(cell.window.cy, c.wy) << c.page << " " << c.row;
    EXPECT_NEAR(cell.fx, c.fx, 1e-5) << c.page << " " << c.row;
    EXPECT_NEAR(cell.fy, c.fy, 1e-5) << c.page << " " << c.row;
  }
}

TEST_F(TrendTest, SpectrumSurfacesScaleByDecadesAndByTheDifference) {
  core::TrendDataSetRecord& t = core::TrendDataSet();
  auto paint = [&](int mode) {
    auto dc = gfx::Canvas::Recording({700, 700});
    dc->SetRecording(true);
    core::ColorDiffAutoScale = 1;
    core::View3DState = {-1500, -1500, -1500, 1, 1, 1, 15, 0, -45, 15000};
    PaintTrendSpectrumSurfaces(*dc, {0, 0, 700, 700}, mode, t, TrendReflectanceScale(TrendPageDifference(t)));
    return dc->Calls();
  };
  // Nothing loaded: two decades, the last step, no list.
  LoadTrendData(core::kTrendFromHits);
  EXPECT_TRUE(Has(paint(8), "SCALE: 2.0"));
  auto calls = paint(16);
  EXPECT_TRUE(Has(calls, "SCALE:10000.0"));
  EXPECT_FALSE(Has(calls, "No. :  ODR    DOD"));
  // One set: each geometry against the first; that geometry's own row shows 100 and 0.
  WriteFile(path_, {1.0}, nullptr);
  LoadTrendData(core::kTrendFromMeasureFile);
  ASSERT_LT(t.MinLogReflectance, -1.0);
  ASSERT_GT(t.MinLogReflectance, -2.0);
  EXPECT_TRUE(Has(paint(8), "SCALE: 3.0"));  // from log R -2 to 1
  calls = paint(16);
  EXPECT_TRUE(Has(calls, "\"   1:100.00   0.00\""));
  EXPECT_TRUE(Has(calls, "\"   5:"));
  EXPECT_FALSE(Has(calls, "\"   6:"));
}

class TrendDialogTest : public TrendTest {
 protected:
  void Run(const std::function<void(testkit::Driver&, CColorDiff3&)>& script) {
    core::ColorDiff3Source = core::kTrendFromMeasureFile;
    CColorDiff3 viewer;
    testkit::RunModal(viewer, [&](testkit::Driver& d) {
      script(d, viewer);
      d.Click(ui::IDOK);
    });
  }
};

// "Measure" starts the measurement window from the current side's spectra; OK takes the reading
// into the side with its colour values, Cancel leaves the side as it was.
TEST_F(TrendDialogTest, MeasureTakesAReadingIntoTheCurrentSideOnOkOnly) {
  WriteFile(path_, {1.0, 1.02}, nullptr);
  // The side's own counts, those of the goniometric measurement, not the matching's.
  const auto conditions = core::MeasureConditions;
  core::MeasureConditions.MeasuredGeometryCount = 5;
  core::MeasureConditions.InstrumentBandCount2 = 31;
  core::MeasureConditions.GeometryCount = 3;
  core::MeasureConditions.BandCount = 16;
  core::CurrentSide = 1;
  for (int g = 0; g < core::kSideRows; ++g) core::SideSpectra[1][g][core::kSideBand400] = 0.25;
  core::SideFilled[1] = 0;
  testkit::ModalAnswers answers;
  double handed = 0;
  for (const auto& step : {std::pair{ui::IDCANCEL, 0.9}, std::pair{ui::IDOK, 0.5}}) {
    // Named copies: clang 14 cannot capture a structured binding.
    const auto answer = step.first;
    const double value = step.second;
    answers.AnswerNext(measurement::kMeasureDialogId, [&, answer, value] {
      handed = core::MeasurementResult.Spectra[2][0];
      for (auto& row : core::MeasurementResult.Spectra) row.fill(value);
      return answer;
    });
    Run([&](testkit::Driver& d, CColorDiff3&) { d.Click(kTrendMeasure); });
    EXPECT_DOUBLE_EQ(handed, 0.25) << "the side goes to the window";
    EXPECT_DOUBLE_EQ(core::SideSpectra[1][4][core::kSideBand400 + 30], answer == ui::IDOK ? 0.5 : 0.0);
    EXPECT_EQ(core::SideFilled[1], answer == ui::IDOK ? 1 : 0);
  }
  EXPECT_DOUBLE_EQ(core::SideSpectra[1][5][core::kSideBand400], 0.25) << "rows past the geometries stay";
  EXPECT_GT(core::SideColourValues[1][0][core::kSideL], 70.0) << "a reflectance of 0.5 is light";
  std::memset(core::SideSpectra, 0, sizeof core::SideSpectra);
  core::SideFilled[1] = 0;
  core::CurrentSide = 0;
  core::MeasureConditions = conditions;
}

TEST_F(TrendDialogTest, EachGraphSetsItsPrintLayoutAndClosingGivesTheFormulaReportBack) {
  WriteFile(path_, {1.0, 1.02, 1.04}, nullptr);
  Run([&](testkit::Driver& d, CColorDiff3& viewer) {
    EXPECT_EQ(core::TrendDataSet().SetCount, 3);
    EXPECT_EQ(core::ReportType, 2);  // mode A
    viewer.SelectGraphMode(13);
    EXPECT_EQ(core::ReportType, 12);
    // A mode without a graph paints nothing: the layout and the picture stay as they were.
    constexpr gfx::Color kMark = gfx::RGB(255, 0, 255);
    { ui::ClientDC(viewer.GetDlgItem(kPicture)).FillSolidRect({0, 0, 8, 8}, kMark); }
    viewer.SelectGraphMode(6);
    EXPECT_EQ(core::ReportType, 12);
    EXPECT_EQ(d.Pixel(kPicture, 3, 3), kMark);
    // Page size 5 keeps the cursor on the page.
    core::TrendDataSet().GeometryScroll = 4;
    d.Click(1076);
    EXPECT_EQ(core::TrendDataSet().PageSize, 5);
    EXPECT_EQ(core::TrendDataSet().PageStart, 0);
    // Set mode: a click on the second list's row 2 picks geometry 2.
    d.Click(kTrendSetMode);
    ui::Rect r = d.Control(kTrendSetList).GetWindowRect();
    ui::Window(d.dialog()).ScreenToClient(&r);
    d.LeftClickAt({r.left + 20, r.top + r.Height() / 10 * 2 + 3});
    EXPECT_EQ(core::TrendDataSet().CurrentGeometry, 2);
    // Set Compare, then a click on the main list's third row makes set 2 the compared set.
    d.Click(kTrendSetCompare);
    ui::Rect m = d.Control(kTrendMainList).GetWindowRect();
    ui::Window(d.dialog()).ScreenToClient(&m);
    d.LeftClickAt({m.left + 20, m.top + m.Height() / 5 * 2 + 3});
    EXPECT_EQ(core::TrendDataSet().CompareSet, 2);
  });
  EXPECT_EQ(core::ReportType, 12);
  testkit::OnNextModal([](testkit::Driver& d) { d.dialog().EndDialog(ui::IDOK); });
  RunColourDifferenceTrend(core::kTrendFromMeasureFile);
  EXPECT_EQ(core::ReportType, core::kFormulaReport);
}

// With no set to list, the set list's bar has the empty range.
TEST_F(TrendDialogTest, AnEmptySourceGivesTheListBarTheEmptyRange) {
  testkit::Prompts prompts;
  Run([&](testkit::Driver&, CColorDiff3& viewer) {
    ui::ScrollInfo info;
    ASSERT_TRUE(viewer.GetDlgItem<ui::ScrollBar>(kTrendSetBar).GetScrollInfo(&info, ui::SIF_RANGE));
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, -1);
  });
}

TEST_F(TrendDialogTest, ToleranceEditsTheViewersLimitsAndLeavesTheWork) {
  WriteFile(path_, {1.0, 1.0, 1.04}, nullptr);
  const core::AngleSpectra target = database::testing::Sample(0.3, 0.2, 20.0);
  core::WorkTable[0].TargetSpectra = target;
  Run([&](testkit::Driver& d, CColorDiff3&) {
    const core::TrendDataSetRecord& t = core::TrendDataSet();
    EXPECT_EQ(t.FailTable[10], 0);
    testkit::OnNextModal([](testkit::Driver& editor) {
      editor.Type(1385, "0.01");  // the DE*ab limit of the first geometry
      editor.Focus(1386);
      editor.Click(ui::IDOK);
    });
    d.Click(kTrendTolerance);
    EXPECT_FLOAT_EQ(t.Tolerance.DeltaEab[0], 0.01f);
    EXPECT_EQ(t.FailTable[10], 1);  // judged again with the new limit
    EXPECT_EQ(t.FailTable[5], 0);   // the standard's twin still passes
  });
  EXPECT_EQ(core::WorkTable[0].Tolerance.DeltaEab[0], 0.0f);
  EXPECT_EQ(core::WorkTable[0].TargetSpectra, target);
}

// Each graph button's lamp stands level with the button, as high as it.
TEST_F(TrendDialogTest, EachModeLampIsAsHighAsItsButton) {
  WriteFile(path_, {1.0}, nullptr);
  Run([&](testkit::Driver& d, CColorDiff3&) {
    for (const TrendModeButton& m : kTrendModes) {
      const ui::Rect lamp = d.Control(m.lamp).GetWindowRect(), button = d.Control(m.button).GetWindowRect();
      EXPECT_EQ(lamp.top, button.top) << m.caption;
      EXPECT_EQ(lamp.Height(), button.Height()) << m.caption;
    }
  });
}

// Picking a row in a list leaves the cursor row where Prev. and Next put it, so a new page
// size brings the cursor's page back, not the picked row's.
TEST_F(TrendDialogTest, APickedRowDoesNotMoveTheCursorRow) {
  std::vector<double> lifts;
  for (int i = 0; i < 14; ++i) lifts.push_back(1.0 + 0.01 * i);
  WriteFile(path_, lifts, nullptr);
  Run([&](testkit::Driver& d, CColorDiff3&) {
    const core::TrendDataSetRecord& t = core::TrendDataSet();
    d.Click(kTrendSetMode);  // the main list holds the fourteen sets
    d.Click(1076);           // pages of 5
    d.Scroll(kTrendMainBar, ui::SB_THUMBTRACK, 8);
    ASSERT_EQ(t.PageStart, 8);
    ui::Rect m = d.Control(kTrendMainList).GetWindowRect();
    ui::Window(d.dialog()).ScreenToClient(&m);
    d.LeftClickAt({m.left + 20, m.top + m.Height() / 5 * 2 + 3});
    EXPECT_EQ(t.StandardSet, 10);
    d.Click(1080);  // pages of 10: the cursor, still on the first row, is shown
    EXPECT_EQ(t.PageStart, 0);
  });
}

// A larger window gives its room to the graph area, with the column bar under it; the column
// bar pages the metamerism views as it does the value lists, over the rows of the list mode.
TEST_F(TrendDialogTest, TheGraphAreaTakesTheWindowsRoomAndTheColumnBarPagesEveryPagedMode) {
  std::vector<double> lifts;
  for (int i = 0; i < 14; ++i) lifts.push_back(1.0 + 0.01 * i);
  WriteFile(path_, lifts, nullptr);
  Run([&](testkit::Driver& d, CColorDiff3& viewer) {
    ui::Window self(d.dialog());
    EXPECT_NE(self.GetStyle() & ui::WS_MAXIMIZEBOX, 0u) << "the window can be maximised again";
    const ui::Rect outer = self.GetWindowRect();
    self.MoveWindow(outer.left, outer.top, outer.Width() + 200, outer.Height() + 100);
    const ui::Rect client = self.GetClientRect();
    ui::Rect area = d.Control(kPicture).GetWindowRect();
    self.ScreenToClient(&area);
    EXPECT_EQ(area.right, client.right);
    ui::Rect bar = d.Control(kTrendColumnBar).GetWindowRect();
    self.ScreenToClient(&bar);
    EXPECT_EQ(bar.top, client.bottom - 25);
    EXPECT_EQ(bar.Width(), area.Width());
    EXPECT_EQ(area.bottom, bar.top);

    d.Click(kTrendSetMode);  // fourteen sets across
    const int columns = d.Control(kPicture).GetClientRect().Width() / 130;
    ASSERT_LT(columns, 14);
    for (const int mode : {11, 12, 13, 19}) {
      viewer.SelectGraphMode(mode);
      auto column_bar = d.Get<ui::ScrollBar>(kTrendColumnBar);
      int low = 0, high = 0;
      column_bar.GetScrollRange(&low, &high);
      EXPECT_EQ(high, 13) << mode;
      d.Scroll(kTrendColumnBar, ui::SB_THUMBTRACK, 0);
      d.Scroll(kTrendColumnBar, ui::SB_LINERIGHT);
      EXPECT_EQ(column_bar.GetScrollPos(), 1) << mode;
      d.Scroll(kTrendColumnBar, ui::SB_RIGHT);
      EXPECT_EQ(column_bar.GetScrollPos(), 14 - columns) << mode << ": the last page is full";
      EXPECT_EQ(core::TrendItemsPerView[core::TrendListViewOfMode(mode)], columns) << mode;
    }
    // A printed sheet leaves five items in the view's count; the view's next paint counts again.
    core::TrendItemsPerView[core::TrendListViewOfMode(19)] = 5;
    viewer.Invalidate(false);
    d.Paint();
    EXPECT_EQ(core::TrendItemsPerView[core::TrendListViewOfMode(19)], columns);
    // Back to the geometries: the bar spans the five of them.
    d.Click(kTrendAngleMode);
    int low = 0, high = 0;
    d.Get<ui::ScrollBar>(kTrendColumnBar).GetScrollRange(&low, &high);
    EXPECT_EQ(high, 4);
  });
}

// A button's release ends the drags only while that button drags: letting go of the left
// button during a zoom keeps zooming; the right button's release during a turn ends both.
TEST_F(TrendDialogTest, EachButtonsReleaseEndsTheDragsOnlyWhileItDrags) {
  WriteFile(path_, {1.0, 1.02}, nullptr);
  Run([&](testkit::Driver& d, CColorDiff3&) {
    ui::Rect r = d.Control(kPicture).GetWindowRect();
    ui::Window(d.dialog()).ScreenToClient(&r);
    const ui::Point start{r.left + r.Width() / 2, r.top + r.Height() / 2};
    auto& view = core::View3DState;
    d.Mouse(ui::WM_RBUTTONDOWN, start, ui::MK_RBUTTON);
    d.Mouse(ui::WM_MOUSEMOVE, {start.x, start.y + 30}, ui::MK_RBUTTON);
    EXPECT_DOUBLE_EQ(view.scaleX, 1.1);  // 30 pixels down: ten steps of the magnification bar
    d.Mouse(ui::WM_LBUTTONUP, {start.x, start.y + 30}, ui::MK_RBUTTON);
    d.Mouse(ui::WM_MOUSEMOVE, {start.x, start.y + 60}, ui::MK_RBUTTON);
    EXPECT_DOUBLE_EQ(view.scaleX, 1.2) << "the zoom goes on";
    d.Mouse(ui::WM_RBUTTONUP, {start.x, start.y + 60});
    d.Mouse(ui::WM_MOUSEMOVE, {start.x, start.y + 90});
    EXPECT_DOUBLE_EQ(view.scaleX, 1.2);

    const double turn = view.turnAngle;
    d.Mouse(ui::WM_LBUTTONDOWN, start, ui::MK_LBUTTON);
    d.Mouse(ui::WM_MOUSEMOVE, {start.x + 25, start.y}, ui::MK_LBUTTON);
    EXPECT_DOUBLE_EQ(view.turnAngle, turn + 2);  // 25 / 10 steps
    d.Mouse(ui::WM_RBUTTONDOWN, {start.x + 25, start.y}, ui::MK_LBUTTON | ui::MK_RBUTTON);
    d.Mouse(ui::WM_RBUTTONUP, {start.x + 25, start.y}, ui::MK_LBUTTON);
    d.Mouse(ui::WM_MOUSEMOVE, {start.x + 75, start.y + 30}, ui::MK_LBUTTON);
    EXPECT_DOUBLE_EQ(view.turnAngle, turn + 2) << "both drags ended";
    EXPECT_DOUBLE_EQ(view.scaleX, 1.2);
    d.Pump();
  });
}

// A press on the graph of a turning mode compares the sets again and redraws as a pick in the
// lists does, and starts the turn; in a mode without a 3D view the press is ignored.
TEST_F(TrendDialogTest, APressOnTheGraphComparesAgainAndStartsTheTurn) {
  WriteFile(path_, {1.0, 1.02}, nullptr);
  Run([&](testkit::Driver& d, CColorDiff3& viewer) {
    core::TrendDataSetRecord& t = core::TrendDataSet();
    const double compared = t.MaxDeltaE;
    ASSERT_GT(compared, 0.0);
    ui::Rect r = d.Control(kPicture).GetWindowRect();
    ui::Window(d.dialog()).ScreenToClient(&r);
    const ui::Point at{r.left + r.Width() / 2, r.top + r.Height() / 2};

    t.MaxDeltaE = 0;
    const double turn = core::View3DState.turnAngle;
    d.Mouse(ui::WM_LBUTTONDOWN, at, ui::MK_LBUTTON);
    EXPECT_DOUBLE_EQ(t.MaxDeltaE, compared);
    d.Mouse(ui::WM_MOUSEMOVE, {at.x + 25, at.y}, ui::MK_LBUTTON);
    EXPECT_DOUBLE_EQ(core::View3DState.turnAngle, turn + 2);
    d.Mouse(ui::WM_LBUTTONUP, {at.x + 25, at.y});

    viewer.SelectGraphMode(5);
    t.MaxDeltaE = 0;
    d.Mouse(ui::WM_LBUTTONDOWN, at, ui::MK_LBUTTON);
    d.Mouse(ui::WM_LBUTTONUP, at);
    EXPECT_EQ(t.MaxDeltaE, 0.0);
    d.Pump();
  });
}

// The colour image shows the cells of the list's page whatever "Disp. All" says.
TEST_F(TrendDialogTest, TheColourImageShowsTheListsPageEvenWithDispAll) {
  WriteFile(path_, {1.0, 1.02}, nullptr);
  Run([&](testkit::Driver& d, CColorDiff3& viewer) {
    core::TrendDataSetRecord& t = core::TrendDataSet();
    ASSERT_GE(t.GeometryCount, 3);
    t.PageStart = 2;
    viewer.SelectGraphMode(5);
    d.Pump();
    const ui::Rect r = d.Control(kPicture).GetClientRect();
    auto picture = [&] {
      std::uint64_t sum = 0;
      for (int x = 3; x < r.Width(); x += 5)
        for (int y = 3; y < r.Height(); y += 5) sum = sum * 31 + d.Pixel(kPicture, x, y);
      return sum;
    };
    const std::uint64_t page = picture();
    d.Click(kTrendShowAll);
    viewer.SelectGraphMode(5);
    d.Pump();
    EXPECT_EQ(t.ShowAll, 1);
    EXPECT_EQ(picture(), page);
    t.PageStart = 0;
    viewer.SelectGraphMode(5);
    d.Pump();
    EXPECT_NE(picture(), page) << "another page shows other cells";
    d.Click(kTrendShowAll);
  });
}

// The window's perspective bar and the wheel over the picture set the scales and, by the mode's
// group, the viewer distance; a preset leaves the bar; a double click shows the pop-up 360 pixels
// left of the picture.
TEST_F(TrendDialogTest, PerspectiveBarAndWheelSetTheViewAndTheDoubleClickPlacesThePopup) {
  WriteFile(path_, {1.0, 1.01, 0.99}, nullptr);
  Run([&](testkit::Driver& d, CColorDiff3& viewer) {
    auto bar = d.Get<ui::ScrollBar>(kTrendPerspectiveBar);
    const auto& view = core::View3DState;
    ui::Rect area = d.Control(kPicture).GetWindowRect();
    ui::Window(d.dialog()).ScreenToClient(&area);
    const ui::Point inside{area.left + 100, area.top + 100};

    d.Scroll(kTrendPerspectiveBar, ui::SB_PAGERIGHT);  // mode A
    EXPECT_EQ(bar.GetScrollPos(), 205);
    EXPECT_NEAR(view.scaleX, std::pow(405.0 / 400, 0.3), 1e-12);
    EXPECT_NEAR(view.viewerDistance, 6000 * std::pow(405.0 / 400, 405.0 / 120), 1e-6);
    d.Wheel(inside, -120);
    EXPECT_EQ(bar.GetScrollPos(), 195);
    EXPECT_NEAR(view.scaleZ, std::pow(395.0 / 400, 0.3), 1e-12);

    viewer.SelectGraphMode(3);  // mode D: TRI with scales 1, the bar stays
    EXPECT_EQ(view.scaleY, 1.0);
    EXPECT_EQ(bar.GetScrollPos(), 195);
    d.Scroll(kTrendPerspectiveBar, ui::SB_LINELEFT);
    EXPECT_NEAR(view.viewerDistance, 15000 * std::pow(394.0 / 400, 5), 1e-6);

    d.Scroll(kTrendPerspectiveBar, ui::SB_THUMBTRACK, 395);
    d.Wheel(inside, 120);  // the notch stops at the end of the range; the thumb of page 5 at 396
    EXPECT_EQ(bar.GetScrollPos(), 396);
    EXPECT_NEAR(view.viewerDistance, 15000 * std::pow(600.0 / 400, 5), 1e-6);
    d.Scroll(kTrendPerspectiveBar, ui::SB_THUMBTRACK, 194);

    viewer.SelectGraphMode(5);  // no 3D view: the wheel does nothing
    const double scale = view.scaleX;
    d.Wheel(inside, 120);
    EXPECT_EQ(bar.GetScrollPos(), 194);
    EXPECT_EQ(view.scaleX, scale);

    viewer.SelectGraphMode(0);
    d.DoubleClickAt(inside);
    ASSERT_NE(viewer.SettingsPopup(), nullptr);
    EXPECT_TRUE(viewer.SettingsPopup()->IsWindowVisible());
    const ui::Rect picture = d.Control(kPicture).GetWindowRect(), at = viewer.SettingsPopup()->GetWindowRect();
    EXPECT_EQ(at.left, picture.left - 360);
    EXPECT_EQ(at.top, picture.top);
  });
}

// For a person to look at: modes A, B, D, O and the trend graphs P and Q on a lot of five.
TEST_F(TrendDialogTest, Screenshots) {
  core::ToleranceRecord limits{};
  for (int g = 0; g < 5; ++g) limits.DeltaEab[g] = 2.0f, limits.Odr[g] = 2.0f;
  WriteFile(path_, {1.0, 1.01, 0.99, 1.03, 1.05}, &limits);
  Run([&](testkit::Driver& d, CColorDiff3&) {
    d.Click(kTrendSetMode);
    for (const auto& [button, name] :
         {std::pair{1482, "trend_mode_c.png"}, std::pair{1479, "trend_mode_a.png"}, std::pair{1480, "trend_mode_b.png"},
          std::pair{1484, "trend_mode_d.png"}, std::pair{1516, "trend_mode_o.png"}, std::pair{1518, "trend_mode_p.png"},
          std::pair{1520, "trend_mode_q.png"}, std::pair{1522, "trend_mode_r.png"}, std::pair{1506, "trend_mode_l.png"},
          std::pair{1494, "trend_mode_g.png"}, std::pair{1510, "trend_mode_n.png"}, std::pair{1488, "trend_mode_f.png"},
          std::pair{1504, "trend_mode_k.png"}, std::pair{1486, "trend_mode_e.png"}}) {
      d.Click(button);
      d.Paint();
      EXPECT_TRUE(d.Screenshot(name));
    }
    d.Click(kTrendAngleMode);
    for (const auto& [button, name, report] :
         {std::tuple{1496, "trend_mode_h.png", 9}, std::tuple{1500, "trend_mode_i.png", 10},
          std::tuple{1502, "trend_mode_j.png", 11}}) {
      d.Click(button);
      d.Paint();
      EXPECT_EQ(core::ReportType, report);
      EXPECT_TRUE(d.Screenshot(name));
    }
    EXPECT_NE(d.Pixel(kTrendMainList, 25, 30), gfx::RGB(0, 0, 0));
  });
}

}  // namespace
}  // namespace gui::colordiff
