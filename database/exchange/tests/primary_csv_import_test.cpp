/*
 * Builds primary-data CSV text, imports it and checks the global colorant tables, the category
 * files and the messages shown. Record() makes the ten-line unit that the import reads, and tests
 * join such units into files. A name and letter open a colorant, and records with blank cells
 * continue it. The round trip starts from generated tables, so it has to copy them before the
 * import overwrites them. The other tests cover how records are spread over levels, what happens
 * when one category cannot be written, and the files that are refused before any table or file
 * changes.
 */
#include "database/exchange/primary_csv_import.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/records/primary_buffers.h"
#include "core/data/records/primary_data.h"
#include "core/data/tables/colorant_tables.h"
#include "database/exchange/tests/exchange_fixture.h"
#include "engine/optics/synthetic_colorants.h"
#include "platform/text/text.h"

namespace database::testing {
namespace {

using platform::text::Format;

// One record: line 1 the name and concentration, lines 2 and 3 the letters, then the
// reflectance of five geometries over white and five over black, in percent.
std::string Record(const std::string& name, const std::string& letter, const std::string& sub, double conc,
                   const core::AngleSpectra& white, const core::AngleSpectra& black, int bands = 31) {
  // Each line has two leading cells and then the bands, also where the leading cells are empty. A
  // line of 31 bands therefore has 33 cells.
  std::string text;
  for (int line = 0; line < 10; ++line) {
    const core::AngleSpectra& a = line < 5 ? white : black;
    text += line == 0 ? name + Format(",%.17g", conc) : line == 1 ? letter + "," : line == 2 ? sub + "," : ",";
    // 17 significant digits bring a double back unchanged. Only the scaling to percent and back
    // can round.
    for (int b = 0; b < bands; ++b)
      text += Format(",%.17g", a[static_cast<std::size_t>(line % 5)][static_cast<std::size_t>(b)] * 100.0);
    text += "\r\n";
  }
  return text;
}

// One value for all geometries and bands, so a single cell is enough to tell which record ended up
// in a level.
core::AngleSpectra Flat(double value) {
  core::AngleSpectra a{};
  for (auto& g : a) g.fill(value);
  return a;
}

void ExpectSpectra(const core::AngleSpectra& a, const core::AngleSpectra& b, const std::string& what) {
  // Compares the five geometries and 31 bands a record carries. The tolerance allows for the
  // rounding of the percent values.
  for (std::size_t g = 0; g < 5; ++g)
    for (std::size_t k = 0; k < 31; ++k) ASSERT_NEAR(a[g][k], b[g][k], 1e-12) << what << " " << g << "/" << k;
}

// Gives each test a full set of category files that exist but are empty, so a later size shows
// whether the import wrote to them.
class PrimaryCsvTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    core::MeasureConditions.MeasureType = 0;
    // The import expects this many values per line; the refused case with 30 bands depends on it.
    core::MeasureConditions.InstrumentBandCount = 31;
    const core::DataPathTableRecord& p = core::DataPathTable;
    for (const std::string* file :
         {&p.cldataPath, &p.cldata_APath, &p.cldata_SPath, &p.emdataPath, &p.emdata_APath, &p.emdata_SPath,
          &p.emdataExPath, &p.emdataImgdPath, &p.epdataPath, &p.epdata_APath, &p.epdata_SPath, &p.epdataExPath,
          &p.epdataImgdPath, &p.ffdataPath, &p.ffdata_SPath})
      Touch(*file);
  }
};

