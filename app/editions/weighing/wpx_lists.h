#pragma once
// The weighing window's car-maker list (combo 1600) and the colour list of the chosen maker
// (combo 1602), both over the database master table, and what a choice in them writes into
// the shown work. The tables are bounded: 299 makers, 4,999 colours of one maker.

#include <string>
#include <vector>

#include "core/data/work_tables.h"

namespace app {

inline constexpr int kWpxMakerListRows = 1000;   // per row the first record of its run, and the end entry
inline constexpr int kWpxMakerListKeys = 300;    // row 0 stays empty
inline constexpr int kWpxColourListRows = 5000;  // row 0 is the empty entry
inline constexpr int kWpxMeasuredColourMaker = 65;

struct WpxMakerLists {
  // Maker list: per row from 1 the master record that opens the maker's run; row 0 and the
  // rows after the end entry hold -1; the entry after the last row holds where the scan ended.
  int maker_rows[kWpxMakerListRows];
  char maker_keys[kWpxMakerListKeys][13];  // the run's first 12 characters, from row 1
  int maker_count = 0;                     // listed makers (rows 1 .. maker_count)
  // Colour list of the maker it was filled for: per row from 1 the master record it shows,
  // -1 for row 0; record numbers of the whole table, above 32,767 too.
  int colour_rows[kWpxColourListRows];
  char colour_texts[kWpxColourListRows][24];  // the 12 characters the work commands compare
  int colour_count = 0;
};

// Fills the maker tables from the master table; the texts of rows 1 on (the makers' display
// texts at byte 68 of their first records).
std::vector<std::string> FillWpxMakerList(WpxMakerLists& lists);

// Fills the colour tables for maker row `maker_row`; the texts of rows 1 on. The measured-colour
// maker lists the reference colours by name (each row keeps the number of its record in the
// reference colour file); row 0 and a row the list does not have leave only the empty row.
std::vector<std::string> FillWpxColourList(WpxMakerLists& lists, int maker_row);

// A pick of maker row `maker_row` for `work`: a maker writes its text (31 characters at byte
// 65 of the run's first record) into header text 4, and the measured-colour maker makes the
// work a solid; row 0 clears the five header texts and the colour row. Then the work
// remembers both rows.
void PickWpxMaker(const WpxMakerLists& lists, int maker_row, int& colour_row, core::WorkRecord& work);

// The weighing edition's reference colour file: "Measure\JVQ\JVQ.mdat" of the data folder.
std::string WpxReferenceColourPath();

// A pick of colour row `colour_row` of the list filled for `maker_row`: the colour name goes
// into header text 3 and the master record's coat code (the number at byte 39) sets the coat
// type (0 -> 0, 1 -> 3, 2 -> 4, 3 -> 6, 104 -> 108; others keep it); row 0 clears the colour
// text and makes the work a coat type 0. A reference colour of the measured-colour maker is
// read from the reference colour file: its name and reflectances (the first two geometries
// taken from the third) become the work's colour text and target, and the work a solid; a
// record that cannot be read changes nothing of the work (the file routine says why). The work
// then remembers both rows and a batch quantity of 0 becomes 1000 g.
void PickWpxColour(const WpxMakerLists& lists, int maker_row, int colour_row, core::WorkRecord& work);

}  // namespace app
