// The stored-reading transfer of the memory-reading windows against a simulated MA-48 on a
// pseudo-terminal, and the averaging and grading of the readings it leaves.

#include "instruments/memory_link.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/data/edition.h"
#include "core/data/settings_block.h"
#include "core/data/state/compact_measure_state.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/work_tables.h"
#include "instruments/byk_micro_tri.h"
#include "instruments/reading_average.h"
#include "instruments/sim/byk_devices.h"
#include "instruments/sim/memory_simulator.h"
#include "instruments/tests/instrument_test_support.h"
#include "platform/serial/serial.h"
#include "platform/thread/thread.h"

namespace instruments {
namespace {

using Clock = std::chrono::steady_clock;

// Runs transfers against a simulated device on COM port 1. The time limits, language, model and
// buffers are globals, so SetUp gives them test values and TearDown puts the limits and the
// current work back.
class MemoryLinkTest : public testing_support::InstrumentTest {
 protected:
  void SetUp() override {
    InstrumentTest::SetUp();
    // The library routines hide their messages in edition 16; these tests read them.
    core::EditionCode = core::kDefaultEditionCode;
    core::CurrentLanguage = 0;
    core::ClearMeasurementResult();
    std::fill(std::begin(flags_), std::end(flags_), 0);
    core::CurrentWork = 0;
    MemoryPauseLimitMs = 0;
    // Short enough for a test with a silent device to end quickly; TearDown returns it to 5000.
    MemoryAnswerLimitMs = 400;
  }
  void TearDown() override {
    UnloadBykCommunication();
    MemoryPauseLimitMs = 0xFFFFFFFFu;
    MemoryAnswerLimitMs = 5000;
    core::CurrentWork = 0;
    InstrumentTest::TearDown();
  }
  // Opens the family's link on the simulator, transfers, closes.
  int Transfer(sim::LineSimulator& device, int model, MemoryFamily family = MemoryFamily::kQt) {
    // The path must be in place before the port is opened, since port 1 is then resolved to the
    // simulator's pseudo-terminal.
    platform::serial::SetComPortPath(1, device.path());
    core::CurrentInstrumentModel = model;
    MemoryLink& link = MemoryLinkOf(family);
    // EXPECT is used because an ASSERT macro returns without a value and cannot stand in a
    // function returning int. A failed open is therefore reported and the transfer still runs.
    EXPECT_EQ(OpenMeasurePort(link), 1);
    const int result = ReadStoredReadings(family, flags_, 0);
    CloseMeasurePort(link);
    return result;
  }
  // One entry per slot; 1 means the reading takes part in the mean. The transfer writes these
  // beside the SlotFilled marks of the shared buffer.
  std::int32_t flags_[core::kMeasurementSlots] = {};
};

// The request is the reading number in three digits, the bank as work + 1 in two upper-case
// hexadecimal digits, then "ot" and the line end. Work 9 gives bank 10, written 0A, and work 19
// gives bank 20, written 14. Work 19 is the last one accepted.
TEST(StoredReadingRequest, CarriesTheReadingNumberAndTheWorksBank) {
  EXPECT_EQ(StoredReadingRequest(1, 0), "00101ot\r\n");
  EXPECT_EQ(StoredReadingRequest(4, 9), "0040Aot\r\n");
  EXPECT_EQ(StoredReadingRequest(2, 19), "00214ot\r\n");
  EXPECT_EQ(StoredReadingRequest(1, 0).size(), 9u);
  // Beyond the instrument's banks no request is formed rather than one for a wrong bank.
  EXPECT_EQ(StoredReadingRequest(1, 20), "");
  EXPECT_EQ(StoredReadingRequest(1, -1), "");
}

TEST_F(MemoryLinkTest, FourStoredReadingsFillSlotsZeroToThree) {
  // The device sends percent and the buffer holds fractions, so 45.21 is expected as 0.4521.
  sim::MemorySimulator device({45.21, 30.00, 31.50, 29.75});
  device.Start();
  ASSERT_EQ(Transfer(device, 1), 1);
  const double expected[] = {0.4521, 0.30, 0.315, 0.2975};
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(core::MeasurementBuffer.SlotFilled[s].load(), 1) << s;
    EXPECT_EQ(flags_[s], 1) << s;
    for (int g = 0; g < 5; ++g) EXPECT_NEAR(core::MeasurementBuffer.Slots[s][g][30], expected[s], 1e-12) << s << g;
  }
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[4].load(), 0);
  const std::vector<std::string> commands = device.Commands();
  // Each reading takes two commands, the request for the stored number and then "ms", so four
  // readings make eight and index 6 is the request for the fourth.
  ASSERT_EQ(commands.size(), 8u);
  EXPECT_EQ(commands[0], "00101ot\r\n");
  EXPECT_EQ(commands[1], "ms\r\n");
  EXPECT_EQ(commands[6], "00401ot\r\n");
}

