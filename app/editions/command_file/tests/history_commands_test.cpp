// READ_HISTORY, DELETE, SET_HISTORY_DB, DELETE_DB and SET_COMMAND_DB on a small data
// folder with empty database sets, driven by command files through the window's protocol.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/editions/command_file/result_file.h"
#include "app/editions/command_file/tests/command_data_fixture.h"
#include "core/colour/tristimulus.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "engine/recipe/job_fields.h"
#include "platform/text/text.h"

namespace app {
namespace {

using platform::text::FromField;
using testing::Concat;
using testing::Lines;
using testing::ReflectanceRows;

// Works count from 0 while command files count from 1, so the tests pass kWork + 1 to Run: work 6
// is reached through command file 7.
constexpr int kWork = 6;  // COM007

// Builds one tab-separated formula row of a command file. The amount stays text, so a case can
// also pass something that is no number, such as "1,5".
std::string Row(const char* layer, const std::string& name, const char* amount) {
  return std::string(layer) + "\t" + name + "\t" + amount;
}

// One database entry unpacked from the shared record buffers. step and slots are filled from two
// different step buffers; the slot-form tests read the materials from slots but still take the
// coat code from step.
struct Entry {
  database::DBHeaderRecord header;
  database::DBStepRecord step;
  database::DBSlotView slots;
  database::DBCommentRecord comment;
  database::DBIndexRecord index;
};

// Fixture for commands that read or change stored steps and the private database set. Its helpers
// go back to the stored records, so a test sees what a command left on disk and not only what is
// still in memory.
class HistoryCommandsTest : public testing::CommandDataTest {
 protected:
  // Work 7 of the command files: a two-coat work with texts and measured steps 0 to 4,
  // each with its own reflectance and formula.
  static void StoreWorkWithSteps() {
    // StoredStep sets the same measure type before it reads, so the steps are written and read
    // back under one setting.
    core::MeasureConditions.MeasureType = 1;
    StoreWork(kWork, 0);
    core::WorkRecord& w = core::WorkTable[kWork];
    platform::text::CopyToField("PRODUCT NAME", w.HeaderText1);
    platform::text::CopyToField("CC-1", w.HeaderText2);
    platform::text::CopyToField("PID-9", w.HeaderText3);
    platform::text::CopyToField("MAKER", w.HeaderText4);
    platform::text::CopyToField("MCC-2", w.HeaderText5);
    for (auto& curve : w.TargetSpectra) curve.fill(0.3);
    ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetWrite), 0);
    core::ClearHistoryData(0);
    for (int t = 0; t < core::kHistorySteps; ++t) {
      core::HistoryRecord& h = core::HistoryTable[t];
      // The steps from 5 up are written just as ClearHistoryData left them. The tests use them as
      // empty steps (7 and 8), and each step gets its own record this way.
      if (t >= 5) {
        ASSERT_EQ(core::AccessHistoryData(kWork, t, core::kHistoryWrite), 0);
        continue;
      }
      // Most values depend on t, so a mix-up of steps shows. Step 3 gets a curve of 0.25, amounts
      // 63 and 37, a colour value of 4.5 and a texture value of 5.0.
      for (auto& curve : h.TrialSpectra) curve.fill(0.1 + 0.05 * t);
      h.TrialKind = 2;
      h.Formula.Ids[0] = t, h.Formula.Amounts[0] = 60.0 + t;
      h.Formula.Ids[core::kMetallicSlot0] = 0, h.Formula.Amounts[core::kMetallicSlot0] = 40.0 - t;
      h.ColourValues[1][3] = 1.5 + t;
      h.TextureValues[0] = 2.0f + static_cast<float>(t);
      h.Slots.Ids[0] = static_cast<std::int16_t>(t);
      h.ExtraIds[0] = 5, h.ExtraAmounts[0] = 1.0f;
      // These helpers return references into the record, so the assignments fill its own arrays.
      // The base final weight of 310 is the value the DELETE test finds again in SideDoubles[2].
      engine::GroupedAdditions(h)[0] = 3.0;
      engine::WeightBeforeAdding(h) = 500.0;
      engine::FinalWeight(h) = 520.0;
      engine::BaseWeightBeforeAdding(h) = 300.0;
      engine::BaseFinalWeight(h) = 310.0;
      ASSERT_EQ(core::AccessHistoryData(kWork, t, core::kHistoryWrite), 0);
    }
  }
  // Clears the history table before reading, so the values come from the stored work. This
  // overwrites core::HistoryTable: check what a command left in memory before calling it. The step
  // is returned as a copy, which lets a test hold several steps across later reads.
  static core::HistoryRecord StoredStep(int step) {
    core::MeasureConditions.MeasureType = 1;
    core::ClearHistoryData(0);
    EXPECT_EQ(core::AccessHistoryData(kWork, step, core::kHistoryRead), 0);
    return core::HistoryTable[step];
  }
  // The count is the return value of the access call itself. Like PrivateEntry, this leaves
  // DBSetSelector on the private set.
  static int PrivateEntries() {
    core::DBSetSelector = database::kPrivateSet;
    return database::AccessDatabaseRecord(database::kDbCount, database::kPartIndex, 0, 0);
  }
  // Reads an entry anew on every call, so a status changed by a command is seen. A failed read is
  // reported by EXPECT and does not stop the function, because ASSERT cannot be used where a value
  // is returned.
  static Entry PrivateEntry(int entry) {
    core::DBSetSelector = database::kPrivateSet;
    EXPECT_EQ(database::AccessDatabaseRecord(database::kDbRead, database::kPartAll, entry, 0), 0);
    Entry e;
    database::UnpackHeaderRecord(core::DBHeaderRecordBuffer, e.header);
    database::UnpackStepRecord(core::DBStepRecordBuffer, e.step);
    database::UnpackSlotView(core::DBStepRecordBuffer2, e.slots);
    database::UnpackCommentRecord(core::DBCommentRecordBuffer, e.comment);
    EXPECT_EQ(database::AccessDatabaseRecord(database::kDbRead, database::kPartIndex, entry, 0), 0);
    database::UnpackIndexRecord(core::DBIndexRecordBuffer, e.index);
    return e;
  }
  // The file has five head lines, then the reflectances, the optional texture rows and last the
  // formula. The parameters come in another order: formula is passed before texture but written
  // after it.
  static std::vector<std::string> CommandEntry(const std::string& code, std::vector<std::string> formula,
                                               std::vector<std::string> texture = {}) {
    return Concat({{"SET_COMMAND_DB", "MCC-7", "COLOR 7", "PID-7", code}, ReflectanceRows(), texture, formula});
  }
};

