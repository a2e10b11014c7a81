/*
 * Maps wavelengths to bands, derives a row's colour values and splits CSV text into fields. For a
 * file, SplitGonioCsv comes first; its column line goes to CsvColumnSet, whose result picks the
 * first spectral field through CsvSpectrumField, and CsvField covers lines that are too short.
 * GonioRowColourValues works on the shared side arrays in place, so the row's spectrum must be
 * there before the call.
 */
#include "instruments/gonio/gonio_bands.h"

#include <algorithm>
#include <span>

#include "core/colour/cielab.h"
#include "core/colour/tristimulus.h"
#include "core/data/state/measure_sides.h"

namespace instruments::gonio {

int GonioBandOf(int nm) { return core::SideBandOf(nm); }

// 400 to 700 by 10 gives (700 - 400) / 10 + 1 = 31 bands; 400 to 705 by 10 leaves a remainder and
// gives 0. Equal ends also give 0.
int GonioRangeBands(int start, int end, int interval) {
  if (interval <= 0 || start >= end || (end - start) % interval != 0) return 0;
  const int n = (end - start) / interval + 1;
  if (n > 35) return 0;
  for (int k = 0; k < n; ++k) {
    if (GonioBandOf(start + k * interval) < 0) return 0;
  }
  return n;
}

void GonioRowColourValues(int side, int row) {
  const core::ColourTriple xyz = GonioRowXYZ(core::SideSpectra[side][row]);
  core::ColourTriple lab{}, lch{}, luv{};
  core::XYZToLab(xyz, lab, 99, 99);
  core::LabToLCh(lab, lch);
  core::XYZToLuv(xyz, luv, 99, 99);
  double* c = core::SideColourValues[side][row];
  c[core::kSideX] = xyz[0], c[core::kSideY] = xyz[1], c[core::kSideZ] = xyz[2];
  const double s = xyz[0] + xyz[1] + xyz[2];
  if (s != 0) c[core::kSideSmallX] = xyz[0] / s, c[core::kSideSmallY] = xyz[1] / s;
  c[core::kSideL] = lab[0], c[core::kSideA] = lab[1], c[core::kSideB] = lab[2];
  c[core::kSideC] = lch[1], c[core::kSideH] = lch[2];
  c[core::kSideU] = luv[1], c[core::kSideV] = luv[2];
}

std::vector<std::vector<std::string>> SplitGonioCsv(std::string_view text, std::string& refusal) {
  std::vector<std::vector<std::string>> lines;
  // A final line feed adds no empty line, while a blank line inside the text becomes a line of one
  // empty field.
  for (std::size_t begin = 0; begin < text.size();) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(begin, end - begin);
    if (line.size() > 1000) {
      refusal = "The file has a line longer than 1000 characters.";
      return {};
    }
    std::vector<std::string> fields(1);
    // The line feed ends the line too, so a file with bare line feeds gives the same texts
    // (no control character at the end of a name or comment).
    for (char c : line) {
      if (c == '\r') break;
      if (c == ',') {
        fields.emplace_back();
      } else {
        fields.back() += c;
      }
    }
    if (fields.size() > 100) {
      refusal = "The file has a line of more than 100 fields.";
      return {};
    }
    lines.push_back(std::move(fields));
    begin = end + 1;
  }
  return lines;
}

const std::string& CsvField(const std::vector<std::string>& fields, std::size_t i) {
  // Static, because a reference to it is returned and must outlive the call.
  static const std::string kEmpty;
  return i < fields.size() ? fields[i] : kEmpty;
}

// The last match wins: ILMNT in field 6 gives 3 whatever field 2 holds.
int CsvColumnSet(const std::vector<std::string>& f) {
  int set = -1;
  if (CsvField(f, 2) == "Measure") set = 0;
  if (CsvField(f, 2) == "Theta-In") set = 1;
  if (CsvField(f, 2) == "ILMNT") set = 2;
  if (CsvField(f, 6) == "ILMNT") set = 3;
  return set;
}

namespace {
// From code 1 on, the code is 1 + second flag + 2 * third + 4 * fourth: {1, 1, 0, 1} is 1 + 1 + 4
// = 6.
constexpr std::array<int, 4> kUsageFlags[9] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}, {1, 0, 1, 0}, {1, 1, 1, 0},
                                               {1, 0, 0, 1}, {1, 1, 0, 1}, {1, 0, 1, 1}, {1, 1, 1, 1}};
}  // namespace

std::array<int, 4> UsageFlags(int code) { return code >= 0 && code <= 8 ? kUsageFlags[code] : std::array<int, 4>{}; }

int UsageCode(const int flags[4]) {
  for (int c = 0; c < 9; ++c) {
    if (std::equal(flags, flags + 4, kUsageFlags[c].begin())) return c;
  }
  return -1;
}

// A column set of -1 also yields 23, so the set has to be checked beforehand.
int CsvSpectrumField(int column_set) { return column_set == 0 ? 19 : column_set == 3 ? 27 : 23; }

}  // namespace instruments::gonio
