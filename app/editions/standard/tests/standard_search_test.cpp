// "Search" and "S.A.C." of the standard window: database hits of both sets turned into the
// work's candidates, their order, what each candidate receives, and the failures.

#include "app/editions/standard/standard_search.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/editions/standard/tests/standard_fake.h"
#include "core/data/records/output_files.h"
#include "core/data/sparkle_grade.h"
#include "core/data/state/database_set.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/texture_values.h"
#include "database/hit_ranking.h"
#include "database/store/entry_registration.h"
#include "platform/text/text.h"

namespace app {
namespace {

using database::DBHitTable;
using database::testing::Sample;
using database::testing::StepSpec;

// Entries 100, 101, 102 carry keys 2, 2, 1. An exchange sort compares the first place with each
// later one: 2 and 2 stay, then 1 swaps with the first 2, so entry 100 lands in the last place
// behind its equal 101. A stable sort would give 102, 100, 101, so replacing the algorithm changes
// the order of ties.
TEST(HitRankingTest, EqualKeysComeOutAsTheExchangeSortLeavesThem) {
  database::ClearHitTable();
  for (int i = 0; i < 3; ++i) DBHitTable.entry[i] = 100 + i;
  std::vector<double> keys = {2.0, 2.0, 1.0};
  database::OrderHitsByKey(keys);
  EXPECT_EQ(DBHitTable.entry[0], 102);
  EXPECT_EQ(DBHitTable.entry[1], 101) << "the second 2 before the first";
  EXPECT_EQ(DBHitTable.entry[2], 100);
}

TEST(HitRankingTest, HeaderTextsBecomePrefixPatternsWhereTheyHaveRoom) {
  // Patterns 2 and 5 sit in 32-byte fields. The added '*' needs a byte for itself and one for the
  // terminator: 30 letters become 31 characters plus a zero, while 31 letters already take all 32
  // bytes with their zero.
  const std::string texts[5] = {"", std::string(31, 'B'), "RED", "", std::string(30, 'E')};
  // Leftover bytes in the comment pattern let the later empty-string check prove that the call
  // cleared it.
  std::memset(database::DBSearchCriteria.comment_pattern, 'x', 8);
  EXPECT_TRUE(database::SetPrefixHeaderPatterns(texts));
  const database::DBSearchCriteriaRecord& c = database::DBSearchCriteria;
  EXPECT_STREQ(c.header_pattern1, "");
  EXPECT_EQ(std::string(c.header_pattern2, 32), std::string(31, 'B') + '\0') << "a full field keeps no '*'";
  EXPECT_STREQ(c.header_pattern3, "RED*");
  EXPECT_STREQ(c.header_pattern4, "");
  EXPECT_EQ(std::string(c.header_pattern5), std::string(30, 'E') + "*");
  EXPECT_STREQ(c.comment_pattern, "");
  // A text that fills its field is kept whole and the pattern after it stays as it is.
  const std::string full[5] = {std::string(64, 'A'), std::string(32, 'B'), "", std::string(32, 'D'), "E"};
  EXPECT_TRUE(database::SetPrefixHeaderPatterns(full));
  // A text that fills its field leaves no terminator, so these fields are read with an explicit
  // length; a plain C-string comparison would run on into the bytes behind them.
  EXPECT_EQ(std::string(c.header_pattern1, 64), std::string(64, 'A'));
  EXPECT_EQ(std::string(c.header_pattern2, 32), std::string(32, 'B'));
  // All 64 bytes are compared, so nothing of the "RED*" set by the first call may remain behind a
  // leading zero.
  EXPECT_EQ(std::string(c.header_pattern3, 64), std::string(64, '\0'));
  EXPECT_EQ(std::string(c.header_pattern4, 32), std::string(32, 'D'));
  EXPECT_STREQ(c.header_pattern5, "E*");
  const std::string none[5];
  // Five empty texts give no criterion, and the return value reports that.
  EXPECT_FALSE(database::SetPrefixHeaderPatterns(none));
}

TEST(SearchTablesTest, KindsFiltersAndCandidateCoatTypes) {
  // The first argument adds 1 to the kind and the second adds 6, so both together give 8.
  EXPECT_EQ(SearchKind(false, false), 1);
  EXPECT_EQ(SearchKind(false, true), 7);
  EXPECT_EQ(SearchKind(true, false), 2);
  EXPECT_EQ(SearchKind(true, true), 8);
  // A two-coat target sees the multi-layer entries through "Search" only.
  EXPECT_EQ(SearchCoatFilter(0).high_complex, 1);
  EXPECT_EQ(SearchAndCorrectionCoatFilter(0).high_complex, 0);
  EXPECT_EQ(SearchAndCorrectionCoatFilter(108).metallic_only, 1);
  EXPECT_EQ(SearchCoatFilter(108).metallic_only, 0);
  const struct {
    // Each pair is a stored coat code and the coat type the candidate gets. The codes 200 to 205
    // follow no parity rule (200, 203 and 204 give 108, the others 109), and codes outside the
    // known ones, such as 4 or 150, give -1.
    int code, coat;
  } codes[] = {{0, 0},     {1, 3},     {2, 4},     {3, 6},     {104, 108}, {105, 109}, {200, 108},
               {201, 109}, {202, 109}, {203, 108}, {204, 108}, {205, 109}, {150, -1},  {4, -1}};
  for (const auto& c : codes) EXPECT_EQ(CandidateCoatType(c.code), c.coat) << c.code;
}

// Work 0 gets the target sample as the current work before each test. The entries are built from
// the same sample with a shift, which makes the expected ranking readable from the numbers in the
// test.
class StandardSearchTest : public testing::StandardTest {
 protected:
  void SetUp() override {
    StandardTest::SetUp();
    MakeWork(0, target_);
    core::CurrentWork = 0;
  }
  // The target is the sample at 0.2, so a larger shift means a hit further away in colour and a
  // later place.
  static StepSpec Near(double shift, const char* comment, int coat_code = 0) {
    StepSpec s;
    s.spectra = Sample(0.2 + shift, 0.5, 12.0);
    s.comment = comment;
    s.coat_code = static_cast<std::int16_t>(coat_code);
    return s;
  }
  // The set is chosen through a global selector, which goes back to 0 afterwards so that the code
  // under test does not start with the set of the last entry stored.
  static void Put(int set, int entry, const std::vector<std::string>& texts, const StepSpec& step) {
    core::DBSetSelector = static_cast<std::int16_t>(set);
    database::testing::PutEntry(entry, texts, {step});
    core::DBSetSelector = 0;
  }
  // Runs after the entries are stored and before the search. A failed assertion here leaves this
  // helper alone, not the calling test.
  static void BuildIndex() { ASSERT_EQ(database::ManageDatabaseEntry(4, 0, 0), 0); }
  static std::string CommentOf(int row) { return platform::text::FromField(core::OutputTable[row].Comment); }