TEST_F(MemoryLinkTest, ASilentThirdExchangeKeepsTheFirstTwoAndReturnsWithinItsBound) {
  sim::MemorySimulator device({40.0, 41.0, 42.0, 43.0});
  // Readings are counted from 1 here, so silence at 3 leaves slots 0 and 1 filled.
  device.SetSilentReading(3);
  device.Start();
  // Slots left from an earlier transfer do not survive a new one.
  core::MeasurementBuffer.Slots[5][0][0] = 0.9;
  core::MeasurementBuffer.SlotFilled[5] = 1;
  const auto start = Clock::now();
  // A transfer cut short still returns 1; how much arrived can be seen from the slot marks alone.
  EXPECT_EQ(Transfer(device, 10), 1);
  // The bound leaves room for several 400 ms answer limits but would catch a wait at the normal
  // 5000 ms.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(4));
  for (int s = 0; s < 2; ++s) {
    EXPECT_EQ(core::MeasurementBuffer.SlotFilled[s].load(), 1);
    EXPECT_EQ(flags_[s], 1);
  }
  // Slot 3 stays empty as well, although the simulator holds a fourth reading, and slot 5 has lost
  // the 0.9 planted before the transfer.
  for (int s = 2; s < core::kMeasurementSlots; ++s) {
    EXPECT_EQ(core::MeasurementBuffer.SlotFilled[s].load(), 0) << s;
    EXPECT_EQ(flags_[s], 0) << s;
    EXPECT_EQ(core::MeasurementBuffer.Slots[s][0][0], 0.0) << s;
  }
}

// Model 0 gets a bare "ms" with no request for a stored number, so one reading arrives and lands
// in slot 0 with its flag set.
TEST_F(MemoryLinkTest, TheLastReadingOfAnMa68TakesPartInTheMean) {
  sim::MemorySimulator device({50.0});
  device.Start();
  ASSERT_EQ(Transfer(device, 0), 1);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[0].load(), 1);
  EXPECT_EQ(flags_[0], 1);
  EXPECT_EQ(device.Commands(), std::vector<std::string>{"ms\r\n"});
}

TEST_F(MemoryLinkTest, TheWeighingEditionMovesTheColumnsUpOneGeometry) {
  sim::MemorySimulator device({20.0, 21.0, 22.0, 23.0});
  device.Start();
  ASSERT_EQ(Transfer(device, 10, MemoryFamily::kWpx), 1);
  for (int s = 0; s < 4; ++s)
    for (int w = 0; w < 31; ++w) {
      // Five geometries arrive and are moved from rows 0-4 to rows 1-5. Row 0 then equals row 1,
      // and row 5, otherwise unused, holds the last geometry; slot 3, sent as 23, must show 0.23
      // there.
      EXPECT_EQ(core::MeasurementBuffer.Slots[s][0][w], core::MeasurementBuffer.Slots[s][1][w]);
      EXPECT_NEAR(core::MeasurementBuffer.Slots[s][5][w], 0.20 + 0.01 * s, 1e-12);
    }
}

