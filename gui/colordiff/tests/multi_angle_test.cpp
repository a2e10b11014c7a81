// The multi-angle viewer on a database of three entries in two sets: its data set, the
// density verdicts, the page of its record list, the record list and the graphs of modes A
// and C, and the dialog with its screenshots.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/colour/colour_types.h"
#include "core/colour/gamut_solids.h"
#include "core/colour/screen_colours.h"
#include "core/data/settings_block.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/state/database_set.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/report_type.h"
#include "database/store/tests/db_entries.h"
#include "gui/colordiff/colour_diff_dialog.h"
#include "gui/colordiff/common/comparison_data.h"
#include "gui/colordiff/common/metamerism_views.h"
#include "gui/colordiff/common/page_window.h"
#include "gui/colordiff/common/reflectance_panels.h"
#include "gui/colordiff/common/verdict_table.h"
#include "gui/colordiff/multi_angle_data.h"
#include "gui/colordiff/multi_angle_dialog.h"
#include "gui/colordiff/multi_angle_metamerism.h"
#include "gui/colordiff/multi_angle_views.h"
#include "gui/database/database_list.h"
#include "platform/testkit/driver.h"

namespace gui::colordiff {
namespace {

namespace testkit = platform::testkit;
namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ::database::DBHitTable;

core::AngleSpectra Scaled(const core::AngleSpectra& s, double f) {
  core::AngleSpectra out = s;
  for (auto& row : out)
    for (double& v : row) v *= f;
  return out;
}

int Count(const std::vector<std::string>& calls, const std::string& prefix) {
  return static_cast<int>(
      std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

int Occurrences(const std::vector<std::string>& calls, const std::string& part) {
  return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                        [&](const std::string& c) { return c.find(part) != std::string::npos; }));
}

bool Has(const std::vector<std::string>& calls, const std::string& part) {
  return std::any_of(calls.begin(), calls.end(),
                     [&](const std::string& c) { return c.find(part) != std::string::npos; });
}

class MultiAngleTest : public ::database::testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    core::ResetColourDiffStateForTests();
    core::ResetGraphViewStateForTests();
    std::fill(std::begin(core::ColorDiff2AngleSwitches), std::end(core::ColorDiff2AngleSwitches), 0);
    core::WorkTable[0].Illuminant = 2;
    core::WorkTable[0].Observer = 1;
    core::WorkTable[0].Tolerance = core::ToleranceRecord{};
    a_ = ::database::testing::Sample(0.2, 0.5, 12.0);
    b_ = ::database::testing::Sample(0.1, 0.6, 20.0);
    c_ = ::database::testing::Sample(0.3, 0.3, 5.0);
    PutEntry(0, 0, "Alpha", a_, {a_, Scaled(a_, 1.03)});
    PutEntry(0, 1, "Beta", b_, {Scaled(b_, 0.97)});
    PutEntry(1, 0, "Gamma", c_, {Scaled(c_, 1.05)});
    core::DBSetSelector = 0;
    // Four hits in two sets, and between them one of an entry that does not exist.
    ::database::ClearHitTable();
    const int hits[5][3] = {{0, 0, 0}, {0, 1, 0}, {7, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    for (int h = 0; h < 5; ++h) {
      DBHitTable.entry[h] = hits[h][0];
      DBHitTable.step[h] = static_cast<std::int16_t>(hits[h][1]);
      DBHitTable.set_code[h] = static_cast<std::int16_t>(hits[h][2]);
    }
    DBHitTable.count = 5;
  }
  void TearDown() override {
    ::database::ClearHitTable();
    core::WorkTable[0].Tolerance = core::ToleranceRecord{};
    DatabaseTest::TearDown();
  }

  // Entry `entry` of set `set` with the standard `standard` and one step per sample.
  static void PutEntry(int set, int entry, const std::string& name, const core::AngleSpectra& standard,
                       const std::vector<core::AngleSpectra>& samples) {
    core::DBSetSelector = static_cast<std::int16_t>(set);
    std::vector<::database::testing::StepSpec> steps;
    for (const auto& s : samples) {
      ::database::testing::StepSpec step;
      step.spectra = s;
      steps.push_back(step);
    }
    ::database::testing::PutEntry(entry, {"P-" + name, "R", name, "B", "MK"}, steps);
    ASSERT_EQ(::database::AccessDatabaseRecord(::database::kDbRead, ::database::kPartHeader, entry, 0), 0);
    static ::database::DBHeaderRecord h;
    ::database::UnpackHeaderRecord(core::DBHeaderRecordBuffer, h);
    for (int g = 0; g < 10; ++g)
      for (int b = 0; b < 31; ++b)
        h.targetSpectra[g][b] = static_cast<float>(standard[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)]);
    ::database::PackHeaderRecord(h, core::DBHeaderRecordBuffer);
    ASSERT_EQ(::database::AccessDatabaseRecord(::database::kDbWrite, ::database::kPartHeader, entry, 0), 0);
  }

  static core::MultiAngleDataSetRecord& Build() {
    core::MultiAngleDataSetRecord& set = core::MultiAngleDataSet();
    BuildMultiAngleDataSet(CurrentMultiAngleConditions(), set);
    return set;
  }

  core::AngleSpectra a_{}, b_{}, c_{};
};

TEST_F(MultiAngleTest, EveryReadableHitFromItsOwnSet) {
  core::DBSetSelector = 0;
  const core::MultiAngleDataSetRecord& set = Build();
  EXPECT_EQ(core::DBSetSelector, 0);  // the viewer's reads leave the chosen set
  ASSERT_EQ(set.RecordCount, 4);      // the hit of the missing entry is left out
  const int hit_rows[4] = {0, 1, 3, 4};
  const char* const names[4] = {"Alpha", "Alpha", "Beta", "Gamma"};
  const core::AngleSpectra* standards[4] = {&a_, &a_, &b_, &c_};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(set.RecordHitTable[i], hit_rows[i]);
    EXPECT_STREQ(set.RecordNameTable[i], names[i]);
    EXPECT_FLOAT_EQ(set.StdSpectraTable[i][2][10], static_cast<float>((*standards[i])[2][10])) << i;
  }
  // The private set's entry 0 is Gamma, not the general set's Alpha.
  EXPECT_FLOAT_EQ(set.SmpSpectraTable[3][0][5], static_cast<float>(c_[0][5] * 1.05));
  // Identical spectra: no difference, ODR 100, DOD 0.
  for (int g = 0; g < 5; ++g) {
    EXPECT_EQ(set.DeltaEabTable[0][g], 0.0f);
    EXPECT_FLOAT_EQ(set.ODRTable[0][g], 100.0f);
    EXPECT_EQ(set.DODTable[0][g], 0.0f);
    EXPECT_GT(set.DeltaEabTable[1][g], 0.0f);
  }
  // Five geometries: the slots above them are empty.
  for (int g = 5; g < 10; ++g) EXPECT_EQ(set.SmpSpectraTable[1][g][0], 0.0f);
  double largest = 0;
  for (int i = 0; i < 4; ++i)
    for (int g = 0; g < 5; ++g) largest = std::max<double>(largest, set.DeltaEabTable[i][g]);
  EXPECT_EQ(set.MaxDeltaE, largest);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(set.RecordFailTable[i], 0) << "no limits, no failure";
}

TEST_F(MultiAngleTest, DensityLimitsAloneJudgeARecord) {
  const float dod = Build().DODTable[1][2];
  ASSERT_GT(dod, 0.0f);
  core::ToleranceRecord& t = core::WorkTable[0].Tolerance;
  // A DOD exactly at the limit passes; just below it the record fails.
  t.Dod[2] = dod;
  EXPECT_EQ(Build().RecordFailTable[1], 0);
  t.Dod[2] = std::nextafter(dod, 0.0f);
  EXPECT_EQ(Build().RecordFailTable[1], 1);
  EXPECT_EQ(Build().RecordFailTable[0], 0);  // the identical record still passes
  // An ODR limit of half a point fails the 3 % lighter sample.
  t = core::ToleranceRecord{};
  for (int g = 0; g < 5; ++g) t.Odr[g] = 0.5f;
  const core::MultiAngleDataSetRecord& set = Build();
  EXPECT_EQ(set.RecordFailTable[0], 0);
  EXPECT_EQ(set.RecordFailTable[1], 1);
}

