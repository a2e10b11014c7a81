// The start-up loader: its stage words, its order, failed stages, a stop, the one-loader
// guard, a run of the system's loaders on a data folder that does not exist, and the gamut
// stage on a loaded colorant set.

#include "calc/startup_loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "calc/calc_worker.h"
#include "calc/tests/two_coat_fixture.h"
#include "core/data/records/data_paths.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/colorant_mixing_loci.h"
#include "core/data/state/startup_stage.h"
#include "core/data/tables/colorant_tables.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"

namespace calc {
namespace {

using Words = std::array<std::int32_t, core::kStartupStageWords>;

Words ReadWords() {
  Words w{};
  for (int k = 0; k < core::kStartupStageWords; ++k) w[k] = core::StartupStage[k].load();
  return w;
}

// Loads that record, at each call, which stage ran and the words it saw.
struct Recorder {
  std::vector<int> calls;
  std::vector<Words> seen;
  std::array<bool, 5> results{true, true, true, true, true};

  StartupLoads Loads() {
    StartupLoads loads;
    std::function<bool(std::stop_token)>* slots[5] = {&loads.work_data, &loads.primary_data, &loads.optical_constants,
                                                      &loads.gamut, &loads.database_index};
    for (int k = 0; k < 5; ++k)
      *slots[k] = [this, k](std::stop_token) {
        calls.push_back(k);
        seen.push_back(ReadWords());
        return results[static_cast<std::size_t>(k)];
      };
    return loads;
  }
};

class StartupLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto& w : core::StartupStage) w.store(7);  // stale words of an earlier run
    core::MeasureConditions.Started = 0;
  }
  void TearDown() override { core::MeasureConditions.Started = 0; }
};

TEST_F(StartupLoaderTest, StagesRunInOrderEachAfterThePreviousIsDone) {
  Recorder r;
  RunStartupLoads(std::stop_token{}, r.Loads());

  ASSERT_EQ(r.calls, (std::vector<int>{0, 1, 2, 3, 4}));
  for (int k = 0; k < 5; ++k) {
    const Words& w = r.seen[static_cast<std::size_t>(k)];
    for (int j = 0; j < k; ++j) EXPECT_EQ(w[j], core::kStageDone) << "stage " << k << " sees stage " << j;
    EXPECT_EQ(w[k], core::kStageRunning) << "stage " << k;
    for (int j = k + 1; j < core::kStartupStageWords; ++j) EXPECT_EQ(w[j], 0) << "stage " << k << " sees word " << j;
  }
  // Word 5 has no load: it ends 2; words 6 to 8 stay 0; word 9 is 2 last.
  EXPECT_EQ(ReadWords(), (Words{2, 2, 2, 2, 2, 2, 0, 0, 0, 2}));
  EXPECT_EQ(core::MeasureConditions.Started, 1) << "the data model is started with the loader's end";
}

TEST_F(StartupLoaderTest, AFailedStageIsMarkedFailedAndTheLaterStagesStillRun) {
  Recorder r;
  r.results = {true, false, true, false, true};
  RunStartupLoads(std::stop_token{}, r.Loads());

  EXPECT_EQ(r.calls, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(r.seen[2][1], core::kStageFailed) << "the next stage starts after the failed one is marked";
  EXPECT_EQ(ReadWords(), (Words{2, -2, 2, -2, 2, 2, 0, 0, 0, 2}));
  EXPECT_EQ(core::MeasureConditions.Started, 1) << "the failures were reported; the window goes on";
}

TEST_F(StartupLoaderTest, AStopEndsTheLoaderWithoutMarkingTheStageItWasIn) {
  Recorder r;
  std::stop_source source;
  StartupLoads loads = r.Loads();
  loads.optical_constants = [&](std::stop_token) {
    source.request_stop();  // the window asks while the constants are computed
    return false;
  };
  RunStartupLoads(source.get_token(), loads);

  EXPECT_EQ(r.calls, (std::vector<int>{0, 1})) << "nothing runs after the stop";
  EXPECT_EQ(ReadWords(), (Words{2, 2, 1, 0, 0, 0, 0, 0, 0, -1}));
  EXPECT_EQ(core::MeasureConditions.Started, 0) << "a stopped loader has not loaded the data model";
}

// A load that waits until the test lets it go, so the loader is known to be running.
struct Gate {
  std::mutex m;
  std::condition_variable cv;
  bool entered = false, open = false;
  void Enter() {
    std::unique_lock lock(m);
    entered = true;
    cv.notify_all();
    cv.wait(lock, [this] { return open; });
  }
  void WaitEntered() {
    std::unique_lock lock(m);
    cv.wait(lock, [this] { return entered; });
  }
  void Open() {
    std::lock_guard lock(m);
    open = true;
    cv.notify_all();
  }
};

TEST_F(StartupLoaderTest, ASecondStartWhileTheLoaderRunsStartsNothing) {
  Gate gate;
  int first_runs = 0, second_runs = 0;
  StartupLoads first;
  first.work_data = [&](std::stop_token) {
    ++first_runs;
    gate.Enter();
    return true;
  };
  StartupLoads second;
  second.work_data = [&](std::stop_token) { return ++second_runs, true; };

  ASSERT_TRUE(StartStartupLoader(first));
  gate.WaitEntered();
  EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), kCalcStartupLoading);
  EXPECT_TRUE(CalcWorkerRunning());
  EXPECT_FALSE(StartStartupLoader(second)) << "a second paint must not start a second loader";
  gate.Open();
  WaitCalcWorker();

  EXPECT_EQ(first_runs, 1);
  EXPECT_EQ(second_runs, 0);
  EXPECT_FALSE(CalcWorkerRunning());
  // Stages without a load are failed, not done.
  EXPECT_EQ(ReadWords(), (Words{2, -2, -2, -2, -2, 2, 0, 0, 0, 2}));
  ASSERT_TRUE(StartStartupLoader(second)) << "after the end a new start is accepted";
  WaitCalcWorker();
  EXPECT_EQ(second_runs, 1);
}

