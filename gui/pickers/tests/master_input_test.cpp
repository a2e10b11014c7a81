// Master Input: a colorant re-measured and stored on OK, kept on Cancel, and never written
// back after its files could not be read.

#include "gui/pickers/master_input.h"

#include <gtest/gtest.h>

#include "core/data/records/data_paths.h"
#include "core/data/records/primary_data.h"
#include "core/data/records/primary_rows.h"
#include "core/data/records/work_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/tables/colorant_tables.h"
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
    // A three-level record, so level 1 (the block a measurement replaces) is in use.
    core::ClThreeLevel[0] = 1;
    core::ClLevelConc[0][0] = 1.0;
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

// Image statistics of the three image angles, and a metallic colorant's ten texture and six
// gloss values, go to the window as stored and come back with the accepted measurement.
TEST_F(MasterInput, ImageStatisticsAndEffectValuesTravelWithTheMeasurement) {
  core::MeasureConditions.MeasureType = 6;  // images at three angles
  struct Case {
    int kind;
    bool effect_values;
  };
  for (const Case c : {Case{core::kAbsorption, false}, Case{core::kMetallic, true}}) {
    SCOPED_TRACE(c.kind);
    if (c.kind == core::kMetallic) {
      testing::Name(core::ColorantName[core::kMetallic][0], "Aluminium");
      core::PackNewPrimaryRecord(core::kMetallic, 0);
      ASSERT_EQ(core::WritePrimaryData(core::kPrimaryWriteCreate + core::kMetallic, 0), 0);
    }
    // Stored statistics: written through a take, as a measurement at the editor would.
    ASSERT_EQ(core::ReadPrimaryData(core::kPrimaryReadBuffers + c.kind, 0), 0);
    core::ClearMeasurementResult();
    for (int v = 0; v < 3; ++v) {
      core::MeasurementResult.Histograms[v][1][2][3] = static_cast<std::int16_t>(10 + v);
      core::MeasurementResult.Rows[v][3][0] = 20.0f + v;
    }
    core::MeasurementResult.TextureValues[0] = 7.0f;
    core::MeasurementResult.SurfaceValues[5] = 8.0f;
    core::TakePrimaryRow(c.kind, 1, false);
    ASSERT_EQ(core::WritePrimaryData(core::kPrimaryWriteTaken + c.kind, 0), 0);

    core::MasterPickerArgs = {7, 0, c.kind};
    bool seen = false;
    answers_.Answer(measurement::kMeasureDialogId, [&] {
      auto& m = core::MeasurementResult;
      seen = true;
      // The window names the colorant's level-1 row over white, as its picture files do.
      EXPECT_EQ(m.ViewerArgs[0], 3);
      EXPECT_EQ(m.ViewerArgs[2], c.kind);
      EXPECT_EQ(m.ViewerArgs[3], 1);
      EXPECT_EQ(m.ViewerArgs[4], 0);
      for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(m.Histograms[v][1][2][3], 10 + v) << v;
        EXPECT_EQ(m.Rows[v][3][0], 20.0f + v) << v;
        m.Histograms[v][1][2][3] = static_cast<std::int16_t>(30 + v);
        m.Rows[v][3][0] = 40.0f + v;
      }
      EXPECT_EQ(m.TextureValues[0], c.effect_values ? 7.0f : 0.0f);
      EXPECT_EQ(m.SurfaceValues[5], c.effect_values ? 8.0f : 0.0f);
      m.TextureValues[0] = 17.0f;
      m.SurfaceValues[5] = 18.0f;
      for (auto& curve : m.Spectra) curve.fill(0.25);
      return ui::IDOK;
    });
    CZQMasterInput dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.Click(kMasterInputMeasureId);
      d.Click(ui::IDOK);
    });
    ASSERT_TRUE(seen);

    ASSERT_EQ(core::ReadPrimaryData(core::kPrimaryReadBuffers + c.kind, 0), 0);
    for (int v = 0; v < 3; ++v) {
      core::PrimaryRowImage image;
      ASSERT_TRUE(core::ReadPrimaryRowImage(c.kind, 1, false, v, image));
      EXPECT_EQ(image.histogram[1][2][3], 30 + v) << v;
      EXPECT_EQ(image.stats[3][0], 40.0f + v) << v;
    }
    core::TextureValues texture{};
    EXPECT_EQ(core::ReadPrimaryRowTexture(c.kind, 1, false, texture), c.effect_values);
    EXPECT_EQ(texture[0], c.effect_values ? 17.0f : 0.0f);
    core::AngleSpectra spectra{};
    ASSERT_TRUE(core::ReadPrimaryRowSpectra(c.kind, 1, false, spectra));
    EXPECT_EQ(spectra[1][10], 0.25);
  }
}

// The panel shows every measured geometry, also one the matching leaves out, and never fewer
// than the matching ones.
TEST_F(MasterInput, PanelShowsTheMeasuredGeometries) {
  ASSERT_EQ(core::ReadPrimaryData(core::kPrimaryReadBuffers + core::kAbsorption, 0), 0);
  core::MeasureConditions.GeometryCount = 5;
  for (const auto& [measured, shown] : {std::pair{6, 6}, std::pair{0, 5}}) {
    core::MeasureConditions.MeasuredGeometryCount = measured;
    const core::AngleSpectra s = MasterInputPanelSpectra(core::kAbsorption);
    EXPECT_EQ(s[static_cast<std::size_t>(shown - 1)][10], 0.5) << measured;
    EXPECT_EQ(s[static_cast<std::size_t>(shown)][10], 0.0) << measured;
  }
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
