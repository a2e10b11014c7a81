// The add-only corrections of grouped formulas: the entry's dispatch by coat type, the
// two-coat search and the three-coat and candy searches.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <stop_token>

#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/optics/prediction_reuse.h"
#include "engine/optimise/correction_entry.h"
#include "engine/optimise/correction_support.h"
#include "engine/optimise/layered_correction.h"
#include "engine/optimise/tests/correction_fixture.h"
#include "engine/optimise/two_coat_correction.h"

namespace engine::testing {
namespace {

// Runs the add-only corrections through their common entry and checks what comes back in grams
// rather than in percents. A test first sets the global job and history tables, then hands a trial
// formula to Correct, which reads those tables at the moment of the call; settings made afterwards
// have no effect on it. The two totals start at a value no batch can have, so a test can tell a
// total that was left alone from one that was written. Amounts are percents of a total, so a
// member's quantity is its percent times the total over 100.
constexpr double kUntouched = -123.0;

// For the layered coat types `first` is the total of the top coat and `second` that of the base
// coat. The two-coat search writes `first` alone, and a refused call writes neither.
struct Outcome {
  int result = 0;
  Trial corrected;
  double first = kUntouched;
  double second = kUntouched;
};

// The entry overwrites the amounts it is given, so it gets the arrays of the copy in
// `o.corrected`, and `t` stays available as the state before the correction. The job is taken from
// core::CurrentWork, which a test must therefore set before calling.
Outcome Correct(const Trial& t, int iterations = 4, int mode = 0) {
  Outcome o;
  o.corrected = t;
  Formula& f = o.corrected.f;
  o.result = OptimizeCorrection(core::CurrentWork, 0.0, f.abs_ids, f.abs_amounts, t.counts[0], f.met_ids, f.met_amounts,
                                t.counts[1], f.prl_ids, f.prl_amounts, t.counts[2], f.flop_ids, f.flop_amounts,
                                t.counts[3], iterations, mode, &o.first, &o.second);
  return o;
}

// A lower score is a closer match. The scorer is built anew for each call, so a change of target,
// priority or trial index between two calls shows up in the second score.
double ScoreOf(const Trial& t) {
  CorrectionScorer scorer(core::CurrentWork);
  return scorer.Score(GroupedPredictor(t.f.Groups()));
}

class TwoCoatCorrectionTest : public CorrectionTest {
 protected:
  // With 500 g in the can, 1 % of the trial is 5 g: the blue's 3 % are 15 g and the metallic's 8 %
  // are 40 g. Several tests below use these quantities as fixed numbers.
  void SetUp() override {
    CorrectionTest::SetUp();
    trial_ = TwoCoatTrial();
    SetFirstBatch(trial_, 500.0);
    SetTarget(0, TwoCoatAim());
  }
  // Quantity in the can of entry (cls, pos) of a formula at a batch total.
  static double Quantity(const Trial& t, int cls, int pos, double total) { return t.Amount(cls, pos) * total / 100.0; }

