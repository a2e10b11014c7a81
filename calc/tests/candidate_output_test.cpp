/*
 * Checks the stage that turns candidate formulas into ranked output rows, from preparing their
 * amounts through optimising and scoring to ranking. Most tests build a known formula, let the
 * fixture simulate the job's target from it, and feed RunCandidateOutput start entries that should
 * lead back to it; others call a single step such as PrepareFinalFormula, FillDatabaseFormula or
 * EvaluateCandidate directly. Input and results pass through global tables (work records, output
 * rows, hit table, progress block), so the order of set-up, job preparation and run matters, and a
 * test that changes a global has to put it back.
 */
#include "calc/candidate_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stop_token>
#include <vector>

#include "calc/tests/formulation_fixture.h"
#include "core/data/flop_target.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/candidate_partner_tables.h"
#include "core/data/state/database_set.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/store/search_types.h"
#include "database/store/tests/db_entries.h"
#include "engine/recipe/formula_objectives.h"
#include "engine/texture/texture_prediction.h"

namespace calc::testing {
namespace {

constexpr int kAbs = core::kAbsorption, kMet = core::kMetallic, kPearl = core::kPearl, kFlop = core::kFlopControl;

// The count of a class becomes its highest position plus 1, not the number of entries given, so a
// gap is counted too: absorption at positions 0 and 4 gives a count of 5. Class, position and id
// travel as doubles beside the amount and are cast back to int.
WorkingFormula Grouped(std::initializer_list<std::array<double, 4>> entries) {
  // Each entry: class, position, id, amount.
  WorkingFormula f;
  for (const auto& e : entries) {
    const int g = static_cast<int>(e[0]), k = static_cast<int>(e[1]);
    f.ids[g][k] = static_cast<int>(e[2]);
    f.amounts[g][k] = e[3];
    f.counts[g] = std::max(f.counts[g], k + 1);
  }
  return f;
}

// Amounts are compared exactly, without a tolerance, so two formulas are the same only if they
// come from the same computation or one is a copy of the other.
bool SameSlots(const core::SlotFormula& a, const core::SlotFormula& b) {
  for (int k = 0; k < core::kSlotCount; ++k)
    if (a.Ids[k] != b.Ids[k] || a.Layers[k] != b.Layers[k] || a.Classes[k] != b.Classes[k] ||
        a.Amounts[k] != b.Amounts[k])
      return false;
  return true;
}

// An unused slot holds id -1, because 0 is a valid colorant id. The grouped formula and the image
// values are checked in full; spectra, colour values and the slot formula are only sampled at
// their first places, which is enough to notice a row that was written.
bool RowIsEmpty(int r) {
  const core::OutputRecord& o = core::OutputTable[r];
  for (int k = 0; k < core::kGroupedSlots; ++k)
    if (o.Formula.Ids[k] != -1 || o.Formula.Amounts[k] != 0.0) return false;
  for (float v : o.ImageValues)
    if (v != 0.0f) return false;
  return o.PredictedSpectra[0][0] == 0.0 && o.ColourValues[0][3] == 0.0 && o.Slots.Ids[0] == -1;
}

class CandidateOutputTest : public FormulationTest {
 protected:
  // The base set-up runs first and the tables this fixture relies on are cleared after it. A zero
  // in ContentsRatioTable means no start-amount factor, so a value left by another test would
  // quietly scale amounts here, and left-over hits would give the database stage work to do.
  void SetUp() override {
    FormulationTest::SetUp();
    std::memset(core::ContentsRatioTable, 0, sizeof core::ContentsRatioTable);
    database::ClearHitTable();
  }
  void TearDown() override {
    std::memset(core::ContentsRatioTable, 0, sizeof core::ContentsRatioTable);
    FormulationTest::TearDown();
  }

  // A two-coat job made from one tint and the metallic.
  static Known TwoCoatKnown() {
    Known k;
    k.Add(kAbs, 2, 3.0).Add(kMet, 1, 9.0);
    return k;
  }
  // Preparation reads the work record, for example for the link to a partner work, so a test must
  // finish setting up work 0 before calling this. Fields such as stop, pool and linked can still
  // be changed on the returned job.
  static FormulationJob Job(ThreadKind kind) {
    FormulationJob job = PrepareFormulationJob(kind, 0);
    return job;
  }
  static int Done(int slot) { return core::CalcProgressBlock.stageCount[slot].done.load(); }
};

// ---- The final stage's input, its rows and the end of the thread.

TEST_F(CandidateOutputTest, TheJointThreadWritesItsFirstTwentyEntriesAndNoDatabaseRowWithoutTheFlag) {
  const Known known = TwoCoatKnown();
  MakeGroupedJob(known, 0);
  // A snapshot of work 0, compared after the run: the stage may read the job's record but must
  // leave its bytes as they were.
  const std::vector<unsigned char> work_before = WorkBytes(0);
  FinalInput input;
  input.counts[0][kAbs] = 1;
  input.counts[0][kMet] = 1;
  // 35 entries. The first three use other tints, so an unranked table would show one of them
  // first; from entry 3 on the twenty taken hold the known formula's colorants from other
  // start amounts (an entry of another tint costs a whole fruitless optimisation, one of the
  // known colorants converges at once). The entries past the twentieth, never taken, use
  // other tints again.
  for (int i = 0; i < 35; ++i) {
    // Entries 0 to 2 get tints 4, 5 and 6, entries 3 to 19 get tint 2 with start amounts from 2.3
    // to 3.9, and entries 20 to 34 go back to tints 4 to 6.
    const int tint = i >= 3 && i < 20 ? 2 : 4 + i % 3;
    input.grouped.push_back(Grouped({{kAbs, 0, static_cast<double>(tint), 2.0 + 0.1 * i}, {kMet, 0, 1, 8.0}}));
  }
  database::DBHitTable.count = 2;  // hits that must stay unread
  core::CalcProgressBlock.CalcStatus = core::kCalcRunning;
  FormulationJob job = Job(ThreadKind::Joint);
  ASSERT_TRUE(RunCandidateOutput(job, input));

  EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);
  EXPECT_EQ(core::CalcProgressBlock.CalcStage.load(), 7);
  EXPECT_EQ(Done(core::FinalMatch), 20);
  EXPECT_EQ(Done(core::DatabaseCheck), 0);
  EXPECT_EQ(core::CalcProgressBlock.calculationsDone.load(), 20);
  EXPECT_EQ(core::CurrentOutput, -1) << "the joint thread leaves the shown candidate";
  // ImageValues[1] holds the row's score, lower being better. Comparing neighbours is enough to
  // prove the order of all twenty rows, and equal scores are allowed.
  for (int r = 1; r < 20; ++r)
    EXPECT_LE(core::OutputTable[r - 1].ImageValues[1], core::OutputTable[r].ImageValues[1]) << "row " << r;
  for (int r = 20; r < core::kOutputCount; ++r) ASSERT_TRUE(RowIsEmpty(r)) << "row " << r;
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], 2);
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[1], -1) << "only the job's count of each group";
  EXPECT_LT(WorstDeltaE(0), 0.5);
  // The start entries do not add up to the job's total, for example 2.3 + 8.0 = 10.3 for entry 3,
  // so this holds only if the amounts were brought to the total on the way to the row.
  double total = 0.0;
  for (double a : core::OutputTable[0].Formula.Amounts) total += a;
  EXPECT_NEAR(total, known.Total(), 1e-6);
  EXPECT_EQ(WorkBytes(0), work_before);
}

