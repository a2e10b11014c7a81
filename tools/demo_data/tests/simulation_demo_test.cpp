// The simulations on the demo folder: the demo work with a two-coat trial of its colorants and
// a metallic, opened in the thickness, cost, graph, appearance and both compact simulations,
// with screenshots for a person to look at.

#include <gtest/gtest.h>

#include <stop_token>

#include "app/editions/standard/tests/standard_window_fixture.h"
#include "calc/startup_loader.h"
#include "core/data/edition.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/compact_simulation_tables.h"
#include "core/data/state/dialog_words.h"
#include "core/data/work_tables.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/recipe/job_fields.h"
#include "gui/simulation/compact/compact_dialogs.h"
#include "gui/simulation/compact/weighing_opener.h"
#include "gui/simulation/graph/appearance_simulate_dialog.h"
#include "gui/simulation/graph/graph_simulate_dialog.h"
#include "gui/simulation/thickness/cost_dialog.h"
#include "gui/simulation/thickness/thickness_dialog.h"
#include "tools/demo_data/demo_data.h"

namespace app {
namespace {

using namespace standard_testing;
namespace ui = platform::ui;

// SetUp generates and loads the demo data, then builds one trial in WorkTable[0] and
// HistoryTable[0], with a predicted colour in place of a measured one. The test opens one
// simulation after another on those two shared records. A block that changes the coat type or the
// slots puts them back for the next one. The weighing simulation comes last because its OK
// overwrites the trial's colour.
class SimulationDemoTest : public StandardWindowTest {
 protected:
  void SetUp() override {
    StandardWindowTest::SetUp();
    std::string error;
    ASSERT_TRUE(demo_data::GenerateDemoData(root_, error)) << error;
    const calc::StartupLoads loads = calc::SystemStartupLoads();
    std::stop_source stop;
    ASSERT_TRUE(loads.primary_data(stop.get_token()));
    ASSERT_TRUE(loads.optical_constants(stop.get_token()));
    core::BaseDataReady.store(1);
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
    core::CurrentWork = 0;
    core::CurrentHistoryStep = 0;
    core::CurrentOutput = 0;
    // The demo's orange red as a two-coat metallic trial, weighed at 1000 g.
    core::WorkRecord& w = core::WorkTable[0];
    w.CoatType = 0;
    w.SubstrateSpectra = core::StdSubstrateSpectraW;
    w.JobFloats5240[0] = w.JobFloats5240[1] = 20.0f;
    core::HistoryRecord& h = core::HistoryTable[0];
    h = core::HistoryRecord{};
    // Unused places need -1, since 0 is a real id: the metallic below has it.
    for (auto& id : h.Formula.Ids) id = -1;
    for (auto& id : h.Slots.Ids) id = -1;
    for (auto& id : h.ExtraIds) id = -1;
    int n = 0;
    for (const auto& [id, amount] : demo_data::TargetFormula().absorption) {
      h.Formula.Ids[n] = id;
      // Each amount is 10 % above the target formula, so 10.0 becomes 11.0 and the trial differs
      // from its target. The increment comes after the id is stored, which keeps id and amount in
      // the same place. The absorption colorants must end before kMetallicSlot0, where the
      // metallic goes.
      h.Formula.Amounts[n++] = amount * 1.1;
    }
    h.Formula.Ids[core::kMetallicSlot0] = 0;
    h.Formula.Amounts[core::kMetallicSlot0] = 6.0;
    engine::FinalWeight(h) = engine::WeightBeforeAdding(h) = 1000.0;
    // The prediction reads the formula and the substrate, so both are filled in before this call.
    engine::SimulateReflectanceByCoatType(engine::GroupsOf(h.Formula), h.TrialSpectra, w.SubstrateSpectra, 0);
    h.TrialKind = 1;
  }
};

TEST_F(SimulationDemoTest, EverySimulationOpensOnTheDemoTrial) {
  {
    gui::simulation::thickness::CZQSimulateMrt dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.Paint();
      EXPECT_EQ(d.Text(1001), "  0.330");
      EXPECT_TRUE(d.Screenshot("thickness_simulation_407_demo.png"));
      d.Click(ui::IDCANCEL);
    });
  }
  {
    gui::simulation::thickness::CZQSimulateRdm dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.Paint();
      EXPECT_TRUE(d.Screenshot("cost_simulation_320_demo.png"));
      d.LeftClickAt({1170, 660});  // Return
    });
  }
  {
    // The same formula as a three-coat one: the metallic is the upper coat, in rows 21 and 22.
    core::WorkTable[0].CoatType = 4;
    gui::simulation::thickness::CZQSimulateRdm dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.Paint();
      // This is the metallic's amount from SetUp, 6.0, padded to seven characters.
      EXPECT_EQ(d.Text(1058), "  6.000");
      EXPECT_TRUE(d.Screenshot("cost_simulation_320_three_coat_demo.png"));
      d.LeftClickAt({1170, 660});
    });
    // The later blocks use the same work record and expect the two-coat trial again.
    core::WorkTable[0].CoatType = 0;
  }
  {
    // As a multi-layer formula: the absorption colorants in the lower layer, the metallic in
    // the upper one; the panel lists both layers' totals, the bars each against its layer.
    core::HistoryRecord& h = core::HistoryTable[0];
    // A copy, not a reference, so the slots can be restored after they are rewritten below.
    const core::SlotFormula kept = h.Slots;
    int n = 0;
    // Copies the absorption colorants up to the first free place. n ends as their number and is
    // the metallic's slot: three colorants fill slots 0 to 2 and the metallic takes slot 3. The
    // slots after it still hold the -1 from SetUp, which marks them as free.
    for (int i = 0; i < core::kMetallicSlot0 && h.Formula.Ids[i] != -1; ++i, ++n) {
      h.Slots.Ids[n] = static_cast<std::int16_t>(h.Formula.Ids[i]);
      h.Slots.Layers[n] = 0, h.Slots.Classes[n] = 0, h.Slots.Amounts[n] = h.Formula.Amounts[i];
    }
    h.Slots.Ids[n] = 0, h.Slots.Layers[n] = 1, h.Slots.Classes[n] = 1, h.Slots.Amounts[n] = 6.0;
    core::WorkTable[0].CoatType = 108;
    gui::simulation::thickness::CZQSimulateRdm dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.Paint();
      EXPECT_EQ(d.Text(1058), "  6.000");
      EXPECT_EQ(d.Text(1030), "---.---");
      EXPECT_TRUE(d.Screenshot("cost_simulation_320_multi_layer_demo.png"));
      d.LeftClickAt({1170, 660});
    });
    core::WorkTable[0].CoatType = 0;
    h.Slots = kept;
  }
  {
    gui::simulation::CZQSimulate2 dlg(0);
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.Paint();
      EXPECT_TRUE(d.Screenshot("graph_simulation_demo.png"));
      d.Click(gui::simulation::graph::kImageGraph);
      EXPECT_TRUE(d.Screenshot("graph_simulation_demo_sparkle.png"));
      d.Click(ui::IDCANCEL);
    });
  }
  {
    gui::simulation::CZQSimulate4 dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.Paint();
      EXPECT_TRUE(d.Screenshot("appearance_graph_simulation_demo.png"));
      d.Click(ui::IDCANCEL);
    });
  }
  {
    // This dialog is opened directly, so the test sets the edit mode itself; the weighing run
    // below goes through its opener instead.
    core::SimulationEditMode = 0;
    gui::simulation::CZQSimulateByk dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.Paint();
      EXPECT_TRUE(d.Screenshot("compact_simulation_byk_demo.png"));
      d.Click(ui::IDCANCEL);
    });
  }
  // The weighing window's Metallic on the measured trial: a simulation, stored on OK.
  const int edition = core::EditionCode;
  core::EditionCode = 12;
  core::HistoryRecord& h = core::HistoryTable[0];
  // h refers to the table entry itself, so the old value has to be copied out before the
  // simulation replaces it.
  const double before = h.TrialSpectra[2][10];
  // The opener surrounds the dialog: it calls this function to run the window and gets back the
  // code it closed with.
  const int result = gui::simulation::RunWeighingSimulation([&] {
    gui::simulation::CZQSimulateWpx dlg;
    return testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.Paint();
      EXPECT_EQ(core::SimulationEditMode, 0);
      d.Type(gui::simulation::compact::kEdit[2], "200");
      // The field is left before OK is clicked, so the typed amount is entered as it would be by a
      // user moving on.
      d.Leave(gui::simulation::compact::kEdit[2]);
      EXPECT_TRUE(d.Screenshot("compact_simulation_wpx_demo.png"));
      d.LeftClickAt({1060, 690});  // OK
    });
  });
  // Restored before the checks, so the edition does not leak into later tests whatever they find.
  core::EditionCode = edition;
  // On failure the prompts shown during the run are printed, as they may tell why the window did
  // not end with OK.
  EXPECT_EQ(result, ui::IDOK) << ::testing::PrintToString(prompts_.Texts());
  EXPECT_NE(h.TrialSpectra[2][10], before) << "the simulated colour of the edited formula is stored";
  // Column 3 is the total Lab difference from the target, the root of the summed squares of the
  // first three columns: 3, 4 and 0 give 5. SetUp does not compute it, so a positive value shows
  // that the simulation stored its colour values along with the spectra.
  EXPECT_GT(h.ColourValues[2][3], 0.0);
}

}  // namespace
}  // namespace app
