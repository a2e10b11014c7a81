/*
 * Reads judged colour pairs and texture pairs from text files and writes such files again. Both
 * readers pass their path to ReadPairLines, which splits the text and calls back for each pair
 * line; the callback stores a good pair or returns the reason it is passed over, and the reasons
 * gather in the set's `problems`. A bad line therefore never ends the reading. When no pair comes
 * through, the set is filled with the built-in examples and from_file stays false.
 */
#include "core/colour/visual_pairs.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>

#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace core {

namespace {

// The judged set the charts are made for holds some 400 pairs, of which only these records are
// known here; the rest are a laboratory's visual judgements, and pairs made up to fill the ranges
// would put an invented judgement behind the scale factor and the misfit. A laboratory's file
// supplies the whole set (see the header).
constexpr VisualPair kColourPairs[] = {
    {1.10, 64.10, -15.71, 6.70, 0.13, 2.05, 1.02},
    {0.87, 53.53, 0.01, 2.65, -2.34, -0.04, 0.66},
    {1.50, 54.78, 56.77, 37.67, -2.50, -2.68, -2.98},
    {2.00, 7.36, 1.17, -1.62, 0.12, -0.01, -0.39},
};
// Pair numbers are unique only within an angle: pair 60 stands here and in kAt45, with the same G
// values 2.23 and 1.89 but other readings.
constexpr TexturePairRecord kAt15[] = {
    {1, 4.56f, 10.00f, 23.46f, 5.99f, 6.50f, 14.07f, 30.93f, 6.88f, 0},
    {2, 4.26f, 9.08f, 23.01f, 5.47f, 4.74f, 10.19f, 24.54f, 4.77f, 5},
    {3, 7.69f, 18.32f, 32.15f, 8.22f, 6.75f, 15.03f, 30.96f, 7.54f, 5},
    {60, 5.62f, 14.22f, 23.66f, 2.23f, 4.95f, 10.60f, 25.50f, 1.89f, 3},
};
constexpr TexturePairRecord kAt45[] = {
    {1, 3.90f, 7.94f, 22.72f, 5.99f, 6.22f, 13.81f, 29.13f, 6.88f, 0},
    {2, 6.34f, 13.14f, 31.65f, 5.47f, 5.38f, 11.40f, 27.34f, 4.77f, 1},
    {46, 5.60f, 12.24f, 27.30f, 4.55f, 7.89f, 36.12f, 17.06f, 4.70f, 0},
    {60, 4.17f, 7.73f, 26.11f, 2.23f, 3.63f, 5.55f, 28.92f, 1.89f, 5},
};

// Dropping '\r' lets files with CRLF line ends parse. The result is a view into the caller's text
// and lives no longer than it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The line's fields as finite numbers; nothing when one is not a number.
std::optional<std::vector<double>> Numbers(std::string_view line) {
  std::vector<double> values;
  std::size_t start = 0;
  while (true) {
    // An empty field makes the whole line fail, so "1.10,,2" and a comma at the end of a line are
    // refused rather than read as 0 or skipped.
    const std::size_t end = line.find_first_of(",\t", start);
    const std::string_view field = Trim(line.substr(start, end == std::string_view::npos ? end : end - start));
    double value = 0;
    // from_chars ignores the locale, so the decimal sign is a point everywhere. It stops quietly
    // at the first character it cannot use and accepts "inf" and "nan", hence the checks below for
    // a fully used field and a finite value.
    const auto [p, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (field.empty() || ec != std::errc{} || p != field.data() + field.size() || !std::isfinite(value))
      return std::nullopt;
    values.push_back(value);
    if (end == std::string_view::npos) return values;
    start = end + 1;
  }
}

// Hands every pair line (1-based number, text) past the header to `take`, which returns a
// problem or "". False when there is no file.
template <class Take>
bool ReadPairLines(std::string_view path, std::vector<std::string>& problems, Take take) {
  const std::optional<std::vector<std::uint8_t>> bytes = platform::fs::ReadWholeFile(path);
  if (!bytes) {
    // A file that does not exist is no problem and goes unreported; only one that is there but
    // cannot be read is.
    if (platform::fs::FileExists(path)) problems.push_back(std::string(path) + ": cannot be read.");
    return false;
  }
  const std::string text(bytes->begin(), bytes->end());
  std::size_t pos = 0;
  int number = 0;
  while (pos < text.size()) {
    // A last line without a newline gives npos, which substr takes as "to the end".
    const std::size_t newline = text.find('\n', pos);
    const std::string_view line =
        Trim(std::string_view(text).substr(pos, newline == std::string::npos ? newline : newline - pos));
    // Moved on before the `continue` statements below, which would otherwise repeat the same line
    // for ever.
    pos = newline == std::string::npos ? text.size() : newline + 1;
    // The first line is a header only when it is not a pair: a file without one keeps its first pair.
    if (++number == 1 && !Numbers(line)) continue;
    // Skipped lines have already been counted, so the number in a message is the line's place in
    // the file.
    if (line.empty() || line.front() == '#') continue;
    const std::string problem = take(line);
    if (!problem.empty())
      problems.push_back(platform::text::Format("%s line %d: ", std::string(path).c_str(), number) + problem);
  }
  return true;
}

// The limits also make the later casts to int well defined, as a value outside the range of int
// would not be.
bool WholeIn(double v, int low, int high) { return v == std::trunc(v) && v >= low && v <= high; }

}  // namespace

std::span<const VisualPair> ExampleColourPairs() { return kColourPairs; }
std::span<const TexturePairRecord> ExampleTexturePairs(int angle_class) {
  if (angle_class == 0) return kAt15;
  // Any class other than 0 gets the 45° examples. The spans refer to static arrays and stay valid.
  return kAt45;
}

ColourPairSet ReadColourPairFile(std::string_view path) {
  ColourPairSet set;
  const bool there = ReadPairLines(path, set.problems, [&](std::string_view line) -> std::string {
    const std::optional<std::vector<double>> n = Numbers(line);
    if (!n || (n->size() != 7 && n->size() != 11))
      return "not a pair of seven numbers V, L*, a*, b*, dL*, da*, db* (or eleven with C*, h, dC*, dH*); passed over.";
    const std::vector<double>& f = *n;
    if (f[0] < 0) return "a visual difference below 0; passed over.";
    if (set.pairs.size() >= kMaxVisualPairs)
      return platform::text::Format("more than %zu pairs; passed over.", kMaxVisualPairs);
    // The long layout carries the standard's C*, h after it and the sample's dC*, dH* at the end.
    const std::size_t d = f.size() == 11 ? 6 : 4;
    // Seven numbers put the differences at f[4] to f[6]. With eleven, f[4] and f[5] are C* and h,
    // the differences are f[6] to f[8], and f[9] and f[10] are not stored.
    set.pairs.push_back({f[0], f[1], f[2], f[3], f[d], f[d + 1], f[d + 2]});
    return "";
  });
  set.from_file = !set.pairs.empty();
  if (!set.from_file) {
    // An absent file brings in the examples without a message. For one that was read, this line
    // goes in front of the complaints about single lines, as it sums them up.
    if (there)
      set.problems.insert(set.problems.begin(), std::string(path) + ": no pair in it; the example pairs are judged.");
    set.pairs.assign(std::begin(kColourPairs), std::end(kColourPairs));
  }
  return set;
}

TexturePairSet ReadTexturePairFile(std::string_view path) {
  TexturePairSet set;
  // One set per angle, because the same pair is normally judged at both.
  std::set<int> seen[2];
  const bool there = ReadPairLines(path, set.problems, [&](std::string_view line) -> std::string {
    const std::optional<std::vector<double>> n = Numbers(line);
    if (!n || n->size() != 11)
      return "not a pair of eleven numbers angle, pair, Sg1, Si1, Sa1, G1, Sg2, Si2, Sa2, G2, rating; passed over.";
    const std::vector<double>& f = *n;
    if (f[0] != 15 && f[0] != 45) return "an angle other than 15 or 45; passed over.";
    if (!WholeIn(f[1], 1, 99999)) return "a pair number that is no whole number from 1; passed over.";
    if (!WholeIn(f[10], 0, 6)) return "a rating that is no whole number 0 to 6; passed over.";
    const int c = f[0] == 15 ? 0 : 1, pair = static_cast<int>(f[1]);
    // insert reports whether the number was new, so the first of two equal pairs is kept and the
    // second passed over.
    if (!seen[c].insert(pair).second)
      return platform::text::Format("pair %d twice at %d degrees; passed over.", pair, static_cast<int>(f[0]));
    if (set.at[c].size() >= kMaxVisualPairs)
      return platform::text::Format("more than %zu pairs; passed over.", kMaxVisualPairs);
    auto fl = [&](int i) { return static_cast<float>(f[i]); };
    set.at[c].push_back({pair, fl(2), fl(3), fl(4), fl(5), fl(6), fl(7), fl(8), fl(9), static_cast<int>(f[10])});
    return "";
  });
  // Pairs at one angle are enough. The other list then stays empty and is not filled with
  // examples, so judgements from a file and built-in ones never mix.
  set.from_file = !set.at[0].empty() || !set.at[1].empty();
  if (!set.from_file) {
    if (there)
      set.problems.insert(set.problems.begin(), std::string(path) + ": no pair in it; the example pairs are judged.");
    set.at[0].assign(std::begin(kAt15), std::end(kAt15));
    set.at[1].assign(std::begin(kAt45), std::end(kAt45));
  }
  return set;
}

// Writes the seven-number layout that ReadColourPairFile accepts; its header is skipped there
// because "V" is no number. Values are rounded to two decimals, so finer digits do not survive a
// round trip.
std::string ColourPairFileText(std::span<const VisualPair> pairs) {
  std::string text = "V,L*,a*,b*,dL*,da*,db*\r\n";
  for (const VisualPair& p : pairs)
    text += platform::text::Format("%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f\r\n", p.v, p.l, p.a, p.b, p.dl, p.da, p.db);
  return text;
}

std::string TexturePairFileText(std::span<const TexturePairRecord> at15, std::span<const TexturePairRecord> at45) {
  std::string text = "angle,pair,Sg1,Si1,Sa1,G1,Sg2,Si2,Sa2,G2,rating\r\n";
  // Class 0 is written as 15 and class 1 as 45, the reverse of the mapping in ReadTexturePairFile.
  for (int c = 0; c < 2; ++c)
    for (const TexturePairRecord& r : c == 0 ? at15 : at45)
      text += platform::text::Format("%d,%d,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%d\r\n", c == 0 ? 15 : 45, r.pair,
                                     r.sg1, r.si1, r.sa1, r.g1, r.sg2, r.si2, r.sa2, r.g2, r.rating);
  return text;
}

}  // namespace core
