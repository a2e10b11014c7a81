/*
 * Fills the core tables by hand, calls a result writer and compares the file it leaves with the
 * expected text. The fixture names each colorant by a category prefix and its index, so a formula
 * line shows which category and id it came from. Candidate supplies spectra with known colour
 * values, and FileLines and FormulaLines cut the file into the parts to compare. The tables are
 * shared by the process, so they are cleared before and after each test, and a second write inside
 * a test sees what was left in them.
 */
#include "app/editions/command_file/result_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/editions/command_file/tests/protocol_fixture.h"
#include "core/data/settings_block.h"
#include "core/data/state/command_loop.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "platform/text/text.h"

namespace app::commandfile {
namespace {

using Lines = std::vector<std::string>;

class ResultFileTest : public testing::ProtocolTest {
 protected:
  void SetUp() override {
    ProtocolTest::SetUp();
    core::ClearOutputData(0);
    core::ClearHistoryData(0);
    // Set after ProtocolTest::SetUp, which puts both to 0. Work slots count from 0, so command 7
    // belongs to slot 6.
    core::CommandNumber = 7;
    core::CurrentWork = 6;
    core::CurrentInstrumentModel = 33;
    core::SettingsBlock = core::SettingsRecord{};
    core::SettingsBlock.WavelengthRange[0] = 400, core::SettingsBlock.WavelengthRange[1] = 700;
    core::SettingsBlock.WavelengthRange[2] = 10;
    core::SettingsBlock.IlluminantIndexSetting = -1;  // D65 of the built-in tables
    const char* const kPrefixes[] = {"AB", "ME", "PE", "FC"};
    for (int c = 0; c < core::kColorantCategories; ++c)
      for (int i = 0; i < core::kColorantSlots; ++i)
        platform::text::CopyToField(kPrefixes[c] + std::to_string(i), core::ColorantName[c][i]);
  }
  void TearDown() override {
    core::ClearOutputData(0);
    core::ClearHistoryData(0);
    core::WorkTable[6].CoatType = 0;
    core::SettingsBlock = core::SettingsRecord{};
    ProtocolTest::TearDown();
  }

