// The colour-data reports of the viewers on a measured-data file loaded as the trend viewer
// loads it: the dispatch, the header, the paged lists with their page numbers and the value
// sheet's running verdict, the scale choice, the single-work report without a trial, the
// viewer's Print Out, and PDFs of a few types for a person to look at.

#include "gui/reports/colour_data_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/data/records/measure_record_codec.h"
#include "core/data/records/measurement_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/tolerance_record.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/state/data_file_picker.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/measure_sides.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/report_type.h"
#include "database/store/tests/db_test_support.h"
#include "engine/recipe/histogram_profiles.h"
#include "gui/colordiff/common/comparison_data.h"
#include "gui/colordiff/common/trend_contour.h"
#include "gui/colordiff/trend_data.h"
#include "gui/common/child_frame.h"
#include "gui/common/main_frame.h"
#include "gui/common/orbanth_doc.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/graphs/view3d_presets.h"
#include "gui/graphs/view3d_state.h"
#include "gui/reports/colour_data_layouts.h"
#include "gui/reports/orbanth_view.h"
#include "gui/reports/tests/report_frame.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"
#include "platform/ui/frame_wnd.h"

namespace gui::reports {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;

constexpr std::time_t kReportDate = 1767225600;  // 2026-01-01 00:00 UTC
std::time_t FixedClock() { return kReportDate; }

int Count(const std::vector<std::string>& calls, const std::string& part) {
  return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                        [&](const std::string& c) { return c.find(part) != std::string::npos; }));
}

// The print frame as start-up builds it, over a trend set read from a measured-data file.
class ColourDataReportTest : public database::testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    core::ResetColourDiffStateForTests();
    core::ResetGraphViewStateForTests();
    ReportClock = FixedClock;
    core::SettingsBlock.WavelengthRange[0] = 400;
    core::SettingsBlock.WavelengthRange[1] = 700;
    core::SettingsBlock.WavelengthRange[2] = 10;
    std::memset(core::MeasureSetMarks, 0, sizeof core::MeasureSetMarks);
    core::TrendDataSet().AdaptingLuminance = 93.26;
    core::TrendDataSet().ShowAll = 0;
    platform::text::CopyToField("Pearl White", core::WorkTable[0].Name);
    core::WorkTable[0].Illuminant = 99;
    core::WorkTable[0].Observer = 99;
    core::ReportType = 0;
    std::filesystem::create_directories(Host("C:\\Lots"));

    ASSERT_NO_FATAL_FAILURE(print_.Open());
    frame_ = &print_.frame();
    view_ = &print_.view();
    // Printed positions follow the view's client size: the frame's is fixed.
    ASSERT_EQ(frame_->GetClientRect(), (gfx::Rect{0, 0, kPrintFrameSize, kPrintFrameSize}));
  }
  void TearDown() override {
    print_.Close();
    ReportClock = [] { return std::time(nullptr); };
    core::WorkTable[0].Tolerance = core::ToleranceRecord{};
    core::PickedDataFilePath[0] = '\0';
    core::ReportType = 0;
    DatabaseTest::TearDown();
  }

  // `sets` records of `geometries` geometries each, set k lifted by 1 + 0.01 k, with the
  // comment "lot k" (k from 1), loaded as the trend viewer loads a measured-data file.
  void LoadLots(int sets, int geometries) {
    auto& wg = core::SettingsBlock.WorkingGeometry;
    for (int g = 0; g < geometries; ++g) wg.IncidenceTheta[g] = -45.0f, wg.DetectionTheta[g] = 40.0f - 10.0f * g;
    const core::AngleSpectra standard = database::testing::Sample(0.2, 0.5, 12.0);
    std::vector<std::uint8_t> bytes;
    static core::measure_codec::MeasureSetRecord r;
    for (int k = 0; k < sets; ++k) {
      r = core::measure_codec::MeasureSetRecord{};
      r.id = std::to_string(k + 1) + " Lot";
      r.comment = "lot " + std::to_string(k + 1);
      for (int g = 0; g < std::min(geometries, 10); ++g)
        for (int b = 0; b < 31; ++b)
          r.spectra[g][b] = static_cast<float>(standard[static_cast<std::size_t>(g % 5)][static_cast<std::size_t>(b)] *
                                               (1.0 + 0.01 * k + 0.002 * g));
      std::vector<std::uint8_t> record(core::kMeasureDataSetRecordSize);
      core::measure_codec::Pack(r, record);
      bytes.insert(bytes.end(), record.begin(), record.end());
    }
    ASSERT_TRUE(platform::fs::WriteFileAtomically(path_, bytes));
    std::snprintf(core::PickedDataFilePath, sizeof core::PickedDataFilePath, "%s", path_.c_str());
    core::ColorDiff3Source = core::kTrendFromMeasureFile;
    colordiff::LoadTrendData(core::kTrendFromMeasureFile);
    core::TrendDataSet().AxisMode = 0;  // as the viewer lists a load
    // The 3D graphs show the view the viewer opens with.
    const auto preset = graphs::ViewPresetFor(graphs::kOwnerColourDiffTrend, graphs::ViewButton::kTri, 200);
    ASSERT_TRUE(preset);
    core::View3DState = preset->view;
    core::View3DState.scaleX = core::View3DState.scaleY = core::View3DState.scaleZ = 1;
    ASSERT_EQ(core::TrendDataSet().SetCount, sets);
  }

  std::vector<std::string> Screen(int type) {
    core::ReportType = type;
    auto dc = gfx::Canvas::Recording({1100, 1100});
    dc->SetRecording(true);
    view_->OnDraw(*dc);
    return dc->Calls();
  }
  std::vector<std::string> Paper(int type, unsigned page) {
    core::ReportType = type;
    ui::PrintInfo info;
    info.SetMaxPage(static_cast<unsigned>(ColourDataPageCount(type)));
    info.m_nCurPage = page;
    auto dc = gfx::Canvas::Recording({1100, 1100});
    dc->SetRecording(true);
    view_->OnPrint(*dc, info);
    return dc->Calls();
  }
  int PrintToPdf(int type, const std::string& name, bool landscape = false) {
    core::ReportType = type;
    return print_.PrintToPdf(testkit::ScreenshotDir() / name, landscape);
  }

  const std::string path_ = "C:\\Lots\\lots.mdat";
  testing::ReportFrame print_;
  CMainFrame* frame_ = nullptr;
  COrbanthView* view_ = nullptr;
};

TEST_F(ColourDataReportTest, TypesOutsideTheLayoutsDrawAnEmptyPageAndTypeThreeIsTypeTwo) {
  LoadLots(3, 5);
  for (int type : {-1, 21, 29, 30}) {
    EXPECT_TRUE(Screen(type).empty()) << type;
    EXPECT_EQ(ColourDataPageCount(type), 0) << type;
  }
  core::ColourDiffDisplayMode = 1;
  const auto two = Screen(2);
  EXPECT_GT(Count(two, "TextOut("), 10);
  EXPECT_EQ(Screen(3), two);
  // Drawing changes no choice of the viewer: a second print is the same page.
  EXPECT_EQ(Screen(3), two);
  EXPECT_EQ(core::ReportType, 3);
}

TEST_F(ColourDataReportTest, HeaderNamesTheWorkAndTheStandardSetWithItsRecordsComment) {
  LoadLots(3, 5);
  core::WorkTable[0].CoatType = 6;
  core::WorkTable[0].CalculationMode = 1000;
  platform::text::CopyToField("Jane", core::SideOperator[0]);
  core::TrendDataSet().StandardSet = 2;
  const auto calls = Screen(5);
  EXPECT_EQ(Count(calls, "TextOut(700,-500,\"Target Name     :Pearl White\")"), 1);
  EXPECT_EQ(Count(calls, "\"    Light Source:Illuminant D65\""), 1);
  EXPECT_EQ(Count(calls, "\"    View Angle  :10 degree\""), 1);
  EXPECT_EQ(Count(calls, "\"Version_Number :Tessaline Version A07 2-Coat Convert Mode\""), 1);
  EXPECT_EQ(Count(calls, "\"Operator       :Jane\""), 1);
  EXPECT_EQ(Count(calls, "TextOut(5000,-2500,\"Color ID       :3 Lot\")"), 1);
  // The comment of the record the standard set came from, not of the record its name numbers.
  EXPECT_EQ(Count(calls, "TextOut(5000,-2700,\"Color Comment  :lot 3\")"), 1);

  // A set from another source has no record to read; a file cut short gives no comment either.
  core::ColorDiff3Source = core::kTrendFromSides;
  EXPECT_EQ(Count(Screen(5), "Color Comment"), 0);
  core::ColorDiff3Source = core::kTrendFromMeasureFile;
  const auto bytes = Bytes(path_);
  ASSERT_TRUE(platform::fs::WriteFileAtomically(
      path_, std::span<const std::uint8_t>(bytes.data(), 2 * core::kMeasureDataSetRecordSize + 100)));
  EXPECT_EQ(Count(Screen(5), "Color Comment"), 0);
  EXPECT_EQ(Count(Screen(5), "\"Range          :\""), 1);
}

