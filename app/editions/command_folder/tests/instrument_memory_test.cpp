// The instrument-memory operations of the command-file window: averaging with outlier
// grades, the table of stored readings and the reading pictures.

#include "app/editions/command_folder/instrument_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/colour/illuminant_file.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/data_paths.h"
#include "core/data/settings_block.h"
#include "core/data/state/command_loop.h"
#include "core/data/state/compact_measure_state.h"
#include "core/data/state/instrument_memory.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/vendor_readings.h"
#include "core/data/work_tables.h"
#include "gui/common/tests/ui_test_support.h"
#include "instruments/byk_micro_tri.h"
#include "instruments/byk_usb_link.h"
#include "instruments/sim/byk_devices.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"
#include "platform/prompt/prompt.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"

namespace app::commandfile {
namespace {

// Drives the averaging, table, picture and instrument-read calls against global state in core,
// then checks that state, the return codes and the files written. The fixture's helpers plant
// selected slots, received readings and a blank template picture, and Reset puts the shared arrays
// back to zero before and after a test, since they outlive the fixture. The derived fixture adds a
// simulated instrument: scripted answers pass through the read call into the received readings,
// the measurement slots and the current result. Tests of the table and pictures need the template
// on disk first, and read tests need their answers scripted before the call.
class InstrumentMemoryTest : public gui::testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    core::SettingsBlock.IlluminantIndexSetting = -1;  // D65
    core::SettingsBlock.ObserverSetting = 1;
    core::DataFolder = "C:\\Corvane\\Line4";
    std::filesystem::create_directories(platform::fs::HostPath(core::DataFolder));
    // The model is saved here because tests overwrite the global, and TearDown puts this value
    // back for whatever runs next in the same process.
    instrument_ = core::CurrentInstrumentModel;
    Reset();
  }
  void TearDown() override {
    Reset();
    core::CurrentInstrumentModel = instrument_;
    DriveRootTest::TearDown();
  }
  // Zeroed spectra and names are what make a reading count as empty, so a test that fills readings
  // 0, 1 and 3 really has a gap at 2. CurrentWork returns to 0, which the table code turns into
  // file number 001.
  static void Reset() {
    core::ClearMeasurementResult();
    std::memset(core::MeasurementSlotSelected, 0, sizeof core::MeasurementSlotSelected);
    for (auto& reading : core::ReceivedSpectra)
      for (auto& curve : reading) curve.fill(0.0);
    std::memset(core::ReceivedNames, 0, sizeof core::ReceivedNames);
    std::memset(core::ReceivedDateTimes, 0, sizeof core::ReceivedDateTimes);
    std::memset(core::CommandTable, 0, sizeof core::CommandTable);
    core::CurrentWork = 0;
  }
  // Slot s filled with a flat reflectance over all geometries, selected or not.
  static void Slot(int s, double r, bool selected = true) {
    // Storing 1 in SlotFilled marks the slot as used and also sets the lowest grade, so refilling
    // a slot discards the grade an earlier averaging gave it. Calling Slot again is therefore
    // enough to start that slot afresh.
    for (auto& curve : core::MeasurementBuffer.Slots[s]) curve.fill(r);
    core::MeasurementBuffer.SlotFilled[s].store(1);
    core::MeasurementSlotSelected[s] = selected ? 1 : 0;
  }
  // The fill flag doubles as the grade: averaging overwrites the 1 of a filled slot with 1, 2 or 4
  // in these tests, and clearing the instrument memory brings it to 0.
  static int Grade(int s) { return core::MeasurementBuffer.SlotFilled[s].load(); }
  static double Mean(int g = 0, int b = 0) { return core::MeasurementResult.Spectra[g][b]; }
  // A file that can't be read gives a marker text instead of an empty string, so a failed
  // comparison shows that the file was absent rather than blank.
  static std::string Read(const std::string& path) {
    const auto bytes = platform::fs::ReadWholeFile(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
  }
  static void Template(int width, int height) {
    platform::gfx::Image blank = platform::gfx::Image::Create(width, height);
    blank.Fill(platform::gfx::RGB(255, 255, 255));
    // The folder has to exist before the save. Pictures are made by loading this file and
    // recolouring it, and without it WriteMeasurementBitmap returns -1.
    std::filesystem::create_directories(platform::fs::HostPath(MeasurementFolder()));
    ASSERT_TRUE(blank.Save(platform::fs::HostPath(MeasurementFolder() + "BLANK.bmp")));
  }
  static void Reading(int r, double reflectance, const char* name, const char* time) {
    for (auto& curve : core::ReceivedSpectra[r]) curve.fill(reflectance);
    // Band 30, the 700 nm one, rises by 0.01 per geometry while the other bands stay flat. Flat
    // curves alone would look the same at each angle and hide a column taken from the wrong
    // geometry.
    for (int g = 0; g < 10; ++g) core::ReceivedSpectra[r][g][30] = reflectance + 0.01 * g;
    platform::text::CopyToField(name, core::ReceivedNames[r]);
    platform::text::CopyToField(time, core::ReceivedDateTimes[r]);
  }

  std::int32_t instrument_ = 0;
};

TEST_F(InstrumentMemoryTest, AveragingGradesEachUsedSlotByItsDistanceFromTheMean) {
  // Two close slots and one 0.008 off: distances about 0.49 and 0.97.
  Slot(0, 0.4), Slot(1, 0.4), Slot(2, 0.408);
  // Had this slot joined the mean, the result would be (0.4 + 0.4 + 0.408 + 0.9) / 4 = 0.527
  // instead of 0.4027, so the check on the mean catches it.
  Slot(3, 0.9, false);  // filled, not selected: neither in the mean nor graded
  AverageMeasurements();
  EXPECT_NEAR(Mean(), (0.4 + 0.4 + 0.408) / 3.0, 1e-12);
  EXPECT_NEAR(Mean(4, 30), (0.4 + 0.4 + 0.408) / 3.0, 1e-12);
  // Slot fills the remaining geometries too, so a zero here shows that averaging stops after index
  // 4 and doesn't merely find nothing to add.
  EXPECT_EQ(Mean(5, 0), 0.0) << "only the first five geometries";
  EXPECT_EQ(Grade(0), 1);
  EXPECT_EQ(Grade(1), 1);
  EXPECT_EQ(Grade(2), 2);
  EXPECT_EQ(Grade(3), 1);
  // The distances are kept per slot and geometry.
  EXPECT_NEAR(SlotDeviations[2][4], 0.97, 0.01);
  EXPECT_NEAR(SlotDeviations[0][0], 0.49, 0.01);

  // 0.02 off: the close slots come to about 1.22, the far one to 2.40 and is the worst.
  Slot(2, 0.42);
  AverageMeasurements();
  EXPECT_EQ(Grade(0), 2);
  EXPECT_EQ(Grade(1), 2);
  EXPECT_EQ(Grade(2), 4);

  // Nothing selected: the result is cleared and no slot is graded.
  for (int s = 0; s < 3; ++s) core::MeasurementSlotSelected[s] = 0;
  // Slot 2 still carries grade 4 from the last run. Setting it to 1 by hand makes the later check
  // meaningful: a 1 after the call means averaging left the slot alone.
  core::MeasurementBuffer.SlotFilled[2].store(1);
  AverageMeasurements();
  EXPECT_EQ(Mean(), 0.0);
  EXPECT_EQ(Grade(2), 1);
}

// The plain mean is (3 * 0.4 + 0.6) / 4 = 0.45. Slot 2 lies 0.15 from it and the others 0.05, so
// model 10 drops slot 2 and averages the remaining three to 0.4. The dropped slot is still graded,
// and gets 4.
TEST_F(InstrumentMemoryTest, FourReadingsOfModelTenLeaveTheFarthestOut) {
  for (int s = 0; s < 4; ++s) Slot(s, s == 2 ? 0.6 : 0.4);
  core::CurrentInstrumentModel = 0;
  AverageMeasurements();
  EXPECT_NEAR(Mean(), 0.45, 1e-12);
  core::CurrentInstrumentModel = 10;
  AverageMeasurements();
  EXPECT_NEAR(Mean(), 0.4, 1e-12);
  EXPECT_NEAR(Mean(3, 17), 0.4, 1e-12);
  EXPECT_EQ(Grade(2), 4);
}

TEST_F(InstrumentMemoryTest, TheTableListsTheStoredReadingsUpToTheFirstEmptyOne) {
  // Work numbers count from zero and file names from one, so work 6 writes M1_007.txt.
  core::CurrentWork = 6;
  Reading(0, 0.25, "first", "2026/12/27 10:00");
  Reading(1, 0.5, "second", "2026/12/27 10:05");
  // Reading 2 is left empty, so the listing ends after two readings and this one must not appear,
  // although it holds data.
  Reading(3, 0.7, "behind a gap", "");
  std::strcpy(core::CommandTable[0], "EXPORT");
  // With "B" here the picture takes its suffix from entry 3 of the command table, giving
  // M1_007_PANEL7.bmp. With "A", as a later test shows, pictures are numbered by reading.
  std::strcpy(core::CommandTable[1], "B");
  std::strcpy(core::CommandTable[3], "PANEL7");
  Template(4, 300);
  // The first argument is the index of the last reading wanted and the second ends up in the
  // status: 5 and 2 give "6-2", while 0 and 999 give "Ok". Six readings are asked for here and two
  // are held.
  ASSERT_EQ(WriteMeasurementTable(5, 2), 0);

  const std::string table = Read(MeasurementFolder() + "M1_007.txt");
  std::vector<std::string> rows;
  // Splitting insists on a line end after the last row too, so a table whose final line lacks its
  // "\r\n" fails here instead of yielding a short row.
  for (std::size_t at = 0; at < table.size();) {
    const std::size_t end = table.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    rows.push_back(table.substr(at, end - at));
    at = end + 2;
  }
  // Three heading rows, 31 bands from 400 to 700 nm in steps of 10, three colour rows, then name
  // and time: 39 rows. Row 3 + 30 = 33 is therefore the 700 nm one.
  ASSERT_EQ(rows.size(), 3u + 31u + 3u + 2u);
  EXPECT_EQ(rows[0], "Command\tEXPORT\tB\t\tPANEL7\t");
  EXPECT_EQ(rows[1], "Status\t6-2\t");
  EXPECT_EQ(rows[2], "Angle\t15\t45\t105\t15\t45\t105\t");
  EXPECT_EQ(rows[3], "400nm\t  0.250\t  0.250\t  0.250\t  0.500\t  0.500\t  0.500\t");
  // The columns 15, 45 and 105 come from geometries 0, 2 and 4, so the first reading shows 0.25,
  // 0.25 + 0.02 and 0.25 + 0.04.
  EXPECT_EQ(rows[33], "700nm\t  0.250\t  0.270\t  0.290\t  0.500\t  0.520\t  0.540\t");
  EXPECT_EQ(rows[34].rfind("L*\t", 0), 0u);
  // One tab follows the label and one follows each of the 2 * 3 values, which makes seven.
  EXPECT_EQ(std::count(rows[34].begin(), rows[34].end(), '\t'), 7);
  EXPECT_EQ(rows[37], "Name\tfirst\tsecond\t");
  EXPECT_EQ(rows[38], "Date Time\t2026/12/27 10:00\t2026/12/27 10:05\t");
  EXPECT_TRUE(platform::fs::FileExists(MeasurementFolder() + "M1_007_PANEL7.bmp"));

  ASSERT_EQ(WriteMeasurementTable(0, 999), 0);
  const std::string one = Read(MeasurementFolder() + "M1_007.txt");
  EXPECT_NE(one.find("Status\tOk\t\r\n"), std::string::npos);
  EXPECT_NE(one.find("Name\tfirst\t\r\n"), std::string::npos);

  // More readings asked for than are held: the status still names the count asked for.
  ASSERT_EQ(WriteMeasurementTable(14, 3), 0);
  EXPECT_NE(Read(MeasurementFolder() + "M1_007.txt").find("Status\t15-3\t\r\n"), std::string::npos);
}

TEST_F(InstrumentMemoryTest, TheTableConvertsEveryReadingsAnglesAsEachCurveAlone) {
  // Curves that differ by reading, geometry and band, so that a curve taken from the wrong
  // place changes the result; under D65 and under a user illuminant, 10 degrees.
  std::uint64_t seed = 77;
  for (int r = 0; r < core::kReceivedReadings; ++r)
    for (int g = 0; g < 10; ++g)
      for (int b = 0; b < 31; ++b) {
        // The unsigned product wraps modulo 2^64, which is well defined, so the sequence is the
        // same on each run. Shifting by 11 leaves 53 bits, and dividing by 2^53 gives a value from
        // 0 up to but excluding 1, hence reflectances between 0.02 and 0.92.
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        core::ReceivedSpectra[r][g][b] = 0.02 + 0.9 * static_cast<double>(seed >> 11) / 9007199254740992.0;
      }
  const core::UserIlluminantTableRecord saved = core::UserIlluminantTable;
  // The sine keeps the power between 30 and 90, so it stays positive while differing clearly from
  // D65. The white points are computed after the curve is filled because they derive from it.
  for (int k = 0; k < core::kSpdPoints; ++k) core::UserIlluminantTable.Spd[3][k] = 60.0 + 30.0 * std::sin(k * 0.2);
  core::ComputeUserIlluminantWhitePoints(3);
  for (int illuminant : {-1, 3}) {
    core::SettingsBlock.IlluminantIndexSetting = illuminant;
    for (int readings : {1, 4, core::kReceivedReadings}) {
      const std::vector<core::ColourTriple> lab = StoredReadingsLab(readings);
      ASSERT_EQ(lab.size(), static_cast<std::size_t>(3 * readings));
      for (int r = 0; r < readings; ++r)
        for (int k = 0; k < 3; ++k) {
          // Results lie in one flat list, three per reading: entry 3 * r + k belongs to geometry 2
          // * k. Entry 5, for example, is reading 1 at geometry 4. The comparison is exact, so a
          // batch conversion that sums in another order and rounds differently would fail.
          const core::ColourTriple one = core::SpectrumToLab(core::ReceivedSpectra[r][2 * k]);
          for (int c = 0; c < 3; ++c)
            EXPECT_EQ(lab[static_cast<std::size_t>(3 * r + k)][c], one[c])
                << "illuminant " << illuminant << ", reading " << r << ", geometry " << 2 * k;
        }
    }
  }
  const core::ColourTriple under_user = StoredReadingsLab(1)[0];
  core::SettingsBlock.IlluminantIndexSetting = -1;
  EXPECT_NE(StoredReadingsLab(1)[0], under_user) << "the user illuminant is not D65";
  EXPECT_TRUE(StoredReadingsLab(0).empty());
  core::UserIlluminantTable = saved;
}

TEST_F(InstrumentMemoryTest, PictureNamesStayInTheFolder) {
  Reading(0, 0.3, "a", ""), Reading(1, 0.4, "b", "");
  Template(4, 300);
  std::strcpy(core::CommandTable[1], "A");
  // Ten readings are asked for but two are stored, and the pictures are numbered from 1, not from
  // the reading index 0.
  ASSERT_EQ(WriteMeasurementTable(9, 999), 0);
  EXPECT_TRUE(platform::fs::FileExists(MeasurementFolder() + "M1_001_1.bmp"));
  EXPECT_TRUE(platform::fs::FileExists(MeasurementFolder() + "M1_001_2.bmp"));

  std::strcpy(core::CommandTable[1], "B");
  std::strcpy(core::CommandTable[3], "..\\..\\escaped");
  ASSERT_EQ(WriteMeasurementTable(0, 999), 0);
  // The leading dot and both backslashes of the text have become underscores, while the other dots
  // remain, so the name stays one plain file name inside the measurement folder.
  EXPECT_TRUE(platform::fs::FileExists(MeasurementFolder() + "M1_001__._.._escaped.bmp"));
  EXPECT_FALSE(platform::fs::FileExists("C:\\Corvane\\escaped.bmp"));
}

TEST_F(InstrumentMemoryTest, APictureIsTheTemplateWithOneColourARow) {
  core::SettingsBlock.WavelengthRange[0] = 400;
  core::SettingsBlock.WavelengthRange[1] = 700;
  core::SettingsBlock.WavelengthRange[2] = 10;
  core::SettingsBlock.RgbWorkingSpaceSetting = 14;
  // Light at 45 degrees on the far side, views at 75, 45 and 15 degrees.
  const float detection[3] = {75, 45, 15};
  auto& geometry = core::SettingsBlock.WorkingGeometry;
  for (int i = 0; i < 3; ++i)
    geometry.IncidenceTheta[i] = 45, geometry.IncidencePhi[i] = 180, geometry.DetectionTheta[i] = detection[i];
  // A red effect colour, lighter towards the gloss.
  for (int g = 0; g < 3; ++g)
    for (int b = 0; b < 31; ++b) core::ReceivedSpectra[0][g][b] = (b > 20 ? 0.6 : 0.08) / (1.0 + g);
  // A height of 320 leaves 20 rows below the 300 coloured ones, which lets the test see that they
  // keep the template's white.
  Template(6, 320);
  // The path goes in without an extension; the writer adds ".bmp".
  const std::string path = MeasurementFolder() + "picture";
  ASSERT_EQ(WriteMeasurementBitmap(3, 0, path), 0);
  platform::gfx::Image picture;
  ASSERT_TRUE(picture.Load(platform::fs::HostPath(path + ".bmp")));
  EXPECT_EQ(picture.Width(), 6);
  EXPECT_EQ(picture.Height(), 320);
  // Rows 0 and 299 are the ends of the coloured range, so an off-by-one at either end shows up as
  // well as a colour that varies along a row.
  for (int y : {0, 150, 299})
    for (int x = 1; x < 6; ++x) EXPECT_EQ(picture.GetPixel(x, y), picture.GetPixel(0, y)) << x << "," << y;
  const platform::gfx::Color middle = picture.GetPixel(0, 150);
  EXPECT_GT(platform::gfx::GetRValue(middle), platform::gfx::GetBValue(middle)) << "a red sample is red";
  EXPECT_NE(picture.GetPixel(0, 10), middle) << "the colour changes with the viewing angle";
  EXPECT_EQ(picture.GetPixel(3, 310), platform::gfx::RGB(255, 255, 255)) << "rows after 300 keep the template";
  std::filesystem::create_directories(platform::testkit::ScreenshotDir());
  EXPECT_TRUE(picture.Save(platform::testkit::ScreenshotDir() / "instrument_memory_reading_picture.png"));

  EXPECT_EQ(WriteMeasurementBitmap(4, 0, path), -1) << "no such sample";
  EXPECT_EQ(WriteMeasurementBitmap(3, 10, path), -1) << "no such reading";
  std::filesystem::remove(platform::fs::HostPath(MeasurementFolder() + "BLANK.bmp"));
  EXPECT_EQ(WriteMeasurementBitmap(3, 0, path), -1) << "no template";
}

// A BYK 3-angle instrument (model 19) with two stored readings behind the USB library's
// stand-in: 10 % and 20 % flat at every angle.
class InstrumentMemoryReadTest : public InstrumentMemoryTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because it saves the current model. Setting 19 before it would
    // make 19 the value restored at the end.
    InstrumentMemoryTest::SetUp();
    platform::prompt::InstallPrompter(prompter_);
    // Without a settling wait the scripted exchanges run at once; TearDown restores the 500 ms for
    // other tests.
    instruments::BykLinkSettleMs = 0;
    core::CurrentInstrumentModel = 19;
  }
  void TearDown() override {
    instruments::BykLinkSettleMs = 500;
    platform::prompt::InstallPrompter(nullptr);
    InstrumentMemoryTest::TearDown();
  }
  static void StoreTwoReadings(instruments::sim::ScriptedBykUsb& device) {
    device.SetDeviceList("2\tBYK-multi\t", 1);
    device.SetAnswer("E8 03 00 00", "2");
    for (int record = 1; record <= 2; ++record) {
      char hex[32];
      for (int p = 0; p < 3; ++p) {
        // Record 1 at part 0 is asked for as "FF 23 00 02 00", whereas the name, date and time
        // requests below use the plain record number, 01.
        std::snprintf(hex, sizeof hex, "FF 23 %02X %02X 00", p, record + 1);  // parts address the record plus one
        // Answers are in percent and readings are stored as fractions, so record 2 is scripted as
        // 20 and arrives as 0.2.
        device.SetAnswer(hex, instruments::sim::BykPercentList(10.0 * record));
      }
      std::snprintf(hex, sizeof hex, "E9 03 %02X 00", record);
      device.SetAnswer(hex, "\nPanel " + std::to_string(record));
      std::snprintf(hex, sizeof hex, "EA 03 %02X 00", record);
      device.SetAnswer(hex, "\n27.12.26");
      std::snprintf(hex, sizeof hex, "EB 03 %02X 00", record);
      device.SetAnswer(hex, "\n10:2" + std::to_string(record) + ":00");
    }
  }
  std::shared_ptr<platform::prompt::ScriptedPrompter> prompter_ =
      std::make_shared<platform::prompt::ScriptedPrompter>();
};

