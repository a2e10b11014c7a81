// The demo data folder: generated into a private drive root, loaded back through the
// program's own start-up, and predicting what the generator predicted from its tables.

#include "tools/demo_data/demo_data.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "calc/formulation_frame.h"
#include "calc/solid_formulation.h"
#include "calc/startup_loader.h"
#include "core/colour/illuminant_file.h"
#include "core/colour/munsell_tables.h"
#include "core/data/measure_geometry.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/history_files.h"
#include "core/data/records/settings_file.h"
#include "core/data/records/target_files.h"
#include "core/data/records/trace_log.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/command_loop.h"
#include "core/data/state/database_set.h"
#include "core/data/state/reference_formula_set.h"
#include "core/data/state/startup_stage.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/paint_line.h"
#include "core/data/work_tables.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "engine/optics/conditioned_readings.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "gui/appearance/simulation_dialog.h"
#include "gui/tolerance/simulation_chart.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace demo_data {
namespace {

namespace stdfs = std::filesystem;

// A folder of its own per test and process; the fixture removes it at the end (a demo
// folder holds some 160 MB of work files).
std::vector<stdfs::path> roots;
stdfs::path FreshRoot(const std::string& name) {
  const stdfs::path root =
      stdfs::temp_directory_path() / ("orbanth_demo_data_test_" + std::to_string(::getpid()) + "_" + name);
  stdfs::remove_all(root);
  roots.push_back(root);
  return root;
}

// The files under `root` by relative path.
std::vector<std::string> Files(const stdfs::path& root) {
  std::vector<std::string> files;
  for (const auto& entry : stdfs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files.push_back(stdfs::relative(entry.path(), root).string());
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<char> Bytes(const stdfs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes(static_cast<std::size_t>(stdfs::file_size(file)));
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

double MaxDifference(const core::AngleSpectra& a, const core::AngleSpectra& b) {
  double d = 0.0;
  for (int g = 0; g < 6; ++g)
    for (int k = 0; k < 31; ++k) d = std::max(d, std::fabs(a[g][k] - b[g][k]));
  return d;
}

class DemoDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prompter_ = std::make_shared<platform::prompt::ScriptedPrompter>();
    platform::prompt::InstallPrompter(prompter_);
  }
  void TearDown() override {
    platform::prompt::InstallPrompter(nullptr);
    for (const stdfs::path& root : roots) stdfs::remove_all(root);
    roots.clear();
  }

  // Forgets what the generator left in memory, as a new process starts.
  static void ForgetEverything() {
    static const core::SettingsRecord kEmpty{};
    core::SettingsBlock = kEmpty;
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::CurrentInstrumentModel = 0;
    core::DataFolder.clear();
    core::PrimaryDataFolder.clear();
    core::StdBlackIndex = core::StdMetallicIndex = core::StdTiO2Index = -1;
    std::memset(core::ColorantName, 0, sizeof core::ColorantName);
    core::BaseDataReady.store(0);
  }

  // The command-file window's start: the system settings, the data folder of the paint line
  // and its settings, then the loader's stages on this thread.
  static void LoadAsTheProgramDoes() {
    ASSERT_EQ(core::AccessSettingsFile(core::kSettingsReadSystem), 0);
    core::CurrentPaintSystem = static_cast<std::int16_t>(core::PaintLine);
    core::DataFolder = core::PrimaryDataFolder = std::string(core::PaintLineFolders[core::PaintLine]);
    ASSERT_EQ(core::AccessSettingsFile(core::kSettingsReadData), 0);
    EXPECT_EQ(platform::text::FromField(core::SettingsBlock.DataFolderSetting), core::DataFolder);
    core::UpdateMeasureGeometry();
    core::BuildDataPaths();
    core::MeasureConditions.MeasureType = 3;
    calc::RunStartupLoads(std::stop_token{}, calc::SystemStartupLoads());
  }

  std::shared_ptr<platform::prompt::ScriptedPrompter> prompter_;
};

TEST_F(DemoDataTest, StartUpLoadsTheFolderAndPredictsWhatTheGeneratorPredicted) {
  const stdfs::path root = FreshRoot("round_trip");
  std::string error;
  ASSERT_TRUE(GenerateDemoData(root, error)) << error;
  EXPECT_EQ(prompter_->Texts(), std::vector<std::string>{});
  const core::AngleSpectra generated = PredictSolid(TargetFormula());
  const std::vector<std::string> generated_rows = DemoTargetRows();

  ForgetEverything();
  LoadAsTheProgramDoes();
  EXPECT_EQ(prompter_->Texts(), std::vector<std::string>{}) << "no loader reported a failure";
  for (int k = 0; k < 6; ++k) EXPECT_EQ(core::StartupStage[k].load(), core::kStageDone) << "stage " << k;
  EXPECT_EQ(core::StartupStage[core::kStartupLoaderWord].load(), core::kStageDone);
  ASSERT_EQ(core::BaseDataReady.load(), 1);

  // What the settings and the primary data name.
  EXPECT_EQ(core::MeasureConditions.GeometryCount, 6);
  EXPECT_EQ(core::MeasureConditions.AspecularAngles[0], -15.0f);
  EXPECT_EQ(core::MeasureConditions.AspecularAngles[5], 110.0f);
  EXPECT_EQ(core::CurrentInstrumentModel, 33);
  EXPECT_EQ(core::StdBlackIndex, kBlack);
  EXPECT_EQ(core::StdTiO2Index, kWhite);
  EXPECT_EQ(core::StdMetallicIndex, 0);
  EXPECT_EQ(core::LoadUserIlluminants(), 0);
  // Named light sources for the list, none of them chosen.
  EXPECT_STREQ(core::UserIlluminantTable.Name[0], "D65");
  EXPECT_STREQ(core::UserIlluminantTable.Name[3], "A");
  EXPECT_NEAR(core::UserIlluminantTable.WhitePoint[1][0][0], 94.8, 0.5);  // D65, 10 degrees
  EXPECT_EQ(core::UserIlluminantTable.Name[4][0], '\0');
  EXPECT_EQ(core::SettingsBlock.IlluminantIndexSetting, -1);

  const core::AngleSpectra loaded = PredictSolid(TargetFormula());
  EXPECT_LT(MaxDifference(loaded, generated), 1e-9);
  EXPECT_EQ(DemoTargetRows(), generated_rows);
  // A plausible colour: a light, chromatic solid, no band outside 0..1.
  for (int b = 0; b < 31; ++b) {
    EXPECT_GT(loaded[3][b], 0.02) << b;
    EXPECT_LT(loaded[3][b], 0.95) << b;
  }
}

// The target can be matched by what the formulation command will ask of the loaded data: a
// solid job of three absorption colorants from its first colorant set (the black must be
// used) and the white, whose best candidate lies within its acceptance of 0.5 at row 3.
TEST_F(DemoDataTest, TheFormulationCommandsFirstColorantSetMatchesTheTarget) {
  std::string error;
  ASSERT_TRUE(GenerateDemoData(FreshRoot("match"), error)) << error;
  ForgetEverything();
  LoadAsTheProgramDoes();
  ASSERT_EQ(core::BaseDataReady.load(), 1);

  constexpr int kWork = 6;
  core::ClearWorkSlot(kWork);
  core::ClearCalcProgress();
  core::WorkRecord& w = core::WorkTable[kWork];
  w.CoatType = 3;
  core::FormulaTotal(w) = 100.0;
  w.ColorantCounts[core::kAbsorption] = 3;
  w.ColorantCounts[core::kFlopControl] = 1;
  w.SelectionStates[core::kAbsorption][kBlack] = 2;
  for (int id : {0, 1, 5, 7, 19, 21, 27, 28, 29, 31, 32, 33, 34}) w.SelectionStates[core::kAbsorption][id] = 1;
  w.SelectionStates[core::kFlopControl][kWhite] = 2;
  for (const auto& [id, amount] : TargetFormula().absorption)
    EXPECT_NE(w.SelectionStates[core::kAbsorption][id], 0) << "the target's colorant " << id << " is in the set";
  w.TargetSpectra = PredictSolid(TargetFormula());
  w.SubstrateSpectra = engine::ConditionedStdSubstrateSpectraW();
  core::CurrentWork = kWork;
  core::CalcProgressBlock.workIndex = kWork;

  calc::FormulateSolidThread(std::stop_token{}, 2);
  ASSERT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);
  const core::OutputRecord& best = core::OutputTable[0];
  ASSERT_NE(best.Formula.Ids[0], -1) << "a candidate";
  EXPECT_LT(best.ColourValues[3][3], 0.5);
  const std::vector<int> ids(best.Formula.Ids, best.Formula.Ids + 3);
  EXPECT_NE(std::find(ids.begin(), ids.end(), kBlack), ids.end()) << "the must-use black";
  EXPECT_EQ(best.Formula.Ids[core::kFlopSlot0], kWhite);
}

// The works of the folder open as saved and calculate at once: the stored selection passes the
// job's count checks and the solid thread finds the formula each target was made from.
TEST_F(DemoDataTest, TheDemoWorksAreReadyToCalculate) {
  std::string error;
  ASSERT_TRUE(GenerateDemoData(FreshRoot("works"), error)) << error;
  ForgetEverything();
  LoadAsTheProgramDoes();
  ASSERT_EQ(core::BaseDataReady.load(), 1);
  ASSERT_GE(DemoWorks().size(), 2u);
  for (std::size_t i = 0; i < DemoWorks().size(); ++i) {
    const DemoWork& d = DemoWorks()[i];
    const int n = static_cast<int>(i);
    core::ClearTargetData(n);
    ASSERT_EQ(core::AccessTargetData(n, core::kTargetRead), 0) << d.name;
    const core::WorkRecord& w = core::WorkTable[n];
    EXPECT_EQ(platform::text::FromField(w.Name), d.name);
    EXPECT_EQ(w.CoatType, 3) << d.name;
    EXPECT_EQ(calc::CountRefusal(calc::ThreadKind::Solid, n), std::nullopt) << d.name;

    core::ClearCalcProgress();
    core::CurrentWork = n;
    core::CalcProgressBlock.workIndex = n;
    calc::FormulateSolidThread(std::stop_token{}, 2);
    ASSERT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone) << d.name;
    const core::OutputRecord& best = core::OutputTable[0];
    EXPECT_LT(best.ColourValues[3][3], 0.5) << d.name;
    std::vector<int> found(best.Formula.Ids, best.Formula.Ids + d.formula.absorption.size());
    std::vector<int> made;
    for (const auto& [id, amount] : d.formula.absorption) made.push_back(id);
    std::sort(found.begin(), found.end());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(found, made) << d.name;
    EXPECT_EQ(best.Formula.Ids[core::kFlopSlot0], kWhite) << d.name;
  }
}

