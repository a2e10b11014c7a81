// The touch database screen's pieces of the formula database: person texts, search patterns
// and joins, key texts, Unique Code lookup and the record assembly.

#include "database/search/touch_search.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>

#include "database/search/touch_record.h"
#include "database/store/search_index.h"
#include "database/store/tests/db_entries.h"

namespace database::testing {
namespace {

// Form 0 is name and bracket, 1 a name alone, 2 a bracket alone, 3 an empty text, -1 an unusable
// one. A bracketed text with a part over 15 bytes is refused, while a bare name is cut: 14 letters
// and a two-byte character make 16 bytes, and a cut at 15 would split that character, so 14
// remain.
TEST(TouchPerson, FormsAndPartsOfPersonTexts) {
  const std::string p15(15, 'p'), p16(16, 'p');
  struct Case {
    std::string text;
    int form;
    bool error;
    std::string first, bracket;
  } cases[] = {
      {"AB[CD]", 0, false, "AB", "CD"},
      {"AB", 1, false, "AB", ""},
      {"[CD]", 2, false, "", "CD"},
      {"", 3, false, "", ""},
      {"AB[]", 0, false, "AB", ""},
      {"[]", -1, false, "", ""},  // unusable, but no message
      {"AB]", -1, true, "", ""},
      {"AB[C][D]", -1, true, "", ""},
      {"AB[C]D", -1, true, "", ""},
      {"[C", -1, true, "", ""},
      {"AB]CD[", -1, true, "", ""},
      {p15 + "[" + p15 + "]", 0, false, p15, p15},
      {p16 + "[CD]", -1, true, "", ""},  // '[' at position 16
      {"AB[" + p16 + "]", -1, true, "", ""},
      // A bracketless name is cut to its part's 15 bytes, on a character boundary.
      {p16 + "q", 1, false, p15, ""},
      {"pppppppppppppp\xC3\xA9", 1, false, "pppppppppppppp", ""},
  };
  for (const Case& c : cases) {
    const PersonForm f = CheckPersonFormat(c.text);
    EXPECT_EQ(f.form, c.form) << c.text;
    EXPECT_EQ(f.format_error, c.error) << c.text;
    EXPECT_EQ(f.first, c.first) << c.text;
    EXPECT_EQ(f.bracket, c.bracket) << c.text;
  }
}

// Mode 1 puts the work person first and brackets the origin person, or the colour-matching one
// without an origin. Mode 2 ignores the work person. Empty text and no text differ: mode 1 with
// three empty names gives the former, mode 2 with a work person alone the latter.
TEST(TouchPerson, PersonTextsComposedForEachOpenMode) {
  struct Case {
    int mode;
    const char *w, *c, *o;
    std::optional<std::string> text;
  } cases[] = {
      {1, "W", "C", "O", "W[O]"},     {1, "W", "C", "", "W[C]"},        {1, "W", "", "", "W"},
      {1, "", "C", "O", "[O]"},       {1, "", "C", "", "[C]"},          {1, "", "", "", ""},
      {2, "W", "C", "O", "C[O]"},     {2, "W", "C", "", "C"},           {2, "", "", "O", "[O]"},
      {2, "W", "", "", std::nullopt}, {0, "W", "C", "O", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PersonTextForOpenMode(c.mode, c.w, c.c, c.o), c.text) << c.mode << c.w << c.c << c.o;
  // A chosen result row takes the colour-matching person first when the work has none.
  EXPECT_EQ(PersonTextForOpenMode(1, "", "C", "O", PersonSource::kChosenRow), "[C]");
  EXPECT_EQ(PersonTextForOpenMode(1, "", "", "O", PersonSource::kChosenRow), "[O]");
  // A long work person keeps the form within the 31 bytes of the field.
  const std::string composed = ComposePersonText(std::string(20, 'w'), "ORIGIN");
  // The name is cut before the bracket is added: 15 bytes and the 8 of [ORIGIN] make 23. Cutting
  // the finished text instead could lose the closing bracket and fail the format check.
  EXPECT_EQ(composed, std::string(15, 'w') + "[ORIGIN]");
  EXPECT_EQ(CheckPersonFormat(composed).form, 0);
}

// Item 2 takes the colour-matching pattern and item 3 the origin pattern. Two names are tested in
// one pass; a plain name needs a pass for each role, and JoinPersonHits puts the hits together.
TEST(TouchPerson, SearchPatternsByForm) {
  PersonSearchPlan both = PlanPersonSearch(true, "AB[CD]");
  EXPECT_EQ(both.first_item2, "*AB*");
  EXPECT_EQ(both.first_item3, "*CD*");
  EXPECT_FALSE(both.second_pass);
  PersonSearchPlan name = PlanPersonSearch(true, "AB");  // both roles
  EXPECT_EQ(name.first_item2, "*AB*");
  EXPECT_EQ(name.first_item3, "");
  EXPECT_TRUE(name.second_pass);
  EXPECT_EQ(name.second_item3, "*AB*");
  PersonSearchPlan matching = PlanPersonSearch(true, "AB[]");  // the colour-matching role only
  EXPECT_EQ(matching.first_item2, "*AB*");
  EXPECT_FALSE(matching.second_pass);
  PersonSearchPlan origin = PlanPersonSearch(true, "[AB]");  // the origin role only
  EXPECT_EQ(origin.first_item2, "");
  EXPECT_TRUE(origin.second_pass);
  EXPECT_EQ(origin.second_item3, "*AB*");
  // The star and 14 letters make 15 characters; the closing star would be the sixteenth.
  EXPECT_EQ(PlanPersonSearch(true, "ABCDEFGHIJKLMN").first_item2, "*ABCDEFGHIJKLMN");  // no closing '*'
  EXPECT_TRUE(name.plain_name);
  EXPECT_FALSE(both.plain_name);
  // A name of blanks sets no pattern, and is no plain name that keeps the general set out.
  PersonSearchPlan blanks = PlanPersonSearch(true, "   ");
  EXPECT_EQ(blanks.first_item2, "");
  EXPECT_EQ(blanks.second_item3, "");
  EXPECT_FALSE(blanks.plain_name);
  EXPECT_EQ(PlanPersonSearch(true, "  [CD]").first_item2, "");
  EXPECT_EQ(PlanPersonSearch(true, "AB]").form, -1);
  // With the person search off, the text is not judged: the malformed one counts as form 3, like
  // an empty text.
  EXPECT_EQ(PlanPersonSearch(false, "AB]").form, 3);
}

// Builds n consecutive entries, on the heap because a table has room for kHitCapacity rows. Set
// code 0 makes the 1 written by the join visible.
std::unique_ptr<DBHitTableRecord> Hits(int n, int first_entry) {
  auto t = std::make_unique<DBHitTableRecord>();
  for (int i = 0; i < n; ++i) {
    t->entry[i] = first_entry + i;
    t->step[i] = 0;
    t->set_code[i] = 0;
    t->score[i] = 0;
  }
  t->count = n;
  return t;
}

TEST(TouchPerson, JoinPutsOriginHitsFirstAndStopsAtTheTable) {
  auto second = Hits(2, 100);
  auto first = Hits(3, 200);
  // The second argument is appended to the first in place and is itself left usable, as the next
  // join shows. Rows from both tables end with set code 1.
  JoinPersonHits(*second, *first);
  ASSERT_EQ(second->count, 5);
  const int order[] = {100, 101, 200, 201, 202};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(second->entry[i], order[i]);
    EXPECT_EQ(second->set_code[i], 1);
  }
  auto none = Hits(0, 0);
  JoinPersonHits(*none, *first);
  EXPECT_EQ(none->count, 3);
  EXPECT_EQ(none->entry[0], 200);
  // 39,999 hits of the second pass and 10,000 kept ones: the join ends at the table's size.
  auto full = Hits(kHitLimit, 0);
  auto kept = Hits(10000, 50000);
  JoinPersonHits(*full, *kept);
  // One row is free behind the 39,999 hits: the first kept hit, entry 50000, takes it, and the
  // other 9,999 are dropped.
  EXPECT_EQ(full->count, kHitCapacity);
  EXPECT_EQ(full->entry[kHitCapacity - 1], 50000);
}

TEST(TouchSearchPieces, KeyTextsAndCoatFilters) {
  // The text is the entry in eight digits, the step in two, then a letter for the set: 00000012,
  // 03, P.
  EXPECT_EQ(CandidateKeyText(12, 3, 1), "0000001203P");
  EXPECT_EQ(CandidateKeyText(12, 3, 0), "0000001203G");
  EXPECT_EQ(CandidateKeyText(12, 3, 2), "0000001203U");
  EXPECT_EQ(CandidateKeyText(12, 3, 3), "0000001203C");
  EXPECT_EQ(CandidateKeyText(12, 3, 10), "0000001203");  // a private reading folder
  EXPECT_TRUE(TouchSearchCoatFilter(3, false).AllZero());
  const DBCoatTypeFilter two = TouchSearchCoatFilter(1, true);
  EXPECT_TRUE(two.metallic_only && two.metallic_and_pearl && two.pearl_only && !two.high_complex);
  const DBCoatTypeFilter variant = TouchSearchCoatFilter(109, true);
  EXPECT_TRUE(variant.three_coat_only == 1 && variant.high_complex == 1);
  EXPECT_TRUE(TouchSearchCoatFilter(200, true).AllZero());
}

class TouchRegistrationTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    core::DBSetSelector = kPrivateSet;
  }
  // Run this after the last PutEntry, so that the index covers the entries to be found.
  void Index() {
    BuildSearchIndex(2);
    MakeSearchIndexCurrent(kPrivateSet);
  }
};

