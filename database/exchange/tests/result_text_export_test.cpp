/*
 * Checks the text export of a result: WriteResultText builds the text from the global record,
 * settings and colorant tables, and ExportResultText puts it into a single file or a collecting
 * file. A test sets the globals, picks sections through the options, and compares the returned
 * text or the file on disk. The collecting file keeps state between calls: it is opened, appended
 * to and closed in that order. One test sets the customer variant that makes the same operations
 * write the record sheet. The last two check coat kind mapping and file name text on plain values.
 */
#include "database/exchange/result_text_export.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/state/result_export_record.h"
#include "core/data/tables/colorant_tables.h"
#include "database/exchange/export_support.h"
#include "database/exchange/tests/csv_exchange_fixture.h"
#include "database/exchange/tests/export_fixture.h"
#include "database/store/db_records.h"
#include "platform/text/text.h"

namespace database {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Export returns the text without going through a file, and FormulationLines narrows it to the
// component entries. Both read the globals when called, so one test can change the coat kind and
// export again.
class ResultTextExportTest : public testing::ResultExportTest {
 protected:
  // A work result of a two-coat formula with every grouped and additive slot filled, and
  // grey spectra (so that a* and b* are 0 and L* is known) over five geometries.
  void FillTwoCoat() {
    core::ResultExportBlock& r = core::ResultExportRecord;
    r.Source = 0;
    r.ResultKind = 0;
    r.CoatKind = 0;
    r.Number = 1;
    r.WorkNumber = 3;
    platform::text::CopyToField("Red 1", r.WorkName);
    // Six absorption, three metallic, three pearl and three flop-control colorants plus ten
    // additives give 25 entries. The numbers are scattered up to 99, the highest the tables
    // accept, so a slot index cannot pass for a colorant number.
    const int absorption[6] = {3, 7, 11, 20, 42, 99};
    const double absorption_amounts[6] = {10.5, 5.25, 2.125, 1.0, 0.5, 0.25};
    for (int i = 0; i < 6; ++i) {
      r.AbsorptionMetallicIds[i] = absorption[i];
      r.AbsorptionAmounts[i] = absorption_amounts[i];
      Name(core::kAbsorption, absorption[i], platform::text::Format("Abs-%02d", absorption[i]));
    }
    const double effect_amounts[6] = {8.0, 4.0, 2.0, 3.5, 1.75, 0.875};
    const double flop_amounts[3] = {1.5, 0.75, 0.375};
    for (int i = 0; i < 3; ++i) {
      // AbsorptionMetallicIds carries the metallics in slots 6 to 8 behind the absorption ids;
      // PearlFlopIds carries pearls in 0 to 2 and flop-control in 3 to 5.
      r.AbsorptionMetallicIds[6 + i] = i;
      Name(core::kMetallic, i, platform::text::Format("Met-%02d", i));
      r.PearlFlopIds[i] = 5 + i;
      Name(core::kPearl, 5 + i, platform::text::Format("Prl-%02d", 5 + i));
      r.PearlFlopIds[3 + i] = 10 + i;
      Name(core::kFlopControl, 10 + i, platform::text::Format("Flp-%02d", 10 + i));
      r.FlopAmounts[i] = flop_amounts[i];
    }
    for (int i = 0; i < 6; ++i) r.MetallicPearlAmounts[i] = effect_amounts[i];
    for (int i = 0; i < 10; ++i) {
      r.AdditiveIds[i] = static_cast<std::int16_t>(20 + i);
      r.AdditiveAmounts[i] = 0.5f * static_cast<float>(i + 1);
      Name(core::kFlopControl, 20 + i, platform::text::Format("Add-%02d", 20 + i));
    }
    const double target[5] = {1, .5, .25, .125, .0625};
    for (std::size_t g = 0; g < 5; ++g) {
      r.TargetSpectra[g].fill(target[g]);
      r.TrialSpectra[g].fill(target[g] / 2);
      r.SubstrateSpectra[g].fill(target[g] / 4);
    }
    // In memory the order is Sg, Si, Sa per angle; the export names them by meaning.
    const int by_meaning[10] = {core::kTextureSg15, core::kTextureSa15, core::kTextureSi15, core::kTextureSg45,
                                core::kTextureSa45, core::kTextureSi45, core::kTextureSg75, core::kTextureSa75,
                                core::kTextureSi75, core::kTextureG};
    for (int k = 0; k < 10; ++k) {
      r.TargetTexture[static_cast<std::size_t>(by_meaning[k])] = static_cast<float>(k + 1);
      r.TrialTexture[static_cast<std::size_t>(by_meaning[k])] = 10.5f + static_cast<float>(k);
    }
  }

