/*
 * Turns the geometry rows of the settings into target angles: the coordinate mode decides which
 * table takes a row as given, the other gets it converted, and the RUDU form becomes the machine
 * target. The settings must be in place before a rebuild, since it starts from cleared tables.
 */
#include "instruments/gonio/gonio_angle_tables.h"

#include <algorithm>
#include <cstring>

#include "core/data/measure_geometry.h"
#include "core/data/settings_block.h"
#include "core/data/state/gonio_state.h"

namespace instruments::gonio {

void RebuildAngleTables() {
  std::memset(core::MachineTargetTable, 0, sizeof core::MachineTargetTable);
  std::memset(core::NormAngleTable, 0, sizeof core::NormAngleTable);
  std::memset(core::RuduAngleTable, 0, sizeof core::RuduAngleTable);
  std::memset(core::GeometryErrorFlags, 0, sizeof core::GeometryErrorFlags);
  core::CurrentGeometryCoordinates = core::SettingsBlock.GeometryCoordinateSetting;
  const auto& w = core::SettingsBlock.WorkingGeometry;
  for (int i = 0; i < core::kGonioAngleRows; ++i) {
    const float row[4] = {w.IncidenceTheta[i], w.IncidencePhi[i], w.DetectionTheta[i], w.DetectionPhi[i]};
    // An all-zero row is the end mark, so rows after it stay zero in the tables even when the
    // settings fill them.
    if (row[0] == 0 && row[1] == 0 && row[2] == 0 && row[3] == 0) break;
    if (core::CurrentGeometryCoordinates == 1) {
      std::copy_n(row, 4, core::RuduAngleTable[i]);
      core::ConvertGonioAngles(1, row, core::NormAngleTable[i]);
    } else {
      std::copy_n(row, 4, core::NormAngleTable[i]);
      core::ConvertGonioAngles(0, row, core::RuduAngleTable[i]);
    }
    std::copy_n(core::RuduAngleTable[i], 4, core::MachineTargetTable[i]);
  }
}

void SelectAxisStepAngles(int goniometer_model) {
  if (goniometer_model < 0 || goniometer_model >= core::kGonioModelOffLine) return;
  std::copy_n(core::AxisStepAngleTable[goniometer_model], 3, core::AxisStepAngles);
}

}  // namespace instruments::gonio
