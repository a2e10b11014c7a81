// Registering a work into a set, finding it again, loading it back and changing its steps.

#include <cstring>

#include "core/colour/illuminant_file.h"
#include "core/data/records/sample_images.h"
#include "core/data/state/measure_sides.h"
#include "database/search/database_search.h"
#include "database/store/entry_registration.h"
#include "database/store/tests/db_test_support.h"
#include "platform/gfx/image.h"

namespace database::testing {
namespace {

// One search hit as an entry number and a step number. The defaulted comparison lets whole hit
// lists be checked with EXPECT_EQ.
struct Hit {
  int entry, step;
  bool operator==(const Hit&) const = default;
};

// Copies the rows that the last search left in the shared hit table, in table order. Comparing the
// result therefore checks the order of the hits too, and it has to be read before another search
// replaces them.
std::vector<Hit> Hits() {
  std::vector<Hit> hits;
  for (int i = 0; i < DBHitTable.count; ++i) hits.push_back({DBHitTable.entry[i], DBHitTable.step[i]});
  return hits;
}

// Shared setup for the tests that register a work and search for it. The helpers pass their data
// through global tables: work 0 and the history table hold what is registered, and the search
// criteria hold both the header texts and the search patterns.
class RegistrationTest : public DatabaseTest {
 protected:
  // Work 0 with a target and three measured trials close to it.
  void ThreeTrialWork() {
    // The last argument of each trial is its first colorant ID, so trials 0, 1 and 2 start with
    // colorants 2, 3 and 4. The round-trip test uses these IDs to tell the steps apart after
    // loading.
    MakeWork(0, Sample(0.20, 0.50, 12.0));
    MakeTrial(0, Sample(0.21, 0.50, 12.0), 2);
    MakeTrial(1, Sample(0.20, 0.52, 12.2), 3);
    MakeTrial(2, Sample(0.20, 0.50, 11.8), 4);
    Texts("2CM/P", "VOR-123", "RED PEARL 7", "BASE", "MAKER");
  }
  // Runs a search of kind 0 with a pattern for the third header text alone and returns the number
  // of hits. The patterns are cleared first because registration takes its texts from the same
  // criteria. The default coat-type filter has every field off and so filters nothing.
  int TextSearch(const char* pattern3) {
    ClearPatterns();
    std::strncpy(DBSearchCriteria.header_pattern3, pattern3, 63);
    return SearchDatabase(0, 0, DBCoatTypeFilter{}, 0);
  }
  // Runs a search of kind 1, which takes its target from the current work. Work 9 is borrowed for
  // that target so that work 0 stays as registered, and the current work is set back to 0 before
  // returning because the tests go on using it.
  int ColourSearch(const core::AngleSpectra& target) {
    ClearPatterns();
    core::WorkTable[9].TargetSpectra = target;
    core::CurrentWork = 9;
    const int n = SearchDatabase(1, 0, DBCoatTypeFilter{}, 0);
    core::CurrentWork = 0;
    return n;
  }
};

TEST_F(RegistrationTest, WorkRoundTripsThroughAnEmptySet) {
  ThreeTrialWork();
  ASSERT_EQ(ManageDatabaseEntry(1, 0, 0), 0);
  EXPECT_TRUE(Shown().empty());

  // One entry, number 0 with ID 0, three steps, each step's tag from its stored L*a*b*.
  const auto dbt = Bytes(SetFile("DBT.dat"));
  // A DBT record is 240 bytes: the ID at 0, texts of 11 bytes each from 4, and step tags from 60.
  // The third text starts at 4 + 2 x 11 = 26 and holds ten characters and a terminator, so "RED
  // PEARL 7" loses its last character here.
  ASSERT_EQ(dbt.size(), 240u);
  EXPECT_EQ(I32At(dbt, 0), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(dbt.data()) + 4 + 2 * 11), "RED PEARL ");
  // A step record takes 20584 bytes and a comment record 512, with one of both for every
  // registered step.
  EXPECT_EQ(Bytes(StepFile(0)).size(), 3u * 20584u);
  EXPECT_EQ(Bytes(SetFile("DBCM.dat")).size(), 3u * 512u);
  for (int s = 0; s < 3; ++s) {
    // A tag is three rows of three 16-bit values, 18 bytes per step. The middle row comes from
    // geometry 2, and its first value is L* times 50 cut toward zero: an L* of 45.678 gives 2283.9
    // and is stored as 2283. For step 1 it lies at 60 + 12 x 2 = 84.
    const core::ColourTriple lab = StoredLab(core::HistoryTable[s].TrialSpectra[2]);
    EXPECT_EQ(I16At(dbt, 60 + static_cast<std::size_t>((s * 3 + 1) * 3) * 2),
              static_cast<std::int16_t>(std::trunc(lab[0] * 50.0)));
  }
  // Step 3 would have its tag at 60 + 3 x 18 = 114. Zero there marks the place as unused.
  EXPECT_EQ(I16At(dbt, 60 + 3 * 9 * 2), 0);  // no step 3
  // Registration adds one index row per step at once, so the searches below work without a
  // rebuild.
  EXPECT_EQ(DBSearchIndex.current.count, 3);

