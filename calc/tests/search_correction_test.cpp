// Search and correction: the working formula of a hit, the sums and weights of its score,
// the candidate order, and runs over database hits with the synthetic colorant set.

#include "calc/search_correction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <stop_token>
#include <string>
#include <vector>

#include "calc/calc_worker.h"
#include "calc/tests/formulation_fixture.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/output_files.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/work_files.h"
#include "core/data/state/database_set.h"
#include "core/data/state/reference_formula_set.h"
#include "core/data/tables/coat_type.h"
#include "core/data/tables/colorant_tables.h"
#include "database/store/entry_registration.h"
#include "database/store/tests/db_entries.h"
#include "engine/optics/grouped_formula.h"
#include "platform/text/text.h"

namespace calc::testing {
namespace {

using database::testing::StepSpec;

// Builds a stored formula from pairs of place and colorant id. The other places get -1 because a
// zeroed id would read as colorant 0. The amount is 10 plus the place, so place 2 holds 12.0 and a
// test can tell from an amount which place it came from.
core::GroupedFormula Stored(std::initializer_list<std::pair<int, int>> ids_at) {
  core::GroupedFormula f{};
  for (int& id : f.Ids) id = -1;
  for (auto [slot, id] : ids_at) f.Ids[slot] = id, f.Amounts[slot] = 10.0 + slot;
  return f;
}

// Each coat type splits the fifteen grouped places between two layers in its own way. Type 4 puts
// absorption places 0 to 3 and flop place 12 in the first layer and the other ten in the second;
// type 6 keeps metallic, pearl and two flop places in the first. The unknown type 9 takes nothing.
TEST(HitFormulaTest, SegmentsOfEachCoatTypeGiveLayersAndClasses) {
  // Absorption 0..5, metallic 6..8, pearl 9..11, flop control 12..14, every place filled.
  core::GroupedFormula full{};
  // The id equals its place, so an id found in the result names the place it was read from.
  for (int i = 0; i < 15; ++i) full.Ids[i] = i, full.Amounts[i] = 1.0;
  struct Case {
    int coat;
    // The order matters for the slot form, which is filled layer by layer: for type 4 flop place
    // 12 comes before absorption place 4, because it closes the first layer.
    std::vector<int> slots_taken;  // grouped places, in the order taken
    std::vector<int> layers;
    // The first index is the layer and the second the colorant class, in the order absorption,
    // metallic, pearl, flop control.
    int counts[2][4];
  } cases[] = {
      {0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, std::vector<int>(15, 0), {{6, 3, 3, 3}, {0, 0, 0, 0}}},
      {3, {0, 1, 2, 3, 4, 5, 12}, std::vector<int>(7, 0), {{6, 0, 0, 1}, {0, 0, 0, 0}}},
      {4,
       {0, 1, 2, 3, 12, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14},
       {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
       {{4, 0, 0, 1}, {2, 3, 3, 2}}},
      {6,
       {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 4, 5, 14},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1},
       {{4, 3, 3, 2}, {2, 0, 0, 1}}},
      {9, {}, {}, {{0, 0, 0, 0}, {0, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    const HitFormula f = GroupedHitFormula(c.coat, full, false, nullptr);
    for (int i = 0; i < 15; ++i) {
      const bool taken = std::find(c.slots_taken.begin(), c.slots_taken.end(), i) != c.slots_taken.end();
      // The grouped form keeps a taken colorant at its stored place and marks the untaken places
      // with -1.
      EXPECT_EQ(f.grouped.Ids[i], taken ? i : -1) << "coat " << c.coat << " place " << i;
    }
    // The slot form is packed instead: the taken colorants stand one after another from slot 0,
    // and the slots behind them must read -1. Type 3 fills slots 0 to 6, with flop place 12
    // landing in slot 6.
    for (std::size_t n = 0; n < 15; ++n) {
      if (n < c.slots_taken.size()) {
        EXPECT_EQ(f.slots.Ids[n], c.slots_taken[n]) << "coat " << c.coat << " slot " << n;
        EXPECT_EQ(f.slots.Layers[n], c.layers[n]) << "coat " << c.coat << " slot " << n;
      } else {
        EXPECT_EQ(f.slots.Ids[n], -1) << "coat " << c.coat << " slot " << n;
      }
    }
    for (int l = 0; l < 2; ++l)
      for (int k = 0; k < 4; ++k) EXPECT_EQ(f.counts[l][k], c.counts[l][k]) << "coat " << c.coat;
  }
}

// Two kinds of gap are told apart here. A place stored empty ends the scan of its class segment,
// while a colorant dropped by the selection filter leaves its place at -1 and the scan continues.
TEST(HitFormulaTest, AnEmptyIdEndsItsSegmentAndTheHitFilterLeavesAGap) {
  const core::GroupedFormula stored = Stored({{0, 1}, {1, 2}, {2, 3}, {4, 5}, {core::kMetallicSlot0, 1}});
  // Without the filter the scan of the absorption stops at the empty place 3.
  HitFormula f = GroupedHitFormula(0, stored, false, nullptr);
  EXPECT_EQ(f.counts[0][0], 3);
  EXPECT_EQ(f.grouped.Ids[4], -1) << "colorant 5 lies after the empty place";
  // The empty absorption place ends that segment alone; the metallic segment is scanned afresh.
  EXPECT_EQ(f.counts[0][1], 1);

  // Colorant 2 is not selected: its place stays empty and the scan goes on.
  std::int32_t selection[8][100] = {};
  // The selection is indexed by class, then by colorant id. Absorption 5 is selected too, but it
  // lies behind the stored empty place 3, so the filtered count below is 2 and not 3.
  selection[0][1] = selection[0][3] = selection[0][5] = selection[1][1] = 1;
  f = GroupedHitFormula(0, stored, true, selection);
  EXPECT_EQ(f.grouped.Ids[0], 1);
  EXPECT_EQ(f.grouped.Ids[1], -1);
  EXPECT_EQ(f.grouped.Ids[2], 3);
  EXPECT_DOUBLE_EQ(f.grouped.Amounts[2], 12.0) << "a colorant keeps its stored place and amount";
  EXPECT_EQ(f.counts[0][0], 2);
  // The grouped gap at place 1 does not carry over to the slot form: colorants 1 and 3 close up
  // into slots 0 and 1, and the metallic follows in slot 2.
  EXPECT_EQ(f.slots.Ids[0], 1);
  EXPECT_EQ(f.slots.Ids[1], 3);
  EXPECT_EQ(f.slots.Classes[2], 1) << "then the metallic";
  // A stored solid (code 1 read as 3) takes no metallic or pearl even when they are stored.
  f = GroupedHitFormula(3, stored, false, nullptr);
  // The type's segments decide what is read, so a metallic present in the stored data is left out
  // of the formula of a solid.
  EXPECT_EQ(f.grouped.Ids[core::kMetallicSlot0], -1);
  EXPECT_EQ(f.counts[0][1], 0);
}

// The default flop colorant is added when three conditions meet: the type is a solid, the formula
// has no flop control of its own, and a default is set (not -1). A stored flop colorant with id 0
// counts as present.
TEST(HitFormulaTest, OnlyASolidWithoutFlopControlTakesTheDefaultOne) {
  const struct {
    int coat, default_flop;
    core::GroupedFormula stored;
    int flop_id;
  } cases[] = {
      {3, 2, Stored({{0, 1}}), 2},                         // solid without flop control
      {3, 2, Stored({{0, 1}, {core::kFlopSlot0, 0}}), 0},  // its own flop control stays
      {3, -1, Stored({{0, 1}}), -1},                       // no default colorant
      {0, 2, Stored({{0, 1}}), -1},                        // not a solid
  };
  for (const auto& c : cases) {
    HitFormula f = GroupedHitFormula(c.coat, c.stored, false, nullptr);
    // Taken before the call, because AddDefaultFlopColorant changes the formula in place.
    const int before = f.counts[0][core::kFlopControl];
    AddDefaultFlopColorant(c.coat, c.default_flop, f);
    EXPECT_EQ(f.grouped.Ids[core::kFlopSlot0], c.flop_id) << c.coat << " " << c.default_flop;
    // Picks out the one row in which the default was added. In the second row the flop id 0 is the
    // stored one and differs from the default 2.
    if (c.flop_id == c.default_flop && c.flop_id != -1) {
      // It enters with amount 0.0, so the stored total is unchanged, yet it is counted and given a
      // slot.
      EXPECT_EQ(f.grouped.Amounts[core::kFlopSlot0], 0.0);
      EXPECT_EQ(f.counts[0][core::kFlopControl], before + 1) << "the optimiser gets it";
      EXPECT_EQ(f.slots.Ids[1], c.default_flop) << "after the absorption in the slot form";
      EXPECT_EQ(f.slots.Classes[1], core::kFlopControl);
    }
  }
}

// Amounts of place plus one make each split recognisable by its sum. The fifteen places total 120,
// and each known two-layer type must share out that total: type 4 gives 23 and 97, type 6 gives 94
// and 26.
TEST(HitFormulaTest, LayerSumsFollowTheCoatType) {
  core::GroupedFormula full{};
  for (int i = 0; i < 15; ++i) full.Ids[i] = i, full.Amounts[i] = 1.0 + i;  // place i holds i + 1
  const struct {
    int coat;
    double first, second;
  } cases[] = {
      {0, 120.0, 0.0},
      {3, 21.0 + 13.0, 0.0},                                              // absorption 1-6, flop control 1
      {4, 10.0 + 13.0, 11.0 + 7.0 + 8.0 + 9.0 + 10 + 11 + 12 + 14 + 15},  // second: abs 5-6, met, pearl, flop 2-3
      {6, 10.0 + 7 + 8 + 9 + 10 + 11 + 12 + 13 + 14, 11.0 + 15.0},
      {99, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    // Starting from -1 shows that LayerSums writes both results even for the unknown type 99,
    // where both must become 0.
    double first = -1, second = -1;
    LayerSums(c.coat, GroupedHitFormula(c.coat, full, false, nullptr), first, second);
    EXPECT_DOUBLE_EQ(first, c.first) << c.coat;
    EXPECT_DOUBLE_EQ(second, c.second) << c.coat;
  }
  core::SlotFormula slots{};
  // A zeroed slot would pass for colorant 0 in layer 0, so the ids are emptied before two slots
  // are filled.
  for (auto& id : slots.Ids) id = -1;
  slots.Ids[0] = 1, slots.Amounts[0] = 30.0, slots.Layers[0] = 0;
  slots.Ids[1] = 2, slots.Amounts[1] = 12.0, slots.Layers[1] = 1, slots.Classes[1] = 1;
  slots.Amounts[2] = 99.0;  // an empty slot's amount does not count
  const HitFormula f = SlotHitFormula(slots);
  double first = 0, second = 0;
  // For a slot formula the layer stored with each slot decides the sum it joins, not a split by
  // place: 30 in layer 0 and 12 in layer 1.
  LayerSums(108, f, first, second);
  EXPECT_DOUBLE_EQ(first, 30.0);
  EXPECT_DOUBLE_EQ(second, 12.0);
  EXPECT_EQ(f.counts[0][0], 1) << "an empty slot is not counted";
  EXPECT_EQ(f.counts[1][1], 1);
}

// Checks the small rules behind the score as plain tables: how the weights split, how the
// appearance multiplier is held at its ends, how additives scale with the rest, and which pairs of
// coat type and step code are passed over.
TEST(SearchScoreTest, WeightsMultipliersFactorsAndSkips) {
  const struct {
    int kind, p01, p09, p10;
    double colour, appearance, image, texture;
  } weights[] = {
      {0, 80, 10, 10, 1.0, 0.0, 0.0, 0.0},   {1, 0, 0, 0, 0.5, 0.5, 1.0, 0.0},
      {2, 0, 0, 0, 0.5, 0.5, 0.5, 0.5},      {2, 100, 30, 10, 1.0, 0.0, 0.75, 0.25},
      {3, 50, 10, 10, 0.75, 0.25, 0.0, 1.0}, {4, 50, 10, 10, 1.0, 0.0, 0.0, 0.0},
  };
  // In the rows of kinds 1 to 3 the colour weight is 0.5 plus p01 / 200, and appearance takes what
  // is left to 1: p01 of 50 gives 0.75 and 0.25. Kind 2 shares image and texture as p09 to p10, so
  // 30 and 10 give 0.75 and 0.25, and two zeros give halves.
  for (const auto& c : weights) {
    const SearchScoreWeights w = ScoreWeights(c.kind, c.p01, c.p09, c.p10);
    EXPECT_DOUBLE_EQ(w.colour, c.colour) << c.kind << " " << c.p01;
    EXPECT_DOUBLE_EQ(w.appearance, c.appearance) << c.kind << " " << c.p01;
    EXPECT_DOUBLE_EQ(w.image, c.image) << c.kind << " " << c.p01;
    EXPECT_DOUBLE_EQ(w.texture, c.texture) << c.kind << " " << c.p01;
  }
  // Values below 2 share 1.5 and values from 4 upwards share 2.2, so out-of-range input such as -1
  // or 9 gets the multiplier of the nearest end.
  const std::pair<int, double> multipliers[] = {{-1, 1.5}, {0, 1.5}, {1, 1.5}, {2, 1.8}, {3, 2.0}, {4, 2.2}, {9, 2.2}};
  for (auto [t, m] : multipliers) EXPECT_DOUBLE_EQ(AppearanceMultiplier(t), m) << t;

  EXPECT_DOUBLE_EQ(AdditiveFactor(100.0, 80.0), 1.0) << "no rest: unscaled";
  // A rest of 0.00005 already counts as none. Without such a tolerance the division by it would
  // give a factor of 400,000.
  EXPECT_DOUBLE_EQ(AdditiveFactor(99.99995, 80.0), 1.0);
  // The factor is the new rest over the old one: (100 - 80) / (100 - 90) = 2.
  EXPECT_DOUBLE_EQ(AdditiveFactor(90.0, 80.0), 2.0);
  EXPECT_DOUBLE_EQ(AdditiveFactor(0.0, 0.0), 1.0);

  // For types 200 to 203 the skipped code is the type less 200. Types 204 and 205 both skip code
  // 2, so the pattern cannot be extended by arithmetic.
  const struct {
    int coat, code;
    bool skipped;
  } skips[] = {{200, 0, true},  {201, 1, true},  {202, 2, true}, {203, 3, true},    {204, 2, true},  {205, 2, true},
               {200, 1, false}, {203, 2, false}, {0, 0, false},  {108, 104, false}, {204, 3, false}, {205, 0, false}};
  for (const auto& c : skips) EXPECT_EQ(SkipsHit(c.coat, c.code), c.skipped) << c.coat << " " << c.code;

  // A command-file search's re-evaluation keeps its own pairs: a plain list of step codes for
  // the grouped and multi-layer types, only the type's own codes for the slot types.
  const struct {
    // The two rules can disagree on the same pair: type 200 with code 0 is skipped by SkipsHit and
    // kept here. A type outside both groups, such as 150, skips nothing.
    int coat, code;
    bool skipped;
  } command_skips[] = {{3, 104, true},   {3, 105, false},   {4, 105, true},    {6, 104, true},  {108, 1, true},
                       {108, 105, true}, {108, 0, false},   {109, 104, true},  {109, 1, false}, {200, 0, false},
                       {200, 1, true},   {201, 3, false},   {201, 201, false}, {201, 0, true},  {203, 104, false},
                       {203, 200, true}, {204, 104, false}, {204, 0, true},    {205, 2, false}, {205, 3, true},
                       {150, 104, false}};
  for (const auto& c : command_skips) EXPECT_EQ(SkipsCommandHit(c.coat, c.code), c.skipped) << c.coat << " " << c.code;
}

// The four sums passed are the old lower and upper totals, then the new ones. Additive 0 belongs
// to the lower layer, 5 and 6 to the upper, and id 4 marks the additive that keeps its amount on a
// fixed line.
TEST(SearchScoreTest, AdditivesFollowTheLayerRestsAndAFixedUpperAdditiveKeepsItsAmount) {
  // Three-coat: absorption 0 is in the base, absorption 4 and metallic 0 in the top layer.
  const auto three_coat = [] {
    HitFormula f;
    f.grouped.Ids[0] = 1, f.grouped.Amounts[0] = 10.0;
    f.grouped.Ids[4] = 2, f.grouped.Amounts[4] = 20.0;
    f.grouped.Ids[core::kMetallicSlot0] = 3, f.grouped.Amounts[core::kMetallicSlot0] = 30.0;
    return f;
  };
  const struct {
    const char* what;
    bool fixed_line;
    std::int16_t id6;  // the id of additive 6; 4 is the fixed one
    double o2;
    float lower, fixed, other;  // additive 0, additive 6, additive 5 afterwards
    // When the fixed additive needs 10 and the optimised upper colorants already total 95, they
    // are brought back to the 90 that remain, hence the factor 90 / 95.
    double top;                 // the factor on the top-layer colorants
  } cases[] = {
      {"any other line: both layers follow their rests", false, 4, 85.0, 4.0f, 7.5f, 3.0f * 0.75f, 1.0},
      {"fixed additive kept, the others take the rest beside it", true, 4, 85.0, 2.0f, 10.0f, 3.0f * 0.5f, 1.0},
      {"no fixed additive: only the upper ones follow", true, 7, 85.0, 2.0f, 7.5f, 3.0f * 0.75f, 1.0},
      {"overfilled top layer: others emptied, colorants brought back", true, 4, 95.0, 2.0f, 10.0f, 0.0f, 90.0 / 95.0},
  };
  for (const auto& c : cases) {
    // Amounts are scaled in place, so each case starts from a fresh formula and fresh additive
    // arrays.
    HitFormula f = three_coat();
    std::int16_t ids[core::kExtraMaterials];
    float amounts[core::kExtraMaterials];
    for (int a = 0; a < core::kExtraMaterials; ++a) ids[a] = -1, amounts[a] = 0.0f;
    ids[0] = 9, amounts[0] = 2.0f;
    ids[5] = 8, amounts[5] = 3.0f;
    ids[6] = c.id6, amounts[6] = 10.0f;
    // Lower rest 50 -> 0 would double it; upper rest 20 -> 15 (or -> 5).
    ScaleHitAdditives(4, c.fixed_line, 50.0, 80.0, 0.0, c.o2, ids, amounts, f);
    EXPECT_FLOAT_EQ(amounts[0], c.lower) << c.what;
    // Upper rests go from 20 to 15, a factor of 0.75, which turns 10 into 7.5. With the fixed
    // additive kept at 10, the rests beside it are 10 and 5, so additive 5 is halved from 3 to
    // 1.5.
    EXPECT_FLOAT_EQ(amounts[6], c.fixed) << c.what;
    EXPECT_FLOAT_EQ(amounts[5], c.other) << c.what;
    EXPECT_EQ(amounts[7], 0.0f) << c.what;
    EXPECT_DOUBLE_EQ(f.grouped.Amounts[0], 10.0) << c.what << ": the base layer stays";
    EXPECT_DOUBLE_EQ(f.grouped.Amounts[4], 20.0 * c.top) << c.what;
    EXPECT_DOUBLE_EQ(f.grouped.Amounts[core::kMetallicSlot0], 30.0 * c.top) << c.what;
  }

  // Slots: only those with a non-zero layer byte are brought back.
  HitFormula slots;
  slots.slots.Ids[0] = 1, slots.slots.Layers[0] = 0, slots.slots.Amounts[0] = 40.0;
  slots.slots.Ids[1] = 2, slots.slots.Layers[1] = 1, slots.slots.Amounts[1] = 50.0;
  std::int16_t ids[core::kExtraMaterials];
  float amounts[core::kExtraMaterials];
  for (int a = 0; a < core::kExtraMaterials; ++a) ids[a] = -1, amounts[a] = 0.0f;
  ids[9] = 4, amounts[9] = 10.0f;
  // The upper total of 95 again leaves too little room for the fixed 10, so slot 1 shrinks from 50
  // to about 47.4 while slot 0 in the base stays at 40.
  ScaleHitAdditives(202, true, 50.0, 80.0, 50.0, 95.0, ids, amounts, slots);
  EXPECT_FLOAT_EQ(amounts[9], 10.0f);
  EXPECT_DOUBLE_EQ(slots.slots.Amounts[0], 40.0);
  EXPECT_DOUBLE_EQ(slots.slots.Amounts[1], 50.0 * 90.0 / 95.0);
}

// The order of equal scores is part of the contract. Row 2 has the lowest score and is exchanged
// with row 0, which leaves the tied rows as 1, 0; a stable sort would give 0, 1 and change the
// shown order.
TEST(OrderCandidatesTest, EqualScoresEndAsTheExchangeSortLeavesThem) {
  core::ClearOutputData(0);
  float scores[3] = {2.0f, 2.0f, 1.0f};
  for (int r = 0; r < 3; ++r) {
    std::snprintf(core::OutputTable[r].Comment, 128, "row %d", r);
    core::OutputTable[r].Formula.Ids[0] = r;
    core::OutputTable[r].OutputMark2 = 10 + r;
    core::OutputTable[r].ComplexValue440 = 100.0 + r;  // belongs to the place, not the row
  }
  OrderCandidates(3, scores);
  const int expected[3] = {2, 1, 0};
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(platform::text::FromField(core::OutputTable[r].Comment), "row " + std::to_string(expected[r]));
    EXPECT_EQ(core::OutputTable[r].Formula.Ids[0], expected[r]);
    EXPECT_EQ(core::OutputTable[r].OutputMark2, 10 + expected[r]);
    // The value keeps its place while the rest of the row moves, so OrderCandidates cannot simply
    // swap whole records.
    EXPECT_EQ(core::OutputTable[r].ComplexValue440, 100.0 + r);
  }
  // The score array is reordered along with the rows, so index and score still match afterwards.
  EXPECT_EQ(scores[0], 1.0f);
  core::ClearOutputData(0);
}

// Runs over hits of a database in a private drive root, with the synthetic colorant set.
class SearchAndCorrectTest : public FormulationDatabaseTest {
 protected:
  void SetUp() override {
    FormulationDatabaseTest::SetUp();
    RestoreLayerRoles();
    ASSERT_EQ(core::CreateEmptyWorkFiles(), 0);
    // A value other than -1, so a finished run, which sets -1, can be told from a failed one,
    // which leaves 2.
    core::CurrentHistoryStep = 2;
    core::WorkRecord& w = core::WorkTable[0];
    w.CoatType = 0;
    known_.Add(core::kAbsorption, 2, 3.0).Add(core::kAbsorption, 4, 1.5).Add(core::kMetallic, 1, 9.0);
    // The target is the prediction of the known formula itself, so an exact match exists and the
    // optimiser has a formula to return to.
    SimulateFormulaReflectance(known_.f.View(), w.TargetSpectra, w.SubstrateSpectra);
  }
  void TearDown() override {
    FormulationDatabaseTest::TearDown();
    core::ReferenceCorrectionSwitch = 0;
  }

  // A step as if mixed and measured: its stored trial spectra are its formula's prediction.
  static StepSpec Step(std::int16_t code, std::vector<StepSpec::Material> formula, const char* comment) {
    StepSpec s;
    s.coat_code = code;
    s.formula = std::move(formula);
    s.comment = comment;
    // Codes above 3 get no measured spectra here; the helper simulates just the grouped steps.
    if (code <= 3) {
      Known k;
      for (const auto& m : s.formula) k.Add(m.cls, m.id, m.amount);
      core::AngleSpectra measured{};
      // The step code is translated into a coat type first, since the two differ: code 1 is
      // simulated as type 3.
      SimulateReflectanceByCoatType(k.f.View(), measured, core::WorkTable[0].SubstrateSpectra,
                                    core::CoatTypeFromCoatCode(code));
      s.spectra = measured;
    }
    return s;
  }
  // Each entry holds a single step, which is why Hits can point at step 0. The third header text
  // is read back from the candidate later.
  static void Put(int entry, const StepSpec& step) {
    database::testing::PutEntry(entry, {"2CM", "RED", "THIRD", "", ""}, {step});
  }
  static void Hits(std::initializer_list<int> entries) {
    database::ClearHitTable();
    int i = 0;
    for (int e : entries) {
      database::DBHitTable.entry[i] = e, database::DBHitTable.step[i] = 0, database::DBHitTable.set_code[i] = 0;
      ++i;
    }
    // The count is set after the entries are filled, and the table is cleared beforehand so that
    // no hit of an earlier test remains.
    database::DBHitTable.count = i;
  }
  static double WorstDeltaE(int row) {
    double worst = 0.0;
    // Column 3 holds the colour difference of a geometry; the worst of the first five is returned.
    for (int g = 0; g < 5; ++g) worst = std::max(worst, core::OutputTable[row].ColourValues[g][3]);
    return worst;
  }
  static std::string CommentOf(int row) { return platform::text::FromField(core::OutputTable[row].Comment); }

  Known known_;
};

TEST_F(SearchAndCorrectTest, StoredFormulasAreReoptimisedToTheTargetAndSortedByScore) {
  // The stored formula is the known one with its first colorant 10 % short (the total kept);
  // a solid step is worked on as a solid.
  StepSpec close = Step(0, {{0, 2, 2.7f}, {0, 4, 1.8f}, {1, 1, 9.0f}}, "close");
  close.aux = {{3, 5, 2.0f}, {3, 6, 1.0f}};
  // The solid is put first in the hit order so that the sorting has to move the close formula
  // ahead of it.
  Put(0, Step(1, {{0, 3, 50.0f}, {0, 5, 50.0f}}, "solid"));
  Put(1, close);
  ASSERT_EQ(database::ManageDatabaseEntry(4, 0, 0), 0);
  Hits({0, 1});
  // The worker function is called directly below, so the totals have to be set here for the
  // progress checks to have something to compare with.
  SetSearchAndCorrectTotals(0, database::DBHitTable.count);
  // A stale view image of an output and a candidate image that is kept.
  const std::string stale = core::BuildSampleImagePath(core::kImageSourceWork, 1, 0, 17, 0, 3);
  const std::string kept = core::BuildSampleImagePath(core::kImageSourceWork, 1, 0, 17, 0, 0);
  Touch(stale);
  Touch(kept);

  ASSERT_EQ(SearchAndCorrectThread(std::stop_token{}), 0);
  EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);
  EXPECT_EQ(core::CurrentOutput, 0);
  EXPECT_EQ(core::CurrentHistoryStep, -1);
  EXPECT_EQ(core::WorkTable[0].CoatType, 0) << "the work's coat type is back";
  // The progress panel's database-check and overall bars end full: the launcher's totals are
  // those of the counters the worker advances.
  const core::CalcProgressRecord& block = core::CalcProgressBlock;
  EXPECT_EQ(block.stageCount[core::DatabaseCheck].done.load(), 2);
  EXPECT_EQ(block.stageCount[core::DatabaseCheck].total.load(), 2);
  EXPECT_EQ(block.calculationsDone.load(), 2);
  EXPECT_EQ(block.totalCalculationLoad, 2);
  EXPECT_EQ(block.totalCalculationNumber, 2);
  EXPECT_EQ(block.workIndex.load(), 0);

  // The close formula is corrected back onto the target and sorts first.
  EXPECT_EQ(CommentOf(0), "close");
  EXPECT_EQ(CommentOf(1), "solid");
  // ImageValues[1] carries the score the rows are sorted by, lowest first.
  EXPECT_LT(core::OutputTable[0].ImageValues[1], core::OutputTable[1].ImageValues[1]);
  EXPECT_LT(WorstDeltaE(0), 0.3);
  const core::OutputRecord& best = core::OutputTable[0];
  EXPECT_EQ(best.Formula.Ids[0], 2);
  EXPECT_NEAR(best.Formula.Amounts[0], 3.0, 0.3);
  EXPECT_EQ(best.OutputMark1, 0);
  EXPECT_EQ(best.OutputMark2, 1) << "entry";
  EXPECT_EQ(best.OutputMark3, 0) << "step";
  EXPECT_EQ(best.OutputMark4, 0) << "set";
  EXPECT_EQ(best.OutputMark5, 1) << "database mark";
  EXPECT_EQ(best.ExtraIds[0], 5);
  EXPECT_EQ(best.ExtraIds[2], -1) << "an additive of id 0 and amount 0 is empty";
  // The additives are expected to follow the rest of the formula. The stored total is 13.5; if the
  // optimised total came out at 13.5 too, the additive would stay at 2.0, and a larger total would
  // shrink it.
  const double s1 = 2.7 + 1.8 + 9.0;
  double o1 = 0.0;
  for (int i = 0; i < 15; ++i)
    if (best.Formula.Ids[i] != -1) o1 += best.Formula.Amounts[i];
  EXPECT_NEAR(best.ExtraAmounts[0], 2.0 * (100.0 - o1) / (100.0 - s1), 1e-4);
  EXPECT_EQ(platform::text::FromField(best.HeaderText3), "THIRD");
  // The solid step is a CoatType 3 candidate.
  EXPECT_EQ(core::OutputTable[1].OutputMark1, 3);
  EXPECT_EQ(core::OutputTable[1].Formula.Ids[0], 3);

  EXPECT_FALSE(std::filesystem::exists(Host(stale)));
  EXPECT_TRUE(std::filesystem::exists(Host(kept)));
  EXPECT_TRUE(Shown().empty());
  // The table is emptied before reading, so the comment found afterwards can come only from the
  // saved file.
  core::ClearOutputData(0);
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputReadAll, 0), 0);
  EXPECT_EQ(CommentOf(0), "close") << "the sorted candidates were saved";
}

// The skip rule compares a hit with the coat type left by the last hit worked on. The work starts
// at 0, the slot hit makes it 200, code 0 is then skipped, and code 1 passes because 200 does not
// skip it.
TEST_F(SearchAndCorrectTest, AHitIsSkippedAgainstTheCodeOfTheLastHitWorkedOn) {
  // A slot hit (200), then a two-coat hit (skipped after 200), then a solid hit (kept).
  Put(0, Step(200, {{0, 2, 40.0f, 0}, {1, 1, 30.0f, 1}}, "slots"));
  Put(1, Step(0, {{0, 2, 3.0f}, {1, 1, 9.0f}}, "two-coat"));
  Put(2, Step(1, {{0, 3, 50.0f}}, "solid"));
  ASSERT_EQ(database::ManageDatabaseEntry(4, 0, 0), 0);
  Hits({0, 1, 2});
  core::WorkTable[0].TargetSpectra[1][0] = 0.0;  // a band at 0, raised for the run only
  const core::AngleSpectra target_before = core::WorkTable[0].TargetSpectra;
  // This run goes through the launcher and a worker thread, so the results may be read only after
  // WaitCalcWorker returns.
  ASSERT_TRUE(StartSearchAndCorrect());
  WaitCalcWorker();
  EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);
  EXPECT_EQ(core::WorkTable[0].TargetSpectra, target_before) << "the work's target is as it was";
  // The scores of the two candidates are not fixed by the test, so their names are compared sorted
  // and the slot row is looked up below.
  std::vector<std::string> rows = {CommentOf(0), CommentOf(1)};
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::string>{"slots", "solid"}));
  EXPECT_EQ(CommentOf(2), "");
  EXPECT_EQ(core::CalcProgressBlock.stageCount[core::DatabaseCheck].done.load(), 2) << "a skipped hit is not counted";
  const int slot_row = CommentOf(0) == "slots" ? 0 : 1;
  EXPECT_EQ(core::OutputTable[slot_row].OutputMark1, 200);
  EXPECT_EQ(core::OutputTable[slot_row].Slots.Ids[1], 1);
  EXPECT_EQ(core::OutputTable[slot_row].Formula.Ids[0], -1) << "a slot candidate carries the slot form";
  EXPECT_EQ(core::WorkTable[0].CoatType, 0);
}

