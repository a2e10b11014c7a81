// The appearance simulation's Database Reading over a general set and a private reading folder.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/data/records/data_paths.h"
#include "core/data/state/appearance_simulation.h"
#include "core/data/state/database_set.h"
#include "core/data/state/hit_load_state.h"
#include "core/data/state/measurement_exchange.h"
#include "database/store/control_state.h"
#include "database/store/search_types.h"
#include "database/store/tests/db_entries.h"
#include "gui/appearance/simulation_dialog.h"
#include "gui/database/database_control_dialog.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"

namespace gui::appearance {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;
using ::database::testing::PutEntry;
using ::database::testing::StepSpec;

// Prepares two separate databases, each holding a single entry 0 with its own texts and spectra,
// so a test can tell from a simulated point which set it was read from. The tests run the
// simulation dialog modally and press Database Reading, while a scripted answer stands in for the
// control dialog and fills the shared hit table. The set selector, search criteria and hit load
// target are globals, so the tests also check what the dialog leaves in them.
class SimulationDatabaseTest : public ::database::testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    core::MeasurementResult = core::MeasurementResultRecord{};
    // Flat spectra falling with the angle: 0.40 at the first, 0.35 at the second, down to 0.20 at
    // the fifth.
    for (int g = 0; g < 5; ++g) core::MeasurementResult.Spectra[g].fill(0.4 - 0.05 * g);
    const auto bitmap = platform::fs::HostPath("c:\\Corvane\\Information\\Graph\\CIELAB3.bmp");
    std::filesystem::create_directories(bitmap.parent_path());
    // The diagram loads this background. Without it the dialog would raise a load message, and the
    // exact prompt list in StopsAtTwoHundredPoints would no longer match.
    ASSERT_TRUE(platform::gfx::Image::Create(100, 100).Save(bitmap));
    // Entry 0 of the general set, and entry 0 of reading folder 1.
    core::DBSetSelector = 0;
    PutEntry(0, {"General A", "G2", "General C", "G4", "G5"}, {StepSpec{}});
    const std::string folder = "D:\\Shared\\Read1";
    std::strcpy(::database::DBReadingFolderTable[1], folder.c_str());
    for (const char* file : {"DBT.dat", "DBH.dat", "DBH2.dat", "DBH3.dat", "DBCM.dat", "DBT2.dat"})
      Touch(folder + "\\" + file);
    core::DBSetSelector = 11;
    StepSpec reading;
    // Spectra unlike the default step's, so that the two entries give different Lab values.
    reading.spectra = ::database::testing::Sample(0.1, 0.7, 25.0);
    PutEntry(0, {"Reading A", "R2", "Reading C", "R4", "R5"}, {reading});
    core::DBSetSelector = 2;  // the set the rest of the program has chosen
  }

  // Dialog 144 answered: its search left these hits.
  static void Hits(testkit::ModalAnswers& answers, int count, int set_a, int set_b) {
    // Captures by value, because the answer runs after this function has returned and its
    // parameters are gone.
    answers.Answer(database::kDatabaseControlDialogId, [=] {
      ::database::ClearHitTable();
      auto& h = ::database::DBHitTable;
      for (int i = 0; i < count; ++i) {
        h.entry[i] = i == 2 ? 9 : 0;  // hit 2 names an entry that does not exist
        h.step[i] = 0;
        // Even hits take set_a and odd ones set_b: with 0 and 11, three hits name sets 0, 11 and
        // 0.
        h.set_code[i] = static_cast<std::int16_t>(i % 2 == 0 ? set_a : set_b);
        h.selected[i] = 1;
      }
      h.count = count;
      return static_cast<int>(ui::IDOK);
    });
  }
};

TEST_F(SimulationDatabaseTest, ReadsEachHitFromItsOwnSetAndKeepsTheSelector) {
  testkit::ModalAnswers answers;
  Hits(answers, 3, 0, 11);
  const std::string private_header = core::DataPathTable.DBHPathP;
  ::database::DBSearchCriteria.DBControlSlot = 1;  // a measurement slot an earlier opener left
  CZQSimulate3 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(sim::kDatabaseReading);
    const auto& s = core::AppearanceSimulation;
    ASSERT_EQ(s.SimDbPointCount, 2);  // the unreadable hit adds no point
    // The point's texts are reordered: its first is the entry's third text, its second the entry's
    // first.
    EXPECT_STREQ(s.SimDbPoints[0].Texts[0], "General C");
    EXPECT_STREQ(s.SimDbPoints[0].Texts[1], "General A");
    EXPECT_STREQ(s.SimDbPoints[1].Texts[0], "Reading C");
    EXPECT_NE(s.SimDbPoints[0].Lab[2][0], s.SimDbPoints[1].Lab[2][0]);
    EXPECT_EQ(core::DBSetSelector, 2);
    EXPECT_EQ(core::DataPathTable.DBHPathP, private_header);
    // The snapshot the control dialog searched with is the simulated colour.
    EXPECT_EQ(::database::DBSearchCriteria.DBControlSource, 2);
    EXPECT_EQ(::database::DBSearchCriteria.DBControlSlot, 0);
    EXPECT_NE(::database::SampleSnapshot.firstSpectra[0][0], 0.0);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(SimulationDatabaseTest, AHitConfirmedInTheListsStaysWithTheSimulation) {
  // What the measurement page's side load left before.
  core::HitLoadTarget[0] = 1;
  core::HitLoadTarget[1] = 1;
  // Starts at -1, a value neither expectation accepts, so the test also fails if the answer never
  // runs.
  std::int16_t seen[2] = {-1, -1};
  testkit::ModalAnswers answers;
  answers.Answer(database::kDatabaseControlDialogId, [&] {
    seen[0] = core::HitLoadTarget[0];
    seen[1] = core::HitLoadTarget[1];
    return static_cast<int>(ui::IDCANCEL);
  });
  CZQSimulate3 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(sim::kDatabaseReading);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(seen[0], 2) << "the lists load nothing into the work or a side";
  EXPECT_EQ(seen[1], 0);
  EXPECT_EQ(core::HitLoadTarget[0], 1);
  EXPECT_EQ(core::HitLoadTarget[1], 1);
  // The target is global, so it is cleared for the tests that follow.
  core::HitLoadTarget[0] = core::HitLoadTarget[1] = 0;
}

TEST_F(SimulationDatabaseTest, StopsAtTwoHundredPoints) {
  testkit::ModalAnswers answers;
  // Hit 2 is unreadable, leaving 250 that can be read, 50 over the limit. Taken in order, hit 200
  // supplies the 200th point.
  Hits(answers, 251, 0, 0);
  testkit::Prompts prompts;
  CZQSimulate3 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(sim::kDatabaseReading);
    EXPECT_EQ(core::AppearanceSimulation.SimDbPointCount, 200);
    // The exact list also proves that the message appears once, not for each hit over the limit.
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Gamut Display max number is 200"});
    d.Click(ui::IDCANCEL);
  });
}

}  // namespace
}  // namespace gui::appearance
