/*
 * Runs the readers and writers of the measurement, tolerance, primary, cost and picture files
 * against small files made in a test folder. Calls take their paths from SettingsBlock,
 * DataPathTable or an argument and move records through global buffers. The tests therefore plant
 * a value in a buffer, make the call, and look at the buffer, the file and the return code.
 * Shown() lists the messages raised since the last Clear, which separates silent failures from
 * reported ones. MeasureConditions decides which companion files take part and how many bands
 * count.
 */
#include <string>
#include <vector>

#include "core/data/records/cost_files.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/image_stores.h"
#include "core/data/records/master_files.h"
#include "core/data/records/measure_data_files.h"
#include "core/data/records/measurement_files.h"
#include "core/data/records/primary_buffers.h"
#include "core/data/records/primary_reference_file.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/vexa_primary.h"
#include "core/data/settings_block.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tests/data_test_support.h"
#include "core/data/tests/primary_fixture.h"
#include "platform/bytes/bytes.h"
#include "platform/text/text.h"

namespace core {
namespace {

using testing::F32At;
using testing::PutRecord;
using testing::RecordBytes;

class MeasureFilesTest : public testing::DataFolderTest {
 protected:
  // A missing file also gives 0, so a check for an empty file needs FileExists beside it.
  static std::uint64_t SizeOf(const std::string& path) { return platform::fs::FileSize(path).value_or(0); }
  void SetFilePaths(const std::string& set, const std::string& file) {
    platform::text::CopyToField(set, SettingsBlock.MeasureDataSetPath);
    platform::text::CopyToField(file, SettingsBlock.MeasureDataFilePath);
  }
};

// The extension is what follows the last dot of the file name itself. A dot in a folder name, as
// in data.old, doesn't count, and a name without an extension gets one appended. A path with
// nothing before its dot has no tolerance file and gives an empty string.
TEST_F(MeasureFilesTest, CompanionsLieBesideTheirMainFile) {
  struct Case {
    const char* path;
    const char* companion;
  } cases[] = {{"C:\\m\\Sample.mdat", "C:\\m\\Sample.mdat2"},
               {"C:\\m\\Sample.dat", "C:\\m\\Sample.mdat2"},
               {"C:\\data.old\\Sample", "C:\\data.old\\Sample.mdat2"},
               {"C:\\a.b\\c.d.mdat", "C:\\a.b\\c.d.mdat2"}};
  for (const Case& c : cases) EXPECT_EQ(CompanionPath(c.path, "mdat2"), c.companion) << c.path;
  EXPECT_EQ(TolerancePath("C:\\Measure\\M0001.mdat"), "C:\\Measure\\M0001.tld");
  EXPECT_EQ(TolerancePath("C:\\Measure\\Run.A\\sample"), "C:\\Measure\\Run.A\\sample.tld");
  EXPECT_EQ(TolerancePath("C:\\Measure\\.mdat"), "");
  // The tolerance name must fit 255 characters: the '.' at index 251 at the latest.
  const std::string folder = "C:\\" + std::string(240, 'd') + "\\";  // 244 characters
  // The dot is at 244 + 5 = 249, and ".tld" brings the length to 253. The limit applies to the
  // result: the next path is itself 256 characters long and still passes, because its tolerance
  // name is one shorter.
  EXPECT_EQ(TolerancePath(folder + "M0001.mdat").size(), 253u);
  EXPECT_EQ(TolerancePath(folder + "M000001.mdat").size(), 255u);  // '.' at 251
  EXPECT_EQ(TolerancePath(folder + "M0000001.mdat"), "");          // '.' at 252
}

TEST_F(MeasureFilesTest, CountAndLengthOfTheMeasureAndFormulationFile) {
  const std::string path = "C:\\m\\Sample.mdat";
  Put(path, std::vector<std::uint8_t>(82401, 7));
  // 82,401 bytes are two records of 41,200 and one byte more; the incomplete third isn't counted.
  EXPECT_EQ(AccessMeasureDataRecord(path, kMeasureDataMainPart, kMeasureDataCount, 0), 0);
  EXPECT_EQ(MeasureDataRecordCount, 2);

  Put(path, std::vector<std::uint8_t>(2 * 41200, 7));
  // Setting the length to five records keeps the two existing ones and adds 3 × 41,200 zero bytes.
  // A length of 0, further down, empties the file but leaves it in place.
  ASSERT_EQ(AccessMeasureDataRecord(path, kMeasureDataMainPart, kMeasureDataSetLength, 5), 0);
  const auto bytes = Bytes(path);
  ASSERT_EQ(bytes.size(), 206000u);
  EXPECT_EQ(bytes[2 * 41200 - 1], 7);
  EXPECT_EQ(std::count(bytes.begin() + 2 * 41200, bytes.end(), 0), 3 * 41200);
  ASSERT_EQ(AccessMeasureDataRecord(path, kMeasureDataMainPart, kMeasureDataSetLength, 0), 0);
  EXPECT_EQ(SizeOf(path), 0u);

  // A read past the end leaves no bytes of an earlier record behind.
  MeasureDataRecordBuffer[100] = 9;
  EXPECT_EQ(AccessMeasureDataRecord(path, kMeasureDataMainPart, kMeasureDataRead, 4), 0);
  EXPECT_EQ(MeasureDataRecordBuffer[100], 0);
  // Creating a missing file succeeds and sets the count to 0, replacing the 2 left by the count
  // above.
  EXPECT_EQ(AccessMeasureDataRecord("C:\\m\\None.mdat", kMeasureDataMainPart, kMeasureDataCreate, 0), 0);
  EXPECT_EQ(MeasureDataRecordCount, 0);
  EXPECT_TRUE(platform::fs::FileExists("C:\\m\\None.mdat"));
  EXPECT_TRUE(Shown().empty());
}

// MeasureType 2 works with the main file alone, while type 3 also needs the .mdat2 file. With that
// one missing, the same read turns from success into a failure with a message.
TEST_F(MeasureFilesTest, TheCompanionTakesPartOnlyWithASecondImageAngle) {
  SetFilePaths("C:\\m\\Set.mdat", "C:\\m\\Form.mdat");
  Put("C:\\m\\Form.mdat", std::vector<std::uint8_t>(41200, 1));
  MeasureConditions.MeasureType = 2;
  EXPECT_EQ(AccessMeasureDataFile(kMeasureDataRead, 0), 0);
  EXPECT_TRUE(Shown().empty());
  MeasureConditions.MeasureType = 3;
  EXPECT_EQ(AccessMeasureDataFile(kMeasureDataRead, 0), -1);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Can not Open Measure Data file."});

  // A create that has to make the companion keeps the main file's count.
  Put("C:\\m\\Form.mdat", std::vector<std::uint8_t>(2 * 41200, 1));
  // The new companion is empty, yet the count must remain the main file's 2 and not become the
  // companion's 0.
  EXPECT_EQ(AccessMeasureDataFile(kMeasureDataCreate, 0), 0);
  EXPECT_EQ(MeasureDataRecordCount, 2);
  EXPECT_EQ(SizeOf("C:\\m\\Form.mdat2"), 0u);
  EXPECT_TRUE(platform::fs::FileExists("C:\\m\\Form.mdat2"));
}

TEST_F(MeasureFilesTest, ACompanionNameLongerThanItsFieldIsRefusedBeforeAnyFileOpens) {
  MeasureConditions.MeasureType = 3;
  // Main paths of 254 and 255 characters: their companions have 255 and 256.
  for (const std::size_t length : {254u, 255u}) {
    std::string main = "C:\\m";
    // The length is spread over short folder names so that no single name is too long for the
    // host's file system. The total is 204 + 1 + (length - 210) + 5 = length.
    for (int level = 0; level < 20; ++level) main += "\\" + std::string(9, 'd');  // 204 characters
    main += "\\" + std::string(length - 210, 'f') + ".mdat";
    ASSERT_EQ(main.size(), length);
    const std::string companion = CompanionPath(main, "mdat2");
    Put(main, std::vector<std::uint8_t>(41200, 1));
    // The companion exists in both rounds, so a failure can come from its name's length but not
    // from a missing file.
    Put(companion, std::vector<std::uint8_t>(70880, 2));
    SetFilePaths(main, main);
    // A refused read must leave this 0 alone; a successful one brings in the companion's 2.
    MeasureDataImageRecordBuffer[0] = 0;
    const bool fits = companion.size() <= kCompanionNameLimit;
    EXPECT_EQ(AccessMeasureDataFile(kMeasureDataRead, 0), fits ? 0 : -1) << length;
    EXPECT_EQ(MeasureDataImageRecordBuffer[0], fits ? 2 : 0) << length;
    EXPECT_EQ(AccessMeasureDataSet(kMeasureDataCreate, 0), fits ? 0 : -1) << length;
    // The .mdat5 name is as long as the .mdat2 name, so it meets the same limit. Its absence shows
    // that the refused create stopped before making any of it.
    EXPECT_EQ(platform::fs::FileExists(CompanionPath(main, "mdat5")), fits) << length;
    EXPECT_TRUE(Shown().empty()) << length;
  }
}

TEST_F(MeasureFilesTest, ASetReadWithoutFurtherCompanionsLeavesTheirBuffersZero) {
  SetFilePaths("C:\\m\\Set.mdat", "C:\\m\\Form.mdat");
  Put("C:\\m\\Set.mdat", std::vector<std::uint8_t>(19404, 3));
  MeasureConditions.MeasureType = 0;
  // Old contents planted here have to be gone after the read, although no companion file exists to
  // overwrite them. The missing companions aren't reported either.
  MeasureDataSetRecordBuffer4[10] = 5;
  MeasureDataSetRecordBuffer5[10] = 5;
  EXPECT_EQ(AccessMeasureDataSet(kMeasureDataRead, 0), 0);
  EXPECT_EQ(MeasureDataSetRecordBuffer[0], 3);
  EXPECT_EQ(MeasureDataSetRecordBuffer4[10], 0);
  EXPECT_EQ(MeasureDataSetRecordBuffer5[10], 0);
  EXPECT_TRUE(Shown().empty());
  // A create makes the companions beside the set, not beside a folder with a dot.
  EXPECT_EQ(AccessMeasureDataSet(kMeasureDataCreate, 0), 0);
  EXPECT_TRUE(platform::fs::FileExists("C:\\m\\Set.mdat5"));
}

TEST_F(MeasureFilesTest, MeasuredDataFileTolerancesAndConvertRules) {
  const std::string md = "C:\\q\\Run1.mdat";
  Put(md, std::vector<std::uint8_t>(19403, 1));
  EXPECT_EQ(AccessMdFile(md, kMdCount, 0), 0);
  // This operation makes the missing file, and succeeds in doing so.
  EXPECT_EQ(AccessMdFile("C:\\q\\New.mdat", kMdCountOrCreate, 0), 0);
  EXPECT_TRUE(platform::fs::FileExists("C:\\q\\New.mdat"));

  ToleranceEditBuffer[0] = 42;
  EXPECT_EQ(AccessTldFile(md, kTldWrite), -1);  // no .tld yet: a write does not create it
  EXPECT_EQ(AccessTldFile(md, kTldCreate), 0);
  // The failed write stored nothing, so the 42 read back proves that the create wrote the buffer
  // into the new file.
  ToleranceEditBuffer[0] = 0;
  EXPECT_EQ(AccessTldFile(md, kTldRead), 0);
  EXPECT_EQ(ToleranceEditBuffer[0], 42);
  EXPECT_EQ(SizeOf("C:\\q\\Run1.tld"), 900u);
  // A name too long for the tolerance file is refused before anything is opened or created.
  const std::string long_md = "C:\\q\\" + std::string(247, 'r') + ".mdat";
  EXPECT_EQ(AccessTldFile(long_md, kTldCreate), -1);
  EXPECT_FALSE(platform::fs::FileExists("C:\\q\\" + std::string(247, 'r') + ".tld"));

  Zeros(DataPathTable.ConvertPath, 26176, 10);
  std::strcpy(ConvertRuleNames[7], "Solvent to water");
  // The buffer holds a different text on purpose. The write must take the name from
  // ConvertRuleNames, and the read must put it back there after it was blanked.
  std::strcpy(reinterpret_cast<char*>(ConvertRuleRecordBuffer), "something else");
  ASSERT_EQ(AccessConvertRule(kConvertRuleWrite, 7), 0);
  ConvertRuleNames[7][0] = 0;
  ASSERT_EQ(AccessConvertRule(kConvertRuleRead, 7), 0);
  EXPECT_STREQ(ConvertRuleNames[7], "Solvent to water");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"TLD File Open Faile.", "Path Name Faile."}));
}