TEST_F(TouchRegistrationTest, UniqueCodeMatchesWholeTrimmedCodesAndCountsEntries) {
  StepSpec step;
  PutEntry(0, {"NAME", "AB-12"}, {step, step});
  // The stored code ends in a blank and the entry has three steps; the lookup must trim the code
  // and report the entry once.
  PutEntry(1, {"NAME", "AB-1 "}, {step, step, step});
  PutEntry(2, {"NAME", "XAB-1"}, {step});
  Index();
  EXPECT_EQ(EntriesWithUniqueCode("AB-1"), std::vector<int>{1});
  EXPECT_EQ(EntriesWithUniqueCode(" AB-12"), std::vector<int>{0});
  EXPECT_TRUE(EntriesWithUniqueCode("AB-").empty());
  EXPECT_TRUE(EntriesWithUniqueCode("").empty());

  std::tm when{};
  // std::tm counts years from 1900 and months from 0, so 124 and 2 mean March 2024; the code is U
  // and two digits each for year, month, day, hour and minute.
  when.tm_year = 124, when.tm_mon = 2, when.tm_mday = 5, when.tm_hour = 9, when.tm_min = 7;
  std::set<std::string> taken = {"U2403050907", "U2403050907-2"};
  // The plain code and -2 are taken, so -3 is next; numbering starts at 2, and the free -1 is
  // passed over.
  EXPECT_EQ(NewUniqueCode(when, [&](const std::string& c) { return taken.count(c) > 0; }), "U2403050907-3");
  EXPECT_EQ(NewUniqueCode(when, [](const std::string&) { return false; }), "U2403050907");
}

