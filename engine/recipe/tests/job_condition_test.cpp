// The job condition: loading and committing against a record image, and the editing rules.

#include "engine/recipe/job_condition.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/records/record_buffers.h"
#include "platform/bytes/bytes.h"
#include "platform/prompt/prompt.h"

namespace engine {
namespace {

namespace prompt = platform::prompt;

// Fixture around a raw record image: tests write bytes at explicit offsets with Put, call Load to
// fill jc_, edit jc_ directly or through the rules, call Commit and read the offsets back with
// Get. The tests therefore pin the record layout as well as the editing rules, and moving a field
// in the record breaks them.
class JobConditionTest : public ::testing::Test {
 protected:
  // Rebuilds every member rather than only filling gaps, because some tests call it again midway
  // to start from an empty record and a fresh jc_.
  void SetUp() override {
    // The fixture keeps its own reference to the scripted prompter, so a test can read the
    // messages and styles that the code under test raised.
    prompter_ = std::make_shared<prompt::ScriptedPrompter>();
    prompt::InstallPrompter(prompter_);
    record_.assign(core::kTargetRecordSize, 0);
    work_ = std::make_unique<core::WorkRecord>();
    jc_ = JobCondition{};
  }
  // The prompter is installed globally, so it is taken out again before the next test can reach
  // this one.
  void TearDown() override { prompt::InstallPrompter(nullptr); }

  platform::bytes::ByteWriter Put() { return platform::bytes::ByteWriter(record_); }
  platform::bytes::ByteReader Get() const { return platform::bytes::ByteReader(record_); }
  // The geometry count limits how many angle weights are read or written. The work is passed along
  // because damping and the hiding-power value come from it when there is one.
  void Load(int geometries = 10) { LoadJobCondition(jc_, record_, work_.get(), geometries); }
  void Commit(int geometries = 10) { CommitJobCondition(jc_, record_, work_.get(), geometries); }

  std::vector<std::uint8_t> record_;
  std::unique_ptr<core::WorkRecord> work_;
  JobCondition jc_;
  std::shared_ptr<prompt::ScriptedPrompter> prompter_;
};

// The record holds one mode number at 5334, while the editor shows two switches. A commit after no
// toggle must give back the stored number, even one such as 1003 that the switches alone could not
// reproduce. Once a switch changes, the number is one of 0, 2 or 1000.
TEST_F(JobConditionTest, CalculationModeSurvivesUnlessItsSwitchesChange) {
  struct Case {
    std::int16_t stored;
    bool toggle_convert, toggle_simulation;
    std::int16_t written;
  };
  const Case cases[] = {
      {1, false, false, 1},        // a mode the editor does not offer
      {1003, false, false, 1003},  // convert rule 3 kept with convert mode on
      {1003, true, false, 0},      // convert off
      {1, true, false, 1000},      // convert on from 1
      {2, false, false, 2},        // hiding-power simulation kept
      {2, false, true, 0},         // simulation off
      {1003, false, true, 2},      // simulation on turns convert off
      {2, true, false, 1000},      // convert on turns simulation off
  };
  for (const Case& c : cases) {
    // Each case needs a clean jc_ and record, otherwise the switches toggled in the previous case
    // would carry over.
    SetUp();
    Put().I16(5334, c.stored);
    Load();
    if (c.toggle_convert) ToggleConvertMode(jc_);
    if (c.toggle_simulation) ToggleHidingSimulation(jc_);
    // The two switches exclude each other, and this is checked before the commit so that the rule
    // holds in jc_ itself and not just in the written number.
    EXPECT_FALSE(jc_.convert_mode && jc_.hiding_simulation);
    Commit();
    EXPECT_EQ(Get().I16(5334), c.written) << c.stored << " " << c.toggle_convert << c.toggle_simulation;
  }
}

// Several codes share one choice, so loading and committing without an edit can still change the
// stored code: 5 loads as index 2 and is written back as 4, the code of that choice. Codes 1 and 2
// become 0 in the same way.
TEST_F(JobConditionTest, CoatTypeCodesMapToChoicesAndBack) {
  struct Case {
    std::int32_t code;
    int index;
    std::int32_t written;
  };
  const Case cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 1, 3},     {4, 2, 4},
                        {5, 2, 4}, {6, 3, 6}, {7, 3, 6}, {108, 4, 108}, {109, 5, 109}};
  for (const Case& c : cases) {
    Put().I32(5992, c.code);
    Load();
    EXPECT_EQ(jc_.coat_index, c.index) << c.code;
    Commit();
    EXPECT_EQ(Get().I32(5992), c.written) << c.code;
  }
  // An unknown code keeps the index of the load before it.
  Put().I32(5992, 109);
  Load();
  // 8 lies between the known codes 7 and 108. The second load runs on the same jc_, so index 5 can
  // only be left over from code 109.
  Put().I32(5992, 8);
  Load();
  EXPECT_EQ(jc_.coat_index, 5);
}

