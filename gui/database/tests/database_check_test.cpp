// The database check window: navigation and its counts, the runs of "START" with the
// results file, the consistency checks' hand-back of the hit list, the limit field, the
// scales of its panels, and the window itself on a few stored entries.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/state/database_set.h"
#include "core/data/state/merge_state.h"
#include "core/data/tables/colorant_tables.h"
#include "database/hit_list.h"
#include "database/maintenance/entry_check.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/tests/evaluation_fixture.h"
#include "gui/database/database_check_core.h"
#include "gui/database/database_check_dialog.h"
#include "gui/database/database_check_painters.h"
#include "gui/database/entry_editor.h"
#include "gui/graphs/ring_target.h"
#include "instruments/model_traits.h"
#include "platform/fs/fs.h"
#include "platform/gfx/canvas.h"
#include "platform/testkit/driver.h"

namespace gui::database {
namespace {

namespace testkit = platform::testkit;
namespace ui = platform::ui;
using ::database::DBHitTable;
using ::database::EntryCheck;
using ::database::testing::StepSpec;

class DatabaseCheckTest : public ::database::testing::EvaluationTest {
 protected:
  void SetUp() override {
    EvaluationTest::SetUp();
    EntryCheck() = ::database::EntryCheckState{};
    CheckView() = DatabaseCheckView{};
    ::database::ClearHitTable();
  }
  void TearDown() override {
    ::database::CloseHitList();
    EvaluationTest::TearDown();
  }
  // Entry i stored as `steps[i]` of the general set, hit i its step 0.
  static void Entries(const std::vector<StepSpec>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i)
      ::database::testing::PutEntry(static_cast<int>(i), {"P", "C", "ID-" + std::to_string(i)}, {steps[i]});
    for (std::size_t i = 0; i < steps.size(); ++i) {
      DBHitTable.entry[i] = static_cast<std::int32_t>(i);
      DBHitTable.step[i] = 0;
      DBHitTable.set_code[i] = ::database::kGeneralSet;
    }
    DBHitTable.count = static_cast<std::int32_t>(steps.size());
  }
  static StepSpec Pass() { return PredictedStep(3.0); }
  static StepSpec Fail() { return PredictedStep(3.0, 0.3); }
  static StepSpec Broken() {
    StepSpec s = PredictedStep(3.0);
    s.coat_code = 7;  // no prediction model: an error
    return s;
  }
  static int Total() {
    const auto& s = EntryCheck();
    return s.pass + s.caution + s.fail + s.error;
  }
  static std::vector<std::string> ResultLines() {
    const auto bytes = platform::fs::ReadWholeFile(CheckResultPath());
    EXPECT_TRUE(bytes.has_value());
    const std::string text = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static int RunToEnd(int mode, CheckOutcome* outcome = nullptr) {
    CheckRun run(mode);
    int steps = 0;
    while (run.Step()) ++steps;
    const CheckOutcome o = run.Finish();
    if (outcome) *outcome = o;
    return steps;
  }
};

TEST_F(DatabaseCheckTest, OpeningChecksTheFirstHitAndEveryPressChecksAndCountsAgain) {
  Entries(std::vector<StepSpec>(20, Pass()));
  CheckView().quantity.fill(1);
  OpenDatabaseCheck();
  const auto& s = EntryCheck();
  EXPECT_EQ(s.entry_count, 20);
  EXPECT_EQ(s.pass, 1);
  EXPECT_EQ(s.status[0], ::database::kCheckPass);
  EXPECT_EQ(s.error_limit, 80.0);
  EXPECT_EQ(CheckView().quantity, (std::array<int, 12>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

  CheckPrevious();  // on the first hit: checked again
  EXPECT_EQ(s.current_entry, 0);
  EXPECT_EQ(s.pass, 2);
  for (int k = 0; k < 16; ++k) CheckNext();
  EXPECT_EQ(s.current_entry, 16);
  EXPECT_EQ(CheckView().list_top, 2) << "the list follows the hit down";
  CheckPrevious();
  CheckPrevious();
  EXPECT_EQ(s.current_entry, 14);
  EXPECT_EQ(CheckView().list_top, 2);
  ShowCheckEntry(19);
  CheckNext();  // on the last hit
  EXPECT_EQ(s.current_entry, 19);
  EXPECT_EQ(Total(), 2 + 16 + 2 + 2);

  CheckTop();
  EXPECT_EQ(s.current_entry, 0);
  EXPECT_EQ(CheckView().list_top, 0);
  EXPECT_EQ(Total(), 1) << "the counts restart with the first hit";
  EXPECT_EQ(s.status[19], ::database::kCheckPass) << "classes stay";
}

TEST_F(DatabaseCheckTest, AutoModeWritesALinePerHitAndStopsOnAnError) {
  Entries({Pass(), Pass(), Broken(), Pass()});
  OpenDatabaseCheck();
  EXPECT_EQ(RunToEnd(kCheckAutoMode), 3);
  EXPECT_EQ(EntryCheck().current_entry, 2) << "the run stops on the error";
  std::vector<std::string> lines = ResultLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].substr(0, 2), "1,");
  EXPECT_EQ(lines[1].substr(lines[1].size() - 6), ",PASS\r");
  EXPECT_EQ(lines[2], "3,,,,,,,ERROR\r") << "an entry without differences has none of another's";

  // Started on the error, the next run begins after it and replaces the file.
  EXPECT_EQ(RunToEnd(kCheckAutoMode), 1);
  lines = ResultLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(0, 2), "4,");
  EXPECT_EQ(Total(), 1 + 3 + 1);
}

TEST_F(DatabaseCheckTest, AutoModeOverCleanHitsCountsTheFirstTwice) {
  Entries({Pass(), Pass(), Pass()});
  OpenDatabaseCheck();
  EXPECT_EQ(RunToEnd(kCheckAutoMode), 3);
  EXPECT_EQ(Total(), 4);
  EXPECT_EQ(ResultLines().size(), 3u);
  // Without hits the run checks nothing and leaves the file empty.
  DBHitTable.count = 0;
  OpenDatabaseCheck();
  EXPECT_EQ(RunToEnd(kCheckAutoMode), 0);
  EXPECT_TRUE(ResultLines().empty());
}

TEST_F(DatabaseCheckTest, AutoWithStopStopsOnAFailAndAgainAtOnce) {
  Entries({Pass(), Fail(), Pass()});
  OpenDatabaseCheck();
  EXPECT_EQ(RunToEnd(kCheckAutoWithStop), 2);
  EXPECT_EQ(EntryCheck().current_entry, 1);
  EXPECT_EQ(EntryCheck().status[1], ::database::kCheckFail);
  EXPECT_EQ(RunToEnd(kCheckAutoWithStop), 1) << "started on the fail it stops there again";
}

TEST_F(DatabaseCheckTest, AutoWithListLeavesTheErrorsAsTheHits) {
  Entries({Pass(), Broken(), Pass(), Broken()});
  OpenDatabaseCheck();
  CheckOutcome outcome;
  EXPECT_EQ(RunToEnd(kCheckAutoWithList, &outcome), 4) << "no stop";
  EXPECT_TRUE(outcome.close);
  EXPECT_EQ(outcome.message, "Data Check Completed. Return to the Check Result Table.");
  ASSERT_EQ(DBHitTable.count, 2);
  EXPECT_EQ(DBHitTable.entry[0], 1);
  EXPECT_EQ(DBHitTable.entry[1], 3);
  EXPECT_EQ(DBHitTable.entry[2], -1);

  // Without errors the list is empty, and the window still closes.
  Entries({Pass(), Pass()});
  OpenDatabaseCheck();
  RunToEnd(kCheckAutoWithList, &outcome);
  EXPECT_TRUE(outcome.close);
  EXPECT_EQ(DBHitTable.count, 0);
}

TEST_F(DatabaseCheckTest, ConsistencyChecksKeepTheListWhenTheyFindNothing) {
  Entries({Pass(), PredictedStep(2.0), Pass()});  // 0 and 2 are stored twice
  OpenDatabaseCheck();
  CheckOutcome outcome = RunConsistencyCheck(false);
  EXPECT_FALSE(outcome.close);
  EXPECT_EQ(outcome.message, "Data Check Completed. Check Result is Zero. There is nothing mistake Coat Type.");
  EXPECT_EQ(DBHitTable.count, 3) << "the caller's list is not emptied";

  outcome = RunConsistencyCheck(true);
  EXPECT_TRUE(outcome.close);
  ASSERT_EQ(DBHitTable.count, 1);
  EXPECT_EQ(DBHitTable.entry[0], 2) << "the second of the pair";
}

TEST(DatabaseCheckRules, LimitFieldSwitchesAndAnglePage) {
  const struct {
    const char* text;
    double limit;
    const char* shown;
  } limits[] = {{"80", 80.0, "80.0"}, {"12.36", 12.4, "12.4"}, {"abc", 0.0, " 0.0"}, {"", 0.0, " 0.0"}};
  for (const auto& c : limits) {
    std::string shown;
    EXPECT_DOUBLE_EQ(ReadCheckLimit(c.text, shown), c.limit) << c.text;
    EXPECT_EQ(shown, c.shown) << c.text;
  }

  CheckView() = DatabaseCheckView{};
  ToggleCoatCheck();
  ToggleDuplicateCheck();
  EXPECT_EQ(CheckView().duplicate_switch, 1);
  EXPECT_EQ(CheckView().coat_switch, 0) << "one switch at a time";
  ToggleDuplicateCheck();
  EXPECT_EQ(CheckView().duplicate_switch, 0) << "a lit switch goes off";

  const struct { int geometries, model, page; } pages[] = {{6, 12, 6}, {5, 12, 5}, {6, 0, 5}, {10, 15, 6}, {3, 15, 5}};
  for (const auto& c : pages) EXPECT_EQ(CheckAnglePage(c.geometries, c.model), c.page) << c.geometries << c.model;
}

TEST(DatabaseCheckPanels, Scales) {
  const std::pair<double, double> quantity[] = {{0.5, 1}, {1, 1},     {-3, 1},        {1.01, 2},
                                                {79, 80}, {100, 100}, {60000, 50000}, {50000, 50000}};
  for (const auto& [m, s] : quantity) EXPECT_EQ(CheckQuantityScale(m), s) << m;
  const std::pair<double, double> colour[] = {{0, 40}, {0.5, 1}, {4.2, 5}, {5, 5}, {41, 40}, {39.9, 40}};
  for (const auto& [m, s] : colour) EXPECT_EQ(graphs::RingTargetScale(m), s) << m;
  EXPECT_EQ(CheckSheetLine(nullptr, 3), ":---------------------------   0.00%");
  EXPECT_EQ(CheckSheetLine("A COLORANT NAME LONGER THAN TWENTY-SEVEN", 12.5),
            ":A COLORANT NAME LONGER THAN TWENTY-SEVEN  12.50%")
      << "a long name is printed whole";
}

// The record sheet by the step's coat code: the rows each layout fills, on a sheet of 25 rows
// of 10 pixels (row r's text at 10 r + 7).
TEST(DatabaseCheckPanels, RecordSheetLaysOutEachCoatCode) {
  std::strcpy(core::ColorantName[core::kAbsorption][1], "AB-ONE");
  std::strcpy(core::ColorantName[core::kAbsorption][2], "AB-FIVE");
  std::strcpy(core::ColorantName[core::kFlopControl][1], "FF-ONE");
  std::strcpy(core::ColorantName[core::kFlopControl][3], "FF-THREE");
  std::strcpy(core::ColorantName[core::kPearl][4], "PL-TOP");
  const auto rows = [](const ::database::CheckedEntry& e) {
    ::database::EntryCheck() = ::database::EntryCheckState{};
    ::database::EntryCheck().entry = e;
    CheckView() = DatabaseCheckView{};
    auto dc = platform::gfx::Canvas::Recording({400, 250});
    PaintCheckRecordSheet(*dc, {400, 250});
    std::map<int, std::string> out;  // row: text
    for (const std::string& call : dc->Calls()) {
      if (call.rfind("TextOut(", 0) != 0) continue;
      const std::size_t comma = call.find(',');
      const int y = std::stoi(call.substr(comma + 1));
      out[(y - 7) / 10] = call.substr(call.find('"') + 1, call.rfind('"') - call.find('"') - 1);
    }
    return out;
  };
  const auto grouped = [](int code) {
    ::database::CheckedEntry e;
    e.header = {"NAME", "CODE", "PID", "MAKER", "MCODE"};
    e.coat_code = code;
    for (int& id : e.grouped.Ids) id = -1;
    e.grouped.Ids[0] = 1, e.grouped.Amounts[0] = 10.0;                                       // absorption 1
    e.grouped.Ids[4] = 2, e.grouped.Amounts[4] = 2.5;                                        // absorption 5
    e.grouped.Ids[core::kFlopSlot0] = 1, e.grouped.Amounts[core::kFlopSlot0] = 1.0;          // flop control 1
    e.grouped.Ids[core::kFlopSlot0 + 2] = 3, e.grouped.Amounts[core::kFlopSlot0 + 2] = 0.5;  // flop control 3
    return e;
  };
  const std::string page = "Image Page 1  Spectrum Page 1-5  ";
  {
    const auto r = rows(grouped(2));  // three-coat: flop control 1 after absorption 4
    EXPECT_EQ(r.at(0), "1:PID");
    EXPECT_EQ(r.at(1), "2:NAME");
    EXPECT_EQ(r.at(2), "3:CODE");
    EXPECT_EQ(r.at(10).substr(0, 7), ":FF-ONE");
    EXPECT_EQ(r.at(11).substr(0, 8), ":AB-FIVE");
    EXPECT_EQ(r.at(20).substr(0, 9), ":FF-THREE");
    EXPECT_EQ(r.at(21), "                 Total  14.000%");
    EXPECT_EQ(r.at(23), page);
  }
  {
    const auto r = rows(grouped(3));  // candy: flop control 3 last, after absorption 5-6
    EXPECT_EQ(r.at(16).substr(0, 7), ":FF-ONE");
    EXPECT_EQ(r.at(18).substr(0, 8), ":AB-FIVE");
    EXPECT_EQ(r.at(20).substr(0, 9), ":FF-THREE");
  }
  {
    const auto r = rows(grouped(1));  // solid: the empty second flop slot leaves no line
    EXPECT_EQ(r.at(12).substr(0, 7), ":FF-ONE");
    EXPECT_EQ(r.at(13).substr(0, 9), ":FF-THREE");
    EXPECT_EQ(r.at(14), "                 Total  14.000%");
    EXPECT_EQ(r.at(16), page);
  }
  {
    const auto r = rows(grouped(108));  // no layout of its own: the header, then the page line
    EXPECT_EQ(r.size(), 6u);
    EXPECT_EQ(r.at(6), page);
  }
  {
    ::database::CheckedEntry e;
    e.coat_code = 104;
    for (auto& id : e.slots.Ids) id = -1;
    e.slots.Ids[3] = 4, e.slots.Layers[3] = 1, e.slots.Classes[3] = 2, e.slots.Amounts[3] = 7.0;
    e.slots.Ids[5] = 1, e.slots.Layers[5] = 2, e.slots.Classes[5] = 0, e.slots.Amounts[5] = 9.0;  // no layer 2
    const auto r = rows(e);  // no base slots: the base total first, the top from row 8
    EXPECT_EQ(r.at(6), "            Base Total   0.000%");
    EXPECT_EQ(r.at(8).substr(0, 7), ":PL-TOP");
    EXPECT_EQ(r.at(9), "             Top Total   7.000%");
    EXPECT_EQ(r.at(11), page);
  }
}

// The recorded calls of one painter, and the texts it wrote in order.
struct PanelCalls {
  std::vector<std::string> calls, texts;
};
template <typename Paint>
PanelCalls RecordPanel(Paint paint) {
  auto dc = platform::gfx::Canvas::Recording({300, 300});
  paint(*dc, platform::gfx::Size{300, 300});
  PanelCalls out{dc->Calls(), {}};
  for (const std::string& call : out.calls)
    if (call.rfind("TextOut(", 0) == 0)
      out.texts.push_back(call.substr(call.find('"') + 1, call.rfind('"') - call.find('"') - 1));
  return out;
}
bool HasCall(const PanelCalls& p, const std::string& call) {
  return std::find(p.calls.begin(), p.calls.end(), call) != p.calls.end();
}

// Global instrument and geometry settings the panels read, put back afterwards.
class CheckPanelSettings : public testing::Test {
 protected:
  void SetUp() override {
    geometries_ = core::MeasureConditions.GeometryCount;
    model_ = core::CurrentInstrumentModel;
    working_ = core::SettingsBlock.WorkingGeometry;
    EntryCheck() = ::database::EntryCheckState{};
    CheckView() = DatabaseCheckView{};
    // Aspecular angles 15, 25, 45, 75, 110.7 (shown whole) and -15.
    const float detection[6] = {30, 20, 0, -30, -65.7f, 60};
    for (int g = 0; g < 6; ++g) {
      core::SettingsBlock.WorkingGeometry.IncidenceTheta[g] = -45;
      core::SettingsBlock.WorkingGeometry.DetectionTheta[g] = detection[g];
    }
  }
  void TearDown() override {
    core::MeasureConditions.GeometryCount = geometries_;
    core::CurrentInstrumentModel = model_;
    core::SettingsBlock.WorkingGeometry = working_;
    EntryCheck() = ::database::EntryCheckState{};
  }

