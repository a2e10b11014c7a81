#include "engine/recipe/touch_rows.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

StepFormula ThreeCoatCandidate() {
  StepFormula f;
  for (int i = 0; i < 6; ++i) {
    f.grouped.Ids[i] = 10 + i;
    f.grouped.Amounts[i] = 5;
  }
  for (int i = 0; i < 3; ++i) {
    f.grouped.Ids[core::kFlopSlot0 + i] = 20 + i;
    f.grouped.Amounts[core::kFlopSlot0 + i] = 10;
  }
  f.additive_ids[0] = 30;
  f.additives[0] = 20;
  return f;
}

TEST(TouchRows, ThreeCoatCandidateByCan) {
  TouchRows rows(kWorkScreenLayout);
  const StepFormula candidate = ThreeCoatCandidate();
  RowSource source;
  source.formula = &candidate;
  source.first_quantity[0] = 500;
  source.first_quantity[1] = 1000;
  rows.Load(4, source);
  const auto& r = rows.rows();
  // Base can: absorption 0-3, flop control 0, additive 0; top: absorption 4-5, flop control 1-2.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r[i].colorant, 10 + i);
  EXPECT_EQ(r[4].colorant, 20);
  EXPECT_EQ(r[5].category, 4);
  EXPECT_EQ(r[14].colorant, 14);
  EXPECT_EQ(r[16].colorant, 21);
  EXPECT_EQ(r[17].colorant, 22);
  EXPECT_DOUBLE_EQ(r[0].actual, 25.0);    // 5 % of 500 g
  EXPECT_DOUBLE_EQ(r[0].addition, 25.0);  // a candidate is added whole
  EXPECT_EQ(r[0].remain, 0);
  EXPECT_DOUBLE_EQ(rows.totals().actual[0], 4 * 25.0 + 50 + 100);

  // Stored as percentages of each can's total: 25.0 g in a base of 500.0 g is 5.0 %.
  rows.rows()[5].actual = 500 - 4 * 25.0 - 50 - 25;  // the base now totals 500
  rows.rows()[6] = {23, 3, 0, 25, 25, 0, -1};        // a second base flop control: no room
  rows.RefreshTotals();
  StepFormula stored;
  StepAdditions additions;
  EXPECT_EQ(rows.Store(4, stored, &additions), 1);
  EXPECT_DOUBLE_EQ(stored.grouped.Amounts[0], 5.0);
  EXPECT_EQ(stored.grouped.Ids[core::kFlopSlot0], 20);
  EXPECT_DOUBLE_EQ(stored.grouped.Amounts[4], 5 * 1000 / 100.0 * 100 / rows.totals().actual[1]);
  EXPECT_DOUBLE_EQ(additions.grouped[0], 25.0);

  // Each row's place within its group: the top can's absorption and flop control go on from
  // the base's; a row with no room has none.
  const std::vector<int> at = rows.Positions(4);
  const std::pair<int, int> places[] = {{0, 0}, {3, 3}, {4, 0}, {5, 0}, {6, -1}, {14, 4}, {15, 5}, {16, 1}, {17, 2}};
  for (const auto& [row, place] : places) EXPECT_EQ(at[static_cast<std::size_t>(row)], place) << row;
}

TEST(TouchRows, StepsViewsAndCoatTypesWithoutRows) {
  StepFormula step;
  step.grouped.Ids[0] = 1;
  step.grouped.Amounts[0] = 40;
  StepFormula previous = step;
  previous.grouped.Amounts[0] = 30;
  StepAdditions additions;
  additions.grouped[0] = 12;
  TouchRows rows(kScreenThreeLayout);
  RowSource source;
  source.formula = &step;
  source.additions = &additions;
  source.step = 0;
  source.quantity[0] = 500;
  rows.Load(0, source);
  EXPECT_DOUBLE_EQ(rows.rows()[0].actual, 200);
  EXPECT_DOUBLE_EQ(rows.rows()[0].remain, 200);  // step 0: what is in the can
  EXPECT_DOUBLE_EQ(rows.rows()[0].addition, 12);
  source.step = 2;
  source.previous = &previous;
  source.quantity_before[0] = 400;
  rows.Load(0, source);
  EXPECT_DOUBLE_EQ(rows.rows()[0].remain, 120);
  EXPECT_DOUBLE_EQ(rows.RowValue(0, AmountView::kPerMille), 1000);
  const double targets[2] = {800, 0};
  EXPECT_DOUBLE_EQ(rows.CanRange(0, AmountView::kRemain, targets).min, 1.2);
  EXPECT_DOUBLE_EQ(rows.CanRange(0, AmountView::kAddition, targets).max, 680);
  // A step of quantity 0 shows the first quantity.
  source.quantity[0] = 0;
  source.first_quantity[0] = 1000;
  rows.Load(0, source);
  EXPECT_DOUBLE_EQ(rows.rows()[0].actual, 400);

  TouchRows work(kWorkScreenLayout);
  work.Load(0, source);  // the work screen shows no one-layer job
  EXPECT_EQ(work.rows()[0].colorant, -1);
  EXPECT_EQ(work.rows().size(), 28u);
}