TEST_F(CandidateOutputTest, TheMultiLayerThreadTakesAsManyEntriesAsHaveAScore) {
  KnownSlots known;
  known.Add(2, 3.0, 0, kAbs).Add(0, 91.0, 0, kFlop).Add(4, 2.0, 1, kAbs);
  MakeSlotJob(known, 108);
  FinalInput input;
  for (int i = 0; i < 5; ++i) {
    KnownSlots s;
    s.Add(2, 3.0 + 0.2 * i, 0, kAbs).Add(0, 90.0, 0, kFlop).Add(4, 2.0, 1, kAbs);
    input.slots.push_back(s.s);
  }
  input.slot_scores = {1.0, 0.0, 2.0, 3.0, 0.0};  // three non-zero: the first three entries
  input.base_layer_total = 94.0;
  FormulationJob job = Job(ThreadKind::MultiLayer);
  ASSERT_TRUE(RunCandidateOutput(job, input));
  EXPECT_EQ(core::CalcProgressBlock.CalcStage.load(), 11);
  EXPECT_EQ(Done(core::FinalMatch), 3);
  EXPECT_EQ(core::CurrentOutput, 0);
  // A slot thread fills the row's Slots and leaves the grouped Formula at -1. Slot 2 is the tint
  // of the upper layer, so its layer number shows that layers survive the optimisation.
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(core::OutputTable[r].Slots.Ids[0], 2) << "row " << r;
    EXPECT_EQ(core::OutputTable[r].Slots.Layers[2], 1) << "row " << r;
    EXPECT_EQ(core::OutputTable[r].Formula.Ids[0], -1) << "row " << r;
  }
  EXPECT_TRUE(RowIsEmpty(3));
  EXPECT_LT(WorstDeltaE(0), 0.5);
}

// With hiding, the multi-layer entry is optimised at each level of the base layer from 0.3
// times the hiding total upwards while the level stays at most 100, each from the one before;
// every level's formula is kept for the progress display and the last one is the candidate.
TEST_F(CandidateOutputTest, TheMultiLayerHidingLevelsAreKeptInOrderForTheDisplay) {
  KnownSlots known;
  known.Add(2, 3.0, 0, kAbs).Add(0, 91.0, 0, kFlop).Add(4, 2.0, 1, kAbs);
  MakeSlotJob(known, 108);
  KnownSlots start;
  start.Add(2, 4.0, 0, kAbs).Add(0, 80.0, 0, kFlop).Add(4, 2.5, 1, kAbs);
  FinalInput input;
  input.base_layer_total = 94.0;
  const FormulationJob job = Job(ThreadKind::MultiLayer);
  // With a total of 100 the first level is 30, with 60 it is 18, and with 400 it would be 120,
  // already above 100, so no level is run. The counts 4 and 7 agree with a step of 0.2 times the
  // total: 30, 50, 70, 90 and 18, 30, 42, 54, 66, 78, 90.
  const struct {
    bool hiding;
    double total;
    std::size_t levels;
  } cases[] = {{true, 100.0, 4}, {true, 60.0, 7}, {true, 400.0, 0}, {false, 100.0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.total);
    input.hiding = c.hiding;
    input.hiding_total = c.total;
    // The call changes the formula in place, so each case needs a fresh copy of the start. The
    // three formulas put into levels beforehand must be gone afterwards, also in the cases that
    // produce no level.
    core::SlotFormula f = start.s;
    std::vector<core::SlotFormula> levels(3);  // left from an entry before
    ReoptimizeMultiLayerFinal(job, input, f, levels);
    ASSERT_EQ(levels.size(), c.levels);
    if (c.levels > 0) {
      EXPECT_TRUE(SameSlots(levels.back(), f)) << "the candidate is the last level";
      EXPECT_FALSE(SameSlots(levels.front(), f)) << "each level starts from the one before";
    }
    // An unchanged formula is expected only with hiding switched on. The case without hiding
    // checks the empty level list and says nothing about the formula.
    if (c.hiding && c.levels == 0) {
      EXPECT_TRUE(SameSlots(start.s, f)) << "no level to optimise at";
    }
  }
}

TEST_F(CandidateOutputTest, TheVariantTurnsItsClassListsIntoSlots) {
  KnownSlots known;
  known.Add(1, 3.0, 0, kAbs).Add(0, 97.0, 0, kFlop).Add(2, 2.0, 1, kAbs).Add(0, 5.0, 1, kMet);
  MakeSlotJob(known, 109);
  FinalInput input;
  // In the class lists, absorption positions from 4 on belong to the upper layer, and so does the
  // metallic at position 0. The slots come out as base absorption, base flop control, upper
  // absorption, upper metallic, which is the order in which the known formula was built.
  ClassListFormula lists;
  lists.ids[kAbs][0] = 1, lists.amounts[kAbs][0] = 3.5;
  lists.ids[kFlop][0] = 0, lists.amounts[kFlop][0] = 96.5;
  lists.ids[kAbs][4] = 2, lists.amounts[kAbs][4] = 2.4;
  lists.ids[kMet][0] = 0, lists.amounts[kMet][0] = 4.6;
  input.class_lists.push_back(lists);
  input.base_layer_total = 100.0;
  FormulationJob job = Job(ThreadKind::Variant);
  ASSERT_TRUE(RunCandidateOutput(job, input));
  EXPECT_EQ(core::CalcProgressBlock.CalcStage.load(), 7);
  EXPECT_EQ(Done(core::FinalMatch), 1);
  const core::SlotFormula& s = core::OutputTable[0].Slots;
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(s.Ids[k], known.s.Ids[k]) << k;
    EXPECT_EQ(s.Layers[k], known.s.Layers[k]) << k;
    EXPECT_EQ(s.Classes[k], known.s.Classes[k]) << k;
    EXPECT_EQ(core::CalcProgressBlock.slotIds[k].load(), known.s.Ids[k]) << "shown after its optimisation";
  }
  // Slot 2 comes from absorption position 4, which started at 2.4. A value still equal to 2.4
  // would mean that the conversion ran but the optimiser did not; the progress block must show the
  // optimised amount, not the start.
  EXPECT_NE(s.Amounts[2], 2.4) << "optimised";
  EXPECT_EQ(core::CalcProgressBlock.slotAmounts[2].load(), s.Amounts[2]);
  EXPECT_TRUE(RowIsEmpty(1));
}

