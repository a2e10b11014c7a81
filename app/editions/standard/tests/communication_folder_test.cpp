// The communication folder: the request table (a good request, every malformed field, too many
// trials, bad rows, all refused before the work is touched), what a request stores, one request
// per tick, and the answers with their result codes.

#include "app/editions/standard/communication_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/editions/standard/tests/standard_fake.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/target_files.h"
#include "core/data/texture_values.h"
#include "core/data/trial_marks.h"
#include "database/store/trial_fields.h"
#include "platform/fs/fs.h"
#include "platform/fs/tests/crash_harness.h"
#include "platform/text/text.h"
#include "platform/thread/thread.h"

namespace app {
namespace {

using platform::text::Format;

// Also the width of one sample's block in the band rows, so field positions in the tests are
// multiples of it.
constexpr int kG = 5;  // the fixture's geometries

// A request table of 72 labelled rows: `samples` reflectance blocks of kG values per band.
struct RequestTable {
  core::DelimitedTable rows;

  // Sample 0 is the target and sample s is trial s - 1, so `samples` is one more than the number
  // of trials. Field 0 of a row is its label, and the value of sample s at geometry g stands in
  // field 1 + s * kG + g: geometry 3 of sample 2 is field 14. `work` is the number as a request
  // writes it, counted from 1.
  RequestTable(int kind, int work, int samples) {
    rows.resize(comm::kRequestRows);
    for (int r = 0; r < comm::kRequestRows; ++r) rows[r] = {Format("ROW%02d", r)};
    Set(comm::kKindRow, 1, std::to_string(kind));
    Set(comm::kOptionRow, 1, "1");
    Set(comm::kWorkRow, 1, std::to_string(work));
    // Creates the result field though it is empty; a table whose result row has only its label is
    // refused.
    Set(comm::kResultRow, 1, "");
    Set(comm::kCoatRow, 1, "2MP");
    for (int b = 0; b < 31; ++b)
      for (int s = 0; s < samples; ++s)
        for (int g = 0; g < kG; ++g) Set(comm::kFirstSpectrumRow + b, 1 + s * kG + g, Format("%.2f", Percent(s, g, b)));
  }
  // The reflectance in percent that the tests also use to work out what must be stored. Sample 1,
  // geometry 2, band 5 gives 20 + 2 + 2 + 2.5 = 26.5, stored as 0.265. The values move in steps of
  // 0.5, so printing them with two decimals loses nothing.
  static double Percent(int sample, int g, int b) { return 20.0 + 2.0 * sample + g + 0.5 * b; }

  // Grows a short row up to `field` and leaves the fields between empty. It never shortens a row;
  // tests that need a missing field resize the row themselves.
  void Set(int row, int field, const std::string& text) {
    core::FieldList& r = rows[row];
    if (static_cast<int>(r.size()) <= field) r.resize(field + 1);
    r[field] = text;
  }
  // Trial m's code and amount in a formula row.
  void Colorant(int row, int trial, const std::string& code, const std::string& amount) {
    // Block 0 belongs to the target, hence trial + 1: trial 0 has its code in field 6 and its
    // amount in field 7, trial 1 in fields 11 and 12.
    Set(row, (trial + 1) * kG + 1, code);
    Set(row, (trial + 1) * kG + 2, amount);
  }
  // Ends every row with CR LF, the last one included, and writes no comma after a row's last
  // field.
  std::string Text() const {
    std::string text;
    for (const core::FieldList& r : rows) {
      for (std::size_t i = 0; i < r.size(); ++i) text += (i ? "," : "") + r[i];
      text += "\r\n";
    }
    return text;
  }
};

class CommunicationFolderTest : public testing::StandardTest {
 protected:
  // Counted from 0, while the work field of a request counts from 1; the tests therefore write
  // kWork + 1.
  static constexpr int kWork = 6;  // work number 7 of a request

  void SetUp() override {
    StandardTest::SetUp();
    // Requests are taken at once unless a test steps the settle time itself.
    platform::fs::PeerIntake& intake = CommunicationIntake();
    // The intake outlives a single test, so its memory of files and its folder watch are dropped
    // first. Otherwise a test would start with what the one before it had seen.
    intake.Reset();
    intake.Watch(platform::fs::FolderWatch());
    intake.set_settle(std::chrono::milliseconds(0));
    intake.set_creation_expiry(std::chrono::milliseconds(0));
    intake.set_writing_expiry(std::chrono::milliseconds(0));
    // Also replaces the clock that ARequestIsTakenOnlyOnceItIsComplete installs, which refers to a
    // local variable of that test and must not be used after it.
    intake.set_clock([] { return platform::fs::PeerIntake::Clock::now(); });
    core::ColorantCount[core::kAbsorption] = 10;
    core::ColorantCount[core::kFlopControl] = 10;
    // The index is the colorant id the tests expect in a formula, and the name starts with its
    // code, padded in front with a space when it has three characters. Code 123 therefore stands
    // for id 2 and 456 for id 4.
    Name(core::kAbsorption, 2, " 123 RED OXIDE");
    Name(core::kAbsorption, 4, " 456 BLUE");
    Name(core::kFlopControl, 1, " F01 FLOP");
    Name(core::kFlopControl, 2, " F02 FLOP");
    Name(core::kFlopControl, 3, " F03 FLOP");
    Name(core::kFlopControl, 5, " F04 FLOP");
    Name(core::kFlopControl, 6, " A01 ADDITIVE");
    // Makes flop-control entry 6, the one named A01, count as an additive, which is stored among
    // the extras and not in the formula.
    core::FfLayerRole[6] = 5;
  }