TEST_F(MultiAngleTest, AStandardOfNoDensityIsStillJudged) {
  core::AngleSpectra bright = b_;
  for (double& r : bright[0]) r = 3.5;  // every band's density -log10(R / 3.5) is 0
  PutEntry(0, 1, "Beta", bright, {Scaled(b_, 0.97)});
  core::DBSetSelector = 0;
  core::WorkTable[0].Tolerance.Odr[0] = 2.0f;
  const core::MultiAngleDataSetRecord& set = Build();
  // Record 2 is entry 1's step 0 (the hit of a missing entry gives none).
  EXPECT_EQ(set.ODRTable[2][0], 0.0f);
  EXPECT_EQ(set.DODTable[2][0], 0.0f);
  EXPECT_EQ(set.RecordFailTable[2], 1) << "an ODR of 0 lies outside 100 +- 2";
  EXPECT_EQ(set.RecordFailTable[0], 0);
}

TEST(DensityVerdictTest, BoundsPassAndNonNumbersFail) {
  const float nan = std::nanf("");
  struct Case {
    float odr, dod, odr_limit, dod_limit;
    RowVerdict verdict;
  } cases[] = {
      {100.0f + 2.0f, 0, 2.0f, 0, RowVerdict::kPass},  // 100 + L passes
      {100.0f - 2.0f, 0, 2.0f, 0, RowVerdict::kPass},  // 100 - L passes
      {102.01f, 0, 2.0f, 0, RowVerdict::kFail},        // 100 + L + 0.01 fails
      {97.99f, 0, 2.0f, 0, RowVerdict::kFail},         // 100 - L - 0.01 fails
      {100.3f, 0, 0.3f, 0, RowVerdict::kPass},         // in single precision, as stored
      {100, 1.5f, 0, 1.5f, RowVerdict::kPass},         // DOD at its limit passes
      {100, 1.51f, 0, 1.5f, RowVerdict::kFail},        //
      {150, 9, 0, 0, RowVerdict::kNeutral},            // no limits: no verdict
      {nan, 0, 2.0f, 0, RowVerdict::kFail},            // a non-number fails a set limit
      {100, nan, 0, 1.5f, RowVerdict::kFail},          //
      {nan, nan, 0, 0, RowVerdict::kNeutral},          //
  };
  for (const Case& c : cases)
    EXPECT_EQ(JudgeDensity(c.odr, c.dod, c.odr_limit, c.dod_limit), c.verdict) << c.odr << " " << c.dod;
}

TEST(PageWindowTest, TheTopFollowsTheCursor) {
  struct Case {
    int top, cursor, size, count, expected;
  } cases[] = {
      {0, 0, 10, 7, 0},       // a page larger than the list starts at 0
      {0, 95, 20, 100, 76},   // the cursor on the last row
      {30, 0, 50, 100, 0},    // the cursor above the page
      {0, 12, 5, 20, 8},      //
      {90, 95, 10, 100, 90},  // already on the page
      {5, 3, 10, 12, 2},      // held to count - size
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeepRowOnPage(c.top, c.cursor, c.size, c.count), c.expected) << c.cursor << "/" << c.size;
  int cursor = 0, top = 0;
  StepPageCursor(cursor, top, -1, 10, 20);
  EXPECT_EQ(cursor, 0);
  cursor = 19, top = 10;
  StepPageCursor(cursor, top, 1, 10, 20);
  EXPECT_EQ(cursor, 19);
  cursor = 9, top = 0;
  StepPageCursor(cursor, top, 1, 10, 20);  // past the page's last row: the page moves one row
  EXPECT_EQ(cursor, 10);
  EXPECT_EQ(top, 1);
  cursor = 5, top = 5;
  StepPageCursor(cursor, top, -1, 10, 20);
  EXPECT_EQ(top, 4);
}

class MultiAngleViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ResetColourDiffStateForTests();
    core::ResetGraphViewStateForTests();
    core::View3DState = {0, 0, 0, 1, 1, 1, 15, 0, -45, 6000};
    set_.RecordCount = 0;
    set_.GeometryCount = 5;
    set_.MaxDeltaE = set_.MaxLab = set_.MaxReflectance = 0;
  }
  // Record i with a standard at L* 50, a* 10, b* 20 and the sample `d` away in L*.
  void Put(int i, const char* name, double d, int fail) {
    std::snprintf(set_.RecordNameTable[i], 64, "%s", name);
    set_.RecordFailTable[i] = fail;
    for (int g = 0; g < 10; ++g) {
      const float s[5] = {50, 10, 20, 22.36f, 63.4f};
      std::copy(s, s + 5, set_.StdLabTable[i][g]);
      std::copy(s, s + 5, set_.SmpLabTable[i][g]);
      set_.SmpLabTable[i][g][0] += static_cast<float>(d);
      for (int b = 0; b < 31; ++b) set_.StdSpectraTable[i][g][b] = set_.SmpSpectraTable[i][g][b] = 0.4f;
    }
    set_.RecordCount = std::max(set_.RecordCount, i + 1);
  }
  core::MultiAngleDataSetRecord& set_ = core::MultiAngleDataSet();
};

TEST_F(MultiAngleViewsTest, RecordListShowsNumbersNamesAndVerdicts) {
  Put(0, "Alpha", 0, 0);
  Put(1, "Beta", 1, 1);
  auto dc = gfx::Canvas::Recording({400, 800});
  dc->SetRecording(true);
  PaintRecordList(*dc, {0, 0, 400, 800}, {&set_, 0, 10, 0, 0});
  const auto calls = dc->Calls();
  EXPECT_TRUE(Has(calls, "TextOut(120,600,\"00001:Alpha\")"));
  EXPECT_TRUE(Has(calls, "TextOut(120,600,\"00002:Beta\")"));
  EXPECT_TRUE(Has(calls, "TextOut(120,400,\"PASS\")"));
  EXPECT_TRUE(Has(calls, "TextOut(120,400,\"FAIL\")"));
  EXPECT_FALSE(Has(calls, "00003"));  // rows past the last record carry no text
  EXPECT_EQ(Count(calls, "TextOut("), 4);
}

TEST_F(MultiAngleViewsTest, ModeAScalesToTheLargestDifference) {
  Put(0, "Alpha", 0.3, 0);
  core::ColourDiffDisplayMode = 0;
  struct Case {
    double largest;
    int index;
    const char* label;
  } cases[] = {{0, 1, "SCALE: 0.1"}, {0.5, 3, "SCALE: 0.5"}, {0.51, 4, "SCALE: 1.0"}, {150, 11, "SCALE:100.0"}};
  for (const Case& c : cases) {
    set_.MaxDeltaE = c.largest;
    auto dc = gfx::Canvas::Recording({600, 600});
    dc->SetRecording(true);
    PaintMultiAngleMode(*dc, {0, 0, 600, 600}, 0);
    EXPECT_TRUE(Has(dc->Calls(), std::string("TextOut(15,15,\"") + c.label + "\")")) << c.largest;
    EXPECT_EQ(core::ColorDiffScaleIndex, c.index);
  }
}

// The current record's join runs from each geometry to the next measured one: with more than
// five geometries the 110 degree point is joined to the sixth; mode B draws no join.
TEST_F(MultiAngleViewsTest, ConnectJoinsEveryGeometryButTheLastMeasured) {
  Put(0, "Alpha", 0.3, 0);
  for (int g = 0; g < 10; ++g) set_.SmpLabTable[0][g][1] += 0.05f * static_cast<float>(g);
  int toggles[8] = {};
  toggles[core::kToggleConnect] = 1;
  const std::string join = "SelectPen(PS_SOLID,1,RGB(50,250,10))";
  const struct { int geometries, mode, joins; } cases[] = {{3, 0, 2}, {5, 0, 4}, {6, 0, 5}, {10, 0, 5}, {6, 1, 0}};
  for (const auto& c : cases) {
    set_.GeometryCount = c.geometries;
    auto dc = gfx::Canvas::Recording({600, 600});
    dc->SetRecording(true);
    PaintMultiAngleDifference(*dc, {0, 0, 600, 600}, c.mode, {&set_, 0, toggles, nullptr, nullptr, 0}, 1.0);
    EXPECT_EQ(Count(dc->Calls(), join), c.joins) << c.geometries << " geometries, mode " << c.mode;
  }
}