// Values out of range are clamped on load: 150 becomes 100, -5 becomes 0, and the priority byte
// 200 becomes 100. A zero beside a nonzero weight is a real zero and stays. Only a group that is
// zero throughout gets defaults, here 10 for each sparkle weight.
TEST_F(JobConditionTest, LoadingNormalisesTheWeights) {
  Put().I16(5932, 150);
  Put().I16(5932 + 2, -5);
  Put().I16(5932 + 2 * 2, 40);
  Put().U8(5973, 200);
  Put().U8(5973 + 1, 7);
  Load(3);
  EXPECT_EQ(jc_.angleWeights[0], 100);
  EXPECT_EQ(jc_.angleWeights[1], 0);
  EXPECT_EQ(jc_.angleWeights[2], 40);
  EXPECT_EQ(jc_.priorityWeights[0], 100);
  EXPECT_EQ(jc_.priorityWeights[1], 7);
  EXPECT_EQ(jc_.priorityWeights[2], 0);
  for (int i = 0; i < kJobWeightCount; ++i) EXPECT_EQ(jc_.sparkleWeights[i], 10) << i;  // all were 0

  // All zero: every measured geometry and every priority weight 100; a geometry past the
  // count is neither read nor defaulted.
  SetUp();
  // Geometry 4 is the first one past a count of 4. Its 33 must neither reach jc_ nor stop the four
  // measured geometries from being treated as all zero.
  Put().I16(5932 + 2 * 4, 33);
  // One nonzero sparkle weight is enough to keep the defaults away from that group, so index 0
  // stays 0 below.
  Put().U8(5278 + 9, 4);
  Load(4);
  for (int g = 0; g < 4; ++g) EXPECT_EQ(jc_.angleWeights[g], 100) << g;
  EXPECT_EQ(jc_.angleWeights[4], 0);
  for (int i = 0; i < kJobWeightCount; ++i) EXPECT_EQ(jc_.priorityWeights[i], 100) << i;
  EXPECT_EQ(jc_.sparkleWeights[0], 0);
  EXPECT_EQ(jc_.sparkleWeights[9], 4);
}