  std::string InputPath(const std::string& name) const { return window_.input + "\\" + name; }
  std::string AnswerPath(const std::string& name) const { return window_.output + "\\" + name; }
  void Drop(const std::string& name, const RequestTable& t) {
    // The failed assertion ends this helper but not the calling test, which then fails on its own
    // checks as well.
    ASSERT_TRUE(platform::fs::WriteFileAtomically(InputPath(name), t.Text()));
  }
  core::DelimitedTable Answer(const std::string& name) const {
    core::DelimitedTable rows;
    core::ReadDelimitedFile(AnswerPath(name), rows, ',');
    return rows;
  }
  static std::string ResultCode(const core::DelimitedTable& rows) {
    return rows.size() > 5 && rows[5].size() > 1 ? rows[5][1] : "<none>";
  }
  // Work kWork holding a target, a candidate and a trial, on file.
  void FillWork() {
    // The values set here are distinctive on purpose: later checks look for "KEEP ME", id 4 and
    // trial kind 2 to tell a kept work from a cleared one. All three parts are written to file
    // too, so memory and file start out alike.
    core::CurrentWork = kWork;
    core::WorkTable[kWork].TargetSpectra[0][0] = 0.33;
    platform::text::CopyToField("KEEP ME", core::WorkTable[kWork].Name);
    core::OutputTable[0].Formula.Ids[0] = 4;
    core::OutputTable[0].PredictedSpectra[0][0] = 0.3;
    core::HistoryTable[0].TrialKind = 2;
    core::HistoryTable[0].TrialSpectra[0][0] = 0.31;
    ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetWrite), 0);
    ASSERT_EQ(core::AccessOutputData(kWork, core::kOutputWriteAll, 0), 0);
    ASSERT_EQ(core::AccessHistoryData(kWork, 0, core::kHistoryWrite), 0);
  }
};

TEST(CommunicationCodesTest, ColorantCodesAndCoatCodes) {
  // A four-character code that starts with 3 has the 3 replaced by a space, and a three-character
  // code gets a space in front, so "3123" and "123" meet in " 123". "3AB" has three characters and
  // is padded, not stripped. "1234" and the two-character "AB" stay as they are.
  const struct {
    const char* code;
    const char* normalised;
  } codes[] = {{"3123", " 123"}, {"123", " 123"}, {" 3123 ", " 123"}, {"1234", "1234"}, {"3AB", " 3AB"},
               {"AB", "AB"},     {"", ""}};
  for (const auto& c : codes) EXPECT_EQ(NormaliseColorantCode(c.code), c.normalised) << c.code;
  // Two codes may share a coat type, as 1S and 2S do. An unknown code, an empty one and one in
  // lower case give -1.
  const struct {
    const char* code;
    int coat;
  } coats[] = {{"1S", 3}, {"2S", 3}, {"2MP", 0}, {"3P", 4}, {"3C", 6}, {"2M", -1}, {"", -1}, {"2mp", -1}};
  for (const auto& c : coats) EXPECT_EQ(RequestCoatType(c.code), c.coat) << c.code;
}

TEST_F(CommunicationFolderTest, EveryMalformedFieldRefusesTheRequest) {
  // The control case: the untouched table passes, so a refusal below comes from the one thing that
  // its case changes.
  EXPECT_EQ(CheckCommunicationRequest(RequestTable(0, 7, 3).rows), "");
  // A case is wrong through its kind and sample count, through its `spoil` step, or both. As
  // samples include the target, 12 of them are eleven trials. Kind 3 asks for a further trial, so
  // ten trials, or 11 samples, already leave it no room. The row cut to kG fields holds the label
  // and four values, one short of a target; the one cut to kG + 2 breaks off after the first value
  // of trial 0.
  const struct {
    const char* what;
    int kind, samples;
    std::function<void(RequestTable&)> spoil;
  } cases[] = {
      {"kind 5", 5, 1, {}},
      {"kind not a number", 0, 1, [](RequestTable& t) { t.Set(comm::kKindRow, 1, "one"); }},
      {"option 0", 0, 1, [](RequestTable& t) { t.Set(comm::kOptionRow, 1, "0"); }},
      {"option 7", 0, 1, [](RequestTable& t) { t.Set(comm::kOptionRow, 1, "7"); }},
      {"work 0", 0, 1, [](RequestTable& t) { t.Set(comm::kWorkRow, 1, "0"); }},
      {"work 201", 0, 1, [](RequestTable& t) { t.Set(comm::kWorkRow, 1, "201"); }},
      {"work 1.5", 0, 1, [](RequestTable& t) { t.Set(comm::kWorkRow, 1, "1.5"); }},
      {"no work", 0, 1, [](RequestTable& t) { t.rows[comm::kWorkRow].resize(1); }},
      {"coat code", 0, 1, [](RequestTable& t) { t.Set(comm::kCoatRow, 1, "4X"); }},
      {"no sample", 0, 1, [](RequestTable& t) { t.rows[comm::kFirstSpectrumRow].resize(kG); }},
      {"kind 3 without a trial", 3, 1, {}},
      {"eleven trials", 0, 12, {}},
      {"kind 3 with ten trials", 3, 11, {}},
      {"bad reflectance", 0, 2, [](RequestTable& t) { t.Set(20, 3, "abc"); }},
      {"short band row", 0, 2, [](RequestTable& t) { t.rows[30].resize(kG + 2); }},
      {"bad texture", 0, 2, [](RequestTable& t) { t.Set(comm::kSiRow, 1, "x"); }},
      {"bad amount", 0, 2, [](RequestTable& t) { t.Colorant(comm::kFirstAbsorptionRow, 0, "123", "ten"); }},
      {"bad total", 0, 2, [](RequestTable& t) { t.Set(comm::kTotalsRow, kG + 2, "--"); }},
      {"fourth flop-control colorant", 0, 2,
       [](RequestTable& t) {
         // Writes F01 to F04 into four successive rows of one trial; three are the most it may
         // have.
         for (int k = 0; k < 4; ++k) t.Colorant(comm::kFirstFlopRow + k, 0, Format("F0%d", k + 1), "1");
       }},
      {"71 rows", 0, 1, [](RequestTable& t) { t.rows.resize(71); }},
      {"row 5 without a result field", 0, 1, [](RequestTable& t) { t.rows[comm::kResultRow].resize(1); }},
  };
  for (const auto& c : cases) {
    RequestTable t(c.kind, 7, c.samples);
    // Cases that are wrong by kind or count alone have an empty function, and calling that would
    // throw.
    if (c.spoil) c.spoil(t);
    EXPECT_NE(CheckCommunicationRequest(t.rows), "") << c.what;
  }
  // Nine trials with a correction of the next one, ten trials and an additive beside three
  // flop-control colorants are within bounds.
  EXPECT_EQ(CheckCommunicationRequest(RequestTable(3, 7, 10).rows), "");
  // Eleven samples are ten trials, the most a request of kind 0 may carry.
  EXPECT_EQ(CheckCommunicationRequest(RequestTable(0, 7, 11).rows), "");
  RequestTable additive(0, 7, 2);
  for (int k = 0; k < 3; ++k) additive.Colorant(comm::kFirstFlopRow + k, 0, Format("F0%d", k + 1), "1");
  // Fills the same fourth row as the refused case above, but with an additive, which does not
  // count towards the three flop-control colorants.
  additive.Colorant(comm::kFirstFlopRow + 3, 0, "A01", "1");
  EXPECT_EQ(CheckCommunicationRequest(additive.rows), "");
}

