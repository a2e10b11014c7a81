// The touch edition's sensor-memory read on a simulated five-angle sensor: the record query's
// bytes, the field conversion, the geometry layouts of models 10, 31 and 32, a missing record
// and a silent sensor.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/data/settings_block.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "instruments/memory_link.h"
#include "instruments/sensor_memory_list.h"
#include "instruments/sim/byk_devices.h"
#include "instruments/sim/sensor_memory_simulator.h"
#include "instruments/tests/instrument_test_support.h"

namespace instruments {
namespace {

// Pins the two pure helpers, with no port involved. The query is "001", the record number as two
// upper-case hexadecimal digits, then "ot" and CR LF, so record 10 goes out as 0A and record 20 as
// 14.
TEST(SensorMemoryProtocol, RecordQueriesAndFields) {
  const std::string five = SensorRecordQuery(5);
  EXPECT_EQ(std::vector<unsigned char>(five.begin(), five.end()),
            (std::vector<unsigned char>{0x30, 0x30, 0x31, 0x30, 0x35, 0x6F, 0x74, 0x0D, 0x0A}));
  EXPECT_EQ(SensorRecordQuery(1), "00101ot\r\n");
  EXPECT_EQ(SensorRecordQuery(10), "0010Aot\r\n");
  EXPECT_EQ(SensorRecordQuery(12), "0010Cot\r\n");
  EXPECT_EQ(SensorRecordQuery(20), "00114ot\r\n");
  // Valid record numbers run from 1 to 20. Outside them the result is an empty string rather than
  // a malformed query.
  EXPECT_EQ(SensorRecordQuery(0), "");
  EXPECT_EQ(SensorRecordQuery(21), "");  // past the record table, nothing is sent

  // Conversion skips leading blanks and stops at the first character that is not part of a number,
  // so "12.5abc" gives 12.5. Dashes or an empty field give 0.0, which a caller cannot tell from a
  // measured zero.
  const std::pair<const char*, double> fields[] = {
      {"  45.31", 45.31}, {"", 0.0}, {"  -----", 0.0}, {"12.5abc", 12.5}, {"   7   ", 7.0}};
  for (auto [text, value] : fields) EXPECT_DOUBLE_EQ(SensorFieldValue(text), value) << text;
}

// Runs the touch link against a simulated line mapped to COM3. The port mapping, limits, settings
// and measurement buffer are globals, so SetUp puts them in a known state and TearDown resets
// those that would otherwise leak into later tests.
class SensorMemoryTest : public testing_support::InstrumentTest {
 protected:
  void SetUp() override {
    InstrumentTest::SetUp();
    core::ClearMeasurementBuffer();
    core::MeasureConditions.InstrumentBandCount = 31;
    // The setting counts from zero: 2 means COM3, the port Read maps to the simulator's path.
    core::SettingsBlock.InstrumentPortSetting = 2;  // COM3
    // A short limit keeps the silent-sensor case brief, since that read has to wait it out.
    MemoryAnswerLimitMs = 400;
    MemoryPauseLimitMs = 0;
  }
  void TearDown() override {
    // Closed here as well because a failed ASSERT leaves a test body early, possibly with the link
    // still open.
    CloseMeasurePort(MemoryLinkOf(MemoryFamily::kTouch));
    platform::serial::SetComPortPath(3, "");
    platform::serial::SetComPortPath(4, "");
    MemoryAnswerLimitMs = 5000;
    MemoryPauseLimitMs = 0xFFFFFFFFu;
    core::SettingsBlock.InstrumentPortSetting = 0;
    InstrumentTest::TearDown();
  }
  // One complete round trip: map COM3 to the device, open, read, close. The device must be started
  // first. The open is checked with EXPECT because gtest's fatal assertions need a function
  // returning void; a failed open is therefore recorded and the read still runs.
  int Read(sim::LineSimulator& device, int model, int selected) {
    platform::serial::SetComPortPath(3, device.path());
    core::CurrentInstrumentModel = model;
    MemoryLink& link = MemoryLinkOf(MemoryFamily::kTouch);
    EXPECT_EQ(OpenMeasurePort(link), 1);
    const int result = ReadStoredReadings(MemoryFamily::kTouch, flags, selected);
    CloseMeasurePort(link);
    return result;
  }
  // Reads slot 0, where the stored readings land in these tests.
  double At(int geometry, int band = 0) const { return core::MeasurementBuffer.Slots[0][geometry][band]; }
  // One entry per buffer slot; the read sets entry 0 to 1 when it stores a reading. gtest builds a
  // new fixture object for each test, so the entries start at zero.
  std::int32_t flags[core::kMeasurementSlots] = {};
};

TEST_F(SensorMemoryTest, StoredRecordFiveGoesOutAsItsQueryAndLandsInSlotZero) {
  // The latest reading starts at 10 percent and record 5 at 45.31, so a read that ignored the
  // record number would show up in the values.
  sim::SensorMemorySimulator device(10.0, {{5, 45.31}});
  device.Start();
  ASSERT_EQ(Read(device, 10, -5), 1);  // the list passes -k
  // The record is selected first and its block is requested with "ms" afterwards.
  EXPECT_EQ(device.Commands(), (std::vector<std::string>{"00105ot\r\n", "ms\r\n"}));
  EXPECT_DOUBLE_EQ(At(0), 0.4531);
  // Each column is one percent above the one before: 45.31 + 4 = 49.31 percent, stored as the
  // fraction 0.4931.
  EXPECT_DOUBLE_EQ(At(4, 30), 0.4931);
  EXPECT_EQ(At(5), 0.0);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[0].load(), 1);
  EXPECT_EQ(flags[0], 1);
}

// Models 0 and 10 store column g at geometry g. Models 31 and 32 use the first column for
// geometries 0 and 1, which moves the fifth column to geometry 5: 24 percent becomes 0.24 there.
TEST_F(SensorMemoryTest, GeometryLayoutsByModel) {
  struct Case {
    int model, selected;
    double g0, g1, g5;
  };
  // Columns hold 20, 21, .. 24 (latest) or 30 .. 34 (record 2).
  const Case cases[] = {{0, 0, 0.20, 0.21, 0.0},  {31, 0, 0.20, 0.20, 0.24}, {10, 0, 0.20, 0.21, 0.0},
                        {10, 2, 0.30, 0.31, 0.0}, {32, 0, 0.20, 0.20, 0.24}, {32, 2, 0.30, 0.30, 0.34}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << c.model << " reading " << c.selected);
    sim::SensorMemorySimulator device(20.0, {{2, 30.0}});
    device.Start();
    // Without this, the 0.24 left at geometry 5 by model 31 could be mistaken for a result of the
    // following model 10 case, which expects 0.0.
    core::ClearMeasurementBuffer();
    ASSERT_EQ(Read(device, c.model, c.selected), 1);
    EXPECT_NEAR(At(0), c.g0, 1e-12);
    EXPECT_NEAR(At(1), c.g1, 1e-12);
    EXPECT_NEAR(At(5), c.g5, 1e-12);
  }
}