TEST_F(PrimaryCsvTest, AGeneratedColorantSetImportsAsTheSameRecords) {
  engine::synthetic::SetFiveAngleInstrument();
  // Set again after the instrument call, so that 0 holds whatever that call chose.
  core::MeasureConditions.MeasureType = 0;
  const engine::synthetic::ColorantSet set = engine::synthetic::MakeColorantSet(2);
  // The tables in memory after this call are the source for both the CSV text and the expected
  // values.
  engine::synthetic::WritePrimaryData(set);

  // The file, as the generator's tables give it.
  std::string csv;
  // Each absorption colorant has two records, and only the first carries name and letter. The B in
  // the third line is given to colorant 0 alone and comes back later as StdBlackIndex.
  for (int c = 0; c < 2; ++c) {
    const std::string name = core::ColorantName[core::kAbsorption][c];
    for (int l = 0; l < 2; ++l)
      csv += Record(l == 0 ? name : "", l == 0 ? "C" : "", l == 0 && c == 0 ? "B" : "", core::ClLevelConc[c][l],
                    core::ClLevelSpectraW[c][l], core::ClLevelSpectraB[c][l]);
  }
  for (int category : {core::kMetallic, core::kPearl}) {
    // The effect tables have no entry for absorption, so they are indexed one below the category.
    const core::EffectColorantTables& t = core::EffectTables[category - 1];
    const std::string letter = category == core::kMetallic ? "M" : "P";
    for (int c = 0; c < 2; ++c) {
      const std::string name = core::ColorantName[category][c];
      // The first metallic colorant opens with a substrate record marked S. That record already
      // carries the name and letter, so the level records behind it must leave them blank, or a
      // second colorant would begin.
      const bool substrate = category == core::kMetallic && c == 0;
      if (substrate) csv += Record(name, letter, "S", 0.0, core::StdSubstrateSpectraW, core::StdSubstrateSpectraB);
      for (int l = 0; l < 3; ++l) {
        const bool first = l == 0 && !substrate;
        csv += Record(first ? name : "", first ? letter : "", "", t.LevelConc[c][l], t.LevelSpectraW[c][l],
                      t.LevelSpectraB[c][l]);
      }
      // Two more records follow the three levels. Their concentrations sit in slots 0 and 2 of
      // EbConc; the slot between them is not in the file.
      for (int p = 0; p < 2; ++p) csv += Record("", "", "", t.EbConc[c][2 * p], t.EbSpectraW[c][p], t.EbSpectraB[c][p]);
    }
  }
  int steps[2] = {};
  for (int c = 0; c < 2; ++c) {
    // Counts the flop-control steps in use: it stops after seven or at the first concentration
    // that does not rise, since a fall in the file would start the second set.
    while (steps[c] < 7 && (steps[c] == 0 || core::FfStepConc[c][steps[c]] > core::FfStepConc[c][steps[c] - 1])) {
      const int l = steps[c]++;
      csv += Record(l == 0 ? core::ColorantName[core::kFlopControl][c] : "", l == 0 ? "F" : "", "",
                    core::FfStepConc[c][l], core::FfStepSpectraW[c][l], core::FfStepSpectraB[c][l]);
    }
  }
  // Makes sure the generated data include a colorant with fewer than seven steps, so that a short
  // series is tested too.
  ASSERT_EQ(steps[1], 5);

  // What the generator left, to compare with.
  struct Expected {
    double cl_conc[2][2], effect_conc[2][2][3], eb_conc[2][2][2], ff_conc[2][7];
    core::AngleSpectra cl[2][2][2], effect[2][2][3][2], eb[2][2][2][2], ff[2][7][2], substrate[2];
  };
  // The copy holds 78 full spectra blocks, so it is placed on the heap and not on the stack.
  auto e = std::make_unique<Expected>();
  // The import writes into the same global tables, so without this copy the result would be
  // compared with itself.
  for (int c = 0; c < 2; ++c) {
    for (int l = 0; l < 2; ++l) {
      e->cl_conc[c][l] = core::ClLevelConc[c][l];
      e->cl[c][l][0] = core::ClLevelSpectraW[c][l], e->cl[c][l][1] = core::ClLevelSpectraB[c][l];
    }
    for (int k = 0; k < 2; ++k) {
      const core::EffectColorantTables& t = core::EffectTables[k];
      for (int l = 0; l < 3; ++l) {
        e->effect_conc[k][c][l] = t.LevelConc[c][l];
        e->effect[k][c][l][0] = t.LevelSpectraW[c][l], e->effect[k][c][l][1] = t.LevelSpectraB[c][l];
      }
      for (int p = 0; p < 2; ++p) {
        e->eb_conc[k][c][p] = t.EbConc[c][2 * p];
        e->eb[k][c][p][0] = t.EbSpectraW[c][p], e->eb[k][c][p][1] = t.EbSpectraB[c][p];
      }
    }
    for (int l = 0; l < steps[c]; ++l) {
      e->ff_conc[c][l] = core::FfStepConc[c][l];
      e->ff[c][l][0] = core::FfStepSpectraW[c][l], e->ff[c][l][1] = core::FfStepSpectraB[c][l];
    }
  }
  e->substrate[0] = core::StdSubstrateSpectraW, e->substrate[1] = core::StdSubstrateSpectraB;

  ASSERT_EQ(ImportPrimaryDataCsv(WriteText("primary.csv", csv)), 0);
  EXPECT_TRUE(Shown().empty());
  for (int category = 0; category < 4; ++category) EXPECT_EQ(core::ColorantCount[category], 2);
  ExpectSpectra(core::StdSubstrateSpectraW, e->substrate[0], "substrate");
  // A concentration that the file does not give is worked out by the import: the third level's
  // value minus that of the record before it.
  EXPECT_EQ(core::EffectTables[0].EbConc[1][1], core::EffectTables[0].LevelConc[1][2] - e->eb_conc[0][1][0]);

  // Read back from the files the import wrote.
  std::memset(core::ClLevelSpectraW, 0, sizeof core::ClLevelSpectraW);
  std::memset(core::EffectTables, 0, sizeof core::EffectTables);
  std::memset(core::FfStepSpectraW, 0, sizeof core::FfStepSpectraW);
  std::memset(core::ColorantName, 0, sizeof core::ColorantName);
  // Reads all slots of the four categories, not just the two in use, so the unused records must be
  // readable as well.
  for (int category = 0; category < 4; ++category)
    for (int c = 0; c < core::kColorantSlots; ++c)
      ASSERT_EQ(core::ReadPrimaryData(core::kPrimaryReadUnpack + category, c), 0);
  // Both indexes are set again from the files; they go back to the B and S letters of the CSV.
  EXPECT_EQ(core::StdBlackIndex, 0);
  EXPECT_EQ(core::StdMetallicIndex, 0);
  for (int c = 0; c < 2; ++c) {
    const std::string id = std::to_string(c);
    EXPECT_EQ(std::string(core::ColorantName[core::kAbsorption][c]), Format("SYN-A%02d", c + 1));
    EXPECT_EQ(std::string(core::ColorantName[core::kFlopControl][c]), Format("SYN-F%02d", c + 1));
    // The colorant had two records, so the flag for a third level must be off.
    EXPECT_EQ(core::ClThreeLevel[c], 0);
    for (int l = 0; l < 2; ++l) {
      // Concentrations are not scaled in the file, so they are compared exactly, while the spectra
      // need the tolerance.
      EXPECT_EQ(core::ClLevelConc[c][l], e->cl_conc[c][l]);
      ExpectSpectra(core::ClLevelSpectraW[c][l], e->cl[c][l][0], "absorption W " + id);
      ExpectSpectra(core::ClLevelSpectraB[c][l], e->cl[c][l][1], "absorption B " + id);
    }
    for (int k = 0; k < 2; ++k) {
      const core::EffectColorantTables& t = core::EffectTables[k];
      for (int l = 0; l < 3; ++l) {
        EXPECT_EQ(t.LevelConc[c][l], e->effect_conc[k][c][l]);
        ExpectSpectra(t.LevelSpectraW[c][l], e->effect[k][c][l][0], "effect W " + id);
        ExpectSpectra(t.LevelSpectraB[c][l], e->effect[k][c][l][1], "effect B " + id);
      }
      for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(t.EbConc[c][2 * p], e->eb_conc[k][c][p]);
        ExpectSpectra(t.EbSpectraW[c][p], e->eb[k][c][p][0], "EB W " + id);
        ExpectSpectra(t.EbSpectraB[c][p], e->eb[k][c][p][1], "EB B " + id);
      }
    }
    for (int l = 0; l < steps[c]; ++l) {
      EXPECT_EQ(core::FfStepConc[c][l], e->ff_conc[c][l]);
      ExpectSpectra(core::FfStepSpectraW[c][l], e->ff[c][l][0], "flop W " + id);
      ExpectSpectra(core::FfStepSpectraB[c][l], e->ff[c][l][1], "flop B " + id);
    }
  }
}

