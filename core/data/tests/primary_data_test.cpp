/*
 * Stores made-up binary records in the files of the four colorant categories, runs the primary
 * data functions on them and compares global tables or raw file bytes. ReadPrimaryData fills
 * PrimaryRecordBuffers and unpacks them into the tables; PackPrimaryRecord puts the tables back
 * into the buffers, and WritePrimaryData stores those. Packing therefore follows a read of the
 * same record, while PackNewPrimaryRecord serves a record that has not been read. The standard
 * marks and MeasureConditions.MeasureType are shared by all steps and decide which tables and
 * files take part.
 */
#include "core/data/records/primary_data.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/records/parameter_file.h"
#include "core/data/records/primary_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/sparkle_grade.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tests/data_test_support.h"
#include "core/data/tests/primary_fixture.h"

namespace core {
namespace {

using testing::F32At;
using testing::F64At;
using testing::I16At;
using testing::PutRecord;
using testing::RecordBytes;
using testing::SpectrumValue;

// Gives each test a PrimaryData folder without data files and no marked standards. The static
// builders lay out records at fixed byte offsets, so they spell out the file format independently
// of the code that reads it.
class PrimaryDataTest : public testing::DataFolderTest {
 protected:
  // The base class sets up first and tears down last, so the work of this class is done while the
  // data folder is in place.
  void SetUp() override {
    DataFolderTest::SetUp();
    std::filesystem::create_directories(Host(PrimaryDataFolder + "\\PrimaryData"));
    ClearStandardMarks();
  }
  // A read marks the standards it finds; a colorant marked standard packs the shared tables
  // into its record, so no test may leave a mark for the next.
  void TearDown() override {
    ClearStandardMarks();
    DataFolderTest::TearDown();
  }
  // -1 means that no colorant is marked. 0 would not do, because it is a valid colorant number.
  static void ClearStandardMarks() {
    ClReferenceIndex = StdBlackIndex = StdMetallicIndex = StdTiO2Index = BinderClearIndex = -1;
  }
  // A reference, not a copy, so the tests see the paths as they stand at the time of use.
  const DataPathTableRecord& t = DataPathTable;

  // An absorption main record: name, marker, level concentrations (row 1 first), level
  // panels with spectra bases 1, 2, 3 over white and 11, 12, 13 over black.
  static RecordBytes ClMain(const std::string& name, int marker, double c1, double c2, double c3) {
    RecordBytes r(19984);
    r.Text(0, name).I32(64, marker);
    // A panel is 10 angles of 31 doubles, 10 * 31 * 8 = 2480 bytes. The three white panels from 72
    // thus end at 72 + 7440 = 7512, where the black ones begin.
    for (int l = 0; l < 3; ++l) {
      r.Spectra(72 + 2480 * l, 1 + l).Spectra(7512 + 2480 * l, 11 + l);
      // Thicknesses are 10, 11, 12 and PVC values 20, 21, 22, so that a check can tell which
      // stored level landed in a slot.
      r.F32(19960 + 4 * l, 10.0f + l).F32(19972 + 4 * l, 20.0f + l);
    }
    // An amount of 0 for the first level makes the record two-level. The reader then takes panel 1
    // out of the level slots and moves panels 2 and 3 up.
    r.F64(19912, c1).F64(19920, c2).F64(19928, c3);
    r.F64(19936, 55.0).F64(19944, 80.0).F64(19952, 0.5);
    return r;
  }
  // The second record with step amounts c1/c2 for C01..C07 and EB amounts.
  static RecordBytes ClA(const std::vector<double>& c1, const std::vector<double>& c2, double eb1a, double eb1b) {
    RecordBytes r(44856);
    // Both series must have the same length, at most seven: the second starts 7 * 8 = 56 bytes
    // behind the first, at 44728, and an eighth value would run into it.
    for (std::size_t i = 0; i < c1.size(); ++i) r.F64(44672 + 8 * i, c1[i]).F64(44728 + 8 * i, c2[i]);
    // The EB1 pair comes from the caller. The EB2 pair is fixed at 7 and 3, which do not add up to
    // 100, so a rescaling of it would show.
    r.F64(44640, eb1a).F64(44648, 7.0).F64(44656, eb1b).F64(44664, 3.0);
    // Four EB panels fill the first 4 * 2480 = 9920 bytes. Seven white step panels follow up to
    // 27280 and seven black ones up to 44640, where the amounts begin.
    for (int i = 0; i < 7; ++i) r.Spectra(9920 + 2480 * i, 30 + i).Spectra(27280 + 2480 * i, 40 + i);
    r.Spectra(0, 50).Spectra(2480, 51).Spectra(4960, 52).Spectra(7440, 53);
    // The last of these is the PVC value of the seventh step, 6 * 4 = 24 bytes into its row.
    r.F32(44784, 1.5f).F32(44800, 2.5f).F32(44828 + 24, 3.5f);
    return r;
  }
  // The attribute record. The parent at 112 is a signed 16-bit number with -1 for none, so a
  // record of plain zeros would name colorant 0 as the parent.
  static RecordBytes Attribute(const std::string& alt, float cost, std::int16_t parent) {
    RecordBytes r(208);
    r.Text(0, alt).F32(64, 1.25f).F32(72, cost).I16(76, 3).I16(78, 4).Text(80, "1201").I16(112, parent);
    r.I16(114, 5).F32(120, 0.75f);
    return r;
  }
  void WriteParameters(float factor12) {
    RecordBytes p(12800);
    // The factor tables start at byte 1600, and the entry written is that of absorption colorant
    // 12. The image file below has to exist as well, or the load would report it.
    p.F32(0, 1.0f).F32(1600 + 12 * 4, factor12);
    PutRecord(t.prdataPath, 0, p);
    PutRecord(t.prdataImgPath, 0, RecordBytes(619200));
  }
  // A missing file counts as size 0, the same as an empty one.
  static std::uint64_t SizeOf(const std::string& path) { return platform::fs::FileSize(path).value_or(0); }
};

TEST_F(PrimaryDataTest, FullLoadScalesTheStepSeriesAndResetsStaleState) {
  // With measure type 0 the load needs no image files, so none are stored and still no message may
  // appear.
  MeasureConditions.MeasureType = 0;
  PutRecord(t.cldataPath, 1, ClMain("Two level", 0, 0.0, 5.0, 10.0));
  PutRecord(t.cldataPath, 2, ClMain("Black", 2, 2.0, 5.0, 10.0));
  PutRecord(t.cldataPath, 3, ClMain("Red", 0, 1.0, 2.0, 4.0));
  PutRecord(t.cldata_APath, 3, ClA({10, 20, 40, 0, 0, 0, 0}, {90, 80, 60, 0, 0, 0, 0}, 30.0, 10.0));
  PutRecord(t.cldata_SPath, 3, Attribute("Rosso", 2.5f, 7));
  WriteParameters(0.5f);
  // A marker of an earlier paint system and a name left in the tables for colorant 4,
  // which the short file does not hold.
  StdMetallicIndex = 7;
  ClReferenceIndex = 9;
  std::strcpy(ColorantName[0][4], "stale");
  // The load sets the shared reference panel only from a record that carries one.
  ReferencePanelSpectraW = AngleSpectra{};

  LoadAllPrimaryData();

  EXPECT_TRUE(Shown().empty());
  // The count becomes 100 in each category, however few records the files hold.
  for (int c = 0; c < 4; ++c) EXPECT_EQ(ColorantCount[c], 100);
  // Marker 2 in the main record of colorant 2 makes it the standard black. The marks set to 7 and
  // 9 above must fall back to -1, as no record carries their marker.
  EXPECT_EQ(StdBlackIndex, 2);
  EXPECT_EQ(StdMetallicIndex, -1);
  EXPECT_EQ(ClReferenceIndex, -1);
  EXPECT_EQ(StdTiO2Index, -1);

  // The worked example: largest "Conq. 1" 40, base 90, shares 20/80, 36/64, 60/40.
  EXPECT_DOUBLE_EQ(ClStepConcMax[3], 40.0);
  EXPECT_DOUBLE_EQ(ClStepConc2Base[3], 90.0);
  // Each first amount is divided by the largest, 40, and each second amount by that of C01, 90;
  // the pair is then scaled to 100 %. For C01, 10/40 = 0.25 and 90/90 = 1 give 20 and 80. For C02,
  // 0.5 and 0.889 give 36 and 64. For C03, 1 and 0.667 give 60 and 40.
  const double share1[3] = {20, 36, 60}, share2[3] = {80, 64, 40};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(ClStepShare1[3][i], share1[i], 1e-12);
    EXPECT_NEAR(ClStepShare2[3][i], share2[i], 1e-12);
  }
  // A step without amounts gets two zero shares, not the NaN of 0 / 0. A NaN would fail this
  // comparison.
  for (int i = 3; i < 7; ++i) EXPECT_EQ(ClStepShare1[3][i] + ClStepShare2[3][i], 0.0);
  // EB1 relative to the largest step amount, then to 100 %: 30 : 10 -> 75 / 25; EB2 kept.
  EXPECT_NEAR(ClEbShare1[3][0], 75.0, 1e-12);
  EXPECT_NEAR(ClEbShare2[3][0], 25.0, 1e-12);
  EXPECT_EQ(ClEbShare1[3][1], 7.0);
  // Last step, last angle, last wavelength: an error in any stride shows most at this far corner.
  // Base 46 is 40 + 6.
  EXPECT_EQ(ClStepSpectraB[3][6][9][30], SpectrumValue(46, 9, 30));
  EXPECT_EQ(ClStepPvc[3][6], 3.5f);