TEST_F(SearchAndCorrectTest, SkippedHitsLeaveTheirRowsToLaterHitsUntilTheTableIsFull) {
  // The first hit is skipped against the work's code; a hundred and one solid hits follow.
  core::WorkTable[0].CoatType = 200;
  Put(0, Step(0, {{0, 2, 3.0f}}, "skipped"));
  Put(1, Step(1, {{0, 3, 50.0f}}, "solid"));
  ASSERT_EQ(database::ManageDatabaseEntry(4, 0, 0), 0);
  database::ClearHitTable();
  // One hit to be skipped, enough to fill the table, and one too many. If rows were tied to the
  // hit index, the skipped hit would leave row 0 empty.
  const int count = core::kOutputCount + 2;
  for (int i = 0; i < count; ++i)
    database::DBHitTable.entry[i] = i == 0 ? 0 : 1, database::DBHitTable.step[i] = 0,
    database::DBHitTable.set_code[i] = 0;
  database::DBHitTable.count = count;
  EXPECT_EQ(SearchAndCorrectThread(std::stop_token{}, 1), 0);
  EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);
  EXPECT_EQ(CommentOf(core::kOutputCount - 1), "solid") << "the last row is filled by a hit past the hundredth";
  EXPECT_EQ(core::CalcProgressBlock.stageCount[core::DatabaseCheck].done.load(), core::kOutputCount)
      << "the hit past a full table is not worked on";
}