TEST_F(MultiAngleViewsTest, ModeBDrawsNoBodiesForTheCiede2000AndDinLimits) {
  Put(0, "Alpha", 0.3, 0);
  int toggles[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  core::ToleranceRecord t{};
  for (int g = 0; g < 5; ++g) t.DeltaECmc[g] = 1.0f;
  auto paint = [&] {
    auto dc = gfx::Canvas::Recording({600, 600});
    dc->SetRecording(true);
    PaintMultiAngleDifference(*dc, {0, 0, 600, 600}, 1, {&set_, 0, toggles, nullptr, &t, 0}, 1.0);
    return dc->Calls();
  };
  const auto cmc_only = paint();
  EXPECT_TRUE(Has(cmc_only, "SelectPen(PS_SOLID,1,RGB(255,255,0))"));
  for (int g = 0; g < 5; ++g) t.DeltaE00[g] = t.Din6175[g] = 1.0f;
  const auto with_others = paint();
  EXPECT_FALSE(Has(with_others, "RGB(255,0,255)"));
  EXPECT_EQ(with_others, cmc_only);  // the verdicts' extra limits leave the picture as it was
}

// A standard on the a* or the b* axis has no hue plane; its tolerance bodies are drawn all the same.
TEST_F(MultiAngleViewsTest, ModeBHuePlaneOnlyOffTheAxes) {
  Put(0, "Alpha", 0.3, 0);
  int toggles[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  core::ToleranceRecord none{}, cmc{};
  for (int g = 0; g < 5; ++g) cmc.DeltaECmc[g] = 1.0f;
  const std::string plane_pen = "SelectPen(PS_SOLID,1,RGB(30,80,30))", cmc_pen = "SelectPen(PS_SOLID,1,RGB(255,255,0))";
  auto paint = [&](const core::ToleranceRecord& t) {
    auto dc = gfx::Canvas::Recording({600, 600});
    dc->SetRecording(true);
    PaintMultiAngleDifference(*dc, {0, 0, 600, 600}, 1, {&set_, 0, toggles, nullptr, &t, 0}, 1.0);
    return dc->Calls();
  };
  const struct {
    float a, b;
    bool plane;
  } cases[] = {{10, 20, true}, {0, 20, false}, {10, 0, false}, {-5, -0.1f, true}};
  for (const auto& c : cases) {
    for (int g = 0; g < 10; ++g) {
      set_.StdLabTable[0][g][1] = set_.SmpLabTable[0][g][1] = c.a;
      set_.StdLabTable[0][g][2] = set_.SmpLabTable[0][g][2] = c.b;
    }
    const auto with_body = paint(cmc), without = paint(none);
    EXPECT_EQ(Count(with_body, plane_pen), c.plane ? 5 : 0) << c.a << " " << c.b;  // one per angle's graph
    EXPECT_EQ(Count(with_body, cmc_pen), Count(without, cmc_pen) + 5) << c.a << " " << c.b;
  }
}

TEST_F(MultiAngleViewsTest, LabGraphDrawsOnlySwitchedSlotsBelowTheCount) {
  Put(0, "Alpha", 1, 0);
  set_.GeometryCount = 10;
  int switches[6] = {1, 1, 1, 1, 1, 1};
  int toggles[8] = {};
  toggles[core::kToggleDot] = 1;
  auto paint = [&] {
    auto dc = gfx::Canvas::Recording({600, 600});
    dc->SetRecording(true);
    MultiAngleGraphInput in{&set_, 0, toggles, switches, nullptr, 0};
    PaintMultiAngleLab(*dc, {0, 0, 600, 600}, in, 100);
    return dc->Calls();
  };
  // Ten geometries but six switches: twelve squares, and one fill of the background.
  EXPECT_EQ(Count(paint(), "FillSolidRect("), 1 + 12);
  switches[5] = 0;
  EXPECT_EQ(Count(paint(), "FillSolidRect("), 1 + 10);
  // "Line": the standard's rays and the joins to shown neighbours (none from slot 4), and at
  // level 0 the 120 uprights of the solid's wireframe from row 0.
  switches[5] = 1;
  const int without = Count(paint(), "LineTo(");
  toggles[core::kToggleLine] = 1;
  EXPECT_EQ(Count(paint(), "LineTo(") - without, 6 + 4 + 120);
  // Slot 2 switched off: its ray, its join and the join from slot 1 to it go.
  switches[2] = 0;
  const int without_2 = [&] {
    toggles[core::kToggleLine] = 0;
    const int n = Count(paint(), "LineTo(");
    toggles[core::kToggleLine] = 1;
    return n;
  }();
  EXPECT_EQ(Count(paint(), "LineTo(") - without_2, 5 + 2 + 120);
}

// The colour solid under the data: "Flame" its squares, "Line" its wireframe and "Connect" the
// ring at the L* bar's level, the rows above the level left out unless "Connect" or "Limit".
TEST_F(MultiAngleViewsTest, LabGraphCutsTheColourSolidAtTheLightnessLevel) {
  auto& boundary = core::OptimalGamutBoundaryTable;
  const auto saved = std::vector<float>(&boundary[0][0], &boundary[0][0] + 201 * 361);
  for (auto& row : boundary) std::fill(std::begin(row), std::end(row), 0.0f);
  for (int k = 1; k <= 50; ++k) std::fill(std::begin(boundary[k]), std::end(boundary[k]), 20.0f);
  int switches[6] = {1, 1, 1, 1, 1, 1};
  int toggles[8] = {};
  auto paint = [&](int level, const char* call) {
    auto dc = gfx::Canvas::Recording({600, 600});
    dc->SetRecording(true);
    MultiAngleGraphInput in{&set_, 0, toggles, switches, nullptr, level};
    PaintMultiAngleLab(*dc, {0, 0, 600, 600}, in, 100);
    return Count(dc->Calls(), call);
  };
  const int frame_lines = paint(0, "LineTo("), fills = paint(0, "FillSolidRect(");
  toggles[core::kToggleFlame] = toggles[core::kToggleLine] = 1;
  // Level 0: no squares; of the wireframe only the uprights from row 0 (no ring of an empty row).
  EXPECT_EQ(paint(0, "FillSolidRect(") - fills, 0);
  EXPECT_EQ(paint(0, "LineTo(") - frame_lines, 120);
  // Level 10: rows 1 to 5, 360 squares and a ring each, uprights from rows 0 to 5.
  EXPECT_EQ(paint(10, "FillSolidRect(") - fills, 5 * 360);
  EXPECT_EQ(paint(10, "LineTo(") - frame_lines, 5 * 360 + 6 * 120);
  // "Connect": the whole solid and the ring at the level.
  toggles[core::kToggleConnect] = 1;
  EXPECT_EQ(paint(10, "FillSolidRect(") - fills, 50 * 360);
  EXPECT_EQ(paint(10, "LineTo(") - frame_lines, 5 * 360 + 6 * 120 + 360);
  std::copy(saved.begin(), saved.end(), &boundary[0][0]);
}

TEST_F(MultiAngleViewsTest, ReflectanceGraphDrawsEveryRecordAndJudgesTheCurrentOne) {
  core::View3DState = {-150, -150, -150, 1, 1, 1, 15, 0, -45, 1500};
  auto paint = [&](const core::ToleranceRecord* limits, int bands = 31) {
    auto dc = gfx::Canvas::Recording({600, 600});
    dc->SetRecording(true);
    MultiAngleGraphInput in{&set_, 0, nullptr, nullptr, limits, 0};
    in.wavelength_bands = bands;
    PaintMultiAngleReflectance3D(*dc, {0, 0, 600, 600}, in, MultiAngleReflectanceScale(set_.MaxReflectance));
    return dc->Calls();
  };
  const auto empty = paint(nullptr);
  EXPECT_TRUE(Has(empty, "SCALE:300.0"));  // nothing to scale by: the last step
  Put(0, "Alpha", 0, 0);
  Put(1, "Beta", 0, 0);
  // Per record two surfaces, each a line across the five angles at every band and one along
  // the bands at every angle, and the standard's four drop lines.
  const auto two = paint(nullptr);
  // Lines in batches: the polylines of each PolyPolyline call, the segments of each PolySegments
  // (the surfaces and drop lines go out in coloured batches).
  auto lines = [](const std::vector<std::string>& calls, const char* call) {
    int n = 0;
    for (const std::string& c : calls) {
      if (c.rfind(call, 0) != 0) continue;
      if (std::string(call).rfind("PolyPolyline", 0) == 0) {
        const std::string counts = c.substr(c.rfind('['));
        n += static_cast<int>(std::count(counts.begin(), counts.end(), ',')) + 1;
      } else {
        n += (static_cast<int>(std::count(c.begin(), c.end(), '(')) - 1) / 2;
      }
    }
    return n;
  };
  EXPECT_EQ(lines(two, "PolyPolylineColours("), 2 * 2 * (31 + 5) + 2 * 4);
  // Sixteen wavelength bands: as many cross lines.
  EXPECT_EQ(lines(paint(nullptr, 16), "PolyPolylineColours("), 2 * 2 * (16 + 5) + 2 * 4);
  EXPECT_EQ(lines(two, "PolyPolyline("), lines(empty, "PolyPolyline("));
  struct Case {
    double largest;
    const char* label;
  } cases[] = {{0.8, "SCALE:80.0"}, {0.8001, "SCALE:100.0"}, {0.001, "SCALE:300.0"}, {3.5, "SCALE:300.0"}};
  for (const Case& c : cases) {
    set_.MaxReflectance = c.largest;
    EXPECT_TRUE(Has(paint(nullptr), c.label)) << c.largest;
  }
  // An ODR limit of 5: 95 and 105 pass, 94.99 fails; a limit of 0 judges nothing.
  core::ToleranceRecord limits{};
  const float odr[5] = {95.0f, 105.0f, 94.99f, 80.0f, 100.0f};
  for (int g = 0; g < 5; ++g) set_.ODRTable[0][g] = odr[g], limits.Odr[g] = g < 3 ? 5.0f : 0.0f;
  const auto calls = paint(&limits);
  EXPECT_EQ(Occurrences(calls, "\"PASS\""), 2);
  EXPECT_EQ(Occurrences(calls, "\"FAIL\""), 1);
}

// Mode N: the current record's difference round the zero plane, over the angles at their
// own places, scaled by the largest difference at the first five slots.
TEST_F(MultiAngleViewsTest, DeltaReflectanceGraphShowsTheCurrentRecordsDifference) {
  core::View3DState = {-150, -150, -150, 1, 1, 1, 15, 0, -45, 1500};
  auto paint = [&](int current, int bands = 31) {
    auto dc = gfx::Canvas::Recording({600, 600});
    dc->SetRecording(true);
    MultiAngleGraphInput in{&set_, current, nullptr, nullptr, nullptr, 0};
    in.wavelength_bands = bands;
    PaintMultiAngleDeltaReflectance3D(*dc, {0, 0, 600, 600}, in, MultiAngleDeltaReflectanceScale(set_, current, bands));
    return dc->Calls();
  };
  const int frame = Count(paint(0), "LineTo(");
  Put(0, "Alpha", 0, 0);
  Put(1, "Beta", 0, 0);
  set_.ODRTable[0][0] = 100, set_.DODTable[0][0] = 0;
  auto calls = paint(0);
  EXPECT_TRUE(Has(calls, "\"SCALE:300.0\""));  // equal spectra: no difference to scale by
  EXPECT_TRUE(Has(calls, "\"ODR   15:100.00\""));
  EXPECT_TRUE(Has(calls, "\"DOD   15:  0.00\""));
  EXPECT_TRUE(Has(calls, "\"15\"") && Has(calls, "\"110\""));  // the angles as they are
  // One record only: four steps across at every band, thirty along at every angle, four drops.
  EXPECT_EQ(Count(calls, "LineTo(") - frame, 31 * 4 + 30 * 5 + 4);
  // Sixteen bands: the surface ends at the last of them.
  EXPECT_EQ(Count(paint(0, 16), "LineTo(") - frame, 16 * 4 + 15 * 5 + 4);
  set_.SmpSpectraTable[1][3][7] = 0.45f;   // 5 points above the standard at one band
  set_.SmpSpectraTable[1][7][7] = 0.95f;   // past the five slots: not part of the scale
  set_.SmpSpectraTable[1][2][20] = 0.85f;  // past sixteen bands: only the full set's scale
  EXPECT_TRUE(Has(paint(1, 16), "\"SCALE: 5.0\""));
  EXPECT_TRUE(Has(paint(1), "\"SCALE:50.0\""));
  set_.SmpSpectraTable[1][2][20] = set_.StdSpectraTable[1][2][20];
  EXPECT_TRUE(Has(paint(1), "\"SCALE: 5.0\""));
  EXPECT_EQ(core::ColorDiffScaleIndex, 9);
  EXPECT_TRUE(Has(paint(0), "\"SCALE:300.0\""));  // the other record's own difference
  core::ColorDiffAutoScale = 0;
  core::ColorDiffScaleIndex = 3;
  EXPECT_TRUE(Has(paint(1), "\"SCALE: 0.5\""));
}

// Modes K, L and M show every slot up to the geometry count, titled by the five-angle table,
// and take their scale from the first five slots only.
TEST_F(MultiAngleViewsTest, ReflectancePanelsShowEveryGeometryTitledInDegrees) {
  core::ColorDiffDataRecord& d = core::ColorDiffData();
  d.Compared = true;
  for (int g = 0; g < 10; ++g)
    for (int b = 0; b < 31; ++b) d.TargetSpectra[g][b] = d.TrialSpectra[g][b] = g < 5 ? 0.5 : 0.9;
  static const float kAngles[10] = {15, 25, 45, 75, 110, 0, 0, 0, 0, 0};
  const ReflectancePanelInput in{&d, kAngles, 7, 0, 31, 31, true};
  EXPECT_DOUBLE_EQ(ReflectancePanelPeak(in, 14), 50);
  EXPECT_DOUBLE_EQ(ReflectancePanelPeak(in, 15), 0);
  auto paint = [&](int mode) {
    auto dc = gfx::Canvas::Recording({1000, 1000});
    dc->SetRecording(true);
    PaintReflectancePanels(*dc, {0, 0, 1000, 1000}, mode, in, 50);
    return dc->Calls();
  };
  const auto values = paint(13);
  EXPECT_EQ(Occurrences(values, " Degree\""), 7);
  EXPECT_TRUE(Has(values, "\"    15 Degree\""));
  EXPECT_EQ(Occurrences(values, "\"     0 Degree\""), 2);
  EXPECT_EQ(Occurrences(values, "nm:"), 7 * 31);
  for (int mode : {14, 15}) {
    const auto panels = paint(mode);
    EXPECT_EQ(Occurrences(panels, " Degree\""), 7) << mode;
    EXPECT_TRUE(Has(panels, "\"110 Degree\"")) << mode;
  }
}

// Mode E: a degree a row from 15 to 110, the five slots at their own angles; the sample's map
// scaled to its own peak, the difference map blue where there is none.
TEST_F(MultiAngleViewsTest, ContourMapsPlaceEachAngleAtItsDegreeRow) {
  Put(0, "Alpha", 0, 0);  // standard and sample 0.4 at every slot and band
  for (int b = 0; b < 31; ++b) set_.SmpSpectraTable[0][0][b] = 0.2f;
  // One design unit a pixel: the upper map's origin at (150, 30), the lower one's at (150, 525).
  gfx::Image picture = gfx::Image::Create(600, 1020);
  gfx::Canvas dc(picture);
  PaintMultiAngleContour(dc, {0, 0, 600, 1020}, {&set_, 0, nullptr, nullptr, nullptr, 0}, 31, true);
  dc.Flush();
  auto upper = [&](int x, int y) { return picture.GetPixel(150 + x, 30 + y); };
  auto lower = [&](int x, int y) { return picture.GetPixel(150 + x, 525 + y); };
  // Off the grid lines: 15 degrees plus 9 rows reads 38 of a peak of 40; 25 degrees the peak.
  EXPECT_EQ(upper(105, 45), gfx::RGB(255, 63, 0));
  EXPECT_EQ(upper(105, 51), gfx::RGB(255, 0, 0));
  EXPECT_EQ(upper(105, 400), gfx::RGB(255, 0, 0));    // between 75 and 110 degrees
  EXPECT_EQ(upper(365, 100), gfx::RGB(255, 0, 134));  // the legend runs on past the map's 50
  EXPECT_EQ(lower(105, 200), gfx::RGB(0, 0, 255));    // equal spectra
  EXPECT_EQ(lower(105, 3), gfx::RGB(0, 0, 0));        // 20 points darker: past -50, black
}

// The text colour in force when `text` is written; empty when it is not.
std::string ColourOf(const std::vector<std::string>& calls, const std::string& text) {
  std::string colour;
  for (const std::string& c : calls) {
    if (c.rfind("SetTextColor(", 0) == 0) colour = c.substr(13, c.size() - 14);
    if (c.rfind("TextOut(", 0) == 0 && c.find("\"" + text + "\"") != std::string::npos) return colour;
  }
  return "";
}

// Mode O: the current record's columns judged against the tolerances, the total under them.
TEST_F(MultiAngleViewsTest, ColourValueTableJudgesEachGeometryAndTheTotal) {
  Put(0, "Alpha", -2.0, 0);  // the sample 2.0 darker at every slot
  set_.GeometryCount = 6;
  for (int g = 0; g < 10; ++g) set_.ODRTable[0][g] = g == 1 ? 94.0f : 96.0f;
  auto paint = [&](const core::ToleranceRecord* limits) {
    auto dc = gfx::Canvas::Recording({1000, 800});
    dc->SetRecording(true);
    PaintMultiAngleColourValues(*dc, {0, 0, 1000, 800}, {&set_, 0, nullptr, nullptr, limits, 0});
    return dc->Calls();
  };
  core::ToleranceRecord limits{};
  auto calls = paint(&limits);  // nothing set: nothing judged
  EXPECT_EQ(Occurrences(calls, " Degree\""), 6);
  EXPECT_TRUE(Has(calls, "\"     0 Degree\""));
  EXPECT_EQ(ColourOf(calls, "DL*  :  2.00   0.00"), "RGB(150,150,200)");
  EXPECT_FALSE(Has(calls, "PASS") || Has(calls, "FAIL"));
  limits.Odr[0] = limits.Odr[1] = 5;
  calls = paint(&limits);
  EXPECT_EQ(ColourOf(calls, "ODR  : 96.00   5.00"), "RGB(50,250,250)");
  EXPECT_EQ(ColourOf(calls, "ODR  : 94.00   5.00"), "RGB(250,50,50)");
  EXPECT_TRUE(Has(calls, "TOTAL:FAIL"));
  limits.Odr[1] = 0;
  EXPECT_TRUE(Has(paint(&limits), "TOTAL:PASS"));
  // The DOD is judged with its sign: a lighter sample passes however far below its limit.
  set_.DODTable[0][0] = -3.0f;
  set_.DODTable[0][1] = 3.0f;
  limits.Dod[0] = limits.Dod[1] = 1;
  calls = paint(&limits);
  EXPECT_EQ(ColourOf(calls, "DOD  : -3.00   1.00"), "RGB(50,250,250)");
  EXPECT_EQ(ColourOf(calls, "DOD  :  3.00   1.00"), "RGB(250,50,50)");
  limits.Dod[0] = limits.Dod[1] = 0;
  limits.DeltaL[2] = 1.0f;
  calls = paint(&limits);
  EXPECT_EQ(ColourOf(calls, "DL*  :  2.00   1.00"), "RGB(250,50,50)");
  EXPECT_TRUE(Has(calls, "\"DL*' : -2.00   1.00\""));
  EXPECT_EQ(ColourOf(calls, "FAIL"), "RGB(250,50,50)");
  // The total goes 500 pixels left of the last column, in the large font; with fewer columns
  // than that spans, at the left edge.
  EXPECT_TRUE(Has(calls, "TextOut(" + std::to_string(128 * 5 + 10 - 500) + ",660,\"TOTAL:FAIL\")"));
  set_.GeometryCount = 2;
  limits.DeltaL[0] = 1.0f;
  EXPECT_TRUE(Has(paint(&limits), "TextOut(10,660,\"TOTAL:FAIL\")"));
}

// Mode G: a cell only for each geometry below the count, named by its place.
TEST_F(MultiAngleViewsTest, MetamerismCellsOnlyForTheMeasuredGeometries) {
  core::AngleSpectra standard{}, sample{};
  for (auto& row : standard) row.fill(0.4);
  for (auto& row : sample) row.fill(0.42);
  ComparisonItem item;
  item.target = &standard;
  item.trial = &sample;
  item.geometry_count = 3;
  const gfx::Image* const images[2] = {nullptr, nullptr};
  PrepareComparisonData(&item, images, core::ColorDiffData());
  int toggles[8] = {};
  MetamerismInput in{&core::ColorDiffData(), nullptr, 3, 0, toggles};
  in.multi_angle_form = true;
  auto dc = gfx::Canvas::Recording({700, 700});
  dc->SetRecording(true);
  PaintDeltaLabMetamerism(*dc, {0, 0, 700, 700}, in, 1.0);
  const auto calls = dc->Calls();
  EXPECT_TRUE(Has(calls, "\"  15 Deg.\"") && Has(calls, "\"  45 Deg.\""));
  EXPECT_FALSE(Has(calls, "\"  75 Deg.\"") || Has(calls, "ANGL"));
  EXPECT_EQ(Occurrences(calls, "\"D65:"), 3);
  EXPECT_EQ(Occurrences(calls, "Ellipse("), 0);  // "Dot" off

  // "Dot" on: one circle per illuminant and shown geometry, 10 pixels across.
  toggles[core::kToggleDot] = 1;
  auto dotted = gfx::Canvas::Recording({700, 700});
  dotted->SetRecording(true);
  PaintDeltaLabMetamerism(*dotted, {0, 0, 700, 700}, in, 1.0);
  int circles = 0;
  for (const std::string& c : dotted->Calls()) {
    int l = 0, t = 0, r = 0, b = 0;
    if (std::sscanf(c.c_str(), "Ellipse(%d,%d,%d,%d)", &l, &t, &r, &b) != 4) continue;
    ++circles;
    EXPECT_EQ(r - l, 10) << c;
    EXPECT_EQ(b - t, 10) << c;
  }
  EXPECT_EQ(circles, 15);
}

// The multi-angle viewer takes its differences between single-precision L*a*b* values; the
// colour-difference viewer's cells between the doubles. 50.015 - 50 is 0.0149994 in single
// precision.
TEST_F(MultiAngleViewsTest, MetamerismCellsOfTheMultiAngleViewerDifferInSinglePrecision) {
  core::ColorDiffDataRecord& d = core::ColorDiffData();
  std::fill_n(&d.MetamerismLabCh[0][0][0][0][0], sizeof(d.MetamerismLabCh) / sizeof(double), 0.0);
  d.Compared = true;
  d.MetamerismLabCh[1][0][2][0][0] = 50.0;  // D65, 10 degrees, first geometry
  d.MetamerismLabCh[1][1][2][0][0] = 50.015;
  int toggles[8] = {};
  const struct {
    bool multi_angle;
    const char* line;
    double largest;
  } cases[] = {{true, "\"D65:  0.01\"", double{50.015f} - 50.0}, {false, "\"D65:  0.02\"", 50.015 - 50.0}};
  for (const auto& c : cases) {
    MetamerismInput in{&d, nullptr, 1, 0, toggles};
    in.multi_angle_form = c.multi_angle;
    EXPECT_DOUBLE_EQ(LargestMetamerismDifference(in, 1), c.largest) << c.multi_angle;
    auto dc = gfx::Canvas::Recording({700, 700});
    dc->SetRecording(true);
    PaintDeltaLabMetamerism(*dc, {0, 0, 700, 700}, in, 1.0);
    EXPECT_TRUE(Has(dc->Calls(), c.line)) << c.multi_angle;
  }
}

// Modes H, I and J: ten panels of the current record under five illuminants and two observers.
TEST_F(MultiAngleViewsTest, MetamerismPanelsUnderEveryIlluminantAndObserver) {
  Put(0, "Alpha", 0, 0);  // standard and sample alike, 0.4 at every slot and band
  for (int b = 0; b < 31; ++b) set_.SmpSpectraTable[0][0][b] = 0.2f;
  // Mode H: in the panel of light A, 2 degrees (origin 16, 331, y up), the 15 degree colours
  // of standard and sample side by side at the highlight, 160 rows up.
  gfx::Image picture = gfx::Image::Create(700, 720);
  {
    gfx::Canvas dc(picture);
    PaintMultiAngleMetamerism(dc, {0, 0, 700, 720}, 9, {&set_, 0, 31, 31});
    dc.Flush();
  }
  auto colour = [](const float* stored) {
    double spectrum[31];
    std::copy(stored, stored + 31, spectrum);
    int rgb[3];
    core::SpectrumToDisplayRGBEx(spectrum, rgb, 0, 0);
    return gfx::RGB(rgb[0], rgb[1], rgb[2]);
  };
  EXPECT_EQ(picture.GetPixel(16 + 25, 331 - 161), colour(set_.StdSpectraTable[0][0]));
  EXPECT_EQ(picture.GetPixel(16 + 75, 331 - 161), colour(set_.SmpSpectraTable[0][0]));
  EXPECT_NE(colour(set_.StdSpectraTable[0][0]), colour(set_.SmpSpectraTable[0][0]));

  auto paint = [&](int mode) {
    auto dc = gfx::Canvas::Recording({700, 720});
    dc->SetRecording(true);
    PaintMultiAngleMetamerism(*dc, {0, 0, 700, 720}, mode, {&set_, 0, 31, 31});
    return dc->Calls();
  };
  // Mode I: a centre line and the lines between the geometries, four profiles of count - 1
  // segments each.
  set_.GeometryCount = 5;
  EXPECT_EQ(Count(paint(11), "LineTo("), 10 * (1 + 3 + 4 * 4));
  set_.GeometryCount = 2;
  EXPECT_EQ(Count(paint(11), "LineTo("), 10 * (1 + 4));
  EXPECT_TRUE(Has(paint(11), "\"Light: F6 \"") && Has(paint(11), "\"View: 10 Deg.\""));
  // Mode J: slots 0 to 4 only, numbered 1 to 5, whatever the count.
  set_.GeometryCount = 10;
  const auto values = paint(12);
  EXPECT_EQ(Count(values, "TextOut("), 10 * (2 + 4 + 4 * 5));
  EXPECT_TRUE(Has(values, "\"  2:") && !Has(values, "\"  6:"));
  EXPECT_EQ(Occurrences(values, "\"  5:  0.00\""), 10);  // equal at slot 4: no difference
  // The steps are single precision: a largest difference between 0.1 and 0.1f still lies
  // within the first step.
  struct Case {
    double largest, scale;
  } cases[] = {{0, 0.1f}, {0.1000000005, 0.1f}, {1.0, 1.0}, {1.01, 2.5}, {150, 100}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(MultiAngleMetamerismScale(c.largest), c.scale) << c.largest;
}

TEST_F(MultiAngleViewsTest, ColourImageShowsEveryRecordOfThePageAndMarksTheCurrentOne) {
  // D65 and the 10-degree observer, so that the strips have colours to compare.
  const std::int32_t saved_illuminant = core::SettingsBlock.IlluminantIndexSetting;
  const std::int32_t saved_observer = core::SettingsBlock.ObserverSetting;
  core::SettingsBlock.IlluminantIndexSetting = -1;
  core::SettingsBlock.ObserverSetting = core::kObserver10;
  for (int i = 0; i < 3; ++i) {
    Put(i, "Lot", 0, 0);
    for (int g = 0; g < 10; ++g)
      for (int b = 0; b < 31; ++b) {
        set_.StdSpectraTable[i][g][b] = 0.1f + 0.06f * static_cast<float>(g) + 0.01f * static_cast<float>(b % 7);
        set_.SmpSpectraTable[i][g][b] = set_.StdSpectraTable[i][g][b] * (0.7f + 0.1f * static_cast<float>(i));
      }
  }
  const int g0 = FifteenDegreeSlot();
  auto colour = [&](const float(*spectra)[31], int l, int bands = 31) {
    double spectrum[31] = {};
    std::copy(spectra[g0 + l], spectra[g0 + l] + bands, spectrum);
    int rgb[3];
    core::SpectrumToDisplayRGB(spectrum, rgb);
    return gfx::RGB(rgb[0], rgb[1], rgb[2]);
  };
  // One design unit a pixel: design y runs up from the bottom row 1259.
  auto paint = [&](int top, int current, int bands = 31) {
    gfx::Image picture = gfx::Image::Create(1100, 1260);
    gfx::Canvas dc(picture);
    MultiAngleGraphInput in{&set_, current, nullptr, nullptr, nullptr, 0, bands};
    PaintMultiAngleColourImage(dc, {0, 0, 1100, 1260}, in, {top, 10}, true);
    dc.Flush();
    return picture;
  };
  const gfx::Image page = paint(0, 1);
  auto at = [&](const gfx::Image& img, int x, int design_y) { return img.GetPixel(x, 1259 - design_y); };
  for (int i = 0; i < 3; ++i) {
    const int x0 = 100 * i + 50;
    // Each strip reads 110 degrees at its foot and the 15 degree highlight four segments up.
    EXPECT_EQ(at(page, x0 + 25, 680), colour(set_.StdSpectraTable[i], 4)) << i;
    EXPECT_EQ(at(page, x0 + 25, 680 + 320), colour(set_.StdSpectraTable[i], 0)) << i;
    EXPECT_EQ(at(page, x0 + 75, 680 + 320), colour(set_.SmpSpectraTable[i], 0)) << i;
    EXPECT_EQ(at(page, x0 + 50, 100 + 320), colour(set_.SmpSpectraTable[i], 0)) << i;
    EXPECT_EQ(at(page, x0 + 50, 630), i == 1 ? gfx::RGB(255, 255, 0) : gfx::RGB(0, 0, 0)) << i;
  }
  EXPECT_EQ(at(page, 350 + 25, 680), gfx::RGB(0, 0, 0));  // no fourth record
  // The last page holds one record; the current record lies on another page.
  const gfx::Image last = paint(2, 0);
  EXPECT_EQ(at(last, 75, 680), colour(set_.StdSpectraTable[2], 4));
  EXPECT_EQ(at(last, 100, 630), gfx::RGB(0, 0, 0));
  EXPECT_EQ(at(last, 175, 680), gfx::RGB(0, 0, 0));
  // An instrument of 16 bands: the strips take its bands alone, whatever the record holds past them.
  const gfx::Image short_range = paint(0, 0, 16);
  EXPECT_NE(colour(set_.StdSpectraTable[0], 0, 16), colour(set_.StdSpectraTable[0], 0));
  EXPECT_EQ(at(short_range, 75, 680 + 320), colour(set_.StdSpectraTable[0], 0, 16));
  EXPECT_EQ(at(short_range, 100, 100 + 320), colour(set_.SmpSpectraTable[0], 0, 16));
  core::SettingsBlock.IlluminantIndexSetting = saved_illuminant;
  core::SettingsBlock.ObserverSetting = saved_observer;
}

TEST_F(MultiAngleViewsTest, TrendGraphStacksTheSwitchedGeometries) {
  for (int i = 0; i < 3; ++i) Put(i, "Lot", 0.2 * i, i == 2 ? 1 : 0);
  for (int i = 0; i < 3; ++i)
    for (int g = 0; g < 10; ++g) set_.DeltaEabTable[i][g] = 0.2f * i;
  int switches[6] = {};
  int toggles[8] = {};
  toggles[core::kToggleDot] = 1;
  auto paint = [&] {
    auto dc = gfx::Canvas::Recording({600, 800});
    dc->SetRecording(true);
    PaintMultiAngleTrend(*dc, {0, 0, 600, 800}, {&set_, 1, toggles, switches, nullptr, 0}, {0, 10}, 1.0);
    return dc->Calls();
  };
  // Every switch off: only the black fill.
  EXPECT_EQ(Count(paint(), "FillSolidRect("), 1);
  EXPECT_EQ(Count(paint(), "TextOut("), 0);
  switches[2] = 1;
  auto calls = paint();
  EXPECT_TRUE(Has(calls, "TextOut(-150,1200,\" 45\")"));  // one graph: the caption above it
  EXPECT_EQ(Count(calls, "Ellipse("), 3);                 // a circle per record of the page
  EXPECT_TRUE(Has(calls, "TextOut(1930,730,\"10\")"));    // the page's last position
  switches[5] = 1;
  calls = paint();
  EXPECT_TRUE(Has(calls, "TextOut(-150,800,\" 45\")"));
  EXPECT_TRUE(Has(calls, "TextOut(-150,800,\"110\")"));
  EXPECT_EQ(Count(calls, "Ellipse("), 6);
  toggles[core::kToggleDot] = 0;
  EXPECT_EQ(Count(paint(), "Ellipse("), 0);
}

TEST_F(MultiAngleViewsTest, LightnessChromaMeshesScaleEachComponent) {
  Put(0, "Alpha", 0, 0);
  Put(1, "Beta", 0, 0);  // standards at L* 50, C* 22.36
  int switches[6] = {1, 1, 0, 0, 0, 0};
  core::View3DState = {-150, -150, -150, 1, 1, 1, 15, 0, -45, 1500};
  auto paint = [&](int mode) {
    auto dc = gfx::Canvas::Recording({600, 600});
    dc->SetRecording(true);
    PaintMultiAngleLightnessChroma(*dc, {0, 0, 600, 600}, mode, {&set_, 0, nullptr, switches, nullptr, 0}, {0, 10});
    return dc->Calls();
  };
  auto calls = paint(21);
  EXPECT_TRUE(Has(calls, "\"SCALE:50.0\""));  // L* 50 exactly: the step 50
  EXPECT_EQ(core::ColorDiffScaleIndex, 15);
  EXPECT_TRUE(Has(calls, "\"SCALE:30.0\""));                 // C* 22.36
  EXPECT_TRUE(Has(calls, "\"2\"") && Has(calls, "\"10\""));  // entry labels 2, 4, ... 10
  calls = paint(22);
  EXPECT_TRUE(Has(calls, "\"SCALE: 8.0\""));  // ln 50 + 3 = 6.91
  // A standard of L* 0 has no logarithm: its lines are left out rather than drawn off the box.
  for (int g = 0; g < 10; ++g) set_.StdLabTable[1][g][0] = 0;
  const int with_zero = Count(paint(22), "LineTo(");
  for (int g = 0; g < 10; ++g) set_.StdLabTable[1][g][0] = 50;
  EXPECT_LT(with_zero, Count(paint(22), "LineTo("));
  switches[0] = switches[1] = 0;
  EXPECT_FALSE(Has(paint(21), "SCALE:"));
}

class MultiAngleDialogTest : public MultiAngleTest {
 protected:
  void Run(const std::function<void(testkit::Driver&, CColorDiff2&)>& script) {
    CColorDiff2 viewer;
    testkit::RunModal(viewer, [&](testkit::Driver& d) {
      script(d, viewer);
      d.Click(ui::IDOK);
    });
  }
};

TEST_F(MultiAngleDialogTest, OpensOnTheHitsAndPagesThroughTheRecords) {
  core::ColorDiffScaleIndex = 7;
  core::ColourDiffDisplayMode = 12;
  core::ColorDiff2AngleSwitches[5] = 1;  // the user's choice for slot 5 is kept
  Run([&](testkit::Driver& d, CColorDiff2&) {
    EXPECT_EQ(core::MultiAngleDataSet().RecordCount, 4);
    EXPECT_EQ(core::ColourDiffDisplayMode, 0);
    EXPECT_EQ(core::ColorDiff2PageSize, 10);
    EXPECT_EQ(core::ColorDiff2AngleSwitches[5], 1);
    d.Paint();
    EXPECT_EQ(d.Pixel(1478, 2, 2), gfx::RGB(255, 255, 0));    // mode A's lamp
    EXPECT_EQ(d.Pixel(1073, 2, 2), gfx::RGB(100, 220, 100));  // page size 10
    d.Click(kPreviousRecord);
    EXPECT_EQ(core::ColorDiff2CurrentRecord, 0);
    for (int i = 0; i < 5; ++i) d.Click(kNextRecord);
    EXPECT_EQ(core::ColorDiff2CurrentRecord, 3);  // stops at the last record
    // The single-comparison modes show the current record.
    d.Click(1484);
    EXPECT_TRUE(core::ColorDiffData().Compared);
    EXPECT_DOUBLE_EQ(core::ColorDiffData().TrialSpectra[0][5], static_cast<float>(c_[0][5] * 1.05));
    // Mode E has no scale: the buttons do nothing; mode L stops at 22.
    d.Click(1486);
    d.Click(kScaleUp);
    EXPECT_EQ(core::ColorDiffAutoScale, 1);
    d.Click(1506);
    for (int i = 0; i < 24; ++i) d.Click(kScaleUp);
    EXPECT_EQ(core::ColorDiffScaleIndex, 22);
    d.Click(1479);
    EXPECT_EQ(core::ColorDiffAutoScale, 1);
  });
}

// Mode C's L* bar: the level is 100 less the bar's position, opening at 0 with the bar at the bottom.
TEST_F(MultiAngleDialogTest, LightnessBarSetsTheLevelFromTheTop) {
  Run([&](testkit::Driver& d, CColorDiff2&) {
    d.Click(1482);  // C
    auto bar = d.Get<ui::ScrollBar>(kLabLevelBar);
    EXPECT_EQ(bar.GetScrollPos(), 100);
    EXPECT_EQ(core::ColorDiff2LabLevel, 0);
    const struct {
      int code, thumb, level;
    } steps[] = {{ui::SB_LINEUP, 0, 1}, {ui::SB_PAGEUP, 0, 2},   {ui::SB_THUMBTRACK, 40, 60}, {ui::SB_LINEDOWN, 0, 59},
                 {ui::SB_TOP, 0, 100},  {ui::SB_LINEUP, 0, 100}, {ui::SB_BOTTOM, 0, 0},       {ui::SB_PAGEDOWN, 0, 0}};
    for (const auto& s : steps) {
      d.Scroll(kLabLevelBar, s.code, s.thumb);
      EXPECT_EQ(core::ColorDiff2LabLevel, s.level) << s.code;
      EXPECT_EQ(bar.GetScrollPos(), 100 - s.level) << s.code;
    }
  });
}

// The view buttons take the mode's view values; a mode without a view only repaints.
TEST_F(MultiAngleDialogTest, ViewButtonsFollowTheModesViewGroup) {
  Run([&](testkit::Driver& d, CColorDiff2&) {
    auto turn_bar = [&] { return d.Get<ui::ScrollBar>(kBarTurn).GetScrollPos(); };
    d.Click(1479);  // A
    d.Click(kButtonTri + 1);
    EXPECT_EQ(core::View3DState.turnAngle, 90);
    EXPECT_EQ(turn_bar(), 495);
    d.Click(1484);  // D
    d.Click(kButtonTri + 1);
    EXPECT_EQ(core::View3DState.turnAngle, 270);
    EXPECT_EQ(turn_bar(), 315);
    EXPECT_EQ(core::View3DState.viewerDistance, 1500);
    d.Click(1482);  // C: the TRI view of its own group
    EXPECT_EQ(core::View3DState.offsetZ, -750);
    EXPECT_EQ(core::View3DState.viewerDistance, 5000);
    d.Click(1518);  // P
    EXPECT_EQ(core::View3DState.offsetZ, -1000);
    d.Click(1486);  // E has no view: the buttons change nothing of it, not even the scales
    d.Scroll(kBarZoom, ui::SB_THUMBTRACK, 250);
    const core::View3DStateRecord before = core::View3DState;
    EXPECT_EQ(before.scaleX, 2.5);
    d.Click(kButtonTri + 3);
    EXPECT_EQ(core::View3DState.turnAngle, before.turnAngle);
    EXPECT_EQ(core::View3DState.offsetZ, before.offsetZ);
    EXPECT_EQ(core::View3DState.scaleX, 2.5);
    EXPECT_EQ(core::View3DState.scaleZ, 2.5);
    d.Click(1479);  // A has a view: its preset returns the scales to 1
    EXPECT_EQ(core::View3DState.scaleY, 1);
  });
}

// The end of a scroll takes the elevation bar's position again; the horizontal bars ignore it.
TEST_F(MultiAngleDialogTest, EndOfScrollReappliesOnlyTheElevationBar) {
  Run([&](testkit::Driver& d, CColorDiff2&) {
    d.Scroll(kBarTilt, ui::SB_THUMBTRACK, 400);
    const double tilt = core::View3DState.tiltAngle;
    core::View3DState.tiltAngle = core::View3DState.turnAngle = 7;
    d.Scroll(kBarTurn, ui::SB_ENDSCROLL, 0);
    EXPECT_EQ(core::View3DState.turnAngle, 7);
    d.Scroll(kBarTilt, ui::SB_ENDSCROLL, 0);
    EXPECT_EQ(core::View3DState.tiltAngle, tilt);
    EXPECT_EQ(d.Get<ui::ScrollBar>(kBarTilt).GetScrollPos(), 400);
  });
}

// A larger window gives the picture the room; the foot bar follows under it.
TEST_F(MultiAngleDialogTest, TheGraphAreaGrowsWithTheWindow) {
  Run([&](testkit::Driver& d, CColorDiff2&) {
    d.Pump();
    ui::Window window(d.dialog());
    auto client_rect = [&](int id) {
      ui::Rect r = d.Control(id).GetWindowRect();
      window.ScreenToClient(&r);
      return r;
    };
    const ui::Rect outer = window.GetWindowRect();
    const ui::Rect before = client_rect(kPicture);
    window.MoveWindow(outer.left, outer.top, outer.Width() + 120, outer.Height() + 80);
    d.Pump();
    const ui::Rect after = client_rect(kPicture);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.Width(), before.Width() + 120);
    EXPECT_EQ(after.Height(), before.Height() + 80);
    const ui::Rect foot = client_rect(kGraphFootBar);
    EXPECT_EQ(foot.Width(), after.Width());
    EXPECT_GE(foot.top, after.bottom);
  });
}

// The scale and record boxes stand at their template places and hold their three and two buttons.
TEST(MultiAngleTemplate, TheScaleAndRecordBoxesHoldTheirButtons) {
  CColorDiff2 viewer;
  const ui::DialogTemplate* t = viewer.GetTemplate();
  ASSERT_NE(t, nullptr);
  const struct {
    const char* caption;
    int x;
    std::vector<int> buttons;
  } boxes[] = {{"Scale", 122, {kScaleUp, kScaleAuto, kScaleDown}}, {"Record", 162, {kPreviousRecord, kNextRecord}}};
  for (const auto& b : boxes) {
    const ui::ControlTemplate* box = nullptr;
    for (const ui::ControlTemplate& c : t->controls)
      if (c.kind == ui::ControlKind::kGroupBox && c.text == b.caption) box = &c;
    ASSERT_NE(box, nullptr) << b.caption;
    EXPECT_EQ(box->x, b.x) << b.caption;
    EXPECT_EQ(box->y, 415) << b.caption;
    for (const ui::ControlTemplate& c : t->controls) {
      if (std::find(b.buttons.begin(), b.buttons.end(), c.id) == b.buttons.end()) continue;
      EXPECT_GE(c.y, box->y + 8) << b.caption << " " << c.id;  // below the box's caption
      EXPECT_LE(c.y + c.cy, box->y + box->cy) << b.caption << " " << c.id;
    }
  }
}

TEST_F(MultiAngleDialogTest, ADragRepaintsOncePerPassOfTheEventLoop) {
  Run([&](testkit::Driver& d, CColorDiff2&) {
    d.Paint();
    ui::Rect r = d.Control(kPicture).GetWindowRect();
    ui::Window(d.dialog()).ScreenToClient(&r);
    auto picture = [&] {
      std::uint64_t sum = 0;
      for (int x = 5; x < r.Width(); x += 7)
        for (int y = 5; y < r.Height(); y += 7) sum = sum * 31 + d.Pixel(kPicture, x, y);
      return sum;
    };
    const std::uint64_t before = picture();
    const double turn = core::View3DState.turnAngle;
    const ui::Point start{r.left + r.Width() / 2, r.top + r.Height() / 2};
    d.Mouse(ui::WM_LBUTTONDOWN, start, ui::MK_LBUTTON);
    for (int step = 1; step <= 4; ++step) d.Mouse(ui::WM_MOUSEMOVE, {start.x + 25 * step, start.y}, ui::MK_LBUTTON);
    EXPECT_EQ(core::View3DState.turnAngle, turn + 10);  // 100 pixels: ten steps
    EXPECT_EQ(picture(), before);                       // drawn once the moves are done
    d.Pump();
    EXPECT_NE(picture(), before);
    d.Mouse(ui::WM_LBUTTONUP, {start.x + 100, start.y});
  });
}

TEST_F(MultiAngleDialogTest, TheDatabaseListOpensBothViewersOnItsHits) {
  std::filesystem::create_directories(Host(core::DataFolder + "\\WorkData"));
  ASSERT_TRUE(platform::fs::WriteFileAtomically(core::DataFolder + "\\WorkData\\OCdata.dat",
                                                std::string(core::kSettingsBlockSize, '\0')));
  for (int g = 0; g < 5; ++g) core::SettingsBlock.WorkingGeometry.DetectionTheta[g] = 30.0f - 20 * g;
  core::ReportType = 5;
  database::CDBDisp list;
  testkit::RunModal(list, [&](testkit::Driver& d) {
    testkit::OnNextModal([](testkit::Driver& viewer) {
      EXPECT_EQ(core::MultiAngleDataSet().RecordCount, 4);
      viewer.Click(ui::IDOK);
    });
    d.Click(database::list_id::kDataDisplay);
    // "Color Comp": every readable hit a set, each from its own database set.
    testkit::OnNextModal([](testkit::Driver& viewer) {
      const core::TrendDataSetRecord& t = core::TrendDataSet();
      EXPECT_EQ(core::ColorDiff3Source, core::kTrendFromHits);
      EXPECT_EQ(t.SetCount, 4);
      EXPECT_STREQ(t.NameTable[0], "Alpha P-Alpha/R");
      EXPECT_STREQ(t.NameTable[3 * 5], "Gamma P-Gamma/R");
      EXPECT_EQ(t.SourceRecord[3], 4);
      viewer.Click(ui::IDOK);
    });
    d.Click(database::list_id::kColourComp);
    d.Click(database::list_id::kReturn);
  });
  EXPECT_EQ(core::ReportType, core::kFormulaReport);  // the trend viewer gave the formula report back
}

// For a person to look at: modes A, B, C and D on the four records.
TEST_F(MultiAngleDialogTest, Screenshots) {
  core::ToleranceRecord& t = core::WorkTable[0].Tolerance;
  for (int g = 0; g < 5; ++g) t.DeltaEab[g] = 1.5f, t.DeltaE94[g] = 1.0f;
  Run([&](testkit::Driver& d, CColorDiff2&) {
    d.Click(kNextRecord);
    for (const auto& [button, name] :
         {std::pair{1479, "multi_angle_mode_a.png"}, std::pair{1480, "multi_angle_mode_b.png"},
          std::pair{1482, "multi_angle_mode_c.png"}, std::pair{1484, "multi_angle_mode_d.png"},
          std::pair{1510, "multi_angle_mode_n.png"}, std::pair{1518, "multi_angle_mode_p.png"},
          std::pair{1520, "multi_angle_mode_q.png"}, std::pair{1488, "multi_angle_mode_f.png"},
          std::pair{1486, "multi_angle_mode_e.png"}, std::pair{1494, "multi_angle_mode_g.png"},
          std::pair{1496, "multi_angle_mode_h.png"}, std::pair{1500, "multi_angle_mode_i.png"},
          std::pair{1502, "multi_angle_mode_j.png"}, std::pair{1504, "multi_angle_mode_k.png"},
          std::pair{1506, "multi_angle_mode_l.png"}, std::pair{1508, "multi_angle_mode_m.png"},
          std::pair{1516, "multi_angle_mode_o.png"}, std::pair{1522, "multi_angle_mode_r.png"}}) {
      d.Click(button);
      d.Paint();
      EXPECT_TRUE(d.Screenshot(name));
    }
    // Something other than black in the record list's first strip.
    EXPECT_NE(d.Pixel(kRecordList, 60, 30), gfx::RGB(0, 0, 0));
  });
}

}  // namespace
}  // namespace gui::colordiff