  // Found by header text and by colour; a distant colour finds nothing.
  EXPECT_EQ(TextSearch("RED"), 3);
  const std::vector<Hit> all = {{0, 0}, {0, 1}, {0, 2}};
  EXPECT_EQ(Hits(), all);
  EXPECT_EQ(TextSearch("BLUE"), 0);
  EXPECT_EQ(ColourSearch(Sample(0.20, 0.50, 12.0)), 3);
  EXPECT_EQ(Hits(), all);
  EXPECT_EQ(ColourSearch(Sample(0.70, 0.10, 25.0)), 0);

  // Loaded into another slot.
  core::ClearHistoryData(0);
  // The history and output tables are shared by all works. Without clearing them, the values left
  // by the registered work could satisfy the checks below even if loading did nothing.
  core::ClearOutputData(0);
  // For operation 0 the last argument is the work slot to fill; for the step operations 3 and 5 it
  // is the step number.
  ASSERT_EQ(ManageDatabaseEntry(0, 0, 5), 0);
  const core::WorkRecord& w = core::WorkTable[5];
  EXPECT_STREQ(w.Name, "RED PEARL 7");
  EXPECT_STREQ(w.HeaderText5, "MAKER");
  // The file holds floats, so the loaded double equals the original only after both are rounded to
  // float.
  EXPECT_FLOAT_EQ(static_cast<float>(w.TargetSpectra[1][12]),
                  static_cast<float>(core::WorkTable[0].TargetSpectra[1][12]));
  EXPECT_EQ(core::HistoryTable[1].Formula.Ids[0], 3);
  EXPECT_DOUBLE_EQ(core::HistoryTable[1].Formula.Amounts[0], 60.0);
  EXPECT_STREQ(core::HistoryTable[2].Comment, "trial 2");
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], 2);
  EXPECT_EQ(core::OutputTable[0].OutputMark1, 0);             // coat type of the output
  EXPECT_DOUBLE_EQ(core::WorkTable[5].JobDouble5208, 100.0);  // layer total: 60 + 40
  EXPECT_DOUBLE_EQ(core::WorkTable[5].JobDouble5216, 100.0);  // batch quantity
  const core::ColourTriple t = Lab(w.TargetSpectra[0].data());
  const core::ColourTriple s = Lab(core::HistoryTable[0].TrialSpectra[0].data());
  // Colour differences are worked out on loading as sample minus target. The expected value is
  // taken from the loaded spectra, not the original doubles, because rounding in the file would
  // exceed the tolerance of 1e-12.
  EXPECT_NEAR(core::HistoryTable[0].ColourValues[0][0], s[0] - t[0], 1e-12);
  // The fourth value is the total difference, the root of the summed squares of the three
  // component differences.
  EXPECT_NEAR(core::OutputTable[0].ColourValues[0][3],
              std::sqrt((s[0] - t[0]) * (s[0] - t[0]) + (s[1] - t[1]) * (s[1] - t[1]) + (s[2] - t[2]) * (s[2] - t[2])),
              1e-12);

  // Step 1 deleted: gone from both searches; restored, it is back (not used for self-learning).
  ASSERT_EQ(ManageDatabaseEntry(3, 0, 1), 0);
  // The status is the 16-bit value at 20576 of a step record, and step 1 starts at 20584. Status 9
  // marks a deleted step; its record stays in the file, which is what makes restoring possible.
  EXPECT_EQ(I16At(Bytes(StepFile(0)), 20584 + 20576), 9);
  EXPECT_EQ(TextSearch("RED"), 2);
  EXPECT_EQ(Hits(), (std::vector<Hit>{{0, 0}, {0, 2}}));
  EXPECT_EQ(ColourSearch(Sample(0.20, 0.50, 12.0)), 2);
  ClearPatterns();
  EXPECT_EQ(SearchDatabase(4, 0, DBCoatTypeFilter{}, 0), 1);  // deleted steps
  // Operation 3 switches between deleted and restored. A restored step gets status 0, not the
  // status 1 it had before deletion, so it has to be switched on again with operation 5.
  ASSERT_EQ(ManageDatabaseEntry(3, 0, 1), 0);
  EXPECT_EQ(I16At(Bytes(StepFile(0)), 20584 + 20576), 0);
  EXPECT_EQ(TextSearch("RED"), 3);

  // Rebuilt from the files, the index finds the same hits.
  DBSearchIndex.current.count = 0;
  // The rows added by registration were dropped just before, so the hits that follow can come only
  // from the general rows rebuilt out of the files.
  ASSERT_EQ(ManageDatabaseEntry(4, 0, 0), 0);
  EXPECT_EQ(DBSearchIndex.general.count, 3);
  EXPECT_EQ(TextSearch("RED"), 3);
  EXPECT_EQ(Hits(), all);
  EXPECT_EQ(ColourSearch(Sample(0.20, 0.50, 12.0)), 3);
  EXPECT_EQ(Hits(), all);
}

