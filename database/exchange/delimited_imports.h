#pragma once
// Imports of delimited text: a multi-angle target, the spectral rows of the appearance
// displays and one edition's initial-condition file, and the checked table load that every
// import of this folder reads its file with. A file is checked whole before anything is
// changed: a malformed one is refused with its message and a log line, and its outputs keep
// what they held.

#include <array>
#include <cstddef>
#include <string_view>

#include "core/data/records/delimited_text.h"
#include "core/data/spectra.h"

namespace database {

// What a file may hold; 0 for no limit on the lines.
struct ImportTableLimits {
  std::size_t longest_line = 999;
  std::size_t max_lines = 0;
  std::size_t max_fields = 1;
  std::size_t field_width = 64;  // with the terminating zero, so fields keep width - 1 characters
};

enum class ImportTableResult { kRead, kCannotOpen, kRefused };

// Reads `path` split at `separator` into `rows` (emptied first). A file that breaks a limit
// is refused with "Read Error." (after the box and the log line); one that cannot be opened
// gives kCannotOpen without a message, which the caller shows as its own.
ImportTableResult ReadImportTable(std::string_view path, char separator, const ImportTableLimits& limits,
                                  core::DelimitedTable& rows);

// The target of a multi-angle measurement: its wavelength rows give `spectra` (fractions)
// for the geometries and bands of MeasureConditions, its last four lines the texture values
// (in the in-memory order of texture_values.h). 0; -1 after "Can't Open Target !!" or a
// refusal, with both outputs untouched.
int ImportTargetCsv(core::AngleSpectra& spectra, std::array<double, 10>& texture, std::string_view path);

// Fills core::SpectralRowTable from a file of a heading and up to 3,000 data rows, with the
// colour of each row under the current work's illuminant and observer. 0; -1 after
// "Can't Open Target !!" or a refusal, with the table untouched.
int ImportSpectralCsv(std::string_view path);

// Reads "<DataFolder>\WorkData\InitCondition.txt" into core::InitConditionTables, which are
// cleared first. 0; -1 without a message when the file cannot be opened, -1 after a refusal.
int ReadInitConditionFile();

}  // namespace database