TEST_F(HistoryCommandsTest, ReadHistoryAnswersWithTheStepEvenWhenItIsEmpty) {
  StoreWorkWithSteps();
  core::CurrentInstrumentModel = 33;  // no texture lines
  EXPECT_EQ(Run(kWork + 1, "READ_HISTORY\r\n2\r\n"), kCompleted);
  const std::string data = Read(commandfile::ResultFilePath());
  EXPECT_EQ(data.rfind("HISTORY DATA\r\n02\r\n", 0), 0u) << data;
  // Step 2 was stored with absorption colorant 2 at 60 + 2, hence that colorant's name and 62.00.
  EXPECT_NE(data.find("L\t" + std::string(core::ColorantName[0][2]) + "\t62.00\r\n"), std::string::npos) << data;

  // Step 7 was stored empty. The command still completes, and the answer holds three rows of zeros
  // and no formula row.
  EXPECT_EQ(Run(kWork + 1, "READ_HISTORY\r\n7\r\n"), kCompleted);
  EXPECT_EQ(Read(commandfile::ResultFilePath()),
            "HISTORY DATA\r\n07\r\n  0.00\t  0.00\t  0.00\r\n  0.00\t  0.00\t  0.00\r\n  0.00\t  0.00\t  0.00\r\n\r\n");
}

