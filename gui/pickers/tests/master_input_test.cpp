// Master Input: a colorant re-measured and stored on OK, kept on Cancel, and never written
// back after its files could not be read.

#include "gui/pickers/master_input.h"

#include <gtest/gtest.h>

#include "core/data/records/data_paths.h"
#include "core/data/records/primary_data.h"
#include "core/data/records/work_files.h"
#include "core/data/state/measurement_exchange.h"
#include "gui/measurement/measure_dialog.h"
#include "gui/pickers/tests/picker_fixture.h"
#include "platform/testkit/driver.h"

namespace gui::pickers {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;
using testing::Hue;

class MasterInput : public testing::PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    core::DataFolder = "C:\\Mi\\Data";
    core::PrimaryDataFolder = core::DataFolder;
    core::BuildDataPaths();
    ASSERT_EQ(core::CreateEmptyWorkFiles(), 0);
    // Five in-plane geometries, so the flake panel has bands to show.
    for (int g = 0; g < 5; ++g) {
      core::SettingsBlock.WorkingGeometry.IncidenceTheta[g] = -45.0f;
      core::SettingsBlock.WorkingGeometry.DetectionTheta[g] = static_cast<float>(30 - 15 * g);
    }
    core::MeasureConditions.BandCount = 31;
    core::MeasureConditions.InstrumentBandCount = 31;
    Absorption(0, "Oxide Red", Hue::kGrey, 0.5);
    core::PackNewPrimaryRecord(core::kAbsorption, 0);
    ASSERT_EQ(core::WritePrimaryData(core::kPrimaryWriteCreate + core::kAbsorption, 0), 0);
    core::ClLevelSpectraW[0][0] = {};
    core::MasterPickerArgs = {7, 0, core::kAbsorption};
    // The measurement window stands in: it measures 0.25 everywhere and is accepted.
    answers_.Answer(measurement::kMeasureDialogId, [this] {
      ++measured_;
      core::MasterPickerArgs = {6, 3, 0};  // a reading picked inside the window
      for (auto& curve : core::MeasurementResult.Spectra) curve.fill(0.25);
      return ui::IDOK;
    });
  }
  static double Stored() {
    core::ClLevelSpectraW[0][0] = {};
    EXPECT_EQ(core::ReadPrimaryData(core::kPrimaryReadUnpack + core::kAbsorption, 0), 0);
    return core::ClLevelSpectraW[0][0][1][10];
  }
  testkit::ModalAnswers answers_;
  int measured_ = 0;
};

TEST_F(MasterInput, OkStoresTheMeasurementAndCancelKeepsTheFiles) {
  CZQMasterInput cancelled;
  testkit::RunModal(cancelled, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Text(kMasterInputTitleId), "Absorption Pigment Number 1");
    EXPECT_EQ(d.Text(kMasterInputNameId), "Oxide Red");
    EXPECT_EQ(core::ClLevelSpectraW[0][0][1][10], 0.5);  // read at opening
    d.Click(kMasterInputMeasureId);
    EXPECT_EQ(core::MasterPickerArgs.PickedNumber, 0);  // the window's pick does not stay
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(Stored(), 0.5);

  CZQMasterInput stored;
  const int result = testkit::RunModal(stored, [&](testkit::Driver& d) {
    d.Click(kMasterInputMeasureId);
    EXPECT_TRUE(d.Screenshot("master_input.png"));
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(measured_, 2);
  EXPECT_EQ(Stored(), 0.25);
}

// The read refuses a colorant outside the tables as it refuses a file it cannot read.
TEST_F(MasterInput, AFailedReadOffersNeitherMeasureNorOk) {
  core::MasterPickerArgs.PickedNumber = 100;
  testkit::Prompts prompts;
  CZQMasterInput dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_FALSE(dlg.read_ok());
    EXPECT_FALSE(d.Enabled(kMasterInputMeasureId));
    EXPECT_FALSE(d.Enabled(ui::IDOK));
    d.Enter();
    if (d.dialog().IsModalRunning()) d.Escape();
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  EXPECT_EQ(measured_, 0);
  EXPECT_EQ(Stored(), 0.5);
}

}  // namespace
}  // namespace gui::pickers
