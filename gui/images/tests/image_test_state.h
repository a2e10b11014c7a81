#pragma once
// The colour settings and colorants the image viewers' tests run on: D65 with the 10-degree
// observer over 400..700 nm in steps of 10, and the optics tests' synthetic colorant set.

#include <cstring>

#include "core/data/settings_block.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/optics/tests/synthetic_colorants.h"

namespace gui::images::testing {

inline void UseDaylightSettings() {
  core::SettingsBlock.IlluminantIndexSetting = -1;
  core::SettingsBlock.WavelengthRange[0] = 400;
  core::SettingsBlock.WavelengthRange[1] = 700;
  core::SettingsBlock.WavelengthRange[2] = 10;
}

inline void UseSyntheticColorants() {
  engine::testing::BuildKnownState();
  UseDaylightSettings();
}

// Everything the tests set back to the start values of a fresh process, so that tests that
// run later in the same program see no colorants: the synthetic set's tables and marks, the
// reference panels and names the viewers' tests add, and the settings.
inline void ResetTestState() {
  engine::testing::ResetAll();
  core::StdBlackIndex = core::StdTiO2Index = core::StdMetallicIndex = -1;
  std::memset(core::ClLevelSpectraW, 0, sizeof core::ClLevelSpectraW);
  std::memset(core::EmLevelSpectraW, 0, sizeof core::EmLevelSpectraW);
  std::memset(core::ColorantName, 0, sizeof core::ColorantName);
  core::SettingsBlock = core::SettingsRecord{};
}

}  // namespace gui::images::testing
