#pragma once
// The goniometer targets of the geometry definition: NormAngleTable, RuduAngleTable and
// MachineTargetTable from WorkingGeometry in its coordinate system.

namespace instruments::gonio {

// Clears the three tables and the error flags, refreshes the live coordinate mode from the
// settings and converts every row up to the first all-zero one into the other system.
void RebuildAngleTables();

// AxisStepAngles of the goniometer model (the off-line model keeps the current values).
void SelectAxisStepAngles(int goniometer_model);

}  // namespace instruments::gonio
