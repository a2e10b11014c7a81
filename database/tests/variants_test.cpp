// The search variants and the filters on the hit table.

#include <cstring>

#include "core/data/edition.h"
#include "core/data/global_objects.h"
#include "database/search/database_search.h"
#include "database/search/search_variants.h"
#include "database/store/entry_registration.h"
#include "database/store/tests/db_entries.h"

namespace database::testing {
namespace {

using Hits = std::vector<std::pair<int, int>>;

// Lists the hits as entry and step pairs in table order, so comparing the result also checks that
// a filter keeps the order.
Hits Current() {
  Hits hits;
  for (int i = 0; i < DBHitTable.count; ++i) hits.emplace_back(DBHitTable.entry[i], DBHitTable.step[i]);
  return hits;
}

// The record is zeroed first because strncpy adds no terminator when the text fills its limit.
DBHeader3Record Items(const char* item16_3, const char* item512_0 = "") {
  DBHeader3Record r{};
  std::strncpy(r.item16[3], item16_3, 15);
  std::strncpy(r.item512[0], item512_0, 511);
  return r;
}

// Fixture with three entries and four steps: entry 0 has two steps, entries 1 and 2 one each. An
// unrestricted search therefore finds four hits, and the tests read each filter's effect from what
// is left. The variants search first and then narrow the shared hit table.
class VariantTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    StepSpec a, b;
    a.comment = "first coat ok";
    // The step of entry 1 has no comment and differs in its colorants: 5 with a negligible amount
    // and 2 with a real one. The colorant filters rely on this contrast.
    b.formula = {{0, 5, 0.00005f}, {1, 2, 10.0f}};
    const DBHeader3Record jpn = Items("JPN", "long note"), jpn2 = Items("JPN2"), ind = Items("ind");
    PutEntry(0, {"2CM/P", "C0", "ENTRY ZERO", "", "T1"}, {a, a}, &jpn);
    PutEntry(1, {"2CM/P", "C1", "ENTRY ONE", "", "T2"}, {b}, &jpn2);
    PutEntry(2, {"2CM/P", "C2", "ENTRY TWO", "", "T9"}, {a}, &ind);
    ASSERT_EQ(ManageDatabaseEntry(4, 1, 0), 0);
  }
  // Fills the hit table with n copies of one hit, so the limits on hit counts can be reached
  // without storing thousands of entries.
  static void Repeat(int entry, int step, int n) {
    ClearHitTable();
    for (int i = 0; i < n; ++i) DBHitTable.entry[i] = entry, DBHitTable.step[i] = static_cast<std::int16_t>(step);
    DBHitTable.count = n;
  }
};

TEST_F(VariantTest, Header3SearchWithBlankPatternsKeepsTheSearch) {
  // Spaces alone count as no pattern, so the search result passes through unfiltered.
  std::strcpy(DBSearchCriteria.header3.item64[2], "   ");
  const int n = SearchDatabaseWithHeader3(0, 0, DBCoatTypeFilter{}, 0, 1);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(Current(), (Hits{{0, 0}, {0, 1}, {1, 0}, {2, 0}}));
}

TEST_F(VariantTest, Header3SearchMatchesItemsAndComment) {
  const struct {
    const char* item16_3;
    const char* item512_0;
    const char* comment;
    Hits hits;
  } cases[] = {
      {"JPN*", "", "", {{0, 0}, {0, 1}, {1, 0}}},
      {"jpn", "", "", {{0, 0}, {0, 1}}},  // folded case
      {"*N2", "", "", {{1, 0}}},
      {"", "*NOTE*", "", {{0, 0}, {0, 1}}},
      {"", "", "first*", {{0, 0}, {0, 1}, {2, 0}}},  // the comment of step 0
      {"IND", "", "*coat*", {{2, 0}}},
      {"IND", "", "*paint*", {}},
  };
  for (const auto& c : cases) {
    // The criteria are global, so a pattern left from the previous case would narrow this one too.
    ClearPatterns();
    std::strcpy(DBSearchCriteria.header3.item16[3], c.item16_3);
    std::strcpy(DBSearchCriteria.header3.item512[0], c.item512_0);
    std::strcpy(DBSearchCriteria.comment_pattern, c.comment);
    SearchDatabaseWithHeader3(0, 0, DBCoatTypeFilter{}, 0, 1);
    EXPECT_EQ(Current(), c.hits) << c.item16_3 << " " << c.item512_0 << " " << c.comment;
  }
  // Without case folding "jpn" matches nothing.
  ClearPatterns();
  std::strcpy(DBSearchCriteria.header3.item16[3], "jpn");
  // The last argument switches case folding, and with 0 the stored "JPN" no longer equals the
  // pattern.
  EXPECT_EQ(SearchDatabaseWithHeader3(0, 0, DBCoatTypeFilter{}, 0, 0), 0);
}