TEST_F(HistoryCommandsTest, DeleteEmptiesOnlyTheGivenStep) {
  StoreWorkWithSteps();
  const auto before = WorkFiles();
  // Both copies are taken before DELETE runs, as the reference for the neighbours on either side
  // of step 3.
  const core::HistoryRecord step2 = StoredStep(2), step4 = StoredStep(4);
  EXPECT_EQ(Run(kWork + 1, "DELETE\r\n3\r\n"), kCompleted);

  const core::HistoryRecord h = StoredStep(3);
  EXPECT_EQ(h.TrialKind, 0);
  EXPECT_EQ(h.TrialSpectra[1][0], 0.0);
  EXPECT_EQ(h.Formula.Ids[0], -1);
  EXPECT_EQ(h.Formula.Amounts[0], 0.0);
  EXPECT_EQ(h.Slots.Ids[0], -1);
  EXPECT_EQ(h.ExtraIds[0], -1);
  EXPECT_EQ(h.ExtraAmounts[0], 0.0f);
  // The helper takes a non-const record because it hands out writable references; here the value
  // is only read. For ids empty means -1, for amounts and additions 0.
  EXPECT_EQ(engine::GroupedAdditions(const_cast<core::HistoryRecord&>(h))[0], 0.0);
  EXPECT_EQ(h.StepDoubles[0], 0.0);
  EXPECT_EQ(h.StepDoubles[2], 0.0);
  EXPECT_EQ(h.SideDoubles[0], 0.0);
  // What the step keeps: its colour block, texture and the second layer's batch quantity.
  EXPECT_DOUBLE_EQ(h.ColourValues[1][3], 4.5);
  EXPECT_FLOAT_EQ(h.TextureValues[0], 5.0f);
  EXPECT_DOUBLE_EQ(h.SideDoubles[2], 310.0);

  // Every other step's records are as they were.
  const auto after = WorkFiles();
  ASSERT_EQ(before.size(), after.size());
  EXPECT_EQ(before[0], after[0]) << "the target";
  // Each of these strings has a prefix up to the first colon, which is cut off. The rest is
  // kHistorySteps records of equal length, so step t starts at record * t, and only the part of
  // step 3 may differ.
  for (std::size_t f = 3; f < before.size(); ++f) {
    const std::string a = before[f].substr(before[f].find(':') + 1), b = after[f].substr(after[f].find(':') + 1);
    ASSERT_EQ(a.size(), b.size());
    const std::size_t record = a.size() / core::kHistorySteps;
    for (std::size_t t = 0; t < core::kHistorySteps; ++t)
      if (t != 3) {
        EXPECT_EQ(a.substr(record * t, record), b.substr(record * t, record)) << f << "/" << t;
      }
  }
  EXPECT_EQ(StoredStep(2).Formula.Amounts[0], step2.Formula.Amounts[0]);
  EXPECT_EQ(StoredStep(4).TrialSpectra[1][0], step4.TrialSpectra[1][0]);
}