TEST_F(TouchRegistrationTest, RecordAssemblySplitsTheLayersAndWritesStepZero) {
  TouchRecordFormula f;
  // Colorant 0 is used below, so unused places need -1 instead of 0.
  for (auto& id : f.grouped.Ids) id = -1;
  for (auto& id : f.slots.Ids) id = -1;
  for (auto& id : f.extra_ids) id = -1;
  const double absorption[6] = {10, 20, 30, 40, 5, 5};
  for (int i = 0; i < 6; ++i) f.grouped.Ids[i] = i, f.grouped.Amounts[i] = absorption[i];
  for (int i = 0; i < 3; ++i) f.grouped.Ids[core::kFlopSlot0 + i] = i, f.grouped.Amounts[core::kFlopSlot0 + i] = i + 1;
  // The record's second header text comes from the search criteria, so set it before
  // BuildDatabaseRecord runs.
  std::strcpy(DBSearchCriteria.header_pattern2, "AB-7");

  // For coat type 4, 101 equals 10+20+30+40 plus flop amount 1, and 15 equals 5+5 plus 2+3. Type 3
  // puts the whole 116 into the base.
  const LayerTotals three = TouchLayerTotals(f, TouchStepCoatCode(4));
  EXPECT_DOUBLE_EQ(three.base, 101.0);
  EXPECT_DOUBLE_EQ(three.top, 15.0);
  const LayerTotals solid = TouchLayerTotals(f, TouchStepCoatCode(3));
  EXPECT_DOUBLE_EQ(solid.base, 116.0);
  EXPECT_DOUBLE_EQ(solid.top, 0.0);

  // Success is 1 here but 0 for the AccessDatabaseRecord read, so the two results must not be
  // tested alike.
  ASSERT_EQ(BuildDatabaseRecord(0, f, 4), 1);
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartAll, 0, 0), 0);
  static LoadedRecords r;
  UnpackLoadedRecords(r);
  EXPECT_STREQ(r.header.headerText2, "AB-7");
  EXPECT_EQ(r.step.coatCode, 2);
  EXPECT_EQ(r.step.status, 0);
  EXPECT_FLOAT_EQ(r.step.extraValues[0], 101.0f);
  EXPECT_FLOAT_EQ(r.step.extraValues[1], 15.0f);
  EXPECT_EQ(r.step.absorptionIds[5], 5);
  EXPECT_EQ(r.step.flopIds[2], 2);
  EXPECT_FLOAT_EQ(r.step.trialSpectra[0][0], 0.0f);  // no reflectance

  // A solid record writes the one total into both.
  ASSERT_EQ(BuildDatabaseRecord(1, f, 3), 1);
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartAll, 1, 0), 0);
  UnpackLoadedRecords(r);
  EXPECT_EQ(r.step.coatCode, 1);
  EXPECT_FLOAT_EQ(r.step.extraValues[0], 116.0f);
  EXPECT_FLOAT_EQ(r.step.extraValues[1], 116.0f);

  core::DBSetSelector = 5;  // no set: the first write fails
  EXPECT_EQ(BuildDatabaseRecord(2, f, 4), 0);
}

