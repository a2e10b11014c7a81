#pragma once
// Whether a sample colour lies inside the job's tolerance at one geometry, from the
// limits of the current tolerance record, and the fixed rescaling of L*a*b* triples to
// the 0..100 scale of the tolerance charts.

#include "core/colour/colour_types.h"
#include "core/data/records/tolerance_record.h"

namespace engine {

// 1 when every test whose limits are set passes (and at least one ran), -1 when any fails,
// 0 when no limit of geometry g (0..9) is set. A limit of exactly 0 is unset; a NaN limit
// counts as set and fails.
int JudgeTolerance(const core::ToleranceRecord& limits, const core::ColourTriple& standard,
                   const core::ColourTriple& sample, int g);
// The same against the tolerance record of the current work.
int JudgeTolerance(const core::ColourTriple& standard, const core::ColourTriple& sample, int g);

// Direction 0 fills `scaled` from `lab` (a* -70..70 and b* -60..100 onto 0..100), direction
// 1 the reverse; another direction does nothing.
void ScaleLabTriple(float lab[3], float scaled[3], int direction);

}  // namespace engine
