// The database check: classes of an entry, its re-simulation, the coat-type and duplicate
// checks and the merge's unattended filter, on entries written into empty sets.

#include "database/maintenance/entry_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/data/records/trace_log.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/merge_state.h"
#include "core/data/tables/colorant_tables.h"
#include "database/store/tests/db_entries.h"
#include "database/tests/evaluation_fixture.h"
#include "engine/optics/models/solid_model.h"
#include "engine/optics/models/two_coat_model.h"

namespace database::testing {
namespace {

class EntryCheckTest : public EvaluationTest {
 protected:
  void SetUp() override {
    EvaluationTest::SetUp();
    EntryCheck() = EntryCheckState{};
  }

  static StepSpec Measured(double blue, double lift = 0, std::int16_t coat = kCoatTwoCoat) {
    return PredictedStep(blue, lift, coat);
  }
  // Entries of the general set as hits 0..n-1 (step 0 each).
  static void Hits(int n) {
    for (int i = 0; i < n; ++i) {
      DBHitTable.entry[i] = i;
      DBHitTable.step[i] = 0;
      DBHitTable.set_code[i] = kGeneralSet;
    }
    DBHitTable.count = n;
    BuildEntryColourTable();
  }
};

TEST(EntryClass, TheWorstGeometryDecidesAndTheLimitMakesAnError) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    std::vector<double> de;
    double limit;
    std::int8_t status;
  } cases[] = {{"all below 5", {4.9, 4.9, 4.9}, 80, kCheckPass},
               {"one at 5", {4.9, 5.0, 1.0}, 80, kCheckCaution},
               {"one at 10", {1.0, 10.0, 9.0}, 80, kCheckFail},
               {"one at the limit", {1.0, 80.0}, 80, kCheckError},
               {"no limit", {1.0, 200.0}, 0, kCheckFail},
               {"a limit below 5", {4.0}, 3.0, kCheckError},
               {"not a number", {1.0, nan, 90.0}, 80, kCheckBroken},
               {"no geometry", {}, 80, kCheckNotYet}};
  for (const Case& c : cases)
    EXPECT_EQ(ClassifyDifferences(c.de.data(), static_cast<int>(c.de.size()), c.limit), c.status) << c.what;
}

TEST_F(EntryCheckTest, AStepThePredictionReproducesPassesAndTheReferenceCorrectionIsTheCallers) {
  PutEntry(0, {"P", "C", "ID-0"}, {Measured(3.0)});
  PutEntry(1, {"P", "C", "ID-1"}, {Measured(3.0, 0.08)});
  PutEntry(2, {"P", "C", "ID-2"}, {Measured(3.0, 0, kCoatSolid)});
  StepSpec odd = Measured(3.0);
  odd.coat_code = 7;  // no model
  PutEntry(3, {"P", "C", "ID-3"}, {odd});
  Hits(4);
  EXPECT_EQ(EntryCheck().names[1], "ID-1");

  core::ReferenceCorrectionSwitch = 1;
  EntryCheckState& s = EntryCheck();
  for (int h = 0; h < 4; ++h) {
    s.current_entry = h;
    CheckEntry();
    EXPECT_EQ(core::ReferenceCorrectionSwitch.load(), 1) << h;
    if (h == 0) {
      // The effect parts of a two-coat entry: aluminium alone is brighter than the mixture.
      EXPECT_GT(s.optics[13][0][20], s.optics[0][0][20]);
      // The light paths of the effect layer split the light between them; the metallic
      // layer's transmittance is there for the graph.
      EXPECT_GT(s.optics[6][0][20], 0.0);
      EXPECT_NEAR(s.optics[6][0][20] + s.optics[7][0][20], 1.0, 1e-9);
      EXPECT_NE(s.optics[9][0][20], 0.0);
    }
    if (h == 2) {
      for (int block = 6; block <= 10; ++block)
        EXPECT_EQ(s.optics[static_cast<std::size_t>(block)][0][20], 0.0) << "solid, block " << block;
    }
  }
  EXPECT_EQ(s.status[0], kCheckPass);
  EXPECT_GE(s.status[1], kCheckCaution) << "lifted by 0.08 everywhere";
  EXPECT_EQ(s.status[2], kCheckPass) << "solid";
  EXPECT_EQ(s.status[3], kCheckBroken) << "a coat code without a model";
  EXPECT_EQ(s.pass, 2);
  EXPECT_EQ(s.accepted, 3);
  EXPECT_EQ(s.error, 1);
  EXPECT_LT(s.last_angle_de[0], 0.01f) << "the solid entry, checked third";
}