TEST_F(ColourDataReportTest, HeaderTextsByCode) {
  struct Case {
    int code;
    const char* light;
    const char* angle;
  };
  for (const Case& c : {Case{0, "Illuminant A", "2 degree"}, Case{1, "Illuminant C", "10 degree"},
                        Case{99, "Illuminant D65", "10 degree"}, Case{7, "", ""}}) {
    EXPECT_EQ(LightSourceText(c.code), c.light) << c.code;
    EXPECT_EQ(ViewAngleText(c.code), c.angle) << c.code;
  }
  core::WorkRecord w{};
  struct Coat {
    int coat, mode;
    const char* line;
  };
  for (const Coat& c :
       {Coat{3, 0, "Tessaline Version A07 Solid Coat Auto Mode"},
        Coat{5, 1, "Tessaline Version A07 3-Coat Manual Mode"}, Coat{7, 2, "Tessaline Version A07 2-Coat Convert Mode"},
        Coat{109, 0, "Tessaline Version A07 Multi-Layer Auto Mode"}}) {
    w.CoatType = c.coat;
    w.CalculationMode = static_cast<std::int16_t>(c.mode);
    EXPECT_EQ(ReportVersionLine(w), c.line);
  }
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(ReportDateText(kReportDate), "Thu Jan  1 00:00:00 2026");
  EXPECT_EQ(ReportDateText(kReportDate + 10 * 86400 + 3661), "Sun Jan 11 01:01:01 2026");
}

TEST_F(ColourDataReportTest, SixItemsPrintTwoPagesNumberedOnPaperOnly) {
  LoadLots(6, 5);
  core::TrendDataSet().AxisMode = 1;  // the items are the six sets
  for (int type : {9, 10, 11, 12}) {
    core::ReportType = type;
    EXPECT_EQ(ColourDataPageCount(type), 2) << type;
    EXPECT_EQ(Count(Paper(type, 1), "\"1 / 2\""), 1) << type;
    EXPECT_EQ(Count(Paper(type, 2), "\"2 / 2\""), 1) << type;
    EXPECT_EQ(Count(Screen(type), " / "), 0) << type;
    // The page number is in the layout's own font, the smaller one of the reflectance list.
    const auto calls = Paper(type, 1);
    const auto footer = std::find_if(calls.begin(), calls.end(),
                                     [](const std::string& c) { return c.find("\"1 / 2\"") != std::string::npos; });
    const auto font = std::find_if(std::make_reverse_iterator(footer), calls.rend(),
                                   [](const std::string& c) { return c.rfind("SelectFont(", 0) == 0; });
    ASSERT_NE(font, calls.rend()) << type;
    EXPECT_EQ(font->rfind(type == 12 ? "SelectFont(180," : "SelectFont(200,", 0), 0u) << type << " " << *font;
  }
  // The second page holds the sixth item alone.
  EXPECT_NE(Paper(11, 1), Paper(11, 2));
  EXPECT_EQ(ColourDataPageCount(13), 1);
  EXPECT_EQ(Count(Paper(13, 1), " / "), 0);

  EXPECT_EQ(PrintToPdf(11, "colour_data_type11.pdf"), 2);
  EXPECT_EQ(view_->m_bPrinting, 0);
  EXPECT_EQ(core::ReportType, 11);
}

// Each list layout leaves the viewer's count of items per view of its own mode at the five of
// a page, on paper and on the screen, and no other mode's count.
TEST_F(ColourDataReportTest, ListLayoutsSetTheirViewsItemsPerViewToFive) {
  LoadLots(6, 5);
  const int views[5][2] = {{9, 0}, {10, 1}, {11, 2}, {12, 3}, {16, 4}};
  for (const auto& [type, view] : views) {
    SCOPED_TRACE(type);
    for (bool paper : {true, false}) {
      for (std::int32_t& n : core::TrendItemsPerView) n = 11;
      core::ReportType = type;
      if (paper)
        Paper(type, 1);
      else
        Screen(type);
      for (int v = 0; v < core::kTrendListViews; ++v) EXPECT_EQ(core::TrendItemsPerView[v], v == view ? 5 : 11) << v;
    }
  }
  for (std::int32_t& n : core::TrendItemsPerView) n = 0;
}

TEST_F(ColourDataReportTest, ValueSheetTotalCarriesThePagesBefore) {
  LoadLots(2, 7);  // angle mode: seven geometries, five columns a page
  core::TrendDataSetRecord& t = core::TrendDataSet();
  EXPECT_EQ(ColourDataPageCount(16), 2);
  for (int g = 0; g < 7; ++g) t.Tolerance.DeltaEab[g] = 20.0f;
  EXPECT_EQ(Count(Paper(16, 1), "\"TOTAL:PASS\""), 1);
  EXPECT_EQ(Count(Paper(16, 2), "\"TOTAL:PASS\""), 1);
  t.Tolerance.DeltaL[1] = 0.0001f;  // a column of the first page fails
  EXPECT_EQ(Count(Paper(16, 1), "\"TOTAL:FAIL\""), 1);
  const auto second = Paper(16, 2);
  EXPECT_EQ(Count(second, "\"FAIL\""), 0);  // its own two columns pass
  EXPECT_EQ(Count(second, "\"PASS\""), 2);
  EXPECT_EQ(Count(second, "\"TOTAL:FAIL\""), 1);
  EXPECT_EQ(Count(second, "\"2 / 2\""), 1);

  // The density ratio passes within 100 +- its limit.
  t.Tolerance = core::ToleranceRecord{};
  t.Tolerance.Odr[0] = 2.0f;
  const int row = t.GeometryCount;  // the compared set's first geometry
  struct Case {
    float odr;
    const char* total;
  };
  for (const Case& c :
       {Case{103.0f, "\"TOTAL:FAIL\""}, Case{98.5f, "\"TOTAL:PASS\""}, Case{102.0f, "\"TOTAL:PASS\""}}) {
    t.ODRTable[row] = c.odr;
    EXPECT_EQ(Count(Paper(16, 1), c.total), 1) << c.odr;
  }
}

TEST_F(ColourDataReportTest, ValueSheetNamesTheComparedSetsAndLabelsItsFirstColumnOnly) {
  LoadLots(3, 7);
  core::TrendDataSetRecord& t = core::TrendDataSet();
  t.StandardSet = 0;
  t.CompareSet = 2;
  t.Tolerance.DeltaEab[0] = 20.0f;
  auto& wg = core::SettingsBlock.WorkingGeometry;
  wg.IncidencePhi[0] = 0.0f;
  wg.DetectionPhi[0] = 180.0f;
  const auto paper = Paper(16, 1);
  EXPECT_EQ(Count(paper, "TextOut(1772,-3541,\"Standard Number ID  : 1 Lot\")"), 1);
  EXPECT_EQ(Count(paper, "TextOut(1772,-3762,\"Compare  Number ID  : 3 Lot\")"), 1);
  EXPECT_EQ(Count(paper, "TextOut(1772,-4646,\"No.1:\")"), 1);
  EXPECT_EQ(Count(paper, "TextOut(8735,-4646,\"No.5:\")"), 1);
  // Labels once, left of the first column; every column's values at its own x.
  EXPECT_EQ(Count(paper, "TextOut(490,-4867,\"IN   :\")"), 1);
  EXPECT_EQ(Count(paper, "TextOut(490,-5445,\"DEab :\")"), 1);
  EXPECT_EQ(Count(paper, "\"DEab :"), 1);
  EXPECT_EQ(Count(paper, "TextOut(490,-12959,\"B    :\")"), 1);
  for (const int x : {1908, 3648, 5389, 7130, 8871})
    EXPECT_EQ(Count(paper, platform::text::Format("TextOut(%d,-5445,\"", x)), 1) << x;
  // The geometry lines: further left and wider on paper than on the screen.
  EXPECT_EQ(Count(paper, "TextOut(1690,-4867,\"  -45.0    0.0\")"), 1);
  EXPECT_EQ(Count(paper, "TextOut(1690,-5088,\"   40.0  180.0\")"), 1);
  EXPECT_EQ(Count(Screen(16), "TextOut(1908,-4867,\"-45.0    0.0\")"), 1);
  EXPECT_EQ(Count(paper, "TextOut(2044,-13622,\"PASS\")"), 1);
  EXPECT_EQ(Count(paper, "TextOut(1799,-14206,\"TOTAL:PASS\")"), 1);

  // In batch mode the columns are the sets, named over their columns at the chosen geometry.
  t.AxisMode = 1;
  t.CurrentGeometry = 2;
  const auto batches = Paper(16, 1);
  EXPECT_EQ(Count(batches, "TextOut(1772,-3762,\"IN  :  -45.0\")"), 1);
  EXPECT_EQ(Count(batches, "TextOut(1772,-3983,\"OUT :   20.0\")"), 1);
  EXPECT_EQ(Count(batches, "TextOut(490,-4867,\"ID  :\")"), 1);
  EXPECT_EQ(Count(batches, "TextOut(1690,-4867,\"   1 Lot\")"), 1);
  EXPECT_EQ(Count(batches, "TextOut(5172,-4867,\"   3 Lot\")"), 1);
  EXPECT_EQ(Count(batches, "No.4:"), 0);  // three sets end the columns
  EXPECT_EQ(Count(batches, "Compare  Number ID"), 0);
}