 private:
  decltype(core::MeasureConditions.GeometryCount) geometries_{};
  decltype(core::CurrentInstrumentModel) model_{};
  core::WorkingGeometryArrays working_{};
};

TEST_F(CheckPanelSettings, StatisticsShowMeansPerGeometryTheFiveFlopAnglesAndTheCounts) {
  auto& s = EntryCheck();
  s.pass = 3, s.caution = 1, s.fail = 0, s.error = 2;
  for (int g = 0; g < 6; ++g) s.angle_de_sum[g] = 2.0f * static_cast<float>(g + 1);  // means 1 to 6
  const struct {
    int geometries, model, accepted;
    std::vector<std::string> means;  // the per-geometry lines, "AVT" and "AV5"
  } cases[] = {
      // Model 12 names geometries 1 to 5 as its five flop angles, model 0 geometries 0 to 4.
      {6,
       12,
       2,
       {"  15:  1.00", "  25:  2.00", "  45:  3.00", "  75:  4.00", " 110:  5.00", " -15:  6.00", "AVT:  3.50",
        "AV5:  4.00"}},
      {6,
       0,
       2,
       {"  15:  1.00", "  25:  2.00", "  45:  3.00", "  75:  4.00", " 110:  5.00", " -15:  6.00", "AVT:  3.50",
        "AV5:  3.00"}},
      {5, 12, 2, {"  15:  1.00", "  25:  2.00", "  45:  3.00", "  75:  4.00", " 110:  5.00", "AVT:  3.00"}},
      {2, 0, 0, {"  15:  0.00", "  25:  0.00", "AVT:  0.00"}},  // nothing accepted yet
  };
  for (const auto& c : cases) {
    core::MeasureConditions.GeometryCount = static_cast<decltype(core::MeasureConditions.GeometryCount)>(c.geometries);
    core::CurrentInstrumentModel = c.model;
    s.accepted = c.accepted;
    const PanelCalls p = RecordPanel(PaintCheckStatistics);
    std::vector<std::string> expected = c.means;
    for (const char* line : {"PASS   :    3", "CAUTION:    1", "FAIL   :    0", "ERROR  :    2", "TOTAL  :    6"})
      expected.push_back(line);
    EXPECT_EQ(p.texts, expected) << c.geometries << " geometries, model " << c.model;
    const int n = c.geometries;
    EXPECT_TRUE(HasCall(p, "TextOut(10," + std::to_string(22 * n + 20) + ",\"" + c.means[n] + "\")"));
    EXPECT_TRUE(HasCall(p, "TextOut(90,120,\"TOTAL  :    6\")"));
  }
}

// The shown image angle's stored bands against the predicted ones, and their difference:
// cut at the panel's edges, and 0 where nothing was stored whatever the prediction.
TEST_F(CheckPanelSettings, ImageBandBarsOfTheShownAngleAndTheirLimitedDifference) {
  auto& s = EntryCheck();
  for (int a = 0; a < 3; ++a)
    for (int i = 0; i < 7; ++i) s.entry.image_bands[a][i] = 9.0f, s.sim_bands[a][i] = 1.0f;
  const struct {
    float stored, sim;
    int stored_x, sim_x, difference_x, stored_top, sim_top, difference;
  } bands[7] = {
      {0.0f, 40.0f, 5, 14, 8, 0, 200, 0},
      {20.0f, 10.0f, 33, 42, 36, 100, 50, 150},   // 7.5 and more above: the top edge
      {10.0f, 20.0f, 62, 71, 65, 50, 100, -150},  // and below: the bottom edge
      {30.0f, 29.0f, 90, 99, 93, 150, 145, 20},
      {70.0f, 70.0f, 119, 128, 122, 350, 350, 0},  // above 60: past the outline
      {5.5f, 5.0f, 147, 156, 150, 27, 25, 10},
      {0.05f, 0.0f, 176, 185, 179, 0, 0, 1},
  };
  for (int i = 0; i < 7; ++i) s.entry.image_bands[2][i] = bands[i].stored, s.sim_bands[2][i] = bands[i].sim;
  CheckView().image_index = 2;

  const PanelCalls p = RecordPanel(PaintCheckImageBands);
  std::map<std::string, std::vector<std::string>> by_colour;
  for (const std::string& call : p.calls)
    if (call.rfind("FillSolidRect(", 0) == 0) by_colour[call.substr(call.find("RGB("))].push_back(call);
  auto rect = [](int left, int bottom, int width, int top, const char* colour) {
    return "FillSolidRect(" + std::to_string(left) + "," + std::to_string(bottom) + "," + std::to_string(left + width) +
           "," + std::to_string(top) + "," + colour + ")";
  };
  std::vector<std::string> stored, sim, difference;
  for (const auto& b : bands) {
    stored.push_back(rect(b.stored_x, 0, 6, b.stored_top, "RGB(50,150,50)"));
    sim.push_back(rect(b.sim_x, 0, 6, b.sim_top, "RGB(150,50,50)"));
    difference.push_back(rect(b.difference_x, 150, 10, 150 + b.difference, "RGB(220,220,100)"));
  }
  EXPECT_EQ(by_colour["RGB(50,150,50))"], stored);
  EXPECT_EQ(by_colour["RGB(150,50,50))"], sim);
  EXPECT_EQ(by_colour["RGB(220,220,100))"], difference);
  EXPECT_TRUE(p.texts.empty());
  CheckView() = DatabaseCheckView{};
}

TEST_F(CheckPanelSettings, ResultListStripsTextsAndTheCurrentEntry) {
  core::MeasureConditions.GeometryCount = 6;
  core::CurrentInstrumentModel = instruments::kBykMacIModel;  // strips from geometry 1
  auto& s = EntryCheck();
  s.entry_count = 2;
  s.current_entry = 1;
  s.names = {"ABCDEFGHIJKLMNOPQRSTUV", "X"};
  s.status[0] = 4, s.status[1] = 5;
  s.standard_colours.assign(2, {});
  s.trial_colours.assign(2, {});
  for (int g = 0; g < 10; ++g) {
    s.standard_colours[0][g] = {static_cast<std::int16_t>(10 * g + 1), 0, 0};
    s.trial_colours[0][g] = {0, static_cast<std::int16_t>(10 * g + 1), 0};
  }
  const PanelCalls p = RecordPanel(PaintCheckResultList);
  // The 18-character cut, and both error classes in the error colour.
  EXPECT_EQ(p.texts, (std::vector<std::string>{"00001:ABCDEFGHIJKL", "ERROR", "00002:X", "ERROR"}));
  EXPECT_TRUE(HasCall(p, "SetTextColor(RGB(255,0,255))"));
  // Row 0: the 110-degree geometry (1 + 4) first, blended towards the 75-degree one, truncated.
  std::vector<std::vector<std::string>> rows;
  for (const std::string& call : p.calls) {
    if (call.rfind("SetViewportOrg(", 0) == 0) rows.emplace_back();
    if (!rows.empty() && call.rfind("FillSolidRect(", 0) == 0) rows.back().push_back(call);
  }
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(kCheckListRows));
  ASSERT_EQ(rows[0].size(), 1200u);
  EXPECT_EQ(rows[0][0], "FillSolidRect(0,100,40,101,RGB(51,0,0))");
  EXPECT_EQ(rows[0][1], "FillSolidRect(0,101,40,102,RGB(50,0,0))");  // (51 x 99 + 41) / 100
  EXPECT_EQ(rows[0][600], "FillSolidRect(40,100,80,101,RGB(0,51,0))");
  EXPECT_EQ(rows[0][599], "FillSolidRect(0,699,40,700,RGB(30,0,0))");  // 1 -> 2 ends near 45 degrees
  // An entry past the count: black strips.
  for (const std::string& fill : rows[2]) ASSERT_NE(fill.find("RGB(0,0,0)"), std::string::npos) << fill;
  // Only the current entry is framed.
  EXPECT_EQ(
      std::count_if(p.calls.begin(), p.calls.end(), [](const std::string& c) { return c.rfind("Polyline(", 0) == 0; }),
      1);
}

