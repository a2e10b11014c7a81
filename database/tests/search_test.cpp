// SearchDatabase: the text and colour families, step modes, class filters, the index
// pre-filter, scores and the hit limit.

#include <cstring>

#include "core/colour/metamerism.h"
#include "database/search/database_search.h"
#include "database/store/entry_registration.h"
#include "database/store/tests/db_entries.h"
#include "engine/recipe/formula_objectives.h"

namespace database::testing {
namespace {

using Hits = std::vector<std::pair<int, int>>;

// Pairs each filled row of DBHitTable as entry and step in table order, so comparing the result
// with a Hits list also checks the order of the hits.
Hits Current() {
  Hits hits;
  for (int i = 0; i < DBHitTable.count; ++i) hits.emplace_back(DBHitTable.entry[i], DBHitTable.step[i]);
  return hits;
}

class SearchTest : public DatabaseTest {
 protected:
  // Seven steps are stored, five of them not deleted. Entry 0 has a step in use, one with status 0
  // and a deleted one; entry 1 has a solid step and one whose only amount is zero; entry 2 has a
  // step in use and a deleted last one. The expected lists in the tests depend on this layout and
  // on the header texts.
  void SetUp() override {
    DatabaseTest::SetUp();
    StepSpec used, unused, deleted, solid, no_amount;
    unused.status = 0;
    deleted.status = 9;
    solid.coat_code = 1;
    solid.formula = {{0, 3, 100.0f}};
    no_amount.formula = {{0, 3, 0.0f}};
    PutEntry(0, {"2CM/P", "RED-1", "ALPHA RED", "B4", "MK"}, {used, unused, deleted});
    PutEntry(1, {"1CS", "BLU-2", "BETA BLUE", "", "MK2"}, {solid, no_amount});
    PutEntry(2, {"2CM/P", "RED-3", "ALPHA ROSE", "", "MK"}, {used, deleted});
    // The index has to be brought up to date after PutEntry; tests that add an entry later repeat
    // this call before they search.
    ASSERT_EQ(ManageDatabaseEntry(4, 1, 0), 0);
    // The target equals the spectrum these steps have by default, so no step is lost to colour
    // distance until a test changes one of the two.
    core::WorkTable[0].TargetSpectra = StepSpec{}.spectra;
  }
  static int Search(int type, int mode, int cls, const char* pattern3 = "", const char* pattern2 = "",
                    DBCoatTypeFilter filter = {}) {
    // The patterns are global state, so those of the preceding search are cleared first. strncpy
    // pads a short pattern with zeros but writes no terminator once the text reaches 63 or 31
    // characters.
    ClearPatterns();
    std::strncpy(DBSearchCriteria.header_pattern3, pattern3, 63);
    std::strncpy(DBSearchCriteria.header_pattern2, pattern2, 31);
    return SearchDatabase(type, mode, filter, cls);
  }
};

// Types 0 and 6 give the same hits, type 4 returns the deleted steps instead, type 5 disregards
// the third header's pattern, and types 9 and -1 return nothing. A pattern matches from the start
// of the header, so ALPHA takes both ALPHA RED and ALPHA ROSE. A leading star lets it match
// further in, a question mark stands for one character and a comma separates alternatives. A
// second pattern narrows the result: ALPHA with RED-3 leaves only entry 2.
TEST_F(SearchTest, TextSearchCases) {
  // The five steps that are not deleted, ascending by entry and then by step.
  const Hits every = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}};
  struct Case {
    int type, mode, cls;
    const char* pattern3;
    const char* pattern2;
    Hits hits;
  } cases[] = {
      {0, 0, 0, "ALPHA", "", {{0, 0}, {0, 1}, {2, 0}}},
      {6, 0, 0, "ALPHA", "", {{0, 0}, {0, 1}, {2, 0}}},
      {0, 1, 0, "ALPHA", "", {}},  // the last steps are deleted: no earlier step instead
      {0, 2, 0, "ALPHA", "", {{0, 0}, {2, 0}}},
      {0, 3, 0, "ALPHA", "", {}},
      {4, 0, 0, "ALPHA", "", {{0, 2}, {2, 1}}},
      {4, 0, 1, "ALPHA", "", {}},  // deleted steps have class -1
      {5, 0, 0, "NOTHING", "", every},
      {0, 0, 0, "", "", every},
      {0, 0, 1, "", "", {{0, 0}, {0, 1}, {1, 0}, {2, 0}}},
      {0, 0, 2, "", "", {{1, 1}}},
      {0, 0, 3, "", "", {{0, 1}}},
      {0, 0, 4, "", "", {{0, 0}, {1, 0}, {2, 0}}},
      {0, 0, 7, "", "", every},
      {0, 0, 0, "*ROSE", "", {{2, 0}}},
      {0, 0, 0, "A?PHA R", "", {{0, 0}, {0, 1}, {2, 0}}},
      {0, 0, 0, "BETA,ALPHA RO", "", {{1, 0}, {1, 1}, {2, 0}}},
      {0, 0, 0, "*OS*", "", {{2, 0}}},
      {0, 0, 0, "ALPHA", "RED-3", {{2, 0}}},
      {0, 0, 0, "BETA*X", "", {{1, 0}, {1, 1}}},  // a '*' not first ends the comparison
      {9, 0, 0, "", "", {}},
      {-1, 0, 0, "", "", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Search(c.type, c.mode, c.cls, c.pattern3, c.pattern2), static_cast<int>(c.hits.size()))
        << c.type << " " << c.mode << " " << c.cls << " " << c.pattern3;
    EXPECT_EQ(Current(), c.hits) << c.type << " " << c.mode << " " << c.cls << " " << c.pattern3;
    EXPECT_EQ(DBHitTable.count, static_cast<int>(c.hits.size()));
  }
}