// The signed rows print the single-precision difference of the tables: 40.001 - (-0.344) is
// 40.345001 in float, 40.344999 in double.
TEST_F(ColourDataReportTest, ValueSheetSignedRowsAreSinglePrecisionDifferences) {
  LoadLots(2, 5);
  core::TrendDataSetRecord& t = core::TrendDataSet();
  const int compare = t.GeometryCount;  // the compared set's first geometry, column 1
  struct Case {
    int channel;
    float sample, standard;
    const char* text;
  };
  for (const Case& c : {Case{1, 40.001f, -0.344f, "TextOut(1908,-11412,\" 40.35   0.00\")"},
                        Case{2, -40.001f, 0.344f, "TextOut(1908,-11633,\"-40.35   0.00\")"}}) {
    t.LabTable[compare][c.channel] = c.sample;
    t.LabTable[0][c.channel] = c.standard;
    EXPECT_EQ(Count(Paper(16, 1), c.text), 1) << c.text;
  }
}

TEST_F(ColourDataReportTest, PagedJobsOverNoItemsPrintNothing) {
  core::TrendDataSet().SetCount = 0;  // nothing loaded
  for (int type : {9, 10, 11, 12, 16}) {
    EXPECT_TRUE(Paper(type, 1).empty()) << type;
    EXPECT_EQ(Count(Screen(type), "\"Target Name     :"), 1) << type;
  }
  // Nor does the printer get an empty sheet: the job begins no page and writes no file.
  for (int type : {9, 12, 16}) {
    const std::string name = "no_items_" + std::to_string(type) + ".pdf";
    std::filesystem::remove(testkit::ScreenshotDir() / name);
    EXPECT_EQ(PrintToPdf(type, name), -1) << type;
  }
}

TEST_F(ColourDataReportTest, GeometriesPastTheTenOfTheLimitsPrintUnjudged) {
  LoadLots(2, 12);
  core::TrendDataSetRecord& t = core::TrendDataSet();
  ASSERT_EQ(t.GeometryCount, 12);
  for (int g = 0; g < 10; ++g) t.Tolerance.DeltaEab[g] = 20.0f;
  EXPECT_EQ(ColourDataPageCount(16), 3);
  const auto last = Paper(16, 3);  // geometries 11 and 12
  EXPECT_EQ(Count(last, "\"PASS\""), 0);
  EXPECT_EQ(Count(last, "\"FAIL\""), 0);
  EXPECT_EQ(Count(last, "\"TOTAL:PASS\""), 1);  // the pages before passed
}

TEST_F(ColourDataReportTest, AutomaticScaleStoresItsStepAndManualScaleKeepsIt) {
  LoadLots(3, 5);
  core::TrendDataSetRecord& t = core::TrendDataSet();
  struct Case {
    double largest;
    int index;
  };
  for (const Case& c : {Case{0, 1}, Case{2.5, 5}, Case{7, 7}, Case{150, 11}}) {
    t.MaxDeltaE = c.largest;
    core::ColorDiffAutoScale = 1;
    Screen(2);
    EXPECT_EQ(core::ColorDiffScaleIndex, c.index) << c.largest;
  }
  core::ColorDiffAutoScale = 0;
  core::ColorDiffScaleIndex = 3;
  Screen(17);
  EXPECT_EQ(core::ColorDiffScaleIndex, 3);
  // A step beyond the difference graphs' table is held to it.
  core::ColorDiffScaleIndex = 22;
  Screen(1);
  Screen(2);
  EXPECT_EQ(core::ColorDiffScaleIndex, 22);
}

TEST_F(ColourDataReportTest, WithoutTrialOrOutputTheColourDifferenceReportPrintsTheTarget) {
  core::MeasureConditions.GeometryCount = 5;
  core::WorkTable[0].TargetSpectra = database::testing::Sample(0.2, 0.5, 12.0);
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = -1;
  core::ColorDiffData().Compared = false;
  const auto calls = Screen(1);
  EXPECT_EQ(Count(calls, "\"Target Name     :Pearl White\""), 1);
  EXPECT_EQ(Count(calls, "TextOut(8000,-735,\"L1*:"), 1);
  EXPECT_EQ(Count(calls, "\"L2*:"), 0);
  EXPECT_EQ(Count(calls, "\"DE*:"), 0);
  EXPECT_EQ(Count(calls, "Thu Jan  1") + Count(calls, "Wed Dec 31"), 1);
}

TEST_F(ColourDataReportTest, TheColourDifferenceReportComparesTheViewersPair) {
  core::MeasureConditions.GeometryCount = 5;
  const float aspecular[5] = {15, 25, 45, 75, 110};
  for (int g = 0; g < 5; ++g) {
    core::SettingsBlock.WorkingGeometry.IncidenceTheta[g] = -45.0f;
    core::SettingsBlock.WorkingGeometry.DetectionTheta[g] = 45.0f - aspecular[g];
  }
  const auto preset = graphs::ViewPresetFor(graphs::kOwnerColourDiff, graphs::ViewButton::kTri, 200);
  ASSERT_TRUE(preset);
  core::View3DState = preset->view;
  core::View3DState.scaleX = core::View3DState.scaleY = core::View3DState.scaleZ = 1;
  auto& w = core::WorkTable[0];
  w.TargetSpectra = database::testing::Sample(0.2, 0.5, 12.0);
  core::HistoryTable[0].TrialSpectra = database::testing::Sample(0.21, 0.5, 12.5);
  core::CurrentHistoryStep = 0;
  for (int g = 0; g < 5; ++g) w.Tolerance.DeltaEab[g] = 1.0f;
  const auto item = colordiff::CurrentWorkComparison();
  ASSERT_TRUE(item);
  const gfx::Image* const no_images[2] = {nullptr, nullptr};
  colordiff::PrepareComparisonData(&*item, no_images, core::ColorDiffData());
  core::ColourDiffDisplayMode = 1;
  const auto calls = Screen(1);
  EXPECT_EQ(Count(calls, "TextOut(8000,-1365,\"L2*:"), 1);
  EXPECT_EQ(Count(calls, "TextOut(8000,-2730,\"DE*:"), 1);
  EXPECT_EQ(Count(calls, "\"      15      25      45      75     110  \""), 1);

  gfx::Image page = gfx::Image::Create(850, 1100);
  gfx::Canvas dc(page);
  dc.FillSolidRect(gfx::Rect{0, 0, 850, 1100}, gfx::RGB(255, 255, 255));
  DrawColourDataReport(dc, 1, {}, {kPrintFrameSize, kPrintFrameSize}, kReportDate);
  dc.Flush();
  EXPECT_TRUE(page.Save(testkit::ScreenshotDir() / "colour_data_type1.png"));
  core::ColorDiffData().Compared = false;
}

