#pragma once
// The small tests of the database searches: the two pattern matchers for header texts,
// extra header items and comments, and three tests of the step read last into the record
// buffers (its coat code, status and formula, and the comment record read with it).

#include <string_view>

#include "database/store/db_records.h"
#include "database/store/search_types.h"

namespace database {

// 0 when `text` matches the comma-separated pattern list, -1 when not (case-sensitive).
// Only the first `fieldLength` characters of the pattern are read; at most 10 tokens.
int MatchPatternList(std::string_view pattern, std::string_view text, int fieldLength);

// 0 when `text` matches the single pattern ('*' at the start and/or end), else non-zero;
// both are trimmed of white space first; with `foldCase` letter case is ignored.
int MatchWildcard(std::string_view pattern, std::string_view text, int foldCase);

// 0 when the loaded step passes the coat-type filter, -1 when not.
int MatchCoatTypeFilter(const DBCoatTypeFilter& filter);

// The class of the loaded step: -1 deleted, 1 a formula with a non-zero amount, 2 no
// amount, 3 with an amount but not used for self-learning.
int ClassifyHistoryStep();
// The same for the loaded step already unpacked.
int ClassifyHistoryStep(const DBStepRecord& loaded);

// 1 when the loaded step uses a colorant that the current colour data no longer hold.
int UsesMissingColorant();
int UsesMissingColorant(const DBStepRecord& loaded);

}  // namespace database