TEST_F(MemoryLinkTest, AMissingPortStoresNothingAndDoesNotWait) {
  platform::serial::SetComPortPath(1, "/nonexistent/orbanth-tty");
  core::CurrentInstrumentModel = 1;
  MemoryLink& link = MemoryLinkOf(MemoryFamily::kQt);
  EXPECT_EQ(OpenMeasurePort(link), -1);
  const auto start = Clock::now();
  // The result is 1 even with no open port, so a caller cannot take it as proof that a reading was
  // stored.
  EXPECT_EQ(ReadStoredReadings(MemoryFamily::kQt, flags_, 0), 1);
  // 300 ms is below the 400 ms limit for one answer, so this fails if even a single answer is
  // waited for.
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(300));
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[0].load(), 0);
  // Closing a link whose open failed is allowed and reports 1.
  EXPECT_EQ(CloseMeasurePort(link), 1);
}

TEST_F(MemoryLinkTest, LibraryReadsMarkTheSlotsOfEachEdition) {
  sim::ScriptedBykXml device(BYKCOMMUNICATION_STANDIN);
  ASSERT_TRUE(device.installed());
  // Two stored readings are listed. Asking for number 2 must pick the second entry, id 32, which
  // is the id the next answer is keyed to.
  device.SetAnswer("RetrieveMeasurementIdList", "<L><Guid Name=\"a\" Id=\"31\" /><Guid Name=\"b\" Id=\"32\" /></L>");
  std::string spectrum = "<Spectrum>";
  for (int i = 0; i < 31; ++i) spectrum += "<Float Value=\"40\" />";
  spectrum += "</Spectrum>";
  device.SetAnswer("Value=\"32\"", "<?xml version=\"1.0\"?><A><D><MeasureValue Name=\"b\">" + spectrum + spectrum +
                                       spectrum + "</MeasureValue><String Value=\"OK\" /></D></A>");
  core::CurrentInstrumentModel = 34;
  // The expected flags of slots 0-6 after one library read. kQt marks slots 0-4, kWpx slot 0
  // alone, and both keep the older mark on slot 6; kRd marks slot 0 and clears that older mark.
  const struct {
    MemoryFamily family;
    std::vector<int> marked;
  } cases[] = {{MemoryFamily::kQt, {1, 1, 1, 1, 1, 0, 1}},
               {MemoryFamily::kWpx, {1, 0, 0, 0, 0, 0, 1}},
               {MemoryFamily::kRd, {1, 0, 0, 0, 0, 0, 0}}};
  for (const auto& c : cases) {
    // Reset for each family, so the marks set by the one before cannot pass for its own.
    std::fill(std::begin(flags_), std::end(flags_), 0);
    flags_[6] = 1;  // a mark from before
    core::MeasurementBuffer.SlotFilled[0] = 0;
    EXPECT_EQ(ReadStoredReadings(c.family, flags_, 2), 1);
    EXPECT_EQ(std::vector<int>(flags_, flags_ + 7), c.marked) << static_cast<int>(c.family);
    EXPECT_NEAR(core::MeasurementBuffer.Slots[0][0][10], 0.40, 1e-6);
  }
  EXPECT_TRUE(prompter->Texts().empty());

  // A number beyond the stored readings: the five-language window stays silent, the
  // eight-language one adds its own message after the routine's.
  EXPECT_EQ(ReadStoredReadings(MemoryFamily::kQt, flags_, 5), 0);
  // Taken after the kQt call, so the count already includes the routine's message and the
  // difference below belongs to the kRd call alone: one text from the routine and one from the
  // window.
  const std::size_t shown = prompter->Texts().size();
  EXPECT_EQ(ReadStoredReadings(MemoryFamily::kRd, flags_, 5), 0);
  // An ASSERT, because the next line reads the last text and has no meaning if the count is wrong.
  ASSERT_EQ(prompter->Texts().size(), shown + 2);
  EXPECT_EQ(prompter->Texts().back(), "Reading Failer!!");
  // Only the weighing edition says it in Japanese.
  core::CurrentLanguage = 5;
  EXPECT_EQ(ReadStoredReadings(MemoryFamily::kRd, flags_, 5), 0);
  EXPECT_EQ(prompter->Texts().back(), "Reading Failer!!");
  EXPECT_EQ(ReadStoredReadings(MemoryFamily::kWpx, flags_, 5), 0);
  EXPECT_EQ(prompter->Texts().back(), "読み込みに失敗しました。");
}