TEST_F(ColourDataReportTest, ContourMapsLineTheItemsOfTheViewAndColourTheStepsBetweenThem) {
  LoadLots(3, 4);  // angle mode: four geometries on a view of ten
  core::TrendDataSetRecord& t = core::TrendDataSet();
  t.PageSize = 10;
  t.PageStart = 0;
  const auto calls = Screen(6);
  const int right = colordiff::kContourMapX + 20 * 10 * 30;  // 31 bands
  std::vector<int> lines;
  for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (std::sscanf(calls[i].c_str(), "MoveTo(%d,%d)", &x0, &y0) == 2 &&
        std::sscanf(calls[i + 1].c_str(), "LineTo(%d,%d)", &x1, &y1) == 2 && x0 == colordiff::kContourMapX &&
        x1 == right && y0 == y1 && y0 < colordiff::kContourLowerTop)
      lines.push_back((y0 - colordiff::kContourUpperTop) / 10);
  }
  EXPECT_EQ(lines, (std::vector<int>{0, 55, 111, 166, 222, 277, 333, 388, 444, 500}));
  EXPECT_EQ(Count(calls, "\"No.  10\""), 2);  // every position is labelled, in both maps
  // One map unit is a twip, with the upper map's corner at (3000, -4000) twips on the page
  // and the lower map, to its last sub-rows, inside the picture.
  const gfx::Point origin{3000 - colordiff::kContourMapX, -4000 + colordiff::kContourUpperTop};
  auto twips = gfx::Canvas::Recording({1100, 1100});
  twips->SetMapMode(gfx::MM_TWIPS);
  const gfx::Point corner = twips->LPtoDP(origin);
  const gfx::Point far =
      twips->LPtoDP(gfx::Point{origin.x + colordiff::kContourWidth, origin.y - colordiff::kContourHeight});
  EXPECT_GE(Count(calls, platform::text::Format("SetViewportOrg(%d,%d)", corner.x, corner.y)), 1);
  EXPECT_GE(Count(calls, platform::text::Format("SetViewportExt(%d,%d)", far.x - corner.x, far.y - corner.y)), 1);
  EXPECT_EQ(colordiff::kContourLowerTop - colordiff::kContourUpperTop, 5500);  // -9500 twips
  EXPECT_LE(colordiff::kContourLowerTop + 10 * 502, colordiff::kContourHeight);
  // The page is cleared, then only the three steps between the four items are coloured: 30 bands
  // x 5 x 3 steps x 28 sub-rows.
  EXPECT_EQ(Count(calls, "FillSolidRect("), 2 + 2 * (30 * 5 * 3 * 28 + 500));
  // The bars keep their place at 9,800 twips when the set has fewer bands: 400 to 700 nm in
  // 20 nm steps ends the maps at 6,000 twips.
  const int bar = 9800 - origin.x;
  EXPECT_EQ(Count(calls, platform::text::Format("FillSolidRect(%d,", bar)), 2 * 500);
  t.BandCount = 16;
  t.WavelengthStep = 20;
  const auto narrow = Screen(6);
  EXPECT_EQ(Count(narrow, platform::text::Format("FillSolidRect(%d,", bar)), 2 * 500);
  EXPECT_EQ(Count(narrow, platform::text::Format("LineTo(%d,", colordiff::kContourMapX + 20 * 10 * 15)), 2 * (10 + 1));

  struct Case {
    double t;
    gfx::Color upper, lower;
  };
  for (const Case& c :
       {Case{0, gfx::RGB(0, 0, 0), gfx::RGB(0, 0, 255)}, Case{50, gfx::RGB(255, 0, 0), gfx::RGB(255, 255, 255)},
        Case{-50, gfx::RGB(0, 0, 0), gfx::RGB(0, 0, 0)}, Case{75, gfx::RGB(255, 255, 255), gfx::RGB(255, 255, 255)}}) {
    EXPECT_EQ(colordiff::ContourRampUpper(c.t), c.upper) << c.t;
    EXPECT_EQ(colordiff::ContourRampLower(c.t), c.lower) << c.t;
  }
}

TEST_F(ColourDataReportTest, ContourBarsAreDrawnToTheirFullWidthOnThePage) {
  LoadLots(3, 4);
  core::TrendDataSetRecord& t = core::TrendDataSet();
  t.PageSize = 10;
  t.PageStart = 0;
  core::ReportType = 6;
  gfx::Image page = gfx::Image::Create(850, 1100);
  gfx::Canvas dc(page);
  const gfx::Color white = gfx::RGB(255, 255, 255);
  dc.FillSolidRect(gfx::Rect{0, 0, 850, 1100}, white);
  DrawColourDataReport(dc, 6, {}, {kPrintFrameSize, kPrintFrameSize}, kReportDate);
  dc.Flush();
  dc.SetMapMode(gfx::MM_TWIPS);
  // The bars span 9,800 to 10,100 twips: their right third shows the colour of their left
  // edge, and the frame closes them on the right.
  for (const int y0 : {-4000, -9500}) {
    const gfx::Point left = dc.LPtoDP(gfx::Point{9850, y0 - 2500});
    const gfx::Point inside = dc.LPtoDP(gfx::Point{10050, y0 - 2500});
    EXPECT_NE(page.GetPixel(left.x, left.y), white) << y0;
    EXPECT_EQ(page.GetPixel(inside.x, inside.y), page.GetPixel(left.x, left.y)) << y0;
    const gfx::Point edge = dc.LPtoDP(gfx::Point{10100, y0 - 2500});
    bool framed = false;
    for (int dx = -1; dx <= 1; ++dx) framed = framed || page.GetPixel(edge.x + dx, edge.y) == gfx::RGB(110, 110, 110);
    EXPECT_TRUE(framed) << y0;
  }
}

// The contour layout clears the view white before its header, as the other layouts do.
TEST_F(ColourDataReportTest, TheContourLayoutClearsTheViewFirst) {
  LoadLots(3, 4);
  gfx::Image page = gfx::Image::Create(300, 200);
  gfx::Canvas dc(page);
  dc.FillSolidRect(gfx::Rect{0, 0, 300, 200}, gfx::RGB(0, 0, 0));
  DrawColourDataReport(dc, 6, {}, {300, 200}, kReportDate);
  dc.Flush();
  EXPECT_EQ(page.GetPixel(299, 199), gfx::RGB(255, 255, 255));
}

TEST_F(ColourDataReportTest, PrintOutChoosesItsLayoutAndTheFrameGivesTheViewerBack) {
  ui::Window viewer = ui::Window(*view_).GetParent();  // any window stands for the viewer
  ASSERT_TRUE(viewer);
  core::ReportType = 0;
  ShowColourDataPrint(13, viewer);
  EXPECT_EQ(core::ReportType, 13);
  EXPECT_TRUE(ui::Window(*frame_).IsWindowVisible());
  EXPECT_FALSE(viewer.IsWindowEnabled());
  testkit::Driver d(*frame_);
  ASSERT_TRUE(d.CloseBox());
  EXPECT_TRUE(viewer.IsWindowEnabled());
}

// The single-work report over a pair set straight into the viewer's comparison: `count`
// geometries, the trial `d` lighter than the target at each.
class SingleWorkReportTest : public ColourDataReportTest {
 protected:
  void Compare(int count, double d) {
    core::MeasureConditions.GeometryCount = static_cast<std::int16_t>(count);
    auto& c = core::ColorDiffData();
    std::memset(c.TargetLabCh, 0, sizeof c.TargetLabCh);
    std::memset(c.TrialLabCh, 0, sizeof c.TrialLabCh);
    c.TargetSpectra = c.TrialSpectra = {};
    c.Compared = true;
    for (int g = 0; g < count; ++g) {
      const double lab[3] = {50.0 + g, 20.0, 10.0};
      for (int k = 0; k < 3; ++k) c.TargetLabCh[g][k] = c.TrialLabCh[g][k] = lab[k];
      c.TrialLabCh[g][0] += d;
      for (int b = 0; b < 31; ++b) c.TargetSpectra[g][b] = c.TrialSpectra[g][b] = 0.1;
    }
    core::WorkTable[0].SubstrateSpectra = {};
    core::View3DState = graphs::ViewPresetFor(graphs::kOwnerColourDiff, graphs::ViewButton::kTri, 200)->view;
    std::fill(std::begin(core::ColorDiffToggles), std::end(core::ColorDiffToggles), 0);
  }
  void TearDown() override {
    core::ColorDiffData().Compared = false;
    ColourDataReportTest::TearDown();
  }
};

