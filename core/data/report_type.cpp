/*
 * Defines the shared layout choice, initially the formula report.
 */
#include "core/data/report_type.h"

namespace core {

std::int32_t ReportType = kFormulaReport;

}  // namespace core
