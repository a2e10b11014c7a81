// The parameter accuracy check over a few works of the synthetic colorant set, with the history
// and output records written where the check reads them.

#include "engine/recipe/parameter_accuracy.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "core/colour/colour_types.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/work_tables.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/tests/optics_fixture.h"
#include "platform/bytes/bytes.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"

namespace engine {
namespace {

using namespace engine::testing;

// Builds on the optics fixture's colorants and adds what the check reads: works in the global
// table, and history and output records in temporary files. Each test writes the works and records
// it needs.
class ParameterAccuracyTest : public OpticsTest {
 protected:
  void SetUp() override {
    OpticsTest::SetUp();
    prompter_ = std::make_shared<platform::prompt::ScriptedPrompter>();
    platform::prompt::InstallPrompter(prompter_);
    // The process id keeps test processes running at the same time out of each other's files; a
    // directory left by an earlier run with the same id is removed first.
    root_ = std::filesystem::temp_directory_path() / ("orbanth_accuracy_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    core::DataPathTable.HSTdataPath = (root_ / "HSTdata.dat").string();
    core::DataPathTable.OPTdataPath = (root_ / "OPTdata.dat").string();
    // Sparse files of every record, zero until written.
    std::ofstream(core::DataPathTable.HSTdataPath, std::ios::binary).close();
    // Growing an empty file fills it with zeros, so an unwritten record reads as zeros and not as
    // a failed read. The tests place work w at history record 10 * w and output record 100 * w, so
    // both files have room for 200 works.
    std::filesystem::resize_file(core::DataPathTable.HSTdataPath, 2000 * core::kHistoryRecordSize);
    std::ofstream(core::DataPathTable.OPTdataPath, std::ios::binary).close();
    std::filesystem::resize_file(core::DataPathTable.OPTdataPath, 20000ull * core::kOutputRecordSize);
    // The work table is global, so names, coat types and targets from other tests are wiped. The
    // substrate spectra stay, because Work copies them from entry 0.
    for (core::WorkRecord& w : core::WorkTable) {
      w.Name[0] = '\0';
      w.CoatType = 0;
      for (auto& s : w.TargetSpectra) s.fill(0.0);
    }
    core::BaseDataReady.store(1);
    core::SettingsBlock.IlluminantIndexSetting = -1;  // D65
    core::SettingsBlock.ObserverSetting = core::kObserver10;
    core::SettingsBlock.WavelengthRange[0] = 400;
    core::SettingsBlock.WavelengthRange[1] = 700;
    core::SettingsBlock.WavelengthRange[2] = 10;
  }
  void TearDown() override {
    // The prompter and the files go before the base fixture is taken down, in the reverse order of
    // SetUp.
    platform::prompt::InstallPrompter(nullptr);
    std::filesystem::remove_all(root_);
    OpticsTest::TearDown();
  }

  // A two-part formula that adds up to 100: Formula(kBlue, 5) is 5 of blue in slot 0 and 95 of
  // white in the first flop slot. The remaining ids are -1, which marks a slot as empty.
  static core::GroupedFormula Formula(int id, double amount) {
    core::GroupedFormula f{};
    std::fill(std::begin(f.Ids), std::end(f.Ids), -1);
    f.Ids[0] = id;
    f.Amounts[0] = amount;
    f.Ids[core::kFlopSlot0] = kWhite;
    f.Amounts[core::kFlopSlot0] = 100 - amount;
    return f;
  }
  static void WriteRecord(const std::string& path, std::size_t size, std::uint64_t index, const core::GroupedFormula& f,
                          std::int32_t status) {
    // Bytes not written below stay 0. Ids are 4-byte integers from 2800 and amounts are doubles
    // from 2864; the status at 2988 is written for history records alone.
    std::vector<std::uint8_t> record(size);
    platform::bytes::ByteWriter w(record);
    for (int i = 0; i < core::kGroupedSlots; ++i) {
      w.I32(2800 + 4 * i, f.Ids[i]);
      w.F64(2864 + 8 * i, f.Amounts[i]);
    }
    if (size == core::kHistoryRecordSize) w.I32(2988, status);
    // Opening for both input and output keeps the existing contents, where output alone would
    // truncate the file and lose the other records. It also needs the file to exist, which SetUp
    // ensures.
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(index * size));
    out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(size));
  }
  // A work whose target is what its own coat type's model predicts for `f`.
  static void Work(int w, const char* name, int coat_type, const core::GroupedFormula& f) {
    core::WorkRecord& rec = core::WorkTable[w];
    std::strcpy(rec.Name, name);
    rec.CoatType = coat_type;
    rec.SubstrateSpectra = core::WorkTable[0].SubstrateSpectra;
    // Because the target is the model's own prediction, a check that picks the same formula,
    // substrate and coat type finds a difference of zero.
    SimulateReflectanceByCoatType(GroupsOf(f), rec.TargetSpectra, rec.SubstrateSpectra, coat_type);
  }

