// The database search workers: their patterns, filters and hit order, the candidate rows
// they copy from the hits, the QL formula partners, and their ends (done, read failure,
// stop).

#include "calc/database_search_threads.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "calc/calc_worker.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/output_files.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/work_files.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/database_set.h"
#include "core/data/state/work_mode_indicator.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_tables.h"
#include "database/store/entry_registration.h"
#include "database/store/search_types.h"
#include "database/store/tests/db_entries.h"
#include "platform/gfx/image.h"
#include "platform/text/text.h"

namespace calc {
namespace {

using database::DBCoatTypeFilter;
using database::DBHitTable;
using database::testing::Sample;
using database::testing::StepSpec;

// The longest text kept whole has ten characters. One of eleven is cut to nine plus the star, so
// the pattern is again ten characters long: ABCDEFGHIJK becomes ABCDEFGHI*.
TEST(HeaderSearchPatternTest, LongTextsBecomeTheirFirstNineCharactersAndAStar) {
  const struct {
    const char* text;
    const char* pattern;
  } cases[] = {
      {"", ""},
      {"ABC", "ABC"},
      {"ABCDEFGHIJ", "ABCDEFGHIJ"},  // exactly 10: unchanged
      {"ABCDEFGHIJK", "ABCDEFGHI*"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHI*"},
  };
  for (const auto& c : cases) EXPECT_EQ(HeaderSearchPattern(c.text), c.pattern) << c.text;

  // A window that searches the keys as they stand puts the long text in whole.
  const auto w = std::make_unique<core::WorkRecord>();
  // Twelve characters are over the limit of ten, so the two ways of making the pattern give
  // different results here.
  platform::text::CopyToField("ABCDEFGHIJKL", w->HeaderText1);
  // Both passes write the same global criteria. The second must therefore replace the shortened
  // pattern of the first with the whole text.
  for (const bool whole : {false, true}) {
    EXPECT_TRUE(SetHeaderSearchPatterns(*w, whole));
    EXPECT_EQ(
        platform::text::FromField(std::span<const char>(database::HeaderPattern(database::DBSearchCriteria, 1), 64)),
        whole ? "ABCDEFGHIJKL" : "ABCDEFGHI*");
  }
}

// The filter is built from the coat type and the filter passed in. A type with flags of its own
// replaces the earlier ones, and a type without them returns the earlier ones as they were.
TEST(DatabaseSearchFilterTest, FlagsFollowTheWorksCoatType) {
  DBCoatTypeFilter previous;
  // This one flag tells replacing from keeping: coat type 0 must clear it, while 109 and 200 must
  // still show it.
  previous.solid_only = 1;  // what the launcher left from an earlier search
  const struct {
    int coat;
    std::array<int, 7> flags;
  } cases[] = {
      {0, {1, 1, 1, 0, 0, 0, 0}},   {2, {1, 1, 1, 0, 0, 0, 0}},
      {3, {0, 0, 0, 1, 0, 0, 0}},   {4, {0, 0, 0, 0, 1, 0, 0}},
      {5, {0, 0, 0, 0, 1, 0, 0}},   {6, {0, 0, 0, 0, 0, 1, 0}},
      {7, {0, 0, 0, 0, 0, 1, 0}},   {108, {0, 0, 0, 0, 0, 1, 1}},
      {109, {0, 0, 0, 1, 0, 0, 0}},  // no filter of its own: the flags stay
      {200, {0, 0, 0, 1, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const DBCoatTypeFilter f = DatabaseSearchFilter(c.coat, previous);
    // The array follows the column order of the cases, so the two ones of coat type 108 are
    // candy_only and high_complex.
    const std::array<int, 7> got = {f.metallic_only,   f.metallic_and_pearl, f.pearl_only,  f.solid_only,
                                    f.three_coat_only, f.candy_only,         f.high_complex};
    EXPECT_EQ(got, c.flags) << c.coat;
  }
}

// Fills the global hit table so that each row's other columns reveal where it stood before
// sorting. Hit 17, for instance, gets entry 117, step 7 and set code 1, so a sort that moved
// scores without their columns would show.
void PutHits(const std::vector<double>& scores) {
  database::ClearHitTable();
  for (std::size_t i = 0; i < scores.size(); ++i) {
    DBHitTable.entry[i] = static_cast<std::int32_t>(100 + i);
    DBHitTable.step[i] = static_cast<std::int16_t>(i % 10);
    DBHitTable.set_code[i] = static_cast<std::int16_t>(i % 2);
    DBHitTable.score[i] = scores[i];
  }
  DBHitTable.count = static_cast<int>(scores.size());
}

// A stable sort would give 102, 100, 101. The expected 102, 101, 100 fixes the order of ties,
// which decides the candidate row that each of two equal hits gets.
TEST(OrderHitsByScoreTest, EqualScoresEndAsTheExchangeSortLeavesThem) {
  // 2, 2, 1: the first pass swaps the first with the third, the second keeps its place.
  for (int positions : {1, 3}) {
    // The sort works in place on the global table, so each pass needs a fresh fill.
    PutHits({2.0, 2.0, 1.0});
    OrderHitsByScore(3, positions);
    EXPECT_EQ(DBHitTable.entry[0], 102) << positions;
    // With one position asked for, only row 0 is settled, so the rows behind it are checked only
    // when all three are ordered.
    if (positions == 3) {
      EXPECT_EQ(DBHitTable.entry[1], 101);
      EXPECT_EQ(DBHitTable.entry[2], 100);
    }
  }
}

TEST(OrderHitsByScoreTest, TheTakenRowsHoldTheLowestScoresWithTheirColumns) {
  // 31 hits in descending order: the 30 lowest are taken, the one that stood first is dropped.
  std::vector<double> scores;
  for (int i = 0; i < 31; ++i) scores.push_back(31.0 - i);
  PutHits(scores);
  OrderHitsByScore(31, 30);
  for (int r = 0; r < 30; ++r) {
    EXPECT_EQ(DBHitTable.score[r], 1.0 + r);
    // Hit i was given score 31 - i, and row r must hold score r + 1, so i = 30 - r. Row 0 holds
    // score 1 from hit 30, which is entry 130, step 0, set code 0.
    const int from = 30 - r;  // the hit of that score
    EXPECT_EQ(DBHitTable.entry[r], 100 + from);
    EXPECT_EQ(DBHitTable.step[r], from % 10);
    EXPECT_EQ(DBHitTable.set_code[r], from % 2);
  }
  EXPECT_EQ(DBHitTable.entry[30], 100) << "the highest score is behind the taken rows";
}

// A private drive root with database sets, a five-angle instrument, and work 0 with a target.
class DatabaseSearchThreadTest : public database::testing::DatabaseTest {
 protected:
  void SetUp() override {
    // The store's fixture clears the colorants' names and layer roles; later tests of this
    // program need the colorant set as it was loaded.
    std::memcpy(saved_roles_, core::FfLayerRole, sizeof saved_roles_);
    std::memcpy(saved_names_, core::ColorantName, sizeof saved_names_);
    // Must run after the two copies above, because it clears what they save, and before the lines
    // below, which create files in the private drive root.
    DatabaseTest::SetUp();
    core::ClearCalcProgress();
    // Most tests call the thread function directly, without the launcher, so the fixture sets the
    // running status itself.
    core::CalcProgressBlock.CalcStatus = kCalcDatabaseSearch;
    core::TextureKind = 0;
    // Starting from -1, a CurrentOutput of 0 after a run proves that the run selected the first
    // candidate.
    core::CurrentOutput = -1;
    core::WorkModeIndicator[0] = 0;
    database::DBSearchScope = 0;
    // The runs save their candidates with the work's outputs, and the tests read them back, so the
    // work files must exist first.
    ASSERT_EQ(core::CreateEmptyWorkFiles(), 0);
    std::filesystem::create_directories(Host(core::DataFolder + "\\ImageData\\WorkData\\OD"));
    MakeWork(0, target_);
  }
  // The tables and the search scope are globals that outlive the test. The colorant data is put
  // back after the base class has finished, so that nothing done there can undo it.
  void TearDown() override {
    database::DBSearchScope = 0;
    core::ClearOutputData(0);
    DatabaseTest::TearDown();
    std::memcpy(core::FfLayerRole, saved_roles_, sizeof saved_roles_);
    std::memcpy(core::ColorantName, saved_names_, sizeof saved_names_);
  }

  // Entry `entry` of `set` with one step near the target; `shift` moves its colour.
  static StepSpec Near(double shift, const char* comment) {
    // The target is Sample(0.2, 0.5, 12.0), so a shift of 0 gives exactly the target's colour and
    // a larger shift lies further from it.
    StepSpec s;
    s.spectra = Sample(0.2 + shift, 0.5, 12.0);
    s.comment = comment;
    return s;
  }
  // The set that receives the entry is chosen through a global selector, which goes back to 0
  // afterwards so that later calls work on the general set. Entries put after BuildIndex() are not
  // in the index it built.
  static void Put(int set, int entry, const std::vector<std::string>& texts, const StepSpec& step) {
    core::DBSetSelector = static_cast<std::int16_t>(set);
    database::testing::PutEntry(entry, texts, {step});
    core::DBSetSelector = 0;
  }
  // Call it once, after the last Put(). A failed assertion here returns only from this helper, and
  // the test itself goes on.
  static void BuildIndex() { ASSERT_EQ(database::ManageDatabaseEntry(4, 0, 0), 0); }
  static std::string CommentOf(int row) { return platform::text::FromField(core::OutputTable[row].Comment); }
  static std::int32_t Status() { return core::CalcProgressBlock.CalcStatus.load(); }

  core::AngleSpectra target_ = Sample(0.2, 0.5, 12.0);

 private:
  decltype(core::FfLayerRole) saved_roles_;
  decltype(core::ColorantName) saved_names_;
};

TEST_F(DatabaseSearchThreadTest, HitsBecomeCandidateRowsInScoreOrder) {
  // The shifts 0.02, 0.005 and 0.04 make the order by closeness differ from the order of the
  // entries, so rows copied in entry order would be noticed.
  StepSpec grouped = Near(0.02, "grouped");
  grouped.coat_code = 1;  // solid
  // The first number of a material is its class, the second the colorant, the third the amount.
  // Class 3 goes to the flop position of the grouped form, not to the next free position after the
  // two of class 0.
  grouped.formula = {{0, 3, 60.0f}, {0, 5, 30.0f}, {3, 1, 10.0f}};
  grouped.aux = {{0, 7, 1.5f}, {0, 8, 0.5f}};
  grouped.texture = {1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 7.f, 8.f, 9.f, 10.f};
  StepSpec slots = Near(0.005, "slots");
  slots.coat_code = 104;
  // The fourth number is the layer. Giving it, even as 0, makes this a slot formula, which the
  // candidate must hold in Slots and not in Formula.
  slots.formula = {{0, 4, 40.0f, 0}, {1, 2, 20.0f, 1}};
  StepSpec other = Near(0.04, "other code");
  other.coat_code = 200;
  other.formula = {{0, 6, 50.0f, 1}};
  Put(0, 0, {"2CM", "RED", "A THIRD HEADER TEXT OF FORTY CHARACTERS", "B4", "MK"}, grouped);
  Put(0, 1, {"2CM", "RED", "SHORT", "", ""}, slots);
  Put(0, 2, {"2CM", "RED", "OTHER", "", ""}, other);
  BuildIndex();
  // The database image of the slot-form hit becomes its candidate's image.
  core::DBSetSelector = 0;
  // The path is that of entry 1, the slot-form one. The other two entries get no image, so both
  // outcomes can be checked below.
  const std::string db_image = core::BuildSampleImagePath(core::kImageSourceDatabase, 1, 1, 0, 0, 0);
  ASSERT_TRUE(platform::gfx::Image::Create(4, 3).Save(Host(db_image)));

  EXPECT_EQ(DatabaseSearchThread(std::stop_token{}, {}), 1);
  EXPECT_EQ(Status(), core::kCalcDone);
  EXPECT_EQ(core::CurrentOutput, 0);
  EXPECT_EQ(core::WorkModeIndicator[0], core::kWorkModeDatabaseSearch);
  ASSERT_EQ(DBHitTable.count, 3);
  for (int r = 0; r + 1 < 3; ++r) EXPECT_LE(DBHitTable.score[r], DBHitTable.score[r + 1]);

  // Row r is hit r of the ordered table.
  const char* comment_of_entry[3] = {"grouped", "slots", "other code"};
  // Entries 0, 1 and 2 index the comments directly, which ties each output row to the hit at the
  // same position of the table.
  for (int r = 0; r < 3; ++r) EXPECT_EQ(CommentOf(r), comment_of_entry[DBHitTable.entry[r]]) << r;
  EXPECT_EQ(core::OutputTable[3].Formula.Ids[0], -1) << "no fourth row";

  int g = -1, s = -1, o = -1;
  // The conditional picks the variable that receives r, so g, s and o become the rows of entries
  // 0, 1 and 2 whatever order the scores gave.
  for (int r = 0; r < 3; ++r) (DBHitTable.entry[r] == 0 ? g : DBHitTable.entry[r] == 1 ? s : o) = r;
  const core::OutputRecord& grow = core::OutputTable[g];
  EXPECT_EQ(grow.OutputMark1, 3) << "a solid step is a CoatType 3 candidate";
  EXPECT_EQ(grow.Formula.Ids[0], 3);
  EXPECT_EQ(grow.Formula.Ids[1], 5);
  EXPECT_EQ(grow.Formula.Ids[core::kFlopSlot0], 1);
  EXPECT_FLOAT_EQ(static_cast<float>(grow.Formula.Amounts[core::kFlopSlot0]), 10.0f);
  EXPECT_EQ(grow.ExtraIds[0], 7);
  EXPECT_FLOAT_EQ(grow.ExtraAmounts[1], 0.5f);
  EXPECT_EQ(grow.TextureValues[9], 10.f);
  EXPECT_EQ(platform::text::FromField(grow.HeaderText3), "A THIRD HEADER TEXT OF FORTY CHA") << "cut to 32 bytes";
  EXPECT_EQ(platform::text::FromField(grow.HeaderText5), "MK");
  EXPECT_EQ(grow.OutputMark2, -1) << "no database origin is written";
  EXPECT_EQ(grow.OutputMark5, 0) << "no database mark is written";
  // Stored spectra (as floats) and their colour differences to the target.
  for (int geo = 0; geo < 5; ++geo) {
    // The expected differences start from the row's own spectrum, which has already been through
    // float storage. Starting from the original doubles would add a rounding error far above the
    // 1e-9 allowed below.
    const core::ColourTriple lab = core::SpectrumToLab(grow.PredictedSpectra[geo]);
    const core::ColourTriple t = core::SpectrumToLab(target_[geo]);
    EXPECT_FLOAT_EQ(static_cast<float>(grow.PredictedSpectra[geo][10]), static_cast<float>(grouped.spectra[geo][10]));
    const double dl = lab[0] - t[0], da = lab[1] - t[1], db = lab[2] - t[2];
    EXPECT_NEAR(grow.ColourValues[geo][0], dl, 1e-9);
    EXPECT_NEAR(grow.ColourValues[geo][3], std::sqrt(dl * dl + da * da + db * db), 1e-9);
    // Without this lower bound, a row compared with itself would pass with differences of zero.
    EXPECT_GT(grow.ColourValues[geo][3], 0.1);
  }

  const core::OutputRecord& srow = core::OutputTable[s];
  EXPECT_EQ(srow.OutputMark1, 108) << "a slot step of code 104 is a CoatType 108 candidate";
  EXPECT_EQ(srow.Slots.Ids[0], 4);
  EXPECT_EQ(srow.Slots.Ids[1], 2);
  EXPECT_EQ(srow.Slots.Layers[1], 1);
  EXPECT_EQ(srow.Slots.Classes[1], 1);
  EXPECT_EQ(srow.Formula.Ids[0], -1) << "a slot-form hit leaves the grouped form empty";
  EXPECT_EQ(core::OutputTable[o].OutputMark1, 200) << "other codes are kept";

  // The candidate's image is named by work 0 and output row s, not by the number of the database
  // entry it came from.
  EXPECT_TRUE(std::filesystem::exists(Host(core::BuildSampleImagePath(core::kImageSourceWork, 1, 0, s, 0, 0))));
  EXPECT_FALSE(std::filesystem::exists(Host(core::BuildSampleImagePath(core::kImageSourceWork, 1, 0, g, 0, 0))))
      << "a hit without a database image gives no candidate image";

  // The rows were saved with the work's outputs.
  EXPECT_TRUE(Shown().empty());
  // Empties the rows in memory, so that what is checked next can only have come from the saved
  // file.
  core::ClearOutputData(0);
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputReadAll, 0), 0);
  EXPECT_EQ(CommentOf(g), "grouped");
  EXPECT_EQ(core::OutputTable[s].Slots.Ids[1], 2);
}

TEST_F(DatabaseSearchThreadTest, EveryMatchingGeometryIsCopiedNotOnlyTheFirstFive) {
  core::MeasureConditions.GeometryCount = 6;
  core::WorkTable[0].TargetSpectra[5] = database::testing::Curve(0.1, 0.2, 12.0);
  StepSpec six = Near(0.01, "six");
  // The sixth curve differs from its target by only 0.002 in the first argument, so its colour
  // difference must be small but not zero. A spectrum left at zeros would be black and far off.
  six.spectra[5] = database::testing::Curve(0.102, 0.2, 12.0);
  Put(0, 0, {"", "", "", "", ""}, six);
  BuildIndex();
  EXPECT_EQ(DatabaseSearchThread(std::stop_token{}, {}), 1);
  ASSERT_EQ(CommentOf(0), "six");
  EXPECT_FLOAT_EQ(static_cast<float>(core::OutputTable[0].PredictedSpectra[5][3]),
                  static_cast<float>(six.spectra[5][3]));
  EXPECT_GT(core::OutputTable[0].ColourValues[5][3], 0.0);
  EXPECT_LT(core::OutputTable[0].ColourValues[5][3], 3.0) << "the sixth geometry is compared with its stored spectrum";
}

TEST_F(DatabaseSearchThreadTest, BothSetsGiveTheGeneralHitsFirstBeforeTheSort) {
  // Equal colours, equal scores: the exchange sort keeps the merged order.
  Put(0, 0, {"", "", "", "", ""}, Near(0.01, "general"));
  Put(1, 0, {"", "", "", "", ""}, Near(0.01, "private"));
  BuildIndex();
  // The runs follow each other without clearing the rows between them. Choice 3 searches neither
  // set, so its empty result also shows that a run removes the candidates of the one before.
  for (int choice : {2, 0, 1, 3}) {
    database::DBSearchScope = static_cast<std::int16_t>(choice);
    // The previous run left the status at done, so it is set back to running before each call.
    core::CalcProgressBlock.CalcStatus = kCalcDatabaseSearch;
    EXPECT_EQ(DatabaseSearchThread(std::stop_token{}, {}), 1);
    EXPECT_EQ(Status(), core::kCalcDone);
    std::vector<std::string> rows;
    // A row counts as written when its first spectrum value is not zero. Looking at three rows,
    // one more than there are entries, lets a surplus row show.
    for (int r = 0; r < 3 && core::OutputTable[r].PredictedSpectra[0][0] != 0.0; ++r) rows.push_back(CommentOf(r));
    const std::vector<std::string> expected = choice == 2   ? std::vector<std::string>{"general", "private"}
                                              : choice == 0 ? std::vector<std::string>{"general"}
                                              : choice == 1 ? std::vector<std::string>{"private"}
                                                            : std::vector<std::string>{};
    EXPECT_EQ(rows, expected) << "choice " << choice;
    if (choice == 2) {
      EXPECT_EQ(DBHitTable.set_code[1], database::kPrivateSet);
    }
  }
  EXPECT_EQ(core::CurrentOutput, 0) << "no hit leaves CurrentOutput as it was";
}

TEST_F(DatabaseSearchThreadTest, TheWorksTextsBecomeThePatternsOfAColourAndTextSearch) {
  // This name and the one searched for differ only in their last character, so the whole text
  // would not match. The shared first nine characters, RED-LONG-, do.
  Put(0, 0, {"2CM", "RED-LONG-NAME-1", "", "", ""}, Near(0.01, "red"));
  Put(0, 1, {"2CM", "BLUE", "", "", ""}, Near(0.01, "blue"));
  BuildIndex();
  std::strcpy(core::WorkTable[0].HeaderText2, "RED-LONG-NAME-2");  // searched as "RED-LONG-*"
  // Unlike the direct calls, this goes through the launcher, which sets the patterns and starts
  // the worker. The wait must come before any check, since the worker writes the same globals.
  ASSERT_TRUE(StartDatabaseSearch({}));
  WaitCalcWorker();
  EXPECT_EQ(Status(), core::kCalcDone);
  EXPECT_EQ(platform::text::FromField(database::DBSearchCriteria.header_pattern2), "RED-LONG-*");
  EXPECT_EQ(CommentOf(0), "red");
  EXPECT_EQ(core::OutputTable[1].Formula.Ids[0], -1) << "the blue entry does not match the pattern";
}

TEST_F(DatabaseSearchThreadTest, AHitThatCannotBeReadEndsTheRunAsFailedAndTellsTheUser) {
  Put(0, 0, {"", "", "", "", ""}, Near(0.01, "first"));
  BuildIndex();
  // The index file is gone after the index was built: the search finds the hit, its read fails.
  platform::fs::WriteFileAtomically(SetFile("DBT.dat"), std::string_view());
  EXPECT_EQ(DatabaseSearchThread(std::stop_token{}, {}), 0);
  EXPECT_EQ(Status(), core::kCalcFailed) << "a status the window's timer handles, not the launcher's 2";
  EXPECT_EQ(Shown(), std::vector<std::string>{"Can not read Database Data."});
}

TEST_F(DatabaseSearchThreadTest, AStopEndsTheRunAsStopped) {
  Put(0, 0, {"", "", "", "", ""}, Near(0.01, "first"));
  BuildIndex();
  std::stop_source source;
  // The stop is requested before the run begins, so the outcome does not depend on timing.
  source.request_stop();
  EXPECT_EQ(DatabaseSearchThread(source.get_token(), {}), 0);
  EXPECT_EQ(Status(), core::kCalcStopped);
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], -1);
}

// The QL entries carry the colours (and no formula); their formulas are in entries with the
// same first and third header texts.
class PatternSearchThreadTest : public DatabaseSearchThreadTest {
 protected:
  // The formula is emptied so that any formula found in a QL hit's row must have come from its
  // partner.
  static StepSpec Ql(double shift, const char* comment) {
    StepSpec s = Near(shift, comment);
    s.formula = {};
    return s;
  }
  static StepSpec Formula(std::vector<StepSpec::Material> formula) {
    // The shift of 0.3 keeps the partner's colour well away from the QL entry's, and the comment
    // differs too, so a row that took more than the formula from the partner would show.
    StepSpec s = Near(0.3, "formula");
    s.formula = std::move(formula);
    return s;
  }
};

// By shift the hits are worked through as blue 0.01, red 0.02, green 0.03, white 0.04. The row
// number advances only when a partner is found, so red lands in row 0 and green in row 1.
TEST_F(PatternSearchThreadTest, EachQlHitTakesTheFormulaOfItsPartner) {
  Put(0, 0, {"ALPHA", "", "RED", "", "QL_1"}, Ql(0.02, "ql red"));
  Put(0, 1, {"ALPHA", "", "BLUE", "", "QL_2"}, Ql(0.01, "ql blue"));  // no partner
  Put(0, 2, {"ALPHA", "", "RED", "", "X"}, Formula({{0, 4, 70.0f}, {2, 1, 5.0f}}));
  Put(0, 3, {"BETA", "", "GREEN", "", "QL_3"}, Ql(0.03, "ql green"));
  Put(0, 4, {"BETA", "", "GREEN", "", "Y"}, Formula({{0, 9, 0.0f}}));  // without amounts: no partner
  Put(0, 5, {"BETA", "", "GREEN", "", "Z"}, Formula({{0, 6, 20.0f}}));
  // The search for green's partner must pass over entry 4, whose amount is 0, and go on to this
  // one, hence colorant 6 and not 9 in row 1.
  Put(0, 6, {"ALPHA", "", "RED", "", "NOT QL"}, Ql(0.0, "not ql"));
  Put(0, 7, {"GAMMA", "", "WHITE", "", "QL_4"}, Ql(0.04, "ql white"));  // no partner, last
  BuildIndex();

  // The result counts hits, not rows: blue and white are included although they leave no
  // candidate.
  EXPECT_EQ(DatabasePatternSearchThread(std::stop_token{}), 4) << "four QL hits worked through";
  EXPECT_EQ(Status(), core::kCalcDone);
  EXPECT_EQ(core::CurrentOutput, 0);
  // The blue hit (best score) had no partner; the red hit's row overwrote it.
  EXPECT_EQ(CommentOf(0), "ql red");
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], 4);
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[core::kPearlSlot0], 1);
  EXPECT_FLOAT_EQ(static_cast<float>(core::OutputTable[0].Formula.Amounts[0]), 70.0f);
  EXPECT_EQ(CommentOf(1), "ql green");
  EXPECT_EQ(core::OutputTable[1].Formula.Ids[0], 6);
  // White would have taken row 2. Its colours and comment must be gone too, not only its formula.
  EXPECT_EQ(core::OutputTable[2].PredictedSpectra[0][0], 0.0) << "the white hit without formula leaves no row";
  EXPECT_EQ(CommentOf(2), "");
  EXPECT_EQ(core::OutputTable[0].OutputMark1, -1) << "the coat code is not written";
  // Colour differences are dE*ab, not the 0 of the multi-angle formula.
  for (int geo = 0; geo < 5; ++geo) EXPECT_GT(core::OutputTable[0].ColourValues[geo][3], 0.1) << geo;

  core::ClearOutputData(0);
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputReadAll, 0), 0);
  EXPECT_EQ(core::OutputTable[1].Formula.Ids[0], 6) << "the candidates were saved";
}

TEST_F(PatternSearchThreadTest, AQlHitThatCannotBeReadFailsWithoutSaving) {
  Put(0, 0, {"ALPHA", "", "RED", "", "QL_1"}, Ql(0.02, "ql red"));
  BuildIndex();
  // Emptied after the index was built, so the search still finds the hit and only reading it
  // fails.
  platform::fs::WriteFileAtomically(SetFile("DBT.dat"), std::string_view());
  EXPECT_EQ(DatabasePatternSearchThread(std::stop_token{}), 0);
  EXPECT_EQ(Status(), core::kCalcFailed);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Can not read Database Data."});
}

}  // namespace
}  // namespace calc
