#pragma once
// A data folder with the work files, and candidate rows and history steps to list.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/data/formula_types.h"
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
    // The view's angle scroll is the dialog's state kept between openings: a test before may
    // have scrolled it.
    core::CandidateViewKind = core::CandidateAngleOffset = core::CandidateImageIndex = 0;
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
  // A computed row of `coat_type` with every grouped slot filled (id = the slot's place within
  // its category, "C<category>-<id>") and every additive (ids 5 to 14).
  static void FullGroupedRow(int r, int coat_type) {
    core::OutputRecord& o = core::OutputTable[r];
    for (int g = 0; g < 10; ++g) o.PredictedSpectra[g].fill(0.25);
    const int first[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
    for (int s = 0; s < core::kGroupedSlots; ++s) {
      const int category = s < core::kMetallicSlot0 ? 0 : s < core::kPearlSlot0 ? 1 : s < core::kFlopSlot0 ? 2 : 3;
      o.Formula.Ids[s] = static_cast<std::int16_t>(s - first[category]);
      o.Formula.Amounts[s] = 2.0;
    }
    for (int a = 0; a < 10; ++a) o.ExtraIds[a] = static_cast<std::int16_t>(5 + a), o.ExtraAmounts[a] = 0.5f;
    o.OutputMark1 = static_cast<std::int16_t>(coat_type);
  }
  // The colorants of the base and the top layer of a three-coat (4) and a candy (6) formula:
  // three-coat base absorption 1-4 and flop control 1, top absorption 5-6, metallic, pearl and
  // flop control 2-3; candy base absorption 1-4, metallic, pearl and flop control 1-2, top
  // absorption 5-6 and flop control 3; additives 1-5 with the base, 6-10 with the top.
  struct LayerNames {
    int coat_type;
    std::vector<std::string> base, top;
  };
  static std::vector<LayerNames> LayeredCases() {
    const std::vector<std::string> base_add = {"C3-5", "C3-6", "C3-7", "C3-8", "C3-9"};
    const std::vector<std::string> top_add = {"C3-10", "C3-11", "C3-12", "C3-13", "C3-14"};
    const auto with = [](std::vector<std::string> v, const std::vector<std::string>& more) {
      v.insert(v.end(), more.begin(), more.end());
      return v;
    };
    return {{4, with({"C0-0", "C0-1", "C0-2", "C0-3", "C3-0"}, base_add),
             with({"C0-4", "C0-5", "C1-0", "C1-1", "C1-2", "C2-0", "C2-1", "C2-2", "C3-1", "C3-2"}, top_add)},
            {6,
             with({"C0-0", "C0-1", "C0-2", "C0-3", "C1-0", "C1-1", "C1-2", "C2-0", "C2-1", "C2-2", "C3-0", "C3-1"},
                  base_add),
             with({"C0-4", "C0-5", "C3-2"}, top_add)}};
  }
  // The colorant name at the start of a weight row ("C0-1           ...").
  static std::string NameOf(const std::string& row) { return row.substr(0, row.find(' ')); }

  // The work's slot formula and additives of an earlier multi-layer formula.
  static void StaleSlots(core::WorkRecord& w) {
    w.TargetSlotFormula.Ids[5] = 11;
    w.TargetSlotFormula.Amounts[5] = 3.0;
    w.ExtraIds[1] = 8;
  }
};

}  // namespace gui::candidates::testing