TEST_F(CandidateOutputTest, ARunWithoutAnyRowEndsNormallyWithAnEmptyTable) {
  // Both sources of rows are empty: the input has no entries, and the database check is switched
  // on but the fixture cleared the hit table. The run still has to report success and set the done
  // status. It also sets CurrentOutput to 0, which the joint thread leaves at -1.
  core::WorkTable[0].CoatType = 6;
  core::WorkTable[0].JobFlags[0] = 1;  // checked, but no hit is left
  core::CalcProgressBlock.CalcStatus = core::kCalcRunning;
  FormulationJob job = Job(ThreadKind::Candy);
  ASSERT_TRUE(RunCandidateOutput(job, FinalInput{}));
  EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);
  EXPECT_EQ(core::CalcProgressBlock.CalcStage.load(), 9);
  EXPECT_EQ(core::CalcProgressBlock.calculationsDone.load(), 0);
  EXPECT_EQ(core::CurrentOutput, 0);
  for (int r = 0; r < core::kOutputCount; ++r) ASSERT_TRUE(RowIsEmpty(r)) << "row " << r;
}

TEST_F(CandidateOutputTest, AStopEndsTheStageWithoutRankingOrStatus) {
  MakeGroupedJob(TwoCoatKnown(), 0);
  FinalInput input;
  input.counts[0][kAbs] = 1;
  input.grouped.push_back(Grouped({{kAbs, 0, 2, 3.0}}));
  std::stop_source stop;
  // The stop is requested before the run starts, so the first check of the token already ends it
  // and no calculation is counted. RunCandidateOutput reports this by returning false and leaves
  // the status at running, so the caller has to write the final status of a stopped thread.
  stop.request_stop();
  FormulationJob job = Job(ThreadKind::Joint);
  job.stop = stop.get_token();
  core::CalcProgressBlock.CalcStatus = core::kCalcRunning;
  EXPECT_FALSE(RunCandidateOutput(job, input));
  EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcRunning) << "the thread writes its own end";
  EXPECT_EQ(core::CalcProgressBlock.calculationsDone.load(), 0);
}

TEST_F(CandidateOutputTest, ThePoolWritesTheOneThreadRows) {
  MakeGroupedJob(TwoCoatKnown(), 0);
  FinalInput input;
  input.counts[0][kAbs] = 1;
  input.counts[0][kMet] = 1;
  for (int i = 0; i < 6; ++i)
    input.grouped.push_back(Grouped({{kAbs, 0, static_cast<double>(1 + i % 4), 3.0}, {kMet, 0, 1, 9.0 - i}}));
  FormulationJob job = Job(ThreadKind::Joint);
  ASSERT_TRUE(RunCandidateOutput(job, input));
  // The rows are copied before the second run overwrites the same table. With a pool, entries may
  // finish in any order, yet the rows must match byte for byte, so neither the row an entry gets
  // nor its arithmetic may depend on timing.
  const std::vector<core::OutputRecord> one(core::OutputTable, core::OutputTable + 6);
  core::ClearCalcProgress();
  FormulationPool pool(4);
  // The job keeps only a pointer. The pool is declared after the job and is destroyed first, so
  // the job must not be run once this scope starts to unwind.
  job.pool = &pool;
  ASSERT_TRUE(RunCandidateOutput(job, input));
  for (int r = 0; r < 6; ++r)
    EXPECT_EQ(std::memcmp(&one[r], &core::OutputTable[r], sizeof(core::OutputRecord)), 0) << "row " << r;
}

TEST_F(CandidateOutputTest, TheSolidThreadRunsItsOwnStepsAndMarksItsRows) {
  Known known;
  known.Add(kAbs, 2, 4.0).Add(kFlop, 0, 60.0);
  // Linked to work 1, the same colour over another substrate (and linked back).
  core::WorkTable[0].DualCondition = 1;
  core::WorkTable[1].DualCondition = 2;
  MakeGroupedJob(known, 3);
  core::WorkTable[1].CoatType = 3;
  // Work 1 gets its own substrate, and its target is simulated from the same known formula over
  // it. One formula therefore solves both targets; with an unrelated partner target the linked
  // part of the score would pull the optimum away, and the colour difference checked at the end
  // could not be expected to be small.
  for (int g = 0; g < 5; ++g) core::WorkTable[1].SubstrateSpectra[g].fill(0.3);
  // CurrentWork is a global that selects the work record. It points to work 1 only around the
  // simulation and must be back at 0 before the job for work 0 is prepared and run.
  core::CurrentWork = 1;
  SimulateFormulaReflectance(known.f.View(), core::WorkTable[1].TargetSpectra, core::WorkTable[1].SubstrateSpectra);
  core::CurrentWork = 0;
  FinalInput input;
  input.counts[0][kAbs] = 1;
  input.grouped.push_back(Grouped({{kAbs, 0, 2, 5.0}, {kMet, 0, 1, 3.0}, {kFlop, 0, 0, 50.0}}));
  input.grouped.push_back(Grouped({{kAbs, 0, 3, 5.0}, {kFlop, 0, 0, 50.0}}));
  std::vector<WorkingFormula> seen;
  // The hook stands in for the solid thread's own steps. It stores a copy of the formula as it
  // arrives, before any later change, and returns true so that the run goes on. The vector is not
  // guarded, so this hook is only fit for a run without a pool.
  input.solid_final_steps = [&](const FormulationJob& j, WorkingFormula& f) {
    EXPECT_EQ(j.kind, ThreadKind::Solid);
    seen.push_back(f);
    return true;
  };
  FormulationJob job = Job(ThreadKind::Solid);
  ASSERT_EQ(job.linked, 1);
  ASSERT_TRUE(RunCandidateOutput(job, input));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].counts[kMet], 0) << "the metallic is emptied before the optimiser";
  EXPECT_EQ(seen[0].ids[kMet][0], -1);
  for (int r = 0; r < 2; ++r) {
    const core::OutputRecord& o = core::OutputTable[r];
    EXPECT_EQ(o.OutputMark1, 3) << "row " << r;
    EXPECT_EQ(o.Formula.Ids[core::kFlopSlot0], 0);
    EXPECT_EQ(o.Formula.Ids[core::kMetallicSlot0], -1);
    // The partner tables are indexed by output row, so a linked prediction has to be present under
    // the same row number as the candidate it belongs to.
    EXPECT_NE(core::PartnerSpectraTable[r][0][10], 0.0) << "linked prediction of row " << r;
  }
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], 2);
  // The row stores its score as a float, so the best score is narrowed the same way before the
  // exact comparison.
  EXPECT_EQ(static_cast<float>(core::CalcProgressBlock.bestScore.load()), core::OutputTable[0].ImageValues[1]);
  EXPECT_LT(WorstDeltaE(0), 0.5);
}

// ---- Ranking.