  std::string Export(const core::ExportOptions& options) {
    std::string text;
    WriteResultText(options, text);
    return text;
  }

  // The formulation cells of an export with option 2 only, one line per entry (heading
  // line and the empty trailing lines left out).
  std::vector<std::string> FormulationLines() {
    std::vector<std::string> lines = Lines(Export(Options({core::kExportFormulation})));
    EXPECT_GE(lines.size(), 3u);
    // EXPECT_GE only records the failure and goes on, so this early return keeps the iterator
    // range below from running backwards.
    if (lines.size() < 3) return {};
    return {lines.begin() + 2, lines.end() - 1};
  }
};

TEST_F(ResultTextExportTest, TwoCoatWithFormulationLabAndSpectraMatchesTheGoldenFile) {
  FillTwoCoat();
  ExportResultText(Options({core::kExportFormulation, core::kExportLab, core::kExportSpectral}),
                   kResultExportSingleFile);
  // The name is the work number in three digits, the result number in two, then the work name: 3
  // and 1 give 00301.
  const std::string path = core::DataFolder + "\\Csv\\EXPT_00301_Red 1.txt";
  ASSERT_TRUE(platform::fs::FileExists(path));
  const std::filesystem::path golden = testing::ExchangeTestData("two_coat_formulation_lab_spectra.txt");
  ASSERT_TRUE(std::filesystem::exists(golden)) << golden;
  EXPECT_EQ(Text(path), Text(golden.string()));
  EXPECT_TRUE(Shown().empty());
}

TEST_F(ResultTextExportTest, AllSectionsOffGiveTheHeadingAndOneEmptyLine) {
  // A database result: no NUMBER piece, and its single file is named with work number -1.
  core::ResultExportBlock& r = core::ResultExportRecord;
  r.Source = 1;
  r.ResultKind = 1;
  r.CoatKind = 4;
  r.Number = 1;
  ExportResultText(core::ExportOptions{}, kResultExportSingleFile);
  // -1 in a three-character field is -01, followed by 01 for the result number; the empty work
  // name leaves the trailing underscore.
  EXPECT_EQ(Text(core::DataFolder + "\\Csv\\EXPT_-0101_.txt"), "DATA BASE\tACTUAL\tCMPLX.DBL\t\r\n\r\n");

  // Values without a defined text add no piece; only the value 1 turns a section on.
  r.Source = 7;
  r.ResultKind = 2;
  r.CoatKind = 5;
  core::ExportOptions options{};
  options.fill(2);
  // The heading line is written even when all its pieces are missing, which gives the first CR LF;
  // the second is the closing empty line.
  EXPECT_EQ(Export(options), "\r\n\r\n");
}

TEST_F(ResultTextExportTest, DatabaseDateHeaderAndExtraTextSections) {
  core::ResultExportBlock& r = core::ResultExportRecord;
  r.Source = 1;
  r.ResultKind = 1;
  r.CoatKind = 0;
  r.DatabaseNumber = 1234;
  r.DatabaseStep = 5;
  platform::text::CopyToField("two", r.HeaderText2);
  platform::text::CopyToField("three", r.HeaderText3);
  platform::text::CopyToField("one", r.HeaderText1);
  platform::text::CopyToField("four", r.HeaderText4);
  platform::text::CopyToField("five", r.HeaderText5);
  platform::text::CopyToField("a comment", r.Comment);
  for (int i = 0; i < 5; ++i)
    platform::text::CopyToField(platform::text::Format("Term %d", i + 1), core::SettingsBlock.TermCaptions[i]);
  DBHeader3Record extra{};
  for (int n = 0; n < 10; ++n) {
    platform::text::CopyToField(platform::text::Format("s%d", n + 1), extra.item16[n]);
    platform::text::CopyToField(platform::text::Format("m%d", n + 1), extra.item64[n]);
    platform::text::CopyToField(platform::text::Format("l%d", n + 1), extra.item512[n]);
  }
  // The export takes the H16, H64 and H512 texts from the packed record buffer, so the filled
  // struct has to be packed before the export.
  PackHeader3Record(extra, core::DBHeader3RecordBuffer);

  const std::string text =
      Export(Options({core::kExportDatabaseLines, core::kExportHeaderTexts, core::kExportH16H64, core::kExportH512}));
  // The date line is ctime's text with its own LF, then CR LF.
  const std::regex layout(
      "DATA BASE\tACTUAL\t2-COAT\t\r\n"
      "DB000001234-005\r\n"
      "(Sun|Mon|Tue|Wed|Thu|Fri|Sat) [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}\n\r\n"
      "Term 1:\tone\r\nTerm 2:\ttwo\r\nTerm 3:\tthree\r\nTerm 4:\tfour\r\nTerm 5:\tfive\r\n"
      "COMMENT:\ta comment\r\n"
      "\r\n"
      "H16-1:\ts1\tH64-1:\tm1\r\n(H16-[0-9]+:\ts[0-9]+\tH64-[0-9]+:\tm[0-9]+\r\n){8}H16-10:\ts10\tH64-10:\tm10\r\n"
      "\r\n"
      "H512-1:\tl1\r\n(H512-[0-9]+:\tl[0-9]+\r\n){8}H512-10:\tl10\r\n"
      "\r\n");
  EXPECT_TRUE(std::regex_match(text, layout)) << text;
}

TEST_F(ResultTextExportTest, FormulationOnlyWritesItsLinesWhateverTheGeometryCount) {
  FillTwoCoat();
  core::MeasureConditions.GeometryCount = 10;
  const std::vector<std::string> lines = Lines(Export(Options({core::kExportFormulation})));
  // Heading, "NAME" line and 25 entries, then the closing empty line.
  ASSERT_EQ(lines.size(), 28u);
  EXPECT_EQ(lines[1], "NAME\tFORMULATION\t");
  EXPECT_EQ(lines[26], "25:Add-29\t   5.000(%)\t");
  EXPECT_EQ(lines[27], "");
}

TEST_F(ResultTextExportTest, LayersAndCategoryTotalsByCoatKind) {
  core::ResultExportBlock& r = core::ResultExportRecord;
  for (int i = 0; i < 6; ++i) {
    r.AbsorptionMetallicIds[i] = i;
    r.AbsorptionAmounts[i] = i + 1;
    Name(core::kAbsorption, i, platform::text::Format("A%d", i));
  }
  for (int i = 0; i < 3; ++i) {
    r.AbsorptionMetallicIds[6 + i] = i;
    r.MetallicPearlAmounts[i] = 10 + i;
    Name(core::kMetallic, i, platform::text::Format("M%d", i));
    r.PearlFlopIds[3 + i] = i;
    r.FlopAmounts[i] = 20 + i;
    Name(core::kFlopControl, i, platform::text::Format("F%d", i));
  }
  // Where a coat has two layers, additive slots 0 to 4 belong to the lower one and 5 to 9 to the
  // upper one, so these two fall on one side each.
  r.AdditiveIds[0] = 50;
  r.AdditiveIds[6] = 51;
  r.AdditiveAmounts[0] = 0.5f;
  r.AdditiveAmounts[6] = 0.25f;
  Name(core::kFlopControl, 50, "X50");
  Name(core::kFlopControl, 51, "X51");

  // Three-coat, first absorption slot empty: no lower absorption total; the upper layer
  // numbers from U1 again.
  r.CoatKind = 2;
  r.AbsorptionMetallicIds[0] = -1;
  // A category total stands on the line of the group's first slot, not on its first listed entry:
  // A1 to A3 have none because slot 0 is empty, and X51 has none because it sits in slot 6 and not
  // in slot 5. Upper absorption is 5 + 6 = 11; flop-control is 20 below and 21 + 22 = 43 above.
  EXPECT_THAT(
      FormulationLines(),
      ElementsAre("L1:A1\t   2.000(%)\t", "L2:A2\t   3.000(%)\t", "L3:A3\t   4.000(%)\t",
                  "L4:F0\t  20.000(%)\tFF. Cat Total:  20.000(%)\t", "L5:X50\t   0.500(%)\tAX. Cat Total:   0.500(%)\t",
                  "U1:A4\t   5.000(%)\tCL. Cat Total:  11.000(%)\t", "U2:A5\t   6.000(%)\t",
                  "U3:M0\t  10.000(%)\tMT. Cat Total:  33.000(%)\t", "U4:M1\t  11.000(%)\t", "U5:M2\t  12.000(%)\t",
                  "U6:F1\t  21.000(%)\tFF. Cat Total:  43.000(%)\t", "U7:F2\t  22.000(%)\t", "U8:X51\t   0.250(%)\t"));

  // Candy: the effect colorants are in the lower layer, flop-control 2 alone in the upper.
  r.CoatKind = 3;
  r.AbsorptionMetallicIds[0] = 0;
  // Lower absorption is 1 + 2 + 3 + 4 = 10 now that slot 0 is filled. Flop-control slots 0 and 1
  // total 41 below, while slot 2 gets its own total of 22 above.
  EXPECT_THAT(
      FormulationLines(),
      ElementsAre("L1:A0\t   1.000(%)\tCL. Cat Total:  10.000(%)\t", "L2:A1\t   2.000(%)\t", "L3:A2\t   3.000(%)\t",
                  "L4:A3\t   4.000(%)\t", "L5:M0\t  10.000(%)\tMT. Cat Total:  33.000(%)\t", "L6:M1\t  11.000(%)\t",
                  "L7:M2\t  12.000(%)\t", "L8:F0\t  20.000(%)\tFF. Cat Total:  41.000(%)\t", "L9:F1\t  21.000(%)\t",
                  "L10:X50\t   0.500(%)\tAX. Cat Total:   0.500(%)\t",
                  "U1:A4\t   5.000(%)\tCL. Cat Total:  11.000(%)\t", "U2:A5\t   6.000(%)\t",
                  "U3:F2\t  22.000(%)\tFF. Cat Total:  22.000(%)\t", "U4:X51\t   0.250(%)\t"));

  // Solid: absorption, flop-control slot 0 and the additives; metallic slots are not part of it.
  r.CoatKind = 1;
  r.AbsorptionMetallicIds[5] = -1;
  // A solid has a single layer, so the numbers carry no L or U and the additives form one group:
  // 0.5 + 0.25 = 0.75. With slot 5 empty the absorption total is 1 + 2 + 3 + 4 + 5 = 15.
  EXPECT_THAT(
      FormulationLines(),
      ElementsAre("1:A0\t   1.000(%)\tCL. Cat Total:  15.000(%)\t", "2:A1\t   2.000(%)\t", "3:A2\t   3.000(%)\t",
                  "4:A3\t   4.000(%)\t", "5:A4\t   5.000(%)\t", "6:F0\t  20.000(%)\tFF. Cat Total:  20.000(%)\t",
                  "7:X50\t   0.500(%)\tAX. Cat Total:   0.750(%)\t", "8:X51\t   0.250(%)\t"));
}

TEST_F(ResultTextExportTest, LayeredSlotsKeepTheirOrderAndTotalPerClassAndLayer) {
  core::ResultExportBlock& r = core::ResultExportRecord;
  // This coat kind takes its colorants from Slots, where each entry names its own layer (0 lower,
  // 1 upper) and class, instead of from the grouped id arrays.
  r.CoatKind = 4;
  struct Slot {
    int id, layer, cls;
    double amount;
  };
  // Slot 5 has a layer that is neither lower nor upper: it is listed in both layers. Slot 6
  // has an unknown class and slot 7 a colorant number outside the tables: each is left out.
  const Slot slots[] = {{1, 0, 0, 1.0}, {2, 1, 1, 2.0}, {3, 0, 3, 3.0}, {4, 0, 0, 4.0},
                        {5, 1, 1, 5.0}, {6, 2, 0, 6.0}, {7, 0, 9, 7.0}, {300, 0, 0, 8.0}};
  for (std::size_t i = 0; i < std::size(slots); ++i) {
    r.Slots.Ids[i] = static_cast<std::int16_t>(slots[i].id);
    r.Slots.Layers[i] = static_cast<std::uint8_t>(slots[i].layer);
    r.Slots.Classes[i] = static_cast<std::uint8_t>(slots[i].cls);
    r.Slots.Amounts[i] = slots[i].amount;
  }
  // Each number gets a different name in each of the four classes, so the printed name proves
  // which class table was used: C1N2 is number 2 of class 1.
  for (int id = 1; id <= 7; ++id)
    for (int c = 0; c < 4; ++c) Name(c, id, platform::text::Format("C%dN%d", c, id));
  r.AdditiveIds[1] = 9;  // lower additive, but not slot 0: no total
  r.AdditiveAmounts[1] = 1.5f;
  r.AdditiveIds[5] = 8;
  r.AdditiveAmounts[5] = 2.5f;
  Name(core::kFlopControl, 8, "Top");
  Name(core::kFlopControl, 9, "Bot");
  // Here the total goes to the first entry of a class within its layer. Lower class 0 is 1 + 4 + 6
  // = 11 and upper class 1 is 2 + 5 = 7; the entry with layer 2 adds its 6 to both layers.
  // Additives keep the slot rule: slot 5 opens the upper group and shows a total, slot 1 does not.
  EXPECT_THAT(FormulationLines(),
              ElementsAre("L1:C0N1\t    1.000(%)\tCL. Cat Total:  11.000(%)\t",
                          "L2:C3N3\t    3.000(%)\tFF. Cat Total:   3.000(%)\t", "L3:C0N4\t    4.000(%)\t",
                          "L4:C0N6\t    6.000(%)\t", "L5:Bot\t   1.500(%)\t",
                          "U1:C1N2\t    2.000(%)\tMT. Cat Total:   7.000(%)\t", "U2:C1N5\t    5.000(%)\t",
                          "U3:C0N6\t    6.000(%)\tCL. Cat Total:   6.000(%)\t",
                          "U4:Top\t   2.500(%)\tAX. Cat Total:   2.500(%)\t"));
}

TEST_F(ResultTextExportTest, ColorantNumbersOutsideTheTablesAreSkipped) {
  core::ResultExportBlock& r = core::ResultExportRecord;
  r.CoatKind = 0;
  r.AbsorptionMetallicIds[0] = 100;
  r.AbsorptionMetallicIds[1] = -7;
  r.AbsorptionMetallicIds[2] = 2;
  r.AbsorptionAmounts[2] = 4.0;
  r.PearlFlopIds[0] = 1 << 30;
  r.AdditiveIds[0] = 32000;
  Name(core::kAbsorption, 2, "Kept");
  // Numbering counts the entries written, so slot 2 becomes entry 1. It shows no total, as
  // absorption slot 0 is skipped.
  EXPECT_THAT(FormulationLines(), ElementsAre("1:Kept\t   4.000(%)\t"));
}

TEST_F(ResultTextExportTest, ColourTablesPlaceTheirColumnsAndRows) {
  core::ResultExportBlock& r = core::ResultExportRecord;
  r.Source = 1;
  core::MeasureConditions.GeometryCount = 2;
  r.TargetSpectra[0].fill(1.0);  // perfect white
  r.TargetSpectra[1].fill(0.0);  // black
  r.TrialSpectra[0].fill(0.125);
  r.TrialSpectra[1].fill(1.0);
  r.SubstrateSpectra[0].fill(0.0);
  r.SubstrateSpectra[1].fill(1.0);

  // Without the formulation the colour table starts on line 1 of the table; the second
  // colour table follows after one empty line.
  const std::vector<std::string> lines = Lines(Export(Options({core::kExportLch, core::kExportRgb})));
  ASSERT_EQ(lines.size(), 18u);
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "ITEM\tL*\tC*\th\tR\tG\tB\t");
  std::vector<std::string> labels;
  for (int i = 3; i <= 8; ++i) labels.push_back(Cells(lines[static_cast<std::size_t>(i)])[0]);
  EXPECT_THAT(labels, ElementsAre("TARGET1", "TARGET2", "TRIALT1", "TRIALT2", "SUB.1", "SUB.2"));
  // Flat 0.125 gives L* = 116 * 0.5 - 16 = 42; a grey has no chroma, and its hue is written as 0.
  EXPECT_THAT(Cells(lines[5]),
              ElementsAre("TRIALT1", "   42.00", "    0.00", "    0.00", ::testing::_, ::testing::_, ::testing::_));
  EXPECT_EQ(lines[9], "");
  EXPECT_EQ(lines[10],
            "ITEM\tsRGB(R)\tsRGB(G)\tsRGB(B)\tsRGB(C)\tsRGB(M)\tsRGB(Y)\tsRGB(K)\tAdobeRGB(R)\tAdobeRGB(G)\t"
            "AdobeRGB(B)\tAdobeRGB(C)\tAdobeRGB(M)\tAdobeRGB(Y)\tAdobeRGB(K)\t");
  // White is near 255 in both spaces with no black ink; black is no light and full black ink.
  const std::vector<std::string> white = Cells(lines[11]);
  ASSERT_EQ(white.size(), 15u);
  // Cell 0 is the label. Each colour space then takes seven cells, R G B C M Y K, so the spaces
  // start at 1 and 8 and K is at offset 6.
  for (std::size_t space : {1u, 8u}) {
    for (std::size_t c = 0; c < 3; ++c) EXPECT_GE(std::stoi(white[space + c]), 250) << space + c;
    EXPECT_EQ(white[space + 6], "0");
  }
  EXPECT_EQ(lines[12], "TARGET2\t0\t0\t0\t0\t0\t0\t255\t0\t0\t0\t0\t0\t0\t255\t");
  EXPECT_EQ(Cells(lines[16])[0], "SUB.2");
  EXPECT_EQ(lines[17], "");
  EXPECT_TRUE(Shown().empty());
}