  static std::string Text() {
    const auto bytes = platform::fs::ReadWholeFile(ResultFilePath());
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
  }
  // Every line of the file, the empty line after each record included.
  static Lines FileLines() {
    const std::string text = Text();
    Lines lines;
    std::size_t start = 0;
    // Each pass takes the text up to the next CR LF and starts again two characters later: for A,
    // CR LF, CR LF, start goes 0, 3, 5. Text after the last CR LF is not collected, but it leaves
    // start short of the size and fails the check below.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "the file ends with CR LF";
    return lines;
  }
  // A candidate whose geometry rows 1, 3 and 5 are white, a 20 % grey and black; rows 0, 2
  // and 4 hold another colour, which must not be used.
  static void Candidate(int i, int coat) {
    core::OutputRecord& o = core::OutputTable[i];
    for (int row = 0; row < 6; ++row) {
      // Row 0 must not start with 0.0, since that value marks the end of the candidates.
      const double value = row == 1 ? 1.0 : row == 3 ? 0.2 : row == 5 ? 0.0 : 0.5;
      std::fill(o.PredictedSpectra[row].begin(), o.PredictedSpectra[row].end(), value);
    }
    o.OutputMark1 = static_cast<std::int16_t>(coat);
  }
  // Formula lines of the single record in the file: after title, number and colour lines.
  static Lines FormulaLines() {
    Lines lines = FileLines();
    EXPECT_GE(lines.size(), 6u);
    // Five lines come before the formula, and the last line is the empty one that closes the
    // record. A kResultSearch record has five more heading lines, so this suits CCM records and
    // not search ones.
    return Lines(lines.begin() + 5, lines.end() - 1);
  }
};

// The flat spectra of Candidate are neutral, so only the first column, the lightness, differs from
// 0. For 0.2 it is 116 * 0.2^(1/3) - 16 = 116 * 0.5848 - 16 = 51.84. Each value is padded to six
// characters.
const Lines kColour = {"100.00\t  0.00\t  0.00", " 51.84\t  0.00\t  0.00", "  0.00\t  0.00\t  0.00"};

TEST_F(ResultFileTest, SearchAndCcmRecordsLineByLine) {
  Candidate(0, 0);
  core::OutputRecord& o = core::OutputTable[0];
  o.OutputMark4 = 1, o.OutputMark2 = 12, o.OutputMark3 = 3;
  platform::text::CopyToField("MAKER-77", o.HeaderText5);
  platform::text::CopyToField("Deep Blue", o.HeaderText2);
  platform::text::CopyToField("B-123", o.HeaderText3);
  o.Formula.Ids[0] = 4, o.Formula.Amounts[0] = 12.5;
  o.Formula.Ids[2] = 7, o.Formula.Amounts[2] = 3.333;
  // The slot position picks the category and the id picks the name: id 2 in the metallic group is
  // ME2. Extras are named from the same category as the flop group, so extra id 1 prints as FC1.
  o.Formula.Ids[core::kMetallicSlot0 + 1] = 2, o.Formula.Amounts[core::kMetallicSlot0 + 1] = 40.0;
  o.Formula.Ids[core::kFlopSlot0] = 9, o.Formula.Amounts[core::kFlopSlot0] = 44.167;
  o.ExtraIds[3] = 1, o.ExtraAmounts[3] = 1.25f;

  ASSERT_EQ(WriteSearchResult(kResultSearch), 0);
  Lines expected = {"SEARCH RESULT", "01", "P", "12-3", "MAKER-77", "Deep Blue", "B-123"};
  expected.insert(expected.end(), kColour.begin(), kColour.end());
  expected.insert(expected.end(),
                  {"L\tAB4\t12.50", "L\tAB7\t 3.33", "L\tME2\t40.00", "L\tFC9\t44.17", "L\tFC1\t 1.25", ""});
  EXPECT_EQ(FileLines(), expected);

  ASSERT_EQ(WriteSearchResult(kResultCcm), 0);
  // Removes the five lines from P to B-123, indexes 2 to 6, which a CCM record does not have; the
  // colours and the formula stay the same.
  expected.erase(expected.begin() + 2, expected.begin() + 7);
  expected[0] = "CCM RESULT";
  EXPECT_EQ(FileLines(), expected);

  // A set code other than 0..2 leaves its line empty; the origin line stays.
  o.OutputMark4 = 10;
  ASSERT_EQ(WriteSearchResult(kResultSearch), 0);
  EXPECT_EQ(FileLines()[2], "");
  EXPECT_EQ(FileLines()[3], "12-3");
}

TEST_F(ResultFileTest, CandidatesEndAtTheFirstEmptyOneAndAtTen) {
  for (int i = 0; i < 12; ++i) Candidate(i, 1);  // coat type 1: no formula lines
  ASSERT_EQ(WriteSearchResult(kResultCcm), 0);
  Lines lines = FileLines();
  // Without formula lines a record is six lines: title, number, three colours and the closing
  // empty line. Twelve candidates are filled, but ten records are written.
  ASSERT_EQ(lines.size(), 10u * 6u);
  for (int r = 0; r < 10; ++r) {
    EXPECT_EQ(lines[r * 6], "CCM RESULT");
    EXPECT_EQ(lines[r * 6 + 1], platform::text::Format("%02d", r + 1));
    EXPECT_EQ(lines[r * 6 + 5], "");
  }

  // Candidates 4 to 11 are still filled, so three records show that the writer stops at the gap
  // instead of skipping it.
  core::OutputTable[3].PredictedSpectra[0][0] = 0.0;
  ASSERT_EQ(WriteSearchResult(kResultCcm), 0);
  EXPECT_EQ(FileLines().size(), 3u * 6u);

  // An empty result has the SEARCH RESULT title in CCM mode too.
  for (int mode : {kResultSearch, kResultCcm}) {
    core::OutputTable[0].PredictedSpectra[0][0] = 0.0;
    ASSERT_EQ(WriteSearchResult(mode), 0);
    EXPECT_EQ(Text(), "SEARCH RESULT\r\nNO Hit Data.\r\n\r\n");
  }
}

TEST_F(ResultFileTest, TextureLinesOnlyForTheTextureInstrument) {
  Candidate(0, 1);
  float* t = core::OutputTable[0].TextureValues;
  t[core::kTextureSg15] = 1, t[core::kTextureSi15] = 2, t[core::kTextureSa15] = 3;
  t[core::kTextureSg45] = 4, t[core::kTextureSi45] = 5, t[core::kTextureSa45] = 6;
  t[core::kTextureSg75] = 7, t[core::kTextureG] = 9;
  ASSERT_EQ(WriteSearchResult(kResultCcm), 0);
  EXPECT_EQ(FormulaLines(), Lines{});
  core::CurrentInstrumentModel = 41;
  ASSERT_EQ(WriteSearchResult(kResultCcm), 0);
  // Intensity, area, then grade, each at 15 and 45 degrees.
  EXPECT_EQ(FormulaLines(), (Lines{"I  2.00\t  5.00", "I  3.00\t  6.00", "I  1.00\t  4.00"}));
  core::CurrentInstrumentModel = 42;  // the same instrument in the MA68 geometries writes none
  ASSERT_EQ(WriteSearchResult(kResultCcm), 0);
  EXPECT_EQ(FormulaLines(), Lines{});
}

// The record's coat type decides which slots are written and under which letter. Type 3 drops the
// metallic group; types 4 and 6 write L lines first and U lines after. Flop slot 1 is U for type 4
// but L for type 6, and in both extra 0 goes to L and extra 6 to U.
TEST_F(ResultFileTest, FormulaLinesFollowTheCoatType) {
  struct Case {
    int coat;
    Lines lines;
  };
  // Absorption 0, 1, 4 and 5, metallic 0, flop control 0 to 2, additives 0 and 6.
  const Case cases[] = {
      {0,
       {"L\tAB0\t 1.00", "L\tAB1\t 1.00", "L\tAB4\t 1.00", "L\tAB5\t 1.00", "L\tME0\t 1.00", "L\tFC0\t 1.00",
        "L\tFC1\t 1.00", "L\tFC2\t 1.00", "L\tFC20\t 2.00", "L\tFC26\t 2.00"}},
      {3,
       {"L\tAB0\t 1.00", "L\tAB1\t 1.00", "L\tAB4\t 1.00", "L\tAB5\t 1.00", "L\tFC0\t 1.00", "L\tFC20\t 2.00",
        "L\tFC26\t 2.00"}},
      {4,
       {"L\tAB0\t 1.00", "L\tAB1\t 1.00", "L\tFC0\t 1.00", "L\tFC20\t 2.00", "U\tAB4\t 1.00", "U\tAB5\t 1.00",
        "U\tME0\t 1.00", "U\tFC1\t 1.00", "U\tFC2\t 1.00", "U\tFC26\t 2.00"}},
      {6,
       {"L\tAB0\t 1.00", "L\tAB1\t 1.00", "L\tME0\t 1.00", "L\tFC0\t 1.00", "L\tFC1\t 1.00", "L\tFC20\t 2.00",
        "U\tAB4\t 1.00", "U\tAB5\t 1.00", "U\tFC2\t 1.00", "U\tFC26\t 2.00"}},
      {1, {}},
      {7, {}},
      {-1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coat);
    Candidate(0, c.coat);
    core::OutputRecord& o = core::OutputTable[0];
    const int filled[][2] = {{0, 0},
                             {1, 1},
                             {4, 4},
                             {5, 5},
                             {core::kMetallicSlot0, 0},
                             {core::kFlopSlot0, 0},
                             {core::kFlopSlot0 + 1, 1},
                             {core::kFlopSlot0 + 2, 2}};
    for (const auto& f : filled) o.Formula.Ids[f[0]] = f[1], o.Formula.Amounts[f[0]] = 1.0;
    // Extras share the FC names with the flop group, so the ids 20 and 26 and the amount 2.0 tell
    // them apart.
    o.ExtraIds[0] = 20, o.ExtraAmounts[0] = 2.0f;
    o.ExtraIds[6] = 26, o.ExtraAmounts[6] = 2.0f;
    ASSERT_EQ(WriteSearchResult(kResultCcm), 0);
    EXPECT_EQ(FormulaLines(), c.lines);
  }
}

TEST_F(ResultFileTest, SlotFormulasByTheirLayerBytes) {
  struct Slot {
    int id, layer, cls;
  };
  struct Case {
    const char* what;
    std::vector<Slot> slots;  // the other slots are empty with layer byte `rest`
    int rest;
    Lines lines;
  };
  const Case cases[] = {
      {"one layer: slots then all additives",
       {{3, 0, 0}, {5, 0, 3}},
       0,
       {"L\tAB3\t 1.50", "L\tFC5\t 1.50", "L\tFC20\t 2.00", "L\tFC26\t 2.00"}},
      {"two layers: lower slots and additives 0-4, then upper slots and 5-9",
       {{3, 1, 1}, {5, 0, 2}},
       0,
       {"L\tPE5\t 1.50", "L\tFC20\t 2.00", "U\tME3\t 1.50", "U\tFC26\t 2.00"}},
      {"no layer byte 0 at all counts as two layers",
       {{3, 1, 0}},
       1,
       {"L\tFC20\t 2.00", "U\tAB3\t 1.50", "U\tFC26\t 2.00"}},
      {"layer byte 2 goes into both passes",
       {{3, 2, 0}, {4, 1, 0}},
       0,
       {"L\tAB3\t 1.50", "L\tFC20\t 2.00", "U\tAB3\t 1.50", "U\tAB4\t 1.50", "U\tFC26\t 2.00"}},
      {"a class outside 0..3 leaves an empty line",
       {{3, 0, 7}, {4, 0, 0}},
       0,
       {"", "L\tAB4\t 1.50", "L\tFC20\t 2.00", "L\tFC26\t 2.00"}},
  };
  for (int coat : {108, 109, 200, 205}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(coat) + ": " + c.what);
      // A two-slot case leaves an id at index 5, which a one-slot case after it would still write.
      // Candidate must come after the clearing, which would empty its spectra.
      core::ClearOutputData(0);
      Candidate(0, coat);
      core::OutputRecord& o = core::OutputTable[0];
      // The layer bytes of empty slots count as well: with rest 1 no byte is 0, and a single slot
      // gives two passes, the L one holding just FC20.
      std::fill(std::begin(o.Slots.Layers), std::end(o.Slots.Layers), static_cast<std::uint8_t>(c.rest));
      for (std::size_t k = 0; k < c.slots.size(); ++k) {
        const int at = static_cast<int>(k) * 4 + 1;  // not in slot order 0, 1, ...
        o.Slots.Ids[at] = static_cast<std::int16_t>(c.slots[k].id);
        o.Slots.Layers[at] = static_cast<std::uint8_t>(c.slots[k].layer);
        // The class, not the position, picks the category here: class 2 with id 5 prints as PE5.
        o.Slots.Classes[at] = static_cast<std::uint8_t>(c.slots[k].cls);
        o.Slots.Amounts[at] = 1.5;
      }
      o.Formula.Ids[0] = 9, o.Formula.Amounts[0] = 5.0;  // a grouped formula that these coat types ignore
      o.ExtraIds[0] = 20, o.ExtraAmounts[0] = 2.0f;
      o.ExtraIds[6] = 26, o.ExtraAmounts[6] = 2.0f;
      ASSERT_EQ(WriteSearchResult(kResultCcm), 0);
      EXPECT_EQ(FormulaLines(), c.lines);
    }
  }
}