TEST_F(HistoryCommandsTest, SetHistoryDbRegistersOnlyTheGivenStep) {
  StoreWorkWithSteps();
  EXPECT_EQ(Run(kWork + 1, "SET_HISTORY_DB\r\n1\r\n"), kCompleted);

  ASSERT_EQ(PrivateEntries(), 1);
  EXPECT_EQ(database::DBSearchIndex.private_set.count, 1) << "one indexed step: the others lost their kind";
  const Entry e = PrivateEntry(0);
  EXPECT_EQ(FromField(e.header.headerText1), "PRODUCT NAME");
  EXPECT_EQ(FromField(e.header.headerText2), "CC-1");
  EXPECT_EQ(FromField(e.header.headerText3), "PID-9");
  EXPECT_EQ(FromField(e.header.headerText4), "MAKER");
  EXPECT_EQ(FromField(e.header.headerText5), "MCC-2");
  // Step 1's curve is 0.1 + 0.05 * 1 = 0.15; a neighbouring step would give 0.10 or 0.20.
  EXPECT_FLOAT_EQ(e.step.trialSpectra[1][0], 0.15f) << "step 1's reflectance";
  EXPECT_EQ(e.step.absorptionIds[0], 1);
  // The work's own steps keep their kinds.
  for (int t = 0; t < 5; ++t) EXPECT_EQ(core::HistoryTable[t].TrialKind, 2) << t;
  // The loop above checks the table in memory and has to come first, since StoredStep reloads that
  // table from the stored work.
  for (int t = 0; t < 5; ++t) EXPECT_EQ(StoredStep(t).TrialKind, 2) << t;

  // An empty step is no trial to register.
  EXPECT_EQ(Run(kWork + 1, "SET_HISTORY_DB\r\n8\r\n"), kError);
  EXPECT_EQ(PrivateEntries(), 1);
}

TEST_F(HistoryCommandsTest, DeleteDbTogglesTheEntryAndRefusesNumbersOutsideTheSet) {
  StoreWorkWithSteps();
  ASSERT_EQ(Run(kWork + 1, "SET_HISTORY_DB\r\n0\r\n"), kCompleted);
  // History steps 0 and 2 become entries 0 and 1. DELETE_DB takes the entry number, so the 1 below
  // means the entry made from step 2.
  ASSERT_EQ(Run(kWork + 1, "SET_HISTORY_DB\r\n2\r\n"), kCompleted);
  ASSERT_EQ(PrivateEntries(), 2);
  const auto status = [](int entry) { return PrivateEntry(entry).step.status; };
  ASSERT_NE(status(1), database::kStatusDeleted);

  EXPECT_EQ(Run(1, "DELETE_DB\r\n1\r\n"), kCompleted);
  EXPECT_EQ(status(1), database::kStatusDeleted);
  EXPECT_NE(status(0), database::kStatusDeleted);
  EXPECT_EQ(Run(1, "DELETE_DB\r\n1\r\n"), kCompleted);
  EXPECT_EQ(status(1), database::kStatusNotSelfLearning) << "active again";

  // Past the last entry, not a whole number, or beyond any int: refused before the read, so
  // no message box waits for a person.
  const std::size_t boxes = prompter_->Texts().size();
  // With two entries, 2 is the first number past the end. "1.5" and "1x" would become 1 if only
  // their leading digits were read, and 4294967297 is 2^32 + 1, which cut to 32 bits is also 1.
  // Entry 1 exists, so such a misreading would toggle it and show in the status check.
  for (const char* number : {"2", "3", "-1", "x", "", "1.5", "1x", "4294967297"}) {
    EXPECT_EQ(Run(1, std::string("DELETE_DB\r\n") + number + "\r\n"), kError) << number;
    EXPECT_EQ(status(1), database::kStatusNotSelfLearning) << number;
  }
  EXPECT_EQ(prompter_->Texts().size(), boxes);
}