TEST_F(PrimaryCsvTest, RecordsFillLevelsByCategoryState) {
  // Cleared so that the values checked below can only come from this import.
  std::memset(core::ClLevelConc, 0, sizeof core::ClLevelConc);
  // One absorption colorant of two records, a flop control with concentrations 1, 2, 4, 1,
  // and an incomplete last record.
  std::string csv =
      Record("Red", "C", "", 10.0, Flat(0.4), Flat(0.1)) + Record("", "", "", 20.0, Flat(0.3), Flat(0.08));
  csv += Record("Flop", "F", "", 1.0, Flat(0.5), Flat(0.5)) + Record("", "", "", 2.0, Flat(0.6), Flat(0.6));
  // The flop-control concentrations run 1, 2, 4, 1. The fall from 4 to 1 ends the steps and puts
  // the last record into the second set, so step 3 stays empty.
  csv += Record("", "", "", 4.0, Flat(0.7), Flat(0.7)) + Record("", "", "", 1.0, Flat(0.2), Flat(0.2));
  const std::string tail = Record("", "", "", 99.0, Flat(0.9), Flat(0.9));
  // Cuts the record at a line end past its middle, so fewer than ten lines remain. Behind complete
  // records such a rest is dropped without an error.
  csv += tail.substr(0, tail.find("\r\n", tail.size() / 2));
  // A mark in a slot the file does not reach, to see whether the import touches it.
  core::ColorantName[core::kAbsorption][5][0] = 'Z';
  ASSERT_EQ(ImportPrimaryDataCsv(WriteText("primary.csv", csv)), 0);

  EXPECT_STREQ(core::ColorantName[core::kAbsorption][0], "Red");
  EXPECT_EQ(core::ColorantName[core::kAbsorption][5][0], 'Z');  // names are not cleared
  EXPECT_EQ(core::ClLevelConc[0][0], 10.0);
  EXPECT_EQ(core::ClLevelConc[0][1], 20.0);
  EXPECT_EQ(core::ClLevelSpectraW[0][1][4][30], 0.3);
  EXPECT_EQ(core::ClLevelSpectraB[0][0][0][0], 0.1);
  EXPECT_EQ(core::ClLevelSpectraW[1][0][0][0], 0.0);
  EXPECT_EQ(core::ClThreeLevel[0], 0);
  // Counts in category order: one absorption colorant, no metallic or pearl, one flop control.
  const int counts[4] = {1, 0, 0, 1};
  for (int category = 0; category < 4; ++category) EXPECT_EQ(core::ColorantCount[category], counts[category]);
  EXPECT_EQ(core::FfStepConc[0][0], 1.0);
  EXPECT_EQ(core::FfStepConc[0][2], 4.0);
  EXPECT_EQ(core::FfStepSpectraW[0][2][0][0], 0.7);
  EXPECT_EQ(core::FfStepSpectraW[0][3][0][0], 0.0);
  EXPECT_EQ(core::FfLevelConc[0][0], 1.0);
  // The reflectance 0.2 belongs to the record after the fall. The next level must be zero, which
  // also shows that the cut record with 0.9 was not stored.
  EXPECT_EQ(core::FfLevelSpectraW[0][0][0][0], 0.2);
  EXPECT_EQ(core::FfLevelSpectraW[0][1][0][0], 0.0);
  // Every colorant record of every category was written.
  EXPECT_EQ(platform::fs::FileSize(core::DataPathTable.cldataPath), 100u * core::kClMainSize);
  EXPECT_EQ(platform::fs::FileSize(core::DataPathTable.ffdataPath), 100u * core::kFfMainSize);
  EXPECT_GT(platform::fs::FileSize(core::DataPathTable.emdataPath).value_or(0), 0u);
  EXPECT_GT(platform::fs::FileSize(core::DataPathTable.epdataPath).value_or(0), 0u);
}