TEST_F(EntryCheckTest, CoatAndDuplicateChecksListWhatTheyFind) {
  StepSpec no_effect = Measured(1.5);
  no_effect.formula = {{0, optics::kBlue, 3.0f}};  // a two-coat step without an effect pigment
  PutEntry(0, {"A"}, {Measured(3.0)});
  PutEntry(1, {"B"}, {no_effect});
  PutEntry(2, {"C"}, {Measured(3.0)});
  PutEntry(3, {"D"}, {Measured(3.0)});
  PutEntry(4, {"E"}, {Measured(5.0)});
  Hits(5);

  CheckCoatTypes();
  EntryCheckState& s = EntryCheck();
  ASSERT_EQ(s.listed.size(), 1u);
  EXPECT_EQ(s.listed[0].first, 1);
  EXPECT_EQ(DBHitTable.count, 1);
  EXPECT_EQ(s.status[1], kCheckError);

  // Three identical trials: the first two make a pair, only the second is listed.
  DBHitTable.count = 5;
  CheckDuplicates();
  EXPECT_EQ(s.pair_marks[0], 1);
  EXPECT_EQ(s.pair_marks[2], 2);
  EXPECT_EQ(s.pair_marks[3], 0);
  EXPECT_EQ(s.error, 2);
  ASSERT_EQ(s.listed.size(), 1u);
  EXPECT_EQ(s.listed[0].first, 2);
}

TEST_F(EntryCheckTest, StepsWithoutATrialAreNotCopiesOfEachOther) {
  StepSpec unmeasured = Measured(3.0);
  unmeasured.spectra = {};
  PutEntry(0, {"A"}, {unmeasured});
  PutEntry(1, {"B"}, {unmeasured});
  PutEntry(2, {"C"}, {Measured(3.0)});
  PutEntry(3, {"D"}, {Measured(3.0)});
  Hits(4);

  CheckDuplicates();
  EntryCheckState& s = EntryCheck();
  EXPECT_EQ(s.pair_marks[0], 0);
  EXPECT_EQ(s.pair_marks[1], 0);
  EXPECT_EQ(s.error, 2);
  ASSERT_EQ(s.listed.size(), 1u);
  EXPECT_EQ(s.listed[0].first, 3);
}

// Two trials that differ only in the last band, which the instrument measures but matching
// leaves out: copies under a 30-band range, not under the full one.
TEST_F(EntryCheckTest, CopiesAreJudgedOverTheMatchingBands) {
  StepSpec first = Measured(3.0), second = first;
  second.spectra[0][30] += 0.05;  // too little at 700 nm to change the display colour
  PutEntry(0, {"A"}, {first});
  PutEntry(1, {"B"}, {second});
  const std::int32_t bands = core::MeasureConditions.BandCount;
  for (const auto& [matching, copies] : {std::pair{31, false}, std::pair{30, true}}) {
    core::MeasureConditions.BandCount = matching;
    Hits(2);
    CheckDuplicates();
    EXPECT_EQ(EntryCheck().pair_marks[1], copies ? 2 : 0) << matching << " bands";
    EXPECT_EQ(DBHitTable.count, copies ? 1 : 0) << matching << " bands";
  }
  core::MeasureConditions.BandCount = bands;
}

// An entry that cannot be read is judged on nothing another entry left in the buffers: it is
// neither a copy of the entry read before it nor listed for the filter to delete.
TEST_F(EntryCheckTest, AnEntryThatCannotBeReadIsNoCopyAndIsNotListed) {
  PutEntry(0, {"A"}, {Measured(3.0)});
  Hits(1);
  DBHitTable.entry[1] = 0, DBHitTable.step[1] = 0, DBHitTable.set_code[1] = 99;  // no such set
  DBHitTable.count = 2;
  BuildEntryColourTable();
  CheckDuplicates();
  EntryCheckState& s = EntryCheck();
  EXPECT_EQ(s.pair_marks[1], 0);
  EXPECT_TRUE(s.listed.empty());

  Hits(1);
  DBHitTable.entry[1] = 0, DBHitTable.step[1] = 0, DBHitTable.set_code[1] = 99;
  DBHitTable.count = 2;
  BuildEntryColourTable();
  CheckCoatTypes();
  EXPECT_TRUE(s.listed.empty());
}