TEST_F(HistoryCommandsTest, SetCommandDbStoresALayeredEntryInTheGroupedForm) {
  const std::string abs2 = core::ColorantName[0][2];
  const auto file = CommandEntry("3CC", {Row("L", testing::kRed, "12.5"), Row("L", testing::kBlue, "3"),
                                         Row("L", abs2, "1"), Row("U", core::ColorantName[0][3], "7"),
                                         Row("U", core::ColorantName[0][4], "2"), Row("U", testing::kAux, "0.5")});
  EXPECT_EQ(Run(1, Lines(file)), kCompleted);

  ASSERT_EQ(PrivateEntries(), 1);
  EXPECT_EQ(database::DBSearchIndex.private_set.count, 1);
  const Entry e = PrivateEntry(0);
  EXPECT_EQ(FromField(e.header.headerText5), "MCC-7");
  EXPECT_EQ(FromField(e.header.headerText2), "COLOR 7");
  EXPECT_EQ(FromField(e.header.headerText3), "PID-7");
  EXPECT_EQ(FromField(e.header.headerText1), "3CC");
  EXPECT_EQ(FromField(e.header.headerText4), "");
  EXPECT_EQ(e.step.coatCode, database::kCoatCandy);
  EXPECT_EQ(e.step.status, 1);
  // Amounts as given; the base from position 0, the top's absorption from 4.
  const int ids[6] = {0, 1, 2, -1, 3, 4};
  // The three base rows fill positions 0 to 2 and position 3 stays empty with id -1 and amount 0.
  // The two top rows start at 4, whatever the number of base rows.
  const float amounts[6] = {12.5f, 3.0f, 1.0f, 0.0f, 7.0f, 2.0f};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(e.step.absorptionIds[k], ids[k]) << k;
    EXPECT_FLOAT_EQ(e.step.absorptionAmounts[k], amounts[k]) << k;
  }
  EXPECT_EQ(e.comment.auxMaterialIds[5], 5) << "a top additive";
  EXPECT_FLOAT_EQ(e.comment.auxMaterialAmounts[5], 0.5f);
  EXPECT_EQ(e.comment.auxMaterialIds[0], -1);

  // Six geometries as SET_TARGET expands them, with their colour values and tags.
  EXPECT_FLOAT_EQ(e.header.targetSpectra[1][0], 0.40f);
  EXPECT_FLOAT_EQ(e.step.trialSpectra[3][0], 0.32f);
  EXPECT_GT(e.step.trialSpectra[0][0], e.step.trialSpectra[1][0]);
  // The record holds floats, while SpectrumToLab is given doubles. The colour is computed again
  // from the stored curve and compared within 1e-4, which leaves room for the float rounding.
  double stored[31];
  for (int b = 0; b < 31; ++b) stored[b] = e.step.trialSpectra[3][b];
  const core::ColourTriple lab = core::SpectrumToLab(stored);
  EXPECT_NEAR(e.header.targetLab[3][0], lab[0], 1e-4);
  EXPECT_NEAR(e.step.trialLab[3][2], lab[2], 1e-4);
  // A tag is the colour value times 50 with the fraction cut off: 62.345 would give 3117. The
  // tag's second index is not the geometry number, as 1 stands for geometry 3 and 2 for geometry
  // 5.
  EXPECT_EQ(e.index.stepColourTag[0][1][0], static_cast<std::int16_t>(e.step.trialLab[3][0] * 50.0));
  EXPECT_EQ(e.index.stepColourTag[0][2][1], static_cast<std::int16_t>(e.step.trialLab[5][1] * 50.0));
  EXPECT_EQ(e.comment.targetTexture[0], 0.0f);
}