  // Two-level: panels 2 and 3 in slots 0 and 1. Three-level: all three with their
  // thickness and PVC.
  EXPECT_EQ(ClThreeLevel[1], 0);
  EXPECT_EQ(ClLevelConc[1][0], 5.0);
  EXPECT_EQ(ClLevelSpectraW[1][0][0][0], SpectrumValue(2, 0, 0));
  EXPECT_EQ(ClLevelThickness[1][1], 12.0f);
  EXPECT_EQ(ClThreeLevel[3], 1);
  EXPECT_EQ(ClLevelConc[3][2], 4.0);
  EXPECT_EQ(ClLevelSpectraB[3][2][4][5], SpectrumValue(13, 4, 5));
  EXPECT_EQ(ClLevelPvc[3][2], 22.0f);
  // The standard black's three-level record has no reference panel (its substrate is 0).
  EXPECT_EQ(ReferencePanelSpectraW[0][0], 0.0);

  EXPECT_STREQ(ColorantName[0][3], "Red");
  EXPECT_STREQ(ColorantAltName[0][3], "Rosso");
  EXPECT_EQ(ColorantCost[0][3], 2.5f);
  EXPECT_EQ(ColorantParent[0][3], 7);
  EXPECT_EQ(ColorantSubConc[0][3], 1.25);
  EXPECT_EQ(EffectPairFactors[0][3][0], 0.75f);
  // This and the next value are the doubles 55 and 80 that ClMain puts behind the level amounts.
  EXPECT_EQ(ContentsRatioTable[0][3], 55.0);
  EXPECT_EQ(MaximumAmountTable[0][3], 80.0);
  // A colorant past the end of the file is empty, not a copy of the one before it.
  EXPECT_STREQ(ColorantName[0][4], "");
  // The empty value of a parent is -1, unlike the zeros of the other fields.
  EXPECT_EQ(ColorantParent[0][4], -1);
  EXPECT_EQ(ClLevelConc[4][0] + ClStepConcMax[4], 0.0);
  EXPECT_EQ(AmountFactorTables[0][12], 0.5f);
}

TEST_F(PrimaryDataTest, WithoutPrimaryDataTheLoadAsksForThePathAndChangesNothing) {
  // Odd values that no load would give, so that any write to the tables shows. The PrimaryData
  // folder itself exists, so the missing files are what bring up the message.
  ColorantCount[0] = 7;
  ParameterTable.AmountFactorTables[1][3] = 4.0f;
  StdBlackIndex = 5;
  LoadAllPrimaryData();
  EXPECT_EQ(Shown(), std::vector<std::string>{"Please Set Data file Path."});
  EXPECT_EQ(ColorantCount[0], 7);
  EXPECT_EQ(ParameterTable.AmountFactorTables[1][3], 4.0f);
  EXPECT_EQ(StdBlackIndex, 5);
}

TEST_F(PrimaryDataTest, MissingParameterImageIsReportedAfterTheTableIsLoaded) {
  RecordBytes p(12800);
  // Each category has 200 floats and pearl is category 2, so the entry lies at 1600 + 4 * 405 =
  // 3220.
  p.F32(1600 + 4 * (200 * 2 + 5), 0.25f);  // pearl colorant 5
  PutRecord(t.prdataPath, 0, p);
  // The result is -1 although the factor table already holds the new values: the parameter file is
  // unpacked before its image file is opened. A caller must not take -1 to mean that nothing
  // changed.
  EXPECT_EQ(AccessParameterData(kParameterRead), -1);
  EXPECT_EQ(AmountFactorTables[2][5], 0.25f);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Can not open Parameter Image Data file."});
}

TEST_F(PrimaryDataTest, EffectStepsFallBackToTheLevelPanels) {
  MeasureConditions.MeasureType = 0;
  RecordBytes m(29952);
  m.Text(0, "Silver").I32(64, 1);
  for (int l = 0; l < 3; ++l)
    m.Spectra(72 + 2480 * l, 1 + l).Spectra(7512 + 2480 * l, 11 + l).F64(19912 + 8 * l, 5.0 * (l + 1));
  m.Spectra(14952, 60).Spectra(17432, 61);
  // Four EB panels fill 19984 to 29904. 27424 is the fourth, the black one of EB index 1, and the
  // amounts follow directly behind the panels.
  m.Spectra(19984, 70).Spectra(27424, 73).F64(29904, 8.0).F64(29920, 9.0).F32(29944, 4.5f);
  PutRecord(t.emdataPath, 4, m);
  // Without step data in this record the reader copies the three level panels and their amounts
  // into the first three steps.
  PutRecord(t.emdata_APath, 4, RecordBytes(29952));  // all zero
  RecordBytes ex(51200);
  // The second extended amount lies 80 bytes behind the first, not 8, so neighbouring doubles do
  // not belong to neighbouring panels.
  ex.Spectra(0, 80).F64(49600, 1.5).F64(49680, 2.5).F32(49840, 6.0f);
  PutRecord(t.emdataExPath, 4, ex);

  ASSERT_EQ(ReadPrimaryData(kPrimaryReadUnpack + kMetallic, 4), 0);
  // Marker 1 on a metallic record makes it the standard. That is also why its substrate, bases 60
  // and 61, goes to the shared tables.
  EXPECT_EQ(StdMetallicIndex, 4);
  EXPECT_EQ(StdSubstrateSpectraB[3][3], SpectrumValue(61, 3, 3));
  for (int l = 0; l < 3; ++l) {
    EXPECT_EQ(EmStepSpectraW[4][l], EmLevelSpectraW[4][l]);
    EXPECT_EQ(EmStepConc[4][l], 5.0 * (l + 1));
  }
  EXPECT_EQ(EmEbSpectraW[4][0][0][0], SpectrumValue(70, 0, 0));
  EXPECT_EQ(EmEbSpectraB[4][1][2][2], SpectrumValue(73, 2, 2));
  EXPECT_EQ(EmEbConc[4][2], 9.0);
  EXPECT_EQ(EmEbThickness[4][1], 4.5f);
  EXPECT_EQ(EmExtSpectraW[4][0][1][1], SpectrumValue(80, 1, 1));
  EXPECT_EQ(EmExtConc[4][1], 2.5);
  EXPECT_EQ(EmExtThickness[4][0], 6.0f);
}

TEST_F(PrimaryDataTest, FlopStandardWithTwoLevelsGivesTheReferencePanel) {
  MeasureConditions.MeasureType = 0;
  RecordBytes f(54928);
  f.Text(0, "TiO2").I32(64, 1).I16(39872, 3).F32(39864, 88.0f);
  // The black panels end at 47416 + 3 * 2480 = 54856, where the level amounts begin. The first
  // amount is left 0, so the record is two-level, and the 3.0 and 6.0 below belong to panels 2 and
  // 3.
  for (int l = 0; l < 3; ++l) f.Spectra(39976 + 2480 * l, 1 + l).Spectra(47416 + 2480 * l, 11 + l);
  f.F64(54864, 3.0).F64(54872, 6.0).F32(54908, 7.0f);
  for (int i = 0; i < 7; ++i) f.Spectra(72 + 2480 * i, 20 + i).F64(39752 + 8 * i, i + 1.0).F32(39892 + 4 * i, 0.5f * i);
  PutRecord(t.ffdataPath, 6, f);

  ASSERT_EQ(ReadPrimaryData(kPrimaryReadUnpack + kFlopControl, 6), 0);
  // One record sets both this mark and the next.
  EXPECT_EQ(StdTiO2Index, 6);
  EXPECT_EQ(BinderClearIndex, 6);
  // As the record is two-level, its panel 1 is free to carry the shared reference panel. Panels 2
  // and 3, bases 2 and 3, move to slots 0 and 1.
  EXPECT_EQ(ReferencePanelSpectraW[5][5], SpectrumValue(1, 5, 5));
  EXPECT_EQ(ReferencePanelSpectraB[0][0], SpectrumValue(11, 0, 0));
  EXPECT_EQ(FfLevelSpectraW[6][0][0][0], SpectrumValue(2, 0, 0));
  EXPECT_EQ(FfLevelConc[6][1], 6.0);
  // The second stored thickness goes to slot 0, shifted in the same way as the spectra.
  EXPECT_EQ(FfLevelThickness[6][0], 7.0f);
  EXPECT_EQ(FfStepG[6][3], 1.5);
  EXPECT_EQ(FfStepConc[6][6], 7.0);
  EXPECT_EQ(FfGloss[6], 88.0f);
  EXPECT_EQ(FfLayerRole[6], 3);
}

TEST_F(PrimaryDataTest, TexturesMapStoredOrderAndFloorOnlyWhenTheMeasureTypeTakesThem) {
  RecordBytes e(640);
  // Stored order per panel: Sg, Sa, Si at 15, 45, 75, then G.
  e.F32(0, 0.05f).F32(4, 2.0f).F32(8, 4.0f).F32(36, 0.3f);
  PutRecord(t.emdataImgEPath, 2, e);
  PutRecord(t.emdataPath, 2, RecordBytes(29952));

  MeasureConditions.MeasureType = 2;  // no texture
  // A value put in beforehand shows that the read leaves the texture table alone, rather than
  // clearing it, when the measure type takes no textures.
  EmLevelTextureW[2][0][kTextureSi15] = 9.0f;
  ReadPrimaryData(kPrimaryReadUnpack + kMetallic, 2);
  EXPECT_EQ(EmLevelTextureW[2][0][kTextureSi15], 9.0f);

  MeasureConditions.MeasureType = 3;
  ASSERT_EQ(ReadPrimaryData(kPrimaryReadUnpack + kMetallic, 2), 0);
  const TextureValues& v = EmLevelTextureW[2][0];
  // The table order differs from the file: the intensity at 15 degrees is the third stored float
  // and the area the second. Values above the floor come through unchanged.
  EXPECT_EQ(v[kTextureSi15], 4.0f);
  EXPECT_EQ(v[kTextureSa15], 2.0f);
  EXPECT_EQ(v[kTextureG], 0.3f);
  // Grades are recomputed from the floored intensity and area.
  EXPECT_EQ(v[kTextureSi45], 0.1f);
  EXPECT_EQ(v[kTextureSg45], SparkleGradeFromSiSa(0.1f, 0.1f));
  // The stored grade, 0.05, is not used: the table takes the one worked out from 4.0 and 2.0.
  EXPECT_EQ(v[kTextureSg15], SparkleGradeFromSiSa(4.0f, 2.0f));
  // A panel that was left all zero in the file gets the floor too.
  EXPECT_EQ(EmStepTextureB[2][2][kTextureG], 0.1f);
}

TEST_F(PrimaryDataTest, ClearingSetsNoParentAndEmptiesEveryImageBuffer) {
  // Both angle positions of the second image set and the reference buffer are dirtied, so a clear
  // that stops at the first image set would be noticed.
  PrimaryRecordBuffers.em.ImgA[1][5] = 1;
  PrimaryRecordBuffers.em.ImgA[2][7] = 1;
  PrimaryRecordBuffers.Reference[3] = 1;
  ClearPrimaryBuffers(1);
  EXPECT_EQ(PrimaryRecordBuffers.em.ImgA[1][5] + PrimaryRecordBuffers.em.ImgA[2][7], 0);
  EXPECT_EQ(PrimaryRecordBuffers.Reference[3], 0);
  // Bytes 112 and 113 are the 16-bit parent, and -1 is FF FF whatever the byte order.
  EXPECT_EQ(PrimaryRecordBuffers.em.S[112], 0xFF);
  EXPECT_EQ(PrimaryRecordBuffers.em.S[113], 0xFF);
  int others = 0;
  for (std::size_t i = 0; i < kAttributeSize; ++i)
    if (i != 112 && i != 113) others += PrimaryRecordBuffers.em.S[i];
  EXPECT_EQ(others, 0);
}

TEST_F(PrimaryDataTest, WritingWithoutImagesTouchesExactlyTheTextsFiles) {
  MeasureConditions.MeasureType = 0;
  const std::vector<const std::string*> all = {
      &t.emdataPath,       &t.emdataExPath,     &t.emdata_APath,   &t.emdataImgPath,    &t.emdataImg_APath,
      &t.emdataImg2Path,   &t.emdataImg2_APath, &t.emdataImg3Path, &t.emdataImg3_APath, &t.emdataImgEPath,
      &t.emdataImgE_APath, &t.emdataImgdPath,   &t.emdata_SPath,   &t.emdataExiPath};
  // Makes files that exist but hold no bytes. The write used here needs its files to exist, and
  // any size above 0 afterwards shows that it wrote to them.
  for (const std::string* p : all) Zeros(*p, 1, 0);
  ClearPrimaryBuffers(1);
  ASSERT_EQ(WritePrimaryData(kPrimaryWriteTaken + kMetallic, 2), 0);
  std::vector<std::string> written;
  for (const std::string* p : all)
    if (SizeOf(*p) > 0) written.push_back(Host(*p).filename().string());
  // The names stand in the order of the list above. emdataImgd.dat is written even though the
  // measure type takes no images.
  EXPECT_EQ(written,
            (std::vector<std::string>{"emdata.dat", "emdataEx.dat", "emdata_A.dat", "emdataImgd.dat", "emdata_S.dat"}));
  // Writing colorant 2 into an empty file makes it three records long, as the places of colorants
  // 0 and 1 come before it.
  EXPECT_EQ(SizeOf(t.emdataImgdPath), 3 * 88600u);
}

TEST_F(PrimaryDataTest, AWriteStopsAtAMissingFileAndAMissingExtendedFileDoesNot) {
  MeasureConditions.MeasureType = 1;
  // cldata_A.dat is the file left out. Its place is after the main file and before the image and
  // attribute files in the order of writing.
  Zeros(t.cldataPath, 1, 0);
  Zeros(t.cldataImgPath, 1, 0);
  Zeros(t.cldata_SPath, 1, 0);
  ClearPrimaryBuffers(0);
  EXPECT_EQ(WritePrimaryData(kPrimaryWriteTaken + kAbsorption, 1), -1);
  EXPECT_EQ(Shown(), std::vector<std::string>{"着色材基礎データファイルが開けません。"});
  // The main record, colorant 1 in a file of two records, was stored before the stop and stays: a
  // failed write is not rolled back.
  EXPECT_EQ(SizeOf(t.cldataPath), 2 * 19984u);
  EXPECT_EQ(SizeOf(t.cldataImgPath), 0u);
  EXPECT_EQ(SizeOf(t.cldata_SPath), 0u);

  // Forgets the message of the first half, so that the check at the end sees just what the second
  // write shows.
  prompter_->Clear();
  MeasureConditions.MeasureType = 0;
  for (const std::string* p : {&t.emdataPath, &t.emdata_APath, &t.emdataImgdPath, &t.emdata_SPath}) Zeros(*p, 1, 0);
  ClearPrimaryBuffers(1);
  EXPECT_EQ(WritePrimaryData(kPrimaryWriteTaken + kMetallic, 0), 0);  // no emdataEx.dat: skipped silently
  EXPECT_TRUE(Shown().empty());
}

TEST_F(PrimaryDataTest, CreateVariantMakesEveryFileOfTheFamily) {
  ClearPrimaryBuffers(1);
  // The create variant needs no files beforehand and makes the image and texture files as well,
  // which the taken variant above left empty for its measure type.
  ASSERT_EQ(WritePrimaryData(kPrimaryWriteCreate + kMetallic, 3), 0);
  const std::pair<const std::string*, std::uint64_t> files[] = {
      {&t.emdataPath, 29952},        {&t.emdataExPath, 51200},     {&t.emdata_APath, 29952},
      {&t.emdataImgPath, 177200},    {&t.emdataImg_APath, 177200}, {&t.emdataImg2Path, 177200},
      {&t.emdataImg2_APath, 177200}, {&t.emdataImg3Path, 177200},  {&t.emdataImg3_APath, 177200},
      {&t.emdataImgEPath, 640},      {&t.emdataImgE_APath, 640},   {&t.emdataImgdPath, 88600},
      {&t.emdata_SPath, 208},        {&t.emdataExiPath, 1594800}};
  // Colorant 3 is the fourth record, so each file is four records long.
  for (const auto& [path, size] : files) EXPECT_EQ(SizeOf(*path), 4 * size) << *path;
  // The -1 comes from the ClearPrimaryBuffers call above. The write stores the buffers as they
  // stand.
  EXPECT_EQ(I16At(Bytes(t.emdata_SPath), 3 * 208 + 112), -1);
}

// Read, pack and write give back the stored bytes, and a second read the same tables.
TEST_F(PrimaryDataTest, PackingIsTheInverseOfReading) {
  MeasureConditions.MeasureType = 3;
  StdBlackIndex = ClReferenceIndex = -1;
  // Marker 2 makes this three-level colorant the standard black, so packing also has to deal with
  // the shared tables.
  PutRecord(t.cldataPath, 3, ClMain("Red", 2, 1.0, 2.0, 4.0));
  PutRecord(t.cldata_APath, 3, ClA({10, 20, 40, 0, 0, 0, 0}, {90, 80, 60, 0, 0, 0, 0}, 30.0, 10.0));
  PutRecord(t.cldata_SPath, 3, Attribute("Rosso", 2.5f, 7));
  RecordBytes img(106320);
  // A band table is 4 rows of 8 floats, 128 bytes. That is the step from level panel 1 at 4704 to
  // panel 2, and value 2 lies 8 bytes into it.
  img.F32(4704 + 128 + 8, 0.25f);  // level panel 2, band row 0 value 2
  img.I16(5088 + 16000 + 40, 12);
  PutRecord(t.cldataImgPath, 3, img);
  PutRecord(t.cldataImg2Path, 3, img);
  PutRecord(t.cldataImg3Path, 3, RecordBytes(106320));

  // The taken write stops at a missing file, so the rest of the metallic family is laid out empty.
  // The texture file is not in the list, as it gets a real record below.
  for (const std::string* p :
       {&t.emdataPath, &t.emdataExPath, &t.emdata_APath, &t.emdataImgPath, &t.emdataImg_APath, &t.emdataImg2Path,
        &t.emdataImg2_APath, &t.emdataImgE_APath, &t.emdataImgdPath, &t.emdata_SPath, &t.emdataExiPath})
    Zeros(*p, 1, 0);
  RecordBytes tex(640);
  // Values that unpacking changes: the grade 0.5 is recomputed in the table, and 0.05, the tenth
  // float of the fifth panel at 4 * 40 + 36, is lifted to the floor. Packing must still give back
  // the stored numbers when the table was not touched.
  tex.F32(0, 0.5f).F32(4, 2.0f).F32(8, 4.0f).F32(196, 0.05f);
  PutRecord(t.emdataPath, 1, RecordBytes(29952).Text(0, "Silver").F64(19912, 5.0).F64(19920, 10.0).F64(19928, 20.0));
  PutRecord(t.emdataImgEPath, 1, tex);

  struct Snapshot {
    std::vector<std::uint8_t> main, a, attr, img, imge;
  };
  auto snap = [&] {
    return Snapshot{Bytes(t.cldataPath), Bytes(t.cldata_APath), Bytes(t.cldata_SPath), Bytes(t.cldataImgPath),
                    Bytes(t.emdataImgEPath)};
  };
  const Snapshot before = snap();

  // Both reads come before either pack. Each category has its own buffers, so the metallic read
  // does not disturb the absorption record.
  ASSERT_EQ(ReadPrimaryData(kPrimaryReadUnpack + kAbsorption, 3), 0);
  ASSERT_EQ(ReadPrimaryData(kPrimaryReadUnpack + kMetallic, 1), 0);
  // Kept for the second read, which must give exactly the same values and not just near ones.
  const double share1 = ClStepShare1[3][1];
  const TextureValues level = EmLevelTextureB[1][0];
  PackPrimaryRecord(0, 3);
  ASSERT_EQ(WritePrimaryData(kPrimaryWriteTaken + kAbsorption, 3), 0);
  PackPrimaryRecord(1, 1);
  ASSERT_EQ(WritePrimaryData(kPrimaryWriteTaken + kMetallic, 1), 0);
  const Snapshot after = snap();
  EXPECT_EQ(after.main, before.main);
  EXPECT_EQ(after.a, before.a);
  EXPECT_EQ(after.attr, before.attr);
  EXPECT_EQ(after.img, before.img);
  EXPECT_EQ(after.imge, before.imge);

  ASSERT_EQ(ReadPrimaryData(kPrimaryReadUnpack + kAbsorption, 3), 0);
  ASSERT_EQ(ReadPrimaryData(kPrimaryReadUnpack + kMetallic, 1), 0);
  EXPECT_EQ(ClStepShare1[3][1], share1);
  EXPECT_EQ(EmLevelTextureB[1][0], level);
  EXPECT_EQ(StdBlackIndex, 3);
}

// Every field of a pearl and a flop-control colorant, read and packed unchanged, goes back
// to its stored bytes: the steps, extended panels, band tables and textures included.
TEST_F(PrimaryDataTest, PearlAndFlopRecordsPackBackToTheirStoredBytes) {
  MeasureConditions.MeasureType = 3;  // textures and image angles 1 and 2
  const std::vector<std::pair<const std::string*, std::size_t>> pearl = {
      {&t.epdataPath, kEffectMainSize},     {&t.epdataExPath, kEffectExSize},
      {&t.epdata_APath, kEffectASize},      {&t.epdataImgPath, kEffectImgSize},
      {&t.epdataExiPath, kEffectExiSize},   {&t.epdataImg_APath, kEffectImgSize},
      {&t.epdataImg2Path, kEffectImgSize},  {&t.epdataImg2_APath, kEffectImgSize},
      {&t.epdataImgEPath, kEffectImgESize}, {&t.epdataImgE_APath, kEffectImgESize},
      {&t.epdataImgdPath, kEffectImgdSize}, {&t.epdata_SPath, kAttributeSize}};
  const std::vector<std::pair<const std::string*, std::size_t>> flop = {{&t.ffdataPath, kFfMainSize},
                                                                        {&t.ffdataImgPath, kFfImgSize},
                                                                        {&t.ffdataImg2Path, kFfImgSize},
                                                                        {&t.ffdataImgEPath, kFfImgESize},
                                                                        {&t.ffdata_SPath, kAttributeSize}};
  // Each category makes the full round of read, pack and write, with nothing changed between.
  for (const auto& [category, files] : {std::pair{kPearl, pearl}, std::pair{kFlopControl, flop}}) {
    // Distinct finite values everywhere, so that a field moved or dropped shows.
    for (const auto& [path, size] : files) {
      RecordBytes r(size);
      // Numbers of this kind are finite as doubles and also when their halves are taken as floats,
      // so no NaN comes in. 997 is prime, so the pattern does not fall into step with the 310
      // values of a panel and a swapped panel is noticed.
      for (std::size_t o = 0; o + 8 <= size; o += 8) r.F64(o, static_cast<double>((o / 8) % 997) + 0.5);
      PutRecord(*path, 2, r);
    }
    std::vector<std::vector<std::uint8_t>> before;
    // The whole file is kept, records 0 and 1 included, so a write that strays into a neighbour
    // shows as well.
    for (const auto& file : files) before.push_back(Bytes(*file.first));

    ASSERT_EQ(ReadPrimaryData(kPrimaryReadUnpack + category, 2), 0);
    PackPrimaryRecord(category, 2);
    ASSERT_EQ(WritePrimaryData(kPrimaryWriteTaken + category, 2), 0);
    for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(Bytes(*files[i].first), before[i]) << *files[i].first;
  }
}

TEST_F(PrimaryDataTest, ChangedSharesAreStoredSoThatTheyReadBackAndAZeroBaseGivesNoNaN) {
  MeasureConditions.MeasureType = 0;
  PutRecord(t.cldataPath, 0, ClMain("Blue", 0, 0.0, 2.0, 4.0));
  // C01 has no white amount: the base is 0.
  PutRecord(t.cldata_APath, 0, ClA({10, 20, 0, 0, 0, 0, 0}, {0, 80, 0, 0, 0, 0, 0}, 0, 0));
  PutRecord(t.cldata_SPath, 0, Attribute("", 0, -1));
  ASSERT_EQ(ReadPrimaryData(kPrimaryReadUnpack + kAbsorption, 0), 0);
  for (int i = 0; i < 7; ++i) {
    // Dividing the second amounts by a base of 0 would give NaN or infinity, and both would spread
    // into the shares.
    EXPECT_TRUE(std::isfinite(ClStepShare1[0][i]));
    EXPECT_TRUE(std::isfinite(ClStepShare2[0][i]));
  }
  // For C01 the first part is 10/20 = 0.5 and the second counts as 0, so the whole 100 % goes to
  // the first share.
  EXPECT_NEAR(ClStepShare1[0][0], 100.0, 1e-12);

  // The editor's series: three steps at the worked example's shares.
  const double s1[3] = {20, 36, 60}, s2[3] = {80, 64, 40};
  for (int i = 0; i < 7; ++i) ClStepShare1[0][i] = i < 3 ? s1[i] : 0, ClStepShare2[0][i] = i < 3 ? s2[i] : 0;
  // Shares give just the proportion of the two amounts within a step. The maximum and the base
  // carry the scale, so they have to be set along with the shares before packing.
  ClStepConcMax[0] = 40;
  ClStepConc2Base[0] = 90;
  PackPrimaryRecord(0, 0);
  ASSERT_EQ(WritePrimaryData(kPrimaryWriteTaken + kAbsorption, 0), 0);
  ASSERT_EQ(ReadPrimaryData(kPrimaryReadUnpack + kAbsorption, 0), 0);
  // Neither number is stored as such: the read finds them again in the amounts, as the largest
  // first amount and the second amount of C01.
  EXPECT_DOUBLE_EQ(ClStepConcMax[0], 40.0);
  EXPECT_DOUBLE_EQ(ClStepConc2Base[0], 90.0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(ClStepShare1[0][i], s1[i], 1e-9);
    EXPECT_NEAR(ClStepShare2[0][i], s2[i], 1e-9);
  }
  // Attributes are carried, not zeroed.
  EXPECT_EQ(ColorantParent[0][0], -1);
  // The record stays two-level, with its last amount, 4, in slot 1.
  EXPECT_EQ(ClThreeLevel[0], 0);
  EXPECT_EQ(ClLevelConc[0][1], 4.0);
}

// The shared standard tables, changed after the read, are packed into the places the read
// took them from; every other byte of the files stays.
TEST_F(PrimaryDataTest, ChangedStandardTablesPackBackWhereTheReadTookThem) {
  // Expected file: the stored bytes with one double or float replaced.
  auto patched64 = [](std::vector<std::uint8_t> bytes, std::size_t o, double v) {
    RecordBytes r(0);
    r.b = std::move(bytes);
    return r.F64(o, v).b;
  };
  auto patched32 = [](std::vector<std::uint8_t> bytes, std::size_t o, float v) {
    RecordBytes r(0);
    r.b = std::move(bytes);
    return r.F32(o, v).b;
  };
  ClReferenceIndex = StdBlackIndex = StdMetallicIndex = StdTiO2Index = -1;

  // Absorption reference colorant 4, three levels: its substrate gives the reference panel,
  // its panel 1 the reference band tables of image angles 1 and 2.
  MeasureConditions.MeasureType = 3;
  // Marker 1 makes an absorption colorant the reference. The substrate panels lie behind the six
  // level panels, white at 7512 + 7440 = 14952 and black one panel further.
  PutRecord(t.cldataPath, 4, ClMain("Reference", 1, 1.0, 2.0, 4.0).Spectra(14952, 60).Spectra(17432, 70));
  PutRecord(t.cldata_APath, 4, ClA({10, 20, 40, 0, 0, 0, 0}, {90, 80, 60, 0, 0, 0, 0}, 30.0, 10.0));
  PutRecord(t.cldata_SPath, 4, Attribute("", 1.0f, -1));
  // An image record has a white half and a black half of 53160 bytes each, so the black
  // counterpart of 4704 is 4704 + 53160 = 57864.
  PutRecord(t.cldataImgPath, 4, RecordBytes(kClImgSize).F32(4704, 0.5f).F32(57864, 0.625f));
  PutRecord(t.cldataImg2Path, 4, RecordBytes(kClImgSize).F32(4704, 1.5f));
  ASSERT_EQ(ReadPrimaryData(kPrimaryReadUnpack + kAbsorption, 4), 0);
  ASSERT_EQ(ClReferenceIndex, 4);
  ASSERT_EQ(ReferencePanelSpectraW[2][3], SpectrumValue(60, 2, 3));
  ASSERT_EQ(ReferenceBands1W[0][0], 0.5f);
  const std::vector<std::uint8_t> cl_a = Bytes(t.cldata_APath);
  // Expected place of the change: four records, the white substrate, then angle 2 and wavelength
  // 3, (2 * 31 + 3) * 8 = 520 bytes into the panel.
  const std::vector<std::uint8_t> cl_main =
      patched64(Bytes(t.cldataPath), 4 * kClMainSize + 14952 + (2 * 31 + 3) * 8, 0.5);
  // Row 1, value 2 of a table with 8 floats to a row is (1 * 8 + 2) * 4 = 40 bytes in. The second
  // image file follows the same rule with row 3, value 6.
  const std::vector<std::uint8_t> cl_img =
      patched32(Bytes(t.cldataImgPath), 4 * kClImgSize + 57864 + (1 * 8 + 2) * 4, 7.25f);
  const std::vector<std::uint8_t> cl_img2 =
      patched32(Bytes(t.cldataImg2Path), 4 * kClImgSize + 4704 + (3 * 8 + 6) * 4, 3.5f);
  // The tables are changed between read and pack, one value each in the spectra, the first and the
  // second band tables. Each change belongs to a different file.
  ReferencePanelSpectraW[2][3] = 0.5;
  ReferenceBands1B[1][2] = 7.25f;
  ReferenceBands2W[3][6] = 3.5f;
  PackPrimaryRecord(kAbsorption, 4);
  ASSERT_EQ(WritePrimaryData(kPrimaryWriteTaken + kAbsorption, 4), 0);
  EXPECT_EQ(Bytes(t.cldataPath), cl_main);
  EXPECT_EQ(Bytes(t.cldataImgPath), cl_img);
  EXPECT_EQ(Bytes(t.cldataImg2Path), cl_img2);
  // No shared table comes from this file, so it must be byte for byte as before.
  EXPECT_EQ(Bytes(t.cldata_APath), cl_a);
  // Emptied so that the values checked below can come from nowhere but the files.
  ReferencePanelSpectraW = {};
  ReferenceBands1B = ReferenceBands2W = {};
  ASSERT_EQ(ReadPrimaryData(kPrimaryReadUnpack + kAbsorption, 4), 0);
  EXPECT_EQ(ReferencePanelSpectraW[2][3], 0.5);
  // A value nobody changed has to survive the round as well.
  EXPECT_EQ(ReferencePanelSpectraB[2][3], SpectrumValue(70, 2, 3));
  EXPECT_EQ(ReferenceBands1B[1][2], 7.25f);
  EXPECT_EQ(ReferenceBands1B[0][0], 0.625f);
  EXPECT_EQ(ReferenceBands2W[3][6], 3.5f);

  // The standard metallic colorant's substrate.
  MeasureConditions.MeasureType = 0;
  for (const std::string* p : {&t.emdataExPath, &t.emdata_APath, &t.emdataImgdPath, &t.emdata_SPath}) Zeros(*p, 1, 0);
  PutRecord(t.emdataPath, 1,
            RecordBytes(kEffectMainSize).Text(0, "Standard silver").I32(64, 1).Spectra(14952, 80).Spectra(17432, 90));
  ASSERT_EQ(ReadPrimaryData(kPrimaryReadUnpack + kMetallic, 1), 0);
  ASSERT_EQ(StdMetallicIndex, 1);
  ASSERT_EQ(StdSubstrateSpectraB[9][30], SpectrumValue(90, 9, 30));
  // The very last value of the black substrate panel, (9 * 31 + 30) * 8 = 2472 bytes in, the last
  // 8 of its 2480.
  const std::vector<std::uint8_t> em_main =
      patched64(Bytes(t.emdataPath), kEffectMainSize + 17432 + (9 * 31 + 30) * 8, 0.125);
  StdSubstrateSpectraB[9][30] = 0.125;
  PackPrimaryRecord(kMetallic, 1);
  ASSERT_EQ(WritePrimaryData(kPrimaryWriteTaken + kMetallic, 1), 0);
  EXPECT_EQ(Bytes(t.emdataPath), em_main);
  StdSubstrateSpectraB = {};
  ASSERT_EQ(ReadPrimaryData(kPrimaryReadUnpack + kMetallic, 1), 0);
  EXPECT_EQ(StdSubstrateSpectraB[9][30], 0.125);
  EXPECT_EQ(StdSubstrateSpectraW[0][0], SpectrumValue(80, 0, 0));

  // The standard flop-control colorant's substrate and, two-level, its reference panel 1.
  RecordBytes f(kFfMainSize);
  // The substrate of a flop-control record lies behind its 14 step panels: 72 + 14 * 2480 = 34792
  // for white and 2480 more for black.
  f.Text(0, "TiO2").I32(64, 1).Spectra(34792, 100).Spectra(37272, 110);
  for (int l = 0; l < 3; ++l) f.Spectra(39976 + 2480 * l, 1 + l).Spectra(47416 + 2480 * l, 11 + l);
  f.F64(54864, 3.0).F64(54872, 6.0);
  PutRecord(t.ffdataPath, 6, f);
  Zeros(t.ffdata_SPath, kAttributeSize, 0);
  // This read replaces the substrate tables that the metallic standard filled before. Both kinds
  // of standard share them, and the one read last counts.
  ASSERT_EQ(ReadPrimaryData(kPrimaryReadUnpack + kFlopControl, 6), 0);
  ASSERT_EQ(StdTiO2Index, 6);
  // Two changes in one file: the first value of the white substrate and angle 4, wavelength 4 of
  // the black panel 1, which holds the reference panel in a two-level record.
  const std::vector<std::uint8_t> ff_main = patched64(patched64(Bytes(t.ffdataPath), 6 * kFfMainSize + 34792, 0.25),
                                                      6 * kFfMainSize + 47416 + (4 * 31 + 4) * 8, 0.375);
  StdSubstrateSpectraW[0][0] = 0.25;
  ReferencePanelSpectraB[4][4] = 0.375;
  PackPrimaryRecord(kFlopControl, 6);
  ASSERT_EQ(WritePrimaryData(kPrimaryWriteTaken + kFlopControl, 6), 0);
  EXPECT_EQ(Bytes(t.ffdataPath), ff_main);
  StdSubstrateSpectraW = ReferencePanelSpectraB = {};
  ASSERT_EQ(ReadPrimaryData(kPrimaryReadUnpack + kFlopControl, 6), 0);
  EXPECT_EQ(StdSubstrateSpectraW[0][0], 0.25);
  EXPECT_EQ(ReferencePanelSpectraB[4][4], 0.375);
  EXPECT_EQ(ReferencePanelSpectraW[4][4], SpectrumValue(1, 4, 4));
}

// A standard table filled from another colorant does not land where the read of this
// record would not take it: an empty substrate, a colorant that is no standard.
TEST_F(PrimaryDataTest, StandardTablesStayOutOfPlacesTheReadDoesNotTake) {
  MeasureConditions.MeasureType = 0;
  for (const std::string* p : {&t.emdataExPath, &t.emdata_APath, &t.emdataImgdPath, &t.emdata_SPath}) Zeros(*p, 1, 0);
  PutRecord(t.emdataPath, 2, RecordBytes(kEffectMainSize).Text(0, "Silver").I32(64, 1).Spectra(72, 5));
  ASSERT_EQ(ReadPrimaryData(kPrimaryReadUnpack + kMetallic, 2), 0);
  ASSERT_EQ(StdMetallicIndex, 2);  // standard, but its substrate is empty
  // Stands for a substrate left in the shared tables by some other standard. The record just read
  // had none to give, so packing must not put this one in.
  for (auto& row : StdSubstrateSpectraW) row.fill(0.75);
  for (auto& row : StdSubstrateSpectraB) row.fill(0.75);
  PackPrimaryRecord(kMetallic, 2);
  const std::vector<std::uint8_t> file = Bytes(t.emdataPath);
  // The buffer is compared directly, without a write. Colorant 2 is the last record, so its bytes
  // run to the end of the file.
  EXPECT_EQ(std::vector<std::uint8_t>(PrimaryRecordBuffers.em.Main, PrimaryRecordBuffers.em.Main + kEffectMainSize),
            std::vector<std::uint8_t>(file.begin() + 2 * kEffectMainSize, file.end()));

  // A two-level absorption colorant with a panel 1 that was the standard black when read and
  // is no longer when packed.
  PutRecord(t.cldataPath, 5, ClMain("Black", 2, 0.0, 2.0, 4.0));
  PutRecord(t.cldata_APath, 5, ClA({10, 20, 40, 0, 0, 0, 0}, {90, 80, 60, 0, 0, 0, 0}, 30.0, 10.0));
  PutRecord(t.cldata_SPath, 5, Attribute("", 1.0f, -1));
  ClReferenceIndex = StdBlackIndex = -1;
  ASSERT_EQ(ReadPrimaryData(kPrimaryReadUnpack + kAbsorption, 5), 0);
  ASSERT_EQ(StdBlackIndex, 5);
  ReferencePanelSpectraW[0][0] = 0.75;
  StdBlackIndex = -1;  // unmarked: the record keeps its panel 1
  PackPrimaryRecord(kAbsorption, 5);
  // The expected record differs from the stored one in its marker alone, 0 in place of 2, because
  // packing takes the marker from the current marks. The 0.75 put into the reference table must
  // not appear.
  const RecordBytes stored = ClMain("Black", 0, 0.0, 2.0, 4.0);
  EXPECT_EQ(std::vector<std::uint8_t>(PrimaryRecordBuffers.cl.Main, PrimaryRecordBuffers.cl.Main + kClMainSize),
            stored.b);
}

TEST_F(PrimaryDataTest, PearlEbBandTablesGoToTheMetallicPlaces) {
  MeasureConditions.MeasureType = 1;
  // The image file gets full-size zero records, while the other files of the family merely have to
  // exist for the write.
  Zeros(t.epdataImgPath, 177200, 3);
  for (const std::string* p : {&t.epdataPath, &t.epdataExPath, &t.epdata_APath, &t.epdataImg_APath, &t.epdataExiPath,
                               &t.epdataImgdPath, &t.epdata_SPath})
    Zeros(*p, 1, 0);
  ReadPrimaryData(kPrimaryReadUnpack + kPearl, 2);
  // Indices are colorant, EB panel, row and value. Four different numbers tell the two EB panels
  // and the two backgrounds apart.
  EpEbBands1W[2][0][0][0] = 1.5f;
  EpEbBands1W[2][1][0][0] = 2.5f;
  EpEbBands1B[2][0][0][0] = 3.5f;
  EpEbBands1B[2][1][0][0] = 4.5f;
  PackPrimaryRecord(2, 2);
  ASSERT_EQ(WritePrimaryData(kPrimaryWriteTaken + kPearl, 2), 0);
  const auto img = Bytes(t.epdataImgPath);
  const std::size_t base = 2 * 177200;
  // The second EB table follows the first by 128 bytes, one band table, and the black pair lies
  // 35440 bytes behind the white one.
  EXPECT_EQ(F32At(img, base + 109456), 1.5f);
  EXPECT_EQ(F32At(img, base + 109584), 2.5f);
  EXPECT_EQ(F32At(img, base + 144896), 3.5f);
  EXPECT_EQ(F32At(img, base + 145024), 4.5f);
  // The main record had no amounts and must not gain any from a change to the band tables.
  EXPECT_EQ(F64At(Bytes(t.epdataPath), 2 * 29952 + 19912), 0.0);
}

}  // namespace
}  // namespace core

