#pragma once
// The reader both measured-data lists import with: a comma-separated file in Export A's
// per-geometry layout (three lines of any content, a header line naming the columns "ID",
// "COMMENT", "S_G" and "400nm", then six lines per record, one per geometry). Fields split
// at every comma, without quotes; a field beyond the end of a short line reads as empty.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace database {

// One six-line group: what a record of either store takes from it.
struct MeasuredCsvGroup {
  int number = 0;  // the first field of line 0 after its three characters ("No.7" -> 7)
  std::string id;  // uncut; each store cuts to its field
  std::string comment;
  bool has_texture = false;
  float texture[10] = {};  // in-memory order (core/data/texture_values.h)
  bool has_spectra = false;
  float spectra[6][31] = {};  // fractions; bands below the measurement-range band count
};

struct MeasuredCsvFile {
  std::string folder;                    // drive and folder of the CSV file, with the trailing separator
  std::string name;                      // its name without extension
  std::vector<MeasuredCsvGroup> groups;  // a last group of fewer than six lines is left out
};

// The whole file, read and checked before any store is touched. Empty when the file does not
// open (after "Can not open csv file %s" with the path), or when it has fewer than four lines
// or its fourth names none of the four columns (silently).
std::optional<MeasuredCsvFile> ReadMeasuredCsv(const std::string& path);

// The endings of the four images that lie beside the file and the store's views they become.
inline constexpr const char* kMeasuredCsvImageEndings[4] = {"_M", "_S15", "_S45", "_S75"};
inline constexpr int kMeasuredCsvImageViews[4] = {1, 2, 3, 4};

// Copies the images of group number `number` ("<folder>IMD_<name>_%05d<ending>.bmp") over
// `target(view)`, only when its "_M" image exists; `written[view]` tells which arrived.
void CopyMeasuredCsvImages(const MeasuredCsvFile& csv, int number, const std::function<std::string(int)>& target,
                           bool (&written)[8]);

}  // namespace database