TEST_F(HistoryCommandsTest, SetCommandDbUsesTheSlotFormWhenTheGroupsDoNotHoldTheFormula) {
  const std::vector<std::string> texture = {"I1.5\t2.5", "I3.5\t4.5", "I5.5\t6.5"};
  struct Case {
    const char* code;
    std::vector<std::string> formula;
    std::int16_t coat_code;
  };
  const Case cases[] = {
      {"3CWE",
       {Row("L", testing::kRed, "1"), Row("L", testing::kAux, "2"), Row("U", testing::kAlu, "3"),
        Row("U", testing::kFlop, "4"), Row("U", core::ColorantName[3][7], "5")},
       204},
      {"2CM/P",
       {Row("L", testing::kRed, "1"), Row("L", testing::kAux, "2"), Row("L", testing::kAlu, "3"),
        Row("L", testing::kFlop, "4"), Row("L", core::ColorantName[1][1], "1"), Row("L", core::ColorantName[1][2], "1"),
        Row("L", core::ColorantName[1][3], "1")},
       200},
  };
  // Each accepted command appends one entry, so the entry number follows the order of the cases.
  // The checks after the loop rely on this too.
  int entry = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(Run(1, Lines(CommandEntry(c.code, c.formula, texture))), kCompleted);
    const Entry e = PrivateEntry(entry++);
    EXPECT_EQ(e.step.coatCode, c.coat_code);
    EXPECT_EQ(e.slots.slotIds[0], 0);
    EXPECT_EQ(e.slots.slotClass[0], core::kAbsorption);
    EXPECT_EQ(e.slots.slotLayer[0], 0);
    // Both formulas begin with red, additive, aluminium and flop control. The additive goes to the
    // comment record and takes no slot, so the third row, aluminium, lands in slot 1.
    EXPECT_EQ(e.slots.slotIds[1], 0);
    EXPECT_EQ(e.slots.slotClass[1], core::kMetallic);
    EXPECT_FLOAT_EQ(e.slots.slotAmounts[1], 3.0f);
    EXPECT_EQ(e.slots.slotClass[2], core::kFlopControl);
    EXPECT_EQ(e.comment.auxMaterialIds[0], 5) << "the base additive";
    EXPECT_FLOAT_EQ(e.comment.auxMaterialAmounts[0], 2.0f);
    // The texture rows: the first six values of both texture blocks.
    EXPECT_FLOAT_EQ(e.comment.targetTexture[core::kTextureSi15], 1.5f);
    EXPECT_FLOAT_EQ(e.comment.stepTexture[core::kTextureSg45], 6.5f);
  }
  const Entry special = PrivateEntry(0);
  EXPECT_EQ(special.slots.slotLayer[1], 1);
  EXPECT_EQ(special.comment.auxMaterialIds[5], 7) << "the top additive";
  EXPECT_EQ(PrivateEntry(1).slots.slotIds[6], -1);
  // The second case has seven rows, one of them an additive, which leaves six slots. The last one,
  // slot 5, holds metallic colorant 3, and slot 6 is empty.
  EXPECT_EQ(PrivateEntry(1).slots.slotIds[5], 3);
}

// 24 formula rows fill the command file to its last line: 15 materials and 9 additives.
TEST_F(HistoryCommandsTest, SetCommandDbTakesTwentyFourFormulaRows) {
  // The rows are 8 + 5 + 1 + 1 = 15 materials and 9 additives. With the 36 lines before the
  // formula they make a file of 60 lines.
  std::vector<std::string> formula;
  for (int id = 0; id < 8; ++id) formula.push_back(Row("L", core::ColorantName[0][id], "1"));
  for (int id = 0; id < 5; ++id) formula.push_back(Row("L", core::ColorantName[1][id], "1"));
  formula.push_back(Row("L", testing::kMica, "1"));
  formula.push_back(Row("L", testing::kFlop, "1"));
  for (int id = 5; id < 14; ++id) formula.push_back(Row("L", core::ColorantName[3][id], "2"));
  ASSERT_EQ(formula.size(), 24u);
  EXPECT_EQ(Run(1, Lines(CommandEntry("2CM/P", formula))), kCompleted);
  const Entry e = PrivateEntry(0);
  EXPECT_EQ(e.step.coatCode, 200) << "eight absorption colorants need the slot form";
  EXPECT_EQ(e.slots.slotIds[14], 0);
  EXPECT_EQ(e.slots.slotClass[14], core::kFlopControl);
  // Additive ids 5 to 13 fill positions 0 to 8. Without a top layer the base additives may run on
  // past position 4, where a layered entry keeps the top's from position 5.
  EXPECT_EQ(e.comment.auxMaterialIds[8], 13);
  EXPECT_EQ(e.comment.auxMaterialIds[9], -1);
}

