/*
 * Defines the scatter views' shared tables and records; the vectors start empty and the counts at
 * 0, so they agree.
 */
#include "core/data/state/scatter_state.h"

namespace core {

std::vector<ScatterPoint> ScatterPoints;
std::vector<std::uint16_t> ScatterEntrySource;
int ScatterEntryCount = 0;
int ScatterDataCount = 0;
ScatterPlotRecord ScatterPlot;
bool ScatterTargetAppended = false;
ScatterTargetRecord ScatterTarget;
ScatterReferenceRecord ScatterReference;
std::vector<ScatterDifference> ScatterDifferences;

}  // namespace core