TEST_F(StartupLoaderTest, StopEndsARunningLoaderAtItsNextCheck) {
  Gate gate;
  StartupLoads loads;
  loads.work_data = [&](std::stop_token) { return gate.Enter(), true; };
  ASSERT_TRUE(StartStartupLoader(loads));
  gate.WaitEntered();
  StopCalcWorker();
  gate.Open();
  WaitCalcWorker();
  EXPECT_EQ(ReadWords(), (Words{1, 0, 0, 0, 0, 0, 0, 0, 0, -1}));
}

// The system's loaders on a data folder that does not exist: the primary-data load tells
// the user, and its stage is marked failed; every stage still runs and word 9 becomes 2.
TEST_F(StartupLoaderTest, SystemLoadersWithAMissingDataFolderReportAndStillFinish) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("orbanth_startup_loader_test-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  platform::fs::SetDriveRoot(root);
  auto prompter = std::make_shared<platform::prompt::ScriptedPrompter>();
  platform::prompt::InstallPrompter(prompter);
  const std::string data_folder = core::DataFolder, primary_folder = core::PrimaryDataFolder;
  core::DataFolder = "C:\\Nowhere\\Data";
  core::PrimaryDataFolder = core::DataFolder;
  core::BuildDataPaths();
  // No standard metallic is marked: the mixing loci keep what they held.
  const std::int32_t standard_metallic = core::StdMetallicIndex;
  core::StdMetallicIndex = -1;
  core::ColorantMixingLoci[0].lab[0][0][0][0] = 12.5;
  core::ColorantMixingLoci[3].image[99][50] = -3.0;

  // The optical constants of the colorant set are shared by the other tests of this program
  // (and computed by the base-data tests): the stage is told, not recomputed, here.
  StartupLoads loads = SystemStartupLoads();
  int constants_calls = 0;
  loads.optical_constants = [&](std::stop_token) { return ++constants_calls, true; };
  int gamut_calls = 0;
  std::int32_t gamut_stage_word = 0;
  loads.gamut = [&, gamut = loads.gamut](std::stop_token stop) {
    ++gamut_calls;
    gamut_stage_word = core::StartupStage[3].load();
    return gamut(stop);
  };
  RunStartupLoads(std::stop_token{}, loads);
  const Words w = ReadWords();
  const std::vector<std::string> texts = prompter->Texts();
  core::StdMetallicIndex = standard_metallic;
  platform::prompt::InstallPrompter(nullptr);
  core::DataFolder = data_folder, core::PrimaryDataFolder = primary_folder;
  core::BuildDataPaths();
  std::filesystem::remove_all(root);

  EXPECT_EQ(w[0], core::kStageFailed) << "no work file could be read";
  EXPECT_EQ(w[1], core::kStageFailed);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Please Set Data file Path."), texts.end());
  EXPECT_EQ(w[2], core::kStageDone);
  EXPECT_EQ(constants_calls, 1);
  EXPECT_EQ(w[3], core::kStageDone);
  EXPECT_EQ(gamut_calls, 1);
  EXPECT_EQ(gamut_stage_word, core::kStageRunning);
  EXPECT_EQ(core::ColorantMixingLoci[0].lab[0][0][0][0], 12.5);
  EXPECT_EQ(core::ColorantMixingLoci[3].image[99][50], -3.0);
  EXPECT_EQ(w[4], core::kStageFailed) << "no cost file could be read";
  EXPECT_EQ(w[5], core::kStageDone);
  EXPECT_EQ(w[9], core::kStageDone);
}

// With the colorant set in memory the system's gamut stage builds the mixing loci.
TEST_F(StartupLoaderTest, TheGamutStageBuildsTheMixingLociOfTheLoadedColorants) {
  testing::LoadSyntheticSet();
  std::memset(static_cast<void*>(core::ColorantMixingLoci), 0, sizeof core::ColorantMixingLoci);
  ASSERT_TRUE(SystemStartupLoads().gamut(std::stop_token{}));

  const int black = core::StdBlackIndex, metallic = core::StdMetallicIndex;
  ASSERT_GE(black, 0);
  ASSERT_GE(metallic, 0);
  // Step 0 of the standard black's locus is the standard metallic alone; the metallic's own
  // locus ends in the standard black alone, far darker.
  const double metallic_alone = core::ColorantMixingLoci[0].lab[black][0][0][0];
  const double black_alone = core::ColorantMixingLoci[1].lab[metallic][0][0][50];
  EXPECT_GT(metallic_alone, 0.0);
  EXPECT_GT(black_alone, 0.0);
  EXPECT_LT(black_alone, metallic_alone);
  EXPECT_GT(core::ColorantMixingLoci[0].flop[black][0], 0.0);
}

}  // namespace
}  // namespace calc
