// The database entry editor and the 3-D scatter views on the demo folder: three entries made
// from the demo target's formula at three strengths, edited and shown as scatters, with
// screenshots for a person to look at.

#include <gtest/gtest.h>

#include <stop_token>

#include "app/editions/standard/tests/standard_window_fixture.h"
#include "calc/startup_loader.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/target_files.h"
#include "core/data/state/scatter_state.h"
#include "core/data/state/scatter_view_state.h"
#include "core/data/work_tables.h"
#include "database/hit_list.h"
#include "database/store/tests/db_entries.h"
#include "gui/database/coordinate_scatter_view.h"
#include "gui/database/entry_edit_session.h"
#include "gui/database/entry_editor.h"
#include "tools/demo_data/demo_data.h"

namespace app {
namespace {

using namespace standard_testing;
namespace db = gui::database;

// Fills database set 0 and the hit table with entries whose spectra the model predicts, so a view
// under test has data without a search being run. The entries and hits stay in global tables, and
// this class has no TearDown of its own to clear them.
class DatabaseViewsDemoTest : public StandardWindowTest {
 protected:
  // Entries 0..2: the demo target's formula at 0.9, 1.0 and 1.1 times its colorants, the
  // target itself as each entry's target.
  void PutDemoEntries() {
    // PredictSolid needs the primary data, so the test loads that before it calls this helper.
    const core::AngleSpectra target = demo_data::PredictSolid(demo_data::TargetFormula());
    for (int e = 0; e < 3; ++e) {
      demo_data::SolidFormula f = demo_data::TargetFormula();
      // Only the absorption colorants are scaled and the white keeps its amount: a colorant at 2.0
      // becomes 1.8, 2.0 and 2.2 for e = 0, 1 and 2. Entry 1 therefore matches the target, with
      // one entry on each side of it.
      for (auto& [id, amount] : f.absorption) amount *= 0.9 + 0.1 * e;
      database::testing::StepSpec step;
      step.spectra = demo_data::PredictSolid(f);
      step.formula.clear();
      for (const auto& [id, amount] : f.absorption) step.formula.push_back({0, id, static_cast<float>(amount)});
      step.formula.push_back({3, demo_data::kWhite, static_cast<float>(f.white)});
      step.comment = "demo batch " + std::to_string(e + 1);
      core::DBSetSelector = 0;
      database::testing::PutEntry(e, {"DEMO-" + std::to_string(e + 1), "RED", "ID-" + std::to_string(e + 1), "CM", "B"},
                                  {step});
      // PutEntry has written the entry; it is read back whole so that only the target fields of
      // its header change. The pack and the header-only write below leave the step record as it
      // was stored.
      ASSERT_EQ(database::AccessDatabaseRecord(database::kDbRead, database::kPartAll, e, 0), 0);
      database::LoadedRecords r;
      database::UnpackLoadedRecords(r);
      for (int g = 0; g < 10; ++g) {
        const auto& curve = target[static_cast<std::size_t>(g)];
        for (int b = 0; b < 31; ++b)
          r.header.targetSpectra[g][b] = static_cast<float>(curve[static_cast<std::size_t>(b)]);
        // Lab is derived from the same curve that goes into the header, so the stored spectra and
        // Lab values agree.
        const core::ColourTriple lab = core::SpectrumToLab(curve, 99, 99);
        for (int c = 0; c < 3; ++c) r.header.targetLab[g][c] = static_cast<float>(lab[static_cast<std::size_t>(c)]);
      }
      database::PackHeaderRecord(r.header, core::DBHeaderRecordBuffer);
      ASSERT_EQ(database::AccessDatabaseRecord(database::kDbWrite, database::kPartHeader, e, 0), 0);
    }
    // One hit per entry, each on step 0, the only step these entries have.
    database::ClearHitTable();
    for (int i = 0; i < 3; ++i)
      database::DBHitTable.entry[i] = i, database::DBHitTable.step[i] = 0, database::DBHitTable.set_code[i] = 0;
    database::DBHitTable.count = 3;
  }
};

TEST_F(DatabaseViewsDemoTest, EditorAndScatterViewsOnDemoEntries) {
  std::string error;
  ASSERT_TRUE(demo_data::GenerateDemoData(root_, error)) << error;
  const calc::StartupLoads loads = calc::SystemStartupLoads();
  std::stop_source stop;
  ASSERT_TRUE(loads.primary_data(stop.get_token()));
  // Work 0 must hold its target before the coordinate view opens, because that view plots it as
  // the fourth point.
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  core::CurrentWork = 0;
  PutDemoEntries();

  // The script is queued first, since EditDatabaseHit blocks in its modal dialog until the script
  // closes it.
  testkit::OnNextModal([](testkit::Driver& d) {
    d.Paint();
    EXPECT_EQ(d.Text(db::edit_id::kHeaderEdits[1]), "DEMO-2");
    EXPECT_TRUE(d.Screenshot("entry_editor_demo.png"));
    // Queued from inside the editor's script, just before the click that opens the tolerance
    // dialog.
    testkit::OnNextModal([](testkit::Driver& t) {
      EXPECT_TRUE(t.Screenshot("entry_editor_tolerance_demo.png"));
      t.Click(platform::ui::IDCANCEL);
    });
    d.Click(db::edit_id::kTolerance);
    d.Click(platform::ui::IDCANCEL);
  });
  // False because the script leaves the editor by Cancel.
  EXPECT_FALSE(db::EditDatabaseHit(0, 1, 0));
  // A dialog that never opened would leave its script, and the checks in it, pending.
  EXPECT_EQ(testkit::PendingModalScripts(), 0u);

  testkit::OnNextModal([](testkit::Driver& d) {
    d.Paint();
    EXPECT_EQ(core::ScatterEntryCount, 4);  // the three entries and the work's target
    EXPECT_TRUE(d.Screenshot("coordinate_scatter_demo.png"));
    d.Choose(db::scatter_id::kGraphTypeList, 9);
    EXPECT_TRUE(d.Screenshot("coordinate_scatter_lab_demo.png"));
    d.Click(platform::ui::IDCANCEL);
  });
  db::RunColourCoordinate3d();
  testkit::OnNextModal([](testkit::Driver& d) {
    d.Paint();
    // Three points here against four above: the work's target is not counted in the difference
    // view.
    EXPECT_EQ(core::ScatterEntryCount, 3);
    EXPECT_TRUE(d.Screenshot("difference_scatter_demo.png"));
    d.Click(platform::ui::IDCANCEL);
  });
  db::RunColourDifference3d();
  EXPECT_EQ(testkit::PendingModalScripts(), 0u);
}

}  // namespace
}  // namespace app
