#pragma once
// Small colorant and work tables for the picker tests: named slots with flat (grey) or
// red, green and blue curves, under D65 and the 10° observer over 400..700 nm.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/state/master_picker.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "gui/common/tests/ui_test_support.h"

namespace gui::pickers::testing {

enum class Hue { kGrey, kRed, kGreen, kBlue };

// A reflectance curve over every geometry: flat at `level`, or high in one third of the
// range and low elsewhere, the lighter the higher `level`.
inline void FillCurve(core::AngleSpectra& s, Hue hue, double level) {
  for (auto& curve : s)
    for (int b = 0; b < 31; ++b) {
      const int third = b < 10 ? 2 : b < 20 ? 1 : 0;  // 0 red, 1 green, 2 blue
      const bool high = hue == Hue::kRed ? third == 0 : hue == Hue::kGreen ? third == 1 : third == 2;
      curve[b] = hue == Hue::kGrey ? level : high ? level : level * 0.1;
    }
}

inline void Name(char (&field)[64], const std::string& text) {
  std::memset(field, 0, sizeof field);
  std::copy_n(text.begin(), std::min<std::size_t>(text.size(), 63), field);
}

class PickerTest : public gui::testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    core::SettingsBlock.IlluminantIndexSetting = -1;  // D65 and the 10-degree observer
    core::SettingsBlock.WavelengthRange[0] = 400;
    core::SettingsBlock.WavelengthRange[1] = 700;
    core::SettingsBlock.WavelengthRange[2] = 10;
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::MeasureConditions.GeometryCount = 5;
    core::CurrentInstrumentModel = 0;
    core::CurrentCharacterSet = 0;
    core::CurrentLanguage = 0;
    core::DeltaEVariant = 0;
    core::MarkedColorant = -1;
    core::PrimaryEditorView = 0;
    core::TabletWorkListLength = 0;
    std::fill(std::begin(core::WorkFrameMark), std::end(core::WorkFrameMark), std::int16_t{0});
    std::fill(std::begin(core::MultiPickWorking), std::end(core::MultiPickWorking), std::int16_t{0});
    core::MultiPickAllToggle = 0;
    core::MasterPickerArgs = core::MasterPickerArgsRecord{};
    ClearTables();
  }
  void TearDown() override {
    ClearTables();
    DriveRootTest::TearDown();
  }

  static void ClearTables() {
    std::memset(core::ColorantName, 0, sizeof core::ColorantName);
    std::memset(core::ConvertRuleNames, 0, sizeof core::ConvertRuleNames);
    for (auto& slot : core::ClLevelSpectraW)
      for (auto& s : slot) s = {};
    // Level flags and amounts decide how a record packs its panels: none may stay from
    // another test's colorant set.
    std::memset(core::ClThreeLevel, 0, sizeof core::ClThreeLevel);
    std::memset(core::ClLevelConc, 0, sizeof core::ClLevelConc);
    for (auto& slot : core::ClStepSpectraW)
      for (auto& s : slot) s = {};
    for (auto& t : core::EffectTables) {
      for (auto& slot : t.LevelSpectraW)
        for (auto& s : slot) s = {};
      for (auto& slot : t.StepSpectraW)
        for (auto& s : slot) s = {};
    }
    for (auto& slot : core::FfLevelSpectraW)
      for (auto& s : slot) s = {};
    for (auto& slot : core::FfStepSpectraW)
      for (auto& s : slot) s = {};
    for (auto& w : core::WorkTable) {
      std::memset(w.Name, 0, sizeof w.Name);
      w.TargetSpectra = {};
    }
    core::MeasureMemoryList.Count = 0;
  }

  // A work with a name and, unless `hue` is empty, a target curve.
  static void Work(int w, const std::string& name, Hue hue, double level) {
    Name(core::WorkTable[w].Name, name);
    FillCurve(core::WorkTable[w].TargetSpectra, hue, level);
  }
  // An absorption colorant with its first level panel measured.
  static void Absorption(int n, const std::string& name, Hue hue, double level) {
    Name(core::ColorantName[core::kAbsorption][n], name);
    FillCurve(core::ClLevelSpectraW[n][0], hue, level);
  }
};

}  // namespace gui::pickers::testing