TEST_F(JobConditionTest, CommitWritesTheEditedFieldsAndKeepsTheRest) {
  // Nineteen distinct bytes cover the ten priority weights and the nine bytes after them. A commit
  // that wrote too many weights would show up in the second part.
  for (int i = 0; i < 19; ++i) Put().U8(5973 + i, static_cast<std::uint8_t>(i + 1));
  Put().F64(5232, 7.5);
  Put().I16(5272, 1234);  // a neighbour the editor does not own
  Put().I16(6044, -77);
  Put().U8(5278 + 3, 12);  // a sparkle weight above the slider's 10, left alone
  // The editor shows damping shifted by 50: -20 in the work is shown as 30, and 75 shown is stored
  // as 25.
  work_->DumperSetting = -20;
  // Differs from the 7.5 in the record, so the load below proves that the work's value wins when a
  // work is given.
  work_->HidingPowerValue = 3.25;
  Load(2);
  EXPECT_EQ(jc_.dumper_shown, 30);
  EXPECT_EQ(jc_.hidingPowerTarget, 3.25);

  jc_.priorityWeights[9] = 55;
  jc_.tcamKeepRatio = 12.346;
  jc_.classMax[3] = 80.5f;
  jc_.classMin[0] = 1.25f;
  jc_.batchCorrection = 1;
  jc_.angleWeights[1] = 150;  // typed into a row: stored as typed
  jc_.angleWeights[2] = 9;    // past the geometry count: not committed
  // Setting the shown value alone changes neither record nor work; the commit below writes the
  // shifted value to both.
  SetDumperShown(jc_, 75);
  Commit(2);

  EXPECT_EQ(Get().U8(5973 + 9), 55);
  for (int i = 10; i < 19; ++i) EXPECT_EQ(Get().U8(5973 + i), i + 1) << i;
  EXPECT_EQ(Get().F64(6072), 12.346);
  // The class limits are four-byte floats, so index 3 lies 12 bytes past the start of the array.
  EXPECT_EQ(Get().F32(6052 + 12), 80.5f);
  EXPECT_EQ(Get().F32(5256), 1.25f);
  EXPECT_EQ(Get().I8(5319), 1);
  EXPECT_EQ(Get().I16(5932 + 2), 150);
  // Still the zero of the empty record, as the 9 typed for geometry 2 lies past the count of 2.
  EXPECT_EQ(Get().I16(5932 + 4), 0);
  EXPECT_EQ(Get().I16(5274), 25);
  EXPECT_EQ(work_->DumperSetting, 25);
  EXPECT_EQ(Get().F64(5232), 7.5);  // the hiding-power value is saved by its own edit
  EXPECT_EQ(Get().I16(5272), 1234);
  EXPECT_EQ(Get().I16(6044), -77);
  EXPECT_EQ(Get().U8(5278 + 3), 12);
}

// A null work means that the record is the only source and the only destination. The work is given
// different values on purpose: -10 in the record shows as 40, while the work's 30 would show as
// 80.
TEST_F(JobConditionTest, TheDefaultRecordKeepsItsOwnDampingAndHidingPowerValue) {
  Put().I16(5274, -10);
  Put().F64(5232, 4.5);
  work_->DumperSetting = 30;
  work_->HidingPowerValue = 9.0;
  LoadJobCondition(jc_, record_, nullptr, 10);
  EXPECT_EQ(jc_.dumper_shown, 40);
  EXPECT_EQ(jc_.hidingPowerTarget, 4.5);
  SetDumperShown(jc_, 60);
  CommitJobCondition(jc_, record_, nullptr, 10);
  EXPECT_EQ(Get().I16(5274), 10);
  // The commit had no work to write to, so the work's damping is untouched although the record now
  // holds 10.
  EXPECT_EQ(work_->DumperSetting, 30);
}

TEST_F(JobConditionTest, TheHidingPowerValueIsSavedIntoItsWorksRecordAlone) {
  // The process id keeps test runs going on at the same time from sharing one file.
  const auto file = std::filesystem::temp_directory_path() / ("jc_td_" + std::to_string(::getpid()) + ".dat");
  std::vector<std::uint8_t> bytes(3 * core::kTargetRecordSize, 0x5A);
  // The stream is a temporary that is destroyed at the end of the statement, which flushes and
  // closes the file before the code under test opens it.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  core::DataPathTable.TDdataPath = file.string();
  // A filler other than the file's 0x5A reveals a save that reads the record through the shared
  // buffer and leaves it there.
  std::fill(std::begin(core::TargetRecordBuffer), std::end(core::TargetRecordBuffer), 0x11);

  EXPECT_TRUE(SaveHidingPowerValue(1, 2.75));
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> after{std::istreambuf_iterator<char>(in), {}};
  // This must stop the test on a short file, since the reader and the copy below would run past
  // its end.
  ASSERT_EQ(after.size(), bytes.size());
  // Work numbers count from 0, so work 1 is the second of the three records and has an untouched
  // neighbour on either side.
  const std::size_t at = core::kTargetRecordSize + 5232;
  EXPECT_EQ(platform::bytes::ByteReader(after).F64(at), 2.75);
  std::vector<std::uint8_t> expected = bytes;
  // The eight bytes of the saved double are copied into the expected image, so the comparison of
  // whole files tests only the bytes around them.
  std::copy_n(after.begin() + at, 8, expected.begin() + at);
  EXPECT_EQ(after, expected);                       // every other byte as it was
  EXPECT_EQ(core::TargetRecordBuffer[5232], 0x11);  // the shared buffer still holds what it held
  EXPECT_FALSE(SaveHidingPowerValue(200, 1.0));     // the default record is not a work
  std::filesystem::remove(file);
}

