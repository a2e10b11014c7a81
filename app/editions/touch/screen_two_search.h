#pragma once
// Screen 2's SEARCH without the screen: the work's unique code, or its colour codes (with the
// tone master's alternatives), car maker, person and measured target, over the private, user
// and general sets; the hits joined, filtered, ranked and stored as the work's results.

#include <functional>
#include <string>

namespace app::touch {

// The database search type of screen 2's search: by texts alone without a target, by colour
// (with the texts when there are keys), with texture when the texture kind is 3.
int ScreenTwoSearchType(bool has_target, bool keys, int texture_kind);

// A search of the work as screen 2 saved its fields.
struct ScreenTwoSearch {
  int work = 0;
  bool has_target = false;
  std::string colour_code, unique_code;  // trimmed
  bool coat_chosen = false;              // the coat-type box names a coat type
};

enum class ScreenTwoSearchEnd {
  kFound,       // the results stored, the work's coat type the best result's
  kNoData,      // nothing found: the results cleared, the coat type not chosen
  kStopped,     // the person text cannot be searched: the results stay as they were
  kUnreadable,  // a hit could not be read: the results stay as they were, in memory and files
};

// `searching` is called once the search proper starts, for the screen to say so.
ScreenTwoSearchEnd RunScreenTwoSearch(const ScreenTwoSearch& search, const std::function<void()>& searching);

// The work takes a result's coat type (the chosen candidate's solid kind with it).
void TakeResultCoatType(int work, int result);
// A result's comments into the work's comment; the person text its formula gives the work
// (the work's person with the result's originator, else its person, in brackets).
std::string TakeResultTexts(int work, int result);

// The work's record written with its first image's measure type.
void StoreScreenTwoWork(int work);

// The ranked hit table cut to its best `limit` hits, of which a hit found again (same entry,
// step and set) is kept once: the table closes up and holds fewer. The hits kept.
int KeepDistinctBestHits(int limit);

}  // namespace app::touch
