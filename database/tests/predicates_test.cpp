// The pattern matchers, the coat-type filter, the step class and the missing-colorant test.

#include <cstring>

#include "database/search/search_predicates.h"
#include "database/store/tests/db_test_support.h"

namespace database::testing {
namespace {

TEST(MatchPatternList, Cases) {
  const struct {
    const char* pattern;
    const char* text;
    int length;
    int result;
  } cases[] = {
      {"ABC", "ABCDEF", 64, 0},
      {"ABC", "XABC", 64, -1},
      {"*BC", "XABC", 64, 0},
      {"*", "", 64, 0},
      {"", "ANY", 64, 0},
      {"", "ANY", 0, -1},
      {"R?D", "RIDGE", 64, 0},
      {"R?D", "ROAD", 64, -1},
      {"RE*X", "REALLY", 64, 0},
      {"RE*X", "RE*X1", 64, 0},  // the text's own '*' goes on comparing
      {"RE*X", "RE*Y", 64, -1},
      {"*?", "A", 64, -1},  // a first '*': the rest is a plain substring
      {"*BLUE*", "DARK BLUE 2", 64, 0},
      {"*BLUE*", "DARK BLU", 64, -1},
      {"A*B*", "ZZZ", 64, 0},  // empty between the second character and the next '*'
      {"AB,", "ZZZ", 64, 0},   // the empty last token
      {"X,Y,ABC", "ABCD", 64, 0},
      {"A,B,C,D,E,F,G,H,I,J,K", "KILO", 64, -1},
      {"A,B,C,D,E,F,G,H,I,J,K", "JULIET", 64, 0},
      {"ABCDEFG", "ABCD", 4, 0},  // only the field length of the pattern is read
      {"abc", "ABC", 64, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchPatternList(c.pattern, c.text, c.length), c.result) << c.pattern << " / " << c.text;
}

TEST(MatchWildcard, Cases) {
  const struct {
    const char* pattern;
    const char* text;
    int fold;
    bool match;
  } cases[] = {
      {"  *  ", "", 0, true},        {"", "", 0, true},
      {"abc", "", 0, false},         {"abc", "ABC", 0, false},
      {"abc", "ABC", 1, true},       {"*DEF", "ABCDEF", 0, true},
      {"*DEF", "DEFX", 0, false},    {"*DEF", "EF", 0, false},
      {"AB*", "ABX", 0, true},       {"ab*", "ABX", 1, true},
      {"A*B", "A*B", 0, true},       {"A*B", "AXB", 0, false},
      {"*ell*", " HELLO ", 1, true}, {"*ell*", "HELLO", 0, false},
      {" JPN ", "JPN", 0, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchWildcard(c.pattern, c.text, c.fold) == 0, c.match) << "'" << c.pattern << "' / '" << c.text << "'";
}

class PredicateTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    core::ClearDbStepBuffers();
    core::ClearDbCommentBuffer();
  }
  // The loaded step: its coat code, status and grouped materials (class, id, amount).
  static void Step(int code, int status, std::vector<std::tuple<int, int, float>> grouped) {
    core::ClearDbStepBuffers();
    PutI16(core::DBStepRecordBuffer, layout::kStepCoatCode, static_cast<std::int16_t>(code));
    PutI16(core::DBStepRecordBuffer, layout::kStepStatus, static_cast<std::int16_t>(status));
    const std::size_t ids[4] = {layout::kStepAbsorptionIds, layout::kStepMetallicIds, layout::kStepPearlIds,
                                layout::kStepFlopIds};
    const std::size_t amounts[4] = {layout::kStepAbsorptionAmounts, layout::kStepMetallicAmounts,
                                    layout::kStepPearlAmounts, layout::kStepFlopAmounts};
    int used[4] = {};
    for (auto [cls, id, amount] : grouped) {
      PutI32(core::DBStepRecordBuffer, ids[cls] + 4 * static_cast<std::size_t>(used[cls]), id);
      PutF32(core::DBStepRecordBuffer, amounts[cls] + 4 * static_cast<std::size_t>(used[cls]), amount);
      ++used[cls];
    }
  }
  // The slot view of the loaded step: (layer, class) per slot.
  static void Slots(int code, std::vector<std::pair<int, int>> slots) {
    Step(code, 1, {});
    for (std::size_t i = 0; i < slots.size(); ++i) {
      PutI16(core::DBStepRecordBuffer2, layout::kStepSlotIds + 2 * i, 1);
      core::DBStepRecordBuffer2[layout::kStepSlotLayer + i] = static_cast<std::uint8_t>(slots[i].first);
      core::DBStepRecordBuffer2[layout::kStepSlotClass + i] = static_cast<std::uint8_t>(slots[i].second);
    }
  }
  static DBCoatTypeFilter Filter(std::vector<int> flags, int high = 0) {
    DBCoatTypeFilter f;
    std::int32_t* fields[6] = {&f.metallic_only, &f.metallic_and_pearl, &f.pearl_only,
                               &f.solid_only,    &f.three_coat_only,    &f.candy_only};
    for (int n : flags) *fields[n - 1] = 1;
    f.high_complex = high;
    return f;
  }
};

TEST_F(PredicateTest, CoatTypeFilterOfGroupedSteps) {
  const DBCoatTypeFilter all_off, all_on = Filter({1, 2, 3, 4, 5, 6}, 1);
  const struct {
    int code;
    std::vector<std::tuple<int, int, float>> formula;
    std::vector<int> passing_fields;  // fields that alone let the step pass
  } cases[] = {
      {0, {{0, 1, 10.0f}, {1, 2, 5.0f}}, {1}},  // metallic only
      {0, {{1, 2, 5.0f}, {2, 3, 5.0f}}, {2}},   // metallic and pearl
      {0, {{2, 3, 5.0f}}, {3}},                 // pearl only
      {0, {{0, 1, 10.0f}, {3, 4, 1.0f}}, {4}},  // no effect colorant
      {0, {{1, 2, 0.0f}, {0, 1, 10.0f}}, {4}},  // a zero amount is no colorant
      {0, {}, {}},                              // no colorant: no class
      {1, {{0, 1, 10.0f}}, {4}},
      {2, {{0, 1, 10.0f}}, {5}},
      {3, {{0, 1, 10.0f}}, {6}},
      {7, {{0, 1, 10.0f}}, {}},
      {100, {{0, 1, 10.0f}}, {}},
  };
  for (const auto& c : cases) {
    Step(c.code, 1, c.formula);
    EXPECT_EQ(MatchCoatTypeFilter(all_off), 0) << c.code;  // all off: no filtering
    EXPECT_EQ(MatchCoatTypeFilter(all_on), c.passing_fields.empty() ? -1 : 0) << c.code;
    for (int field = 1; field <= 6; ++field) {
      const bool passes = std::find(c.passing_fields.begin(), c.passing_fields.end(), field) != c.passing_fields.end();
      EXPECT_EQ(MatchCoatTypeFilter(Filter({field})), passes ? 0 : -1) << c.code << " field " << field;
    }
    EXPECT_EQ(MatchCoatTypeFilter(Filter({}, 1)), -1) << c.code;  // the high-complex field passes no grouped step
  }
}

TEST_F(PredicateTest, CoatTypeFilterOfSlotSteps) {
  // Slot lists by structure: 0 layer 0 with metallic, 1 layer 0 plain, 2 both plain,
  // 3 effect only in layer 1, 4 only in layer 0, 5 in both.
  const std::vector<std::pair<int, int>> structure[6] = {{{0, 1}},         {{0, 0}},         {{0, 0}, {1, 0}},
                                                         {{0, 0}, {1, 2}}, {{0, 1}, {1, 0}}, {{0, 1}, {1, 2}}};
  const struct {
    int code, s;
    std::vector<int> highs;   // field 7 values that pass
    std::vector<int> fields;  // fields 1..6 that pass alone
  } cases[] = {
      {104, 0, {1, 2, 9}, {1}},
      {200, 0, {1, 2, 9}, {1}},
      {105, 0, {1, 2, 9}, {}},
      {104, 1, {1, 3, 7, 10}, {}},
      {105, 1, {1, 3, 7, 10}, {4}},
      {201, 1, {1, 3, 7, 10}, {4}},
      {104, 2, {1, 3, 8, 10}, {}},
      {205, 2, {1, 3, 8, 10}, {}},
      {104, 3, {1, 4, 10}, {}},
      {202, 3, {1, 4, 10}, {5}},
      {104, 4, {1, 5}, {6}},
      {203, 4, {1, 5}, {6}},
      {105, 4, {1, 5}, {}},
      {104, 5, {1, 6}, {}},
      {204, 5, {1, 6}, {}},
      {200, 1, {}, {}},
      {203, 0, {}, {}},
      {206, 0, {}, {}},  // a code outside its structure
  };
  for (const auto& c : cases) {
    Slots(c.code, structure[c.s]);
    for (int h = 1; h <= 10; ++h) {
      const bool passes = std::find(c.highs.begin(), c.highs.end(), h) != c.highs.end();
      EXPECT_EQ(MatchCoatTypeFilter(Filter({}, h)), passes ? 0 : -1) << c.code << " s" << c.s << " h" << h;
    }
    for (int field = 1; field <= 6; ++field) {
      const bool passes = std::find(c.fields.begin(), c.fields.end(), field) != c.fields.end();
      EXPECT_EQ(MatchCoatTypeFilter(Filter({field})), passes ? 0 : -1) << c.code << " s" << c.s << " field " << field;
    }
  }
  // Slots the layer count does not count (no filled slot, class 4, layer 2) give no
  // structure, which no filter passes.
  for (const auto& uncounted : {std::vector<std::pair<int, int>>{}, {{0, 4}}, {{2, 0}}}) {
    Slots(104, uncounted);
    EXPECT_EQ(MatchCoatTypeFilter(Filter({}, 1)), -1) << uncounted.size();
    EXPECT_EQ(MatchCoatTypeFilter(DBCoatTypeFilter{}), 0);
  }
}

TEST_F(PredicateTest, StepClasses) {
  const struct {
    int status;
    float amount;
    int cls;
  } cases[] = {{1, 5.0f, 1}, {0, 5.0f, 3}, {0, 0.0f, 2}, {1, 0.0f, 2}, {9, 5.0f, -1}, {9, 0.0f, -1}, {3, 5.0f, 1}};
  for (const auto& c : cases) {
    Step(0, c.status, {{0, 1, c.amount}});
    EXPECT_EQ(ClassifyHistoryStep(), c.cls) << c.status << " " << c.amount;
  }
}

TEST_F(PredicateTest, MissingColorants) {
  auto aux = [](int id, float amount) {
    PutI16(core::DBCommentRecordBuffer, layout::kCommentAuxIds, static_cast<std::int16_t>(id));
    PutF32(core::DBCommentRecordBuffer, layout::kCommentAuxAmounts, amount);
  };
  Step(0, 1, {{0, 1, 5.0f}});
  EXPECT_EQ(UsesMissingColorant(), 0);
  Step(0, 1, {{2, 50, 0.0f}});  // a grouped colorant counts whatever its amount
  EXPECT_EQ(UsesMissingColorant(), 1);
  Step(0, 1, {{0, 1, 5.0f}});
  aux(60, 0.0f);
  EXPECT_EQ(UsesMissingColorant(), 0);  // an auxiliary material without amount does not count
  aux(60, 1.0f);
  EXPECT_EQ(UsesMissingColorant(), 1);
  Slots(200, {{0, 0}});
  aux(60, 0.0f);
  EXPECT_EQ(UsesMissingColorant(), 1);  // slot codes test every auxiliary material
  aux(3, 0.0f);
  EXPECT_EQ(UsesMissingColorant(), 0);
  PutI16(core::DBStepRecordBuffer2, layout::kStepSlotIds, 700);  // an id outside the tables
  EXPECT_EQ(UsesMissingColorant(), 1);
}

}  // namespace
}  // namespace database::testing
