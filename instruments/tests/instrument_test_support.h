#pragma once
// What the protocol tests share: the exchange words back to their start, waiting on a
// condition the thread under test brings about, and the instrument line opened on a
// simulator's pseudo-terminal.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "core/data/edition.h"
#include "core/data/settings_block.h"
#include "core/data/state/device_ports.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "instruments/cm_m6_protocol.h"
#include "instruments/device_ports.h"
#include "instruments/protocols.h"
#include "instruments/reader_thread.h"
#include "platform/prompt/prompt.h"
#include "platform/serial/serial.h"

namespace instruments::testing_support {

using Clock = std::chrono::steady_clock;

inline long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Bounded so that a fault fails instead of hanging.
template <class F>
bool Eventually(F condition, int limit_ms = 5000) {
  const auto end = Clock::now() + std::chrono::milliseconds(limit_ms);
  while (!condition()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

inline void ResetExchange() {
  core::ClearMeasurementResult();
  core::CurrentSlot = 0;
  core::MeasureRequest = 0;
  core::DataReady = 0;
  core::DeviceOperationCode = 0;
  for (auto& c : core::CalibrationDone) c = 0;
  core::MeasureConditions.InstrumentBandCount = 31;
}

// The model word as the windows and the reader thread share it while the thread runs.
inline int LiveModel() {
  return std::atomic_ref<std::int32_t>(core::CurrentInstrumentModel).load(std::memory_order_relaxed);
}
inline void SetLiveModel(int model) {
  std::atomic_ref<std::int32_t>(core::CurrentInstrumentModel).store(model, std::memory_order_relaxed);
}

inline bool DataReady() { return core::DataReady.load(std::memory_order_acquire) == 1; }

// Points COM1 at `path` and opens the instrument port for `model` as a measurement window does.
inline int OpenInstrumentOn(const std::string& path, int model) {
  platform::serial::SetComPortPath(1, path);
  core::SettingsBlock.InstrumentPortSetting = 0;
  core::CurrentInstrumentModel = model;
  return OpenInstrumentPort();
}

// A fixture that records message boxes, and stops the thread and closes the line afterwards.
class InstrumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetExchange();
    // Tests that set the silent edition must not hide the boxes of the tests after them.
    core::EditionCode = core::kDefaultEditionCode;
    platform::prompt::InstallPrompter(prompter);
  }
  void TearDown() override {
    StopInstrumentReaderThread();
    CloseInstrumentPort();
    platform::prompt::InstallPrompter(nullptr);
    platform::serial::SetComPortPath(1, "");
    core::CurrentInstrumentModel = 0;
    InstrumentAnswerLimitMs = 10000;
    InstrumentAnswerBodyLimitMs = 5000;
    CmM6AnswerLimitMs = 3000;
    CmM6StatusPolls = 100;
    core::EditionCode = core::kDefaultEditionCode;
    ResetExchange();
  }
  std::shared_ptr<platform::prompt::ScriptedPrompter> prompter = std::make_shared<platform::prompt::ScriptedPrompter>();
};

}  // namespace instruments::testing_support