TEST_F(DatabaseCheckTest, WindowStepsRunsAndReturns) {
  Entries({Pass(), Fail(), Pass(), Pass()});
  testkit::Prompts prompts;
  CDBCheck dialog;
  const int answer = testkit::RunModal(dialog, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Text(check_id::kLimit), "80.0");
    d.Click(check_id::kStart);  // step mode: as Next
    EXPECT_EQ(EntryCheck().current_entry, 1);
    d.Click(check_id::kQuantityFirst + 12 - 1);  // K/S on
    EXPECT_EQ(CheckView().quantity[11], 1);
    d.Scroll(check_id::kImageBar, ui::SB_LINERIGHT);
    EXPECT_EQ(CheckView().image_index, 0) << "no image angles to scroll";
    // A decimal comma reads as a point; a text that is no number is refused with the message.
    d.Type(check_id::kLimit, "7,04");
    d.Leave(check_id::kLimit);
    EXPECT_EQ(d.Text(check_id::kLimit), " 7.0");
    d.Type(check_id::kLimit, "seven");
    d.Leave(check_id::kLimit);
    EXPECT_EQ(d.Text(check_id::kLimit), " 7.0");
    EXPECT_DOUBLE_EQ(::database::EntryCheck().error_limit, 7.0);
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Enter a number."});
    prompts.Clear();
    d.Click(check_id::kAutoWithStop);
    d.Click(check_id::kStart);
    EXPECT_EQ(EntryCheck().current_entry, 1) << "a fail stops the run";
    d.Paint();
    EXPECT_TRUE(d.Screenshot("database_check.png"));
    d.Click(check_id::kTop);
    EXPECT_EQ(Total(), 1);
    d.Click(check_id::kCoatCheck);
    d.Click(check_id::kStart);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(answer, ui::IDCANCEL);
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{
                                 "Data Check Completed. Check Result is Zero. There is nothing mistake Coat Type."});
  EXPECT_EQ(DBHitTable.count, 4);
}