TEST_F(CommunicationFolderTest, ARefusedRequestLeavesTheWorkAsItWas) {
  FillWork();
  RequestTable t(4, kWork + 1, 3);
  // Field 7 is 1 + 1 * 5 + 1, geometry 1 of trial 0. The rest of the table is valid, so the check
  // has to get as far as row 40 before it finds anything wrong.
  t.Set(40, 7, "");  // one reflectance of trial 0 missing
  Drop("REQ1.csv", t);
  ProcessCommunicationFolder(window_);

  // The request leaves the input folder even when refused, and its answer carries the same file
  // name in the output folder.
  EXPECT_FALSE(platform::fs::FileExists(InputPath("REQ1.csv")));
  const core::DelimitedTable answer = Answer("REQ1.csv");
  EXPECT_EQ(ResultCode(answer), "2");
  ASSERT_EQ(answer.size(), t.rows.size());
  EXPECT_EQ(answer[40], t.rows[40]) << "the request rows come back unchanged";
  EXPECT_EQ(answer[11].size(), 1u) << "no result block";

  EXPECT_EQ(core::WorkTable[kWork].TargetSpectra[0][0], 0.33);
  // Memory was looked at just above. It is now emptied, so the values checked next can come only
  // from the files.
  core::ClearWorkSlot(kWork);
  core::ClearOutputData(0);
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetRead), 0);
  ASSERT_EQ(core::AccessOutputData(kWork, core::kOutputReadAll, 0), 0);
  ASSERT_EQ(core::AccessHistoryData(kWork, 0, core::kHistoryRead), 0);
  EXPECT_EQ(platform::text::FromField(core::WorkTable[kWork].Name), "KEEP ME");
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], 4);
  EXPECT_EQ(core::HistoryTable[0].TrialKind, 2);
  EXPECT_FALSE(window_.Saw("reload")) << "nothing of the work was reloaded or cleared";
}

