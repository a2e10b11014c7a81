#pragma once
// The car-maker and colour-code lists of the edition windows: a table of (maker, colour code)
// key pairs of the general database set, distinct and sorted, and the two combo lists over it.
// The maker list holds each run of equal makers once (a maker that comes back after another
// is listed again, as the table is read in order); the code list holds the codes of one listed
// maker. Capacities are the edition's.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct MakerKeyPair {
  std::string maker;  // at most 20 characters
  std::string code;
};

// The pairs of header texts `first_selector` and `second_selector` (0 text 3, 1 text 1, 2 text
// 2, 3 text 4, 4 text 5) of the general set, through the master information file, at most
// `capacity` rows. Empty when the set or the file cannot be read.
std::vector<MakerKeyPair> LoadMakerKeyPairs(int first_selector, int second_selector, int capacity);

struct MakerLists {
  std::vector<int> maker_rows;  // the table row of each listed maker (combo row - 1)
  std::vector<int> code_rows;   // the table row of each listed code of the chosen maker
};

// Fills `lists.maker_rows` from `table` with at most `maker_capacity` makers; the makers' texts.
std::vector<std::string> ListMakers(const std::vector<MakerKeyPair>& table, int maker_capacity, MakerLists& lists);
// Fills `lists.code_rows` with the codes of listed maker `maker` (-1: none), at most
// `code_capacity`; the codes' texts.
std::vector<std::string> ListCodes(const std::vector<MakerKeyPair>& table, int maker, int code_capacity,
                                   MakerLists& lists);

// The listed maker whose text is `maker` (-1 when empty or not listed), and the listed code
// `code` of it among the first `searched` codes.
int FindListedMaker(const std::vector<MakerKeyPair>& table, const MakerLists& lists, std::string_view maker);
int FindListedCode(const std::vector<MakerKeyPair>& table, const MakerLists& lists, std::string_view code,
                   std::size_t searched = static_cast<std::size_t>(-1));

}  // namespace app
