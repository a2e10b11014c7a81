#pragma once
// Order-independent signatures of the formula of a stored database step, by which merges of
// outside data into the private set recognise formulas already stored: the colorants and
// additives, each with its layer and class, and their amounts.

#include <cstdint>
#include <vector>

#include "database/store/db_records.h"

namespace database {

inline constexpr int kFormulaKeyPlaces = 25;
inline constexpr std::uint8_t kKeyClassAdditive = 4;
inline constexpr std::uint8_t kKeyClassEmpty = 99;

// Places 0..n-1 hold the entries in the group order of the step's coat code, each (layer,
// class) group ascending by id; places n..24 hold id -1, layer 0, class 99, amount 0.
struct FormulaKey {
  std::int16_t ids[kFormulaKeyPlaces];
  std::uint8_t layers[kFormulaKeyPlaces];
  std::uint8_t classes[kFormulaKeyPlaces];
  float amounts[kFormulaKeyPlaces];  // exactly as the step stores them
  std::int16_t coat_code;            // the step's database coat code; -1 before a build
};

// The keys of a database set, owned by the list.
using FormulaKeyList = std::vector<FormulaKey>;

// A step in grouped form (coat codes 0 to 3; any other code leaves every place empty).
void MakeFormulaKey(const DBStepRecord& step, const DBCommentRecord& comment, FormulaKey& key);
// A step in slot form (coat codes 104 and above; a lower code leaves every place empty).
void MakeFormulaKeyFromSlots(const DBSlotView& slots, std::int16_t coat_code, const DBCommentRecord& comment,
                             FormulaKey& key);

// Exchange sort of places first .. first + count - 1 by id (signed, equal ids keep their
// order); the amount moves with its id.
void SortFormulaKeyRange(FormulaKey& key, float (&amounts)[kFormulaKeyPlaces], int first, int count);

// 1 when a key of the list has the same coat code and, place by place, the same id, layer
// and class with amounts no more than 0.01 apart; else 0.
int FormulaKeyListContains(const FormulaKeyList& keys, const FormulaKey& key);

}  // namespace database
