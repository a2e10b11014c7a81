// The touch edition's series filter of database hits and the formula keys of a whole set.

#include <cstring>
#include <filesystem>

#include "core/data/edition.h"
#include "database/formula_key_collection.h"
#include "database/series_filter.h"
#include "database/series_kinds.h"
#include "database/store/search_index.h"
#include "database/store/tests/db_entries.h"
#include "database/store/trial_fields.h"

namespace database::testing {
namespace {

using Hits = std::vector<std::pair<int, int>>;

// Gives the rows below count as (entry, step) pairs in table order, so a comparison checks which
// hits stayed and in what order.
Hits Current() {
  Hits hits;
  for (int i = 0; i < DBHitTable.count; ++i) hits.emplace_back(DBHitTable.entry[i], DBHitTable.step[i]);
  return hits;
}

// Derives the columns from the row number, so that a moved row can be recognised: hit 3 carries
// score 3.5, texture distance 6.0 and metamerism 9.0.
void SetHits(const Hits& hits, std::int16_t set = 0) {
  ClearHitTable();
  for (std::size_t i = 0; i < hits.size(); ++i) {
    DBHitTable.entry[i] = hits[i].first;
    DBHitTable.step[i] = static_cast<std::int16_t>(hits[i].second);
    DBHitTable.set_code[i] = set;
    DBHitTable.score[i] = static_cast<double>(i) + 0.5;
    DBHitTable.texture_distance[i] = 2.0 * static_cast<double>(i);
    DBHitTable.metamerism[i] = 3.0 * static_cast<double>(i);
    DBHitTable.selected[i] = static_cast<std::int16_t>(i % 2);
  }
  DBHitTable.count = static_cast<std::int32_t>(hits.size());
}

class SeriesFilterTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    // The filter acts under this edition code; under the default one it leaves the table as it is.
    core::EditionCode = 3;
    core::CurrentPaintSystem = 0;
    Name(core::kAbsorption, 5, "4RED");
    Name(core::kFlopControl, 6, "4CLEAR");
    StepSpec plain, series_absorption, missing, slot_flop_series, slot_absorption_class2;
    plain.coat_code = 1, plain.formula = {{0, 1, 100.0f}};
    series_absorption.coat_code = 1, series_absorption.formula = {{0, 5, 100.0f}};
    missing.coat_code = 1, missing.formula = {{0, 40, 100.0f}};  // colorant 40 has no name
    slot_flop_series.coat_code = 104, slot_flop_series.formula = {{0, 1, 50.0f}, {3, 6, 50.0f, 1}};
    // A series name in a slot of another class does not count.
    slot_absorption_class2.coat_code = 104, slot_absorption_class2.formula = {{2, 5, 100.0f}};
    // Hits name these steps as {entry, step}: {0,1} and {1,0} hold a series colorant, {0,0} and
    // {1,1} do not. The expected lists below depend on this order.
    PutEntry(0, {"1CS", "A"}, {plain, series_absorption, missing});
    PutEntry(1, {"HC", "B"}, {slot_flop_series, slot_absorption_class2});
    StepSpec with7, with6, without;
    // The three steps share one formula and differ in their additives: 6 and 7, 6 alone, none. A
    // test by colorants could not tell them apart.
    with7.coat_code = with6.coat_code = without.coat_code = 1;
    with7.formula = with6.formula = without.formula = {{0, 1, 90.0f}};
    with7.aux = {{3, 6, 5.0f}, {3, 7, 5.0f}};
    with6.aux = {{3, 6, 10.0f}};
    PutEntry(2, {"1CS", "C"}, {with7, with6, without});
    // The tests pass row 4 to the filter; coat type 3 makes it solid, which the kind test needs.
    core::CurrentWork = 4;
    core::WorkTable[4].CoatType = 3;
  }
  void TearDown() override {
    core::CurrentPaintSystem = 0;
    DatabaseTest::TearDown();
  }
};

TEST_F(SeriesFilterTest, OtherEditionsLeaveTheTable) {
  core::EditionCode = core::kDefaultEditionCode;
  // Entry 9 does not exist and 250 rows exceed the 200 the filter examines, so an active filter
  // would change this table.
  SetHits(Hits(250, {9, 9}));
  FilterDbHitsBySeries(4);
  EXPECT_EQ(DBHitTable.count, 250);
  EXPECT_EQ(DBHitTable.entry[249], 9);
}

