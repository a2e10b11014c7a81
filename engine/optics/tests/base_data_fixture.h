/*
 * The base-data calculation works on process-wide tables, so one test's readings and constants
 * would otherwise leak into the next. A free function wipes those tables and a test class calls it
 * on both sides of each test; suites with a different base class call the function directly.
 * Derived fixtures run the base SetUp first and only then write their own panels, because the wipe
 * would erase anything written earlier.
 */
#pragma once
// The base-data tests' fixture: the five-angle instrument and every switch in a known
// state before each test, the primary data and constants cleared after it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/data/records/parameter_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/conditioned_readings.h"
#include "engine/optics/optical_tables.h"
#include "engine/optics/synthetic_colorants.h"

namespace engine::testing {

// Takes the table by reference so that sizeof covers the whole array or record; a pointer argument
// would clear only the pointer itself. The type must tolerate having its bytes overwritten.
template <typename T>
void ZeroAll(T& t) {
  std::memset(static_cast<void*>(&t), 0, sizeof t);
}

// Stage tests expect an exact 0.0 where a stage skips a level, colorant or geometry, so a new
// result table belongs in this list too.
inline void ClearPrimaryAndConstants() {
  DiscardConditionedReadings();
  ZeroAll(core::StdSubstrateSpectraW), ZeroAll(core::StdSubstrateSpectraB);
  ZeroAll(core::ReferencePanelSpectraW), ZeroAll(core::ReferencePanelSpectraB);
  ZeroAll(core::ClThreeLevel), ZeroAll(core::ClLevelConc), ZeroAll(core::ClLevelSpectraW);
  ZeroAll(core::ClLevelSpectraB), ZeroAll(core::ClEbSpectraW), ZeroAll(core::ClEbSpectraB);
  ZeroAll(core::ClEbShare1), ZeroAll(core::ClEbShare2), ZeroAll(core::ClStepSpectraW), ZeroAll(core::ClStepSpectraB);
  ZeroAll(core::ClStepShare1), ZeroAll(core::ClStepShare2), ZeroAll(core::ClStepConcMax),
      ZeroAll(core::ClStepConc2Base);
  ZeroAll(core::EffectTables);
  ZeroAll(core::FfLevelSpectraW), ZeroAll(core::FfLevelSpectraB), ZeroAll(core::FfLevelConc);
  ZeroAll(core::FfStepSpectraW), ZeroAll(core::FfStepSpectraB), ZeroAll(core::FfStepConc), ZeroAll(core::FfStepConc2);
  ZeroAll(core::FfStepG), ZeroAll(core::FfLayerRole), ZeroAll(core::ContentsRatioTable);
  // The ClearLayer names here are tables being zeroed, not functions being called.
  ZeroAll(ClearLayerScatterTable), ZeroAll(ClearLayerAbsorbTable), ZeroAll(ClearLayerDensityTable);
  ZeroAll(AbsorptionRInfinityTable), ZeroAll(AbsorptionDensityTable), ZeroAll(AbsorptionScatterTable);
  ZeroAll(AbsorptionAbsorbTable), ZeroAll(SolidScatterTable), ZeroAll(SolidAbsorbTable);
  ZeroAll(SolidScatterOverWhiteTable), ZeroAll(SolidAbsorbOverWhiteTable), ZeroAll(SolidScatterOverBlackTable);
  ZeroAll(SolidAbsorbOverBlackTable), ZeroAll(FlopControlRInfinityTable), ZeroAll(FlopControlDensityTable);
  ZeroAll(FlopControlScatterTable), ZeroAll(FlopControlAbsorbTable), ZeroAll(FlopControlOffsetTable);
  ZeroAll(FlopFitCoefficientTable), ZeroAll(MetallicFilmReflectanceTable), ZeroAll(MetallicDensityTable);
  ZeroAll(MetallicNetDensityTable), ZeroAll(MetallicTransmissionTables), ZeroAll(PearlFilmReflectanceTable);
  ZeroAll(PearlDensityTable), ZeroAll(PearlNetDensityTable), ZeroAll(PearlTransmissionTables);
  ZeroAll(PearlScatterTable), ZeroAll(PearlAbsorbTable), ZeroAll(PearlPanelRatioTables);
  ZeroAll(MetallicMixDeviationOverWhiteTable), ZeroAll(MetallicMixDeviationOverBlackTable);
  ZeroAll(SubstrateAngleExcessTables), ZeroAll(ClearPanelAngleExcessTables), ZeroAll(SeriesAngleExcessTables);
  ZeroAll(MixPanelAngleExcessTables), ZeroAll(PanelSnapshotTables), ZeroAll(PredictionLayerTables);
}

class BaseDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearPrimaryAndConstants();
    core::MeasureConditions = core::MeasureConditionsRecord{};
    std::memset(&core::SettingsBlock.WorkingGeometry, 0, sizeof core::SettingsBlock.WorkingGeometry);
    // Runs after the conditions and geometry are reset, since a later reset would wipe what it
    // sets there.
    synthetic::SetFiveAngleInstrument();
    // Index 0 is a usable colorant, so -1 stands for no standard chosen.
    core::StdBlackIndex = core::StdMetallicIndex = core::StdTiO2Index = -1;
    // With every slot counted, a test can put data at whichever colorant index it likes.
    for (std::int32_t& count : core::ColorantCount) count = core::kColorantSlots;
    core::BaseDataInProgress = 0;
    core::ReferenceCorrectionSwitch = 0;
    core::BaseDataReady = 0;
    core::CurrentWork = 0;
    core::WorkTable[0].CoatType = 0;
  }
  // Standard indices, colorant counts and instrument settings stay as the test left them until the
  // next SetUp.
  void TearDown() override {
    ClearPrimaryAndConstants();
    core::BaseDataInProgress = 0;
    core::ReferenceCorrectionSwitch = 0;
    core::BaseDataReady = 0;
  }

  // Every entry of a [g][b] range of two spectra, largest absolute difference.
  static double MaxDifference(const core::AngleSpectra& a, const core::AngleSpectra& b, int g0 = 0, int g1 = 5) {
    // Entries differing by 0.03 and -0.05 give 0.05; against an all-zero table the result is the
    // largest magnitude. By default rows from 5 on are not compared.
    double d = 0.0;
    for (int g = g0; g < g1; ++g)
      for (int k = 0; k < 31; ++k) d = std::max(d, std::fabs(a[g][k] - b[g][k]));
    return d;
  }
};

}  // namespace engine::testing