TEST(CandidateRankingTest, EqualScoresAreNeverExchangedWithEachOther) {
  core::ClearOutputData(0);
  // Scores 2 (a), 1 (b), 2 (c), 1 (d): the exchange sort gives b, d, c, a; c passes a only
  // through d's exchange with a.
  std::vector<double> scores = {2.0, 1.0, 2.0, 1.0};
  for (int r = 0; r < 4; ++r) {
    core::OutputTable[r].Formula.Ids[0] = 10 + r;
    core::OutputTable[r].ImageValues[1] = static_cast<float>(scores[r]);
    // Both linked tables are tagged with the original row number, so the checks below can tell
    // whether they moved together with their output row.
    core::PartnerSpectraTable[r][0][0] = r;
    core::PartnerDeltaTable[r][0][3] = 100 + r;
  }
  RankCandidateRows(4, scores);
  // Ids are 10 plus the original row. Position 0 first takes b from a; position 1, now a, is then
  // exchanged with d, which puts a behind c. A stable sort would give 11, 13, 10, 12 instead, so
  // replacing the algorithm with one would change the order of equal candidates and fail here.
  const int expected[4] = {11, 13, 12, 10};
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(core::OutputTable[r].Formula.Ids[0], expected[r]) << "row " << r;
    EXPECT_EQ(core::PartnerSpectraTable[r][0][0], expected[r] - 10) << "row " << r;
    EXPECT_EQ(core::PartnerDeltaTable[r][0][3], 100 + expected[r] - 10) << "row " << r;
  }
  EXPECT_EQ(scores, (std::vector<double>{1.0, 1.0, 2.0, 2.0}));

  // After the first ranking the rows hold ids 11 and 13 at the top. Scores 3 and 1 exchange them,
  // so id 13 moves up. The third argument false keeps the linked tables out of the move: row 0
  // still has the tag 1 of id 11, where a move would have brought 3.
  scores = {3.0, 1.0};
  RankCandidateRows(2, scores, false);
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], 13);
  EXPECT_EQ(core::PartnerSpectraTable[0][0][0], 1.0) << "an unlinked job's linked tables stay";
  core::ClearOutputData(0);
}

TEST(CandidateRankingTest, AFullTableIsRankedWithItsLinkedRowsAndKeepsEachPositionsComplexValue) {
  core::ClearOutputData(0);
  // Distinct scores in a scrambled order: the ranking is several cycles of moves at once.
  const int n = core::kOutputCount;
  std::vector<double> scores(n);
  for (int r = 0; r < n; ++r) {
    // 37 is prime, so these scores are a permutation of 0 to n - 1 as long as n is not a multiple
    // of 37. Original row r must then end at position (r * 37) % n, which the checks recompute
    // from the id. Changing kOutputCount to a multiple of 37 would break this premise.
    scores[r] = (r * 37) % n;
    core::OutputTable[r].Formula.Ids[0] = r;
    core::OutputTable[r].ComplexValue440 = 1000.0 + r;
    core::PartnerSpectraTable[r][9][0] = r;
    core::PartnerDeltaTable[r][9][3] = r;
  }
  RankCandidateRows(n, scores);
  for (int r = 0; r < n; ++r) {
    const int from = core::OutputTable[r].Formula.Ids[0];
    EXPECT_EQ((from * 37) % n, r) << "row " << r;
    EXPECT_EQ(scores[r], r);
    // This value belongs to the position, not to the candidate. Moving whole records carries it
    // along, so the ranking has to put it back: position r still shows 1000 + r whatever formula
    // has arrived there.
    EXPECT_EQ(core::OutputTable[r].ComplexValue440, 1000.0 + r) << "row " << r;
    EXPECT_EQ(core::PartnerSpectraTable[r][9][0], from) << "row " << r;
    EXPECT_EQ(core::PartnerDeltaTable[r][9][3], from) << "row " << r;
  }
  // The linked tables are global as well, so the tags are reset by hand before the output rows are
  // cleared.
  for (int r = 0; r < n; ++r) core::PartnerSpectraTable[r][9][0] = core::PartnerDeltaTable[r][9][3] = 0.0;
  core::ClearOutputData(0);
}

TEST(CandidateRankingTest, MoreThanTenHitsAreSortedByScoreWithEveryColumn) {
  database::ClearHitTable();
  database::DBHitTable.count = 25;
  for (int i = 0; i < 25; ++i) {
    database::DBHitTable.entry[i] = i;
    database::DBHitTable.step[i] = static_cast<std::int16_t>(i % 3);
    database::DBHitTable.set_code[i] = static_cast<std::int16_t>(i % 2);
    // 7 and 25 share no factor, so each score from 0 to 24 occurs once. Step and set code can be
    // derived from the entry number, which exposes a column left behind: entry 11 has score 77 %
    // 25 = 2 and must arrive at index 2 with step 2 and set code 1.
    database::DBHitTable.score[i] = (i * 7) % 25;
  }
  OrderSolidHits();
  for (int i = 0; i < 25; ++i) {
    EXPECT_EQ(database::DBHitTable.score[i], i);
    const int e = database::DBHitTable.entry[i];
    EXPECT_EQ((e * 7) % 25, i);
    EXPECT_EQ(database::DBHitTable.step[i], e % 3);
    EXPECT_EQ(database::DBHitTable.set_code[i], e % 2);
  }
  // Ten is the largest count that is not sorted. If it were, the 99 would move from index 0 to
  // index 9.
  database::DBHitTable.count = 10;
  database::DBHitTable.score[0] = 99.0;
  OrderSolidHits();
  EXPECT_EQ(database::DBHitTable.score[0], 99.0) << "ten hits are used in table order";
  database::ClearHitTable();
}

// ---- Preparation of the final and database formulas.

