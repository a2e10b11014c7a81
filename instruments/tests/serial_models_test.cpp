// Every serial model the measurement windows drive, against its simulator: the port opens,
// a measurement fills the slot, a calibration (or the memory job) ends as its protocol says,
// and a dead line ends the thread (or the call) with the model's failure code, all within a
// bound.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "instruments/cm_m6_protocol.h"
#include "instruments/sim/instrument_simulators.h"
#include "instruments/tests/instrument_test_support.h"

namespace instruments {
namespace {

using namespace testing_support;

enum class Family { kMa68, kCm512, kCm2600, kI7, kCmM6 };

struct SerialModel {
  int model;
  Family family;
  bool pushed;      // the instrument sends its reading by itself
  int geometries;   // filled by a measurement
  bool calibrates;  // operation 1 runs a calibration or memory job
  int dead_code;    // the thread's exit code (CM-M6: the call's result) on a dead line
  int silent_code;  // the same when a commanded instrument never answers (0: it waits on)
};

constexpr SerialModel kModels[] = {
    // A line that is gone fails its preparation (1); a switched-off instrument ends the wait
    // for a commanded answer at its bound.
    {0, Family::kMa68, true, 5, false, 1, 0},      {1, Family::kMa68, false, 5, false, 1, 1},
    {8, Family::kMa68, true, 5, false, 1, 0},      {10, Family::kMa68, false, 5, true, 1, 1},
    {11, Family::kMa68, false, 5, false, 1, 1},    {31, Family::kMa68, true, 6, false, 1, 0},
    {32, Family::kMa68, false, 6, true, 1, 1},     {4, Family::kCm512, false, 5, true, 1, -1},
    {26, Family::kCm2600, false, 5, true, 1, -1},  {9, Family::kI7, false, 5, true, 1, -1},
    {35, Family::kCmM6, false, 10, false, -4, -4}, {36, Family::kCmM6, false, 6, false, -4, -4},
};

std::unique_ptr<sim::LineSimulator> MakeSimulator(Family family) {
  switch (family) {
    case Family::kMa68:
      return std::make_unique<sim::Ma68Simulator>(sim::RampCurves(5, 20.0));
    case Family::kCm512:
      return std::make_unique<sim::KonicaSimulator>(4, sim::RampCurves(3, 20.0));
    case Family::kCm2600:
      return std::make_unique<sim::KonicaSimulator>(26, sim::RampCurves(2, 20.0));
    case Family::kI7:
      return std::make_unique<sim::I7Simulator>(sim::RampCurves(2, 20.0));
    case Family::kCmM6:
      return std::make_unique<sim::CmM6Simulator>();
  }
  return nullptr;
}

class SerialModels : public InstrumentTest {};

TEST_F(SerialModels, OpenMeasureCalibrateAndADeadLine) {
  for (const SerialModel& m : kModels) {
    SCOPED_TRACE(m.model);
    ResetExchange();
    auto device = MakeSimulator(m.family);
    device->Start();
    ASSERT_EQ(OpenInstrumentOn(device->path(), m.model), 1);

    // Measure into slot 5.
    const auto start = Clock::now();
    core::CurrentSlot = 5;
    if (m.family == Family::kCmM6) {
      ASSERT_EQ(MeasureCmM6(5, 0), 0);
    } else {
      StartInstrumentReaderThread();
      if (m.pushed) {
        ASSERT_TRUE(Eventually(InstrumentReaderAwaiting));
        static_cast<sim::Ma68Simulator&>(*device).Trigger();
      } else {
        core::MeasureRequest.store(1, std::memory_order_release);
      }
      ASSERT_TRUE(Eventually(DataReady));
    }
    EXPECT_LT(MsSince(start), 5000);
    EXPECT_EQ(core::MeasurementBuffer.SlotFilled[5].load(), 1);
    EXPECT_GT(core::MeasurementBuffer.Slots[5][m.geometries - 1][30], 0.0);
    if (m.geometries < 10) {
      EXPECT_EQ(core::MeasurementBuffer.Slots[5][m.geometries][30], 0.0);
    }
    if (!m.pushed) {
      EXPECT_EQ(core::MeasureRequest.load(), 0);
    }

    // Calibrate (step 0), or the MA-61NSJP's memory job.
    if (m.calibrates) {
      core::DataReady = 0;
      core::CurrentSlot = 0;
      core::DeviceOperationCode = 1;
      core::MeasureRequest.store(1, std::memory_order_release);
      ASSERT_TRUE(Eventually([] { return core::MeasureRequest.load() == 0; }));
      if (m.family == Family::kCm2600 || m.family == Family::kI7) {
        ASSERT_TRUE(Eventually(DataReady));
        EXPECT_EQ(core::CalibrationDone[0].load(), 1);
      }
      EXPECT_TRUE(InstrumentReaderRunning());
      core::DeviceOperationCode = 0;
    }

    // The instrument is switched off: commanded answers never come.
    if (m.silent_code != 0) {
      device->SetSilent(true);
      InstrumentAnswerLimitMs = 200;
      CmM6AnswerLimitMs = 200;
      const auto silent = Clock::now();
      if (m.family == Family::kCmM6) {
        EXPECT_EQ(MeasureCmM6(5, 0), m.silent_code);
      } else {
        SetLiveModel(m.model);  // model 11 turned itself into 0
        core::MeasureRequest.store(1, std::memory_order_release);
        ASSERT_TRUE(Eventually([] { return !InstrumentReaderRunning(); }, 3000));
        EXPECT_EQ(StopInstrumentReaderThread(), m.silent_code);
      }
      EXPECT_LT(MsSince(silent), 3000);
      InstrumentAnswerLimitMs = 10000;
      CmM6AnswerLimitMs = 3000;
    }

    // The instrument is unplugged.
    device->HangUp();
    const auto dead = Clock::now();
    if (m.family == Family::kCmM6) {
      EXPECT_EQ(MeasureCmM6(5, 0), m.dead_code);
    } else {
      SetLiveModel(m.model);  // model 11 turned itself into 0
      if (!m.pushed) core::MeasureRequest.store(1, std::memory_order_release);
      if (!InstrumentReaderRunning()) StartInstrumentReaderThread();
      ASSERT_TRUE(Eventually([] { return !InstrumentReaderRunning(); }, 3000));
      EXPECT_EQ(StopInstrumentReaderThread(), m.dead_code);
    }
    EXPECT_LT(MsSince(dead), 3000);
    CloseInstrumentPort();
    prompter->Clear();
  }
}

TEST_F(SerialModels, MissingPortFailsToOpen) {
  for (const SerialModel& m : kModels) {
    EXPECT_EQ(OpenInstrumentOn("/nonexistent/tty", m.model), -1) << m.model;
  }
}

}  // namespace
}  // namespace instruments