TEST_F(CommunicationFolderTest, AStoreRequestFillsTheWorkFromAnEmptyOne) {
  FillWork();
  RequestTable t(0, kWork + 1, 3);  // the target and trials 0 and 1
  t.Set(comm::kOptionRow, 1, "5");
  t.Set(comm::kCoatRow, 1, "2S");
  t.Set(comm::kHeader3Row, 1, "THIRD TEXT");
  t.Set(comm::kHeader4Row, 1, "FOURTH");
  t.Set(comm::kHeader2Row, 1, std::string(40, 'X'));                            // longer than its 32-byte field
  // The three angles go to fields 1 to 3 of the target's block as 4, 5 and 6; the other texture
  // rows of the target stay without values and must read back as 0.
  for (int a = 0; a < 3; ++a) t.Set(comm::kSiRow, 1 + a, Format("%d", 4 + a));  // target Si
  t.Set(comm::kGRow, kG + 1, "7.5");                                            // trial 0 G
  // Trial 0: no totals, so its amounts become percent of their sum.
  t.Colorant(comm::kFirstAbsorptionRow, 0, "3123", "30");
  // The second amount of trial 0. With 30 before it and the additive's 10 below, the sum is 50;
  // the 5 of the unknown code takes no part.
  t.Colorant(comm::kFirstAbsorptionRow + 1, 0, "456", "10");
  t.Colorant(comm::kFirstAbsorptionRow + 2, 0, "999", "5");  // names no colorant: skipped
  t.Colorant(comm::kFirstFlopRow, 0, "A01", "10");           // an additive
  // Trial 1: a first-layer total of 80.
  t.Colorant(comm::kFirstAbsorptionRow, 1, "123", "40");
  // Field 12 is the amount column of trial 1. With a total given, its 40 is taken as a share of
  // 80, not of its own sum.
  t.Set(comm::kTotalsRow, 2 * kG + 2, "80");
  t.Set(comm::kBatchRow, 2 * kG + 2, "500");
  Drop("STORE.csv", t);
  ProcessCommunicationFolder(window_);

  EXPECT_FALSE(platform::fs::FileExists(InputPath("STORE.csv")));
  // Kind 0 stores and nothing more, so the output folder has to stay empty.
  EXPECT_TRUE(platform::fs::FindFiles(window_.output + "\\*.*").empty()) << "a store request is not answered";
  EXPECT_EQ(core::CurrentWork, kWork);
  EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), 2);
  core::WorkRecord& w = core::WorkTable[kWork];
  EXPECT_EQ(platform::text::FromField(w.Name), "") << "the request started from an empty work";
  EXPECT_EQ(w.CoatType, 3);
  EXPECT_EQ(platform::text::FromField(w.HeaderText3), "THIRD TEXT");
  EXPECT_EQ(platform::text::FromField(w.HeaderText4), "FOURTH");
  // The 32-byte field keeps 31 characters and its NUL, so the 40 are cut without running into the
  // field behind.
  EXPECT_EQ(platform::text::FromField(w.HeaderText2), std::string(31, 'X'));
  EXPECT_EQ(w.CorrectionType, 1);
  EXPECT_EQ(w.AppendMode, 0);
  EXPECT_EQ(w.CorrectionAutoMode, 1);
  EXPECT_EQ(w.JobMode, 1);
  EXPECT_DOUBLE_EQ(database::WorkBatchQuantity(w), 500.0);
  EXPECT_FLOAT_EQ(w.TextureValues[core::kTextureSi15], 4.0f);
  EXPECT_FLOAT_EQ(w.TextureValues[core::kTextureSi45], 5.0f);
  EXPECT_FLOAT_EQ(w.TextureValues[core::kTextureSi75], 6.0f);
  EXPECT_FLOAT_EQ(w.TextureValues[core::kTextureSg15], 0.0f);
  // The outer geometries and the last band catch a block that is shifted or one value short. For
  // geometry 4 and band 30 the percentage is 20 + 4 + 15 = 39, stored as 0.39.
  for (int g : {0, 4}) EXPECT_DOUBLE_EQ(w.TargetSpectra[g][30], RequestTable::Percent(0, g, 30) / 100.0);

  // The last trial is the current one, made by a calculation.
  EXPECT_EQ(core::CurrentHistoryStep, 1);
  // Kind 2 stands on the last trial alone; the one before it keeps 0.
  EXPECT_EQ(core::HistoryTable[1].TrialKind, 2);
  EXPECT_EQ(core::HistoryTable[0].TrialKind, 0);
  const core::HistoryRecord& t0 = core::HistoryTable[0];
  EXPECT_DOUBLE_EQ(t0.TrialSpectra[2][5], RequestTable::Percent(1, 2, 5) / 100.0);
  EXPECT_FLOAT_EQ(t0.TextureValues[core::kTextureG], 7.5f);
  EXPECT_EQ(t0.Formula.Ids[0], 2) << "3123 is looked up as \" 123\"";
  EXPECT_EQ(t0.Formula.Ids[1], 4);
  // The unknown code takes up no slot: the third one still holds -1, the mark of an empty slot.
  EXPECT_EQ(t0.Formula.Ids[2], -1);
  EXPECT_EQ(t0.ExtraIds[0], 6);
  // Of the sum of 50, 30 is 60 percent and 10 is 20 percent. The additive below gets 20 percent
  // too, because it belongs to the same sum.
  EXPECT_DOUBLE_EQ(t0.Formula.Amounts[0], 60.0);
  EXPECT_DOUBLE_EQ(t0.Formula.Amounts[1], 20.0);
  EXPECT_FLOAT_EQ(t0.ExtraAmounts[0], 20.0f);
  EXPECT_EQ(core::HistoryTable[1].Formula.Ids[0], 2);
  // 40 of the stated total of 80 is 50 percent. Its own sum would have given 100.
  EXPECT_DOUBLE_EQ(core::HistoryTable[1].Formula.Amounts[0], 50.0);
  // The trial's colour block against the target under illuminant 2 and observer 1.
  const core::ColourTriple target = core::SpectrumToLab(w.TargetSpectra[3], 2, 1);
  const core::ColourTriple trial = core::SpectrumToLab(t0.TrialSpectra[3], 2, 1);
  // The sign runs from target to trial: a positive first value means the trial is lighter. Value 3
  // is the colour distance and has no sign.
  EXPECT_NEAR(t0.ColourValues[3][0], trial[0] - target[0], 1e-9);
  EXPECT_NEAR(t0.ColourValues[3][3], core::DeltaEab(trial, target), 1e-9);

  // On file as well.
  core::ClearWorkSlot(kWork);
  // Emptied before the reads, so that what follows proves the files and not what memory still
  // held.
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetRead), 0);
  ASSERT_EQ(core::AccessHistoryData(kWork, 1, core::kHistoryRead), 0);
  EXPECT_EQ(core::WorkTable[kWork].CoatType, 3);
  EXPECT_EQ(core::HistoryTable[1].TrialKind, 2);
  EXPECT_EQ(core::TrialMeasuredMark(core::HistoryTable[1]), 1) << "marked measured where a registration reads it";
  EXPECT_NEAR(core::HistoryTable[1].TrialSpectra[0][0], RequestTable::Percent(2, 0, 0) / 100.0, 1e-6);
}

TEST_F(CommunicationFolderTest, OneRequestIsHandledPerTick) {
  // One sample is the target with no trial, the smallest table the check accepts. The two work
  // numbers differ, so CurrentWork tells which of the files was served.
  Drop("A.csv", RequestTable(0, 1, 1));
  Drop("B.csv", RequestTable(0, 2, 1));
  // The switch is looked at in the tick; with it off, both files must still be there.
  window_.communication_enabled = false;
  RunCommunicationFolderTick(window_);
  EXPECT_TRUE(platform::fs::FileExists(InputPath("A.csv"))) << "switched off: nothing is taken";
  window_.communication_enabled = true;
  RunCommunicationFolderTick(window_);
  EXPECT_FALSE(platform::fs::FileExists(InputPath("A.csv")));
  EXPECT_TRUE(platform::fs::FileExists(InputPath("B.csv")));
  // Work number 1 is index 0. A.csv was served and B.csv, later in name order, waits for the next
  // tick.
  EXPECT_EQ(core::CurrentWork, 0);
  RunCommunicationFolderTick(window_);
  EXPECT_FALSE(platform::fs::FileExists(InputPath("B.csv")));
  EXPECT_EQ(core::CurrentWork, 1);
}

