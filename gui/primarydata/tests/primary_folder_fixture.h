#pragma once
// A five-angle instrument and a data folder whose primary-data files hold a few empty records
// of every kind: the record files of the editor's fields only, so that writes stay small. The image files stay missing;
// they read as empty records and the writes of the taken files leave them alone.

#include <algorithm>
#include <string>
#include <utility>

#include "core/data/records/primary_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/state/primary_editor_state.h"
#include "core/data/tests/data_test_support.h"
#include "gui/primarydata/editor_core.h"

namespace gui::primarydata::testing {

class PrimaryFolderTest : public core::testing::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    const auto& p = core::DataPathTable;
    const std::pair<const std::string*, std::size_t> files[] = {
        {&p.cldataPath, core::kClMainSize},        {&p.cldata_APath, core::kClASize},
        {&p.cldata_SPath, core::kAttributeSize},   {&p.emdataPath, core::kEffectMainSize},
        {&p.emdata_APath, core::kEffectASize},     {&p.emdataExPath, core::kEffectExSize},
        {&p.emdata_SPath, core::kAttributeSize},   {&p.epdataPath, core::kEffectMainSize},
        {&p.epdata_APath, core::kEffectASize},     {&p.epdataExPath, core::kEffectExSize},
        {&p.epdata_SPath, core::kAttributeSize},   {&p.ffdataPath, core::kFfMainSize},
        {&p.ffdata_SPath, core::kAttributeSize},   {&p.emdataImgdPath, core::kEffectImgdSize},
        {&p.epdataImgdPath, core::kEffectImgdSize}};
    for (const auto& [path, size] : files) Zeros(*path, size, kRecords);
    // A five-angle instrument over 400..700 nm under D65 and the 10-degree observer.
    core::MeasureConditions.GeometryCount = 5;
    core::MeasureConditions.BandCount = 31;
    const float angles[5] = {15, 25, 45, 75, 110};
    std::copy(std::begin(angles), std::end(angles), core::MeasureConditions.AspecularAngles);
    for (int g = 0; g < 5; ++g) {  // in plane, lit at -45 degrees
      core::SettingsBlock.WorkingGeometry.IncidenceTheta[g] = -45.0f;
      core::SettingsBlock.WorkingGeometry.DetectionTheta[g] = 45.0f - angles[g];
    }
    core::SettingsBlock.IlluminantIndexSetting = -1;
    core::SettingsBlock.WavelengthRange[0] = 400;
    core::SettingsBlock.WavelengthRange[1] = 700;
    core::SettingsBlock.WavelengthRange[2] = 10;
    core::DeltaEVariant = 0;
    core::PrimaryEditor = core::PrimaryEditorWords{};  // the words outlive an editor, as they do between openings
  }

  static constexpr int kRecords = 8;
};

}  // namespace gui::primarydata::testing