  core::AngleSpectra target_ = Sample(0.2, 0.5, 12.0);
};

TEST_F(StandardSearchTest, HitsOfBothSetsBecomeCandidatesInScoreOrder) {
  // The shifts 0.03, 0.01 and 0.02 make the closest hit the private one and put the general
  // entries in the reverse of their stored order, so neither set order nor entry order can produce
  // the expected result.
  StepSpec grouped = Near(0.03, "general grouped");
  grouped.formula = {{0, 3, 60.0f}, {1, 2, 30.0f}, {3, 1, 10.0f}};
  grouped.aux = {{0, 7, 1.5f}};
  StepSpec slots = Near(0.01, "private slots", 104);
  slots.formula = {{0, 4, 40.0f, 0}, {1, 2, 20.0f, 1}};
  StepSpec second = Near(0.02, "general second");
  Put(database::kGeneralSet, 0, {"", "", "A THIRD HEADER TEXT OF FORTY CHARACTERS", "", ""}, grouped);
  Put(database::kGeneralSet, 1, {"", "", "", "", ""}, second);
  Put(database::kPrivateSet, 0, {"", "", "", "", ""}, slots);
  BuildIndex();

  EXPECT_EQ(SearchFromMainWindow(window_), 3);
  EXPECT_TRUE(Shown().empty());
  ASSERT_EQ(DBHitTable.count, 3);
  EXPECT_EQ(CommentOf(0), "private slots");
  EXPECT_EQ(CommentOf(1), "general second");
  EXPECT_EQ(CommentOf(2), "general grouped");
  const core::OutputRecord& p = core::OutputTable[0];
  EXPECT_EQ(p.OutputMark4, database::kPrivateSet);
  EXPECT_EQ(p.OutputMark2, 0);
  EXPECT_EQ(p.OutputMark3, 0);
  EXPECT_EQ(p.OutputMark5, 1);
  // The step's coat code 104 arrives as coat type 108, the mapping checked in the table test
  // above.
  EXPECT_EQ(p.OutputMark1, 108);
  EXPECT_EQ(p.Slots.Ids[1], 2);
  EXPECT_EQ(p.Slots.Layers[1], 1);
  EXPECT_EQ(p.Formula.Ids[0], -1) << "a slot step has no grouped form";
  const core::OutputRecord& s = core::OutputTable[2];
  EXPECT_EQ(s.OutputMark4, database::kGeneralSet);
  EXPECT_EQ(s.OutputMark1, 0);
  // The grouped step's triples name a group, a colorant and an amount: group 0 puts colorant 3 in
  // the first place, group 1 puts colorant 2 in the first metallic place and group 3 puts colorant
  // 1 in the first flop place.
  EXPECT_EQ(s.Formula.Ids[0], 3);
  EXPECT_EQ(s.Formula.Ids[core::kMetallicSlot0], 2);
  EXPECT_EQ(s.Formula.Ids[core::kFlopSlot0], 1);
  EXPECT_EQ(s.ExtraIds[0], 7);
  // The candidate's field takes the first 32 characters of the longer header text.
  EXPECT_EQ(platform::text::FromField(s.HeaderText3), "A THIRD HEADER TEXT OF FORTY CHA");
  EXPECT_GT(s.ColourValues[0][3], 0.0);
  EXPECT_EQ(core::OutputTable[3].Formula.Ids[0], -1) << "no fourth candidate";

  EXPECT_EQ(core::CurrentOutput, 0);
  EXPECT_EQ(core::WorkProgressKind, 0);
  EXPECT_EQ(core::TextureKind, 0);
  EXPECT_TRUE(window_.Saw("formula list 2")) << "the formula panel named the search while it ran";
  EXPECT_TRUE(window_.Saw("images 1"));
  EXPECT_EQ(window_.events.back(), "repaint");
  // On file.
  core::ClearOutputData(0);
  // The table in memory was cleared just before, so the comments compared below come from the
  // file.
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputReadAll, 0), 0);
  EXPECT_EQ(CommentOf(2), "general grouped");
  EXPECT_EQ(core::OutputTable[0].OutputMark4, database::kPrivateSet);
}

