#pragma once
// The RA-532H measurement window's state words and the pace of its sequences.

#include <cstdint>

namespace core {

enum class Ra532hStatus : std::int32_t {
  kStandBy,
  kCalibrating,
  kMeasuring,
  kCameraOn,
  kCalibrationDone,
  kCameraOff,
  kConnectionError,
  kCommunicationError,
  kLed20On,
  kLed20Off,
  kLed60On,
  kLed60Off,
  kLed85On,
  kLed85Off,
};

// The window's state words (reset when it opens, but for the camera timer's id).
struct Ra532hDialogStateRecord {
  std::int32_t calibrating = 0;
  std::int32_t measuring = 0;
  std::int32_t cameraOn = 0;
  Ra532hStatus status = Ra532hStatus::kStandBy;
  std::int32_t online = 0;
  std::int32_t ledSelection = 0;  // 0 none, 1 20, 2 60, 3 85 degrees
  std::int32_t logScale = 0;
  std::int32_t plotLayout = 0;  // 0 both, 1/2 the 20/60 surface, 3/4 the 20/60 map
  std::uintptr_t cameraTimerId = 0;
};
extern Ra532hDialogStateRecord Ra532hDialogState;

// The waits of the sequences, in percent of the instrument's (tests shorten them).
extern unsigned Ra532hWaitPercent;

}  // namespace core