TEST_F(SensorMemoryTest, MissingRecordSilentSensorAndNonNumericFields) {
  {
    sim::SensorMemorySimulator device(20.0, {});
    device.Start();
    // A slot other than 0 is marked filled beforehand, to show that a refused read leaves no slot
    // marked.
    core::MeasurementBuffer.SlotFilled[3].store(1);
    // The call returns 1 even though the record is missing, so success has to be judged by
    // SlotFilled or the flags, not by the result.
    ASSERT_EQ(Read(device, 1, 7), 1);
    EXPECT_EQ(device.Commands(), std::vector<std::string>{"00107ot\r\n"});  // no block asked for
    for (int s = 0; s < core::kMeasurementSlots; ++s) EXPECT_EQ(core::MeasurementBuffer.SlotFilled[s].load(), 0);
    EXPECT_EQ(flags[0], 0);
  }
  {
    sim::SensorMemorySimulator device(20.0, {});
    device.SetSilent(true);
    device.Start();
    ASSERT_EQ(Read(device, 0, 0), 1);  // bounded wait, nothing stored
    EXPECT_EQ(core::MeasurementBuffer.SlotFilled[0].load(), 0);
  }
  {
    sim::SensorMemorySimulator device(20.0, {});
    device.SetFieldText(" ------");
    device.Start();
    // A field of dashes converts to 0.0 and the reading still counts as stored, unlike a missing
    // record.
    ASSERT_EQ(Read(device, 0, 0), 1);
    EXPECT_EQ(At(2, 10), 0.0);
    EXPECT_EQ(core::MeasurementBuffer.SlotFilled[0].load(), 1);
  }
}