TEST_F(JobConditionTest, CoatTypeChangeReplacesTheClassesUnlessTheWorkHasATrial) {
  Load();
  // One added class in each coat is set first, so that the zeros expected after the type change
  // prove a reset.
  jc_.baseAdd[0] = jc_.topAdd[4] = 1;
  ASSERT_TRUE(ApplyJobConditionRule(jc_, kRuleCoatType, 2, false));
  const std::int16_t base3[] = {1, 0, 0, 1, 1}, all[] = {1, 1, 1, 1, 1}, none[] = {0, 0, 0, 0, 0};
  EXPECT_TRUE(std::equal(base3, base3 + 5, jc_.baseClasses));
  EXPECT_TRUE(std::equal(all, all + 5, jc_.topClasses));
  EXPECT_TRUE(std::equal(none, none + 5, jc_.baseAdd));
  EXPECT_TRUE(std::equal(none, none + 5, jc_.topAdd));
  // Type-3 offers Absorption, Flop and Clear in the base coat (Clear always) and all on top.
  const bool base_offered[] = {true, false, false, true, true};
  EXPECT_TRUE(std::equal(base_offered, base_offered + 5, jc_.available.base_classes));
  EXPECT_TRUE(std::all_of(jc_.available.top_classes, jc_.available.top_classes + 5, [](bool b) { return b; }));

  // Going back to index 0 has to empty the top coat that the previous choice filled, both the
  // chosen classes and the ones on offer.
  ASSERT_TRUE(ApplyJobConditionRule(jc_, kRuleCoatType, 0, false));
  EXPECT_TRUE(std::equal(none, none + 5, jc_.topClasses));
  EXPECT_TRUE(std::none_of(jc_.available.top_classes, jc_.available.top_classes + 5, [](bool b) { return b; }));

  // With a trial: the chosen type says nothing, another is refused with nothing changed.
  jc_.baseAdd[1] = 1;
  EXPECT_TRUE(ApplyJobConditionRule(jc_, kRuleCoatType, 0, true));
  EXPECT_TRUE(prompter_->Texts().empty());
  EXPECT_EQ(jc_.baseAdd[1], 1);
  // A refusal returns false and leaves the index and the added classes as they were, so the caller
  // can go on with the same jc_.
  EXPECT_FALSE(ApplyJobConditionRule(jc_, kRuleCoatType, 4, true));
  EXPECT_EQ(jc_.coat_index, 0);
  EXPECT_EQ(jc_.baseAdd[1], 1);
  // The count is asserted before indexing, and it also shows that choosing the current type again
  // raised no message.
  ASSERT_EQ(prompter_->Texts().size(), 1u);
  EXPECT_EQ(prompter_->Texts()[0], "Coat type can NOT be changed to a target in which data is already set");
  EXPECT_EQ(prompter_->Styles()[0] & prompt::MB_ICONERROR, unsigned{prompt::MB_ICONERROR});
}

