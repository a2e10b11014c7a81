#pragma once
// The formula keys of every step stored in a database set, collected before a merge of
// outside data so that only formulas not yet present are appended.

#include "database/formula_keys.h"

namespace database {

// Empties `keys`, makes the private set (flag nonzero) or the general set (0) current for
// the record accesses and the searches (DBSetSelector, DBSearchScope and the working
// index), lists every step that is not deleted and appends the key of each step whose
// step and comment records can be read. Returns the number of keys appended. Afterwards the
// hit table holds the set's steps and the record buffers the last step read.
int CollectFormulaKeys(FormulaKeyList& keys, int private_set);

// The key of the step and comment now in the record buffers, from the form the step's coat
// code names (grouped below 100, the slot view from 100 on).
FormulaKey LoadedStepFormulaKey();

}  // namespace database