TEST_F(CandidateOutputTest, FinalFormulasArePreparedByTheThreadsRule) {
  core::FormulaTotal(core::WorkTable[0]) = 50.0;
  core::ContentsRatioTable[kAbs][2] = 80.0;
  FinalInput input;
  input.counts[0][kAbs] = 2;
  input.counts[0][kMet] = 1;

  // Joint: to the total, then the start-amount factor; a zero sum is left unscaled.
  WorkingFormula f = Grouped({{kAbs, 0, 2, 30.0}, {kAbs, 1, 5, 10.0}, {kMet, 0, 1, 60.0}});
  PrepareFinalFormula(Job(ThreadKind::Joint), input, f);
  EXPECT_DOUBLE_EQ(f.amounts[kAbs][0], 15.0 * 0.8);
  EXPECT_DOUBLE_EQ(f.amounts[kAbs][1], 5.0);
  EXPECT_DOUBLE_EQ(f.amounts[kMet][0], 30.0);
  // Dividing the total by a zero sum and multiplying by a zero amount would give NaN, which would
  // then spread through the optimiser and the score.
  f = Grouped({{kAbs, 0, 5, 0.0}, {kMet, 0, 1, 0.0}});
  PrepareFinalFormula(Job(ThreadKind::Joint), input, f);
  EXPECT_EQ(f.amounts[kAbs][0], 0.0);
  EXPECT_FALSE(std::isnan(f.amounts[kMet][0]));

  // Solid: absorption and the white only, scaled only above the white's limit.
  core::ContentsRatioTable[kFlop][0] = 50.0;
  const std::int32_t standard_white = core::StdTiO2Index;
  // The solid rule looks up the white by this global index, so flop control 0 is made the white
  // for these cases. The old value is put back after them because other code shares it.
  core::StdTiO2Index = 0;
  f = Grouped({{kAbs, 0, 2, 20.0},
               {kAbs, 1, 5, 20.0},
               {kAbs, 2, 6, 9.0},
               {kMet, 0, 1, 5.0},
               {kFlop, 0, 0, 10.0},
               {kFlop, 1, 3, 4.0}});
  PrepareFinalFormula(Job(ThreadKind::Solid), input, f);
  EXPECT_EQ(f.ids[kAbs][2], -1) << "beyond the absorption count";
  EXPECT_EQ(f.ids[kMet][0], -1);
  EXPECT_EQ(f.ids[kFlop][1], -1);
  // Only what is kept enters the sum: 20 + 20 + 10 = 50, without the 9, 5 and 4 that are dropped.
  // The limit is 50 % of the total 50, so 25, and the factor is 0.5. Tint 2 ends at 10, not 8, so
  // the start-amount factor is not applied here.
  const double k = 25.0 / 50.0;  // total x 50 % over the sum 50
  EXPECT_DOUBLE_EQ(f.amounts[kAbs][0], 20.0 * k);
  EXPECT_DOUBLE_EQ(f.amounts[kFlop][0], 10.0 * k);
  // The white is 10 in both cases; it is the sum that decides. Here it is 20, below the limit of
  // 25, so nothing is scaled.
  f = Grouped({{kAbs, 0, 2, 10.0}, {kFlop, 0, 0, 10.0}});
  PrepareFinalFormula(Job(ThreadKind::Solid), input, f);
  EXPECT_DOUBLE_EQ(f.amounts[kAbs][0], 10.0) << "within the limit";
  core::StdTiO2Index = standard_white;

  // Candy: the base to the total; top absorption summing to 150 scaled by 100/150 with
  // the top flop control.
  FinalInput candy;
  // Index 0 of the counts is the base layer and index 1 the upper one, whose absorption starts at
  // position 4 and whose flop control sits at position 2. The base sum 25 is doubled to reach 50.
  // In the upper layer 100 and 50 become 66.67 and 33.33, and the flop control follows from 6 to
  // 4.
  candy.counts[0][kAbs] = 1;
  candy.counts[0][kFlop] = 1;
  candy.counts[1][kAbs] = 2;
  candy.counts[1][kFlop] = 1;
  f = Grouped({{kAbs, 0, 1, 10.0},
               {kFlop, 0, 0, 15.0},
               {kAbs, 4, 3, 100.0},
               {kAbs, 5, 4, 50.0},
               {kFlop, 2, 2, 6.0},
               {kMet, 0, 1, 7.0}});
  PrepareFinalFormula(Job(ThreadKind::Candy), candy, f);
  EXPECT_DOUBLE_EQ(f.amounts[kAbs][0], 20.0);
  EXPECT_DOUBLE_EQ(f.amounts[kFlop][0], 30.0);
  EXPECT_DOUBLE_EQ(f.amounts[kAbs][4], 100.0 * 100.0 / 150.0);
  EXPECT_DOUBLE_EQ(f.amounts[kAbs][5], 50.0 * 100.0 / 150.0);
  EXPECT_DOUBLE_EQ(f.amounts[kFlop][2], 6.0 * 100.0 / 150.0);
  EXPECT_EQ(f.ids[kMet][0], -1) << "the base holds no metallic";
}

// Materials of a class fill its positions in the order given, and an id of -1 still uses up a
// position, which is how a test leaves a hole. The ids must be set to -1 first, because the zeroed
// record would otherwise list colorant 0 everywhere. Amounts are narrowed to float, as the record
// stores them.
database::DBStepRecord Step(std::int16_t coat, std::initializer_list<std::array<double, 3>> materials) {
  // Each material: class, id, amount, in step order.
  database::DBStepRecord s{};
  std::int32_t* ids[4] = {s.absorptionIds, s.metallicIds, s.pearlIds, s.flopIds};
  float* amounts[4] = {s.absorptionAmounts, s.metallicAmounts, s.pearlAmounts, s.flopAmounts};
  const int sizes[4] = {12, 6, 6, 6};
  for (int g = 0; g < 4; ++g)
    for (int k = 0; k < sizes[g]; ++k) ids[g][k] = -1;
  int used[4] = {};
  for (const auto& m : materials) {
    const int g = static_cast<int>(m[0]);
    ids[g][used[g]] = static_cast<int>(m[1]);
    amounts[g][used[g]++] = static_cast<float>(m[2]);
  }
  s.coatCode = coat;
  return s;
}