// The choices depend on both settings together. Type 1 offers the methods and the warning with or
// without batch, but scale-up only with batch; type 0 offers the methods only with batch; types 2
// and 3 offer nothing.
TEST_F(JobConditionTest, CorrectionTypeAndBatchDecideTheMethodChoices) {
  struct Case {
    int correction, batch;
    bool methods, scale_up, warning;
  };
  const Case cases[] = {
      {0, 0, false, false, false}, {0, 1, true, false, false},  {1, 0, true, false, true},
      {1, 1, true, true, true},    {2, 1, false, false, false}, {3, 0, false, false, false},
  };
  Load();
  for (const Case& c : cases) {
    // Batch is switched on with 7 to show that a nonzero value is stored as 1. It is set before
    // the correction type, so the choices checked below come from both new values.
    ApplyJobConditionRule(jc_, kRuleBatch, c.batch == 0 ? 0 : 7, false);
    ApplyJobConditionRule(jc_, kRuleCorrectionType, c.correction, false);
    EXPECT_EQ(jc_.batchCorrection, c.batch);
    EXPECT_EQ(jc_.available.methods, c.methods) << c.correction << c.batch;
    EXPECT_EQ(jc_.available.scale_up, c.scale_up) << c.correction << c.batch;
    EXPECT_EQ(jc_.available.warning, c.warning) << c.correction << c.batch;
  }
  // A value past the known types leaves the choices as they were.
  ApplyJobConditionRule(jc_, kRuleBatch, 1, false);
  ApplyJobConditionRule(jc_, kRuleCorrectionType, 1, false);
  // Type 1 with batch has just made scale-up available, so it can stay true only if 9 changes
  // nothing.
  ApplyJobConditionRule(jc_, kRuleCorrectionType, 9, false);
  EXPECT_TRUE(jc_.available.scale_up);

  // Toggles turn anything but 0 into 0.
  jc_.topAdd[4] = 5;
  ApplyJobConditionRule(jc_, kRuleTopAdd, 4, false);
  EXPECT_EQ(jc_.topAdd[4], 0);
  ApplyJobConditionRule(jc_, kRuleTopAdd, 4, false);
  EXPECT_EQ(jc_.topAdd[4], 1);
  ApplyJobConditionRule(jc_, kRuleWarning, 0, false);
  EXPECT_EQ(jc_.warningMessage, 1);
}

TEST_F(JobConditionTest, DualConditionExcludesTheOptimisationsAndLocksAsTheSecondOfAPair) {
  Load();
  // Both optimisations are set directly, so that one toggle has to clear the two of them.
  jc_.minDeOptimize = jc_.hidingPowerOptimize = 1;
  EXPECT_TRUE(ToggleTcamSwitch(jc_, TcamSwitch::kDualCondition, false));
  EXPECT_EQ(jc_.dualCondition, 1);
  EXPECT_EQ(jc_.minDeOptimize, 0);
  EXPECT_EQ(jc_.hidingPowerOptimize, 0);
  // The exclusion works the other way too: turning an optimisation on drops the dual condition
  // without a prompt.
  EXPECT_TRUE(ToggleTcamSwitch(jc_, TcamSwitch::kHidingPowerOptimize, false));
  EXPECT_EQ(jc_.hidingPowerOptimize, 1);
  EXPECT_EQ(jc_.dualCondition, 0);
  EXPECT_TRUE(prompter_->Texts().empty());

  // The pair's second work.
  jc_.dualCondition = 2;
  for (TcamSwitch s : {TcamSwitch::kMinDeOptimize, TcamSwitch::kHidingPowerOptimize, TcamSwitch::kDualCondition})
    EXPECT_FALSE(ToggleTcamSwitch(jc_, s, false));
  EXPECT_EQ(jc_.dualCondition, 2);
  EXPECT_EQ(jc_.minDeOptimize, 0);
  // Still 1 from the toggle before the lock, which shows that a refused toggle leaves the switch
  // as it was.
  EXPECT_EQ(jc_.hidingPowerOptimize, 1);
  ASSERT_EQ(prompter_->Texts().size(), 3u);
  EXPECT_EQ(prompter_->Texts()[0], "Can not Change. Setting is already Dual Condition-2.");

  // The last work has no next one to pair with; switching off stays possible.
  prompter_->Clear();
  jc_.dualCondition = 0;
  EXPECT_FALSE(ToggleTcamSwitch(jc_, TcamSwitch::kDualCondition, true));
  EXPECT_EQ(jc_.dualCondition, 0);
  EXPECT_EQ(prompter_->Texts().size(), 1u);
  jc_.dualCondition = 1;
  EXPECT_TRUE(ToggleTcamSwitch(jc_, TcamSwitch::kDualCondition, true));
  EXPECT_EQ(jc_.dualCondition, 0);
}

