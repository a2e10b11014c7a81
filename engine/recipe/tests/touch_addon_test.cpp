#include "engine/recipe/touch_addon.h"

#include <gtest/gtest.h>

#include <map>

#include "core/data/state/calc_progress.h"

namespace engine {
namespace {

StepFormula TwoCoat(int absorption, int metallic = 0) {
  StepFormula f;
  for (int i = 0; i < absorption; ++i) {
    f.grouped.Ids[i] = 90 + i;
    f.grouped.Amounts[i] = 10;
  }
  for (int i = 0; i < metallic; ++i) {
    f.grouped.Ids[core::kMetallicSlot0 + i] = 80 + i;
    f.grouped.Amounts[core::kMetallicSlot0 + i] = 10;
  }
  return f;
}

// An optimiser that gives every colorant id a fixed amount and a score that grows with it:
// the try adding colorant id scores `score[id]` (the unchanged formula 50).
struct Fake {
  std::map<int, double> amount, score;
  std::map<int, bool> fails;
  int added_id(const StepFormula& f) const {
    for (int i = 0; i < core::kGroupedSlots; ++i)
      if (f.grouped.Ids[i] >= 0 && f.grouped.Ids[i] < 80) return f.grouped.Ids[i];
    for (int s = 0; s < core::kSlotCount; ++s)
      if (f.slots.Ids[s] >= 0 && f.slots.Ids[s] < 80) return f.slots.Ids[s];
    return -1;
  }
  AddOnHooks Hooks() {
    AddOnHooks h;
    h.optimise = [this](StepFormula& f, StepVolumes& v) {
      const int id = added_id(f);
      if (fails.count(id)) return false;
      for (int i = 0; i < core::kGroupedSlots; ++i)
        if (f.grouped.Ids[i] == id && id >= 0) f.grouped.Amounts[i] = amount.count(id) ? amount[id] : 1.0;
      for (int s = 0; s < core::kSlotCount; ++s)
        if (f.slots.Ids[s] == id && id >= 0) f.slots.Amounts[s] = amount.count(id) ? amount[id] : 1.0;
      v.current_volume += 1 + id;  // a batch total of the try's own, from the step's seed
      return true;
    };
    h.quick_score = [this](const StepFormula& f) {
      const int id = added_id(f);
      return id < 0 ? 50.0 : (score.count(id) ? score[id] : 60.0 + id);
    };
    h.fine_score = h.quick_score;
    return h;
  }
};

std::vector<int> Ids(int from, int to) {
  std::vector<int> v;
  for (int i = from; i < to; ++i) v.push_back(i);
  return v;
}

TEST(TouchAddOn, KeepsTheBestTwentyAndEachTryItsOwnBatch) {
  Fake fake;
  // 25 absorption candidates; the later ones score better, so the ranking must let them in.
  for (int id = 0; id < 25; ++id) fake.score[id] = 100.0 - id;
  AddOnRequest request;
  request.base = TwoCoat(2);
  request.volumes.current_volume = 500;
  request.candidates = {Ids(0, 25), {}, {}, {}};
  const AddOnResult r = RunTonerAddOn(request, fake.Hooks());
  ASSERT_TRUE(r.ran);
  EXPECT_EQ(r.tries, 26);
  EXPECT_EQ(r.scored, 26);
  ASSERT_EQ(r.candidates.size(), 20u);
  EXPECT_EQ(r.candidates[0].score, 50.0);  // the unchanged formula
  EXPECT_EQ(r.candidates[1].formula.grouped.Ids[2], 24);
  EXPECT_EQ(r.candidates[19].formula.grouped.Ids[2], 6);  // 24 .. 6 are the best 19 additions
  EXPECT_EQ(r.chosen, 0);
  // Seeded from the step's batch twice (search and fine phase), never from another try's.
  EXPECT_EQ(r.candidates[1].volumes.current_volume, 500 + 2 * 25);
}

// Every search keeps the twenty best tries: a try better than all but the last row is kept,
// on screen three (two-coat and solid) and on the work screen alike.
TEST(TouchAddOn, EverySearchKeepsTheTwentyBestTries) {
  const struct {
    int coat;
    JobScreen screen;
  } cases[] = {{0, JobScreen::kScreenThree}, {3, JobScreen::kScreenThree}, {4, JobScreen::kWorkScreen}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coat);
    Fake fake;
    for (int id = 0; id < 18; ++id) fake.score[id] = 100.0 + id;
    fake.score[18] = 1.0;    // the last of the first twenty rows, and the best
    fake.score[19] = 90.0;   // better than eighteen rows, worse than the last
    fake.score[20] = 500.0;  // worse than every row: it takes none
    AddOnRequest request;
    request.coat_type = c.coat;
    request.screen = c.screen;
    request.base = TwoCoat(2);
    request.candidates = {Ids(0, 21), {}, {}, {}};
    const AddOnResult r = RunTonerAddOn(request, fake.Hooks());
    ASSERT_EQ(r.scored, 22);
    bool kept = false, worst = false;
    for (const AddOnTry& t : r.candidates) {
      kept = kept || t.formula.grouped.Ids[2] == 19;
      worst = worst || t.formula.grouped.Ids[2] == 20;
    }
    EXPECT_TRUE(kept);
    EXPECT_FALSE(worst);
  }
}

TEST(TouchAddOn, DropsTriesBelowTheSmallestAmountOrWithAFailedSearch) {
  Fake fake;
  fake.amount[1] = 0.04;
  fake.fails[2] = true;
  AddOnRequest request;
  request.base = TwoCoat(2);
  request.candidates = {Ids(0, 4), {}, {}, {}};
  const AddOnResult r = RunTonerAddOn(request, fake.Hooks());
  EXPECT_EQ(r.tries, 5);
  EXPECT_EQ(r.candidates.size(), 3u);  // unchanged, 0 and 3
}

TEST(TouchAddOn, FullGroupsOnScreenThree) {
  struct Case {
    const char* name;
    StepFormula base;
    std::vector<std::vector<int>> candidates;
    bool runs;
  } cases[] = {
      {"six absorption, no absorption candidate", TwoCoat(6), {{}, {1}, {}, {}}, false},
      {"three metallic with a metallic candidate", TwoCoat(2, 3), {{5}, {1}, {}, {}}, false},
      {"three metallic, no metallic candidate", TwoCoat(2, 3), {{5}, {}, {}, {}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fake fake;
    AddOnRequest request;
    request.base = c.base;
    request.candidates = c.candidates;
    EXPECT_EQ(RunTonerAddOn(request, fake.Hooks()).ran, c.runs);
  }
}

TEST(TouchAddOn, WorkScreenGroupsAndTheChoiceOfCandidate) {
  // Three-coat: base absorption 1-4 full skips its stage; the top absorption (5-6) still runs.
  StepFormula base = TwoCoat(4);
  Fake fake;
  fake.score[7] = 10;  // the best by score, but its colorant falls below 0.05 % in the fine phase
  fake.score[8] = 20;
  AddOnRequest request;
  request.coat_type = 4;
  request.screen = JobScreen::kWorkScreen;
  request.base = base;
  request.candidates.assign(8, {});
  request.candidates[0] = {3};     // base absorption: full
  request.candidates[4] = {7, 8};  // top absorption
  int fine_calls = 0;
  AddOnHooks hooks = fake.Hooks();
  const auto optimise = hooks.optimise;
  hooks.optimise = [&](StepFormula& f, StepVolumes& v) {
    const bool ok = optimise(f, v);
    if (f.grouped.Ids[4] == 7 && ++fine_calls == 2) f.grouped.Amounts[4] = 0.01;
    return ok;
  };
  const AddOnResult r = RunTonerAddOn(request, hooks);
  ASSERT_TRUE(r.ran);
  EXPECT_EQ(r.tries, 3);
  ASSERT_EQ(r.candidates.size(), 3u);
  EXPECT_EQ(r.candidates[0].formula.grouped.Ids[4], 7);
  EXPECT_EQ(r.chosen, 1);
  EXPECT_EQ(r.candidates[1].formula.grouped.Ids[4], 8);

  // Candy has no top metallic or pearl group.
  const auto candy = AddOnGroups(6, JobScreen::kWorkScreen);
  ASSERT_EQ(candy.size(), 8u);
  EXPECT_EQ(candy[5].from, candy[5].to);
  EXPECT_EQ(candy[6].from, candy[6].to);
}

TEST(TouchAddOn, SlotColorantsTakeTheirPlaceInLayerClassIdOrder) {
  StepFormula base;
  const int ids[] = {90, 91, 92};
  const int layers[] = {0, 0, 1};
  for (int s = 0; s < 3; ++s) {
    base.slots.Ids[s] = static_cast<std::int16_t>(ids[s]);
    base.slots.Layers[s] = static_cast<std::uint8_t>(layers[s]);
    base.slots.Classes[s] = 0;
    base.slots.Amounts[s] = 20;
  }
  Fake fake;
  AddOnRequest request;
  request.coat_type = 108;
  request.screen = JobScreen::kWorkScreen;
  request.base = base;
  request.candidates.assign(8, {});
  request.candidates[0] = {5};  // base absorption
  const AddOnResult r = RunTonerAddOn(request, fake.Hooks());
  ASSERT_EQ(r.candidates.size(), 2u);
  const AddOnTry& added = r.candidates[0].added >= 0 ? r.candidates[0] : r.candidates[1];
  EXPECT_EQ(added.added, 0);
  EXPECT_EQ(added.formula.slots.Ids[0], 5);
  EXPECT_EQ(added.formula.slots.Ids[3], 92);

  // Every slot used: no stage runs.
  for (int s = 0; s < core::kSlotCount; ++s) request.base.slots.Ids[s] = static_cast<std::int16_t>(60 + s);
  EXPECT_FALSE(RunTonerAddOn(request, fake.Hooks()).ran);

  // Without the optimiser or a score nothing is tried: the run is refused, not scored as 0.
  for (int k = 0; k < 3; ++k) {
    AddOnHooks partial = fake.Hooks();
    if (k == 0) partial.optimise = nullptr;
    if (k == 1) partial.quick_score = nullptr;
    if (k == 2) partial.fine_score = nullptr;
    const AddOnResult refused = RunTonerAddOn(request, partial);
    EXPECT_TRUE(refused.refused) << k;
    EXPECT_FALSE(refused.ran) << k;
    EXPECT_EQ(refused.tries, 0) << k;
  }
}

// Screen three corrects only grouped formulas: a multi-layer job shown there is tried not at
// all, while the work screen adds to its slots.
TEST(TouchAddOn, ScreenThreeTriesNothingForAMultiLayerJob) {
  StepFormula base;
  base.slots.Ids[0] = 90, base.slots.Layers[0] = 0, base.slots.Classes[0] = 0, base.slots.Amounts[0] = 40;
  struct Case {
    int coat_type;
    JobScreen screen;
    bool runs;
  } cases[] = {
      {108, JobScreen::kScreenThree, false},
      {109, JobScreen::kScreenThree, false},
      {108, JobScreen::kWorkScreen, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coat_type);
    Fake fake;
    int optimised = 0;
    core::CalcProgressBlock.CalcStage.store(0);
    AddOnHooks hooks = fake.Hooks();
    const auto optimise = hooks.optimise;
    hooks.optimise = [&](StepFormula& f, StepVolumes& v) { return ++optimised, optimise(f, v); };
    AddOnRequest request;
    request.coat_type = c.coat_type;
    request.screen = c.screen;
    request.base = base;
    request.candidates.assign(8, {5});
    const AddOnResult r = RunTonerAddOn(request, hooks);
    EXPECT_EQ(r.ran, c.runs);
    EXPECT_EQ(r.candidates.empty(), !c.runs);
    EXPECT_EQ(optimised > 0, c.runs);
    EXPECT_EQ(core::CalcProgressBlock.CalcStage.load() == kAddOnFineStage, c.runs);
  }
  core::CalcProgressBlock.CalcStage.store(0);
}

// The fine stage is set after the last quick score and before the first fine one.
TEST(TouchAddOn, TheFineStageStartsBetweenTheTwoScores) {
  Fake fake;
  AddOnHooks hooks = fake.Hooks();
  core::CalcProgressBlock.CalcStage.store(0);
  std::vector<int> quick_stages, fine_stages;
  const auto score = hooks.quick_score;
  hooks.quick_score = [&](const StepFormula& f) {
    quick_stages.push_back(core::CalcProgressBlock.CalcStage.load());
    return score(f);
  };
  hooks.fine_score = [&](const StepFormula& f) {
    fine_stages.push_back(core::CalcProgressBlock.CalcStage.load());
    return score(f);
  };
  AddOnRequest request;
  request.base = TwoCoat(2);
  request.candidates = {Ids(3, 30), {}, {}, {}};
  ASSERT_TRUE(RunTonerAddOn(request, hooks).ran);
  EXPECT_EQ(quick_stages, std::vector<int>(28, 0));
  EXPECT_EQ(fine_stages, std::vector<int>(kAddOnRows, kAddOnFineStage));
  core::CalcProgressBlock.CalcStage.store(0);
}

// The calculation poll sees the formula of every try shown, with the overall count and the
// count of the try's class; a dropped try counts nowhere.
TEST(TouchAddOn, ThePollFollowsEveryTryShown) {
  Fake fake;
  fake.fails[4] = true;
  AddOnHooks hooks = fake.Hooks();
  const core::CalcProgressRecord& b = core::CalcProgressBlock;
  int shown = 0;
  hooks.show = [&](int, int, const StepFormula& f) {
    ++shown;
    EXPECT_EQ(b.calculationsDone.load(), shown);
    for (int k = 0; k < core::kAbsorptionSlots; ++k) {
      EXPECT_EQ(b.absorptionIds[k].load(), f.grouped.Ids[k]) << k;
      EXPECT_EQ(b.absorptionAmounts[k].load(), f.grouped.Amounts[k]) << k;
    }
    for (int k = 0; k < core::kEffectSlots; ++k)
      EXPECT_EQ(b.metallicIds[k].load(), f.grouped.Ids[core::kMetallicSlot0 + k]) << k;
  };
  core::ClearCalcProgress();
  AddOnRequest request;
  request.base = TwoCoat(2, 1);
  request.candidates = {{3, 4}, {5}, {}, {}};
  ASSERT_TRUE(RunTonerAddOn(request, hooks).ran);
  EXPECT_EQ(shown, 6);  // three tries, then three candidates
  EXPECT_EQ(b.stageCount[core::AbsorptionLower].done.load(), 2);
  EXPECT_EQ(b.stageCount[core::MetallicLower].done.load(), 1);
  EXPECT_EQ(b.stageCount[core::FinalMatch].done.load(), 3);
  EXPECT_EQ(b.calculationsDone.load(), 6);
  core::ClearCalcProgress();
}

// The work screen's poll counts every search try in the absorption stage, whatever its group,
// and carries the phase word with the try's number in its stage (the candidate's in the fine
// phase).
TEST(TouchAddOn, TheWorkScreensPollCountsEveryTryAsAbsorption) {
  Fake fake;
  AddOnHooks hooks = fake.Hooks();
  const core::CalcProgressRecord& b = core::CalcProgressBlock;
  std::vector<std::pair<int, int>> seen;  // (phase, number) at every try shown
  hooks.show = [&](int, int, const StepFormula&) {
    seen.emplace_back(b.correctionPhase.load(), b.correctionStep.load());
  };
  core::ClearCalcProgress();
  AddOnRequest request;
  request.coat_type = 4;
  request.screen = JobScreen::kWorkScreen;
  request.base = TwoCoat(4);
  request.candidates.assign(8, {});
  request.candidates[4] = {7, 8};  // top absorption
  request.candidates[5] = {9};     // top metallic
  ASSERT_TRUE(RunTonerAddOn(request, hooks).ran);
  EXPECT_EQ(b.stageCount[core::AbsorptionLower].done.load(), 4);
  EXPECT_EQ(b.stageCount[core::AbsorptionUpper].done.load(), 0);
  EXPECT_EQ(b.stageCount[core::MetallicUpper].done.load(), 0);
  EXPECT_EQ(b.stageCount[core::FinalMatch].done.load(), 4);
  const std::vector<std::pair<int, int>> expected = {{1, 1}, {1, 1}, {1, 2}, {1, 1}, {6, 1}, {6, 2}, {6, 3}, {6, 4}};
  EXPECT_EQ(seen, expected);
  core::ClearCalcProgress();
}

// Screen three leaves a partner out of the absorption and flop-control lists, the work screen
// only of the absorption list; a solid's one list on screen three takes no pairs.
TEST(TouchAddOn, WhichListsLeaveOutPartners) {
  struct Case {
    JobScreen screen;
    int coat_type, category;
    bool paired;
  } cases[] = {
      {JobScreen::kScreenThree, 0, 0, true},  {JobScreen::kScreenThree, 0, 3, true},
      {JobScreen::kScreenThree, 0, 1, false}, {JobScreen::kScreenThree, 3, 0, false},
      {JobScreen::kWorkScreen, 4, 0, true},   {JobScreen::kWorkScreen, 4, 3, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AddOnPairingApplies(c.screen, c.coat_type, c.category), c.paired) << c.coat_type << " " << c.category;
}

TEST(TouchAddOn, CandidateListsLeaveOutMembersAndPairs) {
  int state[100] = {};
  state[3] = state[4] = state[5] = 1;
  state[6] = 2;
  std::int16_t pairing[100];
  for (auto& p : pairing) p = -1;
  pairing[5] = 40;
  EXPECT_EQ(AddOnCandidates(state, {4, 40}, pairing), (std::vector<int>{3}));
  EXPECT_EQ(AddOnCandidates(state, {4, 40}, nullptr), (std::vector<int>{3, 5}));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(TouchAddOn, PanelThrottlePaintsAtMostEveryInterval) {
  using namespace std::chrono;
  steady_clock::time_point now{};
  PanelThrottle throttle(milliseconds(100), [&] { return now; });
  int painted = 0;
  for (int step = 0; step < 50; ++step) {  // a try every 10 ms for half a second
    if (throttle.Due()) ++painted;
    now += milliseconds(10);
  }
  EXPECT_EQ(painted, 5);
  EXPECT_TRUE(throttle.Due(true));  // the final state is always shown
  EXPECT_EQ(throttle.repaints(), 6);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(TouchAddOn, ParallelTriesGiveTheResultOfOneThread) {
  Fake fake;
  for (int id = 0; id < 40; ++id) fake.score[id] = 100.0 - (id % 7);  // many ties
  fake.amount[3] = 0.01;
  AddOnRequest request;
  request.base = TwoCoat(2, 1);
  request.candidates = {Ids(0, 40), Ids(0, 30), {}, {}};
  const AddOnResult inline_run = RunTonerAddOn(request, fake.Hooks());
  AddOnHooks hooks = fake.Hooks();
  std::vector<std::pair<int, int>> shown;
  hooks.show = [&](int cycle, int count, const StepFormula&) { shown.emplace_back(cycle, count); };
  // Tasks in reverse order stand for threads that finish in any order.
  hooks.parallel = [](std::size_t n, const std::function<void(std::size_t)>& task) {
    for (std::size_t i = n; i-- > 0;) task(i);
  };
  const AddOnResult parallel_run = RunTonerAddOn(request, hooks);
  EXPECT_EQ(parallel_run.tries, inline_run.tries);
  ASSERT_EQ(parallel_run.candidates.size(), inline_run.candidates.size());
  for (std::size_t c = 0; c < inline_run.candidates.size(); ++c) {
    EXPECT_EQ(parallel_run.candidates[c].added, inline_run.candidates[c].added);
    EXPECT_EQ(parallel_run.candidates[c].score, inline_run.candidates[c].score);
  }
  // The panel still sees the tries in order: the unchanged one, absorption 1.., then metallic.
  ASSERT_GT(shown.size(), 3u);
  EXPECT_EQ(shown[0], std::make_pair(1, 0));
  EXPECT_EQ(shown[1], std::make_pair(1, 1));
  EXPECT_EQ(shown[4], std::make_pair(1, 5));  // colorant 3 (count 4) was dropped
}

}  // namespace
}  // namespace engine
