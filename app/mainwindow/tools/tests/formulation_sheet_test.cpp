// The five-language windows' formulation sheet: its rows by coat layout and language, the balance line's
// threshold, the fixed closing lines of a two-coat formula and the footer's notes.

#include "app/mainwindow/tools/formulation_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

FormulationSheetInput View(int coat_type) {
  FormulationSheetInput v;
  v.coat_type = coat_type;
  v.ids.fill(-1);
  v.batch = 500.0;
  v.balance_name = "QZ 739";
  v.car_maker = "MAKER";
  return v;
}

std::string At(const std::vector<TwipsSheetLine>& sheet, int row, int x = 1500) {
  for (const TwipsSheetLine& l : sheet)
    if (l.row == row && l.x == x) return l.text;
  return "<none>";
}

TEST(FormulationSheetTest, TwoCoatRowsTheBalanceAndTheFixedClosingLines) {
  FormulationSheetInput v = View(0);
  v.ids[0] = 1, v.amounts[0] = 60.0, v.names[0] = "WHITE";
  v.ids[6] = 4, v.amounts[6] = 39.995, v.names[6] = "ALU FINE LONGNAME";  // longer than 12: printed whole
  const std::vector<TwipsSheetLine> s = BuildFormulationSheet(v, 6);
  EXPECT_EQ(At(s, 2, 1000), "Dunmark 2 Formulation");
  EXPECT_EQ(At(s, 4, 1000), " Number    : 007");
  EXPECT_EQ(At(s, 5, 1000), " CANDIDATE : 01");
  EXPECT_EQ(At(s, 9, 1000), "_____________________________________________");
  EXPECT_EQ(At(s, 10), "  01 :        WHITE           300.0(G)");
  EXPECT_EQ(At(s, 11), "  02 : ALU FINE LONGNAME           200.0(G)");
  EXPECT_EQ(At(s, 12), "<none>") << "0.025 g of balance is not printed";
  EXPECT_EQ(At(s, 24, 1000), "_____________________________________________");
  EXPECT_EQ(At(s, 25), "                   Total      500.0(G)");
  EXPECT_EQ(At(s, 26), "          Current Weight      500.0(G)");
  EXPECT_EQ(At(s, 34), "  CAR MAKER: MAKER");

  v.amounts[6] = 30.0;  // a solid or two-coat formula short of 100 % gets its balance
  v.language = 3;
  v.shown_step = 2;
  const std::vector<TwipsSheetLine> g = BuildFormulationSheet(v, 0);
  EXPECT_EQ(At(g, 12), "  03 :       QZ 739            50.0(G)");
  EXPECT_EQ(At(g, 25), "                   Summe      500.0(G)");
  EXPECT_EQ(At(g, 5, 1000), " HISTORIE  : C2");

  // A formula without colorants prints its rules, a total of 0.0 and the current weight only.
  const std::vector<TwipsSheetLine> empty = BuildFormulationSheet(View(0), 0);
  EXPECT_EQ(At(empty, 10), "<none>");
  EXPECT_EQ(At(empty, 25), "                   Total        0.0(G)");
  EXPECT_EQ(At(empty, 26), "          Current Weight      500.0(G)");
}

TEST(FormulationSheetTest, ThreeCoatBlocksAndNotesInPiecesOfThirty) {
  FormulationSheetInput v = View(4);
  v.ids[0] = 1, v.amounts[0] = 100.0, v.names[0] = "BASE";
  v.ids[4] = 2, v.amounts[4] = 20.0, v.names[4] = "TOP";
  v.shown_step = 0;
  v.language = 1;
  const std::string notes = std::string(30, 'a') + std::string(30, 'b') + std::string(40, 'c');
  const std::vector<TwipsSheetLine> s = (v.notes = notes, BuildFormulationSheet(v, 0));
  EXPECT_EQ(At(s, 5, 1000), " STORIA    : F");
  EXPECT_EQ(At(s, 9, 1000), "PRIMA TINTA");
  EXPECT_EQ(At(s, 11), "  01 :         BASE           500.0(G)");
  EXPECT_EQ(At(s, 13), "                  Totale      500.0(G)") << "the first coat has no balance";
  EXPECT_EQ(At(s, 16, 1000), "SECONDA TINTA");
  EXPECT_EQ(At(s, 18), "  01 :          TOP           100.0(G)");
  EXPECT_EQ(At(s, 19), "  02 :       QZ 739           400.0(G)");
  EXPECT_EQ(At(s, 37), "       NOTE: " + std::string(30, 'a'));
  EXPECT_EQ(At(s, 39), "            " + std::string(30, 'c'));

  v.coat_type = 108;  // no block of its own
  EXPECT_EQ(At(BuildFormulationSheet(v, 0), 9, 1000), "<none>");
  v.car_maker = std::string(30, 'm');
  EXPECT_EQ(At(BuildFormulationSheet(v, 0), 34), "  PROD.AUTO: " + std::string(24, 'm'));
}

// Every slot filled: the first coat prints the base layer's colorants and the second coat the
// top layer's, each numbered from 01 (three-coat base absorption 1-4 and flop control 1;
// candy base absorption 1-4, metallic, pearl and flop control 1-2).
TEST(FormulationSheetTest, LayeredCoatsPrintTheirLayersSlots) {
  struct Case {
    int coat_type;
    std::vector<int> first, second;
  };
  for (const Case& c : std::vector<Case>{{4, {0, 1, 2, 3, 12}, {4, 5, 6, 7, 8, 9, 10, 11, 13, 14}},
                                         {6, {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13}, {4, 5, 14}}}) {
    FormulationSheetInput v = View(c.coat_type);
    for (std::size_t s = 0; s < v.ids.size(); ++s)
      v.ids[s] = static_cast<int>(s), v.amounts[s] = 1.0, v.names[s] = "S" + std::to_string(s);
    std::vector<std::vector<int>> coats;
    for (const TwipsSheetLine& l : BuildFormulationSheet(v, 0)) {
      if (l.x != 1500 || l.text.rfind("  ", 0) != 0 || l.text.find(" : ") != 4) continue;
      const std::string name = l.text.substr(7, 12);
      if (name.find('S') == std::string::npos) continue;  // the balance row
      if (l.text.substr(2, 2) == "01") coats.emplace_back();
      coats.back().push_back(std::stoi(name.substr(name.find('S') + 1)));
    }
    ASSERT_EQ(coats.size(), 2u) << c.coat_type;
    EXPECT_EQ(coats[0], c.first) << c.coat_type;
    EXPECT_EQ(coats[1], c.second) << c.coat_type;
  }
}

}  // namespace
}  // namespace app