TEST_F(RegistrationTest, NewEntryTakesTheCountAndTheLastIdPlusOne) {
  // Five blank entries whose last one has ID 41. The new entry's number comes from the record
  // count, 5, while its ID comes from the last record, 41 + 1 = 42, so number and ID may differ.
  std::vector<std::uint8_t> dbt(5 * 240, 0);
  PutI32(dbt.data(), 4 * 240, 41);
  ASSERT_TRUE(platform::fs::WriteFileAtomically(SetFile("DBT.dat"), dbt));
  ThreeTrialWork();
  ASSERT_EQ(ManageDatabaseEntry(1, 0, 0), 0);
  const auto after = Bytes(SetFile("DBT.dat"));
  ASSERT_EQ(after.size(), 6u * 240u);
  EXPECT_EQ(I32At(after, 5 * 240), 42);
  // The step file is named after the entry number 5, not after the ID 42.
  EXPECT_EQ(Bytes(StepFile(5)).size(), 3u * 20584u);
}

TEST_F(RegistrationTest, OnlyMeasuredTrialsBecomeStepsWithTheirImages) {
  core::MeasureConditions.MeasureType = 2;  // image 0 of every sample
  ThreeTrialWork();
  // A trial of kind 1 does not count as measured. Trials 0 and 2 remain and close up to become
  // steps 0 and 1.
  core::HistoryTable[1].TrialKind = 1;
  // The image width serves as a label: 3 for the target, 5 for trial 0 and 7 for trial 2. Reading
  // the width of a copied file shows which picture it came from.
  const auto save = [](const std::string& path, int width) {
    std::filesystem::create_directories(platform::fs::HostPath(path).parent_path());
    ASSERT_TRUE(platform::gfx::Image::Create(width, 4).Save(platform::fs::HostPath(path)));
  };
  save(core::BuildSampleImagePath(0, 0, 0, 0, 0, 0), 3);
  save(core::BuildSampleImagePath(0, 2, 0, 0, 0, 0), 5);
  save(core::BuildSampleImagePath(0, 2, 0, 2, 0, 0), 7);
  ASSERT_EQ(ManageDatabaseEntry(1, 0, 0), 0);

  EXPECT_EQ(Bytes(StepFile(0)).size(), 2u * 20584u);
  const auto step = Bytes(StepFile(0));
  // Band 12 of geometry 1 in the second record. Spectra are stored as 31 floats per geometry,
  // hence the record start 20584 plus (31 + 12) x 4 bytes.
  EXPECT_FLOAT_EQ(F32At(step, 20584 + (31 * 1 + 12) * 4),
                  static_cast<float>(core::HistoryTable[2].TrialSpectra[1][12]));
  platform::gfx::Image image;
  ASSERT_TRUE(image.Load(Host(core::DataFolder + "\\ImageData\\DataBase\\IDB00000000_TT.bmp")));
  EXPECT_EQ(image.Width(), 3);
  ASSERT_TRUE(image.Load(Host(core::DataFolder + "\\ImageData\\DataBase\\IDB00000000_H01T.bmp")));
  EXPECT_EQ(image.Width(), 7);  // step 1 is trial 2
  EXPECT_FALSE(platform::fs::FileExists(core::DataFolder + "\\ImageData\\DataBase\\IDB00000000_H02T.bmp"));
}