// The standard window's own folder, after the edition copies: its database holds the two solid
// entries near the first work and the slot-form pearl, and its third work is that pearl of the
// slot form with a measured first trial a little off its target. Of the copies only the
// eight-language folder gets that work.
TEST_F(DemoDataTest, TheStandardFolderHoldsEntriesAndTheSlotFormPearl) {
  std::string error;
  ASSERT_TRUE(GenerateDemoData(FreshRoot("standard_entries"), error)) << error;
  ASSERT_TRUE(CopyToEditionFolders(error)) << error;
  ForgetEverything();
  LoadAsTheProgramDoes();
  ASSERT_EQ(core::BaseDataReady.load(), 1);

  core::DBSetSelector = database::kGeneralSet;
  const int codes[] = {1, 1, 105};  // solid, solid, the three-coat slot variant
  for (int e = 0; e < 3; ++e) {
    ASSERT_EQ(database::AccessDatabaseRecord(database::kDbRead, database::kPartAll, e, 0), 0) << e;
    EXPECT_EQ(database::LoadedStepCoatCode(), codes[e]) << e;
  }

  constexpr int kSlotWork = 2;
  core::ClearWorkSlot(kSlotWork);
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessTargetData(kSlotWork, core::kTargetRead), 0);
  ASSERT_EQ(core::AccessHistoryData(kSlotWork, 0, core::kHistoryRead), 0);
  const core::WorkRecord& w = core::WorkTable[kSlotWork];
  const core::HistoryRecord& trial = core::HistoryTable[0];
  EXPECT_EQ(w.CoatType, 109);
  EXPECT_EQ(platform::text::FromField(w.Name), "Demo pearl slot");
  EXPECT_EQ(platform::text::FromField(w.HeaderText2), "") << "nothing of the entries made before it";
  double base = 0.0, top = 0.0;
  for (int s = 0; s < core::kSlotCount; ++s)
    if (trial.Slots.Ids[s] != -1) (trial.Slots.Layers[s] == 0 ? base : top) += trial.Slots.Amounts[s];
  EXPECT_NEAR(base, 100.0, 1e-9);
  EXPECT_GT(top, 0.0);
  EXPECT_EQ(trial.Slots.Classes[4], 2) << "the pearl on top";
  EXPECT_EQ(trial.Slots.Layers[4], 1);
  core::GroupedFormula none{};
  std::fill(std::begin(none.Ids), std::end(none.Ids), -1);
  core::AngleSpectra predicted{};
  engine::SimulateStoredFormulaReflectance(109, none, trial.Slots, predicted,
                                           engine::ConditionedStdSubstrateSpectraW());
  EXPECT_LT(MaxDifference(predicted, trial.TrialSpectra), 1e-6) << "measured as the model predicts it";
  EXPECT_GT(MaxDifference(w.TargetSpectra, trial.TrialSpectra), 1e-3) << "a trial to correct";
  EXPECT_GT(trial.ColourValues[3][3], 0.05);
  EXPECT_LT(trial.ColourValues[3][3], 5.0);

  // The eight-language window offers the multi-layer slot type.
  const std::pair<const char*, int> copies[] = {{"C:\\TL_RDM", 108}, {"C:\\OSD_Plastic", 0}};
  for (const auto& [folder, coat_type] : copies) {
    core::DataFolder = folder;
    core::BuildDataPaths();
    core::ClearWorkSlot(kSlotWork);
    ASSERT_EQ(core::AccessTargetData(kSlotWork, core::kTargetRead), 0) << folder;
    EXPECT_EQ(core::WorkTable[kSlotWork].CoatType, coat_type) << folder;
  }
}

