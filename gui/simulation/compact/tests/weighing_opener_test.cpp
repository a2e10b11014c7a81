#include "gui/simulation/compact/weighing_opener.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "core/data/records/data_paths.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/candidate_words.h"
#include "core/data/state/compact_simulation_tables.h"
#include "core/data/state/dialog_words.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "gui/common/tests/ui_test_support.h"
#include "platform/fs/fs.h"
#include "platform/testkit/driver.h"
#include "platform/ui/dialog.h"

namespace gui::simulation {
namespace {

namespace ui = platform::ui;

core::AngleSpectra Curve(double level) {
  core::AngleSpectra a{};
  for (int g = 0; g < 6; ++g)
    for (int b = 0; b < 31; ++b) a[g][b] = level * (0.15 + 0.3 * std::exp(-std::pow((b - 10) / 6.0, 2)));
  return a;
}

// Some record of the work's files holds data.
bool Written(const std::filesystem::path& root) {
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    if (e.is_regular_file() && e.file_size() > 0) return true;
  return false;
}

// Work 0 of the weighing edition on a private drive root: a target, trial 1 over a first
// batch, and candidate 0; the base data count as computed.
class WeighingOpenerTest : public gui::testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    core::DataFolder = "C:\\W";
    std::filesystem::create_directories(root_ / "C" / "W" / "WorkData");
    saved_paths_ = core::DataPathTable;
    core::BuildDataPaths();
    // The files exist, empty, as in a data folder before the first save.
    for (const std::string* p :
         {&core::DataPathTable.TDdataPath, &core::DataPathTable.TDCdataPath, &core::DataPathTable.TLdataPath,
          &core::DataPathTable.HSTdataPath, &core::DataPathTable.HSTSdataPath, &core::DataPathTable.OPTdataPath,
          &core::DataPathTable.OPTCMPLXdataPath})
      ASSERT_TRUE(platform::fs::WriteFileAtomically(*p, std::string_view()));
    core::SettingsBlock.IlluminantIndexSetting = -1;  // D65
    core::SettingsBlock.ObserverSetting = 1;
    core::ResetCompactSimulationForTests();
    core::ClearWorkSlot(0);
    for (auto& h : core::HistoryTable) h = core::HistoryRecord{};
    for (auto& o : core::OutputTable) o = core::OutputRecord{};
    core::OutputTable[0].OutputMark1 = -1;
    core::CurrentWork = 0;
    core::CurrentOutput = 0;
    core::CurrentHistoryStep = 1;
    core::CurrentLanguage = 0;
    core::CurrentCorrectionMix = 0;
    core::AmountDisplayMode = 0;
    core::BaseDataReady.store(1);
    core::MeasureConditions.GeometryCount = 6;
    core::MeasureConditions.MeasureType = 4;
    core::WorkTable[0].TargetSpectra = Curve(1.0);
    core::WorkTable[0].CoatType = 0;
    core::HistoryTable[0].TrialKind = 1;
    core::HistoryTable[1].TrialKind = 1;
    core::HistoryTable[1].TrialSpectra = Curve(0.9);
    core::OutputTable[0].PredictedSpectra = Curve(0.8);
    core::SettingsBlock.DefaultQuantity = 300.0f;
    core::SettingsBlock.SecondDefaultQuantity = 700.0f;
  }
  void TearDown() override {
    core::BaseDataReady.store(0);
    core::DataFolder.clear();
    core::DataPathTable = saved_paths_;
    DriveRootTest::TearDown();
  }

  // Runs the command; `during` sees the inputs the dialog would open on.
  int Run(int answer, const std::function<void()>& during = {}) {
    runs_ = 0;
    return RunWeighingSimulation([&] {
      ++runs_;
      if (during) during();
      return answer;
    });
  }

  core::DataPathTableRecord saved_paths_;
  platform::testkit::Prompts prompts_;
  int runs_ = 0;
};