TEST_F(SingleWorkReportTest, ScalesFollowTheirOwnTables) {
  struct Case {
    double largest;
    int index;
    const char* text;
  };
  core::ColorDiffAutoScale = 1;
  for (const Case& c :
       {Case{0, 1, "\"SCALE: 0.1\""}, Case{2.5, 5, "\"SCALE: 2.5\""}, Case{150, 11, "\"SCALE:100.0\""}}) {
    Compare(1, c.largest);
    EXPECT_EQ(Count(Screen(1), "TextOut(200,-1150," + std::string(c.text)), 1) << c.largest;
    EXPECT_EQ(core::ColorDiffScaleIndex, c.index) << c.largest;
  }
  core::ColorDiffAutoScale = 0;
  core::ColorDiffScaleIndex = 3;
  EXPECT_EQ(Count(Screen(1), "TextOut(200,-1150,\"SCALE: 0.5\")"), 1);
  EXPECT_EQ(core::ColorDiffScaleIndex, 3);

  // The reflectance graph: a peak on a step takes it, one just above the next, none the last.
  struct Peak {
    double r;
    const char* text;
  };
  for (const Peak& p : {Peak{0, "\"SCALE:300.0\""}, Peak{0.5, "\"SCALE:50.0\""}, Peak{0.501, "\"SCALE:80.0\""}}) {
    Compare(1, 1);
    auto& c = core::ColorDiffData();
    c.TargetSpectra = c.TrialSpectra = {};
    c.TargetSpectra[0][7] = p.r;
    EXPECT_EQ(Count(Screen(1), "TextOut(7900,-3300," + std::string(p.text)), 1) << p.r;
  }
}

TEST_F(SingleWorkReportTest, OneSharedGraphOrOneEachAndTheMarkersTheyAllow) {
  const std::string grid = "SelectPen(PS_SOLID,1,RGB(40,40,130))";
  const std::string connect = "SelectPen(PS_SOLID,1,RGB(50,250,10))";
  constexpr int kOtherGrids = 5;  // the reflectance graph, the three profiles and the bars
  Compare(5, 1);
  core::ColourDiffDisplayMode = 0;
  const auto plain = Screen(1);
  EXPECT_EQ(Count(plain, grid), 1 + kOtherGrids);
  core::ColorDiffToggles[core::kToggleNumber] = core::ColorDiffToggles[core::kToggleConnect] = 1;
  const auto marked = Screen(1);
  for (const char* label : {"\"15\")", "\"25\")", "\"45\")", "\"75\")", "\"110\")"})
    EXPECT_EQ(Count(marked, label), 1) << label;
  // Geometry 4 has no next one to join.
  EXPECT_EQ(Count(marked, connect) - Count(plain, connect), 4);
  // Nor does it join a sixth geometry, while the sixth joins the seventh.
  Compare(7, 1);
  const auto seven_plain = Screen(1);
  core::ColorDiffToggles[core::kToggleConnect] = 1;
  EXPECT_EQ(Count(Screen(1), connect) - Count(seven_plain, connect), 5);
  Compare(5, 1);
  core::ColorDiffToggles[core::kToggleNumber] = core::ColorDiffToggles[core::kToggleConnect] = 1;

  core::ColourDiffDisplayMode = 1;
  const auto small = Screen(1);
  EXPECT_EQ(Count(small, grid), 5 + kOtherGrids);
  EXPECT_EQ(Count(small, "\"110\")"), 0);
  EXPECT_EQ(Count(small, connect), Count(plain, connect));
  // A small graph's first point sits at its geometry's origin, the large one's at twice the projection.
  EXPECT_EQ(Count(small, "MoveTo(5500,-2300)") + Count(small, "LineTo(5500,-2300)"),
            Count(small, "MoveTo(1500,-2300)") + Count(small, "LineTo(1500,-2300)"));
}

TEST_F(SingleWorkReportTest, LimitsDrawOnlyTheBodiesThePageKnowsAndOnlyOnSmallGraphs) {
  const std::string red = "SelectPen(PS_SOLID,1,RGB(255,0,0))";
  Compare(5, 1);
  core::ColorDiffToggles[core::kToggleLimit] = 1;
  core::ColourDiffDisplayMode = 1;
  const int base = Count(Screen(1), red);  // the +a* arrows
  auto& t = core::WorkTable[0].Tolerance;
  struct Case {
    const char* name;
    void (*set)(core::ToleranceRecord&);
    int mode, extra;
  };
  const Case cases[] = {
      {"DL Da only", [](core::ToleranceRecord& r) { r.DeltaL[0] = r.DeltaA[0] = 1; }, 1, 0},
      {"DL Da Db box", [](core::ToleranceRecord& r) { r.DeltaL[0] = r.DeltaA[0] = r.DeltaB[0] = 1; }, 1, 1},
      {"sphere at two", [](core::ToleranceRecord& r) { r.DeltaEab[0] = r.DeltaEab[3] = 1; }, 1, 2},
      {"DE2000 not printed", [](core::ToleranceRecord& r) { r.DeltaE00[0] = 1; }, 1, 0},
      {"shared graph", [](core::ToleranceRecord& r) { r.DeltaEab[0] = 1; }, 0, 0},
  };
  for (const Case& c : cases) {
    t = core::ToleranceRecord{};
    c.set(t);
    core::ColourDiffDisplayMode = c.mode;
    const int shared_arrows = c.mode == 0 ? base - 1 : 0;  // one graph, one +a* arrow
    EXPECT_EQ(Count(Screen(1), red), base - shared_arrows + c.extra) << c.name;
  }
}

TEST_F(SingleWorkReportTest, ABareSubstrateGivesAWhiteThirdStrip) {
  Compare(5, 1);
  const auto bare = Screen(1);
  EXPECT_EQ(Count(bare, "FillSolidRect(4600,"), 4 * 100 + 100 * 2);  // six bands
  int white = 0;
  for (const std::string& c : bare)
    if (c.rfind("FillSolidRect(4600,", 0) == 0 && c.find("RGB(255,255,255)") != std::string::npos) ++white;
  EXPECT_EQ(white, 600);
  for (auto& g : core::WorkTable[0].SubstrateSpectra) g.fill(0.3);
  int grey = 0;
  for (const std::string& c : Screen(1))
    if (c.rfind("FillSolidRect(4600,", 0) == 0 && c.find("RGB(255,255,255)") == std::string::npos) ++grey;
  EXPECT_EQ(grey, 600);
  // Three geometries leave out the bands that reach the fourth and fifth.
  Compare(3, 1);
  EXPECT_EQ(Count(Screen(1), "FillSolidRect(1400,"), 4 * 100);
}

// The histogram profiles and the image bars come from the statistics stored with the work and
// with the trial on show, not from whatever picture analysis the viewer's record holds.
TEST_F(SingleWorkReportTest, ProfilesAndImageBarsAreTheStoredStatisticsOfWorkAndTrial) {
  Compare(5, 1);
  auto& viewer = core::ColorDiffData();
  for (auto& image : viewer.Images) {  // an earlier work's analysis, left in the record
    image.ColourHistogram[3][3][3] = 500;
    for (auto& row : image.Sparkle) std::fill(std::begin(row), std::end(row), 90.0f);
  }
  core::ImageStatFields& work = core::WorkTable[0].ImageStats;
  core::ImageStatFields& trial = core::HistoryTable[1].ImageStats;
  work = trial = core::ImageStatFields{};
  work.Histogram[0][10][12][8] = 40;
  const float ranges[3][2] = {{0, 100}, {-60, 60}, {-60, 60}};
  std::copy(&ranges[0][0], &ranges[0][0] + 6, &work.HistogramRanges[0][0][0]);
  for (int k = 0; k < 7; ++k) work.Rows[0][3][k] = 10.0f * (k + 1), trial.Rows[0][3][k] = 100.0f * (k + 1);
  core::CurrentHistoryStep = 1;

  const auto calls = Screen(1);
  for (int k = 0; k < 7; ++k) {
    const int x = 11200 + 200 * k;
    EXPECT_EQ(Count(calls, platform::text::Format("FillSolidRect(%d,-10000,%d,%d,RGB(100,220,100))", x + 30, x + 60,
                                                  -10000 + 50 * (k + 1))),
              1)
        << k;
    EXPECT_EQ(Count(calls, platform::text::Format("FillSolidRect(%d,-10000,%d,%d,RGB(220,100,100))", x + 150, x + 180,
                                                  -10000 + 75 * (k + 1))),
              1)
        << k;
  }
  std::int32_t profiles[3][100] = {};
  engine::HistogramToLabProfiles(work.Histogram[0], work.HistogramRanges[0], profiles);
  const int peak = static_cast<int>(std::max_element(profiles[0], profiles[0] + 100) - profiles[0]);
  ASSERT_GT(peak, 0);
  EXPECT_EQ(Count(calls, platform::text::Format("LineTo(%d,%d)", 7900 + 10 * peak,
                                                -10000 + static_cast<int>(profiles[0][peak] * 0.18))),
            1);
  core::CurrentHistoryStep = -1;
  work = trial = core::ImageStatFields{};
  for (auto& image : viewer.Images) {
    image.ColourHistogram[3][3][3] = 0;
    for (auto& row : image.Sparkle) std::fill(std::begin(row), std::end(row), 0.0f);
  }
}

