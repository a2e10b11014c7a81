#pragma once
// The steps the touch screens' database searches share: the colorants a search may find, the
// header-text patterns, the exchange sort of the hits and a candidate's two person fields.

#include <span>
#include <string>
#include <string_view>

#include "core/data/work_tables.h"

namespace app::touch {

// Every work's selection cleared, then for `work` the named and priced absorption, metallic
// and pearl colorants and the named flop controls, in both layers.
void SetSearchColorantStates(int work);
// Header text k (1..5) of DBSearchCriteria, cut to its field.
void SetHeaderPattern(int k, std::string_view text);
std::string Contains(std::string_view text);  // "*" + text + "*"
// The five header-text patterns and the comment pattern.
void ClearTextPatterns();
// The hits by ascending score, ties in the exchange sort's order.
void SortHits();
// A candidate's colour-matching (0) and origin (1) person, 16 bytes of each kept.
std::span<char> CandidatePersonField(core::OutputRecord& o, int k);
std::string CandidatePerson(const core::OutputRecord& o, int k);

}  // namespace app::touch