// What the other program may leave in the input folder besides requests. A name holding a
// path separator is passed over (joined, its ".." steps would reach a file outside the
// folders); what is no regular file or larger than any request is answered "2" and set aside;
// none of them blocks the tick or the request behind it.
TEST_F(CommunicationFolderTest, WhatIsNoRequestIsPassedOverOrSetAsideAndTheNextServed) {
  const std::filesystem::path input = platform::fs::HostPath(window_.input);
  // Lies outside both exchange folders and holds a well-formed request, so that it would be
  // accepted if it were ever reached.
  const std::filesystem::path victim = platform::fs::HostPath("C:\\Corvane\\victim.csv");
  std::filesystem::create_directories(input);
  std::filesystem::create_directories(platform::fs::HostPath(window_.output));
  std::ofstream(victim, std::ios::binary) << RequestTable(0, 3, 1).Text();
  // On the host a backslash is an ordinary character, so this is one file directly inside the
  // input folder. It turns into a path with ".." steps only when joined to the folder name and
  // read with backslashes as separators.
  std::ofstream(input / "x\\..\\..\\..\\victim.csv", std::ios::binary) << RequestTable(0, 4, 1).Text();
  // Opening a pipe that has no writer blocks a plain reader, so a tick that opened this as a file
  // would hang.
  ASSERT_EQ(::mkfifo((input / "a.csv").c_str(), 0600), 0);
  // A source that never ends: reading it up to its end would not return.
  std::filesystem::create_symlink("/dev/zero", input / "b.csv");
  // Here the target is a regular file with a valid request; the link itself is the reason to
  // refuse it.
  std::filesystem::create_symlink(victim, input / "c.csv");
  std::filesystem::create_directories(input / "d.csv");
  {
    // Writing two bytes at offset kRequestBytesMax makes the file that much plus 2 bytes long,
    // over the limit, though it begins with a valid request. The inner block closes the stream, so
    // the full size is on disk before the tick.
    std::ofstream huge(input / "e.csv", std::ios::binary);
    huge << RequestTable(0, 5, 1).Text();
    huge.seekp(comm::kRequestBytesMax);
    huge << "\r\n";
  }
  Drop("f.csv", RequestTable(0, 2, 1));

  ProcessCommunicationFolder(window_);
  // Work number 2 is index 1. The other tables carry 3, 4 and 5, so serving one of them instead
  // would show here.
  EXPECT_EQ(core::CurrentWork, 1) << "the request behind them was served in the same tick";
  EXPECT_FALSE(std::filesystem::exists(input / "f.csv"));
  for (const char* name : {"a.csv", "b.csv", "c.csv", "e.csv"}) {
    EXPECT_EQ(ResultCode(Answer(name)), "2") << name;
    // The six rows run up to the result row, number 5, which is enough to carry the code; a
    // refused request that could be read returns all its rows.
    EXPECT_EQ(Answer(name).size(), 6u) << name << ": no rows of what is no request";
    // symlink_status looks at the entry itself. Plain exists() would follow b.csv and c.csv and
    // report on what they point to.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(input / name))) << name;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(input / (std::string(name) + ".rejected"))))
        << name;
  }
  // A directory is left where it is and gets no answer, unlike the entries above.
  EXPECT_TRUE(std::filesystem::is_directory(input / "d.csv"));
  EXPECT_FALSE(std::filesystem::exists(platform::fs::HostPath(window_.output) / "d.csv"));
  EXPECT_TRUE(std::filesystem::exists(input / "x\\..\\..\\..\\victim.csv")) << "not the window's to take";
  EXPECT_EQ(std::filesystem::file_size(victim), RequestTable(0, 3, 1).Text().size()) << "never read nor replaced";

  // The files renamed to ".rejected" must not be picked up again, and the passed-over names stay
  // passed over.
  ProcessCommunicationFolder(window_);
  EXPECT_EQ(core::CurrentWork, 1) << "nothing more is a request";
}

// A request written in place is read only once its writer has closed it and it stayed
// unchanged for the settle time, however long the writer pauses while it holds the file open;
// one linked in (no write or close ever comes) once its creation mark expired. Neither is read
// part way and lost.
TEST_F(CommunicationFolderTest, ARequestIsTakenOnlyOnceItIsComplete) {
  using std::chrono::milliseconds;
  platform::fs::PeerIntake& intake = CommunicationIntake();
  // Time moves only where the test adds to this variable; the intake's clock reads it by
  // reference, so the waits below take no real time.
  auto now = platform::fs::PeerIntake::Clock::time_point{};
  intake.set_clock([&now] { return now; });
  intake.set_settle(milliseconds(platform::fs::kDefaultPeerSettleMs));
  intake.set_creation_expiry(milliseconds(platform::fs::kDefaultCreationExpiryMs));
  intake.set_writing_expiry(milliseconds(platform::fs::kDefaultWritingExpiryMs));
  const std::filesystem::path input = platform::fs::HostPath(window_.input);
  std::filesystem::create_directories(input);
  // The watch has to stand before the file appears, because it is the opening and closing of the
  // file that tell the intake whether a writer is still at work.
  ProcessCommunicationFolder(window_);  // the folder is watched from here on
  ASSERT_TRUE(intake.watch().Watching());

  // 24 of the 72 rows, then the writer pauses 2.5 s twice with the file open.
  const std::string text = RequestTable(0, 3, 2).Text();
  // After each step this is the offset just behind a line end, so after 24 steps it is where row
  // 24 begins, and the first write stops at a clean row boundary. Such a part looks like a
  // well-formed short file, which makes it a hard case to tell from a whole one.
  std::size_t cut = 0;
  for (int row = 0; row < 24; ++row) cut = text.find("\r\n", cut) + 2;
  // Written in place through a descriptor, unlike Drop, which puts the file down atomically and
  // could not show a half-written state.
  const int fd = ::open((input / "w.csv").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, text.data(), cut), static_cast<ssize_t>(cut));
  // The tick before the clock moves lets the intake note the file as it is, and the tick after it
  // finds it unchanged for 2.5 s. An unchanged file is not enough while it is held open.
  for (int pause = 0; pause < 2; ++pause) {
    ProcessCommunicationFolder(window_);
    now += milliseconds(2500);
    ProcessCommunicationFolder(window_);
    ASSERT_TRUE(std::filesystem::exists(input / "w.csv")) << "still held open by its writer";
  }
  ASSERT_EQ(::write(fd, text.data() + cut, text.size() - cut), static_cast<ssize_t>(text.size() - cut));
  // By now 7.5 s have passed since the file was created, and it holds its full text, yet it must
  // still wait for the close.
  now += milliseconds(2500);
  ProcessCommunicationFolder(window_);
  EXPECT_TRUE(std::filesystem::exists(input / "w.csv")) << "written whole, not closed yet";
  ::close(fd);
  // This tick sees the close and starts the settle time; without it the 250 ms below would have no
  // start to count from.
  ProcessCommunicationFolder(window_);
  EXPECT_TRUE(std::filesystem::exists(input / "w.csv")) << "closed just now";
  now += milliseconds(250);
  ProcessCommunicationFolder(window_);
  EXPECT_FALSE(std::filesystem::exists(input / "w.csv"));
  EXPECT_EQ(core::CurrentWork, 2);
  // Both the band rows past row 24 and the trial's columns are needed for this value, so a request
  // cut short could not give it.
  EXPECT_NEAR(core::HistoryTable[0].TrialSpectra[0][0], RequestTable::Percent(1, 0, 0) / 100.0, 1e-6)
      << "read whole: the trial came with it";

  const std::filesystem::path aside = platform::fs::HostPath("C:\\aside.tmp");
  std::ofstream(aside, std::ios::binary) << RequestTable(0, 5, 1).Text();
  // A hard link makes the complete file appear under its new name at once. No write or close
  // follows, so the settle rule for written files has nothing to start from and the creation
  // expiry must release it.
  ASSERT_EQ(::link(aside.c_str(), (input / "l.csv").c_str()), 0);
  ASSERT_EQ(::unlink(aside.c_str()), 0);
  ProcessCommunicationFolder(window_);
  // The tick before this one saw the new name at time t. At t + 999 ms the file must still be
  // there, and one millisecond later it must go, which pins the expiry to exactly 1000 ms.
  now += milliseconds(999);
  ProcessCommunicationFolder(window_);
  EXPECT_TRUE(std::filesystem::exists(input / "l.csv"));
  now += milliseconds(1);
  ProcessCommunicationFolder(window_);
  EXPECT_FALSE(std::filesystem::exists(input / "l.csv"));
  EXPECT_EQ(core::CurrentWork, 4);
}

