/*
 * Exercises the work CSV file in both directions: the text an export writes, the tables an import
 * fills, and the refusals that must leave things as they were. The fixture builds one work in slot
 * 0 with its trial in output 3, using values that survive the printed precision. Tests export that
 * work, sometimes edit the text, and import it into another slot. An import puts its trial in
 * output 0, so that is where the results are checked. The work, output and history tables are
 * global, so the order of seeding, importing and checking matters.
 */
#include "database/exchange/work_csv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/records/output_files.h"
#include "core/data/records/target_files.h"
#include "core/data/tables/amount_search_tables.h"
#include "database/exchange/tests/exchange_fixture.h"
#include "platform/text/text.h"

namespace database::testing {
namespace {

// A reflectance that "%6.2f" of percent carries exactly.
core::AngleSpectra Rounded(const core::AngleSpectra& a) {
  // Rounds to four decimals of reflectance, which are two decimals of percent: 0.123456 becomes
  // 0.1235 and is printed as 12.35. Without this the round trip would differ by the rounding of
  // the print.
  core::AngleSpectra r{};
  for (std::size_t g = 0; g < 10; ++g)
    for (std::size_t b = 0; b < 31; ++b) r[g][b] = std::round(a[g][b] * 10000.0) / 10000.0;
  return r;
}

// The tolerance absorbs the last-bit difference from multiplying by 100, printing, parsing and
// dividing again. A failed ASSERT leaves only this helper, so the calling test goes on with its
// next check.
void ExpectSameSpectra(const core::AngleSpectra& a, const core::AngleSpectra& b, int geometries, const char* what) {
  for (int g = 0; g < geometries; ++g)
    for (int k = 0; k < 31; ++k)
      ASSERT_NEAR(a[static_cast<std::size_t>(g)][static_cast<std::size_t>(k)],
                  b[static_cast<std::size_t>(g)][static_cast<std::size_t>(k)], 1e-12)
          << what << " geometry " << g << " band " << k;
}

class WorkCsvTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    const core::DataPathTableRecord& p = core::DataPathTable;
    // An import stores target, history and output records, so the data files are set up before a
    // test runs.
    for (const std::string* file : {&p.TDdataPath, &p.TDCdataPath, &p.TLdataPath, &p.HSTdataPath, &p.HSTSdataPath,
                                    &p.OPTdataPath, &p.OPTCMPLXdataPath})
      Touch(*file);
    std::filesystem::create_directories(Host(core::DataFolder + "\\Csv"));

    MakeWork(0, Rounded(Sample(0.30, 0.40, 10)));
    core::WorkRecord& w = core::WorkTable[0];
    w.SubstrateSpectra = Rounded(Sample(0.05, 0.02, 20));
    platform::text::CopyToField("ABC", w.Name);
    w.Illuminant = 0;
    w.Observer = core::kObserver10;
    w.ComplexInt32_33608 = 17;
    // Gives 3, 2, 1, 0: four distinct values, so a changed order of the lines would show.
    for (int k = 0; k < 4; ++k) w.ColorantCounts[k] = 3 - k;
    core::FormulaTotal(w) = 95.5;
    // 12.25 has an exact binary form and fits two decimals, so the double and its float copy can
    // be compared for equality after the import.
    w.HidingPowerValue = 12.25;

    core::OutputRecord& o = core::OutputTable[3];
    o.PredictedSpectra = Rounded(Sample(0.28, 0.42, 11));
    // Ids count from 0 here and from 1 in the file, so this id 2 is written as 3.
    o.Formula.Ids[0] = 2, o.Formula.Amounts[0] = 12.5;
    // Id 0 is a real colorant and must not be taken for an empty slot, which holds -1. The amount
    // 0.0625 uses the four printed decimals in full.
    o.Formula.Ids[5] = 0, o.Formula.Amounts[5] = 0.0625;
    o.Formula.Ids[core::kMetallicSlot0 + 1] = 1, o.Formula.Amounts[core::kMetallicSlot0 + 1] = 30.25;
    o.Formula.Ids[core::kFlopSlot0 + 2] = 99, o.Formula.Amounts[core::kFlopSlot0 + 2] = 1.5;
    o.Formula.Ids[core::kPearlSlot0] = 100, o.Formula.Amounts[core::kPearlSlot0] = 7.0;  // names no colorant
  }

