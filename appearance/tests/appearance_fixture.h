/*
 * Gives each test the same global settings, with a 400 to 700 nm range in steps of 10, and clears
 * the settings and instrument model afterwards so that they do not leak into later tests.
 */
#pragma once
// Settings and geometry helpers shared by the appearance tests.

#include <gtest/gtest.h>

#include <cstring>

#include "core/data/settings_block.h"
#include "core/data/state/appearance_tables.h"

namespace appearance_test {

// Degrees to radians with pi cut to seven decimals, so 180 * kRad falls just short of pi.
inline constexpr double kRad = 3.1415926 / 180.0;

class AppearanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::SettingsBlock = core::SettingsRecord{};
    core::SettingsBlock.WavelengthRange[0] = 400;
    core::SettingsBlock.WavelengthRange[1] = 700;
    core::SettingsBlock.WavelengthRange[2] = 10;
    core::SettingsBlock.IlluminantIndexSetting = -1;
    core::SettingsBlock.RgbWorkingSpaceSetting = 14;
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::MeasurementRowCount = 0;
    core::CurrentInstrumentModel = 0;
    std::memset(&core::SettingsBlock.WorkingGeometry, 0, sizeof core::SettingsBlock.WorkingGeometry);
  }
  void TearDown() override {
    core::SettingsBlock = core::SettingsRecord{};
    core::CurrentInstrumentModel = 0;
  }

  // Call it after SetUp, which zeroes the geometry; the angles are stored unconverted and the row
  // is not checked.
  static void Geometry(int row, float ti, float pi, float td, float pd) {
    auto& w = core::SettingsBlock.WorkingGeometry;
    w.IncidenceTheta[row] = ti;
    w.IncidencePhi[row] = pi;
    w.DetectionTheta[row] = td;
    w.DetectionPhi[row] = pd;
  }
};

}  // namespace appearance_test
