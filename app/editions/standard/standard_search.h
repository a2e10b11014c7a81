#pragma once
// The standard window's database searches: "Search" turns the closest stored formulas into
// the work's candidates at once; "S.A.C." hands the ten closest to the search-and-correction
// worker. The entry points are in standard_window_access.h.

#include "database/store/search_types.h"

namespace app {

// The coat-type filter of "Search" and of "S.A.C." for a work CoatType; codes without a row
// give no filter. The two differ only for the two-coat family, which "Search" lets see the
// multi-layer entries too.
database::DBCoatTypeFilter SearchCoatFilter(int coat_type);
database::DBCoatTypeFilter SearchAndCorrectionCoatFilter(int coat_type);

// The search kind: colour (1), colour and texture (7), colour and header texts (2) or all
// three (8), by whether a header text was copied and whether the target has Sg at 15 degrees.
int SearchKind(bool header_text, bool texture);

// The candidate CoatType of a database step's coat code; -1 for codes without one.
int CandidateCoatType(int step_coat_code);

inline constexpr int kSearchCandidates = 100;
inline constexpr int kSearchAndCorrectionHits = 10;

}  // namespace app