TEST_F(PrimaryCsvTest, AFailedCategoryFileLeavesTheOtherCategoriesWritten) {
  // Seven rising flop-control steps are the most a colorant holds; the fall after them starts
  // its second set.
  std::string csv = Record("Red", "C", "", 10.0, Flat(0.4), Flat(0.1));
  // Concentrations 1 to 7 fill the steps completely, and the 3 after them is lower, so it opens
  // the second set and is not taken for an eighth step.
  for (int step = 1; step <= 7; ++step)
    csv += Record(step == 1 ? "Flop" : "", step == 1 ? "F" : "", "", step, Flat(0.5), Flat(0.5));
  csv += Record("", "", "", 3.0, Flat(0.2), Flat(0.2));
  // The files were created in SetUp, and a missing one makes its write fail. This stops the
  // absorption category only.
  ASSERT_TRUE(platform::fs::DeleteFile(core::DataPathTable.cldataPath));
  prompter_->Clear();

  // The result is -1 although the tables and the other three files are filled, so a failed import
  // can still leave new data behind.
  EXPECT_EQ(ImportPrimaryDataCsv(WriteText("primary.csv", csv)), -1);
  EXPECT_EQ(Shown().size(), 1u);  // the absorption writer's own report, once
  EXPECT_EQ(core::FfStepConc[0][6], 7.0);
  EXPECT_EQ(core::FfLevelConc[0][0], 3.0);
  EXPECT_EQ(platform::fs::FileSize(core::DataPathTable.ffdataPath), 100u * core::kFfMainSize);
  EXPECT_GT(platform::fs::FileSize(core::DataPathTable.emdataPath).value_or(0), 0u);
  EXPECT_GT(platform::fs::FileSize(core::DataPathTable.epdataPath).value_or(0), 0u);
}

