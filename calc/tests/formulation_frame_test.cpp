/*
 * Checks the building blocks the formulation threads share: listing colorant combinations, keeping
 * the best candidates, preparing a job from a work record, refusing counts that do not fit, and
 * evaluating batches on a pool. The job tests write into the global core tables, call the
 * preparation or count functions, and compare the returned copy or the published status. The
 * evaluation tests compare pooled runs with the result of handling one item after another. The
 * last test drives the calculation worker through start, refused second start, stop and wait.
 * Because tables, texture kind and progress status are process-wide, several tests put changed
 * values back before they end.
 */
#include "calc/formulation_frame.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <latch>
#include <stop_token>
#include <string>
#include <vector>

#include "calc/calc_worker.h"
#include "calc/tests/formulation_fixture.h"
#include "core/colour/cielab.h"
#include "core/data/state/calc_progress.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/conditioned_readings.h"

namespace calc::testing {
namespace {

using Combination = std::vector<int>;

// Every combination the cursor gives for the lists, as the ids it fills in.
std::vector<Combination> Enumerate(const ColorantLists& l) {
  // The result stays empty when the cursor is invalid from the start, as with a negative slot
  // count or fewer may-use ids than slots.
  std::vector<Combination> out;
  for (CombinationCursor c(l.may_count, l.free_slots); c.Valid(); c.Next()) {
    std::int32_t ids[100];
    // Fill writes the must-use ids first and then the current subset, and returns how many ids it
    // wrote; only those n entries are copied.
    const int n = c.Fill(l, ids);
    out.emplace_back(ids, ids + n);
  }
  return out;
}

ColorantLists ListsOf(std::vector<int> may, std::vector<int> must, int per_formula) {
  ColorantLists l;
  for (int id : may) l.may[l.may_count++] = id;
  for (int id : must) l.must[l.must_count++] = id;
  l.per_formula = per_formula;
  // Not clamped: three must-use ids in a formula of two give -1, which the cursor and
  // CombinationCount must both treat as no combination.
  l.free_slots = per_formula - l.must_count;
  return l;
}

TEST(CombinationEnumerationTest, SubsetsComeInLexicographicOrderAfterTheMustUseIds) {
  struct Case {
    const char* name;
    std::vector<int> may, must;
    int per_formula;
    std::vector<Combination> expected;
  };
  const Case cases[] = {
      {"no free slot: the must-use ids alone", {3, 5}, {7, 9}, 2, {{7, 9}}},
      {"as many may-use ids as free slots", {3, 5}, {9}, 3, {{9, 3, 5}}},
      {"fewer may-use ids than free slots", {3}, {}, 2, {}},
      {"negative free slots", {3, 5}, {1, 2, 4}, 2, {}},
      {"four choose two",
       {10, 11, 12, 13},
       {2},
       3,
       {{2, 10, 11}, {2, 10, 12}, {2, 10, 13}, {2, 11, 12}, {2, 11, 13}, {2, 12, 13}}},
  };
  for (const Case& c : cases) {
    const ColorantLists l = ListsOf(c.may, c.must, c.per_formula);
    EXPECT_EQ(Enumerate(l), c.expected) << c.name;
    // The closed-form count has to agree with what the cursor really lists, including 1 for no
    // free slot and 0 for the impossible cases.
    EXPECT_EQ(CombinationCount(l.may_count, l.free_slots), static_cast<long long>(c.expected.size())) << c.name;
  }
}

TEST(CombinationEnumerationTest, CountsAreSixtyFourBitAndExact) {
  EXPECT_EQ(CombinationCount(39, 6), 3262623);  // its falling product passes 32 bits
  EXPECT_EQ(CombinationCount(100, 6), 1192052400);
  // The full product 100 * 99 * ... * 91 is about 6.3e19, beyond 64 bits, so this value is out of
  // reach if everything is multiplied before the first division.
  EXPECT_EQ(CombinationCount(100, 10), 17310309456440LL);
  // Choosing nothing is one choice, the empty subset, which is why a formula filled by must-use
  // ids still yields one combination.
  EXPECT_EQ(CombinationCount(5, 0), 1);
  EXPECT_EQ(CombinationCount(5, -1), 0);
  EXPECT_EQ(CombinationCount(5, 6), 0);
}

// The pool orders entries by score, lowest first; the tag plays no part in that and only tells
// entries of equal score apart.
struct Tagged {
  double score = 0.0;
  int tag = 0;
};

std::vector<int> TagsOf(const CandidatePool<Tagged>& pool) {
  std::vector<int> tags;
  for (const Tagged& t : pool) tags.push_back(t.tag);
  return tags;
}

TEST(CandidatePoolTest, AFullPoolDropsAnEqualScoreAndTakesAStrictlyBetterOne) {
  CandidatePool<Tagged> pool(3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(pool.Offer({1.0 + i, i}));
  EXPECT_FALSE(pool.Offer({3.0, 9})) << "equal to the last entry";
  EXPECT_EQ(TagsOf(pool), (std::vector<int>{0, 1, 2}));
  // The pool holds 1.0, 2.0 and 3.0 here, so 2.5 pushes out the 3.0. The 0.5 offered next goes to
  // the front and pushes out this 2.5 in turn.
  EXPECT_TRUE(pool.Offer({2.5, 7}));
  EXPECT_EQ(TagsOf(pool), (std::vector<int>{0, 1, 7}));
  EXPECT_TRUE(pool.Offer({0.5, 8}));
  EXPECT_EQ(TagsOf(pool), (std::vector<int>{8, 0, 1}));
}

TEST(CandidatePoolTest, EqualScoresEndAsTheExchangeSortLeavesThem) {
  // 2 (first), 2 (second), 1: the 1 trades with the first 2, which then trades with the
  // second 2 only through the exchange at position 1.
  CandidatePool<Tagged> pool(200);
  pool.Offer({2.0, 1});
  pool.Offer({2.0, 2});
  pool.Offer({1.0, 3});
  // A stable sort would leave 3, 1, 2. The order of ties is part of the expected result, so
  // changing the sorting method fails here even though the scores stay sorted.
  EXPECT_EQ(TagsOf(pool), (std::vector<int>{3, 2, 1}));
  // A requested capacity above the limit is cut to the limit.
  EXPECT_EQ(CandidatePool<Tagged>(500).Capacity(), kMaxPoolCapacity);
}

class FrameJobTest : public FormulationTest {};

TEST_F(FrameJobTest, TheTargetIsFlooredOnTheThreadsCopyOnly) {
  core::WorkRecord& w = core::WorkTable[0];
  for (int g = 0; g < 5; ++g) w.TargetSpectra[g].fill(0.3);
  w.TargetSpectra[1][4] = 0.0;
  w.TargetSpectra[2][7] = -0.2;
  // The snapshot is taken after the zero and the negative band are written, so the comparison at
  // the end catches any write that the preparation makes to the record.
  const std::vector<unsigned char> before = WorkBytes(0);
  for (ThreadKind kind : {ThreadKind::Joint, ThreadKind::Solid, ThreadKind::Candy}) {
    const FormulationJob job = PrepareFormulationJob(kind, 0);
    EXPECT_EQ(job.target[1][4], 0.0001);
    EXPECT_EQ(job.target[2][7], 0.0001);
    EXPECT_EQ(job.target[1][5], 0.3);
    double lab[3];
    LabOf(job.target[1], lab);
    // Exact equality holds because the job's colour values are calculated from the floored
    // spectrum, not from the table's spectrum with its zero band.
    EXPECT_EQ(lab[0], job.target_lab[1][0]);
  }
  EXPECT_EQ(WorkBytes(0), before) << "the work's table keeps its zeros";
}

TEST_F(FrameJobTest, TotalAndSubstrateFallBackWhenTheJobHasNone) {
  core::WorkRecord& w = core::WorkTable[0];
  FormulationJob job = PrepareFormulationJob(ThreadKind::ThreeCoat, 0);
  EXPECT_EQ(job.total, 100.0);
  const core::AngleSpectra& white = engine::ConditionedStdSubstrateSpectraW();
  const core::AngleSpectra& black = engine::ConditionedStdSubstrateSpectraB();
  // If the two standard substrates were equal, their mean could not be told from either one and
  // the check below would prove nothing.
  ASSERT_NE(white[0][0], black[0][0]);
  for (int g = 0; g < 5; ++g)
    for (int b : {0, 15, 30}) EXPECT_DOUBLE_EQ(job.substrate[g][b], (white[g][b] + black[g][b]) / 2.0);

  // With a total and a substrate of its own, the work's values replace both fallbacks. The job is
  // a copy, so it has to be prepared again to see them.
  core::FormulaTotal(w) = 62.5;
  for (int g = 0; g < 5; ++g) w.SubstrateSpectra[g].fill(0.42);
  job = PrepareFormulationJob(ThreadKind::ThreeCoat, 0);
  EXPECT_EQ(job.total, 62.5);
  EXPECT_EQ(job.substrate[3][9], 0.42);
}

TEST_F(FrameJobTest, LinkedTargetFollowsTheThreadsRule) {
  // Work 1 is linked to work 2, whose target has no spectrum at its first band but values
  // elsewhere, and stored colour values.
  core::WorkRecord& linked = core::WorkTable[2];
  for (int g = 0; g < 5; ++g) {
    linked.TargetSpectra[g].fill(0.5);
    linked.TargetColourValues[g][0] = 20.0, linked.TargetColourValues[g][1] = 21.0,
    linked.TargetColourValues[g][2] = 30.0;
  }
  // This single zero at the first angle's first band makes the joint thread use the stored colour
  // values at every angle, even at angle 3, whose spectrum is complete.
  linked.TargetSpectra[0][0] = 0.0;
  // The flag links a work to the one after it, here 1 to 2.
  core::WorkTable[1].DualCondition = 1;

  const FormulationJob joint = PrepareFormulationJob(ThreadKind::Joint, 1);
  ASSERT_EQ(joint.linked, 2);
  core::ColourTriple lab{};
  core::XYZToLab(core::ColourTriple{20.0, 21.0, 30.0}, lab, 99, 99);
  for (int c = 0; c < 3; ++c) EXPECT_DOUBLE_EQ(joint.linked_lab[3][c], lab[c]);

  const FormulationJob solid = PrepareFormulationJob(ThreadKind::Solid, 1);
  double from_spectrum[3];
  LabOf(linked.TargetSpectra[3], from_spectrum);
  // Angle 3 is 0.5 in every band, so flooring changes nothing there and the table's own spectrum
  // gives the expected values.
  for (int c = 0; c < 3; ++c) EXPECT_DOUBLE_EQ(solid.linked_lab[3][c], from_spectrum[c]);
  EXPECT_EQ(solid.linked_target[0][0], 0.0001) << "its copy is floored for the objective";
  EXPECT_EQ(linked.TargetSpectra[0][0], 0.0);

  EXPECT_EQ(PrepareFormulationJob(ThreadKind::Candy, 1).linked, -1) << "the layered threads read no link";
  // Work 199 would link to 200, which is past the last record.
  core::WorkTable[199].DualCondition = 1;
  EXPECT_EQ(PrepareFormulationJob(ThreadKind::Joint, 199).linked, -1) << "a link out of the table is none";
  core::ClearWorkSlot(199);
}

TEST_F(FrameJobTest, AGeometryMaskHoldsOnlyTheNamedMeasuredAngles) {
  FormulationJob job = PrepareFormulationJob(ThreadKind::Solid, 0);
  ASSERT_EQ(job.geometries, 5);
  // The bounds count from 1 and include both ends: 2 to 4 sets indexes 1, 2 and 3. An upper bound
  // of 10 is cut at the five measured angles.
  EXPECT_EQ(GeometryMask(job, 2, 4), (std::array<int, 10>{0, 1, 1, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(GeometryMask(job, 1, 10), (std::array<int, 10>{1, 1, 1, 1, 1, 0, 0, 0, 0, 0}));
}

TEST_F(FrameJobTest, ColorantListsFollowTheSelectionOfTheKindAndLayer) {
  SelectIn(1, core::kAbsorption, 2, {5, 1});
  SelectIn(1, core::kAbsorption, 2, {3}, 2);
  SelectIn(0, core::kAbsorption, 4, {6});
  // Rows are numbered layer * 4 + class, so this lands in the top layer's absorption row. State 1
  // means may use and 2 must use; id 7 with state 3 enters neither list.
  core::WorkTable[0].SelectionStates[4][7] = 3;  // not a selection state
  const ColorantLists top = BuildColorantLists(0, core::kAbsorption, 1);
  ASSERT_EQ(top.may_count, 2);
  // The ids were selected as 5, 1 but are listed in ascending order, which fixes the order in
  // which combinations come.
  EXPECT_EQ(top.may[0], 1);
  EXPECT_EQ(top.may[1], 5);
  ASSERT_EQ(top.must_count, 1);
  EXPECT_EQ(top.must[0], 3);
  // Entries past the count hold -1.
  EXPECT_EQ(top.must[1], -1);
  EXPECT_EQ(top.per_formula, 2);
  EXPECT_EQ(top.free_slots, 1);
  EXPECT_EQ(BuildColorantLists(0, core::kAbsorption, 0).may_count, 1);
}

TEST_F(FrameJobTest, CountsThatDoNotFitAreRefusedWithAReason) {
  struct Case {
    const char* name;
    ThreadKind kind;
    int layer, cls, per_formula;
    std::vector<int> may, must;
  };
  // Eight may-use ids are enough for the counts 7, 3 and 5, so those cases can only be refused for
  // the positions a formula has, not for want of colorants.
  const std::vector<int> many = {0, 1, 2, 3, 4, 5, 6, 7};
  const Case refused[] = {
      {"more must-use colorants than a formula holds", ThreadKind::Joint, 0, core::kMetallic, 1, {}, {0, 1}},
      {"the same in the top layer", ThreadKind::Candy, 1, core::kAbsorption, 1, {}, {2, 3}},
      {"more absorption colorants than the group", ThreadKind::Solid, 0, core::kAbsorption, 7, many, {}},
      {"more top-layer absorption than its positions", ThreadKind::ThreeCoat, 1, core::kAbsorption, 3, many, {}},
      {"more base-layer absorption than its positions", ThreadKind::Variant, 0, core::kAbsorption, 5, many, {}},
      {"more slots than a slot formula", ThreadKind::MultiLayer, 0, core::kAbsorption, 16, many, {}},
      {"a negative count", ThreadKind::Joint, 0, core::kPearl, -1, {}, {}},
  };
  for (const Case& c : refused) {
    // Without a fresh start, a selection left by the previous case could cause the refusal instead
    // of the one under test.
    ClearJobs();
    SelectIn(c.layer, c.cls, c.per_formula, {});
    for (int id : c.may) core::WorkTable[0].SelectionStates[c.layer * 4 + c.cls][id] = 1;
    for (int id : c.must) core::WorkTable[0].SelectionStates[c.layer * 4 + c.cls][id] = 2;
    // AcceptCounts has to move the status from running to failed itself; on acceptance, checked
    // further down, it leaves it running.
    core::CalcProgressBlock.CalcStatus = core::kCalcRunning;
    EXPECT_FALSE(AcceptCounts(c.kind, 0)) << c.name;
    EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcFailed) << c.name;
    EXPECT_FALSE(CalcRefusalReason().empty()) << c.name;
  }
  ClearJobs();
  // The last refused case left its reason behind, which would make the empty-reason check at the
  // end fail.
  ClearCalcRefusal();
  SelectIn(0, core::kAbsorption, 3, {0, 1, 2, 3, 4, 5, 6, 7});
  SelectIn(0, core::kMetallic, 1, {0, 1});
  EXPECT_FALSE(CountRefusal(ThreadKind::Joint, 0).has_value());
  EXPECT_FALSE(CountRefusal(ThreadKind::Solid, 0).has_value());
  core::CalcProgressBlock.CalcStatus = core::kCalcRunning;
  EXPECT_TRUE(AcceptCounts(ThreadKind::Joint, 0));
  EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcRunning);
  EXPECT_TRUE(CalcRefusalReason().empty());
}

TEST_F(FrameJobTest, ASolidsWhiteIsItsOneFourthClassColorantWhateverTheFlopControlCount) {
  // A work whose selection came from the command file's CCM: the white is must-use and the
  // flop-control count is 0, as the two-coat layout of that class leaves it.
  ClearJobs();
  SelectIn(0, core::kAbsorption, 3, {0, 1, 2, 3});
  core::WorkTable[0].ColorantCounts[core::kFlopControl] = 0;
  core::WorkTable[0].SelectionStates[core::kFlopControl][0] = 2;
  // The text after << is evaluated only when the check fails, which is when the optional holds a
  // reason, so the dereference never meets an empty one.
  EXPECT_FALSE(CountRefusal(ThreadKind::Solid, 0).has_value()) << *CountRefusal(ThreadKind::Solid, 0);
  EXPECT_TRUE(CountRefusal(ThreadKind::Joint, 0).has_value()) << "a two-coat formula holds no flop-control colorant";
  // Two must-use whites exceed the single white of a solid formula, and the count is compared with
  // that 1 rather than with the stored 0.
  core::WorkTable[0].SelectionStates[core::kFlopControl][1] = 2;
  const std::optional<std::string> two_whites = CountRefusal(ThreadKind::Solid, 0);
  ASSERT_TRUE(two_whites.has_value());
  EXPECT_EQ(*two_whites, "2 white colorants must be used, but a formula holds 1.");
}

TEST_F(FrameJobTest, TheJointThreadRefusesMoreCombinationsOfOneKindThanItCanList) {
  // C(16, 4) = 1820 fits, C(16, 5) = 4368 does not; the other threads list nothing.
  for (int id = 0; id < 16; ++id) core::WorkTable[0].SelectionStates[core::kAbsorption][id] = 1;
  const int loaded = core::ColorantCount[core::kAbsorption];
  // Ids 0 to 15 must all lie within the loaded colorants to be listed, so the count is raised for
  // this test. The EXPECT checks do not return early, so the restoring line at the end is reached.
  core::ColorantCount[core::kAbsorption] = 16;
  core::WorkTable[0].ColorantCounts[core::kAbsorption] = 4;
  EXPECT_FALSE(CountRefusal(ThreadKind::Joint, 0).has_value());
  core::WorkTable[0].ColorantCounts[core::kAbsorption] = 5;
  EXPECT_TRUE(CountRefusal(ThreadKind::Joint, 0).has_value());
  EXPECT_FALSE(CountRefusal(ThreadKind::Solid, 0).has_value());
  core::ColorantCount[core::kAbsorption] = loaded;
}

TEST(TextureKindGuardTest, TheValueFoundAtTheStartIsBackAfterEveryLeadingStageAndOnExit) {
  core::TextureKind = 2;
  {
    ScopedTextureKind guard;
    guard.Off();
    EXPECT_EQ(core::TextureKind, 0);
    guard.Restore();
    EXPECT_EQ(core::TextureKind, 2);
    guard.Off();  // a second leading stage reads nothing new
    guard.Restore();
    EXPECT_EQ(core::TextureKind, 2);
    // The scope is left with the texture switched off, so only the guard's destructor can bring
    // the 2 back.
    guard.Off();
  }
  EXPECT_EQ(core::TextureKind, 2) << "restored on exit";
  core::TextureKind = 0;
}

TEST(OrderedEvaluationTest, ThePoolCommitsInBatchOrderAndAStopDropsTheBatch) {
  FormulationPool pool(4);
  std::vector<int> items(64);
  for (int i = 0; i < 64; ++i) items[i] = i;
  std::vector<int> committed;
  std::atomic<int> evaluated{0};
  ASSERT_TRUE(EvaluateInOrder(
      std::stop_token{}, &pool, items, [&](int& i) { i *= 3, ++evaluated; }, [&](int& i) { committed.push_back(i); }));
  ASSERT_EQ(committed.size(), 64u);
  // The value 3 * i at position i shows both the order and that each item was evaluated once; a
  // second evaluation would give 9 * i.
  for (int i = 0; i < 64; ++i) EXPECT_EQ(committed[i], 3 * i);
  EXPECT_TRUE(items.empty());

  std::stop_source stop;
  // The stop is requested before the call, so the function returns false and commits nothing.
  stop.request_stop();
  items.assign(8, 1);
  committed.clear();
  EXPECT_FALSE(EvaluateInOrder(
      stop.get_token(), &pool, items, [&](int&) {}, [&](int& i) { committed.push_back(i); }));
  EXPECT_TRUE(committed.empty());
}

// Items whose carried value each moves ('m'), leaves as it found it ('k') or turns from 0 to -0
// ('z', equal by == but not bit for bit): every item must start from where the one before
// ended, on any pool, with the items committed in batch order.
TEST(CarriedEvaluationTest, EveryItemStartsWhereTheOneBeforeEndedOnAnyPool) {
  struct Item {
    int index = 0;
    char kind = 'k';
    double start = 0.0;
  };
  // An 'm' item adds its index plus 1, so each one moves the value by a different amount and a
  // skipped or swapped item shows in the later starts.
  auto end_of = [](const Item& item, double start) {
    if (item.kind == 'm') return start + item.index + 1;
    if (item.kind == 'z') return start == 0.0 ? -0.0 : start;
    return start;
  };
  // EXPECT_EQ on doubles takes 0.0 and -0.0 as equal; comparing the bit patterns keeps them apart.
  auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  // In the kinds with 'z', "kzkkkkkkzmk" starts items 0 and 1 from 0.0, items 2 to 9 from -0.0,
  // and item 10 from 10, since item 9 adds 9 + 1. The empty string checks that an empty batch
  // succeeds and leaves the carried value alone.
  for (const char* kinds :
       {"kkkkkkkkkkkkkkkkkkkk", "mmmmmmmmmmmm", "kkkmkkkkkkkkmmkkkkkmkkkkkkkkkkkkkkkm", "kzkkkkkkzmk", "m", ""}) {
    for (int threads : {1, 4, 0}) {
      FormulationPool pool(threads);
      std::vector<Item> items;
      for (int i = 0; kinds[i] != '\0'; ++i) items.push_back(Item{i, kinds[i]});
      // One thread, one item after another, is the answer.
      std::vector<double> starts;
      double carried = 0.0;
      for (const Item& item : items) starts.push_back(carried), carried = end_of(item, carried);
      const double last = carried;

      std::vector<Item> committed;
      // The carried value is both input and output, so it goes back to the start value before the
      // pooled run and must end at the sequential run's last value.
      carried = 0.0;
      ASSERT_TRUE(EvaluateCarried(
          std::stop_token{}, &pool, items, carried,
          [&](Item& item, double& amount) {
            item.start = amount;
            amount = end_of(item, amount);
          },
          [&](Item& item) { committed.push_back(item); }));
      const std::string what = std::string(kinds) + ", threads " + std::to_string(threads);
      ASSERT_EQ(committed.size(), starts.size()) << what;
      for (std::size_t i = 0; i < starts.size(); ++i) {
        EXPECT_EQ(committed[i].index, static_cast<int>(i)) << what;
        EXPECT_EQ(bits(committed[i].start), bits(starts[i])) << what << ", item " << i;
      }
      EXPECT_EQ(bits(carried), bits(last)) << what;
      EXPECT_TRUE(items.empty()) << what;
    }
  }
}

TEST(CarriedEvaluationTest, AStopDropsTheBatch) {
  FormulationPool pool(4);
  std::stop_source stop;
  std::vector<int> items(16, 1);
  int committed = 0;
  double carried = 0.0;
  EXPECT_FALSE(EvaluateCarried(
      stop.get_token(), &pool, items, carried,
      [&](int&, double& amount) {
        amount += 1.0;
        // The request comes from inside an evaluation, so the batch is already under way, and
        // still none of its items may be committed.
        stop.request_stop();  // during the first round
      },
      [&](int&) { ++committed; }));
  EXPECT_EQ(committed, 0);
}

TEST(CalcWorkerTest, StatusIsRunningBeforeTheBodyAndASecondStartIsRefused) {
  // The status starts as done, so the body can see running only if the start itself set it before
  // the body ran.
  core::CalcProgressBlock.CalcStatus = core::kCalcDone;
  std::latch release(1);
  std::atomic<int> seen{-9};
  ASSERT_TRUE(StartCalcWorker([&](std::stop_token stop) {
    seen = core::CalcProgressBlock.CalcStatus.load();
    release.wait();
    core::CalcProgressBlock.CalcStatus.store(stop.stop_requested() ? core::kCalcStopped : core::kCalcDone);
  }));
  EXPECT_TRUE(CalcWorkerRunning());
  EXPECT_FALSE(StartCalcWorker([](std::stop_token) { core::CalcProgressBlock.CalcStatus = 7; }));
  // The stop comes while the body still waits at the latch, so the body is sure to see it and
  // stores stopped. StopCalcWorker must not wait for the thread here, or the latch would never
  // open.
  StopCalcWorker();
  release.count_down();
  // The body refers to this test's local variables, so it has to finish before they go out of
  // scope.
  WaitCalcWorker();
  EXPECT_FALSE(CalcWorkerRunning());
  EXPECT_EQ(seen.load(), core::kCalcRunning);
  EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcStopped);
  core::ClearCalcProgress();
}

}  // namespace
}  // namespace calc::testing