// PDFs of the single-work page in both arrangements for a person to look at: the page is
// wider than it is high, so it is printed across.
TEST_F(SingleWorkReportTest, PrintsPdfsOfThePage) {
  Compare(5, 0.6);
  auto& c = core::ColorDiffData();
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b) {
      c.TargetSpectra[g][b] = 0.1 + 0.3 * (1 + std::sin(0.2 * b + g)) / 2;
      c.TrialSpectra[g][b] = c.TargetSpectra[g][b] * 1.03;
    }
  for (int g = 0; g < 5; ++g) core::WorkTable[0].Tolerance.DeltaEab[g] = 1;
  core::ColorDiffToggles[core::kToggleLimit] = core::ColorDiffToggles[core::kToggleNumber] = 1;
  core::ColourDiffDisplayMode = 1;
  EXPECT_EQ(PrintToPdf(1, "colour_data_type1.pdf", true), 1);
  core::ColourDiffDisplayMode = 0;
  EXPECT_EQ(PrintToPdf(1, "colour_data_type1_shared.pdf", true), 1);
}

// The difference graphs of the trend items: sets of `LoadLots`, lighter set by set.
TEST_F(ColourDataReportTest, SmallGraphsListVerdictAndLabelEveryItemOfTheView) {
  LoadLots(7, 5);
  core::TrendDataSetRecord& t = core::TrendDataSet();
  colordiff::CompareTrend();
  t.AxisMode = 1;  // batch mode: the seven sets
  t.PageSize = 10;
  t.PageStart = 0;
  for (int g = 0; g < 5; ++g) t.Tolerance.DeltaEab[g] = 20.0f;
  core::ColourDiffDisplayMode = 1;
  const auto calls = Screen(3);
  EXPECT_EQ(Count(calls, "SelectPen(PS_SOLID,1,RGB(170,170,170))"), 10);  // ten grids, three of them empty
  EXPECT_EQ(Count(calls, "\"Graph 7\""), 1);
  EXPECT_EQ(Count(calls, "\"Graph 8\""), 0);
  EXPECT_EQ(Count(calls, "\"PASS\""), 7);
  EXPECT_EQ(Count(calls, "TextOut(700,-12950,\"   1:"), 1);
  EXPECT_EQ(Count(calls, "TextOut(700,-14150,\"   7:"), 1);
  EXPECT_EQ(Count(calls, "\"   8:"), 0);
  // The header goes on last, over the page.
  const auto last_row = std::find_if(calls.rbegin(), calls.rend(),
                                     [](const std::string& c) { return c.find("\"   7:") != std::string::npos; });
  const auto header = std::find_if(calls.rbegin(), calls.rend(),
                                   [](const std::string& c) { return c.find("Target Name") != std::string::npos; });
  EXPECT_LT(header - calls.rbegin(), last_row - calls.rbegin());
  // The fourth cell of the first row, a quarter of the view's width left of its centre.
  const int w = ui::Window(*view_).GetClientRect().Width(), cw = w / 4;
  const float centre = (cw / 2.0f + static_cast<float>(cw * 3)) * 10000 / static_cast<float>(w) + 1000;
  const std::string x = "TextOut(" + std::to_string(static_cast<int>(centre - static_cast<float>(w / 4))) + ",";
  EXPECT_EQ(Count(calls, x), 2);  // "Graph 4" and its verdict

  // Fifty a page: the list narrows to four columns, the sixteenth row heads the second.
  LoadLots(20, 1);
  colordiff::CompareTrend();
  t.AxisMode = 1;
  t.PageSize = 50;
  const auto fifty = Screen(3);
  EXPECT_EQ(Count(fifty, "TextOut(3200,-12950,\"  16:"), 1);
}

TEST_F(ColourDataReportTest, ItemsAreJudgedAtTheirOwnGeometry) {
  LoadLots(2, 5);
  core::TrendDataSetRecord& t = core::TrendDataSet();
  t.AxisMode = 0;
  t.PageSize = 3;
  t.PageStart = 2;  // geometries 3 to 5 at positions 0 to 2
  t.Tolerance.DeltaEab[2] = 20.0f;
  core::ColourDiffDisplayMode = 1;
  const auto calls = Screen(2);
  EXPECT_EQ(Count(calls, "\"PASS\""), 1);
  EXPECT_EQ(Count(calls, "\"Graph 3\""), 1);
}

TEST_F(ColourDataReportTest, TheSharedGraphJoinsAndNumbersItsItems) {
  LoadLots(3, 5);
  core::TrendDataSetRecord& t = core::TrendDataSet();
  colordiff::CompareTrend();
  t.AxisMode = 1;
  t.PageSize = 5;
  t.PageStart = 0;
  core::ColourDiffDisplayMode = 0;
  std::fill(std::begin(core::ColorDiffToggles), std::end(core::ColorDiffToggles), 0);
  const auto plain = Screen(2);
  EXPECT_EQ(Count(plain, "SelectPen(PS_SOLID,1,RGB(170,170,170))"), 1);  // one grid
  EXPECT_EQ(Count(plain, "Ellipse("), 0);
  core::ColorDiffToggles[core::kToggleConnect] = core::ColorDiffToggles[core::kToggleNumber] = 1;
  core::ColorDiffToggles[core::kToggleDot] = core::ColorDiffToggles[core::kToggleLimit] = 1;
  t.Tolerance.DeltaEab[0] = 1.0f;
  const auto marked = Screen(2);
  EXPECT_EQ(Count(marked, "SelectPen(PS_SOLID,20,RGB(50,250,10))"), 2);  // 1 to 2, 2 to 3
  EXPECT_EQ(Count(marked, "Ellipse("), 3);
  EXPECT_EQ(Count(marked, "\"3\")"), 1);
  EXPECT_EQ(Count(marked, "\"PASS\"") + Count(marked, "\"FAIL\""), 0);  // no verdicts or limits here
  EXPECT_EQ(Count(marked, "SelectPen(PS_SOLID,1,RGB(255,0,0))"), 1);    // the +a* arrow alone
}

TEST_F(ColourDataReportTest, LabGraphMarksEachExistingItemWhereItsValuesFall) {
  struct Case {
    double largest, scale;
    int index;
  };
  core::ColorDiffAutoScale = 1;
  for (const Case& c : {Case{0, 1, 1}, Case{25, 25, 8}, Case{25.01, 40, 9}, Case{250, 200, 15}}) {
    EXPECT_EQ(Lab3DReportScale(c.largest), c.scale) << c.largest;
    EXPECT_EQ(core::ColorDiffScaleIndex, c.index) << c.largest;
  }

  LoadLots(3, 2);
  core::TrendDataSetRecord& t = core::TrendDataSet();
  t.AxisMode = 1;  // three sets on a view of five
  t.PageSize = 5;
  t.PageStart = 0;
  std::fill(std::begin(core::ColorDiffToggles), std::end(core::ColorDiffToggles), 0);
  core::ColorDiffAutoScale = 0;
  core::ColorDiffScaleIndex = 12;  // 100
  // The standard at L* 100 on the axis: the top of the L* axis.
  t.LabTable[t.StandardSet * t.GeometryCount][0] = 100;
  t.LabTable[t.StandardSet * t.GeometryCount][1] = t.LabTable[t.StandardSet * t.GeometryCount][2] = 0;
  double u = 0, v = 0;
  graphs::ProjectViewPoint(0, 0, 2000, u, v);
  const int x = static_cast<int>(3.5 * u + 6200), y = static_cast<int>(3.5 * v - 8500);
  const auto calls = Screen(4);
  const std::string standard_marker = platform::text::Format("Ellipse(%d,%d,%d,%d)", x - 10, y - 10, x + 10, y + 10);
  // One standard for every set, and the standard set compared with itself.
  EXPECT_EQ(Count(calls, standard_marker), 4);
  EXPECT_EQ(Count(calls, "Ellipse("), 6);
  EXPECT_EQ(Count(calls, "\"No."), 0);

  core::ColorDiffToggles[core::kToggleNumber] = core::ColorDiffToggles[core::kToggleConnect] = 1;
  core::ColorDiffToggles[core::kToggleDot] = 1;
  const auto marked = Screen(4);
  EXPECT_EQ(Count(marked, "\"No.3\""), 1);
  EXPECT_EQ(Count(marked, "\"No.4\""), 0);
  EXPECT_EQ(Count(marked, "SelectPen(PS_SOLID,1,RGB(120,120,0))"), 2);  // two joins, of no length
  EXPECT_EQ(Count(marked, platform::text::Format("Ellipse(%d,%d,%d,%d)", x - 50, y - 50, x + 50, y + 50)), 4);
}