TEST_F(VariantTest, Header3SearchDropsHitsWithoutReadableComment) {
  // The plain search does not need this file and still finds its four hits, so a result of zero
  // comes from dropping hits whose comment record cannot be read.
  std::filesystem::remove(Host(SetFile("DBCM.dat")));
  std::strcpy(DBSearchCriteria.header3.item16[3], "*");  // a pattern that matches everything
  std::strcpy(DBSearchCriteria.header3.item16[4], " x");
  EXPECT_EQ(SearchDatabaseWithHeader3(0, 0, DBCoatTypeFilter{}, 0, 1), 0);
}

TEST_F(VariantTest, ColorantStateKeepsTheFirst200Allowed) {
  core::WorkRecord& w = core::WorkTable[3];
  // States are indexed by colorant group and id. The values 1 and 2 both allow a colorant and 0
  // forbids it.
  w.SelectionStates[0][1] = 1;
  w.SelectionStates[1][2] = 2;
  Repeat(0, 0, 350);
  FilterHitsByColorantState(3);
  EXPECT_EQ(DBHitTable.count, 200);
  // Entry 1 uses colorant 5, state 0, with an amount too small to count.
  Repeat(1, 0, 2);
  FilterHitsByColorantState(3);
  // Both hits stay: colorant 5 is forbidden, but its amount of 0.00005 is ignored, and colorant 2
  // has state 2.
  EXPECT_EQ(DBHitTable.count, 2);
  // Forbidding colorant 2, whose amount of 10 does count, now removes both hits.
  w.SelectionStates[1][2] = 0;
  Repeat(1, 0, 2);
  FilterHitsByColorantState(3);
  EXPECT_EQ(DBHitTable.count, 0);
}

TEST_F(VariantTest, SelectedColorantsKeepAtMost10000) {
  DBSearchColorantFlags[1][2] = 1;
  // Exactly 10000 hits are still allowed without a message. One more cuts the table to 10000 and
  // reports it.
  Repeat(1, 0, 10000);
  FilterHitsBySelectedColorants();
  EXPECT_EQ(DBHitTable.count, 10000);
  EXPECT_TRUE(Shown().empty());
  Repeat(1, 0, 10001);
  FilterHitsBySelectedColorants();
  EXPECT_EQ(DBHitTable.count, 10000);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Search Results are more than 10,000."});
  DBSearchColorantFlags[1][2] = 0;
  DBSearchColorantFlags[0][1] = 1;
  ClearHitTable();
  // Entry 1 comes first and lacks the newly selected colorant, so the surviving entry 0 has to
  // move up to the front.
  DBHitTable.entry[0] = 1, DBHitTable.entry[1] = 0, DBHitTable.step[0] = DBHitTable.step[1] = 0;
  DBHitTable.count = 2;
  FilterHitsBySelectedColorants();
  EXPECT_EQ(Current(), (Hits{{0, 0}}));
  // The flags are global and would otherwise restrict later searches by colorant.
  std::memset(DBSearchColorantFlags, 0, sizeof DBSearchColorantFlags);
}

TEST_F(VariantTest, Header3TextAndSetFilters) {
  // Filters shrink the hit table in place, so each check starts again from a fresh search with
  // four hits.
  auto all = [] {
    ClearPatterns();
    return SearchDatabase(0, 0, DBCoatTypeFilter{}, 0);
  };
  ASSERT_EQ(all(), 4);
  // An item index outside the record, here 10 or -1, leaves the hits as they are.
  EXPECT_EQ(FilterHitsByHeader3Text(0, 16, 10, "JPN"), 4);
  EXPECT_EQ(FilterHitsByHeader3Text(0, 16, -1, "JPN"), 4);
  EXPECT_EQ(FilterHitsByHeader3Text(0, 16, 3, " JPN "), 1);  // JPN and JPN2 dropped; "ind" stays
  EXPECT_EQ(Current(), (Hits{{2, 0}}));
  all();
  // Mode 1 keeps the matches that mode 0 drops: the two steps of entry 0 and, through "JPN2",
  // entry 1.
  EXPECT_EQ(FilterHitsByHeader3Text(1, 16, 3, "JPN"), 3);
  all();
  EXPECT_EQ(FilterHitsByHeader3Text(0, 16, 3, "IND"), 4);  // case-sensitive
  all();
  EXPECT_EQ(FilterHitsByHeader3Text(2, 16, 3, "JPN"), 4);  // another mode drops only unreadable hits
  all();
  EXPECT_EQ(FilterHitsByHeader3Set(0, 16, 3, {}), 4);
  // Unlike the text filter, the set compares whole items: "JPN2" removes entry 1 and leaves the
  // plain "JPN" of entry 0.
  EXPECT_EQ(FilterHitsByHeader3Set(0, 16, 3, {{"JPN2", "x"}}), 3);
  EXPECT_EQ(Current(), (Hits{{0, 0}, {0, 1}, {2, 0}}));
  all();
  EXPECT_EQ(FilterHitsByHeader3Set(1, 16, 3, {{"JPN2", "x"}}), 1);
}