// Each image variation copies its own views of the target and of each step; a view it does
// not provide stays behind even when the work has the file.
TEST_F(RegistrationTest, ImageVariationChoosesTheViewsCopied) {
  ThreeTrialWork();
  // Every view exists for both the target and trial 0, so a missing copy can only be due to the
  // variation and not to a missing source file.
  for (int view = 0; view <= 6; ++view) {
    for (int kind : {0, 2}) {
      const std::string path = core::BuildSampleImagePath(0, kind, 0, 0, 0, view);
      std::filesystem::create_directories(Host(path).parent_path());
      ASSERT_TRUE(platform::gfx::Image::Create(2 + view, 4).Save(Host(path)));
    }
  }
  struct Case {
    int variation;
    const char* copied;  // views 0 .. 6: x copied
  } cases[] = {{0, "......."}, {1, ".x....."}, {2, "x......"}, {3, ".xxxx.."}, {4, "x.xxx.."},
               {5, "x....x."}, {6, "x....xx"}, {7, "x....x."}, {8, "x....xx"}};
  // Each variation registers a new entry, so pictures copied under an earlier variation cannot be
  // mistaken for its own.
  int entry = 0;
  for (const Case& c : cases) {
    core::MeasureConditions.MeasureType = c.variation;
    ASSERT_EQ(ManageDatabaseEntry(1, 0, 0), 0);
    for (int view = 0; view <= 6; ++view) {
      const bool copied = c.copied[view] == 'x';
      // Comparing existence with the expected flag checks both directions: a view that is wanted
      // must be there and a view that is not must be absent.
      EXPECT_EQ(platform::fs::FileExists(core::BuildSampleImagePath(1, 0, entry, 0, 0, view)), copied)
          << "target, variation " << c.variation << " view " << view;
      EXPECT_EQ(platform::fs::FileExists(core::BuildSampleImagePath(1, 1, entry, 0, 0, view)), copied)
          << "step 0, variation " << c.variation << " view " << view;
    }
    ++entry;
  }
}

// Without a current trial the single step is the target itself, with the target's picture;
// a rewrite keeps the entry's number and ID and writes step 0 only.
TEST_F(RegistrationTest, SingleStepWithoutCurrentTrialIsTheTarget) {
  core::MeasureConditions.MeasureType = 3;  // only the base picture is copied whatever the variation
  ThreeTrialWork();
  // A current step of -1 means that no trial is selected. Operation 6 then stores the target's own
  // spectra as step 0.
  core::CurrentHistoryStep = -1;
  for (int view : {0, 1}) {
    const std::string path = core::BuildSampleImagePath(0, 0, 0, 0, 0, view);
    std::filesystem::create_directories(Host(path).parent_path());
    ASSERT_TRUE(platform::gfx::Image::Create(3 + view, 4).Save(Host(path)));
  }
  ASSERT_EQ(ManageDatabaseEntry(6, 0, 0), 0);
  auto step = Bytes(StepFile(0));
  ASSERT_EQ(step.size(), 20584u);
  EXPECT_FLOAT_EQ(F32At(step, (31 * 2 + 7) * 4), static_cast<float>(core::WorkTable[0].TargetSpectra[2][7]));
  platform::gfx::Image image;
  ASSERT_TRUE(image.Load(Host(core::BuildSampleImagePath(1, 1, 0, 0, 0, 0))));
  EXPECT_EQ(image.Width(), 3);
  EXPECT_TRUE(platform::fs::FileExists(core::BuildSampleImagePath(1, 0, 0, 0, 0, 0)));
  EXPECT_FALSE(platform::fs::FileExists(core::BuildSampleImagePath(1, 0, 0, 0, 0, 1)));

  core::CurrentHistoryStep = 2;
  // Operation 7 rewrites entry 0 with the trial that is now current. The sizes checked below show
  // that both the step record and the DBT record were replaced in place and not appended.
  ASSERT_EQ(ManageDatabaseEntry(7, 0, 0), 0);
  step = Bytes(StepFile(0));
  EXPECT_EQ(step.size(), 20584u);
  EXPECT_FLOAT_EQ(F32At(step, (31 * 2 + 7) * 4), static_cast<float>(core::HistoryTable[2].TrialSpectra[2][7]));
  const auto dbt = Bytes(SetFile("DBT.dat"));
  EXPECT_EQ(dbt.size(), 240u);
  EXPECT_EQ(I32At(dbt, 0), 0);
  EXPECT_EQ(DBSearchIndex.current.count, 2);  // one row per registration
}

