/*
 * Holds the geometry editor's tables and plot switches, all starting at zero.
 */
#include "core/data/state/measure_define_state.h"

namespace core {

MeasureDefineEditorState MeasureDefineEditor;
std::int32_t GeometryPlotShowMode = 0;
std::int32_t GeometryPlotCoordinates = 0;

}  // namespace core