TEST(TouchRows, SlotJobsFillTheNextSlotsWithTheirCan) {
  StepFormula f;
  for (int s = 0; s < 4; ++s) {
    f.slots.Ids[s] = static_cast<std::int16_t>(40 + s);
    f.slots.Layers[s] = s < 2 ? 0 : 1;
    f.slots.Classes[s] = static_cast<std::uint8_t>(s % 2);
    f.slots.Amounts[s] = 10;
  }
  // A used slot whose layer byte names neither can is no row of either.
  f.slots.Ids[4] = 44;
  f.slots.Layers[4] = 2;
  f.slots.Classes[4] = 0;
  f.slots.Amounts[4] = 10;
  TouchRows rows(kWorkScreenLayout);
  RowSource source;
  source.formula = &f;
  rows.Load(108, source);
  EXPECT_EQ(rows.rows()[1].colorant, 41);
  EXPECT_EQ(rows.rows()[14].colorant, 42);
  EXPECT_EQ(rows.rows()[15].colorant, 43);
  EXPECT_EQ(rows.rows()[16].colorant, -1);
  StepFormula stored;
  EXPECT_EQ(rows.Store(108, stored, nullptr), 0);
  EXPECT_EQ(stored.slots.Ids[2], 42);
  EXPECT_EQ(stored.slots.Layers[2], 1);
  EXPECT_EQ(stored.slots.Classes[3], 1);
  EXPECT_EQ(stored.slots.Ids[4], -1);
  EXPECT_EQ(stored.slots.Layers[4], 99);
}

TEST(TouchRows, OneCanOfASlotJobHoldsItsBaseSlotsAndFirstFiveAdditives) {
  StepFormula f;
  for (int s = 0; s < 3; ++s) {
    f.slots.Ids[s] = static_cast<std::int16_t>(40 + s);
    f.slots.Layers[s] = s == 1 ? 1 : 0;  // slot 1 belongs to a top layer
    f.slots.Classes[s] = 0;
    f.slots.Amounts[s] = 10;
  }
  for (int a = 0; a < 7; ++a) {
    f.additive_ids[a] = static_cast<std::int16_t>(60 + a);
    f.additives[a] = 5;
  }
  TouchRows rows(kScreenThreeLayout);
  RowSource source;
  source.formula = &f;
  source.first_quantity[0] = 1000;
  rows.Load(108, source);
  const auto& r = rows.rows();
  EXPECT_EQ(r[0].colorant, 40);
  EXPECT_EQ(r[1].colorant, 42);
  for (int a = 0; a < 5; ++a) EXPECT_EQ(r[2 + a].colorant, 60 + a) << a;
  EXPECT_EQ(r[7].colorant, -1) << "the additives past the fifth are another layer's";

  // A sixth additive row has no place in the stored formula.
  rows.rows()[7] = {65, 4, 0, 50, 50, 0, -1};
  rows.RefreshTotals();
  StepFormula stored;
  EXPECT_EQ(rows.Store(108, stored, nullptr), 1);
  EXPECT_EQ(stored.additive_ids[4], 64);
  EXPECT_EQ(stored.additive_ids[5], -1);
  EXPECT_EQ(stored.slots.Ids[1], 42);
  EXPECT_EQ(stored.slots.Layers[1], 0);
}
}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(TouchRows, CompositionLimitsAndRowsUnderATap) {
  std::vector<TouchRow> rows(28);
  for (int r = 0; r < 28; ++r) rows[r].can = r / 14;
  const auto put = [&](int r, int colorant, int category) {
    rows[r].colorant = colorant;
    rows[r].category = category;
  };
  put(3, 7, 0);
  put(17, 7, 0);  // the same base paint in the other can
  EXPECT_EQ(CheckBasePaintRow(4, rows, 17), BasePaintCheck::kAccepted);
  put(5, 7, 0);
  EXPECT_EQ(CheckBasePaintRow(4, rows, 5), BasePaintCheck::kDuplicate);
  put(5, 8, 3);
  put(6, 9, 3);  // a second flop control in a three-coat base can
  EXPECT_EQ(CheckBasePaintRow(4, rows, 6), BasePaintCheck::kTooMany);
  EXPECT_EQ(CheckBasePaintRow(6, rows, 6), BasePaintCheck::kAccepted);  // candy: two
  put(6, -1, 99);
  put(20, 11, 1);  // a metallic in the candy top can
  EXPECT_EQ(CheckBasePaintRow(6, rows, 20), BasePaintCheck::kTooMany);
  EXPECT_EQ(CheckBasePaintRow(4, rows, 20), BasePaintCheck::kAccepted);

  std::vector<TouchRow> slots(28);
  for (int r = 0; r < 28; ++r) slots[r] = {r, r % 4, r / 14, 0, 0, 0, -1};
  EXPECT_EQ(CheckBasePaintRow(108, slots, 27), BasePaintCheck::kTooMany);  // 28 pigment rows
  for (int r = 15; r < 28; ++r) slots[r].colorant = -1;
  EXPECT_EQ(CheckBasePaintRow(108, slots, 14), BasePaintCheck::kAccepted);
  EXPECT_STREQ(BasePaintCheckMessage(BasePaintCheck::kDuplicate, 5, true), "原色は既に使われています。");
  EXPECT_STREQ(BasePaintCheckMessage(BasePaintCheck::kTooMany, 12, true), "So son da het.");
  EXPECT_STREQ(BasePaintCheckMessage(BasePaintCheck::kTooMany, 12, false), "So MAU CHINH da het.");

  EXPECT_EQ(BasePaintRowAt(350, false), 14);
  EXPECT_EQ(BasePaintRowAt(352, false), -1);
  EXPECT_EQ(BasePaintRowAt(626, false), 27);
  EXPECT_EQ(BasePaintRowAt(360, true), 14);
  EXPECT_EQ(BasePaintRowAt(77, true), 0);
}

}  // namespace
}  // namespace engine