// These models return 1, fill no slot and show no message, so having nothing to read is not
// treated as a failure.
TEST_F(MemoryLinkTest, ModelsWithoutAMemoryReadNothing) {
  for (int model : {7, 12, 14}) {
    core::CurrentInstrumentModel = model;
    EXPECT_EQ(ReadStoredReadings(MemoryFamily::kQt, flags_, 0), 1) << model;
    EXPECT_EQ(core::MeasurementBuffer.SlotFilled[0].load(), 0);
  }
  EXPECT_TRUE(prompter->Texts().empty());
}

TEST(PauseMilliseconds, ZeroStillLetsTheClockMoveOn) {
  const auto start = Clock::now();
  PauseMilliseconds(0);
  EXPECT_GT(Clock::now(), start);
  // Every pause outlasts its milliseconds on the millisecond counter, 0 included.
  for (int i = 0; i < 20; ++i) {
    const std::uint32_t ticks = platform::thread::TickCount();
    PauseMilliseconds(0);
    // The unsigned difference stays right when the 32-bit counter wraps. A pause of n must move it
    // by at least n + 1, so 0 gives 1 and 3 gives 4.
    EXPECT_GE(platform::thread::TickCount() - ticks, 1u) << i;
  }
  const std::uint32_t ticks = platform::thread::TickCount();
  PauseMilliseconds(3);
  EXPECT_GE(platform::thread::TickCount() - ticks, 4u);
}

// --- averaging

class ReadingAverageTest : public ::testing::Test {
 protected:
  // Some tests call this again in mid-body to start a new scenario. It resets the fixture's own
  // arrays and the shared results, but not a local deviation array a test has passed in.
  void SetUp() override {
    core::ClearMeasurementResult();
    std::fill(std::begin(flags_), std::end(flags_), 0);
    std::memset(deviations_, 0, sizeof deviations_);
    for (auto& t : core::SlotTextureValues) t.fill(0.0f);
  }
  // Slot `s` at `value` at every geometry 0..4 and band.
  void Load(int s, double value) {
    // Geometry 5 and above are left alone, so a test that needs them fills them itself.
    for (int g = 0; g < 5; ++g) core::MeasurementBuffer.Slots[s][g].fill(value);
    core::MeasurementBuffer.SlotFilled[s] = 1;
    flags_[s] = 1;
  }
  // The options point into the fixture's arrays, so results appear there directly.
  // deviation_columns is the row stride of the flat deviation array and must match its second
  // dimension: slot 3, geometry 4 lies at 3 * 10 + 4.
  ReadingAverageOptions Options() {
    return {.geometries = 5,
            .bands = 31,
            .slot_flags = flags_,
            .slot_textures = core::SlotTextureValues,
            .deviations = &deviations_[0][0],
            .deviation_columns = 10};
  }
  // The grade is written over the filled mark, so 1 can mean either just loaded or graded best.
  int Grade(int s) const { return core::MeasurementBuffer.SlotFilled[s].load(); }
  std::int32_t flags_[core::kMeasurementSlots] = {};
  double deviations_[core::kMeasurementSlots][10] = {};
};