TEST_F(WeighingOpenerTest, RefusesALockedWorkAndAnAppendSimulationBeforeTheSecondStep) {
  struct Case {
    std::int16_t lock;
    int step, mix, display, language;
    const char* refusal;  // nullptr: none
  };
  const Case cases[] = {
      {1, 1, 0, 0, 0, "Can not use this function."},
      {1, 1, 0, 0, 5, "規定周波数対応配合の為、調色機能は使用できません。"},
      {1, 1, 0, 0, 3, ""},  // refused without a box in a language without the text
      {0, 0, 1, 2, 0, "You cannot simulation operation by append mode at initial position."},
      {0, -1, 1, 2, 5, "初回は追加調合モードでのシミュレーションはできません。"},
      {0, 0, 1, 2, 3, "You cannot simulation operation by append mode at initial position."},
      {0, 1, 1, 2, 0, nullptr},   // a later step may be simulated as an append
      {0, 0, 0, 2, 0, nullptr},   // a remake weighs the whole batch
      {0, 0, 1, 1, 0, nullptr},   // in grams of 1000
      {0, -1, 1, 0, 0, nullptr},  // the candidate in current amounts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.lock << " " << c.step << " " << c.mix << " " << c.display << " "
                                      << c.language);
    core::WorkTable[0].WorkEditionFlag = c.lock;
    core::CurrentHistoryStep = c.step;
    core::CurrentCorrectionMix = c.mix;
    core::AmountDisplayMode = c.display;
    core::CurrentLanguage = c.language;
    const std::optional<std::string> refusal = WeighingSimulationRefusal();
    ASSERT_EQ(refusal.has_value(), c.refusal != nullptr);
    if (c.refusal) {
      EXPECT_EQ(*refusal, c.refusal);
    }
  }
  core::WorkTable[0].WorkEditionFlag = 1;
  core::AmountDisplayMode = 0;
  for (const int language : {0, 3}) {
    core::CurrentLanguage = language;
    EXPECT_EQ(Run(ui::IDOK), ui::IDCANCEL);
  }
  core::CurrentLanguage = 0;
  EXPECT_EQ(runs_, 0);
  EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{"Can not use this function."});
  EXPECT_FALSE(Written(root_ / "C" / "W" / "WorkData"));
}

TEST_F(WeighingOpenerTest, TheShownRecordDecidesTheModeTheColourAndTheAmountMode) {
  struct Case {
    int step, kind;
    bool spectra;
    int mix, display;
    int edit_mode, amount_mode;
  };
  const Case cases[] = {
      {1, 1, true, 0, 1, 0, core::kAmountThousand},   // a measured step is simulated
      {1, 2, true, 0, 0, 1, core::kAmountCurrent},    // a calculated one is edited as a formula
      {1, 1, false, 0, 0, 1, core::kAmountCurrent},   // so is one without a colour
      {1, 1, true, 1, 0, 0, core::kAmountAppend},     // an append step after the first adds
      {-1, 0, true, 1, 1, 0, core::kAmountThousand},  // a candidate is simulated
      {-1, 0, true, 0, 2, 0, core::kAmountAppend},
  };
  core::WorkTable[0].TextureValues[0] = 2.5f;  // the target has texture values
  core::HistoryTable[1].TextureValues[3] = 1.25f;
  core::OutputTable[0].TextureValues[3] = 0.75f;
  for (const Case& c : cases) {
    core::CurrentHistoryStep = c.step;
    core::HistoryTable[1].TrialKind = c.kind;
    core::HistoryTable[1].TrialSpectra = c.spectra ? Curve(0.9) : core::AngleSpectra{};
    core::CurrentCorrectionMix = c.mix;
    core::AmountDisplayMode = c.display;
    int edit_mode = -1, amount_mode = -1;
    Run(ui::IDCANCEL, [&] {
      const core::CompactSimulationTables& t = core::CompactSimulation;
      edit_mode = core::SimulationEditMode;
      amount_mode = t.SimAmountMode;
      EXPECT_EQ(core::TextureKind, 3);
      const double spectrum = c.step < 0 ? Curve(0.8)[2][5] : c.spectra ? Curve(0.9)[2][5] : 0.0;
      const double texture = c.step < 0 ? 0.75 : 1.25;
      for (int k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(t.FormulaEditSpectra[k][2][5], spectrum);
        EXPECT_DOUBLE_EQ(t.FormulaEditTexture[k][3], texture);
      }
    });
    EXPECT_EQ(runs_, 1);
    EXPECT_EQ(edit_mode, c.edit_mode) << c.step << " " << c.kind << " " << c.spectra;
    EXPECT_EQ(amount_mode, c.amount_mode) << c.step << " " << c.mix << " " << c.display;
  }
  // Cancel stores nothing and leaves a calculated step as it was.
  core::CurrentHistoryStep = 1;
  core::HistoryTable[1].TrialKind = 2;
  Run(ui::IDCANCEL);
  EXPECT_EQ(core::HistoryTable[1].TrialKind, 2);
  EXPECT_FALSE(Written(root_ / "C" / "W" / "WorkData"));
}

