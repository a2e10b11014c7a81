/*
 * Checks how the settings record is packed into its fixed block, and how AccessSettingsFile moves
 * that block between memory and its two files, the system copy and the data-folder copy. Some
 * settings also have live copies in globals, which a read fills and a write puts back into the
 * block. Start-up order matters: the system copy is read first, the data folder is taken from it,
 * and only then can the data-folder copy be found. The tests compare raw bytes at literal offsets,
 * so a moved field shows even when packing and unpacking agree with each other. Passwords are
 * checked apart, since the written files must not hold them in clear.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/settings_passwords.h"
#include "core/data/tests/data_test_support.h"
#include "platform/bytes/bytes.h"
#include "platform/secret/secret.h"
#include "platform/text/text.h"

namespace core {
namespace {

// Adds nothing to its base, whose helpers put and read files under drive-letter paths and collect
// the messages shown to the user.
class SettingsTest : public testing::DataFolderTest {};
using testing::F32At;
using testing::F64At;
using testing::I16At;
using testing::I32At;

// Both constants name the same path, so with the default data folder the two copies are one file.
// A test that needs them apart has to choose another data folder, as the round trip does.
const std::string kSystemCopy = "C:\\Corvane\\RiVodi\\WorkData\\OCdata.dat";
const std::string kDataCopy = "C:\\Corvane\\RiVodi\\WorkData\\OCdata.dat";

// A block of distinct bytes, with the two wavelength ranges valid (a read repairs others).
std::vector<std::uint8_t> Pattern(int seed) {
  std::vector<std::uint8_t> b(kSettingsBlockSize);
  // The i * 7 term alone repeats every 256 bytes; adding i >> 8 makes each 256-byte page differ
  // from the one before, so a block shifted by a page is noticed. The seed shifts the values, so
  // two copies can be told apart: byte 0 is 31 for seed 1 and 62 for seed 2.
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 7 + seed * 31 + (i >> 8));
  // The seed also enters the start of the second range, 381 for seed 1 and 382 for seed 2, so the
  // ranges differ between copies while staying valid.
  const std::int32_t ranges[6] = {400, 700, 10, 380 + seed, 700, 10};
  // Six little-endian 32-bit values fill 0x0860 to 0x0877: 400 is stored as 90 01 00 00, and the
  // second range starts at 0x086C.
  for (std::size_t i = 0; i < 6; ++i)
    for (std::size_t k = 0; k < 4; ++k)
      b[0x0860 + 4 * i + k] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(ranges[i]) >> (8 * k));
  return b;
}

// Zeroes the whole field before copying, so no pattern bytes remain behind the text. The copy is
// not bounded by width: the text must be shorter than the field for a terminating zero to remain.
void PutText(std::vector<std::uint8_t>& b, std::size_t offset, std::size_t width, std::string_view text) {
  std::fill_n(b.begin() + offset, width, 0);
  std::copy(text.begin(), text.end(), b.begin() + offset);
}

// Compares bytes and does not stop at zeros, so it finds text anywhere in a binary image.
bool Contains(const std::vector<std::uint8_t>& haystack, std::string_view needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

// Offsets where two images differ.
std::vector<std::size_t> Differences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  // Only the common length is compared; a caller that cares about a changed file size has to check
  // it separately.
  std::vector<std::size_t> d;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) d.push_back(i);
  return d;
}

// The span is half-open: offset begin + size is already outside.
bool InSpan(std::size_t o, std::size_t begin, std::size_t size) { return o >= begin && o < begin + size; }

// Sets fields across the whole record, packs it and looks for each value at its literal offset.
// For arrays a late element is often chosen, since its offset also confirms the element size and
// the start of the array.
TEST_F(SettingsTest, SettingsFieldsPackAtTheirOffsets) {
  SettingsRecord& s = SettingsBlock;
  // The two bytes differ, so a swapped byte order would read back as 0x0201.
  s.InstrumentModelSetting = 0x0102;
  s.MeasureTriggerSetting = 2;
  s.IlluminantIndexSetting = -1;
  s.ObserverSetting = 1;
  s.TestIlluminant1Setting = 7;
  s.TestIlluminant2Setting = -1;
  platform::text::CopyToField("C:\\Data", s.DataFolderSetting);
  s.RenderingIntentSetting = 4;
  s.DeltaEVariantSetting = 20;
  platform::text::CopyToField("Car Maker", s.TermCaptions[3]);
  s.CopyHitTextsSetting = 1;
  s.InstrumentPortSetting = 39;
  s.CgOutputTypeSetting = 5;
  s.WavelengthRange[0] = 400, s.WavelengthRange[1] = 700, s.WavelengthRange[2] = 10;
  s.DataWavelengthRange[2] = 20;
  s.GradationFactors[32] = 1.5f;
  s.GradationAngle = -45.0f;
  s.GonioOptionSetting = 2;
  s.GonioModelSetting = 1;
  s.MeasureTypeSetting = 8;
  s.GeometryCoordinateSetting = 1;
  s.LanguageSetting = 5;
  s.PaintSystemSetting = 3;
  s.IndicatorSetting = 2;
  s.BrdfResourceSetting = 3;
  s.CorrectionMixSetting = 1;
  s.ScaleConnectedSetting = 1;
  s.WeightDecimalsSetting = 2;
  s.ScaleModelSetting = 101;
  s.WorkScreenChoices[5] = 9;
  s.DefaultQuantity = 50.0f;
  s.ScalePortSetting = 3;
  s.CharacterSetSetting = 2;
  s.MaterialNameSetting = 1;
  s.ScaleSerialSetting[5] = 7;
  s.RgbWorkingSpaceSetting = 15;
  platform::text::CopyToField("0042", s.UploadGroupId);
  s.InstrumentIpAddress[3] = 254;
  s.SurfaceAnalyzerSetting = 1;
  s.SurfaceAnalyzerPortSetting = 4;
  s.InstrumentLinkSetting = 1;
  s.SolidTransparencySetting = 1;
  s.PvcSetting = 1;
  s.DialogOptionBytes[70] = 0xAB;
  s.AuthorityFlags[9] = 0xCD;
  s.WorkScreenBytes[4] = 0xEF;
  s.SecondDefaultQuantity = 75.0f;
  s.WorkCountTotal = 11, s.WorkCountYear = 12, s.WorkCountMonth = 13, s.WorkCountDate = 20240131;
  // First and last element together fix the array: 0x0D08 + 9999 * 4 = 0xA944, which is where the
  // table below expects the 3.
  s.GeometryKinds[0] = 8, s.GeometryKinds[9999] = 3;
  s.GradationReferenceSpectra[9][30] = 0.25;
  s.WorkingGeometry.IncidenceTheta[0] = -45.0f;
  s.WorkingGeometry.IncidencePhi[9999] = 90.0f;
  s.WorkingGeometry.DetectionTheta[1] = 30.0f;
  s.WorkingGeometry.DetectionPhi[4999] = 180.0f;
  platform::text::CopyToField("D:\\Primary", s.PrimaryDataFolderSetting);
  s.CommunicationFolderMode = 1;
  platform::text::CopyToField("\\\\server\\dbp", s.PrivateDatabaseFolder);
  s.StoredViewState[9] = 2.5;
  s.StoredGraphPosition[6] = -7;

  std::vector<std::uint8_t> b(kSettingsBlockSize);
  PackSettings(s, b);
  // One expected integer: its offset in the block, its width in bytes and its value. A width of 2
  // is read as 16 bits, any other as 32. Both reads are signed, so -1 can be expected at either
  // width.
  struct Int {
    std::size_t offset;
    int width;
    std::int64_t value;
  };
  const Int ints[] = {
      {0x0000, 2, 0x0102},   {0x0002, 2, 2},  {0x0004, 4, -1},  {0x0008, 4, 1},   {0x000C, 2, 7},   {0x000E, 2, -1},
      {0x0410, 2, 4},        {0x0412, 2, 20}, {0x0654, 2, 1},   {0x0754, 4, 39},  {0x0858, 2, 5},   {0x0860, 4, 400},
      {0x0864, 4, 700},      {0x0868, 4, 10}, {0x0874, 4, 20},  {0x0900, 2, 2},   {0x0904, 2, 1},   {0x0908, 4, 8},
      {0x090C, 4, 1},        {0x0910, 2, 5},  {0x0912, 2, 3},   {0x0914, 2, 2},   {0x0916, 2, 3},   {0x0918, 2, 1},
      {0x091A, 2, 1},        {0x091C, 2, 2},  {0x091E, 2, 101}, {0x092A, 2, 9},   {0x0934, 4, 3},   {0x0938, 2, 2},
      {0x093A, 2, 1},        {0x0946, 2, 7},  {0x0948, 2, 15},  {0x09A0, 2, 254}, {0x09A2, 2, 1},   {0x09A4, 4, 4},
      {0x09C8, 2, 1},        {0x09CA, 2, 1},  {0x09CC, 2, 1},   {0x0CF8, 4, 11},  {0x0CFC, 4, 12},  {0x0D00, 4, 13},
      {0x0D04, 4, 20240131}, {0x0D08, 4, 8},  {0xA944, 4, 3},   {0x32510, 4, 1},  {0x32880, 4, -7},
  };
  for (const Int& c : ints)
    EXPECT_EQ(c.width == 2 ? I16At(b, c.offset) : I32At(b, c.offset), c.value) << std::hex << c.offset;
  // Index 70 of the dialog bytes lands on 0x0A14 and index 9 of the authority flags on 0x0A1E, so
  // the flags begin at 0x0A15, directly behind that dialog byte.
  EXPECT_EQ(b[0x0A14], 0xAB);
  EXPECT_EQ(b[0x0A1E], 0xCD);
  EXPECT_EQ(b[0x0CF3], 0xEF);
  EXPECT_EQ(F32At(b, 0x08F8), 1.5f);
  EXPECT_EQ(F32At(b, 0x08FC), -45.0f);
  EXPECT_EQ(F32At(b, 0x0930), 50.0f);
  EXPECT_EQ(F32At(b, 0x0CF4), 75.0f);
  // Row 9, band 30 is element 309 of the 10 by 31 block, at 0xA948 + 2472 = 0xB2F0. Its eight
  // bytes end at 0xB2F8, exactly where the incidence angles begin.
  EXPECT_EQ(F64At(b, 0xA948 + (9 * 31 + 30) * 8), 0.25);
  EXPECT_EQ(F32At(b, 0xB2F8), -45.0f);
  // The four angle arrays follow each other at steps of 0x9C40 bytes, which is 10000 floats of
  // four bytes each.
  EXPECT_EQ(F32At(b, 0x14F38 + 9999 * 4), 90.0f);
  EXPECT_EQ(F32At(b, 0x1EB78 + 4), 30.0f);
  EXPECT_EQ(F32At(b, 0x287B8 + 4999 * 4), 180.0f);
  EXPECT_EQ(F64At(b, 0x32818 + 72), 2.5);
  // Reading the field as a C string relies on a zero byte following the text inside the block.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[0x0110])), "C:\\Data");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[0x0414 + 3 * 64])), "Car Maker");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[0x098A])), "0042");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[0x32410])), "D:\\Primary");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[0x32714])), "\\\\server\\dbp");

  // Packing the unpacked record must give the same image again. A field that unpacking drops would
  // keep its initial value in back, and so differ wherever the test stored something else.
  SettingsRecord back;
  UnpackSettings(b, back);
  std::vector<std::uint8_t> again(kSettingsBlockSize);
  PackSettings(back, again);
  EXPECT_EQ(again, b);
}

// Both copies read at start-up, the live copies filled from the copy each belongs to, and
// the data-folder copy written back unchanged byte for byte.
TEST_F(SettingsTest, SettingsRoundTripThroughBothCopies) {
  // A folder other than the default, so that the data-folder copy is a separate file from the
  // system copy.
  const std::string data_folder = "C:\\Corvane\\Paint1";
  const std::string data_copy = data_folder + "\\WorkData\\OCdata.dat";
  std::vector<std::uint8_t> system = Pattern(1);
  PutText(system, 0x0110, 256, data_folder);
  PutText(system, 0x32410, 256, "");
  PutText(system, 0x0230, 32, "");
  PutText(system, 0x096A, 32, "");
  std::vector<std::uint8_t> data = Pattern(2);
  PutText(data, 0x0110, 256, data_folder);
  PutText(data, 0x0230, 32, "*cfg-old");  // plain passwords of an older file
  PutText(data, 0x096A, 32, "upl-old");
  Put(kSystemCopy, system);
  Put(data_copy, data);

  ASSERT_EQ(AccessSettingsFile(kSettingsReadSystem), 0);
  // These four live copies belong to the system copy. They are compared with the pattern's raw
  // bytes, not with the record, so the read and the hand-over to the globals are checked together.
  EXPECT_EQ(CurrentLanguage, I16At(system, 0x0910));
  EXPECT_EQ(CurrentIndicator, I16At(system, 0x0914));
  EXPECT_EQ(CurrentCorrectionMix, I16At(system, 0x0918));
  EXPECT_EQ(CurrentScaleConnected, I16At(system, 0x091A));
  // Must come between the two reads: it takes the data folder from the block the system read has
  // just filled, and the next read looks for its file under that folder.
  SetFolderGlobalsFromSettings();
  EXPECT_EQ(DataFolder, data_folder);
  EXPECT_EQ(PrimaryDataFolder, data_folder);  // empty setting: the data folder
  ASSERT_EQ(AccessSettingsFile(kSettingsReadData), 0);
  EXPECT_EQ(DataPathTable.OCdataPath, data_copy);
  EXPECT_EQ(CurrentInstrumentModel, I16At(data, 0x0000));
  EXPECT_EQ(CurrentScaleModel, I16At(data, 0x091E));
  EXPECT_EQ(CurrentCharacterSet, I16At(data, 0x0938));
  EXPECT_EQ(CurrentSurfaceAnalyzer, I16At(data, 0x09A2));
  EXPECT_EQ(CurrentWeightDecimals, I16At(data, 0x091C));  // both reads fill it: the last one holds
  EXPECT_EQ(CurrentLanguage, I16At(system, 0x0910));      // still the system copy's
  // Guards the check above: if both patterns held the same language value, it could not tell which
  // copy the live value came from.
  EXPECT_NE(I16At(system, 0x0910), I16At(data, 0x0910));
  // Runs after both reads, so the values it takes from the block are those of the data-folder
  // copy, which was read last.
  TakeStartupLiveValues();
  EXPECT_EQ(DeltaEVariant, I16At(data, 0x0412));
  EXPECT_EQ(MeasureConditions.MeasureType, I32At(data, 0x0908));
  EXPECT_EQ(CurrentGeometryCoordinates, I32At(data, 0x090C));
  EXPECT_EQ(SettingsBlock.WorkingGeometry.DetectionPhi[4999], F32At(data, 0x287B8 + 4999 * 4));

  // The first write replaces the plain passwords by their protected forms, nothing else.
  ASSERT_EQ(AccessSettingsFile(kSettingsWriteData), 0);
  const std::vector<std::uint8_t> written = Bytes(data_copy);
  // Differences compares only the common length, so the size is asserted first.
  ASSERT_EQ(written.size(), kSettingsBlockSize);
  for (std::size_t o : Differences(written, data))
    EXPECT_TRUE(InSpan(o, 0x0230, 32) || InSpan(o, 0x096A, 32)) << std::hex << o;
  EXPECT_FALSE(Contains(written, "cfg-old"));
  EXPECT_FALSE(Contains(written, "upl-old"));
  EXPECT_EQ(written[0x0230], '*');  // the prompt rule still reads the leading star
  EXPECT_TRUE(CheckConfigurationPassword("*cfg-old"));
  EXPECT_FALSE(CheckConfigurationPassword("cfg-old"));
  EXPECT_EQ(UploadPasswordText(), "upl-old");

  // The protected values live beside the copy, not in clear.
  const auto side = Bytes(data_copy + ".sec");
  EXPECT_FALSE(Contains(side, "cfg-old"));
  EXPECT_FALSE(Contains(side, "upl-old"));
  // This is the marker of an encoded Argon2id hash. Such a hash can only check an entry, whereas
  // the upload password has to be recoverable, as UploadPasswordText shows.
  EXPECT_TRUE(Contains(side, "$argon2id$"));

  // From then on a read and a write leave the file exactly as it was.
  SettingsBlock = SettingsRecord{};
  ASSERT_EQ(AccessSettingsFile(kSettingsReadData), 0);
  ASSERT_EQ(AccessSettingsFile(kSettingsWriteData), 0);
  EXPECT_EQ(Bytes(data_copy), written);

  // A changed live copy goes back into its field (low 16 bits) and nowhere else.
  CurrentInstrumentModel = 0x12345;
  ASSERT_EQ(AccessSettingsFile(kSettingsWriteData), 0);
  const auto changed = Differences(Bytes(data_copy), written);
  ASSERT_FALSE(changed.empty());
  for (std::size_t o : changed) EXPECT_LT(o, 2u);
  EXPECT_EQ(I16At(Bytes(data_copy), 0), 0x2345);

  // The system copy receives the block with the system live copies written back.
  ASSERT_EQ(AccessSettingsFile(kSettingsWriteSystem), 0);
  const auto sys_written = Bytes(kSystemCopy);
  // Differences are allowed only in fields with a system live copy. The four-byte span at 0x0918
  // covers two neighbouring 16-bit fields, correction mix and scale connected.
  for (std::size_t o : Differences(sys_written, Bytes(data_copy)))
    EXPECT_TRUE(InSpan(o, 0x0910, 2) || InSpan(o, 0x0914, 2) || InSpan(o, 0x0918, 4) || InSpan(o, 0x091C, 2))
        << std::hex << o;
  // The block in memory was last read from the data-folder copy, which holds another language, so
  // this value can only have come from the live copy.
  EXPECT_EQ(I16At(sys_written, 0x0910), I16At(system, 0x0910));
  EXPECT_TRUE(Shown().empty());
}

TEST_F(SettingsTest, SystemCopyIsTheFirstDriveThatOpens) {
  // Different seeds give the two drives different language values, so the live copy shows which
  // file was really read, besides the path that is recorded.
  std::vector<std::uint8_t> c = Pattern(3), d = Pattern(4);
  Put("C:\\Corvane\\RiVodi\\WorkData\\OCdata.dat", c);
  Put("D:\\Corvane\\RiVodi\\WorkData\\OCdata.dat", d);
  ASSERT_EQ(AccessSettingsFile(kSettingsReadSystem), 0);
  EXPECT_EQ(DataPathTable.OCdataPath, "C:\\Corvane\\RiVodi\\WorkData\\OCdata.dat");
  EXPECT_EQ(CurrentLanguage, I16At(c, 0x0910));

  // A copy that cannot be opened for reading and writing is passed over.
  std::filesystem::remove(Host("C:\\Corvane\\RiVodi\\WorkData\\OCdata.dat"));
  // A directory now stands where the file was: the path exists but cannot be opened as a file, so
  // the search has to go on to D:.
  std::filesystem::create_directories(Host("C:\\Corvane\\RiVodi\\WorkData\\OCdata.dat"));
  ASSERT_EQ(AccessSettingsFile(kSettingsReadSystem), 0);
  EXPECT_EQ(DataPathTable.OCdataPath, "D:\\Corvane\\RiVodi\\WorkData\\OCdata.dat");
  EXPECT_EQ(CurrentLanguage, I16At(d, 0x0910));
  // B: is never a candidate.
  EXPECT_EQ(FindSystemSettingsFile(), "D:\\Corvane\\RiVodi\\WorkData\\OCdata.dat");
}

TEST_F(SettingsTest, SettingsFailuresAndModesWithoutTransfer) {
  // No system copy anywhere: both system modes fail with the open message.
  for (int mode : {kSettingsReadSystem, kSettingsWriteSystem}) {
    // Messages accumulate in the prompter, so they are cleared for each mode; otherwise the second
    // pass would see two.
    prompter_->Clear();
    EXPECT_EQ(AccessSettingsFile(mode), -1);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Can not oepn Operation Information file."});
    // After a failed search the path table keeps the last candidate tried, the one on F:.
    EXPECT_EQ(DataPathTable.OCdataPath, "F:\\Corvane\\RiVodi\\WorkData\\OCdata.dat");
  }
  // Unknown modes open nothing and leave the data-folder path.
  for (int mode : {-1, 4, 99}) {
    prompter_->Clear();
    // An unknown mode returns 0, the same as success, and shows no message; only the path in the
    // table tells that the call did anything.
    EXPECT_EQ(AccessSettingsFile(mode), 0);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(DataPathTable.OCdataPath, kDataCopy);
  }
  // A missing data-folder copy: the read keeps the block, the write creates no file.
  SettingsBlock.LanguageSetting = 9;
  prompter_->Clear();
  EXPECT_EQ(AccessSettingsFile(kSettingsReadData), -1);
  EXPECT_EQ(SettingsBlock.LanguageSetting, 9);
  EXPECT_EQ(AccessSettingsFile(kSettingsWriteData), -1);
  // The write needs an existing file. Tests that want to write to the data folder therefore put a
  // block there first.
  EXPECT_FALSE(platform::fs::FileExists(kDataCopy));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Can not oepn Operation Information file.",
                                               "Can not oepn Operation Information file."}));
}

TEST_F(SettingsTest, ShortCopyKeepsTheRestAndLongCopyKeepsItsTail) {
  SettingsBlock.LanguageSetting = 9;  // beyond a short copy's end
  // The file ends at 0x0900, 16 bytes before the language field at 0x0910. The read still
  // succeeds: fields inside the file are taken from it, and the language stays at 9.
  std::vector<std::uint8_t> short_copy(0x0900, 0);
  short_copy[0] = 0x21;
  Put(kDataCopy, short_copy);
  ASSERT_EQ(AccessSettingsFile(kSettingsReadData), 0);
  EXPECT_EQ(SettingsBlock.InstrumentModelSetting, 0x21);
  EXPECT_EQ(SettingsBlock.LanguageSetting, 9);

  std::vector<std::uint8_t> long_copy = Pattern(5);
  // The 100 extra bytes lie beyond the block and belong to no field, so a write must leave both
  // them and the file size alone.
  long_copy.resize(kSettingsBlockSize + 100, 0x5A);
  PutText(long_copy, 0x0230, 32, "");
  PutText(long_copy, 0x096A, 32, "");
  Put(kDataCopy, long_copy);
  ASSERT_EQ(AccessSettingsFile(kSettingsReadData), 0);
  CurrentInstrumentModel = 3;
  ASSERT_EQ(AccessSettingsFile(kSettingsWriteData), 0);
  const auto after = Bytes(kDataCopy);
  ASSERT_EQ(after.size(), long_copy.size());
  EXPECT_EQ(I16At(after, 0), 3);
  // Comparison starts at offset 2 because the first two bytes hold the instrument model, which was
  // deliberately changed to 3.
  EXPECT_TRUE(std::equal(after.begin() + 2, after.end(), long_copy.begin() + 2));
}

TEST_F(SettingsTest, ARangeNoRowCanHoldIsRepairedWhenRead) {
  std::vector<std::uint8_t> copy(kSettingsBlockSize, 0);
  // Writes start, end and step as three little-endian 32-bit values, 12 bytes in all, so the range
  // at 0x0860 ends where the one at 0x086C begins.
  auto put = [&](std::size_t offset, std::int32_t start, std::int32_t end, std::int32_t step) {
    const std::int32_t v[3] = {start, end, step};
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < 4; ++k)
        copy[offset + 4 * i + k] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v[i]) >> (8 * k));
  };
  put(0x0860, INT32_MIN, 700, -1);  // once a division trap at start-up
  put(0x086C, 380, 780, 10);        // a wide but valid range stays
  Put(kDataCopy, copy);
  ASSERT_EQ(AccessSettingsFile(kSettingsReadData), 0);
  // All three values are replaced together by 400, 700, 10, and the other range is judged on its
  // own and keeps 380 to 780.
  EXPECT_EQ(SettingsBlock.WavelengthRange[0], 400);
  EXPECT_EQ(SettingsBlock.WavelengthRange[1], 700);
  EXPECT_EQ(SettingsBlock.WavelengthRange[2], 10);
  EXPECT_EQ(SettingsBlock.DataWavelengthRange[0], 380);
  EXPECT_EQ(SettingsBlock.DataWavelengthRange[1], 780);
  // The log line must show the values as they stood in the file, so they have to be recorded
  // before the repair overwrites them.
  const auto log = Bytes(DataFolder + "\\useroperation.log");
  EXPECT_NE(std::string(log.begin(), log.end()).find("Invalid WavelengthRange -2147483648, 700, -1"),
            std::string::npos);
}

TEST_F(SettingsTest, EmptyTermCaptionsGetTheirDefaults) {
  // One caption is set beforehand to show that filling touches only empty ones: index 1 stays
  // "Article" while the other four receive their defaults.
  platform::text::CopyToField("Article", SettingsBlock.TermCaptions[1]);
  FillEmptyTermCaptions();
  const char* expected[5] = {"Product ID", "Article", "Color Code", "Car Maker", "Car Maker Color Code"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(platform::text::FromField(SettingsBlock.TermCaptions[i]), expected[i]);
}

TEST_F(SettingsTest, PasswordsAreCheckedNeverShownAndNeverInClear) {
  EXPECT_FALSE(ConfigurationPasswordSet());
  EXPECT_FALSE(CheckConfigurationPassword(""));  // no password: an empty entry opens nothing
  EXPECT_EQ(UploadPasswordText(), "");

  // The leading star is part of the password as well as a flag, so an entry without it is refused.
  ASSERT_TRUE(SetConfigurationPassword("*open sesame"));
  EXPECT_TRUE(ConfigurationPasswordSet());
  EXPECT_TRUE(ConfigurationPasswordStarred());
  EXPECT_TRUE(CheckConfigurationPassword("*open sesame"));
  EXPECT_FALSE(CheckConfigurationPassword("open sesame"));
  // Setting a password replaces the previous one, and the starred state follows the new text.
  ASSERT_TRUE(SetConfigurationPassword("plain"));
  EXPECT_FALSE(ConfigurationPasswordStarred());
  EXPECT_TRUE(ConfigurationPasswordSet());
  ASSERT_TRUE(SetUploadPassword("ftp-secret"));
  EXPECT_EQ(UploadPasswordText(), "ftp-secret");

  // The write does not create a file, so an all-zero block is put in place first.
  Put(kDataCopy, std::vector<std::uint8_t>(kSettingsBlockSize, 0));
  ASSERT_EQ(AccessSettingsFile(kSettingsWriteData), 0);
  const auto file = Bytes(kDataCopy);
  const auto side = Bytes(kDataCopy + ".sec");
  // Both the settings copy and the file beside it are searched, since either could receive the
  // passwords on a write.
  for (const auto* bytes : {&file, &side}) {
    EXPECT_FALSE(Contains(*bytes, "plain"));
    EXPECT_FALSE(Contains(*bytes, "ftp-secret"));
  }

  // Without the user's key the upload password cannot be recovered, and is not invented.
  std::filesystem::remove(platform::secret::UserKeyPath());
  // The result is nullopt, not some text, so a caller can tell an unreadable password from a
  // readable one.
  EXPECT_EQ(UploadPasswordText(), std::nullopt);

  ASSERT_TRUE(SetConfigurationPassword(""));
  EXPECT_FALSE(ConfigurationPasswordSet());
  EXPECT_FALSE(CheckConfigurationPassword("plain"));
}

}  // namespace
}  // namespace core
