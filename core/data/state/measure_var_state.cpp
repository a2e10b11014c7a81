/*
 * Holds page settings that outlive their pages; both lists start at their first row.
 */
#include "core/data/state/measure_var_state.h"

namespace core {

std::int32_t PageCoordinateMode = 0;
std::int32_t PageGeometryCount = 0;
std::int32_t PageListTop = 0;
std::int32_t GeometryListTop = 0;
std::string SideFileName[2];
std::int32_t AutoNumbering = 0, CgAutoSave = 0;

}  // namespace core