// Merged hits of several sets share entry numbers: each is read from the set it was found in.
TEST_F(VariantTest, Header3FiltersReadEachHitFromItsOwnSet) {
  // Selects the private set for PutEntry, so that entry 0 exists in two sets with different items.
  core::DBSetSelector = 1;
  const DBHeader3Record elsewhere = Items("IND");
  PutEntry(0, {"2CM/P", "P0", "PRIVATE ZERO", "", "T1"}, {StepSpec{}}, &elsewhere);
  ASSERT_EQ(ManageDatabaseEntry(4, 1, 0), 0);
  // Selects neither of the two sets the hits come from. A filter that read through the selector
  // instead of each hit's set code would look in the wrong set.
  core::DBSetSelector = 2;
  ClearHitTable();
  DBHitTable.entry[0] = 0, DBHitTable.step[0] = 0, DBHitTable.set_code[0] = 1;  // the private "IND"
  DBHitTable.entry[1] = 0, DBHitTable.step[1] = 0, DBHitTable.set_code[1] = 0;  // the general "JPN"
  DBHitTable.count = 2;
  EXPECT_EQ(FilterHitsByHeader3Text(0, 16, 3, "JPN"), 1);
  EXPECT_EQ(DBHitTable.set_code[0], 1) << "the private hit stays, the general one goes";
  EXPECT_EQ(core::DBSetSelector, 2) << "the set searched last stays selected";
  core::DBSetSelector = 0;
}

TEST_F(VariantTest, TextListSearchComparesCarMakerNames) {
  // This edition together with a selected region makes SearchDatabase compare maker names instead
  // of the codes themselves.
  core::EditionCode = 3;
  // Entries 0 and 1 are of region JPN; entry 2's "ind" is no region, so both maps serve it.
  core::RegionCodeMaps[0] = {{"T1", "MAKER ONE"}, {"T2", "MAKER TWO"}};
  core::RegionCodeMaps[1] = {{"T9", "MAKER TWO"}};
  SelectedRegionIndex = 0;
  ClearPatterns();
  std::strcpy(DBSearchCriteria.header_pattern5, "T2");
  // "T2" stands for MAKER TWO in the first map. Entry 1 carries that code, and entry 2 reaches the
  // same name through "T9" in the second map; entry 0 is MAKER ONE.
  EXPECT_EQ(SearchDatabase(0, 0, DBCoatTypeFilter{}, 0), 2);
  EXPECT_EQ(Current(), (Hits{{1, 0}, {2, 0}}));         // T9 names the same maker
  std::strcpy(DBSearchCriteria.header_pattern5, "T7");  // no map knows the code
  EXPECT_EQ(SearchDatabase(0, 0, DBCoatTypeFilter{}, 0), 0);
  // An entry that cannot be read ends the text search.
  std::strcpy(DBSearchCriteria.header_pattern5, "");
  std::filesystem::remove(Host(SetFile("DBCM.dat")));
  // Even with an empty pattern the text search reads the entries' records, so the removed file
  // makes it fail with -1 and an empty hit table.
  EXPECT_EQ(SearchDatabase(0, 0, DBCoatTypeFilter{}, 0), -1);
  EXPECT_EQ(DBHitTable.count, 0);
  SelectedRegionIndex = -1;
  EXPECT_EQ(SearchDatabase(0, 0, DBCoatTypeFilter{}, 0), 4);  // no region: the plain search
  SelectedRegionIndex = 0;
  // The region maps are global, so they are emptied for the tests that follow.
  core::RegionCodeMaps[0].clear();
  core::RegionCodeMaps[1].clear();
}

}  // namespace
}  // namespace database::testing
