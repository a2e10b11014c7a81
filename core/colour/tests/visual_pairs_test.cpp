// The judged pairs a laboratory supplies for the tolerance editor's Option charts.

#include "core/colour/visual_pairs.h"

#include <gtest/gtest.h>

#include <string>

#include "core/data/tests/data_test_support.h"
#include "platform/fs/fs.h"

namespace core {
namespace {

class VisualPairsTest : public testing::DataFolderTest {
 protected:
  std::string Write(const char* name, const std::string& text) {
    const std::string path = std::string(kVisualPairFolder) + "\\" + name;
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return a string. A failed write is reported and the test goes on with the path.
    EXPECT_TRUE(platform::fs::CreateFolder(kVisualPairFolder));
    EXPECT_TRUE(platform::fs::WriteFileAtomically(path, text));
    return path;
  }
};

TEST_F(VisualPairsTest, TheColourFileGivesItsPairsAndRefusesALineThatIsNoPair) {
  const std::string path = Write("ColourPairs.csv",
                                 "V,L*,a*,b*,dL*,da*,db*\n"
                                 "0.5,50,0,0,1,0,0\r\n"
                                 "\n"
                                 "# a note\n"
                                 "1.0,50,0\n"
                                 "1.5\t40\t10\t-5\t0\t3\t0\n"
                                 "2,70,5,5,0,0,x\n"
                                 "-1,70,5,5,0,0,1\n");
  const ColourPairSet set = ReadColourPairFile(path);
  EXPECT_TRUE(set.from_file);
  ASSERT_EQ(set.pairs.size(), 2u);
  EXPECT_EQ(set.pairs[1].v, 1.5);
  EXPECT_EQ(set.pairs[1].da, 3);
  ASSERT_EQ(set.problems.size(), 3u);
  // A search with rfind from position 0 can match only at the beginning, so 0 means that the
  // message starts with the path and line.
  EXPECT_EQ(set.problems[0].rfind(path + " line 5: not a pair", 0), 0u) << set.problems[0];
  EXPECT_NE(set.problems[1].find(" line 7: "), std::string::npos);
  EXPECT_NE(set.problems[2].find(" line 8: a visual difference below 0"), std::string::npos);
}

// The layout is settled row by row, as this file mixes eleven fields with seven. In the long row
// dL* is field 7, after C* and h; read by the short layout, dl would be 17.08 and not 0.13.
TEST_F(VisualPairsTest, AFileWithoutHeaderKeepsItsFirstPairAndTheLongLayoutTakesTheDifferences) {
  // The eleven-field layout of a judged set: V, L*, a*, b*, C*, h, dL*, da*, db*, dC*, dH*.
  const ColourPairSet set = ReadColourPairFile(Write("ColourPairs.csv",
                                                     "1.10,64.10,-15.71,6.70,17.08,156.90,0.13,2.05,1.02,-1.39,1.82\n"
                                                     "0.5,50,0,0,1,0,0\n"));
  // The streamed front() is evaluated only when the check fails, and then the list has an element.
  EXPECT_TRUE(set.problems.empty()) << set.problems.front();
  ASSERT_EQ(set.pairs.size(), 2u);
  EXPECT_EQ(set.pairs[0].v, 1.10);
  EXPECT_EQ(set.pairs[0].b, 6.70);
  EXPECT_EQ(set.pairs[0].dl, 0.13);
  EXPECT_EQ(set.pairs[0].da, 2.05);
  EXPECT_EQ(set.pairs[0].db, 1.02);
  EXPECT_EQ(set.pairs[1].dl, 1);

  const TexturePairSet textures =
      ReadTexturePairFile(Write("TexturePairs.csv", "45,3,1,1,1,1,2,2,2,2,4\n15,3,1,1,1,1,2,2,2,2,5\n"));
  // Index 1 holds 45 degrees and index 0 holds 15, whatever the order of the rows.
  ASSERT_EQ(textures.at[1].size(), 1u);
  EXPECT_EQ(textures.at[1][0].rating, 4);
  ASSERT_EQ(textures.at[0].size(), 1u);
}

// Ratings 0 and 6 are accepted and 7 is refused. A pair number has to be unique only within its
// angle: pair 7 is kept at 15 and at 45, while its second row at 15 is refused.
TEST_F(VisualPairsTest, TheTextureFileSortsItsPairsByAngleAndRefusesWhatIsNoPair) {
  const std::string path = Write("TexturePairs.csv",
                                 "angle,pair,Sg1,Si1,Sa1,G1,Sg2,Si2,Sa2,G2,rating\n"
                                 "15,7,4.56,10,23.46,5.99,6.5,14.07,30.93,6.88,0\n"
                                 "45,7,3.9,7.94,22.72,5.99,6.22,13.81,29.13,6.88,6\n"
                                 "30,8,1,1,1,1,1,1,1,1,3\n"
                                 "15,7,1,1,1,1,1,1,1,1,3\n"
                                 "15,9,1,1,1,1,1,1,1,1,7\n"
                                 "15,0.5,1,1,1,1,1,1,1,1,3\n");
  const TexturePairSet set = ReadTexturePairFile(path);
  ASSERT_EQ(set.at[0].size(), 1u);
  ASSERT_EQ(set.at[1].size(), 1u);
  EXPECT_EQ(set.at[0][0].pair, 7);
  EXPECT_FLOAT_EQ(set.at[0][0].si2, 14.07f);
  EXPECT_EQ(set.at[1][0].rating, 6);
  ASSERT_EQ(set.problems.size(), 4u);
  EXPECT_NE(set.problems[0].find(" line 4: an angle other than 15 or 45"), std::string::npos);
  EXPECT_NE(set.problems[1].find(" line 5: pair 7 twice at 15 degrees"), std::string::npos);
  EXPECT_NE(set.problems[2].find(" line 6: a rating"), std::string::npos);
  EXPECT_NE(set.problems[3].find(" line 7: a pair number"), std::string::npos);
}

TEST_F(VisualPairsTest, NoFileOrNoPairLeavesTheExampleAndTheExampleReadsBack) {
  // An absent file is no problem, unlike one with only a header: both fall back to the example,
  // but the second also reports why.
  const ColourPairSet none = ReadColourPairFile();
  EXPECT_FALSE(none.from_file);
  EXPECT_TRUE(none.problems.empty());
  EXPECT_EQ(none.pairs.size(), ExampleColourPairs().size());

  const TexturePairSet empty = ReadTexturePairFile(Write("TexturePairs.csv", "angle,pair\n"));
  EXPECT_FALSE(empty.from_file);
  EXPECT_EQ(empty.at[1].size(), ExampleTexturePairs(1).size());
  ASSERT_EQ(empty.problems.size(), 1u);
  EXPECT_NE(empty.problems[0].find("no pair in it"), std::string::npos);

  // What the demo data write is the example again.
  const ColourPairSet colours = ReadColourPairFile(Write("ColourPairs.csv", ColourPairFileText(ExampleColourPairs())));
  const TexturePairSet textures = ReadTexturePairFile(
      Write("TexturePairs.csv", TexturePairFileText(ExampleTexturePairs(0), ExampleTexturePairs(1))));
  // Without the from_file check the test could pass for the wrong reason: a reader that found no
  // pair would return the example, and the comparisons below would still hold.
  EXPECT_TRUE(colours.from_file && textures.from_file);
  EXPECT_TRUE(colours.problems.empty() && textures.problems.empty());
  ASSERT_EQ(colours.pairs.size(), ExampleColourPairs().size());
  EXPECT_EQ(colours.pairs[2].b, ExampleColourPairs()[2].b);
  for (int c = 0; c < 2; ++c) {
    ASSERT_EQ(textures.at[c].size(), ExampleTexturePairs(c).size());
    EXPECT_EQ(textures.at[c].back().pair, ExampleTexturePairs(c).back().pair);
    EXPECT_FLOAT_EQ(textures.at[c].back().sa2, ExampleTexturePairs(c).back().sa2);
  }
}

}  // namespace
}  // namespace core