// A request taken and cut off by a kill before its answer: the next start (the first tick that
// serves the folder) answers it "2" with its rows, as a request whose wait failed; one killed
// once its answer stood keeps that answer. A calculation killed at each of its writes.
TEST_F(CommunicationFolderTest, ARequestCutOffByAKillIsAnsweredAtTheNextStart) {
  platform::fs::SetRecoveryReporter([](const std::string&) {});  // the killed runs' torn records
  const std::filesystem::path input = platform::fs::HostPath(window_.input);
  const std::filesystem::path output = platform::fs::HostPath(window_.output);
  // Stands in for the calculation: it puts down one candidate and then reports the end. The
  // release order makes the candidate visible to whoever reads the status with acquire order.
  window_.worker_body = [] {
    core::OutputTable[0].Formula.Ids[0] = 2;
    core::OutputTable[0].PredictedSpectra[0][0] = 0.3;
    core::CalcProgressBlock.CalcStatus.store(core::kCalcDone, std::memory_order_release);
  };
  // The answer to an earlier request of that name, which must never pass for this one's.
  RequestTable earlier(comm::kSearch, 9, 1);
  // The old answer has code "1" and work number 9. Taken for the new one it would look like a
  // success, and its work row would give it away.
  earlier.Set(comm::kResultRow, 1, "1");
  const std::string old_answer = earlier.Text();
  // Puts both folders back to the same start for every run: the old answer in the output folder
  // and one fresh request in the input folder. What a killed run left behind must not reach the
  // next one.
  const auto seed = [&] {
    std::filesystem::remove_all(input);
    std::filesystem::remove_all(output);
    std::filesystem::create_directories(input);
    std::filesystem::create_directories(output);
    ASSERT_TRUE(platform::fs::WriteFileAtomically(AnswerPath("K.csv"), old_answer));
    Drop("K.csv", RequestTable(comm::kCalculate, kWork + 1, 1));
    // No watch carried into the killed run: the folder is watched afresh, as at a start.
    CommunicationIntake().Reset();
    CommunicationIntake().Watch(platform::fs::FolderWatch());
  };
  const auto run = [this] {
    ProcessCommunicationFolder(window_);
    return true;
  };
  seed();
  ProcessCommunicationFolder(window_);  // the work files made once, as an installation has them
  ASSERT_EQ(ResultCode(Answer("K.csv")), "1");
  // The worker has to be finished before the folders are reset and the child runs begin, or it
  // could still be working on shared state.
  calc::WaitCalcWorker();
  seed();
  // Counts the writes of one undisturbed run, which gives the range of kill points for the loop
  // below. The earlier complete run already made the work files, so their first creation is not
  // among them.
  const std::uint64_t writes = platform::fs::crash_harness::RunChild(run, 0, 0).writes;
  ASSERT_GT(writes, 0u);

  int untaken = 0, lost = 0, answered = 0;
  for (std::uint64_t n = 1; n <= writes; ++n) {
    seed();
    // A kill that a recovered journal's writes moved past the end finds the run complete.
    platform::fs::crash_harness::RunChild(run, n, 0);
    // The kill came before the request was taken. It still stands under its own name, so nothing
    // is lost and there is no answer to judge.
    if (std::filesystem::exists(input / "K.csv")) {
      ++untaken;  // not taken yet: the next tick takes it
      continue;
    }
    const auto answer_file = platform::fs::ReadWholeFile(AnswerPath("K.csv"));
    // The output folder is never empty here because of the seeded answer, so an answer counts as
    // this request's only if its bytes differ from that one.
    const bool answer_stood = answer_file && std::string(answer_file->begin(), answer_file->end()) != old_answer;
    // A fresh intake stands for the restarted program, whose first tick has to find the taken
    // request by its file alone.
    CommunicationIntake().Reset();
    CommunicationIntake().Watch(platform::fs::FolderWatch());
    ProcessCommunicationFolder(window_);
    // The name under which a taken request is kept must be gone once it is answered, or the next
    // start would answer it again.
    EXPECT_FALSE(std::filesystem::exists(input / platform::fs::TakenName("K.csv"))) << n;
    const core::DelimitedTable a = Answer("K.csv");
    // At least the 72 request rows: an answer that was complete before the kill may have more.
    EXPECT_GE(a.size(), static_cast<std::size_t>(comm::kRequestRows)) << n << ": the request's rows";
    EXPECT_EQ(a[comm::kWorkRow].at(1), std::to_string(kWork + 1)) << n << ": this request's answer";
    if (answer_stood) {
      ++answered;
      EXPECT_EQ(ResultCode(a), "1") << n;
    } else {
      ++lost;
      EXPECT_EQ(ResultCode(a), "2") << n;
    }
  }
  platform::fs::SetRecoveryReporter(nullptr);
  // All three outcomes have to occur. If the kill points missed one of them, the checks in its
  // branch would have passed without being run.
  EXPECT_GT(untaken, 0);
  EXPECT_GT(lost, 0);
  EXPECT_GT(answered, 0);
}