TEST_F(RegistrationTest, StepWithoutColorantIsNotUsedForSelfLearning) {
  ThreeTrialWork();
  core::HistoryRecord& h = core::HistoryTable[1];
  // An ID of -1 marks an empty place in a formula. With every place empty, step 1 gets status 0
  // while step 0, which has colorants, gets status 1.
  for (auto& id : h.Formula.Ids) id = -1;
  ASSERT_EQ(ManageDatabaseEntry(1, 0, 0), 0);
  const auto step = Bytes(StepFile(0));
  EXPECT_EQ(I16At(step, 20576), 1);
  EXPECT_EQ(I16At(step, 20584 + 20576), 0);
}

TEST_F(RegistrationTest, SlotFormulaOfCoatType109LoadsBackAsCoatType109) {
  ThreeTrialWork();
  core::WorkTable[0].CoatType = 109;
  core::HistoryRecord& h = core::HistoryTable[0];
  h.Slots.Ids[0] = 4, h.Slots.Layers[0] = 0, h.Slots.Classes[0] = 0, h.Slots.Amounts[0] = 70.0;
  h.Slots.Ids[1] = 2, h.Slots.Layers[1] = 1, h.Slots.Classes[1] = 2, h.Slots.Amounts[1] = 30.0;
  ASSERT_EQ(ManageDatabaseEntry(1, 0, 0), 0);
  const auto step = Bytes(StepFile(0));
  // Coat type 109 has no code of its own in the file: it is stored as 105 and turned back into 109
  // on loading.
  EXPECT_EQ(I16At(step, 20578), 105);
  // The slot view keeps 16-bit IDs from 2600, one-byte layers from 2660, one-byte classes from
  // 2690 and float amounts from 2720. Slot 1 is therefore found at 2602, 2661, 2691 and 2724. A
  // grouped step uses the same bytes differently, so the coat code must be known before they are
  // read.
  EXPECT_EQ(I16At(step, 2600), 4);  // the slot view went to the file
  EXPECT_EQ(I16At(step, 2602), 2);
  EXPECT_EQ(step.at(2661), 1);  // layer of slot 1
  EXPECT_EQ(step.at(2691), 2);  // class of slot 1
  EXPECT_FLOAT_EQ(F32At(step, 2724), 30.0f);

  core::ClearOutputData(0);
  ASSERT_EQ(ManageDatabaseEntry(0, 0, 6), 0);
  EXPECT_EQ(core::OutputTable[0].OutputMark1, 109);
  EXPECT_EQ(core::OutputTable[0].Slots.Ids[1], 2);
  // The amounts are summed by layer: the 70 of slot 0 belongs to layer 0 and the 30 of slot 1 to
  // layer 1.
  EXPECT_DOUBLE_EQ(core::WorkTable[6].JobDouble5208, 70.0);
  EXPECT_DOUBLE_EQ(core::WorkTable[6].JobDouble5248, 30.0);
  EXPECT_EQ(core::HistoryTable[0].Formula.Ids[0], -1);  // a slot view holds no grouped formula
  EXPECT_EQ(core::HistoryTable[0].Slots.Ids[0], 4);
}

TEST_F(RegistrationTest, HeaderText5IsStoredWholeAndCutInTheWork) {
  ThreeTrialWork();
  const char* text5 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234";     // 31 characters
  std::memcpy(DBSearchCriteria.header_pattern5, text5, 32);  // with its terminator
  ASSERT_EQ(ManageDatabaseEntry(1, 0, 0), 0);
  const auto dbh = Bytes(SetFile("DBH.dat"));
  // The fifth text has 32 bytes in the header record, from 192 up to the target spectra at 224, so
  // 31 characters and the terminator just fit. The work's own copy is set during registration and
  // keeps 29 characters.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(dbh.data()) + 192), text5);
  EXPECT_EQ(std::string(core::WorkTable[0].HeaderText5), std::string(text5, 29));
}