TEST_F(ColourDataReportTest, FenceGraphsScaleByTheirTableAndDrawOnlyTheItemsThatExist) {
  struct Case {
    double v, scale;
    int index;
  };
  core::ColorDiffAutoScale = 1;
  for (const Case& c :
       {Case{0, 10000, 27}, Case{0.1, 10000, 27}, Case{20.0, 20, 12}, Case{20.01, 30, 13}, Case{10001, 10000, 27}}) {
    EXPECT_EQ(FenceReportScale(c.v), c.scale) << c.v;
    EXPECT_EQ(core::ColorDiffScaleIndex, c.index) << c.v;
  }
  const LogRange log = FenceLogRange(0.3, -1.2);
  EXPECT_EQ(log.hi, 1);
  EXPECT_EQ(log.lo, -2);
  EXPECT_EQ(log.range, 3);
  EXPECT_EQ(log.offset, 2);

  LoadLots(3, 4);  // angle mode: four geometries on a view of ten
  core::TrendDataSetRecord& t = core::TrendDataSet();
  t.PageSize = 10;
  t.PageStart = 0;
  const int n = t.BandCount;
  for (int type : {5, 8}) {
    const auto calls = Screen(type);
    EXPECT_EQ(Count(calls, "\"10\")"), 1) << type;  // every position is numbered
    EXPECT_EQ(Count(calls, "\"   4:"), 1) << type;
    EXPECT_EQ(Count(calls, "\"   5:"), 0) << type;
    // Across the four items three segments a band, along the bands one curve an item.
    EXPECT_EQ(Count(calls, "SelectPen(PS_SOLID,10,RGB(50,250,10))"), 3 * n + 4 * (n - 1)) << type;
  }
  EXPECT_EQ(Count(Screen(15), "SelectPen(PS_SOLID,10,RGB(0,255,0))"), 3 * n + 4 * (n - 1));

  LoadLots(20, 1);
  t.AxisMode = 1;
  t.PageSize = 20;
  EXPECT_EQ(Count(Screen(5), "TextOut(3700,-12950,\"  16:"), 1);
}

TEST_F(ColourDataReportTest, TrendGraphPagesPlaceTheItemsAndMarkTheirVerdicts) {
  struct Case {
    int type;
    double largest, scale;
    int index;
  };
  core::ColorDiffAutoScale = 1;
  for (const Case& c : {Case{17, 0, 0.1, 1}, Case{17, 5, 5, 6}, Case{17, 150, 100, 11}, Case{18, 95, 100, 9},
                        Case{19, 12, 15, 5}, Case{20, 150, 100, 11}}) {
    EXPECT_EQ(TrendGraphPageScale(c.type, c.largest), c.scale) << c.type << " " << c.largest;
    EXPECT_EQ(core::ColorDiffScaleIndex, c.index) << c.type << " " << c.largest;
  }

  LoadLots(3, 5);
  core::TrendDataSetRecord& t = core::TrendDataSet();
  colordiff::CompareTrend();
  t.AxisMode = 0;  // angle mode: the five geometries, three to a view
  t.PageSize = 3;
  t.PageStart = 0;
  t.CurrentGeometry = 1;
  for (int g = 0; g < 5; ++g) t.Tolerance.DeltaEab[g] = 20.0f;
  std::fill(std::begin(core::ColorDiffToggles), std::end(core::ColorDiffToggles), 0);
  core::ColorDiffToggles[core::kToggleDot] = 1;
  const int w = ui::Window(*view_).GetClientRect().Width();
  const float x0 = static_cast<float>(w * 0.08) + 1200;
  for (const int u : {333, 1000, 1666}) {
    // Each band's item line starts at the top of the band.
    const std::string at = "MoveTo(" + std::to_string(static_cast<int>(u * 4.5 + x0)) + ",";
    EXPECT_GE(Count(Screen(17), at), 5) << u;
  }
  const auto calls = Screen(17);
  EXPECT_EQ(Count(calls, "Ellipse("), 3 * 5);
  EXPECT_EQ(Count(calls, "SelectPen(PS_SOLID,10,RGB(50,200,200))"), 3 * 5 + 3);  // passing dots, DC* per item
  // The selected geometry's dot is twice as wide.
  int wide = 0;
  for (const std::string& c : calls) {
    int l = 0, top = 0, r = 0, b = 0;
    if (std::sscanf(c.c_str(), "Ellipse(%d,%d,%d,%d)", &l, &top, &r, &b) == 4 && r - l == 100) ++wide;
  }
  EXPECT_EQ(wide, 5);

  // A failed compare row's dot has the thin red outline.
  t.FailTable[t.CompareSet * t.GeometryCount + 2] = 1;
  EXPECT_EQ(Count(Screen(18), "SelectPen(PS_SOLID,1,RGB(255,0,0))"), 5);
  core::ColorDiffToggles[core::kToggleDot] = 0;
  EXPECT_EQ(Count(Screen(18), "Ellipse("), 0);

  // The sparkle graphs' items are the three sets even in angle mode: three lines a band
  // in the first three bands, one in the last.
  EXPECT_EQ(Count(Screen(19), "SelectPen(PS_SOLID,1,RGB(255,100,100))"), 3 * 3);
  EXPECT_EQ(Count(Screen(20), "SelectPen(PS_SOLID,1,RGB(200,220,220))"), 4 * 3);
}

TEST_F(ColourDataReportTest, TrendGraphPagesPrintTheViewOnScreenWhateverDispAllSays) {
  LoadLots(3, 5);
  core::TrendDataSetRecord& t = core::TrendDataSet();
  colordiff::CompareTrend();
  t.AxisMode = 0;  // geometries 2 to 4 on a view of three
  t.PageSize = 3;
  t.PageStart = 2;
  t.CurrentGeometry = 2;
  t.ShowAll = 1;  // "Disp. All" of the 3D graphs
  std::fill(std::begin(core::ColorDiffToggles), std::end(core::ColorDiffToggles), 0);
  core::ColorDiffToggles[core::kToggleDot] = 1;
  const int w = ui::Window(*view_).GetClientRect().Width();
  const float x0 = static_cast<float>(w * 0.08) + 1200;
  for (const int type : {17, 18, 19, 20}) {
    const auto calls = Screen(type);
    EXPECT_EQ(Count(calls, "\"3\")"), 1) << type;  // the view's first and last item numbers
    EXPECT_EQ(Count(calls, "\"5\")"), 1) << type;
    EXPECT_EQ(Count(calls, "\"1\")"), 0) << type;
  }
  // The selected geometry is the view's first item: its wide dot sits on the first position.
  const std::string wide = "Ellipse(" + std::to_string(static_cast<int>(333 * 4.5 - 50 + x0)) + ",";
  EXPECT_EQ(Count(Screen(17), wide), 5);
}