TEST_F(HistoryCommandsTest, AnEntryThatCannotBeWrittenIsAnError) {
  // Without the header file the entry cannot be stored completely. Neither the count on disk nor
  // the search index in memory may then include it.
  std::filesystem::remove(platform::fs::HostPath(core::DataFolder + "\\DataBaseP\\DBH.dat"));
  EXPECT_EQ(Run(1, Lines(CommandEntry("2CM/P", {Row("L", testing::kRed, "1")}))), kError);
  EXPECT_EQ(PrivateEntries(), 0) << "no half entry counts";
  EXPECT_EQ(database::DBSearchIndex.private_set.count, 0);
}

TEST_F(HistoryCommandsTest, RefusedEntriesWriteNothing) {
  std::vector<std::string> rows25;
  for (int i = 0; i < 25; ++i) rows25.push_back(Row("L", testing::kRed, "1"));
  // The base row is there so that the entry is not refused for lacking one. Ids 7 to 12 are the
  // six additives.
  std::vector<std::string> six_top_additives = {Row("L", testing::kRed, "1")};
  for (int id = 7; id < 13; ++id) six_top_additives.push_back(Row("U", core::ColorantName[3][id], "1"));
  std::vector<std::string> six_base_additives = {Row("U", testing::kBlue, "1")};
  for (int id = 7; id < 13; ++id) six_base_additives.push_back(Row("L", core::ColorantName[3][id], "1"));
  // One more than the fifteen materials accepted in the test above. The names repeat after eight,
  // so it is the number of rows that counts here.
  std::vector<std::string> sixteen;
  for (int i = 0; i < 16; ++i) sixteen.push_back(Row("L", core::ColorantName[0][i % 8], "1"));
  auto short_reflectances = CommandEntry("2CM/P", {});
  // Twenty lines are the five head lines and only 15 reflectance rows.
  short_reflectances.resize(20);
  const struct {
    const char* what;
    std::vector<std::string> file;
  } cases[] = {
      {"a layer letter other than L and U", CommandEntry("2CM/P", {Row("B", testing::kRed, "1")})},
      {"a material that matches nothing", CommandEntry("2CM/P", {Row("L", "ZZ-NONE1 x", "1")})},
      {"a 25th formula row", CommandEntry("2CM/P", rows25)},
      {"sixteen materials", CommandEntry("2CM/P", sixteen)},
      {"an amount that is not a number", CommandEntry("2CM/P", {Row("L", testing::kRed, "1,5")})},
      {"an unknown coat kind code", CommandEntry("4CX", {Row("L", testing::kRed, "1")})},
      {"no base row", CommandEntry("3CC", {Row("U", testing::kRed, "1")})},
      {"no formula at all", CommandEntry("2CM/P", {})},
      {"only base rows for a candy", CommandEntry("3CC", {Row("L", testing::kRed, "1")})},
      {"top rows for a two-coat", CommandEntry("2CM/P", {Row("L", testing::kRed, "1"), Row("U", testing::kAlu, "1")})},
      {"six top additives", CommandEntry("3CP", six_top_additives)},
      {"six base additives beside a top", CommandEntry("3CP", six_base_additives)},
      {"missing reflectance rows", short_reflectances},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A 25th formula row is the file's 61st line, which the protocol itself refuses.
    const std::string status = Run(1, Lines(c.file));
    // The shorter status is accepted only for a file of more than 60 lines. The other cases have
    // to give the full kError, so they are refused by the command itself.
    EXPECT_TRUE(status == kError || (c.file.size() > 60 && status == "5:ERROR")) << status;
    EXPECT_EQ(PrivateEntries(), 0);
    // The file must still exist and be empty. This also catches header bytes that were written
    // without the entry being counted.
    EXPECT_EQ(platform::fs::ReadWholeFile(core::DataFolder + "\\DataBaseP\\DBH.dat")->size(), 0u);
  }
}

}  // namespace
}  // namespace app
