#pragma once
// The electronic scale's last reading and the inputs of the scale and instrument routines
// that the weighing and measurement windows share with them.
//
// ScaleReading is written by the scale command routine (the scale reader thread, or the
// user-interface thread for a direct command) and read by the weighing windows' timers: a
// reading is published whole, weight and status together, so a window never pairs a new
// status with a weight that was cleared for it.

#include <atomic>
#include <cstdint>
#include <mutex>

namespace core {

struct ScaleReadingRecord {
  char ReplyText[64] = {};  // first 64 bytes of the last reply line as received
  double Weight = 0.0;      // grams, after the software tare of scale 108
  // 1 stable, -1 unstable or reply too long, 0 no verdict, 2 key "N", 3 key "C" pressed.
  std::int32_t Status = 0;
  double PresetWeight = 0.0;   // sent to the display scale; written by the weighing window
  char DisplayText[128] = {};  // four lines of 20 characters for the display scale
  char Key = 0;                // the display scale's key reported while listening
};

// Thread-safe copies in and out of the one record.
ScaleReadingRecord ReadScaleReading();
void WriteScaleReading(const ScaleReadingRecord& record);
// One reply's result, published whole: the reply text (first 64 bytes), weight, status and
// key; `clear_all` first clears the rest of the record too (preset weight, display text).
void PublishScaleReading(const char* reply, double weight, std::int32_t status, char key, bool clear_all);
// The window's own writes: the preset weight, the display text (at most 127 bytes kept), and
// the acknowledgement of a key press (status 1 or 0).
void SetScalePresetWeight(double grams);
void SetScaleDisplayText(const char* text);
void SetScaleStatus(std::int32_t status);

// 0 zero the scale until it shows a stable 0.0, 1 read continuously, 2 read until stable.
extern std::atomic<std::int32_t> ScaleThreadMode;
// Scale 108 has no zero command: the reading taken at command 0, subtracted from every weight.
extern std::atomic<double> ScaleSoftwareTare;

// The memory position (0..19) and name (up to 20 characters) the MA-61NSJP naming job sends.
extern std::atomic<std::int32_t> MemoryNamePosition;
extern char MemoryName[21];

// Label, date and time of the sample measured last, where an instrument reports them.
struct MeasuredSampleLabelRecord {
  char Label[64] = {};
  char Date[64] = {};
  char Time[64] = {};
};
extern MeasuredSampleLabelRecord MeasuredSampleLabel;

}  // namespace core