TEST_F(WeighingOpenerTest, AnAppendCandidateIsWeighedFromTheDefaultQuantitiesWhileTheDialogRuns) {
  core::CurrentHistoryStep = -1;
  core::CurrentCorrectionMix = 1;
  core::WorkTable[0].CoatType = 0;
  struct Case {
    int coat;
    double single, base;
  };
  // One layer: its quantity from the first default. Two layers: the base from the first and
  // the top from the second.
  for (const Case& c : {Case{0, 300.0, 50.0}, Case{4, 700.0, 300.0}, Case{109, 700.0, 300.0}}) {
    engine::BatchSize(core::WorkTable[0]) = 100.0;
    engine::BaseBatchSize(core::WorkTable[0]) = 50.0;
    core::OutputTable[0].OutputMark1 = static_cast<std::int16_t>(c.coat);
    double single = 0, base = 0;
    Run(ui::IDOK, [&] {
      single = engine::BatchSize(core::WorkTable[0]);
      base = engine::BaseBatchSize(core::WorkTable[0]);
    });
    EXPECT_DOUBLE_EQ(single, c.single) << c.coat;
    EXPECT_DOUBLE_EQ(base, c.base) << c.coat;
    EXPECT_DOUBLE_EQ(engine::BatchSize(core::WorkTable[0]), 100.0) << "the work's own are back";
    EXPECT_DOUBLE_EQ(engine::BaseBatchSize(core::WorkTable[0]), 50.0);
    EXPECT_EQ(core::WorkTable[0].CoatType, 0) << "the candidate's coat code is not put into the work";
  }
  // A remake candidate keeps the work's quantities.
  core::CurrentCorrectionMix = 0;
  double single = 0;
  Run(ui::IDCANCEL, [&] { single = engine::BatchSize(core::WorkTable[0]); });
  EXPECT_DOUBLE_EQ(single, 100.0);
}

TEST_F(WeighingOpenerTest, OkStoresTheColourDifferencesOfASimulationAndMarksACalculatedStepMeasured) {
  // A simulated candidate: its differences against the target, geometry by geometry.
  core::CurrentHistoryStep = -1;
  ASSERT_EQ(Run(ui::IDOK), ui::IDOK);
  const core::OutputRecord& o = core::OutputTable[0];
  for (int g = 0; g < 6; ++g) {
    EXPECT_LT(o.ColourValues[g][0], -1.0) << g;  // lighter target, darker candidate
    EXPECT_NEAR(o.ColourValues[g][3],
                std::sqrt(o.ColourValues[g][0] * o.ColourValues[g][0] + o.ColourValues[g][1] * o.ColourValues[g][1] +
                          o.ColourValues[g][2] * o.ColourValues[g][2]),
                1e-9);
  }
  EXPECT_EQ(o.ColourValues[6][3], 0.0) << "beyond the geometry count";
  EXPECT_EQ(core::MeasureConditions.MeasureType, 4) << "set for the save only";
  EXPECT_TRUE(Written(root_ / "C" / "W" / "WorkData"));

  // A calculated step edited as a formula keeps its colour block and becomes measured.
  core::CurrentHistoryStep = 1;
  core::HistoryTable[1].TrialKind = 2;
  core::HistoryTable[1].ColourValues[0][3] = 9.0;
  ASSERT_EQ(Run(ui::IDOK), ui::IDOK);
  EXPECT_EQ(core::HistoryTable[1].TrialKind, 1);
  EXPECT_EQ(core::HistoryTable[1].ColourValues[0][3], 9.0);

  // A measured step simulated: the differences are its own again.
  ASSERT_EQ(Run(ui::IDOK), ui::IDOK);
  EXPECT_EQ(core::HistoryTable[1].TrialKind, 1);
  EXPECT_LT(core::HistoryTable[1].ColourValues[0][3], 9.0);
  EXPECT_GT(core::HistoryTable[1].ColourValues[0][3], 0.0);
  EXPECT_EQ(core::ReferenceCorrectionSwitch.load(), 0) << "the evaluated reference served the dialog only";
}

}  // namespace
}  // namespace gui::simulation
