#pragma once
// Reference spectra that the Debian package colord-data installs (CGATS text files), read
// for the colour tests as independent published copies.

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/text.h"

namespace core::testing {

inline constexpr const char* kColordRef = "/usr/share/colord";

// The data sets of a CGATS file, each a list of numbers (a leading sample name is left out).
inline std::vector<std::vector<double>> ReadCgatsSets(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::vector<double>> sets;
  std::string line;
  bool data = false;
  while (std::getline(in, line)) {
    if (line.rfind("BEGIN_DATA", 0) == 0 && line.rfind("BEGIN_DATA_FORMAT", 0) != 0) {
      data = true;
      continue;
    }
    if (line.rfind("END_DATA", 0) == 0 && line.rfind("END_DATA_FORMAT", 0) != 0) break;
    if (!data) continue;
    std::istringstream fields(line);
    std::string f;
    std::vector<double> values;
    while (fields >> f) {
      if (std::isalpha(static_cast<unsigned char>(f[0]))) continue;
      values.push_back(platform::text::LeadingDouble(f));
    }
    if (!values.empty()) sets.push_back(values);
  }
  return sets;
}

// A header keyword's number ("SPECTRAL_START_NM"), or NaN.
inline double CgatsKeyword(const std::string& path, const std::string& key) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return platform::text::LeadingDouble(line.substr(key.size()));
  return std::nan("");
}

// The 81 points 380..780 nm at 5 nm of a colord illuminant file such as "CIE-F2"; empty
// when the file does not cover them.
inline std::vector<double> ColordIlluminant(const std::string& name) {
  const std::string path = std::string(kColordRef) + "/illuminant/" + name + ".sp";
  const auto sets = ReadCgatsSets(path);
  const double start = CgatsKeyword(path, "SPECTRAL_START_NM"), end = CgatsKeyword(path, "SPECTRAL_END_NM");
  const double bands = CgatsKeyword(path, "SPECTRAL_BANDS");
  if (sets.empty() || !(bands > 1) || !(start <= 380) || !(end >= 780)) return {};
  const double step = (end - start) / (bands - 1);
  std::vector<double> spd;
  for (int k = 0; k < 81; ++k) {
    const double index = (380.0 + 5.0 * k - start) / step;
    const auto i = static_cast<std::size_t>(std::lround(index));
    if (std::fabs(index - static_cast<double>(i)) > 1e-9 || i >= sets[0].size()) return {};
    spd.push_back(sets[0][i]);
  }
  return spd;
}

}  // namespace core::testing