TEST_F(InstrumentMemoryReadTest, StoredReadingsComeOverWithTheirNamesAndTimes) {
  instruments::sim::ScriptedBykUsb device(BYKUSBCOM_STANDIN);
  ASSERT_TRUE(device.installed());
  StoreTwoReadings(device);

  // For 999 the return value is the number of readings fetched, while a single request returns 0
  // on success. A zero therefore doesn't mean an empty memory: that case gives -9.
  EXPECT_EQ(ReadInstrumentMemory(999), 2);
  EXPECT_NEAR(core::ReceivedSpectra[0][1][5], 0.1, 1e-12);
  EXPECT_NEAR(core::ReceivedSpectra[1][1][5], 0.2, 1e-12);
  EXPECT_NEAR(core::ReceivedSpectra[1][3][30], 0.2, 1e-12);
  EXPECT_STREQ(core::ReceivedNames[0], "Panel 1");
  EXPECT_STREQ(core::ReceivedNames[1], "Panel 2");
  EXPECT_STREQ(core::ReceivedDateTimes[1], "27.12.26 10:22:00");
  EXPECT_NEAR(core::MeasurementResult.Spectra[1][0], 0.2, 1e-12) << "the last reading read stays the result";

  // The latest reading (request 0) and reading 1 (request 1) go to reading 0.
  EXPECT_EQ(ReadInstrumentMemory(1), 0);
  EXPECT_NEAR(core::ReceivedSpectra[0][1][5], 0.1, 1e-12);
  EXPECT_EQ(ReadInstrumentMemory(0), 0);
  EXPECT_NEAR(core::ReceivedSpectra[0][1][5], 0.2, 1e-12);
  EXPECT_STREQ(core::ReceivedNames[0], "Panel 2");
  EXPECT_NEAR(core::MeasurementResult.Spectra[3][7], 0.2, 1e-12);

  // Clearing the memory clears the slots and the result only when the instrument did it.
  device.SetAnswer("F3 03", "", 9);
  EXPECT_EQ(ReadInstrumentMemory(-1), -1);
  EXPECT_NEAR(core::MeasurementBuffer.Slots[0][1][5], 0.2, 1e-12);
  device.SetAnswer("F3 03", "");
  // Non-zero texture values are planted first, since zeros after the clear would otherwise prove
  // nothing. The first and the last slot are both checked, so a loop that stops one short is
  // noticed.
  core::MeasurementResult.TextureValues.fill(2.0f);
  core::SlotTextureValues[0].fill(2.0f);
  core::SlotTextureValues[core::kMeasurementSlots - 1].fill(2.0f);
  EXPECT_EQ(ReadInstrumentMemory(-1), 0);
  EXPECT_EQ(core::MeasurementResult.TextureValues[9], 0.0f);
  EXPECT_EQ(core::SlotTextureValues[0][0], 0.0f);
  EXPECT_EQ(core::SlotTextureValues[core::kMeasurementSlots - 1][9], 0.0f);
  EXPECT_EQ(core::MeasurementBuffer.Slots[0][1][5], 0.0);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[0].load(), 0);
  EXPECT_EQ(core::MeasurementResult.Spectra[3][7], 0.0);

  device.SetAnswer("E8 03 00 00", "0");
  EXPECT_EQ(ReadInstrumentMemory(999), -9) << "nothing stored";
}