TEST_F(ResultTextExportTest, SpectralColumnsStayWithinTheCurveAndTheTenGeometries) {
  core::ResultExportBlock& r = core::ResultExportRecord;
  r.Source = 1;
  // Reflectance b / 100 is printed in percent, so the cell of band b must read exactly b.
  for (std::size_t b = 0; b < 31; ++b) r.TargetSpectra[0][b] = static_cast<double>(b) / 100.0;
  // More bands and geometries than a curve set holds: 31 bands, 10 geometries.
  core::MeasureConditions.InstrumentBandCount = 81;
  core::MeasureConditions.GeometryCount = 12;
  // Entry 0 is the first wavelength and entry 2 the step: 380 + 30 * 5 = 530 nm heads the last
  // column.
  core::SettingsBlock.DataWavelengthRange[0] = 380;
  core::SettingsBlock.DataWavelengthRange[2] = 5;
  const std::vector<std::string> lines = Lines(Export(Options({core::kExportSpectral})));
  const std::vector<std::string> heading = Cells(lines[2]);
  ASSERT_EQ(heading.size(), 32u);
  EXPECT_EQ(heading[1], "380nm");
  EXPECT_EQ(heading[31], "530nm");
  const std::vector<std::string> first = Cells(lines[3]);
  ASSERT_EQ(first.size(), 32u);
  for (int b = 0; b < 31; ++b)
    EXPECT_EQ(first[static_cast<std::size_t>(b + 1)], platform::text::Format("%8.2f", b + 0.0));
  EXPECT_EQ(Cells(lines[32])[0], "SUB.10");
  // The texture block follows after one empty line.
  EXPECT_EQ(lines[33], "");
  EXPECT_EQ(Cells(lines[34])[0], "ITEM");
  EXPECT_EQ(Cells(lines[36])[0], "TRIALT");
  EXPECT_EQ(lines.size(), 38u);

  core::MeasureConditions.GeometryCount = 0;
  EXPECT_EQ(Lines(Export(Options({core::kExportLab}))).size(), 4u);  // heading, empty, ITEM, end
}

