#pragma once
// The import of the whole primary data of the four colorant categories from one CSV file.
//
// Ten lines make a record: line 1 holds the colorant name (on a colorant's first record) and
// the concentration, lines 1-5 the reflectance in percent of geometries 1-5 over the white
// substrate and lines 6-10 over the black one, from the third cell on. A record whose line 2
// begins with a category letter ("C" absorption, "M" metallic, "P" pearl, "F" flop control)
// begins the next colorant of that category; its line 3 may hold a sub-letter: "C" the clear
// colorant and "B" the base colorant of the absorption category, "S" the substrate record of
// a metallic or pearl colorant.
//
// Where the records land: absorption levels 1 and 2 in the two-level slots of the level
// tables, the clear colorant's first record in the reference panels (the clear colorant is
// ClReferenceIndex, the base colorant StdBlackIndex); metallic and pearl levels 1-3 in the
// level tables, the two records after them in the first-set (EB) tables with their amounts
// and the amounts' differences to level 3, the substrate record in the standard substrates
// (a metallic substrate colorant becomes StdMetallicIndex); flop-control records with
// rising concentrations in the seven steps, the next two in level slots 1 and 2.

#include <string_view>

namespace database {

// Checks the whole file first: one that cannot be opened gives "Can't Open Primary !!", a
// malformed one (no complete record, a record before any category letter, an unknown letter,
// a missing or non-numeric value, more than 100 colorants of a category, more than seven
// rising flop-control steps, a line over 1,000 characters, more than 33 cells or a cell over
// 63 characters) "Read Error." with a log line; either leaves the tables and files as they
// were. Otherwise replaces the spectral tables, panels and substrates, sets the category
// counts and writes all 400 colorant records; a category whose files fail stops at its first
// failure (reported by the writer) and the others are still written. An incomplete last
// record is ignored. 0; -1 on a refusal or a failed write.
int ImportPrimaryDataCsv(std::string_view path);

}  // namespace database
