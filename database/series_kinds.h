#pragma once
// The two kinds of solid work of the touch edition, one-coat and two-coat, told apart by a
// formula's colorants and additives: lines 4 and 5 by a marker additive, the other paint
// lines by "series" colorants (absorption or flop-control colorants whose name begins with
// '4'). Lines 3, 6, 7 and 8 offer no solid kinds.

#include "database/store/db_records.h"

namespace database {

// The kind of the chosen candidate of the OutputTable: 0 one-coat solid, 1 two-coat solid,
// -1 when no candidate is chosen or its coat type (-1 standing for the work's) is not solid.
int TrialLacksSeriesColorant();

// Whether a stored step has the series under the current paint line: lines 4 and 5 by the
// one-coat marker among its additives, the others by a series colorant in its formula (the
// slot form for coat codes 100 and above). Ids outside 0..99 never count.
bool StepHasSeries(const DBStepRecord& step, const DBSlotView& slots, const DBCommentRecord& comment);

// Paint lines whose solid works are not told apart by kind.
bool PaintLineWithoutSolidKinds(int paint_line);

}  // namespace database