TEST(CommunicationRequestText, LinesEndAtLineFeedsWithoutTheirCarriageReturn) {
  // Four lines from one text: a blank line is a row with one empty field, a CR that is not
  // followed by LF stays in its field, a comma at the end opens an empty last field, and the last
  // line counts without a line end.
  const core::DelimitedTable rows = SplitRequestText("a,b\r\n\r\nc\rd,\ne");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (core::FieldList{"a", "b"}));
  EXPECT_EQ(rows[1].size(), 1u);
  EXPECT_EQ(rows[2], (core::FieldList{"c\rd", ""}));
  EXPECT_EQ(rows[3], (core::FieldList{"e"}));
}

TEST_F(CommunicationFolderTest, ACalculationAnswersWithTwentyCandidatesAndItsFactors) {
  RequestTable t(4, kWork + 1, 1);
  t.Set(comm::kCoatRow, 1, "3P");
  window_.worker_body = [] {
    // Five candidates more than the answer may hold, so the limit of 20 is really put to work.
    for (int k = 0; k < 25; ++k) {
      core::OutputRecord& o = core::OutputTable[k];
      for (int g = 0; g < kG; ++g) o.PredictedSpectra[g].fill(0.25 + 0.001 * k);
      // Slots 0 and 4 of the formula belong to different layers, and the answer must put them in
      // different row groups, from row 54 and from row 58.
      o.Formula.Ids[0] = 2, o.Formula.Amounts[0] = 40.0;  // base layer
      o.Formula.Ids[4] = 4, o.Formula.Amounts[4] = 10.0;  // top layer
      o.ExtraIds[5] = 6, o.ExtraAmounts[5] = 2.0f;        // an additive of the top layer
      o.TextureValues[core::kTextureSa45] = 3.25f;
    }
    core::CalcProgressBlock.CalcStatus.store(core::kCalcDone, std::memory_order_release);
  };
  Drop("CCM.csv", t);
  ProcessCommunicationFolder(window_);

  const core::DelimitedTable a = Answer("CCM.csv");
  ASSERT_EQ(ResultCode(a), "1");
  EXPECT_TRUE(window_.Saw("wait 600000"));
  // The label and 20 blocks of six fields make 121. Block k starts at field 1 + 6k, so the
  // twentieth heading is in field 115.
  ASSERT_EQ(a[11].size(), 1u + 20 * 6) << "20 blocks of six fields";
  EXPECT_EQ(a[11][1], "CANDIDATE NO:01");
  EXPECT_EQ(a[11][1 + 19 * 6], "CANDIDATE NO:20");
  EXPECT_EQ(a[14][1], "60");
  // Band rows carry kG values a block; the reflectance in percent.
  EXPECT_EQ(a[16].size(), 1u + kG + 20 * kG);
  // Field 0 is the label and fields 1 to 5 are the target, so the first candidate starts at field
  // 6. Its 0.25 is written as 25.00 percent.
  EXPECT_EQ(a[16][1 + kG], "25.00");
  // The amounts are percent of the work's batch quantity (the window's default of 1000).
  EXPECT_EQ(a[54][1], "123") << "the first five characters of the name, trimmed";
  // 40 percent of the 1000 batch. In the same way the top layer's 10 percent gives 100 and the
  // additive's 2 percent gives 20.
  EXPECT_EQ(a[54][2], "400.00");
  EXPECT_EQ(a[58][1], "456");
  EXPECT_EQ(a[58][2], "100.00");
  EXPECT_EQ(a[55][1], "");
  EXPECT_EQ(a[69][1], "A01");
  EXPECT_EQ(a[69][2], "20.00");
  EXPECT_EQ(a[51][2], " 3.25") << "Sa at 45 degrees";
  EXPECT_EQ(a[70][2], "1000.00");
  EXPECT_EQ(a[70][3], "1000.00") << "a three-coat answer gives factor B";
  EXPECT_EQ(a[71][2], "1000.00");
}

TEST_F(CommunicationFolderTest, TheResultCodeFollowsHowTheCalculationEnded) {
  // The wait's outcome and the worker's status are set separately. In the time-out and failed-wait
  // cases the worker reports success, so the code has to follow the wait there; in the first case
  // the wait ends well and the status decides.
  const struct {
    const char* what;
    WorkerWait wait;
    int status;
    const char* code;
  } cases[] = {
      {"failed worker", WorkerWait::kEnded, core::kCalcFailed, "2"},
      {"time-out", WorkerWait::kTimedOut, core::kCalcDone, "0"},
      {"wait failed", WorkerWait::kFailed, core::kCalcDone, "2"},
  };
  for (const auto& c : cases) {
    // A local copy for the lambda to take by value, so the worker holds no reference to the
    // table's entry.
    const int status = c.status;
    window_.worker_body = [status] {
      core::OutputTable[0].Formula.Ids[0] = 2;
      core::CalcProgressBlock.CalcStatus.store(status, std::memory_order_release);
    };
    window_.wait_answer = c.wait;
    Drop("R.csv", RequestTable(4, kWork + 1, 1));
    ProcessCommunicationFolder(window_);
    const core::DelimitedTable a = Answer("R.csv");
    EXPECT_EQ(ResultCode(a), c.code) << c.what;
    EXPECT_EQ(a[11].size(), 1u) << c.what << ": no result block";
    // The worker must have returned, and the window's timer step must have run, before the next
    // round installs another body and starts again.
    calc::WaitCalcWorker();
    window_.Calc().OnTimer();
  }
  // No measured target: nothing runs, and the request says so.
  window_.wait_answer = WorkerWait::kEnded;
  RequestTable dark(4, kWork + 1, 1);
  // Sets geometry 0 of the target to zero in all 31 bands. The fields are still valid numbers, so
  // the table passes as well formed and the refusal comes later.
  for (int b = 0; b < 31; ++b) dark.Set(comm::kFirstSpectrumRow + b, 1, "0");
  Drop("R.csv", dark);
  ProcessCommunicationFolder(window_);
  EXPECT_EQ(ResultCode(Answer("R.csv")), "2");
}