TEST_F(ResultTextExportTest, CollectingFileHoldsEveryAppendedResult) {
  const std::string path = core::DataFolder + "\\Csv\\EXPORT.txt";
  ASSERT_TRUE(platform::fs::WriteFileAtomically(path, "old contents"));
  core::ResultExportBlock& r = core::ResultExportRecord;
  r.Source = 1;
  r.ResultKind = 1;
  const core::ExportOptions none{};
  ExportResultText(none, kResultExportOpen);
  EXPECT_EQ(Text(path), "");  // truncated on open
  ExportResultText(none, kResultExportAppend);
  // An append uses the record as it stands at that moment, so changing the coat kind between the
  // two calls shows up as SOLID in the second result only.
  r.CoatKind = 1;
  ExportResultText(none, kResultExportAppend);
  ExportResultText(none, kResultExportClose);
  EXPECT_EQ(Text(path), "DATA BASE\tACTUAL\t2-COAT\t\r\n\r\nDATA BASE\tACTUAL\tSOLID\t\r\n\r\n");

  // After the close, appends go nowhere.
  ExportResultText(none, kResultExportAppend);
  // A second close finds no open file: it neither changes the file nor reports an error.
  ExportResultText(none, kResultExportClose);
  EXPECT_EQ(Text(path), "DATA BASE\tACTUAL\t2-COAT\t\r\n\r\nDATA BASE\tACTUAL\tSOLID\t\r\n\r\n");
  EXPECT_TRUE(Shown().empty());
}

