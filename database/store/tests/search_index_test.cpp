// The search index built from the index and header files.

#include "database/store/search_index.h"

#include "database/store/entry_registration.h"
#include "database/store/tests/db_entries.h"

namespace database::testing {
namespace {

class SearchIndexTest : public DatabaseTest {};

// Index records of entries with their tag L* of each step at the first tag angle.
void PutIndex(const char* set, const std::vector<std::vector<std::int16_t>>& first_tags,
              const std::vector<std::string>& texts1) {
  // Writes both files whole, one record per entry. The tag of step s goes to 60 + 18 * s, as a
  // step has nine int16 tags. Text 1 goes cut to ten bytes into the index record and in full to
  // the start of the header record. The texts list must be as long as the tag list.
  std::vector<std::uint8_t> dbt(240 * first_tags.size(), 0), dbh(21444 * first_tags.size(), 0);
  for (std::size_t e = 0; e < first_tags.size(); ++e) {
    PutI32(dbt.data(), 240 * e, static_cast<std::int32_t>(e));
    for (std::size_t s = 0; s < first_tags[e].size(); ++s) PutI16(dbt.data(), 240 * e + 60 + 18 * s, first_tags[e][s]);
    std::memcpy(dbt.data() + 240 * e + 4, texts1[e].data(), std::min<std::size_t>(texts1[e].size(), 10));
    std::memcpy(dbh.data() + 21444 * e, texts1[e].data(), texts1[e].size());
  }
  ASSERT_TRUE(platform::fs::WriteFileAtomically(DatabaseTest::SetFile("DBT.dat", set), dbt));
  ASSERT_TRUE(platform::fs::WriteFileAtomically(DatabaseTest::SetFile("DBH.dat", set), dbh));
}

// Reduces a copy to its entry and step pairs in row order, so that a comparison checks the order
// of the rows as well as their number.
std::vector<std::pair<int, int>> Rows(const DBSearchIndexCopy& copy) {
  std::vector<std::pair<int, int>> rows;
  for (int i = 0; i < copy.count; ++i) rows.emplace_back(copy.rows[i].entry, copy.rows[i].step);
  return rows;
}

// A first tag of zero ends an entry, so in entry 2 the 1700 at step 3 is never reached and steps 0
// and 1 remain. Step 0 has an exception: entry 1 has no tag but gets a row because it has a text.
TEST_F(SearchIndexTest, StepsCountWhileTheirFirstTagHasLightness) {
  PutIndex("DataBase",
           {{0, 0},                           // no tags, no texts: no row
            {0},                              // no tags, a text: step 0 only
            {2000, 1900, 0, 1700},            // step 2 zero ends the entry
            {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},  // ten steps
           {"", "NAMED", "X", "Y"});
  ASSERT_EQ(ManageDatabaseEntry(4, 1, 0), 0);
  std::vector<std::pair<int, int>> expected = {{1, 0}, {2, 0}, {2, 1}};
  for (int s = 0; s < 10; ++s) expected.emplace_back(3, s);
  EXPECT_EQ(Rows(DBSearchIndex.general), expected);
  EXPECT_EQ(Rows(DBSearchIndex.current), expected);
  EXPECT_STREQ(DBSearchIndex.general.texts[0].text[0], "NAMED");
  EXPECT_EQ(core::DBSetSelector, 0);
}

TEST_F(SearchIndexTest, RebuildingOneSetAlsoResetsTheCurrentCopy) {
  PutIndex("DataBase", {{100}}, {"G"});
  PutIndex("DataBaseU", {{100}, {100}}, {"U1", "U2"});
  ASSERT_EQ(ManageDatabaseEntry(4, 0, 0), 0);
  EXPECT_EQ(DBSearchIndex.user.count, 2);
  // Makes the user set current first, with two rows, so that the drop to the general set's single
  // row after the next rebuild can be seen.
  ASSERT_TRUE(MakeSearchIndexCurrent(kUserSet));
  EXPECT_EQ(core::DBSetSelector, 2);
  EXPECT_EQ(DBSearchIndex.current.count, 2);
  ASSERT_EQ(ManageDatabaseEntry(4, 3, 0), 0);
  EXPECT_EQ(core::DBSetSelector, 0);
  EXPECT_EQ(DBSearchIndex.current.count, 1);
  EXPECT_STREQ(DBSearchIndex.current.texts[0].text[0], "G");
  // A set number that does not exist is answered with false.
  EXPECT_FALSE(MakeSearchIndexCurrent(5));
}

// The private set is first indexed with one row, then its index file is removed. The second
// rebuild has to clear the old row, still return 0 and show the user nothing.
TEST_F(SearchIndexTest, MissingFilesGiveAnEmptyCopyWithoutMessage) {
  PutIndex("DataBaseP", {{100}}, {"P"});
  ASSERT_EQ(ManageDatabaseEntry(4, 2, 0), 0);
  EXPECT_EQ(DBSearchIndex.private_set.count, 1);
  std::filesystem::remove(Host(SetFile("DBT.dat", "DataBaseP")));
  ASSERT_EQ(ManageDatabaseEntry(4, 2, 0), 0);
  EXPECT_EQ(DBSearchIndex.private_set.count, 0);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(SearchIndexTest, CurrentCopyHoldsAtMost40000Rows) {
  // Only the count is set, leaving one free place without filling the rows before it. The next
  // append takes that place and the one after it is refused.
  DBSearchIndex.current.count = kIndexCapacity - 1;
  const std::int16_t tag[3][3] = {};
  EXPECT_TRUE(AppendCurrentIndexRow(1, 0, tag, DBIndexTexts{}));
  EXPECT_FALSE(DBSearchIndex.current.overflowed);
  EXPECT_FALSE(AppendCurrentIndexRow(1, 1, tag, DBIndexTexts{}));
  EXPECT_EQ(DBSearchIndex.current.count, kIndexCapacity);
  // The refused row and those after it are left to the files.
  EXPECT_TRUE(DBSearchIndex.current.overflowed);
  EXPECT_EQ(DBSearchIndex.current.rest_entry, 1);
  EXPECT_EQ(DBSearchIndex.current.rest_step, 1);
  EXPECT_FALSE(AppendCurrentIndexRow(2, 0, tag, DBIndexTexts{}));
  EXPECT_EQ(DBSearchIndex.current.rest_entry, 1) << "the rest still starts at the first refused row";
}

// More steps than the index holds: the copy is full and names where the rest starts, and the
// rest is offered from the files, each row once.
TEST_F(SearchIndexTest, StepsBeyondTheCapacityAreLeftToTheFiles) {
  // Entry 0 has five steps so that the limit falls inside an entry. Entries 0 to 3999 give 5 +
  // 3999 * 10 = 39995 rows, so entry 4000 gets steps 0 to 4 in and its steps 5 to 9 are left over.
  constexpr int kEntries = 4001;  // entry 0 with 5 steps, then 4,000 entries of 10: 40,005 rows
  std::vector<std::uint8_t> dbt(240 * kEntries, 0);
  for (int e = 0; e < kEntries; ++e) {
    PutI32(dbt.data(), 240 * static_cast<std::size_t>(e), e);
    for (int s = 0; s < (e == 0 ? 5 : 10); ++s)
      PutI16(dbt.data(), 240 * static_cast<std::size_t>(e) + 60 + 18 * static_cast<std::size_t>(s), 100);
  }
  ASSERT_TRUE(platform::fs::WriteFileAtomically(SetFile("DBT.dat", "DataBase"), dbt));
  // Growing a file this way fills it with zeros, hence the empty texts. resize_file needs the file
  // to exist already.
  std::filesystem::resize_file(Host(SetFile("DBH.dat", "DataBase")), 21444ull * kEntries);  // texts all empty
  ASSERT_EQ(ManageDatabaseEntry(4, 1, 0), 0);
  const DBSearchIndexCopy& general = DBSearchIndex.general;
  EXPECT_EQ(general.count, kIndexCapacity);
  ASSERT_TRUE(general.overflowed);
  EXPECT_EQ(general.rest_entry, 4000);
  EXPECT_EQ(general.rest_step, 5);
  EXPECT_EQ(general.rows[kIndexCapacity - 1].entry, 4000);
  EXPECT_EQ(general.rows[kIndexCapacity - 1].step, 4);
  EXPECT_TRUE(DBSearchIndex.current.overflowed) << "the current copy knows it too";

  std::vector<std::pair<int, int>> rest;
  // The callback's return value steers the walk: true asks for the next row, false ends it. The
  // current copy must offer the same remaining rows as the general one it was taken from.
  ForEachRowBeyondIndex(DBSearchIndex.current, true, [&](const DBIndexRow& row, const DBIndexTexts&) {
    rest.emplace_back(row.entry, row.step);
    return true;
  });
  EXPECT_EQ(rest, (std::vector<std::pair<int, int>>{{4000, 5}, {4000, 6}, {4000, 7}, {4000, 8}, {4000, 9}}));
  int offered = 0;
  // Returns true for the first row and false for the second, so exactly two of the five remaining
  // rows are offered.
  ForEachRowBeyondIndex(general, false, [&](const DBIndexRow&, const DBIndexTexts&) { return ++offered < 2; });
  EXPECT_EQ(offered, 2) << "the walk stops when told";

  // One entry fewer fits: nothing is left over.
  dbt.resize(240 * (kEntries - 1));
  ASSERT_TRUE(platform::fs::WriteFileAtomically(SetFile("DBT.dat", "DataBase"), dbt));
  ASSERT_EQ(ManageDatabaseEntry(4, 1, 0), 0);
  EXPECT_EQ(general.count, kIndexCapacity - 5);
  EXPECT_FALSE(general.overflowed);
}

}  // namespace
}  // namespace database::testing