TEST_F(MeasureFilesTest, VexaRecordsLieByColorantAndSide) {
  PrimaryDataFolder = "C:\\Corvane\\RiVodi";
  const std::string path = VexaPrimaryPath(1, "EB1");
  EXPECT_EQ(path, "C:\\Corvane\\RiVodi\\PrimaryData\\mrtvxa\\emdataEB1.dat");
  // Without the file nothing is written and nothing created.
  EXPECT_EQ(WriteVexaPrimaryRecord(1, 7, "EB1", 1), 0);
  EXPECT_FALSE(platform::fs::FileExists(path));
  // With no file, a read reports success and leaves the buffer as it was. Once the file exists, a
  // read beyond its end zeroes the buffer, so callers can't treat the two cases alike.
  VexaPrimaryRecord[0] = 9;
  EXPECT_EQ(ReadVexaPrimaryRecord(1, 7, "EB1", 1), 0);
  EXPECT_EQ(VexaPrimaryRecord[0], 9);

  // A write needs the file to exist, but an empty one will do: the write extends it up to the end
  // of the record at byte 86,718,480.
  Zeros(path, 1, 0);
  VexaPrimaryRecord[0] = 0x5A;
  ASSERT_EQ(WriteVexaPrimaryRecord(1, 7, "EB1", 1), 0);
  EXPECT_EQ(SizeOf(path), 86718480u + kVexaPrimaryRecordSize);
  platform::fs::RecordFile f;
  ASSERT_TRUE(f.Open(path, 1, platform::fs::RecordFile::Access::Read));
  std::uint8_t byte[1] = {};
  f.ReadAt(86718480, byte);
  EXPECT_EQ(byte[0], 0x5A);
  EXPECT_TRUE(Shown().empty());

  // A record past the end reads as empty, not as the record the buffer held before.
  EXPECT_EQ(ReadVexaPrimaryRecord(1, 8, "EB1", 0), 0);
  EXPECT_EQ(VexaPrimaryRecord[0], 0);
  EXPECT_TRUE(Shown().empty());
  // The reader's messages name the absorption data for every category; the writer's its own.
  EXPECT_EQ(ReadVexaPrimaryRecord(1, -1, "EB1", 0), -1);
  EXPECT_EQ(WriteVexaPrimaryRecord(1, -1, "EB1", 0), -1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Illigal Absorption Primary Data.", "Illigal mrtvxa Primary Data."}));
}

TEST_F(MeasureFilesTest, MteColoursOfTheScales) {
  struct Case {
    int scale;
    std::int32_t value;
    float factor;
    std::int32_t rgb[3];
  } cases[] = {
      {1, 0, 1.0f, {0, 0, 0}},          {2, 300, 36.0f, {0, 255, 168}},  // f = 300
      {2, 256, 36.0f, {0, 255, 255}},                                    // f = 256: g = 512
      {4, 256, 18.0f, {200, 0, 0}},                                      // f = 256 on a grey scale marks the overflow
      {6, 256, 18.0f, {255, 255, 255}}, {4, 250, 18.0f, {250, 250, 250}},
      {5, 0, 1.0f, {0, 0, 0}},          {2, -50, 36.0f, {0, 0, 0}},
  };
  // On scale 2 green stays full while blue drops from 255 at 256 to 168 at 300, and a negative
  // value gives black. Scale 4 shows 250 as plain grey but turns 256 into red, where scale 6 gives
  // white.
  for (const Case& c : cases) {
    // No channel can come out as -1, so one that is never written fails the comparison.
    std::int32_t rgb[3] = {-1, -1, -1};
    MteValueToRgb(c.scale, &c.value, rgb, c.factor);
    EXPECT_EQ(std::vector<int>(rgb, rgb + 3), std::vector<int>(c.rgb, c.rgb + 3)) << c.scale << " " << c.value;
  }
  std::int32_t rgb[3] = {1, 2, 3};
  const std::int32_t v = 10;
  // An unknown scale must leave the output alone, so 1 + 2 + 3 still makes 6.
  MteValueToRgb(7, &v, rgb, 1.0f);
  EXPECT_EQ(rgb[0] + rgb[1] + rgb[2], 6);
}

TEST_F(MeasureFilesTest, PicStoreSortAndSideFiles) {
  // Entries are 34 bytes long: "b" goes into entry 0, a stray code without a name into entry 1,
  // and "a" into entry 2. Sorting moves the named entries to the front by name, and entry 2 ends
  // up with neither a name nor a code.
  SortPicStore(kPicStoreClear);
  std::strcpy(reinterpret_cast<char*>(PicStoreBuffer), "b");
  PicStoreBuffer[34 + 28] = 9;  // code of an empty entry
  std::strcpy(reinterpret_cast<char*>(PicStoreBuffer + 68), "a");
  SortPicStore(kPicStoreSort);
  EXPECT_STREQ(reinterpret_cast<char*>(PicStoreBuffer), "a");
  EXPECT_STREQ(reinterpret_cast<char*>(PicStoreBuffer + 34), "b");
  EXPECT_EQ(PicStoreBuffer[68], 0);
  EXPECT_EQ(PicStoreBuffer[68 + 28], 0);

  // A missing picture store fails without a message, so a caller has to look at the return code.
  EXPECT_EQ(AccessPicStore(kPicStoreRead), -1);
  EXPECT_TRUE(Shown().empty());
  // The folder has to be there before the create, which then writes the full store of 100 × 34
  // bytes.
  std::filesystem::create_directories(Host(DataFolder + "\\Master"));
  EXPECT_EQ(AccessPicStore(kPicStoreCreate), 0);
  EXPECT_EQ(SizeOf(DataPathTable.PIC_mPath), 3400u);

  const std::string base = "C:\\side\\M1";
  std::filesystem::create_directories(Host("C:\\side"));
  Put(base + ".daC", std::vector<std::uint8_t>(kDaImageSize, 1));
  DaCBuffer[0] = 0;
  EXPECT_EQ(AccessDaFiles(kSideFileRead, kDaBFile | kDaCFile, base), -1);  // .daB is missing: .daC is not read
  EXPECT_EQ(DaCBuffer[0], 0);
  EXPECT_EQ(AccessMteImageStore(kMteImageRead, 2), -1);
  // The MTE store's message stands alone, so the missing .daB file was passed over without one.
  EXPECT_EQ(Shown(), std::vector<std::string>{"Can not Open MTE Image Store File."});
}

TEST_F(MeasureFilesTest, TheAppearanceBlockTakesTheMeasurementInPercent) {
  const int bands = MeasureConditions.BandCount;
  MeasureConditions.BandCount = 31;
  // Bytes of 0xAB make any part of the block that is neither filled nor zeroed visible.
  std::fill(std::begin(DaABuffer), std::end(DaABuffer), std::uint8_t{0xAB});
  // Fractions become percent: band b holds 0.25 + 0.01 b, so band 30 comes out as 0.55 × 100 = 55.
  for (int b = 0; b < 31; ++b) MeasurementResult.Spectra[0][b] = 0.25 + 0.01 * b;
  MeasurementResult.Spectra[1][0] = 0.9;  // another geometry: not taken
  // The sixteen further values, 100 to 115, are read from this buffer and belong at places 31 to
  // 46 of the block, behind the 31 bands.
  platform::bytes::ByteWriter further(MeasureDataSetRecordBuffer4);
  for (int i = 0; i < 16; ++i) further.F32(4 * static_cast<std::size_t>(i), 100.0f + static_cast<float>(i));

  auto At = [](std::size_t o) { return platform::bytes::ByteReader(DaABuffer).F32(o); };
  FillAppearanceBlock(kFillDaASpectrum);
  EXPECT_FLOAT_EQ(At(0), 25.0f);
  EXPECT_FLOAT_EQ(At(4 * 30), 55.0f);
  EXPECT_FLOAT_EQ(At(4 * 31), 0.0f);  // the further values are zeroed with the block

  // Filling the further values by themselves must not wipe the spectrum stored by the call before.
  FillAppearanceBlock(kFillDaAFurtherValues);
  EXPECT_FLOAT_EQ(At(4 * 30), 55.0f);
  EXPECT_FLOAT_EQ(At(4 * 31), 100.0f);
  EXPECT_FLOAT_EQ(At(4 * 46), 115.0f);

  // A shorter band count leaves the bands past it zero.
  MeasureConditions.BandCount = 16;
  // Band 16 held 41 from the first fill and has to be zero now. The further values still begin at
  // place 31, whatever the band count.
  FillAppearanceBlock(kFillDaASpectrum | kFillDaAFurtherValues);
  EXPECT_FLOAT_EQ(At(4 * 15), 40.0f);
  EXPECT_FLOAT_EQ(At(4 * 16), 0.0f);
  EXPECT_FLOAT_EQ(At(4 * 31), 100.0f);
  // BandCount and the measurement result are globals, so the test puts the first back and clears
  // the second.
  MeasureConditions.BandCount = bands;
  ClearMeasurementResult();
}

TEST_F(MeasureFilesTest, MastersCostsAndReferences) {
  EXPECT_EQ(AccessColorantMasterFile(3, 4, kColorantMasterRead), 0);
  EXPECT_TRUE(Shown().empty());

  Put(DataPathTable.DB_mPath, std::vector<std::uint8_t>(126, 'x'));
  // The file's 126 bytes reach index 125 of entry 0. The 'y' in entry 5 shows that the read also
  // clears entries the file doesn't cover.
  DbMasterTable[5][0] = 'y';
  ASSERT_EQ(AccessDbMasterFile(kDbMasterRead), 0);
  EXPECT_EQ(DbMasterTable[0][125], 'x');
  EXPECT_EQ(DbMasterTable[5][0], 0);

  std::vector<std::uint8_t> cl(424, 0), em(412, 0);
  // Floats are stored with the low byte first: 2.0 is 0x40000000, so its one non-zero byte is the
  // fourth, and 1.0 is 0x3F800000, which needs the last two.
  cl[4 * 105 + 3] = 0x40;                      // 2.0f at id 105
  em[4 * 1 + 3] = 0x3F, em[4 * 1 + 2] = 0x80;  // 1.0f at id 1
  Put(DataPathTable.clcostPath, cl);
  Put(DataPathTable.emcostPath, em);
  ColorantCost[3][0] = 9.0f;
  // The read fails on a cost file that isn't there, but the tables already loaded keep their new
  // values and row 3 keeps its 9. A failure therefore doesn't mean that nothing changed.
  EXPECT_EQ(AccessCostData(kCostRead), -1);
  EXPECT_EQ(ColorantCost[0][105], 2.0f);
  EXPECT_EQ(ColorantCost[1][1], 1.0f);
  EXPECT_EQ(ColorantCost[3][0], 9.0f);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Can not open Cost Data file."});

  prompter_->Clear();
  Zeros(DataPathTable.eprefPath, kPrimaryReferenceSize, 3);
  PrimaryRecordBuffers.Reference[7680] = 'n';
  ASSERT_EQ(AccessPrimaryReference(2, kPrimaryReferenceWrite, 2), 0);
  // Wiping the byte between write and read makes sure the 'n' comes from the file.
  PrimaryRecordBuffers.Reference[7680] = 0;
  ASSERT_EQ(AccessPrimaryReference(2, kPrimaryReferenceRead, 2), 0);
  EXPECT_EQ(PrimaryRecordBuffers.Reference[7680], 'n');
  EXPECT_EQ(AccessPrimaryReference(0, kPrimaryReferenceRead, 4), -1);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Can not open Primary Reference Data file."});

  // A record before the file fails like any other, with its message.
  for (int op : {kPrimaryReferenceRead, kPrimaryReferenceWrite}) {
    // Clearing in each round makes the read and the write each show the message themselves.
    prompter_->Clear();
    EXPECT_EQ(AccessPrimaryReference(-1, op, 2), -1);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Seek error Primary Reference Data file."});
  }
}

}  // namespace
}  // namespace core