TEST_F(CandidateOutputTest, DatabaseFormulasAreTakenByTheThreadsRule) {
  core::WorkRecord& w = core::WorkTable[0];
  w.JobFlags[1] = 1;  // the hit filter: colorant 4 and flop control 1 are not selected
  for (int id : {1, 2, 5}) w.SelectionStates[kAbs][id] = 1;
  w.SelectionStates[kMet][0] = 1;
  for (int id : {0, 3}) w.SelectionStates[kFlop][id] = 1;
  const database::DBStepRecord step =
      Step(0, {{kAbs, 4, 1.0}, {kAbs, 1, 2.0}, {kAbs, 5, 3.0}, {kMet, 0, 4.0}, {kFlop, 1, 5.0}, {kFlop, 3, 6.0}});

  // The same formula is passed to one fill after another on purpose: the joint, candy and solid
  // rules must not let earlier contents show through, while the three-coat rule builds on them.
  WorkingFormula f;
  FillDatabaseFormula(Job(ThreadKind::Joint), step, f);
  EXPECT_EQ(f.counts[kAbs], 2);
  EXPECT_EQ(f.ids[kAbs][0], 1) << "the group closes up";
  EXPECT_EQ(f.ids[kAbs][1], 5);
  EXPECT_EQ(f.amounts[kAbs][1], 3.0);
  EXPECT_EQ(f.counts[kFlop], 0) << "flop control 1 unselected, flop control 3 never taken";

  // Colorant 4 is filtered out at position 0, and its place stays empty instead of closing up. The
  // count is therefore the number of colorants taken, 2, although the last one sits at position 2;
  // code that walks positions up to the count would miss it.
  FillDatabaseFormula(Job(ThreadKind::Candy), step, f);
  EXPECT_EQ(f.ids[kAbs][0], -1) << "positions are kept";
  EXPECT_EQ(f.ids[kAbs][1], 1);
  EXPECT_EQ(f.ids[kAbs][2], 5);
  EXPECT_EQ(f.ids[kFlop][1], 3);
  EXPECT_EQ(f.counts[kAbs], 2);

  // The solid rule takes flop control 1 although the filter does not have it selected, and drops
  // the metallic altogether.
  FillDatabaseFormula(Job(ThreadKind::Solid), step, f);
  EXPECT_EQ(f.counts[kAbs], 2);
  EXPECT_EQ(f.counts[kMet], 0);
  EXPECT_EQ(f.ids[kFlop][0], 1) << "the white is taken as the step holds it";
  EXPECT_EQ(f.counts[kFlop], 1);

  // Three-coat: the top layer in place over the base of the formula worked on last; the
  // whole formula follows the copied amounts' sum to the total.
  core::FormulaTotal(w) = 40.0;
  core::ContentsRatioTable[kAbs][6] = 50.0;
  // Position 0 is the base to be kept, and position 4 is an old upper-layer colorant that must
  // disappear because the step has a hole there. The step's own positions 0 to 3 are ignored. The
  // counts afterwards cover only the copied upper layer: one absorption, one metallic.
  f = Grouped({{kAbs, 0, 6, 30.0}, {kAbs, 4, 7, 99.0}});
  const database::DBStepRecord three = Step(2, {{kAbs, 1, 1.0},
                                                {kAbs, 2, 1.0},
                                                {kAbs, 3, 1.0},
                                                {kAbs, 4, 1.0},
                                                {kAbs, -1, 0.0},
                                                {kAbs, 5, 8.0},
                                                {kMet, 0, 12.0}});
  FillDatabaseFormula(Job(ThreadKind::ThreeCoat), three, f);
  EXPECT_EQ(f.ids[kAbs][0], 6);
  EXPECT_EQ(f.ids[kAbs][4], -1);
  EXPECT_EQ(f.ids[kAbs][5], 5);
  EXPECT_EQ(f.counts[kAbs], 1);
  EXPECT_EQ(f.counts[kMet], 1);
  // The copied amounts are 8 + 12 = 20 and the total is 40, so the factor is 2 for the whole
  // formula. The kept base is scaled with it but does not enter the sum: 30 becomes 60, and its 50
  // % start-amount factor brings it back to 30.
  PrepareDatabaseFormula(Job(ThreadKind::ThreeCoat), f);
  EXPECT_DOUBLE_EQ(f.amounts[kAbs][5], 8.0 * 2.0);
  EXPECT_DOUBLE_EQ(f.amounts[kMet][0], 12.0 * 2.0);
  EXPECT_DOUBLE_EQ(f.amounts[kAbs][0], 30.0 * 2.0 * 0.5);

  // A zero sum goes to the optimiser unscaled.
  f = Grouped({{kAbs, 0, 1, 0.0}});
  PrepareDatabaseFormula(Job(ThreadKind::Joint), f);
  EXPECT_EQ(f.amounts[kAbs][0], 0.0);
}

TEST_F(CandidateOutputTest, SlotThreadsConvertTheStepByItsCoatCode) {
  core::ContentsRatioTable[kMet][2] = 50.0;
  database::DBSlotView view{};
  // The zeroed view would otherwise list colorant 0 in its slots, since -1 and not 0 marks an
  // empty one.
  for (int k = 0; k < 30; ++k) view.slotIds[k] = -1;
  view.slotIds[0] = 4, view.slotLayer[0] = 1, view.slotClass[0] = kAbs, view.slotAmounts[0] = 3.0f;
  view.slotIds[1] = 2, view.slotLayer[1] = 1, view.slotClass[1] = kMet, view.slotAmounts[1] = 6.0f;
  const database::DBStepRecord two = Step(0, {{kAbs, 1, 2.0}, {kAbs, 4, 4.0}, {kPearl, 2, 5.0}, {kFlop, 0, 9.0}});
  core::SlotFormula s;

  // The step's coat code picks the source. With code 0 the class lists of the step become slots of
  // layer 0, in class order and without gaps, and the slot view is not used.
  FillDatabaseSlots(Job(ThreadKind::MultiLayer), two, view, s);
  const int ids[4] = {1, 4, 2, 0}, classes[4] = {kAbs, kAbs, kPearl, kFlop};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(s.Ids[k], ids[k]) << k;
    EXPECT_EQ(s.Classes[k], classes[k]) << k;
    EXPECT_EQ(s.Layers[k], 0) << k;
  }
  EXPECT_EQ(s.Ids[4], -1);

  database::DBStepRecord slots = two;
  // With code 104 the slots come from the view, layers included. Metallic 2 has a 50 % factor, so
  // 6 becomes 3; absorption 4 has none and stays at 3.
  slots.coatCode = 104;
  FillDatabaseSlots(Job(ThreadKind::MultiLayer), slots, view, s);
  EXPECT_EQ(s.Ids[1], 2);
  EXPECT_EQ(s.Layers[1], 1);
  EXPECT_DOUBLE_EQ(s.Amounts[1], 3.0) << "the start-amount factor of the slot's class";
  EXPECT_DOUBLE_EQ(s.Amounts[0], 3.0);

  // The formula still holds the slots of the call before, so a code without a conversion has to
  // clear it actively instead of just returning.
  slots.coatCode = 200;
  FillDatabaseSlots(Job(ThreadKind::MultiLayer), slots, view, s);
  for (int k = 0; k < core::kSlotCount; ++k) EXPECT_EQ(s.Ids[k], -1) << "no conversion: an empty formula";

  const database::DBStepRecord three =
      Step(2, {{kAbs, 1, 1.0}, {kAbs, 2, 1.0}, {kAbs, 5, 2.0}, {kMet, 1, 4.0}, {kFlop, 0, 80.0}, {kFlop, 2, 1.5}});
  // For the variant, the step's leading absorptions and its first flop control form layer 0, while
  // the metallic and the second flop control go to layer 1. The base flop control therefore comes
  // before the upper colorants in slot order.
  FillDatabaseSlots(Job(ThreadKind::Variant), three, view, s);
  const int vids[6] = {1, 2, 5, 0, 1, 2}, vlayers[6] = {0, 0, 0, 0, 1, 1},
            vclasses[6] = {kAbs, kAbs, kAbs, kFlop, kMet, kFlop};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(s.Ids[k], vids[k]) << k;
    EXPECT_EQ(s.Layers[k], vlayers[k]) << k;
    EXPECT_EQ(s.Classes[k], vclasses[k]) << k;
  }

  ClassListFormula lists;
  lists.ids[kAbs][0] = 1, lists.ids[kAbs][1] = 2, lists.ids[kAbs][4] = 6, lists.ids[kAbs][5] = 7;
  lists.ids[kFlop][0] = 0, lists.ids[kFlop][2] = 3;  // flop control 1 empty: 2 is not read
  lists.ids[kPearl][0] = 1;
  lists.amounts[kAbs][4] = 2.5;
  s = VariantSlotsOf(lists);
  const int lids[6] = {1, 2, 0, 6, 7, 1}, llayers[6] = {0, 0, 0, 1, 1, 1};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(s.Ids[k], lids[k]) << k;
    EXPECT_EQ(s.Layers[k], llayers[k]) << k;
  }
  EXPECT_EQ(s.Amounts[3], 2.5);
  EXPECT_EQ(s.Ids[6], -1);
}