// Type 3 leaves out step 1 of entry 1, whose formula has no amount. Class 4 keeps that step here,
// whereas the text search with class 4 drops it.
TEST_F(SearchTest, ColourSearchCases) {
  const Hits every = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}};
  struct Case {
    int type, cls;
    const char* pattern3;
    Hits hits;
  } cases[] = {
      {1, 0, "", every},
      {7, 0, "", every},
      {1, 1, "", {{0, 0}, {1, 0}, {2, 0}}},  // unlike the text search, class 3 is dropped
      {1, 2, "", {{1, 1}}},
      {1, 3, "", {{0, 1}}},
      {1, 4, "", {{0, 0}, {1, 0}, {1, 1}, {2, 0}}},  // status 1 or 3, whatever the class
      {2, 0, "ALPHA", {{0, 0}, {0, 1}, {2, 0}}},
      {8, 0, "ALPHA", {{0, 0}, {0, 1}, {2, 0}}},
      {2, 0, "", every},
      {3, 0, "", {{0, 0}, {0, 1}, {1, 0}, {2, 0}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Search(c.type, 0, c.cls, c.pattern3), static_cast<int>(c.hits.size())) << c.type << " " << c.cls;
    EXPECT_EQ(Current(), c.hits) << c.type << " " << c.cls;
    for (int i = 0; i < DBHitTable.count; ++i) EXPECT_EQ(DBHitTable.set_code[i], 0);
  }
  // The same request gave five hits with the matching target, so here it is the colour distance
  // alone that empties the result.
  core::WorkTable[0].TargetSpectra = Sample(0.6, 0.1, 25.0);
  EXPECT_EQ(Search(1, 0, 0), 0);
}

// A set with more steps than the index holds: the steps beyond it are searched from the files,
// whether the index ends between two entries or inside one.
TEST_F(SearchTest, StepsBeyondAFullIndexAreSearchedToo) {
  const Hits every = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}};
  // Each cut names the first step without an index row. With {1, 1} the index ends inside entry 1:
  // step 0 still has a row, step 1 must come from the files.
  struct Case {
    int entry, step;
  } cuts[] = {{1, 0}, {1, 1}, {2, 0}, {0, 1}};
  for (const Case& cut : cuts) {
    // The preceding cut shortened the global index, so it is rebuilt in full before the next one.
    ASSERT_EQ(ManageDatabaseEntry(4, 1, 0), 0);
    DBSearchIndexCopy& index = DBSearchIndex.current;
    ASSERT_FALSE(index.overflowed);
    int rows = 0;
    // Counts the rows that sort before the cut, which relies on the index being ordered by entry
    // and then by step.
    while (rows < index.count && (index.rows[rows].entry < cut.entry ||
                                  (index.rows[rows].entry == cut.entry && index.rows[rows].step < cut.step)))
      ++rows;
    index.count = rows;
    // The colour columns are derived from the rows and must follow each change of the row count.
    RefreshColourColumns(index);
    index.overflowed = true;
    index.rest_set = kGeneralSet;
    index.rest_entry = cut.entry;
    index.rest_step = static_cast<std::int16_t>(cut.step);
    EXPECT_EQ(Search(1, 0, 0), 5) << cut.entry << " " << cut.step;
    // Equality with the full list shows that no step is missed or found twice where the index
    // hands over to the files.
    EXPECT_EQ(Current(), every) << "colour, cut at " << cut.entry << " " << cut.step;
    EXPECT_EQ(Search(0, 0, 0), 5);
    EXPECT_EQ(Current(), every) << "text, cut at " << cut.entry << " " << cut.step;
    // Entry 2 lies at or beyond each of the cuts, so this hit never has an index row.
    EXPECT_EQ(Search(0, 0, 0, "ALPHA ROSE"), 1);
    EXPECT_EQ(Current(), (Hits{{2, 0}}));
  }
}