TEST_F(ResultTextExportTest, FilesThatCannotBeWrittenAreReported) {
  std::filesystem::remove_all(Host(core::DataFolder + "\\Csv"));
  const core::ExportOptions none{};
  ExportResultText(none, kResultExportSingleFile);
  ExportResultText(none, kResultExportOpen);
  ExportResultText(none, kResultExportAppend);
  ExportResultText(none, kResultExportClose);
  // Single file and open each report once. The append and close after the failed open stay silent,
  // which leaves two messages for four calls.
  EXPECT_THAT(Shown(), ElementsAre("Can't Open Result !!", "Can't Open Result !!"));
  EXPECT_FALSE(std::filesystem::exists(Host(core::DataFolder + "\\Csv")));

  // A folder that goes away while results are collected: the close says so.
  prompter_->Clear();
  std::filesystem::create_directories(Host(core::DataFolder + "\\Csv"));
  ExportResultText(none, kResultExportOpen);
  ExportResultText(none, kResultExportAppend);
  std::filesystem::remove_all(Host(core::DataFolder + "\\Csv"));
  ExportResultText(none, kResultExportClose);
  EXPECT_THAT(Shown(), ElementsAre("Can't Write Result !!"));
}

TEST_F(ResultTextExportTest, SingleFilesGoToTheExportFolderUnderAFileSafeName) {
  const std::string folder = "C:\\Exports";
  std::filesystem::create_directories(Host(folder));
  // A filled ExportFolder takes the place of the Csv folder under DataFolder.
  platform::text::CopyToField(folder, core::SettingsBlock.ExportFolder);
  core::ResultExportBlock& r = core::ResultExportRecord;
  r.WorkNumber = 12;
  r.Number = 7;
  platform::text::CopyToField("../up\\a:b*?", r.WorkName);
  ExportResultText(core::ExportOptions{}, kResultExportSingleFile);
  // 12 and 7 give 01207. In the name the leading dot, the slash, the backslash, the colon, the
  // star and the question mark each become one underscore, while the second dot stays.
  const std::string expected = folder + "\\EXPT_01207__._up_a_b__.txt";
  EXPECT_EQ(SingleResultFilePath(folder), expected);
  EXPECT_TRUE(platform::fs::FileExists(expected));
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(Host(folder))) names.push_back(e.path().filename());
  EXPECT_THAT(names, ElementsAre("EXPT_01207__._up_a_b__.txt"));
  // The heading keeps the name as the user wrote it.
  EXPECT_THAT(Text(expected), HasSubstr("WORK DATA:\t12\t../up\\a:b*?\r\n"));
}

