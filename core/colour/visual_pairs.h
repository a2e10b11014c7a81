#pragma once
// The visually judged pairs the tolerance editor's Option charts judge a formula against.
//
// A laboratory supplies its own sets as two text files in kVisualPairFolder, one pair a
// line, fields separated by commas (or tabs), a first line that is no pair taken as a header
// and passed over, blank lines and lines beginning with '#' passed over too:
//   ColourPairs.csv   V,L*,a*,b*,dL*,da*,db*
//                     the visual difference, the standard, the sample against it; or the
//                     eleven fields V,L*,a*,b*,C*,h,dL*,da*,db*,dC*,dH* (C* to h and dC*,
//                     dH* are passed over)
//   TexturePairs.csv  angle,pair,Sg1,Si1,Sa1,G1,Sg2,Si2,Sa2,G2,rating
//                     angle 15 or 45, pair number from 1 (the same pair at both angles),
//                     the standard's and the comparison's sparkle grade, intensity, area and
//                     graininess, the visual rating 0 (fail) to 6 (pass)
// A line that is no pair is refused with a problem naming the file and the line; the other
// lines are kept. A file with no pair in it (or none at all) leaves the example sets below.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {

inline constexpr std::string_view kVisualPairFolder = "C:\\Corvane\\Information\\VisualPairs";
inline constexpr std::string_view kColourPairFile = "C:\\Corvane\\Information\\VisualPairs\\ColourPairs.csv";
inline constexpr std::string_view kTexturePairFile = "C:\\Corvane\\Information\\VisualPairs\\TexturePairs.csv";
// More pairs than this in one file are refused: the charts draw every pair at each paint.
inline constexpr std::size_t kMaxVisualPairs = 5000;

struct VisualPair {
  double v;           // visual difference
  double l, a, b;     // the standard
  double dl, da, db;  // the sample against it
};

// One judged pair at one angle: the standard's and the comparison's sparkle grade,
// intensity, area and graininess, and the visual rating 0 (fail) to 6 (pass).
struct TexturePairRecord {
  int pair;  // from 1, the same pair in both sets
  float sg1, si1, sa1, g1;
  float sg2, si2, sa2, g2;
  int rating;
};

// The few pairs of the judged sets that ship as the example.
std::span<const VisualPair> ExampleColourPairs();
std::span<const TexturePairRecord> ExampleTexturePairs(int angle_class);  // 0 at 15, 1 at 45 degrees

struct ColourPairSet {
  std::vector<VisualPair> pairs;
  bool from_file = false;  // else the example
  std::vector<std::string> problems;
};
struct TexturePairSet {
  std::vector<TexturePairRecord> at[2];  // by angle class
  bool from_file = false;
  std::vector<std::string> problems;
};

// Reads the file at `path` (a system path); no file gives the example and no problem.
ColourPairSet ReadColourPairFile(std::string_view path = kColourPairFile);
TexturePairSet ReadTexturePairFile(std::string_view path = kTexturePairFile);

// The files' text of the given pairs, as the readers take it.
std::string ColourPairFileText(std::span<const VisualPair> pairs);
std::string TexturePairFileText(std::span<const TexturePairRecord> at15, std::span<const TexturePairRecord> at45);

}  // namespace core