TEST_F(SensorMemoryTest, AllReadingsStopAtTheFirstEmptyRecordAndKeepTheMeasurement) {
  sim::SensorMemorySimulator device(20.0, {{1, 30.0}, {2, 40.0}});
  device.Start();
  platform::serial::SetComPortPath(3, device.path());
  core::CurrentInstrumentModel = 10;
  core::MeasureConditions.GeometryCount = 5;
  core::MeasurementResult.Spectra[0][0] = 0.77;  // the screen's current measurement
  SensorReadingList list;
  flags[0] = 1;
  // Rows are read one at a time until an empty record, the measurement kept meanwhile.
  int rows = 0;
  {
    // Saves the current measurement and puts it back when the scope ends. The check that the reads
    // overwrite it must therefore stand inside the braces, and the check for 0.77 after them.
    const KeptMeasurement kept;
    for (int a = 0; a < kSensorReadingRows; ++a) {
      ++rows;
      // Row a holds record a + 1. A false result marks the empty record and ends the list.
      if (!ReadSensorReadingRow(list[static_cast<std::size_t>(a)], a, flags, {.geometries = 5, .bands = 31})) break;
    }
    EXPECT_NE(core::MeasurementResult.Spectra[0][0], 0.77) << "the reads pass through the measurement";
  }
  EXPECT_EQ(rows, 3);  // records 1, 2 and the empty third
  EXPECT_NEAR(list[0].spectra[0][0], 0.30, 1e-12);
  EXPECT_NEAR(list[1].spectra[4][30], 0.44, 1e-12);
  EXPECT_EQ(list[2].spectra[0][0], 0.0);
  // A stored record costs two commands, the query and "ms"; a refused one costs the query alone,
  // which makes 2 * 2 + 1 = 5.
  EXPECT_EQ(device.Commands().size(), 2u * 2 + 1);  // two records read, the third refused
  EXPECT_EQ(core::MeasurementResult.Spectra[0][0], 0.77);
}

// The same row reader, this time through the USB library. The record number travels as a negative
// 16-bit value, low byte first: -1 is FF FF and -2 is FE FF.
TEST_F(SensorMemoryTest, MacIRowsComeFromItsLibraryByNegativeRecordNumber) {
  sim::ScriptedBykUsb device(BYKUSBCOM_STANDIN);
  device.SetDeviceList("3\tBYK-mac\t", 1);
  // Record 1 (asked for as -1): a header, then six rows of 36 cells, 1 + g percent.
  std::string record = "Stored 1\tx\t\nColumns\tunit\t";
  for (int g = 0; g < 6; ++g)
    for (int i = 0; i < 36; ++i) record += std::to_string(1.0 + g) + "\t";
  for (int c = 0; c < 10; ++c) record += "0\t";
  device.SetAnswer("02 10 FF FF 00 00", record);
  device.SetAnswer("02 10 FE FF 00 00", "", 5);  // record 2 is not there
  core::CurrentInstrumentModel = 12;
  core::MeasurementBuffer.Slots[0][0][0] = 0.9;  // an earlier reading that must not fill row 2
  // Marked as filled so that the stale 0.9 looks like a valid reading; row 2 must still come out
  // empty when its record is refused.
  core::MeasurementBuffer.SlotFilled[0].store(1);
  flags[0] = 1;
  SensorReadingList list;
  int rows = 0;
  {
    const KeptMeasurement kept;
    for (int a = 0; a < kSensorReadingRows; ++a) {
      ++rows;
      if (!ReadSensorReadingRow(list[static_cast<std::size_t>(a)], a, flags, {.geometries = 6, .bands = 31}, false))
        break;
    }
  }
  EXPECT_EQ(rows, 2);
  EXPECT_NEAR(list[0].spectra[0][0], 0.01, 1e-12);
  EXPECT_NEAR(list[0].spectra[5][30], 0.06, 1e-12);
  // The note is the first cell of the record's header line.
  EXPECT_STREQ(list[0].note, "Stored 1");
  EXPECT_EQ(list[1].spectra[0][0], 0.0);
  EXPECT_EQ(list[1].note[0], '\0');
  const auto commands = device.Commands();
  // Shows that the loop ended because record 2 was asked for and refused, not because it stopped
  // after one row.
  EXPECT_NE(std::find(commands.begin(), commands.end(), "02 10 FE FF 00 00"), commands.end());
}

// The two opens depend on each other: the first sets the link's port name to COM4, and the second,
// with setting 25, has to keep that name.
TEST_F(SensorMemoryTest, PortNamedBySettingOrKeptWhenOutOfRange) {
  sim::SensorMemorySimulator device(20.0, {});
  device.Start();
  MemoryLink& link = MemoryLinkOf(MemoryFamily::kTouch);
  core::CurrentInstrumentModel = 0;
  platform::serial::SetComPortPath(4, device.path());
  core::SettingsBlock.InstrumentPortSetting = 3;
  ASSERT_EQ(OpenMeasurePort(link), 1);
  EXPECT_EQ(link.port_name, "COM4");
  CloseMeasurePort(link);
  core::SettingsBlock.InstrumentPortSetting = 25;
  ASSERT_EQ(OpenMeasurePort(link), 1);
  EXPECT_EQ(link.port_name, "COM4");
  CloseMeasurePort(link);
}

}  // namespace
}  // namespace instruments