TEST_F(PrimaryCsvTest, MalformedFilesAreRefusedAndNothingIsWritten) {
  const std::string good = Record("Red", "C", "", 10.0, Flat(0.4), Flat(0.1));
  // Returns the good record with one line replaced, counted from 0. Stepping over each line end
  // finds the start, and the line's own end stays in place, so the record keeps its ten lines.
  auto edit = [&](std::size_t line, const std::string& text) {
    std::string t = good;
    std::size_t at = 0;
    for (std::size_t i = 0; i < line; ++i) at = t.find("\r\n", at) + 2;
    t.replace(at, t.find("\r\n", at) - at, text);
    return t;
  };
  std::string many;
  // The loop runs one past the slots and so makes 101 colorants, the smallest number that does not
  // fit.
  for (int c = 0; c <= core::kColorantSlots; ++c)
    many += Record("M" + std::to_string(c), "M", "", 1.0, Flat(0.4), Flat(0.1));
  std::string eight_steps = good;
  // One more rising step than a colorant can hold. With no fall in concentration, the eighth
  // cannot go to the second set either.
  for (int step = 1; step <= 8; ++step)
    eight_steps += Record(step == 1 ? "Flop" : "", step == 1 ? "F" : "", "", step, Flat(0.5), Flat(0.5));
  // Each case breaks one rule of the format: missing or unknown letters, cells that are not
  // numbers, 32 or 34 cells where 33 are needed, and sizes just over or far over a limit. A file
  // with no complete record is refused, whereas a cut record behind complete ones is ignored.
  struct Case {
    const char* what;
    std::string file;
  } cases[] = {
      {"empty", ""},
      {"truncated", good.substr(0, good.rfind("\r\n", good.size() - 3))},
      {"no letter first", Record("Red", "", "", 10.0, Flat(0.4), Flat(0.1))},
      {"unknown letter", Record("Red", "X", "", 10.0, Flat(0.4), Flat(0.1))},
      {"non-numeric concentration", "Red,ten" + good.substr(6)},
      {"non-numeric reflectance", edit(7, ",,40,abc")},
      {"too few cells", Record("Red", "C", "", 10.0, Flat(0.4), Flat(0.1), 30)},
      {"34 cells", edit(3, Repeat("1", 34))},
      {"100,000 characters", edit(4, std::string(100000, '4'))},
      {"64-character cell", edit(0, std::string(64, 'R') + ",10")},
      {"101 colorants", many},
      {"eight rising flop-control steps", eight_steps},
  };
  std::memset(core::ClLevelConc, 0, sizeof core::ClLevelConc);
  // Marks in the tables that a good file would overwrite. They must survive each refused file,
  // which means that nothing is stored before the file has been checked to its end.
  core::ClLevelConc[0][0] = 3.0;
  core::ColorantCount[0] = 100;
  for (const Case& c : cases) {
    prompter_->Clear();
    EXPECT_EQ(ImportPrimaryDataCsv(WriteText("bad.csv", c.file)), -1) << c.what;
    // One message for each file, whichever rule it breaks; the details go to the log.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Read Error."})) << c.what;
    EXPECT_EQ(core::ClLevelConc[0][0], 3.0) << c.what;
    EXPECT_EQ(core::ColorantCount[0], 100) << c.what;
    // Size 0 is the state SetUp left, so the category files were not even started.
    EXPECT_EQ(platform::fs::FileSize(core::DataPathTable.cldataPath), 0u) << c.what;
    EXPECT_EQ(platform::fs::FileSize(core::DataPathTable.emdataPath), 0u) << c.what;
  }
  // The log entry names the file and the line, which the message on screen does not.
  EXPECT_NE(Log().find("bad.csv [Line"), std::string::npos);

  prompter_->Clear();
  // A file that cannot be opened has its own message, distinct from the one for bad content.
  EXPECT_EQ(ImportPrimaryDataCsv(core::DataFolder + "\\none.csv"), -1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Can't Open Primary !!"}));
}

}  // namespace
}  // namespace database::testing
