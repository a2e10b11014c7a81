#pragma once
// The goniometric measurement CSV: one block per measured sample, with the caller's seven
// header lines, a column header and one row per measuring geometry (angles, use flags,
// colour values, spectrum). Writing takes the geometries from the settings and the values
// from a measurement side; reading loads a file into a side, the working geometries and the
// measuring range of the settings.
//
// One process-wide file serves the calls: op 3 opens it for writing, op 5 adds blocks and
// op 6 closes it; op 2 opens it for reading and op 4 loads it. A file being written is
// always whole on disk: each block rewrites it through a temporary file.
//
// User-interface thread only.

#include <array>
#include <string>
#include <string_view>

namespace database {

inline constexpr int kGonioCsvRead = 0;        // open, load, close
inline constexpr int kGonioCsvWrite = 1;       // create, write one block, close
inline constexpr int kGonioCsvOpenRead = 2;    // open for reading
inline constexpr int kGonioCsvOpenWrite = 3;   // create or truncate, keep open
inline constexpr int kGonioCsvLoad = 4;        // load from the file of op 2
inline constexpr int kGonioCsvWriteBlock = 5;  // one more block into the file of op 3
inline constexpr int kGonioCsvClose = 6;

inline constexpr int kGonioHeaderLines = 7;
inline constexpr int kGonioHeaderCells = 18;
// Lines 0..6 of a block: cell 0 label, cell 1 value, cell 2 label, cell 3 value, ...
using GonioHeaderTable = std::array<std::array<std::string, kGonioHeaderCells>, kGonioHeaderLines>;

enum class GonioCsvResult {
  kDone,
  kDeclined,  // the user kept the current settings; nothing changed
  kFailed,    // reported in a message box; nothing loaded
};

// `slot`: the measurement side (0 A, 1 B) that is written or loaded. `header` is used only
// when writing.
GonioCsvResult GonioMeasurementCsv(int op, int slot, const GonioHeaderTable& header, std::string_view path);

}  // namespace database