// Values outside a range move to its nearest end: 44 stays 44 for priority and damping but becomes
// 10 for sparkle. The damping range is that of the shown value, 0 to 100, which means -50 to 50 as
// stored.
TEST_F(JobConditionTest, TypedWeightsStayInTheirSlidersRanges) {
  struct Case {
    int typed, priority, sparkle, dumper;
  };
  for (const Case& c : {Case{300, 100, 10, 100}, Case{-1, 0, 0, 0}, Case{44, 44, 10, 44}, Case{5, 5, 5, 5}}) {
    SetPriorityWeight(jc_, 3, c.typed);
    SetSparkleWeight(jc_, 3, c.typed);
    SetDumperShown(jc_, c.typed);
    EXPECT_EQ(jc_.priorityWeights[3], c.priority) << c.typed;
    EXPECT_EQ(jc_.sparkleWeights[3], c.sparkle) << c.typed;
    EXPECT_EQ(jc_.dumper_shown, c.dumper) << c.typed;
  }
}

TEST_F(JobConditionTest, ResetAndInitialiseActOnTheFirstFiveGeometries) {
  // Geometry g gets 10 + g, so each restored weight can be told from the others: 14 belongs to
  // geometry 4.
  for (int g = 0; g < 10; ++g) Put().I16(5932 + 2 * g, static_cast<std::int16_t>(10 + g));
  Put().U8(5972, 1);
  Put().U8(5973, 60);
  Put().U8(5278, 3);
  Load(10);
  for (int g = 0; g < 10; ++g) jc_.angleWeights[g] = 99;
  jc_.priorityWeights[0] = 1;
  jc_.sparkleWeights[0] = 9;
  // Turns the loaded 1 into 0, so the reset has a changed flag to bring back.
  ToggleEffective(jc_);
  // Brings back the loaded weights and flag, but angle weights only for geometries 0 to 4;
  // geometry 5 keeps the edited 99.
  ResetJobWeights(jc_);
  EXPECT_EQ(jc_.priorityEffective, 1);
  EXPECT_EQ(jc_.priorityWeights[0], 60);
  EXPECT_EQ(jc_.sparkleWeights[0], 3);
  EXPECT_EQ(jc_.angleWeights[4], 14);
  EXPECT_EQ(jc_.angleWeights[5], 99);

  jc_.sparkleWeights[0] = 9;
  // Unlike the reset, this sets fixed defaults: flag 0, and 100 for the priority weights and the
  // first five angle weights. The sparkle weights are left alone, so the 9 set just before
  // survives.
  InitialiseJobWeights(jc_);
  EXPECT_EQ(jc_.priorityEffective, 0);
  EXPECT_EQ(jc_.angleWeights[0], 100);
  EXPECT_EQ(jc_.angleWeights[4], 100);
  EXPECT_EQ(jc_.angleWeights[5], 99);
  EXPECT_EQ(jc_.priorityWeights[9], 100);
  EXPECT_EQ(jc_.sparkleWeights[0], 9);
}

// The number is printed with the format and the result is what that text says, so the stored value
// equals the shown one: 12.34567 becomes 12.346, padded to seven characters. Trailing letters are
// ignored, and text without a number gives 0.
TEST(JobConditionNumbers, TypedNumbersAreRoundedThroughTheirFormat) {
  std::string shown;
  EXPECT_DOUBLE_EQ(RoundedThrough("12.34567", "%7.3f", &shown), 12.346);
  EXPECT_EQ(shown, " 12.346");
  EXPECT_DOUBLE_EQ(RoundedThrough("3.14159xyz", "%6.2f", &shown), 3.14);
  EXPECT_EQ(shown, "  3.14");
  EXPECT_EQ(RoundedThrough("abc", "%7.3f", &shown), 0.0);
  EXPECT_EQ(shown, "  0.000");
}

}  // namespace
}  // namespace engine
