#pragma once
// ManageDatabaseEntry: the one entry point that changes the formula database by whole
// entries and steps. All operations work on the set that DBSetSelector names, except op 4.
//
//   op 0  load entry a into work slot b
//   op 1  register work slot b as a new entry        op 2  rewrite entry a from work slot b
//   op 3  delete or restore step b of entry a
//   op 4  build the search index (a: 0 all sets, 1 general, 2 private, 3 user)
//   op 5  switch the self-learning use of step b of entry a
//   op 6  register work slot b as a new single-step entry
//   op 7  rewrite entry a as a single-step entry from work slot b
//   op 8  register the appearance measurement's sides A and B (core/data/state/measure_sides.h)
//         as a new entry, A the target and B its one step
//   op 9  rewrite entry a from the two sides
// Returns 0 on success and -1 on failure; an op above 9 does nothing and gives 0.

namespace database {

int ManageDatabaseEntry(int op, int a, int b);

}  // namespace database
