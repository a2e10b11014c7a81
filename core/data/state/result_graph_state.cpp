/*
 * Defines the result graphs' shared state, with automatic scaling on at start.
 */
#include "core/data/state/result_graph_state.h"

namespace core {

std::int32_t AngleToggles[10] = {};
std::int32_t ExGraphKind = 0;
std::int32_t ExGraphTexturePage = 0;
std::int32_t ExGraphAutoScale = 1;
std::int32_t ExGraphZoomStep = 0;
std::int32_t ExGraphFirstAngle = 0;
std::int32_t ExGraphImageLoaded[9] = {};

std::int32_t DifferencePlotMode = 0;
std::int16_t HistoryStepMeasured[10] = {};
// Each -1 is written out because a lone {-1} would leave the other nine at 0.
std::int32_t HistorySourceCandidate[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

}  // namespace core