// The windows that read the Munsell pages find all twenty and the PCCS colours, and the pages hold the published
// colours: 5R 5/10 lies where the renotation puts it.
TEST_F(DemoDataTest, TheMunsellPagesShipAndLoadWithoutAMessage) {
  std::string error;
  ASSERT_TRUE(GenerateDemoData(FreshRoot("munsell"), error)) << error;
  std::memset(core::MunsellTables, 0, sizeof core::MunsellTables);
  prompter_->Clear();
  EXPECT_EQ(core::LoadMunsellTables(), 0);
  EXPECT_EQ(prompter_->Texts(), std::vector<std::string>{});
  for (int family = 0; family < core::kMunsellFamilies; ++family) {
    const std::string name = core::MunsellPageNames[family];
    for (const std::string& file : {name + ".csv", name + "_D65.csv"})
      EXPECT_TRUE(platform::fs::FileExists(std::string(core::kMunsellFolder) + "\\" + file)) << file;
  }
  EXPECT_TRUE(platform::fs::FileExists(std::string(core::kMunsellFolder) + "\\PCCS_colors.csv"));
  // Page R (illuminant C), value 5, chroma 10 (row 7), the 5R column: x, y of the table.
  EXPECT_NEAR(core::MunsellTables[0][5][7][2 + 2 * 2], 0.4747, 1e-4);
  EXPECT_NEAR(core::MunsellTables[0][5][7][3 + 2 * 2], 0.3227, 1e-4);
}

