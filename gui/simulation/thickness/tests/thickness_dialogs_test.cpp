#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/data/settings_block.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "gui/measurement/measure_dialog.h"
#include "gui/simulation/thickness/cost_dialog.h"
#include "gui/simulation/thickness/cost_edition.h"
#include "gui/simulation/thickness/tests/fork_fixture.h"
#include "gui/simulation/thickness/tests/substrate_library.h"
#include "gui/simulation/thickness/thickness_dialog.h"
#include "platform/testkit/driver.h"

namespace gui::simulation::thickness {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;

// Both dialogs on a small synthetic colorant set, predicted through the optics engine.
class ForkDialogTest : public testing::ForkFixture {
 protected:
  static void SetUpTestSuite() { LoadSyntheticColorants(); }
  static void TearDownTestSuite() { UnloadSyntheticColorants(); }

  void SetUp() override {
    ForkFixture::SetUp();
    core::WorkRecord& w = core::WorkTable[0];
    for (int g = 0; g < 5; ++g)
      for (int b = 0; b < 31; ++b) {
        w.TargetSpectra[g][b] = (0.12 + 0.3 * b / 30.0) / (1.0 + 0.5 * g);
        w.SubstrateSpectra[g][b] = 0.45;
      }
  }
};

TEST_F(ForkDialogTest, ThicknessDialogEditsVariantsAndLimitsAndStoresThemWithTheWork) {
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 4;
  w.JobFloats5240[0] = w.JobFloats5240[1] = 20.0f;
  w.AngleDeltaLimits[1][3] = 2.0f;
  std::strcpy(w.SubstrateName, "Grey panel");
  core::HistoryRecord& h = core::HistoryTable[0];
  h.Formula.Ids[0] = 0, h.Formula.Amounts[0] = 3.0;  // lower coat
  h.Formula.Ids[6] = 0, h.Formula.Amounts[6] = 2.0;  // upper coat
  testkit::Prompts prompts;
  CZQSimulateMrt dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Text(mrt::kLimitEdit[1][3]), " 2.0");
    EXPECT_EQ(d.Text(mrt::kVariantEdit[1]), "20.0");
    EXPECT_EQ(d.Text(1001), "  3.000");
    // The picture's frame around the three films is the substrate's colour, not black.
    const gfx::Rect frame = d.Control(mrt::kPictureFrame).GetClientRect();
    EXPECT_NE(d.Pixel(mrt::kPictureFrame, frame.right * 600 / 5000, frame.bottom / 4), gfx::RGB(0, 0, 0));
    EXPECT_TRUE(d.Screenshot("thickness_simulation_407.png"));

    d.Click(mrt::kUpperCoat);
    d.Type(mrt::kVariantEdit[0], "18.26");
    d.Leave(mrt::kVariantEdit[0]);
    EXPECT_EQ(d.Text(mrt::kVariantEdit[0]), "18.3");
    EXPECT_FLOAT_EQ(core::SimulationState.ThicknessVariants[1][0], 18.3f);
    EXPECT_FLOAT_EQ(core::SimulationState.ThicknessVariants[0][0], 16.0f);
    d.Type(mrt::kLimitEdit[1][3], "1.26");
    d.Leave(mrt::kLimitEdit[1][3]);
    EXPECT_DOUBLE_EQ(core::SimulationState.AngleDeltaLimits[1][3], 1.3);
    d.Click(mrt::kLowerCoat);
    EXPECT_EQ(d.Text(mrt::kVariantEdit[0]), "16.0");
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_FLOAT_EQ(w.AngleDeltaLimits[1][3], 1.3f);
  EXPECT_STREQ(w.SubstrateName, "Grey panel");
  EXPECT_NE(h.TrialSpectra[2][10], 0.0);
  // The variants outlive the dialog.
  EXPECT_FLOAT_EQ(core::SimulationState.ThicknessVariants[1][0], 18.3f);
}