TEST_F(ResultFileTest, HistoryAndCorrectionRecordsOfTheCurrentStep) {
  // A history record takes its coat type from the current work, while an output record carries its
  // own in OutputMark1.
  core::WorkTable[6].CoatType = 3;
  core::HistoryRecord& h = core::HistoryTable[0];
  for (int row = 0; row < 6; ++row)
    std::fill(h.TrialSpectra[row].begin(), h.TrialSpectra[row].end(),
              row == 1   ? 1.0
              : row == 3 ? 0.2
              : row == 5 ? 0.0
                         : 0.5);
  h.Formula.Ids[1] = 2, h.Formula.Amounts[1] = 10.0;
  h.Formula.Ids[core::kMetallicSlot0] = 3, h.Formula.Amounts[core::kMetallicSlot0] = 5.0;  // not written for coat 3
  h.ExtraIds[9] = 31, h.ExtraAmounts[9] = 90.0f;
  core::CurrentHistoryStep = 0;

  Lines expected = {"HISTORY DATA", "00"};
  expected.insert(expected.end(), kColour.begin(), kColour.end());
  expected.insert(expected.end(), {"L\tAB2\t10.00", "L\tFC31\t90.00", ""});
  ASSERT_EQ(WriteHistoryResult(), 0);
  EXPECT_EQ(FileLines(), expected);

  ASSERT_EQ(WriteCorrectionResult(), 0);
  expected[0] = "CORRECTION RESULT";
  EXPECT_EQ(FileLines(), expected);

  // A name too long for a line is cut to the line's width: 63 characters, 255 in a correction.
  platform::text::CopyToField(std::string(63, 'n'), core::ColorantName[0][2]);
  ASSERT_EQ(WriteHistoryResult(), 0);
  // L and the tab take 2 of the 63 characters, which leaves 61 for the name and none for the
  // amount. The correction line needs 2 + 63 + 6 = 71, so it fits in 255.
  EXPECT_EQ(FileLines()[5], "L\t" + std::string(61, 'n'));
  ASSERT_EQ(WriteCorrectionResult(), 0);
  EXPECT_EQ(FileLines()[5], "L\t" + std::string(63, 'n') + "\t10.00");

  core::CurrentHistoryStep = -1;
  EXPECT_EQ(WriteHistoryResult(), -1);
}

TEST_F(ResultFileTest, AFileThatCannotBeWrittenIsReported) {
  std::filesystem::remove_all(Host(OutputFolder()));
  Candidate(0, 0);
  // A step other than -1, so that the history writer fails because of the removed folder and not
  // for want of a current step.
  core::CurrentHistoryStep = 2;
  EXPECT_EQ(WriteSearchResult(kResultCcm), -1);
  EXPECT_EQ(WriteHistoryResult(), -1);
  EXPECT_EQ(WriteCorrectionResult(), -1);
}

}  // namespace
}  // namespace app::commandfile