// The tolerance editor's simulation page shows a picture of the compared formula's term:
// one for every formula it names and every term, a map that varies where the term does.
TEST_F(DemoDataTest, TheToleranceEditorsPicturesShipForEveryFormulaAndTerm) {
  std::string error;
  ASSERT_TRUE(GenerateDemoData(FreshRoot("graph"), error)) << error;
  auto colours = [](const platform::gfx::Image& image) {
    std::set<std::uint32_t> seen;
    for (int y = 0; y < image.Height(); ++y)
      for (std::uint32_t pixel : image.Row(y)) seen.insert(pixel);
    return seen.size();
  };
  for (int formula = 0; formula <= 5; ++formula)
    for (int term = 0; term < 4; ++term) {
      const std::string name = gui::tolerance::SimulationPicturePath(formula, term);
      platform::gfx::Image picture;
      ASSERT_TRUE(picture.Load(platform::fs::HostPath(name))) << name;
      EXPECT_GT(picture.Width(), 0);
      // The CIE 1976 terms are 1 everywhere; CMC's chroma and hue terms grow with the chroma.
      if (formula == 0) {
        EXPECT_EQ(colours(picture), 1u) << name;
      }
      if (formula == 1 && term >= 1) {
        EXPECT_GT(colours(picture), 10u) << name;
      }
    }
}

