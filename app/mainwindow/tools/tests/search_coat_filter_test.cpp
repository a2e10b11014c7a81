#include "app/mainwindow/tools/search_coat_filter.h"

#include <gtest/gtest.h>

#include <string>

#include "app/editions/standard/standard_search.h"
#include "app/editions/tablet/tablet_search.h"
#include "app/editions/weighing/wpx_search.h"

namespace app {
namespace {

// The seven words as one text, the selector last: "111 000 0".
std::string Words(const database::DBCoatTypeFilter& f) {
  auto d = [](int v) { return std::to_string(v); };
  return d(f.metallic_only) + d(f.metallic_and_pearl) + d(f.pearl_only) + " " + d(f.solid_only) + d(f.three_coat_only) +
         d(f.candy_only) + " " + d(f.high_complex);
}

// Each window's search against the filter table its handler is written for: the six family
// words are the same everywhere, only the multi-layer selector and the multi-layer row differ.
TEST(SearchCoatFilter, EachWindowKeepsItsOwnSelectorColumn) {
  struct Case {
    int coat;
    const char *standard, *standard_sac, *tablet, *wpx, *wpx_sac;
  };
  const Case cases[] = {
      {0, "111 000 1", "111 000 0", "111 000 0", "111 000 2", "111 000 2"},
      {2, "111 000 1", "111 000 0", "111 000 0", "111 000 2", "111 000 2"},
      {3, "000 100 0", "000 100 0", "000 100 0", "000 100 3", "000 100 3"},
      {4, "000 010 0", "000 010 0", "000 010 0", "000 010 4", "000 010 4"},
      {5, "000 010 0", "000 010 0", "000 010 0", "000 010 4", "000 010 4"},
      {109, "000 010 0", "000 010 0", "000 010 0", "000 010 4", "000 010 4"},
      {6, "000 001 0", "000 001 0", "000 001 0", "000 001 5", "000 001 5"},
      {7, "000 001 0", "000 001 0", "000 001 0", "000 001 5", "000 001 5"},
      // The double-effect correction of the weighing window searches the shown structure,
      // here 1 (solid), which selects 3.
      {108, "000 000 1", "111 000 1", "000 000 1", "000 000 6", "111 000 3"},
      {-1, "000 000 0", "000 000 0", "111 111 1", "000 000 0", "000 000 0"},
      {200, "000 000 0", "000 000 0", "000 000 0", "000 000 0", "000 000 0"},
      {42, "000 000 0", "000 000 0", "000 000 0", "000 000 0", "000 000 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coat);
    EXPECT_EQ(Words(SearchCoatFilter(c.coat)), c.standard);
    EXPECT_EQ(Words(SearchAndCorrectionCoatFilter(c.coat)), c.standard_sac);
    EXPECT_EQ(Words(TabletSearchFilter(c.coat)), c.tablet);
    EXPECT_EQ(Words(WpxSearchFilter(c.coat, 0, 1, false)), c.wpx);
    EXPECT_EQ(Words(WpxSearchFilter(c.coat, 0, 1, true)), c.wpx_sac);
  }
}

TEST(SearchCoatFilter, WeighingCorrectionSelectsByTheShownStructure) {
  // Structures 0 metallic-pearl .. 6 double effect; 4 (three coatings) has no selector.
  const int selectors[7] = {2, 3, 3, 3, 0, 5, 6};
  for (int s = 0; s < 7; ++s) EXPECT_EQ(WpxSearchFilter(108, 0, s, true).high_complex, selectors[s]) << s;
  EXPECT_EQ(WpxSearchFilter(108, 0, 7, true).high_complex, 0);
  // A double-effect work already split into its variant searches as the plain search does.
  EXPECT_EQ(Words(WpxSearchFilter(108, 1, 1, true)), "000 000 6");
}

TEST(SearchCoatFilter, AColumnOnlyFillsTheSelector) {
  const CoatFilterColumn column{.two_coat = 7, .solid = 8, .three_coat = 9, .candy = 10, .multi_layer = 11};
  EXPECT_EQ(Words(CoatTypeFilter(1, column)), "111 000 7");
  EXPECT_EQ(Words(CoatTypeFilter(3, column)), "000 100 8");
  EXPECT_EQ(Words(CoatTypeFilter(109, column)), "000 010 9");
  EXPECT_EQ(Words(CoatTypeFilter(6, column)), "000 001 10");
  EXPECT_EQ(Words(CoatTypeFilter(108, column)), "000 000 11");
  EXPECT_TRUE(CoatTypeFilter(-1, column).AllZero());
  EXPECT_TRUE(CoatTypeFilter(205, column).AllZero());
}

}  // namespace
}  // namespace app
