#pragma once
// Formulations of the earlier MZ-R system brought into the private formula set: the
// formulation and master tables, the base/top pair files and one reflectance file per
// colour, each usable colour registered as a new entry. Outside input throughout: short
// rows and files are skipped and logged, texts bounded, spectra cleared per file.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "core/data/records/delimited_text.h"
#include "database/maintenance/touch_data_management.h"

namespace database {

using MzrPairList = std::map<std::string, std::string>;

// Pair files ("*.dat", subfolders included): byte 0 is 1 for a top; the partner's number
// follows the first non-zero byte within 260 bytes. The first file of a key wins.
void ReadMzrPairLists(const std::string& folder, MzrPairList& base_top, MzrPairList& top_base);
// Drops the pairs whose partner is not a key of the other list (logged).
void CrossCheckMzrPairs(MzrPairList& base_top, MzrPairList& top_base);

struct MzrFormula {
  std::array<std::string, 15> codes;
  std::array<float, 15> amounts{};
};
// The haigo.csv row of `vor` (the last one when several), amount column `kind` 2..5.
bool FindMzrFormulaRow(const core::DelimitedTable& rows, int kind, const std::string& vor, MzrFormula& out);
// The kihon.csv rows of base and top: the seven master texts.
bool FindMzrMasterInfo(const core::DelimitedTable& rows, const std::string& base, const std::string& top,
                       std::array<std::string, 7>& info);

// A reflectance file: the number after line 1's first comma, geometries 1..5 from lines
// 4, 6, 8, 10, 12 (31 values each, percent), geometry 0 extrapolated. False when the file
// gives no number or a geometry lacks values.
using MzrSpectra = std::array<std::array<double, 31>, 6>;
bool ReadMzrReflectanceFile(const std::string& path, std::string& vor, MzrSpectra& spectra);

// Blanks trimmed; four characters beginning with '3' lose it; three characters get a blank in front.
std::string NormalizePrimaryCode(std::string code);

// One colour as a new entry `entry` of the private set; the header, extra header and
// comment buffers are filled by the caller. 1 written, 0 refused or failed.
int RegistMZRData(FormulaKeyIndex& keys, const std::string& label, int entry, const std::string& base_vor,
                  const MzrFormula& base, const std::string& top_vor, const MzrFormula& top, const MzrSpectra& spectra);

struct MzrImportReport {
  int inserted = 0;
  bool ended = false;
};
// The import from the chosen folder for the paint type `code` (KST, ORL, ORX).
MzrImportReport ImportMZRData(const std::string& folder, const std::string& code);

}  // namespace database