TEST_F(EntryCheckTest, TheUnattendedFilterKeepsAnEntryItCannotJudge) {
  core::DBSetSelector = kUserSet;
  StepSpec unknown = Measured(5.0);
  unknown.coat_code = 7;  // a coat code with no prediction model
  PutEntry(0, {"P0"}, {unknown});
  PutEntry(1, {"P1"}, {Measured(3.0)});
  for (int i = 0; i < 2; ++i) DBHitTable.set_code[i] = kUserSet, DBHitTable.entry[i] = i, DBHitTable.step[i] = 0;
  DBHitTable.count = 2;
  BuildEntryColourTable();

  // The window shows it as an error; the filter passes over it rather than delete it.
  EntryCheck().current_entry = 0;
  CheckEntry(false);
  EXPECT_EQ(EntryCheck().status[0], kCheckBroken);
  EXPECT_EQ(RunUnattendedChecks(true), 0);
  EXPECT_EQ(EntryCheck().status[0], kCheckNotYet);
  core::DBSetSelector = kUserSet;
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartIndexHeaderStep, 0, 0), 0);
  EXPECT_EQ(LoadedStepStatus(), 1);
}

TEST_F(EntryCheckTest, TheUnattendedFilterDeletesWhatFailsInTheUserSetAndLogsEachDeletion) {
  core::DBSetSelector = kUserSet;
  StepSpec no_effect = Measured(1.5);
  no_effect.formula = {{0, optics::kBlue, 3.0f}};
  StepSpec unconfirmed = Measured(4.0);
  unconfirmed.status = 0;  // a step never confirmed
  PutEntry(0, {"P0", "C0", "ID0", "M0", "K0"}, {Measured(3.0)});
  PutEntry(1, {"P1", "C1", "ID1", "M1", "K1"}, {no_effect});
  PutEntry(2, {"P2", "C2", "ID2", "M2", "K2"}, {Measured(3.0)});  // a copy of entry 0
  PutEntry(3, {"P3", "C3", "ID3", "M3", "K3"}, {unconfirmed});
  PutEntry(4, {"P4", "C4", "ID4", "M4", "K4"}, {Measured(5.0)});
  for (int i = 0; i < 5; ++i) DBHitTable.set_code[i] = kUserSet;
  for (int i = 0; i < 5; ++i) DBHitTable.entry[i] = i, DBHitTable.step[i] = 0;
  DBHitTable.count = 5;
  BuildEntryColourTable();
  core::DBCheckAutoParams.level[0] = 20;

  core::WriteTraceLog(core::kTraceOpen, 0, 0, 0, (core::DataFolder + "\\Information").c_str());
  EXPECT_EQ(RunUnattendedChecks(true), 3);
  core::WriteTraceLog(core::kTraceClose, 0, 0, 0, "");

  core::DBSetSelector = kUserSet;
  std::vector<int> status;
  for (int e = 0; e < 5; ++e) {
    ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartIndexHeaderStep, e, 0), 0);
    status.push_back(LoadedStepStatus());
  }
  EXPECT_EQ(status, (std::vector<int>{1, 9, 9, 9, 1}));
  // The run's marks stay for whoever looks after it, until the next run.
  const std::vector<char>& marks = EntryCheck().removal_marks;
  EXPECT_EQ(std::string(marks.begin(), marks.begin() + 6), std::string("\0"
                                                                       "111\0\0",
                                                                       6));
  const std::string log = TextOf(core::DataFolder + "\\Information\\Log.txt");
  EXPECT_NE(log.find("Coat Type Check Start"), std::string::npos);
  EXPECT_NE(log.find("Illigal Data Check Start"), std::string::npos);
  EXPECT_NE(log.find("1,ID1,P1,C1,M1,K1"), std::string::npos);
  EXPECT_NE(log.find("3,ID3,P3,C3,M3,K3"), std::string::npos);
}

}  // namespace
}  // namespace database::testing
