#pragma once
// The touch weighing screen without its window: the four weighing functions, steps, tare,
// the 100 ms tick and COMPLETE / TERMINATE, over core::TouchWeighingJob and the scale. Every
// handler of the screen is one call here followed by the repaints it asks for.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "core/data/touch_weighing_job.h"

namespace instruments {

// WeighingFunction.
inline constexpr int kFunctionNone = 0;
inline constexpr int kFunctionWeighing = 1;
inline constexpr int kFunctionLeftOver = 2;
inline constexpr int kFunctionFinal = 3;
inline constexpr int kFunctionCorrection = 4;

// Repaint requests, collected until the screen takes them.
inline constexpr unsigned kRepaintAll = 1;
inline constexpr unsigned kRepaintGauge = 2;
inline constexpr unsigned kRepaintStatus = 4;
inline constexpr unsigned kRepaintTable = 8;
inline constexpr unsigned kRepaintColourPanels = 16;

struct WeighingScreenState {
  int scaleActive = 0;
  int step = -1;  // -1 none or left over, 0 the container, k row k-1, count + 1 the end
  int function = kFunctionNone;
  core::WeighingRows rows{};
  int rowCount = 0;
  double jobTotal = 0.0;
  int zeroResetActive = 0;
  int gaugeMode = 0;  // 0 automatic range, 2 range from the target
  double gaugeTarget = 0.0, lowerLimit = 0.0, tolerance = 0.0;
  int status = 0;
  int phase = 0;
  std::string itemName;
  double leftOverWeight = 0.0;
  double referenceTotal = 0.0;
};

// Result of the screen: IDOK 1, IDCANCEL 2, 0 it stays open.
inline constexpr int kWeighingStays = 0;
inline constexpr int kWeighingOk = 1;
inline constexpr int kWeighingCancel = 2;

class WeighingSession {
 public:
  struct Hooks {
    std::function<std::string(int category, int index)> primaryName;  // the colorant names
    std::function<void(bool planned)> predict;                        // the colour check of the weighed formula
    std::function<void()> writeExport;                                // Export.dat at COMPLETE
    std::function<void(bool on)> timer;                               // the screen's 100 ms timer
    bool demonstration = false;                                       // the hidden complete-all zone works only here
    // Draws the repaints asked so far at once: the scale's waits block the screen, and the
    // status line must say what it waits for.
    std::function<void()> flush;
  };

  WeighingSession(core::TouchWeighingJobRecord& job, Hooks hooks);
  // What opening the screen does: state reset, tolerances, rows, predictions.
  void Open();

  void OnWeighing();
  void OnLeftOver();
  void OnFinalWeighing();
  void OnCorrection();
  void ZeroReset();
  int OnComplete();
  int OnTerminate();
  void OnPrev() { GoToStep(state_.step - 1, Move::kPrev); }
  void OnNext() { GoToStep(state_.step + 1, Move::kNext); }
  // A row of the primary table picked: 0 the container, k the k-th primary.
  void OnPickStep(int step) { GoToStep(step, Move::kPick); }
  void Tick();
  // The phase change the gauge makes when it shows the weight (3 <-> 4).
  void GaugeShown(double weight);
  // Fills every weight with its target: a demonstration aid, refused outside a demonstration.
  void FillAllTargets();
  // Stops the reader and closes the port (also what ending the dialog by a key must do).
  void StopReader();

  const WeighingScreenState& state() const { return state_; }
  WeighingScreenState& mutable_state() { return state_; }
  unsigned TakeRepaints() { return std::exchange(repaints_, 0u); }
  std::string PrimaryName(int row) const;

 private:
  enum class Move { kPrev, kNext, kPick };
  void GoToStep(int k, Move move);
  bool RowHasPrimary(int step) const;
  void Toggle(bool weighing);
  bool Refuse(int function);
  void CommitPending(bool complete);
  void Finish();
  void SetReader(bool on);
  void TareLoop();
  void Flush();
  double Weight() const;
  std::string ContainerName(bool vietnamese_long) const;

  core::TouchWeighingJobRecord& job_;
  Hooks hooks_;
  WeighingScreenState state_;
  unsigned repaints_ = 0;
};

}  // namespace instruments