TEST_F(ReadingAverageTest, FourReadingsGetTheHandComputedGrades) {
  // Mean 0.388; 300 x |cube-root difference|: 0.377, 1.134, 1.514, 2.967.
  Load(0, 0.386);
  Load(1, 0.382);
  Load(2, 0.380);
  Load(3, 0.404);
  EXPECT_EQ(AverageReadings(Options()), 4);
  EXPECT_NEAR(core::MeasurementResult.Spectra[4][30], 0.388, 1e-12);
  // Five geometries were asked for, so row 5 of the result stays zero.
  EXPECT_EQ(core::MeasurementResult.Spectra[5][0], 0.0);
  EXPECT_EQ(Grade(0), 1);
  EXPECT_EQ(Grade(1), 2);
  EXPECT_EQ(Grade(2), 3);
  EXPECT_EQ(Grade(3), 4);
  EXPECT_NEAR(deviations_[0][2], 0.3766, 1e-3);
  EXPECT_NEAR(deviations_[3][4], 2.9673, 1e-3);
}

TEST_F(ReadingAverageTest, OneReadingIsTheResultAndNoneLeavesZeros) {
  Load(2, 0.5);
  core::SlotTextureValues[2][1] = 3.5f;
  // A slot needs both the filled mark and its flag to count. Without the flag this one is ignored;
  // otherwise the mean at geometry 0 would be 0.7.
  core::MeasurementBuffer.SlotFilled[4] = 1;  // filled but not chosen
  core::MeasurementBuffer.Slots[4][0].fill(0.9);
  EXPECT_EQ(AverageReadings(Options()), 1);
  EXPECT_EQ(core::MeasurementResult.Spectra[0][0], 0.5);
  EXPECT_EQ(core::MeasurementResult.TextureValues[1], 3.5f);
  EXPECT_EQ(deviations_[2][0], 0.0);
  EXPECT_EQ(Grade(2), 1);

  // With no slot chosen the old result is cleared to zero, but the grades are not touched, so the
  // 3 set here must still be there afterwards.
  flags_[2] = 0;
  core::MeasurementBuffer.SlotFilled[2] = 3;
  EXPECT_EQ(AverageReadings(Options()), 0);
  EXPECT_EQ(core::MeasurementResult.Spectra[0][0], 0.0);
  EXPECT_EQ(core::MeasurementResult.TextureValues[1], 0.0f);
  EXPECT_EQ(Grade(2), 3);
}

TEST_F(ReadingAverageTest, EqualLargestDeviationsGiveTheLowerSlotTheWorstGrade) {
  // Slots 0 and 2 lie equally far below the mean 0.45, farther than slots 1 and 4 above it.
  Load(0, 0.30);
  Load(1, 0.60);
  Load(2, 0.30);
  Load(4, 0.60);
  AverageReadings(Options());
  EXPECT_NEAR(core::MeasurementResult.Spectra[0][0], 0.45, 1e-15);
  EXPECT_EQ(deviations_[0][0], deviations_[2][0]);
  // 300 x the cube-root difference is about 29.1 for 0.30 and 23.1 for 0.60, although both are
  // 0.15 from the mean. All four are far off, yet grade 4 goes to a single slot and the others
  // stop at 3.
  EXPECT_GT(deviations_[0][0], deviations_[1][0]);
  EXPECT_EQ(Grade(0), 4);
  EXPECT_EQ(Grade(1), 3);
  EXPECT_EQ(Grade(2), 3);
  EXPECT_EQ(Grade(4), 3);
}

TEST_F(ReadingAverageTest, ANegativeReflectanceRaisesNoGrade) {
  Load(0, 0.4);
  Load(1, 0.4);
  core::MeasurementBuffer.Slots[1][2][7] = -0.01;  // no real cube root
  AverageReadings(Options());
  // NaN compares false with every number, so this geometry cannot lift the slot above a grade
  // limit.
  EXPECT_TRUE(std::isnan(deviations_[1][2]));
  // Slot 0 is far from the lowered mean of that band and is the worst; the reading without
  // a cube root keeps the grade its other geometries give.
  EXPECT_GT(deviations_[0][2], kGradeFar);
  EXPECT_EQ(Grade(0), 4);
  // At the other geometries both readings equal the mean, which gives grade 1.
  EXPECT_EQ(Grade(1), 1);
}