TEST_F(ColourDataReportTest, ReflectanceCellsOnlyForItemsThatExistLabelledAtWholeHundreds) {
  LoadLots(3, 4);  // angle mode: four geometries on a view of ten
  core::TrendDataSetRecord& t = core::TrendDataSet();
  t.PageSize = 10;
  t.PageStart = 0;
  for (int type : {13, 14}) {
    const auto calls = Screen(type);
    EXPECT_EQ(Count(calls, "\"No.4\""), 1) << type;
    EXPECT_EQ(Count(calls, "\"No.5\""), 0) << type;
    // From 400 nm the first band goes unlabelled: 500, 600 and 700 in each of the four cells.
    EXPECT_EQ(Count(calls, "nm\")"), 3 * 4) << type;
    EXPECT_EQ(Count(calls, "\"400nm\""), 0) << type;
  }
  // The difference of a set with itself is nothing: the last step of the scale.
  t.CompareSet = t.StandardSet;
  core::ColorDiffAutoScale = 1;
  EXPECT_EQ(Count(Screen(14), "\"10000.0\""), 1 * 4);
  EXPECT_EQ(core::ColorDiffScaleIndex, 27);
}

// Type 13 draws its curves band by band, the standard's segment and then the compare's, so that
// where they cross the standard's next segment lies over the end of the compare's.
TEST_F(ColourDataReportTest, ReflectanceCurvesGoBandByBandTheStandardFirst) {
  LoadLots(3, 4);
  core::TrendDataSetRecord& t = core::TrendDataSet();
  t.PageSize = 10;
  t.PageStart = 0;
  const int n = t.BandCount;
  ASSERT_GT(n, 2);
  const std::string standard = "SelectPen(PS_SOLID,1,RGB(0,120,0))", compare = "SelectPen(PS_SOLID,10,RGB(50,250,10))";
  std::string order;
  for (const std::string& c : Screen(13)) {
    if (c.find(standard) != std::string::npos) order += 's';
    if (c.find(compare) != std::string::npos) order += 'c';
  }
  std::string expected;
  for (int k = 0; k < 4 * (n - 1); ++k) expected += "sc";  // four cells
  EXPECT_EQ(order, expected);
}

TEST_F(ColourDataReportTest, ReflectanceCellsPrintTheViewOnScreenWhateverDispAllSays) {
  LoadLots(3, 5);
  core::TrendDataSetRecord& t = core::TrendDataSet();
  t.AxisMode = 0;  // geometries 3 to 5 on a view of three
  t.PageSize = 3;
  t.PageStart = 2;
  t.ShowAll = 1;  // "Disp. All" of the 3D graphs
  for (int type : {13, 14}) {
    const auto calls = Screen(type);
    EXPECT_EQ(Count(calls, "\"No.3\""), 1) << type;
    EXPECT_EQ(Count(calls, "\"No.5\""), 1) << type;
    EXPECT_EQ(Count(calls, "\"No.1\""), 0) << type;
  }
}

// The viewer's "Disp. All" switch widens its own 3D graphs only: every report page prints the
// items of the view on screen, whatever the switch says.
TEST_F(ColourDataReportTest, EveryViewPagePrintsTheViewOnScreenWhateverDispAllSays) {
  LoadLots(3, 5);
  core::TrendDataSetRecord& t = core::TrendDataSet();
  t.PageSize = 3;
  t.PageStart = 2;
  for (int type : {2, 4, 5, 7, 8, 15}) {
    t.ShowAll = 0;
    const auto view = Screen(type);
    t.ShowAll = 1;
    EXPECT_EQ(Screen(type), view) << type;
    t.PageStart = 0;
    EXPECT_NE(Screen(type), view) << type;  // the page does follow the view
    t.PageStart = 2;
  }
}

TEST_F(ColourDataReportTest, ColourImageCellsByTheViewsSize) {
  LoadLots(3, 4);  // angle mode: four geometries on a view of ten
  core::TrendDataSetRecord& t = core::TrendDataSet();
  t.PageSize = 10;
  t.PageStart = 0;
  const auto calls = Screen(7);
  EXPECT_EQ(Count(calls, "TextOut("), 4 + 16);  // four item numbers and the header
  EXPECT_EQ(Count(calls, "\"5\")"), 0);
  // Two images of 500 strips and two patches a cell.
  EXPECT_EQ(Count(calls, "FillSolidRect("), 1 + 4 * (2 * 500 + 2));
  struct Case {
    int size;
    const char* font;
  };
  LoadLots(50, 1);
  t.AxisMode = 1;
  for (const Case& c : {Case{20, "SelectFont(130,"}, Case{50, "SelectFont(80,"}}) {
    t.PageSize = c.size;
    const auto page = Screen(7);
    EXPECT_EQ(Count(page, c.font), 1) << c.size;
    EXPECT_EQ(Count(page, "\"" + std::to_string(c.size) + "\")"), 1) << c.size;
  }
}

TEST_F(ColourDataReportTest, MetamerismPagesHoldFiveItemsAndTheirAngles) {
  struct Case {
    double largest, scale;
  };
  for (const Case& c : {Case{0, 0.1}, Case{0.25, 0.25}, Case{0.26, 0.5}, Case{150, 100}})
    EXPECT_EQ(MetamerismGraphScale(c.largest), c.scale) << c.largest;

  LoadLots(6, 5);
  core::TrendDataSetRecord& t = core::TrendDataSet();
  t.AxisMode = 1;  // the six sets: the second page holds the sixth alone, in the first column
  for (int type : {10, 11, 12}) {
    const auto second = Paper(type, 2);
    EXPECT_EQ(Count(second, "\"No.6:\""), 1) << type;
    EXPECT_EQ(Count(second, "\"No.5:\"") + Count(second, "\"No.7:\""), 0) << type;
    EXPECT_EQ(Count(Paper(type, 1), "\"No.5:\""), 1) << type;
  }
  // The image page: per item and observer five illuminant rows of two images of 500 strips
  // and two patches; the rows are labelled in the first column only.
  const auto images = Screen(9);
  EXPECT_EQ(Count(images, "FillSolidRect("), 1 + 5 * 2 * 5 * (2 * 500 + 2));
  EXPECT_EQ(Count(images, "\"D65\")"), 2);
  EXPECT_EQ(Count(images, "\"View: 10 Deg.\""), 5);
  EXPECT_EQ(Count(images, "\"IN : "), 0);
  // Batch mode: the value lists name the geometry's angles, the reflectance list does not.
  EXPECT_EQ(Count(Screen(10), "\"IN : "), 5);
  EXPECT_EQ(Count(Screen(11), "\"OUT: "), 5);
  EXPECT_EQ(Count(Screen(12), "\"IN : "), 0);
  // 31 bands: the frame reaches v = 584, the last band's row sits at v = 560.
  const auto bands = Screen(12);
  EXPECT_EQ(Count(bands, "LineTo(3230,-13760)"), 1);  // X(10 + 122), Y(584) of the first column
  EXPECT_EQ(Count(bands, "TextOut(1460,-13400,\"700nm:"), 1);
  t.AxisMode = 0;
  EXPECT_EQ(Count(Screen(12), "\"IN : "), 5);
}

// PDFs of a few types for a person to look at (turned into PNG outside the tests).
TEST_F(ColourDataReportTest, PrintsPdfsOfTheMainLayouts) {
  LoadLots(7, 5);
  core::TrendDataSetRecord& t = core::TrendDataSet();
  for (int g = 0; g < 5; ++g) t.Tolerance.DeltaEab[g] = 1.0f;
  colordiff::CompareTrend();
  core::ColourDiffDisplayMode = 1;
  EXPECT_EQ(PrintToPdf(2, "colour_data_type2.pdf"), 1);
  core::ColourDiffDisplayMode = 0;
  EXPECT_EQ(PrintToPdf(2, "colour_data_type2_shared.pdf"), 1);
  for (int type : {4, 5, 7, 8, 14, 15, 17, 18, 19})
    EXPECT_EQ(PrintToPdf(type, "colour_data_type" + std::to_string(type) + ".pdf"), 1) << type;
  t.AxisMode = 1;
  EXPECT_EQ(PrintToPdf(9, "colour_data_type9.pdf"), 2);
  EXPECT_EQ(PrintToPdf(11, "colour_data_type11_sets.pdf"), 2);
  t.AxisMode = 0;
  EXPECT_EQ(PrintToPdf(13, "colour_data_type13.pdf"), 1);
  EXPECT_EQ(PrintToPdf(6, "colour_data_type6.pdf"), 1);
  t.AxisMode = 1;
  EXPECT_EQ(PrintToPdf(16, "colour_data_type16.pdf"), 2);
}

}  // namespace
}  // namespace gui::reports
