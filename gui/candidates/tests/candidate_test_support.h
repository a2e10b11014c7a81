#pragma once
// A data folder with the work files, and candidate rows and history steps to list.

#include <algorithm>
#include <cstring>
#include <string>

#include "core/data/records/data_paths.h"
#include "core/data/settings_block.h"
#include "core/data/state/candidate_targets.h"
#include "core/data/state/candidate_words.h"
#include "core/data/state/dialog_words.h"
#include "core/data/work_tables.h"
#include "database/store/control_state.h"
#include "database/store/tests/db_test_support.h"
#include "platform/fs/fs.h"

namespace gui::candidates::testing {

class CandidateTest : public database::testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    std::filesystem::create_directories(Host(core::DataFolder + "\\WorkData"));
    ASSERT_TRUE(platform::fs::WriteFileAtomically(core::DataFolder + "\\WorkData\\OCdata.dat",
                                                  std::string(core::kSettingsBlockSize, '\0')));
    for (const std::string* p :
         {&core::DataPathTable.TDdataPath, &core::DataPathTable.TDCdataPath, &core::DataPathTable.TLdataPath,
          &core::DataPathTable.HSTdataPath, &core::DataPathTable.HSTSdataPath, &core::DataPathTable.OPTdataPath,
          &core::DataPathTable.OPTCMPLXdataPath})
      Touch(*p);
    database::UserDbEditMode = 0;
    core::CandidateDialogMode = 0;
    core::CurrentOutput = 0;
    core::CurrentHistoryStep = -1;
    core::CandidateCount = 0;
    std::fill(std::begin(core::CandidateExportSelection), std::end(core::CandidateExportSelection), 0);
    core::ClearCandidateTargets();
    core::WorkTable[0].CoatType = 0;
  }
  void TearDown() override {
    database::UserDbEditMode = 0;
    core::CandidateDialogMode = 0;
    DatabaseTest::TearDown();
  }

  // A rising target over every geometry, darker towards the flop.
  static void FillTarget() {
    for (int g = 0; g < 10; ++g)
      for (int b = 0; b < 31; ++b) core::WorkTable[0].TargetSpectra[g][b] = 0.08 + 0.012 * b / (1.0 + g);
  }
  // A computed grouped row: a prediction, colorants 1.. in the absorption slots.
  static void GroupedRow(int r, int first_colorant, int coat_type = -1) {
    core::OutputRecord& o = core::OutputTable[r];
    for (int g = 0; g < 10; ++g) o.PredictedSpectra[g].fill(0.2 + 0.01 * r + 0.001 * g);
    for (int s = 0; s < 4; ++s) {
      o.Formula.Ids[s] = first_colorant + s;
      o.Formula.Amounts[s] = 10.0 * (s + 1);
    }
    o.OutputMark1 = static_cast<std::int16_t>(coat_type);
    for (int g = 0; g < 10; ++g) o.ColourValues[g][3] = 0.5 + g;
  }
  // A multi-layer row: three slots over two layers and two additives.
  static void SlotRow(int r, int coat_type = 108) {
    core::OutputRecord& o = core::OutputTable[r];
    for (int g = 0; g < 10; ++g) o.PredictedSpectra[g].fill(0.3);
    const std::int16_t ids[3] = {4, 7, 2};
    const std::uint8_t layers[3] = {0, 0, 1}, classes[3] = {0, 2, 1};
    for (int s = 0; s < 3; ++s) {
      o.Slots.Ids[s] = ids[s];
      o.Slots.Layers[s] = layers[s];
      o.Slots.Classes[s] = classes[s];
      o.Slots.Amounts[s] = 5.0 + s;
    }
    o.ExtraIds[0] = 3, o.ExtraAmounts[0] = 1.5f;
    o.ExtraIds[6] = 9, o.ExtraAmounts[6] = 0.25f;
    o.OutputMark1 = static_cast<std::int16_t>(coat_type);
  }
  // The work's slot formula and additives of an earlier multi-layer formula.
  static void StaleSlots(core::WorkRecord& w) {
    w.TargetSlotFormula.Ids[5] = 11;
    w.TargetSlotFormula.Amounts[5] = 3.0;
    w.ExtraIds[1] = 8;
  }
};

}  // namespace gui::candidates::testing
