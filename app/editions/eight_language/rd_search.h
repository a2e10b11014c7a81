#pragma once
// The eight-language window's database searches: what SEARCH writes into the work's job before
// the search worker runs (texture kind, angle, priority and sparkle weights, the coat-type
// filter), and SEARCH COR, which takes the five database formulas nearest the target as the
// work's candidates on the user-interface thread.

#include <string>

#include "calc/calculation_launch.h"
#include "core/data/work_tables.h"
#include "database/store/search_types.h"

namespace app::rd {

inline constexpr int kSearchCorCandidates = 5;

// The texture data a search or a calculation of `w` matches: 3 with a sparkle grade at 15
// degrees from a BYK Micro Tri Effect instrument (models 41, 42), 0 otherwise and for a solid.
int SearchTextureKind(const core::WorkRecord& w, int instrument_model);

// The search's coat-type filter for `coat_type`; codes without a filter of their own (109
// among them) keep `previous`.
database::DBCoatTypeFilter SearchFilter(int coat_type, const database::DBCoatTypeFilter& previous);

// The job conditions SEARCH stores with the work: the tolerance and per-angle weights 90, 0,
// 100, 0, 90, the priority and sparkle weights of `texture_kind` (1 and 2 leave them) and the
// criterion on.
void SetSearchConditions(core::WorkRecord& w, int texture_kind);

// The search worker of SEARCH over the filter last given to SetWorkerFilter.
void SetWorkerFilter(const database::DBCoatTypeFilter& flags);
const database::DBCoatTypeFilter& WorkerFilter();
calc::CalcThread SearchThread();

// SEARCH COR for `work` (the current work): the database hits nearest its target by the sum of
// dE*ab over the first five geometries, the best five made candidates 0..4 in ascending score
// with their pictures, written with the outputs; the history is emptied and steps 0 and 1
// stored. Empty on success, else the message to show ("Nothing Data.     " without a hit);
// a record that cannot be read ends the list with the candidates found so far.
std::string SearchCorrectionCandidates(int work);

// SOLID CCM's fixed colorants for paint line `paint_type` (0, 1 or 2; any other selects none):
// every selection of the four classes cleared, then the line's must-use (2) and may-use (1)
// absorption and flop-control colorants set, three absorption colorants a formula.
void SetSolidColorantSet(core::WorkRecord& w, int paint_type);

}  // namespace app::rd
