// The composition root: every service slot of the program is installed, and what the
// program runs on top of them works (the colour science's solids and multi-angle
// differences, the database's colour search and hit loading, the installed services).

#include "app/services.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/colour/audi2000.h"
#include "core/colour/difference_library.h"
#include "core/colour/gamut_solids.h"
#include "core/data/edition.h"
#include "core/data/global_objects.h"
#include "core/data/progress_window.h"
#include "core/data/records/output_files.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/work_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/export_progress.h"
#include "database/hit_loading.h"
#include "database/search/database_search.h"
#include "database/store/entry_registration.h"
#include "database/store/tests/db_entries.h"
#include "gui/instruments/byk_mac_dialog.h"
#include "gui/reports/cg_export_services.h"
#include "instruments/byk_mac.h"
#include "instruments/device_object.h"
#include "platform/gfx/image.h"
#include "platform/prompt/prompt.h"

namespace app {
namespace {

using database::testing::PutEntry;
using database::testing::Sample;
using database::testing::StepSpec;

class ServicesTest : public database::testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    InstallServices();
  }
};

TEST_F(ServicesTest, NoServiceIsLeftAtItsDefault) {
  EXPECT_EQ(core::ServicesLeftAtDefault(), std::vector<std::string>{});
}

// The check cannot pass over a slot the root leaves out: one made once the program runs (as a
// slot made on first use would be) is named whether or not someone installed it later.
TEST_F(ServicesTest, ASlotTheRootDoesNotInstallFailsTheCheck) {
  {
    core::ServiceSlot<core::OutputsWrittenListener> stray("a stray listener", nullptr);
    InstallServices();
    EXPECT_EQ(core::ServicesLeftAtDefault(), std::vector<std::string>{"a stray listener (made after start-up)"});
  }
  EXPECT_EQ(core::ServicesLeftAtDefault(), std::vector<std::string>{});
}

TEST_F(ServicesTest, TheProgramsColourScienceDatabaseAndHitLoadsWork) {
  // The three-angle Audi 2000 difference interpolates its missing angles.
  const double theta[6] = {-15, 15, 25, 45, 75, 105};
  core::ColourTriple standard[6], sample[6];
  for (int g = 0; g < 6; ++g) {
    standard[g] = {100.0 - 0.5 * theta[g], 40.0 - 0.2 * theta[g], 0.0};
    sample[g] = {standard[g][0] + 0.4, standard[g][1] + 0.5, 0.3};
  }
  double differences[6] = {}, result[2] = {};
  ASSERT_EQ(core::DeltaEAudi2000ThreeAngle(differences, result, sample, standard), 0);
  for (int g : {1, 3, 5}) EXPECT_GT(differences[g], 0.0) << g;
  EXPECT_GT(result[0], 0.0);

  // A gamut solid.
  ASSERT_EQ(core::BuildOptimalColourSolid(), 0);
  EXPECT_GT(core::OptimalSolidTriangleCount, 5000);

  // A colour search scores its hits: the nearer colour first and better.
  ASSERT_EQ(core::CreateEmptyWorkFiles(), 0);
  StepSpec nearer, farther;
  farther.spectra = Sample(0.3, 0.5, 12.0);
  PutEntry(0, {"2CM/P", "RED-1", "ALPHA RED", "", "MK"}, {nearer});
  PutEntry(1, {"2CM/P", "RED-2", "ALPHA PALE", "", "MK"}, {farther});
  ASSERT_EQ(database::ManageDatabaseEntry(4, 1, 0), 0);
  core::WorkTable[0].TargetSpectra = Sample(0.21, 0.5, 12.0);
  ASSERT_EQ(database::SearchDatabase(2, 0, {}, 0), 2);
  EXPECT_GT(database::DBHitTable.score[0], 0.0);
  EXPECT_GT(database::DBHitTable.score[1], 0.0);
  EXPECT_NE(database::DBHitTable.score[0], database::DBHitTable.score[1]);

  // Loading a hit copies its sample image into the work's image folders (an installed data
  // folder has them).
  for (const std::string* folder : {&core::DataPathTable.ImageWorkTDFolder, &core::DataPathTable.ImageWorkHDFolder})
    std::filesystem::create_directories(Host(*folder));
  core::MeasureConditions.MeasureType = 2;
  const int entry = database::DBHitTable.entry[0], step = database::DBHitTable.step[0];
  const std::string stored = core::BuildSampleImagePath(core::kImageSourceDatabase, 1, entry, step, 0, 0);
  ASSERT_TRUE(platform::gfx::Image::Create(5, 3).Save(Host(stored)));
  prompter_->QueueAnswer(platform::prompt::IDYES);  // the work holds the search's target
  database::LoadSearchHitIntoWork(0);
  EXPECT_EQ(prompter_->Texts().size(), 1u);
  platform::gfx::Image copied;
  ASSERT_TRUE(copied.Load(Host(core::BuildSampleImagePath(core::kImageSourceWork, 2, core::CurrentWork, 0, 0, 0))));
  EXPECT_EQ(copied.Width(), 5);
}

TEST_F(ServicesTest, TheInstalledServicesAreTheProgramsOwn) {
  // The colour-difference library is the run-time binding; none is on this machine.
  ASSERT_FALSE(core::BykDiffCalculationLib::Loaded());
  core::Spectrum31 spectra[6] = {};
  core::ColourTriple lab[6] = {{50, 10, 10}, {}, {40, 5, -5}, {}, {}, {}};
  float inputs[30] = {}, tolerance[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  double results[6][6] = {}, values[4] = {};
  int groups[3][3] = {};
  EXPECT_EQ(core::LibraryColourDifference(1, 1.0f, spectra, spectra, lab, lab, inputs, tolerance, tolerance, results,
                                          groups, values),
            -1);
  EXPECT_EQ(std::string(core::DifferenceLibraryService().Get()->Installation()).size(), 36u);

  // Output writes rebuild the hit texts in the touch edition only.
  core::HitDisplayRows[0][0] = "stale";
  core::OutputsWrittenService().Get()->OutputsWritten();
  EXPECT_EQ(core::HitDisplayRows[0][0], "stale");
  core::EditionCode = 3;
  core::OutputsWrittenService().Get()->OutputsWritten();
  EXPECT_NE(core::HitDisplayRows[0][0], "stale");

  // The data model's progress windows are wait dialogs.
  auto window = core::OpenProgressWindow("Compressing user.cab");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->SetProgress("DBH.dat", 50));
  window->Close();
  EXPECT_FALSE(window->SetProgress("DBH.dat", 60));

  // The appearance writers run under the Progress dialog.
  EXPECT_NE(dynamic_cast<gui::reports::ProgressDialogRunner*>(appearance::CgProgressRunners().Get().get()), nullptr);
  // The BYK-mac readings open its measurement window; models 28 to 30 read through its class.
  EXPECT_NE(dynamic_cast<gui::instruments::BykMacDialogRunner*>(instruments::BykMacDialog().Get().get()), nullptr);
  EXPECT_NE(dynamic_cast<gui::instruments::BykMacDeviceObjects*>(instruments::DialogDevices().Get().get()), nullptr);

  // The pickers start in the data folder the program works in, as it stands at each pick.
  const std::string saved = core::DataFolder;
  core::DataFolder = "C:\\Corvane\\Line4";
  EXPECT_EQ(platform::prompt::StartFolder(), "C:\\Corvane\\Line4");
  core::DataFolder = saved;
  EXPECT_EQ(platform::prompt::StartFolder(), saved);
}

}  // namespace
}  // namespace app
