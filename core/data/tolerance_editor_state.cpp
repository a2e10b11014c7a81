/*
 * Gives the tolerance editors' shared words their storage and the values they hold until a handler
 * first writes them, such as weighting factors of 1 throughout.
 */
#include "core/data/tolerance_editor_state.h"

namespace core {

std::int32_t DisplayedDeltaEType = 0;
std::int32_t DeltaESettingCode = 0;
std::int32_t ToleranceChartGeometry = 0;
std::int32_t ToleranceChartPage = 0;
std::int32_t ToleranceChartPlane = 0;
std::int32_t ToleranceChartFormula[2] = {0, 1};
float ToleranceWeightFactors[3] = {1, 1, 1};
float ToleranceChartValues[3] = {45, 50, 0};
std::int32_t ToleranceChartFlags[2] = {0, 1};
std::int32_t ToleranceOptionChart = 0;
std::int32_t ToleranceOptionJudgeMode = 0;
std::int32_t ToleranceScaleLog = 0;

}  // namespace core