// The accepted codes depend on the thread: 105 is kept by the joint thread but skipped by the
// solid and three-coat ones, and 2 is skipped by the multi-layer thread but kept by the variant.
// Passing this check does not promise a usable formula: the multi-layer thread keeps code 200,
// which FillDatabaseSlots turns into an empty one.
TEST(ExcludedCoatCodeTest, EachThreadSkipsItsCodes) {
  struct Case {
    ThreadKind kind;
    int coat_type, code;
    bool skipped;
  };
  const Case cases[] = {
      {ThreadKind::Joint, 0, 105, false},     {ThreadKind::Solid, 3, 105, true},
      {ThreadKind::Solid, 3, 201, true},      {ThreadKind::Solid, 3, 1, false},
      {ThreadKind::ThreeCoat, 4, 202, true},  {ThreadKind::ThreeCoat, 5, 105, true},
      {ThreadKind::ThreeCoat, 4, 2, false},   {ThreadKind::Candy, 7, 104, true},
      {ThreadKind::Candy, 6, 203, true},      {ThreadKind::Candy, 6, 3, false},
      {ThreadKind::MultiLayer, 108, 2, true}, {ThreadKind::MultiLayer, 108, 200, false},
      {ThreadKind::Variant, 109, 104, true},  {ThreadKind::Variant, 109, 2, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExcludedCoatCode(c.kind, c.coat_type, c.code), c.skipped)
        << static_cast<int>(c.kind) << " " << c.coat_type << " " << c.code;
}

// ---- Evaluation.

TEST_F(CandidateOutputTest, AppearanceAndFlopTermsEnterOnlyWithTheirTargetValues) {
  Known known;
  known.Add(kAbs, 1, 2.0).Add(kAbs, 4, 1.0).Add(kMet, 0, 6.0).Add(kFlop, 0, 91.0);
  MakeGroupedJob(known, 6);
  core::WorkRecord& w = core::WorkTable[0];
  for (int i = 0; i < 10; ++i) w.TextureValues[i] = 2.0f + i;  // texture, but no image bands
  CandidateRow row;
  row.f = known.f;
  const FormulationJob job = Job(ThreadKind::Candy);

  // TextureKind is a global switch for the appearance terms. With 0 and no flop target the score
  // is the plain one, and the later cases measure each extra term as the difference from it.
  core::TextureKind = 0;
  EvaluateCandidate(job, false, row);
  const double plain = row.score;
  EXPECT_FALSE(row.has_bands || row.has_texture || row.has_flop);

  core::TextureKind = 2;
  EvaluateCandidate(job, false, row);
  ASSERT_TRUE(row.has_bands && row.has_texture);
  for (const auto& angle : row.bands)
    for (float v : angle) EXPECT_EQ(v, 0.0f) << "no image bands to compare with";
  core::TextureValues measured{};
  std::copy(std::begin(w.TextureValues), std::end(w.TextureValues), measured.begin());
  EXPECT_NE(row.texture[0], 0.0f);
  EXPECT_DOUBLE_EQ(row.score, plain + engine::TextureValuesDistance(measured, row.texture));
  // Switched off again so that the flop cases below are compared with the same plain score. The
  // row is reused, so its flags must be renewed by each evaluation.
  core::TextureKind = 0;

  // A flop target of 0 means that the job has none, so it adds no term. With 0.5 the distance
  // between the factor and the target is added to the score unweighted.
  core::FlopTarget(w) = 0.0f;
  EvaluateCandidate(job, false, row);
  EXPECT_FALSE(row.has_flop);
  core::FlopTarget(w) = 0.5f;
  EvaluateCandidate(job, false, row);
  ASSERT_TRUE(row.has_flop);
  EXPECT_DOUBLE_EQ(row.score, plain + std::abs(row.flop_factor - 0.5));

  WriteCandidateRow(row, 0, job.geometries, job.bands, false, RowFormula::All);
  EXPECT_EQ(core::OutputTable[0].ImageValues[0], static_cast<float>(row.flop_factor));
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[core::kFlopSlot0], 0);
  // The factor itself stays in the row and only its flag is dropped, so the writer has to go by
  // the flag. The table is cleared first because the value of the earlier write would otherwise
  // still be there.
  row.has_flop = false;
  core::ClearOutputData(0);
  WriteCandidateRow(row, 0, job.geometries, job.bands, false, RowFormula::All);
  EXPECT_EQ(core::OutputTable[0].ImageValues[0], 0.0f) << "no flop value without a target";
}

TEST_F(CandidateOutputTest, TheVariantPredictsItsAppearanceFromItsSlots) {
  KnownSlots known;
  known.Add(1, 3.0, 0, kAbs).Add(0, 97.0, 0, kFlop).Add(2, 2.0, 1, kAbs).Add(0, 5.0, 1, kMet);
  MakeSlotJob(known, 109);
  core::WorkRecord& w = core::WorkTable[0];
  for (int i = 0; i < 10; ++i) w.TextureValues[i] = 2.0f + i;
  CandidateRow row;
  row.slot_form = true;
  row.slots = known.s;
  core::TextureKind = 3;
  EvaluateCandidate(Job(ThreadKind::Variant), false, row);
  // Reset before the next assertion, which may leave the test early and would otherwise pass the
  // changed switch on to later tests.
  core::TextureKind = 0;
  ASSERT_TRUE(row.has_texture);
  core::TextureValues expected{};
  const core::SlotFormula& s = known.s;
  engine::PredictTextureSlots(s.Ids, s.Amounts, s.Layers, s.Classes, expected, w.SubstrateSpectra[2].data());
  EXPECT_NE(expected[0], 0.0f);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(row.texture[i], expected[i]) << i;
}

TEST_F(CandidateOutputTest, ALinkAddsTheLinkedObjectiveOnlyInTheSolidThread) {
  Known known;
  known.Add(kAbs, 2, 4.0).Add(kFlop, 0, 60.0);
  core::WorkTable[0].DualCondition = 1;
  MakeGroupedJob(known, 3);
  for (int g = 0; g < 5; ++g) core::WorkTable[1].SubstrateSpectra[g].fill(0.2);
  // Both works share one target but have different substrates. The second evaluation, with the
  // link taken off the job, gives the score without the partner, so the difference is exactly the
  // linked objective. The joint thread predicts the linked spectra as well but leaves them out of
  // its score.
  core::WorkTable[1].TargetSpectra = core::WorkTable[0].TargetSpectra;
  CandidateRow row;
  row.f = known.f;
  for (ThreadKind kind : {ThreadKind::Joint, ThreadKind::Solid}) {
    FormulationJob job = Job(kind);
    ASSERT_EQ(job.linked, 1);
    EvaluateCandidate(job, false, row);
    const double linked_score = row.score;
    double de[10] = {};
    for (int g = 0; g < job.geometries; ++g) de[g] = row.linked_delta[g][3];
    EXPECT_NE(row.linked_spectra[1][10], 0.0);
    const double linked = engine::FormulaObjective(de, job.linked_target, row.linked_spectra);
    job.linked = -1;
    EvaluateCandidate(job, false, row);
    EXPECT_DOUBLE_EQ(linked_score, kind == ThreadKind::Solid ? row.score + linked : row.score);
  }
}