TEST_F(SeriesFilterTest, FirstTwoHundredHitsCloseUpFromRowZero) {
  core::WorkTable[4].CoatType = 0;  // not solid: no kind test
  Hits hits(250, {0, 0});
  hits[1] = {7, 0};    // no such entry
  hits[2] = {0, 2};    // a missing colorant
  hits[3] = {1, 0};    // kept
  hits[210] = {1, 1};  // past the first 200: dropped unexamined
  SetHits(hits);
  FilterDbHitsBySeries(4);
  // Of the 200 rows examined, rows 1 and 2 drop out, which leaves 198; the 50 rows behind them are
  // cut.
  ASSERT_EQ(DBHitTable.count, 198);
  EXPECT_EQ(DBHitTable.entry[0], 0);
  EXPECT_EQ(DBHitTable.score[0], 0.5);
  EXPECT_EQ(DBHitTable.entry[1], 1);  // hit 3 moved up to row 1 with its scores
  EXPECT_EQ(DBHitTable.score[1], 3.5);
  EXPECT_EQ(DBHitTable.texture_distance[1], 6.0);
  EXPECT_EQ(DBHitTable.metamerism[1], 9.0);
  EXPECT_EQ(DBHitTable.selected[1], 1);  // the selection flags stay where they were
  EXPECT_EQ(DBHitTable.selected[2], 0);
  EXPECT_EQ(DBHitTable.entry[197], 0);
  // Rows behind the new count are reset, both those vacated by the move (198, 199) and those cut
  // unexamined (210, 249), so that no old hit lingers there.
  for (int row : {198, 199, 210, 249, kHitCapacity - 1}) {
    EXPECT_EQ(DBHitTable.entry[row], -1) << row;
    EXPECT_EQ(DBHitTable.step[row], -1) << row;
    EXPECT_EQ(DBHitTable.set_code[row], -1) << row;
    EXPECT_EQ(DBHitTable.score[row], 0.0) << row;
  }
}

TEST_F(SeriesFilterTest, SolidKindsBySeriesColorants) {
  const Hits all = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  const struct {
    int paint_line, kind;
    Hits kept;
  } cases[] = {
      {0, 0, {{0, 1}, {1, 0}}},  // one-coat: only hits with the series
      {0, 1, {{0, 0}, {1, 1}}},  // two-coat: only hits without it
      {0, 2, all},               // no kind
      {3, 0, all},               // lines without solid kinds
      {6, 1, all},
      {8, 0, all},
  };
  for (const auto& c : cases) {
    core::CurrentPaintSystem = static_cast<std::int16_t>(c.paint_line);
    core::WorkTable[4].SolidCoatKind = static_cast<std::int16_t>(c.kind);
    // The filter closes the table up in place, so it has to be filled again for the next case.
    SetHits(all);
    FilterDbHitsBySeries(4);
    EXPECT_EQ(Current(), c.kept) << c.paint_line << " " << c.kind;
  }
}

TEST_F(SeriesFilterTest, SolidKindsByMarkerAdditives) {
  const Hits all = {{2, 0}, {2, 1}, {2, 2}};
  core::CurrentPaintSystem = 4;
  core::WorkTable[4].SolidCoatKind = 0;
  SetHits(all);
  FilterDbHitsBySeries(4);
  EXPECT_EQ(Current(), (Hits{{2, 0}}));  // the hit with additive 7
  core::WorkTable[4].SolidCoatKind = 1;
  SetHits(all);
  FilterDbHitsBySeries(4);
  EXPECT_EQ(Current(), (Hits{{2, 1}, {2, 2}}));
  core::CurrentPaintSystem = 5;  // marker 5: none of the hits has it
  core::WorkTable[4].SolidCoatKind = 0;
  SetHits(all);
  FilterDbHitsBySeries(4);
  EXPECT_EQ(Current(), Hits{});
}

TEST_F(SeriesFilterTest, EachHitIsReadFromItsOwnSet) {
  core::DBSetSelector = kPrivateSet;
  StepSpec step;
  step.coat_code = 1, step.formula = {{0, 5, 100.0f}};
  PutEntry(0, {"1CS", "P"}, {step});
  core::WorkTable[4].SolidCoatKind = 0;
  // The private set is selected, but the hit's set code is 0. Kind 0 needs the series, so the hit
  // goes; reading through the selector would have kept it.
  SetHits({{0, 0}});  // general entry 0 step 0 has no series colorant
  FilterDbHitsBySeries(4);
  EXPECT_EQ(DBHitTable.count, 0);
  SetHits({{0, 0}}, kPrivateSet);
  FilterDbHitsBySeries(4);
  EXPECT_EQ(DBHitTable.count, 1);
  EXPECT_EQ(DBHitTable.set_code[0], kPrivateSet);
  EXPECT_EQ(core::DBSetSelector, kPrivateSet);
}