// Data Edit edits the entry under check whole, in the hit's own set, and leaves the set the
// check was given selected.
TEST_F(DatabaseCheckTest, DataEditStoresTheWholeEntryAndKeepsTheChecksSet) {
  Entries({Pass(), Pass()});
  core::DBSetSelector = ::database::kUserSet;
  testkit::OnNextModal([](testkit::Driver& d) {
    d.Type(edit_id::kComment, "checked again");
    d.Leave(edit_id::kComment);
    d.Click(ui::IDOK);
  });
  CDBCheck dialog;
  testkit::RunModal(dialog, [&](testkit::Driver& d) {
    d.Click(check_id::kDataEdit);
    EXPECT_EQ(testkit::PendingModalScripts(), 0u);
    EXPECT_EQ(core::DBSetSelector, ::database::kUserSet);
    d.Click(ui::IDCANCEL);
  });
  core::DBSetSelector = ::database::kGeneralSet;
  ASSERT_EQ(::database::AccessDatabaseRecord(::database::kDbRead, ::database::kPartAll, 0, 0), 0);
  ::database::LoadedRecords r;
  ::database::UnpackLoadedRecords(r);
  EXPECT_EQ(std::string(r.comment.comment), "checked again");
}

// Opened by the merge in its automatic mode, the window runs the filter inside its opening:
// it shows the Duplicate Check and Auto with List lamps, deletes the faulty entry of the
// user database and closes without waiting for anyone.
TEST_F(DatabaseCheckTest, TheMergesOpeningFiltersTheUserDatabaseAndCloses) {
  core::DBSetSelector = ::database::kUserSet;
  StepSpec unconfirmed = Pass();
  unconfirmed.status = 0;
  const std::vector<StepSpec> steps = {Pass(), unconfirmed, Pass()};
  for (int i = 0; i < 3; ++i) {
    ::database::testing::PutEntry(i, {"P", "C", "ID-" + std::to_string(i)}, {steps[static_cast<std::size_t>(i)]});
    DBHitTable.entry[i] = i;
    DBHitTable.step[i] = 0;
    DBHitTable.set_code[i] = ::database::kUserSet;
  }
  DBHitTable.count = 3;
  core::DBCheckAutoParams.automatic = 1;
  core::DBCheckAutoParams.double_check = 1;
  std::fill(std::begin(core::DBCheckAutoParams.level), std::end(core::DBCheckAutoParams.level), 20);

  EXPECT_EQ(RunUnattendedDatabaseCheck(), 1);
  core::DBCheckAutoParams = core::DBCheckAutoParamsRecord{};
  EXPECT_EQ(CheckView().duplicate_switch, 1);
  EXPECT_EQ(CheckView().run_mode, kCheckAutoWithList);
  EXPECT_EQ(EntryCheck().removal_marks[1], '1');
  core::DBSetSelector = ::database::kUserSet;
  std::vector<int> status;
  for (int e = 0; e < 3; ++e) {
    ASSERT_EQ(::database::AccessDatabaseRecord(::database::kDbRead, ::database::kPartIndexHeaderStep, e, 0), 0);
    status.push_back(::database::LoadedStepStatus());
  }
  EXPECT_EQ(status, (std::vector<int>{1, 9, 1}));
}