TEST_F(SearchTest, CoatTypeFilterInBothFamilies) {
  DBCoatTypeFilter solid;
  solid.solid_only = 1;
  EXPECT_EQ(Search(0, 0, 0, "", "", solid), 1);  // its step without amount is a two-coat step of no class
  EXPECT_EQ(Current(), (Hits{{1, 0}}));
  // Entry 1 drops out completely: its first step is solid, and the other one has no amount and
  // passes neither filter.
  DBCoatTypeFilter metallic;
  metallic.metallic_only = 1;
  EXPECT_EQ(Search(1, 0, 0, "", "", metallic), 3);
  EXPECT_EQ(Current(), (Hits{{0, 0}, {0, 1}, {2, 0}}));
}

TEST_F(SearchTest, MissingColorantDropsColourHitsOnly) {
  StepSpec gone;
  gone.formula = {{0, 50, 10.0f}};  // colorant 50 has no name in the colour data
  PutEntry(3, {"2CM/P", "X", "GONE", "", ""}, {gone});
  ASSERT_EQ(ManageDatabaseEntry(4, 1, 0), 0);
  // The text hit proves that the entry is registered, so the missing colour hit can only come from
  // the unnamed colorant.
  EXPECT_EQ(Search(0, 0, 0, "GONE"), 1);
  EXPECT_EQ(Search(2, 0, 0, "GONE"), 0);
}