TEST(SpectralShapeTermTest, GeometriesTheJobDoesNotHaveAddNothing) {
  core::AngleSpectra t{}, p{};
  // Predictions of 9.0 from geometry 3 on are far from the target, so reading even one geometry
  // too many would change the result plainly.
  for (int g = 0; g < 10; ++g)
    for (int b = 0; b < 31; ++b) t[g][b] = 0.3 + 0.01 * g, p[g][b] = g < 3 ? 0.25 : 9.0;
  const double w[5] = {1.2, 1.1, 1.0, 0.9, 0.8};
  double expected = 0.0;
  for (int g = 0; g < 3; ++g) {
    // The spectra are flat, so the root of the summed squares over 31 bands is sqrt(31) times one
    // difference. For geometry 0 that is sqrt(0.3) - 0.5 = 0.0477, then 0.2657 over the bands and
    // 0.3189 with its weight 1.2, before the common factor 8.
    const double d = std::pow(t[g][0], 0.5) - std::pow(0.25, 0.5);
    expected += w[g] * std::sqrt(31 * d * d);
  }
  EXPECT_NEAR(SpectralShapeTerm(t, p, 3, 31, 0.5, w, 8.0), 8.0 * expected, 1e-12);
  EXPECT_GT(SpectralShapeTerm(t, p, 7, 31, 0.5, w, 8.0), SpectralShapeTerm(t, p, 5, 31, 0.5, w, 8.0) - 1e-12);
  // The weights have five entries, so a count of 7 must be cut to 5 before they are indexed.
  EXPECT_EQ(SpectralShapeTerm(t, p, 7, 31, 0.5, w, 8.0), SpectralShapeTerm(t, p, 5, 31, 0.5, w, 8.0))
      << "at most five geometries";
  double joint = 0.0;
  for (int g = 0; g < 3; ++g) {
    const double d = std::pow(t[g][0], 0.4) - std::pow(0.25, 0.4);
    // The joint form uses the power 0.4, takes the mean of the squared differences over the bands
    // without a root, weights the geometries equally and doubles the sum.
    joint += 20 * d * d / 20;
  }
  EXPECT_NEAR(JointSpectralShapeTerm(t, p, 3, 20), 2.0 * joint, 1e-12);
}

// A model may overshoot a band below 0; the power of a negative reflectance would make the
// score NaN, which no ranking can place, so such a band counts as black.
TEST(SpectralShapeTermTest, ANegativePredictedBandCountsAsZero) {
  core::AngleSpectra t{}, p{};
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b) t[g][b] = 0.3, p[g][b] = 0.25;
  // The copy is taken before the negative band is set and has exactly 0 in that place. Exact
  // equality with it shows that the band is raised to 0 and still counted, not left out of the
  // sum.
  core::AngleSpectra floored = p;
  p[1][7] = -0.01;
  floored[1][7] = 0.0;
  const double w[5] = {1.2, 1.1, 1.0, 0.9, 0.8};
  const double term = SpectralShapeTerm(t, p, 5, 31, 0.5, w, 8.0);
  EXPECT_TRUE(std::isfinite(term));
  EXPECT_EQ(term, SpectralShapeTerm(t, floored, 5, 31, 0.5, w, 8.0));
  const double joint = JointSpectralShapeTerm(t, p, 5, 31);
  EXPECT_TRUE(std::isfinite(joint));
  EXPECT_EQ(joint, JointSpectralShapeTerm(t, floored, 5, 31));
}

// ---- The database stage with the hits the set-up left.

using CandidateDatabaseTest = FormulationDatabaseTest;

TEST_F(CandidateDatabaseTest, ExcludedCoatCodesWriteNoRowAndAreNotCounted) {
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 6;
  w.JobFlags[0] = 1;
  Known known;
  known.Add(kAbs, 1, 2.0).Add(kMet, 0, 6.0).Add(kFlop, 0, 80.0);
  core::FormulaTotal(w) = known.Total();
  // The target is simulated from the known formula, which is also what database entry 0 contains,
  // so that entry fits almost exactly. Entry 2 and the final entry use other tints and have to
  // rank behind it.
  SimulateFormulaReflectance(known.f.View(), w.TargetSpectra, w.SubstrateSpectra);
  database::testing::PutEntry(0, {"C"}, {Step(3, {{0, 1, 2.0f}, {1, 0, 6.0f}, {3, 0, 80.0f}})});
  database::testing::PutEntry(1, {"C"}, {Step(104, {{0, 1, 2.0f}, {3, 0, 80.0f}})});
  database::testing::PutEntry(2, {"C"}, {Step(3, {{0, 2, 2.0f}, {3, 0, 80.0f}})});
  Hit(0, 0);
  Hit(1, 1);
  Hit(2, 2);
  core::DBSetSelector = 0;

  FinalInput input;
  input.counts[0][kAbs] = 1;
  input.counts[0][kMet] = 1;
  input.counts[0][kFlop] = 1;
  input.grouped.push_back(Grouped({{kAbs, 0, 3, 2.0}, {kMet, 0, 0, 6.0}, {kFlop, 0, 0, 80.0}}));
  FormulationJob job = PrepareFormulationJob(ThreadKind::Candy, 0);
  ASSERT_TRUE(RunCandidateOutput(job, input));
  // One final entry and two of the three hits give three calculations. The hit with code 104 is
  // skipped by the candy thread before it takes a row, so rows 0 to 2 are filled without a gap and
  // row 3 keeps a zero score.
  EXPECT_EQ(core::CalcProgressBlock.stageCount[core::FinalMatch].done.load(), 1);
  EXPECT_EQ(core::CalcProgressBlock.stageCount[core::DatabaseCheck].done.load(), 2);
  EXPECT_EQ(core::CalcProgressBlock.calculationsDone.load(), 3);
  EXPECT_EQ(core::CalcProgressBlock.CalcStage.load(), 9);
  EXPECT_EQ(core::DBSetSelector, 0);
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], 1) << "the database's own formula ranks first";
  EXPECT_LT(core::OutputTable[0].ColourValues[1][3], 0.5);
  EXPECT_NE(core::OutputTable[2].ImageValues[1], 0.0f);
  EXPECT_EQ(core::OutputTable[3].ImageValues[1], 0.0f);
}

}  // namespace
}  // namespace calc::testing