// The appearance simulation's CIELAB diagram needs its background picture, or it stays blank.
TEST_F(DemoDataTest, TheCielabDiagramsBackgroundShips) {
  std::string error;
  ASSERT_TRUE(GenerateDemoData(FreshRoot("diagram"), error)) << error;
  platform::gfx::Image picture;
  ASSERT_TRUE(picture.Load(platform::fs::HostPath(gui::appearance::kCielabDiagramBitmap)));
  EXPECT_GE(picture.Width(), 1000);  // wider than the panel: nothing of it is left unpainted
  EXPECT_GE(picture.Height(), 440);
}

// Runs into two drive roots, the first twice, write the same files with the same bytes; the folder holds
// what the command-file edition opens, with the database information file's time line.
TEST_F(DemoDataTest, TheSameArgumentsGiveTheSameBytes) {
  const stdfs::path first = FreshRoot("first"), second = FreshRoot("second");
  std::string error;
  ASSERT_TRUE(GenerateDemoData(first, error)) << error;
  // A second run over the first folder leaves nothing of the earlier one behind.
  { std::ofstream(first / "C/Corvane/Line4/stray.txt") << "left over"; }
  ASSERT_TRUE(GenerateDemoData(first, error)) << error;
  ASSERT_TRUE(GenerateDemoData(second, error)) << error;
  const std::vector<std::string> files = Files(first);
  ASSERT_EQ(files, Files(second));
  for (const std::string& path : files) EXPECT_TRUE(Bytes(first / path) == Bytes(second / path)) << path << " differs";
  const std::set<std::string> a(files.begin(), files.end());
  const std::string folder = "C/Corvane/Line4/";
  for (const char* file : {"A.pit", "WorkData/OCdata.dat", "WorkData/TDdata.dat", "PrimaryData/cldata.dat",
                           "PrimaryData/prdata.dat", "Master/clcost.dat", "Master/DB_m.dat", "DataBase/DBT.dat"})
    EXPECT_TRUE(a.count(folder + file)) << file;
  EXPECT_TRUE(a.count("C/Corvane/RiVodi/WorkData/OCdata.dat"));

  char time_text[core::kDbTimeBufferSize] = {};
  core::AccessDbUpdateTime(core::kDbTimeRead, time_text);
  EXPECT_STREQ(time_text, "Thu Jan  1 00:00:00 2026\n");
  EXPECT_EQ(prompter_->Texts(), std::vector<std::string>{});
}

// A job's reference correction left switched on (the touch work screen leaves it so) bends
// no colour the generator predicts: the panels, the targets and the works come out the same.
TEST_F(DemoDataTest, AReferenceCorrectionLeftOnChangesNothing) {
  const stdfs::path plain = FreshRoot("plain"), corrected = FreshRoot("corrected");
  std::string error;
  core::ReferenceCorrectionSwitch = 0;
  ASSERT_TRUE(GenerateDemoData(plain, error)) << error;
  core::ClearReferenceData();
  core::ReferenceFormulaSet.referenceCount = 1;
  for (auto& angle : core::ReferenceFormulaSet.spectralResidual[0]) std::fill(angle.begin(), angle.end(), 0.2);
  core::ReferenceCorrectionSwitch = 1;
  ASSERT_TRUE(GenerateDemoData(corrected, error)) << error;
  EXPECT_EQ(core::ReferenceCorrectionSwitch.load(), 1) << "the caller's switch is put back";
  core::ReferenceCorrectionSwitch = 0;
  core::ClearReferenceData();
  const std::vector<std::string> files = Files(plain);
  ASSERT_EQ(files, Files(corrected));
  for (const std::string& path : files)
    EXPECT_TRUE(Bytes(plain / path) == Bytes(corrected / path)) << path << " differs";
}

}  // namespace
}  // namespace demo_data