TEST_F(RegistrationTest, RewriteWithFewerStepsLeavesOldRecordsWithoutTags) {
  ThreeTrialWork();
  MakeTrial(3, Sample(0.21, 0.51, 12.0), 5);
  ASSERT_EQ(ManageDatabaseEntry(1, 0, 0), 0);
  ASSERT_EQ(Bytes(StepFile(0)).size(), 4u * 20584u);
  // Kind 0 is not measured either, so the rewrite has two steps left, made from trials 0 and 2,
  // for an entry that had four.
  core::HistoryTable[1].TrialKind = 0;
  core::HistoryTable[3].TrialKind = 0;
  ASSERT_EQ(ManageDatabaseEntry(2, 0, 0), 0);
  const auto dbt = Bytes(SetFile("DBT.dat"));
  EXPECT_EQ(dbt.size(), 240u);
  // The tags of steps 2 and 3, at 96 and 114, are zeroed, yet the step file keeps its four
  // records. The file's length therefore does not tell how many steps an entry has now.
  EXPECT_NE(I16At(dbt, 60 + 18 * 1), 0);  // step 1 tag (now trial 2)
  EXPECT_EQ(I16At(dbt, 60 + 18 * 2), 0);
  EXPECT_EQ(I16At(dbt, 60 + 18 * 3), 0);
  EXPECT_EQ(Bytes(StepFile(0)).size(), 4u * 20584u);
}

TEST_F(RegistrationTest, NothingMeasuredIsRefusedAndNothingWritten) {
  ThreeTrialWork();
  for (auto& h : core::HistoryTable) h.TrialKind = 0;
  EXPECT_EQ(ManageDatabaseEntry(1, 0, 0), -1);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Nothing Measured Trial Data."});
  // The refusal comes before the first write, so no header or tag record is left behind without
  // steps.
  EXPECT_TRUE(Bytes(SetFile("DBH.dat")).empty());
  EXPECT_TRUE(Bytes(SetFile("DBT.dat")).empty());
}

TEST_F(RegistrationTest, SingleStepEntryHasNoCommentAndFiveGeometries) {
  core::MeasureConditions.MeasuredGeometryCount = 6;
  ThreeTrialWork();
  // A sixth geometry is measured here, but an entry stores five: geometry 4 arrives in the record
  // and the place after it stays zero.
  core::HistoryTable[1].TrialSpectra[5] = Curve(0.3, 0.2, 10);
  core::CurrentHistoryStep = 1;
  std::strncpy(DBSearchCriteria.header3.item16[0], "JPN", 15);
  ASSERT_EQ(ManageDatabaseEntry(6, 0, 0), 0);
  EXPECT_TRUE(Bytes(SetFile("DBCM.dat")).empty());
  // The DBH3 record is written full of zeros although one of its items was filled in above; this
  // way of registering does not take it from the criteria.
  EXPECT_EQ(Bytes(SetFile("DBH3.dat")), std::vector<std::uint8_t>(5920, 0));
  const auto step = Bytes(StepFile(0));
  ASSERT_EQ(step.size(), 20584u);
  EXPECT_FLOAT_EQ(F32At(step, (31 * 4 + 3) * 4), static_cast<float>(core::HistoryTable[1].TrialSpectra[4][3]));
  EXPECT_EQ(F32At(step, (31 * 5 + 3) * 4), 0.0f);
  EXPECT_EQ(I16At(step, 20578), 0);
  // In a grouped step the bytes at 2600 hold a 32-bit ID, and -1 means empty. The slot view reads
  // 16-bit IDs at the same place.
  EXPECT_EQ(I32At(step, 2600), -1);
  EXPECT_EQ(DBSearchIndex.current.count, 1);
  // Loading it reads the absent comment record as empty.
  ASSERT_EQ(ManageDatabaseEntry(0, 0, 7), 0);
  EXPECT_EQ(core::HistoryTable[0].ExtraIds[0], -1);
}

