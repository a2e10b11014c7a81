#pragma once
// The maintenance dialog's two background monitors of the goniometer: the encoder monitor
// reads the arm encoders without pause, the level monitor the detector levels every 500 ms,
// each on a worker of its own over the GP-IB layer until it is asked to stop. The readings land
// in GonioMachineState (EncoderAngles, LevelTable) under the layer's exchange mutex, which a
// reader of them takes too. And the level-check file of the last levels.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace instruments::gonio {

class GonioMonitor {
 public:
  enum class Kind { kEncoder, kLevel };
  static constexpr int kIdle = 0, kRunning = 1, kStopRequested = 2, kFinished = 999;

  explicit GonioMonitor(Kind kind) : kind_(kind) {}
  ~GonioMonitor();  // stops and joins a running worker
  GonioMonitor(const GonioMonitor&) = delete;
  GonioMonitor& operator=(const GonioMonitor&) = delete;

  // The button: idle starts the worker, running asks it to stop; a stop already asked for or
  // a finished worker stays as it is. Returns the new state.
  int Press();
  int State() const { return state_.load(); }
  // A finished worker is joined and the monitor is idle again; true when that happened.
  bool EndIfFinished();
  // For tests: blocks until the worker has finished.
  void WaitFinished();
  // Readings taken so far (the worker counts them).
  int Readings() const { return readings_.load(); }

 private:
  void Run();
  Kind kind_;
  std::atomic<int> state_{kIdle};
  std::atomic<int> readings_{0};
  std::thread worker_;
  std::mutex mutex_;
  std::condition_variable wake_;
};

// The largest and smallest count of each column (dark, reference, sample) over `bands`, and
// the bands they lie at: a tie keeps the earlier band.
struct LevelExtremes {
  int max[3] = {}, min[3] = {};
  int max_band[3] = {}, min_band[3] = {};
};
LevelExtremes LevelExtremesOf(const int (*levels)[3], int bands);

// The level-check CSV file; false when it cannot be created (nothing written).
bool WriteLevelCheckFile(const std::string& path, const std::string& operator_name, const std::string& date);

}  // namespace instruments::gonio