TEST_F(CommunicationFolderTest, ACorrectionOfTheNextTrialAnswersWithThatTrial) {
  RequestTable t(3, kWork + 1, 3);  // trials 0 and 1; the correction makes trial 2
  t.Set(comm::kOptionRow, 1, "1");  // correction by added weight
  // Field 12 of the totals row belongs to trial 1, the last measured trial and the one the
  // correction starts from.
  t.Set(comm::kTotalsRow, 2 * kG + 2, "250");
  // Creates trial 2 in memory and on file before reporting the end, because the answer is built
  // from that trial and not from the candidates.
  window_.worker_body = [] {
    core::HistoryRecord& h = core::HistoryTable[2];
    h.TrialKind = 2;
    h.TrialSpectra = core::HistoryTable[1].TrialSpectra;
    h.Formula.Ids[0] = 2, h.Formula.Amounts[0] = 10.0;
    h.StepDoubles[0] = 400.0;
    core::AccessHistoryData(core::CurrentWork, 2, core::kHistoryWrite);
    core::CalcProgressBlock.CalcStatus.store(core::kCalcDone, std::memory_order_release);
  };
  Drop("COR.csv", t);
  ProcessCommunicationFolder(window_);

  EXPECT_TRUE(window_.Saw("next trial"));
  ASSERT_EQ(window_.started.size(), 1u);
  EXPECT_EQ(window_.started[0], "CorrectByWeightThread");
  const core::DelimitedTable a = Answer("COR.csv");
  ASSERT_EQ(ResultCode(a), "1");
  // The label and one block of six fields, against the 20 blocks of a calculation.
  ASSERT_EQ(a[11].size(), 7u) << "one block";
  EXPECT_EQ(a[11][1], "C2");
  // 10 percent of 400 is 40. The batch of 250 given in the request would have led to 25.
  EXPECT_EQ(a[54][2], "40.00") << "10 % of the trial's own total of 400";
}

TEST_F(CommunicationFolderTest, TheWorkerWaitEndsAtTheTimeOutOrWhenTheWorkerHasReturned) {
  // The worker refers to this variable on the test's stack, so it has to be released and waited
  // for before the test ends.
  std::atomic<bool> release{false};
  ASSERT_TRUE(calc::StartCalcWorker([&](std::stop_token) {
    while (!release.load()) platform::thread::SleepMs(1);
  }));
  // The worker cannot end until `release` is set, so the 20 ms are sure to run out. The worker
  // goes on running after the time-out.
  EXPECT_EQ(WaitForCalcWorker(20), WorkerWait::kTimedOut) << "the worker is held";
  release = true;
  EXPECT_EQ(WaitForCalcWorker(comm::kWaitMs), WorkerWait::kEnded);
  EXPECT_FALSE(calc::CalcWorkerRunning());
  // With no worker running, even a wait of 0 ms reports an end and not a time-out.
  EXPECT_EQ(WaitForCalcWorker(0), WorkerWait::kEnded) << "no worker";
}

TEST_F(CommunicationFolderTest, ClearCurrentWorkEmptiesTheWorkInMemoryAndOnFile) {
  FillWork();
  // Set to values other than the -1 and 0 expected afterwards, so that a clearing that skipped
  // them would be noticed.
  core::CurrentHistoryStep = 0;
  core::CurrentOutput = 5;
  core::MeasureConditions.MeasureType = 1;
  // One image each for the target, a candidate and a trial. Candidate 99 and trial 9 are far from
  // the first slot, so clearing just the start of a range would leave a file behind.
  const std::string target_image = core::BuildSampleImagePath(core::kImageSourceWork, 0, kWork, 0, 0, 1);
  const std::string candidate_image = core::BuildSampleImagePath(core::kImageSourceWork, 1, kWork, 99, 0, 1);
  const std::string step_image = core::BuildSampleImagePath(core::kImageSourceWork, 2, kWork, 9, 0, 1);
  for (const std::string& p : {target_image, candidate_image, step_image})
    ASSERT_TRUE(platform::fs::WriteFileAtomically(p, "BM")) << p;
  ClearCurrentWork(window_);

  EXPECT_EQ(core::CurrentHistoryStep, -1);
  EXPECT_EQ(core::CurrentOutput, 0);
  EXPECT_TRUE(window_.Saw("drop images"));
  for (const std::string& p : {target_image, candidate_image, step_image})
    EXPECT_FALSE(platform::fs::FileExists(p)) << p;
  EXPECT_EQ(core::WorkTable[kWork].TargetSpectra[0][0], 0.0);
  // Memory is filled with 9 so that the reads have something to replace. Without it, the empty
  // values left by the clearing could pass for values read from file.
  core::OutputTable[0].Formula.Ids[0] = 9;
  core::HistoryTable[0].TrialKind = 9;
  ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetRead), 0);
  ASSERT_EQ(core::AccessOutputData(kWork, core::kOutputReadAll, 0), 0);
  ASSERT_EQ(core::AccessHistoryData(kWork, 0, core::kHistoryRead), 0);
  EXPECT_EQ(platform::text::FromField(core::WorkTable[kWork].Name), "");
  // An empty formula slot is -1, not 0, since 0 is an index too.
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], -1);
  EXPECT_EQ(core::HistoryTable[0].TrialKind, 0);
}

}  // namespace
}  // namespace app