TEST_F(RegistrationTest, MeasurementSidesBecomeTargetAndStep) {
  core::MeasureConditions.MeasureType = 2;  // image 0 of every sample
  // The two sides differ in every value set here, so a swapped side would show. Side 0 is expected
  // as the target and side 1 as step 0; in band 0 they hold 0.3 and 0.4.
  for (int side = 0; side < 2; ++side) {
    for (int g = 0; g < 5; ++g) {
      core::SideSpectra[side][g][0] = 0.99;  // 390 nm: not a band of the entry
      for (int b = 0; b < 31; ++b) core::SideSpectra[side][g][core::kSideBand400 + b] = 0.3 + 0.01 * b + 0.1 * side;
    }
    core::SideEffectValues[side].texture_values[core::kTextureSi15] = side == 0 ? 4.0f : 5.0f;
    core::SideEffectValues[side].image_values[0] = side == 0 ? 60.0f : 70.0f;
    core::SideImageStats[side].Rows[0][3][2] = side == 0 ? 1.5f : 2.5f;
    const std::string image = core::BuildSampleImagePath(core::kImageSourceSide, side, 0, 0, 0, 0);
    std::filesystem::create_directories(Host(image).parent_path());
    ASSERT_TRUE(platform::gfx::Image::Create(side == 0 ? 3 : 5, 4).Save(Host(image)));
  }
  Texts("A", "B", "C", "D", "E");
  std::strncpy(DBSearchCriteria.comment_pattern, "from the tool", 255);
  ASSERT_EQ(ManageDatabaseEntry(8, 0, 0), 0);
  const auto dbh = Bytes(SetFile("DBH.dat"));
  // Band 0 of geometry 1, read from the target spectra that start at 224. The value 0.3 instead of
  // 0.99 shows that the 390 nm band was left out.
  EXPECT_FLOAT_EQ(F32At(dbh, 224 + 4 * 31), 0.3f);
  EXPECT_FLOAT_EQ(F32At(dbh, 224 + 4 * 30), 0.6f);                   // 700 nm
  EXPECT_EQ(F32At(dbh, 1464 + 4 * 31), 0.0f);                        // no substrate
  EXPECT_FLOAT_EQ(F32At(dbh, 2824 + 1568 + 4 * (3 * 8 + 2)), 1.5f);  // side A's image statistics
  const auto step = Bytes(StepFile(0));
  ASSERT_EQ(step.size(), 20584u);
  EXPECT_FLOAT_EQ(F32At(step, 4 * 31), 0.4f);
  EXPECT_FLOAT_EQ(F32At(step, 2856 + 1568 + 4 * (3 * 8 + 2)), 2.5f);
  // The sides carry no formula, so the step gets status 0 and is not used for self-learning.
  EXPECT_EQ(I16At(step, 20576), 0);
  EXPECT_EQ(I16At(step, 20578), 0);
  const auto dbcm = Bytes(SetFile("DBCM.dat"));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(dbcm.data())), "from the tool");
  EXPECT_FLOAT_EQ(F32At(dbcm, 128), 60.0f);     // target image values
  EXPECT_FLOAT_EQ(F32At(dbcm, 152 + 4), 4.0f);  // target Si 15
  EXPECT_FLOAT_EQ(F32At(dbcm, 192), 70.0f);     // step image values
  EXPECT_FLOAT_EQ(F32At(dbcm, 216 + 4), 5.0f);  // step Si 15
  platform::gfx::Image image;
  ASSERT_TRUE(image.Load(Host(core::DataFolder + "\\ImageData\\DataBase\\IDB00000000_TT.bmp")));
  EXPECT_EQ(image.Width(), 3);
  ASSERT_TRUE(image.Load(Host(core::DataFolder + "\\ImageData\\DataBase\\IDB00000000_H00T.bmp")));
  EXPECT_EQ(image.Width(), 5);

  // Op 9 rewrites the entry from the sides as they are now, keeping its number and ID.
  for (int b = 0; b < 31; ++b) core::SideSpectra[1][0][core::kSideBand400 + b] = 0.6;
  ASSERT_EQ(ManageDatabaseEntry(9, 0, 0), 0);
  EXPECT_EQ(Bytes(SetFile("DBT.dat")).size(), 240u);
  EXPECT_EQ(I32At(Bytes(SetFile("DBT.dat")), 0), 0);
  // Band 5 of geometry 0 on side 1 was 0.3 + 0.05 + 0.1 = 0.45 at first, so 0.6 proves that the
  // spectra were read again.
  EXPECT_FLOAT_EQ(F32At(Bytes(StepFile(0)), 4 * 5), 0.6f);
  EXPECT_EQ(ManageDatabaseEntry(9, 3, 0), -1);  // no entry 3 to rewrite
}

TEST_F(RegistrationTest, TextureValuesAreMappedByMeaning) {
  ThreeTrialWork();
  core::WorkTable[0].TextureValues[core::kTextureSa15] = 7.0f;
  ASSERT_EQ(ManageDatabaseEntry(1, 0, 0), 0);
  const auto dbcm = Bytes(SetFile("DBCM.dat"));
  EXPECT_FLOAT_EQ(F32At(dbcm, 152 + 4 * core::kTextureSa15), 7.0f);  // the record keeps Sg, Si, Sa
  // Emptying the slot before loading makes sure that the value found afterwards comes from the
  // record.
  core::WorkTable[8] = core::WorkRecord{};
  ASSERT_EQ(ManageDatabaseEntry(0, 0, 8), 0);
  EXPECT_FLOAT_EQ(core::WorkTable[8].TextureValues[core::kTextureSa15], 7.0f);
}