TEST_F(InstrumentMemoryReadTest, WithoutTheLibrariesNothingIsReadAndNothingChanges) {
  // No simulated device is created in this test. The 0.5 is a marker checked after the failed
  // reads, which must leave received data as it was.
  core::ReceivedSpectra[0][1].fill(0.5);
  for (int model : {19, 33, 41}) {
    core::CurrentInstrumentModel = model;
    EXPECT_LT(ReadInstrumentMemoryEveryModel(0), 0) << model;
    EXPECT_LT(ReadInstrumentMemory(999), 0) << model;
    EXPECT_EQ(ReadInstrumentMemory(-1), -4) << model << ": the instrument's own code, not a bare failure";
  }
  // The command-file window reads no latest reading from a tri-effect instrument: it does not
  // even ask the library.
  core::CurrentInstrumentModel = 33;
  EXPECT_LT(ReadInstrumentMemory(0), 0) << "33 asks";
  for (int model : {41, 42}) {
    core::CurrentInstrumentModel = model;
    // Zero here means that nothing was attempted. ReadInstrumentMemoryEveryModel has no such
    // exception: for model 41 the same request reaches the absent library and gives a negative
    // code.
    EXPECT_EQ(ReadInstrumentMemory(0), 0) << model;
    EXPECT_LT(ReadInstrumentMemory(1), 0) << model << ": a stored reading by number is read";
  }
  EXPECT_EQ(core::ReceivedSpectra[0][1][3], 0.5);
  core::CurrentInstrumentModel = 5;
  EXPECT_EQ(ReadInstrumentMemory(0), 0) << "a model without a memory has nothing to read";
}