  Trial trial_;
};

TEST_F(TwoCoatCorrectionTest, AddsWhatBringsTheColourCloserAndNeverTakesOut) {
  const Outcome o = Correct(trial_);
  ASSERT_EQ(o.result, 0);
  EXPECT_EQ(o.second, kUntouched);
  EXPECT_GT(o.first, 500.0);
  EXPECT_LE(o.first, 1000.0);
  EXPECT_LT(ScoreOf(o.corrected), ScoreOf(trial_));
  // Percents can't be compared here, because the percent of a member that gets no addition falls
  // as the batch grows: 40 g are 8 % of 500 g but about 7.3 % of 550 g. Only the quantity shows
  // whether something was taken out.
  for (int c = 0; c < 4; ++c)
    for (int p = 0; p < trial_.counts[c]; ++p)
      EXPECT_GE(Quantity(o.corrected, c, p, o.first), Quantity(trial_, c, p, 500.0) - 1e-9) << c << "," << p;
  // The blue is what the aim needs most.
  EXPECT_GT(Quantity(o.corrected, 0, 0, o.first), Quantity(trial_, 0, 0, 500.0) + 1.0);
  // The panel shows the last accepted prediction.
  EXPECT_GT(core::LivePrediction.Spectra[0][10].load(), 0.0f);
}

// Each case breaks one condition and keeps the others: a trial index of at least 1, a batch above
// zero, a batch size above zero, and a batch below that size. Equality counts as full, hence the
// case of 1000 in 1000.
TEST_F(TwoCoatCorrectionTest, BatchWordsThatAllowNoCorrectionWriteNothing) {
  struct Case {
    const char* name;
    int trial_index;
    double batch;
    double quantity;
  };
  const Case cases[] = {{"no measured trial", 0, 500, 1000},
                        {"empty can", 1, 0, 1000},
                        {"no batch size", 1, 500, 0},
                        {"can already full", 1, 1000, 1000},
                        {"can above its size", 1, 1200, 1000}};
  for (const Case& c : cases) {
    core::CurrentHistoryStep = c.trial_index;
    WeightBeforeAdding(core::HistoryTable[0]) = c.batch;
    BatchSize(core::WorkTable[0]) = c.quantity;
    const Outcome o = Correct(trial_);
    EXPECT_EQ(o.result, -1) << c.name;
    EXPECT_EQ(o.first, kUntouched) << c.name;
    // A refusal must leave the caller's formula as it was to the bit, so a conversion to
    // quantities and back, which could round, would already fail here.
    EXPECT_TRUE(SameBits(o.corrected.f, trial_.f)) << c.name;
  }
}

TEST_F(TwoCoatCorrectionTest, AStoredCorrectedTotalIsTheCapUnlessItIsTheBatchOrZero) {
  struct Case {
    double stored;
    double cap;
  };
  // The aim needs more than 4 g of additions, so every cap below is reached.
  for (const Case& c : {Case{503.0, 503.0}, Case{0.0, 504.0}, Case{500.0, 504.0}, Case{502.0, 502.0}}) {
    BatchSize(core::WorkTable[0]) = 504.0;
    // The stored total replaces the batch size as the cap, except when it is 0 or equals the 500 g
    // already in the can. So 503 must end between 502.5 and 503, while 500 falls back to the batch
    // size and must end between 503.5 and 504.
    FinalWeight(core::HistoryTable[0]) = c.stored;
    const Outcome o = Correct(trial_);
    ASSERT_EQ(o.result, 0);
    EXPECT_LE(o.first, c.cap + 1e-9) << c.stored;
    EXPECT_GT(o.first, c.cap - 0.5) << c.stored;
  }
  // A stored total above the batch size still caps the call.
  BatchSize(core::WorkTable[0]) = 504.0;
  FinalWeight(core::HistoryTable[0]) = 530.0;
  const Outcome o = Correct(trial_);
  // A total above 504.5 can only come about if the stored 530 was used, since the batch size alone
  // would have stopped the search at 504.
  EXPECT_GT(o.first, 504.5);
}

// Three separate mechanisms hold a member here: the layer role for the flop control, a fix flag
// for the blue, and the class switch for the metallic. Each held member must keep its grams
// although the total grows around it.
TEST_F(TwoCoatCorrectionTest, FixedSwitchedOffAndTopCoatMembersKeepTheirQuantities) {
  trial_.Set(3, 0, kFlop, 1.0);
  core::FfLayerRole[kFlop] = 2;  // a top-coat material
  // SetUp stored the batch before the flop control was added to the trial, so it is stored again
  // with the complete formula.
  SetFirstBatch(trial_, 500.0);
  core::FixFlags(core::WorkTable[0])[0] = 1;  // the blue
  core::WorkTable[0].ClassLists[1][1] = 0;    // metallic may not be corrected
  const Outcome o = Correct(trial_);
  ASSERT_EQ(o.result, 0);
  // Without growth the three equalities below would hold trivially.
  ASSERT_GT(o.first, 500.0);
  EXPECT_NEAR(Quantity(o.corrected, 0, 0, o.first), 15.0, 1e-9);
  EXPECT_NEAR(Quantity(o.corrected, 1, 0, o.first), 40.0, 1e-9);
  EXPECT_NEAR(Quantity(o.corrected, 3, 0, o.first), 5.0, 1e-9);
  EXPECT_GT(Quantity(o.corrected, 0, 2, o.first), 2.5 + 0.1);  // the black takes the blue's place
}

TEST_F(TwoCoatCorrectionTest, AClassSteppedAsAWholeKeepsItsProportions) {
  core::FixControl(core::WorkTable[0])[0] = core::kFixRatio;
  core::FixFlags(core::WorkTable[0])[0] = 1;  // a fix flag does not hold a member of such a class
  const Outcome o = Correct(trial_);
  ASSERT_EQ(o.result, 0);
  const double blue = Quantity(o.corrected, 0, 0, o.first), yellow = Quantity(o.corrected, 0, 1, o.first);
  // The ratio would also be 1.5 if nothing had been added, so the blue must first be seen to grow.
  // That growth also shows that its fix flag was not applied.
  ASSERT_GT(blue, 15.0 + 0.1);
  // The can starts with 15 g of blue and 10 g of yellow. Additions in the same 3 to 2 proportion
  // keep the ratio at 1.5, whereas stepping either member alone would shift it.
  EXPECT_NEAR(blue / yellow, 1.5, 1e-9);
}

TEST_F(TwoCoatCorrectionTest, DampingKeepsItsShareOfEveryAdditionByTrialAndDumper) {
  struct Case {
    int trial_index;
    int dumper;
    double kept;
  };
  // The undamped additions: the same search with a Dumper that damps nothing.
  auto additions = [&](int trial_index, int dumper) {
    core::CurrentHistoryStep = trial_index;
    // The search takes its batch from the record of the current trial, so the first record is
    // copied there. All trial indices then start from the same can; for index 1 the copy changes
    // nothing.
    core::HistoryTable[trial_index - 1] = core::HistoryTable[0];
    core::WorkTable[0].DumperSetting = static_cast<std::int16_t>(dumper);
    const Outcome o = Correct(trial_, 2, 1);
    EXPECT_EQ(o.result, 0);
    std::vector<double> a;
    for (int c = 0; c < 4; ++c)
      for (int p = 0; p < trial_.counts[c]; ++p)
        a.push_back(Quantity(o.corrected, c, p, o.first) - Quantity(trial_, c, p, 500.0));
    return a;
  };
  std::map<int, std::vector<double>> undamped;
  for (const Case& c : {Case{1, 0, 0.8}, Case{1, 50, 0.6}, Case{2, 0, 0.9}, Case{5, 50, 0.98}, Case{6, 0, 1.0}}) {
    // The undamped search is run once per trial index and kept, so both cases of the first trial
    // are measured against the same additions.
    if (!undamped.count(c.trial_index)) undamped[c.trial_index] = additions(c.trial_index, -50);
    const std::vector<double>& full = undamped[c.trial_index];
    const std::vector<double> damped = additions(c.trial_index, c.dumper);
    // At least one addition must exceed 1 g; a search that added nothing would satisfy the
    // comparison below for whatever share.
    ASSERT_GT(*std::max_element(full.begin(), full.end()), 1.0);
    for (std::size_t i = 0; i < full.size(); ++i)
      EXPECT_NEAR(damped[i], full[i] * c.kept, 1e-9) << "t=" << c.trial_index << " dumper " << c.dumper;
  }
}

TEST_F(TwoCoatCorrectionTest, AStartBelowTheStopScoreComesBackUnchanged) {
  // The target becomes the prediction of the trial itself, so there is nothing left to improve.
  // That counts as a successful correction without additions: the result is 0 and the total is
  // written, unlike a refusal.
  SetTarget(0, trial_.f);  // the trial is the aim
  const Outcome o = Correct(trial_);
  ASSERT_EQ(o.result, 0);
  EXPECT_DOUBLE_EQ(o.first, 500.0);
  for (int p = 0; p < 3; ++p) EXPECT_DOUBLE_EQ(o.corrected.Amount(0, p), trial_.Amount(0, p));
}

TEST_F(TwoCoatCorrectionTest, AStopRequestEndsWithTheStartFormula) {
  std::stop_source stop;
  stop.request_stop();
  // The token is in force while `scope` lives, so the scope has to be opened before the search
  // starts. As the stop was requested beforehand, the search has no chance to accept a step, yet
  // it still returns 0 and writes the total.
  core::ScopedSearchStop scope(stop.get_token());
  const Outcome o = Correct(trial_);
  ASSERT_EQ(o.result, 0);
  EXPECT_DOUBLE_EQ(o.first, 500.0);
  for (int c = 0; c < 4; ++c)
    for (int p = 0; p < trial_.counts[c]; ++p) EXPECT_NEAR(o.corrected.Amount(c, p), trial_.Amount(c, p), 1e-12);
}

TEST_F(TwoCoatCorrectionTest, APartnerOutsideTheWorkTableIsNoPartner) {
  // Job 199 paired with "the next work", which does not exist, corrects like a single job.
  core::CurrentWork = 199;
  SetUpJob(199);
  SetTarget(199, TwoCoatAim());
  const Outcome single = Correct(trial_);
  core::WorkTable[199].DualCondition = 1;
  const Outcome paired = Correct(trial_);
  ASSERT_EQ(single.result, 0);
  ASSERT_EQ(paired.result, 0);
  EXPECT_DOUBLE_EQ(paired.first, single.first);
  EXPECT_TRUE(SameBits(paired.corrected.f, single.corrected.f));
  // A real partner changes the search.
  core::CurrentWork = 198;
  SetUpJob(198);
  SetTarget(198, TwoCoatAim());
  // The partner's target is the uncorrected trial while job 198 itself aims at the two-coat aim.
  // The pair pulls in different directions, so a search that takes the partner into account ends
  // on another total than the single job did.
  SetTarget(199, trial_.f);
  core::WorkTable[198].DualCondition = 1;
  const Outcome linked = Correct(trial_);
  ASSERT_EQ(linked.result, 0);
  EXPECT_NE(linked.first, single.first);
}

// ---- The entry's dispatch ----

// A two-layer trial: base absorption blue and yellow, metallic, top absorption red.
Trial LayeredTrial() {
  Trial t;
  t.Set(0, 0, kBlue, 4.0);
  t.Set(0, 1, kYellow, 2.0);
  // An absorption colorant belongs to a coat by its entry: 0 to 3 are the base coat, 4 and 5 the
  // top coat. The red therefore goes to entry 4 and entries 2 and 3 stay empty.
  t.Set(0, 4, kRed, 1.0);
  t.Set(1, 0, kAluminium, 6.0);
  return t;
}

class CorrectionEntryTest : public CorrectionTest {
 protected:
  void SetUp() override {
    CorrectionTest::SetUp();
    // The first weight is the top coat's 400 g, the second the base coat's 300 g. The two-coat
    // search uses only the first, as the weight of the whole can.
    SetFirstBatch(LayeredTrial(), 400.0, 300.0);
  }
};

TEST_F(CorrectionEntryTest, TheCoatTypeOfTheCurrentWorkChoosesTheSearch) {
  struct Case {
    int coat;
    int result;
    bool second_written;
  };
  // Types 0 to 3 go to the two-coat search and report one total; 4 to 7 go to the layered searches
  // and report two. Values on either side of that range are refused, including the slot type 108,
  // which this entry does not handle.
  const Case cases[] = {{0, 0, false},  {1, 0, false},    {2, 0, false},    {3, 0, false},
                        {4, 0, true},   {5, 0, true},     {6, 0, true},     {7, 0, true},
                        {8, -1, false}, {108, -1, false}, {200, -1, false}, {-1, -1, false}};
  Formula aim = LayeredTrial().f;
  aim.abs_amounts[0] = 6.0;
  for (const Case& c : cases) {
    core::WorkTable[0].CoatType = c.coat;
    SetTarget(0, aim);
    const Outcome o = Correct(LayeredTrial());
    EXPECT_EQ(o.result, c.result) << c.coat;
    EXPECT_EQ(o.second != kUntouched, c.second_written) << c.coat;
    if (c.result != 0) {
      EXPECT_EQ(o.first, kUntouched) << c.coat;
    }
  }
}

// What the searches reuse changes no correction: each coat type's search ends on the amounts
// and totals of the full computation, to the bit.
TEST_F(CorrectionEntryTest, EverySearchWithReuseCorrectsAsTheFullComputationDoes) {
  Formula aim = LayeredTrial().f;
  aim.abs_amounts[0] = 6.0;
  aim.met_amounts[0] = 9.0;
  // One coat type stands for each search: 0 for two-coat, 4 for three-coat and 6 for candy.
  for (int coat : {0, 4, 6}) {
    core::WorkTable[0].CoatType = coat;
    SetTarget(0, aim);
    SetPredictionReuse(false);
    const Outcome full = Correct(LayeredTrial());
    SetPredictionReuse(true);
    const Outcome reused = Correct(LayeredTrial());
    EXPECT_EQ(reused.result, full.result) << coat;
    EXPECT_TRUE(SameBits(reused.corrected.f, full.corrected.f)) << coat;
    // Comparing bytes is stricter than comparing doubles, which would take 0.0 and -0.0 as equal.
    // For coat type 0 the second total is compared too, and must be left at its preset value in
    // both runs.
    EXPECT_EQ(std::memcmp(&reused.first, &full.first, sizeof full.first), 0) << coat;
    EXPECT_EQ(std::memcmp(&reused.second, &full.second, sizeof full.second), 0) << coat;
  }
}

TEST_F(CorrectionEntryTest, TheLayeredSearchesRefuseABaseCoatThatCannotGrow) {
  // The two-coat search does not look at the base-coat words at all.
  BaseWeightBeforeAdding(core::HistoryTable[0]) = 1000.0;
  for (int coat : {0, 4, 6}) {
    core::WorkTable[0].CoatType = coat;
    const Outcome o = Correct(LayeredTrial());
    EXPECT_EQ(o.result, coat == 0 ? 0 : -1) << coat;
  }
}

TEST_F(CorrectionEntryTest, EachLayeredVariantCorrectsTheMetallicInItsOwnCoat) {
  // Only the top coat may be corrected. The metallic is a top-coat colorant of the
  // three-coat formula and a base-coat colorant of the candy formula.
  for (int c = 0; c < 4; ++c) core::WorkTable[0].ClassLists[1][c] = 0;
  Formula aim = LayeredTrial().f;
  aim.met_amounts[0] = 9.0;
  for (int coat : {4, 6}) {
    core::WorkTable[0].CoatType = coat;
    SetTarget(0, aim);
    const Outcome o = Correct(LayeredTrial());
    ASSERT_EQ(o.result, 0) << coat;
    // The 6 % of metallic are 24 g of the 400 g top coat in the three-coat formula, but 18 g of
    // the 300 g base coat in the candy formula. The total has to be chosen to match, or the
    // quantity would be that of the wrong coat.
    const double metallic = o.corrected.Amount(1, 0) * (coat == 4 ? o.first : o.second) / 100.0;
    const double batch = 6.0 * (coat == 4 ? 400.0 : 300.0) / 100.0;
    if (coat == 4)
      EXPECT_GT(metallic, batch + 0.1);
    else
      EXPECT_NEAR(metallic, batch, 1e-9);
    // The base coat of either variant is not corrected.
    EXPECT_NEAR(o.corrected.Amount(0, 0) * o.second / 100.0, 4.0 * 300.0 / 100.0, 1e-9) << coat;
  }
}

TEST_F(CorrectionEntryTest, AStopRequestEndsEverySearchWithTheStartFormula) {
  Formula aim = LayeredTrial().f;
  aim.abs_amounts[0] = 6.0;
  std::stop_source stop;
  stop.request_stop();
  core::ScopedSearchStop scope(stop.get_token());
  for (int coat : {0, 4, 6}) {
    core::WorkTable[0].CoatType = coat;
    SetTarget(0, aim);
    const Trial trial = LayeredTrial();
    const Outcome o = Correct(trial);
    ASSERT_EQ(o.result, 0) << coat;
    EXPECT_DOUBLE_EQ(o.first, 400.0) << coat;
    if (coat != 0) {
      EXPECT_DOUBLE_EQ(o.second, 300.0) << coat;
    }
    // All entries are walked, including the empty ones between and after the colorants, so a
    // search that put an amount into an unused entry would fail too.
    for (int c = 0; c < 4; ++c)
      for (int p = 0; p < (c == 0 ? 6 : 3); ++p)
        EXPECT_NEAR(o.corrected.Amount(c, p), trial.Amount(c, p), 1e-12) << coat << " " << c << "," << p;
  }
}

TEST_F(CorrectionEntryTest, ALayeredTopCoatThatReachesItsCapEndsAtItExactly) {
  core::WorkTable[0].CoatType = 4;
  // The top coat holds 400 g, so there is room for only 2 g. The aim asks for twice the metallic,
  // far more than fits, which drives the search to the cap.
  BatchSize(core::WorkTable[0]) = 402.0;
  // Flags count through the absorption entries first, so flag 4 is entry 4. The aim wants 2 % of
  // red instead of 1 %, so it is the flag alone that keeps the red from growing: 4 g in 402 g are
  // about 0.995 %.
  core::FixFlags(core::WorkTable[0])[4] = 1;  // the red of the top coat
  Formula aim = LayeredTrial().f;
  aim.met_amounts[0] = 12.0;
  aim.abs_amounts[4] = 2.0;
  SetTarget(0, aim);
  const Outcome o = Correct(LayeredTrial());
  ASSERT_EQ(o.result, 0);
  EXPECT_NEAR(o.first, 402.0, 1e-9);
  // The fixed red keeps its 4 g; its percent falls as the coat grows.
  EXPECT_NEAR(o.corrected.Amount(0, 4) * o.first / 100.0, 4.0, 1e-9);
  EXPECT_LT(o.corrected.Amount(0, 4), 1.0);
}

TEST_F(CorrectionEntryTest, ALayeredJobIsCorrectedAgainstItsOwnTargetWhateverItsPartnersIs) {
  // Paired with the next work, whose target is either the aim or the trial itself.
  Formula aim = LayeredTrial().f;
  aim.abs_amounts[0] = 6.0;
  SetUpJob(1);
  core::WorkTable[0].DualCondition = 1;
  for (int coat : {4, 6}) {
    core::WorkTable[0].CoatType = coat;
    SetTarget(0, aim);
    SetTarget(1, aim);
    const Outcome near = Correct(LayeredTrial());
    // Only the partner's target changes between the two runs. Equal bits show that it does not
    // enter a layered search, in contrast to the two-coat search, where a partner changes the
    // result.
    SetTarget(1, LayeredTrial().f);
    const Outcome far = Correct(LayeredTrial());
    ASSERT_EQ(near.result, 0) << coat;
    ASSERT_EQ(far.result, 0) << coat;
    EXPECT_DOUBLE_EQ(far.first, near.first) << coat;
    EXPECT_DOUBLE_EQ(far.second, near.second) << coat;
    EXPECT_TRUE(SameBits(far.corrected.f, near.corrected.f)) << coat;
  }
}

TEST_F(TwoCoatCorrectionTest, AppearanceWeighsTheSameWhateverTheTrialIndex) {
  core::WorkRecord& w = core::WorkTable[0];
  for (int i = 0; i < 10; ++i) w.TextureValues[i] = 2.0f + i;
  // Taken before the texture kind is set, so this is the score from colour alone that the later
  // scores are measured against.
  const double colour_only = ScoreOf(trial_);
  core::TextureKind = 3;
  w.PriorityIntensities[0] = 0;  // colour and texture half and half
  core::CurrentHistoryStep = 1;
  const double first = ScoreOf(trial_);
  core::CurrentHistoryStep = 4;
  const double fourth = ScoreOf(trial_);
  // At equal weights a texture term of zero would leave exactly half of the colour score, so any
  // other value proves that the texture contributes.
  EXPECT_NE(first, colour_only / 2.0);  // the texture term counts
  EXPECT_DOUBLE_EQ(first, fourth);
  // With the colour priority at its top the texture term drops out.
  w.PriorityIntensities[0] = 100;
  EXPECT_DOUBLE_EQ(ScoreOf(trial_), colour_only);
}

TEST_F(TwoCoatCorrectionTest, AFormulaWithoutMembersKeepsItsBatch) {
  // Having nothing to add is not a refusal: the call returns 0 and reports the 500 g already in
  // the can.
  const Outcome o = Correct(Trial{});
  ASSERT_EQ(o.result, 0);
  EXPECT_DOUBLE_EQ(o.first, 500.0);
}

// ---- The add-only property over random batches ----

struct RandomJob {
  Trial trial;
  double batch = 0.0, base_batch = 0.0;
};

// Up to every entry of every group filled, front first, with amounts that leave binder.
Trial RandomFormula(std::mt19937& rng) {
  static constexpr std::int32_t kAbsorption[] = {kBlue, kBlack, kYellow, kRed, 10, 11, 12, 13};
  static constexpr std::int32_t kMetallic[] = {kAluminium, kAluminium + 1};
  static constexpr std::int32_t kPearl[] = {kPearlId, kPearlId + 1};
  static constexpr std::int32_t kFlop[] = {kWhite, testing::kFlop};
  // At most 6 + 2 + 2 + 2 = 12 entries are filled with less than 3.5 % each, so the colorants stay
  // below 42 % and the rest is binder.
  std::uniform_real_distribution<double> amount(0.05, 3.5);
  Trial t;
  for (int c = 0; c < 4; ++c) {
    const int size = c == 0 ? 6 : 2;
    const int n = std::uniform_int_distribution<int>(c == 0 ? 1 : 0, size)(rng);
    for (int p = 0; p < n; ++p) {
      // Ids are drawn independently, so the same colorant can stand in two entries of a class, and
      // the corrections must cope with that.
      const std::int32_t id = c == 0   ? kAbsorption[rng() % 8]
                              : c == 1 ? kMetallic[rng() % 2]
                              : c == 2 ? kPearl[rng() % 2]
                                       : kFlop[rng() % 2];
      t.Set(c, p, id, amount(rng));
    }
  }
  return t;
}

TEST_F(CorrectionTest, NoMemberOfAGroupedCorrectionFallsBelowItsQuantityInTheCan) {
  // The fixed seed gives the same jobs on each run with the same standard library, so a failure
  // can be repeated from the coat and round it prints.
  std::mt19937 rng(20261227);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int grown = 0;
  for (int coat : {0, 3, 4, 5, 6, 7}) {
    for (int round = 0; round < 3; ++round) {
      // Records of the previous round would otherwise remain in the table, since each round writes
      // only the first record and that of its own trial index.
      core::ClearHistoryData(0);
      core::WorkRecord& w = core::WorkTable[0];
      w.CoatType = coat;
      const Trial trial = RandomFormula(rng);
      const Trial first = RandomFormula(rng);
      const int t = 1 + static_cast<int>(rng() % 6);
      core::CurrentHistoryStep = t;
      first.CopyTo(core::HistoryTable[0].Formula);
      core::HistoryRecord& h = core::HistoryTable[t - 1];
      const double batch = 50.0 + 800.0 * unit(rng), base_batch = 50.0 + 800.0 * unit(rng);
      WeightBeforeAdding(h) = batch;
      BaseWeightBeforeAdding(h) = base_batch;
      // Both sizes are at least 2 % above their batch, so there is room in either coat and a
      // refusal is not an acceptable outcome below.
      BatchSize(w) = batch * (1.02 + unit(rng));
      BaseBatchSize(w) = base_batch * (1.02 + unit(rng));
      // The first two values mean that no cap is stored. The third is up to 30 % above the batch
      // and can lie above or below the batch size, so both orders of the two limits occur.
      const double stored[] = {0.0, batch, batch * (1.0 + 0.3 * unit(rng))};
      FinalWeight(h) = stored[rng() % 3];
      for (int c = 0; c < 4; ++c) {
        w.ClassLists[1][c] = static_cast<std::int16_t>(unit(rng) < 0.8);
        w.ClassLists[3][c] = static_cast<std::int16_t>(unit(rng) < 0.8);
        w.JobInt16_5294[c] = static_cast<std::int16_t>(unit(rng) < 0.2);
      }
      for (auto& f : core::FixFlags(w)) f = unit(rng) < 0.15;
      w.DumperSetting = static_cast<std::int16_t>(static_cast<int>(rng() % 101) - 50);
      Formula aim = RandomFormula(rng).f;
      SetTarget(0, aim);
      const int mode = static_cast<int>(rng() % 2);

      const Outcome o = Correct(trial, 1, mode);
      ASSERT_EQ(o.result, 0) << "coat " << coat << " round " << round;
      if (o.first > batch + 1e-6) ++grown;
      const bool layered = coat >= 4;
      // Which coat an entry belongs to: the top coat's total is the first, the base coat's the second.
      auto in_base = [&](int c, int p) {
        if (!layered) return false;
        // In the three-coat formula the metallic and pearl lie in the top coat, and only the first
        // flop entry is in the base. In the candy formula the effects and the first two flop
        // entries belong to the base. Weighing an entry with the other coat's total would report
        // false losses.
        if (coat <= 5) return (c == 0 && p < 4) || (c == 3 && p == 0);
        return (c == 0 && p < 4) || c == 1 || c == 2 || (c == 3 && p < 2);
      };
      // The stored total is expected to cap the two-coat search only; a layered top coat is held
      // to its batch size.
      const double cap = FinalWeight(h) != 0.0 && FinalWeight(h) != batch ? FinalWeight(h) : BatchSize(w);
      EXPECT_LE(o.first, (layered ? BatchSize(w) : cap) + 1e-9);
      if (layered) {
        EXPECT_LE(o.second, BaseBatchSize(w) + 1e-9);
      }
      for (int c = 0; c < 4; ++c) {
        for (int p = 0; p < (c == 0 ? 6 : 3); ++p) {
          if (!layered && p >= trial.counts[c]) continue;
          if (trial.Id(c, p) == -1 && !layered) continue;
          const bool base = in_base(c, p);
          const double before = trial.Amount(c, p) * (base ? base_batch : batch) / 100.0;
          const double after = o.corrected.Amount(c, p) * (base ? o.second : o.first) / 100.0;
          // The tolerance grows with the quantity, since rounding does: for 40 g it is 1e-9 * 41,
          // or about 4e-8 g.
          EXPECT_GE(after, before - 1e-9 * (1.0 + before))
              << "coat " << coat << " round " << round << " entry " << c << "," << p;
        }
      }
    }
  }
  // Six coat types with three rounds each give 18 jobs, of which at least ten must grow. Searches
  // that simply returned their start would pass all the bounds above but fail here.
  EXPECT_GT(grown, 9);  // most batches were corrected at all
}

}  // namespace
}  // namespace engine::testing
