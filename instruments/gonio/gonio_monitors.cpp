/*
 * Runs the encoder or level readings on a worker thread and writes the latest levels as a CSV
 * report. An atomic state carries the control: Press moves it from idle to running and then to
 * stop requested, the worker sets finished as it leaves, and EndIfFinished joins the worker and
 * returns to idle. The worker holds the exchange mutex for one reading at a time, and
 * WriteLevelCheckFile takes the same mutex to copy the table.
 */
#include "instruments/gonio/gonio_monitors.h"

#include <algorithm>
#include <chrono>

#include "core/data/settings_block.h"
#include "core/data/state/gonio_state.h"
#include "instruments/gonio/gpib_layer.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace instruments::gonio {

using platform::text::Format;

// The exchange touches only a running state, so an idle or finished one stays as it is. The join
// must come before the members are destroyed, because the worker uses them until it returns.
GonioMonitor::~GonioMonitor() {
  int running = kRunning;
  state_.compare_exchange_strong(running, kStopRequested);
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

int GonioMonitor::Press() {
  int s = state_.load();
  if (s == kIdle) {
    if (worker_.joinable()) worker_.join();
    state_ = kRunning;
    worker_ = std::thread([this] { Run(); });
    return kRunning;
  }
  if (s == kRunning && state_.compare_exchange_strong(s, kStopRequested)) {
    // Taking the mutex after the state change closes the gap between the worker's test of the
    // state and its sleep, in which a notification would be lost.
    std::lock_guard lock(mutex_);
    wake_.notify_all();
    return kStopRequested;
  }
  return state_.load();
}

void GonioMonitor::Run() {
  while (state_.load() != kStopRequested) {
    {
      std::lock_guard exchange(GpibExchangeMutex());
      if (kind_ == Kind::kEncoder) {
        GpibReadEncoder();
      } else {
        GpibReadLevel();
      }
    }
    ++readings_;
    if (kind_ == Kind::kLevel) {
      // Half a second between level readings; a stop request ends the wait at once.
      std::unique_lock lock(mutex_);
      wake_.wait_for(lock, std::chrono::milliseconds(500), [this] { return state_.load() == kStopRequested; });
    }
  }
  state_ = kFinished;
}

// Also works after WaitFinished, which joins the worker but leaves the state at kFinished.
bool GonioMonitor::EndIfFinished() {
  if (state_.load() != kFinished) return false;
  if (worker_.joinable()) worker_.join();
  state_ = kIdle;
  return true;
}

void GonioMonitor::WaitFinished() {
  if (worker_.joinable()) worker_.join();
}

// A column of 5, 9, 9, 2 gives a maximum of 9 at band 1 and a minimum of 2 at band 3. With no
// bands the result is all zeros.
LevelExtremes LevelExtremesOf(const int (*levels)[3], int bands) {
  LevelExtremes e;
  if (bands <= 0) return e;
  for (int c = 0; c < 3; ++c) e.max[c] = e.min[c] = levels[0][c];
  for (int i = 1; i < bands; ++i)
    for (int c = 0; c < 3; ++c) {
      if (levels[i][c] > e.max[c]) e.max[c] = levels[i][c], e.max_band[c] = i;
      if (levels[i][c] < e.min[c]) e.min[c] = levels[i][c], e.min_band[c] = i;
    }
  return e;
}

bool WriteLevelCheckFile(const std::string& path, const std::string& operator_name, const std::string& date) {
  const auto& range = core::SettingsBlock.WavelengthRange;
  const int bands =
      std::clamp(static_cast<int>(core::MeasureConditions.InstrumentBandCount), 1, core::kGonioReadingBands);
  int levels[core::kGonioReadingBands][3];
  {
    // The levels are copied out under the lock, so formatting and writing the file do not hold up
    // a monitor.
    std::lock_guard exchange(GpibExchangeMutex());
    std::copy(&core::GonioMachineState.LevelTable[0][0], &core::GonioMachineState.LevelTable[0][0] + 3 * bands,
              &levels[0][0]);
  }
  std::string text = "DIZ-2B Level Check\r\n";
  text += Format("OPERATER:,%s\r\n", operator_name.c_str());
  static const char* const kUnits[3] = {"RUDU-2B", "RUDU-2B + Tilt Unit", "RUDU-2B + Tilt and Rotate Unit"};
  const int unit = core::GonioMachineState.OptionUnit;
  if (unit >= 0 && unit <= 2) text += Format("DATE:,%s,OPTION UNIT:,%s\r\n", date.c_str(), kUnits[unit]);
  text += Format("WAVE LENGTH FROM:,%3d,(nm)\r\n", range[0]);
  text += Format("WAVE LENGTH TO:,%3d,(nm)\r\n", range[1]);
  text += Format("WAVE LENGTH INTERVAL:,%3d,(nm)\r\n", range[2]);
  text += "Wave Length,Dark Current,Reference,Sample\r\n";
  for (int i = 0; i < bands; ++i)
    text += Format("%3d(nm),%d,%d,%d\r\n", range[0] + i * range[2], levels[i][0], levels[i][1], levels[i][2]);
  const LevelExtremes e = LevelExtremesOf(levels, bands);
  text += Format("Max.,%d,%d,%d\r\n", e.max[0], e.max[1], e.max[2]);
  text += Format("Min.,%d,%d,%d\r\n", e.min[0], e.min[1], e.min[2]);
  return platform::fs::WriteFileAtomically(path, text);
}

}  // namespace instruments::gonio