// Entry 0 of the private set carries the rheology mark, entry 0 of the user set does not:
// each hit must be judged by the record of its own set. A variant byte other than 0 and 1
// ranks nothing.
TEST_F(TouchRegistrationTest, RheologyVariantRanksItsOwnFormulasAhead) {
  StepSpec step;
  static DBHeader3Record marked, plain;
  std::memset(&marked, 0, sizeof marked);
  std::memset(&plain, 0, sizeof plain);
  std::strcpy(marked.item16[9], "R-2");
  std::strcpy(plain.item16[9], " R");  // not at the start
  core::DBSetSelector = kPrivateSet;
  PutEntry(0, {"A"}, {step}, &marked);
  core::DBSetSelector = kUserSet;
  PutEntry(0, {"B"}, {step}, &plain);
  PutEntry(1, {"C"}, {step}, &marked);
  struct Case {
    int variant;
    double scores[3];  // private 0, user 0, user 1
  };
  // A hit that does not suit the variant gets 100 added and so falls behind. Variant 1 leaves the
  // marked hits at 1 and 3 and lifts the unmarked one from 2 to 102; variant 0 does the reverse:
  // 101, 2, 103.
  for (const Case& c : {Case{1, {1.0, 102.0, 3.0}}, Case{0, {101.0, 2.0, 103.0}}, Case{2, {1.0, 2.0, 3.0}}}) {
    DBHitTable.count = 3;
    const int sets[3] = {kPrivateSet, kUserSet, kUserSet}, entries[3] = {0, 0, 1};
    for (int i = 0; i < 3; ++i) {
      DBHitTable.entry[i] = entries[i], DBHitTable.step[i] = 0;
      DBHitTable.set_code[i] = static_cast<std::int16_t>(sets[i]);
      DBHitTable.score[i] = 1.0 + i;
    }
    // None of the hits is in the general set, so judging them through the selector instead of
    // their set codes would look in the wrong set.
    core::DBSetSelector = kGeneralSet;
    RankRheologyHits(c.variant);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(DBHitTable.score[i], c.scores[i]) << c.variant << " hit " << i;
    EXPECT_EQ(core::DBSetSelector, kGeneralSet) << "the set in use comes back";
  }
}

}  // namespace
}  // namespace database::testing