TEST_F(ReadingAverageTest, TheFarthestOfFourIsLeftOutOfTheMeanOnly) {
  Load(0, 0.40);
  Load(1, 0.41);
  Load(2, 0.60);
  Load(3, 0.39);
  for (int s = 0; s < 4; ++s) core::SlotTextureValues[s][0] = static_cast<float>(s + 1);
  ReadingAverageOptions options = Options();
  // The mean of all four is 0.45. Slot 2 is 0.15 away from it and the others at most 0.06, so slot
  // 2 is the one dropped.
  options.reject_farthest_of_four = true;
  // The array below has five columns, so the stride has to change together with the pointer; with
  // 10 the slots would be written to the wrong rows.
  options.deviation_columns = 5;
  double five[core::kMeasurementSlots][5] = {};
  options.deviations = &five[0][0];
  AverageReadings(options);
  EXPECT_NEAR(core::MeasurementResult.Spectra[3][10], 0.40, 1e-12);  // (0.40 + 0.41 + 0.39) / 3
  EXPECT_FLOAT_EQ(core::MeasurementResult.TextureValues[0], 2.5f);   // still the mean of four
  // Leaving a reading out of the mean does not exempt it from grading.
  EXPECT_EQ(Grade(2), 4);
  EXPECT_GT(five[2][4], five[0][4]);

  // A first reading without a cube root at its first geometry is not taken for the farthest.
  SetUp();
  Load(0, 0.40);
  Load(1, 0.41);
  Load(2, 0.60);
  Load(3, 0.39);
  // A search for the maximum that started from this NaN would never find a greater value and would
  // drop slot 0, giving (0.41 + 0.60 + 0.39) / 3 = 0.467 instead of 0.40.
  core::MeasurementBuffer.Slots[0][0][7] = -0.01;
  AverageReadings(options);
  EXPECT_TRUE(std::isnan(five[0][0]));
  EXPECT_NEAR(core::MeasurementResult.Spectra[3][10], 0.40, 1e-12);

  // Three readings: no rejection.
  SetUp();
  Load(0, 0.40);
  Load(1, 0.41);
  Load(2, 0.60);
  AverageReadings(options);
  EXPECT_NEAR(core::MeasurementResult.Spectra[0][0], (0.40 + 0.41 + 0.60) / 3, 1e-12);
}

TEST_F(ReadingAverageTest, TheFarthestOfFourIsJudgedOverTheGeometriesAsked) {
  // Four readings alike at geometries 0-4; slot 2 lies far off at geometry 5 alone.
  struct Case {
    int judged;
    int left_out;  // 0 when nothing sets a slot apart
  };
  // With 5 judged, geometry 5 is not looked at and the slots tie, so slot 0 is dropped. With 6 it
  // counts and slot 2 goes. 10 is more than the six geometries averaged and must act like 6.
  for (const Case c : {Case{5, 0}, Case{6, 2}, Case{10, 2}}) {
    SCOPED_TRACE(c.judged);
    SetUp();
    for (int s = 0; s < 4; ++s) {
      Load(s, 0.40);
      core::MeasurementBuffer.Slots[s][5].fill(s == 2 ? 0.70 : 0.30);
    }
    ReadingAverageOptions options = Options();
    options.geometries = 6;
    options.reject_farthest_of_four = true;
    options.reject_geometries = c.judged;
    AverageReadings(options);
    // The mean of geometry 5 without the slot left out.
    const double kept = c.left_out == 2 ? 0.30 : (0.30 + 0.70 + 0.30) / 3;
    // With slot 2 dropped the mean is 0.30; with slot 0 dropped it is 1.30 / 3 = 0.433. The two
    // are far enough apart to show which slot was left out.
    EXPECT_NEAR(core::MeasurementResult.Spectra[5][12], kept, 1e-12);
    EXPECT_NEAR(core::MeasurementResult.Spectra[0][0], 0.40, 1e-12);
  }
}

}  // namespace
}  // namespace instruments
