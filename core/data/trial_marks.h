#pragma once
// The trial's measured mark: 1 once the trial's colour was measured. It is the history
// record's int16 at 2,986, and the database stores it as the step's self-learning status,
// so every window, command and loader marks and reads a trial through this one field.

#include <cstdint>

#include "core/data/work_tables.h"

namespace core {

inline std::int16_t& TrialMeasuredMark(HistoryRecord& h) { return h.StepInt16; }
inline std::int16_t TrialMeasuredMark(const HistoryRecord& h) { return h.StepInt16; }

}  // namespace core