TEST_F(RegistrationTest, StepStatusSwitches) {
  ThreeTrialWork();
  ASSERT_EQ(ManageDatabaseEntry(1, 0, 0), 0);
  // Reads the file again on every call, so the checks see what is on disk and not a buffer in
  // memory.
  auto status = [&](int s) { return I16At(Bytes(StepFile(0)), static_cast<std::size_t>(s) * 20584 + 20576); };
  ASSERT_EQ(ManageDatabaseEntry(5, 0, 0), 0);
  EXPECT_EQ(status(0), 0);
  ASSERT_EQ(ManageDatabaseEntry(3, 0, 0), 0);
  EXPECT_EQ(status(0), 9);
  ASSERT_EQ(ManageDatabaseEntry(5, 0, 0), 0);
  EXPECT_EQ(status(0), 1);  // switched on, a deleted step is restored for self-learning
  const auto before = Bytes(StepFile(0));
  // A step the entry does not hold is refused, and no step is made.
  EXPECT_EQ(ManageDatabaseEntry(3, 0, 3), -1);
  EXPECT_EQ(ManageDatabaseEntry(3, 4, 0), -1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Data Error.", "Data Error."}));
  // The refused calls must leave the file as it was; a write to step 3 would have lengthened it by
  // a record.
  EXPECT_EQ(Bytes(StepFile(0)), before);
  EXPECT_FALSE(platform::fs::FileExists(StepFile(4)));
  EXPECT_EQ(ManageDatabaseEntry(10, 0, 0), 0);
}

}  // namespace
}  // namespace database::testing

namespace database::testing {
namespace {

// The stored L*a*b* of the target and of every step, converted as one batch per record, are
// to the bit those of each stored curve alone, under a built-in and a user illuminant.
TEST_F(RegistrationTest, StoredLabIsEachCurvesOwnToTheBit) {
  // A rising user illuminant, 40 at point 0 and 47 at point 10. Its white points are computed from
  // this table, so they have to be computed after it is filled and before any L*a*b* is.
  for (int k = 0; k < core::kSpdPoints; ++k) core::UserIlluminantTable.Spd[2][k] = 40.0 + 0.7 * k;
  core::ComputeUserIlluminantWhitePoints(2);
  for (int illuminant : {-1, 2}) {
    // The setting has to be in place before registration and stay unchanged until the comparison,
    // so that the stored values and those computed here use the same illuminant.
    core::SettingsBlock.IlluminantIndexSetting = illuminant;
    ThreeTrialWork();
    ASSERT_EQ(ManageDatabaseEntry(1, 0, 0), 0);
    // Both passes register into the same set, so the new entry is the last one: 0 in the first
    // pass and 1 in the second.
    const int entry = AccessDatabaseRecord(kDbCount, kPartIndex, 0, 0) - 1;
    ASSERT_GE(entry, 0);
    ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartHeader, entry, 0), 0);
    DBHeaderRecord header;
    UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
    // Starts from the stored float curve, not from the work's doubles, because their lost digits
    // could change the last bit of the result.
    auto own = [](const float* curve) {
      double stored[31];
      for (int b = 0; b < 31; ++b) stored[b] = curve[b];
      return Lab(stored);
    };
    for (int g = 0; g < 5; ++g) {
      const core::ColourTriple t = own(header.targetSpectra[g]);
      // An exact comparison is meant here: the double result is rounded to float as in the record,
      // and no tolerance hides a difference between batch and single conversion.
      for (int c = 0; c < 3; ++c) EXPECT_EQ(header.targetLab[g][c], static_cast<float>(t[c])) << illuminant << g;
    }
    for (int s = 0; s < 3; ++s) {
      ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartStep, entry, s), 0);
      DBStepRecord step;
      UnpackStepRecord(core::DBStepRecordBuffer, step);
      for (int g = 0; g < 5; ++g) {
        const core::ColourTriple v = own(step.trialSpectra[g]);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(step.trialLab[g][c], static_cast<float>(v[c])) << illuminant << s << g;
      }
    }
  }
}

}  // namespace
}  // namespace database::testing
