#pragma once
// The optics engine's state: the optical constants that the base-data calculation derives
// from the loaded primary data, the records of the last layer prediction, and a few work
// tables. Every table is a zero-initialised global in static storage (some tens of
// megabytes in all); nothing here is saved to a file.
//
// Index order throughout: colorant slot, then level, then geometry 0..9, then band 0..30;
// one (slot, level) pair is one AngleSpectra. Absorption tables have 106 slots, the other
// categories 103; slots 0..99 are used, the spare ones stay 0. Reflectances are fractions,
// "internal" ones have the surface removed, S·X and K·X are dimensionless.

#include <algorithm>
#include <cstdint>

#include "core/data/settings_block.h"
#include "core/data/spectra.h"

namespace engine {

inline constexpr int kAbsorptionTableSlots = 106;
inline constexpr int kEffectTableSlots = 103;  // metallic, pearl and flop-control tables
inline constexpr int kMaxGeometries = 10;
inline constexpr int kMaxBands = 31;

// The loop bounds of every optics loop: the matching geometry count and the calculation
// band count of the measuring conditions, kept inside the 10 × 31 shape of an AngleSpectra
// whatever the settings hold.
inline int OpticsGeometryCount() { return std::clamp<int>(core::MeasureConditions.GeometryCount, 0, kMaxGeometries); }
inline int OpticsBandCount() { return std::clamp<int>(core::MeasureConditions.BandCount, 0, kMaxBands); }

// The optical constants below are written by the base-data run (CalculateBaseData, worker or
// user-interface thread) and read by the prediction models; index [colorant][level] and
// AngleSpectra [geometry][band].

// Clear layer.
extern core::AngleSpectra ClearLayerScatterTable;  // S·X; after the fit one value everywhere
extern core::AngleSpectra ClearLayerAbsorbTable;   // K·X
extern core::AngleSpectra ClearLayerDensityTable;  // double-pass optical density of the clear panel

// Absorption colorants.
extern core::AngleSpectra AbsorptionRInfinityTable[kAbsorptionTableSlots][4];  // levels 0..2 used
extern core::AngleSpectra AbsorptionDensityTable[kAbsorptionTableSlots][7];    // levels 0..2 used
extern core::AngleSpectra AbsorptionScatterTable[kAbsorptionTableSlots][3];    // per (level conc / 100)
extern core::AngleSpectra AbsorptionAbsorbTable[kAbsorptionTableSlots][3];

// Absorption colorants in the solid model, per level of the seven-level series: group 1
// from each level's R-infinity, group 2 from the readings over white, group 3 over black.
extern core::AngleSpectra SolidScatterTable[kAbsorptionTableSlots][7];
extern core::AngleSpectra SolidAbsorbTable[kAbsorptionTableSlots][7];
extern core::AngleSpectra SolidScatterOverWhiteTable[kAbsorptionTableSlots][7];
extern core::AngleSpectra SolidAbsorbOverWhiteTable[kAbsorptionTableSlots][7];
extern core::AngleSpectra SolidScatterOverBlackTable[kAbsorptionTableSlots][7];
extern core::AngleSpectra SolidAbsorbOverBlackTable[kAbsorptionTableSlots][7];

// Flop-control colorants.
extern core::AngleSpectra FlopControlRInfinityTable[kEffectTableSlots][3];
extern core::AngleSpectra FlopControlDensityTable[kEffectTableSlots][3];
extern core::AngleSpectra FlopControlScatterTable[kEffectTableSlots][3];
extern core::AngleSpectra FlopControlAbsorbTable[kEffectTableSlots][3];
extern core::AngleSpectra FlopControlOffsetTable[kEffectTableSlots][3];   // kind-7 reading offsets
extern core::AngleSpectra FlopFitCoefficientTable[kEffectTableSlots][7];  // level 0 holds 0

// Metallic colorants. The transmission tables are [0] fitted over white, [1] over black.
extern core::AngleSpectra MetallicFilmReflectanceTable[kEffectTableSlots][3];
extern core::AngleSpectra MetallicDensityTable[kEffectTableSlots][3];
extern core::AngleSpectra MetallicNetDensityTable[kEffectTableSlots][3];
extern core::AngleSpectra MetallicTransmissionTables[2][kEffectTableSlots][2];

// Pearl colorants.
extern core::AngleSpectra PearlFilmReflectanceTable[kEffectTableSlots][3];
extern core::AngleSpectra PearlDensityTable[kEffectTableSlots][3];
extern core::AngleSpectra PearlNetDensityTable[kEffectTableSlots][3];
extern core::AngleSpectra PearlTransmissionTables[2][kEffectTableSlots][2];
extern core::AngleSpectra PearlScatterTable[kEffectTableSlots][2];
extern core::AngleSpectra PearlAbsorbTable[kEffectTableSlots][2];
extern core::AngleSpectra PearlPanelRatioTables[2][kEffectTableSlots][3];  // [0] over white, [1] over black

// Per absorption colorant, the relative deviation of its mixture with the standard
// metallic from the two-coat prediction.
extern core::AngleSpectra MetallicMixDeviationOverWhiteTable[kAbsorptionTableSlots];
extern core::AngleSpectra MetallicMixDeviationOverBlackTable[kAbsorptionTableSlots];

// Excess of the geometries before the 45-degree one over the 45-degree reading,
// [0] white / over white, [1] black / over black.
extern core::AngleSpectra SubstrateAngleExcessTables[2];
extern core::AngleSpectra ClearPanelAngleExcessTables[2];
extern core::AngleSpectra SeriesAngleExcessTables[2][kAbsorptionTableSlots][7];
extern core::AngleSpectra MixPanelAngleExcessTables[2][kAbsorptionTableSlots][2];

// Copies of the calibration panels as they were when the constants were last computed.
struct PanelSnapshotTablesRecord {
  core::AngleSpectra MetallicPanelsW[kEffectTableSlots][3], MetallicPanelsB[kEffectTableSlots][3];
  core::AngleSpectra MetallicTransmissionPanelsW[kEffectTableSlots][2];
  core::AngleSpectra MetallicTransmissionPanelsB[kEffectTableSlots][2];
  core::AngleSpectra PearlPanelsW[kEffectTableSlots][3], PearlPanelsB[kEffectTableSlots][3];
  core::AngleSpectra PearlTransmissionPanelsW[kEffectTableSlots][2];
  core::AngleSpectra PearlTransmissionPanelsB[kEffectTableSlots][2];
  core::AngleSpectra FlopControlPanelsW[kEffectTableSlots][2], FlopControlPanelsB[kEffectTableSlots][2];
};
extern PanelSnapshotTablesRecord PanelSnapshotTables;

// The layer quantities of the last prediction by a layer kernel (written by each prediction).
// One set per thread: a kernel reads back what it wrote, and the formulation predicts on
// several threads at once.
inline constexpr int kRecordTopScatter = 0;     // S_top
inline constexpr int kRecordTopAbsorb = 1;      // K_top
inline constexpr int kRecordMetallicLayer = 2;  // X_M
inline constexpr int kRecordPearlLayer = 3;     // X_P
inline constexpr int kRecordEffectLayer = 4;    // R_e
inline constexpr int kRecordTransmission = 5;   // C
inline constexpr int kRecordOneMinusTransmission = 6;
inline constexpr int kRecordFlopFactor = 7;      // F
inline constexpr int kRecordMetallicHiding = 8;  // H_M
inline constexpr int kRecordPearlHiding = 9;     // H_P
inline constexpr int kLayerTableCount = 10;
extern thread_local core::AngleSpectra PredictionLayerTables[kLayerTableCount];

// Per geometry: angle from specular, azimuth difference, incidence and detection polar
// angles, their path factors 1/cos, and the normalised mean path; written by the base-data
// run from the measuring geometry.
inline constexpr int kPathAngleFromSpecular = 0;
inline constexpr int kPathAzimuthDifference = 1;
inline constexpr int kPathIncidenceAngle = 2;
inline constexpr int kPathDetectionAngle = 3;
inline constexpr int kPathIncidenceFactor = 4;
inline constexpr int kPathDetectionFactor = 5;
inline constexpr int kPathMeanFactor = 6;
extern double GeometryPathFactorTables[7][kMaxGeometries];

// Exponent of the flop-control factor of the one-geometry kernel.
inline constexpr double FlopFactorExponentTable[kMaxGeometries] = {1.0, 1.0, 1.0, 1.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0};

}  // namespace engine
