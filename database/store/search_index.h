#pragma once
// The in-memory search index of the database sets (DBSearchIndex): one row per indexed
// history step with the step's colour tag, and the entry's five header texts beside it,
// so that a search compares every step of a set without reading its records.

#include <cstdint>
#include <functional>

namespace database {

inline constexpr int kIndexCapacity = 40000;

struct DBIndexRow {
  std::int32_t entry;             // entry number in the set
  std::int16_t step;              // history step 0..9
  std::int16_t colour_tag[3][3];  // per tag angle (15, 45, 110 degrees) L*, a*, b* x 50
};

// headerText1..5, each zero-filled in a 64-byte slot.
struct DBIndexTexts {
  char text[5][64];
};

// The colour tags of the rows as columns, for the colour pre-filter's tight loop: tag[a][c][r]
// is rows[r].colour_tag[a][c] for the first `count` rows.
struct DBIndexColourColumns {
  std::int16_t tag[3][3][kIndexCapacity];
  std::int32_t count;
};

struct DBSearchIndexCopy {
  DBIndexRow rows[kIndexCapacity];
  DBIndexTexts texts[kIndexCapacity];
  std::int32_t count;
  DBIndexColourColumns colour;  // kept with the rows by the functions below
  // Set when the set has more steps than the rows hold: the rest start at entry `rest_entry`,
  // step `rest_step`, of set `rest_set`, and the searches read them from the set's files.
  // A set may grow past 40,000 steps; ending the index there would hide every later entry
  // from every search without a word, so only the rows are capped, not what is searched.
  bool overflowed;
  std::int16_t rest_set, rest_step;
  std::int32_t rest_entry;
};

struct DBSearchIndexRecord {
  DBSearchIndexCopy general;
  DBSearchIndexCopy private_set;
  DBSearchIndexCopy user;
  DBSearchIndexCopy current;  // what the searches read
};

// Four copies of 40,000 rows each, in static storage; written by MakeSearchIndexCurrent (at
// start-up and after every registration), read by the searches.
extern DBSearchIndexRecord DBSearchIndex;

// Op 4 of ManageDatabaseEntry: rebuilds the copies of the chosen sets (0 all three, 1
// general, 2 private, 3 user) from their index and header files, then makes the general
// copy current and leaves DBSetSelector at 0. Never fails; returns 0.
int BuildSearchIndex(int which);

// Makes set `set` (0, 1 or 2) current for a search: DBSetSelector = set and that set's
// copy into the current copy. Other codes change nothing and give false.
bool MakeSearchIndexCurrent(int set);

// Makes the colour columns of a copy those of its rows again, for code that writes rows
// itself; the colour search also does it when their counts differ.
void RefreshColourColumns(DBSearchIndexCopy& copy);

// The rows of `copy`'s set that it has no room for, in index order, made from the set's index
// and header files as BuildSearchIndex makes rows (`with_texts` false: the header file is not
// read and the texts are empty); `visit`(row, texts) returns false to stop. Nothing when the copy
// holds every row.
void ForEachRowBeyondIndex(const DBSearchIndexCopy& copy, bool with_texts,
                           const std::function<bool(const DBIndexRow&, const DBIndexTexts&)>& visit);

// Appends one row to the current copy; false when it holds 40,000 rows already, and the row is
// then left to ForEachRowBeyondIndex.
bool AppendCurrentIndexRow(std::int32_t entry, std::int16_t step, const std::int16_t (&tag)[3][3],
                           const DBIndexTexts& texts);

}  // namespace database