  std::string Exported() {
    EXPECT_EQ(ExportWorkCsv(0, 3, -1), 0);
    return TextOf(WorkCsvPath(0, 3, -1));
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    // Expects each line to end in CR LF, since the next line is taken to start two characters
    // after the end found.
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find("\r\n", at);
      lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }
};

TEST_F(WorkCsvTest, FileNamesCountFromOneAndKeepToTheCsvFolder) {
  EXPECT_EQ(WorkCsvPath(0, 3, -1), core::DataFolder + "\\Csv\\ABC_0001_04_0.csv");
  EXPECT_EQ(WorkCsvPath(0, 3, 1), core::DataFolder + "\\Csv\\ABC_0001_04_2.csv");
  // The separators, the colon, the star and the leading dot become underscores, while the second
  // dot stays. Work 12 and output 0 appear as 0013 and 01.
  platform::text::CopyToField("..\\up/x:y*", core::WorkTable[12].Name);
  EXPECT_EQ(WorkCsvPath(12, 0, -1), core::DataFolder + "\\Csv\\_._up_x_y__0013_01_0.csv");
}

TEST_F(WorkCsvTest, ExportWritesFifteenLinesOfThirtySevenFields) {
  const std::string text = Exported();
  const std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 15u);
  ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
  // 36 commas separate 37 fields; empty slots must keep their commas for this to hold.
  for (const std::string& line : lines) EXPECT_EQ(std::count(line.begin(), line.end(), ','), 36) << line;
  // "%8.4f" pads 12.5000 to eight characters, hence the blank after the comma.
  EXPECT_EQ(lines[0].substr(0, 15), "ABC,3, 12.5000,");
  EXPECT_EQ(lines[1].substr(0, 6), "ABC,,,");  // an empty slot: two empty fields
  // The sixth line carries slot 5: the mode word 0, then id 0 written as colorant 1.
  EXPECT_EQ(lines[5].substr(0, 13), "0,1,  0.0625,");
  EXPECT_EQ(lines[6].substr(0, 5), "17,,,");           // the spare value; metallic slot 1 empty
  EXPECT_EQ(lines[7].substr(0, 13), "0,2, 30.2500,");  // illuminant 0, metallic slot 2
  EXPECT_EQ(lines[9].substr(0, 4), "3,,,");            // pearl id 100 names no colorant
  EXPECT_EQ(lines[13].substr(0, 10), " 95.500,,,");
  // The last line carries slot 14, the third flop slot, where id 99 is written as 100, the highest
  // colorant number.
  EXPECT_EQ(lines[14].substr(0, 19), " 12.25,100,  1.5000");
  // The bands: reflectance x 100 with two decimals, the last field of the line.
  const double last = core::WorkTable[0].SubstrateSpectra[4][30] * 100.0;
  EXPECT_EQ(lines[14].substr(lines[14].rfind(',')), platform::text::Format(",%6.2f", last));
}