// Two ways to fail are covered: no hit yields a candidate, and a read fails after one was made.
// Both return -1, report failure and put the coat type back.
TEST_F(SearchAndCorrectTest, FailedRunsEndAsFailedWithTheCoatTypeBackAndNothingSaved) {
  core::WorkTable[0].CoatType = 200;
  Put(0, Step(0, {{0, 2, 3.0f}}, "skipped"));
  ASSERT_EQ(database::ManageDatabaseEntry(4, 0, 0), 0);

  Hits({0});  // every hit skipped: no candidate
  EXPECT_EQ(SearchAndCorrectThread(std::stop_token{}), -1);
  EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcFailed);
  EXPECT_EQ(core::WorkTable[0].CoatType, 200);
  // A successful run would have set this to -1; a failed one leaves the history position alone.
  EXPECT_EQ(core::CurrentHistoryStep, 2);

  // With type 0 the same entry is no longer skipped, so a candidate exists by the time the next
  // hit fails to read.
  core::WorkTable[0].CoatType = 0;
  Hits({0, 5});  // entry 5 does not exist: its read fails
  EXPECT_EQ(SearchAndCorrectThread(std::stop_token{}), -1);
  EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcFailed);
  EXPECT_EQ(core::WorkTable[0].CoatType, 0);
  EXPECT_EQ(CommentOf(0), "skipped") << "the candidate made before stays, unsaved";
  // Emptying the table and reading the file back separates what was saved from what is merely
  // still in memory.
  core::ClearOutputData(0);
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputReadAll, 0), 0);
  EXPECT_EQ(CommentOf(0), "");
}

