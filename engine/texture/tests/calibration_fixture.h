#pragma once
// The synthetic calibration set as a test fixture: installed before each test, cleared after.

#include <gtest/gtest.h>

#include "engine/texture/tests/calibration_set.h"

namespace engine::texture_testing {

class CalibrationFixture : public ::testing::Test {
 protected:
  void SetUp() override { InstallCalibrationSet(); }
  void TearDown() override { ClearCalibrationSet(); }
};

}  // namespace engine::texture_testing