TEST_F(SearchTest, ScoresAreTheFormulaObjectives) {
  StepSpec farther;
  farther.spectra = Sample(0.26, 0.5, 12.0);
  farther.texture[core::kTextureG] = 4.0f;
  PutEntry(3, {"2CM/P", "RED-4", "ALPHA PALE", "", ""}, {farther});
  ASSERT_EQ(ManageDatabaseEntry(4, 1, 0), 0);
  core::WorkRecord& work = core::WorkTable[0];
  // The target lies off both stored spectra, 0.21 against 0.26 in the first argument of Sample for
  // the farther one, so that both scores are above zero and differ.
  work.TargetSpectra = Sample(0.21, 0.5, 12.0);
  work.TextureValues[core::kTextureG] = 1.0f;

  // The score of a hit as the formulation maths judge the stored trial against the target.
  struct Expected {
    double objective, match;
  };
  auto expected = [&](const core::AngleSpectra& spectra, const core::TextureValues& texture) {
    // The trial is narrowed to float, the precision of the stored spectrum; with full doubles the
    // exact score comparisons could fail.
    core::AngleSpectra trial{};
    double dE[10] = {};
    for (int g = 0; g < 10; ++g)
      for (int b = 0; b < 31; ++b) trial[g][b] = static_cast<float>(spectra[g][b]);
    // Only five geometries get a colour difference, the Euclidean distance in L*a*b*; the other
    // five elements of dE stay zero.
    for (int g = 0; g < 5; ++g) {
      const core::ColourTriple t = Lab(work.TargetSpectra[g].data()), s = Lab(trial[g].data());
      dE[g] = std::sqrt((s[0] - t[0]) * (s[0] - t[0]) + (s[1] - t[1]) * (s[1] - t[1]) + (s[2] - t[2]) * (s[2] - t[2]));
    }
    // FormulaObjective works on its own copy, so that DbMatchScore receives the differences
    // unchanged.
    double copy[10];
    std::copy(std::begin(dE), std::end(dE), copy);
    const double objective = engine::FormulaObjective(copy, work.TargetSpectra, trial);
    core::TextureValues target_texture{};
    std::copy(std::begin(work.TextureValues), std::end(work.TextureValues), target_texture.begin());
    return Expected{objective, engine::DbMatchScore(dE, work.TargetSpectra, trial, target_texture, texture)};
  };
  const Expected near = expected(StepSpec{}.spectra, StepSpec{}.texture);
  const Expected far = expected(farther.spectra, farther.texture);

  // Class 1 drops the status 0 step of entry 0, and entry 1 does not match the pattern, which
  // leaves three hits.
  ASSERT_EQ(Search(2, 0, 1, "ALPHA"), 3);
  EXPECT_EQ(Current(), (Hits{{0, 0}, {2, 0}, {3, 0}}));
  EXPECT_GT(near.objective, 0.0);
  EXPECT_GT(far.objective, near.objective);  // the farther colour scores worse
  EXPECT_DOUBLE_EQ(DBHitTable.score[0], near.objective);
  // Entries 0 and 2 store the same default spectrum and therefore share one score.
  EXPECT_DOUBLE_EQ(DBHitTable.score[1], near.objective);
  EXPECT_DOUBLE_EQ(DBHitTable.score[2], far.objective);

  work.PriorityOn = 1;  // judged by the user-weighted criterion and the texture
  // The expected values are computed again because the flag has to be set before the engine
  // functions judge the trial.
  const Expected near_match = expected(StepSpec{}.spectra, StepSpec{}.texture);
  const Expected far_match = expected(farther.spectra, farther.texture);
  ASSERT_EQ(Search(2, 0, 1, "ALPHA"), 3);
  EXPECT_GT(far_match.match, near_match.match);
  EXPECT_DOUBLE_EQ(DBHitTable.score[0], near_match.match);
  EXPECT_DOUBLE_EQ(DBHitTable.score[2], far_match.match);
}

TEST_F(SearchTest, TextureDistanceByInstrument) {
  StepSpec textured;
  textured.texture[core::kTextureSa15] = 1.0f;  // record order: Sg, Si, Sa
  PutEntry(3, {"2CM/P", "T", "TEXTURED", "", ""}, {textured});
  ASSERT_EQ(ManageDatabaseEntry(4, 1, 0), 0);
  core::WorkTable[0].TextureValues[core::kTextureSa15] = 3.0f;
  core::WorkTable[0].TextureValues[core::kTextureG] = 2.0f;
  // Each texture value that counts adds 0.1 times its squared difference under the root. Both
  // differences are 2 here, so model 12 gives the root of 0.8, about 0.894, models 41 and 42 count
  // one value and give about 0.632, and model 0 counts none.
  const struct {
    int model;
    double distance;
  } cases[] = {
      {12, std::sqrt(0.1 * 4.0 + 0.1 * 4.0)}, {41, std::sqrt(0.1 * 4.0)}, {42, std::sqrt(0.1 * 4.0)}, {0, 0.0}};
  for (const auto& c : cases) {
    core::CurrentInstrumentModel = c.model;
    ASSERT_EQ(Search(8, 0, 0, "TEXTURED"), 1) << c.model;
    EXPECT_NEAR(DBHitTable.texture_distance[0], c.distance, 1e-6) << c.model;
  }
  ASSERT_EQ(Search(2, 0, 0, "TEXTURED"), 1);
  EXPECT_EQ(DBHitTable.texture_distance[0], 0.0);
}

