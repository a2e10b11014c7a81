#pragma once
// Settings and tables in a known state for the colour-science tests, and scripted prompts.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/colour/illuminant_file.h"
#include "core/data/settings_block.h"
#include "core/data/work_tables.h"
#include "platform/prompt/prompt.h"

namespace core::testing {

class ColourTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prompter_ = std::make_shared<platform::prompt::ScriptedPrompter>();
    platform::prompt::InstallPrompter(prompter_);
    SettingsBlock.IlluminantIndexSetting = -1;
    SettingsBlock.ObserverSetting = 0;
    SettingsBlock.TestIlluminant1Setting = -1;
    SettingsBlock.TestIlluminant2Setting = -1;
    SetRange(400, 700, 10);
    SettingsBlock.RgbWorkingSpaceSetting = 14;
    std::memset(&SettingsBlock.WorkingGeometry, 0, sizeof SettingsBlock.WorkingGeometry);
    DeltaEVariant = 0;
    CurrentInstrumentModel = 0;
    MeasureConditions = MeasureConditionsRecord{};
    static const UserIlluminantTableRecord kEmpty{};
    UserIlluminantTable = kEmpty;
    CurrentWork = 0;
    WorkTable[0].CoatType = 0;
    for (auto& w : WorkTable[0].AngleWeights) w = 0;
  }
  void TearDown() override { platform::prompt::InstallPrompter(nullptr); }

  static void SetRange(int start, int end, int step) {
    SettingsBlock.WavelengthRange[0] = start;
    SettingsBlock.WavelengthRange[1] = end;
    SettingsBlock.WavelengthRange[2] = step;
  }

  // Geometry g as polar angles (θi, φi, θd, φd).
  static void SetGeometry(int g, float theta_i, float phi_i, float theta_d, float phi_d) {
    SettingsBlock.WorkingGeometry.IncidenceTheta[g] = theta_i;
    SettingsBlock.WorkingGeometry.IncidencePhi[g] = phi_i;
    SettingsBlock.WorkingGeometry.DetectionTheta[g] = theta_d;
    SettingsBlock.WorkingGeometry.DetectionPhi[g] = phi_d;
  }

  // In-plane geometries at the given aspecular angles (illumination at -45°).
  static void SetAspecularAngles(std::initializer_list<float> angles) {
    int g = 0;
    for (float a : angles) SetGeometry(g++, -45.0f, 0.0f, 45.0f - a, 0.0f);
    MeasureConditions.GeometryCount = g;
    MeasureConditions.MeasuredGeometryCount = g;
  }

  // A user illuminant row with the given SPD, white points computed as the loader does.
  static void SetUserIlluminant(int row, const double (&spd)[kSpdPoints], const char* name = "") {
    for (int k = 0; k < kSpdPoints; ++k) UserIlluminantTable.Spd[row][k] = spd[k];
    std::strncpy(UserIlluminantTable.Name[row], name, 63);
    ComputeUserIlluminantWhitePoints(row);
  }

  std::shared_ptr<platform::prompt::ScriptedPrompter> prompter_;
};

}  // namespace core::testing