TEST_F(SearchAndCorrectTest, AStopEndsTheRunAsStoppedWithTheCoatTypeBack) {
  Put(0, Step(1, {{0, 3, 50.0f}}, "solid"));
  ASSERT_EQ(database::ManageDatabaseEntry(4, 0, 0), 0);
  Hits({0});
  std::stop_source source;
  // The stop is requested before the run starts, so the outcome does not depend on timing. The
  // return value is -1 as for a failure; the status tells the two apart.
  source.request_stop();
  EXPECT_EQ(SearchAndCorrectThread(source.get_token()), -1);
  EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcStopped);
  EXPECT_EQ(core::WorkTable[0].CoatType, 0);
}

// The command file's re-evaluation against the main window's run: a solid hit without a
// flop-control colorant takes the default one, a slot hit keeps its stored base total under
// the TCAM switches, and the search row being worked on is no reference.
TEST_F(SearchAndCorrectTest, ACommandFileReevaluationKeepsItsOwnTotalFlopAndReferences) {
  const StepSpec solid = Step(1, {{0, 3, 40.0f}, {0, 5, 40.0f}}, "solid");
  Put(0, solid);
  Put(1, Step(200, {{0, 2, 40.0f, 0}, {1, 1, 30.0f, 1}}, "slots"));
  ASSERT_EQ(database::ManageDatabaseEntry(4, 0, 0), 0);
  // These are program-wide settings that other tests share, so they are kept here and put back at
  // the end.
  const std::int32_t saved_flop = core::StdTiO2Index, saved_effect = core::StdMetallicIndex;
  const double saved_ratio[2] = {core::EmEbConc[1][2], core::EmEbConc[1][3]};
  core::StdTiO2Index = 0;
  core::StdMetallicIndex = 1;
  core::EmEbConc[1][2] = 30.0, core::EmEbConc[1][3] = 30.0;  // the effect colorant's total: 60
  core::WorkTable[0].MinimumDeOptimize = 1;

  struct Run {
    HitRules rules;
    int flop_id;
    double base_total;
  };
  // The slot hit stores 40 in its base layer. The command file keeps that 40, while the main
  // window takes the 60 set up above. Flop id 0 is the default colorant and -1 means that none was
  // added.
  const Run runs[] = {{HitRules::kCommandFile, 0, 40.0}, {HitRules::kMainWindow, -1, 60.0}};
  int references[2] = {};
  for (int i = 0; i < 2; ++i) {
    const Run& run = runs[i];
    SCOPED_TRACE(i);
    core::ClearOutputData(0);
    // The rows as a search leaves them: each holds the solid hit.
    for (int r = 0; r < 2; ++r) {
      // Both rows are given the solid's spectra, formula, type and entry number, so when the solid
      // is re-evaluated its own row is among the possible references.
      core::OutputRecord& row = core::OutputTable[r];
      row.PredictedSpectra = solid.spectra;
      row.OutputMark1 = static_cast<std::int16_t>(core::CoatTypeFromCoatCode(1));
      row.OutputMark2 = 0;
      row.Formula = Stored({{0, 3}, {1, 5}});
    }
    Hits({0, 1});
    ASSERT_EQ(SearchAndCorrectThread(std::stop_token{}, 1, run.rules), 0);
    const int solid_row = CommentOf(0) == "solid" ? 0 : 1;
    EXPECT_EQ(core::OutputTable[solid_row].Formula.Ids[core::kFlopSlot0], run.flop_id);
    const core::SlotFormula& slots = core::OutputTable[1 - solid_row].Slots;
    double base = 0.0;
    // Empty slots and upper-layer slots are left out, so the sum is the base layer's total alone.
    for (int s = 0; s < core::kSlotCount; ++s)
      if (slots.Ids[s] != -1 && slots.Layers[s] == 0) base += slots.Amounts[s];
    EXPECT_NEAR(base, run.base_total, 0.5);
    references[i] = core::ReferenceFormulaSet.referenceCount;
  }
  // The counts are those left at the end of each run, and the two runs start from identical rows
  // and hits, so the difference of one comes from the rules alone.
  EXPECT_EQ(references[0] + 1, references[1]) << "only the main window takes the row worked on as a reference";

  core::WorkTable[0].MinimumDeOptimize = 0;
  core::EmEbConc[1][2] = saved_ratio[0], core::EmEbConc[1][3] = saved_ratio[1];
  core::StdTiO2Index = saved_flop;
  core::StdMetallicIndex = saved_effect;
  core::ClearOutputData(0);
}