TEST_F(WorkCsvTest, AnExportedWorkImportsAsTheSameWork) {
  Exported();
  // Copies, not references, so that the import and the later clearing and reading of the global
  // tables cannot change the expected values.
  const core::WorkRecord original = core::WorkTable[0];
  const core::OutputRecord trial = core::OutputTable[3];
  platform::text::CopyToField("OLD", core::WorkTable[7].Name);
  // The old name, this selection mark and the history kind below are leftovers that the import
  // must replace or clear.
  core::WorkTable[7].SelectionStates[0][4] = 1;
  core::HistoryTable[2].TrialKind = 2;

  ASSERT_EQ(ImportWorkCsv(7, WorkCsvPath(0, 3, -1)), 0);
  EXPECT_TRUE(Shown().empty());
  // Runs twice, on the tables as the import left them and again after reading the stored records;
  // `what` tells the two apart in a failure.
  auto check = [&](const char* what) {
    const core::WorkRecord& w = core::WorkTable[7];
    EXPECT_STREQ(w.Name, "ABC") << what;
    EXPECT_EQ(w.ComplexInt32_33608, 17) << what;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(w.ColorantCounts[k], 3 - k) << what;
    EXPECT_EQ(core::FormulaTotal(w), 95.5) << what;
    EXPECT_EQ(w.HidingPowerValue, 12.25) << what;
    EXPECT_EQ(w.JobFloats5240[0], 12.25f) << what;
    EXPECT_EQ(w.SelectionStates[0][4], 0) << what;
    ExpectSameSpectra(w.TargetSpectra, original.TargetSpectra, 5, what);
    ExpectSameSpectra(w.SubstrateSpectra, original.SubstrateSpectra, 5, what);
    const core::OutputRecord& o = core::OutputTable[0];
    ExpectSameSpectra(o.PredictedSpectra, trial.PredictedSpectra, 5, what);
    for (int s = 0; s < core::kGroupedSlots; ++s) {
      // The first pearl slot held id 100, which the export wrote as empty, so it comes back as -1
      // with amount 0.
      const bool kept = s != core::kPearlSlot0;
      EXPECT_EQ(o.Formula.Ids[s], kept ? trial.Formula.Ids[s] : -1) << what << " slot " << s;
      EXPECT_EQ(o.Formula.Amounts[s], kept ? trial.Formula.Amounts[s] : 0.0) << what << " slot " << s;
    }
  };
  EXPECT_EQ(core::WorkTable[7].Illuminant, 0);
  EXPECT_EQ(core::WorkTable[7].Observer, core::kObserver10);
  EXPECT_EQ(core::HistoryTable[2].TrialKind, 0);
  check("in memory");

  // What was stored reads back the same (reading gives the current illuminant and observer).
  core::ClearWorkSlot(7);
  core::ClearOutputData(0);
  ASSERT_EQ(core::AccessTargetData(7, core::kTargetRead), 0);
  ASSERT_EQ(core::AccessOutputData(7, core::kOutputReadAll, 0), 0);
  check("stored");
}

TEST_F(WorkCsvTest, ColorantNumbersThatNameNoColorantLeaveTheSlotEmpty) {
  std::vector<std::string> lines = Lines(Exported());
  // Number 0 would be id -1 and number 150 id 149, both outside 0..99. Each replacement is as long
  // as the text it replaces, so the other fields stay put and the file is still accepted.
  lines[0].replace(0, 15, "ABC,0, 12.5000,");
  lines[7].replace(0, 13, "0,150, 30.2500,");
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  ASSERT_EQ(ImportWorkCsv(1, WriteText("ids.csv", text)), 0);
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], -1);
  EXPECT_EQ(core::OutputTable[0].Formula.Amounts[0], 0.0);
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[core::kMetallicSlot0 + 1], -1);
  // Slot 5 was not edited and shows that its neighbours are imported as usual.
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[5], 0);
}