TEST_F(StandardSearchTest, TheCombinedKeyReordersTheClosestHits) {
  // The closest by colour carries a texture far from the target's: it drops behind. (The
  // instrument model with texture weights.)
  core::CurrentInstrumentModel = 12;
  core::WorkTable[0].TextureValues[core::kTextureSg15] = 1.0f;
  StepSpec close = Near(0.005, "close colour, other texture");
  close.texture = {};
  for (float& v : close.texture) v = 40.0f;
  StepSpec next = Near(0.02, "next colour, same texture");
  next.texture = {1.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Put(database::kGeneralSet, 0, {"", "", "", "", ""}, close);
  Put(database::kGeneralSet, 1, {"", "", "", "", ""}, next);
  BuildIndex();
  ASSERT_EQ(SearchFromMainWindow(window_), 2);
  EXPECT_EQ(core::TextureKind, 3);
  // The score keeps the colour distance although the order follows the combined key, so scores
  // need not rise from row to row.
  EXPECT_GT(DBHitTable.score[0], DBHitTable.score[1]) << "by colour alone the order would be the other";
  EXPECT_EQ(CommentOf(0), "next colour, same texture");
}

TEST_F(StandardSearchTest, OneHundredAndFiftyHitsGiveTheHundredClosestCandidates) {
  // Entry e lies 0.001 x e away; the private set holds the closest ten.
  for (int e = 0; e < 150; ++e) {
    char comment[16];
    std::snprintf(comment, sizeof comment, "%d", e);
    Put(e < 10 ? database::kPrivateSet : database::kGeneralSet, e, {"", "", "", "", ""},
        Near(0.0005 * (e + 1), comment));
  }
  BuildIndex();
  // The result is the number of candidates kept, not the number of hits, so 150 entries report
  // 100.
  ASSERT_EQ(SearchFromMainWindow(window_), 100);
  for (int k = 0; k < 100; ++k) EXPECT_EQ(CommentOf(k), std::to_string(k)) << k;
  EXPECT_EQ(core::OutputTable[0].OutputMark4, database::kPrivateSet);
  EXPECT_EQ(core::OutputTable[10].OutputMark4, database::kGeneralSet);
}

TEST_F(StandardSearchTest, NoTargetAndNoHitSayWhy) {
  // A zero in the first target value counts as no target. That case returns -1, while a search
  // that ran and found nothing returns 0.
  core::WorkTable[0].TargetSpectra[0][0] = 0.0;
  core::WorkTable[0].TextureValues[core::kTextureSi15] = 4.0f;
  core::WorkTable[0].TextureValues[core::kTextureSa15] = 2.0f;
  EXPECT_EQ(SearchFromMainWindow(window_), -1);
  EXPECT_EQ(core::TextureKind, -1);
  EXPECT_FLOAT_EQ(core::WorkTable[0].TextureValues[core::kTextureSg15], core::SparkleGradeFromSiSa(4.0f, 2.0f))
      << "the sparkle grade was completed first";
  core::WorkTable[0].TargetSpectra = target_;
  BuildIndex();  // empty sets
  EXPECT_EQ(SearchFromMainWindow(window_), 0);
  EXPECT_FALSE(SearchAndCorrectionFromMainWindow(window_));
  EXPECT_EQ(Shown(),
            (std::vector<std::string>{"Nothing Target Information.", "Nothig Search Result.", "Nothing Data.     "}));
  EXPECT_EQ(core::WorkProgressKind, 0);
  EXPECT_TRUE(window_.started.empty());
}

TEST_F(StandardSearchTest, SearchAndCorrectionHandsTheTenBestHitsToItsWorker) {
  // Entry 11 gets the smallest shift, 0.002, and entry 0 the largest, 0.024, so the ten best are
  // entries 11 down to 2 and entries 1 and 0 drop out.
  for (int e = 0; e < 12; ++e) Put(database::kGeneralSet, e, {"", "", "", "", ""}, Near(0.002 * (12 - e), "hit"));
  BuildIndex();
  window_.worker_body = [] { core::CalcProgressBlock.CalcStatus.store(core::kCalcDone, std::memory_order_release); };
  ASSERT_TRUE(SearchAndCorrectionFromMainWindow(window_));
  EXPECT_EQ(window_.started, (std::vector<std::string>{"SearchAndCorrectThread"}));
  EXPECT_EQ(core::CalcLaunchMode, core::kLaunchSearchCorrection);
  EXPECT_EQ(core::CalcLaunched, 1);
  EXPECT_EQ(core::WorkProgressKind, 1);
  ASSERT_EQ(DBHitTable.count, 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(DBHitTable.entry[i], 11 - i) << "the closest first";
  EXPECT_EQ(core::CalcProgressBlock.workIndex.load(), 0);
  EXPECT_EQ(core::CalcProgressBlock.stageCount[core::DatabaseCheck].total.load(), 10);
  EXPECT_EQ(core::CalcProgressBlock.totalCalculationLoad, 10);
  // The refusal does not depend on whether the worker has already ended: the run counts as
  // launched until the timer handler has collected it.
  EXPECT_FALSE(SearchAndCorrectionFromMainWindow(window_)) << "one calculation at a time";
  calc::WaitCalcWorker();
  window_.Calc().OnTimer();
  EXPECT_EQ(core::WorkProgressKind, 0);
  EXPECT_EQ(core::CalcLaunched, 0);
  EXPECT_FALSE(window_.Calc().Active());
}

}  // namespace
}  // namespace app