// "Sub." opens the measurement on the substrate chosen from the library: a cancelled
// measurement leaves the work's own substrate, an accepted one goes into the work at once.
TEST_F(ForkDialogTest, SubstrateButtonKeepsTheWorkUntilAMeasurementIsAccepted) {
  using testing::FlatReflectance;
  const testing::SubstrateLibrary library({40.0, 52.0, 58.0});
  ASSERT_TRUE(library.ok());
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 0;
  core::HistoryRecord& h = core::HistoryTable[0];
  h.Formula.Ids[0] = 0, h.Formula.Amounts[0] = 3.0;
  for (int b = 0; b < 31; ++b) {
    h.TrialSpectra[1][b] = FlatReflectance(50.0);
    h.TrialSpectra[2][b] = FlatReflectance(54.0);
  }
  testkit::Prompts prompts;
  testkit::ModalAnswers answers;
  int answer = ui::IDCANCEL;
  answers.Answer(measurement::kMeasureDialogId, [&] {
    for (auto& row : core::MeasurementResult.Spectra) row.fill(0.3);
    return answer;
  });
  CZQSimulateMrt dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(mrt::kSubstrate);
    EXPECT_NEAR(core::SimulationState.MeasuredSubstrate[2][5], FlatReflectance(52.0), 1e-6);
    EXPECT_STREQ(core::SimulationState.SubstrateName, "Panel 1");
    EXPECT_DOUBLE_EQ(w.SubstrateSpectra[2][5], 0.45);
    answer = ui::IDOK;
    d.Click(mrt::kSubstrate);
    EXPECT_DOUBLE_EQ(core::SimulationState.MeasuredSubstrate[2][5], 0.3);
    EXPECT_DOUBLE_EQ(w.SubstrateSpectra[2][5], 0.3);
    EXPECT_STREQ(w.SubstrateName, "Panel 1");
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(ForkDialogTest, CostDialogRunsItsCommandsFromTheFaceAndStoresTheCandidate) {
  core::WorkTable[0].CoatType = 1;
  core::CurrentHistoryStep = -1;
  core::CurrentLanguage = 4;
  core::OutputRecord& o = core::OutputTable[0];
  o.Formula.Ids[0] = 0, o.Formula.Amounts[0] = 25.0;
  o.Formula.Ids[1] = 1, o.Formula.Amounts[1] = 15.0;
  o.ExtraIds[0] = 1, o.ExtraAmounts[0] = 10.0f;
  o.ExtraIds[3] = 2, o.ExtraAmounts[3] = 30.0f;
  testkit::Prompts prompts;
  testkit::ModalAnswers answers;
  CZQSimulateRdm dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_FALSE(d.Visible(ui::IDOK));
    EXPECT_EQ(d.Text(1001), " 25.000");
    // The drawn face carries OK at its click area.
    EXPECT_EQ(d.Pixel(990, 640), dlg.face().GetPixel(990, 640));
    d.LeftClickAt({1216, 53});
    EXPECT_TRUE(answers.Answered().empty());
    // The first colorant area ends at y 52 and opens the picker of its category.
    answers.AnswerNext(135, [] { return ui::IDCANCEL; });
    d.LeftClickAt({1216, 52});
    EXPECT_EQ(answers.Answered().size(), 1u);
    EXPECT_TRUE(prompts.Texts().empty());
    // The images: the target's strip of the first row lies on its white bars.
    const gfx::Rect panel = d.Control(rdm::kDifferenceFrame).GetClientRect();
    const int w = panel.right, h = panel.bottom;
    EXPECT_NE(d.Pixel(rdm::kDifferenceFrame, w / 10 + 35 * w / 300, h * 32 / 100 - 400 * h / 2400), gfx::RGB(0, 0, 0));
    EXPECT_TRUE(d.Screenshot("cost_simulation_320_images.png"));
    d.LeftClickAt({500, 300});
    EXPECT_EQ(core::SimulationState.DifferencePanelKind, 1);
    // The colour plane: the fixed field is green at a* -30, b* +30 in the first row.
    const gfx::Color field = d.Pixel(rdm::kDifferenceFrame, w * 2 / 100 + 100 * w / 1500 + 4 * w / 1500,
                                     h * 295 / 1000 - 700 * h / 2700 - 4 * h / 2700);
    EXPECT_GT(gfx::GetGValue(field), gfx::GetRValue(field) + 20);
    EXPECT_TRUE(d.Screenshot("cost_simulation_320.png"));
    d.LeftClickAt({990, 640});
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_FLOAT_EQ(o.ExtraAmounts[0], 15.0f);
  EXPECT_FLOAT_EQ(o.ExtraAmounts[3], 45.0f);
}

}  // namespace
}  // namespace gui::simulation::thickness