// The bars open at 0 while the positions they last reached outlive the window: a step from
// the open bar moves one place, not one place on from where the last opening left it.
TEST_F(DatabaseCheckTest, ScrollBarsStepFromWhereTheyStandAfterReopening) {
  Entries({Pass(), Pass()});
  const core::MeasureConditionsRecord kept = core::MeasureConditions;
  core::MeasureConditions.GeometryCount = 10;
  core::MeasureConditions.MeasureType = 6;  // three image angles
  CheckView().last_angle = 3;
  CheckView().last_image = 2;
  CDBCheck dialog;
  testkit::RunModal(dialog, [&](testkit::Driver& d) {
    ASSERT_EQ(d.Get<ui::ScrollBar>(check_id::kAngleBar).GetScrollPos(), 0);
    d.Scroll(check_id::kAngleBar, ui::SB_LINERIGHT);
    EXPECT_EQ(CheckView().first_geometry, 1);
    EXPECT_EQ(d.Get<ui::ScrollBar>(check_id::kAngleBar).GetScrollPos(), 1);
    d.Scroll(check_id::kImageBar, ui::SB_LINERIGHT);
    EXPECT_EQ(CheckView().image_index, 1);
    EXPECT_EQ(d.Get<ui::ScrollBar>(check_id::kImageBar).GetScrollPos(), 1);
    d.Click(ui::IDCANCEL);
  });
  core::MeasureConditions = kept;
}

}  // namespace
}  // namespace gui::database
