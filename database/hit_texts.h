#pragma once
// The header texts of a database entry, and the text rows of the current work's
// candidates that the touch edition's list screens show (HitDisplayRows). Both read the
// database, so they run on the user-interface thread, after the outputs were read or
// cleared, never inside a calculation.

#include <string>

namespace database {

// The eleven header texts of the entry's third header record in the set in use: four of
// 16 characters, three of 64, four of 512. 1 when the entry was read, else 0 with every
// text empty.
int ReadDbEntryTexts(int entry, std::string (&texts)[11]);

// Fills rows 0..n-1 (at most 100) of HitDisplayRows from the current work's outputs and
// the database entries their reference texts name. The database set selector is the same
// afterwards as before.
void BuildHitTextTable(int n);

}  // namespace database