TEST_F(SearchAndCorrectTest, TheProgressShowsTheHitAsStoredOrForTheCommandFileAsReoptimised) {
  Put(0, Step(0, {{0, 2, 2.7f}, {0, 4, 1.8f}, {1, 1, 9.0f}}, "close"));
  ASSERT_EQ(database::ManageDatabaseEntry(4, 0, 0), 0);
  struct Run {
    HitRules rules;
    bool optimised;
  };
  for (const Run& run : {Run{HitRules::kMainWindow, false}, Run{HitRules::kCommandFile, true}}) {
    SCOPED_TRACE(run.optimised);
    core::ClearOutputData(0);
    core::OutputTable[0].PredictedSpectra = core::WorkTable[0].TargetSpectra;
    Hits({0});
    ASSERT_EQ(SearchAndCorrectThread(std::stop_token{}, 1, run.rules), 0);
    // The progress block keeps the last amounts shown, so reading it after the run tells which
    // stage of the hit was published.
    const double shown = core::CalcProgressBlock.absorptionAmounts[0].load();
    const double reoptimised = core::OutputTable[0].Formula.Amounts[0];
    // Guards the check below: if the optimiser hardly moved the amount, the stored and the
    // reoptimised value would look alike and either rule would pass.
    ASSERT_GT(std::fabs(reoptimised - 2.7), 0.05) << "the optimiser moved the amount";
    // The stored amount is a float, and 2.7 as a float is off by about 5e-8, well inside the
    // tolerance.
    EXPECT_NEAR(shown, run.optimised ? reoptimised : 2.7, 1e-6);
  }
  core::ClearOutputData(0);
}
}  // namespace
}  // namespace calc::testing