// The effect instruments' stored readings come over with their texture values.
TEST_F(InstrumentMemoryReadTest, AnEffectInstrumentsStoredReadingBringsItsTextureValues) {
  core::SettingsBlock.InstrumentLinkSetting = 0;
  instruments::UnloadBykCommunication();
  instruments::sim::ScriptedBykXml device(BYKCOMMUNICATION_STANDIN);
  ASSERT_TRUE(device.installed());
  const std::filesystem::path folder = platform::testkit::ScreenshotDir() / "effect_memory";
  std::filesystem::create_directories(folder);
  core::DataPathTable.ImageDataPrefix = folder.string() + "/";
  std::ifstream in(std::string(ORBANTH_TEST_DATA_DIR) +
                   "/../../../instruments/tests/data/byk_perform_measure_effect.xml");
  const std::string answer((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A missing data file leaves the stream unreadable and the text empty, so the test stops here
  // instead of failing later on puzzling values.
  ASSERT_FALSE(answer.empty());
  // The list supplies the id 288, and the measurement answer is keyed on that same id. The reading
  // arrives only if the id from the list is carried into the second request.
  device.SetAnswer("RetrieveMeasurementIdList", "<L><Guid Name=\"a\" Id=\"288\" /></L>");
  device.SetAnswer("Value=\"288\"", answer);
  core::CurrentInstrumentModel = 41;
  EXPECT_EQ(ReadInstrumentMemory(1), 0);
  EXPECT_FLOAT_EQ(core::MeasurementResult.TextureValues[core::kTextureSg15], 1.5f);
  // Texture values must reach both the current result and received reading 0; a different value is
  // checked in each, so neither check stands in for the other.
  EXPECT_FLOAT_EQ(core::ReceivedTextureValues[0][core::kTextureSa75], 24.0f);
  EXPECT_NEAR(core::ReceivedSpectra[0][3][0], 0.20, 1e-6);
  core::DataPathTable.ImageDataPrefix.clear();
  std::filesystem::remove_all(folder);
  instruments::UnloadBykCommunication();
}

}  // namespace
}  // namespace app::commandfile
