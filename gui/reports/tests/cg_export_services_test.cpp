// The spectral CG output under the Progress dialog: the dialog starts the writer of the
// output type, follows it and closes by itself once the file is closed.

#include "gui/reports/cg_export_services.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "appearance/cg/cg_output.h"
#include "appearance/cg/spectral_export.h"
#include "appearance/tests/cg_test_support.h"
#include "core/data/state/export_progress.h"
#include "gui/common/progress.h"
#include "platform/testkit/driver.h"

namespace gui::reports {
namespace {

namespace testkit = platform::testkit;

class CgProgressTest : public appearance_test::CgTest {
 protected:
  void SetUp() override {
    CgTest::SetUp();
    appearance::CgProgressRunners().Install(std::make_shared<ProgressDialogRunner>());
  }
  void TearDown() override {
    JoinExportWriter();
    appearance::CgProgressRunners().Reset();
    CgTest::TearDown();
  }
};

TEST_F(CgProgressTest, SpectralOutputRunsUnderTheDialogUntilTheFileIsClosed) {
  core::SettingsBlock.CgOutputTypeSetting = 2;
  core::SettingsBlock.BrdfResourceSetting = 3;
  bool closed_by_itself = false;
  testkit::OnNextModal([&](testkit::Driver& d) {
    EXPECT_TRUE(d.TimerRunning(kProgressTimerId));
    JoinExportWriter();  // the writer's thread has written and closed the file
    EXPECT_EQ(core::ExportProgressPosition.load(), 1000);
    d.FireTimer(kProgressTimerId);  // the next tick sees 1000 and ends the dialog
    closed_by_itself = true;
  });
  appearance::WriteCgOutput(sample_, "DLG");
  EXPECT_TRUE(closed_by_itself);
  EXPECT_EQ(testkit::PendingModalScripts(), 0u);
  EXPECT_EQ(std::filesystem::file_size(Brdf("DLG.psbrdf")), appearance::kPsbrdfFileSize);
  std::filesystem::remove(Brdf("DLG.psbrdf"));
}

}  // namespace
}  // namespace gui::reports
