/*
 * Defines the two settings records, all zero at start, so axis scaling begins automatic.
 */
#include "core/data/state/gonio_graph_settings.h"

namespace core {

GonioGraphSettingsRecord GonioGraphSettings;
AreaScaleSettingsRecord AreaScaleSettings;

}  // namespace core
