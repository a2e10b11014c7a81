/*
 * Both words start at 0, selecting the formula report rather than the sticker.
 */
#include "core/data/state/report_type.h"

namespace core {

std::int32_t ReportType = kFormulaReport;
std::int32_t PrintVariant = 0;

}  // namespace core
