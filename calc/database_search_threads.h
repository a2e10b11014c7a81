#pragma once
// The database search workers of the eight-language edition's "SEARCH" button: they look up
// database formulas for the current work's target and leave them, unchanged, as the work's
// candidates (OutputTable rows, saved to the work's output file).
//
// The launcher sets CalcStatus 2 before the start. A worker ends with 0 (done), -1 (stopped;
// written by the worker at its next hit or before its next file write) or -2 when a database
// record cannot be read, after a message box through platform::prompt. Rows written before a
// failure stay in the OutputTable.

#include <cstdint>
#include <stop_token>
#include <string>
#include <string_view>

#include "core/colour/colour_types.h"
#include "core/data/work_tables.h"
#include "database/store/db_records.h"
#include "database/store/search_types.h"

namespace calc {

// CalcStatus while a database search runs (set by its launcher).
inline constexpr std::int32_t kCalcDatabaseSearch = 2;

// At most this many hits become candidates.
inline constexpr int kDatabaseSearchRows = 30;
inline constexpr int kPatternSearchRows = 20;

// The coat-type filter of the search for a work of `coat_type`, starting from `flags`
// (codes without a filter of their own leave them as they are).
database::DBCoatTypeFilter DatabaseSearchFilter(int coat_type, database::DBCoatTypeFilter flags = {});

// The header-text pattern of a work's header text: the text itself up to 10 characters,
// else its first 9 characters and '*'; empty for an empty text.
std::string HeaderSearchPattern(std::string_view text);

// The header-text patterns of `work` into the search criteria (the comment pattern emptied);
// true when the work has at least one text. With `whole_texts` every text goes in as it
// stands, not cut to a pattern.
bool SetHeaderSearchPatterns(const core::WorkRecord& work, bool whole_texts = false);

// The five header texts of a hit into a candidate row: 64, 32, 32, 32 and 32 bytes (the
// third text keeps its first 32 bytes).
void CopyHitHeaderTexts(core::OutputRecord& out, const database::DBHeaderRecord& header);

// Reads hit `hit` of DBHitTable from its set (DBSetSelector := its set code) and writes it
// into OutputTable row `row`: the formula (in the grouped form for the step codes 0 to 3, in
// the slot form for the others: the two views share the step's bytes), the additives, the stored spectra with their
// colour differences to `target_lab` (the target's L*a*b* under the current illuminant and
// observer), the image blocks, the header texts, the comment, the texture and summary values
// and the output coat type (core::CoatTypeFromCoatCode). The step's coat code; -2 when its
// records cannot be read (the row is not touched then).
int WriteHitCandidate(int hit, int row, const core::ColourTriple (&target_lab)[10]);
// The stored additives as a candidate's: a place without id and amount is empty (-1), not
// colorant 0. WriteHitCandidate copies the ids as stored.
void MarkEmptyExtraMaterials(core::OutputRecord& out);
// The hit's database image as candidate `row`'s image of `work`; a missing or unreadable image
// leaves the candidate without one. DBSetSelector names the hit's set.
void CopyHitImageToCandidate(int hit, int work, int row);

// Orders hits 0..count-1 of DBHitTable by ascending score with the exchange sort (every
// column of a hit moves with its score), as far as the first `positions` rows: those rows
// end exactly as a whole exchange sort leaves them; the rows behind them keep the hits that
// were not taken, in an unspecified order.
void OrderHitsByScore(int count, int positions);

// Searches the sets of DBSearchScope (0 general, 1 private, 2 both: general hits first) by
// colour, with the header-text patterns of the current work when it has texts and with the
// texture distance when TextureKind is 3, and copies the best 30 hits into candidate rows
// with their database images. 1 when it ran to its end; 0 when a record could not be read
// or it was stopped.
int DatabaseSearchThread(std::stop_token stop, const database::DBCoatTypeFilter& flags);

// The QL paint type's search: the best 20 general-set entries by colour whose fifth header
// text matches "QL_*", each with the formula of the first entry that shares its first and
// third header texts and has amounts. The number of colour hits worked through; 0 when a
// record could not be read or it was stopped.
int DatabasePatternSearchThread(std::stop_token stop);

// Start a worker on the one calculation worker (calc_worker.h: stopped with StopCalcWorker,
// joined with WaitCalcWorker); CalcStatus is 2 while it runs. False, with nothing started,
// while a worker runs.
bool StartDatabaseSearch(const database::DBCoatTypeFilter& flags);
bool StartDatabasePatternSearch();

}  // namespace calc