TEST_F(ResultTextExportTest, RecordSheetCustomerGetsSheetsThroughTheSameOperations) {
  // This value of DeltaEVariant switches ExportResultText from the text layout to the record
  // sheet; the calls stay the same.
  core::DeltaEVariant = kRecordSheetCustomer;
  core::ResultExportBlock& r = core::ResultExportRecord;
  r.Source = 1;
  r.WorkNumber = -1;
  r.Number = 2;
  const core::ExportOptions none{};
  ExportResultText(none, kResultExportSingleFile);
  const std::vector<std::string> single = Lines(Text(core::DataFolder + "\\Csv\\EXPT_-0102_.txt"));
  ASSERT_EQ(single.size(), 19u);
  EXPECT_EQ(Cells(single[0])[0], "Unique Code:");

  ExportResultText(none, kResultExportOpen);
  // The collecting file gets its header row through this call, made once after the open and before
  // the first result; an append writes data rows alone.
  ExportResultText(none, kResultExportSheetHeader);
  ExportResultText(none, kResultExportAppend);
  ExportResultText(none, kResultExportClose);
  const std::vector<std::string> collected = Lines(Text(core::DataFolder + "\\Csv\\EXPORT.txt"));
  // One header row, then 18 data rows for each of the two results; no text layout.
  ASSERT_EQ(collected.size(), 37u);
  EXPECT_EQ(Cells(collected[0])[0], "Unique Code:");
  for (std::size_t i = 1; i < collected.size(); ++i) {
    EXPECT_THAT(collected[i], Not(HasSubstr("DATA BASE")));
    EXPECT_EQ(Cells(collected[i]).size(), 55u);
    EXPECT_NE(Cells(collected[i])[0], "Unique Code:");
  }
}

