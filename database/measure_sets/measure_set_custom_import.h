#pragma once
// The custom tab-separated import of the measure-data set: after a heading line, each line is
// one single-geometry measurement (the first word of the ID, two comment words, three more ID
// words, then the reflectance in percent at 400, 410, ..., 700 nm).

#include <cstddef>
#include <string>

namespace database {

// A line keeps at most this many fields; the reader's longer lines are cut to it.
inline constexpr std::size_t kCustomImportFields = 100;

// Appends one record per data line of `path` to the open set (up to the set's 20,000
// records), its companions empty. The number of records added; -1 when the file does not
// open (the reader says so).
int CustomImportMeasureSet(const std::string& path);

}  // namespace database
