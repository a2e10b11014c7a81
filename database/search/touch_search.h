#pragma once
// What the touch database screen needs of the formula database, headless: the person-in-charge
// text "A[B]" (the colour-matching person and, in brackets, the origin person) checked, split
// and composed; the person patterns of a search and the join of its two person passes; the
// coat-type filter; the key text of a loaded hit; the entries that carry a Unique Code; and a
// new Unique Code that no entry has yet.

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/store/search_types.h"

namespace database {

// ---- person texts

// Each part holds at most 15 bytes (cut on a character boundary); the whole text 31.
inline constexpr std::size_t kPersonPartBytes = 15;
inline constexpr std::size_t kPersonTextBytes = 31;

// Forms: 0 both parts (A[B], B may be empty), 1 first part only, 2 bracket part only ([B]),
// 3 empty, -1 unusable. `format_error` is set for a text that breaks the form (the screen tells
// the user); "[]" is unusable without being an error. Only the first 32 bytes are examined.
struct PersonForm {
  int form = -1;
  bool format_error = false;
  std::string first, bracket;
};
PersonForm CheckPersonFormat(std::string_view text);

// "%s[%s]" of the two parts, the first part alone, "[%s]" of the bracket alone, or empty; cut to
// kPersonTextBytes on a character boundary.
std::string ComposePersonText(std::string_view first, std::string_view bracket);

// The person text a job takes from a found record: `open_mode` 1 (colour-matching work) from the
// work's own person W and the record's colour-matching person C and origin person O; 2 (database
// edit) from C and O alone. nullopt where the job keeps its text.
// Without a work person the search takes the origin person first, a chosen result row the
// colour-matching person.
enum class PersonSource { kSearch, kChosenRow };
std::optional<std::string> PersonTextForOpenMode(int open_mode, std::string_view work_person, std::string_view matching,
                                                 std::string_view origin, PersonSource source = PersonSource::kSearch);

// The person patterns of a search: "*" + part + "*" cut to 15 bytes. The first pass sets the
// colour-matching (item 2) and origin (item 3) patterns; a name alone (form 1) and an origin
// alone (form 2) run a second pass with the origin pattern only.
struct PersonSearchPlan {
  int form = 3;  // -1: the search ends
  std::string first_item2, first_item3;
  bool second_pass = false;
  std::string second_item3;
  // A plain name of a person of the private set: the general set is not searched.
  bool plain_name = false;
};
// A part whose text is blanks only sets no pattern.
PersonSearchPlan PlanPersonSearch(bool person_set, std::string_view person_text);

// The hits of a name searched in both roles: the origin-role hits (now in `table`) followed by
// the colour-matching hits of the first pass, every set code 1, the join never past the table.
// With no hit in the second pass the first pass's hits alone.
void JoinPersonHits(DBHitTableRecord& table, const DBHitTableRecord& first_pass);

// ---- search pieces

// The coat-type filter of the touch search for a work coat type (every flag 0 when the
// coating type is not chosen).
DBCoatTypeFilter TouchSearchCoatFilter(int coat_type, bool coat_type_chosen);

// The key text of a loaded hit: entry (8 digits), step (2 digits) and the set's letter (G, P,
// U, C for sets 0 to 3; none for the reading folders).
std::string CandidateKeyText(int entry, int step, int set_code);

// Paint line 3 keeps its formulas of the rheology variant in use ahead: every hit whose short
// extra item 9 does not begin with "R" (variant 1), or does (variant 0), scores 100 more. Each
// hit is read from its own set; one that cannot be read keeps its score. Another variant
// changes no score. The order is left to the sort that follows.
inline constexpr double kRheologyPenalty = 100.0;
void RankRheologyHits(int rheology_variant);

// ---- Unique Codes

// The entries of the set in use whose header text 2, trimmed, equals `code` (trimmed): one per
// entry, however many steps it has. A code is never matched by its prefix.
std::vector<int> EntriesWithUniqueCode(std::string_view code);

// "U%y%m%d%H%M" of `when`; when `taken` says an entry already has it, "-2", "-3", ... is added
// until one is free.
template <typename Taken>
std::string NewUniqueCode(const std::tm& when, Taken taken) {
  char base[16];
  std::strftime(base, sizeof base, "U%y%m%d%H%M", &when);
  std::string code = base;
  for (int n = 2; taken(code) && n < 1000; ++n) code = std::string(base) + "-" + std::to_string(n);
  return code;
}

}  // namespace database
