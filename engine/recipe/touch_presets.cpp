/*
 * Turns fixed colorant tables, keyed by paint line and coat type, into the arrays its two entry
 * points fill. Both take the same path: choose one row for the line, mark colorants 0 (not in
 * use), 1 (offered) or 2 (must be used), then write partner ids for some of them. A price of 0
 * drops an offered colorant or an absorption partner, but not a must-use colorant. The tables are
 * function-local statics, built on first use and not changed afterwards, so results depend only on
 * the arguments.
 */
#include "engine/recipe/touch_presets.h"

#include <initializer_list>
#include <utility>
#include <vector>

#include "core/data/tables/coat_layout.h"

namespace engine {

namespace {

// Real ids stay below 100, so one int can carry both facts: 80 + kMust is stored as 1080, id %
// kMust gives back 80, and id >= kMust selects state 2.
constexpr int kMust = 1000;  // added to an id that must be used

// Which coat types a row serves. The values overlap, a one-coat solid fitting kSolidOneCoat,
// kSolid and kAny, so the order of rows in a table decides which one is used.
enum class Coats { kAny, kSolidOneCoat, kSolid, kNotSolid, kThreeCoat, kCandy };

struct Pair {
  int entry, partner;
};

// One row serves every paint line in `lines`. The index of `ids` is the colorant category, 0 for
// absorption and 3 for flop; an empty list leaves that whole category at state 0.
struct PresetRow {
  std::vector<int> lines;
  Coats coats;
  std::vector<int> ids[4];
  std::vector<Pair> absorption_pairs;  // written when the partner has a price
  std::vector<Pair> flop_pairs;        // written always
};

// The two-coat flag narrows kSolidOneCoat alone; a two-coat solid fails there and goes on to a
// later kSolid row.
bool Matches(Coats c, int coat_type, bool solid_two_coat) {
  switch (c) {
    case Coats::kAny:
      return true;
    case Coats::kSolidOneCoat:
      return core::IsSolid(coat_type) && !solid_two_coat;
    case Coats::kSolid:
      return core::IsSolid(coat_type);
    case Coats::kNotSolid:
      return !core::IsSolid(coat_type);
    case Coats::kThreeCoat:
      return core::IsThreeCoat(coat_type);
    case Coats::kCandy:
      return core::IsCandy(coat_type);
  }
  return false;
}

// Walks both lists in step, so `partners` needs at least as many elements as `entries`; nothing
// checks this. It serves lists whose partners skip a number or follow no order.
std::vector<Pair> PairsAt(std::initializer_list<int> entries, std::initializer_list<int> partners) {
  std::vector<Pair> out;
  auto p = partners.begin();
  for (const int e : entries) out.push_back({e, *p++});
  return out;
}
// The partner is the entry's position in the list: {6, 7, 10} gives 6 -> 0, 7 -> 1, 10 -> 2.
// Inserting or removing an entry therefore shifts the partner of each one after it.
std::vector<Pair> PartnersInOrder(std::initializer_list<int> entries) {
  std::vector<Pair> out;
  int j = 0;
  for (const int e : entries) out.push_back({e, j++});
  return out;
}
// Takes `a` by value and extends the copy, so the shared static lists passed in stay as they are.
std::vector<Pair> Join(std::vector<Pair> a, const std::vector<Pair>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::vector<PresetRow>& TonerRows() {
  static const std::vector<int> kMetallic02 = {0, 3, 8, 10, 11, 13, 15, 17, 18, 22};
  static const std::vector<int> kPearl02 = {3, 8, 11, 12, 19, 30, 32, 33, 34, 38, 40, 41, 45, 46, 48, 53, 54, 56};
  static const std::vector<Pair> kPairs02 = PartnersInOrder({13, 14, 16, 17, 18, 19, 22, 26, 33, 52});
  static const std::vector<Pair> kPairsLine0 = PartnersInOrder({68, 69, 71, 72, 73, 74, 76, 78, 80, 87});
  static const std::vector<int> kMetallic36 = {1, 3, 4, 5, 6, 7, 9, 10, 11, 12};
  static const std::vector<int> kPearl36 = {1, 2, 4, 5, 9, 17, 18, 19, 20, 21, 22, 23, 25, 26, 27, 29, 30, 32};
  static const std::vector<Pair> kPairs36 = PartnersInOrder({6, 7, 10, 12, 22, 27});
  static const std::vector<int> kMetallic45 = {0, 1, 2, 3, 5, 6, 9, 11};
  static const std::vector<int> kPearl45 = {0, 3, 5, 8, 9, 10, 12, 13, 14, 16, 17, 18, 23};
  static const std::vector<int> kMetallic8 = {1, 3, 8, 10, 11, 13, 15, 17, 18, 22};
  // No entry has partner 4 here, which is why the partners are spelled out: 16 must map to 5,
  // where counting positions would give 4.
  static const std::vector<Pair> kPairs8 = PairsAt({10, 11, 13, 14, 16, 19, 23, 28, 40}, {0, 1, 2, 3, 5, 6, 7, 8, 9});
  static const std::vector<int> kSolid02 = {13, 14, 15, 16, 19, 20, 21, 26, 33, 36, 39, 43, 48, 49, 50, 52, 56, 59, 63};
  static const std::vector<int> kOther02 = {13, 14, 15, 16, 19, 20, 21, 23, 25, 26,
                                            27, 31, 33, 36, 39, 43, 45, 52, 56, 63};
  static const std::vector<int> kSolid8 = {10, 11, 12, 13, 16, 17, 18, 23, 28, 30, 32, 34, 35, 40, 43, 48};
  static const std::vector<int> kOther8 = {10, 11, 12, 13, 16, 17, 18, 20, 22, 23,
                                           24, 26, 28, 30, 32, 34, 35, 40, 43, 48};
  static const std::vector<PresetRow> rows = {
      {{0},
       Coats::kSolidOneCoat,
       {{68, 69, 70, 71, 74, 75, 78, 80 + kMust, 81, 83, 84, 85}, {}, {}, {4}},
       kPairsLine0,
       {{3, 0}}},
      {{0}, Coats::kSolid, {kSolid02, kMetallic02, kPearl02, {2, 4, 7}}, Join(kPairs02, kPairsLine0), {{3, 0}}},
      {{1, 2}, Coats::kSolid, {kSolid02, kMetallic02, kPearl02, {2, 4, 7}}, kPairs02, {{3, 0}}},
      {{0}, Coats::kNotSolid, {kOther02, kMetallic02, kPearl02, {2, 4, 7}}, Join(kPairs02, kPairsLine0), {{3, 0}}},
      {{1, 2}, Coats::kNotSolid, {kOther02, kMetallic02, kPearl02, {2, 4, 7}}, kPairs02, {{3, 0}}},
      {{3, 6},
       Coats::kSolid,
       {{6, 7, 8, 9, 10, 11, 12, 13, 14, 22, 23, 25, 27, 28, 29, 32, 33, 34, 37}, kMetallic36, kPearl36, {1, 2, 3}},
       kPairs36,
       {{1, 0}}},
      {{3, 6},
       Coats::kNotSolid,
       {{6, 7, 8, 9, 10, 12, 13, 14, 16, 17, 18, 19, 21, 22, 23, 25, 27, 33, 34, 37}, kMetallic36, kPearl36, {1, 2, 3}},
       kPairs36,
       {{1, 0}}},
      {{4},
       Coats::kAny,
       {{0, 1, 4, 5, 6, 8, 10, 12, 14, 15, 18, 20, 26, 27, 28, 29, 31, 38, 39}, kMetallic45, kPearl45, {0, 2, 3}},
       {},
       {{3, 1}}},
      {{5},
       Coats::kAny,
       {{0, 1, 4, 5, 6, 8, 10, 12, 14, 15, 18, 20, 26, 27, 28, 29, 31, 34, 37}, kMetallic45, kPearl45, {0, 2, 3}},
       {},
       {{3, 1}}},
      {{7},
       Coats::kAny,
       {kSolid8, {}, {}, {1 + kMust}},
       PartnersInOrder({10, 11, 13, 14, 15, 16, 19, 23, 28, 40}),
       {{1, 0}}},
      {{8}, Coats::kSolid, {kSolid8, kMetallic8, kPearl02, {1, 4, 7}}, kPairs8, {{3, 1}, {1, 0}}},
      {{8}, Coats::kNotSolid, {kOther8, kMetallic8, kPearl02, {1, 4, 7}}, kPairs8, {{3, 1}, {1, 0}}},
  };
  return rows;
}

const std::vector<PresetRow>& CalculationRows() {
  static const std::vector<int> kThree02 = {13, 14, 15, 16, 19, 20, 21, 26, 33, 36, 39, 43, 48, 49, 50, 52, 56, 59, 63};
  static const std::vector<int> kCandy02 = {13, 14, 15, 16, 19, 20, 21, 23, 25, 26,
                                            27, 31, 33, 36, 39, 43, 45, 52, 56, 63};
  static const std::vector<int> kPearl02 = {3, 8, 11, 12, 19, 30, 32, 33, 34, 38, 40, 41, 45, 46, 48, 53, 54, 56};
  static const std::vector<Pair> kPairs02 = PartnersInOrder({13, 14, 16, 17, 18, 19, 22, 26, 33, 52});
  static const std::vector<Pair> kPairs36 = PartnersInOrder({6, 7, 10, 12, 22, 27});
  static const std::vector<Pair> kPairs8 = PairsAt({10, 11, 13, 14, 16, 19, 23, 28, 40}, {0, 1, 2, 3, 5, 6, 7, 8, 9});
  // Rows of the same line carry identical pair lists. PresetColorants relies on this when no coat
  // type fits and it takes the pairs from the line's first row; keep them equal when editing one.
  static const std::vector<PresetRow> rows = {
      {{0}, Coats::kThreeCoat, {kThree02, {}, {}, {}}, kPairs02, {{3, 0}}},
      {{0}, Coats::kCandy, {kCandy02, {0, 3, 8, 10, 11, 13, 15, 17, 18, 19}, kPearl02, {2, 4, 7}}, kPairs02, {{3, 0}}},
      {{1, 2}, Coats::kThreeCoat, {kThree02, {}, {}, {}}, kPairs02, {{3, 0}}},
      {{1, 2},
       Coats::kCandy,
       {kCandy02, {0, 3, 8, 10, 11, 13, 15, 17, 18, 22}, kPearl02, {2, 4, 7}},
       kPairs02,
       {{3, 0}}},
      {{3, 6},
       Coats::kThreeCoat,
       {{6, 7, 8, 9, 10, 11, 12, 13, 14, 22, 23, 25, 27, 28, 29, 32, 33, 34, 37}, {}, {}, {}},
       kPairs36,
       {{1, 0}}},
      {{3, 6},
       Coats::kCandy,
       {{6, 7, 8, 9, 10, 12, 13, 14, 16, 17, 18, 19, 21, 22, 23, 25, 27, 33, 34, 37},
        {1, 3, 4, 5, 6, 7, 9, 10, 11, 12},
        {1, 2, 4, 5, 9, 17, 18, 19, 20, 21, 22, 23, 25, 26, 27, 29, 30, 32},
        {1, 2, 3}},
       kPairs36,
       {{1, 0}}},
      {{4},
       Coats::kAny,
       {{0 + kMust, 1, 5, 6, 10, 12, 15, 20, 22, 23, 24, 25, 26, 29, 31, 35, 39}, {}, {}, {3 + kMust}},
       PairsAt({0, 31, 7, 15, 12, 29}, {22, 23, 25, 24, 35, 34}),
       {{3, 1}}},
      {{5},
       Coats::kAny,
       {{0 + kMust, 1, 5, 6, 10, 12, 15, 20, 22, 23, 26, 29, 31, 34, 35, 37}, {}, {}, {3 + kMust}},
       PairsAt({0, 31, 28}, {22, 23, 35}),
       {{3, 1}}},
      {{7},
       Coats::kAny,
       {{10, 11, 12, 13, 15, 16, 17, 27, 28, 30, 31, 32, 34, 38, 40 + kMust, 46, 47}, {}, {}, {1 + kMust}},
       PartnersInOrder({10, 11, 13, 14, 15, 16, 19, 23, 28, 40}),
       {{1, 0}}},
      {{8},
       Coats::kThreeCoat,
       {{10, 11, 12, 13, 16, 17, 18, 23, 28, 30, 32, 34, 35, 40, 43, 48}, {}, {}, {}},
       kPairs8,
       {{1, 0}}},
      {{8},
       Coats::kCandy,
       {{10, 11, 12, 13, 16, 17, 18, 20, 22, 23, 24, 26, 28, 30, 32, 34, 35, 40, 43, 48},
        {1, 3, 8, 10, 11, 13, 15, 17, 18, 22},
        kPearl02,
        {1, 4, 7}},
       kPairs8,
       {{1, 0}}},
  };
  return rows;
}

}  // namespace

// Clears `states` itself but not `pairs`: an entry that no pair writes keeps what the caller had
// there, so the caller must initialise that array. An unknown paint line ends with all states 0
// and no pair written.
void PresetColorants(PresetTable table, int paint_line, int coat_type, bool solid_two_coat, const PresetPrices& prices,
                     PresetStates& states, PresetPairs& pairs) {
  for (auto& category : states)
    for (int& s : category) s = 0;
  const std::vector<PresetRow>& rows = table == PresetTable::kTonerAddOn ? TonerRows() : CalculationRows();
  const PresetRow* marks = nullptr;
  const PresetRow* line_row = nullptr;
  for (const PresetRow& row : rows) {
    bool line = false;
    for (const int l : row.lines) line = line || l == paint_line;
    if (!line) continue;
    // Remembers the line's first row whatever its coats, as the source of pairs should no row fit
    // the coat type.
    if (!line_row) line_row = &row;
    if (Matches(row.coats, coat_type, solid_two_coat)) {
      marks = &row;
      break;
    }
  }
  if (marks) {
    for (int c = 0; c < 4; ++c) {
      // With 1080 in the list, states[c][80] becomes 2; a plain 81 becomes 1 and is then subject
      // to the price test below.
      for (const int id : marks->ids[c]) states[c][id % kMust] = id >= kMust ? 2 : 1;
      // Offered colorants without a price are not in use; those that must be used stay.
      for (int id = 0; id < 100; ++id)
        if (states[c][id] == 1 && prices[c][id] == 0) states[c][id] = 0;
    }
  }
  // The pairs belong to the paint line: they are written for a coat type without marks too.
  const PresetRow* pairs_row = marks ? marks : line_row;
  if (!pairs_row) return;
  // The price tested is the partner's, not the entry's, and the entry's state plays no part: a
  // colorant that is not in use can still receive a partner.
  for (const Pair& p : pairs_row->absorption_pairs)
    if (prices[0][p.partner] != 0) pairs[0][p.entry] = static_cast<std::int16_t>(p.partner);
  for (const Pair& p : pairs_row->flop_pairs) pairs[3][p.entry] = static_cast<std::int16_t>(p.partner);
}

namespace {

struct Entry {
  int from, to;
};
// A row for PresetSolidCcm. `may` is offered on every pass and `second` on pass 1 only. The
// must-use ids appear in neither list, so they get their state from their own fields alone. Rows
// that omit the `high` members have no high substitutes.
struct SolidRow {
  std::vector<int> may, second;
  int must_absorption, must_flop;
  std::vector<Entry> low_absorption;
  std::vector<Entry> low_flop;  // {-1, 0}: the row's must-use flop control -> 0
  std::vector<Entry> high_absorption{};
  int high_absorption_threshold = 0;
  std::vector<Entry> high_flop{};  // written only when the substitute is priced
  int high_flop_threshold = 0;
};

// Both ends are inclusive: {13, 16} yields 13, 14, 15, 16, and {26, 26} yields the single id 26.
std::vector<int> Span(std::initializer_list<std::pair<int, int>> ranges) {
  std::vector<int> ids;
  for (auto [a, b] : ranges)
    for (int i = a; i <= b; ++i) ids.push_back(i);
  return ids;
}

// Returns a pointer into static storage, valid for the rest of the program, or nullptr when the
// line or the solid kind has no row.
const SolidRow* SolidRowFor(int line, int solid_kind) {
  static const std::vector<Entry> kLine0Low{{68, 0}, {69, 1}, {71, 2}, {72, 3}, {74, 5},
                                            {76, 6}, {78, 7}, {80, 8}, {87, 9}};
  static const std::vector<Entry> kTwoCoatLow{{13, 0}, {14, 1}, {16, 2}, {17, 3}, {18, 4},
                                              {19, 5}, {22, 6}, {26, 7}, {33, 8}, {52, 9}};
  static const std::vector<int> kTwoCoatMay =
      Span({{13, 16}, {19, 21}, {26, 26}, {39, 39}, {43, 43}, {48, 49}, {53, 53}, {56, 56}, {59, 59}, {63, 63}});
  static const std::vector<int> kTwoCoatSecond = Span({{22, 22},
                                                       {27, 28},
                                                       {31, 31},
                                                       {33, 33},
                                                       {36, 37},
                                                       {42, 42},
                                                       {45, 45},
                                                       {50, 50},
                                                       {54, 54},
                                                       {58, 58},
                                                       {60, 60},
                                                       {62, 62},
                                                       {65, 67}});
  static const SolidRow kLine0OneCoat{
      Span({{68, 71}, {73, 76}, {78, 78}, {80, 84}, {86, 86}, {88, 91}}), {77}, 87, 3, kLine0Low, {{3, 0}}};
  // This row and the next differ only in the must-use flop control, 2 or 3. The -1 entry follows
  // that field, so the low substitute 0 lands on flop 2 here and on flop 3 in the other.
  static const SolidRow kTwoCoatFlop2{kTwoCoatMay, kTwoCoatSecond, 52, 2, kTwoCoatLow, {{-1, 0}}};
  static const SolidRow kTwoCoatFlop3{kTwoCoatMay, kTwoCoatSecond, 52, 3, kTwoCoatLow, {{-1, 0}}};
  static const SolidRow kLine3{
      Span({{6, 9}, {12, 12}, {14, 14}, {18, 18}, {22, 22}, {25, 25}, {27, 29}, {32, 33}, {37, 37}}),
      Span({{11, 11}, {13, 13}, {19, 21}, {23, 24}, {34, 34}, {36, 36}}),
      10,
      1,
      {{6, 0}, {7, 1}, {10, 2}, {12, 3}, {22, 4}, {27, 5}},
      {{1, 0}}};
  static const SolidRow kLine4{
      Span({{1, 1}, {5, 6}, {10, 10}, {12, 12}, {15, 15}, {20, 20}, {26, 26}, {29, 29}, {31, 31}, {39, 39}}),
      Span({{2, 2},
            {4, 4},
            {7, 9},
            {11, 11},
            {13, 13},
            {16, 16},
            {19, 19},
            {21, 21},
            {27, 28},
            {30, 30},
            {32, 33},
            {37, 37}}),
      0,
      3,
      {{0, 22}, {31, 23}, {15, 24}, {5, 25}, {29, 34}, {12, 35}},
      {{3, 1}}};
  static const SolidRow kLine5{
      Span({{1, 1}, {5, 6}, {10, 10}, {12, 12}, {15, 15}, {20, 20}, {26, 26}, {29, 29}, {31, 31}, {34, 34}, {37, 37}}),
      Span({{4, 4}, {7, 9}, {13, 13}, {16, 16}, {19, 19}, {21, 21}, {25, 25}, {27, 28}, {30, 30}, {32, 32}, {38, 38}}),
      0,
      3,
      {{0, 22}, {31, 23}, {28, 35}},
      {{3, 1}}};
  static const std::vector<Entry> kLine7Low{{10, 0}, {11, 1}, {13, 2}, {14, 3}, {15, 4},
                                            {16, 5}, {19, 6}, {23, 7}, {28, 8}, {40, 9}};
  static const SolidRow kLine7{Span({{10, 13}, {16, 17}, {27, 28}, {30, 32}, {34, 34}, {38, 38}, {46, 47}}),
                               Span({{18, 18}, {20, 21}, {25, 25}, {35, 36}, {39, 39}, {41, 41}, {44, 44}}),
                               40,
                               1,
                               kLine7Low,
                               {{1, 0}}};
  // The one row with high substitutes: absorption 38 -> 54 with threshold 40, and flop 1 -> 2 with
  // threshold 93. Its low flop list is empty.
  static const SolidRow kLine8{
      Span({{10, 13}, {16, 17}, {27, 28}, {30, 31}, {34, 34}, {38, 38}, {47, 47}, {51, 53}}),
      Span({{18, 18}, {20, 21}, {25, 25}, {32, 32}, {35, 36}, {39, 39}, {41, 41}, {44, 44}, {46, 46}}),
      40,
      1,
      {{10, 0}, {11, 1}, {13, 2}, {14, 3}, {16, 5}, {19, 6}, {23, 7}, {28, 8}, {40, 9}},
      {},
      {{38, 54}},
      40,
      {{1, 2}},
      93};
  switch (line) {
    case 0:
      return solid_kind == 0 ? &kLine0OneCoat : solid_kind == 1 ? &kTwoCoatFlop2 : nullptr;
    case 1:
    case 2:
      return solid_kind == 0 ? &kTwoCoatFlop3 : solid_kind == 1 ? &kTwoCoatFlop2 : nullptr;
    case 3:
    case 6:
      return &kLine3;
    case 4:
      return &kLine4;
    case 5:
      return &kLine5;
    case 7:
      return &kLine7;
    case 8:
      return &kLine8;
    default:
      return nullptr;
  }
}

// Guards the ids passed to `offer`. Must-use ids and substitute entries index the arrays without
// this check, so new table values there must lie in 0..99.
bool Valid(int id) { return id >= 0 && id < 100; }

}  // namespace

// Resets `out` before looking for a row, so a false return still leaves it fully cleared, with no
// states and no substitutes.
bool PresetSolidCcm(int paint_line, int solid_kind, int pass, const PresetPrices& prices, SolidCcmPreset& out) {
  constexpr int kAbs = 0, kFlop = 3;
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i < 100; ++i) {
      out.states[c][i] = 0;
      out.low[c][i] = out.high[c][i] = -1;
      out.high_threshold[c][i] = 0;
    }
  const SolidRow* row = SolidRowFor(paint_line, solid_kind);
  if (row == nullptr) return false;
  auto offer = [&](int id) {
    if (Valid(id) && prices[kAbs][id] != 0.0) out.states[kAbs][id] = 1;
  };
  for (int id : row->may) offer(id);
  if (pass == 1)
    for (int id : row->second) offer(id);
  // The must-use colorants stay whatever their price.
  out.states[kAbs][row->must_absorption] = 2;
  out.states[kFlop][row->must_flop] = 2;
  for (const Entry& e : row->low_absorption)
    if (prices[kAbs][e.to] != 0.0) out.low[kAbs][e.from] = static_cast<std::int16_t>(e.to);
  // Flop substitutes on the low side are written without a price test, unlike the absorption ones
  // above.
  for (const Entry& e : row->low_flop)
    out.low[kFlop][e.from == -1 ? row->must_flop : e.from] = static_cast<std::int16_t>(e.to);
  for (const Entry& e : row->high_absorption) {
    if (prices[kAbs][e.to] != 0.0) out.high[kAbs][e.from] = static_cast<std::int16_t>(e.to);
    // The threshold is stored even when the substitute has no price, so a threshold above 0 does
    // not prove a substitute exists; `high` may still be -1.
    out.high_threshold[kAbs][e.from] = static_cast<std::int16_t>(row->high_absorption_threshold);
  }
  for (const Entry& e : row->high_flop) {
    if (prices[kFlop][e.to] != 0.0) out.high[kFlop][e.from] = static_cast<std::int16_t>(e.to);
    out.high_threshold[kFlop][e.from] = static_cast<std::int16_t>(row->high_flop_threshold);
  }
  return true;
}

}  // namespace engine