namespace core {
namespace {

// Kept apart from the fixture above because nothing is read into the tables here, so there are no
// marks to clear.
class EmptyPrimaryFilesTest : public testing::DataFolderTest {};

TEST_F(EmptyPrimaryFilesTest, EveryFileOfEveryFamilyGetsOneHundredEmptyRecords) {
  const DataPathTableRecord& t = DataPathTable;
  // An old record in the way: creating the files has to replace what is there, not keep it or
  // write behind it.
  testing::PutRecord(t.ffdataPath, 5, testing::RecordBytes(54928).Text(0, "old"));
  ASSERT_TRUE(CreateEmptyPrimaryDataFiles());
  const std::pair<const std::string*, std::uint64_t> some[] = {{&t.cldataPath, 19984},      {&t.cldataImg3Path, 106320},
                                                               {&t.epdataExiPath, 1594800}, {&t.emdataImgE_APath, 640},
                                                               {&t.ffdataPath, 54928},      {&t.ffdata_SPath, 208}};
  for (const auto& [path, size] : some) EXPECT_EQ(platform::fs::FileSize(*path).value_or(0), 100 * size) << *path;
  const auto ff = Bytes(t.ffdataPath);
  // The first byte of the name is 0, so the old name of colorant 5 is gone.
  EXPECT_EQ(ff.at(5 * 54928), 0);
  // The last of the hundred records has the parent -1 too, so an empty record is not just zeros.
  EXPECT_EQ(testing::I16At(Bytes(t.cldata_SPath), 99 * 208 + 112), -1);
}

// A new record takes its shape from the tables and the shared standard tables reach the
// places a read takes them from: a three-level white, the black's reference panels and the
// standard metallic's substrate, all in files that held only empty records.
TEST_F(PrimaryDataTest, NewRecordsOfTheStandardsReadBackWithTheirLevelsAndSharedTables) {
  MeasureConditions.MeasureType = 0;
  ASSERT_TRUE(CreateEmptyPrimaryDataFiles());
  // Fills a whole panel with values above 0, the first one included, because a panel whose first
  // value is 0 reads as absent.
  auto fill = [](AngleSpectra& a, double base) {
    for (int g = 0; g < 10; ++g)
      for (int b = 0; b < 31; ++b) a[g][b] = base + 0.001 * g + 0.0001 * b;
  };
  // The metallic standard is colorant 0 on purpose: a test for a mark has to compare with -1 and
  // not treat 0 as none.
  StdBlackIndex = 3, StdMetallicIndex = 0, StdTiO2Index = 2, ClReferenceIndex = -1;
  // An absorption colorant says by this flag that it has three levels. The white of the
  // flop-control category shows it by its third amount.
  ClThreeLevel[3] = 1;
  for (int l = 0; l < 3; ++l) {
    ClLevelConc[3][l] = 0.1 * (l + 1);
    fill(ClLevelSpectraW[3][l], 0.2 + 0.01 * l);
    FfLevelConc[2][l] = 10.0 * (l + 1);
    fill(FfLevelSpectraW[2][l], 0.5 + 0.01 * l);
    fill(FfLevelSpectraB[2][l], 0.4 + 0.01 * l);
  }
  EffectTables[0].LevelConc[0][0] = 2.0;
  fill(EffectTables[0].LevelSpectraW[0][0], 0.6);
  fill(ReferencePanelSpectraW, 0.81), fill(ReferencePanelSpectraB, 0.11);
  fill(StdSubstrateSpectraW, 0.85), fill(StdSubstrateSpectraB, 0.05);
  // Copies for the comparison at the end, since the tables themselves are emptied before the
  // records are read back.
  const AngleSpectra reference_w = ReferencePanelSpectraW, reference_b = ReferencePanelSpectraB;
  const AngleSpectra substrate_w = StdSubstrateSpectraW, substrate_b = StdSubstrateSpectraB;
  const AngleSpectra white_level3 = FfLevelSpectraW[2][2];

  for (const auto& [category, id] : {std::pair{kAbsorption, 3}, std::pair{kMetallic, 0}, std::pair{kFlopControl, 2}}) {
    // No read went before, so the buffers hold nothing of these colorants, and the function for
    // new records builds them from the tables. The files must exist already for the taken write.
    PackNewPrimaryRecord(category, id);
    ASSERT_EQ(WritePrimaryData(kPrimaryWriteTaken + category, id), 0);
  }
  // Tables, third level and marks are all wiped, so whatever the checks find was carried by the
  // records.
  ReferencePanelSpectraW = ReferencePanelSpectraB = StdSubstrateSpectraW = StdSubstrateSpectraB = AngleSpectra{};
  FfLevelConc[2][2] = 0.0, FfLevelSpectraW[2][2] = AngleSpectra{};
  StdBlackIndex = StdMetallicIndex = StdTiO2Index = -1;

  for (const auto& [category, id] : {std::pair{kAbsorption, 3}, std::pair{kMetallic, 0}, std::pair{kFlopControl, 2}})
    ASSERT_EQ(ReadPrimaryData(kPrimaryReadUnpack + category, id), 0);
  EXPECT_EQ(StdBlackIndex, 3);
  EXPECT_EQ(StdMetallicIndex, 0);
  EXPECT_EQ(StdTiO2Index, 2);
  EXPECT_EQ(FfLevelConc[2][0], 10.0);
  EXPECT_EQ(FfLevelConc[2][2], 30.0) << "the third level of the white";
  EXPECT_EQ(FfLevelSpectraW[2][2], white_level3);
  // The white uses all three of its level places for itself and has none left for the reference
  // panels. They come back through the substrate place of the three-level black.
  EXPECT_EQ(ReferencePanelSpectraW, reference_w);
  EXPECT_EQ(ReferencePanelSpectraB, reference_b);
  EXPECT_EQ(StdSubstrateSpectraW, substrate_w);
  EXPECT_EQ(StdSubstrateSpectraB, substrate_b);
  EXPECT_TRUE(Shown().empty());
}

// A two-level white that is the only standard carries the reference panels at its first
// level's place; a colorant that is no standard gets no shared table.
TEST_F(PrimaryDataTest, ANewTwoLevelWhiteCarriesTheReferencePanels) {
  MeasureConditions.MeasureType = 0;
  ASSERT_TRUE(CreateEmptyPrimaryDataFiles());
  StdBlackIndex = StdMetallicIndex = ClReferenceIndex = -1;
  // Colorants 4 and 5 get the same levels, but only 4 is marked, so any difference after the read
  // is due to the mark.
  StdTiO2Index = 4;
  for (int id : {4, 5}) {
    // A third amount of 0 makes the new record two-level. Its two levels go to the second and
    // third places of the file, which leaves the first for the reference panel.
    FfLevelConc[id][0] = 25.0, FfLevelConc[id][1] = 50.0, FfLevelConc[id][2] = 0.0;
    FfLevelSpectraW[id][0][0][0] = FfLevelSpectraW[id][1][0][0] = 0.7;
  }
  // A panel reads as present by its first value, as a measured one always is.
  for (auto& row : ReferencePanelSpectraW) row.fill(0.9);
  for (auto& row : ReferencePanelSpectraB) row.fill(0.2);
  const AngleSpectra reference_w = ReferencePanelSpectraW, reference_b = ReferencePanelSpectraB;
  for (int id : {4, 5}) {
    PackNewPrimaryRecord(kFlopControl, id);
    ASSERT_EQ(WritePrimaryData(kPrimaryWriteTaken + kFlopControl, id), 0);
  }
  ReferencePanelSpectraW = ReferencePanelSpectraB = AngleSpectra{};
  StdTiO2Index = -1;
  // Colorant 5 is read first, while the reference tables are still empty. After colorant 4 they
  // would be filled, and the check could not tell where from.
  ASSERT_EQ(ReadPrimaryData(kPrimaryReadUnpack + kFlopControl, 5), 0);
  EXPECT_EQ(ReferencePanelSpectraW[0][0], 0.0) << "not from a colorant that is no standard";
  ASSERT_EQ(ReadPrimaryData(kPrimaryReadUnpack + kFlopControl, 4), 0);
  EXPECT_EQ(StdTiO2Index, 4);
  // The two levels are back in slots 0 and 1, although the reference panels took the first place
  // in the record.
  EXPECT_EQ(FfLevelConc[4][0], 25.0);
  EXPECT_EQ(FfLevelConc[4][1], 50.0);
  EXPECT_EQ(ReferencePanelSpectraW, reference_w);
  EXPECT_EQ(ReferencePanelSpectraB, reference_b);
}

}  // namespace
}  // namespace core
