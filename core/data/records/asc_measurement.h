#pragma once
// The ASC measurement file: a text file with the reflectances of six measuring geometries
// (-15, 15, 25, 45, 75 and 110 degrees) in blocks of "R 400=".."R 700=" rows, the sparkle
// values S_i and S_a at 15, 45 and 75 degrees and the graininess in a block of its own, and a
// name, a date and an instrument line.

#include <string_view>

#include "core/data/spectra.h"
#include "core/data/texture_values.h"

namespace core {

inline constexpr int kAscGeometries = 6;
inline constexpr int kAscTextSize = 128;

struct AscMeasurement {
  AngleSpectra Spectra{};    // rows 0..5, reflectance fractions as the file has them
  TextureValues Effects{};   // the sparkle grades computed from S_i and S_a
  bool SparkleRead = false;  // the sparkle block ended with its graininess row
  // The name (after "Name="), the date (after "Datum=") and the whole instrument line.
  char Texts[3][kAscTextSize] = {};
};

// Reads the file at `path` (a path of the data folders); false, with `m` untouched, when it
// cannot be opened. Reading ends at the sparkle block's graininess row.
bool ReadAscMeasurementFile(std::string_view path, AscMeasurement& m);
// The same over the file's bytes.
void ParseAscMeasurement(std::string_view bytes, AscMeasurement& m);

}  // namespace core