TEST_F(SearchTest, MetamerismWeighsTheGeometries) {
  core::SettingsBlock.TestIlluminant1Setting = -2;  // no row: the built-in test illuminant
  core::WorkTable[0].TargetSpectra = Sample(0.25, 0.45, 14.0);
  const core::AngleSpectra trial = StepSpec{}.spectra;
  // Index of one geometry between target and stored spectrum, with the stored side rounded to
  // float first, as in the score test.
  auto mi = [&](int g) {
    double stored[31];
    for (int b = 0; b < 31; ++b)
      stored[b] = static_cast<float>(trial[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)]);
    return core::MetamerismIndex(0, core::kObserverCurrent,
                                 core::WorkTable[0].TargetSpectra[static_cast<std::size_t>(g)].data(), stored);
  };
  ASSERT_EQ(Search(2, 0, 1, "ALPHA RED"), 1);
  double equal = 0.0;
  // Without angle weights the five geometries count equally, a fifth each, and the sum is divided
  // by 100.
  for (int g = 0; g < 5; ++g) equal += mi(g) * 0.2 / 100.0;
  EXPECT_GT(equal, 0.0);
  EXPECT_NEAR(DBHitTable.metamerism[0], equal, 1e-12);
  // Weights are relative: a single weight of 3 becomes 3/3 = 1, so geometry 0 alone decides and
  // the other four drop out.
  core::WorkTable[0].AngleWeights[0] = 3;
  ASSERT_EQ(Search(2, 0, 1, "ALPHA RED"), 1);
  EXPECT_NEAR(DBHitTable.metamerism[0], mi(0) / 100.0, 1e-12);
}

class PrefilterTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    PutEntry(0, {"2CM/P", "P", "P", "", ""}, {StepSpec{}});
    // With the target at the origin, a tag is itself the difference from the target, in units of
    // 1/50.
    core::WorkTable[0].TargetSpectra = core::AngleSpectra{};  // L*a*b* 0, 0, 0
    const core::ColourTriple zero = Lab(core::WorkTable[0].TargetSpectra[0].data());
    ASSERT_NEAR(zero[0], 0.0, 1e-9);
  }
  // One index row with the given tags.
  static int Passes(const std::int16_t (&tag)[3][3], int rows = 1) {
    // Each row points to the one stored step, so a single entry on disk can serve any number of
    // rows.
    for (int r = 0; r < rows; ++r) {
      DBSearchIndex.current.rows[r].entry = 0;
      DBSearchIndex.current.rows[r].step = 0;
      std::memcpy(DBSearchIndex.current.rows[r].colour_tag, tag, sizeof tag);
    }
    DBSearchIndex.current.count = rows;
    // Has to come after the rows and the count are written, since the columns are built from them.
    RefreshColourColumns(DBSearchIndex.current);
    return SearchDatabase(1, 0, DBCoatTypeFilter{}, 0);
  }
};

// The first angle must stay below 30 and the other two below 15: 1500/50 = 30 fails, 1499/50 =
// 29.98 passes. The factor 1/1.2 applies to the squared lightness difference of the first angle:
// 32.8 squared is 1075.84, divided by 1.2 about 896.5, whose root is 29.94.
TEST_F(PrefilterTest, BoundariesAreStrict) {
  const struct {
    std::int16_t tag[3][3];
    int hits;
  } cases[] = {
      {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 1},
      {{{0, 1500, 0}, {0, 0, 0}, {0, 0, 0}}, 0},  // d1 = 30
      {{{0, 1499, 0}, {0, 0, 0}, {0, 0, 0}}, 1},
      {{{1640, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 1},  // dL 32.8 weighs 1/1.2: d1 = 29.94
      {{{1650, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 0},  // dL 33: d1 = 30.12
      {{{0, 0, 0}, {0, 750, 0}, {0, 0, 0}}, 0},   // d2 = 15
      {{{0, 0, 0}, {0, 749, 0}, {0, 0, 0}}, 1},
      {{{0, 0, 0}, {750, 0, 0}, {0, 0, 0}}, 0},   // no factor on the second angle
      {{{0, 0, 0}, {0, 0, 0}, {0, 0, -750}}, 0},  // d3 = 15
      {{{0, 0, 0}, {0, 0, 0}, {0, 0, -749}}, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(Passes(c.tag), c.hits) << c.tag[0][0] << " " << c.tag[0][1];
}

TEST_F(PrefilterTest, HitsStopAt39999WhileTheScanRunsOn) {
  const std::int16_t near[3][3] = {};
  // All rows are identical and pass the pre-filter, so the limit is the only thing that can hold
  // the number of hits down.
  EXPECT_EQ(Passes(near, kIndexCapacity), kHitLimit);
  EXPECT_EQ(DBHitTable.entry[kHitLimit - 1], 0);
  // The table has an element past the last permitted hit, and it must keep the -1 of an unfilled
  // row.
  EXPECT_EQ(DBHitTable.entry[kHitLimit], -1);
}

}  // namespace
}  // namespace database::testing