// The answer is 1 for a solid candidate without the series, 0 for one with it, and -1 where the
// question does not apply: another coat type or no chosen output.
TEST_F(SeriesFilterTest, ChosenCandidateKind) {
  core::ClearOutputData(0);
  core::OutputRecord& o = core::OutputTable[3];
  o.Formula.Ids[0] = 1;
  core::CurrentOutput = 3;
  OutputCoatType(o) = -1;  // the work's coat type, solid
  EXPECT_EQ(TrialLacksSeriesColorant(), 1);
  o.Formula.Ids[core::kFlopSlot0 + 2] = 6;  // a series flop-control colorant
  EXPECT_EQ(TrialLacksSeriesColorant(), 0);
  o.Formula.Ids[core::kFlopSlot0 + 2] = 106;  // outside the tables
  EXPECT_EQ(TrialLacksSeriesColorant(), 1);
  OutputCoatType(o) = 0;
  EXPECT_EQ(TrialLacksSeriesColorant(), -1);
  OutputCoatType(o) = 3;
  core::CurrentPaintSystem = 4;
  // Additive 6 gives 1 and 7 gives 0. Place 1 comes before place 4, so 6 wins here, unlike in the
  // hit filter, where a step with both counts as having 7.
  o.ExtraIds[1] = 6, o.ExtraIds[4] = 7;  // the first marker decides
  EXPECT_EQ(TrialLacksSeriesColorant(), 1);
  o.ExtraIds[1] = -1;
  EXPECT_EQ(TrialLacksSeriesColorant(), 0);
  o.ExtraIds[4] = -1;
  EXPECT_EQ(TrialLacksSeriesColorant(), 1);  // no marker
  core::CurrentOutput = -1;
  EXPECT_EQ(TrialLacksSeriesColorant(), -1);
}

class FormulaKeyCollectionTest : public DatabaseTest {};

TEST_F(FormulaKeyCollectionTest, KeysOfEveryReadableStepOfTheSet) {
  StepSpec a, b, deleted, slots;
  a.formula = {{0, 1, 40.0f}, {1, 2, 60.0f}};
  b.formula = {{0, 3, 100.0f}};
  deleted.status = 9;
  slots.coat_code = 104, slots.formula = {{0, 1, 50.0f}, {2, 4, 50.0f, 1}};
  PutEntry(0, {"G", "1"}, {b});  // general set
  core::DBSetSelector = kPrivateSet;
  PutEntry(0, {"P", "1"}, {a, deleted});
  PutEntry(1, {"P", "2"}, {slots});
  PutEntry(2, {"P", "3"}, {b});
  std::filesystem::remove(Host(StepFile(2, "DataBaseP")));  // unreadable: no key
  BuildSearchIndex(0);

  // The list starts with three blank keys to show that collecting replaces the old content instead
  // of adding to it.
  FormulaKeyList keys(3);
  // The keys come from a and slots; the step with status 9 and the entry without its step file
  // give none.
  EXPECT_EQ(CollectFormulaKeys(keys, 1), 2);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(core::DBSetSelector, kPrivateSet);
  EXPECT_EQ(DBSearchScope, kPrivateSet);

  // Incoming steps: a with its colorants in another order is present, b is not.
  DBStepRecord step{};
  DBCommentRecord comment{};
  // Zero is a valid colorant number, so the zero-filled id arrays must be set to -1 to mean empty.
  for (auto& id : step.absorptionIds) id = -1;
  for (auto* ids : {step.metallicIds, step.pearlIds, step.flopIds})
    for (int i = 0; i < 6; ++i) ids[i] = -1;
  for (auto& id : comment.auxMaterialIds) id = -1;
  step.coatCode = 0;
  step.metallicIds[2] = 2, step.metallicAmounts[2] = 60.0f;
  step.absorptionIds[4] = 1, step.absorptionAmounts[4] = 40.0f;
  FormulaKey key;
  MakeFormulaKey(step, comment, key);
  EXPECT_EQ(FormulaKeyListContains(keys, key), 1);
  // The step now equals b. Amount 60 stays in the cleared metallic place; the match with the
  // general set below shows that id -1 keeps it out of the key.
  step.metallicIds[2] = -1, step.absorptionIds[4] = 3, step.absorptionAmounts[4] = 100.0f;
  MakeFormulaKey(step, comment, key);
  EXPECT_EQ(FormulaKeyListContains(keys, key), 0);
  EXPECT_EQ(keys[1].coat_code, 104);
  EXPECT_EQ(keys[1].layers[1], 1);

  // Collecting leaves the selector on the collected set and does not restore the private one, so a
  // caller must select its own set again.
  EXPECT_EQ(CollectFormulaKeys(keys, 0), 1);  // the general set holds b
  EXPECT_EQ(FormulaKeyListContains(keys, key), 1);
  EXPECT_EQ(core::DBSetSelector, kGeneralSet);
}

}  // namespace
}  // namespace database::testing
