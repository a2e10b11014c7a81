/*
 * Checks the rows and separator rules that SimulationFormulaLines builds for coat types 0, 4 and
 * 108, plus one type that yields no rows. The fixture fills global tables, and each test then
 * compares whole formatted strings, so column widths and decimals are part of what is checked.
 */
#include "gui/simulation/formula_lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"

namespace gui::simulation {
namespace {

class FormulaLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ResetSimulationStateForTests();
    core::ClearWorkSlot(0);
    core::CurrentWork = 0;
    core::CurrentHistoryStep = 0;
    h() = core::HistoryRecord{};
    // Empty slots need -1, because 0 is a real colorant index: "Fine Alu" below sits at index 0.
    for (auto& id : h().Formula.Ids) id = -1;
    for (auto& id : s().SlotIds) id = -1;
    for (auto& id : s().SlotFormulaIds) id = -1;
    // The name table is global, so it is kept here and put back in TearDown; otherwise these names
    // would leak into other tests.
    std::memcpy(saved_, core::ColorantName, sizeof saved_);
    std::strcpy(core::ColorantName[0][3], "Blue Shade");
    std::strcpy(core::ColorantName[1][0], "Fine Alu");
    std::strcpy(core::ColorantName[3][1], "White Flop");
  }
  void TearDown() override { std::memcpy(core::ColorantName, saved_, sizeof saved_); }
  static core::HistoryRecord& h() { return core::HistoryTable[0]; }
  static core::ManualSimulationState& s() { return core::SimulationState; }
  // The id goes to both the trial and the simulation state, the amount to the trial alone.
  // SlotPercent is left untouched, which lets a test tell which of the two the panel reads.
  static void Put(int slot, int id, double percent) {
    h().Formula.Ids[slot] = s().SlotIds[slot] = id;
    h().Formula.Amounts[slot] = percent;
  }
  static std::string Text(const graphs::FormulaPanelLines& p, int row) { return p.lines.at(row).text; }

  char saved_[core::kColorantCategories][core::kColorantSlots][64];
};

TEST_F(FormulaLinesTest, TwoCoatListsTheLoadedFormula) {
  Put(0, 3, 5.0);
  Put(6, 0, 2.5);
  s().SlotPercent[0] = 9.0;  // an edit does not change what the panel lists
  auto p = SimulationFormulaLines(s(), 0);
  ASSERT_EQ(p.lines.size(), 24u);
  EXPECT_EQ(Text(p, 0), "Blue Shade                5.000");
  EXPECT_EQ(Text(p, 1), "--------------------      0.000");
  EXPECT_EQ(p.lines[6].colour, platform::gfx::RGB(200, 200, 150));
  EXPECT_EQ(p.lines[4].y, 94);
  // 5.0 + 2.5 = 7.5, and Other is the rest of 100.
  EXPECT_EQ(Text(p, 19), "      CMA Total           7.500");
  EXPECT_EQ(Text(p, 20), "      Other              92.500");
  EXPECT_TRUE(p.rules.empty());

  // Quantity mode without a stored batch: 5 % of 1000.
  s().AmountMode = 1;
  p = SimulationFormulaLines(s(), 0);
  EXPECT_EQ(Text(p, 0), "Blue Shade               50.000");
  // The total of 7.5 % is 75 of 1000, which leaves 925.
  EXPECT_EQ(Text(p, 20), "      Other             925.000");
}

TEST_F(FormulaLinesTest, LayeredTotalsFollowTheShownCoat) {
  Put(0, 3, 4.0);   // lower
  Put(12, 1, 1.0);  // lower flop control
  Put(6, 0, 3.0);   // upper metallic
  auto p = SimulationFormulaLines(s(), 4);
  EXPECT_EQ(Text(p, 4), "White Flop                1.000") << "row 4 lists flop slot 12";
  EXPECT_EQ(Text(p, 15), "      Absorption          4.000");
  // The only metallic lies in the upper coat, so it is dashed out while the lower coat is shown.
  EXPECT_EQ(Text(p, 16), "      Metallic         ----.---");
  EXPECT_EQ(Text(p, 22), "      Thickness(Base)      0.00");
  ASSERT_EQ(p.rules.size(), 2u);
  EXPECT_EQ(p.rules[1].y, 113);
  s().ShownCoat = 1;
  p = SimulationFormulaLines(s(), 4);
  EXPECT_EQ(Text(p, 16), "      Metallic            3.000");
  // Only the shown coat counts: 100 - 3, without the lower coat's 4 and 1.
  EXPECT_EQ(Text(p, 20), "      Other              97.000");
}

TEST_F(FormulaLinesTest, SlotLayoutSeparatesTheCoats) {
  for (int i = 0; i < 4; ++i) s().SlotFormulaLayer[i] = i == 3 ? 1 : 0;
  s().SlotFormulaIds[0] = 3;
  s().SlotFormulaIds[1] = 3;
  s().SlotFormulaIds[3] = 3;
  // For this layout the listed amount is the start percent held in the simulation state, not the
  // trial's.
  s().SlotFormulaStartPercent[0] = 2.0;
  for (int i = 4; i < 15; ++i) s().SlotFormulaLayer[i] = 1;
  s().SlotFormulaLayer[5] = 0;  // empty rows draw no line, whatever coat they carry
  const auto p = SimulationFormulaLines(s(), 108);
  ASSERT_EQ(p.rules.size(), 1u);
  // The rule stands just above row 3, the first filled row of the other coat: 3 * 22.2 + 8 = 74.6,
  // cut to 74, less 4 gives 70.
  EXPECT_EQ(p.rules[0].y, static_cast<int>(3 * 22.2f + 8.0f) - 4);
  EXPECT_EQ(Text(p, 0), "               Blue Shade   2.00");
  EXPECT_EQ(Text(p, 2), "-------------------------   0.00");
  EXPECT_TRUE(SimulationFormulaLines(s(), 200).lines.empty());
}

}  // namespace
}  // namespace gui::simulation
