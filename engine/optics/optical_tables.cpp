/*
 * Gives the tables declared in the header their single storage, so that the base-data run and the
 * prediction kernels work on the same copies. There is no logic here: only bounds, which must
 * equal the declared ones because other code indexes by those. The layer records are held per
 * thread; the remaining tables are shared by the whole process and have no lock here, so a run
 * that rewrites them must not overlap a prediction that reads them.
 */
#include "engine/optics/optical_tables.h"

namespace engine {

core::AngleSpectra ClearLayerScatterTable;
core::AngleSpectra ClearLayerAbsorbTable;
core::AngleSpectra ClearLayerDensityTable;

// The level bounds differ between these four tables, so a level loop must take its limit from the
// table it indexes: level 3 exists here but lies outside the scatter table.
core::AngleSpectra AbsorptionRInfinityTable[kAbsorptionTableSlots][4];
core::AngleSpectra AbsorptionDensityTable[kAbsorptionTableSlots][7];
core::AngleSpectra AbsorptionScatterTable[kAbsorptionTableSlots][3];
core::AngleSpectra AbsorptionAbsorbTable[kAbsorptionTableSlots][3];

core::AngleSpectra SolidScatterTable[kAbsorptionTableSlots][7];
core::AngleSpectra SolidAbsorbTable[kAbsorptionTableSlots][7];
core::AngleSpectra SolidScatterOverWhiteTable[kAbsorptionTableSlots][7];
core::AngleSpectra SolidAbsorbOverWhiteTable[kAbsorptionTableSlots][7];
core::AngleSpectra SolidScatterOverBlackTable[kAbsorptionTableSlots][7];
core::AngleSpectra SolidAbsorbOverBlackTable[kAbsorptionTableSlots][7];

core::AngleSpectra FlopControlRInfinityTable[kEffectTableSlots][3];
core::AngleSpectra FlopControlDensityTable[kEffectTableSlots][3];
core::AngleSpectra FlopControlScatterTable[kEffectTableSlots][3];
core::AngleSpectra FlopControlAbsorbTable[kEffectTableSlots][3];
core::AngleSpectra FlopControlOffsetTable[kEffectTableSlots][3];
core::AngleSpectra FlopFitCoefficientTable[kEffectTableSlots][7];

core::AngleSpectra MetallicFilmReflectanceTable[kEffectTableSlots][3];
core::AngleSpectra MetallicDensityTable[kEffectTableSlots][3];
core::AngleSpectra MetallicNetDensityTable[kEffectTableSlots][3];
// The substrate index comes first, before slot and level: [1][7][0] is the fit over black of slot
// 7 at level 0.
core::AngleSpectra MetallicTransmissionTables[2][kEffectTableSlots][2];

core::AngleSpectra PearlFilmReflectanceTable[kEffectTableSlots][3];
core::AngleSpectra PearlDensityTable[kEffectTableSlots][3];
core::AngleSpectra PearlNetDensityTable[kEffectTableSlots][3];
core::AngleSpectra PearlTransmissionTables[2][kEffectTableSlots][2];
core::AngleSpectra PearlScatterTable[kEffectTableSlots][2];
core::AngleSpectra PearlAbsorbTable[kEffectTableSlots][2];
core::AngleSpectra PearlPanelRatioTables[2][kEffectTableSlots][3];

core::AngleSpectra MetallicMixDeviationOverWhiteTable[kAbsorptionTableSlots];
core::AngleSpectra MetallicMixDeviationOverBlackTable[kAbsorptionTableSlots];

core::AngleSpectra SubstrateAngleExcessTables[2];
core::AngleSpectra ClearPanelAngleExcessTables[2];
core::AngleSpectra SeriesAngleExcessTables[2][kAbsorptionTableSlots][7];
core::AngleSpectra MixPanelAngleExcessTables[2][kAbsorptionTableSlots][2];

PanelSnapshotTablesRecord PanelSnapshotTables;

// A thread starts with its own zeroed set, so the records must be read on the thread that made the
// prediction.
thread_local core::AngleSpectra PredictionLayerTables[kLayerTableCount];

double GeometryPathFactorTables[7][kMaxGeometries];

}  // namespace engine
