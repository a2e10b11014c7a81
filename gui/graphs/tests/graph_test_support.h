#pragma once
// A five-angle instrument (light at -45 degrees; aspecular 15, 25, 45, 75 and 110) with a
// blue metallic target and a slightly lighter trial, for the graph and picture tests.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/data/settings_block.h"
#include "core/data/work_tables.h"

namespace gui::testing {

inline constexpr float kFiveAngles[5] = {15.0f, 25.0f, 45.0f, 75.0f, 110.0f};

class FiveAngleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::SettingsBlock = core::SettingsRecord{};
    core::SettingsBlock.IlluminantIndexSetting = -1;
    core::SettingsBlock.WavelengthRange[0] = 400;
    core::SettingsBlock.WavelengthRange[1] = 700;
    core::SettingsBlock.WavelengthRange[2] = 10;
    core::SettingsBlock.RgbWorkingSpaceSetting = 14;
    core::CurrentInstrumentModel = 0;
    core::MeasureConditions = core::MeasureConditionsRecord{};
    for (int g = 0; g < 5; ++g) {
      core::SettingsBlock.WorkingGeometry.IncidenceTheta[g] = -45.0f;
      core::SettingsBlock.WorkingGeometry.DetectionTheta[g] = 45.0f - kFiveAngles[g];
    }
    core::MeasureConditions.GeometryCount = 5;
    core::MeasureConditions.MeasuredGeometryCount = 5;
  }

  // A blue metallic: bright near the highlight, dark at the flop, blue most of all.
  static core::AngleSpectra BlueMetallic(double lift = 1.0) {
    core::AngleSpectra s{};
    for (int g = 0; g < 5; ++g) {
      const double level = 1.2 * std::exp(-kFiveAngles[g] / 30.0) + 0.03;
      for (int b = 0; b < 31; ++b) {
        const double nm = 400 + 10 * b;
        const double blue = 0.25 + 0.75 * std::exp(-std::pow((nm - 460) / 60.0, 2));
        s[g][b] = std::min(1.5, level * blue * lift);
      }
    }
    return s;
  }
};

}  // namespace gui::testing