TEST_F(WorkCsvTest, MalformedFilesAreRefusedBeforeAnythingChanges) {
  const std::string good = Exported();
  const std::vector<std::string> lines = Lines(good);
  auto join = [](std::vector<std::string> l) {
    std::string t;
    for (const std::string& line : l) t += line + "\r\n";
    return t;
  };
  std::vector<std::string> fourteen(lines.begin(), lines.begin() + 14);
  std::vector<std::string> short_line = lines;
  // Cutting at the last comma drops the final band and leaves 36 fields.
  short_line[3].erase(short_line[3].rfind(','));
  std::vector<std::string> extra_field = lines;
  extra_field[9] += ",1";
  std::vector<std::string> text_code = lines;
  // The eighth line starts with the illuminant, which must be an integer code.
  text_code[7].replace(0, 1, "D65");
  std::vector<std::string> text_band = lines;
  text_band[2].replace(text_band[2].rfind(',') + 1, std::string::npos, "dark");
  std::vector<std::string> text_amount = lines;
  text_amount[0].replace(0, 15, "ABC,3,lots,,,,,");
  std::vector<std::string> long_line = lines;
  long_line[4] += std::string(100000, '0');
  std::vector<std::string> long_name = lines;
  long_name[0].replace(0, 3, std::string(64, 'N'));
  struct Case {
    const char* what;
    std::string file;
    const char* message;
  } cases[] = {
      {"empty", "", "Target Data Reading Failer !!"},
      {"14 lines", join(fourteen), "Target Data Reading Failer !!"},
      {"36 fields", join(short_line), "Read Error."},
      {"38 fields", join(extra_field), "Read Error."},
      {"non-numeric code", join(text_code), "Read Error."},
      {"non-numeric band", join(text_band), "Read Error."},
      {"non-numeric amount", join(text_amount), "Read Error."},
      {"100,000 characters", join(long_line), "Read Error."},
      {"64-character name", join(long_name), "Read Error."},
  };
  const std::vector<std::uint8_t> stored = Bytes(core::DataPathTable.TDdataPath);
  // These marks in the work, output and history tables would be lost if the import cleared them
  // before it had checked the file.
  platform::text::CopyToField("KEEP", core::WorkTable[7].Name);
  core::OutputTable[0].Formula.Ids[0] = 42;
  core::HistoryTable[1].TrialKind = 2;
  for (const Case& c : cases) {
    // Clearing the prompter lets the comparison below require exactly one message per case.
    prompter_->Clear();
    EXPECT_EQ(ImportWorkCsv(7, WriteText("bad.csv", c.file)), -1) << c.what;
    EXPECT_EQ(Shown(), (std::vector<std::string>{c.message})) << c.what;
    EXPECT_STREQ(core::WorkTable[7].Name, "KEEP") << c.what;
    EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], 42) << c.what;
    EXPECT_EQ(core::HistoryTable[1].TrialKind, 2) << c.what;
    EXPECT_EQ(Bytes(core::DataPathTable.TDdataPath), stored) << c.what;
  }
  // With 14 lines present, the line reported is the first absent one, 14 + 1 = 15.
  EXPECT_NE(Log().find("bad.csv [Line15]"), std::string::npos);

  prompter_->Clear();
  EXPECT_EQ(ImportWorkCsv(7, core::DataFolder + "\\none.csv"), -1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Can't Open Target !!"}));
}

TEST_F(WorkCsvTest, AnExportThatCannotBeWrittenSaysSo) {
  // Without its folder the file cannot be created, which makes the write itself fail.
  std::filesystem::remove_all(Host(core::DataFolder + "\\Csv"));
  EXPECT_EQ(ExportWorkCsv(0, 3, -1), -1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Can't Open Result !!"}));
  // Output 100 and step 10 are each one past the last valid index.
  EXPECT_EQ(ExportWorkCsv(0, 100, -1), -1);
  EXPECT_EQ(ExportWorkCsv(0, 0, 10), -1);
}

TEST_F(WorkCsvTest, AHistoryStepIsTheTrialWhenGiven) {
  // The expected spectra are computed afresh at the end of the test, because the import clears the
  // history table.
  core::HistoryTable[1].TrialSpectra = Rounded(Sample(0.5, 0.1, 5));
  core::HistoryTable[1].Formula.Ids[2] = 8, core::HistoryTable[1].Formula.Amounts[2] = 4.0;
  ASSERT_EQ(ExportWorkCsv(0, 3, 1), 0);
  ASSERT_EQ(ImportWorkCsv(2, WorkCsvPath(0, 3, 1)), 0);
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[2], 8);
  // Output 3 has id 2 in this slot, so -1 shows that the formula came from the history step.
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[0], -1);
  ExpectSameSpectra(core::OutputTable[0].PredictedSpectra, Rounded(Sample(0.5, 0.1, 5)), 5, "step 1");
}

}  // namespace
}  // namespace database::testing