  std::filesystem::path root_;
  std::shared_ptr<platform::prompt::ScriptedPrompter> prompter_;
};

TEST_F(ParameterAccuracyTest, NoUsableWorkGivesZeros) {
  // SetUp left every name empty, so no work qualifies, and the means must come out as 0 rather
  // than as a division by a count of 0.
  const AccuracyCheckResult r = CheckParameterAccuracy();
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(AccuracyCheckText(r), "TE: 0.00 V0: 0.00 V1: 0.00 V2: 0.00 V3: 0.00 V4: 0.00 C:0");
}

TEST_F(ParameterAccuracyTest, EachWorkIsPredictedWithItsOwnCoatTypeFromItsFirstBatchOrCandidate) {
  const auto& paths = core::DataPathTable;
  // Work 1: a history; its first batch made the target, a later correction did not.
  Work(1, "with history", 0, Formula(kBlue, 5));
  WriteRecord(paths.HSTdataPath, core::kHistoryRecordSize, 10, Formula(kBlue, 5), 0);
  // This second history record holds a formula that does not match the target, so reading it in
  // place of record 10 would push the means away from 0.
  WriteRecord(paths.HSTdataPath, core::kHistoryRecordSize, 11, Formula(kRed, 9), 2);
  // Work 2: a solid without history; its first candidate made the target.
  Work(2, "solid", 3, Formula(kYellow, 7));
  WriteRecord(paths.OPTdataPath, core::kOutputRecordSize, 200, Formula(kYellow, 7), 0);
  // Likewise a wrong second candidate: records 200 and 201 both belong to work 2, and the first
  // one must be used.
  WriteRecord(paths.OPTdataPath, core::kOutputRecordSize, 201, Formula(kRed, 3), 0);
  // Left out: a name from "_", an empty formula, a target from 0, a slot-form coat type.
  Work(3, "_hidden", 0, Formula(kBlue, 5));
  // Each work to be left out gets a matching candidate, apart from the empty formula, so its one
  // disqualifying property is what keeps it out of the count.
  WriteRecord(paths.OPTdataPath, core::kOutputRecordSize, 300, Formula(kBlue, 5), 0);
  Work(4, "empty", 0, Formula(kBlue, 5));
  core::GroupedFormula empty{};
  std::fill(std::begin(empty.Ids), std::end(empty.Ids), -1);
  WriteRecord(paths.OPTdataPath, core::kOutputRecordSize, 400, empty, 0);
  Work(5, "zero target", 0, Formula(kBlue, 5));
  // A single zero in the target is enough to exclude the work.
  core::WorkTable[5].TargetSpectra[0][0] = 0.0;
  WriteRecord(paths.OPTdataPath, core::kOutputRecordSize, 500, Formula(kBlue, 5), 0);
  Work(6, "slot form", 0, Formula(kBlue, 5));
  // Set after Work has made the target with coat type 0, so the spectra are ordinary and just the
  // coat type rules the work out.
  core::WorkTable[6].CoatType = 108;
  WriteRecord(paths.OPTdataPath, core::kOutputRecordSize, 600, Formula(kBlue, 5), 0);

  core::CurrentWork = 0;  // a two-coat work: its model misses the solid's target
  core::AngleSpectra two_coat{};
  SimulateReflectanceByCoatType(GroupsOf(Formula(kYellow, 7)), two_coat, core::WorkTable[2].SubstrateSpectra, 0);
  // Guards the test itself: if coat types 0 and 3 predicted nearly the same spectra, using the
  // current work's type by mistake would go unnoticed below.
  ASSERT_GT(std::abs(two_coat[2][10] - core::WorkTable[2].TargetSpectra[2][10]), 1e-3);
  // A marker in the in-memory output table, to show that the check does not load the records it
  // reads over the current work's candidates.
  core::OutputTable[0].Formula.Ids[0] = 42;
  const AccuracyCheckResult r = CheckParameterAccuracy();
  // Works 1 and 2 count; 3 to 6 are the excluded ones, and the entries without a name add nothing.
  EXPECT_EQ(r.count, 2);
  for (int g = 0; g < 5; ++g) EXPECT_NEAR(r.means[g], 0.0, 1e-9) << g;
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], 42) << "the current work's tables stay as they were";
  EXPECT_TRUE(prompter_->Texts().empty());

  // A target moved off the prediction shows in every geometry's mean, halved over two works.
  for (auto& s : core::WorkTable[2].TargetSpectra)
    for (double& v : s) v *= 0.9;
  const AccuracyCheckResult moved = CheckParameterAccuracy();
  EXPECT_GT(moved.means[0], 0.1);
  // The total is the plain average of the five geometry means.
  EXPECT_NEAR(moved.total, (moved.means[0] + moved.means[1] + moved.means[2] + moved.means[3] + moved.means[4]) / 5,
              1e-12);
}

}  // namespace
}  // namespace engine