// The two functions read different number ranges: 104 is kind 4 as a coat code but unknown as a
// coat type, and 108 is the other way round. Unknown numbers give -1, so codes and types must not
// be exchanged.
TEST(ResultCoatKindTest, DatabaseCodesAndWorkCoatTypes) {
  const std::pair<int, int> codes[] = {{0, 0},   {1, 1},   {2, 2},   {3, 3},   {104, 4}, {200, 4}, {203, 4},
                                       {204, 4}, {105, 5}, {201, 5}, {202, 5}, {205, 5}, {4, -1},  {108, -1}};
  for (const auto& [code, kind] : codes) EXPECT_EQ(ResultCoatKindOfCoatCode(code), kind) << code;
  const std::pair<int, int> types[] = {{0, 0}, {1, 0}, {2, 0},   {3, 1},    {4, 2},  {5, 2},
                                       {6, 3}, {7, 3}, {108, 4}, {104, -1}, {8, -1}, {-1, -1}};
  for (const auto& [type, kind] : types) EXPECT_EQ(ResultCoatKindOfCoatType(type), kind) << type;
}

// A dot is replaced only at the start, so .. becomes _. and no longer names the parent folder,
// while a..b stays as it is. Each replaced character gives one underscore, which keeps the length.
TEST(FileNameTextTest, ReplacesWhatCouldLeaveTheFolder) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {{"Red 1", "Red 1"}, {"..", "_."},          {".hidden", "_hidden"}, {"a/b\\c", "a_b_c"},
                        {"C:x", "C_x"},     {"*?\"<>|", "______"}, {"a..b", "a..b"},       {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(FileNameText(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace database
